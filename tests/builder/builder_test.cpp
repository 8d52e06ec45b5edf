// The tree builder, through the front end of each level: Java text in, tree
// dump out; the order of location registration; what a failing file leaves.
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "builder/actions.h"
#include "parser/parser.h"
#include "tests/builder/java_fixture.h"

namespace quirma::builder {
namespace {

using testing::buildJava;
using testing::firstMember;
using testing::methodStatements;
using testing::registeredLocations;

// One table row: a Java phrase and the exact dump its node must give. In the dumps, `-` marks an
// absent optional child and `[...]` a list, which may be `[]` when empty.
struct DumpCase {
  const char* java;
  const char* dump;
};

// Each case is a phrase put in a fixed frame; `select` picks the phrase's
// node out of the built tree.
void expectDumps(const DumpCase* cases, std::size_t count, const std::string& before,
                 const std::string& after, const std::function<std::string(tree::PrintJob*)>& select,
                 int level = scanner::kLevelDefault) {
  // Each case is built from scratch. An ASSERT failure returns from this helper only, so the
  // remaining cases of that table are skipped, but the calling test goes on. SCOPED_TRACE names
  // the phrase in any failure message.
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].java);
    // For example, with the frame of the type test, "class A { " + "boolean" + " x; }" gives
    // "class A { boolean x; }". The selector then dumps the field's type node, and the expected
    // text is "BooleanType".
    tree::PrintJob* job = buildJava(before + cases[i].java + after, level);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(select(job), cases[i].dump);
  }
}

// Requires the frame's first class member to be a field declaration. Only its declared type node
// is dumped, so modifiers and declarators do not appear in the expected text.
std::string fieldType(tree::PrintJob* job) {
  return tree::dumpNode(tree::as<tree::FieldDeclaration>(firstMember(job))->type);
}

// Walks field, declarator, initializer part, expression initializer and expression. The cast of
// `declarators` to a single VariableDeclarator holds only because the frame declares one variable.
// With two variables the dumps show a VariableDeclaratorList node there instead.
std::string fieldValue(tree::PrintJob* job) {
  auto* field = tree::as<tree::FieldDeclaration>(firstMember(job));
  auto* declarator = tree::as<tree::VariableDeclarator>(field->declarators);
  auto* value = tree::as<tree::InitializerPart>(declarator->initializer)->value;
  return tree::dumpNode(tree::as<tree::ExpressionInitializer>(value)->expression);
}

// The method body's statements, dumped as one bracketed list. This is why every expected text in
// the statement table starts with `[` and ends with `]`.
std::string statements(tree::PrintJob* job) { return tree::dumpNodeList(methodStatements(job)); }

// The whole compilation unit, including the closing EndOfUnit node, for the cases whose phrase is
// an entire file.
std::string unit(tree::PrintJob* job) { return tree::dumpNode(job->unit); }

