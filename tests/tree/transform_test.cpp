// Transform: wrapper blocks for the brace rules and bracket pairs moved from
// declarators to types.
#include <gtest/gtest.h>

#include <string>

#include "builder/builder.h"
#include "scanner/scanner.h"

namespace quirma::tree {
namespace {

// The first member of class A in `source`, as the front end builds it.
Node* firstMember(const std::string& source) {
  scanner::initScannerRuntime();
  releaseLocations();
  resetCommentQueue();
  int length = static_cast<int>(source.size());
  builder::openJavaText(base::copyBytes(source.data(), length), length, base::internString("T.java"));
  PrintJob* job = builder::parseAndBuildFile(scanner::kLevelDefault);
  EXPECT_NE(job, nullptr) << source;
  auto* unit = as<CompilationUnit>(job->unit);
  auto* type = as<ClassDeclaration>(unit->types->head);
  return as<ClassBody>(type->body)->declarations->head;
}

// The pairs move onto the type, the one written last first (the offsets
// show which pair is which); a declaration with several declarators, a void
// method and a declaration without pairs stay as they were.
TEST(TransformTest, BracketPairsMoveFromTheDeclaratorToTheType) {
  struct Case {
    const char* member;
    const char* movedType;  // "" when nothing moves
    const char* declarator;
  } cases[] = {
      {"int a[];", "PrimitiveArrayType@11(IntType@11, [Dim@16('['@16, ']'@17)])", "VariableDeclaratorId@15(\"a\")"},
      {"String s[][];", "NamedArrayType@11(SimpleName@11(\"String\"), [Dim@21('['@21, ']'@22), Dim@19('['@19, ']'@20)])",
       "VariableDeclaratorId@18(\"s\")"},
      {"int[] b[];", "PrimitiveArrayType@11(IntType@11, [Dim@14('['@14, ']'@15), Dim@18('['@18, ']'@19)])",
       "VariableDeclaratorId@17(\"b\")"},
      {"List<T> l[];",
       "ParameterizedArrayType@11(NamedType@11(SimpleName@11(\"List\")), ReferenceTypeArgument1@16(ReferenceType1@16("
       "NamedType@16(SimpleName@16(\"T\")))), [Dim@20('['@20, ']'@21)])",
       "VariableDeclaratorId@19(\"l\")"},
      {"int c[], d;", "", ""},
      {"int e;", "", ""},
  };
  for (const Case& c : cases) {
    Node* field = firstMember(std::string("class A { ") + c.member + " }");
    Node* moved = moveDimsInMemberDeclaration(field);
    if (*c.movedType == '\0') {
      EXPECT_EQ(moved, nullptr) << c.member;
      continue;
    }
    ASSERT_NE(moved, nullptr) << c.member;
    EXPECT_EQ(std::string(dumpNode(moved, kDumpLocations)), c.movedType) << c.member;
    Node* declarator = as<FieldDeclaration>(field)->declarators;
    EXPECT_EQ(std::string(dumpNode(as<VariableDeclarator>(declarator)->id, kDumpLocations)), c.declarator);
    EXPECT_EQ(moveDimsInMemberDeclaration(field), nullptr) << "moved twice: " << c.member;
  }

  Node* method = firstMember("class A { int m()[] { } }");
  Node* header = as<MethodDeclaration>(method)->header;
  ASSERT_NE(moveDimsInMethodHeader(header), nullptr);
  EXPECT_EQ(as<MethodHeader>(header)->declarator->kind, NodeKind::MethodDeclarator);
  EXPECT_EQ(moveDimsInMethodHeader(as<MethodDeclaration>(firstMember("class A { void v() { } }"))->header), nullptr);

  Node* withParameter = firstMember("class A { void main(String args[]) { } }");
  auto* declarator = as<MethodDeclarator>(as<VoidMethodHeader>(as<MethodDeclaration>(withParameter)->header)->declarator);
  Node* type = moveDimsInParameter(declarator->parameters);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->kind, NodeKind::NamedArrayType);
}

// Each wrapper in use holds its own statement, so nested wraps do not
// disturb each other; a released wrapper keeps nothing of the tree and is
// used again.
TEST(TransformTest, WrapperBlocksAreSyntheticRecycledAndForgetTheirStatements) {
  initTransform();
  Node* outer = newEmptyStatement(newDetachedLocation(5), newSemicolon(newDetachedLocation(5), ';'));
  Node* inner = newEmptyStatement(newDetachedLocation(9), newSemicolon(newDetachedLocation(9), ';'));
  Block* a = wrapInBlock(outer);
  Block* b = wrapInBlock(inner);
  ASSERT_NE(a, b);
  EXPECT_TRUE(isWrapperBlock(a));
  EXPECT_EQ(a->location->loc, -1);
  EXPECT_EQ(as<BlockStatements>(a->statements)->statements->head, outer);
  EXPECT_EQ(as<BlockStatements>(a->statements)->location->loc, 5);
  EXPECT_EQ(as<BlockStatements>(b->statements)->statements->head, inner);
  releaseBlock(b);
  releaseBlock(a);
  EXPECT_EQ(as<BlockStatements>(a->statements)->statements->head, nullptr);

  Node* group = newBlockStatements(newDetachedLocation(20), base::cons(outer, static_cast<NodeList>(nullptr)));
  Block* c = reuseBlock(group);
  EXPECT_EQ(c, a) << "the last released wrapper is used first";
  EXPECT_EQ(c->statements, group);
  releaseBlock(c);
  EXPECT_NE(c->statements, group);
  Block* d = wrapInBlock(inner);
  EXPECT_EQ(as<BlockStatements>(d->statements)->statements->head, inner);
  releaseBlock(d);
}

// A released wrapper outlives the file; what it still points to must not be
// in the file's location store, which the next file overwrites.
TEST(TransformTest, AReleasedWrapperKeepsNoLocationOfItsFile) {
  initTransform();
  releaseLocations();
  SourceLocation* at = newLocation(7);
  Block* a = wrapInBlock(newEmptyStatement(at, newSemicolon(at, ';')));
  EXPECT_EQ(as<BlockStatements>(a->statements)->location, at);
  releaseBlock(a);
  releaseLocations();
  EXPECT_EQ(at->loc, kReleasedLocation);
  EXPECT_EQ(a->location->loc, -1);
  EXPECT_EQ(as<BlockStatements>(a->statements)->location->loc, -1);
}

}  // namespace
}  // namespace quirma::tree
