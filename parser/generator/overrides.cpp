// The stop-set override table: the constants that particular states add
// where they differ from what the rules of stopsets.h give. Each entry names
// the states by their kernel items (see StopSetOverride), so that it holds
// at every language level whose grammar uses the same nonterminal names.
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

    // The operand of `||` and the value of an assignment: each call adds
    // the operators of the levels between the called phrase and the
    // operand's own level, and what can begin the operands that follow.
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "new PrimitiveType OpenParen PrimaryNoNewArray", 0, OR_OPERAND_PRIMARY},
    {"ConditionalOrExpression -> ConditionalOrExpression || _ "
     "ConditionalAndExpression",
     "super", kLastStep, OR_OPERAND_PRIMARY},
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
    {"Assignment -> LeftHandSide AssignmentOperator _ AssignmentExpression",
     "MultiplicativeExpression AdditiveExpression", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << - + & >>> >> > < ? :"},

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

}  // namespace

const std::vector<StopSetOverride>& stopSetOverrides() { return kOverrides; }

}  // namespace quirma::parser::gen