// std::size takes the element count from the array type, so tables can grow without touching the
// call. `##__VA_ARGS__` drops the trailing comma when no level is given, which leaves expectDumps
// on its default level.
#define EXPECT_DUMPS(cases, before, after, select, ...) \
  expectDumps(cases, std::size(cases), before, after, select, ##__VA_ARGS__)

// Generic closers are the hard part. In A<B<C<D>>> the single `>>>` token ends three argument
// lists at once. The dump records this as ReferenceType3 for D, ReferenceTypeArgument2 for C's
// argument and ReferenceTypeArgument1 for B's, so the suffix counts the closers still pending.
TEST(BuilderTest, TypesAndTheirGenericClosers) {
  const DumpCase cases[] = {
      {"boolean", "BooleanType"},
      {"a.b.C", "NamedType(QualifiedName(QualifiedName(SimpleName(\"a\"), \"b\"), \"C\"))"},
      // The one `>>` token closes both lists: production 45 takes it.
      {"Map<K, List<V>>",
       "ParameterizedType(NamedType(SimpleName(\"Map\")), TypeArgumentList1("
       "ReferenceTypeArgument(NamedType(SimpleName(\"K\"))), ',', ReferenceTypeArgument1("
       "ParameterizedReferenceType1(NamedType(SimpleName(\"List\")), ReferenceTypeArgument2("
       "ReferenceType2(NamedType(SimpleName(\"V\"))))))))"},
      {"A<B<C<D>>>",
       "ParameterizedType(NamedType(SimpleName(\"A\")), ReferenceTypeArgument1("
       "ParameterizedReferenceType1(NamedType(SimpleName(\"B\")), ReferenceTypeArgument2("
       "ParameterizedReferenceType2(NamedType(SimpleName(\"C\")), ReferenceTypeArgument3("
       "ReferenceType3(NamedType(SimpleName(\"D\")))))))))"},
      {"A<B<C<? super D>>>",
       "ParameterizedType(NamedType(SimpleName(\"A\")), ReferenceTypeArgument1("
       "ParameterizedReferenceType1(NamedType(SimpleName(\"B\")), ReferenceTypeArgument2("
       "ParameterizedReferenceType2(NamedType(SimpleName(\"C\")), SuperWildcard3("
       "ReferenceType3(NamedType(SimpleName(\"D\")))))))))"},
      {"List<?>", "ParameterizedType(NamedType(SimpleName(\"List\")), Wildcard1)"},
      {"Class<? extends T>",
       "ParameterizedType(NamedType(SimpleName(\"Class\")), ExtendsWildcard1(ReferenceType1("
       "NamedType(SimpleName(\"T\")))))"},
      {"A<? super B<?>>",
       "ParameterizedType(NamedType(SimpleName(\"A\")), SuperWildcard1("
       "ParameterizedReferenceType1(NamedType(SimpleName(\"B\")), Wildcard2)))"},
      {"Outer<String>.Inner",
       "QualifiedParameterizedType(NamedType(SimpleName(\"Outer\")), ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"String\")))), SimpleName(\"Inner\"))"},
      {"Outer<String>.Inner<Integer>",
       "ParameterizedType(QualifiedParameterizedType(NamedType(SimpleName(\"Outer\")), "
       "ReferenceTypeArgument1(ReferenceType1(NamedType(SimpleName(\"String\")))), "
       "SimpleName(\"Inner\")), ReferenceTypeArgument1(ReferenceType1(NamedType("
       "SimpleName(\"Integer\")))))"},
      {"int[][]", "PrimitiveArrayType(IntType, [Dim('[', ']'), Dim('[', ']')])"},
      {"String[]", "NamedArrayType(SimpleName(\"String\"), [Dim('[', ']')])"},
      {"List<String>[]",
       "ParameterizedArrayType(NamedType(SimpleName(\"List\")), ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"String\")))), [Dim('[', ']')])"},
      {"O<S>.I[]",
       "QualifiedParameterizedArrayType(NamedType(SimpleName(\"O\")), ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"S\")))), SimpleName(\"I\"), [Dim('[', ']')])"},
  };
  // The frame makes each phrase the declared type of a field `x`, and fieldType dumps exactly that
  // type.
  EXPECT_DUMPS(cases, "class A { ", " x; }", fieldType);
}

// Literals are not converted to values. Hex, octal, a float with its suffix, and a character
// written as a unicode escape all keep their source spelling, quotes included for character and
// string literals.
TEST(BuilderTest, LiteralsKeepTheirTextAsScanned) {
  // The first case also checks that `+` is left-associative. The four operands nest as ((hex +
  // octal) + float) + char, with the innermost AddExpression holding the first two.
  const DumpCase cases[] = {
      {"0x1F + 017 + 1e10f + '\\u0041'",
       "AddExpression(AddExpression(AddExpression(HexIntegerLiteral(\"0x1F\"), "
       "OctalIntegerLiteral(\"017\")), FloatingPointLiteral(\"1e10f\")), "
       "CharacterLiteral(\"'\\\\u0041'\"))"},
      {"\"s\"", "StringLiteral(\"\\\"s\\\"\")"},
      {"null", "NullLiteral"},
      {"true", "TrueLiteral"},
  };
  // The frame makes each phrase the initializer of an Object field. The dump starts at the
  // expression below the ExpressionInitializer wrapper.
  EXPECT_DUMPS(cases, "class A { Object x = ", "; }", fieldValue);
}

// Precedence and associativity: `a - b - c` nests to the left, `&&` binds tighter than `||`, and
// relational operators bind tighter than `==`. Conditional expressions nest to the right, and a
// cast is told apart by what is inside its parentheses.
TEST(BuilderTest, Expressions) {
  // In the cast cases, `(A) x` gives an ExpressionCastExpression whose parenthesised part is an
  // expression. `(A[])`, `(A<B>)` and `(A<B>.C[])` each give their own cast node that holds a name
  // or type instead.
  const DumpCase cases[] = {
      {"a - b - c",
       "SubtractExpression(SubtractExpression(NameExpression(SimpleName(\"a\")), "
       "NameExpression(SimpleName(\"b\"))), NameExpression(SimpleName(\"c\")))"},
      {"a && b || c & d | e ^ f",
       "ConditionalOrExpression(ConditionalAndExpression(NameExpression(SimpleName(\"a\")), "
       "NameExpression(SimpleName(\"b\"))), InclusiveOrExpression(AndExpression("
       "NameExpression(SimpleName(\"c\")), NameExpression(SimpleName(\"d\"))), "
       "ExclusiveOrExpression(NameExpression(SimpleName(\"e\")), NameExpression(SimpleName(\"f\")))))"},
      {"a < b == c <= d",
       "EqualExpression(LessExpression(NameExpression(SimpleName(\"a\")), NameExpression("
       "SimpleName(\"b\"))), LessOrEqualExpression(NameExpression(SimpleName(\"c\")), "
       "NameExpression(SimpleName(\"d\"))))"},
      {"a << b >> c >>> d",
       "UnsignedRightShiftExpression(RightShiftExpression(LeftShiftExpression(NameExpression("
       "SimpleName(\"a\")), NameExpression(SimpleName(\"b\"))), NameExpression(SimpleName(\"c\"))), "
       "NameExpression(SimpleName(\"d\")))"},
      // The middle operand is a full expression, the others bare.
      {"a ? b : c ? d : e",
       "ConditionalExpression(NameExpression(SimpleName(\"a\")), ExpressionInitializer("
       "NameExpression(SimpleName(\"b\"))), ConditionalExpression(NameExpression(SimpleName(\"c\")), "
       "ExpressionInitializer(NameExpression(SimpleName(\"d\"))), NameExpression(SimpleName(\"e\"))))"},
      {"-~!+x",
       "UnaryMinusExpression(BitwiseComplementExpression(LogicalComplementExpression("
       "UnaryPlusExpression(NameExpression(SimpleName(\"x\"))))))"},
      {"++x", "PreIncrementExpression(NameExpression(SimpleName(\"x\")))"},
      {"x--", "PostDecrementExpression(NameExpression(SimpleName(\"x\")))"},
      {"(a)", "ParenthesizedExpression('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')')"},
      {"(int[]) x",
       "PrimitiveCastExpression('(', IntType, [Dim('[', ']')], ')', NameExpression(SimpleName(\"x\")))"},
      {"(A) x",
       "ExpressionCastExpression('(', ExpressionInitializer(NameExpression(SimpleName(\"A\"))), ')', "
       "NameExpression(SimpleName(\"x\")))"},
      {"(A[]) x",
       "ArrayCastExpression('(', SimpleName(\"A\"), [Dim('[', ']')], ')', NameExpression(SimpleName(\"x\")))"},
      {"(A<B>) x",
       "GenericCastExpression('(', NameExpression(SimpleName(\"A\")), ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"B\")))), [], ')', NameExpression(SimpleName(\"x\")))"},
      {"(A<B>.C[]) x",
       "QualifiedGenericCastExpression('(', NameExpression(SimpleName(\"A\")), ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"B\")))), NamedType(SimpleName(\"C\")), [Dim('[', ']')], "
       "')', NameExpression(SimpleName(\"x\")))"},
      {"x instanceof A",
       "InstanceofExpression(NameExpression(SimpleName(\"x\")), NamedType(SimpleName(\"A\")))"},
      // A name, field access or array access used as a value is wrapped.
      {"a[1][2]",
       "ArrayAccessExpression(PrimaryArrayAccess(ArrayAccessExpression(NameArrayAccess(SimpleName(\"a\"), "
       "'[', ExpressionInitializer(DecimalIntegerLiteral(\"1\")), ']')), '[', ExpressionInitializer("
       "DecimalIntegerLiteral(\"2\")), ']'))"},
      {"a.b().c",
       "FieldAccessExpression(PrimaryFieldAccess(NameMethodInvocation(QualifiedName(SimpleName(\"a\"), "
       "\"b\"), '(', -, ')'), SimpleName(\"c\")))"},
      {"f(1, 2)",
       "NameMethodInvocation(SimpleName(\"f\"), '(', ArgumentList(SingleArgument(ExpressionInitializer("
       "DecimalIntegerLiteral(\"1\"))), ',', ExpressionInitializer(DecimalIntegerLiteral(\"2\"))), ')')"},
      {"a.<T>f()",
       "GenericNameMethodInvocation(SimpleName(\"a\"), TypeArguments(ReferenceTypeArgument1("
       "ReferenceType1(NamedType(SimpleName(\"T\"))))), SimpleName(\"f\"), '(', -, ')')"},
      {"super.f()", "SuperMethodInvocation(SimpleName(\"f\"), '(', -, ')')"},
      {"A.super.f()", "NameSuperMethodInvocation(SimpleName(\"A\"), SimpleName(\"f\"), '(', -, ')')"},
      {"int.class", "PrimitiveClassLiteral(IntType)"},
      {"A[].class", "NameArrayClassLiteral(SimpleName(\"A\"), [Dim('[', ']')])"},
      {"void.class", "VoidClassExpression"},
      {"A.this", "QualifiedThisExpression(SimpleName(\"A\"))"},
      {"new A() {}", "ClassInstanceCreation(NamedType(SimpleName(\"A\")), '(', -, ')', ClassBody([]))"},
      {"a.new B()",
       "NameQualifiedInstanceCreation(SimpleName(\"a\"), -, SimpleName(\"B\"), -, '(', -, ')', -)"},
      {"new int[3][]",
       "PrimitiveArrayCreation(IntType, [DimExpr('[', ExpressionInitializer(DecimalIntegerLiteral(\"3\")), "
       "']'), DimExpr('[', -, ']')])"},
      {"new int[] {1, 2,}",
       "InitializedPrimitiveArrayCreation(IntType, [DimExpr('[', -, ']')], ArrayInitializerWithComma("
       "VariableInitializerList(SingleVariableInitializer(ExpressionInitializer(DecimalIntegerLiteral(\"1\"))), "
       "',', ExpressionInitializer(DecimalIntegerLiteral(\"2\"))), ','))"},
  };
  // Same frame as the literal test: the phrase becomes a field initializer and fieldValue selects
  // it.
  EXPECT_DUMPS(cases, "class A { Object x = ", "; }", fieldValue);
}

// Statement shapes, including the dangling else. An `else` goes to the nearest `if`, as the second
// case shows: the outer `if` stays an IfThenStatement around an IfThenElseStatement.
TEST(BuilderTest, Statements) {
  // Optional parts dump as `-`. For example, `for (;;)` has all three slots empty, and a `break`
  // without a label keeps `-` for its label.
  const DumpCase cases[] = {
      // The then-branch before an else is a NoShortIf statement.
      {"if (a) b(); else if (c) d(); else e();",
       "[IfThenElseStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')', "
       "NoShortIfStatement(ExpressionStatement(MethodInvocationStatementExpression(NameMethodInvocation("
       "SimpleName(\"b\"), '(', -, ')')), ';')), IfThenElseStatement('(', ExpressionInitializer("
       "NameExpression(SimpleName(\"c\"))), ')', NoShortIfStatement(ExpressionStatement("
       "MethodInvocationStatementExpression(NameMethodInvocation(SimpleName(\"d\"), '(', -, ')')), ';')), "
       "ExpressionStatement(MethodInvocationStatementExpression(NameMethodInvocation(SimpleName(\"e\"), "
       "'(', -, ')')), ';')))]"},
      {"if (a) if (b) c(); else d();",
       "[IfThenStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')', "
       "IfThenElseStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"b\"))), ')', "
       "NoShortIfStatement(ExpressionStatement(MethodInvocationStatementExpression(NameMethodInvocation("
       "SimpleName(\"c\"), '(', -, ')')), ';')), ExpressionStatement(MethodInvocationStatementExpression("
       "NameMethodInvocation(SimpleName(\"d\"), '(', -, ')')), ';')))]"},
      {"while (a) ;",
       "[WhileStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')', "
       "EmptyStatement(';'))]"},
      {"do x++; while (a);",
       "[DoStatement(ExpressionStatement(PostIncrementStatementExpression(PostIncrementExpression("
       "NameExpression(SimpleName(\"x\")))), ';'), '(', ExpressionInitializer(NameExpression("
       "SimpleName(\"a\"))), ')', ';')]"},
      {"for (int i = 0, j; i < n; i++, j--) {}",
       "[ForStatement('(', LocalVariableDeclaration(IntType, VariableDeclaratorList(VariableDeclarator("
       "VariableDeclaratorId(\"i\"), InitializerPart('=', ExpressionInitializer(DecimalIntegerLiteral(\"0\")))), "
       "',', VariableDeclarator(VariableDeclaratorId(\"j\"), -))), ';', ExpressionInitializer(LessExpression("
       "NameExpression(SimpleName(\"i\")), NameExpression(SimpleName(\"n\")))), ';', ForUpdate("
       "StatementExpressionList(PostIncrementStatementExpression(PostIncrementExpression(NameExpression("
       "SimpleName(\"i\")))), ',', PostDecrementStatementExpression(PostDecrementExpression(NameExpression("
       "SimpleName(\"j\")))))), ')', Block(-))]"},
      {"for (;;) ;", "[ForStatement('(', -, ';', -, ';', -, ')', EmptyStatement(';'))]"},
      {"for (String s : l) f(s);",
       "[EnhancedForStatement('(', NamedType(SimpleName(\"String\")), \"s\", ExpressionInitializer("
       "NameExpression(SimpleName(\"l\"))), ')', ExpressionStatement(MethodInvocationStatementExpression("
       "NameMethodInvocation(SimpleName(\"f\"), '(', SingleArgument(ExpressionInitializer(NameExpression("
       "SimpleName(\"s\")))), ')')), ';'))]"},
      {"l: for (;;) break l;",
       "[LabeledStatement(\"l\", ForStatement('(', -, ';', -, ';', -, ')', BreakStatement("
       "SimpleName(\"l\"), ';')))]"},
      {"switch (x) { case 1: case 2: f(); break; default: }",
       "[SwitchStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"x\"))), ')', SwitchBlock(["
       "SwitchBlockStatementGroup(CaseLabel(ConstantExpression(ExpressionInitializer(DecimalIntegerLiteral("
       "\"1\")))), -), SwitchBlockStatementGroup(CaseLabel(ConstantExpression(ExpressionInitializer("
       "DecimalIntegerLiteral(\"2\")))), BlockStatements([ExpressionStatement("
       "MethodInvocationStatementExpression(NameMethodInvocation(SimpleName(\"f\"), '(', -, ')')), ';'), "
       "BreakStatement(-, ';')])), SwitchBlockStatementGroup(DefaultLabel, -)]))]"},
      {"return; return 1; throw e; continue;",
       "[ReturnStatement(-, ';'), ReturnStatement(ExpressionInitializer(DecimalIntegerLiteral(\"1\")), ';'), "
       "ThrowStatement(ExpressionInitializer(NameExpression(SimpleName(\"e\"))), ';'), "
       "ContinueStatement(-, ';')]"},
      {"synchronized (a) {}",
       "[SynchronizedStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')', Block(-))]"},
      {"try {} catch (final E e) {} finally {}",
       "[TryCatchFinallyStatement(Block(-), Catches([CatchClause('(', FormalParameter(1, NamedType("
       "SimpleName(\"E\")), 0, VariableDeclaratorId(\"e\")), ')', Block(-))]), Finally(Block(-)))]"},
      {"try {} finally {}", "[TryFinallyStatement(Block(-), Finally(Block(-)))]"},
      {"assert a; assert a : b;",
       "[AssertStatement(ExpressionInitializer(NameExpression(SimpleName(\"a\"))), -, ';'), "
       "AssertStatement(ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ExpressionInitializer("
       "NameExpression(SimpleName(\"b\"))), ';')]"},
      {"final int x = 1, y[] = {};",
       "[LocalVariableDeclarationStatement(FinalLocalVariableDeclaration(IntType, VariableDeclaratorList("
       "VariableDeclarator(VariableDeclaratorId(\"x\"), InitializerPart('=', ExpressionInitializer("
       "DecimalIntegerLiteral(\"1\")))), ',', VariableDeclarator(ArrayVariableDeclaratorId("
       "VariableDeclaratorId(\"y\"), Dim('[', ']')), InitializerPart('=', EmptyArrayInitializer)))), ';')]"},
      {"class L {} enum E { A, B }",
       "[LocalTypeDeclarationStatement(ClassDeclaration(-, \"L\", -, -, -, ClassBody([]))), "
       "LocalTypeDeclarationStatement(EnumDeclaration(-, \"E\", -, EnumBody(EnumConstantList(EnumConstant("
       "[], \"A\", -, -), ',', EnumConstant([], \"B\", -, -)), -, -)))]"},
      {"; { }", "[EmptyStatement(';'), Block(-)]"},
      {"x = 1; x += 2; x >>>= 3; new A();",
       "[ExpressionStatement(AssignmentStatementExpression(Assignment(SimpleName(\"x\"), AssignOperator('='), "
       "DecimalIntegerLiteral(\"1\"))), ';'), ExpressionStatement(AssignmentStatementExpression(Assignment("
       "SimpleName(\"x\"), AddAssignOperator, DecimalIntegerLiteral(\"2\"))), ';'), ExpressionStatement("
       "AssignmentStatementExpression(Assignment(SimpleName(\"x\"), UnsignedRightShiftAssignOperator, "
       "DecimalIntegerLiteral(\"3\"))), ';'), ExpressionStatement(InstanceCreationStatementExpression("
       "ClassInstanceCreation(NamedType(SimpleName(\"A\")), '(', -, ')', -)), ';')]"},
  };
  // The frame puts each phrase inside the body of method `f`, so any sequence of statements or
  // local declarations can be a case.
  EXPECT_DUMPS(cases, "class A { void f() { ", " } }", statements);
}

// Whole files, parsed at the default level. The cases cover the three unit forms: plain, with a
// package declaration, and with imports only.
TEST(BuilderTest, CompilationUnitsAndDeclarations) {
  // Every unit ends with an EndOfUnit node carrying this fixed text. The text is read past the end
  // of the input, as the offset check in the replay test shows.
  const char* const kEnd = "EndOfUnit(\"\\x0d\\x0a@@@@@@\\x0d\\x0a\")";
  const std::string end = kEnd;
  // The expected texts concatenate `end` at run time, so the table holds std::string pairs: the
  // input first, then the expected dump. The empty input still yields a CompilationUnit with an
  // empty type list and the end node.
  const std::string cases[][2] = {
      {"", "CompilationUnit([], " + end + ")"},
      {"package a.b; import static x.Y.*; import z.W; ;",
       "CompilationUnitWithPackage(PackageDeclaration(-, QualifiedName(SimpleName(\"a\"), \"b\"), ';'), "
       "[OnDemandImport(1, QualifiedName(SimpleName(\"x\"), \"Y\"), ';'), SingleTypeImport(0, QualifiedName("
       "SimpleName(\"z\"), \"W\"), ';')], [EmptyTypeDeclaration(';')], " + end + ")"},
      {"import a; import b;",
       "CompilationUnitWithImports([SingleTypeImport(0, SimpleName(\"a\"), ';'), SingleTypeImport(0, "
       "SimpleName(\"b\"), ';')], [], " + end + ")"},
      {"@A(x = 1, y = {}) @B @C(@D) package p;",
       "CompilationUnitWithPackage(PackageDeclaration(ModifierList(ModifierList(NormalAnnotation(SimpleName("
       "\"A\"), '(', MemberValuePairList(MemberValuePair(SimpleName(\"x\"), '=', LiteralMemberValue("
       "DecimalIntegerLiteral(\"1\"))), ',', MemberValuePair(SimpleName(\"y\"), '=', EmptyMemberValueArray("
       "-))), ')'), MarkerAnnotation(SimpleName(\"B\"))), SingleElementAnnotation(SimpleName(\"C\"), '(', "
       "AnnotationMemberValue(MarkerAnnotation(SimpleName(\"D\"))), ')')), SimpleName(\"p\"), ';'), [], [], " +
           end + ")"},
      // <T extends A & B, U>: productions 68, 74, 75, 80, 86 and 78.
      {"public abstract class A<T extends B & C, U> extends D<T> implements E, F { }",
       "CompilationUnit([ClassDeclaration(ModifierList(PublicModifier, AbstractModifier), \"A\", "
       "TypeParameters(TypeParameterList1(TypeParameter(TypeVariable(\"T\"), TypeBound(NamedType(SimpleName("
       "\"B\")), AdditionalBound(NamedType(SimpleName(\"C\"))))), ',', TypeParameter1(TypeVariable(\"U\")))), "
       "Superclass(ParameterizedType(NamedType(SimpleName(\"D\")), ReferenceTypeArgument1(ReferenceType1("
       "NamedType(SimpleName(\"T\")))))), InterfaceTypeList(InterfaceType(NamedType(SimpleName(\"E\"))), ',', "
       "NamedType(SimpleName(\"F\"))), ClassBody([]))], " + end + ")"},
      {"class A<T extends B<T>> {}",
       "CompilationUnit([ClassDeclaration(-, \"A\", TypeParameters(BoundedTypeParameter1(TypeVariable(\"T\"), "
       "TypeBound1(ParameterizedReferenceType1(NamedType(SimpleName(\"B\")), ReferenceTypeArgument2("
       "ReferenceType2(NamedType(SimpleName(\"T\")))))))), -, -, ClassBody([]))], " + end + ")"},
      {"class A<T extends B & C & D> {}",
       "CompilationUnit([ClassDeclaration(-, \"A\", TypeParameters(BoundedTypeParameter1(TypeVariable(\"T\"), "
       "MultipleTypeBound1(NamedType(SimpleName(\"B\")), AdditionalBoundList1(AdditionalBound(NamedType("
       "SimpleName(\"C\"))), AdditionalBound1(ReferenceType1(NamedType(SimpleName(\"D\")))))))), -, -, "
       "ClassBody([]))], " + end + ")"},
      {"interface I<T> extends J, K { int X = 1; <U> U f(T t) throws E; @interface N { int v() default 3; "
       "String[] w(); } }",
       "CompilationUnit([InterfaceDeclaration(-, \"I\", TypeParameters(TypeParameter1(TypeVariable(\"T\"))), "
       "InterfaceTypeList(InterfaceType(NamedType(SimpleName(\"J\"))), ',', NamedType(SimpleName(\"K\"))), "
       "InterfaceBody([ConstantDeclaration(FieldDeclaration(-, IntType, VariableDeclarator(VariableDeclaratorId("
       "\"X\"), InitializerPart('=', ExpressionInitializer(DecimalIntegerLiteral(\"1\")))), ';')), "
       "AbstractMethodDeclaration(GenericMethodHeader(-, TypeParameters(TypeParameter1(TypeVariable(\"U\"))), "
       "NamedType(SimpleName(\"U\")), MethodDeclarator(\"f\", '(', FormalParameter(0, NamedType(SimpleName("
       "\"T\")), 0, VariableDeclaratorId(\"t\")), ')'), InterfaceType(NamedType(SimpleName(\"E\")))), ';'), "
       "InterfaceMemberType(AnnotationTypeDeclaration(\"N\", AnnotationTypeBody([AnnotationTypeElement(-, "
       "IntType, \"v\", '(', ')', DefaultValue(LiteralMemberValue(DecimalIntegerLiteral(\"3\"))), ';'), "
       "AnnotationTypeElement(-, NamedArrayType(SimpleName(\"String\"), [Dim('[', ']')]), \"w\", '(', ')', -, "
       "';')])))]))], " + end + ")"},
      {"@interface A { } public @interface B { int C = 1; class D {} }",
       "CompilationUnit([AnnotationTypeDeclaration(\"A\", AnnotationTypeBody([])), "
       "ModifiedAnnotationTypeDeclaration(PublicModifier, \"B\", AnnotationTypeBody([AnnotationConstant("
       "ConstantDeclaration(FieldDeclaration(-, IntType, VariableDeclarator(VariableDeclaratorId(\"C\"), "
       "InitializerPart('=', ExpressionInitializer(DecimalIntegerLiteral(\"1\")))), ';'))), "
       "AnnotationMemberType(ClassDeclaration(-, \"D\", -, -, -, ClassBody([])))]))], " + end + ")"},
      {"enum E implements I { @X A(1) { void f() {} }, B, ; int x; E(int i) { this(i, 2); } }",
       "CompilationUnit([EnumDeclaration(-, \"E\", InterfaceType(NamedType(SimpleName(\"I\"))), EnumBody("
       "EnumConstantList(EnumConstant([MarkerAnnotation(SimpleName(\"X\"))], \"A\", Arguments('(', "
       "SingleArgument(ExpressionInitializer(DecimalIntegerLiteral(\"1\"))), ')'), ClassBody([MethodDeclaration("
       "VoidMethodHeader(-, -, MethodDeclarator(\"f\", '(', -, ')'), -), BlockMethodBody(Block(-)))])), ',', "
       "EnumConstant([], \"B\", -, -)), ',', EnumBodyDeclarations(';', [FieldDeclaration(-, IntType, "
       "VariableDeclarator(VariableDeclaratorId(\"x\"), -), ';'), ConstructorDeclaration(-, "
       "ConstructorDeclarator(SimpleName(\"E\"), '(', FormalParameter(0, IntType, 0, VariableDeclaratorId("
       "\"i\")), ')'), -, ConstructorBodyWithInvocation(ThisInvocation('(', ArgumentList(SingleArgument("
       "ExpressionInitializer(NameExpression(SimpleName(\"i\")))), ',', ExpressionInitializer("
       "DecimalIntegerLiteral(\"2\"))), ')', ';'), -))])))], " + end + ")"},
      {"enum E { , }", "CompilationUnit([EnumDeclaration(-, \"E\", -, EnumBodyNoConstants(',', -))], " + end + ")"},
      {"class A { void f(int[] a[]) {} int g()[] { return null; } }",
       "CompilationUnit([ClassDeclaration(-, \"A\", -, -, -, ClassBody([MethodDeclaration(VoidMethodHeader(-, "
       "-, MethodDeclarator(\"f\", '(', FormalParameter(0, PrimitiveArrayType(IntType, [Dim('[', ']')]), 0, "
       "ArrayVariableDeclaratorId(VariableDeclaratorId(\"a\"), Dim('[', ']'))), ')'), -), BlockMethodBody("
       "Block(-))), MethodDeclaration(MethodHeader(-, IntType, ArrayMethodDeclarator(MethodDeclarator(\"g\", "
       "'(', -, ')'), Dim('[', ']')), -), BlockMethodBody(Block(BlockStatements([ReturnStatement("
       "ExpressionInitializer(NullLiteral), ';')]))))]))], " + end + ")"},
      {"class A { A() { a.super(1); } static {} {} native void f(final int... a); }",
       "CompilationUnit([ClassDeclaration(-, \"A\", -, -, -, ClassBody([ConstructorDeclaration(-, "
       "ConstructorDeclarator(SimpleName(\"A\"), '(', -, ')'), -, ConstructorBodyWithInvocation("
       "NameSuperInvocation(SimpleName(\"a\"), '(', SingleArgument(ExpressionInitializer(DecimalIntegerLiteral("
       "\"1\"))), ')', ';'), -)), StaticInitializer(Block(-)), InstanceInitializer(Block(-)), MethodDeclaration("
       "VoidMethodHeader(NativeModifier, -, MethodDeclarator(\"f\", '(', FormalParameter(1, IntType, 1, "
       "VariableDeclaratorId(\"a\")), ')'), -), EmptyMethodBody(';'))]))], " + end + ")"},
      {"class A { @Z({@Y, 1, A.class, int[].class, B.c}) int x; }",
       "CompilationUnit([ClassDeclaration(-, \"A\", -, -, -, ClassBody([FieldDeclaration(SingleElementAnnotation("
       "SimpleName(\"Z\"), '(', MemberValueArray(MemberValueList(MemberValueList(MemberValueList("
       "MemberValueList(AnnotationMemberValue(MarkerAnnotation(SimpleName(\"Y\"))), ',', LiteralMemberValue("
       "DecimalIntegerLiteral(\"1\"))), ',', ClassLiteralMemberValue(NameClassLiteral(SimpleName(\"A\")))), ',', "
       "ClassLiteralMemberValue(PrimitiveArrayClassLiteral(IntType, [Dim('[', ']')]))), ',', NameMemberValue("
       "NameExpression(QualifiedName(SimpleName(\"B\"), \"c\")))), -), ')'), IntType, VariableDeclarator("
       "VariableDeclaratorId(\"x\"), -), ';')]))], " + end + ")"},
  };
  // Unlike expectDumps there is no frame: the first string is the entire file, and buildJava uses
  // its default level.
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    tree::PrintJob* job = buildJava(c[0]);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(unit(job), c[1]);
  }
}

