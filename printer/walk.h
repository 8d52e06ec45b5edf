// The tree walkers and line wrapping, inside the printer module.
//
// Every walker positions at its node's location, then emits the node's
// tokens through the emitters of printer/engine.h with the rules of each
// gap, and prints each child with the child's own walker. The walkers of
// expressions, initialisers and lists take a wrap flag: only when it is set
// may the node's wrap points apply and, during a trial print, its wrap state
// be computed.
//
// Line wrapping (while the rule `wrap` is on): the top of a wrappable
// construct (`printWrapped`) prints it twice in measuring mode, which writes
// nothing and restores the printer afterwards, and then for real. The first
// trial leaves in every node the largest column reached up to its end; the
// second computes wrap states bottom-up from those columns (and from fresh
// measurements where an earlier part wraps); the real print takes the wrap
// points of the nodes whose state says so. A trial never starts further
// trials, and every measuring path prints with wrapping off; so does a trial
// for the members of a type body inside it (an anonymous class, or a type
// declared in one), which run their own trials in the real print.
#pragma once

#include <algorithm>
#include <climits>

#include "printer/engine.h"

namespace quirma::printer {

// A walker of a wrappable construct: the node and its wrap flag.
using Walker = void (*)(Node* node, bool wrap);

// ---------------------------------------------------------------------------
// Line wrapping

// Wrap states in the tree's wrap headers.
enum WrapState : int { kNotMeasured = -1, kFits = 0, kContinuesChain = 1, kTooLong = 2, kWrapsInside = 3 };

inline bool wraps(const Node* node) { return node->wrapState > kContinuesChain; }

// The top of a wrappable construct. Its width counts from its first token:
// comments in the gap before that token end their lines before the
// construct begins, and no break inside it could shorten them. `closing` is
// what the punctuation right after it adds to its last line (see below).
void printWrapped(Walker walker, Node* node, bool flag, int closing);

// Closing punctuation: the ',' after an element of a list, the ')' that
// closes an argument list and the ';' that ends a statement stand on the line
// of what they follow, so a node's recorded width counts them; otherwise a
// line could pass the limit by them alone although a wrap point comes before.
// So does the '}' of an array initializer where one of them follows it; the
// '}' alone is not counted. `closingColumns` is what they add behind the node
// being printed (0 where other text, or a place to break, comes first). A
// walker passes it on to its last part and sets it for the others
// (`ClosingTail`). The columns come from the rules in front of the
// punctuation (its blanks, or no column when a line end comes first); blanks
// or a line end that only the input has there are not foreseen, but around
// the '}' of an initializer, which in a table often begins a line of its own:
// there the input is looked at (`closingColumnsOnLine`,
// `closingAfterInputLineEnd`). Where it has a line end before that '}' that no
// rule decides, neither the '}' nor what follows it counts; where it has one
// after the '}', what follows it does not count.
extern int closingColumns;
class ClosingTail;
// The innermost part of the punctuation, null where there is none. Each
// array initializer's '}' with a gap before or after it whose line end no
// rule decides joins the parts, and so does every ')' or '}' in front of one,
// innermost first; the walk over them (`closingColumnsOnLine`) may stop at the
// first such '}' where the input has that line end, since all that follows
// the line end stands on a later line and adds nothing to this one.
extern const ClosingTail* closingParts;
// Whether no rule decides if a line end comes in front of the punctuation
// that `closingColumns` begins with: a line end of the input there stays.
extern bool closingLineFromInput;
class ClosingTail {
 public:
  // Punctuation in place of what followed: `columns` of it, a ';' or a ','
  // of `emitComma` first where there is any.
  explicit ClosingTail(int columns) : ClosingTail() {
    closingColumns = columns;
    closingParts = nullptr;
    closingLineFromInput = printerSettings.closing.separatorLineFromInput;
  }
  // The ',' after an element of a list in place of what followed.
  enum ListComma { kListComma };
  explicit ClosingTail(ListComma);
  // The ')' of an argument list in front of what follows.
  enum CloseParen { kCloseParen };
  explicit ClosingTail(CloseParen);
  // The '}' of an array initializer, after its trailing comma if it has one,
  // in front of what follows.
  enum CloseBrace { kCloseBrace };
  ClosingTail(CloseBrace, bool trailingComma);
  ~ClosingTail() {
    closingColumns = keptColumns_;
    closingParts = outer_;
    closingLineFromInput = keptLineFromInput_;
  }
  ClosingTail(const ClosingTail&) = delete;
  ClosingTail& operator=(const ClosingTail&) = delete;

