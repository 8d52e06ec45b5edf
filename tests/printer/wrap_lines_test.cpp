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
  // Printed first in the same run, where set: what a file leaves behind must
  // not reach the next.
  const char* earlierInRun = nullptr;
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

// Each row printed twice: a second run over the first run's output changes
// nothing.
void expectStatementsCasesTwice(std::span<const StatementsCase> cases) {
  for (const StatementsCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.earlierInRun != nullptr) {
      std::string error;
      std::vector<std::string> printed =
          printJavaInOneRun({inMethod(c.earlierInRun), inMethod(c.statements)}, *c.rules, &error);
      ASSERT_TRUE(error.empty()) << error;
      EXPECT_EQ(printed[1], inMethod(c.expected));
    }
    expectLayoutTwice(inMethod(c.statements), inMethod(c.expected), *c.rules);
  }
}

const RuleLines kShipped = shippedRules();

// Where a second run finds the first run's breaks in its input and lays them
// out otherwise: `input` printed under the shipped configuration gives
// `first`, and that printed again gives `second`, which it returns.
std::string expectFirstThenSecondRun(const std::string& input, const std::string& first,
                                     const std::string& second) {
  std::string error;
  const std::string once = printJava(input, kShipped, &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(once, first);
  const std::string twice = printJava(once, kShipped, &error);
  EXPECT_EQ(twice, second);
  return twice;
}
// The same for a statement in a method, where a third run keeps the second's.
void expectSecondRunKeptByAThird(const std::string& statement, const std::string& first,
                                 const std::string& second) {
  const std::string twice =
      expectFirstThenSecondRun(inMethod(statement), inMethod(first), inMethod(second));
  std::string error;
  EXPECT_EQ(printJava(twice, kShipped, &error), twice);
}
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
    // Every operator that joins it to the rest begins a line, where "* ccc + b
    // * d) * c;" would fit; the '*' inside the later operand "b * d" does not.
    {"the operators after a parenthesised operand that wraps inside",
     &kShipped,
     "value = ((firstOperandThatIsQuiteLongIndeed + secondOperandThatIsAlsoRatherLong + thirdOperandHere) "
     "* ccc + b * d) * c;\n",
     "        value = ((firstOperandThatIsQuiteLongIndeed + secondOperandThatIsAlsoRatherLong\n"
     "                + thirdOperandHere)\n"
     "                * ccc\n"
     "                + b * d)\n"
     "                * c;\n"},
};

TEST(WrapLinesTest, TheOperandsOfAChainStandAtItsDepth) { expectStatementsCasesTwice(kChainCases); }

// A second run joins the first run's breaks before operators and so takes the
// same wrap points again.
const RuleLines kJoinedBeforeOperators = withRule(kShipped, "--lineterminfixop=0");

// What follows a chain (the '?' and ':' of a conditional, a ')' on a line of
// its own) stands at the chain's depth, however deep the wraps inside the
// chain's last operand went; a ':' stands level with its '?' however deep
// the wraps inside the value between them went. Each row is printed twice.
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
     "                : other;\n"},
    {"a conditional is the value before the ':'",
     &kJoinedBeforeOperators,
     "return up ? innerSelectorxxxxxxxxxxxxxxxxxxxxxxx ? aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa "
     ": bbbbbbbbbbbbbbbbbbbbbbbbbbbbb : cccccccccc;\n",
     "        return up\n"
     "                ? innerSelectorxxxxxxxxxxxxxxxxxxxxxxx\n"
     "                        ? aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
     "                        : bbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"
     "                : cccccccccc;\n"},
    {"the value before the ':' wraps in an argument",
     &kJoinedBeforeOperators,
     "return call(up ? aFirstAlternativeValueThatIsVeryLongIndeedxxxxxxxxxxxxxxxx "
     "|| theSecondAlternativeValueIsLongerxxxxxxxx : elseValue, next);\n",
     "        return call(\n"
     "                up\n"
     "                        ? aFirstAlternativeValueThatIsVeryLongIndeedxxxxxxxxxxxxxxxx\n"
     "                                || theSecondAlternativeValueIsLongerxxxxxxxx\n"
     "                        : elseValue,\n"
     "                next);\n"},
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

