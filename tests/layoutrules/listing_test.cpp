/*
 * Checks what the rule table writes about itself: a text listing of every rule on stderr, HTML
 * rows for single rules, and the documentation-section checks on stdout. Each test rebuilds the
 * table first, so its expectations start from the defaults.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "layoutrules/layoutrules.h"

namespace quirma::layoutrules {
namespace {

// Splits at newlines; a final newline adds no empty line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Captures listRules' stderr; marked selects the listing with '*' before switched-on rules.
std::string listed(bool marked) {
  ::testing::internal::CaptureStderr();
  listRules(marked);
  return ::testing::internal::GetCapturedStderr();
}

TEST(RuleListing, MarksSwitchedOnRulesAndShowsValuesAsWritten) {
  buildRuleTable();
  setRuleValue(rule::indent, "2");
  setRuleValue(rule::methodblanklines, "");
  // methodblanklines has offset 1, so the empty value stores 2. The marked listing shows 1, the
  // stored value less the offset, while the plain listing below shows the stored 2.
  std::vector<std::string> marked = lines(listed(true));
  // One line per rule: the number, with any mark, is right-aligned in six columns.
  ASSERT_EQ(marked.size(), 162u);
  EXPECT_EQ(marked[0], "    *1  indent (2) [HOR] <GL>");
  EXPECT_EQ(marked[1], "     2  keywordspaceopenparen (1) [HOR] <PRE>");
  EXPECT_EQ(marked[14], "   *15  methodblanklines (1) [VERT] <POST>");
  EXPECT_EQ(marked[111], "   112  insertbraces (-1) [NA] <GL>");
  EXPECT_EQ(marked[161], "   162  paramlinetermcloseparen (0) [VERT] <PRE>");
  // The help listing shows the stored values without marks.
  std::vector<std::string> plain = lines(listed(false));
  EXPECT_EQ(plain[0], "     1  indent (2) [HOR] <GL>");
  EXPECT_EQ(plain[14], "    15  methodblanklines (2) [VERT] <POST>");
}

TEST(RuleListing, HtmlRowsPointIndexAndDocumentationAtEachOther) {
  buildRuleTable();
  setRuleValue(rule::methodblanklines, "3");
  ::testing::internal::CaptureStderr();
  // The value 3 is stored as 4 because of the offset, but the row shows 3. With true, the anchor
  // is named keyword_toc and links to #keyword; with false the two swap, so index and
  // documentation point at each other. An unknown keyword and a null identifier write nothing.
  writeRuleRowHtml(ruleKeywordIdent(rule::methodblanklines), true);
  writeRuleRowHtml(ruleKeywordIdent(rule::insertbraces), false);
  writeRuleRowHtml(base::internString("nosuchrule"), true);
  writeRuleRowHtml(nullptr, true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "<tr><td>15</td><td><a name=\"methodblanklines_toc\"><a href=\"#methodblanklines\">"
            "methodblanklines</a></td><td><img border=\"0\" src=\"images/RuzLogo.gif\"></td>"
            "<td><img border=\"0\" src=\"images/Equals.gif\"> 3</td><td>VERT</td></tr>\n"
            "<tr><td>112</td><td><a name=\"insertbraces\"><a href=\"#insertbraces_toc\">"
            "insertbraces</a></td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n");
}

TEST(RuleSections, RealSectionsGiveTheThreeWarningBlocks) {
  buildRuleTable();
  ::testing::internal::CaptureStdout();
  buildRuleSections();
  std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
  // Each block has a header plus one line per missing rule: 22 for 64 upto 85, 3 for 96 upto 98, 1
  // for 154. So the third header is at index 27 and its rule at 28.
  ASSERT_EQ(out.size(), 3u + 22 + 3 + 1);
  EXPECT_EQ(out[0], "DOC WARNING: rules 64 upto 85 missing:");
  EXPECT_EQ(out[1], "DOC WARNING: rule 64 missing (javadocstartlineterm, 1, VERT, GL)");
  EXPECT_EQ(out[23], "DOC WARNING: rules 96 upto 98 missing:");
  EXPECT_EQ(out[27], "DOC WARNING: rules 154 upto 154 missing:");
  EXPECT_EQ(out[28], "DOC WARNING: rule 154 missing (maxblanklines, 2, VERT, GL)");
}

TEST(RuleSections, DuplicatesAreErrorsPerFurtherOccurrence) {
  buildRuleTable();
  // first holds every rule but 2 and 160, then 3 again; second repeats 3 and 1. Rule 3 occurs
  // three times and gives two errors; rule 1 occurs twice and gives one. Rules 2 and 160 each form
  // their own missing range.
  std::vector<int> first, second{3, 1};
  for (int n = 1; n <= ruleCount; ++n) {
    if (n != 2 && n != 160) first.push_back(n);
  }
  first.push_back(3);
  const RuleSection sections[] = {{"A", first}, {"B", second}};
  ::testing::internal::CaptureStdout();
  checkRuleSections(sections);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "DOC ERROR: rule 3 in multiple sections\n"
            "DOC ERROR: rule 3 in multiple sections\n"
            "DOC ERROR: rule 1 in multiple sections\n"
            "DOC WARNING: rules 2 upto 2 missing:\n"
            "DOC WARNING: rule 2 missing (keywordspaceopenparen, 1, HOR, PRE)\n"
            "DOC WARNING: rules 160 upto 160 missing:\n"
            "DOC WARNING: rule 160 missing (seplineterm, 0, VERT, POST)\n");
}

}  // namespace
}  // namespace quirma::layoutrules
