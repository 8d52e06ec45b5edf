// The stop-set override table: the constants that particular states add
// where they differ from what the rules of stopsets.h give. Each entry names
// the states by their kernel items (see StopSetOverride), so that it holds
// at every language level whose grammar uses the same nonterminal names.
// The entries of kOverrides hold at every level. The others stand in
// tables of the levels they hold at, applied after the shared table in
// this order: kLowerLevelOverrides (both levels below the default level),
// kLevel1And2Overrides (the statement and expression states, which the
// default level and the level without `enum` share, so that both recover
// alike inside blocks), kLevel1Overrides and kLevel0Overrides.
#include "parser/generator/stopsets.h"

namespace quirma::parser::gen {

namespace {

// What can begin a member of a class, interface or annotation type body.
#define CLASS_MEMBER "MODIFIERS PRIMITIVES interface void class enum { @ < Snsym Identifiersym"
#define INTERFACE_MEMBER "MODIFIERS PRIMITIVES interface void class enum @ < Snsym Identifiersym"
#define ANNOTATION_MEMBER "MODIFIERS PRIMITIVES interface class enum @ Snsym Identifiersym"

// What continues or closes a type argument at the first level.
#define TYPE_ARGUMENT "PRIMITIVES > ? . < Obsym Casym Identifiersym"

// Handed on by the operand states to the states that read a primary.
#define PRIMARY_START "EXPRESSION { . < Obsym Cbsym Cpsym"

// The states that read the operand of a unary operator, of a cast and of
// `*`, `/` and `%`.
#define OPERAND_STATES                                                      \
  "UnaryExpression -> + _ UnaryExpression\n"                                \
  "UnaryExpression -> - _ UnaryExpression\n"                                \
  "PreIncrementExpression -> ++ _ UnaryExpression\n"                        \
  "PreDecrementExpression -> -- _ UnaryExpression\n"                        \
  "UnaryExpressionNotPlusMinus -> ~ _ UnaryExpression\n"                    \
  "UnaryExpressionNotPlusMinus -> ! _ UnaryExpression\n"                    \
  "CastExpression -> OpenParen PrimitiveType DimsOpt CloseParen _ "         \
  "UnaryExpression\n"                                                       \
  "PrimaryNoNewArray -> OpenParen Expression CloseParen _; "                \
  "CastExpression -> OpenParen Expression CloseParen _ "                    \
  "UnaryExpressionNotPlusMinus\n"                                           \
  "CastExpression -> OpenParen Name MOREDims CloseParen _ "                 \
  "UnaryExpressionNotPlusMinus\n"                                           \
  "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 DimsOpt " \
  "CloseParen _ UnaryExpressionNotPlusMinus\n"                              \
  "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "      \
  "ClassOrInterfaceType DimsOpt CloseParen _ UnaryExpressionNotPlusMinus\n" \
  "MultiplicativeExpression -> MultiplicativeExpression * _ UnaryExpression\n" \
  "MultiplicativeExpression -> MultiplicativeExpression / _ UnaryExpression\n" \
  "MultiplicativeExpression -> MultiplicativeExpression % _ UnaryExpression"

// The operand of `||`: what can begin an operand and the operators of the
// levels above `||`.
#define OR_OPERAND                                                          \
  "new instanceof PRIMITIVES Opsym Identifiersym ! ~ - + -- ++ && | ^ != " \
  "== >= <= << & >>> >> > <"
#define OR_OPERAND_PRIMARY                                                  \
  "EXPRESSION instanceof && | ^ != == >= <= << % / * & >>> >> > < { . "     \
  "Obsym Cbsym Opsym Cpsym"

// The state after `(` in an expression and what it hands on.
#define PARENTHESIS                                                          \
  "PrimaryNoNewArray -> OpenParen _ Expression CloseParen; "                 \
  "CastExpression -> OpenParen _ PrimitiveType DimsOpt CloseParen "          \
  "UnaryExpression; "                                                        \
  "CastExpression -> OpenParen _ Expression CloseParen "                     \
  "UnaryExpressionNotPlusMinus; "                                            \
  "CastExpression -> OpenParen _ Name MOREDims CloseParen "                  \
  "UnaryExpressionNotPlusMinus; "                                            \
  "CastExpression -> OpenParen _ ShiftExpression < TypeArgumentList1 "       \
  "DimsOpt CloseParen UnaryExpressionNotPlusMinus; "                         \
  "CastExpression -> OpenParen _ ShiftExpression < TypeArgumentList1 . "     \
  "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus"
#define PARENTHESIZED                                                        \
  "EXPRESSION instanceof Eqsym COMPOUND || && | ^ != == >= <= << % / : { * " \
  "& >>> >> > ? . < Obsym Cbsym Cpsym"

// The state after `(` ShiftExpression `<`, which reads both the right
// operand of `<` and the type arguments of a generic cast.
#define LESS_IN_PARENTHESIS                                                  \
  "CastExpression -> OpenParen ShiftExpression < _ TypeArgumentList1 "       \
  "DimsOpt CloseParen UnaryExpressionNotPlusMinus; "                         \
  "CastExpression -> OpenParen ShiftExpression < _ TypeArgumentList1 . "     \
  "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus; "    \
  "RelationalExpression -> ShiftExpression < _ ShiftExpression"
#define AFTER_LESS_PRIMARY                                                   \
  "new this void super PRIMITIVES null true false << % / ! ~ - + -- ++ { * " \
  ">>> >> . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS"
#define AFTER_LESS_TYPE                                                      \
  "new PRIMITIVES << % / ! ~ - + -- ++ * >>> >> ? . Obsym Casym Opsym "      \
  "Cpsym Identifiersym"

// The state after `(` Name in an expression.
#define PARENTHESIZED_NAME                                                   \
  "CastExpression -> OpenParen Name _ MOREDims CloseParen "                  \
  "UnaryExpressionNotPlusMinus; QualifiedName -> Name _ . Identifiersym; "   \
  "LeftHandSide -> Name _; FieldAccess -> Name _ . super . SimpleName; "     \
  "ArrayAccess -> Name _ OpenBracket Expression CloseBracket; "              \
  "PrimaryNoNewArray -> Name _ . this; ClassLiteral -> Name _ . class; "     \
  "ClassLiteral -> Name _ MOREDims . class; "                                \
  "ClassInstanceCreationExpression -> Name _ . new TypeArgumentsOpt "        \
  "SimpleName TypeArgumentsOpt OpenParen ArgumentListOpt CloseParen "        \
  "ClassBodyOpt; "                                                           \
  "MethodInvocation -> Name _ OpenParen ArgumentListOpt CloseParen; "        \
  "MethodInvocation -> Name _ . TypeArguments SimpleName OpenParen "         \
  "ArgumentListOpt CloseParen; "                                             \
  "MethodInvocation -> Name _ . super . SimpleName OpenParen "               \
  "ArgumentListOpt CloseParen; "                                             \
  "MethodInvocation -> Name _ . super . TypeArguments SimpleName OpenParen " \
  "ArgumentListOpt CloseParen; ExpressionName -> Name _"

// The state after a name where an assignment may begin.
#define NAME_IN_EXPRESSION                                                   \
  "LeftHandSide -> Name _; FieldAccess -> Name _ . super . SimpleName; "     \
  "ArrayAccess -> Name _ OpenBracket Expression CloseBracket; "              \
  "QualifiedName -> Name _ . Identifiersym; "                                \
  "PrimaryNoNewArray -> Name _ . this; ClassLiteral -> Name _ . class; "     \
  "ClassLiteral -> Name _ MOREDims . class; "                                \
  "ClassInstanceCreationExpression -> Name _ . new TypeArgumentsOpt "        \
  "SimpleName TypeArgumentsOpt OpenParen ArgumentListOpt CloseParen "        \
  "ClassBodyOpt; "                                                           \
  "MethodInvocation -> Name _ OpenParen ArgumentListOpt CloseParen; "        \
  "MethodInvocation -> Name _ . TypeArguments SimpleName OpenParen "         \
  "ArgumentListOpt CloseParen; "                                             \
  "MethodInvocation -> Name _ . super . SimpleName OpenParen "               \
  "ArgumentListOpt CloseParen; "                                             \
  "MethodInvocation -> Name _ . super . TypeArguments SimpleName OpenParen " \
  "ArgumentListOpt CloseParen; ExpressionName -> Name _"

// The states after a member's modifiers in class and interface bodies.
#define MEMBER_ITEMS                                                         \
  "FieldDeclaration -> ModifiersOpt _ Type VariableDeclarators Semicolon; "  \
  "MethodHeader -> ModifiersOpt _ Type MethodDeclarator ThrowsOpt; "         \
  "MethodHeader -> ModifiersOpt _ TypeParameters Type MethodDeclarator "     \
  "ThrowsOpt; "                                                              \
  "MethodHeader -> ModifiersOpt _ TypeParametersOpt void "                   \
  "SimpleMethodDeclarator ThrowsOpt; "                                       \
  "InterfaceDeclaration -> ModifiersOpt _ interface Identifiersym "          \
  "TypeParametersOpt ExtendsInterfacesOpt InterfaceBody; "                   \
  "ClassDeclaration -> ModifiersOpt _ class Identifiersym TypeParametersOpt " \
  "SuperOpt InterfacesOpt ClassBody; "                                       \
  "EnumDeclaration -> ModifiersOpt _ enum Identifiersym InterfacesOpt "      \
  "EnumBody"
#define CLASS_MEMBER_STATE                                                   \
  "ConstructorDeclaration -> ModifiersOpt _ ConstructorDeclarator ThrowsOpt " \
  "ConstructorBody; " MEMBER_ITEMS
#define INTERFACE_MEMBER_STATE MEMBER_ITEMS

#define ANNOTATION_AFTER_AT                                                 \
  "NormalAnnotation -> @ _ Name OpenParen MemberValuePairsOpt CloseParen; "  \
  "MarkerAnnotation -> @ _ Name; "                                            \
  "SingleElementAnnotation -> @ _ Name OpenParen MemberValue CloseParen"

// What a full expression hands on, by the symbol read so far, given the
// tokens that the enclosing statement lets follow the expression.
#define FULL_PRIMARY_SET                                                     \
  "EXPRESSION Eqsym COMPOUND instanceof || && | ^ != == >= <= << % / * & "   \
  ">>> >> > < ? : { . Obsym Cbsym Cpsym"
#define EXPRESSION_START_SETS(STATES, CONTEXT)                               \
  {STATES, "new PrimitiveType OpenParen PrimaryNoNewArray super",            \
   kEveryStep, FULL_PRIMARY_SET " " CONTEXT},                                \
      {STATES, "void", 0, FULL_PRIMARY_SET " " CONTEXT},                     \
      {STATES, "void", 1, FULL_PRIMARY_SET " class " CONTEXT},               \
      {STATES, "! ~ - + -- ++ Primary PostfixExpression", 0,                 \
       "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < " \
       "? : " CONTEXT},                                                      \
      {STATES, "Name FieldAccess ArrayAccess", 0,                            \
       "EXPRESSION Eqsym COMPOUND " CONTEXT},                                \
      {STATES, "MultiplicativeExpression AdditiveExpression", 0,             \
       "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? : "   \
       CONTEXT},                                                             \
      {STATES, "ShiftExpression", 0,                                         \
       "EXPRESSION || && | ^ != == & ? : " CONTEXT},                         \
      {STATES, "EqualityExpression", 0,                                      \
       "EXPRESSION || && | ^ & ? : " CONTEXT},                               \
      {STATES, "AndExpression", 0, "EXPRESSION || && | ^ ? : " CONTEXT},     \
      {STATES, "ExclusiveOrExpression", 0, "EXPRESSION || && | ? : " CONTEXT}, \
      {STATES, "InclusiveOrExpression", 0, "EXPRESSION || && ? : " CONTEXT}, \
      {STATES, "ConditionalAndExpression", 0, "EXPRESSION || ? : " CONTEXT}, \
      {STATES, "ConditionalOrExpression LeftHandSide", 0, CONTEXT}

// The same where the expression is a conditional expression (the else
// operand of `?` `:`): no assignment, and a name is an operand.
#define CONDITIONAL_START_SETS(STATES)                                       \
  {STATES, "new PrimitiveType OpenParen PrimaryNoNewArray super void",       \
   kEveryStep,                                                               \
   "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < ? : " \
   "{ . Obsym Cbsym Cpsym"},                                                 \
      {STATES, "void", 1,                                                    \
       "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < " \
       "? : { . Obsym Cbsym Cpsym class"},                                   \
      {STATES, "! ~ - + -- ++ Name Primary PostfixExpression", 0,            \
       "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < " \
       "? :"},                                                               \
      {STATES, "MultiplicativeExpression AdditiveExpression", 0,             \
       "EXPRESSION instanceof || && | ^ != == >= <= << & >>> >> > < ? :"},  \
      {STATES, "ShiftExpression", 0, "EXPRESSION || && | ^ != == & ? :"},    \
      {STATES, "EqualityExpression", 0, "EXPRESSION || && | ^ & ? :"},       \
      {STATES, "AndExpression", 0, "EXPRESSION || && | ^ ? :"},              \
      {STATES, "ExclusiveOrExpression", 0, "EXPRESSION || && | ? :"},        \
      {STATES, "InclusiveOrExpression", 0, "EXPRESSION || && ? :"},          \
      {STATES, "ConditionalAndExpression", 0, "EXPRESSION || ? :"},          \
      {STATES, "ConditionalOrExpression", 0, ""}

// The same at a statement start, where only statement expressions begin.
#define STATEMENT_PRIMARY_SET \
  "EXPRESSION Eqsym COMPOUND { . < Obsym Cbsym Cpsym Snsym"
#define STATEMENT_START_SETS(STATES, CONTEXT)                                \
  {STATES, "new PrimitiveType OpenParen PrimaryNoNewArray super",            \
   kEveryStep, STATEMENT_PRIMARY_SET " " CONTEXT},                           \
      {STATES, "void", 0, STATEMENT_PRIMARY_SET " " CONTEXT},                \
      {STATES, "void", 1, STATEMENT_PRIMARY_SET " class " CONTEXT},          \
      {STATES, "Identifiersym", kLastStep,                                   \
       STATEMENT_PRIMARY_SET " class " CONTEXT},                             \
      {STATES, "Name FieldAccess ArrayAccess", 0,                            \
       "EXPRESSION Eqsym COMPOUND Snsym " CONTEXT},                          \
      {STATES, "Primary PostfixExpression", 0, "-- ++ Snsym " CONTEXT},      \
      {STATES,                                                               \
       "-- ++ LeftHandSide MethodInvocation ClassInstanceCreationExpression " \
       "PostIncrementExpression PostDecrementExpression",                    \
       0, "Snsym " CONTEXT}

#define IF_CONDITIONS                                                        \
  "IfThenStatement -> if OpenParen _ Expression CloseParen Statement; "      \
  "IfThenElseStatement -> if OpenParen _ Expression CloseParen "             \
  "StatementNoShortIf else Statement"
#define WHILE_CONDITIONS                                                     \
  "WhileStatement -> while OpenParen _ Expression CloseParen Statement"
#define FOR_HEADER                                                           \
  "ForStatement -> for OpenParen _ ForInitOpt Semicolon ExpressionOpt "      \
  "Semicolon ForUpdateOpt CloseParen Statement; "                            \
  "EnhancedForStatement -> for OpenParen _ Type Identifiersym : Expression " \
  "CloseParen Statement"
#define FOR_KEYWORDS                                                         \
  "try throw return continue break for do while switch if assert "          \
  "synchronized {"
#define ARGUMENT_CONTEXT \
  "EXPRESSION Eqsym COMPOUND instanceof || && | ^ != == >= <= << % / * & " \
  ">>> >> > < ? : { " ". Obsym Cbsym Cpsym Casym"
#define INDEX_CONTEXT \
  "EXPRESSION Eqsym COMPOUND instanceof || && | ^ != == >= <= << % / * & " \
  ">>> >> > < ? : { " ". Obsym Cbsym Cpsym"
#define CALL_ARGUMENTS                                                       \
  "MethodInvocation -> Name OpenParen _ ArgumentListOpt CloseParen\n"        \
  "ClassInstanceCreationExpression -> new ClassOrInterfaceType OpenParen _ " \
  "ArgumentListOpt CloseParen ClassBodyOpt\n"                                \
  "MethodInvocation -> Primary . SimpleName OpenParen _ ArgumentListOpt "    \
  "CloseParen\n"                                                             \
  "MethodInvocation -> super . SimpleName OpenParen _ ArgumentListOpt "      \
  "CloseParen\n"                                                             \
  "ClassInstanceCreationExpression -> new TypeArguments ClassOrInterfaceType " \
  "OpenParen _ ArgumentListOpt CloseParen ClassBodyOpt" "\n"                 \
  "MethodInvocation -> Name . TypeArguments SimpleName OpenParen _ "         \
  "ArgumentListOpt CloseParen\n"                                             \
  "MethodInvocation -> Primary . TypeArguments SimpleName OpenParen _ "      \
  "ArgumentListOpt CloseParen\n"                                             \
  "MethodInvocation -> super . TypeArguments SimpleName OpenParen _ "        \
  "ArgumentListOpt CloseParen\n"                                             \
  "MethodInvocation -> Name . super . SimpleName OpenParen _ "               \
  "ArgumentListOpt CloseParen\n"                                             \
  "MethodInvocation -> Name . super . TypeArguments SimpleName OpenParen _ " \
  "ArgumentListOpt CloseParen\n"                                             \
  "ClassInstanceCreationExpression -> Name . new TypeArgumentsOpt "          \
  "SimpleName TypeArgumentsOpt OpenParen _ ArgumentListOpt CloseParen "      \
  "ClassBodyOpt"
#define NAME_INDEX                                                           \
  "ArrayAccess -> Name OpenBracket _ Expression CloseBracket; "              \
  "Dim -> OpenBracket _ CloseBracket"
#define PRIMARY_INDEX                                                        \
  "ArrayAccess -> PrimaryNoNewArray OpenBracket _ Expression CloseBracket"
#define ARRAY_INITIALIZER                                                    \
  "ArrayInitializer -> { _ }; ArrayInitializer -> { _ Comma }; "             \
  "ArrayInitializer -> { _ VariableInitializers }; "                         \
  "ArrayInitializer -> { _ VariableInitializers Comma }"
#define NAME_IN_STATEMENT                                                    \
  "ArrayType -> Name _ MOREDims; ClassOrInterface -> Name _; "              \
      NAME_IN_EXPRESSION

// The middle operand of the conditional operator.
#define CONDITIONAL_THEN                                                     \
  "ConditionalExpression -> ConditionalOrExpression ? _ Expression : "       \
  "ConditionalExpression"

// The arguments of an explicit constructor invocation.
#define INVOCATION_ARGUMENTS                                                 \
  "ExplicitConstructorInvocation -> this OpenParen _ ArgumentListOpt "       \
  "CloseParen Semicolon\n"                                                   \
  "ExplicitConstructorInvocation -> super OpenParen _ ArgumentListOpt "      \
  "CloseParen Semicolon" "\n"                                              \
  "ExplicitConstructorInvocation -> TypeArguments this OpenParen _ "         \
  "ArgumentListOpt CloseParen Semicolon\n"                                   \
  "ExplicitConstructorInvocation -> TypeArguments super OpenParen _ "        \
  "ArgumentListOpt CloseParen Semicolon\n"                                   \
  "ExplicitConstructorInvocation -> Primary . super OpenParen _ "            \
  "ArgumentListOpt CloseParen Semicolon\n"                                   \
  "ExplicitConstructorInvocation -> Name . super OpenParen _ "               \
  "ArgumentListOpt CloseParen Semicolon"

// The body of an if-then.
#define IF_BODY                                                              \
  "IfThenStatement -> if OpenParen Expression CloseParen _ Statement; "      \
  "IfThenElseStatement -> if OpenParen Expression CloseParen _ "             \
  "StatementNoShortIf else Statement"

// The name of an operand.
#define OPERAND_NAME \
  "ExpressionName -> Name _; PrimaryNoNewArray -> Name _ . this; " \
  "ClassLiteral -> Name _ . class; ClassLiteral -> Name _ MOREDims . class; " \
  "ClassInstanceCreationExpression -> Name _ . new TypeArgumentsOpt " \
  "SimpleName TypeArgumentsOpt OpenParen ArgumentListOpt CloseParen " \
  "ClassBodyOpt; FieldAccess -> Name _ . super . SimpleName; " \
  "MethodInvocation -> Name _ OpenParen ArgumentListOpt CloseParen; " \
  "MethodInvocation -> Name _ . TypeArguments SimpleName OpenParen " \
  "ArgumentListOpt CloseParen; " \
  "MethodInvocation -> Name _ . super . SimpleName OpenParen " \
  "ArgumentListOpt CloseParen; " \
  "MethodInvocation -> Name _ . super . TypeArguments SimpleName OpenParen " \
  "ArgumentListOpt CloseParen; " \
  "ArrayAccess -> Name _ OpenBracket Expression CloseBracket; " \
  "QualifiedName -> Name _ . Identifiersym"

// After the type arguments of a generic cast.
#define GENERIC_CAST_AFTER_ARGUMENTS                                         \
  "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ "       \
  "DimsOpt CloseParen UnaryExpressionNotPlusMinus; "                         \
  "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ . "     \
  "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus"

// The states that read the right operand of an infix operator.
#define AND_AND_OPERAND \
  "ConditionalAndExpression -> ConditionalAndExpression && _ "                \
  "InclusiveOrExpression"
#define OR_BITS_OPERAND \
  "InclusiveOrExpression -> InclusiveOrExpression | _ ExclusiveOrExpression"
#define XOR_OPERAND \
  "ExclusiveOrExpression -> ExclusiveOrExpression ^ _ AndExpression"
#define AND_BITS_OPERAND \
  "AndExpression -> AndExpression & _ EqualityExpression"
#define EQUALITY_OPERAND \
  "EqualityExpression -> EqualityExpression == _ RelationalExpression\n" \
  "EqualityExpression -> EqualityExpression != _ RelationalExpression"
#define RELATIONAL_OPERAND \
  "RelationalExpression -> ShiftExpression < _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression > _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression <= _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression >= _ ShiftExpression"
#define SHIFT_OPERAND \
  "ShiftExpressionStep -> ShiftExpression << _ AdditiveExpression\n" \
  "ShiftExpressionStep -> ShiftExpression >> _ AdditiveExpression\n" \
  "ShiftExpressionStep -> ShiftExpression >>> _ AdditiveExpression"
#define ADDITIVE_OPERAND \
  "AdditiveExpression -> AdditiveExpression + _ MultiplicativeExpression\n" \
  "AdditiveExpression -> AdditiveExpression - _ MultiplicativeExpression"

// The block states: after the `{` of a block or of a constructor body,
// after a block statement and after a switch label. Every call hands on
// what can begin a further block statement (and the `}` that closes the
// block), and a primary, a modifier or a name adds what can continue it in
// a statement.
#define BLOCK_STATES                                                         \
  "Block -> { _ BlockStatementsOpt }\n"                                     \
  "ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt " \
  "}; ConstructorBody -> { _ BlockStatementsOpt }"
#define NEXT_BLOCK_STATEMENT                                                 \
  "BlockStatementList -> BlockStatement _; "                                 \
  "BlockStatementList -> BlockStatement _ BlockStatementList\n"              \
  "SwitchBlockStatementGroup -> SwitchLabel _ BlockStatementsOpt"
#define STATEMENT_CALLS                                                      \
  "try throw return continue break do for while switch if -- ++ "            \
  "PrimitiveType Type ClassOrInterface LocalVariableDeclaration "            \
  "StatementExpression Primary ClassInstanceCreationExpression "             \
  "MethodInvocation PostfixExpression PostIncrementExpression "              \
  "PostDecrementExpression LeftHandSide"
#define PRIMARY_IN_STATEMENT "! ~ + - Cpsym . < Obsym Cbsym Eqsym COMPOUND"
#define ACCESS_IN_STATEMENT "! ~ + - Eqsym COMPOUND"

// The state after the `=` of a variable declarator: what can continue the
// initializer at each level of the expression grammar.
#define INITIALIZER "InitializerPart -> EqualsSign _ VariableInitializer"
#define INITIALIZER_PRIMARY                                                  \
  "EXPRESSION { instanceof || && | ^ != == >= <= << % / : * & >>> >> > ? < " \
  "Eqsym COMPOUND . Obsym Cbsym Cpsym"
#define INITIALIZER_OPERATORS \
  "instanceof || && | ^ != == >= <= << : & >>> >> > ? <"

// The states that read the body of an if, else, while, for or labeled
// statement. Each call hands on what can continue the called phrase up to
// the end of the statement: nothing for a whole statement, `;` for a
// statement expression, and what can follow a name or a primary there. The
// then-part of an if, where an `else` may follow, adds that `else` and what
// can begin the statement after it.
#define NO_SHORT_IF_BODIES                                                   \
  "LabeledStatement -> Identifiersym : _ Statement; "                        \
  "LabeledStatementNoShortIf -> Identifiersym : _ StatementNoShortIf\n"      \
  "WhileStatement -> while OpenParen Expression CloseParen _ Statement; "    \
  "WhileStatementNoShortIf -> while OpenParen Expression CloseParen _ "      \
  "StatementNoShortIf\n"                                                     \
  "IfThenElseStatement -> if OpenParen Expression CloseParen "               \
  "StatementNoShortIf else _ Statement; IfThenElseStatementNoShortIf -> if " \
  "OpenParen Expression CloseParen StatementNoShortIf else _ "               \
  "StatementNoShortIf\n"                                                     \
  "EnhancedForStatement -> for OpenParen Type Identifiersym : Expression "   \
  "CloseParen _ Statement; EnhancedForStatementNoShortIf -> for OpenParen "  \
  "Type Identifiersym : Expression CloseParen _ StatementNoShortIf\n"        \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon ForUpdateOpt CloseParen _ Statement; ForStatementNoShortIf -> " \
  "for OpenParen ForInitOpt Semicolon ExpressionOpt Semicolon ForUpdateOpt " \
  "CloseParen _ StatementNoShortIf"
#define STATEMENT_BODIES                                                     \
  "IfThenElseStatement -> if OpenParen Expression CloseParen "               \
  "StatementNoShortIf else _ Statement\n"                                    \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon ForUpdateOpt CloseParen _ Statement\n" NO_SHORT_IF_BODIES
#define THEN_BODY                                                            \
  "IfThenStatement -> if OpenParen Expression CloseParen _ Statement; "      \
  "IfThenElseStatement -> if OpenParen Expression CloseParen _ "             \
  "StatementNoShortIf else Statement; IfThenElseStatementNoShortIf -> if "   \
  "OpenParen Expression CloseParen _ StatementNoShortIf else "               \
  "StatementNoShortIf"
#define BODY_STATEMENTS \
  "try throw return continue break do switch synchronized { StatementExpression"
#define BODY_EXPRESSIONS                                                     \
  "++ -- PostIncrementExpression PostDecrementExpression MethodInvocation "  \
  "ClassInstanceCreationExpression LeftHandSide"
#define BODY_NAME "EXPRESSION Eqsym COMPOUND Snsym"
#define BODY_PRIMARY BODY_NAME " . < Obsym Cbsym Opsym Cpsym {"

// The states that read a whole expression (a condition, an iterable): each
// call hands on the tokens that can follow the called phrase within the
// expression, from the operators of the levels above it up to what can
// begin a further operand, after the kernel's own anchors.
#define EXPRESSION_OPERAND                                                   \
  "EXPRESSION * / % + - << >> >>> < > <= >= instanceof == != & ^ | && || ? :"
#define EXPRESSION_PRIMARY                                                   \
  EXPRESSION_OPERAND " Eqsym COMPOUND . < Obsym Cbsym Opsym Cpsym {"
#define EXPRESSION_CONTEXT(kernel, anchors)                                  \
  {kernel, "new PrimitiveType OpenParen PrimaryNoNewArray super", kLastStep, \
   anchors " " EXPRESSION_PRIMARY},                                          \
  {kernel, "super void", 0, anchors " " EXPRESSION_PRIMARY},                 \
  {kernel, "void", 1, anchors " " EXPRESSION_PRIMARY " class"},              \
  {kernel, "! ~ - + -- ++ Primary PostfixExpression", kLastStep,             \
   anchors " " EXPRESSION_OPERAND},                                          \
  {kernel, "Name FieldAccess ArrayAccess", kLastStep,                        \
   anchors " EXPRESSION Eqsym COMPOUND"},                                    \
  {kernel, "MultiplicativeExpression AdditiveExpression", kLastStep,         \
   anchors " EXPRESSION || ? : && | ^ & == != < > <= >= << >> >>> "         \
   "instanceof"},                                                            \
  {kernel, "ShiftExpression", kLastStep,                                     \
   anchors " EXPRESSION || ? : && | ^ & == !="},                             \
  {kernel, "EqualityExpression", kLastStep,                                  \
   anchors " EXPRESSION || ? : && | ^ &"},                                   \
  {kernel, "AndExpression", kLastStep, anchors " EXPRESSION || ? : && | ^"}, \
  {kernel, "ExclusiveOrExpression", kLastStep,                               \
   anchors " EXPRESSION || ? : && |"},                                       \
  {kernel, "InclusiveOrExpression", kLastStep,                               \
   anchors " EXPRESSION || ? : &&"},                                         \
  {kernel, "ConditionalAndExpression", kLastStep,                            \
   anchors " EXPRESSION || ? :"},                                            \
  {kernel, "ConditionalOrExpression LeftHandSide", kLastStep, anchors}

#define FOR_HEADER_BEFORE_ELSE                                               \
  "ForStatement -> for OpenParen _ ForInitOpt Semicolon ExpressionOpt "      \
  "Semicolon ForUpdateOpt CloseParen Statement; ForStatementNoShortIf -> "   \
  "for OpenParen _ ForInitOpt Semicolon ExpressionOpt Semicolon "            \
  "ForUpdateOpt CloseParen StatementNoShortIf; EnhancedForStatement -> for " \
  "OpenParen _ Type Identifiersym : Expression CloseParen Statement; "       \
  "EnhancedForStatementNoShortIf -> for OpenParen _ Type Identifiersym : "   \
  "Expression CloseParen StatementNoShortIf"
#define FOR_UPDATE                                                           \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon _ ForUpdateOpt CloseParen Statement\n"                          \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon _ ForUpdateOpt CloseParen Statement; ForStatementNoShortIf -> " \
  "for OpenParen ForInitOpt Semicolon ExpressionOpt Semicolon _ "            \
  "ForUpdateOpt CloseParen StatementNoShortIf"

// The states that read the statement expressions of a for header: each
// call hands on the kernel's anchors, the `,` of the list and what can
// continue the called phrase in a statement expression.
#define STATEMENT_EXPRESSION_CONTEXT(kernel, anchors)                        \
  {kernel,                                                                   \
   "++ -- PostIncrementExpression PostDecrementExpression MethodInvocation "  \
   "ClassInstanceCreationExpression LeftHandSide",                           \
   kLastStep, anchors " Casym Snsym"},                                       \
  {kernel, "new super OpenParen PrimaryNoNewArray", kLastStep,               \
   anchors " Casym " BODY_PRIMARY},                                          \
  {kernel, "super void", 0, anchors " Casym " BODY_PRIMARY},                 \
  {kernel, "void", 1, anchors " Casym " BODY_PRIMARY " class"},              \
  {kernel, "Primary PostfixExpression", kLastStep,                           \
   anchors " Casym ++ -- Snsym"},                                            \
  {kernel, "FieldAccess ArrayAccess", kLastStep, anchors " Casym " BODY_NAME}, \
  {kernel, "StatementExpressionList", kLastStep, anchors}

// The state after `(` of the arguments of a qualified instance creation:
// every call hands on one set, what can follow an argument or the list.
#define QUALIFIED_CREATION_ARGUMENTS                                          \
  "ClassInstanceCreationExpression -> Primary . new TypeArgumentsOpt "        \
  "SimpleName TypeArgumentsOpt OpenParen _ ArgumentListOpt CloseParen "       \
  "ClassBodyOpt"
#define QUALIFIED_CREATION_ARGUMENT                                           \
  "Cpsym { EXPRESSION * / % + - << >> >>> < > <= >= instanceof == != & ^ | " \
  "&& || ? : . < Obsym Cbsym Opsym Cpsym { Casym"

// The states that read a complete expression (a condition, an index, the
// middle operand of a conditional, an assigned value, call arguments): each
// call adds what can begin an operand and the operators looser than the
// called phrase's own level, on top of what follows the whole expression.
#define LOOSER_THAN_AND "EXPRESSION || ? :"
#define LOOSER_THAN_OR LOOSER_THAN_AND " &&"
#define LOOSER_THAN_XOR LOOSER_THAN_OR " |"
#define LOOSER_THAN_BITAND LOOSER_THAN_XOR " ^"
#define LOOSER_THAN_EQUALITY LOOSER_THAN_BITAND " &"
#define LOOSER_THAN_RELATIONAL LOOSER_THAN_EQUALITY " == !="
#define LOOSER_THAN_ADDITIVE \
  LOOSER_THAN_RELATIONAL " < > <= >= instanceof << >> >>>"
#define LOOSER_THAN_UNARY LOOSER_THAN_ADDITIVE " * / %"
#define ASSIGNMENT_OPERATORS "Eqsym COMPOUND"
#define AROUND_PRIMARY \
  LOOSER_THAN_UNARY " " ASSIGNMENT_OPERATORS " . Obsym Cbsym Cpsym {"
#define BEFORE_NAME "EXPRESSION " ASSIGNMENT_OPERATORS
#define COMPLETE_EXPRESSION(states, follows)                                  \
  {states, "*", kEveryStep, follows " " AROUND_PRIMARY},                     \
  {states, "void", 1, follows " " AROUND_PRIMARY " class"},                   \
  {states, "Name FieldAccess ArrayAccess", 0, follows " " BEFORE_NAME},       \
  {states, "! ~ - + -- ++ Primary PostfixExpression", 0,                     \
   follows " " LOOSER_THAN_UNARY},                                            \
  {states, "MultiplicativeExpression AdditiveExpression", 0,                 \
   follows " " LOOSER_THAN_ADDITIVE},                                         \
  {states, "ShiftExpression", 0, follows " " LOOSER_THAN_RELATIONAL},         \
  {states, "EqualityExpression", 0, follows " " LOOSER_THAN_EQUALITY},        \
  {states, "AndExpression", 0, follows " " LOOSER_THAN_BITAND},               \
  {states, "ExclusiveOrExpression", 0, follows " " LOOSER_THAN_XOR},          \
  {states, "InclusiveOrExpression", 0, follows " " LOOSER_THAN_OR},           \
  {states, "ConditionalAndExpression", 0, follows " " LOOSER_THAN_AND},       \
  {states, "ConditionalOrExpression LeftHandSide", 0, follows}
#define IF_CONDITION                                                          \
  "IfThenStatement -> if OpenParen _ Expression CloseParen Statement; "       \
  "IfThenElseStatement -> if OpenParen _ Expression CloseParen "              \
  "StatementNoShortIf else Statement"
#define STATEMENT_FOLLOWS "STATEMENT Cpsym"
#define INDEX_STATES                                                          \
  "ArrayAccess -> Name OpenBracket _ Expression CloseBracket; "               \
  "Dim -> OpenBracket _ CloseBracket\n"                                        \
  "ArrayAccess -> PrimaryNoNewArray OpenBracket _ Expression CloseBracket"
#define CALL_ARGUMENTS_LEVEL0                                                        \
  "MethodInvocation -> Name OpenParen _ ArgumentListOpt CloseParen\n"          \
  "ClassInstanceCreationExpression -> new ClassOrInterfaceType OpenParen _ "  \
  "ArgumentListOpt CloseParen ClassBodyOpt\n"                                 \
  "MethodInvocation -> Name . super . SimpleName OpenParen _ "                \
  "ArgumentListOpt CloseParen\n"                                              \
  "MethodInvocation -> Name . super . TypeArguments SimpleName OpenParen _ "  \
  "ArgumentListOpt CloseParen\n"                                              \
  "ClassInstanceCreationExpression -> Name . new TypeArgumentsOpt "           \
  "SimpleName TypeArgumentsOpt OpenParen _ ArgumentListOpt CloseParen "       \
  "ClassBodyOpt\n"                                                            \
  "MethodInvocation -> Name . TypeArguments SimpleName OpenParen _ "          \
  "ArgumentListOpt CloseParen\n"                                              \
  "MethodInvocation -> Primary . TypeArguments SimpleName OpenParen _ "       \
  "ArgumentListOpt CloseParen\n"                                              \
  "MethodInvocation -> super . TypeArguments SimpleName OpenParen _ "         \
  "ArgumentListOpt CloseParen"
#define CONSTRUCTOR_INVOCATION_ARGUMENTS                                      \
  "ExplicitConstructorInvocation -> Primary . super OpenParen _ "             \
  "ArgumentListOpt CloseParen Semicolon\n"                                    \
  "ExplicitConstructorInvocation -> Name . super OpenParen _ "                \
  "ArgumentListOpt CloseParen Semicolon\n"                                    \
  "ExplicitConstructorInvocation -> TypeArguments this OpenParen _ "          \
  "ArgumentListOpt CloseParen Semicolon\n"                                    \
  "ExplicitConstructorInvocation -> TypeArguments super OpenParen _ "         \
  "ArgumentListOpt CloseParen Semicolon"
#define THEN_PART                                                             \
  "ConditionalExpression -> ConditionalOrExpression ? _ Expression : "        \
  "ConditionalExpression"

// The states that read the right operand of a binary operator, by operator.
#define OPERAND_AFTER_AND \
  "ConditionalAndExpression -> ConditionalAndExpression && _ InclusiveOrExpression"
#define OPERAND_AFTER_OR \
  "InclusiveOrExpression -> InclusiveOrExpression | _ ExclusiveOrExpression"
#define OPERAND_AFTER_XOR \
  "ExclusiveOrExpression -> ExclusiveOrExpression ^ _ AndExpression"
#define OPERAND_AFTER_BITAND \
  "AndExpression -> AndExpression & _ EqualityExpression"
#define OPERAND_AFTER_EQUALITY \
  "EqualityExpression -> EqualityExpression == _ RelationalExpression\n" \
  "EqualityExpression -> EqualityExpression != _ RelationalExpression"
#define OPERAND_AFTER_RELATIONAL \
  "RelationalExpression -> ShiftExpression < _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression > _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression <= _ ShiftExpression\n" \
  "RelationalExpression -> ShiftExpression >= _ ShiftExpression"
#define OPERAND_AFTER_SHIFT \
  "ShiftExpressionStep -> ShiftExpression << _ AdditiveExpression\n" \
  "ShiftExpressionStep -> ShiftExpression >> _ AdditiveExpression\n" \
  "ShiftExpressionStep -> ShiftExpression >>> _ AdditiveExpression"
#define OPERAND_AFTER_ADDITIVE \
  "AdditiveExpression -> AdditiveExpression + _ MultiplicativeExpression\n" \
  "AdditiveExpression -> AdditiveExpression - _ MultiplicativeExpression"

#define LABELED_BODY "LabeledStatement -> Identifiersym : _ Statement"
#define LABELED_NAME "EXPRESSION Snsym " ASSIGNMENT_OPERATORS
#define LABELED_PRIMARY LABELED_NAME " Cpsym . < Obsym Cbsym {"
#define FOR_HEADER_LEVEL0                                                            \
  "ForStatement -> for OpenParen _ ForInitOpt Semicolon ExpressionOpt "       \
  "Semicolon ForUpdateOpt CloseParen Statement; "                             \
  "EnhancedForStatement -> for OpenParen _ Type Identifiersym : Expression "  \
  "CloseParen Statement"
#define FOR_FOLLOWS "EXPRESSION STATEMENT Cpsym"
#define FOR_PRIMARY FOR_FOLLOWS " Casym . < Obsym Cbsym " ASSIGNMENT_OPERATORS

const std::vector<StopSetOverride> kOverrides = {
    // `@` at the top level: the tokens that begin a type declaration.
    {"S' -> _ CompilationUnit\n"
     "CompilationUnit -> PackageDeclaration ImportDeclarationsOpt _ "
     "TypeDeclarationsOpt EndOfUnit\n"
     "CompilationUnit -> ImportDeclarations _ TypeDeclarationsOpt EndOfUnit",
     "@", 0, "D @ Snsym Eofsym"},
    {"TypeDeclarationsOpt -> TypeDeclaration _ TypeDeclarationsOpt", "@", 0,
     "D @ Snsym"},

    // `@` in bodies: the tokens that begin a further member, and `}` in the
    // state after `{`.
    {"ClassBody -> { _ ClassBodyDeclarationsOpt }", "@", 0, CLASS_MEMBER " }"},
    {"ClassBodyDeclarationsOpt -> ClassBodyDeclaration _ "
     "ClassBodyDeclarationsOpt",
     "@", 0, CLASS_MEMBER},
    {"InterfaceBody -> { _ InterfaceMemberDeclarationsOpt }", "@", 0,
     INTERFACE_MEMBER " }"},
    {"InterfaceMemberDeclarationsOpt -> InterfaceMemberDeclaration _ "
     "InterfaceMemberDeclarationsOpt",
     "@", 0, INTERFACE_MEMBER},
    {"AnnotationTypeBody -> { _ AnnotationTypeElementDeclarationsOpt }", "@", 0,
     ANNOTATION_MEMBER " }"},
    {"AnnotationTypeElementDeclarationsOpt -> AnnotationTypeElementDeclaration "
     "_ AnnotationTypeElementDeclarationsOpt",
     "@", 0, ANNOTATION_MEMBER},

    // An import's name hands on only the `;` that ends it, so that a `.`
    // after `.` `*` is skipped, not taken for a missing `;`.
    {"SingleTypeImportDeclaration -> import StaticOpt _ Name Semicolon; "
     "TypeImportOnDemandDeclaration -> import StaticOpt _ Name . * Semicolon",
     "Name", 0, "Snsym"},

    // Annotations: what is inside the parentheses is parsed with `)` added
    // and no more, so that an operator is skipped up to the `)`; the first
    // identifier inside them; the annotations before the first enum
    // constant; the constants after the first one hand on the tokens that
    // continue the list, so that a second name without a `,` is skipped.
    {"AnnotationTypeDeclaration -> @ _ interface Identifiersym "
     "AnnotationTypeBody; " ANNOTATION_AFTER_AT "\n"
     "AnnotationTypeDeclaration -> Modifiers @ _ interface Identifiersym "
     "AnnotationTypeBody; " ANNOTATION_AFTER_AT "\n"
     ANNOTATION_AFTER_AT,
     "Name", 0, "Opsym ."},
    {"NormalAnnotation -> @ Name _ OpenParen MemberValuePairsOpt CloseParen; "
     "MarkerAnnotation -> @ Name _; "
     "SingleElementAnnotation -> @ Name _ OpenParen MemberValue CloseParen; "
     "QualifiedName -> Name _ . Identifiersym",
     "OpenParen", 0, "Cpsym"},
    {"NormalAnnotation -> @ Name OpenParen _ MemberValuePairsOpt CloseParen; "
     "SingleElementAnnotation -> @ Name OpenParen _ MemberValue CloseParen",
     "SimpleName", 0, "class . Obsym Cpsym Identifiersym"},
    {"EnumBody -> { _ CommaOpt EnumBodyDeclarationsOpt }; "
     "EnumBody -> { _ EnumConstants CommaOpt EnumBodyDeclarationsOpt }",
     "@ Annotation", 0, "} Casym Snsym @ Identifiersym { Opsym"},
    {"EnumBody -> { _ CommaOpt EnumBodyDeclarationsOpt }; "
     "EnumBody -> { _ EnumConstants CommaOpt EnumBodyDeclarationsOpt }",
     "EnumConstants", 0, "} Casym Snsym"},

    // The `[` `]` pairs of a class literal.
    {"ExpressionName -> Name _; ClassLiteral -> Name _ . class; "
     "ClassLiteral -> Name _ MOREDims . class; "
     "QualifiedName -> Name _ . Identifiersym\n"
     "ClassLiteral -> PrimitiveType _ . class; "
     "ClassLiteral -> PrimitiveType _ MOREDims . class",
     "Dim", 0, "class . Obsym"},

    // Members: the name after the type lacks `throws`; a declarator adds
    // what can follow it; after `,` only the name.
    {"FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt Type _ MethodDeclarator ThrowsOpt",
     "match", 0, "Identifiersym Obsym Casym Snsym Eqsym"},
    {"FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt Type _ MethodDeclarator ThrowsOpt\n"
     "AnnotationTypeElementDeclaration -> ModifiersOpt Type _ Identifiersym "
     "OpenParen CloseParen DefaultValueOpt Semicolon; "
     "FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon",
     "VariableDeclaratorId", 0, "Casym Snsym Identifiersym"},
    {"LocalVariableDeclaration -> final Type _ VariableDeclarators\n"
     "EnhancedForStatement -> for OpenParen Type _ Identifiersym : Expression "
     "CloseParen Statement; LocalVariableDeclaration -> Type _ "
     "VariableDeclarators",
     "VariableDeclaratorId", 0, "Casym Identifiersym"},
    {"FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt Type _ MethodDeclarator ThrowsOpt",
     "Identifiersym", kLastStep, "Obsym Casym Snsym Eqsym Identifiersym"},
    {"FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt Type _ MethodDeclarator ThrowsOpt",
     "VariableDeclarators", 0, ""},
    {"VariableDeclaratorsStep -> VariableDeclarators Comma _ "
     "VariableDeclarator",
     "match", 0, "Identifiersym"},
    {"VariableDeclaratorsStep -> VariableDeclarators Comma _ "
     "VariableDeclarator",
     "VariableDeclaratorId", 0, ""},
    {CLASS_MEMBER_STATE,
     "ClassOrInterface", 0, "throws Snsym Identifiersym"},
    {CLASS_MEMBER_STATE, "SimpleName", 0,
     "PRIMITIVES throws ? . < Obsym Snsym Identifiersym"},
    {INTERFACE_MEMBER_STATE, "ClassOrInterface", 0,
     "throws Snsym Identifiersym"},
    {"AnnotationTypeElementDeclaration -> ModifiersOpt _ Type Identifiersym "
     "OpenParen CloseParen DefaultValueOpt Semicolon; "
     "FieldDeclaration -> ModifiersOpt _ Type VariableDeclarators Semicolon; "
     "InterfaceDeclaration -> ModifiersOpt _ interface Identifiersym "
     "TypeParametersOpt ExtendsInterfacesOpt InterfaceBody; "
     "ClassDeclaration -> ModifiersOpt _ class Identifiersym TypeParametersOpt "
     "SuperOpt InterfacesOpt ClassBody; "
     "EnumDeclaration -> ModifiersOpt _ enum Identifiersym InterfacesOpt "
     "EnumBody",
     "ClassOrInterface", 0, "default Opsym Cpsym Snsym Identifiersym"},
    {"MethodHeader -> ModifiersOpt TypeParameters _ Type MethodDeclarator "
     "ThrowsOpt; TypeParametersOpt -> TypeParameters _",
     "ClassOrInterface", 0, "throws Identifiersym"},
    {"SimpleMethodDeclarator -> Identifiersym OpenParen _ "
     "FormalParameterListOpt CloseParen",
     "FormalParameterList", 0, "Cpsym"},
    {"ConstructorDeclaration -> ModifiersOpt ConstructorDeclarator ThrowsOpt _ "
     "ConstructorBody",
     "{", 0, "BLOCKSTATEMENT"},

    // Types: every part of a type argument list adds what can continue or
    // close it; a bound adds `&` and `>`.
    {"ClassOrInterfaceType -> ClassOrInterface < _ TypeArgumentList1; "
     "ClassOrInterface -> ClassOrInterface < _ TypeArgumentList1 . Name\n"
     "ClassOrInterfaceType -> ClassOrInterface < _ TypeArgumentList1; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 . Name MOREDims; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 MOREDims; "
     "ClassOrInterface -> ClassOrInterface < _ TypeArgumentList1 . Name",
     "? PrimitiveType Name ClassOrInterface ReferenceType TypeArgumentList "
     "TypeArgumentList1",
     0, TYPE_ARGUMENT},
    {"ReferenceType1 -> ClassOrInterface < _ TypeArgumentList2; "
     "ClassOrInterface -> ClassOrInterface < _ TypeArgumentList1 . Name; "
     "ClassOrInterfaceType -> ClassOrInterface < _ TypeArgumentList1; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 . Name MOREDims; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 MOREDims",
     "? PrimitiveType Name ClassOrInterface ReferenceType TypeArgumentList "
     "TypeArgumentList1",
     0, TYPE_ARGUMENT " >>"},
    {"ReferenceType2 -> ClassOrInterface < _ TypeArgumentList3; "
     "ReferenceType1 -> ClassOrInterface < _ TypeArgumentList2; "
     "ClassOrInterface -> ClassOrInterface < _ TypeArgumentList1 . Name; "
     "ClassOrInterfaceType -> ClassOrInterface < _ TypeArgumentList1; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 . Name MOREDims; "
     "ArrayType -> ClassOrInterface < _ TypeArgumentList1 MOREDims",
     "? PrimitiveType Name ClassOrInterface ReferenceType TypeArgumentList "
     "TypeArgumentList1",
     0, TYPE_ARGUMENT " >> >>>"},
    {"SuperOpt -> extends _ Superclass\n"
     "InterfaceTypeList -> InterfaceTypeList Comma _ ClassOrInterfaceType",
     "ClassOrInterface", 0, ""},
    {"InterfacesOpt -> implements _ InterfaceTypeList\n"
     "ExtendsInterfacesOpt -> extends _ InterfaceTypeList\n"
     "ThrowsOpt -> throws _ InterfaceTypeList",
     "ClassOrInterface", 0, "Casym Identifiersym"},
    {"TypeBound1 -> extends _ ReferenceType1; "
     "TypeBound1 -> extends _ ReferenceType AdditionalBoundList1; "
     "TypeBound -> extends _ ReferenceType AdditionalBoundListOpt",
     "ReferenceType ClassOrInterface", 0, "& >"},

    // Blocks: a nested block leaves `}` to its own entry.
    {"Block -> { _ BlockStatementsOpt }", "{", 0, "BLOCKSTATEMENT"},
    // A block statement that begins with `super`: the `.` is matched with
    // what can follow it, so that `super(` reports the missing `.` and goes
    // on as a call of a member of `super`.
    {"Block -> { _ BlockStatementsOpt }\n"
     "BlockStatementList -> BlockStatement _; "
     "BlockStatementList -> BlockStatement _ BlockStatementList\n"
     "SwitchBlockStatementGroup -> SwitchLabel _ BlockStatementsOpt\n"
     "ConstructorBody -> { ExplicitConstructorInvocation _ BlockStatementsOpt }",
     "super", 0, ". < Opsym Identifiersym"},

    // Operands: the operand states hand on these sets whatever the rules
    // would give.
    {OPERAND_STATES, "Name Primary", 0, "++ --"},
    {OPERAND_STATES, "PostfixExpression", 0, ""},
    {OPERAND_STATES, "super void", 0, PRIMARY_START},
    {OPERAND_STATES, "void", 1, PRIMARY_START " class"},

    // The operand of `||`: each call adds the operators of the levels
    // between the called phrase and the operand's own level, and what can
    // begin the operands that follow.
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "! ~ - + -- ++ Name Primary PostfixExpression", 0, OR_OPERAND " * / %"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "MultiplicativeExpression AdditiveExpression", 0, OR_OPERAND},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "ShiftExpression", 0, "new Opsym Identifiersym ! ~ - + -- ++ && | ^ != == &"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "EqualityExpression", 0, "new Opsym Identifiersym ! ~ - + -- ++ && | ^ &"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "AndExpression", 0, "new Opsym Identifiersym ! ~ - + -- ++ && | ^"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "ExclusiveOrExpression", 0, "new Opsym Identifiersym ! ~ - + -- ++ && |"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "InclusiveOrExpression", 0, "new Opsym Identifiersym ! ~ - + -- ++ &&"},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "ConditionalAndExpression", 0, ""},

    // Parenthesised expressions and casts: the sets their states hand on;
    // a call not named adds nothing.
    {PARENTHESIS, "*", kEveryStep, PARENTHESIZED},
    {PARENTHESIS, "LeftHandSide", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << % / : { * & >>> >> > ? . "
     "< Obsym Cbsym Cpsym"},
    {PARENTHESIS, "void", 1, PARENTHESIZED " class"},
    {LESS_IN_PARENTHESIS, "*", kEveryStep, ""},
    {LESS_IN_PARENTHESIS, "new OpenParen PrimaryNoNewArray super void",
     kEveryStep, AFTER_LESS_PRIMARY},
    {LESS_IN_PARENTHESIS, "void", 1, AFTER_LESS_PRIMARY " class"},
    {LESS_IN_PARENTHESIS,
     "! ~ - + -- ++ Primary PostfixExpression TypeArgumentList1", 0,
     "new << % / ! ~ - + -- ++ * >>> >> Opsym Identifiersym"},
    {LESS_IN_PARENTHESIS, "? ReferenceType", 0, AFTER_LESS_TYPE},
    {LESS_IN_PARENTHESIS, "ClassOrInterface", 0, AFTER_LESS_TYPE " >"},
    {"CastExpression -> OpenParen PrimitiveType _ DimsOpt CloseParen "
     "UnaryExpression; ClassLiteral -> PrimitiveType _ . class; "
     "ClassLiteral -> PrimitiveType _ MOREDims . class",
     "DimsOpt", 0, ""},
    {"CastExpression -> OpenParen PrimitiveType _ DimsOpt CloseParen "
     "UnaryExpression; ClassLiteral -> PrimitiveType _ . class; "
     "ClassLiteral -> PrimitiveType _ MOREDims . class",
     "Dim", 0, "class ."},
    {"CastExpression -> OpenParen PrimitiveType _ DimsOpt CloseParen "
     "UnaryExpression; ClassLiteral -> PrimitiveType _ . class; "
     "ClassLiteral -> PrimitiveType _ MOREDims . class",
     "OpenBracket", 0,
     "new class ! ~ - + -- ++ . Obsym Opsym Cpsym Identifiersym"},
    {"DimsOpt -> Dim _ DimsOpt; MOREDims -> Dim _; MOREDims -> Dim _ MOREDims\n"
     "DimsOpt -> Dim _ DimsOpt",
     "*", kEveryStep, ""},
    {"DimsOpt -> Dim _ DimsOpt; MOREDims -> Dim _; MOREDims -> Dim _ MOREDims\n"
     "DimsOpt -> Dim _ DimsOpt",
     "OpenBracket", 0, "Obsym"},
    {PARENTHESIZED_NAME, "*", kEveryStep, ""},
    {PARENTHESIZED_NAME, "Dim", 0, "new class ! ~ . Opsym Cpsym Identifiersym"},

    // A name where an assignment may begin hands `.` and `class` to its
    // dimensions and nothing to its other successors.
    {NAME_IN_EXPRESSION, "*", kEveryStep, ""},
    {NAME_IN_EXPRESSION, "Dim", 0, ". class"},

    // Casts: the `)` of a cast and the member type of a qualified generic
    // cast leave out the tokens that can only begin a primary.
    {"PrimaryNoNewArray -> OpenParen Expression _ CloseParen; "
     "CastExpression -> OpenParen Expression _ CloseParen "
     "UnaryExpressionNotPlusMinus\n"
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 DimsOpt "
     "_ CloseParen UnaryExpressionNotPlusMinus\n"
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "
     "ClassOrInterfaceType DimsOpt _ CloseParen UnaryExpressionNotPlusMinus",
     "match", 0, "Cpsym new ! ~ Opsym Identifiersym"},
    {"CastExpression -> OpenParen PrimitiveType DimsOpt _ CloseParen "
     "UnaryExpression",
     "match", 0, "Cpsym new ! ~ - + -- ++ Opsym Identifiersym"},
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . _ "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "match", 0,
     "Identifiersym PRIMITIVES ? . < Obsym Cpsym new ! ~ Opsym"},

    // Statements and expressions: every level takes these sets.
    // The name of a local variable and the type after `final` at a
    // statement start hand on only what can follow them.
    {"LocalVariableDeclaration -> Type _ VariableDeclarators",
     "VariableDeclaratorId", 0, "Casym Identifiersym"},
    {"LocalVariableDeclaration -> final _ Type VariableDeclarators; "
     "Modifier -> final _\n"
     "LocalVariableDeclaration -> final _ Type VariableDeclarators",
     "ClassOrInterface", 0, "Identifiersym"},
    // The `:` after `default` in a further switch group is matched with
    // what can begin the group's statements and the next label.
    {"SwitchBlockStatementGroupsOpt -> SwitchBlockStatementGroup _ "
     "SwitchBlockStatementGroupsOpt",
     "default", 0, "BLOCKSTATEMENT case default :"},
    // The `}` that closes a block is matched with what the state accepts.
    {"Block -> { _ BlockStatementsOpt }", "BlockStatementsOpt", 0,
     "BLOCKSTATEMENT }"},
    // A name where an assignment may begin matches the `.` and `class`
    // after its dims with the matched token.
    {NAME_IN_EXPRESSION, "MOREDims", 0, "."},
    {NAME_IN_EXPRESSION, "MOREDims", 1, "class"},
    // The class created after `new` and type arguments, and explicit type
    // arguments: a class type there ends at `(` or at the closing `>`.
    {"ClassInstanceCreationExpression -> new TypeArguments _ "
     "ClassOrInterfaceType OpenParen ArgumentListOpt CloseParen ClassBodyOpt",
     "ClassOrInterface", 0, "EXPRESSION { Cpsym"},
    {"TypeArguments -> < _ TypeArgumentList1", "ClassOrInterface", 0,
     "PRIMITIVES ? Casym Identifiersym >"},
    {"TypeArguments -> < _ TypeArgumentList1", "TypeArgumentList", 0, ""},
    // The type after `instanceof` hands nothing to its type arguments.
    {"RelationalExpression -> ShiftExpression instanceof _ ReferenceType",
     "ClassOrInterface", 0, ""},
    // The variable after `for` `(` Type where a no-short-if enhanced `for`
    // may stand too: as in the ordinary context.
    {"EnhancedForStatement -> for OpenParen Type _ Identifiersym : Expression "
     "CloseParen Statement; EnhancedForStatementNoShortIf -> for OpenParen "
     "Type _ Identifiersym : Expression CloseParen StatementNoShortIf; "
     "LocalVariableDeclaration -> Type _ VariableDeclarators",
     "VariableDeclaratorId", 0, "Casym Identifiersym"},
    {"EnhancedForStatement -> for OpenParen Type _ Identifiersym : Expression "
     "CloseParen Statement; EnhancedForStatementNoShortIf -> for OpenParen "
     "Type _ Identifiersym : Expression CloseParen StatementNoShortIf; "
     "LocalVariableDeclaration -> Type _ VariableDeclarators",
     "VariableDeclarators", 0, ""},
    // The `:` after `default` in a switch block is matched with what can
    // follow it.
    {"SwitchBlock -> { _ SwitchBlockStatementGroupsOpt }", "default", 0,
     "BLOCKSTATEMENT case default } :"},
    // The member type of a qualified generic cast and its dims hand on what
    // can continue the cast.
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . _ "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "Name", 0, "Identifiersym PRIMITIVES ? . < Obsym Cpsym new ! ~ Opsym"},
    // A `do` in the body of a `do` hands on the received set: the body's own
    // `while` and what follows it are already there.
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "do", 0, ""},
    // The block-statement start shared by the states after the `{` of a
    // block or of a constructor body, after an explicit constructor
    // invocation, after a block statement and after a switch label: every
    // call hands on what can begin a further block statement (and `}` where
    // the state closes a block); a modifier adds what can follow it in a
    // local class declaration, a primary what can continue it in a
    // statement, a name what can continue it as a type or an expression, a
    // field or array access the assignment and prefix operators.
    {NEXT_BLOCK_STATEMENT, "ModifiersOpt", kEveryStep, "BLOCKSTATEMENT"},
    {NEXT_BLOCK_STATEMENT, "void", 1, "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
    // The arguments of a qualified creation after a primary: every call
    // hands on what can follow an argument or the list, `class` after
    // `void` `.` adds `class`, and the assignment after a left-hand side
    // has its operator already.
    {QUALIFIED_CREATION_ARGUMENTS, "*", kEveryStep,
     "Eqsym COMPOUND " QUALIFIED_CREATION_ARGUMENT},
    {QUALIFIED_CREATION_ARGUMENTS, "void", 1,
     "Eqsym COMPOUND class " QUALIFIED_CREATION_ARGUMENT},
};

