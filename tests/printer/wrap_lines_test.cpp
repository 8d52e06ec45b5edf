// Where wrapped lines go: the continuation depth of the arguments and array
// elements after a wrap.
#include <gtest/gtest.h>

#include <span>

#include "java_print.h"

namespace quirma::printer {
namespace {

// The statements of a method, printed under a set of rules.
struct StatementsCase {
  const char* what;
  const RuleLines* rules;
  const char* statements;
  const char* expected;
};

std::string inMethod(const std::string& statements) {
  return "class A {\n    void m() {\n" + statements + "    }\n}\n";
}

void expectStatementsCases(std::span<const StatementsCase> cases) {
  for (const StatementsCase& c : cases) {
    std::string error;
    std::string printed = printJava(inMethod(c.statements), *c.rules, &error);
    ASSERT_TRUE(error.empty()) << c.what << ": " << error;
    EXPECT_EQ(printed, inMethod(c.expected)) << c.what;
  }
}

const RuleLines kShipped = shippedRules();
// Calls wrap after '(' only, so that lists go on along a line.
const RuleLines kOpenParenOnly = {"--indent=4", "--continuationindent=8", "--wrap=40",
                                  "--wrapmethodcallopenparenlineterm"};

// Each argument, and each array element, starts at the depth its list had
// before the first of them, whatever the wraps inside an earlier one added.
const StatementsCase kDepthCases[] = {
    {"arguments after one that wrapped deeper",
     &kShipped,
     "init(up ? (strictModeEnabledForTheWholeRun ? AlphaValue : BetaValue) : (strictModeEnabledForTheWholeRun "
     "? GammaValue : DeltaValue), wrong, previous);\n",
     "        init(\n"
     "                up\n"
     "                        ? (strictModeEnabledForTheWholeRun ? AlphaValue : BetaValue)\n"
     "                        : (strictModeEnabledForTheWholeRun ? GammaValue : DeltaValue),\n"
     "                wrong,\n"
     "                previous);\n"},
    {"an argument that goes on along the line of the one before",
     &kOpenParenOnly,
     "call(first(alphaAlphaAlphaAlphaAlpha), second(gammaGammaGammaGamma));\n",
     "        call(\n"
     "                first(\n"
     "                        alphaAlphaAlphaAlphaAlpha), second(\n"
     "                        gammaGammaGammaGamma));\n"},
    {"array elements along a line",
     &kOpenParenOnly,
     "call(new Object[] { first(alphaAlphaAlphaAlphaAlpha), second(gammaGammaGammaGamma) });\n",
     "        call(\n"
     "                new Object[] { first(\n"
     "                            alphaAlphaAlphaAlphaAlpha), second(\n"
     "                            gammaGammaGammaGamma) });\n"},
    // The lines of the body begin after statement ends, which close every
    // continuation: the depth the list had before the body holds no more.
    {"an argument on the '}' line of an anonymous class",
     &kOpenParenOnly,
     "callTheMethod(firstArgumentWithAName, new Runnable() {\n"
     "public void run() {\n"
     "}\n"
     "}, second(gammaGammaGammaGamma, deltaDelta));\n",
     "        callTheMethod(\n"
     "                firstArgumentWithAName, new Runnable() {\n"
     "            public void run() {\n"
     "            }\n"
     "        }, second(\n"
     "                gammaGammaGammaGamma, deltaDelta));\n"},
};

TEST(WrapLinesTest, FurtherArgumentsAndElementsGoBackToTheirListsDepth) { expectStatementsCases(kDepthCases); }

// A second run finds the first run's breaks in its input and takes no wrap
// point, so every continued line gets one step: the README shows this field.
TEST(WrapLinesTest, ASecondRunGivesNestedWrappedLinesOneStep) {
  const std::string field =
      "    boolean b = check(text.startsWith(\"a string constant that is long enough to pass column 100 by far and "
      "more\"));\n";
  const std::string first =
      "    boolean b = check(\n"
      "            text.startsWith(\n"
      "                    \"a string constant that is long enough to pass column 100 by far and more\"));\n";
  const std::string second =
      "    boolean b = check(\n"
      "            text.startsWith(\n"
      "            \"a string constant that is long enough to pass column 100 by far and more\"));\n";
  std::string error;
  std::string once = printJava("class A {\n" + field + "}\n", kShipped, &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(once, "class A {\n" + first + "}\n");
  EXPECT_EQ(printJava(once, kShipped, &error), "class A {\n" + second + "}\n");
}

}  // namespace
}  // namespace quirma::printer
