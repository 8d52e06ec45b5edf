// Shared fixture of the black-box tests: a scratch working directory with an
// empty default configuration file, the two programs, and the fixed texts.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/runner.h"
#include "tests/support/test_files.h"

namespace quirma::testing {

inline const std::string kDashes(65, '-');
inline const std::string kVersionBlock =
    kDashes + "\n" +
    "+++ quirma   7.1.0     #1.23  Wed Jun  9 16:18:24 2004  win32 +++\n"
    "Written by the quirma developers.\n"
    "Home page: https://quirma.example.org/\n"
    "Send change requests and problem reports to quirma-bugs@example.org.\n" +
    kDashes + "\n";

inline const std::string kUsage =
    "Usage\n"
    "\n"
    "  quirma [--<id>[=<int_lit>]]... [-cfg=<cfg_file>] [-help] [-noassert] [-nobackup]"
    " [-noenum] [-overwrite] [-outdir=<dir>] [-outext=<ext>] [-quiet] [-stdout] [-version]"
    " <input>|@<file>...\n"
    "\n"
    "where\n"
    "\n"
    "  <id>        is a valid rule id\n"
    "  <int_lit>   is a natural value\n"
    "  <cfg_file>  is a file containing lines of the form --<id>[=<int_lit>]\n"
    "  <dir>       is a directory name\n"
    "  <ext>       is a file extension such as 'quirma' (default)\n"
    "  <input>     is either a .java file, a directory (wildcards accepted), or the stdin"
    " symbol '-'\n"
    "  <file>      is a file containing lines of the form <input> above (no wildcards"
    " accepted)\n"
    "\n"
    "Example\n"
    "\n"
    "  quirma --indent -cfg=ruz.cfg -overwrite MyClass.java src inputs/*.java @sources.lst\n"
    "\n"
    "Use environment variable 'QUIRMACFG' to specify a default .cfg file.\n"
    "\n"
    "The manual is at https://quirma.example.org/manual/.\n";

inline std::string notice(const std::string& text) { return "*** " + text + " ***\n"; }
inline const std::string kSearching = notice("Searching for .java files...");

// The run time of a statistics line, which the tests cannot fix, as "T".
inline std::string withoutTime(const std::string& text) {
  return std::regex_replace(text, std::regex("time: [0-9]+s\\]"), "time: Ts]");
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Whether /dev/shm is on another file system than the directory, for the
// backups that an extension leads there.
inline bool shmIsAnotherFileSystem(const std::string& directory) {
  struct stat here;
  struct stat shm;
  return ::stat(directory.c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
         here.st_dev != shm.st_dev;
}

// The way up to the root ("../" a piece) from `depth` directories below the
// absolute `directory`.
inline std::string upToRoot(const std::string& directory, int depth) {
  std::string up;
  for (int i = 0; i < depth; ++i) up += "../";
  for (char c : directory) up += c == '/' ? "../" : "";
  return up;
}

// The program with calls that fail or a kill at a chosen point, through the
// preloaded library (tests/e2e/failcalls.cpp names the settings). A
// sanitizer build refuses to start with a library preloaded ahead of its
// runtime unless told not to check the order (verify_asan_link_order=0),
// which is added to the options the tests run with; other builds ignore it.
inline Invocation withFailures(Invocation call, std::vector<std::string> settings) {
  call.environment.push_back(std::string("LD_PRELOAD=") + QUIRMA_FAILCALLS);
  const char* options = std::getenv("ASAN_OPTIONS");
  call.environment.push_back(std::string("ASAN_OPTIONS=") +
                             (options != nullptr && options[0] != '\0'
                                  ? std::string(options) + ":verify_asan_link_order=0"
                                  : std::string("verify_asan_link_order=0")));
  for (std::string& setting : settings) call.environment.push_back(std::move(setting));
  return call;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { writeFile(dir / "ruz.cfg", ""); }

  Invocation call(const std::string& program, std::vector<std::string> args) const {
    Invocation c;
    c.program = program;
    c.args = std::move(args);
    c.directory = dir.path();
    return c;
  }
  // The program itself.
  Result quirma(std::vector<std::string> args, const std::string& input = "") const {
    Invocation c = call(QUIRMA_PROGRAM, std::move(args));
    c.input = input;
    return runProgram(c);
  }
  // The program with the stand-in front end that copies each input.
  Result copier(std::vector<std::string> args, const std::string& input = "") const {
    Invocation c = call(QUIRMA_TESTFRONT, std::move(args));
    c.input = input;
    return runProgram(c);
  }
  std::string read(const std::string& relative) const { return readFile(dir / relative); }
  void write(const std::string& relative, const std::string& bytes) const {
    writeFile(dir / relative, bytes);
  }

  TempDir dir;
};

}  // namespace quirma::testing
