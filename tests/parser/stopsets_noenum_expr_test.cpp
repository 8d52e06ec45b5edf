// Stop sets of the level-1 (no enum) parser in expressions and in the
// statement heads and ends among them: the tokens each state adds to the
// set it received, at its entry check, at its matchToken and at every call
// and inline match. Each row is a set that the descriptions of the level-1
// states give.
#include <gtest/gtest.h>

#include <cstdlib>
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
using testing::level;
using testing::tokenList;

// One row of a table: a place in one level-1 state, picked by kernel, via and step, and the tokens
// that place is expected to add to the stop set the state received. checkSets turns tokens into
// expected bits with readTokenList, asks actualSet for the bits the computed stop sets hold at the
// same place, and compares the two. Rows give the fields by position in braces, so reordering the
// fields would change the meaning of every row in both tables.
struct SetCase {
  // Label of the row. SCOPED_TRACE puts it in every failure message for the row, so it is how a
  // failing row is found; nothing here checks that two rows have different labels.
  const char* what;
  // Each item is a pair of numbers. Across the tables, rows for later parts of one production keep
  // the first number and raise the second: {359, 1} is the operand of return, and {359, 2} is its
  // ;. Several items together name a state that serves more than one production, such as the four
  // array initializer items {271, 1} to {274, 1}.
  Kernel kernel;    // the state's kernel items (level-1 production numbers)
  // "entry" is the check the state makes on entering and "match" is its matchToken, the two places
  // the header comment names besides calls and inline matches. Any other text is a terminal or
  // nonterminal name, such as "Name", "OpenParen" or "Comma", and picks the step the state takes
  // on that symbol.
  const char* via;  // "entry", "match", or the symbol of a transition
  // When the state takes more than one step on the same symbol, this picks one of them. Via
  // "void", step 0 is the row named `void .` and step 1 is the row `void . class`. Via "Statement"
  // in the do body, step 0 is the `while` and step 1 is what comes after it. -1 appears only with
  // "Identifiersym" and picks the last step on it.
  int step;         // the step of the transition (-1: the last)
  // Space-separated names that readTokenList reads against the level-1 grammar. Most rows build
  // the string by placing the macros below next to string literals, which the compiler joins into
  // one literal. An empty string means the place is expected to add no tokens at all, so
  // readTokenList must accept an empty list for those rows to pass.
  const char* tokens;
};

// Token groups of the descriptions, in readTokenList's terms.
#define ASSIGN "Eqsym COMPOUND"
// Binary operator tokens, without + and -, which this group does not hold. Rows that need + and -
// append them, as the * connector entry does with " + -". Together with ASSIGN and `? :`, this
// group makes up most of FULL_PRIMARY and of the argument, index and call contexts further down.
#define INFIX "instanceof || && | ^ != == >= <= << % / * & >>> >> > <"
// What a full expression hands to the states that read a primary, and what
// the parenthesis states hand to every successor.
#define FULL_PRIMARY \
  "EXPRESSION " ASSIGN " " INFIX " ? : { . Obsym Cbsym Cpsym"
// What a statement start hands to the states that read a primary.
#define STATEMENT_PRIMARY \
  "EXPRESSION " ASSIGN " { . < Obsym Cbsym Cpsym Snsym"
// What an operand state hands to the states that read a primary.
#define OPERAND_PRIMARY "EXPRESSION { . < Obsym Cbsym Cpsym"
// The context of the body of `do`.
#define DO_BODY "EXPRESSION while Cpsym Snsym"

