/*
 * Checks the action slots that applying rules fills: one slot per kind (VERT, HOR), shared by the
 * PRE and POST positions. Before each test, SetUp rebuilds the rule table and a fresh action
 * table, and gives three rules distinct values, so a slot's value shows which rule wrote it.
 * applyRule returns 1 for a switched-on rule and 0 otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "layoutrules/layoutrules.h"

namespace quirma::layoutrules {
namespace {

class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buildRuleTable();
    initActions();
    newActions();
    // 35 openbracelinetermclosebrace VERT POST, 38 classlinetermclosebrace
    // VERT PRE, 41 spaceopenbrace HOR PRE; all switched on with values.
    setRuleValue(rule::openbracelinetermclosebrace, "2");
    setRuleValue(rule::classlinetermclosebrace, "5");
    setRuleValue(rule::spaceopenbrace, "3");
  }
  // Which position is passed to actionSlot does not matter for these two, as the first test shows.
  static const ActionSlot& vert() { return actionSlot(POST, VERT); }
  static const ActionSlot& hor() { return actionSlot(PRE, HOR); }
};

void expectSlot(const ActionSlot& s, int set, int value, RuleKind kind, RulePosition position,
                int lock) {
  EXPECT_EQ(s.set, set);
  EXPECT_EQ(s.value, value);
  EXPECT_EQ(s.kind, kind);
  EXPECT_EQ(s.position, position);
  EXPECT_EQ(s.lock, lock);
}

// Rule 35 writes 2 at POST. After the lock, shown as -1, rule 38 still returns 1 but leaves value
// 2 and position POST in place.
TEST_F(ActionsTest, LockKeepsTheFirstRuleOfAKindAgainstTheOtherPosition) {
  EXPECT_EQ(applyRule(rule::openbracelinetermclosebrace), 1);
  lockActionSlot(POST, VERT);
  EXPECT_EQ(applyRule(rule::classlinetermclosebrace), 1);
  expectSlot(vert(), 1, 2, VERT, POST, -1);
  // PRE and POST share the slot: asking by either position sees the same.
  EXPECT_EQ(&actionSlot(PRE, VERT), &actionSlot(POST, VERT));
}

// Without a lock, rule 38 overwrites rule 35: value 5, position PRE.
TEST_F(ActionsTest, WithoutALockTheLastRuleWins) {
  applyRule(rule::openbracelinetermclosebrace);
  applyRule(rule::classlinetermclosebrace);
  expectSlot(vert(), 1, 5, VERT, PRE, 0);
}

TEST_F(ActionsTest, KindsAreIndependentAndOffRulesChangeNothing) {
  applyRule(rule::spaceopenbrace);
  expectSlot(hor(), 1, 3, HOR, PRE, 0);
  // An empty slot reads set 0, value -1, kind NA, position GL.
  expectSlot(vert(), 0, -1, NA, GL, 0);
  applyRule(rule::openbracelinetermclosebrace);
  expectSlot(hor(), 1, 3, HOR, PRE, 0);
  EXPECT_EQ(applyRule(rule::linetermcatch), 0);  // off
  EXPECT_EQ(applyRule(-1), 0);
  EXPECT_EQ(applyRule(rule::indent), 0);  // global, off
  expectSlot(vert(), 1, 2, VERT, POST, 0);
  resetActions();
  expectSlot(hor(), 0, -1, NA, GL, 0);
  expectSlot(vert(), 0, -1, NA, GL, 0);
}

// Global rules report 1 when switched on, yet they leave both slots empty.
TEST_F(ActionsTest, GlobalRulesFillNoSlot) {
  setRuleValue(rule::indent, "2");
  setRuleValue(rule::tablen, "8");
  EXPECT_EQ(applyRule(rule::indent), 1);
  EXPECT_EQ(applyRule(rule::tablen), 1);
  expectSlot(hor(), 0, -1, NA, GL, 0);
  expectSlot(vert(), 0, -1, NA, GL, 0);
}

// The first save holds HOR 3 locked and the second holds VERT 2; the current VERT 5 is locked.
// Each restore brings back the table and the locks of the innermost save left.
TEST_F(ActionsTest, NestedSavesRestoreTablesAndLocks) {
  applyRule(rule::spaceopenbrace);
  lockActionSlot(PRE, HOR);
  SaveActions();
  resetActions();
  applyRule(rule::openbracelinetermclosebrace);
  SaveActions();
  resetActions();
  applyRule(rule::classlinetermclosebrace);
  lockActionSlot(PRE, VERT);
  EXPECT_EQ(savedActionsDepth(), 2);
  RestoreActions();
  expectSlot(vert(), 1, 2, VERT, POST, 0);
  expectSlot(hor(), 0, -1, NA, GL, 0);
  RestoreActions();
  expectSlot(hor(), 1, 3, HOR, PRE, -1);
  expectSlot(vert(), 0, -1, NA, GL, 0);
  EXPECT_EQ(savedActionsDepth(), 0);
}

// A restore with nothing saved writes this message to stderr and leaves the current HOR 3 as it
// was.
TEST_F(ActionsTest, UnbalancedRestoreReportsAndKeepsTheTable) {
  applyRule(rule::spaceopenbrace);
  ::testing::internal::CaptureStderr();
  RestoreActions();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Actions.RestoreActions: internal error: "
            "nesting of SaveActions/RestoreActions unbalanced\n");
  expectSlot(hor(), 1, 3, HOR, PRE, 0);
}

}  // namespace
}  // namespace quirma::layoutrules
