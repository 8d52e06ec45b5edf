// Every output destination, byte for byte, through the stand-in front end
// that writes each input back unchanged; and output that cannot be written.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mounts.h"

namespace quirma::testing {
namespace {

class Outputs : public ProgramTest {
 protected:
  // A directory, with a file in it, at the backup name of `place`A.java, so
  // that no backup of it can be made; the names it adds below `place`.
  std::set<std::string> blockBackup(const std::string& place) const {
    write(place + "A.java.quirma/x", "a directory where the backup should go");
    return {"A.java.quirma/", "A.java.quirma/x"};
  }

  // The copier run with `args` in `place`, below the test's directory, which
  // is held open meanwhile, as the kernel holds a process's working
  // directory; expected to succeed and say nothing.
  void expectQuietCopierIn(const std::string& place, std::vector<std::string> args) const {
    Invocation c = call(QUIRMA_TESTFRONT, std::move(args));
    c.directory = dir / place;
    c.environment.push_back("QUIRMACFG=" + dir / "ruz.cfg");
    int workingDirectory = ::open(c.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Result r = runProgram(c);
    if (workingDirectory >= 0) ::close(workingDirectory);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }

  // A row of names in two spellings on a mounted file system
  // (`runSpellingRows`): "<p>" in its texts stands for the row's directory,
  // "<r>" for that directory's last name.
  struct SpellingRow {
    const char* what;
    std::vector<std::string> args;  // after "-quiet -noenum"
    std::map<std::string, std::string> before;  // written through the mount, below <p>
    std::vector<std::string> failures;
    int status;
    std::string err;
    std::map<std::string, std::string> after;  // the whole backing tree below <p>
    bool numbersPerName = false;  // only where each name shows a number of its own
    std::map<std::string, std::string> links = {};  // symbolic links made below <p>: their texts
  };
  // Runs each row with the copier in a directory of its own, rN/ below `top`
  // on the mount, whose backing directory is below `backing`; a directory
  // in `after` ends in '/' and holds "".
  void runSpellingRows(const std::vector<SpellingRow>& rows, const std::string& top,
                       const std::string& backing, bool numbersPerName) const {
    int n = 0;
    for (const SpellingRow& row : rows) {
      std::string last = "r" + std::to_string(++n);
      if (row.numbersPerName && !numbersPerName) continue;
      SCOPED_TRACE(top + ": " + row.what);
      auto placed = [&](const std::string& text) {
        std::string at = std::regex_replace(text, std::regex("<p>"), top + last + "/");
        return std::regex_replace(at, std::regex("<r>"), last);
      };
      std::filesystem::create_directories(dir / top + last);
      for (const auto& [name, text] : row.before) write(top + last + "/" + name, text);
      for (const auto& [name, text] : row.links) {
        ASSERT_EQ(::symlink(text.c_str(), (dir / top + last + "/" + name).c_str()), 0) << name;
      }
      std::vector<std::string> args{"-quiet", "-noenum"};
      for (const std::string& arg : row.args) args.push_back(placed(arg));
      std::vector<std::string> failures;
      for (const std::string& failure : row.failures) failures.push_back(placed(failure));
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, row.status);
      EXPECT_EQ(r.err, placed(row.err));
      std::map<std::string, std::string> after;
      std::string backed = dir / backing + last;
      for (const std::string& name : listTree(backed)) {
        after[name] = name.back() == '/' ? "" : readFile(backed + "/" + name);
      }
      EXPECT_EQ(after, row.after);
    }
  }
};

// CR LF and LF line ends and a NUL byte: 3 lines, 23 bytes.
constexpr char kJavaBytes[] = "class A {\r\n  int x;\0\n}\n";
const std::string kJava(kJavaBytes, sizeof kJavaBytes - 1);

// A second name of a file, and a symbolic link, for the tables of names below.
void link(const std::string& from, const std::string& to) {
  ASSERT_EQ(::link(from.c_str(), to.c_str()), 0) << to;
}
void symlink(const std::string& target, const std::string& at) {
  ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

TEST_F(Outputs, NextToTheInputWithTheExtension) {
  write("src/A.java", kJava);
  Result r = copier({"src/A.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("src/A.java.quirma"), kJava);
  EXPECT_EQ(withoutTime(r.err), kVersionBlock + kSearching + "Beautifying 'src/A.java'...\n" +
                                    "[files: 1/1, lines: 3, bytes: 23, time: Ts]\n");
  copier({"-outext=bak", "src/A.java"});
  EXPECT_EQ(read("src/A.java.bak"), kJava);
  EXPECT_EQ(listTree(dir.path()),
            (std::set<std::string>{"ruz.cfg", "src/", "src/A.java", "src/A.java.quirma",
                                   "src/A.java.bak"}));
}

TEST_F(Outputs, OverwriteMovesTheInputToItsBackupOnce) {
  write("A.java", kJava);
  write("A.java.quirma", "an older backup");
  write("B.java", "b\n");
  Result r = copier({"-noenum", "-overwrite", "A.java", "B.java", "A.java"});
  EXPECT_EQ(r.status, 0);
  // A.java is beautified twice; its backup keeps the original text.
  EXPECT_EQ(read("A.java"), "[noenum]\n[noenum]\n" + kJava);
  EXPECT_EQ(read("A.java.quirma"), kJava);
  EXPECT_EQ(read("B.java"), "[noenum]\nb\n");
  EXPECT_EQ(read("B.java.quirma"), "b\n");
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "A.java.quirma",
                                                         "B.java", "B.java.quirma"}));
}

TEST_F(Outputs, OverwriteWithoutBackupWritesOverTheInputOnly) {
  write("A.java", kJava);
  ::chmod((dir / "A.java").c_str(), 0604);
  copier({"-noassert", "-nobackup", "-overwrite", "A.java"});
  EXPECT_EQ(read("A.java"), "[noassert]\n" + kJava);
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java"}));
  struct stat st;
  ASSERT_EQ(::stat((dir / "A.java").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(Outputs, OutputDirectoryCreatesWhatIsMissingAndWinsOverOverwrite) {
  write("src/deep/A.java", kJava);
  Result r = copier({"-overwrite", "-outdir=out/", "src"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("out/src/deep/A.java"), kJava);
  EXPECT_EQ(read("src/deep/A.java"), kJava);
  EXPECT_EQ(listTree(dir / "out"), (std::set<std::string>{"src/", "src/deep/", "src/deep/A.java"}));
}

TEST_F(Outputs, OutputDirectoryKeepsOutputsInsideIt) {
  write("work/in/A.java", "inner\n");
  write("work/A.java", "outer\n");
  Invocation call = this->call(QUIRMA_TESTFRONT,
                               {"--indent", "-outdir=" + dir / "work/out", "../A.java",
                                dir / "work/in/A.java"});
  call.directory = dir / "work/in";
  Result r = runProgram(call);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("work/out/A.java"), "outer\n");
  std::string absolute = dir / "work/in/A.java";
  EXPECT_EQ(readFile(dir / "work/out" + absolute), "inner\n");
  EXPECT_EQ(read("work/A.java"), "outer\n");
  EXPECT_EQ(read("work/in/A.java"), "inner\n");
}

// A name taken by a file, or by a symbolic link that leads nowhere, is no
// directory and cannot become one: the run ends, for the reason that the
// name exists, not that the link's target does not.
TEST_F(Outputs, OutputDirectoryThatCannotBeCreatedEndsTheRun) {
  write("src/A.java", "a\n");
  write("B.java", "b\n");
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling symbolic link" : "a file");
    std::remove((dir / "out").c_str());
    if (dangling) {
      symlink("missing", dir / "out");
    } else {
      write("out", "a file");
    }
    Result r = copier({"-outdir=out", "src/A.java", "B.java"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kVersionBlock + kSearching + "Beautifying 'src/A.java'...\n" +
                         "Failed to create directory 'out': file exists; aborted.\n");
  }
}

TEST_F(Outputs, StandardOutputForStdoutAndFromStandardInputOn) {
  write("A.java", "a\n");
  write("B.java", "b\n");
  Result r = copier({"A.java", "-", "B.java", "-"}, "from stdin\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("A.java.quirma"), "a\n");
  // The second "-" finds standard input at its end.
  EXPECT_EQ(r.out, "from stdin\nb\n");
  EXPECT_FALSE(exists(dir / "B.java.quirma"));
  EXPECT_EQ(withoutTime(r.err), kVersionBlock + kSearching + "Beautifying 'A.java'...\n" +
                                    "Beautifying 'B.java'...\n" +
                                    "[files: 4/4, lines: 3, bytes: 15, time: Ts]\n");

  r = copier({"-stdout", "-quiet", "A.java", "B.java"});
  EXPECT_EQ(r.out, "a\nb\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Outputs, FailedWritesEndTheRunAndLoseNothing) {
  std::string big(1 << 16, 'x');
  write("A.java", big);
  write("B.java", "b\n");

  Invocation full = call(QUIRMA_TESTFRONT, {"-stdout", "-quiet", "A.java", "B.java"});
  full.stdoutPath = "/dev/full";
  Result r = runProgram(full);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to write to standard output: no space left on device; aborted.\n");

  // A file-size limit makes the file write fail part way.
  Invocation limited = call(QUIRMA_TESTFRONT, {"-quiet", "A.java", "B.java"});
  limited.fileSizeLimit = 4096;
  r = runProgram(limited);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to write file 'A.java.quirma': file too large; aborted.\n");
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "B.java"}));

  // Written over in place, the input survives a failed write untouched.
  limited.args = {"-quiet", "-overwrite", "-nobackup", "A.java"};
  r = runProgram(limited);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to write file 'A.java': file too large; aborted.\n");
  EXPECT_EQ(read("A.java"), big);
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "B.java"}));

  // A write error that the system reports only when the file is closed.
  r = runProgram(withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "A.java", "B.java"}),
                              {"QUIRMA_FAIL_FCLOSE=1"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to write file 'A.java.quirma': input/output error; aborted.\n");
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "B.java"}));
}

TEST_F(Outputs, UnopenableOutputEndsTheRun) {
  write("src/A.java", "a\n");
  write("src/A.java.quirma/x", "a directory where the output should go");
  write("B.java", "b\n");
  Result r = copier({"-quiet", "src/A.java", "B.java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Failed to open file 'src/A.java.quirma' for output: is a directory; aborted.\n");
  EXPECT_FALSE(exists(dir / "B.java.quirma"));
  EXPECT_EQ(listTree(dir / "src"), (std::set<std::string>{"A.java", "A.java.quirma/",
                                                          "A.java.quirma/x"}));
}

// An output or backup that would replace another input of the run, or a file
// the run wrote for another input, is not written: the input is refused with
// a message naming both, the run goes on and ends with status 2.
TEST_F(Outputs, NoOutputOrBackupReplacesAnInputOrAnEarlierOutput) {
  write("A.java", "class A {int a;}\n");
  write("A.java.java", "class Other {int keepme;}\n");
  Result r = quirma({"-quiet", "-overwrite", "-outext=java", "A.java", "A.java.java"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot write 'A.java.java' for 'A.java': it is an input of this run.\n");
  EXPECT_EQ(read("A.java"), "class A {int a;}\n");
  EXPECT_EQ(read("A.java.java.java"), "class Other {int keepme;}\n");
  EXPECT_NE(read("A.java.java").find("keepme"), std::string::npos);

  write("src/A.java", "class A {int b;}\n");
  r = quirma({"-quiet", "-outdir=.", "src/A.java"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot write 'src/A.java' for 'src/A.java': it is an input of this run.\n");
  EXPECT_EQ(read("src/A.java"), "class A {int b;}\n");

  // Two inputs with one output: the first is written, the second refused.
  Invocation call =
      this->call(QUIRMA_TESTFRONT, {"-quiet", "--indent", "-outdir=O", "../A.java", "A.java"});
  call.directory = dir / "src";
  r = runProgram(call);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "Cannot write 'O/A.java' for 'A.java': it was written for '../A.java' in this "
            "run.\n");
  EXPECT_EQ(read("src/O/A.java"), "class A {int a;}\n");
}

// "./", ".." and symbolic links do not hide a clash; the same input named
// twice is written twice.
TEST_F(Outputs, ClashesAreFoundThroughEverySpellingOfAPath) {
  write("src/A.java", "a\n");
  write("out/src/A.java", "an earlier output, an input now\n");
  ASSERT_EQ(::symlink("out", (dir / "o2").c_str()), 0);
  ASSERT_EQ(::symlink("out/src/A.java", (dir / "L.java").c_str()), 0);
  struct Row {
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {{"-outdir=./x/../out", "src/A.java", "o2/src/A.java"},
       "Cannot write 'out/src/A.java' for 'src/A.java': it is an input of this run.\n"},
      {{"-outdir=out", "L.java", "./src/A.java"},
       "Cannot write 'out/src/A.java' for './src/A.java': it is an input of this run.\n"},
      {{"-outdir=o2/..", "o2/../src/A.java"},
       "Cannot write 'src/A.java' for 'o2/../src/A.java': it is an input of this run.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0]);
    std::vector<std::string> args{"-quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Result r = copier(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.message);
    EXPECT_EQ(read("src/A.java"), "a\n");
    EXPECT_EQ(read("out/src/A.java"), "an earlier output, an input now\n");
  }
  // Beside the input too: the link's file would be the output.
  write("src/A.java.quirma", "an earlier output, an input now\n");
  ASSERT_EQ(::symlink("src/A.java.quirma", (dir / "M.java").c_str()), 0);
  Result r = copier({"-quiet", "M.java", "src/A.java"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "Cannot write 'src/A.java.quirma' for 'src/A.java': it is an input of this run.\n");
  EXPECT_EQ(read("src/A.java.quirma"), "an earlier output, an input now\n");

  r = copier({"-quiet", "-outdir=elsewhere", "src/A.java", "./src/../src/A.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("elsewhere/src/A.java"), "a\n");
}

// The tree with every temporary name of the program shown as "<tmp>".
std::set<std::string> treeWithTemporaryNames(const std::string& directory) {
  std::set<std::string> tree;
  for (const std::string& name : listTree(directory)) {
    std::size_t base = name.rfind('/', name.size() - 2);
    base = base == std::string::npos ? 0 : base + 1;
    tree.insert(name.compare(base, 8, ".quirma-") == 0 ? name.substr(0, base) + "<tmp>" : name);
  }
  return tree;
}

// The text with every temporary name of the program shown as "<tmp>".
std::string withTemporaryNames(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\.quirma-[0-9]+-[0-9a-f]+\.tmp)"), "<tmp>");
}

// The text with "<p>" standing for a row's own directory `place`.
std::string placedIn(const std::string& place, const std::string& text) {
  return std::regex_replace(text, std::regex("<p>"), place);
}

// The texts under the program's temporary names in the directory.
std::multiset<std::string> temporaryTexts(const std::string& directory) {
  std::multiset<std::string> texts;
  for (const std::string& name : listTree(directory)) {
    if (name.rfind(".quirma-", 0) == 0) texts.insert(readFile(directory + "/" + name));
  }
  return texts;
}

// Killed at any step of writing over it (a kill that no process can hold
// off), the input's name holds its old or its new text, the backup's name
// the original or the older backup, and a temporary name is left only where
// the kill fell between its naming and its rename: the new text, or after
// the new text took the input's name by an exchange, the original on its way
// to the backup's name or to its removal. Where unnamed files are refused,
// the text is named as it is made. Where no exchange is offered, the input
// is moved aside first, and from then until the new text takes its name,
// the name holds nothing: the input's text is at its hidden name, or at the
// backup's name, which then holds the original. Where times are whole
// seconds, the bytes compared after the exchange add no step that leaves a
// name.
TEST_F(Outputs, AKillAtAnyStepLeavesEachNameWithAWholeText) {
  const std::string next = "[noenum]\n" + kJava;
  const std::vector<std::string> noExchange{"QUIRMA_NO_EXCHANGE=1"};
  const std::vector<std::string> noUnnamed{"QUIRMA_NO_TMPFILE=1"};
  const std::vector<std::string> wholeSeconds{"QUIRMA_WHOLE_SECONDS=1"};
  const std::vector<std::string> nobackup{"-nobackup"};
  struct Row {
    std::vector<std::string> failures;
    std::vector<std::string> options;
    bool olderBackup;
    std::string killAt;
    bool killed;
    std::string input;                     // what A.java holds afterwards ("" nothing)
    std::string backup;                    // what A.java.quirma holds ("" for none)
    std::multiset<std::string> temporary;  // what the temporary names hold
  } rows[] = {
      // Written and waiting for the flush: the new text has no name yet.
      {{}, {}, false, "syncfs:1", true, kJava, "", {}},
      {{}, {}, true, "syncfs:1", true, kJava, "older", {}},
      {{}, nobackup, false, "syncfs:1", true, kJava, "", {}},
      // The new text gets a name, and is exchanged with the input; what came
      // out becomes the backup, or goes.
      {{}, {}, true, "linkat:1", true, kJava, "older", {}},
      {{}, {}, true, "renameat2:1", true, kJava, "older", {next}},
      {{}, {}, true, "rename:1", true, next, "older", {kJava}},
      {{}, {}, false, "rename:1", true, next, "", {kJava}},
      {{}, nobackup, false, "renameat2:1", true, kJava, "", {next}},
      {{}, {}, true, "rename:2", false, next, kJava, {}},
      {{}, nobackup, false, "remove:1", true, next, "", {kJava}},
      {{}, nobackup, false, "rename:1", false, next, "", {}},
      {wholeSeconds, {}, true, "rename:1", true, next, "older", {kJava}},
      {wholeSeconds, {}, true, "rename:2", false, next, kJava, {}},
      {wholeSeconds, nobackup, false, "remove:1", true, next, "", {kJava}},
      {{"QUIRMA_WHOLE_SECONDS=1", "QUIRMA_NO_EXCHANGE=1"}, {}, true, "renameat2:4", false, next,
       kJava, {}},
      // No exchange (the first renameat2, refused): the input is moved aside,
      // then onto the backup's name (or, under -nobackup, goes once the new
      // text is in place), then the new text takes its name.
      {noExchange, {}, false, "renameat2:2", true, kJava, "", {next}},
      {noExchange, {}, false, "rename:1", true, "", "", {kJava, next}},
      {noExchange, {}, true, "rename:1", true, "", "older", {kJava, next}},
      {noExchange, {}, true, "renameat2:3", true, "", kJava, {next}},
      {noExchange, {}, true, "renameat2:4", false, next, kJava, {}},
      {noExchange, nobackup, false, "renameat2:3", true, "", "", {kJava, next}},
      {noExchange, nobackup, false, "remove:1", true, next, "", {kJava}},
      // No unnamed files: the new text is named as it is made, and flushed
      // and moved at once.
      {noUnnamed, {}, true, "fsync:1", true, kJava, "older", {next}},
      {noUnnamed, {}, true, "renameat2:1", true, kJava, "older", {next}},
      {noUnnamed, {}, true, "rename:1", true, next, "older", {kJava}},
      {noUnnamed, {}, true, "rename:2", false, next, kJava, {}},
      {noUnnamed, nobackup, false, "renameat2:1", true, kJava, "", {next}},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string options = row.options.empty() ? "" : row.options[0] + " ";
    std::string failures;
    for (const std::string& failure : row.failures) failures += failure + " ";
    SCOPED_TRACE(failures + options + "killed at " + row.killAt +
                 (row.olderBackup ? ", older backup" : ""));
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", kJava);
    if (row.olderBackup) write(place + "A.java.quirma", "older");
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", place + "A.java"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    std::vector<std::string> settings{"QUIRMA_KILL_AT=" + row.killAt};
    settings.insert(settings.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), settings));
    EXPECT_EQ(r.status, row.killed ? -1 : 0);  // -1: killed
    std::set<std::string> expected;
    if (!row.input.empty()) {
      expected.insert("A.java");
      EXPECT_EQ(read(place + "A.java"), row.input);
    }
    if (!row.backup.empty()) {
      expected.insert("A.java.quirma");
      EXPECT_EQ(read(place + "A.java.quirma"), row.backup);
    }
    if (!row.temporary.empty()) expected.insert("<tmp>");
    EXPECT_EQ(treeWithTemporaryNames(dir / place), expected);
    EXPECT_EQ(temporaryTexts(dir / place), row.temporary);
  }
}

// A temporary name that is taken already (left by an earlier run) is passed
// over for another, by new texts with no name as by those named at once,
// beside their inputs and over them; it is not this run's to remove.
TEST_F(Outputs, ATemporaryNameLeftByAnEarlierRunIsPassedOver) {
  const std::string next = "[noenum]\n" + kJava;
  using Args = std::vector<std::string>;
  struct Row {
    Args args;
    Args failures;
    std::string input;   // what A.java holds afterwards
    std::string backup;  // what A.java.quirma holds ("" for none)
  } rows[] = {
      {{"A.java"}, {}, kJava, next},
      {{"-overwrite", "A.java"}, {}, next, kJava},
      {{"-overwrite", "-nobackup", "A.java"}, {"QUIRMA_FAIL_LINK=1"}, next, ""},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + (row.failures.empty() ? "" : ", no links"));
    std::string place = "r" + std::to_string(++n) + "/";
    Invocation call = this->call(QUIRMA_TESTFRONT, {"-quiet", "-noenum"});
    call.args.insert(call.args.end(), row.args.begin(), row.args.end());
    call.directory = dir / place;
    write(place + "ruz.cfg", "");
    write(place + "A.java", kJava);
    Args failures{"QUIRMA_STALE_TEMPORARIES=2"};
    failures.insert(failures.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(call, failures));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(place + "A.java"), row.input);
    std::set<std::string> expected{"ruz.cfg", "A.java", "<tmp>"};
    if (!row.backup.empty()) {
      expected.insert("A.java.quirma");
      EXPECT_EQ(read(place + "A.java.quirma"), row.backup);
    }
    EXPECT_EQ(treeWithTemporaryNames(dir / place), expected);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{"stale\n", "stale\n"}));
  }
}

// Runs with one process id (in two containers) over one directory draw
// temporary names of their own, and a run removes a temporary name only
// while it holds the file the run put there: once a rename has moved that
// file away, the name may be another run's.
TEST_F(Outputs, ARunNeverTakesNorRemovesAnotherRunsTemporaryName) {
  std::vector<std::string> names;
  for (const char* place : {"p/", "q/"}) {
    write(std::string(place) + "A.java", kJava);
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT,
             {"-quiet", "-overwrite", "-nobackup", std::string(place) + "A.java"}),
        {"QUIRMA_PROCESS_ID=1", "QUIRMA_KILL_AT=renameat2:1"}));
    EXPECT_EQ(r.status, -1);  // killed with its new text under a temporary name
    for (const std::string& name : listTree(dir / place)) {
      if (name != "A.java") names.push_back(name);
    }
  }
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.quirma-1-[0-9a-f]{16}\.tmp)"))) << name;
  }
  EXPECT_NE(names[0], names[1]);

  write("A.java", kJava);
  Result r = runProgram(withFailures(
      call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "A.java"}),
      {"QUIRMA_TAKE_FREED_NAME=1"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("A.java"), "[noenum]\n" + kJava);
  EXPECT_EQ(read("A.java.quirma"), kJava);
  EXPECT_EQ(temporaryTexts(dir.path()), (std::multiset<std::string>{"another run\n"}));
}

// A new text waits in the group only where it has no name and one flush of
// its file system serves the group (a local disk file system on Linux 5.8 or
// later); elsewhere it is flushed by itself and takes its input's name at
// once, so that a kill leaves the inputs before it replaced and at most the
// text being moved under a temporary name.
TEST_F(Outputs, ATextWaitsOnlyWhereItHasNoNameAndOneFlushServesTheGroup) {
  const std::string next = "[noenum]\n" + kJava;
  struct Row {
    const char* what;
    std::vector<std::string> failures;
    std::string killAt;
    std::string a;    // what A.java holds afterwards
    bool temporary;   // a temporary name is left
  } rows[] = {
      {"one flush per group", {}, "syncfs:1", kJava, false},
      {"Linux 5.8", {"QUIRMA_KERNEL_RELEASE=5.8.0"}, "syncfs:1", kJava, false},
      {"Linux 5.7", {"QUIRMA_KERNEL_RELEASE=5.7.19"}, "fsync:2", next, false},
      {"a FUSE file system", {"QUIRMA_FILE_SYSTEM_TYPE=65735546"}, "fsync:2", next, false},
      {"no unnamed files", {"QUIRMA_NO_TMPFILE=1"}, "fsync:2", next, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", kJava);
    write(place + "B.java", kJava);
    std::vector<std::string> failures{"QUIRMA_KILL_AT=" + row.killAt};
    failures.insert(failures.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "-nobackup", place + "A.java",
                                place + "B.java"}),
        failures));
    EXPECT_EQ(r.status, -1);  // killed
    EXPECT_EQ(read(place + "A.java"), row.a);
    EXPECT_EQ(read(place + "B.java"), kJava);
    std::set<std::string> expected{"A.java", "B.java"};
    if (row.temporary) expected.insert("<tmp>");
    EXPECT_EQ(treeWithTemporaryNames(dir / place), expected);
  }
}

// Each waiting text holds a descriptor: under a low limit on open files the
// group is completed early enough for every input to be read.
TEST_F(Outputs, ALowLimitOnOpenFilesStopsNoInput) {
  std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", "-nobackup"};
  for (int i = 0; i < 100; ++i) {
    std::string name = "I" + std::to_string(i) + ".java";
    write(name, "i" + std::to_string(i) + "\n");
    args.push_back(name);
  }
  Invocation limited = call(QUIRMA_TESTFRONT, args);
  limited.openFilesLimit = 10;
  Result r = runProgram(limited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(read("I" + std::to_string(i) + ".java"), "[noenum]\ni" + std::to_string(i) + "\n");
  }
}

