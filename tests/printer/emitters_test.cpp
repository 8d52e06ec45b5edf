/*
 * Tests the printer's emitters one at a time. Each test picks its rules with useRules, then print
 * feeds a short snippet, token by token, to a callback that either calls the emitter being tested
 * or falls back to plainEmit, and the text written is compared. Rules are gathered per gap between
 * two tokens and only settled when the gap is written. The last three tests call wrapPoint and the
 * indentation operations directly and check printerState and the action slots instead of text.
 */
#include <string>

#include "printer_fixture.h"

namespace quirma::printer {
namespace {

namespace rule = layoutrules::rule;

// Builds the token's text from its pointer and length, so the callbacks can compare tokens with
// string literals.
std::string textOf(const SnippetToken& t) { return std::string(t.text, t.length); }

// In one gap the rules meet: of each kind the last switched-on rule applied
// wins, so a PRE rule of the coming token beats a POST rule of the last one.
TEST_F(PrinterTest, PreRulesOverridePostRulesOfTheSameGap) {
  // Routes '(', ',' and ')' to their emitters; the ')' carries methodspacecloseparen as its own
  // rule, so it sets the blank in the gap in front of it.
  auto emit = [](int i, const SnippetToken& t) {
    std::string s = textOf(t);
    if (s == "(") {
      emitOpenParen(separatorAt(t), false, -1);
    } else if (s == ",") {
      emitComma(separatorAt(t));
    } else if (s == ")") {
      emitCloseParen(separatorAt(t), rule::methodspacecloseparen);
    } else {
      plainEmit(i, t);
    }
  };
  // With commaspace alone the comma's rule decides the gap: the three blanks of "(a,   )" become
  // one.
  useRules({{rule::commaspace, "1"}});
  EXPECT_EQ(print("(a,   )", emit), "(a, )");
  // Adding methodspacecloseparen 0 puts a PRE rule into the same gap, and it beats the comma's
  // POST rule, giving "(a,)".
  useRules({{rule::commaspace, "1"}, {rule::methodspacecloseparen, "0"}});
  EXPECT_EQ(print("(a,   )", emit), "(a,)");
}

// A lock keeps the rule it was taken for against every later one of its
// kind until the gap is written.
TEST_F(PrinterTest, LocksKeepARuleAgainstLaterOnes) {
  // Returns a callback whose '}' gets post2 as its fourth BraceRules field, so both cases below
  // differ only in which line-end rule the brace brings.
  auto closeThenSemicolon = [](int post2) {
    return [post2](int i, const SnippetToken& t) {
      if (textOf(t) == "}") {
        setPositionOffset(t.offset);
        emitCloseBrace(BraceRules{-1, -1, -1, post2, false, 0});
      } else if (textOf(t) == ";") {
        emitSemicolon(separatorAt(t), false, -1);
      } else {
        plainEmit(i, t);
      }
    };
  };
  // Both brace rules are 1, and linetermsep 0 asks for no line end in front of the ';'.
  useRules({{rule::lineterm, "2"}, {rule::arrayinitclosebracelineterm, "1"}, {rule::closebracelineterm, "1"},
            {rule::linetermsep, "0"}});
  // Given arrayinitclosebracelineterm, the brace's line end survives the ';' rule.
  EXPECT_EQ(print("};", closeThenSemicolon(rule::arrayinitclosebracelineterm)), "}\n;");
  // Given closebracelineterm, the ';' rule wins and no line end is written.
  EXPECT_EQ(print("};", closeThenSemicolon(rule::closebracelineterm)), "};");

  // Between the brackets of a dimension only openbracketspaceclosebracket
  // speaks.
  auto dim = [](int i, const SnippetToken& t) {
    if (textOf(t) == "[") {
      // The ']' is the next token in the snippet's array; emitDim writes both brackets, so the ']'
      // is skipped below.
      const SnippetToken& close = *(&t + 1);
      emitDim(tree::newDim(nullptr, separatorAt(t), separatorAt(close)));
    } else if (textOf(t) != "]") {
      plainEmit(i, t);
    }
  };
  useRules({{rule::openbracketspaceclosebracket, "0"}});
  // With the rule at 0 the blank between the brackets goes.
  EXPECT_EQ(print("a[ ]", dim), "a[]");
  // With no rules the blank from the input stays.
  useRules({});
  EXPECT_EQ(print("a[ ]", dim), "a[ ]");
}

TEST_F(PrinterTest, EmittersApplyTheirOwnRules) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{{rule::keywordspace, "1"}}, "return   x", "return x"},
      {{{rule::spacedot, "0"}, {rule::dotspace, "0"}}, "a . b", "a.b"},
      {{{rule::spaceinfixop, "1"}, {rule::infixopspace, "1"}}, "a+b", "a + b"},
      {{{rule::spacecolon, "0"}, {rule::colonspace, "2"}}, "l :x", "l:  x"},
      {{{rule::spacesemicolon, "0"}, {rule::semicolonspace, "1"}}, "a ;b", "a; b"},
      {{{rule::openbracespace, "0"}}, "{ x", "{x"},
      // '[' stands for a '{' whose first post rule is its own: only that
      // rule speaks after it.
      {{{rule::openbracespace, "0"}, {rule::arrayinitopenbracespace, "2"}}, "[ x", "{  x"},
      {{{rule::prefixopspace, "1"}}, "!x", "! x"},
      {{{rule::spacepostfixop, "1"}}, "x++", "x ++"},
  };
  auto emit = [](int i, const SnippetToken& t) {
    std::string s = textOf(t);
    setPositionOffset(t.offset);
    if (s == "return") {
      emitKeyword("return");
    } else if (s == ".") {
      emitDot();
    } else if (s == "+") {
      emitInfixOperator("+", false, false);
    } else if (s == ":") {
      emitColon();
    } else if (s == ";") {
      emitSemicolon(separatorAt(t), false, -1);
    } else if (s == "{") {
      emitOpenBrace(BraceRules{-1, -1, -1, -1, false, 0});
    } else if (s == "[") {
      // A '[' token is written as a '{' whose third field is arrayinitopenbracespace, so only that
      // rule sets the blanks after it: "[ x" becomes "{  x" even though openbracespace is 0.
      emitOpenBrace(BraceRules{-1, -1, rule::arrayinitopenbracespace, -1, false, 0});
    } else if (s == "!") {
      emitPrefixOperator("!");
    } else if (s == "++") {
      emitPostfixOperator("++");
    } else {
      plainEmit(i, t);
    }
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, emit), c.expected) << c.input;
  }
}

