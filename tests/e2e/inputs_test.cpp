// Input collection: files, directories, standard input, and the order in
// which they are beautified.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mounts.h"

namespace quirma::testing {
namespace {

using Inputs = ProgramTest;

std::vector<std::string> announced(const std::string& err) {
  std::vector<std::string> names;
  for (const std::string& line : linesOf(err)) {
    if (line.rfind("Beautifying '", 0) == 0) names.push_back(line.substr(13, line.size() - 13 - 4));
  }
  return names;
}

TEST_F(Inputs, ArgumentOrderWithDirectoriesInReverseWalkOrder) {
  write("A.java", "");
  write("src/A.java", "");
  write("src/notes.txt", "");
  write("src/sub/B.java", "");
  write("src/y.java/C.Java", "");
  write("src/empty/.keep", "");
  write("X.JAVA", "");
  write("B.java.bak", "");
  Result r = copier({"A.java", "src", "B.java.bak", "nothere", "X.JAVA", "-"});
  EXPECT_EQ(r.status, 2);  // "nothere" could not be processed
  EXPECT_EQ(announced(r.err), (std::vector<std::string>{"A.java", "src/y.java/C.Java",
                                                        "src/sub/B.java", "src/A.java", "X.JAVA"}));
  EXPECT_NE(r.err.find(kSearching + "Cannot process 'nothere': no such file or directory.\n"
                                    "Beautifying 'A.java'"),
            std::string::npos);
  EXPECT_NE(withoutTime(r.err).find("[files: 6/6, "), std::string::npos);
}

TEST_F(Inputs, CurrentDirectoryAndTrailingSeparator) {
  write("P.java", "");
  write("q/R.java", "");
  EXPECT_EQ(announced(copier({"."}).err), (std::vector<std::string>{"./q/R.java", "./P.java"}));
  EXPECT_EQ(announced(copier({"q/"}).err), (std::vector<std::string>{"q/R.java"}));
}

TEST_F(Inputs, SymbolicLinkLoopEndsTheWalk) {
  write("src/a/A.java", "");
  ASSERT_EQ(::symlink("..", (dir / "src/a/up").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (dir / "src/loop").c_str()), 0);  // a link to itself
  Result r = copier({"src"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(announced(r.err), (std::vector<std::string>{"src/a/A.java"}));
  EXPECT_EQ(r.err.find("Cannot process"), std::string::npos);
}

// So on the test file system, served with its backing files' numbers, with
// a number per name, and with a number per name given anew at every look,
// as where the kernel forgot each directory: a link back into a directory
// being walked is known by where it leads, not by the number it shows.
TEST_F(Inputs, ALinkBackIntoTheWalkIsKnownWhereNumbersAreGivenAnew) {
  onEachFoldingMount(dir, [&](const std::string& top, const std::string&, bool, bool) {
    SCOPED_TRACE(top);
    write(top + "src/a/a.java", "");
    ASSERT_EQ(::symlink("..", (dir / top + "src/a/up").c_str()), 0);
    Result r = copier({top + "src"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(announced(r.err), (std::vector<std::string>{top + "src/a/a.java"}));
  });
}

TEST_F(Inputs, AFailingInputDoesNotStopTheOthers) {
  write("A.java", "#fail\n");
  write("B.java", "b\r\nc\n");
  Result r = copier({"A.java", "B.java"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(withoutTime(r.err), kVersionBlock + kSearching +
                                    "Beautifying 'A.java'...\n"
                                    "Unable to beautify file 'A.java'\n"
                                    "Beautifying 'B.java'...\n"
                                    "[files: 1/2, lines: 2, bytes: 5, time: Ts]\n");
  EXPECT_FALSE(exists(dir / "A.java.quirma"));
  EXPECT_EQ(read("B.java.quirma"), "b\r\nc\n");

  // Quiet keeps only the failures.
  r = copier({"-quiet", "A.java", "B.java"});
  EXPECT_EQ(r.err, "Unable to beautify file 'A.java'\n");
}

TEST_F(Inputs, DanglingLinkIsReportedAndSkipped) {
  write("A.java", "a\n");
  write("B.java", "b\n");
  ASSERT_EQ(::symlink("nowhere.java", (dir / "gone.java").c_str()), 0);
  // A dangling link is no file: the collection reports it.
  Result r = copier({"A.java", "gone.java", "B.java"});
  EXPECT_NE(r.err.find("Cannot process 'gone.java': no such file or directory.\n"),
            std::string::npos);
  EXPECT_EQ(announced(r.err), (std::vector<std::string>{"A.java", "B.java"}));
}

// An entry of a listing that is gone when the walk looks at it is passed
// over without a word unless it was an input: a name the filter takes. A
// temporary name of this program is never one.
TEST_F(Inputs, AnEntryGoneBeforeItsLookIsReportedOnlyWhenItWasAnInput) {
  struct Row {
    std::string gone;
    int status;
    std::string message;
  } rows[] = {
      {"src/notes.txt", 0, ""},
      {"src/.quirma-12-1.tmp", 0, ""},
      {"src/B.java", 2, "Cannot process 'src/B.java': no such file or directory.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gone);
    write("src/A.java", "a\n");
    write(row.gone, "b\n");
    Result r = runProgram(withFailures(call(QUIRMA_TESTFRONT, {"-quiet", "-stdout", "src"}),
                                       {"QUIRMA_REMOVE_AT_STAT=" + row.gone}));
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.message);
    EXPECT_EQ(r.out, "a\n");
    EXPECT_FALSE(exists(dir / row.gone));
  }
}

// A read that fails is no end of the input: the run ends as it does for an
// input that cannot be opened, and the input, the older file under its
// backup name and the directory are as they were. The large input's second
// read comes after a whole window.
TEST_F(Inputs, AReadErrorEndsTheRunAndLeavesEverythingAsItWas) {
  const std::string small = "class A { int x = 1; }\n";
  std::string large = "class A {\n";
  while (large.size() < 200000) large += "    int x = 1;\n";
  large += "}\n";
  struct Row {
    const std::string& text;
    const char* failingRead;
  } rows[] = {{small, "1"}, {large, "2"}};
  const std::vector<std::string> modes[] = {{"-overwrite"}, {"-overwrite", "-nobackup"}, {}};
  for (const Row& row : rows) {
    for (const std::vector<std::string>& mode : modes) {
      SCOPED_TRACE(std::string("read ") + row.failingRead + " of " +
                   std::to_string(row.text.size()) + " bytes" +
                   (mode.empty() ? "" : " " + mode.back()));
      write("A.java", row.text);
      write("A.java.quirma", "older");
      std::vector<std::string> args{"-quiet"};
      args.insert(args.end(), mode.begin(), mode.end());
      args.push_back("A.java");
      Result r = runProgram(withFailures(call(QUIRMA_PROGRAM, args),
                                         {std::string("QUIRMA_FAIL_READ=") + row.failingRead}));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "Cannot read file A.java: input/output error\n");
      EXPECT_TRUE(read("A.java") == row.text);
      EXPECT_EQ(read("A.java.quirma"), "older");
      EXPECT_EQ(listTree(dir.path()),
                (std::set<std::string>{"ruz.cfg", "A.java", "A.java.quirma"}));
    }
  }
}

TEST_F(Inputs, StandardInputThatCannotBeReadEndsTheRun) {
  Invocation c = call(QUIRMA_PROGRAM, {"-quiet", "-"});
  c.stdinPath = dir.path();
  Result r = runProgram(c);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Cannot read standard input: is a directory\n");
}

// Standard input from a writer slower than the program is read to its end,
// in as many reads as it takes, whether the pipe blocks or not.
TEST_F(Inputs, StandardInputFromASlowWriterIsReadToItsEnd) {
  const std::vector<std::string> pieces = {"class A {\n", "int x;\n}\n"};
  const std::string whole = quirma({"-quiet", "-stdout", "-"}, pieces[0] + pieces[1]).out;
  ASSERT_NE(whole, "");
  for (bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
    Invocation c = call(QUIRMA_PROGRAM, {"-quiet", "-stdout", "-"});
    c.inputPieces = pieces;
    c.nonBlockingInput = nonBlocking;
    Result r = runProgram(c);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, whole);
  }
}

// The user the permission cases run as: the tests' own, unless they run as
// root, who may read anything; then "nobody", when root can become it.
std::optional<int> unprivilegedUser() {
  if (::geteuid() != 0) return -1;
  constexpr int kNobody = 65534;
  pid_t child = ::fork();
  if (child == 0) ::_exit(::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return kNobody;
}

// A chain of directories `levels` deep under `top`, each named `piece`, made
// and removed through descriptors: its paths are longer than a path may be.
class DeepTree {
 public:
  DeepTree(const std::string& top, const std::string& piece, int levels) : piece_(piece) {
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < levels && fd >= 0; ++i) {
      fds_.push_back(fd);
      if (::mkdirat(fd, piece.c_str(), 0755) != 0) return;
      fd = ::openat(fd, piece.c_str(), O_RDONLY | O_DIRECTORY);
    }
    if (fd >= 0) ::close(fd);
  }
  ~DeepTree() {
    for (auto fd = fds_.rbegin(); fd != fds_.rend(); ++fd) {
      ::unlinkat(*fd, piece_.c_str(), AT_REMOVEDIR);
      ::close(*fd);
    }
  }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

 private:
  std::string piece_;
  std::vector<int> fds_;
};

// Whatever a walk cannot look at, it reports with the system's reason; the
// run ends with status 2, and the files it could look at are beautified. A
// special file is never opened; one that the filter does not take, and a
// link to nothing under such a name, are skipped without a word.
TEST_F(Inputs, WhatAWalkCannotLookAtIsReported) {
  std::optional<int> user = unprivilegedUser();
  if (!user) GTEST_SKIP() << "root cannot run the program as an unprivileged user here";
  write("a/A.java", "a\n");
  write("a/sub/S.java", "s\n");
  write("b/B.java", "b\n");
  write("b/sub/S.java", "s\n");
  write("c/C.java", "c\n");
  ASSERT_EQ(::mkfifo((dir / "c/F.java").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir / "c/f").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("nowhere", (dir / "c/gone").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.java", (dir / "c/gone.java").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "F.java").c_str(), 0644), 0);
  write("d/D.java", "d\n");
  write("e/E.java", "e\n");
  write("g/G.java", "g\n");
  write("g/sub/S.java", "s\n");
  write("h/A.java", "a\n");
  write("h/B.java", "b\n");
  write("h/C.java", "c\n");
  if (*user >= 0) {
    auto id = static_cast<uid_t>(*user);
    ASSERT_EQ(::lchown(dir.path().c_str(), id, id), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      ASSERT_EQ(::lchown(entry.path().c_str(), id, id), 0);
    }
  }
  ::chmod((dir / "a/sub").c_str(), 0);
  ::chmod((dir / "b/sub").c_str(), 0644);  // listed, but nothing in it can be looked at
  ::chmod((dir / "e").c_str(), 0);
  const std::string piece(200, 'p');
  DeepTree deep(dir / "d", piece, 25);
  std::string tooLong = "d";
  while (tooLong.size() < 4096) tooLong += "/" + piece;

  struct Row {
    std::vector<std::string> args;
    std::string message;
    std::string out;
    std::vector<std::string> failures = {};  // of the preloaded library
  } rows[] = {
      {{"a"}, "Cannot process 'a/sub': permission denied.\n", "a\n"},
      {{"b"}, "Cannot process 'b/sub/S.java': permission denied.\n", "b\n"},
      {{"c"},
       "Cannot process 'c/F.java': not a regular file or directory.\n"
       "Cannot process 'c/gone.java': no such file or directory.\n",
       "c\n"},
      {{"F.java", "b/B.java"},
       "Cannot process 'F.java': not a regular file or directory.\n",
       "b\n"},
      {{"e", "b/B.java"}, "Cannot process 'e': permission denied.\n", "b\n"},
      {{"d"}, "Cannot process '" + tooLong + "': file name too long.\n", "d\n"},
      // A listing that fails is no end of it: none of its directory is taken.
      {{"g"}, "Cannot process 'g/sub': input/output error.\n", "g\n", {"QUIRMA_FAIL_READDIR=sub:1"}},
      {{"h", "b/B.java"},
       "Cannot process 'h': input/output error.\n",
       "b\n",
       {"QUIRMA_FAIL_READDIR=h:3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    std::vector<std::string> args{"-quiet", "-stdout"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Invocation c = call(QUIRMA_TESTFRONT, args);
    if (!row.failures.empty()) c = withFailures(c, row.failures);
    c.userId = *user;
    Result r = runProgram(c);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.message);
    EXPECT_EQ(r.out, row.out);
  }
  ::chmod((dir / "a/sub").c_str(), 0755);
  ::chmod((dir / "b/sub").c_str(), 0755);
  ::chmod((dir / "e").c_str(), 0755);
}

}  // namespace
}  // namespace quirma::testing
