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

void expectLayouts(const LayoutCase* cases, int count, bool wrapInMethod) {
  const RuleLines rules = shippedRules();
  for (int k = 0; k < count; ++k) {
    const LayoutCase& c = cases[k];
    std::string input = wrapInMethod ? inMethod(c.input) : c.input;
    std::string expected = c.expected == nullptr ? input : wrapInMethod ? inMethod(c.expected) : c.expected;
    std::string error;
    std::string once = printJava(input, rules, &error);
    ASSERT_EQ(error, "") << input;
    EXPECT_EQ(once, expected) << "input:\n" << input;
    EXPECT_EQ(printJava(once, rules, &error), once) << "printed again:\n" << once;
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

}  // namespace
}  // namespace quirma::printer