TEST_F(PrinterTest, SeparatorsEndStatementsExceptInForHeaders) {
  useRules({});
  const char* input = "a; b, c: d;";
  // One entry for each separator in the input, in order: ';', ',', ':', ';'.
  bool ended[4] = {};
  int k = 0;
  print(input, [&](int i, const SnippetToken& t) {
    std::string s = textOf(t);
    // Only the first ';' is given forstatlineterm, as a for header's ';' would be, and it is the
    // only one expected not to end the statement.
    if (s == ";" && k == 0) {
      emitSemicolon(separatorAt(t), false, rule::forstatlineterm);
    } else if (s == ";") {
      emitSemicolon(separatorAt(t), false, -1);
    } else if (s == ",") {
      emitDeclaratorComma(separatorAt(t), false);
    } else if (s == ":") {
      setPositionOffset(t.offset);
      emitColon();
    } else {
      plainEmit(i, t);
      // Other tokens return here, so k counts only separators.
      return;
    }
    ended[k++] = printerState.statementEnded;
  });
  // With no rules set, the output must be the input, unchanged.
  EXPECT_EQ(captured(), input);
  EXPECT_FALSE(ended[0]);
  EXPECT_TRUE(ended[1]);
  EXPECT_TRUE(ended[2]);
  EXPECT_TRUE(ended[3]);
}

