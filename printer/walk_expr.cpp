// The walkers of expressions, names, variable initialisers (array
// initialisers and full expressions), argument lists and statement
// expressions, with the bookkeeping of line wrapping: every node records the
// largest column reached up to its end each time it is printed, and computes
// or passes on its wrap state.
#include "printer/walk.h"

namespace quirma::printer {

namespace rule = layoutrules::rule;
using namespace tree;

namespace {

#define QUIRMA_BINARY_KINDS(X)                                                                        \
  X(ConditionalOrExpression) X(ConditionalAndExpression) X(InclusiveOrExpression)                   \
  X(ExclusiveOrExpression) X(AndExpression) X(EqualExpression) X(NotEqualExpression)                \
  X(LessExpression) X(GreaterExpression) X(LessOrEqualExpression) X(GreaterOrEqualExpression)       \
  X(AddExpression) X(SubtractExpression) X(MultiplyExpression) X(DivideExpression)                  \
  X(RemainderExpression) X(LeftShiftExpression) X(RightShiftExpression) X(UnsignedRightShiftExpression)

struct Operands {
  Node* left;
  Node* right;
};

Operands operandsOf(Node* node) {
  switch (node->kind) {
#define QUIRMA_OPERANDS(K) \
  case NodeKind::K:        \
    return {as<K>(node)->left, as<K>(node)->right};
    QUIRMA_BINARY_KINDS(QUIRMA_OPERANDS)
#undef QUIRMA_OPERANDS
    default:
      return {nullptr, nullptr};
  }
}

// The operator of a two-operand kind and its chain group: a left operand of
// the same group continues the chain (0: never).
struct InfixOperator {
  const char* text;
  int group;
};

InfixOperator infixOperator(NodeKind kind) {
  switch (kind) {
    case NodeKind::ConditionalOrExpression: return {"||", 1};
    case NodeKind::ConditionalAndExpression: return {"&&", 2};
    case NodeKind::InclusiveOrExpression: return {"|", 3};
    case NodeKind::ExclusiveOrExpression: return {"^", 4};
    case NodeKind::AndExpression: return {"&", 5};
    case NodeKind::EqualExpression: return {"==", 6};
    case NodeKind::NotEqualExpression: return {"!=", 6};
    case NodeKind::LessExpression: return {"<", 0};
    case NodeKind::GreaterExpression: return {">", 0};
    case NodeKind::LessOrEqualExpression: return {"<=", 0};
    case NodeKind::GreaterOrEqualExpression: return {">=", 0};
    case NodeKind::AddExpression: return {"+", 7};
    case NodeKind::SubtractExpression: return {"-", 7};
    case NodeKind::MultiplyExpression: return {"*", 8};
    case NodeKind::DivideExpression: return {"/", 8};
    case NodeKind::RemainderExpression: return {"%", 8};
    case NodeKind::LeftShiftExpression: return {"<<", 9};
    case NodeKind::RightShiftExpression: return {">>", 9};
    case NodeKind::UnsignedRightShiftExpression: return {">>>", 9};
    default: return {nullptr, 0};
  }
}

bool isBinary(NodeKind kind) { return infixOperator(kind).text != nullptr; }

// The continuations open before an operand, put back after it: the wraps
// inside it deepen only its own lines, and what follows it (the chain's next
// operator, a '?' or ':', or a ')' after the whole chain) counts from the
// depth it began at, so that the operators of a chain stand level and a ':'
// level with its '?'. A class body in the operand leaves that depth as it
// found it (`printClassBody`), and an operator continues the expression after
// its '}' as after any other operand (`emitInfixOperator`).
class OperandContinuation {
 public:
  OperandContinuation() : count_(printerState.continuationCount) {}
  ~OperandContinuation() { printerState.continuationCount = count_; }
  OperandContinuation(const OperandContinuation&) = delete;
  OperandContinuation& operator=(const OperandContinuation&) = delete;

