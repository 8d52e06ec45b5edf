// tree: the syntax tree and the layout that travels with it.
//
// The front ends build the tree bottom-up, one constructor call per construct
// (`newClassDeclaration`, ...); the printer walks it and writes every token
// again. Node types, kinds and fields are written once, in tree/nodes.def;
// the enumerations, node records, constructors, field descriptors (for the
// data-driven tree builders) and the tree dump are all derived from it.
//
// The scanner queues every piece of layout it passes over (comments, runs of
// blanks, line terminators, form feeds). The tree builders register one
// `SourceLocation` per node at the offset of the node's first token. When
// printing starts, the queued pieces are handed to the locations in front of
// which they stood and flattened into the printer's list of `LayoutItem`s.
#pragma once

#include <cassert>
#include <cstdint>
#include <string_view>

#include "base/base.h"

namespace quirma::tree {

using base::String;

// ---------------------------------------------------------------------------
// Layout pieces and source locations

// A piece of layout as the printer handles it: from the input (position =
// 1-based offset of its first character) or made by the printer (position 0).
// `text` holds exactly `length` bytes (NUL bytes included) followed by a
// terminator.
struct LayoutItem {
  int position;
  int length;
  String text;
};

// One queued piece of layout, kept the way the printer will read it, as a
// `LayoutItem`: its `position` field holds the 1-based offset of its first
// character. The queue's interface speaks of a piece's position, the number
// of input characters in front of it (0-based), as the scanners count; the
// two functions below convert between the two. The printer reads the queued
// pieces in place (`collectLayoutItemArray` hands it the queue itself), so
// its readers of `position` (`emitToken` and the gap before the end of the
// unit) take it as the 1-based offset. The queue is one array in
// pointer-free collector memory and the texts live in a byte store of the
// current file; both are reused by the next file.
using CommentRecord = LayoutItem;
constexpr int offsetOfPosition(int position) { return position + 1; }
constexpr int positionOfOffset(int offset) { return offset - 1; }

// Consecutive queued pieces, in queue order.
struct CommentRange {
  const CommentRecord* first = nullptr;
  int count = 0;
  const CommentRecord* begin() const { return first; }
  const CommentRecord* end() const { return first + count; }
  bool empty() const { return count == 0; }
};

// The position of a node's first token (1-based; -1 for the synthetic
// location of wrapper blocks). Registered locations live in a store of the
// current file that `releaseLocations` gives back; `next` is the index of the
// next location of the registry (-1: none). The layout in front of a
// location is found through `commentsBefore`.
struct SourceLocation {
  int loc;
  int next;
};

using LayoutItemList = base::Cell<LayoutItem*>*;

// The layout queue, filled in input order while a file is scanned. A reset
// empties it: the pieces and their texts are overwritten with kReleasedByte
// first, and a queue grown large for one file is given back.
void resetCommentQueue();
// Appends a copy of `length` bytes at `text`, which begin after `position`
// input characters.
void queueComment(int position, const char* text, int length);
// The line ends the queued pieces hold, those inside block comments too,
// counted by whoever queues the pieces as it meets them (the scanner, without
// looking at a text twice): LF, CR LF and a CR alone. `rank` says in which
// order the kinds first appeared (0 for the first kind met). A reset clears
// the counts.
enum LineEndKind : int { kLineEndLf = 0, kLineEndCrLf = 1, kLineEndCr = 2 };
constexpr int kLineEndKinds = 3;
struct LineEndCounts {
  int count[kLineEndKinds];
  int rank[kLineEndKinds];
  int kinds;  // the kinds met so far
};
namespace detail {
extern LineEndCounts queuedLineEnds;
}  // namespace detail
inline void countLineEnd(LineEndKind kind) {
  LineEndCounts& c = detail::queuedLineEnds;
  if (c.count[kind]++ == 0) c.rank[kind] = c.kinds++;
}
inline const LineEndCounts& queuedLineEnds() { return detail::queuedLineEnds; }

// Detaches and returns (in queue order) every record whose position is at
// most p: it begins after at most p input characters. The range stays valid
// until the queue is reset.
CommentRange takeCommentsUpTo(int p);
inline String commentText(const CommentRecord* c) { return c->text; }
// The number of input characters in front of the piece.
inline int commentPosition(const CommentRecord* c) { return positionOfOffset(c->position); }
// The 1-based offset of the piece's first character.
inline int commentLocation(const CommentRecord* c) { return c->position; }

// The location registry of the current file, sorted by `loc`; a location
// registered later goes in front of earlier ones with the same `loc`.
SourceLocation* newLocation(int offset);
// A location outside the registry; it survives `releaseLocations`.
SourceLocation* newDetachedLocation(int offset);
SourceLocation* firstLocation();
SourceLocation* nextLocation(const SourceLocation* location);
// Takes from the queue every piece in front of a registered location's
// token: the pieces up to the largest registered offset, in queue order,
// which the locations share by offset (each piece belongs to the first
// location at or after it). Nothing is stored in the locations:
// `commentsBefore` and the item array find a location's pieces by walking
// the registry.
void attachComments();
// The pieces that `attachComments` gave to a registered location (empty
// before it ran). Walks the registry: for tests and tools.
CommentRange commentsBefore(const SourceLocation* location);
// Gives back the registered locations and empties the registry. Every
// location of the store is overwritten with kReleasedByte first (its `loc`
// reads kReleasedLocation), so that a location of an earlier file read by
// mistake shows at once; `resetCommentQueue` does the same with the queued
// pieces and their texts.
void releaseLocations();
constexpr unsigned char kReleasedByte = 0xA5;
constexpr int kReleasedLocation = static_cast<int>(0x01010101u * kReleasedByte);

LayoutItem* makeLayoutItem(int position, String text, int length);
// The pieces attached to `location` and every later location, in order.
LayoutItemList collectLayoutItems(SourceLocation* location);

// The same pieces as one array, never changed afterwards: the printer walks
// it by index, so a trial print saves and restores its place in O(1). It is
// the queue itself, valid until the queue is reset.
struct LayoutItemArray {
  const LayoutItem* items;
  int count;
};
LayoutItemArray collectLayoutItemArray(SourceLocation* location);

void initLayoutItemModule();

// ---------------------------------------------------------------------------
// Syntax tree nodes

// A token text with its length; NUL bytes inside are part of the text.
struct Text {
  String chars;
  int length;
};
inline Text textOf(String s) { return Text{s, base::stringLength(s)}; }

enum class NodeType : std::uint8_t {
#define QUIRMA_NODE_TYPE(type, wrap) type,
#define QUIRMA_NODE_KIND(type, tag, kind, fields)
#include "tree/nodes.def"
};

enum class NodeKind : std::uint16_t {
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) kind,
#include "tree/nodes.def"
};