// Each lower level lacks a keyword, and the scanner then yields it as an ordinary identifier.
// Programs using it as a name must build, and programs using it as a keyword must fail.
TEST(BuilderTest, LowerLevelsTakeTheMissingKeywordsAsIdentifiers) {
  // Level 1: `enum` is a name, `assert` still a statement.
  const DumpCase noEnum[] = {
      {"int enum = 1; enum++;",
       "[LocalVariableDeclarationStatement(LocalVariableDeclaration(IntType, VariableDeclarator("
       "VariableDeclaratorId(\"enum\"), InitializerPart('=', ExpressionInitializer(DecimalIntegerLiteral("
       "\"1\"))))), ';'), ExpressionStatement(PostIncrementStatementExpression(PostIncrementExpression("
       "NameExpression(SimpleName(\"enum\")))), ';')]"},
      {"assert a : b;",
       "[AssertStatement(ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ExpressionInitializer("
       "NameExpression(SimpleName(\"b\"))), ';')]"},
      {"x >>>= new A() {}.y;",
       "[ExpressionStatement(AssignmentStatementExpression(Assignment(SimpleName(\"x\"), "
       "UnsignedRightShiftAssignOperator, FieldAccessExpression(PrimaryFieldAccess(ClassInstanceCreation("
       "NamedType(SimpleName(\"A\")), '(', -, ')', ClassBody([])), SimpleName(\"y\"))))), ';')]"},
  };
  // At kLevelNoEnum, `enum` can be a variable that is declared and incremented. `assert` with a
  // message and `>>>=` still parse as at the default level.
  EXPECT_DUMPS(noEnum, "class A { void f() { ", " } }", statements, scanner::kLevelNoEnum);
  // Level 0: `assert` and `enum` are names.
  const DumpCase noAssert[] = {
      {"assert(x); enum.f();",
       "[ExpressionStatement(MethodInvocationStatementExpression(NameMethodInvocation(SimpleName(\"assert\"), "
       "'(', SingleArgument(ExpressionInitializer(NameExpression(SimpleName(\"x\")))), ')')), ';'), "
       "ExpressionStatement(MethodInvocationStatementExpression(NameMethodInvocation(QualifiedName(SimpleName("
       "\"enum\"), \"f\"), '(', -, ')')), ';')]"},
      {"for (T assert : enum) ;",
       "[EnhancedForStatement('(', NamedType(SimpleName(\"T\")), \"assert\", ExpressionInitializer("
       "NameExpression(SimpleName(\"enum\"))), ')', EmptyStatement(';'))]"},
  };
  // At kLevelNoAssert, `assert(x)` is a method call and `assert` can name a loop variable. `enum`
  // is also a plain name here.
  EXPECT_DUMPS(noAssert, "class A { void f() { ", " } }", statements, scanner::kLevelNoAssert);

  // The same enum declaration builds at the default level but returns nullptr where `enum` is only
  // a name. An assert statement likewise fails at the level without `assert`.
  EXPECT_NE(buildJava("enum E { A }", scanner::kLevelDefault), nullptr);
  EXPECT_EQ(buildJava("enum E { A }", scanner::kLevelNoEnum), nullptr);
  EXPECT_EQ(buildJava("class A { void f() { assert a : b; } }", scanner::kLevelNoAssert), nullptr);
}

