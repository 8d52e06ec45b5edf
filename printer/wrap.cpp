// Line wrapping by trial printing. Each measuring operation saves the
// printer's state and the `Actions` table, prints with `measuring` set (the
// writer then writes nothing), and puts both back, so that a trial leaves no
// trace but the columns and states it records in the tree.
#include "printer/walk.h"

#include <algorithm>
#include <climits>

namespace quirma::printer {

namespace {

bool measuringWith(bool flag) { return measuring && flag; }

int clampColumn(std::int64_t column) {
  return static_cast<int>(std::min<std::int64_t>(column, INT_MAX));
}

// One print of a wrappable construct, its width counted from its first
// token: what the gap before that token reaches is left out.
void walkConstruct(Walker walker, Node* node, bool wrap) {
  printerState.maxColumn = 0;
  printerState.constructStarting = true;
  walker(node, wrap);
  printerState.constructStarting = false;
}

// One trial print of a wrappable construct: every field of the state but
// maxColumn is put back afterwards.
void measureRun(Walker walker, Node* node, bool wrap) {
  PrinterSnapshot snapshot = saveForTrial();
  walkConstruct(walker, node, wrap);
  restoreAfterTrial(snapshot, true);
}

}  // namespace

int currentMaxColumn() { return clampColumn(printerState.maxColumn); }

void printWrapped(Walker walker, Node* node, bool flag) {
  const bool wrapOn = printerSettings.wrapOn;
  if (wrapOn && flag && !measuring) {
    measuring = true;
    measureRun(walker, node, false);
    measureRun(walker, node, true);
    measuring = false;
  }
  std::int64_t kept = printerState.maxColumn;
  walkConstruct(walker, node, flag && wrapOn);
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
  int reached = currentMaxColumn();
  restoreAfterTrial(snapshot, false);
  node->maxColumn = reached;
}

void measureListElement(Node* list, const tree::Separator* comma, Node* element, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  emitListComma(comma, false);
  printVariableInitializer(element, false);
  int reached = currentMaxColumn();
  restoreAfterTrial(snapshot, false);
  list->maxColumn = reached;
}

void measureInitializerElement(Node* list, const tree::Separator* comma, Node* element, bool flag) {
  if (!measuringWith(flag)) return;
  PrinterSnapshot snapshot = saveForTrial();
  emitDeclaratorComma(comma, false);
  printVariableInitializer(element, false);
  int reached = currentMaxColumn();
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
