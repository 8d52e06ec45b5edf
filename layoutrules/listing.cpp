/*
 * Writes the rule table out in three forms: one text line per rule on the message stream, HTML
 * rows for an index, and sectioned HTML documentation with per-rule descriptions. Every writer
 * reads rules through `ruleAt` and names through `ruleKeyword` or the keyword's `Ident`.
 * `writeRulesHtml` first runs the section coverage check, whose DOC ERROR and DOC WARNING messages
 * go to standard output. It then writes each section's rules in order, each as a one-row table
 * followed by the copied file `rules/<n>.html`.
 */
#include "layoutrules/layoutrules.h"

namespace quirma::layoutrules {

namespace {

using base::writeIntToMessages;
using base::writeIntToStdout;
using base::writeStringToMessages;
using base::writeStringToStdout;

// The value as the user wrote it: without the offset once the rule is on.
int valueAsWritten(const Rule& rule) { return rule.set != 0 ? rule.value - rule.offset : rule.value; }

// Counts the decimal digits of a non-negative n, at least one: 7 gives 1, 42 gives 2, 158 gives 3.
int decimalDigits(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

void writeRuleLine(int n, bool marked) {
  const Rule& rule = ruleAt(n);
  bool showAsSet = marked && rule.set != 0;
  writeStringToMessages("  ");
  // Pads to three digits so the numbers right-align: rule 7 gets two spaces before its marker,
  // rule 158 none.
  writeStringToMessages(base::repeatChar(3 - decimalDigits(n), ' '));
  writeStringToMessages(showAsSet ? "*" : " ");
  writeIntToMessages(n);
  writeStringToMessages("  ");
  writeStringToMessages(ruleKeyword(n));
  writeStringToMessages(" (");
  // For a marked, switched-on rule, shows the value minus its offset. For example, a stored 5 with
  // offset 1 shows as 4. Otherwise the stored value is shown, -1 for a rule without value.
  writeIntToMessages(showAsSet ? valueAsWritten(rule) : rule.value);
  writeStringToMessages(") [");
  writeStringToMessages(ruleKindName(rule.kind));
  writeStringToMessages("] <");
  writeStringToMessages(rulePositionName(rule.position));
  writeStringToMessages(">\n");
}

// Writes one summary line for the run, then one line per rule in it with its stored value, kind
// and position.
void writeMissingRuleRun(int first, int last) {
  writeStringToStdout("DOC WARNING: rules ");
  writeIntToStdout(first);
  writeStringToStdout(" upto ");
  writeIntToStdout(last);
  writeStringToStdout(" missing:\n");
  for (int n = first; n <= last; ++n) {
    const Rule& rule = ruleAt(n);
    writeStringToStdout("DOC WARNING: rule ");
    writeIntToStdout(n);
    writeStringToStdout(" missing (");
    writeStringToStdout(ruleKeyword(n));
    writeStringToStdout(", ");
    writeIntToStdout(rule.value);
    writeStringToStdout(", ");
    writeStringToStdout(ruleKindName(rule.kind));
    writeStringToStdout(", ");
    writeStringToStdout(rulePositionName(rule.position));
    writeStringToStdout(")\n");
  }
}

void copyRuleDescription(int n) {
  // The path for rule 12 is `rules/12.html`.
  String path = base::concatStrings(base::appendInt("rules/", n), ".html");
  FILE* file = base::openForReading(path);
  // A missing description gives a DOC ERROR on standard output. The rule's table row has already
  // been written on the message stream.
  if (file == nullptr) {
    writeStringToStdout("DOC ERROR: failed to read description for rule ");
    writeIntToStdout(n);
    writeStringToStdout("\n");
    return;
  }
  while (!base::atEndOfFile(file)) writeStringToMessages(base::readLine(file));
  base::closeFile(file);
}

void writeRuleDocumentation(int n) {
  writeStringToMessages("<hr>\n\n");
  writeStringToMessages("<table class=ttable border=\"1\" width=55% ");
  writeStringToMessages("bordercolordark=\"#003366\" bordercolorlight=\"#C0C0C0\">\n");
  writeStringToMessages("<col align=\"right\"><col><col align=\"center\">");
  writeStringToMessages("<col align=\"center\"><col>\n");
  writeStringToMessages("<tr><th width=10%>id</th><th width=75%>rule name</th>");
  writeStringToMessages("<th>ruz</th><th width=13%>pars</th><th>kind</th></tr>\n");
  // Written with index false: the anchor named by the keyword links to `<keyword>_toc`, the index
  // row's anchor, so index and documentation point at each other.
  writeRuleRowHtml(ruleKeywordIdent(n), false);
  writeStringToMessages("</table>\n");
  copyRuleDescription(n);
}

void writeSectionHtml(const RuleSection& section) {
  writeStringToMessages("<h4><a name=\"");
  writeStringToMessages(section.title);
  writeStringToMessages("\">");
  writeStringToMessages(section.title);
  writeStringToMessages("</a></h4>\n\n");
  for (int n : section.rules) writeRuleDocumentation(n);
  writeStringToMessages("\n<hr>\n");
}

}  // namespace

void listRules(bool marked) {
  for (int n = 1; n <= ruleCount; ++n) writeRuleLine(n, marked);
}

void writeRuleRowHtml(const Ident* keyword, bool index) {
  // The keyword's property counts only when the keyword is the `Ident` of that very rule. A null
  // keyword gives 0, which is no rule, so nothing is written.
  int n = keyword != nullptr ? keyword->property : 0;
  if (!isRuleNumber(n) || ruleKeywordIdent(n) != keyword) return;
  const Rule& rule = ruleAt(n);
  writeStringToMessages("<tr><td>");
  writeIntToMessages(n);
  writeStringToMessages("</td><td><a name=\"");
  writeStringToMessages(keyword->text);
  writeStringToMessages(index ? "_toc\"><a href=\"#" : "\"><a href=\"#");
  writeStringToMessages(keyword->text);
  writeStringToMessages(index ? "\">" : "_toc\">");
  writeStringToMessages(keyword->text);
  writeStringToMessages("</a></td><td>");
  writeStringToMessages(rule.set != 0 ? "<img border=\"0\" src=\"images/RuzLogo.gif\">" : "&nbsp;");
  writeStringToMessages("</td><td>");
  // A value of -1 marks a rule without value, which gets an empty cell.
  if (rule.value == -1) {
    writeStringToMessages("&nbsp;");
  } else {
    writeStringToMessages("<img border=\"0\" src=\"images/Equals.gif\"> ");
    writeIntToMessages(valueAsWritten(rule));
  }
  writeStringToMessages("</td><td>");
  writeStringToMessages(rule.kind == HOR ? "HOR" : rule.kind == VERT ? "VERT" : "&nbsp;");
  writeStringToMessages("</td></tr>\n");
}

void writeRuleIndexHtml() {
  for (int n = 1; n <= ruleCount; ++n) writeRuleRowHtml(ruleKeywordIdent(n), true);
}

void checkRuleSections(std::span<const RuleSection> sections) {
  int occurrences[ruleCount + 1] = {};
  for (const RuleSection& section : sections) {
    for (int n : section.rules) {
      // Numbers outside 1..162 are ignored. Each occurrence after the first reports once, so a
      // rule in three sections gives two errors.
      if (!isRuleNumber(n) || occurrences[n]++ == 0) continue;
      writeStringToStdout("DOC ERROR: rule ");
      writeIntToStdout(n);
      writeStringToStdout(" in multiple sections\n");
    }
  }
  for (int n = 1; n <= ruleCount; ++n) {
    if (occurrences[n] != 0) continue;
    // Extends the run over consecutive uncovered rules: 5, 6 and 7 missing give one block from 5
    // to 7. Setting `n` to `last` makes the loop's increment continue after the run.
    int last = n;
    while (last < ruleCount && occurrences[last + 1] == 0) ++last;
    writeMissingRuleRun(n, last);
    n = last;
  }
}

std::span<const RuleSection> buildRuleSections() {
  // Titles and rule lists are written together in sections.def, so they
  // always pair up; only the coverage of the table needs checking.
  checkRuleSections(ruleSections());
  return ruleSections();
}

void writeRulesHtml() {
  for (const RuleSection& section : buildRuleSections()) writeSectionHtml(section);
}

}  // namespace quirma::layoutrules
