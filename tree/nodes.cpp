/*
 * Builds the node kind and node type descriptor tables at compile time from the X-macro list in
 * tree/nodes.def, and builds one constructor per kind (newKind) from the same list. Each kind gets
 * a field table of name, field kind, node type and byte offset. Kinds are grouped by type, with
 * tags 0, 1, 2, ... inside each type, and makeTypeTable relies on this to record each type's first
 * kind and kind count, so that findNodeKind can index by type and tag. nodeField, setNodeField and
 * makeNode read and write fields through those offsets with memcpy, so a walker such as the dumper
 * needs no code for each kind.
 */
#include "tree/tree.h"

#include <cstddef>
#include <cstring>

namespace quirma::tree {

namespace {

// Offsets of the kinds' fields. The kind records derive from `Node`, which
// makes them non-standard-layout in the letter of the language; with single
// inheritance and no virtual members every compiler we build with lays them
// out plainly, and offsetof is exact.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

// A field whose name is a C++ keyword is spelt with a trailing '_' in the
// record; its descriptor carries the plain name.
constexpr std::string_view plainName(std::string_view name) {
  // For example "class_" gives "class"; a name without a trailing '_' stays as it is.
  return name.ends_with('_') ? name.substr(0, name.size() - 1) : name;
}

// A sentinel placed after each kind's fields, so that a table is never empty, even for a kind
// without fields. The count subtracts it: two fields give a table of three entries and a count of
// 2.
constexpr FieldInfo kNoField{"", FieldKind::Flag, NodeType::Type, 0};

// In this pass types expand to nothing; only kinds produce field tables.
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields)                                \
  namespace kind##Fields {                                                       \
  using K = kind;                                                                \
  constexpr FieldInfo table[] = {fields kNoField};                               \
  constexpr int count = static_cast<int>(sizeof(table) / sizeof(table[0])) - 1; \
  }
// Each field macro yields one FieldInfo initializer ending in a comma, which is why kNoField can
// follow the fields directly.
#define NODE(t, name) {plainName(#name), FieldKind::Node, NodeType::t, offsetof(K, name)},
#define LIST(t, name) {plainName(#name), FieldKind::List, NodeType::t, offsetof(K, name)},
#define TEXT(name) {plainName(#name), FieldKind::Text, NodeType::Type, offsetof(K, name)},
#define FLAG(name) {plainName(#name), FieldKind::Flag, NodeType::Type, offsetof(K, name)},
#define CHAR(name) {plainName(#name), FieldKind::Char, NodeType::Type, offsetof(K, name)},
#include "tree/nodes.def"

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// nodeKindInfo and allocNode index this array by the NodeKind value, so entries follow the order
// of tree/nodes.def.
constexpr NodeKindInfo kKindInfos[] = {
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) \
  {NodeKind::kind, #kind, NodeType::type, tag, kind##Fields::count, kind##Fields::table, sizeof(kind)},
#include "tree/nodes.def"
};

struct TypeRow {
  std::string_view name;
  bool hasWrapHeader;
};

constexpr TypeRow kTypeRows[] = {
#define QUIRMA_NODE_TYPE(type, wrap) {#type, wrap},
#define QUIRMA_NODE_KIND(type, tag, kind, fields)
#include "tree/nodes.def"
};

// These asserts stop the build if a table's length differs from the count of kinds or types.
static_assert(sizeof(kKindInfos) / sizeof(kKindInfos[0]) == kNodeKindCount);
static_assert(sizeof(kTypeRows) / sizeof(kTypeRows[0]) == kNodeTypeCount);

// The kinds of a type follow one another with tags 0, 1, 2, ... in the order
// of the types.
constexpr bool kindsAreInTagOrder() {
  int type = 0;
  int expectedTag = 0;
  for (const NodeKindInfo& k : kKindInfos) {
    int t = static_cast<int>(k.nodeType);
    // The walk moves to the next type only when the type rises by exactly one and the tag restarts
    // at 0. Types 0, 0, 1 with tags 0, 1, 0 pass; tags 0, 2 within one type fail, and so does a
    // type that is skipped.
    if (t == type + 1 && k.tag == 0) {
      type = t;
      expectedTag = 0;
    }
    if (t != type || k.tag != expectedTag) return false;
    ++expectedTag;
  }
  // The last type reached must be the last type, so trailing types without kinds also fail.
  return type == kNodeTypeCount - 1;
}
static_assert(kindsAreInTagOrder(), "tree/nodes.def: kinds out of order");

struct TypeTable {
  NodeTypeInfo rows[kNodeTypeCount];
};