TEST(WrapLinesTest, WhatFollowsAChainStandsAtItsDepth) { expectStatementsCasesTwice(kAfterChainCases); }

// Under the shipped configuration a second run finds the breaks inside the
// value between '?' and ':' in its input and gives its lines one step; the
// ':' stands level with its '?' on the first run, the second and a third.
TEST(WrapLinesTest, AColonStandsLevelWithItsQuestionMarkOnEveryRun) {
  const std::string statement =
      "return selectorIsLongEnough ? aFirstAlternativeValueThatIsVeryLongIndeedxxxxxxxxxxxxxxxx "
      "|| theSecondAlternativeValueIsLonger : elseValue;\n";
  const std::string first =
      "        return selectorIsLongEnough\n"
      "                ? aFirstAlternativeValueThatIsVeryLongIndeedxxxxxxxxxxxxxxxx\n"
      "                        || theSecondAlternativeValueIsLonger\n"
      "                : elseValue;\n";
  const std::string second =
      "        return selectorIsLongEnough\n"
      "                ? aFirstAlternativeValueThatIsVeryLongIndeedxxxxxxxxxxxxxxxx\n"
      "                || theSecondAlternativeValueIsLonger\n"
      "                : elseValue;\n";
  expectSecondRunKeptByAThird(statement, first, second);
}