// New texts wait to replace their inputs until many are written, but never
// while a name or file of theirs is read again: a link to an input, or a
// second name of its file, read later in the run, reads what it would have
// read had each input been replaced at once.
TEST_F(Outputs, AWaitingReplacementIsCompletedBeforeItsFileIsReadAgain) {
  write("A.java", "a\n");
  ASSERT_EQ(::symlink("A.java", (dir / "L.java").c_str()), 0);
  write("B.java", "b\n");
  ASSERT_EQ(::link((dir / "B.java").c_str(), (dir / "H.java").c_str()), 0);
  Result r = copier(
      {"-quiet", "-noenum", "-overwrite", "-nobackup", "A.java", "L.java", "B.java", "H.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("A.java"), "[noenum]\na\n");
  EXPECT_EQ(read("L.java"), "[noenum]\n[noenum]\na\n");
  EXPECT_EQ(read("B.java"), "[noenum]\nb\n");
  EXPECT_EQ(read("H.java"), "[noenum]\nb\n");
}

// An input that changed after it was read is not replaced by the text made
// from what was read: it is left as it is, and counts as not written.
TEST_F(Outputs, AnInputThatChangedWhileItWasBeautifiedIsLeftAsItIs) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "with a backup" : "-nobackup");
    write("A.java", "a\n");
    write("B.java", "b\n");
    std::vector<std::string> args{"-noenum", "-overwrite", "A.java", "B.java"};
    if (!backup) args.push_back("-nobackup");
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args),
                                       {"QUIRMA_APPEND_AT_SYNCFS=" + dir / "A.java"}));
    EXPECT_EQ(r.status, 2);
    std::vector<std::string> lines = linesOf(withoutTime(r.err));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Cannot write 'A.java': it changed while it was beautified.");
    EXPECT_EQ(lines.back(), "[files: 1/2, lines: 2, bytes: 4, time: Ts]");
    EXPECT_EQ(read("A.java"), "a\n// appended\n");
    EXPECT_EQ(read("B.java"), "[noenum]\nb\n");
    std::set<std::string> expected{"ruz.cfg", "A.java", "B.java"};
    if (backup) expected.insert("B.java.quirma");
    EXPECT_EQ(listTree(dir.path()), expected);
    std::remove((dir / "B.java.quirma").c_str());
  }
}

// An input saved again between the last look at it and its replacement, in
// place or by a rename, keeps what was saved: the new text and the input are
// exchanged in one step, and what came out is compared with what was read,
// by its file, size and modification time (a save of the same size shows in
// the time alone, one that set the time back in the size alone), and where
// its times are whole seconds, which a save within the second leaves as they
// were, by its bytes; without an exchange, the bytes at the input's name are
// compared before the backup. An input removed meanwhile stays removed.
TEST_F(Outputs, AnInputSavedJustBeforeItsReplacementKeepsWhatWasSaved) {
  const std::string text = "class A {}\n";
  const std::string wholeSeconds = "QUIRMA_WHOLE_SECONDS=1";
  const std::string noExchange = "QUIRMA_NO_EXCHANGE=1";
  struct Row {
    const char* how;
    bool backup;
    std::string after;  // what A.java holds afterwards ("" for nothing)
    std::vector<std::string> failures;
    std::vector<std::string> options = {};  // before the input
    bool twice = false;  // the input named twice: the second pass backs the save up
  } rows[] = {
      {"append", false, text + "// appended\n", {}},
      {"append", true, text + "// appended\n", {}},
      {"rename", false, text + "// saved\n", {}},
      {"rename", true, text + "// saved\n", {}},
      {"same", false, "#lass A {}\n", {}},
      {"same", true, "#lass A {}\n", {}},
      {"resize", false, text + "\n", {}},
      {"delete", false, "", {}},
      {"delete", true, "", {}},
      {"same-second", false, "#lass A {}\n", {wholeSeconds}},
      {"same-second", true, "#lass A {}\n", {wholeSeconds}},
      {"same-second", false, "#lass A {}\n", {wholeSeconds, noExchange}},
      {"same-second", true, "#lass A {}\n", {wholeSeconds, noExchange}},
      // Without an exchange, the save comes before the backup's link, which
      // is made of the saved file: the input's name shows it by its size and
      // modification time.
      {"append", true, text + "// appended\n", {noExchange}},
      {"same", true, "#lass A {}\n", {noExchange}},
      {"resize", true, text + "\n", {noExchange}},
      {"rename", true, text + "// saved\n", {noExchange}},
      {"delete", true, "", {noExchange}},
      {"append", true, text + "// appended\n", {noExchange}, {"-outext=d/b"}},
      {"append", true, text + "// appended\n", {noExchange}, {}, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.how) + (row.backup ? ", with a backup" : "") +
                 (row.failures.empty() ? "" : ", " + row.failures.back()) +
                 (row.options.empty() ? "" : ", " + row.options.back()) +
                 (row.twice ? ", named twice" : ""));
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", text);
    std::set<std::string> tree{"A.java"};
    if (!row.options.empty()) {
      std::filesystem::create_directories(dir / place + "A.java.d");
      tree.insert("A.java.d/");
    }
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(place + "A.java");
    if (row.twice) args.push_back(place + "A.java");
    if (!row.backup) args.push_back("-nobackup");
    std::vector<std::string> failures{"QUIRMA_SAVE_AT_NAMING=" + dir / place + "A.java:" + row.how};
    failures.insert(failures.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Cannot write '" + place + "A.java': it changed while it was beautified.\n");
    if (row.after.empty()) {
      EXPECT_EQ(listTree(dir / place), (std::set<std::string>{}));
      continue;
    }
    if (row.twice) {
      EXPECT_EQ(read(place + "A.java"), "[noenum]\n" + row.after);
      EXPECT_EQ(read(place + "A.java.quirma"), row.after);
      tree.insert("A.java.quirma");
    } else {
      EXPECT_EQ(read(place + "A.java"), row.after);
    }
    EXPECT_EQ(listTree(dir / place), tree);
  }
}

// Where the new text took the input's name by an exchange and has to give
// it back (its backup could not be made, or what came out changed), a save
// that reached the input's name meanwhile, by a rename or in place, stays
// there: the input is refused as changed, and what came out is left at its
// temporary name, which is said. So does a save that the look before the
// exchange back cannot see: one in the instant between the two, or where
// times are whole seconds, one of as many bytes within the same second; what
// the exchange back brought out is looked at, and its bytes compared with
// those written, and the names are exchanged once more.
TEST_F(Outputs, TheSwapBackLeavesASaveMadeSinceTheExchange) {
  const std::string text = "class A {}\n";
  const std::string next = "[noenum]\n" + text;
  const std::string sameSize = "#" + next.substr(1);
  struct Row {
    const char* what;
    bool backupFails;
    std::string atNaming;        // QUIRMA_SAVE_AT_NAMING's way ("" for none)
    std::string atExchange;      // QUIRMA_SAVE_AT_EXCHANGE's way ("" for none)
    std::string atExchangeBack;  // QUIRMA_SAVE_AT_SECOND_EXCHANGE's way ("" for none)
    bool wholeSeconds;
    std::string after;           // what A.java holds afterwards
    std::string left;            // what the temporary name holds
  } rows[] = {
      {"the backup fails, a save by a rename", true, "", "rename", "", false, next + "// saved\n",
       text},
      {"the backup fails, a save into the new text", true, "", "append", "", false,
       next + "// appended\n", text},
      {"what came out changed, a save by a rename", false, "append", "rename", "", false,
       next + "// saved\n", text + "// appended\n"},
      {"the backup fails, a save into the new text at the exchange back", true, "", "", "append",
       false, next + "// appended\n", text},
      {"the backup fails, a save of as many bytes in the second at the exchange back", true, "",
       "", "same-second", true, sameSize, text},
      {"what came out changed, a save into the new text at the exchange back", false, "append",
       "", "append", false, next + "// appended\n", text + "// appended\n"},
      {"what came out changed, a save by a rename at the exchange back", false, "append", "",
       "rename", false, next + "// saved\n", text + "// appended\n"},
      {"what came out changed, a save of as many bytes in the second at the exchange back", false,
       "append", "", "same-second", true, sameSize, text + "// appended\n"},
      // Only the size tells these saves, the time set back; only the time
      // tells the last, whose bytes are not kept where times have parts of
      // a second.
      {"the backup fails, a save of another size into the new text", true, "", "resize", "",
       false, next + "\n", text},
      {"the backup fails, a save of another size at the exchange back", true, "", "", "resize",
       false, next + "\n", text},
      {"the backup fails, a save of as many bytes at the exchange back", true, "", "", "same",
       false, sameSize, text},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", text);
    std::set<std::string> tree{"A.java", "<tmp>"};
    if (row.backupFails) tree.merge(blockBackup(place));
    std::string input = dir / place + "A.java:";
    std::vector<std::string> failures;
    if (!row.atNaming.empty()) failures.push_back("QUIRMA_SAVE_AT_NAMING=" + input + row.atNaming);
    if (!row.atExchange.empty()) {
      failures.push_back("QUIRMA_SAVE_AT_EXCHANGE=" + input + row.atExchange);
    }
    if (!row.atExchangeBack.empty()) {
      failures.push_back("QUIRMA_SAVE_AT_SECOND_EXCHANGE=" + input + row.atExchangeBack);
    }
    if (row.wholeSeconds) failures.push_back("QUIRMA_WHOLE_SECONDS=1");
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", place + "A.java"}), failures));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(withTemporaryNames(r.err),
              "Cannot write '" + place + "A.java': it changed while it was beautified.\n" +
                  "What '" + place + "A.java' held is left at '" + place + "<tmp>'.\n");
    EXPECT_EQ(read(place + "A.java"), row.after);
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{row.left}));
  }
}

// Where times are whole seconds, the bytes of a new text are kept as they are
// written, however far it outgrows its input (here by re-indenting it), and
// what the exchange back brings out is compared with all of them: the new
// text as written goes, a save of as many bytes within the second stays.
TEST_F(Outputs, ANewTextThatOutgrowsItsInputIsComparedWhole) {
  std::string text = "class A {\n";
  for (int i = 0; i < 6000; ++i) text += "int a" + std::to_string(i) + ";\n";
  text += "}\n";
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "a save at the exchange back" : "no save");
    std::string place = saved ? "r2/" : "r1/";
    write(place + "A.java", text);
    blockBackup(place);
    std::vector<std::string> failures{"QUIRMA_WHOLE_SECONDS=1"};
    if (saved) {
      failures.push_back("QUIRMA_SAVE_AT_SECOND_EXCHANGE=" + dir / place + "A.java:same-second");
    }
    Result r = runProgram(withFailures(
        call(QUIRMA_PROGRAM, {"-quiet", "-cfg=" + std::string(QUIRMA_DEFAULT_CFG), "-overwrite",
                              place + "A.java"}),
        failures));
    std::set<std::string> tree{"A.java", "A.java.quirma/", "A.java.quirma/x"};
    if (!saved) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "Failed to back up file '" + place + "A.java' as '" + place +
                           "A.java.quirma': is a directory; aborted.\n");
      EXPECT_EQ(read(place + "A.java"), text);
      EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
      continue;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(withTemporaryNames(r.err),
              "Cannot write '" + place + "A.java': it changed while it was beautified.\n" +
                  "What '" + place + "A.java' held is left at '" + place + "<tmp>'.\n");
    std::string now = read(place + "A.java");
    EXPECT_EQ(now.substr(0, 17), "#lass A {\n    int");
    EXPECT_GT(now.size(), text.size() + text.size() / 8);
    tree.insert("<tmp>");
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{text}));
  }
}

// An input named twice whose first replacement was refused since it changed
// gets its backup on the second pass: there is no earlier one to keep.
TEST_F(Outputs, ASecondPassKeepsAnEarlierBackupOnlyWhereOneWasMade) {
  using Args = std::vector<std::string>;
  for (const Args& inputs : {Args{"src/A.java", "src/A.java"}, Args{"src", "src/A.java"}}) {
    SCOPED_TRACE(inputs[0]);
    write("src/A.java", "a\n");
    std::remove((dir / "src/A.java.quirma").c_str());
    Args args{"-quiet", "-noenum", "-overwrite"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args),
                                       {"QUIRMA_APPEND_AT_SYNCFS=" + dir / "src/A.java"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Cannot write 'src/A.java': it changed while it was beautified.\n");
    EXPECT_EQ(read("src/A.java"), "[noenum]\na\n// appended\n");
    EXPECT_EQ(read("src/A.java.quirma"), "a\n// appended\n");
  }
}

// The run knows the new text it put at an input's name by the file it wrote,
// not by a look at the name afterwards: whichever look at the input's name
// fails, an input named twice is never refused as changed since it was
// collected for the text the run itself put there. A look that fails refuses
// the pass it belongs to, with its reason, and the backup keeps the original.
TEST_F(Outputs, AFailedLookNeverTakesTheRunsOwnTextForAChange) {
  const std::string once = "[noenum]\n" + kJava;
  const std::string notProcessed = "Cannot process '<p>A.java': input/output error.\n";
  const std::string targetUnlooked =
      "Cannot write '<p>A.java' for '<p>A.java': input/output error.\n";
  const std::string inputUnlooked = "Cannot write '<p>A.java': input/output error.\n";
  struct Row {
    int look;
    int status;
    std::string err;    // "<p>" stands for the row's directory
    std::string after;  // what A.java holds
  } rows[] = {
      // Each name as it is collected.
      {1, 2, notProcessed, once},
      {2, 2, notProcessed, once},
      // The first pass: its output's target, then the input just before the
      // replacement.
      {3, 2, targetUnlooked, once},
      {4, 2, inputUnlooked, once},
      // The second pass, the same.
      {5, 2, targetUnlooked, once},
      {6, 2, inputUnlooked, once},
      // No more looks at the input's name.
      {7, 0, "", "[noenum]\n" + once},
  };
  for (const Row& row : rows) {
    std::string look = std::to_string(row.look);
    SCOPED_TRACE("look " + look + " fails");
    std::string place = "r" + look + "/";
    write(place + "A.java", kJava);
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT,
             {"-quiet", "-noenum", "-overwrite", place + "A.java", place + "A.java"}),
        {"QUIRMA_FAIL_STAT=" + place + "A.java:" + look + "-" + look}));
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, placedIn(place, row.err));
    EXPECT_EQ(read(place + "A.java"), row.after);
    EXPECT_EQ(read(place + "A.java.quirma"), kJava);
  }
}

// Where the file system can neither link nor exchange two names, the backup
// is a copy with the input's bytes and permissions.
TEST_F(Outputs, BackupIsACopyWhereLinkingFails) {
  write("A.java", kJava);
  write("A.java.quirma", "older");
  ::chmod((dir / "A.java").c_str(), 0640);
  Result r =
      runProgram(withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "A.java"}),
                              {"QUIRMA_FAIL_LINK=1", "QUIRMA_NO_EXCHANGE=1"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("A.java"), "[noenum]\n" + kJava);
  EXPECT_EQ(read("A.java.quirma"), kJava);
  struct stat st;
  ASSERT_EQ(::stat((dir / "A.java.quirma").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "A.java.quirma"}));
}

// Backups copied to another file system: to /dev/shm, where that is one
// (`available`), in a directory named after the test's own, which goes
// with it.
struct BackupsElsewhere {
  bool available;
  std::string directory;
  explicit BackupsElsewhere(const std::string& testDirectory)
      : available(shmIsAnotherFileSystem(testDirectory)),
        directory("/dev/shm" + testDirectory.substr(testDirectory.rfind('/'))) {
    if (available) std::filesystem::create_directories(directory);
  }
  ~BackupsElsewhere() {
    if (available) std::filesystem::remove_all(directory);
  }
  // The -outext value that makes the backup of `place`/A.java (`place`
  // absolute) the file `name` in that directory: by way of a directory
  // A.java.q beside it, which this makes, up to the root.
  std::string extension(const std::string& place, const std::string& name) const {
    std::filesystem::create_directories(place + "/A.java.q");
    return "q/" + upToRoot(place, 1) + directory.substr(1) + "/" + name;
  }
  std::string path(const std::string& name) const { return directory + "/" + name; }
};

// A backup name on another file system (by way of the extension) gets a copy
// of what the new text replaced. Where that original, at its hidden name, is
// removed by someone once it is copied whole, the copy holds it all the same
// and becomes the backup.
TEST_F(Outputs, ABackupOnAnotherFileSystemIsACopy) {
  if (!shmIsAnotherFileSystem(dir.path())) GTEST_SKIP() << "no other file system at /dev/shm";
  // The third look at a hidden name is the one after the copy: after what
  // came out of the exchange was looked at, and before the copy was opened.
  for (const std::vector<std::string>& failures :
       {std::vector<std::string>{}, std::vector<std::string>{"QUIRMA_REMOVE_TEMPORARY_AT_STAT=3"}}) {
    SCOPED_TRACE(failures.empty() ? "" : failures[0]);
    write("A.java", kJava);
    std::filesystem::create_directories(dir / "A.java.q");
    // From A.java.q, up to the root, then to /dev/shm.
    std::string up = upToRoot(dir.path(), 1);
    std::string backup = "/dev/shm/" + dir.path().substr(dir.path().rfind('/') + 1);
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite",
                                "-outext=q/" + up + backup.substr(1), dir / "A.java"}),
        failures));
    std::string copied = exists(backup) ? readFile(backup) : "(none)";
    std::remove(backup.c_str());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read("A.java"), "[noenum]\n" + kJava);
    EXPECT_EQ(copied, kJava);
    EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java", "A.java.q/"}));
  }
}

// A kill while a backup is copied to another file system leaves the new
// text at the input's name, the original under its temporary name beside it
// and, where the copy had a name by then, the copy under a temporary name
// beside the backup's name: named as it is made where that file system
// offers no unnamed files (and so maybe partial), else only for its rename.
TEST_F(Outputs, AKillWhileABackupIsCopiedToAnotherFileSystemLeavesTwoHiddenNames) {
  if (!shmIsAnotherFileSystem(dir.path())) GTEST_SKIP() << "no other file system at /dev/shm";
  std::string other = "/dev/shm" + dir.path().substr(dir.path().rfind('/'));
  std::filesystem::create_directories(other);
  struct Row {
    std::vector<std::string> failures;
    std::string killAt;
    bool copyNamed;  // the copy is left under a temporary name
  } rows[] = {
      // The copy is unnamed while it is written and flushed.
      {{}, "fsync:1", false},
      // Named, on its way to the backup's name (the first rename was the
      // original's, refused across file systems).
      {{}, "rename:2", true},
      // Named as it is made; the new text was flushed by itself first.
      {{"QUIRMA_NO_TMPFILE=1"}, "fsync:2", true},
  };
  const std::string next = "[noenum]\n" + kJava;
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE((row.failures.empty() ? "" : row.failures[0] + " ") + "killed at " + row.killAt);
    std::string place = "r" + std::to_string(++n);
    write(place + "/A.java", kJava);
    std::filesystem::create_directories(dir / place + "/A.java.q");
    // From r<n>/A.java.q, up to the root, then to the other file system.
    std::string up = upToRoot(dir.path(), 2);
    std::string backup = other + "/" + place;
    std::vector<std::string> failures{"QUIRMA_KILL_AT=" + row.killAt};
    failures.insert(failures.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite",
                                "-outext=q/" + up + backup.substr(1), dir / place + "/A.java"}),
        failures));
    EXPECT_EQ(r.status, -1);  // killed
    EXPECT_EQ(read(place + "/A.java"), next);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{kJava}));
    EXPECT_FALSE(exists(backup));
    std::multiset<std::string> copies;
    if (row.copyNamed) copies.insert(kJava);
    EXPECT_EQ(temporaryTexts(other), copies);
    std::filesystem::remove_all(other);
    std::filesystem::create_directories(other);
  }
  std::filesystem::remove_all(other);
}

// Where a backup is copied to another file system, a hidden name that a
// failure leaves on either side is said where it cannot be removed: the copy
// that could not be flushed (maybe partial), beside the backup's name, or
// the original beside the input once the copy took the backup's name. Where
// the input's name then cannot be looked at to be given back, the copy's is
// said all the same, before the two that the failed look keeps. An original
// removed from its hidden name before it could be copied is said as such:
// no backup was made, and the input's name keeps its new text. So is one
// removed once copied where it changed while it was copied: the copy holds
// no one text, and goes.
TEST_F(Outputs, ABackupCopiedToAnotherFileSystemLeavesNoHiddenNameUnsaid) {
  if (!shmIsAnotherFileSystem(dir.path())) GTEST_SKIP() << "no other file system at /dev/shm";
  std::string other = "/dev/shm" + dir.path().substr(dir.path().rfind('/'));
  std::filesystem::create_directories(other);
  const std::string next = "[noenum]\n" + kJava;
  const std::vector<std::string> copyUnflushed{"QUIRMA_NO_TMPFILE=1", "QUIRMA_FAIL_FSYNC=2",
                                               "QUIRMA_FAIL_REMOVE=1"};
  struct Row {
    const char* what;
    std::vector<std::string> failures;  // "<input>" stands for the input's name
    bool copyLeft;      // else the original, beside the input
    std::string after;  // what A.java holds afterwards
    bool givenBack = true;  // else the look before the exchange back fails
    bool originalRemoved = false;  // by another, from its hidden name, before the copy
  } rows[] = {
      {"the copy cannot be flushed", copyUnflushed, true, kJava},
      {"the original cannot be removed", {"QUIRMA_FAIL_REMOVE=1"}, false, next},
      {"the copy cannot be flushed, nor the input's name looked at",
       {copyUnflushed[0], copyUnflushed[1], copyUnflushed[2], "QUIRMA_FAIL_STAT=<input>:4-4"},
       true,
       next,
       false},
      {"the original is removed before it is copied", {"QUIRMA_REMOVE_TEMPORARY_AT_OPEN=1"},
       false, next, true, true},
      // Saved in place while the copy reads it, then removed by the look
      // after the copy: the copy holds part of the save, no original.
      {"the original is saved while it is copied, then removed",
       {"QUIRMA_SAVE_AT_READ=<tmp>:append", "QUIRMA_REMOVE_TEMPORARY_AT_STAT=3"}, false, next,
       true, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n);
    std::string input = dir / place + "/A.java";
    write(place + "/A.java", kJava);
    std::filesystem::create_directories(input + ".q");
    // From r<n>/A.java.q, up to the root, then to the other file system.
    std::string backup = input + ".q/" + upToRoot(dir.path(), 2) + other.substr(1) + "/" + place;
    std::vector<std::string> failures;
    for (const std::string& failure : row.failures) {
      failures.push_back(std::regex_replace(failure, std::regex("<input>"), input));
    }
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite",
                                "-outext=q/" + backup.substr(input.size() + 3), input}),
        failures));
    EXPECT_EQ(r.status, 1);
    std::string hidden = row.copyLeft ? backup.substr(0, backup.rfind('/') + 1) : dir / place + "/";
    std::string said = "Failed to remove '" + hidden + "<tmp>', which holds the original of '" +
                       input + "': input/output error; aborted.\n";
    if (row.copyLeft) {
      said = "Failed to back up file '" + input + "' as '" + backup +
             "': input/output error; aborted.\n" + said;
    }
    if (row.originalRemoved) {
      said = "'" + input + "' was given its new text, but its original was removed from '" +
             dir / place + "/<tmp>' before it could be backed up; aborted.\n";
    }
    if (!row.givenBack) {
      said += "Failed to look at '" + input +
              "', which was given its new text: input/output error; aborted.\n"
              "Kept '" + dir / place + "/<tmp>', which holds the original of '" + input +
              "': input/output error; aborted.\n";
      EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{kJava}));
    }
    EXPECT_EQ(withTemporaryNames(r.err), said);
    EXPECT_EQ(read(place + "/A.java"), row.after);
    EXPECT_EQ(exists(other + "/" + place), !row.copyLeft && !row.originalRemoved);
    EXPECT_EQ(temporaryTexts(row.copyLeft ? other : dir / place),
              (row.originalRemoved ? std::multiset<std::string>{}
                                   : std::multiset<std::string>{kJava}));
    std::filesystem::remove_all(other);
    std::filesystem::create_directories(other);
  }
  std::filesystem::remove_all(other);
}