 private:
  friend int closingColumnsOnLine();
  ClosingTail()
      : keptColumns_(closingColumns), outer_(closingParts), keptLineFromInput_(closingLineFromInput) {}
  void putInFront(int tokens, int columns, bool lineBeforeBrace, bool lineAfterBrace, int columnsBeforeBrace);

  int keptColumns_;
  // The part after this one, where this one is in `closingParts`.
  const ClosingTail* outer_;
  bool keptLineFromInput_;
  // Set where this one is in `closingParts`: the one-character tokens it puts
  // in front of what follows and their columns; whether the last is a '}'
  // whose line the input decides in front of it, and after it; the columns
  // in front of that '}'.
  int tokens_ = 0;
  int columns_ = 0;
  bool lineBeforeBrace_ = false;
  bool lineAfterBrace_ = false;
  int columnsBeforeBrace_ = 0;
};
// Nothing counted behind the part being printed: other text, or a place to
// break, follows it. `closingLineFromInput` stays as it is, as it speaks
// only for columns that a `ClosingTail` counts.
class NoClosingTail {
 public:
  NoClosingTail() : keptColumns_(closingColumns), outer_(closingParts) {
    closingColumns = 0;
    closingParts = nullptr;
  }
  ~NoClosingTail() {
    closingColumns = keptColumns_;
    closingParts = outer_;
  }
  NoClosingTail(const NoClosingTail&) = delete;
  NoClosingTail& operator=(const NoClosingTail&) = delete;

