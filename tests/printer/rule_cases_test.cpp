// One small case for each layout rule that no other test shows: the rule
// (first) with any rule the case needs besides, an input, and the output.
// Each case also shows that the rule is what makes the output (without it the
// output differs) and that the output does not change when printed again.
// Every case writes LF line ends (lineterm=2), so that none depends on how
// the line end of a file is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "java_print.h"

namespace quirma::printer {
namespace {

// One row of the table below: the first rule line is the one under test, any further lines are
// rules the case needs besides, and input and expected are whole Java files printed under those
// lines plus an LF line end.
struct RuleCase {
  // Must hold at least one line: the test reads front() and builds the control run from begin() +
  // 1.
  RuleLines rules;  // the rule under test first
  const char* input;
  const char* expected;
};

// Every row but indentblock's names a single rule, so its control run prints with default rules
// only; the indentblock row keeps --indent=2 in its control run and drops only indentblock. In the
// infixoplineterm=0 row the line end after "&&" is joined, but the one after the line comment
// stays, since the comment runs to the end of its line.
const RuleCase kRuleCases[] = {
    {{"--statopenparenspace=1"},
     "class A { void f() { if (a) while (b) switch (c) {} } }\n",
     "class A { void f() { if ( a) while ( b) switch ( c) {} } }\n"},
    {{"--colonlineterm=1"},
     "class A { void f(int k) { l: switch (k) { case 1: x(); default: y(); } } }\n",
     "class A { void f(int k) { l:\n"
     "switch (k) { case 1:\n"
     "x(); default:\n"
     "y(); } } }\n"},
    {{"--arrayinitlinetermopenbrace=1"},
     "class A { int[] a = {1, 2}; }\n",
     "class A { int[] a =\n"
     "{1, 2}; }\n"},
    {{"--arrayinitlinetermclosebrace=1"},
     "class A { int[] a = {1, 2}; }\n",
     "class A { int[] a = {1, 2\n"
     "}; }\n"},
    {{"--dotlineterm=1"},
     "class A { void f() { a.b(); } }\n",
     "class A { void f() { a.\n"
     "b(); } }\n"},
    {{"--arrayinitopenbracelineterm=1"},
     "class A { int[] a = {1, 2}; }\n",
     "class A { int[] a = {\n"
     "1, 2}; }\n"},
    {{"--semicolonlinetermelse=1"},
     "class A { void f() { if (c) x(); else y(); if (c) { x(); } else y(); } }\n",
     "class A { void f() { if (c) x();\n"
     "else y(); if (c) { x(); } else y(); } }\n"},
    {{"--linetermextends=1"},
     "class A<T extends B> extends C {}\n"
     "interface I extends J {}\n",
     "class A<T extends B>\n"
     "extends C {}\n"
     "interface I\n"
     "extends J {}\n"},
    {{"--linetermimplements=1"},
     "class A implements B {}\n",
     "class A\n"
     "implements B {}\n"},
    {{"--linetermthrows=1"},
     "class A { void f() throws E {} }\n",
     "class A { void f()\n"
     "throws E {} }\n"},
    {{"--classspace=1"},
     "class   A {}\n"
     "interface\tI {}\n"
     "enum  E {}\n",
     "class A {}\n"
     "interface I {}\n"
     "enum E {}\n"},
    {{"--spacecatch=1"},
     "class A { void f() { try {}catch (E e) {} } }\n",
     "class A { void f() { try {} catch (E e) {} } }\n"},
    {{"--spaceextends=1"},
     "class A<T   extends B>   extends C {}\n"
     "interface I   extends J {}\n",
     "class A<T   extends B> extends C {}\n"
     "interface I extends J {}\n"},
    {{"--extendsspace=1"},
     "class A<T extends   B> extends   C {}\n"
     "interface I extends   J {}\n",
     "class A<T extends   B> extends C {}\n"
     "interface I extends J {}\n"},
    {{"--modifierslineterm=1"},
     "class A { @Deprecated public static void f() {} }\n",
     "class A { @Deprecated public static\n"
     "void f() {} }\n"},
    {{"--modifiersspace=1"},
     "class A { public static   void f() {} }\n",
     "class A { public static void f() {} }\n"},
    {{"--linetermclass=1"},
     "public class A {}\n"
     "class B {}\n",
     "public\n"
     "class A {}\n"
     "class B {}\n"},
    {{"--semicolonlinetermdowhile=1"},
     "class A { void f() { do x(); while (c); do { x(); } while (c); } }\n",
     "class A { void f() { do x();\n"
     "while (c); do { x(); } while (c); } }\n"},
    {{"--lineterminfixop=1"},
     "class A { int x = a + b; }\n",
     "class A { int x = a\n"
     "+ b; }\n"},
    {{"--infixoplineterm=0"},
     "class A { boolean x = a &&\n"
     "    b || // why\n"
     "    c; }\n",
     "class A { boolean x = a && b || // why\n"
     " c; }\n"},
    {{"--infixoplineterm=1"},
     "class A { int x = a + b; }\n",
     "class A { int x = a +\n"
     "b; }\n"},
    {{"--linetermopenbracket=1"},
     "class A { int x = a[0]; }\n",
     "class A { int x = a\n"
     "[0]; }\n"},
    {{"--prefixoplineterm=1"},
     "class A { int x = -y; }\n",
     "class A { int x = -\n"
     "y; }\n"},
    {{"--linetermpostfixop=1"},
     "class A { void f() { x++; } }\n",
     "class A { void f() { x\n"
     "++; } }\n"},
    {{"--dimopenbracketspace=1"},
     "class A { int[][] a = new int[3][]; }\n",
     "class A { int[][] a = new int[ 3][]; }\n"},
    {{"--linetermcomma=1"},
     "class A { void f() { g(a, b); } }\n",
     "class A { void f() { g(a\n"
     ", b); } }\n"},
    {{"--commalineterm=1"},
     "class A { void f() { g(a, b); } }\n",
     "class A { void f() { g(a,\n"
     "b); } }\n"},
    {{"--openparenlineterm=1"},
     "class A { void f() { g(a); h(); } }\n",
     "class A { void f() { g(\n"
     "a); h(); } }\n"},
    {{"--linetermcloseparen=1"},
     "class A { void f() { g(a); h(); } }\n",
     "class A { void f() { g(a\n"
     "); h(); } }\n"},
    {{"--assoplineterm=1"},
     "class A { int x = 1; void f() { x += 2; } }\n",
     "class A { int x =\n"
     "1; void f() { x +=\n"
     "2; } }\n"},
    {{"--spacefinally=1"},
     "class A { void f() { try {}finally {} } }\n",
     "class A { void f() { try {} finally {} } }\n"},
    {{"--classlineterm=1"},
     "class A {}\n",
     "class\n"
     "A {}\n"},
    {{"--typelineterm=1"},
     "class A { int x; void f() { long y; } }\n",
     "class A { int\n"
     "x; void f() { long\n"
     "y; } }\n"},
    {{"--indentblock=2", "--indent=2"},
     "class A {\n"
     "void f() {\n"
     "x();\n"
     "}\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        x();\n"
     "    }\n"
     "}\n"},
    {{"--paramtypelineterm=1"},
     "class A { void f(int x) {} }\n",
     "class A { void f(int\n"
     "x) {} }\n"},
    {{"--fortypelineterm=1"},
     "class A { void f() { for (int i = 0; ;) {} } }\n",
     "class A { void f() { for (int\n"
     "i = 0; ;) {} } }\n"},
    {{"--linetermassop=1"},
     "class A { int x = 1; void f() { x += 2; } }\n",
     "class A { int x\n"
     "= 1; void f() { x\n"
     "+= 2; } }\n"},
    {{"--statspacecloseparen=1"},
     "class A { void f() { if (a) while (b) switch (c) {} } }\n",
     "class A { void f() { if (a ) while (b ) switch (c ) {} } }\n"},
    {{"--dimspaceclosebracket=1"},
     "class A { int[][] a = new int[3][]; }\n",
     "class A { int[][] a = new int[3 ][]; }\n"},
    {{"--linetermdot=1"},
     "class A { void f() { a.b(); } }\n",
     "class A { void f() { a\n"
     ".b(); } }\n"},
    {{"--modifierlineterm=1"},
     "class A { @Deprecated public static void f() {} }\n",
     "class A { @Deprecated public\n"
     "static\n"
     "void f() {} }\n"},
    {{"--paramopenparenlineterm=1"},
     "class A { void f(int x) {} void g() {} }\n",
     "class A { void f(\n"
     "int x) {} void g() {} }\n"},
};

// Takes the list by value, so the row's own list is left as it is, and appends the line end last,
// so the rule under test stays first.
RuleLines withLfLineEnds(RuleLines rules) {
  rules.push_back("--lineterm=2");
  return rules;
}

// Three checks per row: the rules give the expected text, the same run without the first rule
// gives a different text, and printing the output again under the same rules reproduces it.
TEST(RuleCases, EachRuleLaysOutItsCase) {
  for (const RuleCase& c : kRuleCases) {
    // Names the rule of the row, so a failure among the many rows shows which case it came from.
    SCOPED_TRACE(c.rules.front());
    const RuleLines rules = withLfLineEnds(c.rules);
    std::string error;
    const std::string printed = printJava(c.input, rules, &error);
    // An ASSERT inside the loop leaves the whole test, so a row that fails to parse or names an
    // unknown rule stops all later rows.
    ASSERT_EQ(error, "");
    EXPECT_EQ(printed, c.expected);

    // The control run: the rule under test left out, the others and the LF line end kept; for a
    // one-rule row only lineterm=2 remains.
    const RuleLines others = withLfLineEnds(RuleLines(c.rules.begin() + 1, c.rules.end()));
    EXPECT_NE(printJava(c.input, others, &error), c.expected) << "the case does not depend on the rule";

    // The printed text becomes the input of a second run under the same rules and must come out
    // unchanged, so the layout is a fixed point.
    EXPECT_EQ(printJava(printed, rules, &error), printed) << "printed again, the output changes";
  }
}

}  // namespace
}  // namespace quirma::printer