// Where the backup's file system may show a file under a new number (FUSE),
// the copy of a symbolic link that came out of the input's name, made at a
// hidden name beside the backup's, is known as the run's by its text alone:
// where that text cannot be read, the copy is not known, and stays, said,
// rather than be moved or removed as the run's. Its move to the backup's
// name refused as busy, it is not moved at the next try, and the input's
// name is given back; its original gone from its hidden name meanwhile, it
// is not removed, and is the one copy of the original left.
TEST_F(Outputs, ABackupCopyOfALinkWhoseTextCannotBeReadStaysSaid) {
  const BackupsElsewhere elsewhere(dir.path());
  if (!elsewhere.available) GTEST_SKIP() << "no other file system at /dev/shm";
  // The text of the symbolic link at `path`; "" where it is none.
  auto linkText = [](const std::string& path) {
    std::error_code none;
    return std::filesystem::read_symlink(path, none).string();
  };
  struct Row {
    const char* what;
    std::string failure;
    std::string said;  // before the copy's, "<input>" and "<p>" as below
    bool givenBack;    // else the input's name keeps its new text
    bool kept = true;  // the copy stays, said
  } rows[] = {
      // The first rename is the original's, refused across file systems.
      {"its move refused as busy", "QUIRMA_BUSY=rename:2",
       "Failed to back up file '<input>' as '<backup>': input/output error; aborted.\n", true},
      // The sixth look at a hidden name is the one at the original once the
      // copy is made.
      {"its original removed", "QUIRMA_REMOVE_TEMPORARY_AT_STAT=6",
       "'<input>' was given its new text, but its original was removed from '<p>/<tmp>' "
       "before it could be backed up; aborted.\n",
       false},
      // The fifth is the one at the copy, removed just before: nothing of it
      // stays, nor is said.
      {"the copy removed before its look", "QUIRMA_REMOVE_TEMPORARY_AT_STAT=5",
       "Failed to back up file '<input>' as '<backup>': no such file or directory; aborted.\n",
       true, false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n);
    std::string input = dir / place + "/A.java";
    write(place + "/real.java", kJava);
    symlink("real.java", input);
    std::string extension = elsewhere.extension(dir / place, place);
    std::string backup = input + "." + extension;
    // The second read of a link at a hidden name is the copy's, after the
    // original's that it was copied from.
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "-outext=" + extension, input}),
        {"QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + elsewhere.directory + ":65735546",
         "QUIRMA_FAIL_READLINK_TEMPORARY=2-2", row.failure}));
    std::string said = std::regex_replace(row.said, std::regex("<input>"), input);
    said = std::regex_replace(said, std::regex("<backup>"), backup);
    said = placedIn(dir / place, said);
    if (row.kept) {
      said += "Kept '" + backup.substr(0, backup.rfind('/') + 1) +
              "<tmp>', which holds the original of '" + input + "': input/output error; aborted.\n";
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(withTemporaryNames(r.err), said);
    EXPECT_EQ(read(place + "/real.java"), kJava);
    EXPECT_EQ(linkText(input), row.givenBack ? "real.java" : "");
    if (!row.givenBack) {
      EXPECT_EQ(readFile(input), "[noenum]\n" + kJava);
    }
    EXPECT_EQ(listTree(dir / place), (std::set<std::string>{"A.java", "A.java.q/", "real.java"}));
    // Each name left beside the backup's (a hidden one as "<tmp>"): its link's text.
    std::map<std::string, std::string> left;
    for (const std::string& name : listTree(elsewhere.directory)) {
      left[withTemporaryNames(name)] = linkText(elsewhere.path(name));
      std::filesystem::remove(elsewhere.path(name));
    }
    EXPECT_EQ(left, row.kept ? (std::map<std::string, std::string>{{"<tmp>", "real.java"}})
                             : (std::map<std::string, std::string>{}));
  }
}

// A backup that cannot be made ends the run with the input as it was, says
// why, and leaves nothing behind: with the exchange, and where two renames
// stand in for it.
TEST_F(Outputs, ABackupThatCannotBeMadeLeavesTheInputAsItWas) {
  write("A.java", kJava);
  blockBackup("");
  for (const std::vector<std::string>& failures :
       {std::vector<std::string>{}, std::vector<std::string>{"QUIRMA_NO_EXCHANGE=1"}}) {
    SCOPED_TRACE(failures.empty() ? "exchanged" : failures[0]);
    Result r = runProgram(
        withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "-overwrite", "A.java"}), failures));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Failed to back up file 'A.java' as 'A.java.quirma': is a directory; aborted.\n");
    EXPECT_EQ(read("A.java"), kJava);
    EXPECT_EQ(listTree(dir.path()),
              (std::set<std::string>{"ruz.cfg", "A.java", "A.java.quirma/", "A.java.quirma/x"}));
  }

  // A copy to another file system that fails part way: a file-size limit
  // that the output (many blank lines joined into one) stays under and the
  // copy does not.
  const BackupsElsewhere elsewhere(dir.path());
  if (!elsewhere.available) return;
  std::string spacious = "class A {\n" + std::string(6000, '\n') + "}\n";
  write("b/A.java", spacious);
  std::string extension = elsewhere.extension(dir / "b", "b");
  for (const std::vector<std::string>& failures :
       {std::vector<std::string>{}, std::vector<std::string>{"QUIRMA_NO_EXCHANGE=1"}}) {
    SCOPED_TRACE(failures.empty() ? "exchanged" : failures[0]);
    Invocation call = withFailures(
        this->call(QUIRMA_PROGRAM, {"-quiet", "-cfg=" + std::string(QUIRMA_DEFAULT_CFG),
                                    "-overwrite", "-outext=" + extension, "b/A.java"}),
        failures);
    call.fileSizeLimit = 4096;
    Result r = runProgram(call);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed to back up file 'b/A.java' as 'b/A.java." + extension +
                         "': file too large; aborted.\n");
    EXPECT_EQ(read("b/A.java"), spacious);
    EXPECT_EQ(listTree(dir / "b"), (std::set<std::string>{"A.java", "A.java.q/"}));
    EXPECT_TRUE(listTree(elsewhere.directory).empty());
  }
}

// A name is known by the identity of its directory and its own last piece, a
// link there not followed; a file by its identity. Each row runs in a
// directory of its own.
TEST_F(Outputs, NamesAreComparedByIdentityNotSpelling) {
  using Setup = std::function<void(const std::string& at)>;
  struct Row {
    const char* what;
    Setup setup;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::map<std::string, std::string> after;  // relative name: text
    std::set<std::string> tree;                // the whole tree afterwards, when not empty
  } rows[] = {
      {"a link at the second input's backup name is replaced, not taken for the first's backup",
       [&](const std::string& at) {
         writeFile(at + "/A.java", "a\n");
         writeFile(at + "/B.java", "b\n");
         symlink("A.java.quirma", at + "/B.java.quirma");
       },
       {"-overwrite", "A.java", "B.java"},
       0,
       "",
       {{"A.java", "[noenum]\na\n"},
        {"B.java", "[noenum]\nb\n"},
        {"A.java.quirma", "a\n"},
        {"B.java.quirma", "b\n"}},
       {"ruz.cfg", "A.java", "A.java.quirma", "B.java", "B.java.quirma"}},
      {"an extension that leads elsewhere: both backups are ./R, the second input is refused",
       [](const std::string& at) {
         writeFile(at + "/d/A.java", "da\n");
         writeFile(at + "/e/B.java", "eb\n");
         std::filesystem::create_directories(at + "/d/A.java.q");
         std::filesystem::create_directories(at + "/e/B.java.q");
       },
       {"-overwrite", "-outext=q/../../R", "d/A.java", "e/B.java"},
       2,
       "Cannot write 'e/B.java.q/../../R' for 'e/B.java': it was written for 'd/A.java' in this "
       "run.\n",
       {{"d/A.java", "[noenum]\nda\n"}, {"R", "da\n"}, {"e/B.java", "eb\n"}},
       {}},
      {"the output's name is a second name (a hard link) of another input's file",
       [&](const std::string& at) {
         writeFile(at + "/src/A.java", "sa\n");
         writeFile(at + "/src/B.java", "sb\n");
         std::filesystem::create_directories(at + "/out/src");
         link(at + "/src/B.java", at + "/out/src/A.java");
       },
       {"-outdir=out", "src/A.java", "src/B.java"},
       2,
       "Cannot write 'out/src/A.java' for 'src/A.java': it is an input of this run.\n",
       {{"out/src/A.java", "sb\n"}},
       {}},
      // As a run stopped between its backup and its output leaves it. (The
      // link input has the outputs checked.)
      {"a second name of the input's own file at its backup name is replaced",
       [&](const std::string& at) {
         writeFile(at + "/A.java", "ka\n");
         writeFile(at + "/T.java", "kt\n");
         link(at + "/A.java", at + "/A.java.quirma");
         symlink("T.java", at + "/L.java");
       },
       {"-overwrite", "A.java", "L.java"},
       0,
       "",
       {{"A.java", "[noenum]\nka\n"}, {"A.java.quirma", "ka\n"}, {"L.java", "[noenum]\nkt\n"}},
       // No temporary name is left, though it was a name of that same file
       // too; the backup of the link is the link.
       {"ruz.cfg", "A.java", "A.java.quirma", "L.java", "L.java.quirma", "T.java"}},
      {"a link to an input whose file the run replaced reads the new text",
       [&](const std::string& at) {
         writeFile(at + "/T.java", "kt\n");
         symlink("T.java", at + "/L.java");
       },
       {"-overwrite", "T.java", "L.java"},
       0,
       "",
       {{"T.java", "[noenum]\nkt\n"}, {"L.java", "[noenum]\n[noenum]\nkt\n"}},
       {}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string at = dir / ("row" + std::to_string(++n));
    writeFile(at + "/ruz.cfg", "");
    row.setup(at);
    Invocation call = this->call(QUIRMA_TESTFRONT, {"-quiet", "-noenum"});
    call.args.insert(call.args.end(), row.args.begin(), row.args.end());
    call.directory = at;
    Result r = runProgram(call);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    for (const auto& [name, text] : row.after) EXPECT_EQ(readFile(at + "/" + name), text) << name;
    if (!row.tree.empty()) {
      EXPECT_EQ(listTree(at), row.tree);
    }
  }
  // The link at the backup name was replaced by a file.
  struct stat st;
  ASSERT_EQ(::lstat((dir / "row1/B.java.quirma").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A bind mount gives a directory a second spelling that no comparison of
// texts can see. Mounting needs a mount namespace of the test's own, which
// needs root.
TEST_F(Outputs, AnInputBehindABindMountIsFound) {
  if (::geteuid() != 0) GTEST_SKIP() << "a bind mount in a private namespace needs root";
  write("p/A.java", "pa\n");
  write("q/p/A.java", "qpa\n");
  ASSERT_EQ(::mkdir((dir / "o").c_str(), 0777), 0);
  Invocation mounted =
      call("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                "/usr/bin/mount --bind q o || exit 99; exec \"$0\" \"$@\"",
                                QUIRMA_TESTFRONT, "-quiet", "-outdir=o", "p/A.java", "q/p/A.java"});
  Result r = runProgram(mounted);
  if (r.status == 99 || r.status == 127 || r.err.rfind("unshare:", 0) == 0) {
    GTEST_SKIP() << "no private mount namespace here: " << r.err;
  }
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot write 'o/p/A.java' for 'p/A.java': it is an input of this run.\n");
  EXPECT_EQ(read("q/p/A.java"), "qpa\n");
  // Written through the mount: o/q/p/A.java is q/q/p/A.java.
  EXPECT_EQ(read("q/q/p/A.java"), "qpa\n");
}

// Text that replaces an input is on the disk before it takes the input's
// name, and so is a backup made by copying; other outputs are not flushed. A
// flush of the file system that fails flushes each file by itself, and one
// that fails there ends the run with every input of the group as it was; so
// does a copied backup that cannot be flushed, or a rename into place that
// fails, for that input. Each says why.
TEST_F(Outputs, TextThatReplacesAnInputIsFlushedFirst) {
  const BackupsElsewhere elsewhere(dir.path());
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> failures;
    std::string err;
    bool copied = false;  // the backup is copied to another file system
  } rows[] = {
      {{"-nobackup", "A.java"},
       {"QUIRMA_FAIL_SYNCFS=1", "QUIRMA_FAIL_FSYNC=1"},
       "Failed to write file 'A.java': input/output error; aborted.\n"},
      {{"A.java", "B.java"},
       {"QUIRMA_FAIL_SYNCFS=1", "QUIRMA_FAIL_FSYNC=2"},
       "Failed to write file 'B.java': input/output error; aborted.\n"},
      // The copy is the second file flushed by itself, after the new text,
      // which has a name where no unnamed files are offered.
      {{"A.java"},
       {"QUIRMA_NO_TMPFILE=1", "QUIRMA_FAIL_FSYNC=2"},
       "Failed to back up file 'A.java' as '<backup>': input/output error; aborted.\n",
       true},
      {{"A.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_NO_TMPFILE=1", "QUIRMA_FAIL_FSYNC=2"},
       "Failed to back up file 'A.java' as '<backup>': input/output error; aborted.\n",
       true},
      {{"-nobackup", "A.java"},
       {"QUIRMA_FAIL_EXCHANGE=1"},
       "Failed to rename the new text to 'A.java': input/output error; aborted.\n"},
      // Without an exchange: the input is moved aside, then each way of
      // giving the new text its name fails (the rename that refuses a name
      // taken, the link, the rename after a look).
      {{"-nobackup", "A.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_EXCHANGE=2", "QUIRMA_FAIL_LINK=1",
        "QUIRMA_FAIL_RENAME=1"},
       "Failed to rename the new text to 'A.java': input/output error; aborted.\n"},
  };
  write("A.java", kJava);
  write("B.java", "b\n");
  for (const Row& row : rows) {
    if (row.copied && !elsewhere.available) continue;
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    std::string err = row.err;
    std::set<std::string> tree{"ruz.cfg", "A.java", "B.java"};
    if (row.copied) {
      args.push_back("-outext=" + elsewhere.extension(dir.path(), "A"));
      err = std::regex_replace(err, std::regex("<backup>"), "A.java." + args.back().substr(8));
      tree.insert("A.java.q/");
    }
    SCOPED_TRACE(err);
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), row.failures));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(read("A.java"), kJava);
    EXPECT_EQ(read("B.java"), "b\n");
    EXPECT_EQ(listTree(dir.path()), tree);
    if (row.copied) {
      EXPECT_TRUE(listTree(elsewhere.directory).empty());
    }
    std::filesystem::remove_all(dir / "A.java.q");
  }
  // The file system's flush failed, but not for these files.
  Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite",
                                                             "-nobackup", "A.java", "B.java"}),
                                     {"QUIRMA_FAIL_SYNCFS=1"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("A.java"), "[noenum]\n" + kJava);
  EXPECT_EQ(read("B.java"), "[noenum]\nb\n");
  // Beside the input, and below an output directory (which wins over
  // -overwrite), no flush is asked for.
  using Args = std::vector<std::string>;
  for (const Args& args :
       {Args{"-quiet", "A.java"}, Args{"-quiet", "-overwrite", "-outdir=out", "A.java"}}) {
    r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args),
                                {"QUIRMA_FAIL_SYNCFS=1", "QUIRMA_FAIL_FSYNC=1"}));
    EXPECT_EQ(r.status, 0) << args[1];
  }
  EXPECT_EQ(read("A.java.quirma"), "[noenum]\n" + kJava);
  EXPECT_EQ(read("out/A.java"), "[noenum]\n" + kJava);
}

// Under -nobackup the original, exchanged out of its name, is removed; a
// removal that fails leaves it under its temporary name, which is said, and
// ends the run once the group is complete.
TEST_F(Outputs, AnOriginalThatCannotBeRemovedIsNamedAndEndsTheRun) {
  write("A.java", kJava);
  write("B.java", "b\n");
  Result r = runProgram(
      withFailures(call(QUIRMA_TESTFRONT,
                        {"-quiet", "-noenum", "-overwrite", "-nobackup", "A.java", "B.java"}),
                   {"QUIRMA_FAIL_REMOVE=1"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(withTemporaryNames(r.err),
            "Failed to remove '<tmp>', which holds the original of 'A.java': input/output "
            "error; aborted.\n");
  EXPECT_EQ(read("A.java"), "[noenum]\n" + kJava);
  EXPECT_EQ(read("B.java"), "[noenum]\nb\n");
  EXPECT_EQ(treeWithTemporaryNames(dir.path()),
            (std::set<std::string>{"ruz.cfg", "A.java", "B.java", "<tmp>"}));
  EXPECT_EQ(temporaryTexts(dir.path()), (std::multiset<std::string>{kJava}));
}

// A new text whose look as it is closed fails (a FUSE or NFS server can
// fail it) is removed all the same, by the identity it had when it was made,
// beside its input or in its place, named as it was made or only at the
// close; where it cannot be removed either, its hidden name is said.
TEST_F(Outputs, ANewTextThatCannotBeLookedAtAsItIsClosedIsRemovedOrNamed) {
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> failures;
    std::string target;  // the name the new text was for
    bool left;           // the new text stays under a hidden name
  } rows[] = {
      {{}, {}, "A.java.quirma", false},
      {{"-overwrite"}, {}, "A.java", false},
      {{"-overwrite", "-nobackup"}, {"QUIRMA_NO_TMPFILE=1"}, "A.java", false},
      {{"-overwrite"}, {"QUIRMA_FAIL_REMOVE=1"}, "A.java", true},
      {{}, {"QUIRMA_FAIL_REMOVE=1"}, "A.java.quirma", true},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string what;
    for (const std::string& piece : row.args) what += piece + " ";
    for (const std::string& piece : row.failures) what += piece + " ";
    SCOPED_TRACE(what);
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", kJava);
    std::vector<std::string> args{"-quiet", "-noenum", place + "A.java"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    std::vector<std::string> failures{"QUIRMA_FAIL_FSTAT_WRITTEN=1"};
    failures.insert(failures.end(), row.failures.begin(), row.failures.end());
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
    EXPECT_EQ(r.status, 1);
    std::string said = "Failed to write file '" + place + row.target +
                       "': input/output error; aborted.\n";
    if (row.left) {
      said += "Failed to remove '" + place + "<tmp>', which holds the new text of '" + place +
              row.target + "': input/output error; aborted.\n";
    }
    EXPECT_EQ(withTemporaryNames(r.err), said);
    EXPECT_EQ(read(place + "A.java"), kJava);
    std::set<std::string> tree{"A.java"};
    if (row.left) tree.insert("<tmp>");
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    if (row.left) {
      EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{"[noenum]\n" + kJava}));
    }
  }
}

// A hidden name the run drew is its own to remove after a failure also
// where the kernel forgot its node and a look shows it under a new number:
// the run knows the file there by what it saw as it closed it, or where the
// close failed, by what it holds once closed, read back through a
// descriptor of its own. A new file whose close fails, beside its input or
// in its place (also where the write the close reports as failed lost a
// byte), an output whose move into place fails, a backup copied where no
// link can be made whose move to the backup's name fails, and a new text
// dropped as its input changed each leave nothing behind, and the input
// keeps what it holds; so on the test file system served each way, which
// offers no unnamed files, so that every new file has a hidden name from
// the start.
TEST_F(Outputs, AHiddenNameGoesAfterAFailureWhateverNumberItShows) {
  struct Row {
    const char* what;
    std::vector<std::string> args;  // after "-quiet -noenum"; "<p>" the row's directory
    std::vector<std::string> failures;  // "<p>" as above
    std::string err;  // "<p>" as above
    int status = 1;
    std::string input = kJava;  // what the input holds after
  } rows[] = {
      {"an output beside its input whose close fails", {"<p>a.java"}, {"QUIRMA_FAIL_FCLOSE=1"},
       "Failed to write file '<p>a.java.quirma': input/output error; aborted.\n"},
      {"an output beside its input whose move fails", {"<p>a.java"}, {"QUIRMA_FAIL_RENAME=1"},
       "Failed to rename the new text to '<p>a.java.quirma': input/output error; aborted.\n"},
      {"a new text whose close fails", {"-overwrite", "<p>a.java"}, {"QUIRMA_FAIL_FCLOSE=1"},
       "Failed to write file '<p>a.java': input/output error; aborted.\n"},
      {"a new text whose close fails and cuts it", {"-overwrite", "<p>a.java"},
       {"QUIRMA_FAIL_FCLOSE=cut"},
       "Failed to write file '<p>a.java': input/output error; aborted.\n"},
      {"a backup copy whose move fails",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_LINK=1", "QUIRMA_FAIL_RENAME=1"},
       "Failed to back up file '<p>a.java' as '<p>a.java.quirma': input/output error; "
       "aborted.\n"},
      {"a new text dropped as its input changed", {"-overwrite", "<p>a.java"},
       {"QUIRMA_APPEND_AT_FSYNC=<p>a.java"},
       "Cannot write '<p>a.java': it changed while it was beautified.\n", 2,
       kJava + "// appended\n"},
  };
  onEachFoldingMount(dir, [&](const std::string& top, const std::string& backing, bool) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(top + ": " + row.what);
      std::string last = "h" + std::to_string(++n) + "/";
      std::string place = top + last;
      write(place + "a.java", kJava);
      std::vector<std::string> args{"-quiet", "-noenum"};
      for (const std::string& arg : row.args) args.push_back(placedIn(place, arg));
      std::vector<std::string> failures;
      for (const std::string& failure : row.failures) {
        failures.push_back(placedIn(dir / place, failure));
      }
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, row.status);
      EXPECT_EQ(withTemporaryNames(r.err), placedIn(place, row.err));
      EXPECT_EQ(treeWithTemporaryNames(dir / backing + last), std::set<std::string>{"a.java"});
      EXPECT_EQ(read(place + "a.java"), row.input);
    }
  });
}

// A read of what a name the run made holds that fails decides nothing: where
// numbers may not tell, only what it holds tells the run's own file from
// another's that took the name, whatever number either shows, so the name
// stays as it is and is said with what it holds; at a hidden name the run
// ends with status 1. So on the test file system served each way: a new text
// read back as it is dropped (its input changed) or after its close failed;
// an output beside its input whose move failed;
// what came out of the input's name by the exchange, judged by its bytes as
// it is to be removed where the look before the removal shows another number
// than the judgement after the exchange saw (elsewhere that verdict stands,
// and it is removed unread), also where its rename onto an older backup that
// is a second name of it left it, which a look then saw there; and where no
// exchange is offered, what came aside: as it is judged, after which it goes
// back to the input's name, refused, the older backup untouched, and as it
// is to be removed, as what came out of an exchange.
TEST_F(Outputs, ANameTheRunMadeWhoseReadFailsStaysAndIsSaid) {
  using Texts = std::map<std::string, std::string>;
  const std::string next = "[noenum]\n" + kJava;
  struct Row {
    const char* what;
    std::vector<std::string> args;      // after "-quiet -noenum"; "<p>" the row's directory
    std::vector<std::string> failures;  // "<p>" as above
    Texts before;                       // besides a.java
    int status;
    std::string err;  // "<p>" and "<tmp>" as above
    Texts after;      // the row's backing directory, "<tmp>" for a hidden name
    bool backupLinked = false;  // an older backup that is a second name of a.java
    // The failures where the exchange is refused once as busy, and the new
    // text's hidden name, whose time its server set as it heard of its close,
    // is read as it is judged again before the next try (none: `failures`).
    std::vector<std::string> busyFailures = {};
    // Where the server keeps each name's number (it does not forget), the
    // read that fails is not made: the hidden name holds what was judged
    // just before by its bytes, and goes unread, as where nothing failed.
    bool unreadWhereNumbersStay = false;
  } rows[] = {
      {"a new text dropped as its input changed",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_APPEND_AT_FSYNC=<p>a.java", "QUIRMA_FAIL_READ_TEMPORARY=1"},
       {},
       1,
       "Cannot write '<p>a.java': it changed while it was beautified.\n"
       "Kept '<p><tmp>', which holds the new text of '<p>a.java': input/output error; "
       "aborted.\n",
       {{"a.java", kJava + "// appended\n"}, {"<tmp>", next}}},
      {"a new text read back after its close failed",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_FAIL_FCLOSE=1", "QUIRMA_FAIL_READ_TEMPORARY=1-1"},
       {},
       1,
       "Failed to write file '<p>a.java': input/output error; aborted.\n"
       "Kept '<p><tmp>', which holds the new text of '<p>a.java': input/output error; "
       "aborted.\n",
       {{"a.java", kJava}, {"<tmp>", next}}},
      // Its first read is the judgement after the exchange, which the
      // second repeats as it is to be removed, where the look before the
      // removal shows the name under a new number.
      {"what came out of the input's name",
       {"-overwrite", "-nobackup", "<p>a.java"},
       {"QUIRMA_FAIL_READ_TEMPORARY=2"},
       {},
       1,
       "Kept '<p><tmp>', which holds the original of '<p>a.java': input/output error; "
       "aborted.\n",
       {{"a.java", next}, {"<tmp>", kJava}},
       false,
       {"QUIRMA_FAIL_READ_TEMPORARY=3"},
       true},
      // The same, left by its rename onto an older backup that is a second
      // name of it, which a look after the rename saw.
      {"what came out, renamed onto a second name of it",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_FAIL_READ_TEMPORARY=2"},
       {},
       1,
       "Kept '<p><tmp>', which holds the original of '<p>a.java': input/output error; "
       "aborted.\n",
       {{"a.java", next}, {"a.java.quirma", kJava}, {"<tmp>", kJava}},
       true,
       {"QUIRMA_FAIL_READ_TEMPORARY=3"}},
      // An output beside its input whose move fails, read as it is to be
      // removed: nothing tells it from another's file at its name.
      {"an output beside its input whose move fails",
       {"<p>a.java"},
       {"QUIRMA_FAIL_RENAME=1", "QUIRMA_FAIL_READ_TEMPORARY=1"},
       {},
       1,
       "Failed to rename the new text to '<p>a.java.quirma': input/output error; aborted.\n"
       "Kept '<p><tmp>', which holds the new text of '<p>a.java.quirma': input/output error; "
       "aborted.\n",
       {{"a.java", kJava}, {"<tmp>", next}}},
      // Where no exchange is offered: what came aside, whose read as it is
      // judged fails, goes back to the input's name, which is refused; and
      // under -nobackup, what came aside as it is to be removed, as what
      // came out of an exchange.
      {"what came aside, as it is judged",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_READ_TEMPORARY=1-1"},
       {{"a.java.quirma", "older"}},
       2,
       "Cannot write '<p>a.java': input/output error.\n",
       {{"a.java", kJava}, {"a.java.quirma", "older"}}},
      {"what came aside, as it is removed",
       {"-overwrite", "-nobackup", "<p>a.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_READ_TEMPORARY=2"},
       {},
       1,
       "Kept '<p><tmp>', which holds the original of '<p>a.java': input/output error; "
       "aborted.\n",
       {{"a.java", next}, {"<tmp>", kJava}},
       false,
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_READ_TEMPORARY=3"},
       true},
  };
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(way.top + ": " + row.what);
      std::string last = "u" + std::to_string(++n) + "/";
      std::string place = dir / (way.top + last);
      write(way.top + last + "a.java", kJava);
      for (const auto& [name, text] : row.before) write(way.top + last + name, text);
      if (row.backupLinked) link(place + "a.java", place + "a.java.quirma");
      std::vector<std::string> args{"-quiet", "-noenum"};
      for (const std::string& arg : row.args) args.push_back(placedIn(place, arg));
      std::vector<std::string> failures;
      bool busy = way.busyWhileOpen && !row.busyFailures.empty();
      for (const std::string& failure : busy ? row.busyFailures : row.failures) {
        failures.push_back(placedIn(place, failure));
      }
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      bool unread = row.unreadWhereNumbersStay && !way.forgets;
      Texts expected = row.after;
      if (unread) expected.erase("<tmp>");
      EXPECT_EQ(r.status, unread ? 0 : row.status);
      EXPECT_EQ(withTemporaryNames(r.err), unread ? "" : placedIn(place, row.err));
      Texts after;
      std::string backed = dir / (way.backing + last);
      for (const std::string& name : listTree(backed)) {
        after[name.rfind(".quirma-", 0) == 0 ? "<tmp>" : name] = readFile(backed + "/" + name);
      }
      EXPECT_EQ(after, expected);
    }
  });
}