// A class body in a conditional ends statements, whose lines close every
// continuation, and its '}' ends one itself: the '?' or ':' after it still
// continues the conditional, level with the other, and does not stand at the
// statement's own depth as a new statement would. Each row is printed twice.
const StatementsCase kAfterClassBodyCases[] = {
    {"an anonymous class is the value before the ':'",
     &kShipped,
     "Runnable r = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx ? new Runnable() { public void "
     "run() { go(); } } : other;\n",
     "        Runnable r = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx\n"
     "                ? new Runnable() {\n"
     "                    public void run() {\n"
     "                        go();\n"
     "                    }\n"
     "                }\n"
     "                : other;\n"},
    {"anonymous classes before and after the ':'",
     &kShipped,
     "Runnable r = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx ? new Runnable() { public void "
     "run() { go(); } } : new Runnable() { public void run() { stop(); } };\n",
     "        Runnable r = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx\n"
     "                ? new Runnable() {\n"
     "                    public void run() {\n"
     "                        go();\n"
     "                    }\n"
     "                }\n"
     "                : new Runnable() {\n"
     "                    public void run() {\n"
     "                        stop();\n"
     "                    }\n"
     "                };\n"},
    {"a conditional before the ':' ends in an anonymous class",
     &kShipped,
     "Object o = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxx ? inner ? other : new Runnable() { "
     "public void run() { go(); } } : another;\n",
     "        Object o = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxx\n"
     "                ? inner ? other : new Runnable() {\n"
     "                    public void run() {\n"
     "                        go();\n"
     "                    }\n"
     "                }\n"
     "                : another;\n"},
    {"a class body of several members",
     &kShipped,
     "Comparator<String> c = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx ? new "
     "Comparator<String>() {\n"
     "private int calls;\n"
     "\n"
     "@Override\n"
     "public int compare(String a, String b) {\n"
     "calls++;\n"
     "for (String s : seen) { use(s); }\n"
     "return a.length() - b.length();\n"
     "}\n"
     "\n"
     "public String toString() { return \"c\" + calls; }\n"
     "} : Collections.<String>reverseOrder();\n",
     "        Comparator<String> c = selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxx\n"
     "                ? new Comparator<String>() {\n"
     "                    private int calls;\n"
     "\n"
     "                    @Override\n"
     "                    public int compare(String a, String b) {\n"
     "                        calls++;\n"
     "                        for (String s : seen) {\n"
     "                            use(s);\n"
     "                        }\n"
     "                        return a.length() - b.length();\n"
     "                    }\n"
     "\n"
     "                    public String toString() {\n"
     "                        return \"c\" + calls;\n"
     "                    }\n"
     "                }\n"
     "                : Collections.<String>reverseOrder();\n"},
    {"the condition ends in an anonymous class",
     &kShipped,
     "boolean b = first == new Object() { int x; } ? "
     "aLongValueThatTakesTheRestOfTheLineAndMorexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx : other;\n",
     "        boolean b = first == new Object() {\n"
     "            int x;\n"
     "        }\n"
     "                ? aLongValueThatTakesTheRestOfTheLineAndMorexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "                : other;\n"},
    // No wrap: the input's line end before the ':' stays, and the ':' begins a
    // continued line.
    {"the input puts the ':' on the line after the '}'",
     &kShipped,
     "Object p = up ? new Object() {\n}\n: other;\n",
     "        Object p = up ? new Object() {\n"
     "        }\n"
     "                : other;\n"},
};

TEST(WrapLinesTest, WhatFollowsAClassBodyInAConditionalContinuesIt) { expectStatementsCasesTwice(kAfterClassBodyCases); }

// In an argument a second run gives the conditional's lines one step, as for
// other nested wrapped lines; the ':' follows its '?' on every run.
TEST(WrapLinesTest, AColonAfterAClassBodyInAnArgumentStandsLevelWithItsQuestionMark) {
  const std::string statement =
      "register(selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ? new Runnable() { "
      "public void run() { go(); } } : other, third);\n";
  const std::string first =
      "        register(\n"
      "                selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
      "                        ? new Runnable() {\n"
      "                            public void run() {\n"
      "                                go();\n"
      "                            }\n"
      "                        }\n"
      "                        : other,\n"
      "                third);\n";
  const std::string second =
      "        register(\n"
      "                selectorIsLongEnoughToWrapTheWholeConditionalxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
      "                ? new Runnable() {\n"
      "                    public void run() {\n"
      "                        go();\n"
      "                    }\n"
      "                }\n"
      "                : other,\n"
      "                third);\n";
  expectSecondRunKeptByAThird(statement, first, second);
}

// A class body in an operand ends statements too: an operator after its '}'
// still continues the expression, where it would stand after any other
// operand, and does not begin a line at the statement's own depth. Each row is
// printed twice.
const StatementsCase kOperatorAfterClassBodyCases[] = {
    {"a '+' after an anonymous class",
     &kShipped,
     "String s = \"head\" + new Object() { public String toString() { return \"m\"; } } + \"a string long enough to "
     "cross the limit of the line xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\";\n",
     "        String s = \"head\" + new Object() {\n"
     "            public String toString() {\n"
     "                return \"m\";\n"
     "            }\n"
     "        }\n"
     "                + \"a string long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\";\n"},
    {"an '&&' of the chain the body is an operand of",
     &kShipped,
     "boolean c = first && new Object() { public boolean equals(Object o) { return true; } } && "
     "aConditionLongEnoughToCrossTheLimitOfTheLinexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\n",
     "        boolean c = first && new Object() {\n"
     "            public boolean equals(Object o) {\n"
     "                return true;\n"
     "            }\n"
     "        }\n"
     "                && aConditionLongEnoughToCrossTheLimitOfTheLinexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\n"},
    {"a '!=' whose left operand is the anonymous class",
     &kShipped,
     "boolean d = new Object() { int x; } != "
     "aValueLongEnoughToCrossTheLimitOfTheLinexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\n",
     "        boolean d = new Object() {\n"
     "            int x;\n"
     "        }\n"
     "                != aValueLongEnoughToCrossTheLimitOfTheLinexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;\n"},
    {"in an argument",
     &kShipped,
     "call(first, \"head\" + new Object() { int x; } + \"a string long enough to cross the limit of the line "
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\", other);\n",
     "        call(first,\n"
     "                \"head\" + new Object() {\n"
     "                    int x;\n"
     "                }\n"
     "                + \"a string long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\",\n"
     "                other);\n"},
    {"in a conditional's value before ':'",
     &kShipped,
     "Object o = up ? \"head\" + new Object() { int x; } + \"a string long enough to cross the limit of the line "
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" : other;\n",
     "        Object o = up\n"
     "                ? \"head\" + new Object() {\n"
     "                    int x;\n"
     "                }\n"
     "                + \"a string long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n"
     "                : other;\n"},
    // The body's lines are no wraps of the expression: the '+' stands where it
    // does after a call that fits, level with the '?'. (After a call whose
    // arguments wrap, the first '+' breaks too and both stand a step deeper.)
    {"in a conditional's value before ':', after a call",
     &kShipped,
     "Object o = up ? \"head\" + call(x) + \"a string long enough to cross the limit of the line "
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" : other;\n",
     "        Object o = up\n"
     "                ? \"head\" + call(x)\n"
     "                + \"a string long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n"
     "                : other;\n"},
    // The chain's first operator wrapped two steps in: the next stands level
    // with it, not one step in as after a statement end.
    {"level with the chain's operator before the body",
     &kShipped,
     "register(aFirstOperandLongEnoughToWrapTheArgumentxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx + new "
     "Object() { int x; } + \"a tail long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxx\");\n",
     "        register(\n"
     "                aFirstOperandLongEnoughToWrapTheArgumentxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
     "                        + new Object() {\n"
     "                            int x;\n"
     "                        }\n"
     "                        + \"a tail long enough to cross the limit of the line xxxxxxxxxxxxxxxxxxxxxx\");\n"},
    // No wrap: the input's line end before the '+' stays, and the '+' begins
    // a continued line.
    {"the input puts the '+' on the line after the '}'",
     &kShipped,
     "String s = \"head\" + new Object() {\n}\n+ tail;\n",
     "        String s = \"head\" + new Object() {\n"
     "        }\n"
     "                + tail;\n"},
    // 'instanceof' is no wrap point: the input's line end before it stays.
    {"the input puts 'instanceof' on the line after the '}'",
     &kShipped,
     "boolean b = new Object() {\n}\ninstanceof Runnable;\n",
     "        boolean b = new Object() {\n"
     "        }\n"
     "                instanceof Runnable;\n"},
};

TEST(WrapLinesTest, AnOperatorAfterAClassBodyContinuesTheExpression) {
  expectStatementsCasesTwice(kOperatorAfterClassBodyCases);
}

// What stands behind a class body's '}' on its line continues the expression
// from the depth the body began at: a call on the body wraps its arguments as
// a call on any other operand does. Only what begins the line after the '}',
// but for an operator, stands at the statement's depth. Each row is printed
// twice.
const StatementsCase kAfterClassBodyLineCases[] = {
    {"a call on the body, its argument after a wrap",
     &kShipped,
     "register(firstArgumentWithANamexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx, new "
     "Runnable() { public void run() { } }.m(anArgumentLongEnoughToWrapTheCallxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxx));\n",
     "        register(\n"
     "                firstArgumentWithANamexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,\n"
     "                new Runnable() {\n"
     "                    public void run() {\n"
     "                    }\n"
     "                }.m(\n"
     "                        anArgumentLongEnoughToWrapTheCallxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx));\n"},
    {"a ')' on the line after the '}'",
     &kShipped,
     "register(new Runnable() {\n}\n);\n",
     "        register(new Runnable() {\n"
     "        }\n"
     "        );\n"},
    {"a ',' on the line after the '}'",
     &kShipped,
     "register(new Runnable() {\n}\n, other);\n",
     "        register(new Runnable() {\n"
     "        }\n"
     "        , other);\n"},
    {"a ';' on the line after the '}'",
     &kShipped,
     "Runnable r = new Runnable() {\n}\n;\n",
     "        Runnable r = new Runnable() {\n"
     "        }\n"
     "        ;\n"},
    {"a '.' on the line after the '}'",
     &kShipped,
     "new Thread() {\n}\n.start();\n",
     "        new Thread() {\n"
     "        }\n"
     "        .start();\n"},
};

TEST(WrapLinesTest, BehindAClassBodyTheExpressionGoesOnAtItsDepth) {
  expectStatementsCasesTwice(kAfterClassBodyLineCases);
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

TEST(WrapLinesTest, AConditionsQuestionMarkStandsLevelWithItsChain) { expectStatementsCasesTwice(kConditionAfterChainCases); }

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
  expectFirstThenSecondRun("class A {\n" + field + "}\n", "class A {\n" + first + "}\n",
                           "class A {\n" + second + "}\n");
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
    // Not counted: what follows a for condition in its header. The condition
    // ends at column 100 and stays whole, its line at column 108; one column
    // more, and the condition itself wraps.
    {"the ';', the update and the ') {' after a for condition",
     &kShipped,
     "for (int j = end; j >= first && isInsideTheWindow(j, width) && !isMarkedAsRemoved(j) && more; j--) {\n}\n",
     "        for (int j = end; j >= first && isInsideTheWindow(j, width) && !isMarkedAsRemoved(j) && more; j--) {\n"
     "        }\n"},
    {"a for condition that crosses the limit itself",
     &kShipped,
     "for (int j = end; j >= first && isInsideTheWindow(j, width) && !isMarkedAsRemoved(j) && moreX; j--) {\n}\n",
     "        for (int j = end; j >= first && isInsideTheWindow(j, width) && !isMarkedAsRemoved(j)\n"
     "                && moreX; j--) {\n"
     "        }\n"},
};

TEST(WrapLinesTest, ClosingPunctuationCountsIntoTheWidthOfWhatItEnds) { expectStatementsCases(kClosingCases); }

// An initializer whose second line ends with its '}' at column 100; the
// input has a line end after that '}'.
const char kTwoLinesOfElements[] =
    R"(String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", )"
    R"("iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rhoxxxxxxxxxx" })" "\n"
    ";\n";
