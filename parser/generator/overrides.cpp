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

    // Annotations: the first identifier inside the parentheses, and the
    // annotations before the first enum constant.
    {"NormalAnnotation -> @ Name OpenParen _ MemberValuePairsOpt CloseParen; "
     "SingleElementAnnotation -> @ Name OpenParen _ MemberValue CloseParen",
     "SimpleName", 0, "class . Obsym Cpsym Identifiersym"},
    {"EnumBody -> { _ CommaOpt EnumBodyDeclarationsOpt }; "
     "EnumBody -> { _ EnumConstants CommaOpt EnumBodyDeclarationsOpt }",
     "@ Annotation", 0, "} Casym Snsym @ Identifiersym { Opsym"},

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
    {"VariableDeclaratorsStep -> VariableDeclarators Comma _ "
     "VariableDeclarator",
     "match", 0, "Identifiersym"},
    {"VariableDeclaratorsStep -> VariableDeclarators Comma _ "
     "VariableDeclarator",
     "VariableDeclaratorId", 0, ""},
    {"ConstructorDeclaration -> ModifiersOpt _ ConstructorDeclarator ThrowsOpt "
     "ConstructorBody; "
     "FieldDeclaration -> ModifiersOpt _ Type VariableDeclarators Semicolon; "
     "MethodHeader -> ModifiersOpt _ Type MethodDeclarator ThrowsOpt; "
     "MethodHeader -> ModifiersOpt _ TypeParameters Type MethodDeclarator "
     "ThrowsOpt; "
     "MethodHeader -> ModifiersOpt _ TypeParametersOpt void "
     "SimpleMethodDeclarator ThrowsOpt; "
     "InterfaceDeclaration -> ModifiersOpt _ interface Identifiersym "
     "TypeParametersOpt ExtendsInterfacesOpt InterfaceBody; "
     "ClassDeclaration -> ModifiersOpt _ class Identifiersym TypeParametersOpt "
     "SuperOpt InterfacesOpt ClassBody; "
     "EnumDeclaration -> ModifiersOpt _ enum Identifiersym InterfacesOpt "
     "EnumBody",
     "ClassOrInterface", 0, "throws Snsym Identifiersym"},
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
    {"TypeBound1 -> extends _ ReferenceType1; "
     "TypeBound1 -> extends _ ReferenceType AdditionalBoundList1; "
     "TypeBound -> extends _ ReferenceType AdditionalBoundListOpt",
     "ReferenceType ClassOrInterface", 0, "& >"},

    // Blocks: a nested block leaves `}` to its own entry.
    {"Block -> { _ BlockStatementsOpt }", "{", 0, "BLOCKSTATEMENT"},

    // Operands: the operand states hand on these sets whatever the rules
    // would give.
    {OPERAND_STATES, "Name Primary", 0, "++ --"},
    {OPERAND_STATES, "PostfixExpression", 0, ""},
    {OPERAND_STATES, "super void", 0, PRIMARY_START},
    {OPERAND_STATES, "void", 1, PRIMARY_START " class"},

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

#undef CLASS_MEMBER
#undef INTERFACE_MEMBER
#undef ANNOTATION_MEMBER
#undef TYPE_ARGUMENT
#undef PRIMARY_START
#undef OPERAND_STATES

}  // namespace

const std::vector<StopSetOverride>& stopSetOverrides() { return kOverrides; }

}  // namespace quirma::parser::gen
