#include "layoutrules/layoutrules.h"

#include <vector>

namespace quirma::layoutrules {

namespace detail {
ActionTable currentActions = resetActionTable;
}  // namespace detail

namespace {

using detail::currentActions;

// The save stack of trial printing. It holds plain records only, so its
// storage may live outside the collector; popped entries keep their capacity
// for the next save.
std::vector<ActionTable> saved;
bool actionsInitialised = false;

}  // namespace

void initActions() {
  if (actionsInitialised) return;
  actionsInitialised = true;
  currentActions = resetActionTable;
  saved.reserve(64);
}

void newActions() { currentActions = resetActionTable; }

void SaveActions() { saved.push_back(currentActions); }

void RestoreActions() {
  if (saved.empty()) {
    base::writeStringToMessages("Actions.RestoreActions: internal error: ");
    base::writeStringToMessages("nesting of SaveActions/RestoreActions unbalanced\n");
    return;
  }
  currentActions = saved.back();
  saved.pop_back();
}

int savedActionsDepth() { return static_cast<int>(saved.size()); }

}  // namespace quirma::layoutrules