// The states at the start of a constructor body and of any other block that
// `}` closes, and the calls of their block-statement start that hand on only
// what can begin a further block statement.
#define CONSTRUCTOR_BODY_START                                               \
  "ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt " \
  "}; ConstructorBody -> { _ BlockStatementsOpt }"
#define CLOSED_BLOCKS                                                        \
  "Block -> { _ BlockStatementsOpt }\n" CONSTRUCTOR_BODY_START "\n"          \
  "ConstructorBody -> { ExplicitConstructorInvocation _ BlockStatementsOpt }"
#define BLOCK_START_CALLS                                                    \
  "-- ++ PrimitiveType ClassOrInterface Type Primary "                       \
  "ClassInstanceCreationExpression MethodInvocation PostfixExpression "      \
  "PostIncrementExpression PostDecrementExpression LeftHandSide"

// The statement bodies that hand on no context of their own (after `else`,
// a loop header or a label).
#define BODIES_WITHOUT_CONTEXT                                               \
  "IfThenElseStatement -> if OpenParen Expression CloseParen "               \
  "StatementNoShortIf else _ Statement; IfThenElseStatementNoShortIf -> if " \
  "OpenParen Expression CloseParen StatementNoShortIf else _ "               \
  "StatementNoShortIf\n"                                                     \
  "WhileStatement -> while OpenParen Expression CloseParen _ Statement; "    \
  "WhileStatementNoShortIf -> while OpenParen Expression CloseParen _ "      \
  "StatementNoShortIf\n"                                                     \
  "EnhancedForStatement -> for OpenParen Type Identifiersym : Expression "   \
  "CloseParen _ Statement; EnhancedForStatementNoShortIf -> for OpenParen "  \
  "Type Identifiersym : Expression CloseParen _ StatementNoShortIf\n"        \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon ForUpdateOpt CloseParen _ Statement; ForStatementNoShortIf -> " \
  "for OpenParen ForInitOpt Semicolon ExpressionOpt Semicolon ForUpdateOpt " \
  "CloseParen _ StatementNoShortIf\n"                                        \
  "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "        \
  "Semicolon ForUpdateOpt CloseParen _ Statement\n"                          \
  "IfThenElseStatement -> if OpenParen Expression CloseParen "               \
  "StatementNoShortIf else _ Statement\n"                                    \
  "LabeledStatement -> Identifiersym : _ Statement; "                        \
  "LabeledStatementNoShortIf -> Identifiersym : _ StatementNoShortIf"