// An input that is a symbolic link is replaced by a file of its new text,
// the file it led to untouched; the link that came out of its name by the
// exchange becomes the backup, or goes, whatever number the file system
// shows it by: where each name shows a number of its own, the link left at
// the hidden name is known by its text.
TEST_F(Outputs, ALinkThatCameOutOfAnInputsNameGoesWhateverItsNumber) {
  struct Row {
    const char* what;
    std::vector<std::string> args;  // before the input's name
    std::set<std::string> tree;     // the row's directory afterwards
    std::vector<std::string> failures = {};
    bool whereNamesKeepNumbers = false;  // not run where the server forgets
  } rows[] = {
      {"no backup", {"-overwrite", "-nobackup"}, {"l.java", "t.java"}},
      {"a backup", {"-overwrite"}, {"l.java", "l.java.quirma", "t.java"}},
      {"no backup, no exchange", {"-overwrite", "-nobackup"}, {"l.java", "t.java"},
       {"QUIRMA_NO_EXCHANGE=1"}},
      // Where the server forgets, the link at the input's name shows a new
      // number at each look, which the look after its backup's link takes
      // for another link: the input is refused, as changed, and keeps it.
      {"a backup, no exchange", {"-overwrite"}, {"l.java", "l.java.quirma", "t.java"},
       {"QUIRMA_NO_EXCHANGE=1"}, true},
  };
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(way.top + ": " + row.what);
      std::string last = "k" + std::to_string(++n) + "/";
      if (row.whereNamesKeepNumbers && way.forgets) continue;
      std::string place = dir / (way.top + last);
      write(way.top + last + "t.java", kJava);
      symlink("t.java", place + "l.java");
      std::vector<std::string> args{"-quiet", "-noenum"};
      args.insert(args.end(), row.args.begin(), row.args.end());
      args.push_back(place + "l.java");
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), row.failures));
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(treeWithTemporaryNames(dir / (way.backing + last)), row.tree);
      EXPECT_EQ(read(way.top + last + "l.java"), "[noenum]\n" + kJava);
      EXPECT_EQ(read(way.top + last + "t.java"), kJava);
      struct stat st;
      ASSERT_EQ(::lstat((place + "l.java").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
    }
  });
}

// A hidden name the run drew that another process took (a file of the same
// size, permissions and modification time put there, other bytes) is not the
// run's: where the run drops what it made there after a failure, or after
// its input was refused, that file stays, whatever number it shows, and the
// run says only what failed. So on the test file system served each way, as
// the look before the removal finds it. So too the run's own new file that
// another process wrote into as the run read it back after its close failed:
// it holds no one text that the run can tell, and stays, which is said.
TEST_F(Outputs, AnotherFileAtAHiddenNameTheRunDrewStays) {
  struct Row {
    const char* what;
    std::vector<std::string> args;  // after "-quiet -noenum"; "<p>" the row's directory
    std::vector<std::string> failures;  // "<p>" as above
    int status;
    std::string err;  // "<p>" as above
    std::string input;  // what the input holds after
    bool grown = false;  // the run's file, grown; else another put at the name
  } rows[] = {
      {"an output beside its input whose close fails", {"<p>a.java"}, {"QUIRMA_FAIL_FCLOSE=1"}, 1,
       "Failed to write file '<p>a.java.quirma': input/output error; aborted.\n", kJava},
      {"an output beside its input whose move fails", {"<p>a.java"}, {"QUIRMA_FAIL_RENAME=1"}, 1,
       "Failed to rename the new text to '<p>a.java.quirma': input/output error; aborted.\n",
       kJava},
      {"a new text whose close fails", {"-overwrite", "<p>a.java"}, {"QUIRMA_FAIL_FCLOSE=1"}, 1,
       "Failed to write file '<p>a.java': input/output error; aborted.\n", kJava},
      {"a new text whose input changed", {"-overwrite", "<p>a.java"},
       {"QUIRMA_APPEND_AT_FSYNC=<p>a.java"}, 2,
       "Cannot write '<p>a.java': it changed while it was beautified.\n", kJava + "// appended\n"},
      // The look as it is closed fails; the read back finds it grown.
      {"a new text whose close fails, grown as it is read back",
       {"-overwrite", "<p>a.java"},
       {"QUIRMA_FAIL_FSTAT_WRITTEN=once", "QUIRMA_GROW_AT_READ_BACK=1"}, 1,
       "Failed to write file '<p>a.java': input/output error; aborted.\n"
       "Kept '<p><tmp>', which holds the new text of '<p>a.java': resource temporarily "
       "unavailable; aborted.\n",
       kJava, true},
  };
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(way.top + ": " + row.what);
      std::string last = "t" + std::to_string(++n) + "/";
      std::string place = dir / (way.top + last);
      write(way.top + last + "a.java", kJava);
      std::vector<std::string> args{"-quiet", "-noenum"};
      for (const std::string& arg : row.args) args.push_back(placedIn(place, arg));
      std::vector<std::string> failures;
      if (!row.grown) failures.push_back("QUIRMA_REPLACE_TEMPORARY_AT_STAT=1");
      for (const std::string& failure : row.failures) failures.push_back(placedIn(place, failure));
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, row.status);
      EXPECT_EQ(withTemporaryNames(r.err), placedIn(place, row.err));
      EXPECT_EQ(treeWithTemporaryNames(dir / (way.backing + last)),
                (std::set<std::string>{"a.java", "<tmp>"}));
      std::multiset<std::string> left = temporaryTexts(dir / (way.backing + last));
      ASSERT_EQ(left.size(), 1u);
      if (row.grown) {
        EXPECT_EQ(*left.begin(), "[noenum]\n" + kJava + "// grown\n");
      } else {
        EXPECT_EQ(left.begin()->substr(0, 1), "#");
      }
      EXPECT_EQ(read(way.top + last + "a.java"), row.input);
    }
  });
}

// Where no exchange is offered, what came aside of the input's name takes
// the backup's name, over an older backup; where that move fails, it goes
// back to the input's name, and the new text goes: the input and the older
// backup stay as they were. A new text that cannot be removed then is said.
TEST_F(Outputs, WhatCameAsideThatCannotTakeTheBackupsNameGoesBack) {
  for (bool removalFails : {false, true}) {
    SCOPED_TRACE(removalFails ? "the removal fails too" : "the move fails");
    std::string place = removalFails ? "r2/" : "r1/";
    write(place + "A.java", kJava);
    write(place + "A.java.quirma", "older");
    std::vector<std::string> failures{"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_RENAME=1"};
    if (removalFails) failures.push_back("QUIRMA_FAIL_REMOVE=1");
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", place + "A.java"}), failures));
    EXPECT_EQ(r.status, 1);
    std::string said = "Failed to back up file '" + place + "A.java' as '" + place +
                       "A.java.quirma': input/output error; aborted.\n";
    if (removalFails) {
      said += "Failed to remove '" + place + "<tmp>', which holds the new text of '" + place +
              "A.java': input/output error; aborted.\n";
    }
    EXPECT_EQ(withTemporaryNames(r.err), said);
    EXPECT_EQ(read(place + "A.java"), kJava);
    EXPECT_EQ(read(place + "A.java.quirma"), "older");
    std::set<std::string> tree{"A.java", "A.java.quirma"};
    if (removalFails) tree.insert("<tmp>");
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    if (removalFails) {
      EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{"[noenum]\n" + kJava}));
    }
  }
}

// Where no exchange is offered and the older backup is a second name of the
// input, what came aside stays under its hidden name once it took the
// backup's name, and goes: also where each name shows a number of its own
// and one name for its file, as on sshfs, where only a look tells that the
// backup's name may be one of what came aside.
TEST_F(Outputs, WhatCameAsideStaysNowhereWhereTheOlderBackupIsItsOtherName) {
  for (bool countsTell : {true, false}) {
    SCOPED_TRACE(countsTell ? "its names counted" : "one name shown, numbers per name");
    std::string place = countsTell ? "n1" : "n2";
    write(place + "/A.java", kJava);
    link(dir / place + "/A.java", dir / place + "/A.java.quirma");
    std::vector<std::string> failures{"QUIRMA_NO_EXCHANGE=1"};
    if (!countsTell) {
      failures.push_back("QUIRMA_ONE_NAME_SHOWN=1");
      failures.push_back("QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + dir / place + ":65735546");
    }
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", dir / place + "/A.java"}),
        failures));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(place + "/A.java"), "[noenum]\n" + kJava);
    EXPECT_EQ(read(place + "/A.java.quirma"), kJava);
    EXPECT_EQ(listTree(dir / place), (std::set<std::string>{"A.java", "A.java.quirma"}));
  }
}

// The same, where the removal of what came aside fails, and the new text then
// cannot take the input's name: the input's file goes back from the backup's
// name, and both hidden names are said.
TEST_F(Outputs, BothHiddenNamesAreSaidWhereTheNewTextCannotTakeTheInputsName) {
  write("A.java", kJava);
  link(dir / "A.java", dir / "A.java.quirma");
  // The second renameat2 is the new text's (the first moved the input
  // aside), and so are the link and the second plain rename (the first
  // moved it on to the backup's name), all refused.
  Result r = runProgram(withFailures(
      call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "A.java"}),
      {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_REMOVE=1-9", "QUIRMA_FAIL_EXCHANGE=2",
       "QUIRMA_FAIL_LINK=1", "QUIRMA_FAIL_RENAME=2"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(withTemporaryNames(r.err),
            "Failed to rename the new text to 'A.java': input/output error; aborted.\n"
            "Failed to remove '<tmp>', which holds the original of 'A.java': input/output "
            "error; aborted.\n"
            "Failed to remove '<tmp>', which holds the new text of 'A.java': input/output "
            "error; aborted.\n");
  EXPECT_EQ(read("A.java"), kJava);
  EXPECT_FALSE(exists(dir / "A.java.quirma"));
  EXPECT_EQ(temporaryTexts(dir.path()),
            (std::multiset<std::string>{kJava, "[noenum]\n" + kJava}));
}

// Where the new text gives the input's name back (what came out changed, or
// cannot become the backup) and then cannot be removed, it stays under its
// hidden name, which is said, and the run ends once the group is complete.
TEST_F(Outputs, ANewTextPutBackThatCannotBeRemovedIsNamed) {
  const std::string text = "class A {}\n";
  struct Row {
    const char* what;
    bool backupFails;
    std::string first;  // what is said before the hidden name
    std::string after;  // what A.java holds afterwards
  } rows[] = {
      {"what came out changed", false,
       "Cannot write '<p>A.java': it changed while it was beautified.", text + "// appended\n"},
      {"the backup fails", true,
       "Failed to back up file '<p>A.java' as '<p>A.java.quirma': is a directory; aborted.", text},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    write(place + "A.java", text);
    std::set<std::string> tree{"A.java", "<tmp>"};
    if (row.backupFails) tree.merge(blockBackup(place));
    std::vector<std::string> failures{"QUIRMA_FAIL_REMOVE=1"};
    if (!row.backupFails) {
      failures.push_back("QUIRMA_SAVE_AT_NAMING=" + dir / place + "A.java:append");
    }
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", place + "A.java"}), failures));
    EXPECT_EQ(r.status, 1);
    std::string first = placedIn(place, row.first);
    EXPECT_EQ(withTemporaryNames(r.err),
              first + "\nFailed to remove '" + place + "<tmp>', which holds the new text of '" +
                  place + "A.java': input/output error; aborted.\n");
    EXPECT_EQ(read(place + "A.java"), row.after);
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{"[noenum]\n" + text}));
  }
}

// Every hidden name that a failure or a refusal leaves is removed, and where
// its removal fails too, said with what it holds: the run ends with status 1.
// A new text goes after a failed write, flush, mode or stream, and where its
// input is refused before it is closed; an older backup that is a second
// name of the input leaves the original's hidden name; what the exchange
// back brought out, where it cannot be read or looked at, may hold a save,
// and is not exchanged again as one. A hidden name that cannot be looked at
// is not removed: it is said as kept.
TEST_F(Outputs, AHiddenNameThatCannotBeRemovedIsSaid) {
  const std::string next = "[noenum]\n" + kJava;
  const std::string big(1 << 14, 'x');
  using Args = std::vector<std::string>;
  const Args named{"QUIRMA_NO_TMPFILE=1", "QUIRMA_FAIL_REMOVE=1"};
  // What is said of a hidden name whose removal failed.
  auto unremovable = [](const std::string& held, const std::string& name) {
    return "Failed to remove '<p><tmp>', which holds " + held + " '<p>" + name +
           "': input/output error; aborted.\n";
  };
  // What is said of a hidden name that could not be looked at.
  auto kept = [](const std::string& held, const std::string& name) {
    return "Kept '<p><tmp>', which holds " + held + " '<p>" + name +
           "': input/output error; aborted.\n";
  };
  auto with = [](Args first, const Args& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  struct Row {
    const char* what;
    Args args;            // "<p>" stands for the row's directory
    Args failures;        // "<p>" as above
    std::string err;      // "<p>" and "<tmp>" as above
    std::string after;    // what A.java holds afterwards
    std::string left;     // what the hidden name holds
    std::string input = kJava;
    unsigned mode = 0644;
    bool olderBackupIsALink = false;
    long fileSizeLimit = -1;
    bool backupMade = false;
    std::string olderBackup = "";
  } rows[] = {
      {"a write that fails",
       {},
       named,
       "Failed to write file '<p>A.java.quirma': file too large; aborted.\n" +
       unremovable("the new text of", "A.java.quirma"),
       big,
       ("[noenum]\n" + big).substr(0, 4096),
       big,
       0644,
       false,
       4096},
      {"a flush that fails",
       {"-overwrite"},
       with(named, {"QUIRMA_FAIL_FSYNC=1"}),
       "Failed to write file '<p>A.java': input/output error; aborted.\n" +
       unremovable("the new text of", "A.java"),
       kJava,
       next},
      {"permissions that cannot be given",
       {"-overwrite", "-nobackup"},
       with(named, {"QUIRMA_FAIL_FCHMOD=1"}),
       "Failed to set the permissions of file '<p>A.java': operation not permitted; aborted.\n" +
       unremovable("the new text of", "A.java"),
       kJava,
       ""},
      {"set-id bits that cannot be given once the text is written",
       {"-overwrite", "-nobackup"},
       with(named, {"QUIRMA_FAIL_FCHMOD_AT=2"}),
       "Failed to set the permissions of file '<p>A.java': operation not permitted; aborted.\n" +
       unremovable("the new text of", "A.java"),
       kJava,
       next,
       kJava,
       04644},
      {"a stream that cannot be opened",
       {},
       with(named, {"QUIRMA_FAIL_FDOPEN=1"}),
       "Failed to open file '<p>A.java.quirma' for output: cannot allocate memory; aborted.\n" +
       unremovable("the new text of", "A.java.quirma"),
       kJava,
       ""},
      {"an input that changed before its new text was closed",
       {"-overwrite"},
       with(named, {"QUIRMA_APPEND_AT_FSYNC=<p>A.java"}),
       "Cannot write '<p>A.java': it changed while it was beautified.\n" +
       unremovable("the new text of", "A.java"),
       kJava + "// appended\n",
       next},
      {"an input that cannot be looked at before its new text is closed",
       {"-overwrite"},
       with(named, {"QUIRMA_FAIL_STAT=<p>A.java:3-3"}),
       "Cannot write '<p>A.java': input/output error.\n" +
       unremovable("the new text of", "A.java"),
       kJava,
       next},
      {"no exchange, an input refused as changed",
       {"-overwrite"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_WHOLE_SECONDS=1", "QUIRMA_FAIL_REMOVE=1",
        "QUIRMA_SAVE_AT_NAMING=<p>A.java:same-second"},
       "Cannot write '<p>A.java': it changed while it was beautified.\n" +
       unremovable("the new text of", "A.java"),
       "#" + kJava.substr(1),
       next},
      {"an older backup that is a second name of the input",
       {"-overwrite"},
       {"QUIRMA_FAIL_REMOVE=1"},
       unremovable("the original of", "A.java"),
       next,
       kJava,
       kJava,
       0644,
       true},
      {"an older backup that is a second name of the input, no exchange",
       {"-overwrite"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_REMOVE=1"},
       unremovable("the original of", "A.java"),
       next,
       kJava,
       kJava,
       0644,
       true},
      // Put back since what came out changed; what came back cannot be read
      // for its bytes, or looked at, and is neither exchanged again nor
      // removed.
      {"what came back cannot be compared",
       {"-overwrite"},
       {"QUIRMA_WHOLE_SECONDS=1", "QUIRMA_SAVE_AT_NAMING=<p>A.java:append",
        "QUIRMA_FAIL_READ_OF=.tmp", "QUIRMA_FAIL_READ=1"},
       "Cannot write '<p>A.java': it changed while it was beautified.\n" +
       kept("what came back from", "A.java"),
       kJava + "// appended\n",
       next},
      // The third look at a hidden name is the one at what came back: the
      // first was at what came out, the second at it again as the exchange
      // back was about to be tried.
      {"what came back cannot be looked at",
       {"-overwrite"},
       {"QUIRMA_SAVE_AT_NAMING=<p>A.java:append", "QUIRMA_FAIL_STAT_TEMPORARY=3-3"},
       "Cannot write '<p>A.java': it changed while it was beautified.\n" +
       kept("what came back from", "A.java"),
       kJava + "// appended\n",
       next},
      {"an original that cannot be looked at to be removed",
       {"-overwrite", "-nobackup"},
       {"QUIRMA_FAIL_STAT_TEMPORARY=2-2"},
       kept("the original of", "A.java"),
       next,
       kJava},
      {"a named new text that can never be looked at",
       {"-overwrite"},
       {"QUIRMA_NO_TMPFILE=1", "QUIRMA_FAIL_FSTAT_NEW=1", "QUIRMA_FAIL_FSTAT_WRITTEN=1"},
       "Failed to write file '<p>A.java': input/output error; aborted.\n" +
       kept("the new text of", "A.java"),
       kJava,
       next},
      // A save that came back cannot be exchanged again: its hidden name is
      // said by the failure, and never as the new text.
      {"a save that came back and cannot be put back",
       {"-overwrite"},
       {"QUIRMA_SAVE_AT_NAMING=<p>A.java:append", "QUIRMA_SAVE_AT_SECOND_EXCHANGE=<p>A.java:append",
        "QUIRMA_FAIL_EXCHANGE=3"},
       "Failed to rename '<p><tmp>' back to '<p>A.java': input/output error; aborted.\n",
       kJava + "// appended\n",
       next + "// appended\n"},
      // What comes out of the name on a second pass is what the first gave it.
      {"a second pass over an input named twice",
       {"-overwrite", "<p>A.java"},
       {"QUIRMA_FAIL_REMOVE=1"},
       unremovable("what came out of", "A.java"),
       "[noenum]\n" + next,
       next,
       kJava,
       0644,
       false,
       -1,
       true},
      {"the same without a backup, what came out cannot be looked at",
       {"-overwrite", "-nobackup", "<p>A.java"},
       {"QUIRMA_FAIL_STAT_TEMPORARY=4-4"},
       kept("what came out of", "A.java"),
       "[noenum]\n" + next,
       next},
      // Without an exchange, what came aside cannot be looked at to be
      // judged: it goes back, and the input is refused for that look's
      // reason; the older backup keeps its text.
      {"no exchange, what came aside cannot be looked at",
       {"-overwrite"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_STAT_TEMPORARY=1-1", "QUIRMA_FAIL_REMOVE=1"},
       "Cannot write '<p>A.java': input/output error.\n" + unremovable("the new text of", "A.java"),
       kJava,
       next,
       kJava, 0644, false, -1, false, "older"},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    auto placed = [&](const std::string& text) { return placedIn(place, text); };
    write(place + "A.java", row.input);
    ::chmod((dir / place + "A.java").c_str(), row.mode);
    if (row.olderBackupIsALink) link(dir / place + "A.java", dir / place + "A.java.quirma");
    if (!row.olderBackup.empty()) write(place + "A.java.quirma", row.olderBackup);
    Args failures;
    for (const std::string& failure : row.failures) failures.push_back(placed(failure));
    Args args{"-quiet", "-noenum", place + "A.java"};
    for (const std::string& arg : row.args) args.push_back(placed(arg));
    Invocation call = withFailures(this->call(QUIRMA_TESTFRONT, args), failures);
    call.fileSizeLimit = row.fileSizeLimit;
    Result r = runProgram(call);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(withTemporaryNames(r.err), placed(row.err));
    EXPECT_EQ(read(place + "A.java"), row.after);
    std::set<std::string> tree{"A.java", "<tmp>"};
    if (row.olderBackupIsALink || row.backupMade || !row.olderBackup.empty()) {
      tree.insert("A.java.quirma");
    }
    if (!row.olderBackup.empty()) {
      EXPECT_EQ(read(place + "A.java.quirma"), row.olderBackup);
    }
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{row.left}));
  }
}

// A name is taken as it is at the step that uses it: where no exchange is
// offered, what a save put at the input's name just before it was moved
// aside is that save, which goes back, and the backup's name keeps the older
// backup; what the exchange back brought out and is gone before its bytes
// are compared is nothing there, not a save, and is not exchanged again.
TEST_F(Outputs, ANameReplacedOrGoneMeanwhileIsTakenAsItIsNow) {
  struct Row {
    const char* what;
    std::vector<std::string> failures;  // "<p>" stands for the row's directory
    int status;
    std::string err;                    // "<p>" as above
    std::string after;                  // what A.java holds afterwards
    std::string backup;                 // what A.java.quirma holds ("" for a directory)
  } rows[] = {
      {"a save moved aside",
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_SAVE_BEFORE_RENAME=<p>A.java:replace"},
       2,
       "Cannot write '<p>A.java': it changed while it was beautified.\n",
       "#" + kJava.substr(1),
       "older"},
      {"what came back is gone before its bytes are compared",
       {"QUIRMA_WHOLE_SECONDS=1", "QUIRMA_REMOVE_TEMPORARY_AT_OPEN=2"},
       1,
       "Failed to back up file '<p>A.java' as '<p>A.java.quirma': is a directory; aborted.\n",
       kJava,
       ""},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    auto placed = [&](const std::string& text) { return placedIn(place, text); };
    write(place + "A.java", kJava);
    std::set<std::string> tree{"A.java", "A.java.quirma"};
    if (row.backup.empty()) {
      tree = blockBackup(place);
      tree.insert("A.java");
    } else {
      write(place + "A.java.quirma", row.backup);
    }
    std::vector<std::string> failures;
    for (const std::string& failure : row.failures) failures.push_back(placed(failure));
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", place + "A.java"}), failures));
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, placed(row.err));
    EXPECT_EQ(read(place + "A.java"), row.after);
    if (!row.backup.empty()) {
      EXPECT_EQ(read(place + "A.java.quirma"), row.backup);
    }
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
  }
}