constexpr int kNodeTypeCount = 0
#define QUIRMA_NODE_TYPE(type, wrap) +1
#define QUIRMA_NODE_KIND(type, tag, kind, fields)
#include "tree/nodes.def"
    ;
constexpr int kNodeKindCount = 0
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) +1
#include "tree/nodes.def"
    ;

struct Node;
using NodeList = base::Cell<Node*>*;

// Every node starts with this header. `tag` is the kind's number within its
// node type (0 for a type with one kind); the printer and `Transform` decide
// by `kind`. maxColumn and wrapState are the wrap header of `Expression`,
// `VariableInitializer`, `VariableInitializers`, `ArgumentList` and
// `InitializerPart` (0 and -1 when built, written by line wrapping); other
// types do not use them.
struct Node {
  NodeKind kind;
  NodeType nodeType;
  std::uint8_t tag;
  int maxColumn;
  int wrapState;
  SourceLocation* location;
};

// One record per kind, named after the kind, with the kind's fields in
// source order: `as<ClassDeclaration>(node)->body`.
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields)     \
  struct kind : Node {                                \
    static constexpr NodeKind kKind = NodeKind::kind; \
    fields                                            \
  };
#define NODE(t, name) Node* name;
#define LIST(t, name) NodeList name;
#define TEXT(name) Text name;
#define FLAG(name) int name;
#define CHAR(name) char name;
#include "tree/nodes.def"