const char kTwoLinesOfElementsInAList[] =
    R"(Object[] pair = { new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", )"
    R"("iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rh" })" "\n"
    ", other };\n";

// Behind an array initializer's '}', a ',', ')' or ';' on its line counts
// into the width of the last element, and so do the '}' and its blank: the
// line breaks at an element's ',' before them rather than pass column 100.
// A '}' with nothing counted behind it does not count. Each row is printed
// twice; the first five lines stood at column 101 (102 for "});"), the others
// stay as they are.
const StatementsCase kAfterInitializerCases[] = {
    {"the ';' of a declaration",
     &kShipped,
     R"(String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zetaxxxxxx" };)" "\n",
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon",)" "\n"
     R"(            "zetaxxxxxx" };)" "\n"},
    {"the ')' of the last argument and the ';'",
     &kShipped,
     R"(g("x", new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxxx" });)" "\n",
     R"(        g("x",)" "\n"
     R"(                new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta",)" "\n"
     R"(                    "etaxxxxxxxx" });)" "\n"},
    {"the ',' after an element",
     &kShipped,
     R"(Object[] pair = { new String[] { "alpha", "beta", "gamma", "delta", "epsilonxxxxxxxxxxxxx" }, other };)" "\n",
     R"(        Object[] pair = { new String[] { "alpha", "beta", "gamma", "delta",)" "\n"
     R"(                "epsilonxxxxxxxxxxxxx" },)" "\n"
     R"(            other };)" "\n"},
    {"a trailing comma, the '}' and the ';'",
     &kShipped,
     R"(String[] names = { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxxxxxx", };)" "\n",
     R"(        String[] names = { "alpha", "beta", "gamma", "delta", "epsilon", "zeta",)" "\n"
     R"(            "etaxxxxxxxxxxx", };)" "\n"},
    {"an inner initializer's '}', then the outer '}' and the ';'",
     &kShipped,
     R"(int[][] table = { { 1, 2 }, { "alpha", "beta", "gamma", "delta", "epsilon", "zetaxxxxxx" } };)" "\n",
     R"(        int[][] table = { { 1, 2 },)" "\n"
     R"(            { "alpha", "beta", "gamma", "delta", "epsilon", "zetaxxxxxx" } };)" "\n"},
    // Nothing counted behind the '}': it stays at column 101.
    {"a '}' before a ':' that wraps",
     &kShipped,
     R"(Object o = flagIsOn ? new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxx" })"
     R"( : null;)" "\n",
     R"(        Object o = flagIsOn)" "\n"
     R"(                ? new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxx" })" "\n"
     R"(                : null;)" "\n"},
    // A '}' that begins a line of the input stays there: neither it nor what
    // follows counts.
    {"a table's last '}' on a line of its own",
     &kShipped,
     "return Arrays.asList(new Object[][] {\n"
     R"({ "alpha", "beta" },)" "\n"
     R"({ "delta", "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "thetaxxxxxxx" })" "\n"
     "});\n",
     "        return Arrays.asList(new Object[][] {\n"
     R"(            { "alpha", "beta" },)" "\n"
     R"(            { "delta", "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "thetaxxxxxxx" })" "\n"
     "        });\n"},
    {"a trailing comma, then the '}' on a line of its own",
     &kShipped,
     "register(new String[] {\n"
     R"("alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iotaxxxxxxxxxxx",)" "\n"
     "});\n",
     "        register(new String[] {\n"
     R"(            "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iotaxxxxxxxxxxx",)" "\n"
     "        });\n"},
    {"an inner '}' and a ')', then the outer '}' on a line of its own",
     &kShipped,
     "register(new Object[] {\n"
     R"(f(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxxxx" }))" "\n"
     "});\n",
     "        register(new Object[] {\n"
     R"(            f(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "etaxxxxxxxxx" }))" "\n"
     "        });\n"},
    // A trailing comma in front of such a '}' stands on the line and counts:
    // the last element's line, or the inner '}' and the comma, would end at
    // column 101.
    {"a trailing comma, then the '}' at the start of the next line",
     &kShipped,
     "String[] names = {\n"
     R"("alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iotaxxxxxxxxxxxx",)" "\n"
     "};\n",
     "        String[] names = {\n"
     R"(            "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",)" "\n"
     R"(            "iotaxxxxxxxxxxxx",)" "\n"
     "        };\n"},
    {"a trailing comma behind an inner '}', then the outer '}' at the start of the next line",
     &kShipped,
     "String[][] table = {\n"
     R"({ "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "thetaxxxxxxxxxxxxxxxx" },)" "\n"
     "};\n",
     "        String[][] table = {\n"
     R"(            { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(                "thetaxxxxxxxxxxxxxxxx" },)" "\n"
     "        };\n"},
    // A line end that the input has after the '}' stays: what follows it on
    // the next line does not count, the '}' does. These lines, whose '}'
    // stands at column 100, were wrapped.
    {"a line end after the '}', then the ';'",
     &kShipped,
     R"(String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "DEL", "Exx" })" "\n"
     ";\n",
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "DEL", "Exx" })" "\n"
     "                ;\n"},
    // The '}' counts: at column 101 it takes the last element onto the next
    // line.
    {"a line end after a '}' that would stand at column 101, then the ';'",
     &kShipped,
     R"(String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "DEL", "Exxx" })" "\n"
     ";\n",
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "DEL",)" "\n"
     R"(            "Exxx" })" "\n"
     "                ;\n"},
    {"a line end after the '}', then the ')' and the ';'",
     &kShipped,
     R"(register(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "the" })" "\n"
     ");\n",
     R"(        register(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "the" })" "\n"
     "                );\n"},
    {"a line end after the '}' of a wrapped initializer, then the ';'",
     &kShipped,
     kTwoLinesOfElements,
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(            "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rhoxxxxxxxxxx" })" "\n"
     "                ;\n"},
    {"a line end after the '}' of a wrapped initializer, then a ','",
     &kShipped,
     kTwoLinesOfElementsInAList,
     R"(        Object[] pair = { new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta",)" "\n"
     R"(                "eta", "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rh" })" "\n"
     "                    ,\n"
     "            other };\n"},
    // Where the file before had a line end after its last initializer's '}'
    // at the same place, this one's "});" still counts: it would end at
    // column 102.
    {"a second file like the first, but with a blank after the '}'",
     &kShipped,
     R"(register(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "the" } );)" "\n",
     "        register(\n"
     R"(                new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(                    "the" });)" "\n",
     R"(register(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "the" })" "\n"
     ");\n"},
};