// Where the new text has to give the input's name back (its backup cannot be
// made, or what came out changed) and the input's name cannot be looked at,
// that look tells neither the new text nor a save: nothing is exchanged
// back, the input's name keeps what it holds (the new text it was given, or
// a save made since), what came out stays under its hidden name, and the run
// ends with status 1. Each name is said as holding only what the run knows:
// what came out is the original where it was found as read, a save where it
// changed ("What ... held is left at ..." after the change), and not known
// where it could not be looked at; the input's name, as given its new text,
// never as one that could not be written. A name with nothing there is no
// failed look: a save that removed the input stays removed.
TEST_F(Outputs, AFailedLookBeforeTheExchangeBackIsNoSave) {
  const std::string text = "class A {}\n";
  const std::string next = "[noenum]\n" + text;
  const std::string lookFailed =
      "Failed to look at '<p>A.java', which was given its new text: input/output error; "
      "aborted.\n";
  const std::string backupFailed =
      "Failed to back up file '<p>A.java' as '<p>A.java.q/b': no such file or directory; "
      "aborted.\n";
  const std::string original =
      "Kept '<p><tmp>', which holds the original of '<p>A.java': input/output error; aborted.\n";
  // The fourth look at the input's name is the one before the exchange back.
  const std::string fourthLook = "QUIRMA_FAIL_STAT=<p>A.java:4-4";
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> failures;  // "<p>" stands for the row's directory
    int status;
    std::string err;                    // "<p>" as above
    std::string after;                  // what A.java holds ("" for nothing there)
    std::string left;                   // what the hidden name holds
  } rows[] = {
      {"the backup cannot be made", {"-outext=q/b"}, {fourthLook}, 1,
       backupFailed + lookFailed + original, next, text},
      {"the backup cannot be made, a save by a rename at the exchange",
       {"-outext=q/b"},
       {fourthLook, "QUIRMA_SAVE_AT_EXCHANGE=<p>A.java:rename"},
       1,
       backupFailed + lookFailed + original,
       next + "// saved\n",
       text},
      {"what came out changed",
       {},
       {fourthLook, "QUIRMA_SAVE_AT_NAMING=<p>A.java:append"},
       1,
       "'<p>A.java' was given its new text, though it changed while it was beautified.\n"
       "What '<p>A.java' held is left at '<p><tmp>'.\n" +
           lookFailed,
       next,
       text + "// appended\n"},
      {"what came out cannot be looked at",
       {},
       {fourthLook, "QUIRMA_FAIL_STAT_TEMPORARY=1-1"},
       1,
       "'<p>A.java' was given its new text, though what came out of it could not be looked "
       "at: input/output error.\n" +
           lookFailed +
           "Kept '<p><tmp>', which holds what came out of '<p>A.java': input/output error; "
           "aborted.\n",
       next,
       text},
      {"the backup cannot be made, the input removed at the exchange",
       {"-outext=q/b"},
       {"QUIRMA_SAVE_AT_EXCHANGE=<p>A.java:delete"},
       2,
       "Cannot write '<p>A.java': it changed while it was beautified.\n"
       "What '<p>A.java' held is left at '<p><tmp>'.\n",
       "",
       text},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n) + "/";
    auto placed = [&](const std::string& text) { return placedIn(place, text); };
    write(place + "A.java", text);
    std::vector<std::string> failures;
    for (const std::string& failure : row.failures) failures.push_back(placed(failure));
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", place + "A.java"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(withTemporaryNames(r.err), placed(row.err));
    std::set<std::string> tree{"<tmp>"};
    if (!row.after.empty()) {
      EXPECT_EQ(read(place + "A.java"), row.after);
      tree.insert("A.java");
    }
    EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
    EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{row.left}));
  }
}

// A rename that succeeded leaves its source only where both were names of
// one file: only where the input's file has another name, and the name
// renamed onto is one of its names (or cannot be looked at, or where each
// name shows a number of its own, its bytes cannot be read), is the source
// looked at afterwards. A run in which nothing else failed ends with status 0
// however such a look would go, and goes on to its next input: a second name
// elsewhere does not make the backup's name one. Where the older backup is a
// second name of the input, the hidden name the rename left goes, and where
// the look at it fails, it is said as one that may be left. Where no exchange
// is offered, what came aside that cannot be looked at is not known to be the
// file read: the input is refused for that look's reason, and both names
// stay.
TEST_F(Outputs, ANameIsLookedAtAfterARenameOnlyWhereItMayStay) {
  const std::string renamedLook = "QUIRMA_FAIL_STAT_RENAMED=1";
  // The look at the backup's name before the rename.
  const std::string backupLook = "QUIRMA_FAIL_STAT=<p>a.java.quirma:1-1";
  // The first read of the backup's name, the comparison of its bytes.
  const std::string backupRead[] = {"QUIRMA_FAIL_READ_OF=.quirma", "QUIRMA_FAIL_READ=1-1"};
  struct Row {
    const char* what;
    bool exchange;
    std::string olderBackup;  // "" none, "link" a second name of the input
    bool linkElsewhere;       // the input's file has a second name in keep/
    std::vector<std::string> failures;  // the looks that fail ("<p>" the row's directory)
    bool refused = false;     // the input is left as it was, for that look's reason
    bool leftWhereCountsMayNotTell = false;  // said as may be left where counts may not tell
  } rows[] = {
      {"what came out takes the backup's name", true, "", false, {renamedLook}},
      {"no exchange, what came aside takes the older backup's", false, "older", false,
       {renamedLook}},
      // A file with one name is moved by the rename: neither name is looked
      // at. Where each name shows a number of its own, a count of one name
      // may not tell (sshfs shows one for each): there both are looked at,
      // and the hidden name, which a look cannot tell gone, may stay.
      {"a one-name input, neither name can be looked at", true, "", false,
       {backupLook, renamedLook}, false, true},
      {"the same, no exchange", false, "", false, {backupLook}},
      {"an older backup that is a second name of the input", true, "link", false, {}},
      {"the same, no exchange", false, "link", false, {}},
      {"an older backup that is a second name of the input, whose look fails", true, "link",
       false, {renamedLook}},
      {"the same whose look fails, no exchange", false, "link", false, {renamedLook}},
      {"the same, no exchange, what came aside cannot be looked at", false, "link", false,
       {"QUIRMA_FAIL_STAT_TEMPORARY=1-1"}, true},
      {"an older backup that is a second name of the input, which cannot be looked at", true,
       "link", false, {backupLook}},
      {"the same, which cannot be looked at, no exchange", false, "link", false, {backupLook}},
      // Where each name shows a number of its own, the older backup is
      // compared with the bytes read, and a read that fails tells nothing:
      // it may be a name of the input.
      {"an older backup that is a second name of the input, whose comparison fails", true,
       "link", false, {backupRead[0], backupRead[1]}},
      {"the same whose comparison fails, no exchange", false, "link", false,
       {backupRead[0], backupRead[1]}},
      {"a second name elsewhere, the look after the rename fails", true, "", true,
       {renamedLook}},
      {"the same, no exchange, over an older backup", false, "older", true, {renamedLook}},
  };
  // The rows on a plain directory, then on one where each name shows an
  // inode number of its own, hard links of one file included (sshfs, say):
  // there the hidden name the rename left is known by its size and times.
  auto runRows = [&](const std::string& top, bool unfailed = false) {
    bool countsMayNotTell = !top.empty();
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(top + ": " + row.what);
      std::string place = top + "r" + std::to_string(++n) + "/";
      if (unfailed && !row.failures.empty()) continue;
      write(place + "a.java", kJava);
      write(place + "b.java", "b\n");
      std::set<std::string> tree{"a.java", "a.java.quirma", "b.java"};
      if (row.olderBackup == "link") {
        link(dir / place + "a.java", dir / place + "a.java.quirma");
      } else if (!row.olderBackup.empty()) {
        write(place + "a.java.quirma", row.olderBackup);
      }
      if (row.linkElsewhere) {
        std::filesystem::create_directories(dir / place + "keep");
        link(dir / place + "a.java", dir / place + "keep/a.java");
        tree.insert({"keep/", "keep/a.java"});
      }
      // Each new text takes its input's name at once.
      std::vector<std::string> failures{"QUIRMA_NO_TMPFILE=1"};
      if (!row.exchange) failures.push_back("QUIRMA_NO_EXCHANGE=1");
      for (const std::string& failure : row.failures) failures.push_back(placedIn(place, failure));
      Result r = runProgram(withFailures(
          call(QUIRMA_TESTFRONT,
               {"-quiet", "-noenum", "-overwrite", place + "a.java", place + "b.java"}),
          failures));
      // The hidden name stays where it was a name of the same file; where
      // a look that failed cannot tell that it went, it is said all the same.
      bool stays = row.olderBackup == "link" && row.failures == std::vector{renamedLook};
      bool left = stays || (row.leftWhereCountsMayNotTell && countsMayNotTell);
      EXPECT_EQ(r.status, left ? 1 : row.refused ? 2 : 0);
      EXPECT_EQ(withTemporaryNames(r.err),
                left ? "May have left '" + place + "<tmp>', which holds the original of '" +
                           place + "a.java': input/output error; aborted.\n"
                : row.refused ? "Cannot write '" + place + "a.java': input/output error.\n"
                              : "");
      EXPECT_EQ(read(place + "a.java"), row.refused ? kJava : "[noenum]\n" + kJava);
      EXPECT_EQ(read(place + "a.java.quirma"), kJava);
      EXPECT_EQ(read(place + "b.java"), left ? "b\n" : "[noenum]\nb\n");
      if (stays) tree.insert("<tmp>");
      if (!left) tree.insert("b.java.quirma");
      EXPECT_EQ(treeWithTemporaryNames(dir / place), tree);
      if (stays) {
        EXPECT_EQ(temporaryTexts(dir / place), (std::multiset<std::string>{kJava}));
      }
    }
  };
  runRows("");
  FoldingMount mount;
  std::string skip = mount.start(dir, {.inodePerName = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  runRows("ci/");
  // The same where each look at a name nothing holds shows a new number.
  FoldingMount forgetting;
  skip = forgetting.start(dir, {.name = "pf", .backing = "pf-backing", .forgets = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  runRows("pf/");
  // The same as a Samba share serves it, where a file open, or just let go,
  // cannot be renamed: what came out, let go as it was judged, and the older
  // backup, a name of the same file, are judged again before each new try of
  // the rename, and that judgement must not keep the file busy. The rows
  // whose looks fail count looks that such a share adds to.
  FoldingMount share;
  skip = share.start(dir, asAShare());
  if (!skip.empty()) GTEST_SKIP() << skip;
  runRows("sm/", true);
}

// Where the new file cannot be looked at as it is made, it is known all the
// same: its bytes are kept where its times may be whole seconds, so that a
// save of as many bytes within the second at the exchange back stays, and a
// named one is looked at again to be removed after a failed write.
TEST_F(Outputs, ANewFileThatCannotBeLookedAtAsItIsMadeIsKnownAllTheSame) {
  const std::string text = "class A {}\n";
  const std::string next = "[noenum]\n" + text;
  {
    SCOPED_TRACE("a save at the exchange back");
    write("r1/A.java", text);
    blockBackup("r1/");
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "r1/A.java"}),
        {"QUIRMA_FAIL_FSTAT_NEW=1", "QUIRMA_WHOLE_SECONDS=1",
         "QUIRMA_SAVE_AT_SECOND_EXCHANGE=r1/A.java:same-second"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(withTemporaryNames(r.err),
              "Cannot write 'r1/A.java': it changed while it was beautified.\n"
              "What 'r1/A.java' held is left at 'r1/<tmp>'.\n");
    EXPECT_EQ(read("r1/A.java"), "#" + next.substr(1));
    EXPECT_EQ(temporaryTexts(dir / "r1"), (std::multiset<std::string>{text}));
  }
  {
    SCOPED_TRACE("a write that fails");
    const std::string big(1 << 14, 'x');
    write("r2/A.java", big);
    Invocation limited = withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "r2/A.java"}),
                                      {"QUIRMA_FAIL_FSTAT_NEW=1", "QUIRMA_NO_TMPFILE=1"});
    limited.fileSizeLimit = 4096;
    Result r = runProgram(limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed to write file 'r2/A.java.quirma': file too large; aborted.\n");
    EXPECT_EQ(listTree(dir / "r2"), (std::set<std::string>{"A.java"}));
  }
}

// New text that cannot be given the permissions of the file it replaces is
// not written: a read-only input would come out writable.
TEST_F(Outputs, NewTextThatCannotTakeThePermissionsItReplacesIsNotWritten) {
  write("A.java", kJava);
  ::chmod((dir / "A.java").c_str(), 0444);
  Result r = runProgram(withFailures(
      call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "-nobackup", "A.java"}),
      {"QUIRMA_FAIL_FCHMOD=1"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Failed to set the permissions of file 'A.java': operation not permitted; aborted.\n");
  EXPECT_EQ(read("A.java"), kJava);
  struct stat st;
  ASSERT_EQ(::stat((dir / "A.java").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"ruz.cfg", "A.java"}));

  // A new file replaces nothing and takes no permissions.
  r = runProgram(
      withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "A.java"}), {"QUIRMA_FAIL_FCHMOD=1"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("A.java.quirma"), kJava);
}

// New text that replaces a file whose access ACL cannot be read (a server
// that answers EIO for it, as on a mount of a network store) is not written
// either, and the message says which step failed.
TEST_F(Outputs, NewTextWhoseAclCannotBeReadIsNotWrittenAndSaysSo) {
  struct Row {
    std::string name;
    std::vector<std::string> args;
    std::string replaced;
  } rows[] = {
      {"replacing its input", {"-overwrite"}, "A.java"},
      {"replacing its input, no backup", {"-overwrite", "-nobackup"}, "A.java"},
      {"replacing an older output", {}, "A.java.quirma"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove((dir / "A.java.quirma").c_str());
    write("A.java", kJava);
    if (row.replaced != "A.java") write(row.replaced, "older\n");
    std::set<std::string> before = listTree(dir.path());
    std::vector<std::string> args{"-quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("A.java");
    Result r = runProgram(
        withFailures(call(QUIRMA_TESTFRONT, args), {"QUIRMA_FAIL_GETXATTR=1"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed to read the access ACL of file '" + row.replaced +
                         "': input/output error; aborted.\n");
    EXPECT_EQ(read("A.java"), kJava);
    EXPECT_EQ(listTree(dir.path()), before);
  }
}

// New text that replaces a file is readable by its owner alone until it has
// that file's permissions, so that others cannot open it under its temporary
// name meanwhile; a new file that replaces nothing has its input's read and
// write bits (see ANewOutputIsNoMoreReadableThanItsInput).
TEST_F(Outputs, NewTextIsReadableByNoOneElseUntilItHasItsPermissions) {
  mode_t mask = ::umask(022);
  write("A.java", kJava);
  ::chmod((dir / "A.java").c_str(), 0640);
  // Killed as it takes the input's owner, right after it was made.
  Result r = runProgram(withFailures(
      call(QUIRMA_TESTFRONT, {"-quiet", "-overwrite", "-nobackup", "A.java"}),
      {"QUIRMA_NO_TMPFILE=1", "QUIRMA_KILL_AT=fchown:1"}));
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(treeWithTemporaryNames(dir.path()),
            (std::set<std::string>{"ruz.cfg", "A.java", "<tmp>"}));
  for (const std::string& name : listTree(dir.path())) {
    if (name.rfind(".quirma-", 0) != 0) continue;
    struct stat st;
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  r = copier({"-quiet", "A.java"});
  EXPECT_EQ(r.status, 0);
  struct stat st;
  ASSERT_EQ(::stat((dir / "A.java.quirma").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ::umask(mask);
}

unsigned modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
}

// An output that replaces no file gets its input's read and write bits, as
// the input was read, less the umask, as a copy does: it is no more readable
// than its input; where the input's status as it was read is not known, the
// owner's alone. One that replaces an older file keeps that file's
// permissions, as a replacement does.
TEST_F(Outputs, ANewOutputIsNoMoreReadableThanItsInput) {
  struct Row {
    unsigned input;
    mode_t umask;
    std::vector<std::string> args;
    std::string output;
    unsigned older;  // of an older file at the output's name; 0: none
    unsigned mode;
    std::vector<std::string> failures = {};  // of the preloaded library
  } rows[] = {
      {0600, 022, {}, "A.java.quirma", 0, 0600},
      {0644, 022, {}, "A.java.quirma", 0, 0644},
      {0755, 022, {}, "A.java.quirma", 0, 0644},
      {0666, 027, {}, "A.java.quirma", 0, 0640},
      {0444, 022, {}, "A.java.quirma", 0, 0444},
      {0640, 022, {"-overwrite", "-outdir=out"}, "out/A.java", 0, 0640},
      {0600, 022, {}, "A.java.quirma", 0604, 0604},
      {0600, 022, {}, "A.java.quirma", 0, 0600, {"QUIRMA_FAIL_FSTAT=2"}},
      {0644, 0, {"-outdir=out"}, "out/A.java", 0, 0600, {"QUIRMA_FAIL_FSTAT=2"}},
  };
  mode_t mask = ::umask(022);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.input) + " " + row.output);
    std::filesystem::remove_all(dir / "out");
    std::remove((dir / "A.java.quirma").c_str());
    if (row.older != 0) {
      write("A.java.quirma", "older");
      ::chmod((dir / "A.java.quirma").c_str(), row.older);
    }
    write("A.java", kJava);
    ::chmod((dir / "A.java").c_str(), row.input);
    ::umask(row.umask);
    std::vector<std::string> args{"-quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("A.java");
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), row.failures));
    ::umask(022);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read(row.output), kJava);
    EXPECT_EQ(modeOf(dir / row.output), row.mode);
  }
  ::umask(mask);
}

constexpr const char* kAccess = "system.posix_acl_access";
constexpr const char* kDefault = "system.posix_acl_default";
// The tags of ACL entries, and the id of those that name no one.
constexpr unsigned kUser = 0x01, kNamedUser = 0x02, kGroup = 0x04, kNamedGroup = 0x08,
                   kMask = 0x10, kOther = 0x20;
constexpr unsigned kNoId = 0xffffffff;

// The access ACL as the system keeps it: version 2, then entries of a tag,
// rights and an id, little-endian.
std::string aclOf(std::initializer_list<std::array<unsigned, 3>> entries) {
  std::string bytes;
  auto put = [&bytes](unsigned value, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
  };
  put(2, 4);
  for (const auto& [tag, rights, id] : entries) {
    put(tag, 2);
    put(rights, 2);
    put(id, 4);
  }
  return bytes;
}

// The extended attribute's value; empty when the file has none.
std::string attributeOf(const std::string& path, const char* name) {
  char value[4096];
  ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n > 0 ? std::string(value, static_cast<std::size_t>(n)) : "";
}

bool setAttribute(const std::string& path, const char* name, const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A named user may read; the owning group may do nothing, its mask (shown as
// the group bits, 0660) would let it read and write.
std::string namedReaderAcl() {
  return aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1234}, {kGroup, 0, kNoId}, {kMask, 6, kNoId},
                {kOther, 0, kNoId}});
}

// A named user may do nothing; the owning group may do `group`, others may
// read.
std::string namedUserDeniedAcl(unsigned group) {
  return aclOf({{kUser, 6, kNoId}, {kNamedUser, 0, 7777}, {kGroup, group, kNoId},
                {kMask, group, kNoId}, {kOther, 4, kNoId}});
}

// The owning group may read and write, a named group and others read: the
// group bits show 0664.
std::string namedGroupReaderAcl() {
  return aclOf({{kUser, 6, kNoId}, {kGroup, 6, kNoId}, {kNamedGroup, 4, 6000}, {kMask, 6, kNoId},
                {kOther, 4, kNoId}});
}

// The owning group and others may read, the group `id` nothing: the group
// bits show 0644.
std::string namedGroupDeniedAcl(unsigned id) {
  return aclOf({{kUser, 6, kNoId}, {kGroup, 4, kNoId}, {kNamedGroup, 0, id}, {kMask, 4, kNoId},
                {kOther, 4, kNoId}});
}

// A directory's default ACL for new files, whose owning group may read and
// others do `other`: it lets the user 7777 and, where `group` is not 0, that
// group read and write, within a mask that lets them.
std::string namingDefaultAcl(unsigned group, unsigned other) {
  if (group == 0) {
    return aclOf({{kUser, 6, kNoId}, {kNamedUser, 6, 7777}, {kGroup, 4, kNoId},
                  {kMask, 6, kNoId}, {kOther, other, kNoId}});
  }
  return aclOf({{kUser, 6, kNoId}, {kNamedUser, 6, 7777}, {kGroup, 4, kNoId},
                {kNamedGroup, 6, group}, {kMask, 6, kNoId}, {kOther, other, kNoId}});
}

// A default ACL that names no one, which gives a new file no access ACL.
std::string plainDefaultAcl() {
  return aclOf({{kUser, 6, kNoId}, {kGroup, 4, kNoId}, {kOther, 0, kNoId}});
}

// A replacement has no more rights than its input: the new text takes
// exactly the input's access ACL, and none where the input had none,
// whatever the directory's default ACL gives new files; a backup copy (to
// another file system, by way of the extension) does too. Where the new
// file's file system keeps no ACLs, the group bits give the owning group and
// each named user no more than the ACL did, and the other bits give no one
// it named more than it did (a member of a named group who is one of the
// kept group had what that group has); so it is for a backup copy there.
// Elsewhere the backup, the input's own file or its copy, has the input's
// ACL and permissions.
TEST_F(Outputs, AReplacementTakesTheInputsAccessAclAndNoOther) {
  const std::string named = namedReaderAcl();
  const std::string inherited = aclOf({{kUser, 6, kNoId}, {kNamedUser, 6, 4321},
                                       {kGroup, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 4, kNoId}});
  // Longer than a first small read of it: 70 named users.
  std::string crowded = aclOf({{kUser, 6, kNoId}});
  for (unsigned id = 1000; id < 1070; ++id) crowded += aclOf({{kNamedUser, 4, id}}).substr(4);
  crowded += aclOf({{kGroup, 0, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}}).substr(4);
  write("probe", "");
  if (!setAttribute(dir / "probe", kAccess, named)) GTEST_SKIP() << "no ACLs here";
  const BackupsElsewhere elsewhere(dir.path());
  struct Row {
    std::string name;
    std::string input;               // the input's ACL; without one it is 0640
    std::string directoryDefault;
    std::vector<std::string> failures;
    std::string acl;                 // of the new text
    unsigned mode;
    bool copied = false;             // the backup is a copy to another file system
    unsigned copyMode = 0;           // of a backup copy that keeps no ACL
  } rows[] = {
      {"the input's", named, "", {}, named, 0660},
      {"none under a default", "", inherited, {}, "", 0640},
      {"the input's under a default", named, inherited, {}, named, 0660},
      {"copied under a default", named, inherited, {}, named, 0660, true},
      {"a long one", crowded, "", {}, crowded, 0660},
      {"a long one copied", crowded, "", {}, crowded, 0660, true},
      {"none copied under a default", "", inherited, {}, "", 0640, true},
      {"none kept", named, "", {"QUIRMA_ACL_REFUSED=1"}, "", 0600},
      {"none kept, a named user denied what the group and others may do",
       namedUserDeniedAcl(4), "", {"QUIRMA_ACL_REFUSED=1"}, "", 0600},
      {"none kept, copied, a named user denied what the group and others may do",
       namedUserDeniedAcl(4), "", {"QUIRMA_ACL_REFUSED=1"}, "", 0600, true, 0600},
      {"none kept, a named group that may do less than the group", namedGroupReaderAcl(), "",
       {"QUIRMA_ACL_REFUSED=1"}, "", 0664},
      {"none kept, copied, a named group that may do less than the group",
       namedGroupReaderAcl(), "", {"QUIRMA_ACL_REFUSED=1"}, "", 0664, true, 0664},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string at = "r" + std::to_string(++n);
    if (row.copied && !elsewhere.available) continue;
    write(at + "/A.java", kJava);
    ::chmod((dir / at + "/A.java").c_str(), 0640);
    if (!row.input.empty()) {
      ASSERT_TRUE(setAttribute(dir / at + "/A.java", kAccess, row.input));
    }
    if (!row.directoryDefault.empty()) {
      ASSERT_TRUE(setAttribute(dir / at, kDefault, row.directoryDefault));
    }
    unsigned inputMode = modeOf(dir / at + "/A.java");
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", dir / at + "/A.java"};
    std::string backup = dir / at + "/A.java.quirma";
    if (row.copied) {
      backup = elsewhere.path(at);
      args.push_back("-outext=" + elsewhere.extension(dir / at, at));
    }
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), row.failures));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(at + "/A.java"), "[noenum]\n" + kJava);
    EXPECT_EQ(attributeOf(dir / at + "/A.java", kAccess), row.acl);
    EXPECT_EQ(modeOf(dir / at + "/A.java"), row.mode);
    EXPECT_EQ(readFile(backup), kJava);
    EXPECT_EQ(attributeOf(backup, kAccess), row.copyMode != 0 ? "" : row.input);
    EXPECT_EQ(modeOf(backup), row.copyMode != 0 ? row.copyMode : inputMode);
  }
}

// The new text takes the owner, group, permissions and access ACL of its
// input as it was read, not those of a save that took the input's name
// since, which it does not replace. A run killed while the new text waits
// leaves it under its hidden name, with those.
TEST_F(Outputs, ANewTextTakesTheRightsOfItsInputAsItWasRead) {
  write("probe", "");
  if (!setAttribute(dir / "probe", kAccess, namedReaderAcl())) GTEST_SKIP() << "no ACLs here";
  const bool asRoot = ::geteuid() == 0;
  mode_t mask = ::umask(022);
  write("A.java", kJava);
  ASSERT_TRUE(setAttribute(dir / "A.java", kAccess, namedReaderAcl()));  // 0660
  if (asRoot) {
    ASSERT_EQ(::chown((dir / "A.java").c_str(), 1234, 2345), 0);
  }
  // The save is made by the program, as root where the test runs so: 0644.
  Result r = runProgram(withFailures(
      call(QUIRMA_TESTFRONT, {"-quiet", "-overwrite", "A.java"}),
      {"QUIRMA_NO_TMPFILE=1", "QUIRMA_REPLACE_AT_OPEN=A.java:after", "QUIRMA_KILL_AT=fsync:1"}));
  ::umask(mask);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(read("A.java"), "class Swapped {}\n");
  EXPECT_EQ(treeWithTemporaryNames(dir.path()),
            (std::set<std::string>{"ruz.cfg", "probe", "A.java", "<tmp>"}));
  for (const std::string& name : listTree(dir.path())) {
    if (name.rfind(".quirma-", 0) != 0) continue;
    EXPECT_EQ(read(name), kJava);
    EXPECT_EQ(attributeOf(dir / name, kAccess), namedReaderAcl());
    EXPECT_EQ(modeOf(dir / name), 0660u);
    if (!asRoot) continue;
    struct stat st;
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 2345u);
  }
}

