// Comments in gaps under the shipped configuration: the blanks in front of a
// comment, the blank lines in front of a block comment, and the blanks around
// a comment between '}' and else, catch or finally. Each case is printed
// twice: the second run must change nothing.
#include <gtest/gtest.h>

#include <string>

#include "java_print.h"

namespace quirma::printer {
namespace {

struct LayoutCase {
  const char* input;     // the body of a method, or a whole unit (see wrap)
  const char* expected;  // null: the input itself
};

// The input as the body of `void f()` in `class A`, both laid out as the
// shipped configuration lays them out.
std::string inMethod(const std::string& body) {
  return "class A {\n    void f() {\n" + body + "    }\n}\n";
}

void expectLayouts(const LayoutCase* cases, int count, bool wrapInMethod,
                   const RuleLines& rules = shippedRules()) {
  for (int k = 0; k < count; ++k) {
    const LayoutCase& c = cases[k];
    std::string input = wrapInMethod ? inMethod(c.input) : c.input;
    std::string expected = c.expected == nullptr ? input : wrapInMethod ? inMethod(c.expected) : c.expected;
    expectLayoutTwice(input, expected, rules);
  }
}

// A rule that keeps no blank in front of the coming token ('.', ',', ')',
// ';') does not close a comment up on the token before it; nor does the rule
// of an empty pair of braces where the comment ends the line. No blank is
// added where the input had none, and a rule of the token before still
// speaks for the blank right after it when the comment stands in mid-line.
TEST(CommentGapsTest, ACommentIsNotGluedToTheTokenBeforeIt) {
  const LayoutCase cases[] = {
      {"        c.a() // x\n            .b();\n", "        c.a() // x\n                .b();\n"},
      {"        g(1 /* one */, 2);\n        g(1/* one */, 2);\n", nullptr},
      {"        h(\"x\"   // why\n        );\n", "        h(\"x\" // why\n                );\n"},
      {"        x = y\t/* tab */;\n", "        x = y /* tab */;\n"},
      {"        try {\n        } catch (E e) { // ignore\n        }\n", nullptr},
      {"        try {\n        } catch (E e) { /* none */ }\n",
       "        try {\n        } catch (E e) { /* none */\n        }\n"},
      {"        g( // first\n                a);\n", nullptr},
      {"        g( /* c */ a);\n", "        g(/* c */ a);\n"},
  };
  expectLayouts(cases, static_cast<int>(std::size(cases)), true);
}


// `blanklinescomment` puts a blank line in front of a block comment that
// begins a line after code, but not inside a group of comments, nor on the
// line right after an opening '{' or a label; blank lines of the input stay.
TEST(CommentGapsTest, NoBlankLineIsForcedInsideACommentGroupNorAfterAnOpeningLine) {
  const LayoutCase cases[] = {
      // A block comment under a line comment, and a box of one-line comments.
      {"// licence\n/* ------- */\n/* credits */\n/* ------- */\npackage p;\n", nullptr},
      // Right after the '{' of a class, a method, a block, an array initializer.
      {"class A {\n    /* class */\n    int[] a = {\n        /* first */ 1, 2 };\n\n"
       "    void f() {\n        /* method */\n        if (a) {\n            /* block */\n"
       "            g();\n        }\n    }\n}\n",
       nullptr},
      // Right after a case, default or statement label.
      {"class A {\n    void f(int k) {\n        switch (k) {\n            case 1:\n"
       "                /* one */\n                g();\n            default:\n"
       "                /* other */\n                h();\n        }\n        outer:\n"
       "        /* loop */\n        for (;;) {\n        }\n    }\n}\n",
       nullptr},
      // After code the blank line is still made, also where the code's line
      // ends in a comment; a blank line of the input stays.
      {"class A {\n\n    /* kept */\n    int x;\n    /** doc */\n    /* b */\n    int y; // y\n"
       "    /* after code */\n    int z;\n}\n",
       "class A {\n\n    /* kept */\n    int x;\n\n    /** doc */\n    /* b */\n    int y; // y\n\n"
       "    /* after code */\n    int z;\n}\n"},
  };
  expectLayouts(cases, static_cast<int>(std::size(cases)), false);
}

// Nor inside an expression, a header or a list, whose lines belong together:
// inside '(' ')', '[' ']' or an array initializer's braces, or on a line
// after one that ends in ',', an operator, '?' or ':'. A class body inside
// an argument list holds members, which get the blank line as elsewhere.
TEST(CommentGapsTest, NoBlankLineIsPutInsideAnExpression) {
  const LayoutCase cases[] = {
      {"        if (incremental && ready\n                /* || stopped */) {\n        }\n", nullptr},
      {"        for (int i = 0;\n                /* to the end */ i < n; i++) {\n        }\n", nullptr},
      {"        g(a,\n                /* b */ b);\n", nullptr},
      {"        y = x[i\n                /* the next */ + 1];\n", nullptr},
      {"        x = a +\n                /* plus */ b;\n", nullptr},
      {"        y = a ?\n                /* yes */ b :\n                /* no */ c;\n", nullptr},
      {"        assert a :\n                /* why */ \"a\";\n", nullptr},
      // Blank lines of the input stay.
      {"        g(a,\n\n                /* after a blank line */ b);\n", nullptr},
      {"        g(new Runnable() {\n            int x;\n            /* run */\n            public void run() {\n"
       "            }\n        });\n",
       "        g(new Runnable() {\n            int x;\n\n            /* run */\n            public void run() {\n"
       "            }\n        });\n"},
  };
  expectLayouts(cases, static_cast<int>(std::size(cases)), true);

  const LayoutCase units[] = {
      // Every row of a commented table.
      {"class A {\n    static final int[] T = {\n        /* 0 */ 1,\n        /* 1 */ 2,\n        /* 2 */ 3 };\n}\n",
       nullptr},
      {"class A {\n    static final String[] NAMES = {\n        \"a\",\n        \"b\"\n        /* , \"c\" */\n    };\n}\n",
       nullptr},
      {"class A {\n    void f(int a,\n            /* the second */ int b) {\n    }\n}\n", nullptr},
      // An enum constant stands as a member does: the comma after the one
      // before it ends no list line.
      {"enum E {\n    A,\n    /** b */\n    B,\n    /* c */\n    C(1,\n            /* d */ 2),\n    /* e */\n    ;\n}\n",
       "enum E {\n    A,\n\n    /** b */\n    B,\n\n    /* c */\n    C(1,\n            /* d */ 2),\n\n    /* e */\n    ;\n}\n"},
      // After the enum, the ',' between two declarators is a list's again.
      {"enum E {\n    A, B\n}\n\nclass A {\n    int a,\n            /* c */ b;\n}\n", nullptr},
  };
  expectLayouts(units, static_cast<int>(std::size(units)), false);

  // With two blank lines before a block comment: a label's ':' heads what
  // follows, and the rule counts the lines from it; a conditional's ':' is
  // no label, and the blank line of the input is all there is.
  RuleLines twoBlankLines = shippedRules();
  twoBlankLines.push_back("--blanklinescomment=2");
  const LayoutCase colons[] = {
      {"        x = a ? b :\n\n                /* no */ c;\n", nullptr},
      {"        switch (k) {\n            case 1:\n\n                /* one */\n                g();\n        }\n",
       "        switch (k) {\n            case 1:\n\n\n                /* one */\n                g();\n        }\n"},
  };
  expectLayouts(colons, static_cast<int>(std::size(colons)), true, twoBlankLines);
}

// A block comment between '}' and else, catch or finally gets the keyword's
// blank in front of it and the keyword gets its own after it, as a line
// comment there has its blank in front and the keyword its blank on the next
// line.
TEST(CommentGapsTest, ABlockCommentBeforeElseCatchOrFinallyHasABlankOnEachSide) {
  const LayoutCase cases[] = {
      {"        if (a) {\n        }/* d */else {\n        }\n",
       "        if (a) {\n        } /* d */ else {\n        }\n"},
      {"        if (a) {\n        } /* d */else if (b) {\n        }   /* e */   else {\n        }\n",
       "        if (a) {\n        } /* d */ else if (b) {\n        } /* e */ else {\n        }\n"},
      {"        try {\n        }/*a*//*b*/catch (E e) {\n        }/* c */\n        finally {\n        }\n",
       "        try {\n        } /*a*/ /*b*/ catch (E e) {\n        } /* c */ finally {\n        }\n"},
      // A line comment keeps its line end, and a comment on a line of its own
      // its line.
      {"        if (a) {\n        }// d\n        else {\n        }\n",
       "        if (a) {\n        } // d\n        else {\n        }\n"},
      {"        try {\n        }\n\n        /* e */\n        finally {\n        }\n", nullptr},
  };
  expectLayouts(cases, static_cast<int>(std::size(cases)), true);
}

// A line comment on a line of its own whose "//" stands in the input in the
// column of a line comment behind code on the line directly above continues
// it: it stays under that comment where the code's line moves it, and so do
// further lines of the run. Columns count a tab up to the next multiple of
// tablen (4 unless set), in the input and the output. Other line comments
// take the indentation of the code after them, as before.
TEST(CommentGapsTest, ALineCommentThatContinuesOneBehindCodeStaysUnderIt) {
  const LayoutCase cases[] = {
      // Re-indented and re-spaced: under the comment as written; three lines.
      {"      init();   // set up the parts that the\n                // run needs later,\n"
       "                // and more\n      run();\n",
       "        init(); // set up the parts that the\n                // run needs later,\n"
       "                // and more\n        run();\n"},
      // In front of a closing brace.
      {"        if (a) {\n            b(); // three\n                 // before the brace\n        }\n", nullptr},
      // One column off, or under a comment on a line of its own: at the code.
      {"      run(); // one\n              // not under it\n      a();\n",
       "        run(); // one\n        // not under it\n        a();\n"},
      {"        // first\n            // second\n        a();\n", "        // first\n        // second\n        a();\n"},
      // Tabs: before the comment, in front of the further line, and one
      // that the output keeps (no rule sets the blanks after '{'), which
      // counts on its line only.
      {"\t\tinit();\t// a\n\t\t\t\t// b\n\t\tif (x) {\t// c\n\t\t\t\t\t// d\n\t\t\ty(); // e\n"
       "\t\t\t     // f\n\t\t}\n",
       "        init(); // a\n                // b\n        if (x) {\t// c\n                    // d\n"
       "            y(); // e\n                 // f\n        }\n"},
  };
  expectLayouts(cases, static_cast<int>(std::size(cases)), true);

  // Where a rule puts a blank line between them, the line comment is one of
  // its own.
  const LayoutCase apart[] = {
      {"class A {\n    void f() {\n    } // end of f\n      // and more\n    void g() {\n    }\n}\n",
       "class A {\n    void f() {\n    } // end of f\n\n    // and more\n    void g() {\n    }\n}\n"},
  };
  expectLayouts(apart, static_cast<int>(std::size(apart)), false);

  // With indenttab the blanks in front of a further line are tabs first.
  RuleLines tabs = shippedRules();
  tabs.push_back("--indenttab=1");
  const LayoutCase tabbed[] = {
      {"class A {\n\tvoid f() {\n\t\tinit();\t// a\n\t\t\t\t// b\n\t\tif (x) {\t// c\n\t\t\t\t\t// d\n"
       "\t\t\ty();\n\t\t}\n\t}\n}\n",
       "class A {\n\tvoid f() {\n\t\tinit(); // a\n\t\t\t\t// b\n\t\tif (x) {\t// c\n\t\t\t\t\t// d\n"
       "\t\t\ty();\n\t\t}\n\t}\n}\n"},
  };
  expectLayouts(tabbed, static_cast<int>(std::size(tabbed)), false, tabs);
}

}  // namespace
}  // namespace quirma::printer