// ---------------------------------------------------------------------------
// Locations

// Every node of a tree with its parent, in pre-order.
void collectNodes(tree::Node* node, tree::Node* parent,
                  std::vector<std::pair<tree::Node*, tree::Node*>>& out) {
  // A null child field is simply skipped, so optional children need no special case. The walk
  // reads the node-kind table instead of knowing node types, so every node and list field of any
  // kind is visited.
  if (node == nullptr) return;
  // Pre-order: a node is recorded before its children, together with the parent it was reached
  // from. The root is paired with nullptr.
  out.emplace_back(node, parent);
  const tree::NodeKindInfo& info = tree::nodeKindInfo(node->kind);
  for (int i = 0; i < info.fieldCount; ++i) {
    tree::FieldValue v = tree::nodeField(node, i);
    // A field is either a single node or a linked list walked through `tail`. Fields of other
    // kinds, such as texts and token marks, hold no nodes and are passed over.
    if (info.fields[i].kind == tree::FieldKind::Node) collectNodes(v.node, node, out);
    if (info.fields[i].kind == tree::FieldKind::List) {
      for (tree::NodeList c = v.list; c != nullptr; c = c->tail) collectNodes(c->head, node, out);
    }
  }
}

// The registry must hold one location per tree node plus one for the print job. The job's location
// comes first at offset 1, and offsets never decrease along the registry.
TEST(BuilderTest, EveryNodeIsRegisteredOnceOutermostFirstAndThePrintJobHeadsTheList) {
  const char* java =
      "@Ann(@B) class C extends D<E> { int x; Map<K, List<V>> m = f(a.b.c, new int[] {1}); }";
  tree::PrintJob* job = buildJava(java);
  ASSERT_NE(job, nullptr);
  std::vector<tree::SourceLocation*> registry = registeredLocations();
  std::vector<std::pair<tree::Node*, tree::Node*>> nodes;
  collectNodes(job->unit, nullptr, nodes);

  // The +1 is the print job's own location, which heads the list. If any node were registered
  // twice or not at all, the counts would differ here.
  ASSERT_EQ(registry.size(), nodes.size() + 1);
  EXPECT_EQ(registry.front(), job->location);
  EXPECT_EQ(job->location->loc, 1);
  std::map<tree::SourceLocation*, std::size_t> index;
  // Builds a reverse map from location to position in the registry. The loop also checks that
  // consecutive entries never go backwards in the source.
  for (std::size_t i = 0; i < registry.size(); ++i) {
    index[registry[i]] = i;
    if (i > 0) {
      EXPECT_LE(registry[i - 1]->loc, registry[i]->loc);
    }
  }
  // A node's location is registered after those of the nodes inside it, so
  // of several nodes that begin at one token the outermost comes first.
  for (auto [node, parent] : nodes) {
    ASSERT_EQ(index.count(node->location), 1u) << tree::dumpNode(node);
    for (tree::Node* p = parent; p != nullptr;) {
      if (p->location->loc == node->location->loc) {
        EXPECT_LT(index[p->location], index[node->location]) << tree::dumpNode(node);
      }
      // The parent of `p` is found by searching the collected pairs. This always succeeds, since
      // every ancestor came from the same walk. The root's recorded parent is nullptr, which ends
      // the climb.
      auto up = std::find_if(nodes.begin(), nodes.end(), [&](auto& e) { return e.first == p; });
      p = up->second;
    }
  }
}