// First table of rows. Rows in one group share a kernel and differ in via and step. Reading a
// group downward shows the added set shrinking as larger operands are reduced. For the operand of
// return, the MultiplicativeExpression row is INFIX without % / *. The ShiftExpression row also
// drops instanceof and the relational and shift operators. The ConditionalOrExpression row keeps
// only Snsym, and the ExpressionOpt row is empty. "return value: new" expects FULL_PRIMARY with
// Snsym after it, because the two literals are joined.
const SetCase kSets[] = {
    // The operand of `return`, `throw` and `assert`, and array initializers.
    {"return value entry", {{359, 1}}, "entry", 0, "EXPRESSION Snsym"},
    {"return value: new", {{359, 1}}, "new", 0, FULL_PRIMARY " Snsym"},
    {"return value: super .", {{359, 1}}, "super", 0, FULL_PRIMARY " Snsym"},
    {"return value: super member", {{359, 1}}, "super", 1,
     FULL_PRIMARY " Snsym"},
    {"return value: void .", {{359, 1}}, "void", 0, FULL_PRIMARY " Snsym"},
    {"return value: void . class", {{359, 1}}, "void", 1,
     FULL_PRIMARY " Snsym class"},
    {"return value: !", {{359, 1}}, "!", 0, "EXPRESSION " INFIX " ? : Snsym"},
    {"return value: -", {{359, 1}}, "-", 0, "EXPRESSION " INFIX " ? : Snsym"},
    {"return value: ++", {{359, 1}}, "++", 0, "EXPRESSION " INFIX " ? : Snsym"},
    {"return value: PrimitiveType", {{359, 1}}, "PrimitiveType", 0,
     FULL_PRIMARY " Snsym"},
    {"return value: OpenParen", {{359, 1}}, "OpenParen", 0,
     FULL_PRIMARY " Snsym"},
    {"return value: Name", {{359, 1}}, "Name", 0,
     "EXPRESSION " ASSIGN " Snsym"},
    {"return value: Primary", {{359, 1}}, "Primary", 0,
     "EXPRESSION " INFIX " ? : Snsym"},
    {"return value: PrimaryNoNewArray", {{359, 1}}, "PrimaryNoNewArray", 0,
     FULL_PRIMARY " Snsym"},
    {"return value: FieldAccess", {{359, 1}}, "FieldAccess", 0,
     "EXPRESSION " ASSIGN " Snsym"},
    {"return value: ArrayAccess", {{359, 1}}, "ArrayAccess", 0,
     "EXPRESSION " ASSIGN " Snsym"},
    {"return value: PostfixExpression", {{359, 1}}, "PostfixExpression", 0,
     "EXPRESSION " INFIX " ? : Snsym"},
    {"return value: MultiplicativeExpression", {{359, 1}},
     "MultiplicativeExpression", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? : Snsym"},
    {"return value: AdditiveExpression", {{359, 1}}, "AdditiveExpression", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? : Snsym"},
    {"return value: ShiftExpression", {{359, 1}}, "ShiftExpression", 0,
     "EXPRESSION || && | ^ != == & ? : Snsym"},
    {"return value: EqualityExpression", {{359, 1}}, "EqualityExpression", 0,
     "EXPRESSION || && | ^ & ? : Snsym"},
    {"return value: AndExpression", {{359, 1}}, "AndExpression", 0,
     "EXPRESSION || && | ^ ? : Snsym"},
    {"return value: ExclusiveOrExpression", {{359, 1}},
     "ExclusiveOrExpression", 0, "EXPRESSION || && | ? : Snsym"},
    {"return value: InclusiveOrExpression", {{359, 1}},
     "InclusiveOrExpression", 0, "EXPRESSION || && ? : Snsym"},
    {"return value: ConditionalAndExpression", {{359, 1}},
     "ConditionalAndExpression", 0, "EXPRESSION || ? : Snsym"},
    {"return value: ConditionalOrExpression", {{359, 1}},
     "ConditionalOrExpression", 0, "Snsym"},
    {"return value: LeftHandSide", {{359, 1}}, "LeftHandSide", 0, "Snsym"},
    {"return value: ExpressionOpt", {{359, 1}}, "ExpressionOpt", 0, ""},
    {"throw entry", {{360, 1}}, "entry", 0, "EXPRESSION"},
    {"throw: Expression", {{360, 1}}, "Expression", 0, ""},
    {"throw: PrimaryNoNewArray", {{360, 1}}, "PrimaryNoNewArray", 0,
     FULL_PRIMARY " Snsym"},
    {"throw: PostfixExpression", {{360, 1}}, "PostfixExpression", 0,
     "EXPRESSION " INFIX " ? : Snsym"},
    {"assert entry", {{287, 1}}, "entry", 0, "EXPRESSION"},
    {"assert: Expression", {{287, 1}}, "Expression", 0, ""},
    {"assert: LeftHandSide", {{287, 1}}, "LeftHandSide", 0, ": Snsym"},
    {"assert: ~", {{287, 1}}, "~", 0, "EXPRESSION " INFIX " ? : : Snsym"},
    {"array initializer entry", {{271, 1}, {272, 1}, {273, 1}, {274, 1}},
     "entry", 0, "EXPRESSION } { Casym"},
    {"array initializer: {", {{271, 1}, {272, 1}, {273, 1}, {274, 1}}, "{", 0,
     "EXPRESSION } { Casym"},
    {"array initializer: , }", {{271, 1}, {272, 1}, {273, 1}, {274, 1}},
     "Comma", 0, "EXPRESSION } { Casym"},
    {"array initializer: VariableInitializers",
     {{271, 1}, {272, 1}, {273, 1}, {274, 1}}, "VariableInitializers", 0,
     "EXPRESSION } { Casym"},
    {"array initializer: PostfixExpression",
     {{271, 1}, {272, 1}, {273, 1}, {274, 1}}, "PostfixExpression", 0,
     "EXPRESSION " INFIX " ? : } { Casym"},

    // The body of `do`, labels, `try`, `synchronized` and the states that
    // decide whether an expression at a statement start is a statement.
    {"do body entry", {{338, 1}}, "entry", 0,
     "STATEMENT"},
    {"do body: try", {{338, 1}}, "try", 0, DO_BODY},
    {"do body: if", {{338, 1}}, "if", 0, DO_BODY},
    {"do body: {", {{338, 1}}, "{", 0, DO_BODY},
    {"do body: do", {{338, 1}}, "do", 0, ""},
    {"do body: new", {{338, 1}}, "new", 0, STATEMENT_PRIMARY " " DO_BODY},
    {"do body: void . class", {{338, 1}}, "void", 1,
     STATEMENT_PRIMARY " " DO_BODY " class"},
    {"do body: super member", {{338, 1}}, "super", 1,
     STATEMENT_PRIMARY " " DO_BODY},
    {"do body: ++", {{338, 1}}, "++", 0, "Snsym " DO_BODY},
    {"do body: Identifiersym", {{338, 1}}, "Identifiersym", -1,
     STATEMENT_PRIMARY " class " DO_BODY},
    {"do body: OpenParen", {{338, 1}}, "OpenParen", 0,
     STATEMENT_PRIMARY " " DO_BODY},
    {"do body: PrimitiveType", {{338, 1}}, "PrimitiveType", 0,
     STATEMENT_PRIMARY " " DO_BODY},
    {"do body: PrimaryNoNewArray", {{338, 1}}, "PrimaryNoNewArray", 0,
     STATEMENT_PRIMARY " " DO_BODY},
    {"do body: Name", {{338, 1}}, "Name", 0,
     "EXPRESSION " ASSIGN " Snsym " DO_BODY},
    {"do body: FieldAccess", {{338, 1}}, "FieldAccess", 0,
     "EXPRESSION " ASSIGN " Snsym " DO_BODY},
    {"do body: Primary", {{338, 1}}, "Primary", 0, "-- ++ Snsym " DO_BODY},
    {"do body: PostfixExpression", {{338, 1}}, "PostfixExpression", 0,
     "-- ++ Snsym " DO_BODY},
    {"do body: LeftHandSide", {{338, 1}}, "LeftHandSide", 0, "Snsym " DO_BODY},
    {"do body: MethodInvocation", {{338, 1}}, "MethodInvocation", 0,
     "Snsym " DO_BODY},
    {"do body: ClassInstanceCreationExpression", {{338, 1}},
     "ClassInstanceCreationExpression", 0, "Snsym " DO_BODY},
    {"do body: PostIncrementExpression", {{338, 1}}, "PostIncrementExpression",
     0, "Snsym " DO_BODY},
    {"do body: StatementExpression", {{338, 1}}, "StatementExpression", 0,
     DO_BODY},
    {"do body: while", {{338, 1}}, "Statement", 0, "while"},
    {"do body: after while", {{338, 1}}, "Statement", 1, ""},
    {"break label entry", {{355, 1}}, "entry", 0, "Snsym Identifiersym"},
    {"break label: SimpleNameOpt", {{355, 1}}, "SimpleNameOpt", 0, ""},
    {"continue label entry", {{358, 1}}, "entry", 0, "Snsym Identifiersym"},
    {"continue label: SimpleNameOpt", {{358, 1}}, "SimpleNameOpt", 0, ""},
    {"synchronized or modifier entry", {{361, 1}, {144, 1}}, "entry", 0,
     "class MODIFIERS @ Opsym"},
    {"synchronized or modifier: OpenParen", {{361, 1}, {144, 1}}, "OpenParen",
     0, ""},
    {"try {", {{362, 1}, {363, 1}, {364, 1}}, "match", 0, "{ finally catch"},
    {"try: block statements", {{362, 1}, {363, 1}, {364, 1}}, "{", 0,
     "finally catch"},
    {"try: Block", {{362, 1}, {363, 1}, {364, 1}}, "Block", 0, ""},
    {"post-increment statement entry", {{322, 1}, {425, 1}}, "entry", 0,
     "-- ++ Casym Cpsym Snsym"},
    {"post-decrement statement entry", {{323, 1}, {426, 1}}, "entry", 0,
     "-- ++ Casym Cpsym Snsym"},
    {"method invocation statement entry", {{324, 1}, {380, 1}}, "entry", 0,
     "-- ++ . Obsym Casym Cpsym Snsym"},
    {"creation statement entry", {{325, 1}, {378, 1}}, "entry", 0,
     "-- ++ . Obsym Casym Cpsym Snsym"},
    {"postfix statement entry", {{428, 1}, {429, 1}}, "entry", 0, "-- ++"},
};

// Kernel of the state reached on a name at the start of a statement. It has fifteen items, and the
// name in statement rows of kMoreSets share it. Each of those rows expands the macro into its own
// braced list, so editing the macro changes all of them together.
#define NAME_IN_STATEMENT                                                     \
  {{94, 1}, {413, 1}, {414, 1}, {419, 1}, {420, 1}, {396, 1}, {26, 1},       \
   {484, 1}, {110, 1}, {412, 1}, {421, 1}, {427, 1}, {376, 1}, {384, 1},     \
   {386, 1}}
// Kernel of the state reached on a name inside an expression. It holds the items of
// NAME_IN_STATEMENT without {94, 1} and {26, 1}, thirteen in all, in another order. Its entry row
// expects FOLLOWERS where the statement form's entry row expects -- ++ < and Identifiersym. Both
// entry rows share ASSIGN, the dot, Obsym and Opsym.
#define NAME_IN_EXPRESSION                                                    \
  {{484, 1}, {412, 1}, {421, 1}, {110, 1}, {376, 1}, {384, 1}, {386, 1},     \
   {396, 1}, {413, 1}, {414, 1}, {419, 1}, {420, 1}, {427, 1}}
// Kernel of the state after `new`, with six items at position 1. Its rows check what may follow
// `new`: a primitive type, a class or interface name, and the `<` of explicit type arguments. The
// created type entry row lists exactly those beginnings.
#define CREATED_TYPE \
  {{393, 1}, {394, 1}, {403, 1}, {404, 1}, {407, 1}, {408, 1}}
// Kernel of the state after an opening parenthesis inside an expression. {377, 1} alone is the
// kernel used by the parenthesis in statement rows, which repeat several of these checks with that
// single item. Most rows expect FULL_PRIMARY.
#define PARENTHESIS \
  {{377, 1}, {441, 1}, {442, 1}, {443, 1}, {444, 1}, {445, 1}}
// Both if productions at position 2, where the condition is read. The if condition rows append
// IF_CONTEXT to the sets their primary and operator steps are expected to add.
#define IF_CONDITION {{326, 2}, {327, 2}}
// What the surroundings of an if condition add to the sets inside it: Cpsym, else, and the
// STATEMENT name as readTokenList takes it. The LeftHandSide row of the condition expects just
// this string.
#define IF_CONTEXT "Cpsym else STATEMENT"

// Second table, checked by the same test after kSets. Its macros are defined between rows, and
// each #define affects only the lines after it. CLOSERS and CALL_CONTEXT are each defined twice,
// with an #undef before the second definition. ARGUMENT and INDEX stay defined from the names
// group to the end of the operand-complete states. Rows with via "match" check a state's
// matchToken. For example, "return ;" on {359, 2} expects just Snsym.
const SetCase kMoreSets[] = {
    {"name in statement entry", NAME_IN_STATEMENT, "entry", 0,
     ASSIGN " -- ++ . < Obsym Opsym Identifiersym"},
    {"name in statement: .", NAME_IN_STATEMENT, ".", 0, ""},
    {"name in statement: MOREDims", NAME_IN_STATEMENT, "MOREDims", 0, ""},
    {"name in statement: Dim", NAME_IN_STATEMENT, "Dim", 0, "class ."},
    {"name in statement: OpenBracket", NAME_IN_STATEMENT, "OpenBracket", 0,
     ""},
    {"name in statement: OpenParen", NAME_IN_STATEMENT, "OpenParen", 0, ""},

    // Assignment, prefix and postfix operators, primary suffixes, `new`.
    {"assignment operator entry", {{483, 1}}, "entry", 0, ASSIGN},
    {"assignment operator: AssignmentOperator", {{483, 1}},
     "AssignmentOperator", 0, ""},
    {"prefix ++ entry", {{435, 1}}, "entry", 0, "EXPRESSION"},
    {"prefix -- entry", {{436, 1}}, "entry", 0, "EXPRESSION"},
    {"unary + entry", {{432, 1}}, "entry", 0, "EXPRESSION"},
    {"unary - entry", {{433, 1}}, "entry", 0, "EXPRESSION"},
    {"~ entry", {{438, 1}}, "entry", 0, "EXPRESSION"},
    {"! entry", {{439, 1}}, "entry", 0, "EXPRESSION"},
    {"unary -: new", {{433, 1}}, "new", 0, OPERAND_PRIMARY},
    {"unary -: super .", {{433, 1}}, "super", 0, OPERAND_PRIMARY},
    {"unary -: void . class", {{433, 1}}, "void", 1, OPERAND_PRIMARY " class"},
    {"unary -: nested -", {{433, 1}}, "-", 0, ""},
    {"! : nested ++", {{439, 1}}, "++", 0, ""},
    {"~: Name", {{438, 1}}, "Name", 0, "-- ++"},
    {"~: Primary", {{438, 1}}, "Primary", 0, "-- ++"},
    {"prefix ++: PrimitiveType", {{435, 1}}, "PrimitiveType", 0,
     OPERAND_PRIMARY},
    {"prefix ++: OpenParen", {{435, 1}}, "OpenParen", 0, OPERAND_PRIMARY},
    {"prefix --: PrimaryNoNewArray", {{436, 1}}, "PrimaryNoNewArray", 0,
     OPERAND_PRIMARY},
    {"unary +: PostfixExpression", {{432, 1}}, "PostfixExpression", 0, ""},
    {"postfix operator entry", {{437, 1}, {428, 1}, {429, 1}}, "entry", 0,
     "FOLLOWERS"},
    {"primary suffix entry", {{415, 1}, {416, 1}, {395, 1}, {423, 1}, {410, 1}},
     "entry", 0, "FOLLOWERS ."},
    {"primary suffix: .", {{415, 1}, {416, 1}, {395, 1}, {423, 1}, {410, 1}},
     ".", 0, ""},
    {"primary without new array entry", {{370, 1}, {422, 1}}, "entry", 0,
     "FOLLOWERS . Obsym"},
    {"primary without new array: OpenBracket", {{370, 1}, {422, 1}},
     "OpenBracket", 0, ""},
    {"field access end entry", {{485, 1}, {379, 1}}, "entry", 0,
     "FOLLOWERS . Obsym " ASSIGN},
    {"array access end entry", {{486, 1}, {381, 1}}, "entry", 0,
     "FOLLOWERS . Obsym " ASSIGN},
    {"name in expression entry", NAME_IN_EXPRESSION, "entry", 0,
     "FOLLOWERS . Obsym Opsym " ASSIGN},
    {"name in expression: .", NAME_IN_EXPRESSION, ".", 0, ""},
    {"name in expression: dims .", NAME_IN_EXPRESSION, "MOREDims", 0, "."},
    {"name in expression: dims . class", NAME_IN_EXPRESSION, "MOREDims", 1,
     "class"},
    {"name in expression: Dim", NAME_IN_EXPRESSION, "Dim", 0, "class ."},
    {"name in expression: OpenBracket", NAME_IN_EXPRESSION, "OpenBracket", 0,
     ""},
    {"name in expression: OpenParen", NAME_IN_EXPRESSION, "OpenParen", 0, ""},
    {"created type entry", CREATED_TYPE, "entry", 0,
     "PRIMITIVES < Identifiersym"},
    {"created type: <", CREATED_TYPE, "<", 0, "EXPRESSION { Cpsym"},
    {"created type: PrimitiveType", CREATED_TYPE, "PrimitiveType", 0, ""},
    {"created type: ClassOrInterface", CREATED_TYPE, "ClassOrInterface", 0,
     "EXPRESSION { Obsym Cpsym"},
    {"created type: ClassOrInterfaceType", CREATED_TYPE,
     "ClassOrInterfaceType", 0, ""},
    {"created type: TypeArguments", CREATED_TYPE, "TypeArguments", 0, ""},
    {"created type: Name", CREATED_TYPE, "Name", 0,
     "EXPRESSION { ? . < Obsym Cpsym"},

    // The states after `(`.
    {"parenthesis entry", PARENTHESIS, "entry", 0, "EXPRESSION"},
    {"parenthesis: new", PARENTHESIS, "new", 0, FULL_PRIMARY},
    {"parenthesis: -", PARENTHESIS, "-", 0, FULL_PRIMARY},
    {"parenthesis: Primary", PARENTHESIS, "Primary", 0, FULL_PRIMARY},
    {"parenthesis: PrimitiveType", PARENTHESIS, "PrimitiveType", 0,
     FULL_PRIMARY},
    {"parenthesis: Name", PARENTHESIS, "Name", 0, FULL_PRIMARY},
    {"parenthesis: ShiftExpression", PARENTHESIS, "ShiftExpression", 0,
     FULL_PRIMARY},
    {"parenthesis: Expression", PARENTHESIS, "Expression", 0, FULL_PRIMARY},
    {"parenthesis: LeftHandSide", PARENTHESIS, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym"},
    {"parenthesis: void . class", PARENTHESIS, "void", 1,
     FULL_PRIMARY " class"},
    {"parenthesis in statement entry", {{377, 1}}, "entry", 0, "EXPRESSION"},
    {"parenthesis in statement: new", {{377, 1}}, "new", 0, FULL_PRIMARY},
    {"parenthesis in statement: Name", {{377, 1}}, "Name", 0, FULL_PRIMARY},
    {"parenthesis in statement: Primary", {{377, 1}}, "Primary", 0,
     FULL_PRIMARY},
    {"parenthesis in statement: Expression", {{377, 1}}, "Expression", 0,
     FULL_PRIMARY},
    {"parenthesis in statement: LeftHandSide", {{377, 1}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym"},
    {"parenthesis in statement: void . class", {{377, 1}}, "void", 1,
     FULL_PRIMARY " class"},

    // The connectors of the binary operators.
#define CLOSERS ": } Cbsym Casym Cpsym Snsym ?"
    {"* connector entry", {{452, 1}, {449, 1}, {450, 1}, {451, 1}}, "entry", 0,
     CLOSERS " " INFIX " + -"},
    {"* connector: *", {{452, 1}, {449, 1}, {450, 1}, {451, 1}}, "*", 0, ""},
    {"+ connector entry", {{455, 1}, {453, 1}, {454, 1}}, "entry", 0,
     CLOSERS " || && | ^ != == & instanceof < > <= >= << >> >>> + -"},
    {"+ connector: -", {{455, 1}, {453, 1}, {454, 1}}, "-", 0, ""},
    {"shift connector entry",
     {{460, 1}, {461, 1}, {462, 1}, {463, 1}, {464, 1}, {465, 1}, {457, 1},
      {458, 1}, {459, 1}},
     "entry", 0, CLOSERS " || && | ^ != == & instanceof < > <= >= << >> >>>"},
    {"shift connector: instanceof",
     {{460, 1}, {461, 1}, {462, 1}, {463, 1}, {464, 1}, {465, 1}, {457, 1},
      {458, 1}, {459, 1}},
     "instanceof", 0, ""},
    {"shift connector: <",
     {{460, 1}, {461, 1}, {462, 1}, {463, 1}, {464, 1}, {465, 1}, {457, 1},
      {458, 1}, {459, 1}},
     "<", 0, ""},
    {"== connector entry", {{469, 1}, {467, 1}, {468, 1}}, "entry", 0,
     CLOSERS " || && | ^ != == &"},
    {"== connector: !=", {{469, 1}, {467, 1}, {468, 1}}, "!=", 0, ""},
    {"& connector entry", {{471, 1}, {470, 1}}, "entry", 0,
     CLOSERS " || && | ^ &"},
    {"& connector: &", {{471, 1}, {470, 1}}, "&", 0, ""},
    {"^ connector entry", {{473, 1}, {472, 1}}, "entry", 0,
     CLOSERS " || && | ^"},
    {"^ connector: ^", {{473, 1}, {472, 1}}, "^", 0, ""},
    {"| connector entry", {{475, 1}, {474, 1}}, "entry", 0, CLOSERS " || && |"},
    {"| connector: |", {{475, 1}, {474, 1}}, "|", 0, ""},
    {"&& connector entry", {{477, 1}, {476, 1}}, "entry", 0, CLOSERS " || &&"},
    {"&& connector: &&", {{477, 1}, {476, 1}}, "&&", 0, ""},
    {"|| connector entry", {{479, 1}, {480, 1}, {478, 1}}, "entry", 0,
     CLOSERS " ||"},
    {"|| connector: ||", {{479, 1}, {480, 1}, {478, 1}}, "||", 0, ""},
    {"|| connector: ?", {{479, 1}, {480, 1}, {478, 1}}, "?", 0, ""},
#undef CLOSERS
    {"element default entry", {{257, 5}}, "entry", 0, "default Snsym"},
    {"element default: default", {{257, 5}}, "default", 0, "Snsym"},
    {"element default: DefaultValueOpt", {{257, 5}}, "DefaultValueOpt", 0, ""},

    // Statement heads and ends.
    {"label body entry", {{316, 2}}, "entry", 0, "STATEMENT"},
    {"label body: try", {{316, 2}}, "try", 0, ""},
    {"label body: new", {{316, 2}}, "new", 0, STATEMENT_PRIMARY},
    {"label body: Identifiersym", {{316, 2}}, "Identifiersym", -1,
     STATEMENT_PRIMARY " class"},
    {"label body: --", {{316, 2}}, "--", 0, "Snsym"},
    {"label body: Name", {{316, 2}}, "Name", 0, "EXPRESSION " ASSIGN " Snsym"},
    {"label body: StatementExpression", {{316, 2}}, "StatementExpression", 0,
     ""},
    {"if condition entry", IF_CONDITION, "entry", 0, "EXPRESSION"},
    {"if condition: Expression", IF_CONDITION, "Expression", 0, ""},
    {"if condition: new", IF_CONDITION, "new", 0, FULL_PRIMARY " " IF_CONTEXT},
    {"if condition: !", IF_CONDITION, "!", 0,
     "EXPRESSION " INFIX " ? : " IF_CONTEXT},
    {"if condition: PrimaryNoNewArray", IF_CONDITION, "PrimaryNoNewArray", 0,
     FULL_PRIMARY " " IF_CONTEXT},
    {"if condition: PostfixExpression", IF_CONDITION, "PostfixExpression", 0,
     "EXPRESSION " INFIX " ? : " IF_CONTEXT},
    {"if condition: LeftHandSide", IF_CONDITION, "LeftHandSide", 0,
     IF_CONTEXT},
    {"while condition entry", {{336, 2}}, "entry", 0, "EXPRESSION"},
    {"while condition: Expression", {{336, 2}}, "Expression", 0, ""},
    {"while condition: LeftHandSide", {{336, 2}}, "LeftHandSide", 0,
     "Cpsym STATEMENT"},
    {"while condition: --", {{336, 2}}, "--", 0,
     "EXPRESSION " INFIX " ? : Cpsym STATEMENT"},
    {"switch selector entry", {{329, 2}}, "entry", 0, "EXPRESSION"},
    {"switch selector: Expression", {{329, 2}}, "Expression", 0, ""},
    {"switch selector: LeftHandSide", {{329, 2}}, "LeftHandSide", 0,
     "Cpsym {"},
    {"switch selector: PrimaryNoNewArray", {{329, 2}}, "PrimaryNoNewArray", 0,
     FULL_PRIMARY " {"},
    {"synchronized lock entry", {{361, 2}}, "entry", 0, "EXPRESSION"},
    {"synchronized lock: Expression", {{361, 2}}, "Expression", 0, ""},
    {"synchronized lock: LeftHandSide", {{361, 2}}, "LeftHandSide", 0,
     "Cpsym {"},
    {"synchronized (", {{361, 1}}, "match", 0, "Opsym EXPRESSION { Cpsym"},
    {"synchronized ( : OpenParen", {{361, 1}}, "OpenParen", 0, ""},
    {"break ;", {{355, 2}}, "match", 0, "Snsym"},
    {"continue ;", {{358, 2}}, "match", 0, "Snsym"},
    {"return ;", {{359, 2}}, "match", 0, "Snsym"},
    {"throw ;", {{360, 2}}, "match", 0, "Snsym"},
    {"catches entry", {{362, 2}, {363, 2}, {364, 2}}, "entry", 0,
     "catch finally"},
    {"catches: catch", {{362, 2}, {363, 2}, {364, 2}}, "catch", 0,
     "catch finally"},
    {"catches: CatchClause", {{362, 2}, {363, 2}, {364, 2}}, "CatchClause", 0,
     "finally"},
    {"catches: Catches", {{362, 2}, {363, 2}, {364, 2}}, "Catches", 0, ""},
    {"catches: finally", {{362, 2}, {363, 2}, {364, 2}}, "finally", 0, ""},
    {"assert colon entry", {{287, 2}}, "entry", 0, ": Snsym"},
    {"assert colon: :", {{287, 2}}, ":", 0, "Snsym"},
    {"assert colon: AssertMessageOpt", {{287, 2}}, "AssertMessageOpt", 0, ""},

    // The header of `for`.
#define FOR_HEADER {{339, 2}, {347, 2}}
#define FOR_KEYWORDS \
  "try throw return continue break for do while switch if assert " \
  "synchronized {"
    {"for header entry", FOR_HEADER, "entry", 0,
     "new this void final super PRIMITIVES null true false -- ++ Opsym Snsym "
     "Identifiersym LITERALS"},
    {"for header: new", FOR_HEADER, "new", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " . < Obsym Cbsym Casym Cpsym "
     "Snsym"},
    {"for header: super .", FOR_HEADER, "super", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " . < Obsym Cbsym Casym Cpsym "
     "Snsym"},
    {"for header: void . class", FOR_HEADER, "void", 1,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " . < Obsym Cbsym Casym Cpsym "
     "Snsym class"},
    {"for header: OpenParen", FOR_HEADER, "OpenParen", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " . < Obsym Cbsym Casym Cpsym "
     "Snsym"},
    {"for header: PrimaryNoNewArray", FOR_HEADER, "PrimaryNoNewArray", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " . < Obsym Cbsym Casym Cpsym "
     "Snsym"},
    {"for header: ++", FOR_HEADER, "++", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: Primary", FOR_HEADER, "Primary", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: MethodInvocation", FOR_HEADER, "MethodInvocation", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: PostfixExpression", FOR_HEADER, "PostfixExpression", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: PostDecrementExpression", FOR_HEADER,
     "PostDecrementExpression", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: LeftHandSide", FOR_HEADER, "LeftHandSide", 0,
     "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: FieldAccess", FOR_HEADER, "FieldAccess", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: ArrayAccess", FOR_HEADER, "ArrayAccess", 0,
     "EXPRESSION " ASSIGN " " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {"for header: final", FOR_HEADER, "final", 0,
     "EXPRESSION " FOR_KEYWORDS " Cpsym Snsym"},
    {"for header: StatementExpressionList", FOR_HEADER,
     "StatementExpressionList", 0, "EXPRESSION " FOR_KEYWORDS " Cpsym Snsym"},
    {"for header: PrimitiveType", FOR_HEADER, "PrimitiveType", 0,
     "EXPRESSION " FOR_KEYWORDS " : Cpsym Snsym"},
    {"for header: ClassOrInterface", FOR_HEADER, "ClassOrInterface", 0,
     "EXPRESSION " FOR_KEYWORDS " : Cpsym Snsym"},
    {"for header: Name", FOR_HEADER, "Name", 0,
     "EXPRESSION " FOR_KEYWORDS " : ? . < Obsym Cpsym Snsym"},
    {"for header: Type", FOR_HEADER, "Type", 0, ""},
    {"for header: ForInitOpt", FOR_HEADER, "ForInitOpt", 0, ""},
#undef FOR_HEADER
#undef FOR_KEYWORDS

    // Names, members, arguments and indices.
#define ARGUMENT \
  "EXPRESSION " ASSIGN " " INFIX " ? : { . Obsym Cbsym Cpsym Casym"
#define INDEX "EXPRESSION " ASSIGN " " INFIX " ? : { . Obsym Cbsym Cpsym"
    {"primitive dims: . class", {{93, 2}, {385, 2}}, ".", 0, "class"},
    {"primitive dims entry", {{93, 2}, {385, 2}}, "entry", 0,
     ". Casym > Identifiersym"},
    {"name dims: . class", {{94, 2}, {386, 2}}, ".", 0, "class"},
    {"name dims entry", {{94, 2}, {386, 2}}, "entry", 0,
     ". Casym > Identifiersym"},
    {"call arguments entry", {{413, 2}}, "entry", 0, "EXPRESSION Cpsym"},
    {"call arguments: new", {{413, 2}}, "new", 0, ARGUMENT},
    {"call arguments: super .", {{413, 2}}, "super", 0, ARGUMENT},
    {"call arguments: void . class", {{413, 2}}, "void", 1, ARGUMENT " class"},
    {"call arguments: Name", {{413, 2}}, "Name", 0, ARGUMENT},
    {"call arguments: Primary", {{413, 2}}, "Primary", 0, ARGUMENT},
    {"call arguments: !", {{413, 2}}, "!", 0, ARGUMENT},
    {"call arguments: ShiftExpression", {{413, 2}}, "ShiftExpression", 0,
     ARGUMENT},
    {"call arguments: ConditionalOrExpression", {{413, 2}},
     "ConditionalOrExpression", 0, ARGUMENT},
    {"call arguments: LeftHandSide", {{413, 2}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym Casym"},
    {"call arguments: ArgumentList", {{413, 2}}, "ArgumentList", 0, ARGUMENT},
    {"call arguments: ArgumentListOpt", {{413, 2}}, "ArgumentListOpt", 0,
     ARGUMENT},
    {"member after name entry",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "entry", 0, "new this class super < Identifiersym"},
    {"member after name: super .",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "super", 0, "."},
    {"member after name: super member",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "super", 1, ""},
    {"member after name: <",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "<", 0, "EXPRESSION Cpsym"},
    {"member after name: new",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "new", 0, ""},
    {"member after name: TypeArguments",
     {{414, 2}, {419, 2}, {420, 2}, {396, 2}, {110, 2}, {412, 2}, {376, 2},
      {384, 2}},
     "TypeArguments", 0, ""},
    {"name index entry", {{421, 2}, {99, 1}}, "entry", 0, "EXPRESSION Cbsym"},
    {"name index: new", {{421, 2}, {99, 1}}, "new", 0, INDEX},
    {"name index: Name", {{421, 2}, {99, 1}}, "Name", 0, INDEX},
    {"name index: void . class", {{421, 2}, {99, 1}}, "void", 1,
     INDEX " class"},
    {"name index: PrimaryNoNewArray", {{421, 2}, {99, 1}}, "PrimaryNoNewArray",
     0, "EXPRESSION " ASSIGN " " INFIX " ? : { . Cbsym Cpsym"},
    {"name index: LeftHandSide", {{421, 2}, {99, 1}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym"},
    {"name index: Expression", {{421, 2}, {99, 1}}, "Expression", 0, INDEX},
    {"primary index entry", {{422, 2}}, "entry", 0, "EXPRESSION"},
    {"primary index: -", {{422, 2}}, "-", 0, INDEX},
    {"primary index: EqualityExpression", {{422, 2}}, "EqualityExpression", 0,
     INDEX},
    {"primary index: PrimaryNoNewArray", {{422, 2}}, "PrimaryNoNewArray", 0,
     "EXPRESSION " ASSIGN " " INFIX " ? : { . Cbsym Cpsym"},
    {"primary index: LeftHandSide", {{422, 2}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym"},
    {"primary index: Expression", {{422, 2}}, "Expression", 0, INDEX},
#define OPERAND_NAME                                                          \
  {{427, 1}, {376, 1}, {384, 1}, {386, 1}, {396, 1}, {412, 1}, {413, 1},     \
   {414, 1}, {419, 1}, {420, 1}, {421, 1}, {110, 1}}
    {"operand name entry", OPERAND_NAME, "entry", 0,
     "FOLLOWERS . Obsym Opsym"},
    {"operand name: Dim", OPERAND_NAME, "Dim", 0, ". class"},
    {"operand name: dims .", OPERAND_NAME, "MOREDims", 0, "."},
    {"operand name: dims . class", OPERAND_NAME, "MOREDims", 1, "class"},
    {"operand name: .", OPERAND_NAME, ".", 0, ""},
    {"operand name: OpenBracket", OPERAND_NAME, "OpenBracket", 0, ""},
    {"operand name: OpenParen", OPERAND_NAME, "OpenParen", 0, ""},
#undef OPERAND_NAME
    {"member after primary entry", {{415, 2}, {416, 2}, {395, 2}, {410, 2}},
     "entry", 0, "new < Identifiersym"},
    {"member after primary: <", {{415, 2}, {416, 2}, {395, 2}, {410, 2}}, "<",
     0, "EXPRESSION Cpsym"},
    {"member after primary: new", {{415, 2}, {416, 2}, {395, 2}, {410, 2}},
     "new", 0, ""},
    {"member after primary: SimpleName",
     {{415, 2}, {416, 2}, {395, 2}, {410, 2}}, "SimpleName", 0, ""},
    {"member after primary: TypeArguments",
     {{415, 2}, {416, 2}, {395, 2}, {410, 2}}, "TypeArguments", 0, ""},
    {"member after super entry", {{417, 2}, {418, 2}, {411, 2}}, "entry", 0,
     "< Identifiersym"},
    {"member after super: <", {{417, 2}, {418, 2}, {411, 2}}, "<", 0,
     "EXPRESSION Cpsym"},
    {"member after super: SimpleName", {{417, 2}, {418, 2}, {411, 2}},
     "SimpleName", 0, ""},
    {"member after super: TypeArguments", {{417, 2}, {418, 2}, {411, 2}},
     "TypeArguments", 0, ""},
    {"created class entry", {{393, 2}, {404, 2}, {408, 2}}, "entry", 0,
     "Opsym Obsym"},
    {"created class: OpenBracket", {{393, 2}, {404, 2}, {408, 2}},
     "OpenBracket", 0, "{ Obsym"},
    {"created class: DimExpr", {{393, 2}, {404, 2}, {408, 2}}, "DimExpr", 0,
     "{"},
    {"created class: OpenParen", {{393, 2}, {404, 2}, {408, 2}}, "OpenParen",
     0, ""},
    {"created class: DimExprs", {{393, 2}, {404, 2}, {408, 2}}, "DimExprs", 0,
     ""},
    {"generic creation name", {{394, 2}}, "match", 0,
     "Identifiersym EXPRESSION { ? . < Cpsym"},
    {"generic creation: Name", {{394, 2}}, "Name", 0,
     "EXPRESSION { ? . < Cpsym"},
    {"generic creation: ClassOrInterface", {{394, 2}}, "ClassOrInterface", 0,
     "EXPRESSION { Cpsym"},
    {"generic creation: ClassOrInterfaceType", {{394, 2}},
     "ClassOrInterfaceType", 0, ""},
    {"primitive array creation [", {{403, 2}, {407, 2}}, "match", 0,
     "Obsym EXPRESSION { Cbsym"},
    {"primitive array creation: OpenBracket", {{403, 2}, {407, 2}},
     "OpenBracket", 0, "{ Obsym"},
    {"primitive array creation: DimExpr", {{403, 2}, {407, 2}}, "DimExpr", 0,
     "{"},
    {"primitive array creation: DimExprs", {{403, 2}, {407, 2}}, "DimExprs", 0,
     ""},
    {"explicit type arguments entry", {{30, 1}}, "entry", 0,
     "PRIMITIVES ? Identifiersym"},
    {"explicit type arguments: ?", {{30, 1}}, "?", 0,
     "PRIMITIVES ? Casym Identifiersym"},
    {"explicit type arguments: ReferenceType", {{30, 1}}, "ReferenceType", 0,
     "PRIMITIVES ? Casym Identifiersym"},
    {"explicit type arguments: PrimitiveType", {{30, 1}}, "PrimitiveType", 0,
     "PRIMITIVES ? Casym Identifiersym >"},
    {"explicit type arguments: ClassOrInterface", {{30, 1}},
     "ClassOrInterface", 0, "PRIMITIVES ? Casym Identifiersym >"},
    {"explicit type arguments: Name", {{30, 1}}, "Name", 0,
     "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"explicit type arguments: TypeArgumentList", {{30, 1}},
     "TypeArgumentList", 0, ""},
    {"parenthesis in statement )", {{377, 2}}, "match", 0, "Cpsym"},

    // Assigned, conditional and default values.
    {"assigned value entry", {{483, 2}}, "entry", 0, "EXPRESSION"},
    {"assigned value: new", {{483, 2}}, "new", 0, FULL_PRIMARY},
    {"assigned value: Name", {{483, 2}}, "Name", 0, "EXPRESSION " ASSIGN},
    {"assigned value: Primary", {{483, 2}}, "Primary", 0,
     "EXPRESSION " INFIX " ? :"},
    {"assigned value: MultiplicativeExpression", {{483, 2}},
     "MultiplicativeExpression", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? :"},
    {"assigned value: InclusiveOrExpression", {{483, 2}},
     "InclusiveOrExpression", 0, "EXPRESSION || && ? :"},
    {"assigned value: ConditionalOrExpression", {{483, 2}},
     "ConditionalOrExpression", 0, ""},
    {"assigned value: LeftHandSide", {{483, 2}}, "LeftHandSide", 0, ""},
#define THEN_CONTEXT ": new ! ~ - + -- ++ Opsym Identifiersym"
    {"conditional then entry", {{480, 2}}, "entry", 0, "EXPRESSION"},
    {"conditional then: new", {{480, 2}}, "new", 0,
     FULL_PRIMARY " " THEN_CONTEXT},
    {"conditional then: void . class", {{480, 2}}, "void", 1,
     FULL_PRIMARY " class " THEN_CONTEXT},
    {"conditional then: Name", {{480, 2}}, "Name", 0,
     "EXPRESSION " ASSIGN " " THEN_CONTEXT},
    {"conditional then: AndExpression", {{480, 2}}, "AndExpression", 0,
     "EXPRESSION || && | ^ ? : " THEN_CONTEXT},
    {"conditional then: ConditionalOrExpression", {{480, 2}},
     "ConditionalOrExpression", 0, ""},
    {"conditional then: LeftHandSide", {{480, 2}}, "LeftHandSide", 0,
     THEN_CONTEXT},
    {"conditional then: :", {{480, 2}}, "Expression", 0, ":"},
    {"conditional then: else part", {{480, 2}}, "Expression", 1, ""},
#undef THEN_CONTEXT
    {"element ;", {{257, 6}}, "match", 0, "Snsym"},
    {"default value entry", {{262, 1}}, "entry", 0,
     "PRIMITIVES null true false { @ Identifiersym LITERALS"},
    {"default value: Name", {{262, 1}}, "Name", 0, ""},
    {"default value: {", {{262, 1}}, "{", 0, ""},
    {"default value: PrimitiveType", {{262, 1}}, "PrimitiveType", 0, ""},
    {"array initializer end entry", {{273, 2}, {274, 2}, {276, 1}}, "entry", 0,
     "} Casym"},
    {"array initializer end: Comma", {{273, 2}, {274, 2}, {276, 1}}, "Comma",
     0, ""},

    // The type after `instanceof`.
    {"instanceof type entry", {{465, 2}}, "entry", 0,
     "PRIMITIVES Identifiersym"},
    {"instanceof type: PrimitiveType", {{465, 2}}, "PrimitiveType", 0, ""},
    {"instanceof type: ClassOrInterface", {{465, 2}}, "ClassOrInterface", 0,
     ""},
    {"instanceof type: Name", {{465, 2}}, "Name", 0,
     "PRIMITIVES ? . < Obsym Identifiersym"},

    // After the first phrase inside parentheses.
    {"parenthesised )", {{377, 2}, {442, 2}}, "match", 0,
     "Cpsym new ! ~ Opsym Identifiersym"},
    {"parenthesised: CloseParen", {{377, 2}, {442, 2}}, "CloseParen", 0, ""},
#define PRIMITIVE_IN_PARENTHESES {{441, 2}, {383, 1}, {385, 1}}
    {"primitive type in parentheses entry", PRIMITIVE_IN_PARENTHESES, "entry",
     0, ". Obsym Cpsym"},
    {"primitive type in parentheses: . class", PRIMITIVE_IN_PARENTHESES, ".",
     0, "class"},
    {"primitive type in parentheses: OpenBracket", PRIMITIVE_IN_PARENTHESES,
     "OpenBracket", 0,
     "new class ! ~ - + -- ++ . Obsym Opsym Cpsym Identifiersym"},
    {"primitive type in parentheses: Dim", PRIMITIVE_IN_PARENTHESES, "Dim", 0,
     "class ."},
    {"primitive type in parentheses: dims .", PRIMITIVE_IN_PARENTHESES,
     "MOREDims", 0, "."},
    {"primitive type in parentheses: dims . class", PRIMITIVE_IN_PARENTHESES,
     "MOREDims", 1, "class"},
    {"primitive type in parentheses: DimsOpt", PRIMITIVE_IN_PARENTHESES,
     "DimsOpt", 0, ""},
#undef PRIMITIVE_IN_PARENTHESES
#define NAME_IN_PARENTHESES                                                   \
  {{443, 2}, {110, 1}, {484, 1}, {412, 1}, {421, 1}, {376, 1}, {384, 1},     \
   {386, 1}, {396, 1}, {413, 1}, {414, 1}, {419, 1}, {420, 1}, {427, 1}}
    {"name in parentheses entry", NAME_IN_PARENTHESES, "entry", 0,
     "instanceof COMPOUND || && | ^ != == >= <= << % / - + -- ++ * & >>> >> "
     "> ? . < Obsym Opsym Cpsym Eqsym"},
    {"name in parentheses: .", NAME_IN_PARENTHESES, ".", 0, ""},
    {"name in parentheses: MOREDims", NAME_IN_PARENTHESES, "MOREDims", 0, ""},
    {"name in parentheses: Dim", NAME_IN_PARENTHESES, "Dim", 0,
     "new class ! ~ . Opsym Cpsym Identifiersym"},
    {"name in parentheses: OpenBracket", NAME_IN_PARENTHESES, "OpenBracket", 0,
     ""},
    {"name in parentheses: OpenParen", NAME_IN_PARENTHESES, "OpenParen", 0,
     ""},
#undef NAME_IN_PARENTHESES
#define SHIFT_IN_PARENTHESES                                                  \
  {{444, 2}, {445, 2}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1},     \
   {462, 1}, {463, 1}, {464, 1}, {465, 1}}
    {"shift expression in parentheses entry", SHIFT_IN_PARENTHESES, "entry", 0,
     "instanceof || && | ^ != == >= <= << & >>> >> > ? < Cpsym"},
    {"shift expression in parentheses: <", SHIFT_IN_PARENTHESES, "<", 0, ""},
    {"shift expression in parentheses: instanceof", SHIFT_IN_PARENTHESES,
     "instanceof", 0, ""},
    {"shift expression in parentheses: >>>", SHIFT_IN_PARENTHESES, ">>>", 0,
     ""},
    {"shift expression in parentheses: >=", SHIFT_IN_PARENTHESES, ">=", 0, ""},
#undef SHIFT_IN_PARENTHESES

    // Member-access and qualified-creation tails.
    {"name . <T> method name", {{414, 3}}, "match", 0,
     "Identifiersym EXPRESSION Cpsym"},
    {"name . <T> method name: SimpleName", {{414, 3}}, "SimpleName", 0, ""},
    {"primary . <T> method name", {{416, 3}}, "match", 0,
     "Identifiersym EXPRESSION Cpsym"},
    {"super . <T> method name", {{418, 3}}, "match", 0,
     "Identifiersym EXPRESSION Cpsym"},
    {"super . <T> method name: SimpleName", {{418, 3}}, "SimpleName", 0, ""},
    {"name . new entry", {{396, 3}}, "entry", 0, "< Identifiersym"},
    {"name . new: <", {{396, 3}}, "<", 0, "EXPRESSION { < Cpsym"},
    {"name . new: TypeArgumentsOpt", {{396, 3}}, "TypeArgumentsOpt", 0, ""},
    {"primary . new entry", {{395, 3}}, "entry", 0, "< Identifiersym"},
    {"primary . new: <", {{395, 3}}, "<", 0, "EXPRESSION { < Cpsym"},
    {"primary . new: TypeArgumentsOpt", {{395, 3}}, "TypeArgumentsOpt", 0, ""},
    {"name index ]", {{421, 3}}, "match", 0, "Cbsym"},
    {"primary index ]", {{422, 3}}, "match", 0, "Cbsym"},
    {"primary member entry", {{415, 3}, {410, 3}}, "entry", 0,
     "Opsym " ASSIGN " FOLLOWERS . Obsym"},
    {"primary member: OpenParen", {{415, 3}, {410, 3}}, "OpenParen", 0, ""},
    {"super member entry", {{417, 3}, {411, 3}}, "entry", 0,
     "Opsym " ASSIGN " FOLLOWERS . Obsym"},
    {"super member: OpenParen", {{417, 3}, {411, 3}}, "OpenParen", 0, ""},

    // Creation.
#define CREATION_ARGUMENT \
  "EXPRESSION " INFIX " " ASSIGN " ? : { . Obsym Cbsym Casym Opsym Cpsym"
    {"creation arguments entry", {{393, 3}}, "entry", 0, "EXPRESSION Cpsym"},
    {"creation arguments: new", {{393, 3}}, "new", 0, CREATION_ARGUMENT},
    {"creation arguments: void . class", {{393, 3}}, "void", 1,
     CREATION_ARGUMENT " class"},
    {"creation arguments: Name", {{393, 3}}, "Name", 0, CREATION_ARGUMENT},
    {"creation arguments: PostfixExpression", {{393, 3}}, "PostfixExpression",
     0, CREATION_ARGUMENT},
    {"creation arguments: ConditionalOrExpression", {{393, 3}},
     "ConditionalOrExpression", 0, CREATION_ARGUMENT},
    {"creation arguments: LeftHandSide", {{393, 3}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Casym Opsym Cpsym"},
    {"creation arguments: ArgumentList", {{393, 3}}, "ArgumentList", 0,
     CREATION_ARGUMENT},
    {"creation arguments: ArgumentListOpt", {{393, 3}}, "ArgumentListOpt", 0,
     CREATION_ARGUMENT},
#undef CREATION_ARGUMENT
    {"generic creation (", {{394, 3}}, "match", 0, "Opsym EXPRESSION { Cpsym"},
    {"generic creation: OpenParen", {{394, 3}}, "OpenParen", 0, ""},
    {"dimension entry", {{409, 1}}, "entry", 0, "EXPRESSION Cbsym"},
    {"dimension: new", {{409, 1}}, "new", 0, FULL_PRIMARY " Cbsym"},
    {"dimension: Name", {{409, 1}}, "Name", 0, "EXPRESSION " ASSIGN " Cbsym"},
    {"dimension: ShiftExpression", {{409, 1}}, "ShiftExpression", 0,
     "EXPRESSION || && | ^ != == & ? : Cbsym"},
    {"dimension: LeftHandSide", {{409, 1}}, "LeftHandSide", 0, "Cbsym"},
    {"dimension: ExpressionOpt", {{409, 1}}, "ExpressionOpt", 0, ""},
    {"further dimensions entry", {{405, 1}, {406, 1}}, "entry", 0,
     "Obsym FOLLOWERS { ."},
    {"further dimensions: OpenBracket", {{405, 1}, {406, 1}}, "OpenBracket", 0,
     "Obsym"},
    {"further dimensions: DimExpr", {{405, 1}, {406, 1}}, "DimExpr", 0, ""},
    {"class array initializer entry", {{404, 3}, {408, 3}}, "entry", 0,
     "FOLLOWERS { ."},
    {"class array initializer: {", {{404, 3}, {408, 3}}, "{", 0, ""},
    {"primitive array initializer entry", {{403, 3}, {407, 3}}, "entry", 0,
     "FOLLOWERS { ."},
    {"primitive array initializer: {", {{403, 3}, {407, 3}}, "{", 0, ""},
    {"initializer after , entry", {{274, 3}, {276, 2}}, "entry", 0,
     "EXPRESSION { }"},
    {"initializer after ,: {", {{274, 3}, {276, 2}}, "{", 0, ""},
    {"initializer after ,: new", {{274, 3}, {276, 2}}, "new", 0, FULL_PRIMARY},
    {"initializer after ,: Primary", {{274, 3}, {276, 2}}, "Primary", 0,
     "EXPRESSION " INFIX " ? :"},
    {"initializer after ,: ConditionalOrExpression", {{274, 3}, {276, 2}},
     "ConditionalOrExpression", 0, ""},

    // Operand-complete states.
#define CLOSERS ": } Cbsym Casym Cpsym Snsym ?"
    {"after || operand entry", {{478, 3}, {476, 1}}, "entry", 0,
     CLOSERS " || &&"},
    {"after || operand: &&", {{478, 3}, {476, 1}}, "&&", 0, ""},
    {"after && operand entry", {{476, 3}, {474, 1}}, "entry", 0,
     CLOSERS " || && |"},
    {"after | operand entry", {{474, 3}, {472, 1}}, "entry", 0,
     CLOSERS " || && | ^"},
    {"after ^ operand entry", {{472, 3}, {470, 1}}, "entry", 0,
     CLOSERS " || && | ^ &"},
    {"after & operand entry", {{470, 3}, {467, 1}, {468, 1}}, "entry", 0,
     CLOSERS " || && | ^ & == !="},
    {"after & operand: ==", {{470, 3}, {467, 1}, {468, 1}}, "==", 0, ""},
    {"after < operand entry", {{461, 3}, {457, 1}, {458, 1}, {459, 1}},
     "entry", 0, CLOSERS " || && | ^ & == != << >> >>>"},
    {"after >= operand entry", {{464, 3}, {457, 1}, {458, 1}, {459, 1}},
     "entry", 0, CLOSERS " || && | ^ & == != << >> >>>"},
    {"after >= operand: >>>", {{464, 3}, {457, 1}, {458, 1}, {459, 1}}, ">>>",
     0, ""},
    {"after << operand entry", {{457, 3}, {453, 1}, {454, 1}}, "entry", 0,
     CLOSERS " || && | ^ & == != << >> >>> < > <= >= instanceof + -"},
    {"after >>> operand: +", {{459, 3}, {453, 1}, {454, 1}}, "+", 0, ""},
    {"after - operand entry", {{454, 3}, {449, 1}, {450, 1}, {451, 1}},
     "entry", 0,
     CLOSERS " || && | ^ & == != << >> >>> < > <= >= instanceof + - * / %"},
    {"after + operand: %", {{453, 3}, {449, 1}, {450, 1}, {451, 1}}, "%", 0,
     ""},
#undef CLOSERS
#undef ARGUMENT
#undef INDEX

    // Casts.
#define PAREN_OR_CAST {{377, 3}, {442, 3}}
    {"parenthesis or cast entry", PAREN_OR_CAST, "entry", 0,
     "EXPRESSION " INFIX " ? : . Obsym Cbsym Casym Cpsym Snsym }"},
    {"parenthesis or cast: new", PAREN_OR_CAST, "new", 0, OPERAND_PRIMARY},
    {"parenthesis or cast: super .", PAREN_OR_CAST, "super", 0,
     OPERAND_PRIMARY},
    {"parenthesis or cast: void . class", PAREN_OR_CAST, "void", 1,
     OPERAND_PRIMARY " class"},
    {"parenthesis or cast: OpenParen", PAREN_OR_CAST, "OpenParen", 0,
     OPERAND_PRIMARY},
    {"parenthesis or cast: !", PAREN_OR_CAST, "!", 0, ""},
    {"parenthesis or cast: Name", PAREN_OR_CAST, "Name", 0, "-- ++"},
    {"parenthesis or cast: Primary", PAREN_OR_CAST, "Primary", 0, "-- ++"},
    {"parenthesis or cast: PostfixExpression", PAREN_OR_CAST,
     "PostfixExpression", 0, ""},
#undef PAREN_OR_CAST
    {"primitive cast )", {{441, 3}}, "match", 0,
     "Cpsym new ! ~ - + -- ++ Opsym Identifiersym"},
    {"primitive cast: CloseParen", {{441, 3}}, "CloseParen", 0, ""},
    {"primitive cast dims entry", {{446, 1}, {97, 1}, {98, 1}}, "entry", 0,
     ". Obsym Cpsym"},
    {"primitive cast dims: OpenBracket", {{446, 1}, {97, 1}, {98, 1}},
     "OpenBracket", 0, "Obsym"},
    {"primitive cast dims: Dim", {{446, 1}, {97, 1}, {98, 1}}, "Dim", 0, ""},
    {"array cast entry", {{443, 3}, {386, 2}}, "entry", 0, ". Cpsym"},
    {"array cast: . class", {{443, 3}, {386, 2}}, ".", 0, "class"},
    {"array cast: CloseParen", {{443, 3}, {386, 2}}, "CloseParen", 0, ""},
#define AFTER_LESS {{444, 3}, {445, 3}, {461, 2}}
#define AFTER_LESS_K "new ! ~ - + -- ++ Opsym Identifiersym"
#define AFTER_LESS_M "* / % << >> >>>"
#define AFTER_LESS_TYPE \
  AFTER_LESS_K " " AFTER_LESS_M " . Obsym Cpsym Casym ? PRIMITIVES"
#define AFTER_LESS_PRIMARY \
  "EXPRESSION " AFTER_LESS_M " { . < Obsym Cbsym Cpsym"
    {"after ( x <: entry", AFTER_LESS, "entry", 0, "EXPRESSION ?"},
    {"after ( x <: -", AFTER_LESS, "-", 0, AFTER_LESS_K " " AFTER_LESS_M},
    {"after ( x <: Primary", AFTER_LESS, "Primary", 0,
     AFTER_LESS_K " " AFTER_LESS_M},
    {"after ( x <: PostfixExpression", AFTER_LESS, "PostfixExpression", 0,
     AFTER_LESS_K " " AFTER_LESS_M},
    {"after ( x <: TypeArgumentList1", AFTER_LESS, "TypeArgumentList1", 0,
     AFTER_LESS_K " " AFTER_LESS_M},
    {"after ( x <: MultiplicativeExpression", AFTER_LESS,
     "MultiplicativeExpression", 0, AFTER_LESS_K " << >> >>>"},
    {"after ( x <: AdditiveExpression", AFTER_LESS, "AdditiveExpression", 0,
     AFTER_LESS_K " << >> >>>"},
    {"after ( x <: TypeArgumentList", AFTER_LESS, "TypeArgumentList", 0,
     AFTER_LESS_K " " AFTER_LESS_M " . Obsym Cpsym"},
    {"after ( x <: ShiftExpression", AFTER_LESS, "ShiftExpression", 0, ""},
    {"after ( x <: ?", AFTER_LESS, "?", 0, AFTER_LESS_TYPE},
    {"after ( x <: ReferenceType", AFTER_LESS, "ReferenceType", 0,
     AFTER_LESS_TYPE},
    {"after ( x <: ClassOrInterface", AFTER_LESS, "ClassOrInterface", 0,
     AFTER_LESS_TYPE " >"},
    {"after ( x <: PrimitiveType", AFTER_LESS, "PrimitiveType", 0,
     AFTER_LESS_TYPE " >"},
    {"after ( x <: Name", AFTER_LESS, "Name", 0, AFTER_LESS_TYPE " > <"},
    {"after ( x <: new", AFTER_LESS, "new", 0, AFTER_LESS_PRIMARY},
    {"after ( x <: super .", AFTER_LESS, "super", 0, AFTER_LESS_PRIMARY},
    {"after ( x <: super member", AFTER_LESS, "super", 1, AFTER_LESS_PRIMARY},
    {"after ( x <: void .", AFTER_LESS, "void", 0, AFTER_LESS_PRIMARY},
    {"after ( x <: void . class", AFTER_LESS, "void", 1,
     AFTER_LESS_PRIMARY " class"},
    {"after ( x <: OpenParen", AFTER_LESS, "OpenParen", 0, AFTER_LESS_PRIMARY},
    {"after ( x <: PrimaryNoNewArray", AFTER_LESS, "PrimaryNoNewArray", 0,
     AFTER_LESS_PRIMARY},
#undef AFTER_LESS
#undef AFTER_LESS_K
#undef AFTER_LESS_M
#undef AFTER_LESS_TYPE
#undef AFTER_LESS_PRIMARY

    // Parameter lists and third-level type arguments.
    {"formal parameter after , entry", {{223, 2}}, "entry", 0,
     "final PRIMITIVES Identifiersym"},
    {"formal parameter after ,: FinalOpt", {{223, 2}}, "FinalOpt", 0, ""},
    {"formal parameter ellipsis entry", {{224, 2}}, "entry", 0,
     "... Identifiersym"},
    {"formal parameter ellipsis: EllipsisOpt", {{224, 2}}, "EllipsisOpt", 0,
     ""},
#define ARGUMENT3 {{59, 2}, {56, 2}, {53, 2}, {50, 2}}
#define EXTENDS3 {{41, 2}, {38, 2}, {35, 2}, {32, 2}}
#define SUPER3 {{42, 2}, {39, 2}, {36, 2}, {33, 2}}
#define NAME3 "PRIMITIVES . < > >> >>> ? Obsym Identifiersym"
    {"type argument 3 after , entry", ARGUMENT3, "entry", 0,
     "PRIMITIVES ? Identifiersym"},
    {"type argument 3 after ,: ?", ARGUMENT3, "?", 0, ""},
    {"type argument 3 after ,: PrimitiveType", ARGUMENT3, "PrimitiveType", 0,
     "> >> >>>"},
    {"type argument 3 after ,: Name", ARGUMENT3, "Name", 0, NAME3},
    {"type argument 3 after ,: ClassOrInterface", ARGUMENT3,
     "ClassOrInterface", 0, "> >> >>>"},
    {"type argument 3 after ,: ReferenceType", ARGUMENT3, "ReferenceType", 0,
     ""},
    {"extends bound 3 entry", EXTENDS3, "entry", 0, "PRIMITIVES Identifiersym"},
    {"extends bound 3: PrimitiveType", EXTENDS3, "PrimitiveType", 0,
     "> >> >>>"},
    {"extends bound 3: Name", EXTENDS3, "Name", 0, NAME3},
    {"extends bound 3: ClassOrInterface", EXTENDS3, "ClassOrInterface", 0,
     "> >> >>>"},
    {"extends bound 3: ReferenceType", EXTENDS3, "ReferenceType", 0, ""},
    {"super bound 3 entry", SUPER3, "entry", 0, "PRIMITIVES Identifiersym"},
    {"super bound 3: Name", SUPER3, "Name", 0, NAME3},
    {"super bound 3: ClassOrInterface", SUPER3, "ClassOrInterface", 0,
     "> >> >>>"},
    {"super bound 3: ReferenceType", SUPER3, "ReferenceType", 0, ""},
#undef ARGUMENT3
#undef EXTENDS3
#undef SUPER3
#undef NAME3

    // The start of a constructor body.
    {"this in constructor entry", {{239, 1}, {375, 1}}, "entry", 0,
     "-- ++ . Obsym Opsym"},
    {"super in constructor entry", {{240, 1}, {411, 1}, {417, 1}, {418, 1}},
     "entry", 0, ". Opsym"},
    {"super in constructor: .", {{240, 1}, {411, 1}, {417, 1}, {418, 1}}, ".",
     0, ""},
    {"primary in constructor entry",
     {{241, 1}, {245, 1}, {395, 1}, {410, 1}, {415, 1}, {416, 1}, {423, 1}},
     "entry", 0, "-- ++ ."},
    {"constructor statements entry", {{235, 2}}, "entry", 0,
     "BLOCKSTATEMENT }"},
    {"constructor statements: {", {{235, 2}}, "{", 0, "BLOCKSTATEMENT }"},
    {"constructor statements: BlockStatement", {{235, 2}}, "BlockStatement", 0,
     "}"},
    {"constructor statements: }", {{235, 2}}, "BlockStatementsOpt", 0, "}"},

    // Conditions, arguments and operands where an expression begins.
#define FOR_CONDITION {{339, 4}}
    {"for condition entry", FOR_CONDITION, "entry", 0, "EXPRESSION Snsym"},
    {"for condition: new", FOR_CONDITION, "new", 0,
     FULL_PRIMARY " STATEMENT Cpsym"},
    {"for condition: Name", FOR_CONDITION, "Name", 0,
     "EXPRESSION " ASSIGN " STATEMENT Cpsym"},
    {"for condition: EqualityExpression", FOR_CONDITION, "EqualityExpression",
     0, "EXPRESSION || && | ^ & ? : STATEMENT Cpsym"},
    {"for condition: LeftHandSide", FOR_CONDITION, "LeftHandSide", 0,
     "STATEMENT Cpsym"},
    {"for condition: ExpressionOpt", FOR_CONDITION, "ExpressionOpt", 0, ""},
#undef FOR_CONDITION
    {"do-while condition entry", {{338, 4}}, "entry", 0, "EXPRESSION"},
    {"do-while condition: OpenParen", {{338, 4}}, "OpenParen", 0,
     FULL_PRIMARY " Cpsym Snsym"},
    {"do-while condition: Primary", {{338, 4}}, "Primary", 0,
     "EXPRESSION " INFIX " ? : Cpsym Snsym"},
    {"do-while condition: Expression", {{338, 4}}, "Expression", 0, ""},
    {"argument after , entry", {{402, 2}}, "entry", 0, "EXPRESSION"},
    {"argument after ,: super member", {{402, 2}}, "super", 1, FULL_PRIMARY},
    {"argument after ,: ArrayAccess", {{402, 2}}, "ArrayAccess", 0,
     "EXPRESSION " ASSIGN},
    {"argument after ,: ConditionalOrExpression", {{402, 2}},
     "ConditionalOrExpression", 0, ""},
#define CALL_CONTEXT \
  "EXPRESSION " ASSIGN " " INFIX " ? : { . Obsym Cbsym Cpsym Casym"
    {"primary call arguments entry", {{415, 4}}, "entry", 0,
     "EXPRESSION Cpsym"},
    {"primary call arguments: Name", {{415, 4}}, "Name", 0, CALL_CONTEXT},
    {"primary call arguments: LeftHandSide", {{415, 4}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym Casym"},
    {"primary call arguments: ArgumentListOpt", {{415, 4}}, "ArgumentListOpt",
     0, CALL_CONTEXT},
    {"super call arguments entry", {{417, 4}}, "entry", 0, "EXPRESSION Cpsym"},
    {"super call arguments: void . class", {{417, 4}}, "void", 1,
     CALL_CONTEXT " class"},
    {"super call arguments: ArgumentList", {{417, 4}}, "ArgumentList", 0,
     CALL_CONTEXT},
    {"generic creation arguments entry", {{394, 4}}, "entry", 0,
     "EXPRESSION Cpsym"},
    {"generic creation arguments: ShiftExpression", {{394, 4}},
     "ShiftExpression", 0, CALL_CONTEXT},
#undef CALL_CONTEXT
    {"this invocation arguments entry", {{239, 2}}, "entry", 0,
     "EXPRESSION Cpsym"},
    {"this invocation arguments: new", {{239, 2}}, "new", 0,
     FULL_PRIMARY " Casym Cpsym Snsym"},
    {"this invocation arguments: ConditionalOrExpression", {{239, 2}},
     "ConditionalOrExpression", 0, "EXPRESSION Casym Cpsym Snsym"},
    {"this invocation arguments: ArgumentList", {{239, 2}}, "ArgumentList", 0,
     "Cpsym Snsym"},
    {"this invocation arguments: ArgumentListOpt", {{239, 2}},
     "ArgumentListOpt", 0, ""},
    {"super invocation arguments entry", {{240, 2}}, "entry", 0,
     "EXPRESSION Cpsym"},
    {"super invocation arguments: LeftHandSide", {{240, 2}}, "LeftHandSide", 0,
     "EXPRESSION Casym Cpsym Snsym"},
    {"super invocation arguments: ArgumentList", {{240, 2}}, "ArgumentList", 0,
     "Cpsym Snsym"},
    {"conditional else entry", {{480, 4}}, "entry", 0, "EXPRESSION"},
    {"conditional else: new", {{480, 4}}, "new", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym"},
    {"conditional else: void . class", {{480, 4}}, "void", 1,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym class"},
    {"conditional else: Name", {{480, 4}}, "Name", 0,
     "EXPRESSION " INFIX " ? :"},
    {"conditional else: AdditiveExpression", {{480, 4}}, "AdditiveExpression",
     0, "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? :"},
    {"conditional else: ConditionalAndExpression", {{480, 4}},
     "ConditionalAndExpression", 0, "EXPRESSION || ? :"},
    {"conditional else: ConditionalOrExpression", {{480, 4}},
     "ConditionalOrExpression", 0, ""},
    {"cast operand entry", {{441, 4}}, "entry", 0, "EXPRESSION"},
    {"cast operand: -", {{441, 4}}, "-", 0, ""},
    {"cast operand: Name", {{441, 4}}, "Name", 0, "-- ++"},
    {"cast operand: new", {{441, 4}}, "new", 0, OPERAND_PRIMARY},
    {"cast operand: PostfixExpression", {{441, 4}}, "PostfixExpression", 0,
     ""},
    {"reference cast operand entry", {{443, 4}}, "entry", 0,
     "new this void super PRIMITIVES null true false ! ~ Opsym Identifiersym "
     "LITERALS"},
    {"reference cast operand: !", {{443, 4}}, "!", 0, ""},
    {"reference cast operand: Primary", {{443, 4}}, "Primary", 0, "-- ++"},
    {"reference cast operand: OpenParen", {{443, 4}}, "OpenParen", 0,
     OPERAND_PRIMARY},

    // Statement bodies and heads.
#define IF_BODY {{326, 4}, {327, 4}}
    {"while body entry", {{336, 4}}, "entry", 0, "STATEMENT"},
    {"while body: try", {{336, 4}}, "try", 0, ""},
    {"while body: ++", {{336, 4}}, "++", 0, "Snsym"},
    {"while body: MethodInvocation", {{336, 4}}, "MethodInvocation", 0,
     "Snsym"},
    {"while body: Primary", {{336, 4}}, "Primary", 0, "-- ++ Snsym"},
    {"while body: ArrayAccess", {{336, 4}}, "ArrayAccess", 0,
     "EXPRESSION " ASSIGN " Snsym"},
    {"while body: super .", {{336, 4}}, "super", 0, STATEMENT_PRIMARY},
    {"while body: PrimitiveType", {{336, 4}}, "PrimitiveType", 0,
     STATEMENT_PRIMARY},
    {"while body: Identifiersym", {{336, 4}}, "Identifiersym", -1,
     STATEMENT_PRIMARY " class"},
    {"while body: void . class", {{336, 4}}, "void", 1,
     STATEMENT_PRIMARY " class"},
    {"while body: StatementExpression", {{336, 4}}, "StatementExpression", 0,
     ""},
    {"if body entry", IF_BODY, "entry", 0, "STATEMENT"},
    {"if body: return", IF_BODY, "return", 0, "STATEMENT else"},
    {"if body: {", IF_BODY, "{", 0, "STATEMENT else"},
    {"if body: for", IF_BODY, "for", 0, ""},
    {"if body: if", IF_BODY, "if", 0, ""},
    {"if body: --", IF_BODY, "--", 0, "Snsym STATEMENT else"},
    {"if body: Name", IF_BODY, "Name", 0,
     "EXPRESSION " ASSIGN " Snsym STATEMENT else"},
    {"if body: PostfixExpression", IF_BODY, "PostfixExpression", 0,
     "-- ++ Snsym STATEMENT else"},
    {"if body: new", IF_BODY, "new", 0, STATEMENT_PRIMARY " STATEMENT else"},
    {"if body: Identifiersym", IF_BODY, "Identifiersym", -1,
     STATEMENT_PRIMARY " class STATEMENT else"},
    {"if body: StatementExpression", IF_BODY, "StatementExpression", 0,
     "STATEMENT else"},
    {"if body: StatementWithoutTrailingSubstatement", IF_BODY,
     "StatementWithoutTrailingSubstatement", 0, ""},
    {"if body: else", IF_BODY, "StatementNoShortIf", 0, "else"},
    {"if body: else body", IF_BODY, "StatementNoShortIf", 1, ""},
#undef IF_BODY
    {"statement before else entry", {{290, 1}, {309, 1}}, "entry", 0,
     "STATEMENT else case default class } @ MODIFIERS"},
    {"statement expression after , entry", {{354, 2}}, "entry", 0,
     "new this void super PRIMITIVES null true false -- ++ Opsym "
     "Identifiersym LITERALS"},
    {"statement expression after ,: new", {{354, 2}}, "new", 0,
     "EXPRESSION " ASSIGN " { . < Obsym Cbsym Cpsym"},
    {"statement expression after ,: void . class", {{354, 2}}, "void", 1,
     "EXPRESSION " ASSIGN " { . < Obsym Cbsym Cpsym class"},
    {"statement expression after ,: ++", {{354, 2}}, "++", 0, ""},
    {"statement expression after ,: Name", {{354, 2}}, "Name", 0,
     "EXPRESSION " ASSIGN},
    {"statement expression after ,: Primary", {{354, 2}}, "Primary", 0,
     "-- ++"},
    {"statement expression after ,: LeftHandSide", {{354, 2}}, "LeftHandSide",
     0, ""},
    {"statement expression after ,: PostDecrementExpression", {{354, 2}},
     "PostDecrementExpression", 0, ""},
    {"for variable rest entry", {{347, 4}, {205, 1}}, "entry", 0,
     ": Obsym Casym Snsym Eqsym"},
    {"for variable rest: :", {{347, 4}, {205, 1}}, ":", 0, ""},
    {"switch block {", {{329, 4}}, "match", 0, "{"},
    {"switch block: groups", {{329, 4}}, "{", 0, ""},
    {"synchronized block {", {{361, 4}}, "match", 0, "{"},
    {"synchronized block: statements", {{361, 4}}, "{", 0, ""},
    {"catch parameter entry", {{368, 2}}, "entry", 0,
     "final PRIMITIVES Identifiersym"},
    {"catch parameter: FinalOpt", {{368, 2}}, "FinalOpt", 0, "{ Cpsym"},
    {"catch parameter: FormalParameter", {{368, 2}}, "FormalParameter", 0, ""},

    // Constructor-invocation and member connectors.
#define NAME_IN_CONSTRUCTOR                                                   \
  {{242, 1}, {246, 1}, {376, 1}, {110, 1}, {384, 1}, {386, 1}, {396, 1},     \
   {412, 1}, {413, 1}, {414, 1}, {419, 1}, {420, 1}, {421, 1}, {94, 1},      \
   {26, 1}, {484, 1}, {427, 1}}
    {"name in constructor entry", NAME_IN_CONSTRUCTOR, "entry", 0,
     ASSIGN " -- ++ . < Obsym Opsym Identifiersym"},
    {"name in constructor: .", NAME_IN_CONSTRUCTOR, ".", 0, ""},
    {"name in constructor: OpenBracket", NAME_IN_CONSTRUCTOR, "OpenBracket", 0,
     ""},
    {"name in constructor: OpenParen", NAME_IN_CONSTRUCTOR, "OpenParen", 0,
     ""},
    {"name in constructor: MOREDims", NAME_IN_CONSTRUCTOR, "MOREDims", 0, ""},
    {"name in constructor: Dim", NAME_IN_CONSTRUCTOR, "Dim", 0, "class ."},
#undef NAME_IN_CONSTRUCTOR
    {"this or super after <T> entry", {{243, 1}, {244, 1}}, "entry", 0,
     "this super"},
    {"this or super after <T>: this", {{243, 1}, {244, 1}}, "this", 0, ""},
    {"this or super after <T>: super", {{243, 1}, {244, 1}}, "super", 0, ""},
#define PRIMARY_DOT_IN_CONSTRUCTOR \
  {{241, 2}, {245, 2}, {395, 2}, {410, 2}, {415, 2}, {416, 2}}
    {"primary . in constructor entry", PRIMARY_DOT_IN_CONSTRUCTOR, "entry", 0,
     "new super < Identifiersym"},
    {"primary . in constructor: new", PRIMARY_DOT_IN_CONSTRUCTOR, "new", 0,
     ""},
    {"primary . in constructor: super", PRIMARY_DOT_IN_CONSTRUCTOR, "super", 0,
     ""},
    {"primary . in constructor: <", PRIMARY_DOT_IN_CONSTRUCTOR, "<", 0,
     "EXPRESSION Cpsym Snsym"},
    {"primary . in constructor: SimpleName", PRIMARY_DOT_IN_CONSTRUCTOR,
     "SimpleName", 0, ""},
    {"primary . in constructor: TypeArguments", PRIMARY_DOT_IN_CONSTRUCTOR,
     "TypeArguments", 0, ""},
#undef PRIMARY_DOT_IN_CONSTRUCTOR
#define NAME_DOT_IN_CONSTRUCTOR                                               \
  {{242, 2}, {246, 2}, {376, 2}, {110, 2}, {384, 2}, {396, 2}, {412, 2},     \
   {414, 2}, {419, 2}, {420, 2}}
    {"name . in constructor entry", NAME_DOT_IN_CONSTRUCTOR, "entry", 0,
     "new this class super < Identifiersym"},
    {"name . in constructor: new", NAME_DOT_IN_CONSTRUCTOR, "new", 0, ""},
    {"name . in constructor: super", NAME_DOT_IN_CONSTRUCTOR, "super", 0, ""},
    {"name . in constructor: <", NAME_DOT_IN_CONSTRUCTOR, "<", 0,
     "EXPRESSION Cpsym Snsym"},
    {"name . in constructor: TypeArguments", NAME_DOT_IN_CONSTRUCTOR,
     "TypeArguments", 0, ""},
#undef NAME_DOT_IN_CONSTRUCTOR
    {"<T> this (", {{243, 2}}, "match", 0, "Opsym EXPRESSION Cpsym Snsym"},
    {"<T> this (: OpenParen", {{243, 2}}, "OpenParen", 0, ""},
    {"<T> super (", {{244, 2}}, "match", 0, "Opsym EXPRESSION Cpsym Snsym"},
    {"name . super . entry", {{419, 4}, {420, 4}, {412, 4}}, "entry", 0,
     "< Identifiersym"},
    {"name . super .: <", {{419, 4}, {420, 4}, {412, 4}}, "<", 0,
     "EXPRESSION Cpsym"},
    {"name . super .: SimpleName", {{419, 4}, {420, 4}, {412, 4}},
     "SimpleName", 0, ""},
    {"name . super .: TypeArguments", {{419, 4}, {420, 4}, {412, 4}},
     "TypeArguments", 0, ""},
    {"name . <T> m (", {{414, 4}}, "match", 0, "Opsym EXPRESSION Cpsym"},
    {"name . <T> m (: OpenParen", {{414, 4}}, "OpenParen", 0, ""},
    {"primary . <T> m (", {{416, 4}}, "match", 0, "Opsym EXPRESSION Cpsym"},
    {"super . <T> m (", {{418, 4}}, "match", 0, "Opsym EXPRESSION Cpsym"},
    {"name . new class name", {{396, 4}}, "match", 0,
     "Identifiersym EXPRESSION { < Cpsym"},
    {"name . new class name: SimpleName", {{396, 4}}, "SimpleName", 0, ""},
    {"primary . new class name", {{395, 4}}, "match", 0,
     "Identifiersym EXPRESSION { < Cpsym"},
    {"creation )", {{393, 4}}, "match", 0, "Cpsym {"},
    {"creation ): CloseParen", {{393, 4}}, "CloseParen", 0, ""},
    {"dimension ]", {{409, 2}}, "match", 0, "Cbsym"},

    // Generic casts, dims, parameter names and third-level wildcard bounds.
    {"generic cast after arguments entry", {{444, 4}, {445, 4}}, "entry", 0,
     ". Obsym Cpsym"},
    {"generic cast after arguments: .", {{444, 4}, {445, 4}}, ".", 0, ""},
    {"generic cast after arguments: OpenBracket", {{444, 4}, {445, 4}},
     "OpenBracket", 0, "new ! ~ Obsym Opsym Cpsym Identifiersym"},
    {"generic cast after arguments: Dim", {{444, 4}, {445, 4}}, "Dim", 0,
     "new ! ~ Opsym Cpsym Identifiersym"},
    {"generic cast after arguments: DimsOpt", {{444, 4}, {445, 4}}, "DimsOpt",
     0, ""},
#define NAME_AFTER_LESS                                                       \
  {{26, 1}, {94, 1}, {110, 1}, {427, 1}, {376, 1}, {384, 1}, {386, 1},       \
   {396, 1}, {412, 1}, {413, 1}, {414, 1}, {419, 1}, {420, 1}, {421, 1}}
    {"name after ( x < entry", NAME_AFTER_LESS, "entry", 0,
     "|| && | ^ != == << % / - + -- ++ * & >>> >> > ? . < Obsym Casym Opsym "
     "Cpsym"},
    {"name after ( x <: .", NAME_AFTER_LESS, ".", 0, ""},
    {"name after ( x <: OpenBracket", NAME_AFTER_LESS, "OpenBracket", 0, ""},
    {"name after ( x <: OpenParen", NAME_AFTER_LESS, "OpenParen", 0, ""},
    {"name after ( x <: MOREDims", NAME_AFTER_LESS, "MOREDims", 0, ""},
    {"name after ( x <: Dim", NAME_AFTER_LESS, "Dim", 0, "class ."},
#undef NAME_AFTER_LESS
    {"primitive type after ( x < entry", {{93, 1}, {383, 1}, {385, 1}},
     "entry", 0, ". Obsym"},
    {"primitive type after ( x <: . class", {{93, 1}, {383, 1}, {385, 1}}, ".",
     0, "class"},
    {"primitive type after ( x <: OpenBracket", {{93, 1}, {383, 1}, {385, 1}},
     "OpenBracket", 0, "class . Obsym"},
    {"primitive type after ( x <: Dim", {{93, 1}, {383, 1}, {385, 1}}, "Dim",
     0, "class ."},
    {"primitive type after ( x <: MOREDims", {{93, 1}, {383, 1}, {385, 1}},
     "MOREDims", 0, ""},
    {"formal parameter name", {{224, 3}}, "match", 0, "Identifiersym Obsym"},
    {"formal parameter name: VariableDeclaratorId", {{224, 3}},
     "VariableDeclaratorId", 0, ""},
    {"extends bound 3 end entry", {{32, 3}, {47, 1}, {45, 1}, {43, 1}},
     "entry", 0, ">>> >> > Casym"},
    {"super bound 3 end entry", {{33, 3}, {47, 1}, {45, 1}, {43, 1}}, "entry",
     0, ">>> >> > Casym"},

    // Statement heads where an if-then may not stand, and the later parts of
    // for, do, switch and catch.
    {"label or name (no short if) entry", {{316, 1}, {317, 1}, {109, 1}},
     "entry", 0, ": " ASSIGN " ++ -- . Obsym Opsym"},
    {"label or name (no short if): :", {{316, 1}, {317, 1}, {109, 1}}, ":", 0,
     ""},
    {"if ( (no short if)", {{326, 1}, {327, 1}, {328, 1}}, "match", 0,
     "Opsym EXPRESSION STATEMENT Cpsym else"},
    {"if ( (no short if): OpenParen", {{326, 1}, {327, 1}, {328, 1}},
     "OpenParen", 0, ""},
    {"while ( (no short if)", {{336, 1}, {337, 1}}, "match", 0,
     "Opsym EXPRESSION STATEMENT Cpsym"},
    {"for ( (no short if)", {{339, 1}, {347, 1}, {346, 1}, {348, 1}}, "match",
     0, "Opsym EXPRESSION STATEMENT Cpsym : final"},
    {"if ) (no short if)", {{326, 3}, {327, 3}, {328, 3}}, "match", 0,
     "Cpsym STATEMENT else"},
    {"if ) (no short if): CloseParen", {{326, 3}, {327, 3}, {328, 3}},
     "CloseParen", 0, ""},
    {"while ) (no short if)", {{336, 3}, {337, 3}}, "match", 0,
     "Cpsym STATEMENT"},
    {"for-init ; (no short if)", {{339, 3}, {346, 3}}, "match", 0,
     "Snsym EXPRESSION STATEMENT Cpsym"},
    {"for-init ; (no short if): Semicolon", {{339, 3}, {346, 3}}, "Semicolon",
     0, ""},
    {"for variable (no short if)", {{347, 3}, {348, 3}, {285, 1}}, "match", 0,
     "Identifiersym Obsym Casym Eqsym"},
    {"for variable (no short if): rest", {{347, 3}, {348, 3}, {285, 1}},
     "Identifiersym", 0, "Identifiersym Obsym Casym Eqsym"},
    {"for variable (no short if): VariableDeclaratorId",
     {{347, 3}, {348, 3}, {285, 1}}, "VariableDeclaratorId", 0,
     "Casym Identifiersym"},
    {"for variable (no short if): VariableDeclarators",
     {{347, 3}, {348, 3}, {285, 1}}, "VariableDeclarators", 0, ""},
    {"for condition ;", {{339, 5}}, "match", 0, "Snsym STATEMENT Cpsym"},
    {"for condition ;: Semicolon", {{339, 5}}, "Semicolon", 0, ""},
    {"for )", {{339, 7}}, "match", 0, "Cpsym STATEMENT"},
    {"for ): CloseParen", {{339, 7}}, "CloseParen", 0, ""},
    {"for update list rest entry", {{351, 1}, {354, 1}}, "entry", 0,
     "Casym Cpsym"},
    {"for update list rest: Comma", {{351, 1}, {354, 1}}, "Comma", 0, ""},
    {"for-each body entry", {{347, 7}}, "entry", 0, "STATEMENT"},
    {"for-each body: while", {{347, 7}}, "while", 0, ""},
    {"for-each body: ++", {{347, 7}}, "++", 0, "Snsym"},
    {"for-each body: Identifiersym", {{347, 7}}, "Identifiersym", -1,
     STATEMENT_PRIMARY " class"},
    {"for-each body: new", {{347, 7}}, "new", 0, STATEMENT_PRIMARY},
    {"for-each body: void . class", {{347, 7}}, "void", 1,
     STATEMENT_PRIMARY " class"},
    {"for-each body: Name", {{347, 7}}, "Name", 0,
     "EXPRESSION " ASSIGN " Snsym"},
    {"for-each body: Primary", {{347, 7}}, "Primary", 0, "++ -- Snsym"},
    {"for-each body: MethodInvocation", {{347, 7}}, "MethodInvocation", 0,
     "Snsym"},
    {"for-each body: PrimitiveType", {{347, 7}}, "PrimitiveType", 0,
     STATEMENT_PRIMARY},
    {"for-each body: StatementExpression", {{347, 7}}, "StatementExpression",
     0, ""},
    {"switch groups entry", {{330, 1}}, "entry", 0, "case default }"},
    {"switch groups: case", {{330, 1}}, "case", 0,
     "BLOCKSTATEMENT case default }"},
    {"switch groups: default :", {{330, 1}}, "default", 0,
     "BLOCKSTATEMENT case default } :"},
    {"switch groups: SwitchLabel", {{330, 1}}, "SwitchLabel", 0,
     "case default }"},
    {"switch groups: SwitchBlockStatementGroup", {{330, 1}},
     "SwitchBlockStatementGroup", 0, "}"},
    {"switch groups: }", {{330, 1}}, "SwitchBlockStatementGroupsOpt", 0, "}"},
    {"do-while )", {{338, 5}}, "match", 0, "Cpsym Snsym"},
    {"do-while ): CloseParen", {{338, 5}}, "CloseParen", 0, ""},
    {"do-while ;", {{338, 6}}, "match", 0, "Snsym"},
    {"catch )", {{368, 3}}, "match", 0, "Cpsym {"},
    {"catch ): CloseParen", {{368, 3}}, "CloseParen", 0, ""},
    {"catch block {", {{368, 4}}, "match", 0, "{"},
    {"catch block: statements", {{368, 4}}, "{", 0, ""},

    // Argument lists of generic, qualified and inner-creation calls and of
    // explicit constructor invocations, and the enhanced-for iterable.
#define CALL_CONTEXT \
  "EXPRESSION " ASSIGN " " INFIX " ? : { . Obsym Cbsym Cpsym Casym"
    {"for-each iterable entry", {{347, 5}}, "entry", 0, "EXPRESSION"},
    {"for-each iterable: new", {{347, 5}}, "new", 0,
     FULL_PRIMARY " STATEMENT Cpsym"},
    {"for-each iterable: Name", {{347, 5}}, "Name", 0,
     "EXPRESSION " ASSIGN " STATEMENT Cpsym"},
    {"for-each iterable: LeftHandSide", {{347, 5}}, "LeftHandSide", 0,
     "STATEMENT Cpsym"},
    {"for-each iterable: Expression", {{347, 5}}, "Expression", 0, ""},
    {"name . <T> m ( arguments: new", {{414, 5}}, "new", 0, CALL_CONTEXT},
    {"name . <T> m ( arguments: ArgumentListOpt", {{414, 5}}, "ArgumentListOpt",
     0, CALL_CONTEXT},
    {"primary . <T> m ( arguments: Primary", {{416, 5}}, "Primary", 0,
     CALL_CONTEXT},
    {"super . <T> m ( arguments: LeftHandSide", {{418, 5}}, "LeftHandSide", 0,
     "EXPRESSION " INFIX " ? : { . Obsym Cbsym Cpsym Casym"},
    {"name . super . m ( arguments entry", {{419, 6}}, "entry", 0,
     "EXPRESSION Cpsym"},
    {"name . super . m ( arguments: void . class", {{419, 6}}, "void", 1,
     CALL_CONTEXT " class"},
    {"name . super . <T> m ( arguments: ArgumentList", {{420, 7}},
     "ArgumentList", 0, CALL_CONTEXT},
    {"name . new ( arguments: ConditionalOrExpression", {{396, 7}},
     "ConditionalOrExpression", 0, CALL_CONTEXT},
#undef CALL_CONTEXT
    {"<T> this ( arguments: new", {{243, 3}}, "new", 0,
     FULL_PRIMARY " Casym Cpsym Snsym"},
    {"<T> this ( arguments: ArgumentList", {{243, 3}}, "ArgumentList", 0,
     "Cpsym Snsym"},
    {"<T> super ( arguments: ArgumentListOpt", {{244, 3}}, "ArgumentListOpt",
     0, ""},
    {"primary . super ( arguments: Name", {{241, 4}}, "Name", 0,
     "EXPRESSION " ASSIGN " Casym Cpsym Snsym"},
    {"name . super ( arguments: AndExpression", {{242, 4}}, "AndExpression", 0,
     "EXPRESSION || && | ^ ? : Casym Cpsym Snsym"},

    // Method invocation, field access and instance creation suffixes.
    {"name . super . member entry", {{419, 5}, {412, 5}}, "entry", 0,
     "Opsym " ASSIGN " FOLLOWERS . Obsym"},
    {"name . super . member: OpenParen", {{419, 5}, {412, 5}}, "OpenParen", 0,
     ""},
    {"name . super . <T> method name", {{420, 5}}, "match", 0,
     "Identifiersym EXPRESSION Cpsym"},
    {"name . super . <T> method name: SimpleName", {{420, 5}}, "SimpleName", 0,
     ""},
    {"name . new class type arguments entry", {{396, 5}}, "entry", 0,
     "< Opsym"},
    {"name . new class type arguments: <", {{396, 5}}, "<", 0,
     "EXPRESSION Cpsym {"},
    {"name . new class type arguments: TypeArgumentsOpt", {{396, 5}},
     "TypeArgumentsOpt", 0, ""},
    {"primary . new class type arguments: <", {{395, 5}}, "<", 0,
     "EXPRESSION Cpsym {"},
    {"name . new (", {{396, 6}}, "match", 0, "Opsym EXPRESSION Cpsym {"},
    {"name . new (: OpenParen", {{396, 6}}, "OpenParen", 0, ""},
    {"primary . new (", {{395, 6}}, "match", 0, "Opsym EXPRESSION Cpsym {"},
    {"name . super . <T> m (", {{420, 6}}, "match", 0,
     "Opsym EXPRESSION Cpsym"},
    {"name . <T> m ( )", {{414, 6}}, "match", 0, "Cpsym"},
    {"primary . m ( )", {{415, 5}}, "match", 0, "Cpsym"},
    {"primary . <T> m ( )", {{416, 6}}, "match", 0, "Cpsym"},
    {"super . m ( )", {{417, 5}}, "match", 0, "Cpsym"},
    {"super . <T> m ( )", {{418, 6}}, "match", 0, "Cpsym"},
    {"name . super . m ( )", {{419, 7}}, "match", 0, "Cpsym"},
    {"generic creation )", {{394, 5}}, "match", 0, "Cpsym {"},
    {"generic creation ): CloseParen", {{394, 5}}, "CloseParen", 0, ""},
    {"creation class body entry", {{393, 5}}, "entry", 0,
     "{ FOLLOWERS . Obsym"},
    {"creation class body: {", {{393, 5}}, "{", 0, ""},
    {"generic creation class body entry", {{394, 6}}, "entry", 0,
     "{ FOLLOWERS . Obsym"},

    // Explicit constructor invocations.
    {"this ( )", {{239, 3}}, "match", 0, "Cpsym Snsym"},
    {"this ( ): CloseParen", {{239, 3}}, "CloseParen", 0, ""},
    {"super ( )", {{240, 3}}, "match", 0, "Cpsym Snsym"},
    {"<T> this ( )", {{243, 4}}, "match", 0, "Cpsym Snsym"},
    {"<T> super ( )", {{244, 4}}, "match", 0, "Cpsym Snsym"},
    {"this ( ) ;", {{239, 4}}, "match", 0, "Snsym"},
    {"super ( ) ;", {{240, 4}}, "match", 0, "Snsym"},
    {"primary . super (", {{241, 3}}, "match", 0,
     "Opsym EXPRESSION Cpsym Snsym"},
    {"primary . super (: OpenParen", {{241, 3}}, "OpenParen", 0, ""},
    {"name . super entry", {{242, 3}, {412, 3}, {419, 3}, {420, 3}}, "entry",
     0, ". Opsym"},
    {"name . super: .", {{242, 3}, {412, 3}, {419, 3}, {420, 3}}, ".", 0, ""},
    {"name . super: OpenParen", {{242, 3}, {412, 3}, {419, 3}, {420, 3}},
     "OpenParen", 0, ""},
    {"primary . <T> entry", {{245, 3}, {416, 3}}, "entry", 0,
     "super Identifiersym"},
    {"primary . <T>: super", {{245, 3}, {416, 3}}, "super", 0, ""},
    {"primary . <T>: SimpleName", {{245, 3}, {416, 3}}, "SimpleName", 0, ""},
    {"name . <T> entry", {{246, 3}, {414, 3}}, "entry", 0,
     "super Identifiersym"},
    {"name . <T>: super", {{246, 3}, {414, 3}}, "super", 0, ""},
    {"primary . <T> super (", {{245, 4}}, "match", 0,
     "Opsym EXPRESSION Cpsym Snsym"},
    {"name . <T> super (", {{246, 4}}, "match", 0,
     "Opsym EXPRESSION Cpsym Snsym"},

    // Generic casts, their dims and the dims after a parameter name.
#define CAST_CONTINUATION "! ~ new Opsym Cpsym Identifiersym"
    {"generic cast )", {{444, 5}}, "match", 0, "Cpsym " CAST_CONTINUATION},
    {"generic cast ): CloseParen", {{444, 5}}, "CloseParen", 0, ""},
    {"qualified generic cast type", {{445, 5}}, "match", 0,
     "Identifiersym " CAST_CONTINUATION " . < ? Obsym PRIMITIVES"},
    {"qualified generic cast type: Name", {{445, 5}}, "Name", 0,
     "Identifiersym " CAST_CONTINUATION " . < ? Obsym PRIMITIVES"},
    {"qualified generic cast type: ClassOrInterface", {{445, 5}},
     "ClassOrInterface", 0, CAST_CONTINUATION " Obsym"},
    {"qualified generic cast type: ClassOrInterfaceType", {{445, 5}},
     "ClassOrInterfaceType", 0, ""},
    {"qualified generic cast dims entry", {{445, 6}}, "entry", 0,
     "Obsym Cpsym"},
    {"qualified generic cast dims: OpenBracket", {{445, 6}}, "OpenBracket", 0,
     CAST_CONTINUATION " Obsym"},
    {"qualified generic cast dims: Dim", {{445, 6}}, "Dim", 0,
     CAST_CONTINUATION},
    {"qualified generic cast dims: DimsOpt", {{445, 6}}, "DimsOpt", 0, ""},
#undef CAST_CONTINUATION
    {"generic cast dims entry", {{446, 1}}, "entry", 0, "Obsym Cpsym"},
    {"generic cast dims: OpenBracket", {{446, 1}}, "OpenBracket", 0, "Obsym"},
    {"generic cast dims: Dim", {{446, 1}}, "Dim", 0, ""},
    {"formal parameter dims entry", {{224, 4}, {206, 1}}, "entry", 0,
     "Obsym Casym Cpsym"},
    {"formal parameter dims: OpenBracket", {{224, 4}, {206, 1}}, "OpenBracket",
     0, ""},
    {"generic cast operand entry", {{444, 6}}, "entry", 0,
     "new this void super PRIMITIVES null true false ! ~ Opsym Identifiersym "
     "LITERALS"},
    {"generic cast operand: new", {{444, 6}}, "new", 0, OPERAND_PRIMARY},
    {"generic cast operand: void . class", {{444, 6}}, "void", 1,
     OPERAND_PRIMARY " class"},
    {"generic cast operand: PrimitiveType", {{444, 6}}, "PrimitiveType", 0,
     OPERAND_PRIMARY},
    {"generic cast operand: Name", {{444, 6}}, "Name", 0, "++ --"},
    {"generic cast operand: Primary", {{444, 6}}, "Primary", 0, "++ --"},
    {"generic cast operand: ~", {{444, 6}}, "~", 0, ""},
    {"generic cast operand: PostfixExpression", {{444, 6}},
     "PostfixExpression", 0, ""},
};

// Returns the level-1 grammar and automaton, looked up through level(1). If the lookup gives
// nullptr, the failure is recorded and std::abort ends the whole test program, since every caller
// dereferences the result at once. No row of either test can run without it.
const testing::Level& noEnumLevel() {
  // Looked up on every call. checkSets and the operand test each call this function twice, once
  // for the grammar and once for the automaton.
  const testing::Level* found = level(1);
  if (found == nullptr) {
    // The failure text names the grammar file, and it is recorded before the process is aborted.
    ADD_FAILURE() << "parser/grammar/noenum.grammar does not load";
    // The function must return a reference and has none to give, so it stops here instead of
    // returning.
    std::abort();
  }
  // Reached only with a non-null pointer.
  return *found;
}

// Checks every row in [begin, end) against one stop-set computation. computeStopSets runs inside
// this function, so each of the two calls in the test computes the sets again from the same
// automaton. Rows are independent: all checks are EXPECT_ forms, so a failing row is recorded and
// the loop goes on with the next one.
void checkSets(const SetCase* begin, const SetCase* end) {
  // The grammar is used only to turn token names into bits and bits back into names. The automaton
  // is what the stop sets are computed from, and actualSet is handed it to find each row's state.
  const Grammar& g = noEnumLevel().grammar;
  const Automaton& a = noEnumLevel().automaton;
  // One computation serves every row of the range.
  StopSets sets = computeStopSets(a);
  // Requires overrideErrors to be empty once per table, before any row. Because this is an
  // expectation and not an assertion, the rows are still checked when it fails.
  EXPECT_TRUE(sets.overrideErrors.empty());
  for (const SetCase* c = begin; c != end; ++c) {
    // While this scope lasts, to the end of the iteration, every failure below carries the row's
    // label.
    SCOPED_TRACE(c->what);
    // Declared inside the loop, so each row starts with fresh objects. readTokenList fills
    // expected and actualSet fills actual.
    TokenBits expected, actual;
    // Receives readTokenList's message when the names cannot be read.
    std::string error;
    // On failure, the readTokenList message is streamed into the expectation's output. Rows whose
    // tokens are "" rely on readTokenList returning true for an empty list.
    EXPECT_TRUE(readTokenList(g, c->tokens, expected, error)) << error;
    // actualSet is given the automaton, the computed sets and the row's kernel, via and step, and
    // writes the bits it finds into actual. Only when it returns true is there a set to compare,
    // so no EXPECT_EQ is made here for a row where it returns false.
    if (actualSet(a, sets, c->kernel, c->via, c->step, actual)) {
      // Both sides are rendered by tokenList with the same grammar, and EXPECT_EQ compares the two
      // renderings, with actual first and expected second.
      EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
    }
  }
}

// Runs the two tables in order. Splitting the rows into kSets and kMoreSets does not change the
// results, since each checkSets call computes its own stop sets.
TEST(ParserNoEnumStopSetsTest, SetsOfTheExpressionStates) {
  checkSets(std::begin(kSets), std::end(kSets));
  // Runs even when rows of the first table fail, because checkSets uses only non-fatal
  // expectations.
  checkSets(std::begin(kMoreSets), std::end(kMoreSets));
}

// The right operand of an infix operator: the states hand on what can
// continue the operand inside it. L is the operators of the operand's own
// level and of the tighter ones; S(D) is D with what can begin a further
// operand (and the primitive types after `instanceof`), or nothing when D is
// empty.
TEST(ParserNoEnumStopSetsTest, SetsOfTheInfixOperandStates) {
  // The operator levels, tightest first.
  const char* const kLevels[] = {"* / %", "+ -", "<< >> >>>",
                                 "< > <= >= instanceof", "== !=", "&", "^",
                                 "|", "&&"};
  // The operand state of each operator and the level index of its operand
  // (-1: a unary expression).
  struct Operand {
    // Operator text, used only in the trace label of its rows.
    const char* op;
    // Kernel of the operand state: the operator's production at position 2, such as {478, 2} for
    // || or {449, 2} for *. Every row built for this operator is checked against it.
    Kernel kernel;
    // Index into kLevels of the highest level whose operators may continue inside the operand. It
    // is -1 for * / %, so operators(0, -1) is empty, S of it is empty, and the inside set of those
    // three operators adds nothing.
    int level;
    // It is nullptr for == != * / %, and those four operators then get no completed row.
    const char* completed;  // the operand symbol when the state calls the
                            // operand-complete state on it
  };
  // Nineteen operators. instanceof has no entry, because its right side is a type; its rows are in
  // kMoreSets under instanceof type, with kernel {465, 2}. Operators of one level share the level
  // index and the completed symbol, so < > <= >= all expect the same sets and differ only in
  // kernel.
  const Operand kOperands[] = {
      {"||", {{478, 2}}, 8, "ConditionalAndExpression"},
      {"&&", {{476, 2}}, 7, "InclusiveOrExpression"},
      {"|", {{474, 2}}, 6, "ExclusiveOrExpression"},
      {"^", {{472, 2}}, 5, "AndExpression"},
      {"&", {{470, 2}}, 4, "EqualityExpression"},
      {"==", {{467, 2}}, 3, nullptr},
      {"!=", {{468, 2}}, 3, nullptr},
      {"<", {{461, 2}}, 2, "ShiftExpression"},
      {">", {{462, 2}}, 2, "ShiftExpression"},
      {"<=", {{463, 2}}, 2, "ShiftExpression"},
      {">=", {{464, 2}}, 2, "ShiftExpression"},
      {"<<", {{457, 2}}, 1, "AdditiveExpression"},
      {">>", {{458, 2}}, 1, "AdditiveExpression"},
      {">>>", {{459, 2}}, 1, "AdditiveExpression"},
      {"+", {{453, 2}}, 0, "MultiplicativeExpression"},
      {"-", {{454, 2}}, 0, "MultiplicativeExpression"},
      {"*", {{449, 2}}, -1, nullptr},
      {"/", {{450, 2}}, -1, nullptr},
      {"%", {{451, 2}}, -1, nullptr},
  };
  // The connector states below the operand: the symbol, the level index it
  // stands for, and the last level whose operators it and the connectors
  // below it take.
  struct Ladder {
    // Nonterminal on which the operand state calls the connector; it becomes the via of the ladder
    // row.
    const char* symbol;
    // Index in kLevels that the symbol stands for. A ladder row is added only when this is below
    // the operand's level.
    int level;
    // Last level whose operators this connector and those beneath it take. ShiftExpression stands
    // for level 2 but takes through level 3, the relational operators and instanceof. No entry
    // stands for level 3 itself.
    int takes;
  };
  // Seven entries, tightest first, with none for level 8 (&&). Traced for the || operand at level
  // 8: the MultiplicativeExpression row expects S of levels 1 to 8. The ShiftExpression row
  // expects S of levels 4 to 8, which holds no instanceof and so no PRIMITIVES. The
  // InclusiveOrExpression row expects S(" &&"), and ConditionalAndExpression comes in as the
  // completed row.
  const Ladder kLadder[] = {
      {"MultiplicativeExpression", 0, 0}, {"AdditiveExpression", 1, 1},
      {"ShiftExpression", 2, 3},          {"EqualityExpression", 4, 4},
      {"AndExpression", 5, 5},            {"ExclusiveOrExpression", 6, 6},
      {"InclusiveOrExpression", 7, 7},
  };
  // Joins kLevels[from] to kLevels[to] into one string, putting a space before each level. A from
  // greater than to gives an empty string: 0 to -1 for the * operand, and 4 to 3 for the
  // ShiftExpression row of the == operand.
  auto operators = [&](int from, int to) {
    std::string text;
    // The leading space keeps levels apart from one another and from anything appended after them.
    // The text therefore always starts with a space when it is not empty.
    for (int l = from; l <= to; ++l) text += std::string(" ") + kLevels[l];
    return text;
  };
  // The S(D) of the comment above the test. When D holds no names it returns an empty string, so
  // the place is expected to add nothing. Otherwise it appends the tokens that can begin a further
  // operand, and PRIMITIVES when D holds instanceof. For the < operand, D is " * / % + - << >>
  // >>>", which has no instanceof, so no PRIMITIVES is added.
  auto S = [](const std::string& d) {
    // An empty string and a string of spaces both count as empty; operators returns either "" or a
    // string with names in it.
    if (d.find_first_not_of(' ') == std::string::npos) return std::string();
    std::string text = d + " new ! ~ - + -- ++ Opsym Identifiersym";
    // A substring search. In kLevels, instanceof appears only in the relational level, index 3, so
    // PRIMITIVES is added exactly when the range of levels reaches index 3.
    if (d.find("instanceof") != std::string::npos) text += " PRIMITIVES";
    return text;
  };
  // Grammar, automaton and stop sets are obtained once and shared by the rows of all nineteen
  // operands.
  const Grammar& g = noEnumLevel().grammar;
  const Automaton& a = noEnumLevel().automaton;
  StopSets sets = computeStopSets(a);
  // For each operator, builds its expected rows at run time and then checks them the way checkSets
  // checks a table.
  for (const Operand& o : kOperands) {
    // The set the operand state passes on to a unary operator or a finished postfix operand: every
    // operator up to the operand's own level, plus the operand beginnings. For the + operand this
    // is " * / %" followed by " new ! ~ - + -- ++ Opsym Identifiersym".
    std::string inside = S(operators(0, o.level));
    // What the steps that read a primary are expected to add on top of inside. When inside is
    // empty, as for the * operand, this string begins with a space, and the readTokenList
    // expectation requires that to be accepted.
    std::string primary = inside + " EXPRESSION { . < Obsym Cbsym Cpsym";
    // Rows every operand state shares, written as (via, step, tokens). The entry check adds only
    // EXPRESSION. Name and Primary add the postfix -- ++ to inside. super and void each have two
    // steps, and only void's second step, `void . class`, adds class.
    std::vector<std::tuple<std::string, int, std::string>> rows = {
        {"entry", 0, "EXPRESSION"},
        {"!", 0, inside},
        {"++", 0, inside},
        {"PostfixExpression", 0, inside},
        {"Name", 0, inside + " -- ++"},
        {"Primary", 0, inside + " -- ++"},
        {"new", 0, primary},
        {"super", 0, primary},
        {"super", 1, primary},
        {"void", 0, primary},
        {"void", 1, primary + " class"},
        {"PrimitiveType", 0, primary},
        {"OpenParen", 0, primary},
        {"PrimaryNoNewArray", 0, primary},
    };
    // Adds one row per connector below the operand's level. Each row expects S of the operators
    // from the level after the connector's takes up to the operand's level. For the && operand at
    // level 7, ExclusiveOrExpression takes 6, so its row expects S(" |"). InclusiveOrExpression is
    // at level 7 and is left out, and it comes back as the completed row.
    for (const Ladder& l : kLadder) {
      // Strictly below. A connector at the operand's own level, where one exists, is the operand
      // symbol itself and is covered by the completed row.
      if (l.level < o.level) {
        // When the connector's takes reaches the operand's level, the range is empty and the row
        // expects nothing. This happens to ShiftExpression in the == and != operands, where takes
        // is 3 and the range runs from 4 to 3.
        rows.emplace_back(l.symbol, 0, S(operators(l.takes + 1, o.level)));
      }
    }
    // The step on the completed operand symbol calls the operand-complete state, and at this place
    // the operand state is expected to add nothing.
    if (o.completed != nullptr) rows.emplace_back(o.completed, 0, "");
    // The structured bindings name the three tuple elements and refer into rows, which outlives
    // the loop body.
    for (const auto& [via, step, tokens] : rows) {
      // Labels failures with the operator, the via and the step, as in "< operand: ShiftExpression
      // 0".
      SCOPED_TRACE(std::string(o.op) + " operand: " + via + " " +
                   std::to_string(step));
      // Fresh objects for each row, as in checkSets.
      TokenBits expected, actual;
      std::string error;
      // When a built string cannot be read, the readTokenList error appears under the row's trace.
      EXPECT_TRUE(readTokenList(g, tokens, expected, error)) << error;
      // Every row of this operator is looked up with the same operand kernel. Only the via and the
      // step change from row to row.
      if (actualSet(a, sets, o.kernel, via, step, actual)) {
        // The same comparison as in checkSets: actual first, expected second, both rendered by
        // tokenList with the level-1 grammar.
        EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
      }
    }
  }
}

}  // namespace
}  // namespace quirma::parser::gen