TEST_F(PrinterTest, AssignmentOperatorsAreWrittenFromTheirKinds) {
  useRules({});
  tree::Node* ops[] = {tree::newAssignOperator(nullptr, nullptr), tree::newLeftShiftAssignOperator(nullptr),
                       tree::newUnsignedRightShiftAssignOperator(nullptr), tree::newOrAssignOperator(nullptr)};
  std::string out = print("x = a <<= b >>>= c |= d", [&](int i, const SnippetToken& t) {
    setPositionOffset(t.offset);
    // Operands sit at the even indices 0 to 8; the operators are at 1, 3, 5 and 7.
    if (i % 2 == 0) {
      emitText(t.text, t.length);
    } else if (i == 1) {
      // Only the plain '=' takes its separator from the token before it is emitted.
      tree::as<tree::AssignOperator>(ops[0])->equals = separatorAt(t);
      emitAssignmentOperator(ops[0]);
    } else {
      // i / 2 maps index 3 to ops[1] (<<=), 5 to ops[2] (>>>=) and 7 to ops[3] (|=).
      emitAssignmentOperator(ops[i / 2]);
    }
  });
  EXPECT_EQ(out, "x = a <<= b >>>= c |= d");
}

// A rule that asks for no blank must not join two tokens into other tokens:
// one blank stays there. Tokens that stood together stay together.
TEST_F(PrinterTest, TokensAreNotJoinedIntoOtherTokens) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{{rule::prefixopspace, "0"}}, "- -x", "- -x"},
      {{{rule::prefixopspace, "0"}}, "- - x", "- -x"},
      {{{rule::spaceinfixop, "0"}, {rule::infixopspace, "0"}}, "a + +b", "a+ +b"},
      {{{rule::spaceinfixop, "0"}, {rule::infixopspace, "0"}}, "a - b", "a-b"},
      {{{rule::infixopspace, "0"}}, "a / /*c*/ b", "a / /*c*/ b"},
      {{{rule::infixopspace, "0"}}, "a / /*c*/b", "a / /*c*/b"},
      {{{rule::infixopspace, "0"}}, "a / //c\nb", "a / //c\nb"},
      {{{rule::spacedot, "0"}}, "return x", "return x"},
      {{{rule::spacedot, "0"}, {rule::statlineterm, "0"}}, "case\n1", "case 1"},
      {{{rule::spacedot, "0"}}, "return\t\"s\"", "return\"s\""},
  };
  auto emit = [](int i, const SnippetToken& t) {
    std::string s = textOf(t);
    setPositionOffset(t.offset);
    // A '+' or '-' is a prefix operator when it is the first token or follows another '+' or '-';
    // in "a + +b" only the second '+' qualifies.
    bool prefix = (s == "-" || s == "+") && (i == 0 || textOf(*(&t - 1)) == "-" || textOf(*(&t - 1)) == "+");
    if (prefix) {
      emitPrefixOperator(s.c_str());
    } else if (s == "+" || s == "-" || s == "/") {
      emitInfixOperator(s.c_str(), false, false);
    } else if (s == "return" || s == "case") {
      emitKeyword(s.c_str());
      // After the keyword, keywordspace 1 is set, then spacedot and statlineterm are applied, so
      // later rules asking for no blank or no line end meet the keyword's gap. "return x" keeps
      // its blank, "case\n1" becomes "case 1", and "return\t\"s\"" may close up.
      layoutrules::setRuleValue(rule::keywordspace, "1");
      applyRule(rule::spacedot);  // any HOR rule with 0 applied later
      applyRule(rule::statlineterm);
    } else {
      plainEmit(i, t);
    }
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, emit), c.expected) << c.input;
  }

  // The two '>' of one ">>" closer stood together and stay together.
  useRules({{rule::commaspace, "0"}});
  // The ">>" token is written as two '>' with commaspace 0 applied between them; the pair stood
  // together in the input, so no blank appears between them.
  EXPECT_EQ(print("a>> b", [](int i, const SnippetToken& t) {
              setPositionOffset(t.offset);
              if (textOf(t) == ">>") {
                emitGreater();
                applyRule(rule::commaspace);
                emitGreater();
              } else {
                emitText(t.text, t.length);
              }
            }),
            "a>> b");
}