// Node offsets are 1-based source columns, as the ruler shows. Superclass begins at `B` (17), not
// at `extends` (9), and ClassBody at `{` (19). EndOfUnit sits at 31, one past the 30-character
// input.
TEST(BuilderTest, ANodeStartsAtItsFirstPresentTokenAndKeywordsOfChainsBelongToNoNode) {
  //                       1         2         3
  //              1234567890123456789012345678901
  tree::PrintJob* job = buildJava("class C extends B {   int x; }");
  ASSERT_NE(job, nullptr);
  // kDumpLocations appends `@offset` to each node, and to punctuation marks such as `';'@28`.
  // Absent children still print as `-` with no offset.
  EXPECT_EQ(std::string(tree::dumpNode(job->unit, tree::kDumpLocations)),
            "CompilationUnit@1([ClassDeclaration@1(-, \"C\", -, Superclass@17(NamedType@17(SimpleName@17("
            "\"B\"))), -, ClassBody@19([FieldDeclaration@23(-, IntType@23, VariableDeclarator@27("
            "VariableDeclaratorId@27(\"x\"), -), ';'@28)]))], EndOfUnit@31(\"\\x0d\\x0a@@@@@@\\x0d\\x0a\"))");
}

// With no tokens at all, exactly three locations are registered, in this order: the job, the unit
// and its end marker. All three sit at offset 1, the first position.
TEST(BuilderTest, AnEmptyUnitRegistersJobUnitAndMarkerAtTheMarker) {
  tree::PrintJob* job = buildJava("");
  ASSERT_NE(job, nullptr);
  auto* unit = tree::as<tree::CompilationUnit>(job->unit);
  std::vector<tree::SourceLocation*> expected = {job->location, unit->location, unit->end->location};
  EXPECT_EQ(registeredLocations(), expected);
  for (tree::SourceLocation* l : expected) EXPECT_EQ(l->loc, 1);
}

