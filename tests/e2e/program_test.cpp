// The program's own texts: version block, usage, help, notices, the rule
// listings.
#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using ProgramTexts = ProgramTest;

TEST_F(ProgramTexts, VersionPrintsTheBlockOnceAndEndsTheRun) {
  Result r = quirma({"-version", "A.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kVersionBlock);
  EXPECT_EQ(r.out, "");

  // After a notice the block has been printed already: -version adds nothing.
  r = quirma({"-bogus", "-version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kVersionBlock + notice("Unrecognized option '-bogus' discarded..."));
}

TEST_F(ProgramTexts, HelpListsTheRulesWithoutMarks) {
  for (const char* help : {"-help", "-help=x"}) {
    Result r = quirma({"--indent=2", help, "-version"});
    EXPECT_EQ(r.status, 0);
    std::string head = kVersionBlock + kUsage + "\nValid rule ids <id>:\n";
    ASSERT_EQ(r.err.substr(0, head.size()), head);
    std::vector<std::string> rules = linesOf(r.err.substr(head.size()));
    ASSERT_EQ(rules.size(), 162u);
    EXPECT_EQ(rules[0], "     1  indent (2) [HOR] <GL>");
    EXPECT_EQ(rules[161], "   162  paramlinetermcloseparen (0) [VERT] <PRE>");
  }
}

TEST_F(ProgramTexts, NoInputsEndsTheRunWithUsage) {
  Result r = quirma({"--indent", "-bogus", "nothere.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kVersionBlock + notice("Unrecognized option '-bogus' discarded...") +
                       kSearching +
                       "Cannot process 'nothere.txt': no such file or directory.\n" +
                       notice("Failed to find any .java input files; aborted.") + kUsage);
  // Quiet leaves out the search notice only.
  r = quirma({"-quiet"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kVersionBlock + notice("Failed to find any .java input files; aborted.") +
                       kUsage);
}

TEST_F(ProgramTexts, ListingMarksTheRulesInForce) {
  write("ruz.cfg", "--methodblanklines\n");
  Result r = quirma({"-V", "-quiet"});  // the default file is read before listing
  std::vector<std::string> lines = linesOf(r.err);
  ASSERT_GE(lines.size(), 162u);
  EXPECT_EQ(lines[0], "     1  indent (4) [HOR] <GL>");
  EXPECT_EQ(lines[14], "   *15  methodblanklines (1) [VERT] <POST>");

  r = quirma({"-V", "-quiet", "--158=2", "--InDeNt=3"});
  lines = linesOf(r.err);
  EXPECT_EQ(lines[0], "    *1  indent (3) [HOR] <GL>");
  EXPECT_EQ(lines[14], "    15  methodblanklines (1) [VERT] <POST>");  // default not read
  EXPECT_EQ(lines[157], "  *158  tablen (2) [NA] <GL>");
}

TEST_F(ProgramTexts, HtmlIndexIsOneRowPerRuleAndNothingElse) {
  Result r = quirma({"-html", "--indent=2", "A.java"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::vector<std::string> rows = linesOf(r.err);
  ASSERT_EQ(rows.size(), 162u);
  EXPECT_EQ(rows[0],
            "<tr><td>1</td><td><a name=\"indent_toc\"><a href=\"#indent\">indent</a></td>"
            "<td><img border=\"0\" src=\"images/RuzLogo.gif\"></td>"
            "<td><img border=\"0\" src=\"images/Equals.gif\"> 2</td><td>HOR</td></tr>");
  EXPECT_EQ(rows[13],
            "<tr><td>14</td><td><a name=\"lineterm_toc\"><a href=\"#lineterm\">lineterm</a></td>"
            "<td>&nbsp;</td><td><img border=\"0\" src=\"images/Equals.gif\"> 0</td>"
            "<td>&nbsp;</td></tr>");
  // With both switches only the index is written.
  EXPECT_EQ(quirma({"-rules", "-html"}).err, quirma({"-html"}).err);
}

TEST_F(ProgramTexts, RuleDocumentationBySectionWithDescriptions) {
  write("rules/1.html", "<p>Indents.</p>\n");
  Result r = quirma({"-rules"});
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> doc = linesOf(r.out);
  // 29 warning lines for the rules outside every section, then one error per
  // documented rule without a description file.
  ASSERT_EQ(doc.size(), 29u + 135);
  EXPECT_EQ(doc[0], "DOC WARNING: rules 64 upto 85 missing:");
  EXPECT_EQ(doc[29], "DOC ERROR: failed to read description for rule 33");
  EXPECT_EQ(doc.back(), "DOC ERROR: failed to read description for rule 147");

  std::string first =
      "<h4><a name=\"Indentation\">Indentation</a></h4>\n\n"
      "<hr>\n\n"
      "<table class=ttable border=\"1\" width=55% bordercolordark=\"#003366\" "
      "bordercolorlight=\"#C0C0C0\">\n"
      "<col align=\"right\"><col><col align=\"center\"><col align=\"center\"><col>\n"
      "<tr><th width=10%>id</th><th width=75%>rule name</th><th>ruz</th>"
      "<th width=13%>pars</th><th>kind</th></tr>\n"
      "<tr><td>1</td><td><a name=\"indent\"><a href=\"#indent_toc\">indent</a></td>"
      "<td>&nbsp;</td><td><img border=\"0\" src=\"images/Equals.gif\"> 4</td>"
      "<td>HOR</td></tr>\n"
      "</table>\n"
      "<p>Indents.</p>\n"
      "<hr>\n\n";
  EXPECT_EQ(r.err.substr(0, first.size()), first);
  EXPECT_NE(r.err.find("</table>\n\n<hr>\n<h4><a name=\"Line Length\">"), std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - 7), "\n\n<hr>\n");
}

TEST_F(ProgramTexts, ShippedDefaultConfigurationBesideTheProgramIsValid) {
  // Started under its real name, the program finds the copy of ruz.cfg in
  // its own directory before the empty one in the working directory.
  Invocation call = this->call(QUIRMA_PROGRAM, {"-V", "-quiet"});
  call.argv0 = QUIRMA_PROGRAM;
  Result r = runProgram(call);
  std::vector<std::string> lines = linesOf(r.err);
  ASSERT_GE(lines.size(), 162u);
  EXPECT_EQ(lines[0], "    *1  indent (4) [HOR] <GL>");  // no notice before the listing
  EXPECT_EQ(lines[85], "   *86  wrap (100) [VERT] <GL>");
}

}  // namespace
}  // namespace quirma::testing
