// Blocks under the shipped configuration: where a block that stands alone
// (a statement of a block, an instance initializer) begins its line. Each case
// is printed twice: the output printed again must not change.
#include <gtest/gtest.h>

#include <string>

#include "java_print.h"

namespace quirma::printer {
namespace {

struct LayoutCase {
  const char* what;
  const char* input;
  const char* expected;
};

void expectStableLayout(const LayoutCase& c, const RuleLines& rules) {
  SCOPED_TRACE(c.what);
  std::string error;
  const std::string printed = printJava(c.input, rules, &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(printed, c.expected);
  EXPECT_EQ(printJava(printed, rules, &error), printed) << "printed again, the output changes";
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

TEST(StandAloneBlocks, KeepTheLineEndBeforeTheirBrace) {
  const RuleLines rules = shippedRules();
  for (const LayoutCase& c : kStandAloneBlocks) expectStableLayout(c, rules);
}

// The rule alone: it joins the '{' of a heading, never a block that stands
// alone on its own line, whatever the other rules.
TEST(StandAloneBlocks, AreNotJoinedByTheBraceRuleAlone) {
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
  expectStableLayout(c, {"--blocklinetermopenbrace=0"});
}

}  // namespace
}  // namespace quirma::printer