// Layout before the first token belongs to the print job's location, not to the first class. The
// comment and each of the two following newlines come out as separate records.
TEST(BuilderTest, LayoutBeforeTheFirstTokenBelongsToThePrintJob) {
  tree::PrintJob* job = buildJava("// head\n\nclass A {}");
  ASSERT_NE(job, nullptr);
  // Comments are attached to locations only by this call, so commentsBefore must run after it.
  tree::attachComments();
  std::string pieces;
  for (const tree::CommentRecord& c : tree::commentsBefore(job->location)) {
    // The `|` separator makes the record boundaries visible. The comment text ends before its
    // newline, and each newline is its own record, giving "// head|\n|\n|".
    pieces += std::string(c.text, c.length) + "|";
  }
  EXPECT_EQ(pieces, "// head|\n|\n|");
  auto* cls = tree::as<tree::ClassDeclaration>(testing::typesOf(job->unit)->head);
  EXPECT_TRUE(tree::commentsBefore(cls->location).empty());
}

// Drives the pipeline by hand, step by step: reset the runtime, locations and comment queue; open
// the text; parse; build the root attribute; check success; then build the job. buildJava does
// these steps for the other tests.
TEST(BuilderTest, ReplayEndsOnTheEndOfFileRecordAndForcingIsDoneOnce) {
  scanner::initScannerRuntime();
  tree::releaseLocations();
  tree::resetCommentQueue();
  std::string java = "class A { int x; }\n";
  openJavaText(java.data(), static_cast<int>(java.size()), base::internString("T.java"));
  initAndParse(scanner::kLevelDefault);
  RootAttribute* root = buildRootAttribute(scanner::kLevelDefault);
  // The input here is 19 characters long, so after parsing the scanner stands at 19 plus
  // kEndOfUnitTextLength. It has also read the end-of-unit text that follows the input.
  int chain = static_cast<int>(java.size()) + scanner::kEndOfUnitTextLength;
  EXPECT_EQ(scanner::currentOffset, chain);
  // Parsing and building the root attribute register no location. Nodes and their locations appear
  // only when buildPrintJob runs the replay.
  EXPECT_EQ(tree::firstLocation(), nullptr);  // nothing built yet
  // The parse records are used up: forgotten, so they do not outlive the replay.
  EXPECT_EQ(parser::firstTokenRecord(), nullptr);
  EXPECT_EQ(parser::firstProductionNode(), nullptr);
  // Success is checked before building, as the failing-file test requires. A failed parse must
  // never reach buildPrintJob.
  ASSERT_TRUE(parseSucceeded());
  tree::PrintJob* job = buildPrintJob(root);
  // inputLength counts the Java text alone, 19 here, without the end-of-unit text. The scanner
  // offset is left where parsing put it.
  EXPECT_EQ(job->inputLength, static_cast<std::int64_t>(java.size()));
  EXPECT_EQ(scanner::currentOffset, chain);
  std::size_t registered = registeredLocations().size();
  // A second call on the same root returns the same job and registers no more locations, so the
  // tree is built only on the first call.
  EXPECT_EQ(buildPrintJob(root), job);
  EXPECT_EQ(registeredLocations().size(), registered);
}