constexpr TypeTable makeTypeTable() {
  TypeTable table{};
  for (int t = 0; t < kNodeTypeCount; ++t) {
    table.rows[t].name = kTypeRows[t].name;
    table.rows[t].hasWrapHeader = kTypeRows[t].hasWrapHeader;
  }
  // The kinds are walked backwards, so the last store to firstKind is the lowest kind of each
  // type. For kinds 3, 4 and 5 of type 1, firstKind ends at 3 and kindCount at 3.
  for (int k = kNodeKindCount - 1; k >= 0; --k) {
    NodeTypeInfo& row = table.rows[static_cast<int>(kKindInfos[k].nodeType)];
    row.kindCount += 1;
    row.firstKind = static_cast<NodeKind>(k);
  }
  return table;
}

constexpr TypeTable kTypeTable = makeTypeTable();

// Counts the nodes made through both allocNode and allocNodeOfKind.
std::uint64_t nodeCount = 0;

template <typename K>
K* allocNode(SourceLocation* location) {
  ++nodeCount;
  const NodeKindInfo& info = kKindInfos[static_cast<int>(K::kKind)];
  // K() value-initializes the record before the header is set. allocNodeOfKind does not construct
  // the record, and makeNode then writes every field through setNodeField.
  K* node = new (base::allocRecord(sizeof(K))) K();
  node->kind = K::kKind;
  node->nodeType = info.nodeType;
  node->tag = static_cast<std::uint8_t>(info.tag);
  node->maxColumn = 0;
  // These are the starting values: a maxColumn of 0 and a wrapState of -1.
  node->wrapState = -1;
  node->location = location;
  return node;
}

Node* allocNodeOfKind(NodeKind kind, SourceLocation* location) {
  ++nodeCount;
  const NodeKindInfo& info = kKindInfos[static_cast<int>(kind)];
  auto* node = static_cast<Node*>(base::allocRecord(info.size));
  node->kind = kind;
  node->nodeType = info.nodeType;
  node->tag = static_cast<std::uint8_t>(info.tag);
  node->maxColumn = 0;
  node->wrapState = -1;
  node->location = location;
  return node;
}

// The const_cast lets one helper serve both nodeField and setNodeField.
char* fieldAddress(const Node* node, const FieldInfo& field) {
  return reinterpret_cast<char*>(const_cast<Node*>(node)) + field.offset;
}

}  // namespace

std::uint64_t nodesMade() { return nodeCount; }

// ---------------------------------------------------------------------------
// Constructors
//
// Each field becomes a pair (C++ type, name); the pairs are walked twice, once
// for the parameter list and once for the stores. The walkers alternate
// between two names so that each step may call the next, and an empty pair
// "()" ends the walk (__VA_OPT__ drops it).

#define QUIRMA_PARAM_A(...) __VA_OPT__(QUIRMA_PARAM_STEP_A(__VA_ARGS__))
#define QUIRMA_PARAM_B(...) __VA_OPT__(QUIRMA_PARAM_STEP_B(__VA_ARGS__))
#define QUIRMA_PARAM_STEP_A(type, name) , type name QUIRMA_PARAM_B
#define QUIRMA_PARAM_STEP_B(type, name) , type name QUIRMA_PARAM_A
#define QUIRMA_STORE_A(...) __VA_OPT__(QUIRMA_STORE_STEP_A(__VA_ARGS__))
#define QUIRMA_STORE_B(...) __VA_OPT__(QUIRMA_STORE_STEP_B(__VA_ARGS__))
#define QUIRMA_STORE_STEP_A(type, name) self->name = name; QUIRMA_STORE_B
#define QUIRMA_STORE_STEP_B(type, name) self->name = name; QUIRMA_STORE_A

#define QUIRMA_NODE_TYPE(type, wrap)
// For fields NODE(Type, type) LIST(Type, dims), the pairs are (Node*, type)(NodeList, dims)() and
// the result is newX(SourceLocation* location, Node* type, NodeList dims), which stores both
// fields in that order.
#define QUIRMA_NODE_KIND(type, tag, kind, fields)                  \
  kind* new##kind(SourceLocation* location QUIRMA_PARAM_A fields()) { \
    kind* self = allocNode<kind>(location);                        \
    QUIRMA_STORE_A fields()                                        \
    return self;                                                   \
  }
// In this pass the field macros produce (C++ type, name) pairs instead of FieldInfo entries.
#define NODE(t, name) (Node*, name)
#define LIST(t, name) (NodeList, name)
#define TEXT(name) (Text, name)
#define FLAG(name) (int, name)
#define CHAR(name) (char, name)
#include "tree/nodes.def"