 private:
  int count_;
};

// The right operand of a two-operand node, at the depth its operator left.
void printRightOperand(Node* right, bool wrap) {
  OperandContinuation depth;
  printExpression(right, wrap);
}

void printInfix(Node* node, bool wrap) {
  Operands b = operandsOf(node);
  InfixOperator op = infixOperator(node->kind);
  bool chained = op.group != 0 && isBinary(b.left->kind) && infixOperator(b.left->kind).group == op.group;
  {
    // An operator follows, and a line may break before or after it.
    NoClosingTail none;
    if (chained) {
      // Its own operands keep their depths.
      printExpression(b.left, wrap);
    } else {
      // The chain's first operand: the operator after it stands at the
      // depth the chain began at.
      OperandContinuation depth;
      printExpression(b.left, wrap);
    }
  }
  if (!wrap) {
    emitInfixOperator(op.text, false, chained);
    printRightOperand(b.right, false);
    return;
  }
  if (b.left->wrapState > kFits) measureOperand(node, b.right, op.text, chained, true);
  updateWrapState(node, chained, b.left->wrapState, node->maxColumn);
  bool wrapped = wraps(node);
  emitInfixOperator(op.text, wrapped, chained);
  if (wrapped) measureSubtree(printExpression, b.right, true);
  printRightOperand(b.right, wrapped);
  markWrappedInside(node, b.right->wrapState);
}

void printConditional(Node* node, bool wrap) {
  auto* c = as<ConditionalExpression>(node);
  {
    // The wraps inside the condition deepen only its own lines: '?' and ':'
    // count their step from the depth the conditional began at, level with
    // the operators of a chain that is its condition.
    NoClosingTail none;
    OperandContinuation depth;
    printExpression(c->condition, wrap);
  }
  if (wrap) updateWrapState(node, false, c->condition->wrapState, node->maxColumn);
  bool wrapped = wrap && wraps(node);
  emitInfixOperator("?", wrapped, false);
  {
    // So do the wraps inside the value before ':', which stands level with
    // its '?'.
    NoClosingTail none;
    OperandContinuation depth;
    measureSubtree(printVariableInitializer, c->thenValue, wrapped);
    printVariableInitializer(c->thenValue, wrapped);
  }
  emitInfixOperator(":", wrapped, true);
  measureSubtree(printExpression, c->elseValue, wrapped);
  printExpression(c->elseValue, wrapped);
  node->maxColumn = reachedColumn();
  markWrappedInside(node, c->elseValue->wrapState);
}

void printAssignment(Node* node, bool wrap) {
  auto* a = as<Assignment>(node);
  printName(a->target);
  applyRule(rule::spaceassign);
  applyRule(rule::linetermassop);
  emitAssignmentOperator(a->operator_);
  applyRule(rule::assoplineterm);
  if (wrap) updateWrapState(node, false, kFits, node->maxColumn);
  bool wrapped = wrap && wraps(node);
  wrapPoint(wrapped, false, rule::wrapassoplineterm);
  applyRule(rule::assignspace);
  measureSubtree(printExpression, a->value, wrapped);
  printExpression(a->value, wrapped);
}

// Invocations and creations: '(' arguments ')' and the state they pass on.
void printInvocationArguments(Node* node, Node* openParen, Node* arguments, Node* closeParen, bool wrap) {
  applyRule(rule::methodcallspaceopenparen);
  printArgumentParens(openParen, arguments, closeParen, wrap);
  if (arguments != nullptr) markWrappedInside(node, arguments->wrapState);
}

void printMethodInvocation(Node* node, bool wrap) {
  switch (node->kind) {
    case NodeKind::NameMethodInvocation: {
      auto* m = as<NameMethodInvocation>(node);
      printName(m->method);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::GenericNameMethodInvocation: {
      auto* m = as<GenericNameMethodInvocation>(node);
      printName(m->qualifier);
      emitDot();
      printTypeArguments(m->typeArguments);
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::PrimaryMethodInvocation: {
      auto* m = as<PrimaryMethodInvocation>(node);
      printExpression(m->primary, false);
      emitDot();
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::GenericPrimaryMethodInvocation: {
      auto* m = as<GenericPrimaryMethodInvocation>(node);
      printExpression(m->primary, false);
      emitDot();
      printTypeArguments(m->typeArguments);
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::SuperMethodInvocation: {
      auto* m = as<SuperMethodInvocation>(node);
      emitKeyword("super");
      emitDot();
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::GenericSuperMethodInvocation: {
      auto* m = as<GenericSuperMethodInvocation>(node);
      emitKeyword("super");
      emitDot();
      printTypeArguments(m->typeArguments);
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    case NodeKind::NameSuperMethodInvocation: {
      auto* m = as<NameSuperMethodInvocation>(node);
      printName(m->qualifier);
      emitDot();
      emitKeyword("super");
      emitDot();
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
    default: {
      auto* m = as<GenericNameSuperMethodInvocation>(node);
      printName(m->qualifier);
      emitDot();
      emitKeyword("super");
      emitDot();
      printTypeArguments(m->typeArguments);
      printName(m->identifier);
      printInvocationArguments(node, m->openParen, m->arguments, m->closeParen, wrap);
      return;
    }
  }
}

// Writes the `new` of an instance creation; the continuation of the line it
// stands on.
std::int64_t emitNew() {
  emitKeyword("new");
  return lineContinuation();
}

void printInstanceCreation(Node* node, bool wrap) {
  Node* openParen = nullptr;
  Node* arguments = nullptr;
  Node* closeParen = nullptr;
  Node* body = nullptr;
  // The continuation of the line that the `new` stands on.
  std::int64_t newLine = 0;
  switch (node->kind) {
    case NodeKind::ClassInstanceCreation: {
      auto* c = as<ClassInstanceCreation>(node);
      newLine = emitNew();
      printType(c->type);
      openParen = c->openParen, arguments = c->arguments, closeParen = c->closeParen, body = c->body;
      break;
    }
    case NodeKind::GenericClassInstanceCreation: {
      auto* c = as<GenericClassInstanceCreation>(node);
      newLine = emitNew();
      printTypeArguments(c->typeArguments);
      printType(c->type);
      openParen = c->openParen, arguments = c->arguments, closeParen = c->closeParen, body = c->body;
      break;
    }
    case NodeKind::PrimaryQualifiedInstanceCreation: {
      auto* c = as<PrimaryQualifiedInstanceCreation>(node);
      printExpression(c->primary, false);
      emitDot();
      newLine = emitNew();
      if (c->typeArguments != nullptr) printTypeArguments(c->typeArguments);
      printName(c->identifier);
      if (c->classTypeArguments != nullptr) printTypeArguments(c->classTypeArguments);
      openParen = c->openParen, arguments = c->arguments, closeParen = c->closeParen, body = c->body;
      break;
    }
    default: {
      auto* c = as<NameQualifiedInstanceCreation>(node);
      printName(c->qualifier);
      emitDot();
      newLine = emitNew();
      if (c->typeArguments != nullptr) printTypeArguments(c->typeArguments);
      printName(c->identifier);
      if (c->classTypeArguments != nullptr) printTypeArguments(c->classTypeArguments);
      openParen = c->openParen, arguments = c->arguments, closeParen = c->closeParen, body = c->body;
      break;
    }
  }
  if (body == nullptr) {
    printInvocationArguments(node, openParen, arguments, closeParen, wrap);
    return;
  }
  {
    // The body's '{' follows the ')'.
    NoClosingTail none;
    printInvocationArguments(node, openParen, arguments, closeParen, wrap);
  }
  // A `new` on a continuation line: the members one level in from that
  // line, the '}' at its indentation.
  ContinuationBase depth(newLine);
  printClassBody(body, ClassBodyPlace::kExpression);
}

void printDims(NodeList dims) {
  for (NodeList c = dims; c != nullptr; c = c->tail) emitDim(as<Dim>(c->head));
}

void printDimExpr(Node* node) {
  auto* d = as<DimExpr>(node);
  setPosition(d->location);
  emitOpenBracket(as<Separator>(d->open));
  if (d->size != nullptr) {
    applyRule(rule::dimopenbracketspace);
    printVariableInitializer(d->size, false);
    applyRule(rule::dimspaceclosebracket);
  } else {
    lockRule(rule::openbracketspaceclosebracket);
  }
  emitCloseBracket(as<Separator>(d->close));
}

void printArrayCreation(Node* elementType, NodeList dims, Node* initializer, bool wrap) {
  emitKeyword("new");
  printType(elementType);
  for (NodeList c = dims; c != nullptr; c = c->tail) printDimExpr(c->head);
  if (initializer != nullptr) printVariableInitializer(initializer, wrap);
}

// ( type ) operand of the five casts; the node takes the operand's state.
void printCast(Node* node, bool wrap) {
  Node* closeParen = nullptr;
  Node* operand = nullptr;
  switch (node->kind) {
    case NodeKind::PrimitiveCastExpression: {
      auto* c = as<PrimitiveCastExpression>(node);
      emitOpenParen(as<Separator>(c->openParen), false, rule::castopenparenspace);
      printType(c->type);
      printDims(c->dims);
      closeParen = c->closeParen, operand = c->operand;
      break;
    }
    case NodeKind::ExpressionCastExpression: {
      auto* c = as<ExpressionCastExpression>(node);
      emitOpenParen(as<Separator>(c->openParen), false, rule::castopenparenspace);
      printVariableInitializer(c->type, false);
      closeParen = c->closeParen, operand = c->operand;
      break;
    }
    case NodeKind::ArrayCastExpression: {
      auto* c = as<ArrayCastExpression>(node);
      emitOpenParen(as<Separator>(c->openParen), false, rule::castopenparenspace);
      printName(c->type);
      printDims(c->dims);
      closeParen = c->closeParen, operand = c->operand;
      break;
    }
    case NodeKind::GenericCastExpression: {
      auto* c = as<GenericCastExpression>(node);
      emitOpenParen(as<Separator>(c->openParen), false, rule::castopenparenspace);
      printExpression(c->typeName, false);
      emitLess();
      printTypeArgument1(c->typeArguments);
      printDims(c->dims);
      closeParen = c->closeParen, operand = c->operand;
      break;
    }
    default: {
      auto* c = as<QualifiedGenericCastExpression>(node);
      emitOpenParen(as<Separator>(c->openParen), false, rule::castopenparenspace);
      printExpression(c->typeName, false);
      emitLess();
      printTypeArgument1(c->typeArguments);
      emitDot();
      printType(c->memberType);
      printDims(c->dims);
      closeParen = c->closeParen, operand = c->operand;
      break;
    }
  }
  emitCloseParen(as<Separator>(closeParen), rule::castspacecloseparen);
  applyRule(rule::castspace);
  printExpression(operand, wrap);
  node->wrapState = operand->wrapState;
}

void printClassLiteral(Node* node) {
  switch (node->kind) {
    case NodeKind::PrimitiveClassLiteral: printType(as<PrimitiveClassLiteral>(node)->type); break;
    case NodeKind::NameClassLiteral: printName(as<NameClassLiteral>(node)->name); break;
    case NodeKind::PrimitiveArrayClassLiteral:
      printType(as<PrimitiveArrayClassLiteral>(node)->type);
      printDims(as<PrimitiveArrayClassLiteral>(node)->dims);
      break;
    default:
      printName(as<NameArrayClassLiteral>(node)->name);
      printDims(as<NameArrayClassLiteral>(node)->dims);
      break;
  }
  emitDot();
  emitKeyword("class");
}

// An operator before or after one operand; the node takes the operand's state.
void printPrefix(Node* node, Node* operand, const char* op, bool wrap) {
  emitPrefixOperator(op);
  printExpression(operand, wrap);
  node->wrapState = operand->wrapState;
}

void printPostfix(Node* node, Node* operand, const char* op, bool wrap) {
  {
    NoClosingTail none;
    printExpression(operand, wrap);
  }
  emitPostfixOperator(op);
  node->wrapState = operand->wrapState;
}

void printArrayIndex(Node* open, Node* index, Node* close) {
  emitOpenBracket(as<Separator>(open));
  applyRule(rule::indexopenbracketspace);
  printVariableInitializer(index, false);
  applyRule(rule::indexspaceclosebracket);
  emitCloseBracket(as<Separator>(close));
}

void printStatementExpression(Node* node, bool wrap) {
  Node* expression = nullptr;
  switch (node->kind) {
    case NodeKind::AssignmentStatementExpression:
      expression = as<AssignmentStatementExpression>(node)->expression;
      break;
    case NodeKind::PreIncrementStatementExpression:
      expression = as<PreIncrementStatementExpression>(node)->expression;
      break;
    case NodeKind::PreDecrementStatementExpression:
      expression = as<PreDecrementStatementExpression>(node)->expression;
      break;
    case NodeKind::PostIncrementStatementExpression:
      expression = as<PostIncrementStatementExpression>(node)->expression;
      break;
    case NodeKind::PostDecrementStatementExpression:
      expression = as<PostDecrementStatementExpression>(node)->expression;
      break;
    case NodeKind::MethodInvocationStatementExpression:
      expression = as<MethodInvocationStatementExpression>(node)->expression;
      break;
    default:
      expression = as<InstanceCreationStatementExpression>(node)->expression;
      break;
  }
  printExpression(expression, wrap);
}

// The continuations open before an argument or array element, put back
// after it: the next element does not look like a part of it. An element
// among whose lines a class body's members began lines after statement ends
// leaves none open, though: the list's depth no longer holds after it, and
// what follows in the list (an element after a wrap, a wrap inside one on the
// line of the '}') is placed by the depth of the statement alone, as a ')' or
// ',' that begins the line after the '}' is.
class ElementContinuation {
 public:
  ElementContinuation() : count_(printerState.continuationCount), resets_(printerState.continuationResets) {}
  ~ElementContinuation() {
    PrinterState& st = printerState;
    st.continuationCount = st.continuationResets == resets_ ? count_ : 0;
  }
  ElementContinuation(const ElementContinuation&) = delete;
  ElementContinuation& operator=(const ElementContinuation&) = delete;

 private:
  int count_;
  std::uint32_t resets_;
};

// An argument, or an element of an array initializer. Each starts at the
// continuation depth its list had before the first of them.
void printListElement(Node* element, bool wrap) {
  ElementContinuation depth;
  printVariableInitializer(element, wrap);
}

void printVariableInitializerList(Node* node, bool wrap) {
  setPosition(node->location);
  if (node->kind == NodeKind::SingleVariableInitializer) {
    Node* element = as<SingleVariableInitializer>(node)->element;
    printListElement(element, wrap);
    node->maxColumn = element->maxColumn;
    markWrappedInsideStrict(node, element->wrapState);
    return;
  }
  auto* l = as<VariableInitializerList>(node);
  auto* comma = as<Separator>(l->comma);
  {
    ClosingTail commaAfter(ClosingTail::kListComma);
    printVariableInitializerList(l->list, wrap);
  }
  if (!wrap) {
    emitDeclaratorComma(comma, false);
    printListElement(l->element, wrap);
    node->maxColumn = l->element->maxColumn;
    return;
  }
  bool chained = l->list->kind == NodeKind::VariableInitializerList;
  if (l->list->wrapState > kFits) measureInitializerElement(node, comma, l->element, true);
  updateWrapState(node, chained, l->list->wrapState, node->maxColumn);
  bool wrapped = wraps(node);
  emitDeclaratorComma(comma, wrapped);
  measureSubtree(printVariableInitializer, l->element, wrapped);
  printListElement(l->element, wrapped);
  node->maxColumn = l->element->maxColumn;
  markWrappedInside(node, l->element->wrapState);
}

// The depth of the elements of an array initializer, from its '{' to its '}'
// (made just after the '{'): they stand one level in from the line that holds
// the '{' (a continuation line too), and a '}' that begins a line at that
// line's indentation; the wraps inside count from there. The elements' lines
// begin after statement ends and so close every open continuation: after the
// '}' the statement goes on at the depth of the '{' line, and a list around
// the initializer keeps its depth.
class InitializerContinuation {
 public:
  InitializerContinuation()
      : count_(printerState.continuationCount),
        resets_(printerState.continuationResets),
        base_(lineContinuation()) {
    printerState.continuationCount = 0;
  }
  ~InitializerContinuation() {
    printerState.continuationCount = count_;
    printerState.continuationResets = resets_;
  }
  InitializerContinuation(const InitializerContinuation&) = delete;
  InitializerContinuation& operator=(const InitializerContinuation&) = delete;

 private:
  int count_;
  std::uint32_t resets_;
  ContinuationBase base_;
};

// The elements of an array initializer between its braces.
void printArrayInitializer(Node* node, bool wrap) {
  Node* elements = nullptr;
  Node* comma = nullptr;
  switch (node->kind) {
    case NodeKind::CommaArrayInitializer: comma = as<CommaArrayInitializer>(node)->comma; break;
    case NodeKind::ArrayInitializer: elements = as<ArrayInitializer>(node)->elements; break;
    case NodeKind::ArrayInitializerWithComma:
      elements = as<ArrayInitializerWithComma>(node)->elements;
      comma = as<ArrayInitializerWithComma>(node)->comma;
      break;
    default: break;
  }
  BraceSet braces = arrayBraces(elements != nullptr);
  emitOpenBrace(braces.open);
  InitializerContinuation depth;
  if (elements == nullptr && comma == nullptr) lockEmptyBraces();
  if (elements != nullptr) {
    if (wrap) updateWrapState(node, false, kFits, node->maxColumn);
    wrapPoint(wrap && wraps(node), false, rule::wraparrayinitopenbracelineterm);
    ClosingTail tail(ClosingTail::kCloseBrace, comma != nullptr);
    printVariableInitializerList(elements, wrap);
  }
  if (comma != nullptr) emitComma(as<Separator>(comma));
  emitCloseBrace(braces.close);
  if (closingAfterInputLineEnd()) printerState.afterInitializerBrace = printerState.position;
  node->maxColumn = reachedColumn();
  if (elements != nullptr) markWrappedInsideStrict(node, elements->wrapState);
}

}  // namespace

void printExpression(Node* node, bool wrap) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::ConditionalExpression: printConditional(node, wrap); return;
    case NodeKind::InstanceofExpression: {
      auto* e = as<InstanceofExpression>(node);
      {
        // No wrap point follows: what the operand's wraps add stays.
        NoClosingTail none;
        printExpression(e->operand, wrap);
      }
      emitOperatorKeyword("instanceof");
      printType(e->type);
      node->wrapState = e->operand->wrapState;
      break;
    }
    case NodeKind::UnaryPlusExpression: printPrefix(node, as<UnaryPlusExpression>(node)->operand, "+", wrap); break;
    case NodeKind::UnaryMinusExpression: printPrefix(node, as<UnaryMinusExpression>(node)->operand, "-", wrap); break;
    case NodeKind::BitwiseComplementExpression:
      printPrefix(node, as<BitwiseComplementExpression>(node)->operand, "~", wrap);
      break;
    case NodeKind::LogicalComplementExpression:
      printPrefix(node, as<LogicalComplementExpression>(node)->operand, "!", wrap);
      break;
    case NodeKind::PreIncrementExpression: printPrefix(node, as<PreIncrementExpression>(node)->operand, "++", wrap); break;
    case NodeKind::PreDecrementExpression: printPrefix(node, as<PreDecrementExpression>(node)->operand, "--", wrap); break;
    case NodeKind::PostIncrementExpression:
      printPostfix(node, as<PostIncrementExpression>(node)->operand, "++", wrap);
      break;
    case NodeKind::PostDecrementExpression:
      printPostfix(node, as<PostDecrementExpression>(node)->operand, "--", wrap);
      break;
    case NodeKind::VoidClassExpression:
      emitKeyword("void");
      emitDot();
      emitKeyword("class");
      break;
    case NodeKind::ThisExpression: emitKeyword("this"); break;
    case NodeKind::QualifiedThisExpression:
      printName(as<QualifiedThisExpression>(node)->qualifier);
      emitDot();
      emitKeyword("this");
      break;
    case NodeKind::ParenthesizedExpression: {
      auto* p = as<ParenthesizedExpression>(node);
      emitOpenParen(as<Separator>(p->openParen), false, rule::groupopenparenspace);
      {
        // Its ')' is not counted.
        NoClosingTail none;
        printVariableInitializer(p->inner, wrap);
      }
      emitCloseParen(as<Separator>(p->closeParen), rule::groupspacecloseparen);
      markWrappedInsideStrict(node, p->inner->wrapState);
      break;
    }
    case NodeKind::FieldAccessExpression: printName(as<FieldAccessExpression>(node)->access); break;
    case NodeKind::ArrayAccessExpression: printName(as<ArrayAccessExpression>(node)->access); break;
    case NodeKind::NameExpression: printName(as<NameExpression>(node)->name); break;
    case NodeKind::DecimalIntegerLiteral: emitLiteral(as<DecimalIntegerLiteral>(node)->text); break;
    case NodeKind::HexIntegerLiteral: emitLiteral(as<HexIntegerLiteral>(node)->text); break;
    case NodeKind::OctalIntegerLiteral: emitLiteral(as<OctalIntegerLiteral>(node)->text); break;
    case NodeKind::FloatingPointLiteral: emitLiteral(as<FloatingPointLiteral>(node)->text); break;
    case NodeKind::CharacterLiteral: emitLiteral(as<CharacterLiteral>(node)->text); break;
    case NodeKind::StringLiteral: emitLiteral(as<StringLiteral>(node)->text); break;
    case NodeKind::FalseLiteral: emitKeyword("false"); break;
    case NodeKind::TrueLiteral: emitKeyword("true"); break;
    case NodeKind::NullLiteral: emitKeyword("null"); break;
    case NodeKind::PrimitiveClassLiteral:
    case NodeKind::NameClassLiteral:
    case NodeKind::PrimitiveArrayClassLiteral:
    case NodeKind::NameArrayClassLiteral:
      printClassLiteral(node);
      break;
    case NodeKind::ClassInstanceCreation:
    case NodeKind::GenericClassInstanceCreation:
    case NodeKind::PrimaryQualifiedInstanceCreation:
    case NodeKind::NameQualifiedInstanceCreation:
      printInstanceCreation(node, wrap);
      break;
    case NodeKind::InitializedPrimitiveArrayCreation: {
      auto* c = as<InitializedPrimitiveArrayCreation>(node);
      printArrayCreation(c->elementType, c->dims, c->initializer, wrap);
      break;
    }
    case NodeKind::InitializedClassArrayCreation: {
      auto* c = as<InitializedClassArrayCreation>(node);
      printArrayCreation(c->elementType, c->dims, c->initializer, wrap);
      break;
    }
    case NodeKind::PrimitiveArrayCreation: {
      auto* c = as<PrimitiveArrayCreation>(node);
      printArrayCreation(c->elementType, c->dims, nullptr, wrap);
      break;
    }
    case NodeKind::ClassArrayCreation: {
      auto* c = as<ClassArrayCreation>(node);
      printArrayCreation(c->elementType, c->dims, nullptr, wrap);
      break;
    }
    case NodeKind::NameMethodInvocation:
    case NodeKind::GenericNameMethodInvocation:
    case NodeKind::PrimaryMethodInvocation:
    case NodeKind::GenericPrimaryMethodInvocation:
    case NodeKind::SuperMethodInvocation:
    case NodeKind::GenericSuperMethodInvocation:
    case NodeKind::NameSuperMethodInvocation:
    case NodeKind::GenericNameSuperMethodInvocation:
      printMethodInvocation(node, wrap);
      break;
    case NodeKind::PrimitiveCastExpression:
    case NodeKind::ExpressionCastExpression:
    case NodeKind::ArrayCastExpression:
    case NodeKind::GenericCastExpression:
    case NodeKind::QualifiedGenericCastExpression:
      printCast(node, wrap);
      break;
    case NodeKind::Assignment: printAssignment(node, wrap); break;
    default:
      // The two-operand kinds store their own column and state.
      printInfix(node, wrap);
      break;
  }
  node->maxColumn = reachedColumn();
}

void printName(Node* node) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::SimpleName: emitIdentifier(as<SimpleName>(node)->text); return;
    case NodeKind::QualifiedName:
      printName(as<QualifiedName>(node)->qualifier);
      emitDot();
      emitIdentifier(as<QualifiedName>(node)->text);
      return;
    case NodeKind::PrimaryFieldAccess:
      printExpression(as<PrimaryFieldAccess>(node)->primary, false);
      emitDot();
      printName(as<PrimaryFieldAccess>(node)->field);
      return;
    case NodeKind::SuperFieldAccess:
      emitKeyword("super");
      emitDot();
      printName(as<SuperFieldAccess>(node)->field);
      return;
    case NodeKind::NameSuperFieldAccess:
      printName(as<NameSuperFieldAccess>(node)->qualifier);
      emitDot();
      emitKeyword("super");
      emitDot();
      printName(as<NameSuperFieldAccess>(node)->field);
      return;
    case NodeKind::NameArrayAccess: {
      auto* a = as<NameArrayAccess>(node);
      printName(a->array);
      printArrayIndex(a->open, a->index, a->close);
      return;
    }
    default: {
      auto* a = as<PrimaryArrayAccess>(node);
      printExpression(a->array, false);
      printArrayIndex(a->open, a->index, a->close);
      return;
    }
  }
}

void printVariableInitializer(Node* node, bool wrap) {
  setPosition(node->location);
  if (node->kind == NodeKind::ExpressionInitializer) {
    Node* expression = as<ExpressionInitializer>(node)->expression;
    printExpression(expression, wrap);
    node->maxColumn = expression->maxColumn;
    node->wrapState = expression->wrapState;
    return;
  }
  printArrayInitializer(node, wrap);
}

void printArgumentList(Node* node, bool wrap) {
  setPosition(node->location);
  if (node->kind == NodeKind::SingleArgument) {
    Node* argument = as<SingleArgument>(node)->argument;
    if (wrap) updateWrapState(node, false, kFits, node->maxColumn);
    wrapPoint(wrap && wraps(node), false, rule::wrapmethodcallopenparenlineterm);
    measureSubtree(printVariableInitializer, argument, wrap);
    printListElement(argument, wrap);
    node->maxColumn = reachedColumn();
    markWrappedInside(node, argument->wrapState);
    return;
  }
  auto* l = as<tree::ArgumentList>(node);
  auto* comma = as<Separator>(l->comma);
  {
    ClosingTail commaAfter(ClosingTail::kListComma);
    printArgumentList(l->list, wrap);
  }
  if (!wrap) {
    emitListComma(comma, false);
    printListElement(l->argument, false);
    node->maxColumn = reachedColumn();
    return;
  }
  if (l->list->wrapState > kFits) measureListElement(node, comma, l->argument, true);
  updateWrapState(node, true, l->list->wrapState, node->maxColumn);
  bool wrapped = wraps(node);
  emitListComma(comma, wrapped);
  measureSubtree(printVariableInitializer, l->argument, wrapped);
  printListElement(l->argument, wrapped);
  node->maxColumn = reachedColumn();
  markWrappedInside(node, l->argument->wrapState);
}

namespace {

void walkStatementExpression(Node* node, bool wrap) { printStatementExpression(node, wrap); }

}  // namespace

void printStatementExpressions(Node* node, bool wrap, int closing) {
  if (node->kind == NodeKind::StatementExpressionList) {
    auto* l = as<StatementExpressionList>(node);
    printStatementExpressions(l->list, wrap, commaColumns());
    emitComma(as<Separator>(l->comma));
    printStatementExpressions(l->last, wrap, closing);
    return;
  }
  setPosition(node->location);
  printWrapped(walkStatementExpression, node, wrap, closing);
}

}  // namespace quirma::printer
