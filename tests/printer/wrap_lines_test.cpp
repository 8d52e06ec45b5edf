// Where wrapped lines go: the continuation depth of the arguments and array
// elements after a wrap, and the closing punctuation that a line's width
// counts.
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
    // The elements' lines begin after statement ends, which close every
    // continuation; after the '}' the list's depth holds again.
    {"an argument after a wrapped array initializer, in a list two steps deep",
     &kShipped,
     "outerCall(innerCallWithAVeryLongNameThatFillsTheLineAlmostxxxxxxxxxxxxxxxxxxxxxxxx(new String[] { \"alpha\", "
     "\"beta\", \"gamma\", \"delta\", \"epsilon\", \"zeta\", \"eta\", \"theta\", \"iota\" }, "
     "nextArgumentxxxxxxxxxxxxxxxxxx, lastArgumentOfTheInnerCallxxxxxxxxxxxxxxxxxxxxxxxx));\n",
     "        outerCall(\n"
     "                innerCallWithAVeryLongNameThatFillsTheLineAlmostxxxxxxxxxxxxxxxxxxxxxxxx(\n"
     "                        new String[] { \"alpha\", \"beta\", \"gamma\", \"delta\", \"epsilon\", \"zeta\", "
     "\"eta\",\n"
     "                            \"theta\", \"iota\" }, nextArgumentxxxxxxxxxxxxxxxxxx,\n"
     "                        lastArgumentOfTheInnerCallxxxxxxxxxxxxxxxxxxxxxxxx));\n"},
    // The lines of the body begin after statement ends, which close every
    // continuation: the depth the list had before the body holds no more, and
    // a wrap after it counts one step (the body and its '}' stand at the
    // depth of the line of its `new`).
    {"an argument on the '}' line of an anonymous class",
     &kOpenParenOnly,
     "callTheMethod(firstArgumentWithAName, new Runnable() {\n"
     "public void run() {\n"
     "}\n"
     "}, second(gammaGammaGammaGamma, deltaDelta));\n",
     "        callTheMethod(\n"
     "                firstArgumentWithAName, new Runnable() {\n"
     "                    public void run() {\n"
     "                    }\n"
     "                }, second(\n"
     "                gammaGammaGammaGamma, deltaDelta));\n"},
};

TEST(WrapLinesTest, FurtherArgumentsAndElementsGoBackToTheirListsDepth) { expectStatementsCases(kDepthCases); }

RuleLines withRule(RuleLines rules, const char* line) {
  rules.push_back(line);
  return rules;
}

// The operators of one chain, and the operands after them, stand at the
// chain's depth: the wraps inside an operand deepen only its own lines. Each
// row is printed twice.
const StatementsCase kChainCases[] = {
    {"the first operand wraps after its '('",
     &kShipped,
     "return \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxxxxxx\".equals(id) "
     "|| \"another-long-constant\".equals(id) || c.equals(id);\n",
     "        return \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxxxxxx\".equals(\n"
     "                id)\n"
     "                || \"another-long-constant\".equals(id)\n"
     "                || c.equals(id);\n"},
    {"a middle operand wraps after its '('",
     &kShipped,
     "return first || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxx\".equals(id) "
     "|| c.equals(id);\n",
     "        return first\n"
     "                || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxx\".equals(\n"
     "                        id)\n"
     "                || c.equals(id);\n"},
    {"the first operand is a parenthesised chain of another operator",
     &kShipped,
     "boolean b = (suffixLength == Constants.STANDALONE_FEATURE.length() "
     "&& featureId.endsWith(Constants.STANDALONE_FEATURE)) || other;\n",
     "        boolean b = (suffixLength == Constants.STANDALONE_FEATURE.length()\n"
     "                && featureId.endsWith(Constants.STANDALONE_FEATURE))\n"
     "                || other;\n"},
    {"an operator that does not chain, after a wrapped operand",
     &kShipped,
     "boolean d = (getTextTypeAndValue(input, length, k + 1) & getTextTypeAndValue(input, length, k + 2) "
     "& PUNCTUATION) != 0;\n",
     "        boolean d = (getTextTypeAndValue(input, length, k + 1)\n"
     "                & getTextTypeAndValue(input, length, k + 2) & PUNCTUATION)\n"
     "                != 0;\n"},
};

TEST(WrapLinesTest, TheOperandsOfAChainStandAtItsDepth) {
  for (const StatementsCase& c : kChainCases) {
    SCOPED_TRACE(c.what);
    expectLayoutTwice(inMethod(c.statements), inMethod(c.expected), *c.rules);
  }
}

