// Blocks under the shipped configuration: where a block that stands alone
// (a statement of a block, an instance initializer) begins its line, and
// where the comment after a body goes when braces are inserted around it.
// Each case is printed twice: the output printed again must not change.
#include <gtest/gtest.h>

#include <string>

#include "java_print.h"

namespace quirma::printer {
namespace {

// One printing case: a label for traces, the source text given to the printer and the exact text
// it must produce.
struct LayoutCase {
  // Shown by SCOPED_TRACE, so a failure within a table of cases names the case that broke.
  const char* what;
  // Source text with its own line ends and indentation. The rules decide which of its line ends
  // survive.
  const char* input;
  // The whole expected output, final newline included. Under the shipped rules each level is
  // indented four spaces, whatever the input used.
  const char* expected;
};

// The rules come by reference, so one rule set built by a test serves every case in a table.
void expectStableLayout(const LayoutCase& c, const RuleLines& rules) {
  // The trace lasts for the whole call, so every failure reported inside expectLayoutTwice carries
  // c.what.
  SCOPED_TRACE(c.what);
  expectLayoutTwice(c.input, c.expected, rules);
}

// A line end before the '{' of a block that stands alone stays; the block
// stands at the depth of the statements or members around it. Without a line
// end, and after a heading, the '{' is joined as before.
const LayoutCase kStandAloneBlocks[] = {
    {"in a method, after a declaration and after a block; a blank line stays",
     "class A {\n"
     "  void f() {\n"
     "    int z;\n"
     "    {\n"
     "      z = 1;\n"
     "    }\n"
     "\n"
     "    {\n"
     "      z = 2;\n"
     "    }\n"
     "    int q; { q = 3; }\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        int z;\n"
     "        {\n"
     "            z = 1;\n"
     "        }\n"
     "\n"
     "        {\n"
     "            z = 2;\n"
     "        }\n"
     "        int q; {\n"
     "            q = 3;\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"nested: the first statement of a block and of an if body",
     "class A {\n"
     "  void f() {\n"
     "    if (a)\n"
     "    {\n"
     "      {\n"
     "        x();\n"
     "        {\n"
     "          y();\n"
     "        }\n"
     "      }\n"
     "    }\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        if (a) {\n"
     "            {\n"
     "                x();\n"
     "                {\n"
     "                    y();\n"
     "                }\n"
     "            }\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"with comments before the '{'",
     "class A {\n"
     "  void f() {\n"
     "    int r; // why\n"
     "    {\n"
     "      r = 1;\n"
     "    }\n"
     "    int s;\n"
     "    // what\n"
     "    {\n"
     "      s = 1;\n"
     "    }\n"
     "    int t; /* how */\n"
     "    {\n"
     "      t = 1;\n"
     "    }\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        int r; // why\n"
     "        {\n"
     "            r = 1;\n"
     "        }\n"
     "        int s;\n"
     "        // what\n"
     "        {\n"
     "            s = 1;\n"
     "        }\n"
     "        int t; /* how */\n"
     "        {\n"
     "            t = 1;\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"instance and static initializers; after a method the blank line of its rule",
     "class A {\n"
     "  int x;\n"
     "  {\n"
     "    x = 1;\n"
     "  }\n"
     "  static int y;\n"
     "  static\n"
     "  {\n"
     "    y = 2;\n"
     "  }\n"
     "  int w; // last\n"
     "  {\n"
     "    w = 1;\n"
     "  }\n"
     "  void f() {\n"
     "  }\n"
     "  {\n"
     "    x = 3;\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    int x;\n"
     "    {\n"
     "        x = 1;\n"
     "    }\n"
     "    static int y;\n"
     "    static {\n"
     "        y = 2;\n"
     "    }\n"
     "    int w; // last\n"
     "    {\n"
     "        w = 1;\n"
     "    }\n"
     "    void f() {\n"
     "    }\n"
     "\n"
     "    {\n"
     "        x = 3;\n"
     "    }\n"
     "}\n"},
    {"initializers in an anonymous class; one on the line of the body's '{' stays there",
     "class A {\n"
     "  void f() {\n"
     "    Object o = new Object() {\n"
     "      {\n"
     "        x = 2;\n"
     "      }\n"
     "      int z;\n"
     "      {\n"
     "        z = 3;\n"
     "      }\n"
     "    };\n"
     "    Object p = new Object() { {\n"
     "        x = 2;\n"
     "      }\n"
     "    };\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        Object o = new Object() {\n"
     "            {\n"
     "                x = 2;\n"
     "            }\n"
     "            int z;\n"
     "            {\n"
     "                z = 3;\n"
     "            }\n"
     "        };\n"
     "        Object p = new Object() { {\n"
     "                x = 2;\n"
     "            }\n"
     "        };\n"
     "    }\n"
     "}\n"},
    {"in a switch group of several statements; a group that is one block keeps its '{' on the label's line",
     "class A {\n"
     "  void f(int k) {\n"
     "    switch (k) {\n"
     "    case 1:\n"
     "      {\n"
     "        x();\n"
     "      }\n"
     "      break;\n"
     "    case 2:\n"
     "    {\n"
     "      y();\n"
     "    }\n"
     "    }\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f(int k) {\n"
     "        switch (k) {\n"
     "            case 1:\n"
     "                {\n"
     "                    x();\n"
     "                }\n"
     "                break;\n"
     "            case 2: {\n"
     "                y();\n"
     "            }\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"the '{' after a heading is joined to it",
     "class A\n"
     "{\n"
     "  void f()\n"
     "  {\n"
     "    for (;;)\n"
     "    {\n"
     "      x();\n"
     "    }\n"
     "    try\n"
     "    {\n"
     "      x();\n"
     "    }\n"
     "    finally\n"
     "    {\n"
     "      y();\n"
     "    }\n"
     "    l:\n"
     "    {\n"
     "      break l;\n"
     "    }\n"
     "    Runnable r = new Runnable()\n"
     "    {\n"
     "      public void run() {\n"
     "      }\n"
     "    };\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        for (;;) {\n"
     "            x();\n"
     "        }\n"
     "        try {\n"
     "            x();\n"
     "        } finally {\n"
     "            y();\n"
     "        }\n"
     "        l: {\n"
     "            break l;\n"
     "        }\n"
     "        Runnable r = new Runnable() {\n"
     "            public void run() {\n"
     "            }\n"
     "        };\n"
     "    }\n"
     "}\n"},
};

// Traced: in "int q; { q = 3; }" the '{' stays on the declaration's line because no line end
// preceded it. "if (a)" then '{' on the next line becomes "if (a) {". "case 2:" whose group is one
// block becomes "case 2: {", while the block under "case 1:" followed by "break;" keeps its own
// line. After "void f() {}" a blank line appears before the initializer, though the input had
// none.
TEST(StandAloneBlocks, KeepTheLineEndBeforeTheirBrace) {
  // Built once outside the loop and shared by every case.
  const RuleLines rules = shippedRules();
  for (const LayoutCase& c : kStandAloneBlocks) expectStableLayout(c, rules);
}

// The rule alone: it joins the '{' of a heading, never a block that stands
// alone on its own line, whatever the other rules.
TEST(StandAloneBlocks, AreNotJoinedByTheBraceRuleAlone) {
  // Only the brace rule is given, so the two-space indentation and "class A { void f() {" on one
  // line come out unchanged. "if (a)" and "{ x(); }" on the next line merge into "if (a) { x();
  // }", while "{ y(); }" after "int x;" keeps its line.
  const LayoutCase c{"blocklinetermopenbrace alone",
                     "class A { void f() {\n"
                     "  if (a)\n"
                     "  { x(); }\n"
                     "  int x;\n"
                     "  { y(); }\n"
                     "} }\n",
                     "class A { void f() {\n"
                     "  if (a) { x(); }\n"
                     "  int x;\n"
                     "  { y(); }\n"
                     "} }\n"};
  // A RuleLines built from one option line, in place of the shipped rules.
  expectStableLayout(c, {"--blocklinetermopenbrace=0"});
}

// With inserted braces, the comments that end a body's line stay behind the
// statement, inside the braces; other comments keep their place.
const LayoutCase kCommentsInInsertedBraces[] = {
    {"a line comment after a body in a loop",
     "class A {\n"
     "  void f() {\n"
     "    for (S s : l) {\n"
     "      if (s.isSynPred) continue; // don't count\n"
     "      n++;\n"
     "    }\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        for (S s : l) {\n"
     "            if (s.isSynPred) {\n"
     "                continue; // don't count\n"
     "            }\n"
     "            n++;\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"then, else-if and else parts: else joins the '}' again",
     "class A {\n"
     "  void f() {\n"
     "    if (a) x(); // one\n"
     "    else if (b) y(); // two\n"
     "    else z(); // three\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        if (a) {\n"
     "            x(); // one\n"
     "        } else if (b) {\n"
     "            y(); // two\n"
     "        } else {\n"
     "            z(); // three\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"a do body, and nested bodies: the innermost keeps the comment",
     "class A {\n"
     "  void f() {\n"
     "    do z(); // three\n"
     "    while (a);\n"
     "    while (a) for (;;) x(); // four\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        do {\n"
     "            z(); // three\n"
     "        } while (a);\n"
     "        while (a) {\n"
     "            for (;;) {\n"
     "                x(); // four\n"
     "            }\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"a block comment behind a body on its own line; a body that ends in '}'",
     "class A {\n"
     "  void f() {\n"
     "    if (a)\n"
     "      x();   /* why */\n"
     "    for (;;) try { x(); } finally { y(); } // done\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        if (a) {\n"
     "            x(); /* why */\n"
     "        }\n"
     "        for (;;) {\n"
     "            try {\n"
     "                x();\n"
     "            } finally {\n"
     "                y();\n"
     "            } // done\n"
     "        }\n"
     "    }\n"
     "}\n"},
    {"a comment with code after it on its line, and one on a line of its own, stay where they were",
     "class A {\n"
     "  void f() {\n"
     "    if (a) x(); /* c */ y();\n"
     "    if (a) x();\n"
     "    // next\n"
     "    y();\n"
     "  }\n"
     "}\n",
     "class A {\n"
     "    void f() {\n"
     "        if (a) {\n"
     "            x();\n"
     "        } /* c */ y();\n"
     "        if (a) {\n"
     "            x();\n"
     "        }\n"
     "        // next\n"
     "        y();\n"
     "    }\n"
     "}\n"},
};

TEST(InsertedBraces, KeepTheCommentThatEndsTheBodysLineInside) {
  // The same shipped rule set serves every case of the table.
  const RuleLines rules = shippedRules();
  for (const LayoutCase& c : kCommentsInInsertedBraces) expectStableLayout(c, rules);
}

// Where no rule puts the made '}' on a line of its own, the comment stays
// behind it: inside, a line comment would hide the '}'.
TEST(InsertedBraces, LeaveTheCommentBehindABraceThatNoRuleMovesToANewLine) {
  // Traced: the braces are made without blanks, as "if (a){ x();}", and "// c" follows the '}' on
  // the same line. Indentation stays at two spaces, since no indenting rule is given.
  const LayoutCase c{"insertbraces alone",
                     "class A { void f() {\n"
                     "  if (a) x(); // c\n"
                     "  y();\n"
                     "} }\n",
                     "class A { void f() {\n"
                     "  if (a){ x();} // c\n"
                     "  y();\n"
                     "} }\n"};
  // Brace insertion is the only rule in force.
  expectStableLayout(c, {"--insertbraces"});
}

// The line end in front of the made '}' may come from the rule after the
// statement's ';' as well as from the '}''s own rule: the comment stays
// inside then too.
TEST(InsertedBraces, KeepTheCommentInsideWhereTheStatementsRuleEndsItsLine) {
  // Traced: "// c" follows "x();" inside the braces, the made '}' starts the next line at column
  // 0, and "y();" keeps its two-space indent.
  const LayoutCase c{"insertbraces and statlineterm",
                     "class A { void f() {\n"
                     "  if (a) x(); // c\n"
                     "  y();\n"
                     "} }\n",
                     "class A { void f() {\n"
                     "  if (a){ x(); // c\n"
                     "}\n"
                     "  y();\n"
                     "} }\n"};
  // Two option lines, the second carrying its value after '='.
  expectStableLayout(c, {"--insertbraces", "--statlineterm=1"});
}

}  // namespace
}  // namespace quirma::printer
