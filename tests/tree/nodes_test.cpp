/*
 * Checks the node constructors, their descriptor tables and the dump notation generated from
 * tree/nodes.def. The central test expands nodes.def into one constructor call per kind, passing
 * values that each spell the name of their own field. It then reads every field back through
 * nodeField and the kind's descriptor. Each node is rebuilt both by makeNode and by parsing its
 * dump with buildTree, and the dumps must match. The remaining tests fix per-type kind counts and
 * wrap headers, lookup by name and tag, and how dumps render absent parts, lists, flags, wrap
 * headers, locations and escaped bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "snippet.h"
#include "tree/tree.h"

namespace quirma::tree {
namespace {

std::string dump(const Node* node, int options = 0) { return dumpNode(node, options); }

// Helper nodes get detached locations. sep and simple always use offset 0, so only nodes built
// with an explicit at(n) carry a meaningful offset in location dumps.
SourceLocation* at(int offset) { return newDetachedLocation(offset); }
Separator* sep(char c) { return newSeparator(at(0), c); }
SimpleName* simple(const char* text) { return newSimpleName(at(0), textOf(text)); }
// nullptr is cast to NodeList so that cons receives a tail of the list type and yields a
// one-element list.
NodeList one(Node* node) { return base::cons(node, static_cast<NodeList>(nullptr)); }

// Values that name the field they are passed for, so that a field read back
// shows which parameter landed in it. A record member named after a C++
// keyword ends in '_', which the field's name does not.
String fieldName(const char* member) {
  std::string name(member);
  if (name.back() == '_') name.pop_back();
  return base::copyBytes(name.data(), static_cast<int>(name.size()));
}
Node* childFor(const char* member) { return simple(fieldName(member)); }
NodeList listFor(const char* member) { return one(simple(fieldName(member))); }
Text textFor(const char* member) { return textOf(fieldName(member)); }
int flagFor(const char* member) { return base::stringLength(fieldName(member)); }
char charFor(const char* member) { return member[0]; }

// Every constructor, called with values that name their fields; the nodes in
// kind order (in collector memory, where the collector sees them).
NodeList buildEveryKind() {
  // cons prepends, so the list is built in reverse; reverseList at the end restores nodes.def
  // order, so that position k holds NodeKind k.
  NodeList all = nullptr;
  // One shared location at offset 7 lets the test check that every constructor stores the location
  // it was given.
  SourceLocation* location = at(7);
// Type entries expand to nothing. Each kind entry becomes a call to new<kind>(location, ...), with
// every field macro contributing one leading-comma argument in declaration order.
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) \
  all = base::cons<Node*>(new##kind(location fields), all);
#define NODE(t, name) , childFor(#name)
#define LIST(t, name) , listFor(#name)
#define TEXT(name) , textFor(#name)
#define FLAG(name) , flagFor(#name)
#define CHAR(name) , charFor(#name)
#include "tree/nodes.def"
  return base::reverseList(all);
}

// Descriptor names are string_views; copying them to std::string allows concatenation and
// SCOPED_TRACE.
std::string plain(std::string_view name) { return std::string(name); }

TEST(NodesTest, EveryConstructorStoresItsFieldsInDescriptorOrder) {
  NodeList all = buildEveryKind();
  // Stops before the index-based loop if the list length differs from kNodeKindCount, since the
  // kind is taken from the position.
  ASSERT_EQ(base::listLength(all), kNodeKindCount);
  int k = 0;
  for (NodeList cell = all; cell != nullptr; cell = cell->tail, ++k) {
    struct {
      Node* node;
      NodeKind kind;
    } b{cell->head, static_cast<NodeKind>(k)};
    const NodeKindInfo& info = nodeKindInfo(b.kind);
    SCOPED_TRACE(plain(info.name));
    EXPECT_EQ(b.node->kind, b.kind);
    EXPECT_EQ(b.node->nodeType, info.nodeType);
    EXPECT_EQ(b.node->tag, info.tag);
    // Fresh nodes have maxColumn 0 and wrapState -1, the {0,-1} that wrap-header dumps show for
    // untouched nodes.
    EXPECT_EQ(b.node->location->loc, 7);
    EXPECT_EQ(b.node->maxColumn, 0);
    EXPECT_EQ(b.node->wrapState, -1);
    FieldValue values[16];
    // values holds at most 16 fields; the assertion ends this iteration before a larger kind could
    // overflow it.
    ASSERT_LE(info.fieldCount, 16);
    for (int i = 0; i < info.fieldCount; ++i) {
      const FieldInfo& field = info.fields[i];
      // Descriptors carry the plain field names, keywords included.
      std::string name = plain(field.name);
      // Fields are read by descriptor index, so a constructor that stored arguments in a different
      // order shows another field's name here.
      FieldValue v = nodeField(b.node, i);
      switch (field.kind) {
        case FieldKind::Node: EXPECT_EQ(dump(v.node), "SimpleName(\"" + name + "\")"); break;
        case FieldKind::List: EXPECT_EQ(dump(v.list->head), "SimpleName(\"" + name + "\")"); break;
        case FieldKind::Text: EXPECT_EQ(std::string(v.text.chars, v.text.length), name); break;
        case FieldKind::Flag: EXPECT_EQ(v.flag, static_cast<int>(name.size())); break;
        case FieldKind::Char: EXPECT_EQ(v.ch, name[0]); break;
      }
      // Collected in descriptor order, the order makeNode takes them.
      values[i] = v;
    }
    // The generic builder makes the same node from the same values.
    Node* generic = makeNode(b.kind, b.node->location, values);
    // Every dump option is on, so the comparisons cover field names, wrap headers and locations,
    // not only the shape.
    const int all = kDumpFieldNames | kDumpWrapHeaders | kDumpLocations;
    // makeNode must fill fields and headers exactly as the kind's own constructor does.
    EXPECT_EQ(dump(generic, all), dump(b.node, all));
    // And the dump notation reads back into the same node.
    EXPECT_EQ(dump(testsupport::buildTree(dumpNode(b.node, all)), all), dump(b.node, all));
  }
}

TEST(NodesTest, NodeTypesHaveTheirKindsAndWrapHeaders) {
  struct Row {
    const char* type;
    int kinds;
    bool wrapHeader;
  } rows[] = {
      {"Type", 15, false},         {"TypeArgument3", 5, false},   {"TypeParameterList1", 3, false},
      {"Separator", 1, false},     {"Name", 7, false},            {"CompilationUnit", 3, false},
      {"TypeDeclaration", 6, false}, {"Modifier", 15, false},     {"MemberValue", 7, false},
      {"ClassBodyDeclaration", 6, false}, {"ExplicitConstructorInvocation", 8, false},
      {"InitializerPart", 1, true}, {"Statement", 28, false},     {"StatementExpression", 10, false},
      {"Expression", 71, true},    {"VariableInitializer", 5, true},
      {"VariableInitializers", 2, true}, {"ArgumentList", 2, true},
      {"AssignmentOperator", 12, false}, {"ConstantExpression", 1, false},
  };
  for (const Row& row : rows) {
    // findNodeType returns null for an unknown name; the assertion skips that row's field checks.
    const NodeTypeInfo* info = findNodeType(row.type);
    ASSERT_NE(info, nullptr) << row.type;
    EXPECT_EQ(info->kindCount, row.kinds) << row.type;
    EXPECT_EQ(info->hasWrapHeader, row.wrapHeader) << row.type;
  }
  EXPECT_EQ(kNodeTypeCount, 68);
}

TEST(NodesTest, KindsAndFieldsAreFoundByName) {
  // The tag is the kind's index within its type. Type has 15 kinds, tags 0 to 14, and tag 13 is
  // QualifiedParameterizedArrayType.
  const NodeKindInfo* k = findNodeKind("Type", 13);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->name, "QualifiedParameterizedArrayType");
  // Field indices follow declaration order, and a name the kind lacks gives -1.
  EXPECT_EQ(findField(*k, "outer"), 0);
  EXPECT_EQ(findField(*k, "typeArguments"), 1);
  EXPECT_EQ(findField(*k, "name"), 2);
  EXPECT_EQ(findField(*k, "dims"), 3);
  EXPECT_EQ(k->fields[3].kind, FieldKind::List);
  // A list field also records the node type of its elements.
  EXPECT_EQ(k->fields[3].nodeType, NodeType::Dim);
  EXPECT_EQ(findField(*k, "classType"), -1);

  // A type with one kind is found with tag 0.
  const NodeKindInfo* v = findNodeKind("TypeVariable", 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->fields[0].kind, FieldKind::Text);
  EXPECT_EQ(findNodeKind("TypeVariable", 1), nullptr);
  // Expression has 71 kinds, so tag 71 is one past the last; tags below 0 and unknown type names
  // also give null.
  EXPECT_EQ(findNodeKind("Expression", 71), nullptr);
  EXPECT_EQ(findNodeKind("Expression", -1), nullptr);
  EXPECT_EQ(findNodeKind("Nothing", 0), nullptr);

  // Field names that are C++ keywords keep their plain names.
  EXPECT_EQ(findField(*findNodeKindByName("Separator"), "char"), 0);
  EXPECT_EQ(findField(*findNodeKindByName("AnnotationTypeElement"), "default"), 5);
  EXPECT_EQ(findField(*findNodeKindByName("Assignment"), "operator"), 1);
  EXPECT_EQ(findNodeKindByName("Assignment")->tag, 70);
  EXPECT_EQ(findNodeKindByName("NoSuchKind"), nullptr);
}

// Trees from the constructors and their dumps.
TEST(NodesTest, DumpsShowNestingAndSharedClosers) {
  // Map<K, List<V>>: the one '>>' closes both lists and is implied by kinds.
  Node* map = newParameterizedType(
      at(1), newNamedType(at(1), simple("Map")),
      newTypeArgumentList1(
          at(5), newReferenceTypeArgument(at(5), newNamedType(at(5), simple("K"))), sep(','),
          newReferenceTypeArgument1(
              at(8), newParameterizedReferenceType1(
                         at(8), newNamedType(at(8), simple("List")),
                         newReferenceTypeArgument2(
                             at(13), newReferenceType2(at(13), newNamedType(at(13), simple("V"))))))));
  EXPECT_EQ(dump(map),
            "ParameterizedType(NamedType(SimpleName(\"Map\")), TypeArgumentList1("
            "ReferenceTypeArgument(NamedType(SimpleName(\"K\"))), ',', ReferenceTypeArgument1("
            "ParameterizedReferenceType1(NamedType(SimpleName(\"List\")), ReferenceTypeArgument2("
            "ReferenceType2(NamedType(SimpleName(\"V\"))))))))");

  // a.b.c nests to the left.
  Node* abc = newQualifiedName(at(1), newQualifiedName(at(1), simple("a"), textOf("b")), textOf("c"));
  // With kDumpFieldNames each value is shown as name=value; a qualified name's qualifier comes
  // first and its own text second.
  EXPECT_EQ(dump(abc, kDumpFieldNames),
            "QualifiedName(qualifier=QualifiedName(qualifier=SimpleName(text=\"a\"), text=\"b\"), "
            "text=\"c\")");

  // int[][]: the dims in source order; locations shown on request.
  NodeList dims = base::cons<Node*>(newDim(at(4), newOpenBracket(at(4), '['), newCloseBracket(at(5), ']')),
                                    one(newDim(at(6), newOpenBracket(at(6), '['),
                                               newCloseBracket(at(7), ']'))));
  // cons puts the Dim at 4 before the one at 6, so the list holds them in source order.
  // kDumpLocations appends @offset to every node and separator.
  Node* ints = newPrimitiveArrayType(at(1), newIntType(at(1)), dims);
  EXPECT_EQ(dump(ints, kDumpLocations),
            "PrimitiveArrayType@1(IntType@1, [Dim@4('['@4, ']'@5), Dim@6('['@6, ']'@7)])");
}

TEST(NodesTest, DumpsShowAbsentPartsFlagsAndWrapHeaders) {
  // A flag field is shown as a bare number in its field position.
  Node* import = newOnDemandImport(at(1), 1, simple("java"), sep(';'));
  EXPECT_EQ(dump(import), "OnDemandImport(1, SimpleName(\"java\"), ';')");

  // A null list dumps as [], and the marker's CR and LF bytes appear as \x0d and \x0a escapes.
  Node* unit = newCompilationUnit(at(1), nullptr, newEndOfUnit(at(1), textOf("\r\n@@@@@@\r\n")));
  EXPECT_EQ(dump(unit), "CompilationUnit([], EndOfUnit(\"\\x0d\\x0a@@@@@@\\x0d\\x0a\"))");

  Node* literal = newDecimalIntegerLiteral(at(3), textOf("1"));
  Node* init = newExpressionInitializer(at(3), literal);
  // The wrap header shows {maxColumn,wrapState} right after the kind name; the literal inside
  // keeps the constructor defaults {0,-1}.
  init->maxColumn = 12;
  init->wrapState = 2;
  EXPECT_EQ(dump(init, kDumpWrapHeaders),
            "ExpressionInitializer{12,2}(DecimalIntegerLiteral{0,-1}(\"1\"))");
  Node* part = newInitializerPart(at(2), sep('='), init);
  EXPECT_EQ(dump(part, kDumpWrapHeaders),
            "InitializerPart{0,-1}('=', ExpressionInitializer{12,2}(DecimalIntegerLiteral{0,-1}(\"1\")))");
  // Types without a wrap header show none.
  EXPECT_EQ(dump(newIntType(at(1)), kDumpWrapHeaders), "IntType");
}

TEST(NodesTest, TextsKeepNulBytesAndEscapes) {
  const char raw[] = {'"', 'a', '\0', 'b', '\\', '"'};
  // The length is passed separately, so the NUL in the middle is kept. The dump escapes it as
  // \x00, along with the quotes and the backslash, while text.length stays 6.
  Node* s = newStringLiteral(at(1), Text{base::copyBytes(raw, 6), 6});
  EXPECT_EQ(dump(s), "StringLiteral(\"\\\"a\\x00b\\\\\\\"\")");
  EXPECT_EQ(as<StringLiteral>(s)->text.length, 6);
  EXPECT_EQ(dump(newCharacterLiteral(at(1), textOf("'\\''"))), "CharacterLiteral(\"'\\\\''\")");
  // A separator holding a quote character is itself printed with the quote escaped.
  EXPECT_EQ(dump(sep('\'')), "'\\''");
}

TEST(NodesTest, PrintJobsCarryLocationUnitAndLength) {
  SourceLocation* first = at(1);
  Node* unit = newCompilationUnit(first, nullptr, nullptr);
  // The three print job constructors are checked alike; each must store the same location, unit
  // and input length it was given.
  for (PrintJob* job : {newPrintJob(first, unit, 42), newPrintJobNoEnum(first, unit, 42),
                        newPrintJobNoAssert(first, unit, 42)}) {
    EXPECT_EQ(job->location, first);
    EXPECT_EQ(job->unit, unit);
    EXPECT_EQ(job->inputLength, 42);
  }
}

}  // namespace
}  // namespace quirma::tree