 private:
  int keptColumns_;
  const ClosingTail* outer_;
};
// The ',' of an argument list or array initializer (`emitListComma`,
// `emitDeclaratorComma`).
inline int listCommaColumns() { return printerSettings.closing.listComma; }
// A ',' of `emitComma` (between declarators, a trailing comma).
inline int commaColumns() { return printerSettings.closing.comma; }
// The ';' of a statement or declaration.
inline int semicolonColumns() { return printerSettings.closing.semicolon; }
inline void ClosingTail::putInFront(int tokens, int columns, bool lineBeforeBrace, bool lineAfterBrace,
                                    int columnsBeforeBrace) {
  closingColumns += columns;
  if (!lineBeforeBrace && !lineAfterBrace && closingParts == nullptr) return;
  tokens_ = tokens;
  columns_ = columns;
  lineBeforeBrace_ = lineBeforeBrace;
  lineAfterBrace_ = lineAfterBrace;
  columnsBeforeBrace_ = columnsBeforeBrace;
  closingParts = this;
}
inline ClosingTail::ClosingTail(ListComma) : ClosingTail() {
  closingColumns = listCommaColumns();
  closingParts = nullptr;
  closingLineFromInput = printerSettings.closing.listCommaLineFromInput;
}
inline ClosingTail::ClosingTail(CloseParen) : ClosingTail() {
  const int paren = printerSettings.closing.closeParen;
  closingLineFromInput = printerSettings.closing.closeParenLineFromInput;
  if (paren < 0) {
    closingColumns = 0;
    closingParts = nullptr;
    return;
  }
  putInFront(1, paren, false, false, 0);
}
// Whether no rule decides if a line end follows an array initializer's '}',
// from the rules after it and in front of what follows it: read while the
// tail of what follows is the current one.
inline bool lineAfterBraceFromInput() {
  return printerSettings.closing.closeBraceLineAfterFromInput && closingLineFromInput;
}
// The '}' alone is not counted: with nothing counted behind it, the tail is
// the trailing comma.
inline ClosingTail::ClosingTail(CloseBrace, bool trailingComma) : ClosingTail() {
  const ClosingWidths& widths = printerSettings.closing;
  const int comma = trailingComma ? commaColumns() : 0;
  const bool lineAfterBrace = lineAfterBraceFromInput();
  closingLineFromInput = trailingComma ? widths.separatorLineFromInput : widths.closeBraceLineFromInput;
  if (widths.closeBrace < 0 || closingColumns == 0) {
    closingColumns = comma;
    closingParts = nullptr;
    return;
  }
  putInFront(trailingComma ? 2 : 1, comma + widths.closeBrace, widths.closeBraceLineFromInput, lineAfterBrace, comma);
}
// After an array initializer's '}' just written: whether the input has a line
// end after it that no rule decides, so that the punctuation behind it
// stands on a later line (`PrinterState::afterInitializerBrace`).
inline bool closingAfterInputLineEnd() {
  const PrinterState& st = printerState;
  return lineAfterBraceFromInput() && inputLineEndBefore(st.pendingIndex, st.position);
}
// `closingColumns` where `closingParts` is set: up to the first '}' in front
// of which the input has a line end, or up to and with the first '}' after
// which it has one; or all.
int closingColumnsOnLine();
// What a node records as the width it reached at its end: the largest column
// so far, or its last line with the closing punctuation, if wider.
inline int reachedColumn() {
  const PrinterState& st = printerState;
  std::int64_t reached = st.maxColumn;
  if (closingColumns != 0 && st.position != st.afterInitializerBrace) {
    const int closing = closingParts == nullptr ? closingColumns : closingColumnsOnLine();
    reached = std::max(reached, st.column + closing);
  }
  return static_cast<int>(std::min<std::int64_t>(reached, INT_MAX));
}
// While measuring and with the flag: prints the node with wrapping off so that
// every node inside records its columns afresh; leaves no other trace.
void measureSubtree(Walker walker, Node* node, bool flag);
// While measuring and with the flag: the operator and the right operand
// printed from the current column, the column reached stored in the node.
void measureOperand(Node* node, Node* right, const char* op, bool noCount, bool flag);
// The same for a list comma and the next argument or array element.
void measureListElement(Node* list, const tree::Separator* comma, Node* element, bool flag);
void measureInitializerElement(Node* list, const tree::Separator* comma, Node* element, bool flag);
// While measuring: the node's state from its inner part and its column.
void updateWrapState(Node* node, bool chained, int innerState, std::int64_t maxColumn);
void markWrappedInside(Node* node, int innerState);
void markWrappedInsideStrict(Node* node, int innerState);

// ---------------------------------------------------------------------------
// Brace sets

struct BraceSet {
  BraceRules open;
  BraceRules close;
};
BraceSet classBraces();
BraceSet methodBraces();
BraceSet blockBraces();
BraceSet switchBraces();
// The array set; the close rules depend on whether elements stand inside.
BraceSet arrayBraces(bool elementsInside);
// Nothing between a pair of braces: the gap to '}' stays as the input has it.
void lockEmptyBraces();

// ---------------------------------------------------------------------------
// Compilation units, types and declarations

void printEndOfFile(Node* end);
void printTypeDeclaration(Node* declaration);
// Where a class body stands: after a class declaration's heading or an enum
// constant, or in an expression as an anonymous class.
enum class ClassBodyPlace { kDeclaration, kExpression };
// In an expression nothing between the braces counts towards the width of
// the constructs around the body.
void printClassBody(Node* body, ClassBodyPlace place);
// Modifiers in source order and the rules after the last; false when there
// are none.
bool printModifiers(Node* modifiers);
void printType(Node* type);
void printTypeArguments(Node* typeArguments);
void printTypeArgument1(Node* argument);
void printFormalParameters(Node* parameters);
// `closing` is what follows the last declarator.
void printDeclarators(Node* declarators, bool wrap, int closing);
void printDeclaratorId(Node* id);
// '(' arguments ')' of an invocation or creation, without the rule before '('.
void printArgumentParens(Node* openParen, Node* arguments, Node* closeParen, bool wrap);

// ---------------------------------------------------------------------------
// Statements

void printStatement(Node* statement, bool wrap);
// A block with the given braces (method bodies use the method set).
void printBlock(Node* block, bool wrap, const BraceSet& braces);
// A block that stands alone: a statement of a block, or an instance
// initializer. A line end that the input has before its '{' stays there.
void printStandAloneBlock(Node* block, bool wrap);
void printBlockStatements(Node* statements, bool wrap);

// ---------------------------------------------------------------------------
// Expressions

void printExpression(Node* expression, bool wrap);
void printName(Node* name);
void printVariableInitializer(Node* initializer, bool wrap);
void printArgumentList(Node* arguments, bool wrap);
// A statement expression (or a list of them) through `printWrapped`;
// `closing` is what follows the last of them.
void printStatementExpressions(Node* expressions, bool wrap, int closing);

}  // namespace quirma::printer