// The items of the state after the `@` of an annotation.
#define AT_NAME                                                           \
  "NormalAnnotation -> @ _ Name OpenParen MemberValuePairsOpt CloseParen; " \
  "MarkerAnnotation -> @ _ Name; "                                          \
  "SingleElementAnnotation -> @ _ Name OpenParen MemberValue CloseParen"

// Sets that both parsers below the default level take where they differ
// from the default level.
const std::vector<StopSetOverride> kLowerLevelOverrides = {
    // Declarations, types and member values: sets that the rules would
    // widen. The name of a package and the method declarator after the
    // type hand on nothing; the calls that read a type inside type
    // parameters, bounds and formal parameters hand on only what ends that
    // type.
    {"PackageDeclaration -> ModifiersOpt package _ Name Semicolon", "Name", 0,
     ""},
    {"FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt Type _ MethodDeclarator ThrowsOpt\n"
     "MethodHeader -> ModifiersOpt TypeParameters Type _ MethodDeclarator "
     "ThrowsOpt",
     "MethodDeclarator", 0, ""},
    {"TypeParameters -> < _ TypeParameterList1",
     "TypeVariable TypeParameterList", 0, ""},
    {"FormalParameter -> FinalOpt _ Type EllipsisOpt VariableDeclaratorId",
     "ClassOrInterface", 0, "... Identifiersym"},
    {"ConstructorDeclarator -> SimpleName OpenParen _ FormalParameterListOpt "
     "CloseParen",
     "FormalParameterList", 0, "Cpsym"},
    // A class type after `,` or after a wildcard's `extends` or `super` in
    // a first- or second-level argument list hands on only the closing
    // tokens of its level; the name after the `.` of a member type hands on
    // nothing.
    {"TypeArgumentList1Step -> TypeArgumentList Comma _ TypeArgument1; "
     "TypeArgumentListStep -> TypeArgumentList Comma _ TypeArgument\n"
     "Wildcard1 -> ? extends _ ReferenceType1; "
     "Wildcard -> ? extends _ ReferenceType\n"
     "Wildcard1 -> ? super _ ReferenceType1; "
     "Wildcard -> ? super _ ReferenceType",
     "ClassOrInterface", 0, ">"},
    // Annotations, imports and bounds: the name after `@` or `import`, the
    // `(` after an annotation name and the reference type of a bound hand on
    // only the received set.
    {"NormalAnnotation -> @ Name _ OpenParen MemberValuePairsOpt CloseParen; "
     "MarkerAnnotation -> @ Name _; "
     "SingleElementAnnotation -> @ Name _ OpenParen MemberValue CloseParen; "
     "QualifiedName -> Name _ . Identifiersym",
     "OpenParen", 0, ""},
    {"SingleTypeImportDeclaration -> import StaticOpt _ Name Semicolon; "
     "TypeImportOnDemandDeclaration -> import StaticOpt _ Name . * Semicolon",
     "Name", 0, ""},
    {"TypeBound1 -> extends _ ReferenceType1; "
     "TypeBound1 -> extends _ ReferenceType AdditionalBoundList1; "
     "TypeBound -> extends _ ReferenceType AdditionalBoundListOpt",
     "ReferenceType", 0, ""},
    // The dims of a class literal in a member value hand on only what ends
    // the literal.
    {"ExpressionName -> Name _; ClassLiteral -> Name _ . class; "
     "ClassLiteral -> Name _ MOREDims . class; "
     "QualifiedName -> Name _ . Identifiersym\n"
     "ClassLiteral -> PrimitiveType _ . class; "
     "ClassLiteral -> PrimitiveType _ MOREDims . class",
     "Dim", 0, "class ."},
    // The name of a further variable declarator is matched with what can
    // follow it; the body of a constructor is entered with the received set.
    {"VariableDeclaratorsStep -> VariableDeclarators Comma _ "
     "VariableDeclarator",
     "match", 0, "Obsym Eqsym Identifiersym"},
    {"ConstructorDeclaration -> ModifiersOpt ConstructorDeclarator ThrowsOpt _ "
     "ConstructorBody",
     "{", 0, ""},
    // A class type in a type argument list that `>>>` may close, after
    // `,` or in a wildcard bound: the closing tokens.
    {"TypeArgumentList3Step -> TypeArgumentList Comma _ TypeArgument3; "
     "TypeArgumentList2Step -> TypeArgumentList Comma _ TypeArgument2; "
     "TypeArgumentList1Step -> TypeArgumentList Comma _ TypeArgument1; "
     "TypeArgumentListStep -> TypeArgumentList Comma _ TypeArgument\n"
     "Wildcard3 -> ? extends _ ReferenceType3; "
     "Wildcard2 -> ? extends _ ReferenceType2; "
     "Wildcard1 -> ? extends _ ReferenceType1; "
     "Wildcard -> ? extends _ ReferenceType\n"
     "Wildcard3 -> ? super _ ReferenceType3; "
     "Wildcard2 -> ? super _ ReferenceType2; "
     "Wildcard1 -> ? super _ ReferenceType1; "
     "Wildcard -> ? super _ ReferenceType",
     "ClassOrInterface", 0, "> >> >>>"},
};

