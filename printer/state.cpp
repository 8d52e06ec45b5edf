// Printer state, rule loading, per-file reset and the entries of the front
// ends.
#include "printer/printer.h"

#include "printer/engine.h"
#include "printer/destination.h"

namespace quirma::printer {

namespace lr = layoutrules;
namespace rule = layoutrules::rule;

// Rebuilt from scratch by each call of loadPrinterRules, so no setting from an earlier load
// survives into the next.
PrinterSettings printerSettings{};
// resetPrinterRun resets all of it; resetPrinter resets only the fields it names, once per file; a
// trial copies it whole and puts it back.
PrinterState printerState{};
// Starts as LF, length 1. It changes only when loadPrinterRules finds the lineterm rule on, or
// when resetPrinter adopts the input's line-end convention.
OutputTerminator outputTerminator{"\n", 1};
// membersWrap returns its negation, so while it is set, the members of a type body print without
// wrapping; resetPrinterRun clears it.
bool measuring = false;

namespace {

// Each guard makes its initialiser do its work once; every later call returns at once.
bool printInitialised = false;
bool entryInitialised = false;
bool javadocInitialised = false;
bool javadocBusy = false;

// The sum of inputLength over every job passed to resetPrinter since the last resetPrinterRun;
// inputByteCount reports it.
std::int64_t printedInputBytes = 0;
// The file's layout items; cleared after the file so that the next
// collection can take them.
tree::LayoutItemArray fileLayout{nullptr, 0};

// The sentinel most recently made by makeEndOfFileSentinel; initPrint makes the first one.
EndOfFileSentinel* sentinel = nullptr;
// Interned once by initPrint; reportTooDeep names the input with it when there is no current input
// name.
Ident* stdinName = nullptr;

const lr::Rule& ruleOf(int n) { return lr::ruleAt(n); }

}  // namespace

void resetPrinterRun() {
  printerState = PrinterState{};
  printerState.outputLine = 1;
  printerState.lastTokenChar = -1;
  printerState.wroteSinceToken = true;
  // What a first file without any line end is written with.
  outputTerminator = OutputTerminator{"\n", 1};
  measuring = false;
  printedInputBytes = 0;
  fileLayout = tree::LayoutItemArray{nullptr, 0};
}

// ---------------------------------------------------------------------------
// Initialisers

void initTextPredicates() { outputTerminator = OutputTerminator{"\n", 1}; }

// Also initialises the rule table, so these hooks can be set up through initPrintEntry before
// initPrint runs.
void initJavadocHooks() {
  if (javadocInitialised) return;
  javadocInitialised = true;
  lr::initRuleTable();
  javadocBusy = false;
}

// The rule table and its actions come before the tree modules. resetPrinterRun comes after
// initTextPredicates, and both leave the terminator as LF.
void initPrint() {
  if (printInitialised) return;
  printInitialised = true;
  lr::initRuleTable();
  lr::initActions();
  tree::initTreeModule();
  tree::initTransform();
  initJavadocHooks();
  initTextPredicates();
  resetPrinterRun();
  stdinName = base::internString("<stdin>");
  // CR LF, six '@', CR LF, whatever the terminator of the output.
  String crlf = "\r\n";
  String text = base::concatStrings(base::concatStrings(crlf, "@@@@@@"), crlf);
  makeEndOfFileSentinel(text, base::internString("-- End Of File --"));
}

// The javadoc hooks come first, then the whole print set-up; the guards make repeated calls, and
// the later initJavadocHooks inside initPrint, do nothing.
void initPrintEntry() {
  if (entryInitialised) return;
  entryInitialised = true;
  initJavadocHooks();
  initPrint();
}

// ---------------------------------------------------------------------------
// Rules

void loadPrinterRules(bool quiet) {
  // The settings start from their defaults and the rules are copied into them. The terminator is
  // the exception: it changes only when lineterm is on, and otherwise keeps whatever it held
  // before.
  PrinterSettings& s = printerSettings;
  s = PrinterSettings{};
  s.quiet = quiet;
  s.indentOn = ruleOf(rule::indent).set != 0;
  s.indentAmount = ruleOf(rule::indent).value;
  s.indentChar = ' ';
  s.indentCharWidth = 1;
  s.continuationChar = ' ';
  s.dropBlanksBeforeLineEnd = ruleOf(rule::horspaceslineterm).set != 0;

  const lr::Rule& lineterm = ruleOf(rule::lineterm);
  s.lineTermOn = lineterm.set != 0;
  s.lineTermValue = lineterm.value;
  // Value 1 gives CR and value 2 gives LF; any other value, such as 0 or 3, gives CR LF with
  // length 2.
  if (s.lineTermOn) {
    if (lineterm.value == 1) {
      outputTerminator = {"\r", 1};
    } else if (lineterm.value == 2) {
      outputTerminator = {"\n", 1};
    } else {
      outputTerminator = {"\r\n", 2};
    }
  }

  s.blankLinesCommentOn = ruleOf(rule::blanklinescomment).set != 0;
  s.blankLinesCommentValue = ruleOf(rule::blanklinescomment).value;

  // indenttab overrides indent even when indent is off. For example, indenttab 1 with tablen 4
  // gives indentAmount 1, indentChar tab and indentCharWidth 4.
  const lr::Rule& indenttab = ruleOf(rule::indenttab);
  if (indenttab.set != 0) {
    s.indentOn = true;
    s.indentAmount = indenttab.value;
    s.indentChar = '\t';
    s.continuationChar = '\t';
    s.indentCharWidth = ruleOf(rule::tablen).value;
  }

  s.openCommentSpaceOn = ruleOf(rule::opencommentspace).set != 0;
  s.openCommentSpaceValue = ruleOf(rule::opencommentspace).value;
  s.indentCaseOn = ruleOf(rule::indentcase).set != 0;
  s.indentCaseValue = ruleOf(rule::indentcase).value;
  s.wrapOn = ruleOf(rule::wrap).set != 0;
  s.wrapLimit = ruleOf(rule::wrap).value;
  s.closing = closingWidthsOfRules();
  s.continuationOn = ruleOf(rule::indentcontinuation).set != 0;
  s.continuationStep = ruleOf(rule::indentcontinuation).value;
  s.unindentJumpLabelOn = ruleOf(rule::unindentjumplabel).set != 0;
  s.indentBracesOn = ruleOf(rule::indentbraces).set != 0;
  s.indentBracesValue = ruleOf(rule::indentbraces).value;
  s.insertBracesOn = ruleOf(rule::insertbraces).set != 0;
  s.declArrayToArrayTypeOn = ruleOf(rule::declarraytoarraytype).set != 0;
  s.indentBlockValue = ruleOf(rule::indentblock).value;
  s.insertBracesCaseStatsOn = ruleOf(rule::insertbracescasestats).set != 0;

  // continuationindent sets the continuation character back to a blank even after indenttab chose
  // a tab. If indentcontinuation is off, it also switches continuation on with step 1. Without it,
  // continuation uses the indent amount, which may be indenttab's.
  const lr::Rule& continuationindent = ruleOf(rule::continuationindent);
  if (continuationindent.set != 0) {
    s.continuationChar = ' ';
    s.continuationAmount = continuationindent.value;
    if (!s.continuationOn) {
      s.continuationOn = true;
      s.continuationStep = 1;
    }
  } else {
    s.continuationAmount = s.indentAmount;
  }

  s.indentCommentValue = ruleOf(rule::indentcomment).value;
  s.commentStarSpaceOn = ruleOf(rule::commentstarspace).set != 0;
  s.commentStarSpaceValue = ruleOf(rule::commentstarspace).value;
  // Always taken from tablen, whether or not indenttab is set.
  s.tabWidth = ruleOf(rule::tablen).value;

  lr::newActions();
}

bool printerQuiet() { return printerSettings.quiet; }

// ---------------------------------------------------------------------------
// Per file

const tree::LayoutItemArray& pendingLayout() { return fileLayout; }

// Resets per file only the fields named here; any other field, such as maxColumn, keeps its value.
// The file's input length is added to the byte total, and the new file's layout array is
// collected, with pendingIndex moved to its start.
void resetPrinter(const tree::PrintJob* job) {
  printedInputBytes += job->inputLength;
  PrinterState& st = printerState;
  st.outputLine = 1;
  st.column = 0;
  st.lineTabColumns = 0;
  st.statementEnded = true;
  st.openGroups = 0;
  st.constantComma = false;
  st.atLineStart = true;
  st.lastTokenChar = -1;
  st.wroteSinceToken = true;
  st.lastLineComment = WrittenLineComment{nullptr, 0, 0, false};
  tree::attachComments();
  fileLayout = tree::collectLayoutItemArray(job->location);
  st.pendingIndex = 0;
  st.afterInitializerBrace = 0;
  // With lineterm off, the output follows the input's line ends. If none are found, the terminator
  // stays as before: LF for the first file, or the previous file's choice for later ones.
  if (!printerSettings.lineTermOn) {
    const char* lineEnd = lineEndConventionOf(tree::queuedLineEnds());
    if (lineEnd != nullptr) outputTerminator = {lineEnd, base::stringLength(lineEnd)};
  }
}

// Unlike printJob, this path makes no depth check and neither opens nor closes the destination.
void printFile(const tree::PrintJob* job) {
  resetPrinter(job);
  printCompilationUnit(job->unit);
  flushWriter();
  fileLayout = tree::LayoutItemArray{nullptr, 0};
}

namespace {

// The message names the input, falls back to the standard-input name, and gives the limit; the
// message stream is flushed at once.
void reportTooDeep(int limit) {
  base::Ident* name = base::currentInputName();
  base::writeStringToMessages("\"");
  base::writeStringToMessages(name != nullptr ? name->text : stdinName->text);
  base::writeStringToMessages("\": too deeply nested to print (more than ");
  base::writeIntToMessages(limit);
  base::writeStringToMessages(" levels)\n");
  base::flushStream(base::messageStream());
}

// A tree of no more nodes than the limit is no deeper, and needs no walk.
bool isTooDeep(const tree::PrintJob* job, int limit) {
  // For example, with a limit of 1000, a job of 600 nodes returns false at once, and only a job of
  // more than 1000 nodes has its depth walked.
  return job->nodeCount > static_cast<std::uint64_t>(limit) && treeDepth(job->unit, limit) > limit;
}

// The depth check comes before resetPrinter, so a rejected file leaves the state and the byte
// total untouched. False is returned only in that case.
bool printJob(const tree::PrintJob* job) {
  int limit = printerDepthLimit();
  if (isTooDeep(job, limit)) {
    reportTooDeep(limit);
    return false;
  }
  resetPrinter(job);
  openDestination();
  printCompilationUnit(job->unit);
  flushWriter();
  closeDestination();
  fileLayout = tree::LayoutItemArray{nullptr, 0};
  return true;
}

// The file's tree and records are garbage from here on; they are collected
// with those of the files before once enough has piled up.
bool printAndCollect(const tree::PrintJob* job) {
  // Collection is offered whether or not the file was printed.
  bool printed = printJob(job);
  base::collectIfDue();
  return printed;
}

}  // namespace

// All three front-end entries take exactly the same path.
bool printParsedFile(const tree::PrintJob* job) { return printAndCollect(job); }
bool printParsedFileNoEnum(const tree::PrintJob* job) { return printAndCollect(job); }
bool printParsedFileNoAssert(const tree::PrintJob* job) { return printAndCollect(job); }

// ---------------------------------------------------------------------------
// Trials

PrinterSnapshot saveForTrial() {
  // The rule actions are saved together with a copy of the whole printer state; restoreAfterTrial
  // must follow with that snapshot.
  lr::SaveActions();
  return PrinterSnapshot{printerState};
}

// For example, if the snapshot had maxColumn 40 and the trial reached 97, keepMaxColumn leaves 97
// in the restored state; without it, 40 returns.
void restoreAfterTrial(const PrinterSnapshot& snapshot, bool keepMaxColumn) {
  std::int64_t maxColumn = printerState.maxColumn;
  printerState = snapshot.state;
  if (keepMaxColumn) printerState.maxColumn = maxColumn;
  lr::RestoreActions();
}

// ---------------------------------------------------------------------------
// Statistics, shared texts, hooks

std::int64_t inputLineCount() { return printerState.inputLineCount; }
std::int64_t inputByteCount() { return printedInputBytes; }

// Replaces the stored sentinel; endOfFileSentinel then returns this one.
EndOfFileSentinel* makeEndOfFileSentinel(String text, Ident* name) {
  sentinel = base::make<EndOfFileSentinel>(text, base::stringLength(text), name);
  return sentinel;
}

const EndOfFileSentinel* endOfFileSentinel() { return sentinel; }
Ident* standardInputName() { return stdinName; }

void formatDocComment(const void* docComment) {}

void printDocCommentTree(const void* docComment) { formatDocComment(docComment); }

}  // namespace quirma::printer
