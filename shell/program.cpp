#include "shell/shell.h"

#include <cerrno>
#include <csignal>

#include "doccomment/doccomment.h"
#include "layoutrules/layoutrules.h"
#include "printer/printer.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace quirma::shell {

namespace {

bool runProgramInitialised = false;
constexpr std::size_t kProgramStackBytes = std::size_t{512} << 20;
Ident* standardInputName = nullptr;
// The inputs of the run between their collection and the start of the
// per-file loop; held here rather than in a local of the run's body, which
// could leave the list reachable from the stack for the whole run.
StringList pendingInputs = nullptr;
// The exit status of a run that went to its end.
int runStatus = kStatusAllBeautified;

// Names packed one after another, each with its terminator, into one block
// of pointer-free memory. Collections between files mark the block without
// reading it, where a list of thousands of names would be thousands of
// records to mark each time.
struct PackedNames {
  const char* bytes;
  int count;
};

// Standard streams, and signals that would end the run without a word: a
// closed pipe and an exceeded file-size limit become write errors that the
// output reports, and a user's signal to end the run ends it as a failure
// does (base::catchInterrupts).
void startRuntime() {
  base::bindStandardStreams();
  scanner::initScannerRuntime();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  base::catchInterrupts();
}

int runFrontEnd(int level) {
  const FrontEnd& fe = frontEnd();
  if (level == 0) return fe.parseAndPrintFileNoAssert();
  if (level == 1) return fe.parseAndPrintFileNoEnum();
  return fe.parseAndPrintFile();
}

// Collects the inputs into pendingInputs and counts them; ends the run when
// there is none. A function of its own, so that no register or stack slot of
// the run's body is left holding the head of the list.
[[gnu::noinline]] int collectPendingInputs() {
  base::setCollectedSizeLimit(static_cast<std::uint64_t>(scanner::largestInputBytes()));
  pendingInputs = collectInputs();
  if (pendingInputs == nullptr) {
    printNotice("Failed to find any .java input files; aborted.");
    printUsage();
    base::exitProgram(kStatusFatal);
  }
  noteInputsOfRun(pendingInputs);
  return base::listLength(pendingInputs);
}

[[gnu::noinline]] PackedNames packNames(StringList names) {
  int size = 0;
  int count = 0;
  for (StringList p = names; p != nullptr; p = p->tail, ++count) size += base::stringLength(p->head) + 1;
  char* bytes = static_cast<char*>(base::allocAtomic(static_cast<std::size_t>(size > 0 ? size : 1)));
  char* at = bytes;
  for (StringList p = names; p != nullptr; p = p->tail) {
    int length = base::stringLength(p->head);
    base::copyStringBounded(p->head, at, length);
    at += length + 1;
  }
  return PackedNames{bytes, count};
}

StringList takePendingInputs() {
  StringList inputs = pendingInputs;
  pendingInputs = nullptr;
  return inputs;
}

void reportTooLarge(String name) {
  base::writeStringToMessages("\"");
  base::writeStringToMessages(name);
  base::writeStringToMessages("\": too large to beautify (more than ");
  base::writeIntToMessages(scanner::largestInputBytes());
  base::writeStringToMessages(" bytes)\n");
}

// A text that did not replace its input, which is left as it is.
void reportReplacementRefused(String target, int failure) {
  base::writeStringToMessages("Cannot write '");
  base::writeStringToMessages(target);
  base::writeStringToMessages("': ");
  base::writeStringToMessages(failure == 0 ? "it changed while it was beautified"
                                           : base::systemReason(failure));
  base::writeStringToMessages(".\n");
}

void reportUnableToBeautify(String name) {
  base::writeStringToMessages("Unable to beautify file '");
  base::writeStringToMessages(name);
  base::writeStringToMessages("'\n");
}

// An input that was not beautified, which is said: 0. A printed file leaves
// the collection to the printer; the records of a refused one count towards
// the next collection all the same.
int notBeautified(String name) {
  reportUnableToBeautify(name);
  base::collectIfDue();
  return 0;
}

}  // namespace

bool isStandardInputName(String name) { return name[0] == '-'; }

void runProgram(int argc, char** argv) {
  base::startCollector();
  base::setProgramArguments(argc, argv);
  startRuntime();
  initAllModules();
  // Parsing, tree building and printing follow the nesting of the Java text;
  // the body gets a stack far beyond the usual default for that.
  if (!base::runAloneOnLargeStack(kProgramStackBytes, runBeautifier)) runBeautifier();
  base::exitProgram(runStatus);
}