// Enough tokens, productions and steps that every record array grows several
// times while earlier entries are linked to by index.
TEST(BuilderTest, LargeFilesReplayWhileTheRecordArraysGrow) {
  std::string java = "class A {\n";
  // Line i reads, for i = 12, "  int f12 = a[12] + (b * c);". Each line adds tokens, productions
  // and steps for an array access, a parenthesised product and a sum.
  for (int i = 0; i < 4000; ++i) java += "  int f" + std::to_string(i) + " = a[" + std::to_string(i) + "] + (b * c);\n";
  java += "}\n";
  // The second round builds the same text again into arrays already grown by the first. This
  // checks that reused arrays give the same tree.
  for (int round = 0; round < 2; ++round) {
    tree::PrintJob* job = buildJava(java);
    ASSERT_NE(job, nullptr);
    auto* cls = tree::as<tree::ClassDeclaration>(testing::typesOf(job->unit)->head);
    std::vector<tree::Node*> members;
    for (tree::NodeList m = tree::as<tree::ClassBody>(cls->body)->declarations; m != nullptr; m = m->tail) {
      members.push_back(m->head);
    }
    ASSERT_EQ(members.size(), 4000u);
    // Spot checks the first, one middle and the last field, each against its own index in the name
    // and the subscript. A record linked to the wrong index would show as a wrong number.
    for (int i : {0, 1234, 3999}) {
      auto* field = tree::as<tree::FieldDeclaration>(members[static_cast<std::size_t>(i)]);
      std::string n = std::to_string(i);
      EXPECT_EQ(std::string(tree::dumpNode(field->declarators)),
                "VariableDeclarator(VariableDeclaratorId(\"f" + n +
                    "\"), InitializerPart('=', ExpressionInitializer(AddExpression(ArrayAccessExpression("
                    "NameArrayAccess(SimpleName(\"a\"), '[', ExpressionInitializer(DecimalIntegerLiteral(\"" + n +
                    "\")), ']')), ParenthesizedExpression('(', ExpressionInitializer(MultiplyExpression("
                    "NameExpression(SimpleName(\"b\")), NameExpression(SimpleName(\"c\")))), ')')))))");
    }
  }
}

TEST(BuilderTest, TokenTextsKeepNulBytes) {
  // The length 29 is given explicitly because the text contains a NUL byte. Building the
  // std::string from the bare pointer would stop at the NUL, after "class A { String s = \"a".
  tree::PrintJob* job = buildJava(std::string("class A { String s = \"a\0b\"; }", 29));
  ASSERT_NE(job, nullptr);
  auto* field = tree::as<tree::FieldDeclaration>(firstMember(job));
  auto* declarator = tree::as<tree::VariableDeclarator>(field->declarators);
  auto* value = tree::as<tree::InitializerPart>(declarator->initializer)->value;
  auto* literal = tree::as<tree::StringLiteral>(tree::as<tree::ExpressionInitializer>(value)->expression);
  // The literal keeps all 5 bytes, quote, a, NUL, b, quote. A length-based comparison is needed,
  // since a C-string comparison would stop at the NUL.
  EXPECT_EQ(std::string(literal->text.chars, literal->text.length), std::string("\"a\0b\"", 5));
}

// Two ways a file can fail. In both, no location is registered.
TEST(BuilderTest, AFileThatFailsBuildsNothing) {
  // A syntax error: no replay at all.
  EXPECT_EQ(buildJava("class A { int x }"), nullptr);
  // The missing `;` after `x` is a syntax error. buildJava returns nullptr and the location
  // registry stays empty.
  EXPECT_EQ(tree::firstLocation(), nullptr);
  // A token reported missing and taken as inserted (the `while` of a do
  // statement) leaves the syntax-error flag clear: the replay runs, but the
  // success test fails and nothing is evaluated.
  scanner::initScannerRuntime();
  tree::releaseLocations();
  // The `do` statement lacks its `while`, and `(a);` then reads as the condition with the keyword
  // taken as inserted.
  std::string java = "class A { void f() { do x(); (a); } }";
  openJavaText(java.data(), static_cast<int>(java.size()), base::internString("T.java"));
  initAndParse(scanner::kLevelDefault);
  ASSERT_EQ(scanner::syntaxErrorFlag, 0);
  // The root attribute is still built, but parseSucceeded is false. Following the order in the
  // replay test, buildPrintJob is not called, so no location exists afterwards.
  ASSERT_NE(buildRootAttribute(scanner::kLevelDefault), nullptr);
  EXPECT_FALSE(parseSucceeded());
  EXPECT_EQ(tree::firstLocation(), nullptr);
}

// The parser's corpus makes every production of each level at least once:
// built, its trees hold every node kind that the level's actions name, and
// every node has its one location.
TEST(BuilderTest, TheCorpusBuildsEveryNodeKindOfEveryLevel) {
  // Each level is paired with the name of its own corpus folder. The shared "common" folder is
  // built at every level too.
  const std::pair<int, const char*> levels[] = {
      {scanner::kLevelDefault, "default"}, {scanner::kLevelNoEnum, "noenum"},
      {scanner::kLevelNoAssert, "noassert"}};
  for (auto [level, own] : levels) {
    SCOPED_TRACE(own);
    std::set<tree::NodeKind> named;
    // Collects the node kinds named by this level's productions. Only productions of form kNode
    // name a kind. Entry 0 is skipped because the loop starts at 1.
    const LevelActions& actions = levelActions(level);
    for (int p = 1; p < actions.productionCount; ++p) {
      if (actions.productions[p].form == kNode) named.insert(actions.productions[p].kind);
    }
    std::set<tree::NodeKind> built;
    for (const char* folder : {"common", own}) {
      for (const std::string& path : testing::javaFilesIn(std::string(QUIRMA_CORPUS_DIR) + "/" + folder)) {
        SCOPED_TRACE(path);
        // A corpus file that fails to build stops this level's check, since the kind sets would
        // then be incomplete.
        tree::PrintJob* job = buildJava(testing::readWholeFile(path), level);
        ASSERT_NE(job, nullptr);
        std::vector<std::pair<tree::Node*, tree::Node*>> nodes;
        collectNodes(job->unit, nullptr, nodes);
        // Per file, the registry holds one location for each node plus the job's. buildJava starts
        // each file from an empty registry, so the count covers this file alone.
        EXPECT_EQ(registeredLocations().size(), nodes.size() + 1);
        for (auto& entry : nodes) built.insert(entry.first->kind);
      }
    }
    // Set equality checks both directions. Every named kind must appear somewhere in the corpus,
    // and the trees must hold no kind the level's actions do not name.
    EXPECT_EQ(built, named);
  }
}

