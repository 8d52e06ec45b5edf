/*
 * Checks how command-line settings reach the rule table. parseRuleOption turns a split option name
 * and value into a rule number, rejecting bad names and unreadable values. setRuleValue or setRule
 * then stores the value, adding the rule's offset and raising it to the rule's minimum.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "layoutrules/layoutrules.h"

namespace quirma::layoutrules {
namespace {

struct Setting {
  const char* name;  // as the option parser splits it: "-indent" for --indent=4
  const char* value;
};

// Applies the settings as the option parser does and reports the last result:
// "unrecognized", "raised" (below the minimum) or "ok".
std::string applySettings(const std::vector<Setting>& settings) {
  // A rejected setting leaves the rule as the earlier settings made it; only the outcome of the
  // last setting is returned.
  std::string last;
  for (const Setting& s : settings) {
    int n = 0;
    if (!parseRuleOption(s.name, s.value, &n)) {
      last = "unrecognized";
      continue;
    }
    last = setRuleValue(n, s.value) ? "ok" : "raised";
  }
  return last;
}

struct Case {
  std::vector<Setting> settings;
  std::string result;
  int rule;
  int set;
  int value;
};

TEST(RuleOptions, SettingsSwitchRulesOnWithOffsetAndMinimum) {
  // Rule 15 has offset 1 and default 1. An empty value on a rule still off gives 1+1=2, but on a
  // rule already set it keeps the value (4 after "3"); "0" gives 1. Rule 158 has minimum 1, so "0"
  // is raised to 1 and reported. Values are plain decimal digits, and leading zeros are allowed.
  const Case cases[] = {
      {{{"-methodblanklines", ""}}, "ok", 15, 1, 2},
      {{{"-methodblanklines", ""}, {"-methodblanklines", ""}}, "ok", 15, 1, 2},
      {{{"-methodblanklines", "3"}}, "ok", 15, 1, 4},
      {{{"-methodblanklines", "3"}, {"-methodblanklines", ""}}, "ok", 15, 1, 4},
      {{{"-methodblanklines", "3"}, {"-methodblanklines", "0"}}, "ok", 15, 1, 1},
      {{{"-tablen", "0"}}, "raised", 158, 1, 1},
      {{{"-tablen", "8"}}, "ok", 158, 1, 8},
      {{{"-158", "2"}}, "ok", 158, 1, 2},
      {{{"-TabLen", "2"}}, "ok", 158, 1, 2},
      {{{"-insertbraces", ""}}, "ok", 112, 1, -1},
      {{{"-indent", ""}}, "ok", 1, 1, 4},
      {{{"-indent", "007"}}, "ok", 1, 1, 7},
      {{{"-indent", "2"}, {"-indent", "4x"}}, "unrecognized", 1, 1, 2},
      {{{"-indent", "abc"}}, "unrecognized", 1, 0, 4},
      {{{"-indent", "-1"}}, "unrecognized", 1, 0, 4},
      {{{"-indent", "+1"}}, "unrecognized", 1, 0, 4},
      {{{"-indent", " 1"}}, "unrecognized", 1, 0, 4},
      // Numbers an int cannot hold are no numbers at all, for ids and values.
      {{{"-4294967297", ""}}, "unrecognized", 1, 0, 4},
      {{{"-indent", "4294967300"}}, "unrecognized", 1, 0, 4},
      {{{"-indent", "2147483647"}}, "ok", 1, 1, INT_MAX},
      {{{"-methodblanklines", "2147483647"}}, "unrecognized", 15, 0, 1},
      {{{"-methodblanklines", "2147483646"}}, "ok", 15, 1, INT_MAX},
  };
  // Rebuilt per case, so each case starts with every rule off at its default. Wrapped to 32 bits,
  // 4294967297 would give 1, indent's number, and 4294967300 would give 4, its default; both must
  // stay rejected. 2147483647 overflows once rule 15's offset is added, while 2147483646 reaches
  // INT_MAX.
  for (const Case& c : cases) {
    buildRuleTable();
    std::string what = c.settings.front().name + std::string("=") + c.settings.front().value;
    EXPECT_EQ(applySettings(c.settings), c.result) << what;
    EXPECT_EQ(ruleAt(c.rule).set, c.set) << what;
    EXPECT_EQ(ruleAt(c.rule).value, c.value) << what;
  }
}

TEST(RuleOptions, NamesThatAreNoRuleSettings) {
  buildRuleTable();
  // A name needs one leading dash and then a keyword or a number from 1 to 162; "-indent=" is not
  // a split name.
  for (const char* name : {"", "indent", "-", "-zzz", "-0", "-163", "--indent", "-indent="}) {
    int n = 0;
    EXPECT_FALSE(parseRuleOption(name, "", &n)) << name;
  }
}

TEST(RuleOptions, SetRuleLeavesARuleAloneForAnUnreadableValue) {
  // Fields in order: set, value, kind, position, offset, minimum. An unreadable value returns
  // false and leaves the rule untouched; an empty one switches it on and adds the offset, 3+1=4.
  Rule r{0, 3, HOR, PRE, 1, 0};
  EXPECT_FALSE(setRule(r, "x"));
  EXPECT_EQ(r.set, 0);
  EXPECT_EQ(r.value, 3);
  EXPECT_TRUE(setRule(r, ""));
  EXPECT_EQ(r.value, 4);
}

}  // namespace
}  // namespace quirma::layoutrules