template <typename K>
K* as(Node* node) {
  assert(node != nullptr && node->kind == K::kKind);
  return static_cast<K*>(node);
}
template <typename K>
const K* as(const Node* node) {
  assert(node != nullptr && node->kind == K::kKind);
  return static_cast<const K*>(node);
}
inline bool isKind(const Node* node, NodeKind kind) {
  return node != nullptr && node->kind == kind;
}

// The constructors, one per kind: the location, then the fields in source
// order. They store what they are given and check nothing.
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) kind* new##kind(SourceLocation* location fields);
#define NODE(t, name) , Node* name
#define LIST(t, name) , NodeList name
#define TEXT(name) , Text name
#define FLAG(name) , int name
#define CHAR(name) , char name
#include "tree/nodes.def"

// The seven separator tokens: one node kind, built from these grammar
// positions.
Separator* newOpenBracket(SourceLocation* location, char c);
Separator* newCloseBracket(SourceLocation* location, char c);
Separator* newOpenParen(SourceLocation* location, char c);
Separator* newCloseParen(SourceLocation* location, char c);
Separator* newComma(SourceLocation* location, char c);
Separator* newSemicolon(SourceLocation* location, char c);
Separator* newEqualsSign(SourceLocation* location, char c);

// ---------------------------------------------------------------------------
// Field descriptors: node types, kinds and fields by name, for builders that
// are driven by data (`Type:13 outer=$1 typeArguments=$3 name=$5 dims=$6`).

enum class FieldKind : std::uint8_t { Node, List, Text, Flag, Char };

struct FieldInfo {
  std::string_view name;
  FieldKind kind;
  NodeType nodeType;  // the type of a Node field or of a List's elements
  std::uint16_t offset;
};

struct NodeKindInfo {
  NodeKind kind;
  std::string_view name;  // "ClassDeclaration"; the constructor is new + name
  NodeType nodeType;
  int tag;
  int fieldCount;
  const FieldInfo* fields;
  std::uint16_t size;
};

struct NodeTypeInfo {
  std::string_view name;
  bool hasWrapHeader;
  int kindCount;
  NodeKind firstKind;
};

const NodeTypeInfo& nodeTypeInfo(NodeType type);
const NodeKindInfo& nodeKindInfo(NodeKind kind);
// Null when there is no such type, kind or field. For a type with one kind
// the tag is 0.
const NodeTypeInfo* findNodeType(std::string_view name);
const NodeKindInfo* findNodeKind(std::string_view typeName, int tag);
const NodeKindInfo* findNodeKindByName(std::string_view kindName);
int findField(const NodeKindInfo& kind, std::string_view fieldName);  // -1 if none

// One field value of the generic interface; only the member that matches the
// field's kind is read.
struct FieldValue {
  Node* node = nullptr;
  NodeList list = nullptr;
  Text text{nullptr, 0};
  int flag = 0;
  char ch = 0;
};

// Builds a node of `kind` from values[0 .. fieldCount-1] in field order,
// exactly as the kind's constructor does.
Node* makeNode(NodeKind kind, SourceLocation* location, const FieldValue* values);
// Nodes made so far in the run, of every kind: a tree made between two
// readings holds at most their difference, and is at most that deep.
std::uint64_t nodesMade();
FieldValue nodeField(const Node* node, int index);
void setNodeField(Node* node, int index, const FieldValue& value);

