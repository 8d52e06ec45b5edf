// Stop sets of the level-0 (noassert) expression states and of the statement
// pieces around them: the tokens each state adds to the set it received, at
// its entry check, at its matchToken and at its calls. Families of states
// that share their rows are written once, with what each member adds.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "parser/generator/stopsets.h"
#include "tests/parser/automata.h"

namespace quirma::parser::gen {
namespace {

using testing::actualSet;
using testing::findState;
using testing::Kernel;
using testing::tokenList;

// One expected stop set. The state is looked up by its kernel, and `via` together with `step`
// picks which of that state's sets is compared with `tokens`. `tokens` is a blank-separated word
// list read by readTokenList. An empty list is how the rows here say that a step adds nothing.
struct Row {
  std::string what;
  Kernel kernel;    // the state's kernel items (this level's numbers)
  std::string via;  // "entry", "match", or the symbol of a transition
  int step;         // the step of the transition (-1: the last)
  std::string tokens;
};

// `list` without the blank-separated words of `out` (groups are not
// expanded: write the tokens that may be taken out one by one).
std::string without(const std::string& list, const std::string& out) {
  // The words to drop go into a set first, so each word of `list` needs one lookup. Words of `out`
  // that do not occur in `list` are ignored.
  std::set<std::string> drop;
  std::istringstream outWords(out);
  for (std::string w; outWords >> w;) drop.insert(w);
  std::string result;
  // Kept words keep their order and any repeats. For example, without("EXPRESSION Cpsym {",
  // "Cpsym") gives "EXPRESSION {", and dropping every word gives "".
  std::istringstream words(list);
  for (std::string w; words >> w;) {
    // A blank goes in only before the second and later kept words, so the result never starts or
    // ends with a blank.
    if (drop.count(w) == 0) result += (result.empty() ? "" : " ") + w;
  }
  return result;
}

// Checks every row against the generator's sets for level 0.
void checkRows(const std::vector<Row>& rows) {
  // If testing::level(0) yields null, the ASSERT returns from checkRows before any row is looked
  // at.
  const testing::Level* l = testing::level(0);
  ASSERT_NE(l, nullptr);
  const Grammar& g = l->grammar;
  const Automaton& a = l->automaton;
  // The stop sets are computed once per call for the whole level-0 automaton. The override errors
  // they collect must be empty for any checkRows call to pass, whatever its rows.
  StopSets sets = computeStopSets(a);
  EXPECT_TRUE(sets.overrideErrors.empty());
  for (const Row& c : rows) {
    // Every failure below is tagged with the row's label and via, so rows that share a kernel can
    // be told apart. The step is not part of the tag.
    SCOPED_TRACE(c.what + " via " + c.via);
    TokenBits expected, actual;
    std::string error;
    // If readTokenList rejects a row's list, the ASSERT ends checkRows at once and reports the
    // reader's error; the rows after it go unchecked.
    ASSERT_TRUE(readTokenList(g, c.tokens, expected, error)) << error;
    // The comparison runs only when actualSet returns true for this kernel, via and step. When it
    // returns false, this row's sets are not compared here.
    if (actualSet(a, sets, c.kernel, c.via, c.step, actual)) {
      // Both sides are rendered by tokenList over the same grammar, so a mismatch prints as two
      // token lists.
      EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
    }
  }
}

// The row sets of the states that read a complete expression, loosest
// operand first: each adds the operators of the next tighter level.
#define RC "EXPRESSION || ? :"
// Each macro is the previous one with the next tighter operator group appended by string-literal
// concatenation. So RU expands to "EXPRESSION || ? : && | ^ & == != < > <= >= instanceof << >> >>>
// * / %".
#define RI RC " &&"
#define RX RI " |"
#define RA RX " ^"
#define RE RA " &"
#define RS RE " == !="
#define RM RS " < > <= >= instanceof << >> >>>"
#define RU RM " * / %"
// These are the twelve assignment operators, with Eqsym standing for `=`. Rows drop them with
// without(…, ASSIGN), which removes them word by word.
#define ASSIGN "Eqsym *= /= %= += -= <<= >>= >>>= &= ^= |="
// RP is RU plus the assignment operators, `.`, the brackets Obsym and Cbsym, Cpsym and `{`. It and
// ASSIGN stay defined for the rest of the file, where many later rows are built from them.
#define RP RU " " ASSIGN " . Obsym Cbsym Cpsym {"
// RN does not build on RC. It holds only EXPRESSION and the assignment operators, and is the set
// the table gives to Name, FieldAccess and ArrayAccess.
#define RN "EXPRESSION " ASSIGN
// The closers of an operand.
#define CLOSERS ": } Cbsym Casym Cpsym Snsym"

// One member of a family. Its label and kernel are copied into every generated row, and joined
// puts its context in front of each table row set. A member's own rows take their sets exactly as
// written.
struct Member {
  const char* what;
  Kernel kernel;
  std::string context;  // added to every row set
};

// The rows of a state that reads a complete expression, each with its row
// set (the member's context is added to each).
struct ExpressionRow {
  const char* via;
  int step;
  // One of the RC to RP macros. An empty set leaves only the member's context in the generated
  // row.
  const char* rowSet;
};
// There are twenty-nine rows. Step 1 appears only for `void` and `super`, and the `void` step-1
// set adds `class` to RP. Vias such as "entry" or "Expression" are not in the table and reach a
// member only through its own rows.
const ExpressionRow kExpressionRows[] = {
    {"ConditionalAndExpression", 0, RC},
    {"InclusiveOrExpression", 0, RI},
    {"ExclusiveOrExpression", 0, RX},
    {"AndExpression", 0, RA},
    {"EqualityExpression", 0, RE},
    {"ShiftExpression", 0, RS},
    {"MultiplicativeExpression", 0, RM},
    {"AdditiveExpression", 0, RM},
    {"!", 0, RU},
    {"~", 0, RU},
    {"-", 0, RU},
    {"+", 0, RU},
    {"--", 0, RU},
    {"++", 0, RU},
    {"Primary", 0, RU},
    {"PostfixExpression", 0, RU},
    {"new", 0, RP},
    {"void", 0, RP},
    {"void", 1, RP " class"},
    {"super", 0, RP},
    {"super", 1, RP},
    {"PrimitiveType", 0, RP},
    {"OpenParen", 0, RP},
    {"PrimaryNoNewArray", 0, RP},
    {"Name", 0, RN},
    {"FieldAccess", 0, RN},
    {"ArrayAccess", 0, RN},
    {"ConditionalOrExpression", 0, ""},
    {"LeftHandSide", 0, ""},
};

// Joins two lists with one blank and leaves the blank out when either side is empty. For example,
// joined("Cpsym {", RC) is "Cpsym { EXPRESSION || ? :", and joined("", "") is "".
std::string joined(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + " " + b;
}

// Rows for every member, except the (member, via, step) that `replaced`
// names: those come from the member's own rows.
void addExpressionRows(std::vector<Row>& rows, const Member& m,
                       const std::vector<Row>& own) {
  // A table row is suppressed when any own row has the same via and step. The match ignores the
  // own row's label and kernel.
  for (const ExpressionRow& r : kExpressionRows) {
    bool replaced = false;
    for (const Row& o : own) {
      replaced = replaced || (o.via == r.via && o.step == r.step);
    }
    if (replaced) continue;
    // For the "if condition" member, the InclusiveOrExpression row gets T_IF followed by RI. The
    // ConditionalOrExpression row gets T_IF alone, because its table set is empty.
    rows.push_back({m.what, m.kernel, r.via, r.step, joined(m.context, r.rowSet)});
  }
  // The own rows go after the generated ones and do not get the context. This includes own rows
  // whose via has no table entry, such as "entry" or "Expression".
  for (const Row& o : own) rows.push_back(o);
}

// This is the context of the if condition. PRIMITIVES and LITERALS are group words passed to
// readTokenList as they stand; without cannot drop their members one by one.
#define T_IF                                                               \
  "new try throw return continue break for do while switch else if this "  \
  "void synchronized super PRIMITIVES null true false -- ++ { Opsym Cpsym " \
  "Snsym Identifiersym LITERALS"

// Each addExpressionRows call gives a member the table's twenty-nine rows, minus the ones it
// replaces, plus its own. All members are then checked by the one checkRows call at the end.
TEST(ParserStopSetsNoAssertTest, StatesThatReadACompleteExpression) {
  std::vector<Row> rows;
  // All kernels use level-0 numbers, as Row requires. kIf and kNameIndex list two items each; the
  // rest list one.
  const Kernel kIf = {{322, 2}, {323, 2}}, kWhile = {{332, 2}},
               kSwitch = {{325, 2}}, kSynchronized = {{357, 2}},
               kNameIndex = {{417, 2}, {99, 1}}, kPrimaryIndex = {{418, 2}},
               kThen = {{476, 2}}, kAssigned = {{479, 2}},
               kCall = {{409, 2}};
  // Conditions of statements: the expression is followed by `)` and a
  // body, which the state after the expression reads.
  addExpressionRows(rows, {"if condition", kIf, T_IF},
                    {{"if condition", kIf, "entry", 0, "EXPRESSION"},
                     {"if condition", kIf, "Expression", 0, ""}});
  // The while member's context is T_IF without `else`. Unlike the if member, it gives no own entry
  // row, so no entry set is checked for it.
  std::string whileContext = without(T_IF, "else");
  addExpressionRows(rows, {"while condition", kWhile, whileContext},
                    {{"while condition", kWhile, "Expression", 0, ""}});
  // switch and synchronized share the context "Cpsym {". Each replaces only the step-0
  // "Expression" row, which it expects to add nothing.
  addExpressionRows(rows, {"switch selector", kSwitch, "Cpsym {"},
                    {{"switch selector", kSwitch, "Expression", 0, ""}});
  addExpressionRows(rows, {"synchronized lock", kSynchronized, "Cpsym {"},
                    {{"synchronized lock", kSynchronized, "Expression", 0, ""}});
  // Array indexes: what follows an array access follows the whole index,
  // but an assignment operator cannot follow the left side, and the
  // primary before `[` is not followed by a further `[`.
  for (const auto& [what, kernel] :
       {std::pair<const char*, Kernel>{"name index", kNameIndex},
        std::pair<const char*, Kernel>{"primary index", kPrimaryIndex}}) {
    // Both index members take RP as their context. Their own rows get no context, so those sets
    // are written out in full: RP without the assignment operators after LeftHandSide, RP without
    // Obsym after PrimaryNoNewArray, and plain RP after Expression.
    addExpressionRows(
        rows, {what, kernel, RP},
        {{what, kernel, "LeftHandSide", 0, without(RP, ASSIGN)},
         {what, kernel, "PrimaryNoNewArray", 0, without(RP, "Obsym")},
         {what, kernel, "Expression", 0, RP}});
  }
  // The entry rows are pushed outside the loop because they differ: the name index also expects
  // Cbsym at entry, and the primary index does not.
  rows.push_back({"name index", kNameIndex, "entry", 0, "EXPRESSION Cbsym"});
  rows.push_back({"primary index", kPrimaryIndex, "entry", 0, "EXPRESSION"});
  // The middle operand of a conditional: `:` follows it.
  addExpressionRows(
      rows, {"conditional then part", kThen, ""},
      {{"conditional then part", kThen, "Name", 0, RN " :"},
       {"conditional then part", kThen, "FieldAccess", 0, RN " :"},
       {"conditional then part", kThen, "ArrayAccess", 0, RN " :"},
       {"conditional then part", kThen, "LeftHandSide", 0,
        "! ~ - + -- ++ Opsym : new Identifiersym"},
       {"conditional then part", kThen, "Expression", 0, ":"},
       {"conditional then part", kThen, "Expression", 1, ""}});
  // The assigned value stops at AssignmentExpression.
  addExpressionRows(rows, {"assigned value", kAssigned, ""},
                    {{"assigned value", kAssigned, "entry", 0, "EXPRESSION"}});
  // The arguments of a call on a name: `,` continues the list.
  std::string callContext = RP " Casym";
  // The call-arguments member's LeftHandSide set is computed from callContext, so it stays
  // consistent if the context changes. Its two list rows expect the whole context.
  addExpressionRows(
      rows, {"call arguments", kCall, callContext},
      {{"call arguments", kCall, "LeftHandSide", 0,
        without(callContext, ASSIGN)},
       {"call arguments", kCall, "ArgumentList", 0, callContext},
       {"call arguments", kCall, "ArgumentListOpt", 0, callContext},
       {"call arguments", kCall, "entry", 0, "EXPRESSION Cpsym"}});
  // Every member of this test shares this one call, so the stop sets are computed once for the
  // test.
  checkRows(rows);
}

// Three families: continuations after a complete operand of each binary level, the operand after a
// prefix operator, and the state after `(`. Each family is a table or list that loops expand into
// rows.
TEST(ParserStopSetsNoAssertTest, OperatorsUnaryOperandsAndParentheses) {
  std::vector<Row> rows;
  // After a complete operand of a level: its own operators, the operators
  // of the looser levels and the closers; the calls add nothing.
  struct Continuation {
    const char* what;
    Kernel kernel;
    // Each blank-separated word becomes its own row, with the operator as via and an empty set.
    const char* operators;  // shifted here
    // The full expected entry set, written out rather than derived from the looser rows.
    const char* entry;
  };
  // The table runs from loosest to tightest. Each entry set is that row's own operators put in
  // front of the previous row's entry: the && row's "&& || ? " plus CLOSERS extends the || row's
  // "|| ? ". The postfix row shifts nothing and expects FOLLOWERS.
  const Continuation kContinuations[] = {
      {"|| continuation", {{475, 1}, {476, 1}, {474, 1}}, "|| ?",
       "|| ? " CLOSERS},
      {"&& continuation", {{473, 1}, {472, 1}}, "&&", "&& || ? " CLOSERS},
      {"| continuation", {{471, 1}, {470, 1}}, "|", "| && || ? " CLOSERS},
      {"^ continuation", {{469, 1}, {468, 1}}, "^", "^ | && || ? " CLOSERS},
      {"& continuation", {{467, 1}, {466, 1}}, "&", "& ^ | && || ? " CLOSERS},
      {"equality continuation", {{465, 1}, {463, 1}, {464, 1}}, "== !=",
       "== != & ^ | && || ? " CLOSERS},
      {"shift or relational continuation",
       {{456, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}, {453, 1},
        {454, 1}, {455, 1}},
       "< > <= >= instanceof << >> >>>",
       "< > <= >= instanceof << >> >>> == != & ^ | && || ? " CLOSERS},
      {"additive continuation", {{451, 1}, {449, 1}, {450, 1}}, "+ -",
       "+ - < > <= >= instanceof << >> >>> == != & ^ | && || ? " CLOSERS},
      {"multiplicative continuation", {{448, 1}, {445, 1}, {446, 1}, {447, 1}},
       "* / %",
       "* / % + - < > <= >= instanceof << >> >>> == != & ^ | && || ? " CLOSERS},
      {"postfix continuation", {{433, 1}, {424, 1}, {425, 1}}, "",
       "FOLLOWERS"},
  };
  // Each continuation gives one entry row plus one row per operator word. The postfix continuation
  // has an empty operator string, so the stream reads no word and only its entry row is pushed.
  for (const Continuation& c : kContinuations) {
    rows.push_back({c.what, c.kernel, "entry", 0, c.entry});
    std::istringstream operators(c.operators);
    for (std::string op; operators >> op;) {
      rows.push_back({c.what, c.kernel, op, 0, ""});
    }
  }
  // After a prefix operator: the operand's calls add what can follow a
  // primary (for the primary phrases) or `++` `--` (after a name or a
  // primary), and nothing for a further prefix operator.
#define AFTER_PREFIX "EXPRESSION Cpsym . < Obsym Cbsym {"
  // The six prefix-operator operand states have identical rows, so one list of label and kernel
  // pairs feeds a single loop.
  const std::pair<const char*, Kernel> kPrefixes[] = {
      {"operand of ++", {{431, 1}}}, {"operand of --", {{432, 1}}},
      {"operand of +", {{428, 1}}},  {"operand of -", {{429, 1}}},
      {"operand of ~", {{434, 1}}},  {"operand of !", {{435, 1}}},
  };
  // For each prefix state: the entry expects EXPRESSION; a further prefix operator or
  // PostfixExpression adds nothing; Primary and Name add `++ --`; each primary-phrase start adds
  // AFTER_PREFIX. For `void` at step 1, `class` is added as well.
  for (const auto& [what, kernel] : kPrefixes) {
    rows.push_back({what, kernel, "entry", 0, "EXPRESSION"});
    for (const char* op : {"!", "~", "-", "+", "--", "++", "PostfixExpression"}) {
      rows.push_back({what, kernel, op, 0, ""});
    }
    for (const char* via : {"Primary", "Name"}) {
      rows.push_back({what, kernel, via, 0, "++ --"});
    }
    for (const char* via : {"new", "PrimitiveType", "OpenParen",
                            "PrimaryNoNewArray"}) {
      rows.push_back({what, kernel, via, 0, AFTER_PREFIX});
    }
    rows.push_back({what, kernel, "void", 0, AFTER_PREFIX});
    rows.push_back({what, kernel, "void", 1, AFTER_PREFIX " class"});
    rows.push_back({what, kernel, "super", 0, AFTER_PREFIX});
    rows.push_back({what, kernel, "super", 1, AFTER_PREFIX});
  }
#undef AFTER_PREFIX
  // After `(` in an expression: every call adds the whole row set of a
  // primary, the left side of an assignment without the assignment
  // operators.
  const Kernel kParenthesis = {{373, 1}, {437, 1}, {438, 1},
                               {439, 1}, {440, 1}, {441, 1}};
  // The parenthesis kernel has six items. Its entry expects only EXPRESSION, and every call in the
  // list below expects the whole of RP.
  rows.push_back({"parenthesis", kParenthesis, "entry", 0, "EXPRESSION"});
  for (const char* via :
       {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray", "Name",
        "Primary", "PostfixExpression", "!", "-", "++", "FieldAccess",
        "MultiplicativeExpression", "ShiftExpression", "EqualityExpression",
        "ConditionalAndExpression", "ConditionalOrExpression", "Expression"}) {
    rows.push_back({"parenthesis", kParenthesis, via, 0, RP});
  }
  // `void` at step 1 adds `class` to RP, as in the table. `super` is checked only at step 1.
  rows.push_back({"parenthesis", kParenthesis, "void", 0, RP});
  rows.push_back({"parenthesis", kParenthesis, "void", 1, RP " class"});
  rows.push_back({"parenthesis", kParenthesis, "super", 1, RP});
  // As in the index members, the assignment operators are taken out of RP for the LeftHandSide
  // call.
  rows.push_back(
      {"parenthesis", kParenthesis, "LeftHandSide", 0, without(RP, ASSIGN)});
  checkRows(rows);
}

// p is the set that follows a primary-phrase start in the `||` operand, and u is the set for names
// and primaries. Every operand state below builds its sets by taking words out of these two.
TEST(ParserStopSetsNoAssertTest, RightOperandsOfBinaryOperators) {
  // The sets of the operand of `||`; the other operands leave out the
  // operators of their own and the looser levels.
  const std::string p =
      "instanceof new this void super PRIMITIVES null true false && | ^ != == "
      ">= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym Opsym Cpsym "
      "Identifiersym LITERALS";
  // u spells out the eight primitive type words where p writes PRIMITIVES. That lets kPrims remove
  // them with without, which leaves group words whole.
  const std::string u =
      "instanceof new boolean byte short int long char float double && | ^ "
      "!= == >= <= << % / ! ~ - + -- ++ * & >>> >> > < Opsym Identifiersym";
  // m is u without `* / %`. It is the set of the multiplicative and additive rows of the `||`
  // operand.
  const std::string m = without(u, "% / *");
  const std::string sh = "new && | ^ != == ! ~ - + -- ++ & Opsym Identifiersym";
  // Each set drops one more operator group from sh. The last one, i, comes out as "new && ! ~ - +
  // -- ++ Opsym Identifiersym".
  const std::string q = without(sh, "!= =="), a = without(q, "&"),
                    x = without(a, "^"), i = without(x, "|");
  // The rows of the operand's goto part from the tightest level up, each
  // with its set.
  const std::vector<std::pair<std::string, const std::string*>> levels = {
      {"MultiplicativeExpression", &m}, {"AdditiveExpression", &m},
      {"ShiftExpression", &sh},         {"EqualityExpression", &q},
      {"AndExpression", &a},            {"ExclusiveOrExpression", &x},
      {"InclusiveOrExpression", &i},
  };
  // One right-operand state. `rows` takes that many entries from the front of `levels`: the `||`
  // operand, with 7, gets all of them, and the `+` operand, with 0, gets none.
  struct Operand {
    const char* what;
    Kernel kernel;
    int rows;         // how many of `levels` the state has below its own
    const char* out;  // taken out of every set
    // This applies to the nine name-like vias and to the first two level rows only, the ones whose
    // sets come from m.
    const char* outOfNameSets;  // also out of the sets of names and primaries
    // If non-empty, this is pushed as one more row expecting the empty set. It is empty for `==`
    // and `!=`, which get no such row.
    const char* completion;     // the goto that completes the operand, or ""
  };
  // kRelational and kShift differ only by `<< >> >>>`. kPrims is `<` followed by the eight
  // primitive words that u spells out.
  const char* kRelational = "&& | ^ & == != instanceof > >= <=";
  const char* kShift = "&& | ^ & == != instanceof > >= <= << >> >>>";
  const char* kPrims = "< boolean byte short int long char float double";
  const Operand kOperands[] = {
      {"operand of ||", {{474, 2}}, 7, "", "", "ConditionalAndExpression"},
      {"operand of &&", {{472, 2}}, 6, "&&", "", "InclusiveOrExpression"},
      {"operand of |", {{470, 2}}, 5, "&& |", "", "ExclusiveOrExpression"},
      {"operand of ^", {{468, 2}}, 4, "&& | ^", "", "AndExpression"},
      {"operand of &", {{466, 2}}, 3, "&& | ^ &", "", "EqualityExpression"},
      {"operand of ==", {{463, 2}}, 3, "&& | ^ & == !=", "", ""},
      {"operand of !=", {{464, 2}}, 3, "&& | ^ & == !=", "", ""},
      {"operand of <", {{457, 2}}, 2, kRelational, kPrims, "ShiftExpression"},
      {"operand of >", {{458, 2}}, 2, kRelational, kPrims, "ShiftExpression"},
      {"operand of <=", {{459, 2}}, 2, kRelational, kPrims, "ShiftExpression"},
      {"operand of >=", {{460, 2}}, 2, kRelational, kPrims, "ShiftExpression"},
      {"operand of <<", {{453, 2}}, 1, kShift, kPrims, "AdditiveExpression"},
      {"operand of >>", {{454, 2}}, 1, kShift, kPrims, "AdditiveExpression"},
      {"operand of >>>", {{455, 2}}, 1, kShift, kPrims, "AdditiveExpression"},
      {"operand of +", {{449, 2}}, 0, kShift, kPrims,
       "MultiplicativeExpression"},
      {"operand of -", {{450, 2}}, 0, kShift, kPrims,
       "MultiplicativeExpression"},
  };
  std::vector<Row> rows;
  // For the `&&` operand, op is p without `&&`, and nameSet is u without `&&`. For the `<`
  // operand, nameSet also loses kRelational, `<` and the eight primitive words.
  for (const Operand& o : kOperands) {
    std::string op = without(p, o.out);
    std::string nameSet = without(without(u, o.out), o.outOfNameSets);
    rows.push_back({o.what, o.kernel, "entry", 0, "EXPRESSION"});
    // Primary-phrase starts expect op. For `void`, step 1 also expects `class`, the same pattern
    // as the expression table.
    for (const char* via :
         {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray"}) {
      rows.push_back({o.what, o.kernel, via, 0, op});
    }
    rows.push_back({o.what, o.kernel, "void", 0, op});
    rows.push_back({o.what, o.kernel, "void", 1, op + " class"});
    rows.push_back({o.what, o.kernel, "super", 0, op});
    rows.push_back({o.what, o.kernel, "super", 1, op});
    // The prefix operators, Name, Primary and PostfixExpression all expect nameSet.
    for (const char* via :
         {"!", "~", "-", "+", "--", "++", "Name", "Primary",
          "PostfixExpression"}) {
      rows.push_back({o.what, o.kernel, via, 0, nameSet});
    }
    // Example: the `<<` operand has rows 1, so it pushes only the MultiplicativeExpression row,
    // expecting m without kShift and kPrims. The `&` operand has rows 3 and pushes three rows; its
    // ShiftExpression set is sh without `&& | ^ &`, that is "new != == ! ~ - + -- ++ Opsym
    // Identifiersym".
    for (int r = 0; r < o.rows; ++r) {
      std::string set = without(without(*levels[r].second, o.out),
                                r < 2 ? o.outOfNameSets : "");
      // After `==` and `!=` the shift row adds nothing.
      if (o.kernel[0].first == 463 || o.kernel[0].first == 464) {
        if (levels[r].first == "ShiftExpression") set = "";
      }
      rows.push_back({o.what, o.kernel, levels[r].first, 0, set});
    }
    // completion is a C string, so an empty one is detected by its first character and pushes no
    // row.
    if (*o.completion != '\0') {
      rows.push_back({o.what, o.kernel, o.completion, 0, ""});
    }
  }
  // After `*`, `/` and `%`: the operand is a unary expression; the prefix
  // operators and postfix expressions add nothing, names and primaries
  // `++` `--`.
  for (const auto& [what, kernel] :
       {std::pair<const char*, Kernel>{"operand of *", {{445, 2}}},
        std::pair<const char*, Kernel>{"operand of /", {{446, 2}}},
        std::pair<const char*, Kernel>{"operand of %", {{447, 2}}}}) {
    // Taking out kShift and the three multiplicative operators leaves "new this void super
    // PRIMITIVES null true false ! ~ - + -- ++ { . < Obsym Cbsym Opsym Cpsym Identifiersym
    // LITERALS".
    std::string op = without(p, std::string(kShift) + " % / *");
    rows.push_back({what, kernel, "entry", 0, "EXPRESSION"});
    for (const char* via :
         {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray"}) {
      rows.push_back({what, kernel, via, 0, op});
    }
    // Only the step-1 rows of `void` and `super` are checked for these operands.
    rows.push_back({what, kernel, "void", 1, op + " class"});
    rows.push_back({what, kernel, "super", 1, op});
    // Of the prefix operators, only `!`, `-` and `++` are listed, together with PostfixExpression.
    // All expect the empty set.
    for (const char* via : {"!", "-", "++", "PostfixExpression"}) {
      rows.push_back({what, kernel, via, 0, ""});
    }
    rows.push_back({what, kernel, "Name", 0, "++ --"});
    rows.push_back({what, kernel, "Primary", 0, "++ --"});
  }
  // After `instanceof`: a reference type.
  const Kernel kInstanceof = {{461, 2}};
  // After `instanceof`, the entry expects only the starts of a type. The Name call adds what can
  // carry a type name on: `?`, `.`, `<`, Obsym and further words.
  rows.push_back({"instanceof type", kInstanceof, "entry", 0,
                  "PRIMITIVES Identifiersym"});
  rows.push_back({"instanceof type", kInstanceof, "Name", 0,
                  "PRIMITIVES ? . < Obsym Identifiersym"});
  rows.push_back({"instanceof type", kInstanceof, "PrimitiveType", 0, ""});
  rows.push_back({"instanceof type", kInstanceof, "ClassOrInterface", 0, ""});
  checkRows(rows);
}

// Each state ends a right operand, so its entry set is the looser operators and closers that may
// follow it, plus the operators that bind tighter than its own.
TEST(ParserStopSetsNoAssertTest, EndsOfBinaryRightOperands) {
  // Entry: the operators that continue the right operand and the
  // lookaheads of the binary production; the calls add nothing.
  const std::string base = "|| && ? " CLOSERS;
  // Each set extends the previous one. Worked chain: inclusive adds `|`, exclusive `^`, bitAnd
  // `&`, equality `== !=`, relational `<< >> >>>`, shift `instanceof < > <= >= + -`, and additive
  // `* / %`.
  const std::string inclusive = base + " |", exclusive = inclusive + " ^",
                    bitAnd = exclusive + " &", equality = bitAnd + " == !=",
                    relational = equality + " << >> >>>",
                    shift = relational + " instanceof < > <= >= + -",
                    additive = shift + " * / %";
  // Besides the entry rows, four rows check that shifting a tighter operator (`&&`, `>>>`, `-` or
  // `%`) adds nothing.
  const std::vector<Row> rows = {
      {"end of || operand", {{474, 3}, {472, 1}}, "entry", 0, base},
      {"end of || operand", {{474, 3}, {472, 1}}, "&&", 0, ""},
      {"end of && operand", {{472, 3}, {470, 1}}, "entry", 0, inclusive},
      {"end of | operand", {{470, 3}, {468, 1}}, "entry", 0, exclusive},
      {"end of ^ operand", {{468, 3}, {466, 1}}, "entry", 0, bitAnd},
      {"end of & operand", {{466, 3}, {463, 1}, {464, 1}}, "entry", 0,
       equality},
      {"end of < operand", {{457, 3}, {453, 1}, {454, 1}, {455, 1}}, "entry",
       0, relational},
      {"end of >= operand", {{460, 3}, {453, 1}, {454, 1}, {455, 1}}, "entry",
       0, relational},
      {"end of < operand", {{457, 3}, {453, 1}, {454, 1}, {455, 1}}, ">>>", 0,
       ""},
      {"end of << operand", {{453, 3}, {449, 1}, {450, 1}}, "entry", 0, shift},
      {"end of >>> operand", {{455, 3}, {449, 1}, {450, 1}}, "entry", 0,
       shift},
      {"end of << operand", {{453, 3}, {449, 1}, {450, 1}}, "-", 0, ""},
      {"end of + operand", {{449, 3}, {445, 1}, {446, 1}, {447, 1}}, "entry",
       0, additive},
      {"end of - operand", {{450, 3}, {445, 1}, {446, 1}, {447, 1}}, "entry",
       0, additive},
      {"end of - operand", {{450, 3}, {445, 1}, {446, 1}, {447, 1}}, "%", 0,
       ""},
  };
  // Plain rows with no generated ones, so each checked set appears here once.
  checkRows(rows);
}

// Names, primaries and the pieces that end a statement expression. The large name kernels are
// named once and shared by the rows below.
TEST(ParserStopSetsNoAssertTest, StatementExpressionsNamesAndPrimarySuffixes) {
  // This kernel has every item of kNameInExpression plus {94, 1} and {26, 1}, in a different
  // order.
  const Kernel kNameInStatement = {{94, 1},  {409, 1}, {410, 1}, {415, 1},
                                   {416, 1}, {392, 1}, {26, 1},  {480, 1},
                                   {110, 1}, {408, 1}, {417, 1}, {423, 1},
                                   {372, 1}, {380, 1}, {382, 1}};
  const Kernel kNameInExpression = {{480, 1}, {408, 1}, {417, 1}, {110, 1},
                                    {372, 1}, {380, 1}, {382, 1}, {392, 1},
                                    {409, 1}, {410, 1}, {415, 1}, {416, 1},
                                    {423, 1}};
  // Five items. Only the entry row and the `.` call are checked for this kernel.
  const Kernel kPrimary = {{411, 1}, {412, 1}, {391, 1}, {419, 1}, {406, 1}};
  // Six items, all at position 1. The rows give the type-argument call and each name call its own
  // set.
  const Kernel kCreated = {{389, 1}, {390, 1}, {399, 1},
                           {400, 1}, {403, 1}, {404, 1}};
  // A one-item kernel, separate from the six-item kParenthesis of the expression test.
  const Kernel kParenthesisInStatement = {{373, 1}};
  // The Dim rows expect `class` and `.`. In an expression, MOREDims splits these across two steps:
  // `.` at step 0 and `class` at step 1.
  std::vector<Row> rows = {
      // What ends a statement expression, or continues it as an operand.
      {"post-increment in statement", {{318, 1}, {421, 1}}, "entry", 0,
       "-- ++ Casym Cpsym Snsym"},
      {"post-decrement in statement", {{319, 1}, {422, 1}}, "entry", 0,
       "-- ++ Casym Cpsym Snsym"},
      {"call in statement", {{320, 1}, {376, 1}}, "entry", 0,
       "-- ++ . Obsym Casym Cpsym Snsym"},
      {"creation in statement", {{321, 1}, {374, 1}}, "entry", 0,
       "-- ++ . Obsym Casym Cpsym Snsym"},
      {"postfix operator in statement", {{424, 1}, {425, 1}}, "entry", 0,
       "-- ++"},
      // A name where a declaration may begin: its calls add nothing but
      // `class` and `.` after a first `[` `]`.
      {"name in statement", kNameInStatement, "entry", 0,
       ASSIGN " -- ++ . < Obsym Opsym Identifiersym"},
      {"name in statement", kNameInStatement, "OpenBracket", 0, ""},
      {"name in statement", kNameInStatement, "OpenParen", 0, ""},
      {"name in statement", kNameInStatement, ".", 0, ""},
      {"name in statement", kNameInStatement, "Dim", 0, "class ."},
      {"name in statement", kNameInStatement, "MOREDims", 0, ""},
      // A name in an expression: `.` and `class` after its dimensions.
      {"name in expression", kNameInExpression, "entry", 0,
       "FOLLOWERS . Obsym Opsym " ASSIGN},
      {"name in expression", kNameInExpression, "OpenBracket", 0, ""},
      {"name in expression", kNameInExpression, "OpenParen", 0, ""},
      {"name in expression", kNameInExpression, ".", 0, ""},
      {"name in expression", kNameInExpression, "Dim", 0, "class ."},
      {"name in expression", kNameInExpression, "MOREDims", 0, "."},
      {"name in expression", kNameInExpression, "MOREDims", 1, "class"},
      // Primaries, field and array accesses, assignment operators.
      {"primary suffix", kPrimary, "entry", 0, "FOLLOWERS ."},
      {"primary suffix", kPrimary, ".", 0, ""},
      {"primary without array creation", {{366, 1}, {418, 1}}, "entry", 0,
       "FOLLOWERS . Obsym"},
      {"primary without array creation", {{366, 1}, {418, 1}}, "OpenBracket",
       0, ""},
      {"field access end", {{481, 1}, {375, 1}}, "entry", 0,
       "FOLLOWERS . Obsym " ASSIGN},
      {"array access end", {{482, 1}, {377, 1}}, "entry", 0,
       "FOLLOWERS . Obsym " ASSIGN},
      {"assignment operator", {{479, 1}}, "entry", 0, ASSIGN},
      {"assignment operator", {{479, 1}}, "AssignmentOperator", 0, ""},
      // After `new`: the type arguments of a generic constructor, the class
      // type and its name add what can begin the arguments or a body.
      {"created type", kCreated, "entry", 0, "PRIMITIVES < Identifiersym"},
      {"created type", kCreated, "<", 0, "EXPRESSION { Cpsym"},
      {"created type", kCreated, "ClassOrInterface", 0,
       "EXPRESSION { Cpsym Obsym"},
      {"created type", kCreated, "Name", 0,
       "EXPRESSION { Cpsym Obsym ? . <"},
      {"created type", kCreated, "PrimitiveType", 0, ""},
      {"created type", kCreated, "ClassOrInterfaceType", 0, ""},
      {"created type", kCreated, "TypeArguments", 0, ""},
  };
  // `(` at the start of a statement: every call adds the row set of a
  // primary.
  rows.push_back({"parenthesis in statement", kParenthesisInStatement,
                  "entry", 0, "EXPRESSION"});
  // The same pattern as the expression parenthesis: every listed call expects RP, over a shorter
  // via list.
  for (const char* via :
       {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray", "Name",
        "Primary", "PostfixExpression", "!", "++", "FieldAccess",
        "MultiplicativeExpression", "ShiftExpression", "AndExpression",
        "ConditionalAndExpression", "ConditionalOrExpression", "Expression"}) {
    rows.push_back({"parenthesis in statement", kParenthesisInStatement, via,
                    0, RP});
  }
  // Here `void` is checked only at step 1, with `class` added. The LeftHandSide call again drops
  // the assignment operators.
  rows.push_back(
      {"parenthesis in statement", kParenthesisInStatement, "void", 1,
       RP " class"});
  rows.push_back({"parenthesis in statement", kParenthesisInStatement,
                  "LeftHandSide", 0, without(RP, ASSIGN)});
  checkRows(rows);
}

// Twelve items: kNameInExpression without {480, 1}. This matches the rows' description of a name
// that is never an assignment target.
TEST(ParserStopSetsNoAssertTest, MemberAccessTypeArgumentsAndCreatedTypes) {
  const Kernel kNameInOperand = {{423, 1}, {372, 1}, {380, 1}, {382, 1},
                                 {392, 1}, {408, 1}, {409, 1}, {410, 1},
                                 {415, 1}, {416, 1}, {417, 1}, {110, 1}};
  // After `.` following a name; eight items at position 2. kPrimaryDot and kSuperDot are the
  // corresponding states after a primary and after `super`.
  const Kernel kAfterDot = {{410, 2}, {415, 2}, {416, 2}, {392, 2},
                            {110, 2}, {408, 2}, {372, 2}, {380, 2}};
  const Kernel kPrimaryDot = {{411, 2}, {412, 2}, {391, 2}, {406, 2}};
  const Kernel kSuperDot = {{413, 2}, {414, 2}, {407, 2}};
  const Kernel kTypeArguments = {{30, 1}};
  // Three items, where `new` and a class type are followed by arguments or dimension expressions.
  const Kernel kCreationArguments = {{389, 2}, {400, 2}, {404, 2}};
  const Kernel kAfterTypeArguments = {{390, 2}};
  const Kernel kPrimitiveCreation = {{399, 2}, {403, 2}};
// Both macros are #undef'd after the rows, so the names are free again for later tests.
#define K_TYPE_ARGUMENT "PRIMITIVES ? Casym Identifiersym"
#define N_CREATED "EXPRESSION { ? . < Cpsym"
  // The type-argument call after `.` expects EXPRESSION and Cpsym: explicit type arguments are
  // followed by a call's name, `(`, and its arguments.
  const std::vector<Row> rows = {
      // A name as an operand: never an assignment target.
      {"name in operand", kNameInOperand, "entry", 0,
       "FOLLOWERS . Obsym Opsym"},
      {"name in operand", kNameInOperand, ".", 0, ""},
      {"name in operand", kNameInOperand, "OpenBracket", 0, ""},
      {"name in operand", kNameInOperand, "OpenParen", 0, ""},
      {"name in operand", kNameInOperand, "Dim", 0, ". class"},
      {"name in operand", kNameInOperand, "MOREDims", 0, "."},
      {"name in operand", kNameInOperand, "MOREDims", 1, "class"},
      // After `.`: explicit type arguments are followed by a call's name,
      // `(` and its arguments.
      {"after name .", kAfterDot, "entry", 0,
       "new this class super < Identifiersym"},
      {"after name .", kAfterDot, "<", 0, "EXPRESSION Cpsym"},
      {"after name .", kAfterDot, "super", 0, "."},
      {"after name .", kAfterDot, "super", 1, ""},
      {"after name .", kAfterDot, "new", 0, ""},
      {"after name .", kAfterDot, "TypeArguments", 0, ""},
      {"after primary .", kPrimaryDot, "entry", 0, "new < Identifiersym"},
      {"after primary .", kPrimaryDot, "<", 0, "EXPRESSION Cpsym"},
      {"after primary .", kPrimaryDot, "new", 0, ""},
      {"after primary .", kPrimaryDot, "SimpleName", 0, ""},
      {"after primary .", kPrimaryDot, "TypeArguments", 0, ""},
      {"after super .", kSuperDot, "entry", 0, "< Identifiersym"},
      {"after super .", kSuperDot, "<", 0, "EXPRESSION Cpsym"},
      {"after super .", kSuperDot, "SimpleName", 0, ""},
      {"after super .", kSuperDot, "TypeArguments", 0, ""},
      // Explicit type arguments: each argument adds what continues or
      // closes the list.
      {"explicit type arguments", kTypeArguments, "entry", 0,
       "PRIMITIVES ? Identifiersym"},
      {"explicit type arguments", kTypeArguments, "?", 0, K_TYPE_ARGUMENT},
      {"explicit type arguments", kTypeArguments, "PrimitiveType", 0,
       K_TYPE_ARGUMENT " >"},
      {"explicit type arguments", kTypeArguments, "Name", 0,
       K_TYPE_ARGUMENT " > . < Obsym"},
      {"explicit type arguments", kTypeArguments, "ClassOrInterface", 0,
       K_TYPE_ARGUMENT " >"},
      {"explicit type arguments", kTypeArguments, "ReferenceType", 0,
       K_TYPE_ARGUMENT},
      {"explicit type arguments", kTypeArguments, "TypeArgumentList", 0, ""},
      // After `new` and a class type: `(` or the dimension expressions.
      {"creation arguments", kCreationArguments, "entry", 0, "Obsym Opsym"},
      {"creation arguments", kCreationArguments, "OpenParen", 0, ""},
      {"creation arguments", kCreationArguments, "OpenBracket", 0,
       "{ Obsym"},
      {"creation arguments", kCreationArguments, "DimExpr", 0, "{"},
      {"creation arguments", kCreationArguments, "DimExprs", 0, ""},
      {"class type after type arguments", kAfterTypeArguments, "match", 0,
       N_CREATED},
      {"class type after type arguments", kAfterTypeArguments, "Name", 0,
       N_CREATED},
      {"class type after type arguments", kAfterTypeArguments,
       "ClassOrInterface", 0, "EXPRESSION { Cpsym"},
      {"class type after type arguments", kAfterTypeArguments,
       "ClassOrInterfaceType", 0, ""},
      {"primitive array creation", kPrimitiveCreation, "match", 0,
       "EXPRESSION { Obsym Cbsym"},
      {"primitive array creation", kPrimitiveCreation, "OpenBracket", 0,
       "{ Obsym"},
      {"primitive array creation", kPrimitiveCreation, "DimExpr", 0, "{"},
      {"primitive array creation", kPrimitiveCreation, "DimExprs", 0, ""},
      // An array type or a class literal after the dimensions.
      {"primitive type dims", {{93, 2}, {381, 2}}, "entry", 0,
       "> . Casym Identifiersym"},
      {"primitive type dims", {{93, 2}, {381, 2}}, ".", 0, "class"},
      {"name dims", {{94, 2}, {382, 2}}, "entry", 0,
       "> . Casym Identifiersym"},
      {"name dims", {{94, 2}, {382, 2}}, ".", 0, "class"},
  };
#undef K_TYPE_ARGUMENT
#undef N_CREATED
  // One checkRows call for all the rows of this test.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, CreationsMemberAccessAndDimensionExpressions) {
  const Kernel kCreationList = {{389, 3}};
  const Kernel kDimExpr = {{405, 1}};
  const Kernel kDimExprsRest = {{401, 1}, {402, 1}};
  // Two items: the state after `,` in an array initializer. Its rows expect `} {` and the
  // expression starts at entry, and nothing from the calls.
  const Kernel kAfterComma = {{274, 3}, {276, 2}};
  // Rows with via "match" are checked at a state's matchToken. Most of these expect the token
  // being matched plus what the following phrase begins with.
  std::vector<Row> rows = {
      // The name after explicit type arguments: what the argument list
      // can go on with.
      {"generic name call: name", {{410, 3}}, "match", 0,
       "EXPRESSION Cpsym Identifiersym"},
      {"generic primary call: name", {{412, 3}}, "match", 0,
       "EXPRESSION Cpsym Identifiersym"},
      {"generic super call: name", {{414, 3}}, "match", 0,
       "EXPRESSION Cpsym Identifiersym"},
      {"generic name call: name", {{410, 3}}, "SimpleName", 0, ""},
      // Optional type arguments after `.` `new`.
      {"qualified creation", {{392, 3}}, "entry", 0, "< Identifiersym"},
      {"qualified creation", {{392, 3}}, "<", 0, "EXPRESSION { < Cpsym"},
      {"qualified creation", {{392, 3}}, "TypeArgumentsOpt", 0, ""},
      {"qualified primary creation", {{391, 3}}, "entry", 0,
       "< Identifiersym"},
      {"qualified primary creation", {{391, 3}}, "<", 0,
       "EXPRESSION { < Cpsym"},
      // A member name: a call or a field access.
      {"primary member", {{411, 3}, {406, 3}}, "entry", 0,
       "FOLLOWERS " ASSIGN " . Obsym Opsym"},
      {"primary member", {{411, 3}, {406, 3}}, "OpenParen", 0, ""},
      {"super member", {{413, 3}, {407, 3}}, "entry", 0,
       "FOLLOWERS " ASSIGN " . Obsym Opsym"},
      {"super member", {{413, 3}, {407, 3}}, "OpenParen", 0, ""},
      // The `]` of an index.
      {"name index ]", {{417, 3}}, "match", 0, "Cbsym"},
      {"primary index ]", {{418, 3}}, "match", 0, "Cbsym"},
      // The `(` after `new`, type arguments and a class type.
      {"generic creation (", {{390, 3}}, "match", 0,
       "EXPRESSION { Cpsym"},
      {"generic creation (", {{390, 3}}, "OpenParen", 0, ""},
      // Dimension expressions and the end of an array creation.
      {"dimension expression", kDimExpr, "entry", 0, "EXPRESSION Cbsym"},
      {"dimension expression", kDimExpr, "ConditionalOrExpression", 0,
       "Cbsym"},
      {"dimension expression", kDimExpr, "LeftHandSide", 0, "Cbsym"},
      {"dimension expression", kDimExpr, "ExpressionOpt", 0, ""},
      {"further dimension expressions", kDimExprsRest, "entry", 0,
       "FOLLOWERS { . Obsym"},
      {"further dimension expressions", kDimExprsRest, "OpenBracket", 0,
       "Obsym"},
      {"further dimension expressions", kDimExprsRest, "DimExpr", 0, ""},
      {"class array creation end", {{400, 3}, {404, 3}}, "entry", 0,
       "FOLLOWERS { ."},
      {"class array creation end", {{400, 3}, {404, 3}}, "{", 0, ""},
      {"primitive array creation end", {{399, 3}, {403, 3}}, "entry", 0,
       "FOLLOWERS { ."},
      {"primitive array creation end", {{399, 3}, {403, 3}}, "{", 0, ""},
      // After `,` in an array initializer.
      {"initializer after ,", kAfterComma, "entry", 0, "EXPRESSION } {"},
      {"initializer after ,", kAfterComma, "{", 0, ""},
      {"initializer after ,", kAfterComma, "ConditionalOrExpression", 0, ""},
      {"initializer after ,", kAfterComma, "LeftHandSide", 0, ""},
  };
  // The arguments of `new` and a class type: as those of a call on a name.
  const std::string context = RP " Casym";
  // The creation arguments reuse the call-arguments pattern with the same RP-plus-Casym context.
  // LeftHandSide again drops the assignment operators.
  addExpressionRows(
      rows, {"creation arguments", kCreationList, context},
      {{"creation arguments", kCreationList, "LeftHandSide", 0,
        without(context, ASSIGN)},
       {"creation arguments", kCreationList, "ArgumentList", 0, context},
       {"creation arguments", kCreationList, "ArgumentListOpt", 0, context},
       {"creation arguments", kCreationList, "entry", 0, "EXPRESSION Cpsym"}});
  // All rows, including the generated ones, go through one check.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, CastsAfterTheParenthesis) {
  // Two items at position 3, after `(` Expression `)`, where either a cast operand or the end of a
  // parenthesized primary follows.
  const Kernel kCastOrParenthesized = {{373, 3}, {438, 3}};
  const Kernel kPrimitiveDims = {{442, 1}, {97, 1}, {98, 1}};
  const Kernel kNameDimsClose = {{439, 3}, {382, 2}};
  // Three items, including one at position 2. The `<` of the shift expression may also have opened
  // type arguments of a cast.
  const Kernel kLess = {{440, 3}, {441, 3}, {457, 2}};
// This has the same words as the CAST_PRIMARY of the generic cast test below, in another order. It
// is #undef'd before that later definition.
#define CAST_PRIMARY "EXPRESSION { . < Obsym Cbsym Cpsym"
  std::vector<Row> rows = {
      // After `(` Expression `)`: the operand of a cast, whose primaries
      // hand on what can follow a primary.
      {"cast or parenthesized", kCastOrParenthesized, "entry", 0,
       "FOLLOWERS EXPRESSION . Obsym"},
      {"cast or parenthesized", kCastOrParenthesized, "!", 0, ""},
      {"cast or parenthesized", kCastOrParenthesized, "~", 0, ""},
      {"cast or parenthesized", kCastOrParenthesized, "PostfixExpression", 0,
       ""},
      {"cast or parenthesized", kCastOrParenthesized, "Name", 0, "-- ++"},
      {"cast or parenthesized", kCastOrParenthesized, "Primary", 0, "-- ++"},
      {"cast or parenthesized", kCastOrParenthesized, "void", 1,
       CAST_PRIMARY " class"},
      // Dimensions of a primitive cast type.
      {"primitive cast dims", kPrimitiveDims, "entry", 0, ". Obsym Cpsym"},
      {"primitive cast dims", kPrimitiveDims, "OpenBracket", 0, "Obsym"},
      {"primitive cast dims", kPrimitiveDims, "Dim", 0, ""},
      {"primitive cast )", {{437, 3}}, "match", 0,
       "Cpsym new ! ~ - + -- ++ Opsym Identifiersym"},
      {"primitive cast )", {{437, 3}}, "CloseParen", 0, ""},
      // `)` or `.` `class` after a name and dimensions.
      {"name dims in parentheses", kNameDimsClose, "entry", 0, ". Cpsym"},
      {"name dims in parentheses", kNameDimsClose, "CloseParen", 0, ""},
      {"name dims in parentheses", kNameDimsClose, ".", 0, "class"},
      // After `(` ShiftExpression `<`: a comparison ends with the right
      // operand.
      {"after ( and <", kLess, "entry", 0, "EXPRESSION ?"},
      {"after ( and <", kLess, "ShiftExpression", 0, ""},
  };
  // The primary-phrase starts of a cast operand hand on CAST_PRIMARY, with `class` added only for
  // `void` at step 1.
  for (const char* via : {"new", "OpenParen", "PrimaryNoNewArray",
                          "PrimitiveType"}) {
    rows.push_back(
        {"cast or parenthesized", kCastOrParenthesized, via, 0, CAST_PRIMARY});
  }
  // `void` step 0 and both `super` steps get CAST_PRIMARY without `class`.
  rows.push_back({"cast or parenthesized", kCastOrParenthesized, "void", 0,
                  CAST_PRIMARY});
  rows.push_back({"cast or parenthesized", kCastOrParenthesized, "super", 0,
                  CAST_PRIMARY});
  rows.push_back({"cast or parenthesized", kCastOrParenthesized, "super", 1,
                  CAST_PRIMARY});
#undef CAST_PRIMARY
  // One check for the whole cast family.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, ContinuationsAfterAnOpeningParenthesis) {
  // Two items at position 2, reached after `(` and an expression; the `)` row is checked at its
  // matchToken.
  const Kernel kClose = {{373, 2}, {438, 2}};
  const Kernel kPrimitive = {{437, 2}, {379, 1}, {381, 1}};
  // Fourteen items: {439, 2} plus the thirteen items of kNameInExpression. That is why its entry
  // set mixes operators, assignment operators and `)`.
  const Kernel kName = {{439, 2}, {110, 1}, {480, 1}, {408, 1}, {417, 1},
                        {372, 1}, {380, 1}, {382, 1}, {392, 1}, {409, 1},
                        {410, 1}, {415, 1}, {416, 1}, {423, 1}};
  // Eleven items: two at position 2 and the nine shift and relational items at position 1.
  const Kernel kShift = {{440, 2}, {441, 2}, {453, 1}, {454, 1},
                         {455, 1}, {456, 1}, {457, 1}, {458, 1},
                         {459, 1}, {460, 1}, {461, 1}};
  std::vector<Row> rows = {
      // `)` after an expression: what can begin a cast operand.
      {"parenthesized )", kClose, "match", 0,
       "Cpsym new ! ~ Opsym Identifiersym"},
      {"parenthesized )", kClose, "CloseParen", 0, ""},
      // A primitive type: dimensions, `.` `class` or `)`.
      {"( primitive type", kPrimitive, "entry", 0, ". Obsym Cpsym"},
      {"( primitive type", kPrimitive, ".", 0, "class"},
      {"( primitive type", kPrimitive, "OpenBracket", 0,
       "new class ! ~ - + -- ++ . Obsym Opsym Cpsym Identifiersym"},
      {"( primitive type", kPrimitive, "Dim", 0, "class ."},
      {"( primitive type", kPrimitive, "MOREDims", 0, "."},
      {"( primitive type", kPrimitive, "MOREDims", 1, "class"},
      {"( primitive type", kPrimitive, "DimsOpt", 0, ""},
      // A name: an operand, a call, an index or an array cast type.
      {"( name", kName, "entry", 0,
       "instanceof " ASSIGN " || && | ^ != == >= <= << % / - + -- ++ * & "
       ">>> >> > ? . < Obsym Opsym Cpsym"},
      {"( name", kName, ".", 0, ""},
      {"( name", kName, "OpenBracket", 0, ""},
      {"( name", kName, "OpenParen", 0, ""},
      {"( name", kName, "Dim", 0, "new class ! ~ . Opsym Cpsym Identifiersym"},
      {"( name", kName, "MOREDims", 0, ""},
      // A shift expression: `<` may begin the type arguments of a cast.
      {"( shift expression", kShift, "entry", 0,
       "instanceof || && | ^ != == >= <= << & >>> >> > ? < Cpsym"},
  };
  // Each of these eight operators, `<` included, is checked as a call that adds nothing.
  for (const char* op : {"instanceof", ">=", "<=", ">", "<<", ">>", ">>>",
                         "<"}) {
    rows.push_back({"( shift expression", kShift, op, 0, ""});
  }
  // One check for the parenthesis continuations.
  checkRows(rows);
}

// All rows are entry checks. Most expect EXPRESSION, with Cpsym where an empty argument list may
// follow and Snsym for the for condition; the statement-expression and reference-cast rows list
// their starts word by word.
TEST(ParserStopSetsNoAssertTest, OperandsAfterCommasColonsCastsAndParentheses) {
  // The acceptable tokens of the states that begin an operand: what begins
  // an expression, with `)` for an empty argument list, `;` for an empty
  // condition, and without the operators that cannot begin the phrase.
  const std::vector<Row> rows = {
      {"argument after ,", {{398, 2}}, "entry", 0, "EXPRESSION"},
      {"primary call arguments", {{411, 4}}, "entry", 0, "EXPRESSION Cpsym"},
      {"super call arguments", {{413, 4}}, "entry", 0, "EXPRESSION Cpsym"},
      {"generic creation arguments", {{390, 4}}, "entry", 0,
       "EXPRESSION Cpsym"},
      {"this invocation arguments", {{239, 2}}, "entry", 0,
       "EXPRESSION Cpsym"},
      {"super invocation arguments", {{240, 2}}, "entry", 0,
       "EXPRESSION Cpsym"},
      {"for condition", {{335, 4}}, "entry", 0, "EXPRESSION Snsym"},
      {"statement expression after ,", {{350, 2}}, "entry", 0,
       "new this void super PRIMITIVES null true false -- ++ Opsym "
       "Identifiersym LITERALS"},
      {"do-while condition", {{334, 4}}, "entry", 0, "EXPRESSION"},
      {"conditional else part", {{476, 4}}, "entry", 0, "EXPRESSION"},
      {"primitive cast operand", {{437, 4}}, "entry", 0, "EXPRESSION"},
      {"reference cast operand", {{439, 4}}, "entry", 0,
       "new this void super PRIMITIVES null true false ! ~ Opsym "
       "Identifiersym LITERALS"},
  };
  // One check for these operand starts.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, MemberAccessCreationAndConstructorStartPieces) {
  // Seventeen items: the name items of a statement, plus ones such as {242, 1} and {246, 1} that
  // the constructor-body rows below refer to.
  const Kernel kNameInBody = {{242, 1}, {246, 1}, {372, 1}, {110, 1},
                              {380, 1}, {382, 1}, {392, 1}, {408, 1},
                              {409, 1}, {410, 1}, {415, 1}, {416, 1},
                              {417, 1}, {94, 1},  {26, 1},  {480, 1},
                              {423, 1}};
  // The "match" rows cover one-token states. The remaining rows are decision states, checked at
  // entry and at most one call.
  const std::vector<Row> rows = {
      // One-token states: the token and what the phrase after it begins
      // with.
      {"generic name call (", {{410, 4}}, "match", 0, "EXPRESSION Cpsym"},
      {"generic primary call (", {{412, 4}}, "match", 0, "EXPRESSION Cpsym"},
      {"generic super call (", {{414, 4}}, "match", 0, "EXPRESSION Cpsym"},
      {"generic this invocation (", {{243, 2}}, "match", 0,
       "EXPRESSION Cpsym Snsym"},
      {"generic super invocation (", {{244, 2}}, "match", 0,
       "EXPRESSION Cpsym Snsym"},
      {"qualified creation class name", {{392, 4}}, "match", 0,
       "EXPRESSION { < Cpsym"},
      {"qualified primary creation class name", {{391, 4}}, "match", 0,
       "EXPRESSION { < Cpsym"},
      {"creation )", {{389, 4}}, "match", 0, "Cpsym {"},
      {"dimension expression ]", {{405, 2}}, "match", 0, "Cbsym"},
      // Decision states.
      {"after name . super .", {{415, 4}, {416, 4}, {408, 4}}, "entry", 0,
       "< Identifiersym"},
      {"name in constructor body", kNameInBody, "entry", 0,
       ASSIGN " -- ++ . < Obsym Opsym Identifiersym"},
      {"name in constructor body", kNameInBody, "Dim", 0, "class ."},
      {"name . in constructor body",
       {{242, 2}, {246, 2}, {372, 2}, {110, 2}, {380, 2}, {392, 2}, {408, 2},
        {410, 2}, {415, 2}, {416, 2}},
       "entry", 0, "new this class super < Identifiersym"},
      {"primary . in constructor body",
       {{241, 2}, {245, 2}, {391, 2}, {406, 2}, {411, 2}, {412, 2}}, "entry",
       0, "new super < Identifiersym"},
      {"type arguments in constructor body", {{243, 1}, {244, 1}}, "entry", 0,
       "this super"},
  };
  // One check for the constructor-start pieces.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, StatementStartStates) {
  // The body of `do`: the calls add what can follow the body (`while`) and
  // what can continue a statement expression.
  const Kernel kDo = {{334, 1}};
// The body macros grow like the expression ones: DO_DA adds the assignment operators to DO_D, and
// DO_DP adds `{ . <` and the brackets to DO_DA.
#define DO_D "while Cpsym Snsym EXPRESSION"
#define DO_DA DO_D " " ASSIGN
#define DO_DP DO_DA " { . < Obsym Cbsym"
  // The Statement call expects `while` at step 0 and nothing at step 1. A lone identifier is
  // treated like a primary start and expects DO_DP plus `class`.
  std::vector<Row> rows = {
      {"do body", kDo, "entry", 0, "STATEMENT"},
      {"do body", kDo, "do", 0, ""},
      {"do body", kDo, "void", 1, DO_DP " class"},
      {"do body", kDo, "Identifiersym", 0, DO_DP " class"},
      {"do body", kDo, "Statement", 0, "while"},
      {"do body", kDo, "Statement", 1, ""},
  };
  // Statement keywords, `{`, and calls for finished statement expressions add only DO_D.
  for (const char* via :
       {"try", "throw", "return", "continue", "break", "for", "while",
        "switch", "if", "synchronized", "--", "++", "{", "StatementExpression",
        "Primary", "ClassInstanceCreationExpression", "MethodInvocation",
        "PostfixExpression", "PostIncrementExpression",
        "PostDecrementExpression", "LeftHandSide"}) {
    rows.push_back({"do body", kDo, via, 0, DO_D});
  }
  // Name, FieldAccess and ArrayAccess may still be assignment targets, so they also add the
  // assignment operators.
  for (const char* via : {"Name", "FieldAccess", "ArrayAccess"}) {
    rows.push_back({"do body", kDo, via, 0, DO_DA});
  }
  // The primary-phrase starts add DO_DP. `void` at step 1 adds `class` as well; that row is in the
  // initial list above.
  for (const char* via :
       {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray"}) {
    rows.push_back({"do body", kDo, via, 0, DO_DP});
  }
  rows.push_back({"do body", kDo, "void", 0, DO_DP});
  rows.push_back({"do body", kDo, "super", 0, DO_DP});
  rows.push_back({"do body", kDo, "super", 1, DO_DP});
#undef DO_D
#undef DO_DA
#undef DO_DP
  // Labels of break and continue.
  for (const auto& [what, kernel] :
       {std::pair<const char*, Kernel>{"break label", {{351, 1}}},
        std::pair<const char*, Kernel>{"continue label", {{354, 1}}}}) {
    // break and continue labels share their rows: the entry expects `;` or a name, and
    // SimpleNameOpt adds nothing.
    rows.push_back({what, kernel, "entry", 0, "Snsym Identifiersym"});
    rows.push_back({what, kernel, "SimpleNameOpt", 0, ""});
  }
  // The value of return and throw: `;` follows the expression.
  const Kernel kReturn = {{355, 1}}, kThrow = {{356, 1}};
  // return's own entry row expects Snsym beside EXPRESSION, matching its ExpressionOpt call.
  // throw's entry expects only EXPRESSION, and its Expression call adds nothing.
  addExpressionRows(rows, {"return value", kReturn, "Snsym"},
                    {{"return value", kReturn, "entry", 0, "EXPRESSION Snsym"},
                     {"return value", kReturn, "ExpressionOpt", 0, ""}});
  addExpressionRows(rows, {"throw value", kThrow, "Snsym"},
                    {{"throw value", kThrow, "entry", 0, "EXPRESSION"},
                     {"throw value", kThrow, "Expression", 0, ""}});
  // `synchronized` in a block: a statement or a modifier.
  rows.push_back({"synchronized or modifier", {{357, 1}, {144, 1}}, "entry",
                  0, "Opsym class MODIFIERS @"});
  // Two items; the OpenParen call adds nothing.
  rows.push_back({"synchronized or modifier", {{357, 1}, {144, 1}},
                  "OpenParen", 0, ""});
  // The block after `try`.
  const Kernel kTry = {{358, 1}, {359, 1}, {360, 1}};
  // The try block's `{` is checked at matchToken and as a call. Both expect the catches and
  // `finally` that may follow the block.
  rows.push_back({"try block", kTry, "match", 0, "{ finally catch"});
  rows.push_back({"try block", kTry, "{", 0, "finally catch"});
  rows.push_back({"try block", kTry, "Block", 0, ""});
  // One check for these statement starts.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, LabeledBodiesForHeadersAndStatementEnds) {
  // Labeled bodies, for headers and statement ends are built as one row list and checked together
  // at the end.
  std::vector<Row> rows;
  // The statement after a label: a statement expression is followed by
  // `;`; the statement keywords add nothing.
  const Kernel kLabeled = {{312, 2}};
// LABEL_W extends LABEL_B by what can continue a primary, in the same way that DO_DP extends DO_DA
// in the do body.
#define LABEL_B "EXPRESSION Snsym " ASSIGN
#define LABEL_W LABEL_B " Cpsym . < Obsym Cbsym {"
  rows.push_back({"labeled body", kLabeled, "entry", 0, "STATEMENT"});
  // Statement keywords, `{` and StatementExpression add nothing after a label.
  for (const char* via :
       {"if", "while", "for", "do", "switch", "break", "continue", "return",
        "throw", "try", "synchronized", "{", "StatementExpression"}) {
    rows.push_back({"labeled body", kLabeled, via, 0, ""});
  }
  for (const char* via :
       {"new", "PrimitiveType", "OpenParen", "PrimaryNoNewArray"}) {
    rows.push_back({"labeled body", kLabeled, via, 0, LABEL_W});
  }
  rows.push_back({"labeled body", kLabeled, "void", 0, LABEL_W});
  rows.push_back({"labeled body", kLabeled, "void", 1, LABEL_W " class"});
  rows.push_back({"labeled body", kLabeled, "super", 0, LABEL_W});
  rows.push_back({"labeled body", kLabeled, "super", 1, LABEL_W});
  rows.push_back(
      {"labeled body", kLabeled, "Identifiersym", 0, LABEL_W " class"});
  for (const char* via : {"Name", "FieldAccess", "ArrayAccess"}) {
    rows.push_back({"labeled body", kLabeled, via, 0, LABEL_B});
  }
  // These calls complete a statement expression after a label, so they add only `;`.
  for (const char* via : {"--", "++", "ClassInstanceCreationExpression",
                          "MethodInvocation", "PostIncrementExpression",
                          "PostDecrementExpression", "LeftHandSide"}) {
    rows.push_back({"labeled body", kLabeled, via, 0, "Snsym"});
  }
  // Primary and PostfixExpression may still take a postfix `++` or `--` before the `;`.
  for (const char* via : {"Primary", "PostfixExpression"}) {
    rows.push_back({"labeled body", kLabeled, via, 0, "-- ++ Snsym"});
  }
#undef LABEL_B
#undef LABEL_W
  // The for header: a declaration or a list of statement expressions.
  const Kernel kFor = {{335, 2}, {343, 2}};
// FOR_F is what can follow a for header: `)`, `;`, EXPRESSION, `{` and the statement keywords.
#define FOR_F                                                           \
  "EXPRESSION Cpsym Snsym { break continue do for if return switch "    \
  "synchronized throw try while"
// FOR_G extends FOR_F by `,`, `.`, `<`, the brackets and the assignment operators, for primary
// starts in the header.
#define FOR_G FOR_F " Casym . < Obsym Cbsym " ASSIGN
  // The header's entry expects `final` and Snsym beside the expression starts, with PRIMITIVES and
  // LITERALS left as group words.
  rows.push_back({"for header", kFor, "entry", 0,
                  "new this void final super PRIMITIVES null true false -- "
                  "++ Opsym Snsym Identifiersym LITERALS"});
  for (const char* via :
       {"new", "OpenParen", "PrimaryNoNewArray"}) {
    rows.push_back({"for header", kFor, via, 0, FOR_G});
  }
  rows.push_back({"for header", kFor, "void", 0, FOR_G});
  rows.push_back({"for header", kFor, "void", 1, FOR_G " class"});
  rows.push_back({"for header", kFor, "super", 0, FOR_G});
  rows.push_back({"for header", kFor, "super", 1, FOR_G});
  for (const char* via :
       {"--", "++", "Primary", "PostfixExpression",
        "ClassInstanceCreationExpression", "MethodInvocation",
        "PostIncrementExpression", "PostDecrementExpression",
        "LeftHandSide"}) {
    rows.push_back({"for header", kFor, via, 0, FOR_F " Casym"});
  }
  rows.push_back({"for header", kFor, "final", 0, FOR_F});
  // Type starts also expect `:`. The Name call adds the type-continuing tokens `. < ?` and Obsym
  // as well.
  rows.push_back({"for header", kFor, "PrimitiveType", 0, FOR_F " :"});
  rows.push_back({"for header", kFor, "ClassOrInterface", 0, FOR_F " :"});
  rows.push_back({"for header", kFor, "Name", 0, FOR_F " . : < ? Obsym"});
  rows.push_back({"for header", kFor, "FieldAccess", 0,
                  FOR_F " Casym " ASSIGN});
  rows.push_back({"for header", kFor, "ArrayAccess", 0,
                  FOR_F " Casym " ASSIGN});
  // StatementExpressionList adds only FOR_F; Type and ForInitOpt add nothing.
  rows.push_back({"for header", kFor, "StatementExpressionList", 0, FOR_F});
  rows.push_back({"for header", kFor, "Type", 0, ""});
  rows.push_back({"for header", kFor, "ForInitOpt", 0, ""});
#undef FOR_F
#undef FOR_G
  // `(` after `synchronized`, the `;` of break, continue, return and throw,
  // the catches after a try block, the `)` of a parenthesis at the start of
  // a statement.
  rows.push_back({"synchronized (", {{357, 1}}, "match", 0,
                  "Opsym EXPRESSION { Cpsym"});
  rows.push_back({"synchronized (", {{357, 1}}, "OpenParen", 0, ""});
  // One match row expecting `;` for each of the four items at position 2.
  for (int p : {351, 354, 355, 356}) {
    rows.push_back({"statement ;", {{p, 2}}, "match", 0, "Snsym"});
  }
  // Three items at position 2. Each catch clause expects further catches or `finally`; the Catches
  // call adds nothing.
  const Kernel kCatches = {{358, 2}, {359, 2}, {360, 2}};
  rows.push_back({"catches", kCatches, "entry", 0, "finally catch"});
  rows.push_back({"catches", kCatches, "finally", 0, ""});
  rows.push_back({"catches", kCatches, "catch", 0, "finally catch"});
  rows.push_back({"catches", kCatches, "Catches", 0, ""});
  rows.push_back({"catches", kCatches, "CatchClause", 0, "finally"});
  rows.push_back(
      {"parenthesis in statement )", {{373, 2}}, "match", 0, "Cpsym"});
  checkRows(rows);
}

// Dangling else: the if body's StatementNoShortIf call expects `else` at step 0 and nothing at
// step 1.
TEST(ParserStopSetsNoAssertTest, StatementBodiesAndTheDanglingElse) {
  // Two items at position 4; the while body has a separate single-item kernel.
  const Kernel kIfBody = {{322, 4}, {323, 4}};
  // The two-item state after a statement expects block-statement starts, `case`, `default`, `}`
  // and `else` together at entry.
  const std::vector<Row> rows = {
      {"if body", kIfBody, "entry", 0, "STATEMENT"},
      {"if body", kIfBody, "StatementNoShortIf", 0, "else"},
      {"if body", kIfBody, "StatementNoShortIf", 1, ""},
      {"while body", {{332, 4}}, "entry", 0, "STATEMENT"},
      // What follows a statement decides between the two readings.
      {"statement before else", {{287, 1}, {305, 1}}, "entry", 0,
       "BLOCKSTATEMENT case default } else"},
      {"for variable rest", {{343, 4}, {205, 1}}, "entry", 0,
       ": Obsym Casym Snsym Eqsym"},
      {"for variable rest", {{343, 4}, {205, 1}}, ":", 0, ""},
      {"switch block {", {{325, 4}}, "match", 0, "{"},
      {"switch block {", {{325, 4}}, "{", 0, ""},
      {"synchronized block {", {{357, 4}}, "match", 0, "{"},
      {"synchronized block {", {{357, 4}}, "{", 0, ""},
      {"catch parameter", {{364, 2}}, "entry", 0,
       "final PRIMITIVES Identifiersym"},
      {"catch parameter", {{364, 2}}, "FinalOpt", 0, "{ Cpsym"},
      {"catch parameter", {{364, 2}}, "FormalParameter", 0, ""},
  };
  // One check for bodies and the dangling else.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, NoShortIfHeadsForPiecesAndSwitchBlock) {
  // The `(` rows use STATEMENT as a group word and spell out the four prefix operators `! ~ - +`
  // next to it.
  std::vector<Row> rows = {
      // `(` after if, while and for where no short if may stand: what can
      // begin the condition or header, the body, and `)`.
      {"if ( no short if", {{322, 1}, {323, 1}, {324, 1}}, "match", 0,
       "STATEMENT ! ~ - + else Cpsym"},
      {"while ( no short if", {{332, 1}, {333, 1}}, "match", 0,
       "STATEMENT ! ~ - + Cpsym"},
      {"for ( no short if", {{335, 1}, {343, 1}, {342, 1}, {344, 1}},
       "match", 0, "STATEMENT ! ~ - + Cpsym final :"},
      {"for condition ;", {{335, 5}}, "match", 0, "STATEMENT Cpsym"},
      {"do-while )", {{334, 5}}, "match", 0, "Cpsym Snsym"},
      {"catch )", {{364, 3}}, "match", 0, "Cpsym {"},
      {"label no short if", {{312, 1}, {313, 1}, {109, 1}}, "entry", 0,
       ASSIGN " -- ++ : . Obsym Opsym"},
      {"label no short if", {{312, 1}, {313, 1}, {109, 1}}, ":", 0, ""},
      // The switch block: labels and groups add what can begin a block
      // statement or close the block.
      {"switch block body", {{326, 1}}, "entry", 0, "case default }"},
      {"switch block body", {{326, 1}}, "case", 0,
       "BLOCKSTATEMENT case default }"},
      {"switch block body", {{326, 1}}, "default", 0,
       "BLOCKSTATEMENT case default } :"},
      {"switch block body", {{326, 1}}, "SwitchBlockStatementGroupsOpt", 0,
       "}"},
      {"switch block body", {{326, 1}}, "SwitchBlockStatementGroup", 0, "}"},
      {"switch block body", {{326, 1}}, "SwitchLabel", 0, "case default }"},
  };
  // The iterable of an enhanced for: as a while condition.
  const Kernel kIterable = {{343, 5}};
  // The iterable's context is "STATEMENT Cpsym", the same as its own entry EXPRESSION plus the
  // step-0 Expression row that adds nothing.
  addExpressionRows(
      rows, {"for-each iterable", kIterable, "STATEMENT Cpsym"},
      {{"for-each iterable", kIterable, "entry", 0, "EXPRESSION"},
       {"for-each iterable", kIterable, "Expression", 0, ""}});
  // One check for the no-short-if heads and the switch block.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, ForVariableUpdateListAndForEachBody) {
  // Three items. The declarator-id call expects only Casym and Identifiersym.
  const Kernel kVariable = {{343, 3}, {344, 3}, {285, 1}};
  // The update list's Comma call adds nothing; its entry expects `,` or `)`.
  const std::vector<Row> rows = {
      {"for variable no short if", kVariable, "match", 0,
       "Obsym Casym Eqsym Identifiersym"},
      {"for variable no short if", kVariable, "Identifiersym", 0,
       "Obsym Casym Eqsym Identifiersym"},
      {"for variable no short if", kVariable, "VariableDeclaratorId", 0,
       "Casym Identifiersym"},
      {"for variable no short if", kVariable, "VariableDeclarators", 0, ""},
      {"for update list rest", {{347, 1}, {350, 1}}, "entry", 0,
       "Casym Cpsym"},
      {"for update list rest", {{347, 1}, {350, 1}}, "Comma", 0, ""},
      {"for-each body", {{343, 7}}, "entry", 0, "STATEMENT"},
  };
  // One check for the for variable, update list and for-each body.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, AnnotationDefaultsAndArrayInitializers) {
  // The element default's `default` call expects `;`, and DefaultValueOpt adds nothing.
  std::vector<Row> rows = {
      {"element default", {{257, 5}}, "entry", 0, "default Snsym"},
      {"element default", {{257, 5}}, "default", 0, "Snsym"},
      {"element default", {{257, 5}}, "DefaultValueOpt", 0, ""},
      {"default value", {{262, 1}}, "entry", 0, "MEMBERVALUE"},
      {"default value", {{262, 1}}, "{", 0, ""},
      {"default value", {{262, 1}}, "@", 0, ""},
      {"default value", {{262, 1}}, "Name", 0, ""},
      {"default value", {{262, 1}}, "PrimitiveType", 0, ""},
      {"element ;", {{257, 6}}, "match", 0, "Snsym"},
      {"initializer close", {{273, 2}, {274, 2}, {276, 1}}, "entry", 0,
       "} Casym"},
      {"initializer close", {{273, 2}, {274, 2}, {276, 1}}, "Comma", 0, ""},
  };
  // The elements after `{`: what can begin or close an element is added
  // to every call.
  const Kernel kElements = {{271, 1}, {272, 1}, {273, 1}, {274, 1}};
  // The context is what can begin or close an initializer element. Every own row below expects
  // exactly this context, including entry and `{`.
  const std::string context = "EXPRESSION { } Casym";
  // Four own rows replace or add entry, `{`, VariableInitializers and Comma. All other table rows
  // get the context in front of their table set.
  addExpressionRows(
      rows, {"initializer elements", kElements, context},
      {{"initializer elements", kElements, "entry", 0, context},
       {"initializer elements", kElements, "{", 0, context},
       {"initializer elements", kElements, "VariableInitializers", 0, context},
       {"initializer elements", kElements, "Comma", 0, context}});
  // One check for annotation defaults and initializers.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, GenericCastTypesDimsAndParameterNames) {
  // Fourteen items at position 1. Only call rows are checked for this kernel; its entry set is not
  // compared here.
  const Kernel kNameAfterLess = {{26, 1},  {94, 1},  {110, 1}, {423, 1},
                                 {372, 1}, {380, 1}, {382, 1}, {392, 1},
                                 {408, 1}, {409, 1}, {410, 1}, {415, 1},
                                 {416, 1}, {417, 1}};
  const Kernel kMoreDims = {{93, 1}, {379, 1}, {381, 1}};
  // Two items at position 4, after the type arguments of a generic cast; kQualified is the single
  // item at position 5.
  const Kernel kTypeEnd = {{440, 4}, {441, 4}};
  const Kernel kQualified = {{441, 5}};
// CAST_OPERAND is what can begin a generic cast's operand plus `)`. MEMBER_TYPE extends it with
// type-name continuations and PRIMITIVES.
#define CAST_OPERAND "new ! ~ Opsym Cpsym Identifiersym"
#define MEMBER_TYPE "new PRIMITIVES ! ~ ? . < Obsym Opsym Cpsym Identifiersym"
  // The OpenBracket rows of the primitive type and the cast type end expect their Dim set plus
  // Obsym.
  const std::vector<Row> rows = {
      // A name after `(` ShiftExpression `<`: an operand or a type
      // argument.
      {"name after <", kNameAfterLess, ".", 0, ""},
      {"name after <", kNameAfterLess, "OpenBracket", 0, ""},
      {"name after <", kNameAfterLess, "OpenParen", 0, ""},
      {"name after <", kNameAfterLess, "Dim", 0, "class ."},
      {"name after <", kNameAfterLess, "MOREDims", 0, ""},
      // A primitive type there: dims or a class literal.
      {"primitive type after <", kMoreDims, "entry", 0, ". Obsym"},
      {"primitive type after <", kMoreDims, "OpenBracket", 0,
       "class . Obsym"},
      {"primitive type after <", kMoreDims, "Dim", 0, "class ."},
      {"primitive type after <", kMoreDims, "MOREDims", 0, ""},
      // After the type arguments of a generic cast: dims add what can
      // begin the operand and the `)`.
      {"generic cast type end", kTypeEnd, "entry", 0, ". Obsym Cpsym"},
      {"generic cast type end", kTypeEnd, ".", 0, ""},
      {"generic cast type end", kTypeEnd, "OpenBracket", 0,
       CAST_OPERAND " Obsym"},
      {"generic cast type end", kTypeEnd, "Dim", 0, CAST_OPERAND},
      {"generic cast type end", kTypeEnd, "DimsOpt", 0, ""},
      // The `)` of the cast and its member type after `.`.
      {"generic cast )", {{440, 5}}, "match", 0, CAST_OPERAND},
      {"generic cast )", {{440, 5}}, "CloseParen", 0, ""},
      {"generic cast member type", kQualified, "match", 0, MEMBER_TYPE},
      {"generic cast member type", kQualified, "Name", 0, MEMBER_TYPE},
      {"generic cast member type", kQualified, "ClassOrInterface", 0,
       CAST_OPERAND " Obsym"},
      {"generic cast member type", kQualified, "ClassOrInterfaceType", 0, ""},
      // Optional dims of a cast type and dims after a parameter name.
      {"cast dims rest", {{442, 1}}, "entry", 0, "Obsym Cpsym"},
      {"cast dims rest", {{442, 1}}, "OpenBracket", 0, "Obsym"},
      {"cast dims rest", {{442, 1}}, "Dim", 0, ""},
      {"parameter name dims", {{224, 4}, {206, 1}}, "entry", 0,
       "Obsym Casym Cpsym"},
      {"parameter name dims", {{224, 4}, {206, 1}}, "OpenBracket", 0, ""},
  };
#undef CAST_OPERAND
#undef MEMBER_TYPE
  // One check for the generic cast pieces.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, GenericCastOperandsAndThirdLevelTypeArguments) {
  const Kernel kOperand = {{440, 6}};
  const Kernel kQualifiedDims = {{441, 6}};
  // Each of these three kernels has four items at position 2, and the loop below gives them the
  // same rows.
  const Kernel kAfterComma = {{59, 2}, {56, 2}, {53, 2}, {50, 2}};
  const Kernel kExtends = {{41, 2}, {38, 2}, {35, 2}, {32, 2}};
  const Kernel kSuper = {{42, 2}, {39, 2}, {36, 2}, {33, 2}};
// This has the same words as the earlier CAST_PRIMARY in another order; it is #undef'd again after
// the operand rows.
#define CAST_PRIMARY "EXPRESSION Cpsym { . < Obsym Cbsym"
  // The generic cast operand's entry leaves out the sign and increment operators, unlike the
  // parenthesis entry. Name and Primary add `-- ++`.
  std::vector<Row> rows = {
      // The operand of a cast to a generic type: no sign or increment.
      {"generic cast operand", kOperand, "entry", 0,
       "new this void super PRIMITIVES null true false ! ~ Opsym "
       "Identifiersym LITERALS"},
      {"generic cast operand", kOperand, "!", 0, ""},
      {"generic cast operand", kOperand, "~", 0, ""},
      {"generic cast operand", kOperand, "PostfixExpression", 0, ""},
      {"generic cast operand", kOperand, "Name", 0, "-- ++"},
      {"generic cast operand", kOperand, "Primary", 0, "-- ++"},
      {"generic cast operand", kOperand, "void", 1, CAST_PRIMARY " class"},
      // Dims of the member type of a qualified generic cast.
      {"qualified generic cast dims", kQualifiedDims, "entry", 0,
       "Obsym Cpsym"},
      {"qualified generic cast dims", kQualifiedDims, "OpenBracket", 0,
       "new ! ~ Obsym Opsym Cpsym Identifiersym"},
      {"qualified generic cast dims", kQualifiedDims, "Dim", 0,
       "new ! ~ Opsym Cpsym Identifiersym"},
      {"qualified generic cast dims", kQualifiedDims, "DimsOpt", 0, ""},
      // The class body of a generic creation.
      {"generic creation body", {{390, 6}}, "entry", 0,
       "FOLLOWERS { . Obsym"},
      {"generic creation body", {{390, 6}}, "{", 0, ""},
  };
  // The primary-phrase starts of the generic cast operand expect CAST_PRIMARY. `void` step 1 adds
  // `class` and appears in the list above.
  for (const char* via : {"new", "PrimitiveType", "OpenParen",
                          "PrimaryNoNewArray"}) {
    rows.push_back({"generic cast operand", kOperand, via, 0, CAST_PRIMARY});
  }
  rows.push_back({"generic cast operand", kOperand, "void", 0, CAST_PRIMARY});
  rows.push_back({"generic cast operand", kOperand, "super", 1, CAST_PRIMARY});
#undef CAST_PRIMARY
  // A type argument or wildcard bound in a list that `>>>` may close: its
  // parts add the closing tokens.
  for (const auto& [what, kernel, entry] :
       {std::tuple<const char*, Kernel, const char*>{
            "type argument after , (>>>)", kAfterComma,
            "PRIMITIVES ? Identifiersym"},
        std::tuple<const char*, Kernel, const char*>{
            "extends bound (>>>)", kExtends, "PRIMITIVES Identifiersym"},
        std::tuple<const char*, Kernel, const char*>{
            "super bound (>>>)", kSuper, "PRIMITIVES Identifiersym"}}) {
    // For each of the three states: the entry expects a type start; PrimitiveType and
    // ClassOrInterface add the three closers `>>> >> >`; Name also adds type-name continuations;
    // ReferenceType adds nothing.
    rows.push_back({what, kernel, "entry", 0, entry});
    rows.push_back({what, kernel, "PrimitiveType", 0, ">>> >> >"});
    rows.push_back({what, kernel, "Name", 0,
                    "PRIMITIVES >>> >> > ? . < Obsym Identifiersym"});
    rows.push_back({what, kernel, "ClassOrInterface", 0, ">>> >> >"});
    rows.push_back({what, kernel, "ReferenceType", 0, ""});
  }
  // Only the state after `,` is checked for a `?` call, which adds nothing.
  rows.push_back({"type argument after , (>>>)", kAfterComma, "?", 0, ""});
  // One check for generic cast operands and type arguments.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, FormalParametersAndConstructorBodyStart) {
  // The `this` kernel has two items, the `super` kernel four, and the primary kernel seven. Their
  // entry sets differ by whether `-- ++`, Obsym or Opsym may follow.
  const Kernel kThis = {{239, 1}, {371, 1}};
  const Kernel kSuper = {{240, 1}, {407, 1}, {413, 1}, {414, 1}};
  const Kernel kPrimary = {{241, 1}, {245, 1}, {391, 1}, {406, 1},
                           {411, 1}, {412, 1}, {419, 1}};
  // The last row's entry expects block-statement starts and `}` where the constructor body's
  // statements begin.
  const std::vector<Row> rows = {
      {"formal parameter after ,", {{223, 2}}, "entry", 0,
       "final PRIMITIVES Identifiersym"},
      {"formal parameter after ,", {{223, 2}}, "FinalOpt", 0, ""},
      {"formal parameter after ,", {{223, 2}}, "final", 0, ""},
      {"variable arity marker", {{224, 2}}, "entry", 0, "... Identifiersym"},
      {"variable arity marker", {{224, 2}}, "EllipsisOpt", 0, ""},
      // The first tokens of a constructor body: an explicit constructor
      // invocation or the start of a statement.
      {"this in constructor body", kThis, "entry", 0, "-- ++ . Obsym Opsym"},
      {"this in constructor body", kThis, "OpenParen", 0, ""},
      {"super in constructor body", kSuper, "entry", 0, ". Opsym"},
      {"super in constructor body", kSuper, "OpenParen", 0, ""},
      {"super in constructor body", kSuper, ".", 0, ""},
      {"primary in constructor body", kPrimary, "entry", 0, "-- ++ ."},
      {"primary in constructor body", kPrimary, ".", 0, ""},
      {"constructor body statements", {{235, 2}}, "entry", 0,
       "BLOCKSTATEMENT }"},
  };
  // One check for formal parameters and the start of a constructor body.
  checkRows(rows);
}

TEST(ParserStopSetsNoAssertTest, ConstructorInvocationAndQualifiedCallPieces) {
  // Most rows are "match" rows expecting the matched token plus what follows it. `)` in a
  // constructor invocation also expects `;`.
  std::vector<Row> rows = {
      // After `this`, `super` or a primary and `super` at the start of a
      // constructor body.
      {"this invocation )", {{239, 3}}, "match", 0, "Cpsym Snsym"},
      {"super invocation )", {{240, 3}}, "match", 0, "Cpsym Snsym"},
      {"primary super invocation (", {{241, 3}}, "match", 0,
       "EXPRESSION Cpsym Snsym"},
      {"after name . super", {{242, 3}, {408, 3}, {415, 3}, {416, 3}},
       "entry", 0, ". Opsym"},
      {"after name . super", {{242, 3}, {408, 3}, {415, 3}, {416, 3}},
       "OpenParen", 0, ""},
      {"after name . super", {{242, 3}, {408, 3}, {415, 3}, {416, 3}}, ".",
       0, ""},
      {"primary generic member in constructor body", {{245, 3}, {412, 3}},
       "entry", 0, "super Identifiersym"},
      {"primary generic member in constructor body", {{245, 3}, {412, 3}},
       "super", 0, ""},
      {"primary generic member in constructor body", {{245, 3}, {412, 3}},
       "SimpleName", 0, ""},
      {"name generic member in constructor body", {{246, 3}, {410, 3}},
       "entry", 0, "super Identifiersym"},
      // One-token states: the token and what the phrase after it begins
      // with.
      {"do-while ;", {{334, 6}}, "match", 0, "Snsym"},
      {"catch block {", {{364, 4}}, "match", 0, "{"},
      {"catch block {", {{364, 4}}, "{", 0, ""},
      {"generic name call )", {{410, 6}}, "match", 0, "Cpsym"},
      {"generic primary call )", {{412, 6}}, "match", 0, "Cpsym"},
      {"generic super call )", {{414, 6}}, "match", 0, "Cpsym"},
      {"name super call )", {{415, 7}}, "match", 0, "Cpsym"},
      {"primary call )", {{411, 5}}, "match", 0, "Cpsym"},
      {"super call )", {{413, 5}}, "match", 0, "Cpsym"},
      {"generic creation )", {{390, 5}}, "match", 0, "Cpsym {"},
      {"name super generic call (", {{416, 6}}, "match", 0,
       "EXPRESSION Cpsym"},
      {"name super generic method name", {{416, 5}}, "match", 0,
       "EXPRESSION Cpsym"},
      {"qualified creation (", {{392, 6}}, "match", 0,
       "EXPRESSION Cpsym {"},
      {"qualified primary creation (", {{391, 6}}, "match", 0,
       "EXPRESSION Cpsym {"},
      {"this invocation ;", {{239, 4}}, "match", 0, "Snsym"},
      {"super invocation ;", {{240, 4}}, "match", 0, "Snsym"},
      {"primary generic super invocation (", {{245, 4}}, "match", 0,
       "EXPRESSION Cpsym Snsym"},
      {"name generic super invocation (", {{246, 4}}, "match", 0,
       "EXPRESSION Cpsym Snsym"},
      {"generic this invocation )", {{243, 4}}, "match", 0, "Cpsym Snsym"},
      {"generic super invocation )", {{244, 4}}, "match", 0, "Cpsym Snsym"},
      {"if ) no short if", {{322, 3}, {323, 3}, {324, 3}}, "match", 0, "STATEMENT else Cpsym"},
      {"while ) no short if", {{332, 3}, {333, 3}}, "match", 0, "STATEMENT Cpsym"},
      {"for init ; no short if", {{335, 3}, {342, 3}}, "match", 0,
       "STATEMENT Cpsym ! ~ - +"},
      {"for )", {{335, 7}}, "match", 0, "STATEMENT Cpsym"},
      // After a member reached through a name and `super`, the class name
      // of a qualified creation, and the class body of a creation.
      {"name super member", {{415, 5}, {408, 5}}, "entry", 0,
       "FOLLOWERS " ASSIGN " . Obsym Opsym"},
      {"name super member", {{415, 5}, {408, 5}}, "OpenParen", 0, ""},
      {"qualified creation type arguments", {{392, 5}}, "entry", 0,
       "< Opsym"},
      {"qualified creation type arguments", {{392, 5}}, "<", 0,
       "EXPRESSION Cpsym {"},
      {"qualified creation type arguments", {{392, 5}}, "TypeArgumentsOpt", 0,
       ""},
      {"qualified primary creation type arguments", {{391, 5}}, "<", 0,
       "EXPRESSION Cpsym {"},
      {"creation class body", {{389, 5}}, "entry", 0, "FOLLOWERS { . Obsym"},
      {"creation class body", {{389, 5}}, "{", 0, ""},
  };
  // Argument lists of generic and qualified calls and creations: as those
  // of a call on a name.
  const std::string a = RP " Casym";
  // The six generic and qualified call and creation argument lists repeat the call-arguments
  // pattern with context `a`, which is RP plus Casym.
  for (const auto& [what, kernel] :
       {std::pair<const char*, Kernel>{"name super call arguments",
                                       {{415, 6}}},
        std::pair<const char*, Kernel>{"name super generic call arguments",
                                       {{416, 7}}},
        std::pair<const char*, Kernel>{"qualified creation arguments",
                                       {{392, 7}}},
        std::pair<const char*, Kernel>{"generic name call arguments",
                                       {{410, 5}}},
        std::pair<const char*, Kernel>{"generic primary call arguments",
                                       {{412, 5}}},
        std::pair<const char*, Kernel>{"generic super call arguments",
                                       {{414, 5}}}}) {
    addExpressionRows(
        rows, {what, kernel, a},
        {{what, kernel, "LeftHandSide", 0, without(a, ASSIGN)},
         {what, kernel, "ArgumentList", 0, a},
         {what, kernel, "ArgumentListOpt", 0, a},
         {what, kernel, "entry", 0, "EXPRESSION Cpsym"}});
  }
  // Argument lists of constructor invocations: `,` and `;` follow, and
  // `)` and `;` follow the list.
  const std::string t = "EXPRESSION Cpsym Casym Snsym";
  // The four constructor-invocation argument lists take context `t`.
  for (const auto& [what, kernel] :
       {std::pair<const char*, Kernel>{"primary super invocation arguments",
                                       {{241, 4}}},
        std::pair<const char*, Kernel>{"name super invocation arguments",
                                       {{242, 4}}},
        std::pair<const char*, Kernel>{"generic this invocation arguments",
                                       {{243, 3}}},
        std::pair<const char*, Kernel>{"generic super invocation arguments",
                                       {{244, 3}}}}) {
    // For these, ArgumentList expects only Cpsym and Snsym and ArgumentListOpt nothing. The call
    // lists above expect the full context at both.
    addExpressionRows(
        rows, {what, kernel, t},
        {{what, kernel, "ArgumentList", 0, "Cpsym Snsym"},
         {what, kernel, "ArgumentListOpt", 0, ""},
         {what, kernel, "entry", 0, "EXPRESSION Cpsym"}});
  }
  // One check covers all these constructor-invocation and call pieces together.
  checkRows(rows);
}

}  // namespace
}  // namespace quirma::parser::gen
