// Transform: wrapper blocks for the brace rules, and bracket pairs moved from
// a declarator to its type.
#include "tree/tree.h"

namespace quirma::tree {

namespace {

// One wrapper: the block, its own statement holder and the holder's one list
// cell. Wrappers in use form a stack (they are printed inside each other and
// released in reverse order); released ones wait in the free list.
struct Wrapper {
  // The block's statements point at holder, whose statement list is the one cell.
  Block* block;
  BlockStatements* holder;
  base::Cell<Node*>* cell;
  Wrapper* next;
};

// This guard makes initTransform run once. Each public entry calls it first, so the synthetic
// location exists before any wrapper is built.
bool initialised = false;
// A detached location (offset -1, never registered) for wrapper parts that come from no source
// text.
SourceLocation* synthetic = nullptr;
Wrapper* inUse = nullptr;
Wrapper* freeWrappers = nullptr;

// Reuses a released wrapper or else builds the chain of block, holder and cell once; either way
// the wrapper is pushed on inUse. A reused wrapper was cleared by clearWrapper, so it holds no
// pointer into an earlier tree.
Wrapper* takeWrapper() {
  Wrapper* w = freeWrappers;
  if (w != nullptr) {
    freeWrappers = w->next;
  } else {
    auto* cell = base::cons<Node*>(nullptr, nullptr);
    BlockStatements* holder = newBlockStatements(synthetic, cell);
    w = base::make<Wrapper>(newBlock(synthetic, holder), holder, cell, nullptr);
  }
  w->next = inUse;
  inUse = w;
  return w;
}

// Forgets everything of the tree the wrapper pointed into.
void clearWrapper(Wrapper* w) {
  w->cell->head = nullptr;
  // The location and the statements are both reset, because wrapInBlock sets the holder's location
  // from a statement and reuseBlock replaces the block's statements with a list of its own.
  w->holder->location = synthetic;
  w->block->statements = w->holder;
}

// The outermost node of a declarator's pairs holds the pair written last.
// Detaches the pairs, stores the innermost node in *field and returns the
// pairs as the move puts them: the one written last first.
NodeList detachVariableDims(Node** field) {
  // For an outermost node with dim d2 around one with dim d1 around the name, the loop conses [d1,
  // d2], the reversal gives [d2, d1], and *field becomes the name node.
  NodeList dims = nullptr;
  Node* id = *field;
  while (id->kind == NodeKind::ArrayVariableDeclaratorId) {
    auto* array = as<ArrayVariableDeclaratorId>(id);
    dims = base::cons(array->dim, dims);
    id = array->id;
  }
  *field = id;
  return base::reverseList(dims);
}

// The same as detachVariableDims, for method declarators.
NodeList detachMethodDims(Node** field) {
  NodeList dims = nullptr;
  Node* declarator = *field;
  while (declarator->kind == NodeKind::ArrayMethodDeclarator) {
    auto* array = as<ArrayMethodDeclarator>(declarator);
    dims = base::cons(array->dim, dims);
    declarator = array->declarator;
  }
  *field = declarator;
  return base::reverseList(dims);
}

// Leaves front untouched: its heads are copied in reverse, then consed onto back, which is shared.
// For [x, y] and [z], the copy is [y, x] and the result is [x, y, z]. An empty front returns back
// itself.
NodeList appendList(NodeList front, NodeList back) {
  if (front == nullptr) return back;
  NodeList copy = nullptr;
  for (NodeList c = front; c != nullptr; c = c->tail) copy = base::cons(c->head, copy);
  NodeList out = back;
  for (NodeList c = copy; c != nullptr; c = c->tail) out = base::cons(c->head, out);
  return out;
}

// The single declarator's id field of a declarator list, or null.
Node** singleDeclaratorId(Node* declarators) {
  // Only a declarator list that is one VariableDeclarator node qualifies; any other kind gives
  // null, and then nothing is moved.
  if (declarators == nullptr || declarators->kind != NodeKind::VariableDeclarator) return nullptr;
  return &as<VariableDeclarator>(declarators)->id;
}

Node* moveVariableDims(Node* type, Node** idField) {
  // Null means that nothing was moved.
  if (idField == nullptr || *idField == nullptr) return nullptr;
  if ((*idField)->kind != NodeKind::ArrayVariableDeclaratorId) return nullptr;
  return moveDimsToType(type, detachVariableDims(idField));
}

}  // namespace

void initTransform() {
  if (initialised) return;
  initialised = true;
  initTreeModule();
  synthetic = newDetachedLocation(-1);
  inUse = nullptr;
  freeWrappers = nullptr;
}

SourceLocation* syntheticLocation() {
  initTransform();
  return synthetic;
}

Block* wrapInBlock(Node* statement) {
  initTransform();
  Wrapper* w = takeWrapper();
  w->cell->head = statement;
  // The holder takes the statement's location rather than the synthetic one.
  w->holder->location = statement->location;
  w->block->statements = w->holder;
  return w->block;
}

Block* reuseBlock(Node* statements) {
  initTransform();
  Wrapper* w = takeWrapper();
  // The holder stays in the wrapper but is not linked from the block until the wrapper is
  // released.
  w->block->statements = statements;
  return w->block;
}

// The whole inUse stack is searched, not just its top. A block that is not in use is ignored.
void releaseBlock(Block* block) {
  Wrapper** link = &inUse;
  while (*link != nullptr && (*link)->block != block) link = &(*link)->next;
  Wrapper* w = *link;
  if (w == nullptr) return;
  *link = w->next;
  clearWrapper(w);
  w->next = freeWrappers;
  freeWrappers = w;
}

Node* moveDimsInMemberDeclaration(Node* field) {
  auto* f = as<FieldDeclaration>(field);
  return moveVariableDims(f->type, singleDeclaratorId(f->declarators));
}

Node* moveDimsInLocalVariable(Node* declaration) {
  Node* type = nullptr;
  Node* declarators = nullptr;
  if (declaration->kind == NodeKind::LocalVariableDeclaration) {
    type = as<LocalVariableDeclaration>(declaration)->type;
    declarators = as<LocalVariableDeclaration>(declaration)->declarators;
  } else if (declaration->kind == NodeKind::FinalLocalVariableDeclaration) {
    type = as<FinalLocalVariableDeclaration>(declaration)->type;
    declarators = as<FinalLocalVariableDeclaration>(declaration)->declarators;
  } else {
    return nullptr;
  }
  return moveVariableDims(type, singleDeclaratorId(declarators));
}

Node* moveDimsInParameter(Node* parameter) {
  if (parameter->kind != NodeKind::FormalParameter) return nullptr;
  auto* p = as<FormalParameter>(parameter);
  return moveVariableDims(p->type, &p->id);
}

Node* moveDimsInMethodHeader(Node* header) {
  Node* type = nullptr;
  Node** declarator = nullptr;
  if (header->kind == NodeKind::MethodHeader) {
    type = as<MethodHeader>(header)->resultType;
    declarator = &as<MethodHeader>(header)->declarator;
  } else if (header->kind == NodeKind::GenericMethodHeader) {
    type = as<GenericMethodHeader>(header)->resultType;
    declarator = &as<GenericMethodHeader>(header)->declarator;
  } else {
    return nullptr;
  }
  // A move needs at least one ArrayMethodDeclarator around the declarator.
  if (*declarator == nullptr || (*declarator)->kind != NodeKind::ArrayMethodDeclarator) return nullptr;
  return moveDimsToType(type, detachMethodDims(declarator));
}

// A plain type is replaced by a new array type with the same location that holds dims. An array
// type gets dims appended after its own and is changed in place. Any other kind of type gives
// null.
Node* moveDimsToType(Node* type, NodeList dims) {
  SourceLocation* at = type->location;
  switch (type->kind) {
    case NodeKind::BooleanType:
    case NodeKind::ByteType:
    case NodeKind::ShortType:
    case NodeKind::IntType:
    case NodeKind::LongType:
    case NodeKind::CharType:
    case NodeKind::FloatType:
    case NodeKind::DoubleType:
      return newPrimitiveArrayType(at, type, dims);
    case NodeKind::ParameterizedType: {
      auto* t = as<ParameterizedType>(type);
      return newParameterizedArrayType(at, t->classType, t->typeArguments, dims);
    }
    case NodeKind::NamedType:
      return newNamedArrayType(at, as<NamedType>(type)->name, dims);
    case NodeKind::QualifiedParameterizedType: {
      auto* t = as<QualifiedParameterizedType>(type);
      return newQualifiedParameterizedArrayType(at, t->outer, t->typeArguments, t->name, dims);
    }
    // The type's own pairs stay in front of the moved ones.
    case NodeKind::PrimitiveArrayType:
      as<PrimitiveArrayType>(type)->dims = appendList(as<PrimitiveArrayType>(type)->dims, dims);
      return type;
    case NodeKind::NamedArrayType:
      as<NamedArrayType>(type)->dims = appendList(as<NamedArrayType>(type)->dims, dims);
      return type;
    case NodeKind::QualifiedParameterizedArrayType:
      as<QualifiedParameterizedArrayType>(type)->dims =
          appendList(as<QualifiedParameterizedArrayType>(type)->dims, dims);
      return type;
    case NodeKind::ParameterizedArrayType:
      as<ParameterizedArrayType>(type)->dims = appendList(as<ParameterizedArrayType>(type)->dims, dims);
      return type;
    default:
      return nullptr;
  }
}

}  // namespace quirma::tree