// Where the input's owning group cannot be kept (the process may not give
// the new text that group), the members of that group are others to the new
// text: the ACL's owning group and others each keep only what the input let
// both do, as the group and other bits do, and with the mask, which the
// lowered group bits set, goes what the mask let anyone named do beyond
// others. The named entries stay. A backup copy (to another file system) is
// lowered the same way; a backup that is the input's own file keeps the
// input's ACL and permissions.
// Where no ACL can be kept, the new text's group is not the input's: its
// group bits give no named user or group more than the ACL did. Where the
// ACL names the group the new text gets instead, whose members had that
// entry alone, the owning group gets no more than it gave; where that group
// cannot be looked at, no more than any named group gave.
TEST_F(Outputs, AReplacementWhoseGroupCannotBeKeptLowersTheAclsGroupAndOthers) {
  // The owning group may do nothing, a named group and others may read: 0644.
  const std::string groupDenied = aclOf({{kUser, 6, kNoId}, {kGroup, 0, kNoId},
                                         {kNamedGroup, 4, 6000}, {kMask, 4, kNoId},
                                         {kOther, 4, kNoId}});
  const std::string groupDeniedLowered = aclOf({{kUser, 6, kNoId}, {kGroup, 0, kNoId},
                                                {kNamedGroup, 4, 6000}, {kMask, 4, kNoId},
                                                {kOther, 0, kNoId}});
  // The group `id` named and denied (namedGroupDeniedAcl), where the new
  // text's group is that one: its members may not read it as others.
  auto namedDeniedLowered = [](unsigned id) {
    return aclOf({{kUser, 6, kNoId}, {kGroup, 0, kNoId}, {kNamedGroup, 0, id},
                  {kMask, 4, kNoId}, {kOther, 4, kNoId}});
  };
  const std::string fchown = "QUIRMA_FAIL_FCHOWN=group";
  constexpr unsigned kOwner = 1234, kInputGroup = 2345;
  struct Row {
    std::string name;
    std::string input;  // the input's ACL
    std::vector<std::string> failures;
    std::string acl;    // of the new text, and of a backup copy
    unsigned mode;
    bool copiedBackup = false;
    bool asOwner = false;  // run by the input's owner, not in its group
  } rows[] = {
      {"a named user's rights go with the mask", namedReaderAcl(), {fchown},
       aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1234}, {kGroup, 0, kNoId}, {kMask, 0, kNoId},
              {kOther, 0, kNoId}}),
       0600},
      {"the group may do less than others", groupDenied, {fchown}, groupDeniedLowered, 0640},
      {"the group may do less than others, run by the owner", groupDenied, {},
       groupDeniedLowered, 0640, false, true},
      {"the group may do more than others",
       aclOf({{kUser, 6, kNoId}, {kGroup, 6, kNoId}, {kNamedGroup, 6, 6000}, {kMask, 6, kNoId},
              {kOther, 4, kNoId}}),
       {fchown},
       aclOf({{kUser, 6, kNoId}, {kGroup, 4, kNoId}, {kNamedGroup, 6, 6000}, {kMask, 4, kNoId},
              {kOther, 4, kNoId}}),
       0644},
      {"a backup copy", groupDenied, {fchown}, groupDeniedLowered, 0640, true},
      {"a backup copy, run by the owner", groupDenied, {}, groupDeniedLowered, 0640, true, true},
      {"none kept", groupDenied, {fchown, "QUIRMA_ACL_REFUSED=1"}, "", 0600},
      {"none kept, a named group denied what the group may do", namedGroupDeniedAcl(6000),
       {fchown, "QUIRMA_ACL_REFUSED=1"}, "", 0600},
      {"none kept, a named user denied, run by the owner", namedUserDeniedAcl(4),
       {"QUIRMA_ACL_REFUSED=1"}, "", 0600, false, true},
      {"the group it gets instead is named", namedGroupDeniedAcl(0), {fchown},
       namedDeniedLowered(0), 0644},
      {"the owner's group it gets instead is named, run by the owner",
       namedGroupDeniedAcl(kOwner), {}, namedDeniedLowered(kOwner), 0644, false, true},
      {"a backup copy whose group is named, run by the owner", namedGroupDeniedAcl(kOwner),
       {}, namedDeniedLowered(kOwner), 0644, true, true},
      {"the group it gets instead cannot be looked at", namedGroupDeniedAcl(6000),
       {fchown, "QUIRMA_FAIL_FSTAT_NEW=1"}, namedDeniedLowered(6000), 0644},
  };
  write("probe", "");
  if (!setAttribute(dir / "probe", kAccess, groupDenied)) GTEST_SKIP() << "no ACLs here";
  // The input's group is not the process's, which only root may give it.
  if (::chown((dir / "probe").c_str(), kOwner, kInputGroup) != 0) {
    GTEST_SKIP() << "the input cannot be given another group than the process's: "
                 << std::strerror(errno);
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const BackupsElsewhere elsewhere(dir.path());
  if (elsewhere.available) {
    ASSERT_EQ(::chown(elsewhere.directory.c_str(), kOwner, kOwner), 0);
  }
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string at = "r" + std::to_string(++n);
    if (row.copiedBackup && !elsewhere.available) continue;
    std::filesystem::create_directories(dir / at);
    ASSERT_EQ(::chown((dir / at).c_str(), kOwner, kOwner), 0);
    write(at + "/ruz.cfg", "");
    write(at + "/A.java", kJava);
    ASSERT_EQ(::chown((dir / at + "/A.java").c_str(), kOwner, kInputGroup), 0);
    ASSERT_TRUE(setAttribute(dir / at + "/A.java", kAccess, row.input));
    unsigned inputMode = modeOf(dir / at + "/A.java");
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", "A.java"};
    std::string backup = dir / at + "/A.java.quirma";
    if (row.copiedBackup) {
      backup = elsewhere.path(at);
      args.push_back("-outext=" + elsewhere.extension(dir / at, at));
      ASSERT_EQ(::chown((dir / at + "/A.java.q").c_str(), kOwner, kOwner), 0);
    }
    Invocation call = withFailures(this->call(QUIRMA_TESTFRONT, args), row.failures);
    call.directory = dir / at;
    if (row.asOwner) call.userId = static_cast<int>(kOwner);
    Result r = runProgram(call);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(at + "/A.java"), "[noenum]\n" + kJava);
    EXPECT_EQ(attributeOf(dir / at + "/A.java", kAccess), row.acl);
    EXPECT_EQ(modeOf(dir / at + "/A.java"), row.mode);
    EXPECT_EQ(readFile(backup), kJava);
    EXPECT_EQ(attributeOf(backup, kAccess), row.copiedBackup ? row.acl : row.input);
    EXPECT_EQ(modeOf(backup), row.copiedBackup ? row.mode : inputMode);
  }
}

// An output that replaces no file gives its group what the input's access
// ACL lets the input's owning group do, not the ACL's mask that the input's
// group bits show, which holds what a named user or group may do. The named
// users are members of the output's group or others to it: the group and
// others get no more than each of them might do, within the mask. A member
// of a named group is one of the others, or of the owning group, which gave
// it what the owning group has: named groups lower the other bits alone.
// Where the ACL cannot be read, only the owner gets anything. The ACL is the
// input's as it was read, not that of a save that took its name since.
TEST_F(Outputs, ANewOutputGivesItsGroupWhatTheInputsAclGivesTheOwningGroup) {
  // A named user may read a file of its owner's: the group bits show 0640.
  const std::string namedReader =
      aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1000}, {kGroup, 0, kNoId}, {kMask, 4, kNoId},
             {kOther, 0, kNoId}});
  // The owning group may read, a named user write: the group bits show 0664.
  const std::string groupReads =
      aclOf({{kUser, 6, kNoId}, {kNamedUser, 6, 1000}, {kGroup, 4, kNoId}, {kMask, 6, kNoId},
             {kOther, 4, kNoId}});
  const std::string userDenied = namedUserDeniedAcl(4);  // 0644
  const std::string groupDenied = namedGroupDeniedAcl(6000);  // 0644
  // A save by a rename takes the input's name as soon as it was opened: a
  // file of 0664 without an ACL.
  const std::string replacedAfterOpen = "QUIRMA_REPLACE_AT_OPEN=A.java:after";
  write("probe", "");
  if (!setAttribute(dir / "probe", kAccess, namedReader)) GTEST_SKIP() << "no ACLs here";
  struct Row {
    std::string name;
    std::string acl;  // of the input, whose group bits become its mask
    std::vector<std::string> args;
    std::string output;
    unsigned mode;
    std::vector<std::string> failures = {};  // of the preloaded library
  } rows[] = {
      {"a named reader", namedReader, {}, "A.java.quirma", 0600},
      {"a named reader, under an output directory", namedReader, {"-outdir=out"}, "out/A.java",
       0600},
      {"a group that reads beside a named writer", groupReads, {}, "A.java.quirma", 0644},
      {"a group that may write within a mask that lets it read",
       aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1000}, {kGroup, 6, kNoId}, {kMask, 4, kNoId},
              {kOther, 0, kNoId}}),
       {},
       "A.java.quirma",
       0640},
      {"a group that may write, beside a named user who may only read",
       aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1000}, {kGroup, 6, kNoId}, {kMask, 6, kNoId},
              {kOther, 0, kNoId}}),
       {},
       "A.java.quirma",
       0640},
      {"an ACL that cannot be read", groupReads, {}, "A.java.quirma", 0600,
       {"QUIRMA_FAIL_GETXATTR=1"}},
      {"an ACL that cannot be read, under an output directory", userDenied, {"-outdir=out"},
       "out/A.java", 0600, {"QUIRMA_FAIL_GETXATTR=1"}},
      {"a named user denied what the group and others may do", userDenied, {}, "A.java.quirma",
       0600},
      {"a named user denied what the group and others may do, under an output directory",
       userDenied, {"-outdir=out"}, "out/A.java", 0600},
      {"a named group that may write, where the group and others may read",
       aclOf({{kUser, 6, kNoId}, {kGroup, 4, kNoId}, {kNamedGroup, 2, 6000}, {kMask, 6, kNoId},
              {kOther, 4, kNoId}}),
       {},
       "A.java.quirma",
       0640},
      {"a named group that may read, where the group may read and write",
       namedGroupReaderAcl(), {}, "A.java.quirma", 0664},
      {"a named user denied, the input replaced by a save after it was read", userDenied, {},
       "A.java.quirma", 0600, {replacedAfterOpen}},
      {"a named user denied, the input replaced by a save, under an output directory",
       userDenied, {"-outdir=out"}, "out/A.java", 0600, {replacedAfterOpen}},
      {"a named group denied, the input replaced by a save after it was read", groupDenied, {},
       "A.java.quirma", 0640, {replacedAfterOpen}},
      {"a named user whose reading the mask takes",
       aclOf({{kUser, 6, kNoId}, {kNamedUser, 4, 1000}, {kGroup, 4, kNoId}, {kMask, 0, kNoId},
              {kOther, 4, kNoId}}),
       {},
       "A.java.quirma",
       0600},
  };
  mode_t mask = ::umask(002);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(dir / "out");
    std::remove((dir / "A.java.quirma").c_str());
    write("A.java", kJava);
    ASSERT_TRUE(setAttribute(dir / "A.java", kAccess, row.acl));
    std::vector<std::string> args{"-quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("A.java");
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), row.failures));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(row.output), kJava);
    EXPECT_EQ(modeOf(dir / row.output), row.mode);
  }
  ::umask(mask);
}

// An output that replaces no file gives the input's group bits only to the
// input's own group: where the new file's group is another (the running
// user's, or that of a set-group-id output directory), that group and its
// others each may do no more than the input lets both its group and others
// do, so that the members of a group the input denies get nothing as others,
// nor the users and groups that the input's ACL names and denies it.
// So it is where the new file's group cannot be looked at as it is made.
// A default ACL of the directory takes rights away, never gives back what
// the input denied: where the output of the input's group takes users or
// groups from it, who may be any of the input's non-owners, its group bits
// (the mask) give no more than its other bits; one that names no one gives
// no ACL, and the output keeps its bits. What the umask takes stays off,
// known from the new file or else from the process. -overwrite keeps the
// input's group and bits where it may give them.
TEST_F(Outputs, ANewOutputGivesGroupBitsOnlyToTheInputsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "inputs and directories of other users need root";
  constexpr unsigned kUser = 4321, kInputGroup = 5000, kOtherGroup = 6000;
  struct Row {
    const char* what;
    unsigned inputGroup;
    unsigned inputMode;
    std::vector<std::string> args;
    std::string output;
    unsigned group;  // of the output
    unsigned mode;   // of the output
    bool asRoot = false;
    std::vector<std::string> failures = {};
    unsigned umask = 002;
    std::string acl = "";  // the input's access ACL
    std::string directoryDefault = "";  // of the directory that holds the output
  } rows[] = {
      {"beside the input", kInputGroup, 0640, {}, "A.java.quirma", kUser, 0600},
      {"under -outdir", kInputGroup, 0640, {"-outdir=out"}, "out/A.java", kUser, 0600},
      {"others may read and write", kInputGroup, 0666, {}, "A.java.quirma", kUser, 0664},
      {"others may read", kInputGroup, 0664, {}, "A.java.quirma", kUser, 0644},
      {"the group may do less than others", kInputGroup, 0604, {}, "A.java.quirma", kUser,
       0600},
      {"the input's group is the user's", kUser, 0640, {}, "A.java.quirma", kUser, 0640},
      {"the input's group is the user's, which may do less than others", kUser, 0604, {},
       "A.java.quirma", kUser, 0604},
      {"a umask of 077", kInputGroup, 0664, {}, "A.java.quirma", kUser, 0600, false, {}, 077},
      {"a umask of 077, a new file that cannot be looked at as it is made", kInputGroup, 0664,
       {}, "A.java.quirma", kUser, 0600, false, {"QUIRMA_FAIL_FSTAT_NEW=1"}, 077},
      {"a set-group-id -outdir of the input's group", kInputGroup, 0660, {"-outdir=same"},
       "same/A.java", kInputGroup, 0660},
      {"a set-group-id -outdir of another group", kInputGroup, 0660, {"-outdir=other"},
       "other/A.java", kOtherGroup, 0600},
      {"run by root", kInputGroup, 0640, {}, "A.java.quirma", 0, 0600, true},
      {"-overwrite, run by root", kInputGroup, 0640, {"-overwrite", "-nobackup"}, "A.java",
       kInputGroup, 0640, true},
      {"a new file that cannot be looked at as it is made", kUser, 0640, {}, "A.java.quirma",
       kUser, 0600, false, {"QUIRMA_FAIL_FSTAT_NEW=1"}},
      {"a named user denied what others may do", kInputGroup, 0664, {}, "A.java.quirma", kUser,
       0600, false, {}, 002, namedUserDeniedAcl(6)},
      {"a default ACL that names a group the input denies", kUser, 0644, {}, "A.java.quirma",
       kUser, 0600, false, {}, 002, namedGroupDeniedAcl(kOtherGroup),
       namingDefaultAcl(kOtherGroup, 0)},
      {"a default ACL that names a group the input denies, under -outdir", kUser, 0644,
       {"-outdir=out"}, "out/A.java", kUser, 0600, false, {}, 002,
       namedGroupDeniedAcl(kOtherGroup), namingDefaultAcl(kOtherGroup, 0)},
      {"a default ACL that names a user, one of the input's others", kUser, 0640, {},
       "A.java.quirma", kUser, 0600, false, {}, 002, "", namingDefaultAcl(0, 0)},
      {"a default ACL that names users, the group may do less than others", kUser, 0604, {},
       "A.java.quirma", kUser, 0604, false, {}, 002, "", namingDefaultAcl(kOtherGroup, 4)},
      {"a default ACL that names no one", kUser, 0640, {}, "A.java.quirma", kUser, 0640, false,
       {}, 002, "", plainDefaultAcl()},
  };
  write("probe", "");
  const bool keepsAcls = setAttribute(dir / "probe", kAccess, namedReaderAcl());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  auto ownedDirectory = [&](const std::string& name, unsigned group, unsigned mode) {
    std::filesystem::create_directories(dir / name);
    ASSERT_EQ(::chown((dir / name).c_str(), kUser, group), 0);
    ASSERT_EQ(::chmod((dir / name).c_str(), mode), 0);
  };
  mode_t mask = ::umask(002);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n);
    if ((!row.acl.empty() || !row.directoryDefault.empty()) && !keepsAcls) continue;
    ::umask(002);
    ownedDirectory(place, kUser, 0755);
    ownedDirectory(place + "/same", kInputGroup, 02775);
    ownedDirectory(place + "/other", kOtherGroup, 02775);
    write(place + "/ruz.cfg", "");
    write(place + "/A.java", kJava);
    ASSERT_EQ(::chown((dir / place + "/A.java").c_str(), kUser, row.inputGroup), 0);
    ASSERT_EQ(::chmod((dir / place + "/A.java").c_str(), row.inputMode), 0);
    if (!row.acl.empty()) {
      ASSERT_TRUE(setAttribute(dir / place + "/A.java", kAccess, row.acl));
    }
    if (!row.directoryDefault.empty()) {
      std::string holder = std::filesystem::path(place + "/" + row.output).parent_path();
      ownedDirectory(holder, kUser, 0755);
      ASSERT_TRUE(setAttribute(dir / holder, kDefault, row.directoryDefault));
    }
    std::vector<std::string> args{"-quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("A.java");
    Invocation call = withFailures(this->call(QUIRMA_TESTFRONT, args), row.failures);
    call.directory = dir / place;
    if (!row.asRoot) call.userId = static_cast<int>(kUser);
    ::umask(row.umask);
    Result r = runProgram(call);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(place + "/" + row.output), kJava);
    struct stat st;
    ASSERT_EQ(::stat((dir / place + "/" + row.output).c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, row.group);
    EXPECT_EQ(st.st_mode & 07777, row.mode);
  }
  ::umask(mask);
}

// A new output that cannot be looked at as it is made, whose group and other
// bits would be lowered (see above), keeps only its owner's bits, less the
// umask: what the umask or the directory's default ACL took as it was made is
// not known, and a change of mode must not give it back. One whose bits are
// not lowered is left as it was made.
TEST_F(Outputs, ANewOutputThatCannotBeLookedAtKeepsOnlyItsOwnersBitsWhereLowered) {
  // What a default ACL gives a new file: nothing to others.
  const std::string othersNothing =
      aclOf({{kUser, 6, kNoId}, {kGroup, 4, kNoId}, {kOther, 0, kNoId}});
  std::filesystem::create_directories(dir / "probe");
  if (!setAttribute(dir / "probe", kDefault, othersNothing)) GTEST_SKIP() << "no ACLs here";
  struct Row {
    std::string name;
    unsigned input;
    std::string directoryDefault;
    unsigned mode;  // of the output
  } rows[] = {
      {"a default ACL that gives others nothing", 0664, othersNothing, 0600},
      {"no default ACL", 0664, "", 0600},
      {"nothing lowered, under a default ACL that gives others nothing", 0644, othersNothing,
       0640},
  };
  mode_t mask = ::umask(022);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string at = "r" + std::to_string(++n);
    std::filesystem::create_directories(dir / at);
    if (!row.directoryDefault.empty()) {
      ASSERT_TRUE(setAttribute(dir / at, kDefault, row.directoryDefault));
    }
    write(at + "/A.java", kJava);
    ASSERT_EQ(::chmod((dir / at + "/A.java").c_str(), row.input), 0);
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, {"-quiet", at + "/A.java"}),
                                       {"QUIRMA_FAIL_FSTAT_NEW=1"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(at + "/A.java.quirma"), kJava);
    EXPECT_EQ(modeOf(dir / at + "/A.java.quirma"), row.mode);
  }
  ::umask(mask);
}

// The new text, and a backup copy (to another file system), keep the owner
// and group of the file they stand in for where the process may give them
// (root may), each by itself, then its permissions. Where the owner cannot be
// kept the set-user-id bit goes; where the group cannot, the set-group-id bit
// and what the group may do beyond others: a file given to the process must
// not grant its rights. A backup that is the input's own file keeps them all.
TEST_F(Outputs, NewTextAndBackupCopyKeepTheOwnerWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
  const BackupsElsewhere elsewhere(dir.path());
  if (!elsewhere.available) GTEST_SKIP() << "no other file system at /dev/shm";
  struct Owner {
    unsigned user;
    unsigned group;
    unsigned mode;
  };
  const Owner original{1234, 2345, 06750};
  struct Row {
    std::string fchown;  // QUIRMA_FAIL_FCHOWN: "" (none), "owner", "group" or "1" (always)
    Owner input;         // of the new text at A.java, and of the backup copy
  } rows[] = {
      {"", original},
      {"owner", {0, 2345, 02750}},
      {"group", {1234, 0, 04700}},
      {"1", {0, 0, 0700}},
  };
  int n = 0;
  for (const Row& row : rows) {
    for (bool copied : {false, true}) {
      SCOPED_TRACE("fchown fails: " + row.fchown + (copied ? ", a backup copy" : ""));
      std::string at = "r" + std::to_string(++n);
      write(at + "/A.java", kJava);
      ASSERT_EQ(::chown((dir / at + "/A.java").c_str(), original.user, original.group), 0);
      ASSERT_EQ(::chmod((dir / at + "/A.java").c_str(), original.mode), 0);
      std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", dir / at + "/A.java"};
      std::string backup = dir / at + "/A.java.quirma";
      if (copied) {
        backup = elsewhere.path(at);
        args.push_back("-outext=" + elsewhere.extension(dir / at, at));
      }
      std::vector<std::string> failures;
      if (!row.fchown.empty()) failures.push_back("QUIRMA_FAIL_FCHOWN=" + row.fchown);
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(read(at + "/A.java"), "[noenum]\n" + kJava);
      EXPECT_EQ(readFile(backup), kJava);
      for (const std::string& name : {dir / at + "/A.java", backup}) {
        SCOPED_TRACE(name);
        const Owner& expected = name == backup && !copied ? original : row.input;
        struct stat st;
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, expected.user);
        EXPECT_EQ(st.st_gid, expected.group);
        EXPECT_EQ(st.st_mode & 07777, expected.mode);
      }
    }
  }

  // Run by the owner of a file whose group is not one of the owner's: the
  // owner and the set-user-id bit stay, the group cannot, and its group and
  // others keep only what both might do, so that the file's group, whose
  // members are others now, gets nothing it was denied. So does a backup
  // copy.
  struct Kept {
    unsigned mode;
    unsigned after;
    bool copiedBackup = false;
  } kept[] = {{04640, 04600}, {04754, 04744}, {0664, 0644}, {0604, 0600}, {0604, 0600, true}};
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  std::filesystem::create_directories(dir / "u");
  ASSERT_EQ(::chown((dir / "u").c_str(), original.user, original.user), 0);
  ASSERT_EQ(::chown(elsewhere.directory.c_str(), original.user, original.user), 0);
  write("u/ruz.cfg", "");
  for (const Kept& row : kept) {
    SCOPED_TRACE(std::to_string(row.mode) + (row.copiedBackup ? ", a backup copy" : ""));
    write("u/A.java", kJava);
    ASSERT_EQ(::chown((dir / "u/A.java").c_str(), original.user, original.group), 0);
    ASSERT_EQ(::chmod((dir / "u/A.java").c_str(), row.mode), 0);
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite", "A.java"};
    std::string backup = elsewhere.path("u");
    if (row.copiedBackup) {
      args.push_back("-outext=" + elsewhere.extension(dir / "u", "u"));
      ASSERT_EQ(::chown((dir / "u/A.java.q").c_str(), original.user, original.user), 0);
    } else {
      args.push_back("-nobackup");
    }
    Invocation owner = call(QUIRMA_TESTFRONT, args);
    owner.directory = dir / "u";
    owner.userId = static_cast<int>(original.user);
    Result r = runProgram(owner);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read("u/A.java"), "[noenum]\n" + kJava);
    std::vector<std::string> names{dir / "u/A.java"};
    if (row.copiedBackup) names.push_back(backup);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      struct stat st;
      ASSERT_EQ(::stat(name.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, original.user);
      EXPECT_EQ(st.st_gid, original.user);
      EXPECT_EQ(st.st_mode & 07777, row.after);
    }
  }
}

