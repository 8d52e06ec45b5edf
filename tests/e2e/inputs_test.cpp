// Input collection: files, directories, standard input, and the order in
// which they are beautified.
#include <unistd.h>

#include "tests/e2e/e2e.h"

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
      EXPECT_EQ(r.err, "Cannot read file A.java: Input/output error\n");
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
  EXPECT_EQ(r.err, "Cannot read standard input: Is a directory\n");
}

}  // namespace
}  // namespace quirma::testing