// Every module's one-time initialiser, in a fixed order; each also runs the
// initialisers of the modules it uses.
void initAllModules() {
  layoutrules::initActions();
  base::initFile();
  base::initOutput();
  printer::initPrintEntry();
  doccomment::initDocFrontEnd();
  printer::initJavadocHooks();
  doccomment::initDocScanner();
  tree::initLayoutItemModule();
  initRunProgramModule();
  initSearchPath();
  printer::initPrint();
  layoutrules::initRuleTable();
  tree::initTreeModule();
  initCommandLineModule();
  printer::initTextPredicates();
  tree::initTransform();
}

void initRunProgramModule() {
  if (runProgramInitialised) return;
  runProgramInitialised = true;
  initCommandLineModule();
  standardInputName = base::internString("<stdin>");
  base::setRefusedReplacementReport(reportReplacementRefused);
}

void runBeautifier() {
  std::int64_t start = base::currentSeconds();
  base::disableAutomaticCollection();
  buildSearchPath();
  layoutrules::buildRuleTable();
  processArguments();
  int inputCount = collectPendingInputs();
  const FrontEnd& fe = frontEnd();
  fe.loadPrinterRules(commandLine().quietMode);
  int beautified = beautifyAll(takePendingInputs());
  printStatistics(inputCount, beautified, fe.inputByteCount(), fe.inputLineCount(), start);
  fe.closeInput();
  bool someRefused = beautified < inputCount || base::namesNotProcessed() > 0;
  runStatus = someRefused ? kStatusSomeInputsRefused : kStatusAllBeautified;
}

int beautifyAll(StringList inputs) {
  PackedNames names = packNames(inputs);
  int beautified = 0;
  const char* name = names.bytes;
  for (int i = 0; i < names.count; ++i) {
    base::endRunIfInterrupted();
    beautified += beautifyFile(name, commandLine().languageLevel);
    name += base::stringLength(name) + 1;
  }
  // The last replacements of inputs, before the statistics count them: an
  // input that changed while it was beautified is left as it was.
  base::completeReplacements();
  return beautified - base::replacementsRefused();
}

int beautifyFile(String name, int level) {
  if (!openInput(name)) return notBeautified(name);
  // The pass hands its file read on to the reader, the check and the
  // output, and lets it go at its end, unless the replacement of its input
  // holds it.
  base::FileRead* read = base::currentFileRead();
  // An output that would replace another input, or what the run wrote for
  // another input, is not written; the message names both.
  if (!mayWriteOutputFor(name, read)) {
    frontEnd().closeInput();
    base::endPassOver(read);
    return 0;
  }
  int beautified = runFrontEnd(level);
  base::endPassOver(read);
  return beautified != 0 ? 1 : notBeautified(name);
}

bool openInput(String name) {
  if (isStandardInputName(name)) {
    base::setOutputToStdout();
    base::setCurrentInput(standardInputName, nullptr);
    startScanning(nullptr, nullptr);
    return true;
  }
  if (!commandLine().quietMode) {
    base::writeStringToMessages("Beautifying '");
    base::writeStringToMessages(name);
    base::writeStringToMessages("'...\n");
  }
  // A record of its own rather than an interned one: interned records stay
  // for the whole run, and the name is needed only while its file is.
  Ident* ident = base::newIdent(base::stringLength(name), name, 0);
  base::setCurrentInput(ident, nullptr);
  if (base::isCollectedOverSize(name)) {
    reportTooLarge(name);
    return false;
  }
  // A new text that waits to replace this name or file takes its place first.
  base::completeReplacementsMeeting(name);
  String refusal = nullptr;
  base::FileRead* read = base::openCollectedInput(name, &refusal);
  if (read == nullptr) {
    if (refusal == nullptr) base::cannotOpen(name, errno);
    // Another spelling of a name given a new text shows what it showed
    // before, where numbers may not tell: that is what is said.
    if (refusal == base::kChangedSinceCollected && refusedAsWrittenBySpelling(name)) return false;
    base::reportCannotProcess(name, refusal);
    return false;
  }
  base::setCurrentInput(ident, read);
  startScanning(ident, read);
  return true;
}

void startScanning(Ident* name, base::FileRead* read) {
  tree::releaseLocations();
  tree::resetCommentQueue();
  frontEnd().startScanning(name, read);
}

}  // namespace quirma::shell