// What was collected is looked at again when it is read and when it would be
// replaced: an input that is no longer the regular file collected is not
// read (nor waited for), a name along an input's chain of links is the
// input's, a second name of a file is a second input, a name that cannot
// be looked at is not written, and a name given as an input stays one when it
// could not be looked at or processed. Each row runs in a directory of its
// own.
TEST_F(Outputs, NamesAndFilesAreLookedAtAgainBeforeTheyAreReadOrReplaced) {
  using Setup = std::function<void(const std::string& at)>;
  // An input, and another at the name of its output beside it.
  const Setup beside = [](const std::string& at) {
    writeFile(at + "/A.java", "class A {}\n");
    writeFile(at + "/A.java.java", "class Other {}\n");
  };
  struct Row {
    const char* what;
    Setup setup;
    std::vector<std::string> args;
    std::vector<std::string> failures;
    std::string err;
    std::map<std::string, std::string> after;  // relative name: text
  } rows[] = {
      {"an output at a link in the middle of another input's chain",
       [&](const std::string& at) {
         writeFile(at + "/src/A.java", "class A {}\n");
         writeFile(at + "/T.java", "class T {}\n");
         std::filesystem::create_directories(at + "/out/src");
         symlink("../../T.java", at + "/out/src/A.java");
         symlink("out/src/A.java", at + "/L.java");
       },
       {"-outdir=out", "src/A.java", "L.java"},
       {},
       "Cannot write 'out/src/A.java' for 'src/A.java': it is an input of this run.\n",
       {{"out/L.java", "class T {}\n"}, {"T.java", "class T {}\n"}}},
      {"an input replaced by a FIFO after the walk",
       [](const std::string& at) { writeFile(at + "/A.java", "class A {}\n"); },
       {"A.java"},
       {"QUIRMA_REPLACE_AT_OPEN=A.java:fifo"},
       "Cannot process 'A.java': not a regular file.\nUnable to beautify file 'A.java'\n",
       {}},
      {"an input replaced by another file after the walk",
       [](const std::string& at) { writeFile(at + "/A.java", "class A {}\n"); },
       {"-overwrite", "A.java"},
       {"QUIRMA_REPLACE_AT_OPEN=A.java:file"},
       "Cannot process 'A.java': changed since it was collected.\n"
       "Unable to beautify file 'A.java'\n",
       {{"A.java", "class Swapped {}\n"}}},
      {"a hard link of an input as its backup name",
       [&](const std::string& at) {
         writeFile(at + "/d/A.java", "class A {}\n");
         link(at + "/d/A.java", at + "/d/A.java.java");
       },
       {"-overwrite", "-outext=java", "d"},
       {},
       // The walk gives A.java.java first.
       "Cannot write 'd/A.java.java' for 'd/A.java': it was written for 'd/A.java.java' in this "
       "run.\n",
       {{"d/A.java", "class A {}\n"}, {"d/A.java.java.java", "class A {}\n"}}},
      {"hard-linked inputs whose backup names are each other's",
       [&](const std::string& at) {
         writeFile(at + "/d/A.java", "class A {}\n");
         std::filesystem::create_directories(at + "/e");
         link(at + "/d/A.java", at + "/e/B.java");
         std::filesystem::create_directories(at + "/d/A.java.q");
         std::filesystem::create_directories(at + "/e/B.java.q");
       },
       {"-overwrite", "-outext=q/../../e/B.java", "d/A.java", "e/B.java"},
       {},
       "Cannot write 'd/A.java.q/../../e/B.java' for 'd/A.java': it is an input of this run.\n"
       "Cannot write 'e/B.java.q/../../e/B.java' for 'e/B.java': it is an input of this run.\n",
       {{"d/A.java", "class A {}\n"}, {"e/B.java", "class A {}\n"}}},
      {"an output name that cannot be looked at",
       beside,
       {"-outext=java", "A.java", "A.java.java"},
       {"QUIRMA_FAIL_STAT=A.java.java:2"},
       "Cannot write 'A.java.java' for 'A.java': input/output error.\n",
       {{"A.java.java", "class Other {}\n"}, {"A.java.java.java", "class Other {}\n"}}},
      {"an output directory that cannot be looked at",
       [](const std::string& at) {
         writeFile(at + "/A.java", "class A {}\n");
         writeFile(at + "/B.java", "class B {}\n");
       },
       {"-outdir=.", "A.java", "B.java"},
       {"QUIRMA_FAIL_STAT=.:1"},
       "Cannot write 'A.java' for 'A.java': input/output error.\n"
       "Cannot write 'B.java' for 'B.java': input/output error.\n",
       {{"A.java", "class A {}\n"}, {"B.java", "class B {}\n"}}},
      {"a backup name that cannot be looked at",
       [](const std::string& at) {
         writeFile(at + "/A.java", "class A {}\n");
         writeFile(at + "/B.java", "class B {}\n");
         writeFile(at + "/B.java.quirma", "older\n");
       },
       {"-overwrite", "A.java", "B.java"},
       {"QUIRMA_FAIL_STAT=B.java.quirma:1"},
       "Cannot write 'B.java.quirma' for 'B.java': input/output error.\n",
       {{"A.java.quirma", "class A {}\n"}, {"B.java.quirma", "older\n"}}},
      {"an input whose status cannot be read as it is opened",
       [](const std::string& at) { writeFile(at + "/A.java", "class A {}\n"); },
       {"-overwrite", "-nobackup", "A.java"},
       {"QUIRMA_FAIL_FSTAT=2"},
       "Cannot write 'A.java': input/output error.\n",
       {{"A.java", "class A {}\n"}}},
      {"an input that cannot be looked at just before its replacement",
       [](const std::string& at) { writeFile(at + "/A.java", "class A {}\n"); },
       {"-overwrite", "-nobackup", "A.java"},
       {"QUIRMA_FAIL_STAT=A.java:3-3"},
       "Cannot write 'A.java': input/output error.\n",
       {{"A.java", "class A {}\n"}}},
      {"an input replaced after it was opened, which is read as it was opened",
       [](const std::string& at) { writeFile(at + "/A.java", "class A {}\n"); },
       {"-overwrite", "A.java"},
       {"QUIRMA_REPLACE_AT_OPEN=A.java:after"},
       "Cannot write 'A.java': it changed while it was beautified.\n",
       {{"A.java", "class Swapped {}\n"}}},
      {"an input replaced in place that cannot be looked at",
       [](const std::string& at) {
         writeFile(at + "/A.java", "class A {}\n");
         ::chmod((at + "/A.java").c_str(), 0600);
       },
       {"-overwrite", "-nobackup", "A.java"},
       {"QUIRMA_FAIL_STAT=A.java:2"},
       "Cannot write 'A.java' for 'A.java': input/output error.\n",
       {{"A.java", "class A {}\n"}}},
      {"a named input that could not be looked at when it was collected",
       beside,
       {"-outext=java", "A.java", "A.java.java"},
       {"QUIRMA_FAIL_STAT=A.java.java:1-1"},
       "Cannot process 'A.java.java': input/output error.\n"
       "Cannot write 'A.java.java' for 'A.java': it is an input of this run.\n",
       {{"A.java.java", "class Other {}\n"}}},
      // Looked at again as the inputs are noted, it is known by its entry.
      {"a named input that could not be looked at when it was collected, nor when noted",
       beside,
       {"-outext=java", "A.java", "A.java.java"},
       {"QUIRMA_FAIL_STAT=A.java.java:1-2"},
       "Cannot process 'A.java.java': input/output error.\n"
       "Cannot write 'A.java.java' for 'A.java': it is an input of this run.\n",
       {{"A.java.java", "class Other {}\n"}}},
      {"an input in a tree that is no regular file",
       [](const std::string& at) {
         writeFile(at + "/d/A.java", "class A {}\n");
         ASSERT_EQ(::mkfifo((at + "/d/A.java.java").c_str(), 0644), 0);
       },
       {"-outext=java", "d"},
       {},
       "Cannot process 'd/A.java.java': not a regular file or directory.\n"
       "Cannot write 'd/A.java.java' for 'd/A.java': it is an input of this run.\n",
       {}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string at = dir / ("row" + std::to_string(++n));
    writeFile(at + "/ruz.cfg", "");
    row.setup(at);
    Invocation call = this->call(QUIRMA_PROGRAM, {"-quiet"});
    call.args.insert(call.args.end(), row.args.begin(), row.args.end());
    call.directory = at;
    Result r = runProgram(withFailures(call, row.failures));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.err);
    for (const auto& [name, text] : row.after) EXPECT_EQ(readFile(at + "/" + name), text) << name;
    // No temporary file is left behind.
    for (const std::string& name : listTree(at)) {
      EXPECT_EQ(name.find(".quirma-"), std::string::npos) << name;
    }
  }
  // The directory of the row that begins with `what`.
  auto rowDirectory = [&](std::string_view what) -> std::string {
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      if (std::string_view(rows[i].what).substr(0, what.size()) == what) return dir / ("row" + std::to_string(i + 1));
    }
    ADD_FAILURE() << "no row " << what;
    return dir / "none";
  };
  struct stat st;
  ASSERT_EQ(::stat((rowDirectory("an input replaced in place") + "/A.java").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::lstat((rowDirectory("an input in a tree that is no regular file") + "/d/A.java.java").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file system that ignores case, mounted for the test: A.java and a.java
// are one name there. The two spellings are two inputs, and neither's output
// or backup replaces what was written for the other, nor another input's
// name in another spelling, nor, below an output directory spelled
// otherwise, the input itself. The run knows what it wrote by the file it
// put there, not by a look at the name that may fail; where a name it wrote
// cannot be noted (its directory's look fails), every later name is looked
// at, and one that leads to a file the run wrote is not replaced. The same
// where each spelling shows an inode number of its own, as on exFAT through
// FUSE: there names are compared as the file system folds them, and a second
// spelling of a name the run gave a new text is not read again (exFAT's
// server shows it as it was, cut to the old size), under -nobackup too.
TEST_F(Outputs, NamesThatDifferInCaseOnlyMeetOnAFileSystemThatIgnoresCase) {
  // Each row in a directory of its own on the mount, "<p>" (as "ci/rN/"); the
  // inputs of the rows with an output directory lie outside it, in x/.
  write("x/A.java", "upper\n");
  write("x/a.java", "lower\n");
  const std::string overwriteRefused =
      "Cannot write '<p>foo.java.quirma' for '<p>foo.java': it was written for '<p>Foo.java' in "
      "this run.\n";
  const std::map<std::string, std::string> backupKept{{"foo.java", "[noenum]\na\n"},
                                                      {"foo.java.quirma", "a\n"}};
  const std::string outdirRefused =
      "Cannot write '<p>x/a.java' for 'x/a.java': it was written for 'x/A.java' in this run.\n";
  const std::map<std::string, std::string> firstOutputKept{{"x/a.java", "[noenum]\nupper\n"}};
  const std::string firstBackupLook = "QUIRMA_FAIL_STAT=<p>Foo.java.quirma:1-1";
  const std::string newTextRefused =
      "Cannot write '<p>foo.java' for '<p>foo.java': it was written for '<p>Foo.java' in this "
      "run.\n";
  const std::map<std::string, std::string> newTextKept{{"foo.java", "[noenum]\na\n"}};
  const std::string anotherInput =
      "Cannot write '<p>Foo.java.java' for '<p>Foo.java': it is an input of this run.\n";
  const std::string theInput =
      "Cannot write '../P3/sub/foo.java' for 'sub/foo.java': it is an input of this run.\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;      // "<p>" as above
    std::vector<std::string> failures;  // "<p>" as above
    std::string err;                    // "<p>" as above
    std::map<std::string, std::string> after;  // below the row's directory: text
    std::map<std::string, std::string> before = {};  // the same, beside the input ("<p>" as above)
    std::string cwd = "";      // where the program runs, below the row's directory
    bool numbersPerName = false;  // only where each name shows a number of its own
  } rows[] = {
      {"over the input, with a backup", {"-overwrite", "<p>Foo.java", "<p>foo.java"}, {},
       overwriteRefused, backupKept},
      {"the look at the first backup fails",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {firstBackupLook},
       overwriteRefused,
       backupKept},
      // Without an exchange the backup is a link, which is not looked at:
      // the input's name shows that it is of the file read.
      {"the same, no exchange",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {firstBackupLook, "QUIRMA_NO_EXCHANGE=1"},
       overwriteRefused,
       backupKept},
      {"no exchange, over an older backup",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {"QUIRMA_NO_EXCHANGE=1"},
       overwriteRefused,
       backupKept,
       {{"foo.java.quirma", "older\n"}}},
      {"the same, the backup a copy",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {firstBackupLook, "QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_LINK=1"},
       overwriteRefused,
       backupKept},
      {"the file and its directory, another extension",
       {"-overwrite", "-outext=bak", "<p>Foo.java", "<p>."},
       {"QUIRMA_FAIL_STAT=<p>Foo.java.bak:1-1"},
       "Cannot write '<p>./foo.java.bak' for '<p>./foo.java': it was written for '<p>Foo.java' "
       "in this run.\n",
       {{"foo.java", "[noenum]\na\n"}, {"foo.java.bak", "a\n"}}},
      {"a directory in two spellings",
       {"-overwrite", "<p>Sub", "<p>SUB"},
       {},
       "Cannot write '<p>SUB/foo.java.quirma' for '<p>SUB/foo.java': it was written for "
       "'<p>Sub/foo.java' in this run.\n",
       {{"sub/foo.java", "[noenum]\na\n"}, {"sub/foo.java.quirma", "a\n"}},
       {{"sub/foo.java", "a\n"}},
       "",
       true},
      {"a list file", {"-overwrite", "@<p>l.lst"}, {}, overwriteRefused, backupKept,
       {{"l.lst", "<p>Foo.java\n<p>foo.java\n"}}},
      {"a backup in a directory of its own",
       {"-overwrite", "-outext=d/b", "<p>Foo.java", "<p>foo.java"},
       {},
       "Cannot write '<p>foo.java.d/b' for '<p>foo.java': it was written for '<p>Foo.java' in "
       "this run.\n",
       {{"foo.java", "[noenum]\na\n"}, {"foo.java.d/b", "a\n"}},
       {{"foo.java.d/keep", "k\n"}}},
      // The second spelling's pass touches nothing: a kill at the exchange
      // it would make is never reached.
      {"a kill during the second spelling's pass",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {"QUIRMA_KILL_AT=renameat2:2"},
       overwriteRefused,
       backupKept},
      {"another input in another spelling, over it",
       {"-overwrite", "-outext=java", "<p>Foo.java", "<p>FOO.JAVA.JAVA"},
       {},
       anotherInput,
       {{"foo.java", "a\n"}, {"foo.java.java", "[noenum]\nb\n"}, {"foo.java.java.java", "b\n"}},
       {{"foo.java", "a\n"}, {"foo.java.java", "b\n"}}},
      {"another input in another spelling, beside it",
       {"-outext=java", "<p>Foo.java", "<p>FOO.JAVA.JAVA"},
       {},
       anotherInput,
       {{"foo.java", "a\n"}, {"foo.java.java", "b\n"}, {"foo.java.java.java", "[noenum]\nb\n"}},
       {{"foo.java", "a\n"}, {"foo.java.java", "b\n"}}},
      {"an output directory that is the input's own in another spelling",
       {"-outdir=../P3", "sub/foo.java"},
       {},
       theInput,
       {{"p3/sub/foo.java", "a\n"}},
       {{"p3/sub/foo.java", "a\n"}, {"p3/ruz.cfg", ""}},
       "p3"},
      {"the same, the input's directory named, with -overwrite",
       {"-overwrite", "-outdir=../P3", "sub"},
       {},
       theInput,
       {{"p3/sub/foo.java", "a\n"}},
       {{"p3/sub/foo.java", "a\n"}, {"p3/ruz.cfg", ""}},
       "p3"},
      {"two inputs elsewhere, one output name", {"-outdir=<p>", "x/A.java", "x/a.java"}, {},
       outdirRefused, firstOutputKept},
      {"the look at the first output fails",
       {"-outdir=<p>", "x/A.java", "x/a.java"},
       {"QUIRMA_FAIL_STAT=<p>x/A.java:2-2"},
       outdirRefused,
       firstOutputKept},
      // The first look finds no directory, which is then made; the third is
      // the one that would note the output's name.
      {"the first output's name cannot be noted",
       {"-outdir=<p>", "x/A.java", "x/a.java"},
       {"QUIRMA_FAIL_STAT=<p>x:3-3"},
       outdirRefused,
       firstOutputKept},
      // What was written for an input not known by its entry is another
      // input's to every later check.
      {"the inputs' directory cannot be looked at",
       {"-outdir=<p>", "x/A.java", "x/a.java"},
       {"QUIRMA_FAIL_STAT=x:1-3"},
       outdirRefused,
       firstOutputKept},
      // Where numbers tell, the run reads its own text again under the other
      // spelling, and writes it twice; and two spellings of a directory are
      // one, whose files are named twice.
      {"without a backup", {"-overwrite", "-nobackup", "<p>Foo.java", "<p>foo.java"}, {},
       newTextRefused, newTextKept, {}, "", true},
      {"without a backup, and what comes out cannot be removed",
       {"-overwrite", "-nobackup", "<p>Foo.java", "<p>foo.java"},
       {"QUIRMA_FAIL_REMOVE=2"},
       newTextRefused,
       newTextKept,
       {},
       "",
       true},
      // Where the look that would tell two spellings apart fails, the message
      // says so rather than what it could not tell ("<a>": "<p>" resolved).
      {"a look that would tell the spellings apart fails",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {"QUIRMA_FAIL_STAT=<a>foo.java.quirma:1"},
       "Cannot write '<p>foo.java.quirma' for '<p>foo.java': it may be '<p>Foo.java.quirma', "
       "which could not be told apart from it: input/output error.\n",
       backupKept,
       {},
       "",
       true},
  };
  // Where a share refuses a step as busy and the run asks again, the calls
  // are counted otherwise: rows that fail or kill the Nth call of a kind are
  // not run there.
  auto countsCalls = [](const Row& row) {
    return std::any_of(row.failures.begin(), row.failures.end(), [](const std::string& failure) {
      return failure.rfind("QUIRMA_KILL_AT=", 0) == 0 ||
             failure.rfind("QUIRMA_FAIL_REMOVE=", 0) == 0;
    });
  };
  auto runRows = [&](const FoldingWay& way) {
    const std::string& top = way.top;
    const std::string& backing = way.backing;
    int n = 0;
    for (const Row& row : rows) {
      std::string at = "r" + std::to_string(++n) + "/";
      if (row.numbersPerName && !way.perName) continue;
      if (way.busyWhileOpen && countsCalls(row)) continue;
      SCOPED_TRACE(top + ": " + row.what);
      auto placed = [&](const std::string& text) {
        return std::regex_replace(placedIn(top + at, text), std::regex("<a>"),
                                  dir / top + at);
      };
      // The input on the mount, where the row has one.
      if (row.after.count("foo.java") != 0) write(top + at + "foo.java", "a\n");
      for (const auto& [name, text] : row.before) write(top + at + name, placed(text));
      std::vector<std::string> args{"-quiet", "-noenum"};
      for (const std::string& arg : row.args) args.push_back(placed(arg));
      std::vector<std::string> failures;
      for (const std::string& failure : row.failures) failures.push_back(placed(failure));
      Invocation call = this->call(QUIRMA_TESTFRONT, args);
      if (!row.cwd.empty()) call.directory = dir / top + at + row.cwd;
      Result r = runProgram(withFailures(call, failures));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, placed(row.err));
      for (const auto& [name, text] : row.after) {
        EXPECT_EQ(read(backing + at + name), text) << name;
      }
      EXPECT_EQ(temporaryTexts(dir / backing + at), std::multiset<std::string>{});
    }
  };
  onEachFoldingMount(dir, runRows);
}

// On a file system that folds names, a backup the run made holds the
// original for the rest of the run, whatever spelling of its input comes
// after it: a later pass over the file the run put at the input's name keeps
// that backup, as a second pass over one name does, also where the same
// spelling's own earlier pass was refused. Whichever look fails, an existing
// backup holds the original, and the input's name holds it where none does;
// a save made during the first pass is what the backup keeps. So where each
// spelling shows a number of its own, though there no spelling reads what
// another was given.
TEST_F(Outputs, ABackupTheRunMadeStaysWhateverTheInputIsCalled) {
  using Args = std::vector<std::string>;
  struct Row {
    const char* what;
    Args args;      // after "-quiet -noenum -overwrite"; "<p>" the row's directory
    Args failures;  // "<p>" as above
    std::string backup = "foo.java.quirma";
  } rows[] = {
      {"three names in two spellings", {"<p>Foo.java", "<p>foo.java", "<p>Foo.java"}, {}},
      {"the same, no exchange",
       {"<p>Foo.java", "<p>foo.java", "<p>Foo.java"},
       {"QUIRMA_NO_EXCHANGE=1"}},
      {"a directory among the names", {"<p>Foo.java", "<p>.", "<p>Foo.java"}, {}},
      {"another extension", {"-outext=bak", "<p>Foo.java", "<p>foo.java", "<p>Foo.java"}, {},
       "foo.java.bak"},
  };
  // A save into the input during the first pass refuses it; the second
  // spelling backs the save up, and every later pass keeps that backup: the
  // new text of a pass that kept it passes it on, also to a spelling whose
  // own name holds a backup that the first pass never made.
  // Where a look cannot tell whether the backup's name holds that backup, it
  // is kept all the same. Where each spelling shows a number of its own, a
  // later pass of another spelling than the one that gave the name its last
  // new text is refused instead ("<p>" the row's directory). Where the
  // kernel forgot each name, the save shows a new number as well as a new
  // size, which may be another file put at the name as well as the input
  // saved in place: every later name is refused as changed since it was
  // collected, and the save stays at the input's name, no backup made.
  struct Save {
    std::vector<std::string> names;
    std::string failure;  // "<p>" as above
    std::string refusedPerName;
  } saves[] = {
      {{"Foo.java", "foo.java", "Foo.java"},
       "",
       "Cannot write '<p>Foo.java' for '<p>Foo.java': it was written for '<p>foo.java' in this "
       "run.\n"},
      {{"foo.java", "Foo.java", "Foo.java", "foo.java"},
       "",
       "Cannot write '<p>foo.java' for '<p>foo.java': it was written for '<p>Foo.java' in this "
       "run.\n"},
      {{"foo.java", "Foo.java", "Foo.java", "foo.java"},
       "QUIRMA_FAIL_STAT=<p>foo.java.quirma:1-1",
       "Cannot write '<p>foo.java' for '<p>foo.java': it was written for '<p>Foo.java' in this "
       "run.\n"},
  };
  const std::string original = "a\n";
  auto runRows = [&](const std::string& top, const std::string& backingTop, bool perName,
                     bool forgets) {
    int n = 0;
    for (const Row& row : rows) {
      // No look failing, then each look at an input's open file in turn.
      for (int look = 0; look <= 9; ++look) {
        SCOPED_TRACE(top + ": " + row.what + ", look " + std::to_string(look) + " fails");
        std::string at = top + "r" + std::to_string(++n) + "/";
        write(at + "foo.java", original);
        Args args{"-quiet", "-noenum", "-overwrite"};
        for (const std::string& arg : row.args) args.push_back(placedIn(at, arg));
        Args failures{"QUIRMA_FAIL_FSTAT=" + std::to_string(look)};
        for (const std::string& failure : row.failures) failures.push_back(placedIn(at, failure));
        Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
        EXPECT_NE(r.status, 0);
        std::string backing = backingTop + "r" + std::to_string(n) + "/";
        bool backedUp = exists(dir / backing + row.backup);
        EXPECT_EQ(read(backing + (backedUp ? row.backup : "foo.java")), original);
        EXPECT_EQ(temporaryTexts(dir / backing), std::multiset<std::string>{});
      }
    }
    int s = 0;
    for (const Save& save : saves) {
      const std::vector<std::string>& names = save.names;
      SCOPED_TRACE(top + ": " + std::to_string(names.size()) + " " + save.failure);
      std::string at = top + "save" + std::to_string(++s) + "/";
      write(at + "foo.java", original);
      Args args{"-quiet", "-noenum", "-overwrite"};
      for (const std::string& name : names) args.push_back(at + name);
      Args failures{"QUIRMA_APPEND_AT_FSYNC=" + at + names[0]};
      if (!save.failure.empty()) failures.push_back(placedIn(at, save.failure));
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, 2);
      std::string err = "Cannot write '" + at + names[0] + "': it changed while it was beautified.\n";
      for (std::size_t i = 1; forgets && i < names.size(); ++i) {
        err += "Cannot process '" + at + names[i] + "': changed since it was collected.\n" +
               "Unable to beautify file '" + at + names[i] + "'\n";
      }
      if (perName && !forgets) err += placedIn(at, save.refusedPerName);
      EXPECT_EQ(r.err, err);
      std::string backing = backingTop + "save" + std::to_string(s) + "/";
      EXPECT_EQ(exists(dir / backing + "foo.java.quirma"), !forgets);
      if (!forgets) {
        EXPECT_EQ(read(backing + "foo.java.quirma"), original + "// appended\n");
      }
      std::string passes;
      for (std::size_t i = 1; !forgets && i < names.size() - (perName ? 1 : 0); ++i) {
        passes += "[noenum]\n";
      }
      EXPECT_EQ(read(backing + "foo.java"), passes + original + "// appended\n");
      EXPECT_EQ(temporaryTexts(dir / backing), std::multiset<std::string>{});
    }
  };
  onEachFoldingMount(dir, runRows);
}

