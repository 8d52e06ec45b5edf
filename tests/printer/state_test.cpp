/*
 * Checks on the printer's state through the PrinterTest fixture: how the rules that useRules
 * switches on land in printerSettings and the output terminator, what starting a file resets and
 * what carries on through a run, the input statistics, trial prints bracketed by saveForTrial and
 * restoreAfterTrial, and the shared texts that initPrint makes. Each test begins from the fresh
 * run that SetUp starts, and each useRules call rebuilds the rule table before setting its values,
 * so the settings of one call never reach the next.
 */
#include <string>

#include "printer_fixture.h"

namespace quirma::printer {
namespace {

namespace rule = layoutrules::rule;

// indenttab=2 switches indentation on with two tabs; the character width 4 comes from tablen's
// default, and the continuation takes the indent character and amount but stays off.
TEST_F(PrinterTest, RulesAreLoadedIntoTheSettings) {
  useRules({{rule::indenttab, "2"}});
  EXPECT_TRUE(printerSettings.indentOn);
  EXPECT_EQ(printerSettings.indentAmount, 2);
  EXPECT_EQ(printerSettings.indentChar, '\t');
  EXPECT_EQ(printerSettings.indentCharWidth, 4);  // tablen's value, on or not
  EXPECT_EQ(printerSettings.continuationChar, '\t');
  EXPECT_EQ(printerSettings.continuationAmount, 2);
  EXPECT_FALSE(printerSettings.continuationOn);

  // indenttab=1 leaves the continuation character a blank; continuationindent=3 switches
  // continuation on with amount 3 and a step of 1.
  useRules({{rule::indenttab, "1"}, {rule::continuationindent, "3"}});
  EXPECT_EQ(printerSettings.continuationChar, ' ');
  EXPECT_EQ(printerSettings.continuationAmount, 3);
  EXPECT_TRUE(printerSettings.continuationOn);
  EXPECT_EQ(printerSettings.continuationStep, 1);

  // indentcontinuation=2 raises that step to 2.
  useRules({{rule::indentcontinuation, "2"}, {rule::continuationindent, "3"}});
  EXPECT_EQ(printerSettings.continuationStep, 2);

  // Off rules still give their values where those are read regardless.
  useRules({});
  EXPECT_FALSE(printerSettings.indentOn);
  EXPECT_EQ(printerSettings.indentAmount, 4);
  EXPECT_EQ(printerSettings.indentBlockValue, 1);
  EXPECT_EQ(printerSettings.indentCommentValue, 1);
  // With no rules the terminator is a bare LF.
  EXPECT_EQ(std::string(outputTerminator.text, outputTerminator.length), "\n");

  // blanklinescomment and methodblanklines carry their offset.
  useRules({{rule::blanklinescomment, ""}, {rule::wrap, "60"}, {rule::insertbraces, ""}});
  EXPECT_EQ(printerSettings.blankLinesCommentValue, 2);
  EXPECT_TRUE(printerSettings.wrapOn);
  EXPECT_EQ(printerSettings.wrapLimit, 60);
  EXPECT_TRUE(printerSettings.insertBracesOn);
}

// lineterm 1, 2 and 3 give CR, LF and CRLF; 7 and an empty value both give CRLF.
TEST_F(PrinterTest, LinetermFixesTheTerminatorForTheRun) {
  struct Case {
    const char* value;
    const char* text;
  } cases[] = {{"1", "\r"}, {"2", "\n"}, {"3", "\r\n"}, {"7", "\r\n"}, {"", "\r\n"}};
  for (const Case& c : cases) {
    useRules({{rule::lineterm, c.value}});
    EXPECT_EQ(std::string(outputTerminator.text, outputTerminator.length), c.text);
    // A file with other line ends does not change it.
    EXPECT_EQ(print("a\rb\nc"), std::string("a") + c.text + "b" + c.text + "c") << c.value;
  }
}

// Three lines printed leave outputLine at 3; starting the next file puts line, column and the
// start flags back, while the terminator taken from the first file's CRLF and a hand-set indent
// level remain.
TEST_F(PrinterTest, EachFileStartsAfreshExceptWhereTheRunCarriesOn) {
  useRules({{rule::indent, "4"}});
  print("a\r\nb\nc");
  EXPECT_EQ(printerState.outputLine, 3);
  printerState.indentLevel = 2;

  startFile("x", 1);
  EXPECT_EQ(printerState.outputLine, 1);
  EXPECT_EQ(printerState.column, 0);
  EXPECT_TRUE(printerState.atLineStart);
  EXPECT_TRUE(printerState.statementEnded);
  EXPECT_EQ(std::string(outputTerminator.text), "\r\n");  // no line end: kept from the last file
  EXPECT_EQ(printerState.indentLevel, 2);              // levels carry over
  // Set back by hand, since starting a file does not clear it.
  printerState.indentLevel = 0;
}

// The first input has 4 line ends outside the block comment (a CRLF counts once) in 22 bytes; the
// second file adds 1 line and 3 bytes, so both counts add up over the run.
TEST_F(PrinterTest, StatisticsCountLineEndsOutsideBlockCommentsAndInputBytes) {
  useRules({});
  print("a\n/* x\n y */\nb // c\r\n\n");
  EXPECT_EQ(inputLineCount(), 4);
  EXPECT_EQ(inputByteCount(), 22);
  print("a\nb");
  EXPECT_EQ(inputLineCount(), 5);
  EXPECT_EQ(inputByteCount(), 25);
}

// A trial print writes nothing and leaves state, terminator, pending layout
// and the Actions table as it found them, so the real print that follows is
// the print without a trial.
TEST_F(PrinterTest, TrialsLeaveNoTrace) {
  // The blank line inside the input makes the line statistics a part of what the trial must not
  // change.
  const char* input = "a =\n  b +\n\n c;\n";
  useRules({{rule::indent, "4"}, {rule::indentcontinuation, "1"}, {rule::infixopspace, "2"}});
  // The reference print: the same tokens with no trial, infixopspace applied after the first
  // token.
  std::string straight = print(input, [](int i, const SnippetToken& t) {
    plainEmit(i, t);
    if (i == 0) applyRule(rule::infixopspace);
  });
  std::int64_t linesStraight = inputLineCount();

  // A second run under the same rules, so the trial print below starts where the reference print
  // started.
  useRules({{rule::indent, "4"}, {rule::indentcontinuation, "1"}, {rule::infixopspace, "2"}});
  const Snippet* s = startFile(input, static_cast<int>(std::string(input).size()));
  captured().clear();
  plainEmit(0, s->tokens[0]);
  applyRule(rule::infixopspace);
  // With measuring set, the tokens after the first are laid out only to measure them; the snapshot
  // is taken before them so all of that can be undone.
  PrinterSnapshot before = saveForTrial();
  measuring = true;
  for (int i = 1; i < s->count; ++i) plainEmit(i, s->tokens[i]);
  std::int64_t trialMaxColumn = printerState.maxColumn;
  measuring = false;
  // Passing true keeps the maxColumn the trial reached, as the next check shows, while the rest of
  // the state is put back.
  restoreAfterTrial(before, true);
  EXPECT_EQ(printerState.maxColumn, trialMaxColumn);
  // A save directly followed by a restore with false leaves the saved-actions stack empty again.
  restoreAfterTrial(saveForTrial(), false);  // nested use keeps balance
  // Only the first token was written before the trial, so the flushed output is "a" alone.
  flushWriter();
  EXPECT_EQ(captured(), "a");
  // The layout pending from infixopspace survives the trial with its value 2.
  EXPECT_EQ(layoutrules::actionSlot(layoutrules::POST, layoutrules::HOR).value, 2);
  EXPECT_EQ(layoutrules::savedActionsDepth(), 0);
  // The real print after the trial must match the reference print in its text and in its line
  // count.
  for (int i = 1; i < s->count; ++i) plainEmit(i, s->tokens[i]);
  finishFile(s);
  EXPECT_EQ(captured(), straight);
  EXPECT_EQ(inputLineCount(), linesStraight);
}

// initPrint called a second time returns the same sentinel object, so these texts are made once
// and kept.
TEST_F(PrinterTest, SharedTextsAreMadeOnce) {
  const EndOfFileSentinel* eof = endOfFileSentinel();
  ASSERT_NE(eof, nullptr);
  EXPECT_EQ(std::string(eof->text, eof->length), "\r\n@@@@@@\r\n");
  EXPECT_EQ(std::string(eof->name->text), "-- End Of File --");
  EXPECT_EQ(std::string(standardInputName()->text), "<stdin>");
  initPrint();
  EXPECT_EQ(endOfFileSentinel(), eof);
}

}  // namespace
}  // namespace quirma::printer
