#include "layoutrules/layoutrules.h"

#include <vector>

namespace quirma::layoutrules {

namespace {

constexpr ActionSlot resetSlot{defaultRule.set, defaultRule.value, defaultRule.kind,
                               defaultRule.position, 0};
constexpr ActionTable resetTable{{resetSlot, resetSlot}};

ActionTable current = resetTable;
// The save stack of trial printing. It holds plain records only, so its
// storage may live outside the collector; popped entries keep their capacity
// for the next save.
std::vector<ActionTable> saved;
bool actionsInitialised = false;

ActionSlot& slotOf(RuleKind kind) { return current.slots[kind == VERT ? VERT : HOR]; }

}  // namespace

void initActions() {
  if (actionsInitialised) return;
  actionsInitialised = true;
  current = resetTable;
  saved.reserve(64);
}

void newActions() { current = resetTable; }

void resetActions() { current = resetTable; }

int applyRule(int n) {
  if (n == -1) return 0;
  const Rule& rule = ruleAt(n);
  // Global rules (every rule of kind NA among them) are read by the printer
  // directly and never fill a gap slot.
  if (rule.position == GL) return rule.set;
  ActionSlot& slot = slotOf(rule.kind);
  bool applies = rule.set != 0 && slot.lock == 0;
  if (applies) {
    slot.set = rule.set;
    slot.value = rule.value;
    slot.kind = rule.kind;
    slot.position = rule.position;
  }
  return rule.set;
}

const ActionSlot& actionSlot(RulePosition position, RuleKind kind) { return slotOf(kind); }

const ActionSlot& lockActionSlot(RulePosition position, RuleKind kind) {
  ActionSlot& slot = slotOf(kind);
  slot.lock = -1;
  return slot;
}

void SaveActions() { saved.push_back(current); }

void RestoreActions() {
  if (saved.empty()) {
    base::writeStringToMessages("Actions.RestoreActions: internal error: ");
    base::writeStringToMessages("nesting of SaveActions/RestoreActions unbalanced\n");
    return;
  }
  current = saved.back();
  saved.pop_back();
}

int savedActionsDepth() { return static_cast<int>(saved.size()); }

}  // namespace quirma::layoutrules
