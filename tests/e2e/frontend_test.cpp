// The program with its Java front ends: what becomes of an input that does
// not parse, and of one that parses, at each language level.
#include <filesystem>
#include <utility>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using FrontEnds = ProgramTest;

TEST_F(FrontEnds, AnInputThatDoesNotParseIsReportedAndNotWritten) {
  write("A.java", "class A { int x }\n");
  // A missing `while`, reported and taken as inserted: the parse goes on,
  // the tree is built, but the file fails all the same.
  write("B.java", "class B { void f() { do x(); (a); } }\n");
  Result r = quirma({"A.java", "B.java", "-"}, "class C { int y = ; }\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(withoutTime(r.err), kVersionBlock + kSearching +
                                    "Beautifying 'A.java'...\n"
                                    "\"A.java\", line 1  17  Semicolon expected \n"
                                    "Unable to beautify file 'A.java'\n"
                                    "Beautifying 'B.java'...\n"
                                    "\"B.java\", line 1  30  while expected, Opsym encountered\n"
                                    "Unable to beautify file 'B.java'\n"
                                    "line 1  19  VariableInitializer expected \n"
                                    "Unable to beautify file '-'\n"
                                    "[files: 0/3, lines: 0, bytes: 0, time: Ts]\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"A.java", "B.java", "ruz.cfg"}));
}

// 0 when every input was written, 2 when the run went to its end but left
// some input unwritten, 1 when it stopped.
TEST_F(FrontEnds, TheExitStatusTellsRefusedInputsFromAStoppedRun) {
  write("A.java", "class A {}\n");
  write("B.java", "class B {}\n");
  write("Bad.java", "class Bad { int x = ; }\n");
  write("Open.java", "class O {} /* no end\n");
  struct Row {
    std::vector<std::string> args;
    std::string input;
    int status;
  } rows[] = {
      {{"-quiet", "A.java", "B.java"}, "", 0},
      {{"-quiet", "-stdout", "A.java", "Bad.java", "B.java"}, "", 2},
      {{"-quiet", "-"}, "class C { int y = ; }\n", 2},
      {{"-quiet", "-stdout", "A.java", "nothere.java"}, "", 2},
      {{"-quiet", "-stdout", "Bad.java", "Open.java", "A.java"}, "", 1},
      {{"-quiet"}, "", 1},
      {{"-help"}, "", 0},
      {{"-version"}, "", 0},
      {{"-html"}, "", 0},
      {{"-rules"}, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    EXPECT_EQ(quirma(row.args, row.input).status, row.status);
  }
  // The good inputs among bad ones are written all the same.
  Result r = quirma({"-quiet", "-stdout", "A.java", "Bad.java", "B.java"});
  EXPECT_EQ(r.out, "class A {}\nclass B {}\n");
  EXPECT_EQ(r.err,
            "\"Bad.java\", line 1  21  VariableInitializer expected \n"
            "Unable to beautify file 'Bad.java'\n");
  // Standard input that does not parse writes nothing.
  r = quirma({"-quiet", "-"}, "class C { int y = ; }\n");
  EXPECT_EQ(r.out, "");
}

// Written over in place, a directory with a refused file: the others are
// written, the refused one is left exactly as it was.
TEST_F(FrontEnds, OverwritingADirectoryLeavesARefusedFileUntouched) {
  write("src/A.java", "class A {int a=1;}\n");
  write("src/Bad.java", "class Bad { int x = ; }\n");
  Result r = quirma({"-quiet", "--spaceassign", "-overwrite", "src"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read("src/Bad.java"), "class Bad { int x = ; }\n");
  EXPECT_EQ(read("src/A.java.quirma"), "class A {int a=1;}\n");
  EXPECT_EQ(read("src/A.java"), "class A {int a =1;}\n");
  EXPECT_EQ(listTree(dir / "src"), (std::set<std::string>{"A.java", "A.java.quirma", "Bad.java"}));
}

TEST_F(FrontEnds, ALevelRejectsTheKeywordItLacks) {
  write("E.java", "enum E { A }\n");
  Result r = quirma({"-quiet", "-noenum", "E.java"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "\"E.java\", line 1  1  unexpected symbol, Identifiersym encountered\n"
            "Unable to beautify file 'E.java'\n");
  EXPECT_EQ(listTree(dir.path()), (std::set<std::string>{"E.java", "ruz.cfg"}));
}

TEST_F(FrontEnds, AUnitOfNothingButLayoutComesBackUnchangedAtEveryLevel) {
  const std::string text = "// only a comment\n\n/* and\n * another */\n";
  write("L.java", text);
  for (const char* level : {"-noassert", "-noenum", "-quiet"}) {
    SCOPED_TRACE(level);
    Result r = quirma({"-quiet", level, "-stdout", "L.java"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text);
    EXPECT_EQ(r.err, "");
  }
}

// The parser's corpus makes every production of each level; with no rule
// switched on, the printer writes every token and every gap as it was.
TEST_F(FrontEnds, TheCorpusComesBackByteForByteWithNoRuleSwitchedOn) {
  const std::pair<const char*, const char*> levels[] = {
      {"-quiet", "default"}, {"-noenum", "noenum"}, {"-noassert", "noassert"}};
  for (auto [option, own] : levels) {
    for (const char* folder : {"common", own}) {
      std::string directory = std::string(QUIRMA_CORPUS_DIR) + "/" + folder;
      for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string path = entry.path().string();
        SCOPED_TRACE(std::string(option) + " " + path);
        Result r = quirma({"-quiet", option, "-stdout", path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == readFile(path)) << "the output differs from the input";
      }
    }
  }
}

}  // namespace
}  // namespace quirma::testing