// Where a rule joins the lines after an initializer's '}', what follows it
// comes onto its line and counts. A rule that joins the '}' to the line
// before leaves the input's line end after it, and what follows stays off.
const RuleLines kJoinedAfterBrace = withRule(kShipped, "--arrayinitclosebracelineterm=0");
const RuleLines kJoinedBeforeSeparator = withRule(kShipped, "--linetermsep=0");
const RuleLines kJoinedBeforeListComma = withRule(kShipped, "--linetermcomma=0");
const RuleLines kJoinedBeforeCloseParen = withRule(kShipped, "--linetermcloseparen=0");
const RuleLines kJoinedBeforeBrace = withRule(kShipped, "--arrayinitlinetermclosebrace=0");
const StatementsCase kJoinedAfterInitializerCases[] = {
    {"a rule joins the '}' and the ';'",
     &kJoinedAfterBrace,
     kTwoLinesOfElements,
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(            "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",)" "\n"
     R"(            "rhoxxxxxxxxxx" };)" "\n"},
    {"a rule joins the lines before the ';'",
     &kJoinedBeforeSeparator,
     kTwoLinesOfElements,
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(            "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",)" "\n"
     R"(            "rhoxxxxxxxxxx" };)" "\n"},
    {"a rule joins the lines before a list's ','",
     &kJoinedBeforeListComma,
     kTwoLinesOfElementsInAList,
     R"(        Object[] pair = { new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta",)" "\n"
     R"(                "eta", "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",)" "\n"
     R"(                "rh" },)" "\n"
     "            other };\n"},
    {"a rule joins the lines before the ')'",
     &kJoinedBeforeCloseParen,
     R"(register(new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "the" })" "\n"
     ");\n",
     "        register(\n"
     R"(                new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(                    "the" });)" "\n"},
    {"a rule joins the lines after the else value's '}' and the ')'",
     &kJoinedBeforeCloseParen,
     R"(register(up ? other : new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta" })" "\n"
     ");\n",
     "        register(\n"
     R"(                up ? other : new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta" });)" "\n"},
    {"a rule joins the '}' to the line before, and the input's line end after it stays",
     &kJoinedBeforeBrace,
     kTwoLinesOfElements,
     R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
     R"(            "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rhoxxxxxxxxxx" })" "\n"
     "                ;\n"},
    {"a rule joins an inner '}' and the outer '}'",
     &kJoinedBeforeBrace,
     R"(String[][] table = { { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", )"
     R"("kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rhoxxxxxxxxxxxxx" })" "\n"
     "};\n",
     R"(        String[][] table = { { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",)" "\n"
     R"(                "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",)" "\n"
     R"(                "rhoxxxxxxxxxxxxx" } };)" "\n"},
};


