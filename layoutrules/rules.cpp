#include "layoutrules/layoutrules.h"

#include <climits>

namespace quirma::layoutrules {

namespace {

// The columns of rules.def; index 0 is unused so that a rule number indexes
// them directly.
struct RuleRow {
  int number;
  const char* keyword;
  int value;
  RuleKind kind;
  RulePosition position;
  int offset;
  int minimum;
};

constexpr RuleRow ruleRows[] = {
    {0, "", -1, NA, GL, 0, 0},
#define QUIRMA_RULE(number, keyword, value, kind, position, offset, minimum) \
  {number, #keyword, value, kind, position, offset, minimum},
#include "layoutrules/rules.def"
};

constexpr bool rowsAreNumberedInOrder() {
  for (int n = 0; n < static_cast<int>(std::size(ruleRows)); ++n) {
    if (ruleRows[n].number != n) return false;
  }
  return true;
}

static_assert(std::size(ruleRows) == ruleCount + 1, "rules.def must hold every rule");
static_assert(rowsAreNumberedInOrder(), "rules.def rows must be numbered 1, 2, 3, ...");

// Sections: one array of rule numbers per section, then the table of them.
namespace sections {
using namespace rule;
#define QUIRMA_SECTION(identifier, title, ...) constexpr int identifier[] = {__VA_ARGS__};
#include "layoutrules/sections.def"
}  // namespace sections

constexpr RuleSection sectionTable[] = {
#define QUIRMA_SECTION(identifier, title, ...) {title, sections::identifier},
#include "layoutrules/sections.def"
};

static_assert(std::size(sectionTable) == ruleSectionCount);

// A rule in at most one section, every member a real rule.
constexpr bool sectionsAreDisjoint() {
  int seen[ruleCount + 1] = {};
  for (const RuleSection& section : sectionTable) {
    for (int n : section.rules) {
      if (n < 1 || n > ruleCount || seen[n]++ != 0) return false;
    }
  }
  return true;
}

static_assert(sectionsAreDisjoint(), "a rule may lie in one section only");

using detail::ruleTable;

Ident* keywordIdents[ruleCount + 1];  // a global: visible to the collector
bool ruleTableInitialised = false;

}  // namespace

Rule detail::ruleTable[ruleCount + 1];

void initRuleTable() {
  if (ruleTableInitialised) return;
  ruleTableInitialised = true;
  for (int n = 1; n <= ruleCount; ++n) keywordIdents[n] = base::internString(ruleRows[n].keyword);
}

void buildRuleTable() {
  initRuleTable();
  ruleTable[0] = defaultRule;
  for (int n = 1; n <= ruleCount; ++n) {
    const RuleRow& row = ruleRows[n];
    keywordIdents[n]->property = n;
    ruleTable[n] = Rule{0, row.value, row.kind, row.position, row.offset, row.minimum};
  }
}

Rule makeRule(int set, int value, RuleKind kind, RulePosition position) {
  return Rule{set, value, kind, position, 0, 0};
}

void ruleSetAndValue(int n, int* set, int* value) {
  *set = ruleTable[n].set;
  *value = ruleTable[n].value;
}

String ruleKeyword(int n) { return ruleRows[n].keyword; }

Ident* ruleKeywordIdent(int n) {
  initRuleTable();
  return keywordIdents[n];
}

std::span<const RuleSection> ruleSections() { return sectionTable; }

String ruleKindName(int kind) {
  if (kind == HOR) return "HOR";
  if (kind == VERT) return "VERT";
  return "NA";
}

String rulePositionName(int position) {
  if (position == PRE) return "PRE";
  if (position == POST) return "POST";
  return "GL";
}

// ---------------------------------------------------------------------------
// Rule options

namespace {

// A natural number written with digits only that, plus the rule's offset,
// still fits an int. Longer numbers count as no number at all.
bool readRuleValue(const Rule& rule, String value, int* v) {
  if (value[0] == '\0' || !base::isAllDigits(value)) return false;
  return base::parseInt(value, v) && *v <= INT_MAX - rule.offset;
}

}  // namespace

bool isRuleNumber(int n) { return n >= 1 && n <= ruleCount; }

bool ruleNumberOf(String id, int* number) {
  if (id == nullptr || id[0] == '\0') return false;
  if (base::isAllDigits(id)) {
    int n = 0;
    if (!base::parseInt(id, &n) || !isRuleNumber(n)) return false;
    *number = n;
    return true;
  }
  // Other modules may keep properties of their own on identifiers, so the
  // property counts only when it points back at this very keyword.
  const Ident* keyword = base::internString(base::lowerCaseCopy(id));
  int n = keyword->property;
  if (!isRuleNumber(n) || keywordIdents[n] != keyword) return false;
  *number = n;
  return true;
}

bool parseRuleOption(String name, String value, int* number) {
  if (name == nullptr || name[0] != '-') return false;
  int n = 0;
  if (!ruleNumberOf(name + 1, &n)) return false;
  int v = 0;
  bool hasValue = value != nullptr && value[0] != '\0';
  if (hasValue && !readRuleValue(ruleTable[n], value, &v)) return false;
  *number = n;
  return true;
}

bool setRule(Rule& rule, String value) {
  bool hasValue = value != nullptr && value[0] != '\0';
  if (!hasValue) {
    if (rule.set == 0) rule.value += rule.offset;
    rule.set = 1;
    return true;
  }
  int v = 0;
  if (!readRuleValue(rule, value, &v)) return false;
  bool belowMinimum = v < rule.minimum;
  rule.set = 1;
  rule.value = (belowMinimum ? rule.minimum : v) + rule.offset;
  return !belowMinimum;
}

bool setRuleValue(int n, String value) { return setRule(ruleTable[n], value); }

}  // namespace quirma::layoutrules
