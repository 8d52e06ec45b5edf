// The test parser builds the shapes the front end builds: the documented
// examples, as dumps, and the locations that decide where layout goes.
#include <gtest/gtest.h>

#include <string>

#include "javaparse.h"

namespace quirma::testsupport {
namespace {

std::string dumpOf(const std::string& source, int options = 0) {
  ParsedJava parsed = parseJava(source);
  EXPECT_NE(parsed.job, nullptr) << source << ": " << parsed.error;
  return parsed.job != nullptr ? std::string(tree::dumpNode(parsed.job->unit, options)) : "";
}

TEST(JavaParseTest, BuildsTheDocumentedShapes) {
  struct Case {
    const char* source;
    const char* part;  // a piece of the unit's dump
  } cases[] = {
      {"class A { public static final int X = 1; }",
       "FieldDeclaration(ModifierList(ModifierList(PublicModifier, StaticModifier), FinalModifier), IntType,"},
      {"class A { int a, b[] = {}; }",
       "VariableDeclaratorList(VariableDeclarator(VariableDeclaratorId(\"a\"), -), ',', VariableDeclarator("
       "ArrayVariableDeclaratorId(VariableDeclaratorId(\"b\"), Dim('[', ']')), InitializerPart('=', "
       "EmptyArrayInitializer)))"},
      {"class A { int m()[] { } }", "ArrayMethodDeclarator(MethodDeclarator(\"m\", '(', -, ')'), Dim('[', ']'))"},
      {"class A { ; }", "ClassBody([MemberTypeDeclaration(EmptyTypeDeclaration(';'))])"},
      {"enum E { A, B, }",
       "EnumBody(EnumConstantList(EnumConstant([], \"A\", -, -), ',', EnumConstant([], \"B\", -, -)), ',', -)"},
      {"class A { void m() { if (a) { } else if (b) c(); } }",
       "IfThenElseStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"a\"))), ')', "
       "NoShortIfStatement(Block(-)), IfThenStatement("},
      {"class A { void m() { for (;;) ; } }", "ForStatement('(', -, ';', -, ';', -, ')', EmptyStatement(';'))"},
      {"class A { void m() { switch (x) { } switch (y) { default: } } }",
       "SwitchBlock([])), SwitchStatement('(', ExpressionInitializer(NameExpression(SimpleName(\"y\"))), ')', "
       "SwitchBlock([SwitchBlockStatementGroup(DefaultLabel, -)]))"},
      {"class A { void m() { x = 1; } }",
       "ExpressionStatement(AssignmentStatementExpression(Assignment(SimpleName(\"x\"), AssignOperator('='), "
       "DecimalIntegerLiteral(\"1\"))), ';')"},
      {"class A { int x = a + b * c; }",
       "AddExpression(NameExpression(SimpleName(\"a\")), MultiplyExpression(NameExpression(SimpleName(\"b\")), "
       "NameExpression(SimpleName(\"c\"))))"},
      {"class A { int x = f(x, y); }",
       "NameMethodInvocation(SimpleName(\"f\"), '(', ArgumentList(SingleArgument(ExpressionInitializer("
       "NameExpression(SimpleName(\"x\")))), ',', ExpressionInitializer(NameExpression(SimpleName(\"y\")))), ')')"},
      {"class A { int x = c ? d : e; }",
       "ConditionalExpression(NameExpression(SimpleName(\"c\")), ExpressionInitializer(NameExpression("
       "SimpleName(\"d\"))), NameExpression(SimpleName(\"e\")))"},
      {"class A { Object x = new int[3][], y = new int[] {1}; }",
       "PrimitiveArrayCreation(IntType, [DimExpr('[', ExpressionInitializer(DecimalIntegerLiteral(\"3\")), ']'), "
       "DimExpr('[', -, ']')])"},
      {"class A { Object y = new int[] {1}; }",
       "InitializedPrimitiveArrayCreation(IntType, [DimExpr('[', -, ']')], ArrayInitializer("
       "SingleVariableInitializer(ExpressionInitializer(DecimalIntegerLiteral(\"1\")))))"},
      {"class A { Object x = (String) s; }",
       "ExpressionCastExpression('(', ExpressionInitializer(NameExpression(SimpleName(\"String\"))), ')', "
       "NameExpression(SimpleName(\"s\")))"},
      {"class A { Object x = (int[]) o; }",
       "PrimitiveCastExpression('(', IntType, [Dim('[', ']')], ')', NameExpression(SimpleName(\"o\")))"},
      {"class A { void m() { x += 1; } }", "Assignment(SimpleName(\"x\"), AddAssignOperator, DecimalIntegerLiteral"},
      {"class A { Map<K, List<V>> m; }",
       "ParameterizedType(NamedType(SimpleName(\"Map\")), TypeArgumentList1(ReferenceTypeArgument(NamedType("
       "SimpleName(\"K\"))), ',', ReferenceTypeArgument1(ParameterizedReferenceType1(NamedType(SimpleName("
       "\"List\")), ReferenceTypeArgument2(ReferenceType2(NamedType(SimpleName(\"V\"))))))))"},
      {"class A { int[][] x; }", "PrimitiveArrayType(IntType, [Dim('[', ']'), Dim('[', ']')])"},
      {"class Box<T extends A & B, U> { }",
       "TypeParameters(TypeParameterList1(TypeParameter(TypeVariable(\"T\"), TypeBound(NamedType(SimpleName("
       "\"A\")), AdditionalBound(NamedType(SimpleName(\"B\"))))), ',', TypeParameter1(TypeVariable(\"U\"))))"},
      {"class A { int x = a.b.c; }",
       "NameExpression(QualifiedName(QualifiedName(SimpleName(\"a\"), \"b\"), \"c\"))"},
      {"// only a comment\n", "CompilationUnit([], EndOfUnit(\"\\x0d\\x0a@@@@@@\\x0d\\x0a\"))"},
  };
  for (const Case& c : cases) {
    std::string dump = dumpOf(c.source);
    EXPECT_NE(dump.find(c.part), std::string::npos) << c.source << "\n  dump: " << dump;
  }
}

// A node's location is its construct's first token (for the keywords the
// enclosing construct consumes, the token after them); blanks that end an
// input without a line end belong to the end-of-unit marker.
TEST(JavaParseTest, LocationsAreAtTheFirstTokenOfEachConstruct) {
  std::string dump = dumpOf("class A extends B { void m() { if (a) x(); else y(); } }  ", tree::kDumpLocations);
  EXPECT_NE(dump.find("ClassDeclaration@1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Superclass@17(NamedType@17"), std::string::npos) << dump;
  EXPECT_NE(dump.find("NoShortIfStatement@39(ExpressionStatement@39"), std::string::npos) << dump;
  EXPECT_NE(dump.find("EndOfUnit@57(\"  \\x0d\\x0a@@@@@@\\x0d\\x0a\")"), std::string::npos) << dump;
  std::string comment = dumpOf("class A { }// c  ", tree::kDumpLocations);
  EXPECT_NE(comment.find("EndOfUnit@18(\"\\x0d\\x0a"), std::string::npos) << comment;
}

}  // namespace
}  // namespace quirma::testsupport