// Statement and expression sets that the default level and the level
// without `enum` take alike where they differ from the rules and the
// shared table; the level without `assert` and `enum` has its own
// (kLevel0Overrides).
const std::vector<StopSetOverride> kLevel1And2Overrides = {
    // The declarator lists of local variables hand on nothing.
    {"LocalVariableDeclaration -> Type _ VariableDeclarators\n"
     "LocalVariableDeclaration -> final Type _ VariableDeclarators\n"
     "EnhancedForStatement -> for OpenParen Type _ Identifiersym : Expression "
     "CloseParen Statement; LocalVariableDeclaration -> Type _ "
     "VariableDeclarators",
     "VariableDeclarators", 0, ""},
    // The list of a `for` update hands on `)` and what can begin the body;
    // the argument list of a qualified generic superclass constructor
    // invocation hands on `)` and `;`.
    {"ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "
     "Semicolon _ ForUpdateOpt CloseParen Statement\n"
     "ForStatement -> for OpenParen ForInitOpt Semicolon ExpressionOpt "
     "Semicolon _ ForUpdateOpt CloseParen Statement; "
     "ForStatementNoShortIf -> for OpenParen ForInitOpt Semicolon "
     "ExpressionOpt Semicolon _ ForUpdateOpt CloseParen StatementNoShortIf",
     "StatementExpressionList", 0, "Cpsym STATEMENT"},
    {"ExplicitConstructorInvocation -> Primary . TypeArguments super OpenParen "
     "_ ArgumentListOpt CloseParen Semicolon\n"
     "ExplicitConstructorInvocation -> Name . TypeArguments super OpenParen _ "
     "ArgumentListOpt CloseParen Semicolon",
     "ArgumentList", 0, "Cpsym Snsym"},

    // Full expressions that end at statement level (the operand of `return`
    // and `throw`, the condition of `assert`, the conditions of `if`,
    // `while`, `switch` and `synchronized`) and array initializer elements:
    // every successor that reads part of the expression gets the tokens that
    // can follow that part up to the expression's own level, plus what the
    // statement lets follow the expression.
    EXPRESSION_START_SETS(
        "ReturnStatement -> return _ ExpressionOpt Semicolon\n"
        "ThrowStatement -> throw _ Expression Semicolon",
        "Snsym"),
    EXPRESSION_START_SETS(
        "AssertStatement -> assert _ Expression AssertMessageOpt Semicolon",
        ": Snsym"),
    EXPRESSION_START_SETS(IF_CONDITIONS, "Cpsym else STATEMENT"),
    EXPRESSION_START_SETS(WHILE_CONDITIONS, "Cpsym STATEMENT"),
    EXPRESSION_START_SETS(
        "SwitchStatement -> switch OpenParen _ Expression CloseParen "
        "SwitchBlock\n"
        "SynchronizedStatement -> synchronized OpenParen _ Expression "
        "CloseParen Block",
        "Cpsym {"),
    EXPRESSION_START_SETS(ARRAY_INITIALIZER, "EXPRESSION } { Casym"),
    {ARRAY_INITIALIZER, "Comma", 0, "EXPRESSION } { Casym"},

    // The body of `do` and of a label: what begins a statement expression
    // gets what can continue it at a statement start, plus what follows the
    // body (for `do`: `while` and its condition).
    STATEMENT_START_SETS(
        "DoStatement -> do _ Statement while OpenParen Expression CloseParen "
        "Semicolon",
        "EXPRESSION while Cpsym Snsym"),
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "StatementExpression", 0, "EXPRESSION while Cpsym Snsym"},
    STATEMENT_START_SETS("LabeledStatement -> Identifiersym : _ Statement", ""),

    // `(` at a statement start hands on what can follow a parenthesised
    // primary; the assignment operator state leaves out the assignment
    // operators.
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "*", kEveryStep,
     PARENTHESIZED},
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "LeftHandSide",
     0,
     "EXPRESSION instanceof || && | ^ != == >= <= << % / : { * & >>> >> > ? . "
     "< Obsym Cbsym Cpsym"},
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "void", 1,
     PARENTHESIZED " class"},

    // A name at a statement start hands nothing to its index.
    {NAME_IN_STATEMENT, "OpenBracket", 0, ""},

    // After `new`, the type arguments of the created class end the type.
    {"ClassInstanceCreationExpression -> new _ ClassOrInterfaceType OpenParen "
     "ArgumentListOpt CloseParen ClassBodyOpt; "
     "ClassInstanceCreationExpression -> new _ TypeArguments "
     "ClassOrInterfaceType OpenParen ArgumentListOpt CloseParen ClassBodyOpt; "
     "ArrayCreationExpression -> new _ PrimitiveType DimExprs; "
     "ArrayCreationExpression -> new _ ClassOrInterfaceType DimExprs; "
     "ArrayCreationWithInitializer -> new _ PrimitiveType DimExprs "
     "ArrayInitializer; "
     "ArrayCreationWithInitializer -> new _ ClassOrInterfaceType DimExprs "
     "ArrayInitializer",
     "ClassOrInterface", 0, "EXPRESSION { Obsym Cpsym"},

    // The first part of a `for` header: what can follow each kind of for-init
    // part or type, plus the statement keywords that begin the body.
    {FOR_HEADER, "new PrimitiveType OpenParen PrimaryNoNewArray super",
     kEveryStep,
     "EXPRESSION Eqsym COMPOUND " FOR_KEYWORDS
     " . < Obsym Cbsym Casym Cpsym Snsym"},
    {FOR_HEADER, "void", 0,
     "EXPRESSION Eqsym COMPOUND " FOR_KEYWORDS
     " . < Obsym Cbsym Casym Cpsym Snsym"},
    {FOR_HEADER, "void", 1,
     "EXPRESSION Eqsym COMPOUND " FOR_KEYWORDS
     " . < Obsym Cbsym Casym Cpsym Snsym class"},
    {FOR_HEADER,
     "-- ++ Primary ClassInstanceCreationExpression MethodInvocation "
     "PostfixExpression PostIncrementExpression PostDecrementExpression "
     "LeftHandSide",
     0, "EXPRESSION " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {FOR_HEADER, "FieldAccess ArrayAccess", 0,
     "EXPRESSION Eqsym COMPOUND " FOR_KEYWORDS " Casym Cpsym Snsym"},
    {FOR_HEADER, "final StatementExpressionList", 0,
     "EXPRESSION " FOR_KEYWORDS " Cpsym Snsym"},
    {FOR_HEADER, "PrimitiveType ClassOrInterface", 0,
     "EXPRESSION " FOR_KEYWORDS " : Cpsym Snsym"},
    {FOR_HEADER, "Name", 0,
     "EXPRESSION " FOR_KEYWORDS " : ? . < Obsym Cpsym Snsym"},
    {FOR_HEADER, "Type ForInitOpt", 0, ""},

    // Call arguments after a name or a created class, and indices: every
    // successor gets what can follow an argument or an index; the
    // assignment operator state leaves out the assignment operators, and the
    // primary of an index leaves out `[`.
    {CALL_ARGUMENTS, "*", kEveryStep, ARGUMENT_CONTEXT},
    {CALL_ARGUMENTS, "LeftHandSide", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < ? : "
     "{ . Obsym Cbsym Cpsym Casym"},
    {CALL_ARGUMENTS, "void", 1, ARGUMENT_CONTEXT " class"},
    {NAME_INDEX "\n" PRIMARY_INDEX, "*", kEveryStep, INDEX_CONTEXT},
    {NAME_INDEX "\n" PRIMARY_INDEX, "LeftHandSide", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << % / * & >>> >> > < ? : "
     "{ . Obsym Cbsym Cpsym"},
    {NAME_INDEX "\n" PRIMARY_INDEX, "PrimaryNoNewArray", 0,
     "EXPRESSION Eqsym COMPOUND instanceof || && | ^ != == >= <= << % / * & "
     ">>> >> > < ? : { . Cbsym Cpsym"},
    {NAME_INDEX "\n" PRIMARY_INDEX, "void", 1, INDEX_CONTEXT " class"},

    // The name of an operand hands nothing to its index.
    {OPERAND_NAME, "OpenBracket", 0, ""},

    // The right operands of the infix operators: each successor gets the
    // operators that can still occur inside the operand (those of the
    // operand's level and the tighter ones, less those that the called
    // connector and the connectors below it take) with what can begin a
    // further operand; the states that read a primary get what can begin or
    // continue one, too. The operand-complete state gets nothing.
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "super void", kEveryStep, OR_OPERAND_PRIMARY},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "void", 1, OR_OPERAND_PRIMARY " class"},
    {AND_AND_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + "
     "-- ++ Opsym Identifiersym PRIMITIVES"},
    {AND_AND_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + "
     "-- ++ Opsym Identifiersym PRIMITIVES -- ++"},
    {AND_AND_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + "
     "-- ++ Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym "
     "Cpsym"},
    {AND_AND_OPERAND, "void", 1,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + "
     "-- ++ Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym "
     "Cpsym class"},
    {AND_AND_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES"},
    {AND_AND_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> < > <= >= instanceof == != & ^ | new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {AND_AND_OPERAND, "ShiftExpression", 0,
     "== != & ^ | new ! ~ - + -- ++ Opsym Identifiersym"},
    {AND_AND_OPERAND, "EqualityExpression", 0,
     "& ^ | new ! ~ - + -- ++ Opsym Identifiersym"},
    {AND_AND_OPERAND, "AndExpression", 0,
     "^ | new ! ~ - + -- ++ Opsym Identifiersym"},
    {AND_AND_OPERAND, "ExclusiveOrExpression", 0,
     "| new ! ~ - + -- ++ Opsym Identifiersym"},
    {AND_AND_OPERAND, "InclusiveOrExpression", 0,
     ""},
    {OR_BITS_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- "
     "++ Opsym Identifiersym PRIMITIVES"},
    {OR_BITS_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- "
     "++ Opsym Identifiersym PRIMITIVES -- ++"},
    {OR_BITS_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- "
     "++ Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym "
     "Cpsym"},
    {OR_BITS_OPERAND, "void", 1,
     "* / % + - << >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- "
     "++ Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym "
     "Cpsym class"},
    {OR_BITS_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES"},
    {OR_BITS_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> < > <= >= instanceof == != & ^ new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {OR_BITS_OPERAND, "ShiftExpression", 0,
     "== != & ^ new ! ~ - + -- ++ Opsym Identifiersym"},
    {OR_BITS_OPERAND, "EqualityExpression", 0,
     "& ^ new ! ~ - + -- ++ Opsym Identifiersym"},
    {OR_BITS_OPERAND, "AndExpression", 0,
     "^ new ! ~ - + -- ++ Opsym Identifiersym"},
    {OR_BITS_OPERAND, "ExclusiveOrExpression", 0,
     ""},
    {XOR_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES"},
    {XOR_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES -- ++"},
    {XOR_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym"},
    {XOR_OPERAND, "void", 1,
     "* / % + - << >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym "
     "class"},
    {XOR_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {XOR_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> < > <= >= instanceof == != & new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {XOR_OPERAND, "ShiftExpression", 0,
     "== != & new ! ~ - + -- ++ Opsym Identifiersym"},
    {XOR_OPERAND, "EqualityExpression", 0,
     "& new ! ~ - + -- ++ Opsym Identifiersym"},
    {XOR_OPERAND, "AndExpression", 0,
     ""},
    {AND_BITS_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES"},
    {AND_BITS_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES -- ++"},
    {AND_BITS_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym"},
    {AND_BITS_OPERAND, "void", 1,
     "* / % + - << >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ "
     "Opsym Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym "
     "class"},
    {AND_BITS_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {AND_BITS_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> < > <= >= instanceof == != new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {AND_BITS_OPERAND, "ShiftExpression", 0,
     "== != new ! ~ - + -- ++ Opsym Identifiersym"},
    {AND_BITS_OPERAND, "EqualityExpression", 0,
     ""},
    {EQUALITY_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {EQUALITY_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES -- ++"},
    {EQUALITY_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym"},
    {EQUALITY_OPERAND, "void", 1,
     "* / % + - << >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES EXPRESSION { . < Obsym Cbsym Cpsym class"},
    {EQUALITY_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {EQUALITY_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> < > <= >= instanceof new ! ~ - + -- ++ Opsym "
     "Identifiersym PRIMITIVES"},
    {EQUALITY_OPERAND, "ShiftExpression", 0,
     ""},
    {RELATIONAL_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - << >> >>> new ! ~ - + -- ++ Opsym Identifiersym"},
    {RELATIONAL_OPERAND, "Name Primary", 0,
     "* / % + - << >> >>> new ! ~ - + -- ++ Opsym Identifiersym -- ++"},
    {RELATIONAL_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - << >> >>> new ! ~ - + -- ++ Opsym Identifiersym "
     "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {RELATIONAL_OPERAND, "void", 1,
     "* / % + - << >> >>> new ! ~ - + -- ++ Opsym Identifiersym "
     "EXPRESSION { . < Obsym Cbsym Cpsym class"},
    {RELATIONAL_OPERAND, "MultiplicativeExpression", 0,
     "+ - << >> >>> new ! ~ - + -- ++ Opsym Identifiersym"},
    {RELATIONAL_OPERAND, "AdditiveExpression", 0,
     "<< >> >>> new ! ~ - + -- ++ Opsym Identifiersym"},
    {RELATIONAL_OPERAND, "ShiftExpression", 0,
     ""},
    {SHIFT_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % + - new ! ~ - + -- ++ Opsym Identifiersym"},
    {SHIFT_OPERAND, "Name Primary", 0,
     "* / % + - new ! ~ - + -- ++ Opsym Identifiersym -- ++"},
    {SHIFT_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % + - new ! ~ - + -- ++ Opsym Identifiersym EXPRESSION { . < "
     "Obsym Cbsym Cpsym"},
    {SHIFT_OPERAND, "void", 1,
     "* / % + - new ! ~ - + -- ++ Opsym Identifiersym EXPRESSION { . < "
     "Obsym Cbsym Cpsym class"},
    {SHIFT_OPERAND, "MultiplicativeExpression", 0,
     "+ - new ! ~ - + -- ++ Opsym Identifiersym"},
    {SHIFT_OPERAND, "AdditiveExpression", 0,
     ""},
    {ADDITIVE_OPERAND, "! ~ - + -- ++ PostfixExpression", 0,
     "* / % new ! ~ - + -- ++ Opsym Identifiersym"},
    {ADDITIVE_OPERAND, "Name Primary", 0,
     "* / % new ! ~ - + -- ++ Opsym Identifiersym -- ++"},
    {ADDITIVE_OPERAND,
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "* / % new ! ~ - + -- ++ Opsym Identifiersym EXPRESSION { . < Obsym "
     "Cbsym Cpsym"},
    {ADDITIVE_OPERAND, "void", 1,
     "* / % new ! ~ - + -- ++ Opsym Identifiersym EXPRESSION { . < Obsym "
     "Cbsym Cpsym class"},
    {ADDITIVE_OPERAND, "MultiplicativeExpression", 0,
     ""},

    // The value of an assignment (nothing follows it but what the
    // assignment's own context allows) and the middle operand of `?` `:`
    // (what can follow it: `:` and the starts of the else operand).
    EXPRESSION_START_SETS(
        "Assignment -> LeftHandSide AssignmentOperator _ AssignmentExpression",
        ""),
    EXPRESSION_START_SETS(CONDITIONAL_THEN,
                          ": new ! ~ - + -- ++ Opsym Identifiersym"),
    {CONDITIONAL_THEN, "ConditionalOrExpression", 0, ""},

    // The size of an array dimension and an array initializer element after
    // `,`: full expressions closed by `]`, and by `,` or `}`.
    EXPRESSION_START_SETS("DimExpr -> OpenBracket _ ExpressionOpt CloseBracket",
                          "Cbsym"),
    EXPRESSION_START_SETS(
        "ArrayInitializer -> { VariableInitializers Comma _ }; "
        "VariableInitializers -> VariableInitializers Comma _ "
        "VariableInitializer",
        ""),

    // The condition of `for` and of `do`, an argument after `,`, the
    // arguments of an explicit constructor invocation and the else operand
    // of `?` `:`.
    EXPRESSION_START_SETS(
        "ForStatement -> for OpenParen ForInitOpt Semicolon _ ExpressionOpt "
        "Semicolon ForUpdateOpt CloseParen Statement",
        "STATEMENT Cpsym"),
    EXPRESSION_START_SETS(
        "DoStatement -> do Statement while OpenParen _ Expression CloseParen "
        "Semicolon",
        "Cpsym Snsym"),
    EXPRESSION_START_SETS("ArgumentList -> ArgumentList Comma _ Expression",
                          ""),
    EXPRESSION_START_SETS(INVOCATION_ARGUMENTS,
                          "EXPRESSION Casym Cpsym Snsym"),
    {INVOCATION_ARGUMENTS, "ArgumentList", 0, "Cpsym Snsym"},
    {INVOCATION_ARGUMENTS, "ArgumentListOpt", 0, ""},
    CONDITIONAL_START_SETS("ConditionalExpression -> ConditionalOrExpression ? "
                           "Expression : _ ConditionalExpression"),

    // The bodies of `while` and of an if-then: what begins a statement
    // expression gets what can continue it at a statement start; in the
    // if-then body also what can follow the body (`else` and a further
    // statement), except in the nested heads that decide their own `else`.
    STATEMENT_START_SETS(
        "WhileStatement -> while OpenParen Expression CloseParen _ Statement",
        ""),
    STATEMENT_START_SETS(IF_BODY, "STATEMENT else"),
    {IF_BODY,
     "try throw return continue break do switch assert synchronized { "
     "StatementExpression",
     0, "STATEMENT else"},
    {IF_BODY, "for while if StatementWithoutTrailingSubstatement", 0, ""},
    {IF_BODY, "StatementNoShortIf", 0, "else"},
    {IF_BODY, "StatementNoShortIf", 1, ""},

    // A statement expression after `,` in a for header.
    {"StatementExpressionListStep -> StatementExpressionList Comma _ "
     "StatementExpression",
     "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "EXPRESSION Eqsym COMPOUND { . < Obsym Cbsym Cpsym"},
    {"StatementExpressionListStep -> StatementExpressionList Comma _ "
     "StatementExpression",
     "void", 1, "EXPRESSION Eqsym COMPOUND { . < Obsym Cbsym Cpsym class"},
    {"StatementExpressionListStep -> StatementExpressionList Comma _ "
     "StatementExpression",
     "Name FieldAccess ArrayAccess", 0, "EXPRESSION Eqsym COMPOUND"},
    {"StatementExpressionListStep -> StatementExpressionList Comma _ "
     "StatementExpression",
     "Primary PostfixExpression", 0, "-- ++"},
    {"StatementExpressionListStep -> StatementExpressionList Comma _ "
     "StatementExpression",
     "-- ++ LeftHandSide MethodInvocation ClassInstanceCreationExpression "
     "PostIncrementExpression PostDecrementExpression",
     0, ""},

    // The parameter of a catch clause: its type hands on what follows the
    // parameter.
    {"CatchClause -> catch OpenParen _ FormalParameter CloseParen Block",
     "FinalOpt", 0, "{ Cpsym"},

    // A name at the start of a constructor body and a name after `(` x `<`
    // hand nothing to an index; the bracket pairs of a generic cast hand on
    // what can continue the cast.
    {"ExplicitConstructorInvocation -> Name _ . super OpenParen "
     "ArgumentListOpt CloseParen Semicolon; "
     "ExplicitConstructorInvocation -> Name _ . TypeArguments super OpenParen "
     "ArgumentListOpt CloseParen Semicolon; " NAME_IN_STATEMENT "\n"
     "ArrayType -> Name _ MOREDims; ClassOrInterface -> Name _; " OPERAND_NAME,
     "OpenBracket", 0, ""},
    {GENERIC_CAST_AFTER_ARGUMENTS, "OpenBracket", 0,
     "new ! ~ Obsym Opsym Cpsym Identifiersym"},
    {GENERIC_CAST_AFTER_ARGUMENTS, "Dim", 0,
     "new ! ~ Opsym Cpsym Identifiersym"},

    // The body of an enhanced `for`: what begins a statement expression gets
    // what can continue it at a statement start.
    STATEMENT_START_SETS("EnhancedForStatement -> for OpenParen Type "
                         "Identifiersym : Expression CloseParen _ Statement",
                         ""),

    // The iterable of an enhanced `for`: a full expression followed by `)`
    // and the body.
    EXPRESSION_START_SETS("EnhancedForStatement -> for OpenParen Type "
                          "Identifiersym : _ Expression CloseParen Statement",
                          "STATEMENT Cpsym"),

    // The member type of a qualified generic cast and its dims hand on what
    // can continue the cast.
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . _ "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "ClassOrInterface", 0, "Obsym Cpsym new ! ~ Opsym Identifiersym"},
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "
     "ClassOrInterfaceType _ DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "OpenBracket", 0, "Obsym Cpsym new ! ~ Opsym Identifiersym"},
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "
     "ClassOrInterfaceType _ DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "Dim", 0, "Cpsym new ! ~ Opsym Identifiersym"},

    // After `(` x `<`: an operand with `*`, `/` or `%` and one with `+` or `-`
    // hand on what can begin an operand and the shift operators; type
    // arguments so far hand on what can continue or close them; a primitive
    // type and a name hand on what continues a type argument and `>`, a name
    // also `<`.
    {LESS_IN_PARENTHESIS, "MultiplicativeExpression AdditiveExpression", 0,
     "new ! ~ - + -- ++ Opsym Identifiersym << >> >>>"},
    {LESS_IN_PARENTHESIS, "TypeArgumentList", 0,
     "new ! ~ - + -- ++ Opsym Identifiersym * / % << >> >>> . Obsym Cpsym"},
    {LESS_IN_PARENTHESIS, "PrimitiveType", 0, AFTER_LESS_TYPE " >"},
    {LESS_IN_PARENTHESIS, "Name", 0, AFTER_LESS_TYPE " > <"},

    // The block-statement start shared by the states after the `{` of a
    // block or of a constructor body, after an explicit constructor
    // invocation, after a block statement and after a switch label: every
    // call hands on what can begin a further block statement (and `}` where
    // the state closes a block); a modifier adds what can follow it in a
    // local class declaration, a primary what can continue it in a
    // statement, a name what can continue it as a type or an expression, a
    // field or array access the assignment and prefix operators.
    {CLOSED_BLOCKS, BLOCK_START_CALLS, 0, "BLOCKSTATEMENT }"},
    {NEXT_BLOCK_STATEMENT, BLOCK_START_CALLS, 0, "BLOCKSTATEMENT"},
    {CLOSED_BLOCKS, "ModifiersOpt", kEveryStep, "BLOCKSTATEMENT }"},
    {CLOSED_BLOCKS, "final @ Modifiers", 0,
     "BLOCKSTATEMENT } < extends implements"},
    {NEXT_BLOCK_STATEMENT, "final @ Modifiers", 0,
     "BLOCKSTATEMENT < extends implements"},
    {CLOSED_BLOCKS, "new void OpenParen PrimaryNoNewArray", 0,
     "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {CLOSED_BLOCKS, "void", 1, "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "new void OpenParen PrimaryNoNewArray", 0,
     "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
    {CLOSED_BLOCKS, "Name", 0, "BLOCKSTATEMENT } . < ? Obsym"},
    {NEXT_BLOCK_STATEMENT, "Name", 0, "BLOCKSTATEMENT . < ? Obsym"},
    {CLOSED_BLOCKS, "FieldAccess ArrayAccess", 0,
     "BLOCKSTATEMENT } " ACCESS_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "FieldAccess ArrayAccess", 0,
     "BLOCKSTATEMENT " ACCESS_IN_STATEMENT},
    // `super` matches its `.` inline except at the start of a constructor
    // body, where it may begin the superclass constructor invocation; there
    // `this` begins the other invocation and `<` the type arguments of
    // either.
    {"Block -> { _ BlockStatementsOpt }\n"
     "ConstructorBody -> { ExplicitConstructorInvocation _ BlockStatementsOpt "
     "}",
     "super", kEveryStep, "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "super", kEveryStep,
     "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
    {CONSTRUCTOR_BODY_START, "super", 0, "BLOCKSTATEMENT }"},
    {CONSTRUCTOR_BODY_START, "this", 0,
     "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {CONSTRUCTOR_BODY_START, "<", 0, "BLOCKSTATEMENT } ! ~ - + Cpsym"},

    // The first position of a for header, in both contexts: every call hands
    // on what can begin the body and an expression, and what can continue
    // the called phrase up to the `;` or `:` of the header; the type and the
    // init part hand on nothing.
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE,
     "new OpenParen PrimaryNoNewArray super void", 0, FOR_PRIMARY},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "super", 1, FOR_PRIMARY},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "void", 1, FOR_PRIMARY " class"},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "FieldAccess ArrayAccess", 0,
     FOR_FOLLOWS " Eqsym COMPOUND Casym"},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE,
     "-- ++ Primary ClassInstanceCreationExpression MethodInvocation "
     "PostfixExpression PostIncrementExpression PostDecrementExpression "
     "LeftHandSide",
     0, FOR_FOLLOWS " Casym"},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "final StatementExpressionList", 0,
     FOR_FOLLOWS},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE,
     "PrimitiveType ClassOrInterface", 0, FOR_FOLLOWS " :"},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "Name", 0,
     FOR_FOLLOWS " . : < ? Obsym"},
    {FOR_HEADER "\n" FOR_HEADER_BEFORE_ELSE, "Type ForInitOpt", 0, ""},
    // The update part of a for header, in both contexts: the same, where a
    // statement expression cannot be followed by an operator.
    {FOR_UPDATE, "new PrimitiveType OpenParen PrimaryNoNewArray super void", 0,
     FOR_PRIMARY},
    {FOR_UPDATE, "super", 1, FOR_PRIMARY},
    {FOR_UPDATE, "void", 1, FOR_PRIMARY " class"},
    {FOR_UPDATE, "Name FieldAccess ArrayAccess", 0,
     FOR_FOLLOWS " Eqsym COMPOUND Casym"},
    {FOR_UPDATE,
     "-- ++ Primary ClassInstanceCreationExpression MethodInvocation "
     "PostfixExpression PostIncrementExpression PostDecrementExpression "
     "LeftHandSide",
     0, "STATEMENT Casym Cpsym"},
    {FOR_UPDATE, "StatementExpressionList", 0, "STATEMENT Cpsym"},
    {FOR_UPDATE, "ForUpdateOpt", 0, ""},

    // The bodies of `else`, `while`, `for` and enhanced `for` where an
    // `else` may follow, and of an ordinary `for`: what begins a statement
    // expression gets what can continue it at a statement start. The body
    // of a then-part adds the `else` and what can begin the statement after
    // it, except to the statements that may take that `else` themselves.
    STATEMENT_START_SETS(BODIES_WITHOUT_CONTEXT, ""),
    STATEMENT_START_SETS(THEN_BODY, "STATEMENT else"),
    {THEN_BODY, "if while for StatementWithoutTrailingSubstatement", 0, ""},

    // The arguments of a qualified creation after a primary: every call
    // hands on what can follow an argument or the list, `class` after
    // `void` `.` adds `class`, and the assignment after a left-hand side
    // has its operator already.
    {QUALIFIED_CREATION_ARGUMENTS, "LeftHandSide", 0,
     QUALIFIED_CREATION_ARGUMENT},

    // The conditions of `if`, `while` and `for` and the iterable of an
    // enhanced `for` where an `else` may follow the statement: what follows
    // the expression is the `)` and the body, and after an `if` condition
    // also the `else`.
    EXPRESSION_START_SETS(
        "IfThenStatement -> if OpenParen _ Expression CloseParen Statement; "
        "IfThenElseStatement -> if OpenParen _ Expression CloseParen "
        "StatementNoShortIf else Statement; IfThenElseStatementNoShortIf -> "
        "if OpenParen _ Expression CloseParen StatementNoShortIf else "
        "StatementNoShortIf",
        "Cpsym STATEMENT else"),
    EXPRESSION_START_SETS(
        "WhileStatement -> while OpenParen _ Expression CloseParen Statement; "
        "WhileStatementNoShortIf -> while OpenParen _ Expression CloseParen "
        "StatementNoShortIf\n"
        "ForStatement -> for OpenParen ForInitOpt Semicolon _ ExpressionOpt "
        "Semicolon ForUpdateOpt CloseParen Statement; ForStatementNoShortIf -> "
        "for OpenParen ForInitOpt Semicolon _ ExpressionOpt Semicolon "
        "ForUpdateOpt CloseParen StatementNoShortIf\n"
        "EnhancedForStatement -> for OpenParen Type Identifiersym : _ "
        "Expression CloseParen Statement; EnhancedForStatementNoShortIf -> for "
        "OpenParen Type Identifiersym : _ Expression CloseParen "
        "StatementNoShortIf",
        "Cpsym STATEMENT"),
};

// Sets that the parser without `enum` takes where it differs from the
// default level.
const std::vector<StopSetOverride> kLevel1Overrides = {
    // Declarations, types and member values: sets that the rules would
    // widen. The interface lists after `extends`, `implements` and
    // `throws` and the declarator lists of fields and constants hand on
    // nothing; the calls that read a type inside bounds hand on only what
    // ends that type; the parts of an annotation's arguments hand on `)`,
    // those of a member-value array what continues the array.
    {"InterfacesOpt -> implements _ InterfaceTypeList\n"
     "ExtendsInterfacesOpt -> extends _ InterfaceTypeList\n"
     "ThrowsOpt -> throws _ InterfaceTypeList",
     "InterfaceTypeList", 0, ""},
    {"AnnotationTypeElementDeclaration -> ModifiersOpt Type _ Identifiersym "
     "OpenParen CloseParen DefaultValueOpt Semicolon; "
     "FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon",
     "VariableDeclarators", 0, ""},
    {"TypeBound1 -> extends ReferenceType _ AdditionalBoundList1; "
     "TypeBound -> extends ReferenceType _ AdditionalBoundListOpt; "
     "ReferenceType1 -> ReferenceType _ >\n"
     "AdditionalBoundList1Step -> AdditionalBound _ AdditionalBoundList1; "
     "AdditionalBoundList -> AdditionalBound _; "
     "AdditionalBoundListStep -> AdditionalBound _ AdditionalBoundList",
     "&", 0, ""},
    {"AdditionalBound1 -> & _ ReferenceType1; "
     "AdditionalBound -> & _ ClassOrInterfaceType",
     "ClassOrInterface", 0, ">"},
    {"AdditionalBound1 -> & _ ReferenceType1; "
     "AdditionalBound -> & _ ClassOrInterfaceType",
     "ClassOrInterfaceType", 0, ""},
    {"NormalAnnotation -> @ Name OpenParen _ MemberValuePairsOpt CloseParen; "
     "SingleElementAnnotation -> @ Name OpenParen _ MemberValue CloseParen",
     "Name MemberValuePairs MemberValuePairsOpt", 0, "Cpsym"},
    {"MemberValuePair -> SimpleName EqualsSign _ MemberValue\n"
     "MemberValuesStep -> MemberValues Comma _ MemberValue; "
     "CommaOpt -> Comma _",
     "Name", 0, ""},
    {"MemberValueArray -> { _ CommaOpt }; "
     "MemberValueArray -> { _ MemberValues CommaOpt }",
     "Name CommaOpt", 0, "MEMBERVALUE Casym }"},
    // A class type after `,` or after a wildcard's `extends` or `super` in
    // a first- or second-level argument list hands on only the closing
    // tokens of its level; the name after the `.` of a member type hands on
    // nothing.
    {"TypeArgumentList2Step -> TypeArgumentList Comma _ TypeArgument2; "
     "TypeArgumentList1Step -> TypeArgumentList Comma _ TypeArgument1; "
     "TypeArgumentListStep -> TypeArgumentList Comma _ TypeArgument\n"
     "Wildcard2 -> ? extends _ ReferenceType2; "
     "Wildcard1 -> ? extends _ ReferenceType1; "
     "Wildcard -> ? extends _ ReferenceType\n"
     "Wildcard2 -> ? super _ ReferenceType2; "
     "Wildcard1 -> ? super _ ReferenceType1; "
     "Wildcard -> ? super _ ReferenceType",
     "ClassOrInterface", 0, "> >>"},
    {"ClassOrInterface -> ClassOrInterface < TypeArgumentList1 . _ Name\n"
     "ArrayType -> ClassOrInterface < TypeArgumentList1 . _ Name MOREDims; "
     "ClassOrInterface -> ClassOrInterface < TypeArgumentList1 . _ Name",
     "Name", 0, ""},

    // The value after `default` in an annotation type hands on nothing.
    {"DefaultValue -> default _ MemberValue", "*", kEveryStep, ""},


    // The name of a formal parameter hands on nothing.
    {"FormalParameter -> FinalOpt Type EllipsisOpt _ VariableDeclaratorId",
     "VariableDeclaratorId", 0, ""},

    // The name after the `@` of an annotation hands on only the received
    // set.
    {"AnnotationTypeDeclaration -> @ _ interface Identifiersym "
     "AnnotationTypeBody; " AT_NAME "\n"
     "AnnotationTypeDeclaration -> Modifiers @ _ interface Identifiersym "
     "AnnotationTypeBody; " AT_NAME "\n" AT_NAME,
     "Name", 0, ""},
};

#undef AT_NAME
#undef BODIES_WITHOUT_CONTEXT
#undef CONSTRUCTOR_BODY_START
#undef CLOSED_BLOCKS
#undef BLOCK_START_CALLS

// Sets that the parser without `assert` and `enum` takes where it differs
// from the default level.
const std::vector<StopSetOverride> kLevel0Overrides = {

    // Declarations: calls that continue a name, a type parameter, a bound, an
    // interface list, a member or a member value hand on the received set,
    // except that the class type of a further bound adds the `>` that closes
    // the parameter list, the annotation arguments add their `)`, and the
    // `}` and the names of a member-value array add what can follow them in
    // the array.
    {"ExtendsInterfacesOpt -> extends _ InterfaceTypeList\n"
     "InterfacesOpt -> implements _ InterfaceTypeList\n"
     "ThrowsOpt -> throws _ InterfaceTypeList",
     "InterfaceTypeList", 0, ""},
    {"ReferenceType1 -> ReferenceType _ >; "
     "TypeBound -> extends ReferenceType _ AdditionalBoundListOpt; "
     "TypeBound1 -> extends ReferenceType _ AdditionalBoundList1\n"
     "AdditionalBoundList -> AdditionalBound _; "
     "AdditionalBoundListStep -> AdditionalBound _ AdditionalBoundList; "
     "AdditionalBoundList1Step -> AdditionalBound _ AdditionalBoundList1",
     "&", 0, ""},
    {"AdditionalBound -> & _ ClassOrInterfaceType; "
     "AdditionalBound1 -> & _ ReferenceType1",
     "ClassOrInterface", 0, ">"},
    {"AdditionalBound -> & _ ClassOrInterfaceType; "
     "AdditionalBound1 -> & _ ReferenceType1",
     "ClassOrInterfaceType", 0, ""},
    {"AnnotationTypeElementDeclaration -> ModifiersOpt Type _ Identifiersym "
     "OpenParen CloseParen DefaultValueOpt Semicolon; "
     "FieldDeclaration -> ModifiersOpt Type _ VariableDeclarators Semicolon",
     "VariableDeclarators", 0, ""},
    {"NormalAnnotation -> @ Name OpenParen _ MemberValuePairsOpt CloseParen; "
     "SingleElementAnnotation -> @ Name OpenParen _ MemberValue CloseParen",
     "MemberValuePairsOpt Name MemberValuePairs", 0, "Cpsym"},
    {"MemberValuePair -> SimpleName EqualsSign _ MemberValue\n"
     "CommaOpt -> Comma _; "
     "MemberValuesStep -> MemberValues Comma _ MemberValue",
     "Name", 0, ""},
    {"MemberValueArray -> { _ CommaOpt }; "
     "MemberValueArray -> { _ MemberValues CommaOpt }",
     "CommaOpt Name", 0, "MEMBERVALUE Casym }"},

    // The block states (see BLOCK_STATES).
    {BLOCK_STATES, STATEMENT_CALLS, kLastStep, "BLOCKSTATEMENT }"},
    {NEXT_BLOCK_STATEMENT, STATEMENT_CALLS, kLastStep, "BLOCKSTATEMENT"},
    {BLOCK_STATES, "new OpenParen PrimaryNoNewArray", kLastStep,
     "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "new OpenParen PrimaryNoNewArray super", kLastStep,
     "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
    {"Block -> { _ BlockStatementsOpt }", "super", kLastStep,
     "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {BLOCK_STATES, "void", 0, "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {BLOCK_STATES, "void", 1, "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "void", 0, "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
    {BLOCK_STATES, "ModifiersOpt", kEveryStep, "BLOCKSTATEMENT }"},
    {BLOCK_STATES, "Modifiers synchronized final @", kLastStep,
     "BLOCKSTATEMENT } < extends implements"},
    {NEXT_BLOCK_STATEMENT, "Modifiers synchronized final @", kLastStep,
     "BLOCKSTATEMENT < extends implements"},
    {BLOCK_STATES, "Name", kLastStep, "BLOCKSTATEMENT } . < ? Obsym"},
    {NEXT_BLOCK_STATEMENT, "Name", kLastStep, "BLOCKSTATEMENT . < ? Obsym"},
    {BLOCK_STATES, "Identifiersym", kLastStep,
     "BLOCKSTATEMENT } ? " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "Identifiersym", kLastStep,
     "BLOCKSTATEMENT ? " PRIMARY_IN_STATEMENT},
    {BLOCK_STATES, "FieldAccess ArrayAccess", kLastStep,
     "BLOCKSTATEMENT } " ACCESS_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "FieldAccess ArrayAccess", kLastStep,
     "BLOCKSTATEMENT " ACCESS_IN_STATEMENT},
    {"ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt "
     "}; ConstructorBody -> { _ BlockStatementsOpt }",
     "this", kLastStep, "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {"ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt "
     "}; ConstructorBody -> { _ BlockStatementsOpt }",
     "{ super TypeArguments", kLastStep, "BLOCKSTATEMENT }"},
    {"ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt "
     "}; ConstructorBody -> { _ BlockStatementsOpt }",
     "<", kLastStep, "BLOCKSTATEMENT } ! Cpsym + - ~"},
    {"ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt "
     "}; ConstructorBody -> { _ BlockStatementsOpt }",
     "ExplicitConstructorInvocation", kLastStep, ""},
    {"ConstructorBody -> { _ ExplicitConstructorInvocation BlockStatementsOpt "
     "}; ConstructorBody -> { _ BlockStatementsOpt }",
     "BlockStatementsOpt", 0, "}"},

    // Local variable declarations: the type after `final` hands the name on;
    // a declarator adds what can follow it; the rest of the list nothing.
    {"LocalVariableDeclaration -> Type _ VariableDeclarators\n"
     "LocalVariableDeclaration -> final Type _ VariableDeclarators\n"
     "EnhancedForStatement -> for OpenParen Type _ Identifiersym : Expression "
     "CloseParen Statement; LocalVariableDeclaration -> Type _ "
     "VariableDeclarators",
     "VariableDeclarators", 0, ""},

    // The initializer of a variable declarator (see INITIALIZER).
    {INITIALIZER, "new PrimaryNoNewArray PrimitiveType OpenParen super",
     kLastStep, INITIALIZER_PRIMARY},
    {INITIALIZER, "void super", 0, INITIALIZER_PRIMARY},
    {INITIALIZER, "void", 1, INITIALIZER_PRIMARY " class"},
    {INITIALIZER, "Name FieldAccess ArrayAccess", 0,
     "EXPRESSION Eqsym COMPOUND"},
    {INITIALIZER, "! ~ - + -- ++ Primary PostfixExpression", 0,
     "EXPRESSION % / * " INITIALIZER_OPERATORS},
    {INITIALIZER, "MultiplicativeExpression AdditiveExpression", 0,
     "EXPRESSION " INITIALIZER_OPERATORS},
    {INITIALIZER, "ShiftExpression", 0, "EXPRESSION || && | ^ != == : & ?"},
    {INITIALIZER, "EqualityExpression", 0, "EXPRESSION || && | ^ : & ?"},
    {INITIALIZER, "AndExpression", 0, "EXPRESSION || && | ^ : ?"},
    {INITIALIZER, "ExclusiveOrExpression", 0, "EXPRESSION || && | : ?"},
    {INITIALIZER, "InclusiveOrExpression", 0, "EXPRESSION || && : ?"},
    {INITIALIZER, "ConditionalAndExpression", 0, "EXPRESSION || : ?"},
    {INITIALIZER, "ConditionalOrExpression LeftHandSide {", kLastStep, ""},

    // Type arguments: a member type name after the arguments hands on the
    // received set; the class type of an argument or of a wildcard's bound
    // adds only the `>` (or `>>` and `>`) that can close its list.
    {"ClassOrInterface -> ClassOrInterface < TypeArgumentList1 . _ Name; "
     "ArrayType -> ClassOrInterface < TypeArgumentList1 . _ Name MOREDims\n"
     "ClassOrInterface -> ClassOrInterface < TypeArgumentList1 . _ Name",
     "Name", 0, ""},
    {"TypeArgumentList2Step -> TypeArgumentList Comma _ TypeArgument2; "
     "TypeArgumentList1Step -> TypeArgumentList Comma _ TypeArgument1; "
     "TypeArgumentListStep -> TypeArgumentList Comma _ TypeArgument\n"
     "Wildcard2 -> ? extends _ ReferenceType2; "
     "Wildcard1 -> ? extends _ ReferenceType1; "
     "Wildcard -> ? extends _ ReferenceType\n"
     "Wildcard2 -> ? super _ ReferenceType2; "
     "Wildcard1 -> ? super _ ReferenceType1; "
     "Wildcard -> ? super _ ReferenceType",
     "ClassOrInterface", 0, ">> >"},

    // The statement bodies (see STATEMENT_BODIES and THEN_BODY).
    {STATEMENT_BODIES, BODY_STATEMENTS " if while for", kLastStep, ""},
    {STATEMENT_BODIES, "Identifiersym", kLastStep, BODY_PRIMARY " class"},
    {STATEMENT_BODIES, "new super PrimitiveType OpenParen PrimaryNoNewArray",
     kLastStep, BODY_PRIMARY},
    {STATEMENT_BODIES, "super void", 0, BODY_PRIMARY},
    {STATEMENT_BODIES, "void", 1, BODY_PRIMARY " class"},
    {STATEMENT_BODIES, BODY_EXPRESSIONS, kLastStep, "Snsym"},
    {STATEMENT_BODIES, "Primary PostfixExpression", kLastStep, "++ -- Snsym"},
    {STATEMENT_BODIES, "Name FieldAccess ArrayAccess", kLastStep, BODY_NAME},
    {NO_SHORT_IF_BODIES "\n" THEN_BODY, "StatementWithoutTrailingSubstatement",
     kLastStep, ""},
    {THEN_BODY, BODY_STATEMENTS, kLastStep, "else STATEMENT"},
    {THEN_BODY, "if while for", kLastStep, ""},
    {THEN_BODY, "Identifiersym", kLastStep,
     "else STATEMENT " BODY_PRIMARY " class"},
    {THEN_BODY, "new super PrimitiveType OpenParen PrimaryNoNewArray",
     kLastStep, "else STATEMENT " BODY_PRIMARY},
    {THEN_BODY, "super void", 0, "else STATEMENT " BODY_PRIMARY},
    {THEN_BODY, "void", 1, "else STATEMENT " BODY_PRIMARY " class"},
    {THEN_BODY, BODY_EXPRESSIONS, kLastStep, "else STATEMENT Snsym"},
    {THEN_BODY, "Primary PostfixExpression", kLastStep,
     "else STATEMENT ++ -- Snsym"},
    {THEN_BODY, "Name FieldAccess ArrayAccess", kLastStep,
     "else STATEMENT " BODY_NAME},
    {THEN_BODY, "StatementNoShortIf", 0, "else"},
    {THEN_BODY, "StatementNoShortIf", kLastStep, ""},

    // Conditions, iterables and for headers in the then-part of an if (see
    // EXPRESSION_CONTEXT and STATEMENT_EXPRESSION_CONTEXT).
    EXPRESSION_CONTEXT(
        "IfThenStatement -> if OpenParen _ Expression CloseParen Statement; "
        "IfThenElseStatement -> if OpenParen _ Expression CloseParen "
        "StatementNoShortIf else Statement; IfThenElseStatementNoShortIf -> "
        "if OpenParen _ Expression CloseParen StatementNoShortIf else "
        "StatementNoShortIf",
        "Cpsym STATEMENT else"),
    EXPRESSION_CONTEXT(
        "WhileStatement -> while OpenParen _ Expression CloseParen Statement; "
        "WhileStatementNoShortIf -> while OpenParen _ Expression CloseParen "
        "StatementNoShortIf\n"
        "EnhancedForStatement -> for OpenParen Type Identifiersym : _ "
        "Expression CloseParen Statement; EnhancedForStatementNoShortIf -> "
        "for OpenParen Type Identifiersym : _ Expression CloseParen "
        "StatementNoShortIf",
        "Cpsym STATEMENT"),
    EXPRESSION_CONTEXT(
        "ForStatement -> for OpenParen ForInitOpt Semicolon _ ExpressionOpt "
        "Semicolon ForUpdateOpt CloseParen Statement; ForStatementNoShortIf "
        "-> for OpenParen ForInitOpt Semicolon _ ExpressionOpt Semicolon "
        "ForUpdateOpt CloseParen StatementNoShortIf",
        "Snsym STATEMENT Cpsym"),
    STATEMENT_EXPRESSION_CONTEXT(FOR_HEADER_BEFORE_ELSE,
                                 "STATEMENT EXPRESSION Cpsym"),
    {FOR_HEADER_BEFORE_ELSE, "ForInitOpt Type", kLastStep, ""},
    {FOR_HEADER_BEFORE_ELSE, "PrimitiveType ClassOrInterface", kLastStep,
     "STATEMENT EXPRESSION Cpsym :"},
    {FOR_HEADER_BEFORE_ELSE, "Name", kLastStep,
     "STATEMENT EXPRESSION Cpsym . < ? Obsym :"},
    {FOR_HEADER_BEFORE_ELSE, "final", kLastStep, "STATEMENT EXPRESSION Cpsym"},
    STATEMENT_EXPRESSION_CONTEXT(FOR_UPDATE, "Cpsym STATEMENT"),
    {FOR_UPDATE, "PrimitiveType", kLastStep,
     "Cpsym STATEMENT Casym " BODY_PRIMARY},
    {FOR_UPDATE, "Name", kLastStep, "Cpsym STATEMENT Casym " BODY_NAME},
    {FOR_UPDATE, "ForUpdateOpt", kLastStep, ""},

    EXPRESSION_CONTEXT("SwitchLabel -> case _ ConstantExpression :", ":"),

    // Arguments of explicit constructor invocations and qualified instance
    // creations.
    EXPRESSION_CONTEXT(
        "ExplicitConstructorInvocation -> Primary . TypeArguments super "
        "OpenParen _ ArgumentListOpt CloseParen Semicolon\n"
        "ExplicitConstructorInvocation -> Name . TypeArguments super "
        "OpenParen _ ArgumentListOpt CloseParen Semicolon",
        "Cpsym Snsym Casym EXPRESSION"),
    {"ExplicitConstructorInvocation -> Primary . TypeArguments super "
     "OpenParen _ ArgumentListOpt CloseParen Semicolon\n"
     "ExplicitConstructorInvocation -> Name . TypeArguments super "
     "OpenParen _ ArgumentListOpt CloseParen Semicolon",
     "ArgumentList", kLastStep, "Cpsym Snsym"},
    {QUALIFIED_CREATION_ARGUMENTS, "LeftHandSide", kLastStep,
     QUALIFIED_CREATION_ARGUMENT},
    // The states that read a complete expression: conditions of
    // statements, indexes, the middle operand of a conditional, the value of
    // an assignment and the arguments of a call on a name. The condition
    // states leave the `)` and the body to the state after the expression;
    // an index hands on what can follow an array access but no assignment
    // operator to its left side and no further `[` to its primary; the
    // middle operand of a conditional adds `:`.
    COMPLETE_EXPRESSION(IF_CONDITION, STATEMENT_FOLLOWS " else"),
    COMPLETE_EXPRESSION(
        "WhileStatement -> while OpenParen _ Expression CloseParen Statement\n"
        "EnhancedForStatement -> for OpenParen Type Identifiersym : _ "
        "Expression CloseParen Statement",
        STATEMENT_FOLLOWS),
    COMPLETE_EXPRESSION(
        "SwitchStatement -> switch OpenParen _ Expression CloseParen "
        "SwitchBlock\n"
        "SynchronizedStatement -> synchronized OpenParen _ Expression "
        "CloseParen Block",
        "Cpsym {"),
    {IF_CONDITION "\n"
     "WhileStatement -> while OpenParen _ Expression CloseParen Statement\n"
     "SwitchStatement -> switch OpenParen _ Expression CloseParen "
     "SwitchBlock\n"
     "SynchronizedStatement -> synchronized OpenParen _ Expression "
     "CloseParen Block\n"
     "EnhancedForStatement -> for OpenParen Type Identifiersym : _ "
     "Expression CloseParen Statement",
     "Expression", 0, ""},
    COMPLETE_EXPRESSION(INDEX_STATES, AROUND_PRIMARY),
    {INDEX_STATES, "LeftHandSide", 0,
     LOOSER_THAN_UNARY " . Obsym Cbsym Cpsym {"},
    {INDEX_STATES, "PrimaryNoNewArray", 0,
     LOOSER_THAN_UNARY " " ASSIGNMENT_OPERATORS " . Cbsym Cpsym {"},
    COMPLETE_EXPRESSION(THEN_PART, ""),
    {THEN_PART, "Name FieldAccess ArrayAccess", 0, BEFORE_NAME " :"},
    {THEN_PART, "LeftHandSide", 0, "! ~ - + -- ++ Opsym : new Identifiersym"},
    {THEN_PART, "Expression", 0, ":"},
    {THEN_PART, "Expression", kLastStep, ""},
    COMPLETE_EXPRESSION(
        "Assignment -> LeftHandSide AssignmentOperator _ AssignmentExpression",
        ""),
    COMPLETE_EXPRESSION(CALL_ARGUMENTS_LEVEL0, "Casym " AROUND_PRIMARY),
    {CALL_ARGUMENTS_LEVEL0, "LeftHandSide", 0,
     "Casym " LOOSER_THAN_UNARY " . Obsym Cbsym Cpsym {"},
    // The right operands of the binary operators: each call adds what can
    // begin an operand and the operators between the called phrase and the
    // operand's own level; the call that completes the operand adds
    // nothing. After a relational, shift or additive operator a name or a
    // primary does not hand on `<` or the primitive type keywords.
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "void super", kEveryStep, OR_OPERAND_PRIMARY},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "void", 1, OR_OPERAND_PRIMARY " class"},
    // The right operand of `&&`.
    {OPERAND_AFTER_AND, "*", kEveryStep, ""},
    {OPERAND_AFTER_AND, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "instanceof new this void super PRIMITIVES null true false | ^ != "
     "== >= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym "
     "Opsym Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_AND, "void", 1,
     "instanceof new this void super PRIMITIVES null true false | ^ != "
     "== >= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym "
     "Opsym Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_AND, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "instanceof new PRIMITIVES | ^ != == >= <= << % / ! ~ - + -- ++ * "
     "& >>> >> > < Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "MultiplicativeExpression", 0,
     "instanceof new PRIMITIVES | ^ != == >= <= << ! ~ - + -- ++ & >>> "
     ">> > < Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "AdditiveExpression", 0,
     "instanceof new PRIMITIVES | ^ != == >= <= << ! ~ - + -- ++ & >>> "
     ">> > < Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "ShiftExpression", 0,
     "new | ^ != == ! ~ - + -- ++ & Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "EqualityExpression", 0,
     "new | ^ ! ~ - + -- ++ & Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "AndExpression", 0,
     "new | ^ ! ~ - + -- ++ Opsym Identifiersym"},
    {OPERAND_AFTER_AND, "ExclusiveOrExpression", 0,
     "new | ! ~ - + -- ++ Opsym Identifiersym"},
    // The right operand of `|`.
    {OPERAND_AFTER_OR, "*", kEveryStep, ""},
    {OPERAND_AFTER_OR, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "instanceof new this void super PRIMITIVES null true false ^ != "
     "== >= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym "
     "Opsym Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_OR, "void", 1,
     "instanceof new this void super PRIMITIVES null true false ^ != "
     "== >= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym "
     "Opsym Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_OR, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "instanceof new PRIMITIVES ^ != == >= <= << % / ! ~ - + -- ++ * & "
     ">>> >> > < Opsym Identifiersym"},
    {OPERAND_AFTER_OR, "MultiplicativeExpression", 0,
     "instanceof new PRIMITIVES ^ != == >= <= << ! ~ - + -- ++ & >>> "
     ">> > < Opsym Identifiersym"},
    {OPERAND_AFTER_OR, "AdditiveExpression", 0,
     "instanceof new PRIMITIVES ^ != == >= <= << ! ~ - + -- ++ & >>> "
     ">> > < Opsym Identifiersym"},
    {OPERAND_AFTER_OR, "ShiftExpression", 0,
     "new ^ != == ! ~ - + -- ++ & Opsym Identifiersym"},
    {OPERAND_AFTER_OR, "EqualityExpression", 0,
     "new ^ ! ~ - + -- ++ & Opsym Identifiersym"},
    {OPERAND_AFTER_OR, "AndExpression", 0,
     "new ^ ! ~ - + -- ++ Opsym Identifiersym"},
    // The right operand of `^`.
    {OPERAND_AFTER_XOR, "*", kEveryStep, ""},
    {OPERAND_AFTER_XOR, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "instanceof new this void super PRIMITIVES null true false != == "
     ">= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym Opsym "
     "Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_XOR, "void", 1,
     "instanceof new this void super PRIMITIVES null true false != == "
     ">= <= << % / ! ~ - + -- ++ { * & >>> >> > . < Obsym Cbsym Opsym "
     "Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_XOR, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << % / ! ~ - + -- ++ * & "
     ">>> >> > < Opsym Identifiersym"},
    {OPERAND_AFTER_XOR, "MultiplicativeExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << ! ~ - + -- ++ & >>> >> "
     "> < Opsym Identifiersym"},
    {OPERAND_AFTER_XOR, "AdditiveExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << ! ~ - + -- ++ & >>> >> "
     "> < Opsym Identifiersym"},
    {OPERAND_AFTER_XOR, "ShiftExpression", 0,
     "new != == ! ~ - + -- ++ & Opsym Identifiersym"},
    {OPERAND_AFTER_XOR, "EqualityExpression", 0,
     "new ! ~ - + -- ++ & Opsym Identifiersym"},
    // The right operand of `&`.
    {OPERAND_AFTER_BITAND, "*", kEveryStep, ""},
    {OPERAND_AFTER_BITAND, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "instanceof new this void super PRIMITIVES null true false != == "
     ">= <= << % / ! ~ - + -- ++ { * >>> >> > . < Obsym Cbsym Opsym "
     "Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_BITAND, "void", 1,
     "instanceof new this void super PRIMITIVES null true false != == "
     ">= <= << % / ! ~ - + -- ++ { * >>> >> > . < Obsym Cbsym Opsym "
     "Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_BITAND, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << % / ! ~ - + -- ++ * >>> "
     ">> > < Opsym Identifiersym"},
    {OPERAND_AFTER_BITAND, "MultiplicativeExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << ! ~ - + -- ++ >>> >> > "
     "< Opsym Identifiersym"},
    {OPERAND_AFTER_BITAND, "AdditiveExpression", 0,
     "instanceof new PRIMITIVES != == >= <= << ! ~ - + -- ++ >>> >> > "
     "< Opsym Identifiersym"},
    {OPERAND_AFTER_BITAND, "ShiftExpression", 0,
     "new != == ! ~ - + -- ++ Opsym Identifiersym"},
    // The right operand of `==` and `!=`.
    {OPERAND_AFTER_EQUALITY, "*", kEveryStep, ""},
    {OPERAND_AFTER_EQUALITY, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "instanceof new this void super PRIMITIVES null true false >= <= "
     "<< % / ! ~ - + -- ++ { * >>> >> > . < Obsym Cbsym Opsym Cpsym "
     "Identifiersym LITERALS"},
    {OPERAND_AFTER_EQUALITY, "void", 1,
     "instanceof new this void super PRIMITIVES null true false >= <= "
     "<< % / ! ~ - + -- ++ { * >>> >> > . < Obsym Cbsym Opsym Cpsym "
     "Identifiersym LITERALS class"},
    {OPERAND_AFTER_EQUALITY, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "instanceof new PRIMITIVES >= <= << % / ! ~ - + -- ++ * >>> >> > "
     "< Opsym Identifiersym"},
    {OPERAND_AFTER_EQUALITY, "MultiplicativeExpression", 0,
     "instanceof new PRIMITIVES >= <= << ! ~ - + -- ++ >>> >> > < "
     "Opsym Identifiersym"},
    {OPERAND_AFTER_EQUALITY, "AdditiveExpression", 0,
     "instanceof new PRIMITIVES >= <= << ! ~ - + -- ++ >>> >> > < "
     "Opsym Identifiersym"},
    // The right operand of `<`, `>`, `<=` and `>=`.
    {OPERAND_AFTER_RELATIONAL, "*", kEveryStep, ""},
    {OPERAND_AFTER_RELATIONAL, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "new this void super PRIMITIVES null true false << % / ! ~ - + -- "
     "++ { * >>> >> . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_RELATIONAL, "void", 1,
     "new this void super PRIMITIVES null true false << % / ! ~ - + -- "
     "++ { * >>> >> . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS "
     "class"},
    {OPERAND_AFTER_RELATIONAL, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "new << % / ! ~ - + -- ++ * >>> >> Opsym Identifiersym"},
    {OPERAND_AFTER_RELATIONAL, "MultiplicativeExpression", 0,
     "new << ! ~ - + -- ++ >>> >> Opsym Identifiersym"},
    {OPERAND_AFTER_RELATIONAL, "AdditiveExpression", 0,
     "new << ! ~ - + -- ++ >>> >> Opsym Identifiersym"},
    // The right operand of `<<`, `>>` and `>>>`.
    {OPERAND_AFTER_SHIFT, "*", kEveryStep, ""},
    {OPERAND_AFTER_SHIFT, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "new this void super PRIMITIVES null true false % / ! ~ - + -- ++ "
     "{ * . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_SHIFT, "void", 1,
     "new this void super PRIMITIVES null true false % / ! ~ - + -- ++ "
     "{ * . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_SHIFT, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "new % / ! ~ - + -- ++ * Opsym Identifiersym"},
    {OPERAND_AFTER_SHIFT, "MultiplicativeExpression", 0,
     "new ! ~ - + -- ++ Opsym Identifiersym"},
    // The right operand of binary `+` and `-`.
    {OPERAND_AFTER_ADDITIVE, "*", kEveryStep, ""},
    {OPERAND_AFTER_ADDITIVE, "new PrimitiveType OpenParen PrimaryNoNewArray super void",
     kEveryStep,
     "new this void super PRIMITIVES null true false % / ! ~ - + -- ++ "
     "{ * . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS"},
    {OPERAND_AFTER_ADDITIVE, "void", 1,
     "new this void super PRIMITIVES null true false % / ! ~ - + -- ++ "
     "{ * . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS class"},
    {OPERAND_AFTER_ADDITIVE, "! ~ - + -- ++ Name Primary PostfixExpression", 0,
     "new % / ! ~ - + -- ++ * Opsym Identifiersym"},
    // A name where a declaration may begin hands nothing to its index or
    // `[` `]`; a name in an expression matches the `.` and `class` after
    // its dimensions with what they are.
    {NAME_IN_EXPRESSION "; ArrayType -> Name _ MOREDims; "
     "ClassOrInterface -> Name _",
     "OpenBracket", 0, ""},
    // The class type after `new`: its type arguments are followed by what
    // can begin the arguments, a body or dimensions.
    {"ClassInstanceCreationExpression -> new _ ClassOrInterfaceType "
     "OpenParen ArgumentListOpt CloseParen ClassBodyOpt; "
     "ClassInstanceCreationExpression -> new _ TypeArguments "
     "ClassOrInterfaceType OpenParen ArgumentListOpt CloseParen ClassBodyOpt; "
     "ArrayCreationExpression -> new _ PrimitiveType DimExprs; "
     "ArrayCreationExpression -> new _ ClassOrInterfaceType DimExprs; "
     "ArrayCreationWithInitializer -> new _ PrimitiveType DimExprs "
     "ArrayInitializer; "
     "ArrayCreationWithInitializer -> new _ ClassOrInterfaceType DimExprs "
     "ArrayInitializer",
     "ClassOrInterface", 0, "EXPRESSION { Cpsym Obsym"},
    // `(` at the start of a statement: every call hands on what can follow
    // a primary, the left side of an assignment without the assignment
    // operators.
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "*",
     kEveryStep, AROUND_PRIMARY},
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "void", 1,
     AROUND_PRIMARY " class"},
    {"PrimaryNoNewArray -> OpenParen _ Expression CloseParen", "LeftHandSide",
     0, LOOSER_THAN_UNARY " . Obsym Cbsym Cpsym {"},
    // A name as an operand hands nothing to its index.
    {"ExpressionName -> Name _; QualifiedName -> Name _ . Identifiersym; "
     "PrimaryNoNewArray -> Name _ . this; ClassLiteral -> Name _ . class; "
     "ClassLiteral -> Name _ MOREDims . class; "
     "ClassInstanceCreationExpression -> Name _ . new TypeArgumentsOpt "
     "SimpleName TypeArgumentsOpt OpenParen ArgumentListOpt CloseParen "
     "ClassBodyOpt; FieldAccess -> Name _ . super . SimpleName; "
     "MethodInvocation -> Name _ OpenParen ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . TypeArguments SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . super . SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . super . TypeArguments SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "ArrayAccess -> Name _ OpenBracket Expression CloseBracket",
     "OpenBracket", 0, ""},
    // The size of a dimension is followed by `]` alone; after `,` in an
    // array initializer nothing follows the element in the state.
    {"DimExpr -> OpenBracket _ ExpressionOpt CloseBracket",
     "ConditionalOrExpression", 0, "Cbsym"},
    {"ArrayInitializer -> { VariableInitializers Comma _ }; "
     "VariableInitializers -> VariableInitializers Comma _ "
     "VariableInitializer",
     "ConditionalOrExpression", 0, ""},
    // The body of `do`: what can follow the body (`while`) and continue a
    // statement expression; a nested `do` adds nothing.
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "-- ++ StatementExpression Primary ClassInstanceCreationExpression "
     "MethodInvocation PostfixExpression PostIncrementExpression "
     "PostDecrementExpression LeftHandSide",
     0, "while Cpsym Snsym EXPRESSION"},
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "Name FieldAccess ArrayAccess", 0,
     "while Cpsym Snsym EXPRESSION " ASSIGNMENT_OPERATORS},
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "new PrimitiveType OpenParen PrimaryNoNewArray void super", kEveryStep,
     "while Cpsym Snsym EXPRESSION " ASSIGNMENT_OPERATORS
     " { . < Obsym Cbsym"},
    {"DoStatement -> do _ Statement while OpenParen Expression CloseParen "
     "Semicolon",
     "void", 1,
     "while Cpsym Snsym EXPRESSION " ASSIGNMENT_OPERATORS
     " { . < Obsym Cbsym class"},
    // The value of `return` and `throw`, followed by `;`.
    COMPLETE_EXPRESSION("ReturnStatement -> return _ ExpressionOpt Semicolon\n"
                        "ThrowStatement -> throw _ Expression Semicolon",
                        "Snsym"),
    {"ReturnStatement -> return _ ExpressionOpt Semicolon", "ExpressionOpt", 0,
     ""},
    {"ThrowStatement -> throw _ Expression Semicolon", "Expression", 0, ""},
    // The statement after a label: a statement expression is followed by
    // `;`, the statement keywords add nothing.
    {LABELED_BODY, "*", kEveryStep, ""},
    {LABELED_BODY,
     "new PrimitiveType OpenParen PrimaryNoNewArray void super", kEveryStep,
     LABELED_PRIMARY},
    {LABELED_BODY, "void", 1, LABELED_PRIMARY " class"},
    {LABELED_BODY, "Identifiersym", 0, LABELED_PRIMARY " class"},
    {LABELED_BODY, "Name FieldAccess ArrayAccess", 0, LABELED_NAME},
    {LABELED_BODY,
     "-- ++ ClassInstanceCreationExpression MethodInvocation "
     "PostIncrementExpression PostDecrementExpression LeftHandSide",
     0, "Snsym"},
    {LABELED_BODY, "Primary PostfixExpression", 0, "-- ++ Snsym"},
    // The for header: what can follow the init part or the header, with
    // `,` after a statement expression and `:` after a type.
    {FOR_HEADER_LEVEL0, "new OpenParen PrimaryNoNewArray void super", kEveryStep,
     FOR_PRIMARY},
    {FOR_HEADER_LEVEL0, "void", 1, FOR_PRIMARY " class"},
    {FOR_HEADER_LEVEL0,
     "-- ++ Primary PostfixExpression ClassInstanceCreationExpression "
     "MethodInvocation PostIncrementExpression PostDecrementExpression "
     "LeftHandSide",
     0, FOR_FOLLOWS " Casym"},
    {FOR_HEADER_LEVEL0, "final StatementExpressionList", 0, FOR_FOLLOWS},
    {FOR_HEADER_LEVEL0, "PrimitiveType ClassOrInterface", 0, FOR_FOLLOWS " :"},
    {FOR_HEADER_LEVEL0, "Name", 0, FOR_FOLLOWS " . : < ? Obsym"},
    {FOR_HEADER_LEVEL0, "FieldAccess ArrayAccess", 0,
     FOR_FOLLOWS " Casym " ASSIGNMENT_OPERATORS},
    {FOR_HEADER_LEVEL0, "Type ForInitOpt", 0, ""},
    // The default value of an annotation element: a name hands on nothing.
    {"DefaultValue -> default _ MemberValue", "Name", 0, ""},
    // The elements of an array initializer: what can begin or close an
    // element is added to every call.
    COMPLETE_EXPRESSION(
        "ArrayInitializer -> { _ }; ArrayInitializer -> { _ Comma }; "
        "ArrayInitializer -> { _ VariableInitializers }; "
        "ArrayInitializer -> { _ VariableInitializers Comma }",
        "EXPRESSION { } Casym"),
    {"ArrayInitializer -> { _ }; ArrayInitializer -> { _ Comma }; "
     "ArrayInitializer -> { _ VariableInitializers }; "
     "ArrayInitializer -> { _ VariableInitializers Comma }",
     "{ VariableInitializers Comma", kEveryStep, "EXPRESSION { } Casym"},
    // A name after `(` ShiftExpression `<` hands nothing to its index.
    {"ClassOrInterface -> Name _; ArrayType -> Name _ MOREDims; "
     "QualifiedName -> Name _ . Identifiersym; ExpressionName -> Name _; "
     "PrimaryNoNewArray -> Name _ . this; ClassLiteral -> Name _ . class; "
     "ClassLiteral -> Name _ MOREDims . class; "
     "ClassInstanceCreationExpression -> Name _ . new TypeArgumentsOpt "
     "SimpleName TypeArgumentsOpt OpenParen ArgumentListOpt CloseParen "
     "ClassBodyOpt; FieldAccess -> Name _ . super . SimpleName; "
     "MethodInvocation -> Name _ OpenParen ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . TypeArguments SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . super . SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "MethodInvocation -> Name _ . super . TypeArguments SimpleName OpenParen "
     "ArgumentListOpt CloseParen; "
     "ArrayAccess -> Name _ OpenBracket Expression CloseBracket",
     "OpenBracket", 0, ""},
    // After the type arguments of a generic cast: its dims and member type
    // add what can begin the operand and the `)`.
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ "
     "DimsOpt CloseParen UnaryExpressionNotPlusMinus; "
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ . "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus\n"
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "
     "ClassOrInterfaceType _ DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "OpenBracket", 0, "new ! ~ Obsym Opsym Cpsym Identifiersym"},
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ "
     "DimsOpt CloseParen UnaryExpressionNotPlusMinus; "
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 _ . "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus\n"
     "CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . "
     "ClassOrInterfaceType _ DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "Dim", 0, "new ! ~ Opsym Cpsym Identifiersym"},
    {"CastExpression -> OpenParen ShiftExpression < TypeArgumentList1 . _ "
     "ClassOrInterfaceType DimsOpt CloseParen UnaryExpressionNotPlusMinus",
     "ClassOrInterface", 0, "new ! ~ Obsym Opsym Cpsym Identifiersym"},
    // The arguments of a constructor invocation: `,` and `;` follow an
    // argument, `)` and `;` the list.
    COMPLETE_EXPRESSION(CONSTRUCTOR_INVOCATION_ARGUMENTS,
                        "EXPRESSION Cpsym Casym Snsym"),
    {CONSTRUCTOR_INVOCATION_ARGUMENTS, "ArgumentList", 0, "Cpsym Snsym"},
    {CONSTRUCTOR_INVOCATION_ARGUMENTS, "ArgumentListOpt", 0, ""},
    // Annotations: the name after `@` and the `(` after the name hand on
    // the received set; the `[` `]` pairs of a class literal add only the
    // `.` and `class` that end it.
    {"AnnotationTypeDeclaration -> @ _ interface Identifiersym "
     "AnnotationTypeBody; " ANNOTATION_AFTER_AT "\n"
     "AnnotationTypeDeclaration -> Modifiers @ _ interface Identifiersym "
     "AnnotationTypeBody; " ANNOTATION_AFTER_AT "\n"
     ANNOTATION_AFTER_AT,
     "Name", 0, ""},
    // A block statement that begins with `super`: the `.` is matched with
    // what the block state hands to a primary.
    {"Block -> { _ BlockStatementsOpt }", "super", 0,
     "BLOCKSTATEMENT } " PRIMARY_IN_STATEMENT},
    {NEXT_BLOCK_STATEMENT, "super", 0, "BLOCKSTATEMENT " PRIMARY_IN_STATEMENT},
};

#undef ANNOTATION_AFTER_AT
#undef CLASS_MEMBER
#undef INTERFACE_MEMBER
#undef ANNOTATION_MEMBER
#undef TYPE_ARGUMENT
#undef PRIMARY_START
#undef OPERAND_STATES
#undef OR_OPERAND
#undef OR_OPERAND_PRIMARY
#undef PARENTHESIS
#undef PARENTHESIZED
#undef LESS_IN_PARENTHESIS
#undef AFTER_LESS_PRIMARY
#undef AFTER_LESS_TYPE
#undef PARENTHESIZED_NAME
#undef NAME_IN_EXPRESSION
#undef MEMBER_ITEMS
#undef CLASS_MEMBER_STATE
#undef INTERFACE_MEMBER_STATE
#undef FULL_PRIMARY_SET
#undef EXPRESSION_START_SETS
#undef STATEMENT_PRIMARY_SET
#undef STATEMENT_START_SETS
#undef IF_CONDITIONS
#undef WHILE_CONDITIONS
#undef ARRAY_INITIALIZER
#undef NAME_IN_STATEMENT
#undef FOR_HEADER
#undef FOR_KEYWORDS
#undef ARGUMENT_CONTEXT
#undef INDEX_CONTEXT
#undef NAME_INDEX
#undef PRIMARY_INDEX
#undef OPERAND_NAME
#undef GENERIC_CAST_AFTER_ARGUMENTS
#undef IF_BODY
#undef INVOCATION_ARGUMENTS
#undef CONDITIONAL_START_SETS
#undef CALL_ARGUMENTS
#undef CONDITIONAL_THEN
#undef AND_AND_OPERAND
#undef OR_BITS_OPERAND
#undef XOR_OPERAND
#undef AND_BITS_OPERAND
#undef EQUALITY_OPERAND
#undef RELATIONAL_OPERAND
#undef SHIFT_OPERAND
#undef ADDITIVE_OPERAND
#undef BLOCK_STATES
#undef NEXT_BLOCK_STATEMENT
#undef STATEMENT_CALLS
#undef PRIMARY_IN_STATEMENT
#undef ACCESS_IN_STATEMENT
#undef INITIALIZER
#undef INITIALIZER_PRIMARY
#undef INITIALIZER_OPERATORS
#undef NO_SHORT_IF_BODIES
#undef STATEMENT_BODIES
#undef THEN_BODY
#undef BODY_STATEMENTS
#undef BODY_EXPRESSIONS
#undef BODY_NAME
#undef BODY_PRIMARY
#undef EXPRESSION_OPERAND
#undef EXPRESSION_PRIMARY
#undef EXPRESSION_CONTEXT
#undef STATEMENT_EXPRESSION_CONTEXT
#undef FOR_HEADER_BEFORE_ELSE
#undef FOR_UPDATE
#undef QUALIFIED_CREATION_ARGUMENTS
#undef QUALIFIED_CREATION_ARGUMENT
#undef LABELED_BODY
#undef LABELED_NAME
#undef LABELED_PRIMARY
#undef FOR_HEADER_LEVEL0
#undef FOR_FOLLOWS
#undef FOR_PRIMARY
#undef OPERAND_AFTER_AND
#undef OPERAND_AFTER_OR
#undef OPERAND_AFTER_XOR
#undef OPERAND_AFTER_BITAND
#undef OPERAND_AFTER_EQUALITY
#undef OPERAND_AFTER_RELATIONAL
#undef OPERAND_AFTER_SHIFT
#undef OPERAND_AFTER_ADDITIVE
#undef LOOSER_THAN_AND
#undef LOOSER_THAN_OR
#undef LOOSER_THAN_XOR
#undef LOOSER_THAN_BITAND
#undef LOOSER_THAN_EQUALITY
#undef LOOSER_THAN_RELATIONAL
#undef LOOSER_THAN_ADDITIVE
#undef LOOSER_THAN_UNARY
#undef ASSIGNMENT_OPERATORS
#undef AROUND_PRIMARY
#undef BEFORE_NAME
#undef COMPLETE_EXPRESSION
#undef IF_CONDITION
#undef STATEMENT_FOLLOWS
#undef INDEX_STATES
#undef CALL_ARGUMENTS_LEVEL0
#undef CONSTRUCTOR_INVOCATION_ARGUMENTS
#undef THEN_PART

}  // namespace

const std::vector<StopSetOverride>& stopSetOverrides() {
  static const std::vector<StopSetOverride> table = [] {
    std::vector<StopSetOverride> all = kOverrides;
    for (StopSetOverride o : kLowerLevelOverrides) {
      o.levels = kAtLevel0 | kAtLevel1;
      all.push_back(o);
    }
    for (StopSetOverride o : kLevel1And2Overrides) {
      o.levels = kAtLevel1 | kAtLevel2;
      all.push_back(o);
    }
    for (StopSetOverride o : kLevel1Overrides) {
      o.levels = kAtLevel1;
      all.push_back(o);
    }
    for (StopSetOverride o : kLevel0Overrides) {
      o.levels = kAtLevel0;
      all.push_back(o);
    }
    return all;
  }();
  return table;
}

}  // namespace quirma::parser::gen