// Where a rule puts the '}', or what follows it, on the next line, nothing
// behind the last element counts: its line, the third, ends at column 99.
const char kThreeLinesOfElements[] =
    R"(String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", )"
    R"("iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", )"
    R"("chi", "psi", "omega", "alpha2", "beta2", "gamma2xxxxxxxxxxxx" };)" "\n";
const char kThreeLinesOfElementsWrapped[] =
    R"(        String[] names = new String[] { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",)" "\n"
    R"(            "theta", "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma",)" "\n"
    R"(            "tau", "upsilon", "phi", "chi", "psi", "omega", "alpha2", "beta2", "gamma2xxxxxxxxxxxx")";
const RuleLines kBraceOnItsOwnLine = withRule(kShipped, "--arrayinitlinetermclosebrace=1");
const RuleLines kLineEndAfterBrace = withRule(kShipped, "--arrayinitclosebracelineterm=1");
struct BraceLineCase {
  const char* what;
  const RuleLines* rules;
  const char* ending;  // what the output has after the third line's last element
};
const BraceLineCase kBraceLineCases[] = {
    {"a rule puts the '}' on the next line", &kBraceOnItsOwnLine, "\n        };\n"},
    {"a rule puts what follows the '}' on the next line", &kLineEndAfterBrace, " }\n                ;\n"},
};

TEST(WrapLinesTest, WhatFollowsAnInitializersBraceCountsIntoTheWidth) {
  expectStatementsCasesTwice(kAfterInitializerCases);
  expectStatementsCasesTwice(kJoinedAfterInitializerCases);
  for (const BraceLineCase& c : kBraceLineCases) {
    SCOPED_TRACE(c.what);
    expectLayoutTwice(inMethod(kThreeLinesOfElements), inMethod(kThreeLinesOfElementsWrapped + std::string(c.ending)),
                      *c.rules);
  }
}

}  // namespace
}  // namespace quirma::printer