// ---------------------------------------------------------------------------
// Tree dump, for tests and debugging:
//   ParameterizedType(NamedType(SimpleName("Map")), TypeArgumentList1(...))
// `-` is an absent child, [a, b] a list, "..." a text (\\, \" and \xHH
// escapes), 0/1 a flag, and a separator is shown as its character: ','.
enum DumpOption : int {
  kDumpLocations = 1,    // Kind@loc, ','@loc
  kDumpFieldNames = 2,   // Kind(field=value, ...)
  kDumpWrapHeaders = 4,  // Kind{maxColumn,wrapState} on the wrap-header types
};
String dumpNode(const Node* node, int options = 0);
String dumpNodeList(NodeList list, int options = 0);

// ---------------------------------------------------------------------------
// Print jobs

// What a front end hands to the printer when the tree of one input is
// complete: the location of the unit's first token (registered last, so it
// heads the registry), the unit, and the number of characters of the input
// itself (the front end's offset after the replay less the end-of-unit
// text), which the printer's statistics add up. `nodeCount` bounds the
// number of nodes of the unit's tree, and so its depth: a front end sets it
// to the nodes it made for the tree; a job made without (kUncountedNodes)
// has its depth measured before it is printed.
constexpr std::uint64_t kUncountedNodes = UINT64_MAX;
struct PrintJob {
  SourceLocation* location;
  Node* unit;
  std::int64_t inputLength;
  std::uint64_t nodeCount = kUncountedNodes;
};

PrintJob* newPrintJob(SourceLocation* location, Node* unit, std::int64_t inputLength);
PrintJob* newPrintJobNoEnum(SourceLocation* location, Node* unit, std::int64_t inputLength);
PrintJob* newPrintJobNoAssert(SourceLocation* location, Node* unit, std::int64_t inputLength);

// The module of the constructors has no state; its initialiser only runs
// those of the modules it uses.
void initTreeModule();

// ---------------------------------------------------------------------------
// Transform: the two rules that change tokens rather than the whitespace
// between them. The statement and declaration printers call these for the
// one node they are about to print, and only while the rule is on.
//
// `insertbraces` and `insertbracescasestats`: the printer prints a wrapper
// block in place of a statement (or of a switch group's statements) and
// hands it back right after. A wrapper is a `Block` at the synthetic
// location (offset -1, never registered, so no layout is attached to it).
// Each wrapper in use has a statement holder of its own, so nested bodies do
// not disturb each other; released wrappers are recycled and keep no
// reference to a tree, so nothing of one file outlives it.
//
// `declarraytoarraytype`: the bracket pairs written after a declared name
// move onto the declared type for good (int a[] becomes int[] a); the caller
// stores the returned type into the declaration's type field.

void initTransform();
// The location of every wrapper block (offset -1).
SourceLocation* syntheticLocation();
inline bool isWrapperBlock(const Node* statement) {
  return statement != nullptr && statement->location != nullptr && statement->location->loc == -1;
}
// A wrapper block holding `statement` as its only statement.
Block* wrapInBlock(Node* statement);
// A wrapper block whose statements are the given `BlockStatements`.
Block* reuseBlock(Node* statements);
// Takes back a block from `wrapInBlock` or `reuseBlock`, once it is printed.
void releaseBlock(Block* block);

// The array type the declaration's type must become, or null when no pairs
// move: a field (`FieldDeclaration`) or local variable declaration
// (`LocalVariableDeclaration`, `FinalLocalVariableDeclaration`) with a single
// declarator, a formal parameter (`FormalParameter`), a method header of a
// non-void method. The pairs are taken off the declarator.
Node* moveDimsInMemberDeclaration(Node* field);
Node* moveDimsInMethodHeader(Node* header);
Node* moveDimsInParameter(Node* parameter);
Node* moveDimsInLocalVariable(Node* declaration);
// `type` with `dims` added after its own: a new array type at the type's
// location, or the array type itself with the list appended.
Node* moveDimsToType(Node* type, NodeList dims);

}  // namespace quirma::tree