// Each of these builds a plain Separator. Only the character passed in tells the nodes apart.
Separator* newOpenBracket(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newCloseBracket(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newOpenParen(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newCloseParen(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newComma(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newSemicolon(SourceLocation* location, char c) { return newSeparator(location, c); }
Separator* newEqualsSign(SourceLocation* location, char c) { return newSeparator(location, c); }

// ---------------------------------------------------------------------------
// Field descriptors

const NodeTypeInfo& nodeTypeInfo(NodeType type) {
  return kTypeTable.rows[static_cast<int>(type)];
}

const NodeKindInfo& nodeKindInfo(NodeKind kind) {
  return kKindInfos[static_cast<int>(kind)];
}

// A linear search by name; it returns null when no type matches.
const NodeTypeInfo* findNodeType(std::string_view name) {
  for (const NodeTypeInfo& row : kTypeTable.rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const NodeKindInfo* findNodeKind(std::string_view typeName, int tag) {
  const NodeTypeInfo* type = findNodeType(typeName);
  // Rejects unknown types and tags outside 0 to kindCount - 1: for a type with three kinds, tag 3
  // gives null.
  if (type == nullptr || tag < 0 || tag >= type->kindCount) return nullptr;
  return &kKindInfos[static_cast<int>(type->firstKind) + tag];
}

const NodeKindInfo* findNodeKindByName(std::string_view kindName) {
  for (const NodeKindInfo& kind : kKindInfos) {
    if (kind.name == kindName) return &kind;
  }
  return nullptr;
}

int findField(const NodeKindInfo& kind, std::string_view fieldName) {
  for (int i = 0; i < kind.fieldCount; ++i) {
    if (kind.fields[i].name == fieldName) return i;
  }
  return -1;
}

// values must hold at least fieldCount entries, in field order.
Node* makeNode(NodeKind kind, SourceLocation* location, const FieldValue* values) {
  Node* node = allocNodeOfKind(kind, location);
  const NodeKindInfo& info = nodeKindInfo(kind);
  for (int i = 0; i < info.fieldCount; ++i) setNodeField(node, i, values[i]);
  return node;
}

// The field is known only as a byte offset, so it is copied with memcpy. Only the member of
// FieldValue that matches the field kind is filled.
FieldValue nodeField(const Node* node, int index) {
  const FieldInfo& field = nodeKindInfo(node->kind).fields[index];
  const char* at = fieldAddress(node, field);
  FieldValue value;
  switch (field.kind) {
    case FieldKind::Node: std::memcpy(&value.node, at, sizeof value.node); break;
    case FieldKind::List: std::memcpy(&value.list, at, sizeof value.list); break;
    case FieldKind::Text: std::memcpy(&value.text, at, sizeof value.text); break;
    case FieldKind::Flag: std::memcpy(&value.flag, at, sizeof value.flag); break;
    case FieldKind::Char: std::memcpy(&value.ch, at, sizeof value.ch); break;
  }
  return value;
}

void setNodeField(Node* node, int index, const FieldValue& value) {
  const FieldInfo& field = nodeKindInfo(node->kind).fields[index];
  char* at = fieldAddress(node, field);
  switch (field.kind) {
    case FieldKind::Node: std::memcpy(at, &value.node, sizeof value.node); break;
    case FieldKind::List: std::memcpy(at, &value.list, sizeof value.list); break;
    case FieldKind::Text: std::memcpy(at, &value.text, sizeof value.text); break;
    case FieldKind::Flag: std::memcpy(at, &value.flag, sizeof value.flag); break;
    case FieldKind::Char: std::memcpy(at, &value.ch, sizeof value.ch); break;
  }
}

// ---------------------------------------------------------------------------
// Print jobs

namespace {

// All three public print job constructors build the same PrintJob from the same arguments.
PrintJob* makePrintJob(SourceLocation* location, Node* unit, std::int64_t inputLength) {
  return base::make<PrintJob>(location, unit, inputLength);
}

}  // namespace

PrintJob* newPrintJob(SourceLocation* location, Node* unit, std::int64_t inputLength) {
  return makePrintJob(location, unit, inputLength);
}

PrintJob* newPrintJobNoEnum(SourceLocation* location, Node* unit, std::int64_t inputLength) {
  return makePrintJob(location, unit, inputLength);
}

PrintJob* newPrintJobNoAssert(SourceLocation* location, Node* unit, std::int64_t inputLength) {
  return makePrintJob(location, unit, inputLength);
}

// initTreeModule only forwards to initLayoutItemModule.
void initTreeModule() { initLayoutItemModule(); }

}  // namespace quirma::tree
