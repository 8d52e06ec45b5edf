// The per-file drivers of the three language levels.
#include "builder/builder.h"

#include "parser/parser.h"
#include "scanner/scanner.h"

namespace quirma::builder {

namespace {

// Puts both flags in their passing state, so that parseSucceeded sees only changes made while this
// file is scanned and parsed.
void resetFileFlags() {
  scanner::syntaxErrorFlag = 0;
  scanner::noErrorMessageFlag = 1;
}

}  // namespace

// Clears earlier inputs, then queues the file followed by the end-of-unit text before starting
// input.
void openJavaInput(const base::Ident* name, base::FileRead* read) {
  resetFileFlags();
  scanner::clearInputs();
  scanner::addInputFile(name, read);
  scanner::addEndOfUnitText();
  scanner::startInput();
}

void openJavaText(const char* text, int length, const base::Ident* name) {
  resetFileFlags();
  scanner::clearInputs();
  scanner::addInputText(text, length, name);
  scanner::addEndOfUnitText();
  scanner::startInput();
}

// After parsing, moves currentOffset to the start of the first token record, when there is one.
void initAndParse(int level) {
  scanner::resetScanner();
  parser::parseJavaSource(level);
  parser::expectEndOfInput(level);
  if (parser::TokenRecord* first = parser::firstTokenRecord()) {
    scanner::currentOffset = first->start;
  }
}

// Reads both flags before closeInput, and closes input whether or not the parse passed.
bool parseSucceeded() {
  bool succeeded = scanner::syntaxErrorFlag == 0 && scanner::noErrorMessageFlag != 0;
  scanner::closeInput();
  return succeeded;
}

// Builds the root only without a syntax error, and before parseSucceeded closes input. Returns 0
// on a failed parse, else 1 exactly when evaluateRoot succeeds.
int parseAndPrintFileOfLevel(int level) {
  initAndParse(level);
  RootAttribute* root = nullptr;
  if (scanner::syntaxErrorFlag == 0) root = buildRootAttribute(level);
  if (!parseSucceeded()) return 0;
  return evaluateRoot(root) ? 1 : 0;
}

int parseAndPrintFile() { return parseAndPrintFileOfLevel(scanner::kLevelDefault); }
int parseAndPrintFileNoEnum() { return parseAndPrintFileOfLevel(scanner::kLevelNoEnum); }
int parseAndPrintFileNoAssert() { return parseAndPrintFileOfLevel(scanner::kLevelNoAssert); }

// Same order as above, but returns nullptr on a failed parse and leaves printing to the caller.
tree::PrintJob* parseAndBuildFile(int level) {
  initAndParse(level);
  RootAttribute* root = nullptr;
  if (scanner::syntaxErrorFlag == 0) root = buildRootAttribute(level);
  if (!parseSucceeded()) return nullptr;
  return buildPrintJob(root);
}

}  // namespace quirma::builder
