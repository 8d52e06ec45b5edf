/*
 * Checks the built rule table. Each rule from 1 to ruleCount carries an on flag, a default value,
 * kind, position, offset and minimum, a keyword, and a place in the documentation sections. The
 * fixture rebuilds the table before each test. ruleNumberOf resolves a keyword in any case, or a
 * decimal number, to a rule.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "layoutrules/layoutrules.h"

namespace quirma::layoutrules {
namespace {

class RuleTableTest : public ::testing::Test {
 protected:
  void SetUp() override { buildRuleTable(); }
};

// Compares every field of rule n; expected is written in the order set, value, kind, position,
// offset, minimum.
void expectRule(int n, const Rule& expected) {
  const Rule& r = ruleAt(n);
  EXPECT_EQ(r.set, expected.set) << n;
  EXPECT_EQ(r.value, expected.value) << n;
  EXPECT_EQ(r.kind, expected.kind) << n;
  EXPECT_EQ(r.position, expected.position) << n;
  EXPECT_EQ(r.offset, expected.offset) << n;
  EXPECT_EQ(r.minimum, expected.minimum) << n;
}

TEST_F(RuleTableTest, FreshTableHoldsDefaultsSwitchedOff) {
  expectRule(1, {0, 4, HOR, GL, 0, 0});
  expectRule(15, {0, 1, VERT, POST, 1, 0});
  expectRule(158, {0, 4, NA, GL, 0, 1});
  expectRule(162, {0, 0, VERT, PRE, 0, 0});
  EXPECT_STREQ(ruleKeyword(1), "indent");
  EXPECT_STREQ(ruleKeyword(162), "paramlinetermcloseparen");
  for (int n : {13, 95, 112, 125, 136}) EXPECT_EQ(ruleAt(n).value, -1) << n;
}

TEST_F(RuleTableTest, KindAndPositionTotals) {
  std::map<std::pair<int, int>, int> totals;
  // Each rule counts once: 42+35+25+22+18+14+6 = 162. NA occurs only with GL.
  for (int n = 1; n <= ruleCount; ++n) ++totals[{ruleAt(n).kind, ruleAt(n).position}];
  std::map<std::pair<int, int>, int> expected = {
      {{VERT, POST}, 42}, {{VERT, PRE}, 35}, {{HOR, PRE}, 25}, {{HOR, POST}, 22},
      {{HOR, GL}, 18},    {{VERT, GL}, 14},  {{NA, GL}, 6}};
  EXPECT_EQ(totals, expected);
}

TEST_F(RuleTableTest, OffsetsAndMinimumsLieOnTheirRules) {
  std::set<int> offsets, minimums;
  for (int n = 1; n <= ruleCount; ++n) {
    if (ruleAt(n).offset != 0) offsets.insert(n);
    if (ruleAt(n).minimum != 0) minimums.insert(n);
    // Offsets and minimums never exceed 1, and they are nonzero only on the rules listed below.
    EXPECT_LE(ruleAt(n).offset, 1);
    EXPECT_LE(ruleAt(n).minimum, 1);
  }
  EXPECT_EQ(offsets, (std::set<int>{15, 20, 21, 23, 24, 27, 153, 154}));
  EXPECT_EQ(minimums, (std::set<int>{55, 56, 59, 60, 62, 130, 158}));
}

TEST_F(RuleTableTest, SectionsCoverAllButTheUnusedRules) {
  ASSERT_EQ(ruleSections().size(), 16u);
  EXPECT_STREQ(ruleSections()[0].title, "Indentation");
  EXPECT_STREQ(ruleSections()[15].title, "Spaces");
  std::set<int> covered;
  int members = 0;
  for (const RuleSection& section : ruleSections()) {
    for (int n : section.rules) covered.insert(n), ++members;
  }
  // 136 entries and 136 distinct rules, so no rule sits in two sections. With the 26 unused rules,
  // 64 to 85, 96 to 98 and 154, they make up all 162.
  EXPECT_EQ(members, 136);
  EXPECT_EQ(covered.size(), 136u);
  std::set<int> outside;
  for (int n = 1; n <= ruleCount; ++n) {
    if (!covered.count(n)) outside.insert(n);
  }
  std::set<int> unused{96, 97, 98, 154};
  for (int n = 64; n <= 85; ++n) unused.insert(n);
  EXPECT_EQ(outside, unused);
  // Documentation order is not number order.
  const RuleSection& wrapping = ruleSections()[2];
  EXPECT_EQ(std::vector<int>(wrapping.rules.begin(), wrapping.rules.end()),
            (std::vector<int>{87, 88, 92, 137, 99, 113, 102, 138, 139}));
}

TEST_F(RuleTableTest, KeywordsMapToTheirNumbers) {
  struct Case {
    const char* id;
    int number;
  } cases[] = {{"tablen", 158}, {"wrap", 86},     {"lineterm", 14},   {"statlineterm", 19},
               {"TabLen", 158}, {"INDENT", 1},    {"158", 158},       {"0162", 162},
               {"1", 1}};
  // Lookups ignore case and accept decimal numbers with leading zeros. A failed lookup leaves *n
  // as it was, here -7; prefixes, a trailing space, 0, 163, negatives and numbers past an int all
  // fail.
  for (const Case& c : cases) {
    int n = 0;
    EXPECT_TRUE(ruleNumberOf(c.id, &n)) << c.id;
    EXPECT_EQ(n, c.number) << c.id;
  }
  for (const char* id : {"", "0", "163", "zzz", "inden", "indent ", "4294967297", "-1"}) {
    int n = -7;
    EXPECT_FALSE(ruleNumberOf(id, &n)) << id;
    EXPECT_EQ(n, -7) << id;
  }
  // The last rule's constant equals ruleCount, so rule numbers run from 1 to ruleCount.
  EXPECT_EQ(rule::tablen, 158);
  EXPECT_EQ(rule::paramlinetermcloseparen, ruleCount);
}

TEST_F(RuleTableTest, AnIdentifierPropertyOfAnotherModuleNamesNoRule) {
  // A property that some other module stored on a non-keyword is no rule.
  base::internString("notarule")->property = 5;
  int n = 0;
  EXPECT_FALSE(ruleNumberOf("notarule", &n));
  base::internString("notarule")->property = 0;
}

}  // namespace
}  // namespace quirma::layoutrules
