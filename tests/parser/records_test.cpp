// The records of a parse: the chosen productions in pre-order of the parse
// tree and the accepted tokens in input order, through the real scanner.
#include <algorithm>

#include "parse_support.h"

namespace quirma::parser::test {
namespace {

using scanner::kLevelDefault;
using scanner::kLevelNoAssert;
using scanner::kLevelNoEnum;

// Whether `part` occurs in `whole` as a contiguous run.
bool containsRun(const std::vector<int>& whole, const std::vector<int>& part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

struct WholeCase {
  int level;
  const char* input;
  const char* productions;  // the whole production list
};

TEST(Records, WholeUnitsInPreOrder) {
  const WholeCase cases[] = {
      {kLevelDefault, "", "112 117"},
      {kLevelDefault, "package a.b;\nimport c.d.*;\nclass E {}\n",
       "111 123 108 107 114 125 128 108 107 115 116 130 132 135 123 180 182 184 205 117"},
      {kLevelNoEnum, "package p;", "111 123 107 115 117"},
      {kLevelNoAssert, "package p;", "111 123 107 115 117"},
      // modifiers: the list before its elements, each element's own choices
      {kLevelNoEnum, "private static class A {}", "112 116 130 132 122 137 136 139 151 140 179 181 183 189 117"},
  };
  for (const WholeCase& c : cases) {
    ParseResult r = parseText(c.input, c.level);
    EXPECT_EQ(joinInts(r.productions), c.productions) << c.input;
    EXPECT_EQ(r.messages, "") << c.input;
  }
}

struct RunCase {
  int level;
  const char* input;
  std::vector<int> run;  // occurs in the production list as it stands
};

TEST(Records, PhrasesInPreOrder) {
  const RunCase cases[] = {
      // an empty block records only the empty statement list
      {kLevelDefault, "class A { void m() {} }", {249, 258, 205}},
      // the list, the one-element list, the statement, the statement
      // without trailing substatement, the empty statement
      {kLevelDefault, "class A { void m() { ; } }", {249, 257, 297, 301, 308, 316, 205}},
      // one 449 for each minus, the innermost last
      {kLevelDefault, "class A { int y = - -x; }", {468, 464, 449, 449, 450, 453, 440, 107}},
      // PostIncrement, Postfix by 441, PostDecrement by 442, then 453
      {kLevelDefault, "class A { int y = x++--; }", {450, 453, 442, 441, 440, 107, 205}},
      {kLevelNoEnum, "class A { int[][] x; }", {11, 24, 93, 12, 14, 18, 98, 97}},
      {kLevelNoEnum, "class A { String[] x; }", {11, 24, 94, 107, 97}},
      {kLevelNoEnum, "class A { List<String> x; }", {11, 23, 29, 26, 107, 51, 62, 43, 23, 28, 26, 107}},
      // `for (;;)`: the empty init, condition and update
      {kLevelDefault, "class A { void m() { for (;;) ; } }", {359, 361, 363}},
      // `f(a, b)`: the list productions ahead of the arguments' own
      {kLevelDefault, "class A { void m() { f(a, b); } }", {201, 418, 417, 497}},
  };
  for (const RunCase& c : cases) {
    ParseResult r = parseText(c.input, c.level);
    EXPECT_TRUE(containsRun(r.productions, c.run)) << c.input << "\n  got " << joinInts(r.productions);
    EXPECT_EQ(r.messages, "") << c.input;
  }
}

TEST(Records, TokensInInputOrderWithTheirValues) {
  ParseResult r = parseText("package p;");
  // package, p, ';', the end-of-unit marker, the end of the input
  ASSERT_EQ(r.tokens.size(), 5u);
  EXPECT_EQ(r.tokens[1], "p");
  EXPECT_EQ(r.tokens[2], ";");
  EXPECT_EQ(r.tokens[3], scanner::kEndOfUnitText);
  EXPECT_EQ(r.starts, (std::vector<int>{1, 9, 10, 11, 20}));

  // all bytes of a literal survive, a NUL byte included
  const char text[] = "class A { String s = \"a\0b\"; }";
  r = parseText(std::string_view(text, sizeof text - 1));
  EXPECT_EQ(r.messages, "");
  EXPECT_NE(std::find(r.tokens.begin(), r.tokens.end(), std::string("\"a\0b\"", 5)), r.tokens.end());
}

TEST(Records, RepairedAndSkippedTokens) {
  // a missing `;`: the `}` that stands in its place is recorded for it, and
  // again for itself
  ParseResult r = parseText("class A { void m() { x = 1 } }");
  std::vector<int> starts = r.starts;
  EXPECT_EQ(std::count(starts.begin(), starts.end(), 28), 2);
  EXPECT_TRUE(r.syntaxError);

  // a skipped `return` phrase leaves no record: the class after it follows
  // directly on the last token recorded before it
  r = parseText("class A {} return x + 1; class B {}");
  ASSERT_EQ(r.messages, "\"T.java\", line 1  12  unexpected symbol, return encountered\n");
  std::vector<std::string> expected = {"-", "A", "-", "-", "-", "B", "-", "-"};
  std::vector<std::string> got(r.tokens.begin(), r.tokens.begin() + 8);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(joinInts(r.productions), "112 116 130 132 135 123 180 182 184 205 116 130 132 135 123 180 182 184 205 117");
}

// Text after an end-of-unit marker of the input itself is skipped after the
// parse; the records of the unit stay as they were.
TEST(Records, TextAfterTheUnitLeavesTheRecords) {
  ParseResult r = parseText("class A {}\n@@@@@@\nreturn x + 1; class B {}");
  EXPECT_EQ(r.messages, "\"T.java\", line 3  1  unexpected symbol, return encountered\n");
  EXPECT_EQ(joinInts(r.productions), "112 116 130 132 135 123 180 182 184 205 117");
  EXPECT_EQ(r.tokens.size(), 6u);
}

TEST(Records, ReplayFromTheHeads) {
  parseText("class A { void m() { ; } }");
  ProductionNode* head = firstProductionNode();
  for (ProductionNode* n = head; n != nullptr; n = nextProductionNode(n)) EXPECT_EQ(nextProduction(), n->production);
  EXPECT_EQ(nextProduction(), -1);
  EXPECT_EQ(firstTokenRecord()->start, 1);
}

}  // namespace
}  // namespace quirma::parser::test