TEST_F(PrinterTest, WrapPointsWrapOnlyWhenAskedAndCountContinuations) {
  useRules({{rule::wrapinfixoplineterm, "1"}});
  printerState.maxColumn = 30;
  printerState.continuationCount = 0;
  // When the first argument is false, nothing wraps: maxColumn stays 30 and no POST vertical
  // action is set.
  EXPECT_FALSE(wrapPoint(false, false, rule::wrapinfixoplineterm));
  EXPECT_EQ(printerState.maxColumn, 30);
  EXPECT_EQ(layoutrules::actionSlot(layoutrules::POST, layoutrules::VERT).set, 0);
  // A wrap sets a line end as the POST vertical action, resets maxColumn to 0 and counts one
  // continuation.
  EXPECT_TRUE(wrapPoint(true, false, rule::wrapinfixoplineterm));
  EXPECT_EQ(printerState.maxColumn, 0);
  EXPECT_EQ(printerState.continuationCount, 1);
  EXPECT_EQ(layoutrules::actionSlot(layoutrules::POST, layoutrules::VERT).value, 1);
  // With the second argument true the wrap still happens, but the continuation count stays 1.
  EXPECT_TRUE(wrapPoint(true, true, rule::wrapinfixoplineterm));
  EXPECT_EQ(printerState.continuationCount, 1);
  // wraplineterminfixop is not switched on, so the call does not wrap.
  EXPECT_FALSE(wrapPoint(true, false, rule::wraplineterminfixop));
  // Clears the action slots that the wraps above set.
  layoutrules::resetActions();
}

TEST_F(PrinterTest, IndentationOperationsMoveTheLevel) {
  useRules({{rule::indent, "3"}, {rule::indentcase, "2"}, {rule::indentbraces, "1"}});
  printerState.indentLevel = 0;
  indentMore();
  // One level of indent 3 requires 3 columns.
  EXPECT_EQ(printerState.indentRequired, 3);
  indentBy(2);
  caseIndent();
  braceIndent();
  // 1 + 2, plus indentcase 2, plus indentbraces 1, gives level 6, and 6 × 3 = 18 columns.
  EXPECT_EQ(printerState.indentLevel, 6);
  EXPECT_EQ(printerState.indentRequired, 18);
  printerState.dedentPending = false;
  // Each indentLess lowers the level by one; only the true argument leaves a dedent pending.
  indentLess(false);
  EXPECT_FALSE(printerState.dedentPending);
  indentLess(true);
  EXPECT_TRUE(printerState.dedentPending);
  unindentBy(0);
  caseUnindent();
  braceUnindent();
  // From 4, unindentBy(0) changes nothing, caseUnindent subtracts 2 and braceUnindent 1, leaving
  // level 1.
  EXPECT_EQ(printerState.indentLevel, 1);
  // setIndentRequired changes only the column count, not the level.
  setIndentRequired(0);
  EXPECT_EQ(printerState.indentRequired, 0);
  EXPECT_EQ(printerState.indentLevel, 1);
  unindentBy(1);
  EXPECT_EQ(printerState.indentRequired, 0);

  // Without indentcase and indentbraces their operations do nothing.
  useRules({{rule::indent, "3"}});
  printerState.indentLevel = 0;
  caseIndent();
  braceIndent();
  EXPECT_EQ(printerState.indentLevel, 0);
}

}  // namespace
}  // namespace quirma::printer