// A second run joins the first run's breaks before operators and so takes the
// same wrap points again.
const RuleLines kJoinedBeforeOperators = withRule(kShipped, "--lineterminfixop=0");

// What follows a chain (the '?' and ':' of a conditional, a ')' on a line of
// its own) stands at the chain's depth, however deep the wraps inside the
// chain's last operand went. Each row is printed twice.
const StatementsCase kAfterChainCases[] = {
    {"the last operand is a chain of another operator",
     &kJoinedBeforeOperators,
     "return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa || (bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb "
     "&& cccccccccccccccccccccccccccccccccccccccc) ? xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx : yyyyyyyyyyyyyyyyyyyyyyy;\n",
     "        return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
     "                || (bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
     "                        && cccccccccccccccccccccccccccccccccccccccc)\n"
     "                ? xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "                : yyyyyyyyyyyyyyyyyyyyyyy;\n"},
    {"the last operand's call wraps after its '('",
     &kJoinedBeforeOperators,
     "return first || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxx\".equals(id) "
     "? x : y;\n",
     "        return first\n"
     "                || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxxxxxxxxx\".equals(\n"
     "                        id)\n"
     "                ? x\n"
     "                : y;\n"},
    {"the chain is the value before the ':'",
     &kJoinedBeforeOperators,
     "return up ? first || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxx\".equals(id) "
     ": other;\n",
     "        return up\n"
     "                ? first\n"
     "                        || \"a-constant-long-enough-to-fill-most-of-the-line-xxxxxxxxxxxxxxxxxx\".equals(\n"
     "                                id)\n"
     "                        : other;\n"},
    {"the ')' of an if condition",
     &kJoinedBeforeOperators,
     "if (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa || (bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb "
     "&& cccccccccccccccccccccccccccccccccccccccc)\n) {\nx();\n}\n",
     "        if (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
     "                || (bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
     "                        && cccccccccccccccccccccccccccccccccccccccc)\n"
     "                ) {\n"
     "            x();\n"
     "        }\n"},
    {"the ')' of a parenthesised chain, then a '?'",
     &kJoinedBeforeOperators,
     "return (wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww || ffffffffffffffffffffffffffffff(aaaaaaaaaaaaaaaaaaaaaaaa) "
     "&& ggggggggggggggggggggggggggggggg(x)\n) ? aaaaaaaaaaaaaa : bbbbbbbbbbbbbbbbb;\n",
     "        return (wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
     "                || ffffffffffffffffffffffffffffff(aaaaaaaaaaaaaaaaaaaaaaaa)\n"
     "                        && ggggggggggggggggggggggggggggggg(x)\n"
     "                )\n"
     "                ? aaaaaaaaaaaaaa\n"
     "                : bbbbbbbbbbbbbbbbb;\n"},
};

TEST(WrapLinesTest, WhatFollowsAChainStandsAtItsDepth) {
  for (const StatementsCase& c : kAfterChainCases) {
    SCOPED_TRACE(c.what);
    expectLayoutTwice(inMethod(c.statements), inMethod(c.expected), *c.rules);
  }
}

// The condition of a conditional is a part of its own: the wraps inside it
// deepen only its lines, and a wrapped '?' and ':' stand level with the
// operators of a chain that is the condition, wherever the chain wrapped.
// The shipped configuration keeps a break before an operator, so a second
// run finds these breaks in its input; each row is printed twice.
const StatementsCase kConditionAfterChainCases[] = {
    {"the chain wraps only before its last operator",
     &kShipped,
     "return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa || bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb || ccccccccccccccccccccccc "
     "? xxxxxxxxxx : yyyyyyyyyyy;\n",
     "        return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa || bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
     "                || ccccccccccccccccccccccc\n"
     "                ? xxxxxxxxxx\n"
     "                : yyyyyyyyyyy;\n"},
    {"the chain wraps at its only operator",
     &kShipped,
     "return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa || bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb "
     "? xxxxxxxxxxxxxxxxxxx : yyyyyyyyyyyyyyyyyyyyyyyyy;\n",
     "        return aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
     "                || bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
     "                ? xxxxxxxxxxxxxxxxxxx\n"
     "                : yyyyyyyyyyyyyyyyyyyyyyyyy;\n"},
    {"a call in the chain wraps at a comma",
     &kShipped,
     "return wwwwwwwwwwwwwwwwwwww || ffffffffffff(aaaaaaaaaaaaaaaaaaa, bbbbbbbbbbbbbbbbbbbbbbbb, "
     "cccccccccccccccccccccccc) ? ppppppppppppp : qqqqqqqqqqqqqq;\n",
     "        return wwwwwwwwwwwwwwwwwwww\n"
     "                || ffffffffffff(aaaaaaaaaaaaaaaaaaa, bbbbbbbbbbbbbbbbbbbbbbbb,\n"
     "                cccccccccccccccccccccccc)\n"
     "                ? ppppppppppppp\n"
     "                : qqqqqqqqqqqqqq;\n"},
    {"a parenthesised chain whose call wraps",
     &kShipped,
     "return (wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww || f(aaaaaaaaaaaaaaaaaaa, "
     "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb, ddddddddddd)) ? ppppppppppppp : qqqqqqqqqqqqqq;\n",
     "        return (wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
     "                || f(aaaaaaaaaaaaaaaaaaa, bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb,\n"
     "                ddddddddddd))\n"
     "                ? ppppppppppppp\n"
     "                : qqqqqqqqqqqqqq;\n"},
};

TEST(WrapLinesTest, AConditionsQuestionMarkStandsLevelWithItsChain) {
  for (const StatementsCase& c : kConditionAfterChainCases) {
    SCOPED_TRACE(c.what);
    expectLayoutTwice(inMethod(c.statements), inMethod(c.expected), *c.rules);
  }
}

// A second run finds the first run's breaks in its input and takes no wrap
// point, so every continued line gets one step: docs/layout.md shows this field.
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

const RuleLines kBlankBeforeSemicolon = withRule(kShipped, "--spacesemicolon=1");
const RuleLines kCloseParenOnItsOwnLine = withRule(kShipped, "--linetermcloseparen=1");

// The ',' after an element, the ')' of an argument list and the ';' of a
// statement count into the width of what they end, so that no line passes
// column 100 by them alone where a wrap point comes before them. Each row's
// punctuation stood at column 101 (102 for "));").
const StatementsCase kClosingCases[] = {
    {"the ',' after an argument",
     &kShipped,
     "call(first, second, third, fourth, fifth, sixth, seventh, eighth, ninth, tenth, exxxxxxxxxxx, x, y);\n",
     "        call(first, second, third, fourth, fifth, sixth, seventh, eighth, ninth, tenth,\n"
     "                exxxxxxxxxxx, x, y);\n"},
    {"the ';' after the ')' of the last argument",
     &kShipped,
     "return compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxxx);\n",
     "        return compute(firstArgument, secondArgument, thirdArgument, fourthArgument,\n"
     "                fifthxxxxxxxxx);\n"},
    {"the ')' of an inner call, the outer ')' and the ';'",
     &kShipped,
     "call(firstArgument, inner(secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxxxxxx));\n",
     "        call(firstArgument,\n"
     "                inner(secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxxxxxx));\n"},
    {"a ')' before an operator",
     &kShipped,
     "total = compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fxxxxxxxxxxxxx) + rest;\n",
     "        total = compute(firstArgument, secondArgument, thirdArgument, fourthArgument,\n"
     "                fxxxxxxxxxxxxx)\n"
     "                + rest;\n"},
    {"the ',' after a declarator",
     &kShipped,
     "int first = compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fixxxxxxx), second;\n",
     "        int first = compute(firstArgument, secondArgument, thirdArgument, fourthArgument,\n"
     "                fixxxxxxx), second;\n"},
    {"the blank that a rule puts before the ';'",
     &kBlankBeforeSemicolon,
     "return compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxx);\n",
     "        return compute(firstArgument, secondArgument, thirdArgument, fourthArgument,\n"
     "                fifthxxxxxxxx) ;\n"},
    // Nothing to count: the ')' begins a line of its own.
    {"a ')' that a rule puts on the next line",
     &kCloseParenOnItsOwnLine,
     "return compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxxx);\n",
     "        return compute(firstArgument, secondArgument, thirdArgument, fourthArgument, fifthxxxxxxxxx\n"
     "                );\n"},
    {"a line with no wrap point before its ';'",
     &kShipped,
     "someObject.someMethodWithAVeryLongName().anotherMethodWithAVeryLongName().thirdxxxxxxxxxxx();\n",
     "        someObject.someMethodWithAVeryLongName().anotherMethodWithAVeryLongName().thirdxxxxxxxxxxx();\n"},
};

TEST(WrapLinesTest, ClosingPunctuationCountsIntoTheWidthOfWhatItEnds) { expectStatementsCases(kClosingCases); }

}  // namespace
}  // namespace quirma::printer
