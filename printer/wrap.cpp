// Line wrapping by trial printing. Each measuring operation saves the
// printer's state and the `Actions` table, prints with `measuring` set (the
// writer then writes nothing), and puts both back, so that a trial leaves no
// trace but the columns and states it records in the tree.
#include "printer/walk.h"

#include <algorithm>

namespace quirma::printer {

namespace lr = layoutrules;
namespace rule = layoutrules::rule;

int closingColumns = 0;
const ClosingTail* closingParts = nullptr;
bool closingLineFromInput = false;

namespace {

bool measuringWith(bool flag) { return measuring && flag; }

// One print of a wrappable construct, its width counted from its first
// token: what the gap before that token reaches is left out.
void walkConstruct(Walker walker, Node* node, bool wrap, int closing) {
  ClosingTail tail(closing);
  printerState.maxColumn = 0;
  printerState.constructStarting = true;
  walker(node, wrap);
  printerState.constructStarting = false;
}

// One trial print of a wrappable construct: every field of the state but
// maxColumn is put back afterwards.
void measureRun(Walker walker, Node* node, bool wrap, int closing) {
  PrinterSnapshot snapshot = saveForTrial();
  walkConstruct(walker, node, wrap, closing);
  restoreAfterTrial(snapshot, true);
}

// What a one-character closing token adds behind what it follows, from the
// rules applied in front of it (the later VERT rule wins): the blanks of its
// HOR rule and itself; -1 when a line end comes first.
int closingTokenColumns(int horRule, int vertRule, int laterVertRule) {
  int vert = 0;
  if (vertRule > 0 && lr::ruleAt(vertRule).set != 0) vert = lr::ruleAt(vertRule).value;
  if (laterVertRule > 0 && lr::ruleAt(laterVertRule).set != 0) vert = lr::ruleAt(laterVertRule).value;
  if (vert > 0) return -1;
  const lr::Rule& hor = lr::ruleAt(horRule);
  return 1 + (hor.set != 0 ? std::max(hor.value, 0) : 0);
}

}  // namespace

ClosingWidths closingWidthsOfRules() {
  ClosingWidths widths{};
  // While `wraplinetermcomma` may put a list comma on the next line, nothing
  // counts it: where it stays, the element after it counts it.
  if (lr::ruleAt(rule::wraplinetermcomma).set == 0) {
    widths.listComma = std::max(closingTokenColumns(rule::spacecomma, rule::linetermsep, rule::linetermcomma), 0);
  }
  widths.comma = std::max(closingTokenColumns(rule::spacecomma, rule::linetermsep, 0), 0);
  widths.closeParen = closingTokenColumns(rule::methodspacecloseparen, rule::linetermcloseparen, 0);
  widths.closeBrace = closingTokenColumns(rule::arrayinitspaceclosebrace, rule::arrayinitlinetermclosebrace, 0);
  const lr::Rule& after = lr::ruleAt(rule::arrayinitclosebracelineterm);
  if (after.set != 0 && after.value > 0) widths.closeBrace = -1;
  widths.closeBraceLineFromInput = lr::ruleAt(rule::arrayinitlinetermclosebrace).set == 0;
  widths.closeBraceLineAfterFromInput = after.set == 0;
  widths.semicolon = std::max(closingTokenColumns(rule::spacesemicolon, rule::linetermsep, 0), 0);
  widths.separatorLineFromInput = lr::ruleAt(rule::linetermsep).set == 0;
  widths.listCommaLineFromInput = widths.separatorLineFromInput && lr::ruleAt(rule::linetermcomma).set == 0;
  widths.closeParenLineFromInput = lr::ruleAt(rule::linetermcloseparen).set == 0;
  return widths;
}

namespace {

// From the token at `at`, whose layout in front begins at item i, to the
// next: past that layout and the token (one character); i then begins the
// layout in front of the next token.
void stepOverToken(const tree::LayoutItemArray& layout, int& i, int& at) {
  while (i < layout.count && layout.items[i].position < at) ++i;
  at += 1;
  for (int k = i; k < layout.count && layout.items[k].position == at; ++k) at += layout.items[k].length;
}

}  // namespace

// The punctuation follows the last token written: its first token stands at
// the printer's position, with the layout in front of it from the pending
// index on.
int closingColumnsOnLine() {
  const tree::LayoutItemArray& layout = pendingLayout();
  int i = printerState.pendingIndex;
  int at = printerState.position;
  int counted = 0;
  for (const ClosingTail* part = closingParts; part != nullptr; part = part->outer_) {
    for (int t = 1; t < part->tokens_; ++t) stepOverToken(layout, i, at);
    if (part->lineBeforeBrace_ && inputLineEndBefore(i, at)) return counted + part->columnsBeforeBrace_;
    stepOverToken(layout, i, at);
    counted += part->columns_;
    if (part->lineAfterBrace_ && inputLineEndBefore(i, at)) return counted;
  }
  return closingColumns;
}

void printWrapped(Walker walker, Node* node, bool flag, int closing) {
  const bool wrapOn = printerSettings.wrapOn;
  if (wrapOn && flag && !measuring) {
    measuring = true;
    measureRun(walker, node, false, closing);
    measureRun(walker, node, true, closing);
    measuring = false;
  }
  std::int64_t kept = printerState.maxColumn;
  walkConstruct(walker, node, flag && wrapOn, closing);
  printerState.maxColumn = kept;
}

void measureSubtree(Walker walker, Node* node, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  walker(node, false);
  restoreAfterTrial(snapshot, false);
}

void measureOperand(Node* node, Node* right, const char* op, bool noCount, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  emitInfixOperator(op, false, noCount);
  printExpression(right, false);
  int reached = reachedColumn();
  restoreAfterTrial(snapshot, false);
  node->maxColumn = reached;
}

void measureListElement(Node* list, const tree::Separator* comma, Node* element, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  emitListComma(comma, false);
  printVariableInitializer(element, false);
  int reached = reachedColumn();
  restoreAfterTrial(snapshot, false);
  list->maxColumn = reached;
}

void measureInitializerElement(Node* list, const tree::Separator* comma, Node* element, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  emitDeclaratorComma(comma, false);
  printVariableInitializer(element, false);
  int reached = reachedColumn();
  restoreAfterTrial(snapshot, false);
  list->maxColumn = reached;
}

void updateWrapState(Node* node, bool chained, int innerState, std::int64_t maxColumn) {
  if (!measuring) return;
  int inner = innerState;
  if (chained && (inner == kContinuesChain || inner == kTooLong)) inner = kContinuesChain;
  if (!chained && inner == kContinuesChain) inner = kTooLong;
  int own = maxColumn > printerSettings.wrapLimit ? kTooLong : kFits;
  node->wrapState = std::max(inner, own);
}

void markWrappedInside(Node* node, int innerState) {
  if (innerState > kFits) node->wrapState = kWrapsInside;
}

void markWrappedInsideStrict(Node* node, int innerState) {
  if (innerState > kContinuesChain) node->wrapState = kWrapsInside;
}

}  // namespace quirma::printer