// On a file system that folds names beyond ASCII as exFAT does, and serves
// short (8.3) names as CIFS does, names meet as it folds them: a letter and
// its capital beyond ASCII (É and é, and dotless ı, which folds to I), a
// directory and its short name, and a last part and its short name (either
// kept first) are each one name, and a second spelling of a name the run
// wrote or reads is refused as one in another case is. Names that fold apart
// (É and E, K and the Kelvin sign), and a short name that names nothing
// beside a long name it could stand for, are both written, where numbers
// tell and where each name shows a number of its own.
TEST_F(Outputs, NamesMeetAsTheFileSystemFoldsThemBeyondAsciiAndByShortNames) {
  const std::string next = "[noenum]\n";
  const std::string kelvin = "\u212a";
  const std::vector<SpellingRow> rows = {
      {"a capital beyond ASCII",
       {"-overwrite", "<p>\u00c9.java", "<p>\u00e9.java"},
       {{"\u00c9.java", "a\n"}},
       {},
       2,
       "Cannot write '<p>\u00e9.java.quirma' for '<p>\u00e9.java': it was written for "
       "'<p>\u00c9.java' in this run.\n",
       {{"\u00c9.java", next + "a\n"}, {"\u00c9.java.quirma", "a\n"}}},
      {"dotless i, which folds to I",
       {"-overwrite", "<p>I.java", "<p>\u0131.java"},
       {{"i.java", "a\n"}},
       {},
       2,
       "Cannot write '<p>\u0131.java.quirma' for '<p>\u0131.java': it was written for "
       "'<p>I.java' in this run.\n",
       {{"i.java", next + "a\n"}, {"i.java.quirma", "a\n"}}},
      // Where numbers tell, the run reads its own text again under the
      // other spelling.
      {"without a backup",
       {"-overwrite", "-nobackup", "<p>\u00c9.java", "<p>\u00e9.java"},
       {{"\u00c9.java", "a\n"}},
       {},
       2,
       "Cannot write '<p>\u00e9.java' for '<p>\u00e9.java': it was written for '<p>\u00c9.java' in "
       "this run.\n",
       {{"\u00c9.java", next + "a\n"}},
       true},
      {"another input beyond ASCII",
       {"-outext=java", "<p>\u00c9.java", "<p>\u00e9.JAVA.JAVA"},
       {{"\u00c9.java", "a\n"}, {"\u00c9.java.java", "b\n"}},
       {},
       2,
       "Cannot write '<p>\u00c9.java.java' for '<p>\u00c9.java': it is an input of this run.\n",
       {{"\u00c9.java", "a\n"}, {"\u00c9.java.java", "b\n"}, {"\u00c9.java.java.java", next + "b\n"}}},
      {"names that fold apart",
       {"-overwrite", "<p>\u00c9.java", "<p>E.java", "<p>K.java", "<p>" + kelvin + ".java"},
       {{"\u00c9.java", "a\n"}, {"E.java", "b\n"}, {"K.java", "c\n"}, {kelvin + ".java", "d\n"}},
       {},
       0,
       "",
       {{"\u00c9.java", next + "a\n"},
        {"\u00c9.java.quirma", "a\n"},
        {"e.java", next + "b\n"},
        {"e.java.quirma", "b\n"},
        {"k.java", next + "c\n"},
        {"k.java.quirma", "c\n"},
        {kelvin + ".java", next + "d\n"},
        {kelvin + ".java.quirma", "d\n"}}},
      {"a directory and its short name",
       {"-overwrite", "<p>LONGDI~1/Foo.java", "<p>longdirectory/foo.java"},
       {{"longdirectory/foo.java", "a\n"}},
       {},
       2,
       "Cannot write '<p>longdirectory/foo.java.quirma' for '<p>longdirectory/foo.java': it was "
       "written for '<p>LONGDI~1/Foo.java' in this run.\n",
       {{"longdirectory/", ""},
        {"longdirectory/foo.java", next + "a\n"},
        {"longdirectory/foo.java.quirma", "a\n"}}},
      {"the short name second",
       {"-overwrite", "<p>longdirectory/Foo.java", "<p>LONGDI~1/foo.java"},
       {{"longdirectory/foo.java", "a\n"}},
       {},
       2,
       "Cannot write '<p>LONGDI~1/foo.java.quirma' for '<p>LONGDI~1/foo.java': it was written "
       "for '<p>longdirectory/Foo.java' in this run.\n",
       {{"longdirectory/", ""},
        {"longdirectory/foo.java", next + "a\n"},
        {"longdirectory/foo.java.quirma", "a\n"}}},
      {"a short name and a directory it cannot stand for",
       {"-overwrite", "<p>LONGDI~1/Foo.java", "<p>other/foo.java"},
       {{"longdirectory/foo.java", "a\n"}, {"other/foo.java", "b\n"}},
       {},
       0,
       "",
       {{"longdirectory/", ""},
        {"longdirectory/foo.java", next + "a\n"},
        {"longdirectory/foo.java.quirma", "a\n"},
        {"other/", ""},
        {"other/foo.java", next + "b\n"},
        {"other/foo.java.quirma", "b\n"}}},
      // An extension with a '/' puts the output in a directory, here under
      // the short name of another input.
      {"an output at the short name of another input",
       {"-outext=d/FOOBAR~1.JAV", "<p>x.java", "<p>x.java.d/foobarbaz.java"},
       {{"x.java", "a\n"}, {"x.java.d/foobarbaz.java", "b\n"}, {"x.java.d/foobarbaz.java.d/k", ""}},
       {},
       2,
       "Cannot write '<p>x.java.d/FOOBAR~1.JAV' for '<p>x.java': it is an input of this run.\n",
       {{"x.java", "a\n"},
        {"x.java.d/", ""},
        {"x.java.d/foobarbaz.java", "b\n"},
        {"x.java.d/foobarbaz.java.d/", ""},
        {"x.java.d/foobarbaz.java.d/k", ""},
        {"x.java.d/foobarbaz.java.d/foobar~1.jav", next + "b\n"}}},
      // A backup's name by a short name that names nothing there (the
      // second of its form, where one long name has that form), in another
      // spelling of the directory, whose number tells nothing where each
      // name shows its own: no name of the input there, it is written.
      {"a short name of nothing",
       {"-overwrite", "-outext=d/../../SUB/FOOBAR~2.JAV", "<p>Sub/foobarbaz.java"},
       {{"Sub/foobarbaz.java", "b\n"}, {"Sub/foobarbaz.java.d/k", ""}},
       {},
       0,
       "",
       {{"sub/", ""},
        {"sub/foobarbaz.java", next + "b\n"},
        {"sub/foobarbaz.java.d/", ""},
        {"sub/foobarbaz.java.d/k", ""},
        {"sub/foobar~2.jav", "b\n"}}},
      // An input's link that names its file by a short name (the second of
      // its form, the first being foobarbaz.java's): the output of another
      // input at the long name is refused, as that input's file.
      {"a long name of a file an input's link names by its short name",
       {"-outext=java", "<p>L.java", "<p>foobarbaz.java"},
       {{"foobarbaz.java", "b\n"}, {"foobarbaz.java.java", "t\n"}},
       {},
       2,
       "Cannot write '<p>foobarbaz.java.java' for '<p>foobarbaz.java': it is an input of this "
       "run.\n",
       {{"foobarbaz.java", "b\n"},
        {"foobarbaz.java.java", "t\n"},
        {"l.java", ""},
        {"l.java.java", next + "t\n"}},
       false,
       {{"L.java", "FOOBAR~2.JAV"}}},
  };
  onEachFoldingMount(
      dir,
      [&](const std::string& top, const std::string& backing, bool numbersPerName) {
        runSpellingRows(rows, top, backing, numbersPerName);
      },
      {.shortNames = true});
}

// On a file system that tells case apart, two names in two spellings are two
// files, and each is written with a backup of its own, where numbers tell and
// where each name shows a number of its own: the directory lists both, which
// tells them apart. A directory listed before one of the names was made is
// listed again. Where the listing fails, the second name cannot be told
// from the first, and is refused; saved since it was collected, it is
// refused as changed, though it holds the first's new text.
TEST_F(Outputs, NamesInTwoSpellingsAreTwoWhereTheFileSystemTellsCaseApart) {
  const std::string next = "[noenum]\n";
  const std::vector<SpellingRow> rows = {
      {"two names",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {{"Foo.java", "a\n"}, {"foo.java", "b\n"}},
       {},
       0,
       "",
       {{"Foo.java", next + "a\n"},
        {"Foo.java.quirma", "a\n"},
        {"foo.java", next + "b\n"},
        {"foo.java.quirma", "b\n"}}},
      {"beyond ASCII",
       {"-overwrite", "<p>\u00c9.java", "<p>\u00e9.java"},
       {{"\u00c9.java", "a\n"}, {"\u00e9.java", "b\n"}},
       {},
       0,
       "",
       {{"\u00c9.java", next + "a\n"},
        {"\u00c9.java.quirma", "a\n"},
        {"\u00e9.java", next + "b\n"},
        {"\u00e9.java.quirma", "b\n"}}},
      {"without a backup",
       {"-overwrite", "-nobackup", "<p>Foo.java", "<p>foo.java"},
       {{"Foo.java", "a\n"}, {"foo.java", "b\n"}},
       {},
       0,
       "",
       {{"Foo.java", next + "a\n"}, {"foo.java", next + "b\n"}}},
      {"two directories",
       {"-overwrite", "<p>Sub", "<p>SUB"},
       {{"Sub/foo.java", "a\n"}, {"SUB/foo.java", "b\n"}},
       {},
       0,
       "",
       {{"Sub/", ""},
        {"Sub/foo.java", next + "a\n"},
        {"Sub/foo.java.quirma", "a\n"},
        {"SUB/", ""},
        {"SUB/foo.java", next + "b\n"},
        {"SUB/foo.java.quirma", "b\n"}}},
      // The older backup of bar.java is compared with Bar.java's, which
      // lists the directory; Foo.java's backup is made after that.
      {"over older backups",
       {"-overwrite", "<p>Bar.java", "<p>bar.java", "<p>Foo.java", "<p>foo.java"},
       {{"Bar.java", "a\n"},
        {"bar.java", "b\n"},
        {"bar.java.quirma", "older\n"},
        {"Foo.java", "c\n"},
        {"foo.java", "d\n"},
        {"foo.java.quirma", "older\n"}},
       {},
       0,
       "",
       {{"Bar.java", next + "a\n"},
        {"Bar.java.quirma", "a\n"},
        {"bar.java", next + "b\n"},
        {"bar.java.quirma", "b\n"},
        {"Foo.java", next + "c\n"},
        {"Foo.java.quirma", "c\n"},
        {"foo.java", next + "d\n"},
        {"foo.java.quirma", "d\n"}}},
      {"the listing fails",
       {"-overwrite", "<p>Foo.java", "<p>foo.java"},
       {{"Foo.java", "a\n"}, {"foo.java", "b\n"}},
       {"QUIRMA_FAIL_READDIR=<r>:1"},
       2,
       "Cannot write '<p>foo.java' for '<p>foo.java': it may be '<p>Foo.java', which could not be "
       "told apart from it: input/output error.\n",
       {{"Foo.java", next + "a\n"}, {"Foo.java.quirma", "a\n"}, {"foo.java", "b\n"}}},
      // The second name, saved before it is read, holds the new text of the
      // first (a save by a rename appends "// saved\n"), and the listing
      // that would tell whether the two are one fails: it is no text of the
      // run's, and is refused as changed.
      {"the listing fails, the second name saved as the first's new text",
       {"-overwrite", "-nobackup", "<p>Foo.java", "<p>foo.java"},
       {{"Foo.java", "a\n// saved\n"}, {"foo.java", next + "a\n"}},
       {"QUIRMA_FAIL_READDIR=<r>:1", "QUIRMA_SAVE_BEFORE_OPEN=<p>foo.java:rename"},
       2,
       "Cannot process '<p>foo.java': changed since it was collected.\nUnable to beautify file "
       "'<p>foo.java'\n",
       {{"Foo.java", next + "a\n// saved\n"}, {"foo.java", next + "a\n// saved\n"}}},
  };
  onEachFoldingMount(
      dir,
      [&](const std::string& top, const std::string& backing, bool numbersPerName) {
        runSpellingRows(rows, top, backing, numbersPerName);
      },
      {.keepCase = true});
}

// A tree named twice, plainly and through ".", is one tree: each of its
// files is beautified twice, as a file named twice is, and the backup the
// first pass made keeps the original (none under -nobackup). So too a tree
// and a file in it, and a file named through its directory's parent. So on
// a plain directory and on the test file system served each way: each name
// there is given the same spelling both times, so the run meets the same
// names, also where each name shows a number of its own and where every
// look at a name that nothing holds shows a new one. The new texts keep the
// inputs' size too, where only their bytes tell them from the originals, and
// the test writes the inputs just before the run: where times show whole
// seconds, or are set as a file is closed, no time tells the run's own text
// from the original it replaced. The run's working directory is held open
// meanwhile, as the kernel holds a process's working directory.
TEST_F(Outputs, ATreeNamedTwiceIsBeautifiedTwiceWithOneBackup) {
  // In lower case, as a folding file system lists them, so that a file named
  // by itself is spelled as the walk of its directory spells it.
  const std::map<std::string, std::string> files{
      {"E/a.java", "class A {}\n"}, {"E/b.java", "class B {}\n"}, {"E/sub/c.java", "class C {}\n"}};
  struct Row {
    const char* what;
    std::vector<std::string> args;  // after "-quiet", run in the row's directory
    bool backup;
    std::map<std::string, int> passes;  // the files named twice, or once
    bool sameSize = true;  // the copier swaps each letter's case; else -noenum
  } rows[] = {
      {"grown, with a backup", {"-overwrite", "E", "./E"}, true,
       {{"E/a.java", 2}, {"E/b.java", 2}, {"E/sub/c.java", 2}}, false},
      {"grown, -nobackup", {"-overwrite", "-nobackup", "E", "./E"}, false,
       {{"E/a.java", 2}, {"E/b.java", 2}, {"E/sub/c.java", 2}}, false},
      {"with a backup", {"-overwrite", "E", "./E"}, true,
       {{"E/a.java", 2}, {"E/b.java", 2}, {"E/sub/c.java", 2}}},
      {"-nobackup", {"-overwrite", "-nobackup", "E", "./E"}, false,
       {{"E/a.java", 2}, {"E/b.java", 2}, {"E/sub/c.java", 2}}},
      {"the tree and a file in it", {"-overwrite", "E", "E/a.java"}, true,
       {{"E/a.java", 2}, {"E/b.java", 1}, {"E/sub/c.java", 1}}},
      {"the tree and a file in it, -nobackup", {"-overwrite", "-nobackup", "E", "E/a.java"}, false,
       {{"E/a.java", 2}, {"E/b.java", 1}, {"E/sub/c.java", 1}}},
      {"a file and the same through its parent", {"-overwrite", "E/a.java", "E/../E/a.java"},
       true, {{"E/a.java", 2}}},
      {"a file and the same through its parent, -nobackup",
       {"-overwrite", "-nobackup", "E/a.java", "E/../E/a.java"}, false, {{"E/a.java", 2}}},
  };
  // Below `top`, whose backing directory is `backing` (names in lower case
  // where `folds`).
  auto runRows = [&](const std::string& top, const std::string& backing, bool folds) {
    auto stored = [&](std::string name) {
      if (folds) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      return name;
    };
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(top + ": " + row.what);
      std::string at = "t" + std::to_string(++n) + "/";
      // What a pass of the copier makes of a text.
      auto pass = [&](std::string text) {
        if (!row.sameSize) return "[noenum]\n" + text;
        for (char& c : text) {
          if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
        }
        return text;
      };
      std::map<std::string, std::string> after{{stored("E/"), ""}, {stored("E/sub/"), ""}};
      for (const auto& [name, original] : files) {
        std::string text = row.sameSize ? original + "// #=#\n" : original;
        write(top + at + name, text);
        auto named = row.passes.find(name);
        int passes = named == row.passes.end() ? 0 : named->second;
        std::string out = text;
        for (int p = 0; p < passes; ++p) out = pass(out);
        after[stored(name)] = out;
        if (row.backup && passes > 0) after[stored(name) + ".quirma"] = text;
      }
      std::vector<std::string> args{"-quiet"};
      if (!row.sameSize) args.push_back("-noenum");
      args.insert(args.end(), row.args.begin(), row.args.end());
      expectQuietCopierIn(top + at, args);
      std::map<std::string, std::string> texts;
      for (const std::string& name : listTree(dir / backing + at)) {
        texts[name] = name.back() == '/' ? "" : read(backing + at + name);
      }
      EXPECT_EQ(texts, after);
    }
  };
  runRows("", "", false);
  onEachFoldingMount(dir, [&](const std::string& top, const std::string& backing, bool) {
    runRows(top, backing, true);
  });
}

// A file named through a symbolic link to its directory is one file with
// its name through that directory itself: it is beautified twice, as a file
// named twice is, and the backup the first pass made keeps the original
// (none under -nobackup), whether the two names are given or met by the walk
// of the directory and of the link. So on a plain directory and on the test
// file system served each way, also where every look at a name that nothing
// holds shows a new number, which a directory shows too: the directory is
// known there by the number or the name resolved it was first seen with.
TEST_F(Outputs, AFileNamedThroughALinkToItsDirectoryIsBeautifiedTwiceWithOneBackup) {
  // Spelled as the folding file system keeps them, so that a walk meets
  // them as they are named.
  const std::map<std::string, std::string> files{{"E/a.java", "class A {}\n"},
                                                 {"E/sub/c.java", "class C {}\n"}};
  struct Row {
    const char* what;
    std::vector<std::string> args;  // after "-quiet -noenum", run in the row's directory
    std::map<std::string, int> passes;  // over each file, by its name below E
    bool backup = true;
  } rows[] = {
      {"a file", {"-overwrite", "E/a.java", "L/a.java"}, {{"E/a.java", 2}}},
      {"a file in a directory below", {"-overwrite", "E/sub/c.java", "L/sub/c.java"},
       {{"E/sub/c.java", 2}}},
      {"a file, -nobackup", {"-overwrite", "-nobackup", "E/a.java", "L/a.java"},
       {{"E/a.java", 2}}, false},
      {"a tree", {"-overwrite", "E", "L"}, {{"E/a.java", 2}, {"E/sub/c.java", 2}}},
      {"the link first", {"-overwrite", "L/a.java", "E"}, {{"E/a.java", 2}, {"E/sub/c.java", 1}}},
  };
  // Below `top`, whose backing directory is `backing` (names in lower case
  // where `folds`).
  auto runRows = [&](const std::string& top, const std::string& backing, bool folds) {
    auto stored = [&](std::string name) {
      if (folds) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      return name;
    };
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(top + ": " + row.what);
      std::string at = "l" + std::to_string(++n) + "/";
      std::map<std::string, std::string> after{
          {stored("E/"), ""}, {stored("E/sub/"), ""}, {stored("L"), ""}};
      for (const auto& [name, text] : files) {
        write(top + at + name, text);
        auto found = row.passes.find(name);
        int passes = found != row.passes.end() ? found->second : 0;
        std::string& now = after[stored(name)];
        for (int pass = 0; pass < passes; ++pass) now += "[noenum]\n";
        now += text;
        if (passes > 0 && row.backup) after[stored(name) + ".quirma"] = text;
      }
      ASSERT_EQ(::symlink("E", (dir / top + at + "L").c_str()), 0);
      std::vector<std::string> args{"-quiet", "-noenum"};
      args.insert(args.end(), row.args.begin(), row.args.end());
      expectQuietCopierIn(top + at, args);
      // The link, like a directory, holds "".
      std::map<std::string, std::string> texts;
      for (const std::string& name : listTree(dir / backing + at)) {
        bool holdsText = name.back() != '/' && name != stored("L");
        texts[name] = holdsText ? read(backing + at + name) : "";
      }
      EXPECT_EQ(texts, after);
    }
  };
  runRows("", "", false);
  onEachFoldingMount(dir, [&](const std::string& top, const std::string& backing, bool) {
    runRows(top, backing, true);
  });
}

// Without an exchange, the input is moved aside, where it is judged, before
// it becomes the backup: where a save took the input's name just before,
// what came aside is the save, which goes back to the input's name, and the
// input is refused as changed. An older backup stays, and no later spelling
// of the input takes the save for a text of the run's.
TEST_F(Outputs, ASaveMovedAsideGoesBackAndStays) {
  FoldingMount mount;
  std::string skip = mount.start(dir);
  if (!skip.empty()) GTEST_SKIP() << skip;

  const std::string refused = "Cannot write '<p>Foo.java': it changed while it was beautified.\n";
  auto notProcessed = [](const std::string& name) {
    return "Cannot process '<p>" + name + "': changed since it was collected.\n" +
           "Unable to beautify file '<p>" + name + "'\n";
  };
  struct Row {
    std::vector<std::string> names;  // "<p>" the row's directory
    std::string err;
    bool olderBackup = false;
  } rows[] = {
      {{"<p>Foo.java", "<p>foo.java"}, refused + notProcessed("foo.java")},
      {{"<p>Foo.java", "<p>foo.java"}, refused + notProcessed("foo.java"), true},
      {{"<p>Foo.java", "<p>."}, refused + notProcessed("./foo.java")},
      {{"<p>Foo.java", "<p>foo.java", "<p>FOO.java"},
       refused + notProcessed("foo.java") + notProcessed("FOO.java")},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.names.back() + (row.olderBackup ? ", over an older backup" : ""));
    std::string at = "ci/s" + std::to_string(++n) + "/";
    write(at + "foo.java", "a\n");
    if (row.olderBackup) write(at + "foo.java.quirma", "older\n");
    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite"};
    for (const std::string& name : row.names) args.push_back(placedIn(at, name));
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, args),
        {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_SAVE_BEFORE_RENAME=" + dir / at + "Foo.java:rename"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, placedIn(at, row.err));
    std::string backing = "s" + std::to_string(n) + "/";
    EXPECT_EQ(read("backing/" + backing + "foo.java"), "a\n// saved\n");
    EXPECT_EQ(listTree(dir / ("backing/" + backing)),
              (row.olderBackup ? std::set<std::string>{"foo.java", "foo.java.quirma"}
                               : std::set<std::string>{"foo.java"}));
    if (row.olderBackup) {
      EXPECT_EQ(read("backing/" + backing + "foo.java.quirma"), "older\n");
    }
  }
}

// The backup is the file read, whatever makes it: where no exchange is
// offered, what came aside of the input's name takes the backup's name only
// where it is the file read, judged where no save reaches it by its name, by
// its file's identity, size and modification time where those tell, else by
// its bytes, never by an inode number that the file system gives each name.
// A save that took the input's name before it was moved aside is no backup:
// it goes back to the input's name, which keeps it, and an older backup
// stays (one that was the input's other name holds the original). The same
// on a file system whose names show inode numbers of their own, and where
// the backup's name is on another file system, which gets no copy.
TEST_F(Outputs, ABackupTakesItsNameOnlyWhereTheInputsNameStillShowsTheFileRead) {
  const std::string noExchange = "QUIRMA_NO_EXCHANGE=1";
  const std::string saveAtMove = "QUIRMA_SAVE_BEFORE_RENAME=<p>a.java:rename";
  const std::string original = "a\n";
  const std::string saved = "a\n// saved\n";
  const std::string refused = "Cannot write '<p>a.java': it changed while it was beautified.\n";
  struct Row {
    const char* what;
    std::vector<std::string> failures;  // "<p>" the row's directory
    std::string olderBackup;            // "" none, "link" a second name of the input
    std::string err;                    // "" for none, status 0; else status 2
    std::string backup;                 // what a.java.quirma holds ("" none)
    std::vector<std::string> args = {"<p>a.java"};
  } rows[] = {
      {"moved aside", {noExchange}, "", "", original},
      {"moved aside over an older backup", {noExchange}, "older\n", "", original},
      {"the input named twice", {noExchange}, "", "", original, {"<p>a.java", "<p>a.java"}},
      {"no links either", {noExchange, "QUIRMA_FAIL_LINK=1"}, "older\n", "", original},
      {"an exchange", {}, "older\n", "", original},
      {"a save before the move aside, over an older backup", {noExchange, saveAtMove},
       "older\n", refused, "older\n"},
      {"a save before the move aside, over an older backup that is the input's second name",
       {noExchange, saveAtMove}, "link", refused, original},
      {"a save before the move aside", {noExchange, saveAtMove}, "", refused, ""},
  };
  auto runRows = [&](const std::string& top, const std::string& backingTop) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(top + ": " + row.what);
      std::string at = top + "r" + std::to_string(++n) + "/";
      std::string backing = backingTop + "r" + std::to_string(n) + "/";
      write(at + "a.java", original);
      if (row.olderBackup == "link") {
        link(dir / at + "a.java", dir / at + "a.java.quirma");
      } else if (!row.olderBackup.empty()) {
        write(at + "a.java.quirma", row.olderBackup);
      }
      std::vector<std::string> args{"-quiet", "-noenum", "-overwrite"};
      for (const std::string& arg : row.args) args.push_back(placedIn(at, arg));
      std::vector<std::string> failures;
      for (const std::string& failure : row.failures) {
        failures.push_back(placedIn(dir / at, failure));
      }
      Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, args), failures));
      EXPECT_EQ(r.status, row.err.empty() ? 0 : 2);
      EXPECT_EQ(r.err, placedIn(at, row.err));
      std::string text = row.err.empty() ? "[noenum]\n" : "";
      if (row.args.size() == 2) text += text;
      EXPECT_EQ(read(backing + "a.java"), row.err.empty() ? text + original : saved);
      std::set<std::string> tree{"a.java"};
      if (!row.backup.empty()) {
        EXPECT_EQ(read(backing + "a.java.quirma"), row.backup);
        tree.insert("a.java.quirma");
      }
      EXPECT_EQ(listTree(dir / backing), tree);
    }
  };
  runRows("", "");
  // A backup name on another file system gets a copy, but only of the file
  // read.
  const BackupsElsewhere elsewhere(dir.path());
  if (elsewhere.available) {
    write("t/a.java", original);
    Result r = runProgram(withFailures(
        call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite",
                                "-outext=" + elsewhere.extension(dir / "t", "b"), "t/a.java"}),
        {noExchange, placedIn(dir / "t/", saveAtMove)}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, placedIn("t/", refused));
    EXPECT_EQ(read("t/a.java"), saved);
    EXPECT_FALSE(exists(elsewhere.path("b")));
  }
  FoldingMount mount;
  std::string skip = mount.start(dir, {.inodePerName = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  runRows("ci/", "backing/");
  // The same where each look at a name nothing holds shows a new number.
  FoldingMount forgetting;
  skip = forgetting.start(dir, {.name = "pf", .backing = "pf-backing", .forgets = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  runRows("pf/", "pf-backing/");
}

// A directory where the output file should go, below an output directory
// whose other outputs were written first.
TEST_F(Outputs, DirectoryAtTheOutputPathEndsTheRunWithTheOpenFailure) {
  write("src/a/A.java", "a\n");
  write("src/b/B.java", "b\n");
  write("out/src/b/B.java/x", "a directory where the output should go");
  Result r = copier({"-quiet", "-outdir=out", "src/a/A.java", "src/b/B.java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to open file 'out/src/b/B.java' for output: is a directory; aborted.\n");
  EXPECT_EQ(listTree(dir / "out"),
            (std::set<std::string>{"src/", "src/a/", "src/a/A.java", "src/b/", "src/b/B.java/",
                                   "src/b/B.java/x"}));
}

}  // namespace
}  // namespace quirma::testing
