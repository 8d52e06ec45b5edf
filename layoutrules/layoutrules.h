// layoutrules: the 162 numbered layout rules and the pending-whitespace table.
//
// The rule table is the whole configuration of the printer. It is built once
// per run, before any option is read (`buildRuleTable`); rule settings of the
// command line and of configuration files switch rules on and give them values
// (`setRuleValue`); afterwards the table is read-only. The printer reads the
// global rules once per run and applies the gap rules around every token
// through `Actions`: the pending decision for the next gap, one slot per kind
// (spaces, line terminators), saved and restored as a stack around the trial
// prints of line wrapping. The listings show the table as plain text (`-V`,
// `-help`) or as HTML (`-html`, `-rules`).
//
// The rules are written once, in rules.def; sections.def groups them for the
// documentation.
#pragma once

#include <span>

#include "base/base.h"

namespace quirma::layoutrules {

using base::Ident;
using base::String;

// ---------------------------------------------------------------------------
// Rule table

enum RuleKind : int { HOR = 0, VERT = 1, NA = 2 };
enum RulePosition : int { POST = 0, PRE = 1, GL = 2 };

struct Rule {
  int set;    // 0 or 1: the rule is switched on
  int value;  // -1 for a rule without value; once on, the value plus offset
  RuleKind kind;
  RulePosition position;
  int offset;   // added to the value when the rule is switched on
  int minimum;  // the smallest value a setting may give
};

// The content of every table entry before the rules are stored, and the reset
// content of every `Actions` slot.
inline constexpr Rule defaultRule{0, -1, NA, GL, 0, 0};

// The rule numbers by keyword: `rule::indent` is 1, `rule::tablen` is 158.
namespace rule {
enum Number : int {
#define QUIRMA_RULE(number, keyword, value, kind, position, offset, minimum) keyword = number,
#include "layoutrules/rules.def"
};
}  // namespace rule

inline constexpr int ruleCount = 162;

// The documentation sections: a title and its rules in documentation order.
struct RuleSection {
  String title;
  std::span<const int> rules;
};

inline constexpr int ruleSectionCount = 16;

// One-time initialiser: interns the keywords.
void initRuleTable();
// Makes the table afresh: every rule switched off with its default value, and
// each keyword's `Ident` property set to its rule number.
void buildRuleTable();

Rule makeRule(int set, int value, RuleKind kind, RulePosition position);

namespace detail {
// The table itself; read through `ruleAt`, which the printer calls for every
// rule of every token and so is inline.
extern Rule ruleTable[ruleCount + 1];
}  // namespace detail

// Entry n, 1 <= n <= ruleCount.
inline const Rule& ruleAt(int n) { return detail::ruleTable[n]; }
void ruleSetAndValue(int n, int* set, int* value);
String ruleKeyword(int n);
Ident* ruleKeywordIdent(int n);
// The 16 sections, in documentation order.
std::span<const RuleSection> ruleSections();

String ruleKindName(int kind);          // "HOR", "VERT", "NA"
String rulePositionName(int position);  // "PRE", "POST", "GL"

// ---------------------------------------------------------------------------
// Rule options: `--<id>[=<int_lit>]`

// True when `name` is '-' followed by a rule number or keyword (any letter
// case) and `value` is empty or a natural number that fits the rule; the
// rule's number goes to *number.
bool parseRuleOption(String name, String value, int* number);
// The rule a number (1..162, leading zeros allowed) or a keyword names.
bool ruleNumberOf(String id, int* number);
bool isRuleNumber(int n);
// `setRule` on entry n of the table.
bool setRuleValue(int n, String value);
// Switches the rule on. With a value: the larger of the value and the minimum,
// plus the offset; false when the value lay below the minimum. Without a
// value: a rule that is off gets its offset added to its default; a rule that
// is on keeps its value. A value that is not a natural number fitting the
// rule (which `parseRuleOption` never passes on) leaves the rule unchanged
// and gives false.
bool setRule(Rule& rule, String value);

// ---------------------------------------------------------------------------
// Actions: the pending whitespace decision for the next gap

struct ActionSlot {
  int set;
  int value;
  RuleKind kind;
  RulePosition position;
  int lock;  // 0 free, -1 locked
};

// One slot per gap-rule kind, HOR and VERT, shared by both positions.
struct ActionTable {
  ActionSlot slots[2];
};

inline constexpr ActionSlot resetActionSlot{defaultRule.set, defaultRule.value, defaultRule.kind,
                                             defaultRule.position, 0};
inline constexpr ActionTable resetActionTable{{resetActionSlot, resetActionSlot}};

namespace detail {
// The pending decision. The functions below run around every token of every
// file, several times each, and are inline for that reason.
extern ActionTable currentActions;
inline ActionSlot& slotOf(RuleKind kind) { return currentActions.slots[kind == VERT ? VERT : HOR]; }
// Applying a gap rule (not a global one) to its kind's slot: the rule fills
// it where the rule is on and the slot is not locked.
inline void fill(const Rule& rule, ActionSlot& slot) {
  if (rule.set == 0 || slot.lock != 0) return;
  slot.set = rule.set;
  slot.value = rule.value;
  slot.kind = rule.kind;
  slot.position = rule.position;
}
}  // namespace detail

void initActions();
// Fresh slots for the current table.
void newActions();
// Every slot back to the reset content, unlocked; called after every gap.
inline void resetActions() { detail::currentActions = resetActionTable; }
// Applies rule n (HOR or VERT, PRE or POST) unless its kind's slot is locked
// or the rule is off; returns the rule's set flag. n = -1 means no rule: 0.
// A global rule returns its set flag and fills no slot.
inline int applyRule(int n) {
  if (n == -1) return 0;
  const Rule& rule = ruleAt(n);
  // Global rules (every rule of kind NA among them) are read by the printer
  // directly and never fill a gap slot.
  if (rule.position == GL) return rule.set;
  detail::fill(rule, detail::slotOf(rule.kind));
  return rule.set;
}
// The slot of the kind; the position only says which gap side is meant.
inline const ActionSlot& actionSlot(RulePosition position, RuleKind kind) {
  return detail::slotOf(kind);
}
// The slot of the kind as applying rules `first` and then `second` (-1 for
// none) would leave it, read without applying them: a question about a gap
// asked before the emitter of its token applies its rules.
inline ActionSlot slotAfterRules(RuleKind kind, int first, int second) {
  ActionSlot slot = detail::slotOf(kind);
  const int rules[] = {first, second};
  for (int n : rules) {
    if (n == -1) continue;
    const Rule& rule = ruleAt(n);
    // A global rule fills no slot; a rule of the other kind fills the other.
    if (rule.position == GL || (rule.kind == VERT) != (kind == VERT)) continue;
    detail::fill(rule, slot);
  }
  return slot;
}
// Locks the slot of the kind against later `applyRule`s until the next reset.
inline const ActionSlot& lockActionSlot(RulePosition position, RuleKind kind) {
  ActionSlot& slot = detail::slotOf(kind);
  slot.lock = -1;
  return slot;
}
// Pushes a copy of the current table; `RestoreActions` pops it back, locks
// included. A restore without a save reports an internal error and changes
// nothing. Saving and restoring copy two small records and allocate only when
// the stack grows beyond its deepest nesting so far.
void SaveActions();
void RestoreActions();
int savedActionsDepth();

// ---------------------------------------------------------------------------
// Rule listing and HTML documentation (message stream; consistency messages on
// standard output)

// One line per rule; with `marked`, switched-on rules get a '*' and show their
// value as written (without the offset).
void listRules(bool marked);
// One HTML table row per rule, anchors of the index kind.
void writeRuleIndexHtml();
// The row of the keyword's rule; nothing for an `Ident` that names no rule.
void writeRuleRowHtml(const Ident* keyword, bool index);
// The sectioned documentation, with the description files "rules/<n>.html".
void writeRulesHtml();
// The sections after the consistency checks.
std::span<const RuleSection> buildRuleSections();
// DOC ERROR lines for rules in several sections, DOC WARNING blocks for runs
// of rules in none.
void checkRuleSections(std::span<const RuleSection> sections);

}  // namespace quirma::layoutrules
