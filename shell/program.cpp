#include "shell/shell.h"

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

// Standard streams, and signals that would end the run without a word: a
// closed pipe and an exceeded file-size limit become write errors that the
// output reports.
void startRuntime() {
  base::bindStandardStreams();
  scanner::initScannerRuntime();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool isStandardInputName(String name) { return name[0] == '-'; }

int runFrontEnd(int level) {
  const FrontEnd& fe = frontEnd();
  if (level == 0) return fe.parseAndPrintFileNoAssert();
  if (level == 1) return fe.parseAndPrintFileNoEnum();
  return fe.parseAndPrintFile();
}

void reportUnableToBeautify(String name) {
  base::writeStringToMessages("Unable to beautify file '");
  base::writeStringToMessages(name);
  base::writeStringToMessages("'\n");
}

}  // namespace

void runProgram(int argc, char** argv) {
  base::startCollector();
  base::setProgramArguments(argc, argv);
  startRuntime();
  initAllModules();
  // Parsing, tree building and printing follow the nesting of the Java text;
  // the body gets a stack far beyond the usual default for that.
  if (!base::runOnLargeStack(kProgramStackBytes, runBeautifier)) runBeautifier();
  base::exitProgram(0);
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
}

void initRunProgramModule() {
  if (runProgramInitialised) return;
  runProgramInitialised = true;
  initCommandLineModule();
  standardInputName = base::internString("<stdin>");
}

void runBeautifier() {
  std::int64_t start = base::currentSeconds();
  base::disableAutomaticCollection();
  buildSearchPath();
  layoutrules::buildRuleTable();
  processArguments();
  StringList inputs = collectInputs();
  if (inputs == nullptr) {
    printNotice("Failed to find any .java input files; aborted.");
    printUsage();
    base::exitProgram(1);
  }
  const FrontEnd& fe = frontEnd();
  fe.loadPrinterRules(commandLine().quietMode);
  int beautified = beautifyAll(inputs);
  printStatistics(base::listLength(inputs), beautified, fe.inputByteCount(), fe.inputLineCount(),
                  start);
  fe.closeInput();
}

int beautifyAll(StringList inputs) {
  int beautified = 0;
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    beautified += beautifyFile(p->head, commandLine().languageLevel);
  }
  return beautified;
}

int beautifyFile(String name, int level) {
  openInput(name);
  if (runFrontEnd(level) != 0) return 1;
  reportUnableToBeautify(name);
  return 0;
}

void openInput(String name) {
  if (isStandardInputName(name)) {
    base::setOutputToStdout();
    base::setCurrentInputName(standardInputName);
    startScanning(nullptr);
    return;
  }
  if (!commandLine().quietMode) {
    base::writeStringToMessages("Beautifying '");
    base::writeStringToMessages(name);
    base::writeStringToMessages("'...\n");
  }
  base::setCurrentInputName(base::internString(name));
  startScanning(base::currentInputName());
}

void startScanning(Ident* name) {
  tree::releaseLocations();
  tree::resetCommentQueue();
  frontEnd().startScanning(name);
}

}  // namespace quirma::shell
