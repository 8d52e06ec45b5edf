// The program with its Java front ends: what becomes of an input that does
// not parse, and of one that parses, at each language level.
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
  EXPECT_EQ(r.status, 0);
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

TEST_F(FrontEnds, ALevelRejectsTheKeywordItLacks) {
  write("E.java", "enum E { A }\n");
  Result r = quirma({"-quiet", "-noenum", "E.java"});
  EXPECT_EQ(r.status, 0);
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

}  // namespace
}  // namespace quirma::testing