// Long lists and deep nesting are bounded by memory, not by the stack.
TEST(BuilderTest, LongListsAndDeepNesting) {
  // Sizes well beyond what a recursive build could take on a normal stack: 100000 statements in
  // one list and an expression inside 50000 parentheses.
  constexpr int kStatements = 100000;
  constexpr int kDepth = 50000;
  std::string java = "class A { void f() { ";
  for (int i = 0; i < kStatements; ++i) java += "x++; ";
  java += "y = ";
  // For a depth of 3 this gives "y = (((1)))". Here each side has 50000 parentheses.
  java += std::string(kDepth, '(') + "1" + std::string(kDepth, ')');
  java += "; } }";
  tree::PrintJob* job = buildJava(java);
  ASSERT_NE(job, nullptr);
  tree::NodeList list = methodStatements(job);
  // One more than kStatements, for the final assignment statement.
  EXPECT_EQ(base::listLength(list), kStatements + 1);
  tree::NodeList last = list;
  while (last->tail != nullptr) last = last->tail;
  auto* statement = tree::as<tree::ExpressionStatement>(last->head);
  auto* assignment = tree::as<tree::Assignment>(
      tree::as<tree::AssignmentStatementExpression>(statement->expression)->expression);
  int depth = 0;
  tree::Node* e = assignment->value;
  // Each ParenthesizedExpression holds its content through an ExpressionInitializer. The loop
  // unwraps both and counts the levels until it reaches the literal.
  while (e->kind == tree::NodeKind::ParenthesizedExpression) {
    ++depth;
    e = tree::as<tree::ExpressionInitializer>(tree::as<tree::ParenthesizedExpression>(e)->inner)->expression;
  }
  EXPECT_EQ(depth, kDepth);
}

// The builder keeps its arrays from file to file; what they held must not
// keep an earlier tree alive once the next file is built. Nested
// expressions make the value stack deep, so that it shrinks a long way.
int reclaimedNodes = 0;
void countReclaimed(void*, void*) { ++reclaimedNodes; }

// Registers every node under `node` for counting when reclaimed; their number.
int watchNodes(tree::Node* node) {
  // Mirrors collectNodes, but instead of recording each node it registers a finalizer. It returns
  // the count of nodes visited: 1 for the node plus the counts of its node and list children.
  if (node == nullptr) return 0;
  // The no-order variant lets each node be finalized even when other watched nodes point to it.
  // Without it, a chain of finalizable nodes could not all be reclaimed in one collection.
  GC_register_finalizer_no_order(node, countReclaimed, nullptr, nullptr, nullptr);
  int watched = 1;
  const tree::NodeKindInfo& info = tree::nodeKindInfo(node->kind);
  for (int i = 0; i < info.fieldCount; ++i) {
    tree::FieldValue field = tree::nodeField(node, i);
    if (info.fields[i].kind == tree::FieldKind::Node) watched += watchNodes(field.node);
    if (info.fields[i].kind != tree::FieldKind::List) continue;
    for (tree::NodeList p = field.list; p != nullptr; p = p->tail) watched += watchNodes(p->head);
  }
  return watched;
}

// Kept out of line so that `job` and the text live only in this frame, which is gone when the test
// goes on.
[[gnu::noinline]] int buildWatchedFile() {
  // Twenty nested parentheses around a call g(0, a[1], ..., a[299]) with 300 arguments. The
  // nesting makes the value stack deep, and the arguments make the tree large.
  std::string java = "class A { void f() { x = " + std::string(20, '(') + "g(0";
  for (int i = 1; i < 300; ++i) java += ", a[" + std::to_string(i) + "]";
  java += ")" + std::string(20, ')') + "; } }";
  tree::PrintJob* job = buildJava(java);
  // A failed build returns 0, which the caller's ASSERT_GT rejects.
  return job == nullptr ? 0 : watchNodes(job->unit);
}

// Overwrites the stack below the caller, where the building of the earlier
// file may have left a stray pointer to its tree: the test is about what the
// builder keeps, not about the conservative scan of dead stack slots.
[[gnu::noinline]] void scrubStack() {
  // 64 KiB of zeros overwrite the stack slots below the caller. `volatile` keeps the stores from
  // being dropped as dead writes.
  volatile char junk[1 << 16];
  for (std::size_t i = 0; i < sizeof(junk); ++i) junk[i] = 0;
}

TEST(BuilderTest, TheNextFileLeavesNothingOfAnEarlierTreeReachable) {
  reclaimedNodes = 0;
  int watched = buildWatchedFile();
  // More than 1000 watched nodes, so the 90 percent threshold below allows only a small number of
  // stray survivors.
  ASSERT_GT(watched, 1000);
  // Building a second file makes the builder reuse its arrays. After that, they must no longer
  // refer to the first tree.
  ASSERT_NE(buildJava("class B { }"), nullptr);
  scrubStack();
  base::forceCollection();
  // The collection only queues the finalizers. This call runs them, so reclaimedNodes is up to
  // date before the check.
  GC_invoke_finalizers();
  // Conservative scanning may keep a stray node; nearly all are gone.
  EXPECT_GE(reclaimedNodes, watched * 9 / 10) << watched;
}

// A file that parses but is nested too deeply for the stack it is printed on
// is refused by the printer; the driver then reports it as not beautified.
std::string deepFile;
// -1 is not a result the driver is expected to give, so an unchanged value shows the function
// never ran.
int deepFileResult = -1;

void printDeepFileOnASmallStack() {
  openJavaText(deepFile.data(), static_cast<int>(deepFile.size()), base::internString("Deep.java"));
  // Parses and prints in one step. The returned value is what the driver reports for the file.
  deepFileResult = parseAndPrintFileOfLevel(scanner::kLevelDefault);
}

// The file parses, but its 20000 nested parentheses are too deep for the printer. The driver must
// write nothing and report the file as not beautified.
TEST(BuilderTest, AFileTooDeepToPrintIsNotBeautified) {
  scanner::initScannerRuntime();
  tree::releaseLocations();
  base::setOutputToStdout();
  // Sets the input name that appears in the driver's messages for this file.
  base::setCurrentInput(base::internString("Deep.java"), nullptr);
  deepFile = "class A { int y = " + std::string(20000, '(') + "1" + std::string(20000, ')') + "; }";
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // 8 << 20 is 8388608 bytes, an 8 MiB stack. The call must succeed, whatever the printer decides
  // about the file.
  ASSERT_TRUE(base::runOnLargeStack(std::size_t{8} << 20, printDeepFileOnASmallStack));
  std::string written = ::testing::internal::GetCapturedStdout();
  std::string messages = ::testing::internal::GetCapturedStderr();
  // 0 is the not-beautified result described above.
  EXPECT_EQ(deepFileResult, 0);
  // Nothing is written to stdout for the refused file.
  EXPECT_EQ(written, "");
  // The refusal is reported on stderr. The whole stream is printed with any failure, to show what
  // was reported instead.
  EXPECT_NE(messages.find("too deeply nested to print"), std::string::npos) << messages;
}

}  // namespace
}  // namespace quirma::builder
