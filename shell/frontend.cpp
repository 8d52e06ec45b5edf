/*
 * A FrontEnd is a table of entry points: scanning, three parsers (one per language level), loading
 * the printer rules, the byte and line counts, and closing the input. Two tables are fixed here.
 * The java table is bound to the builder, printer and scanner, and the unavailable table does
 * nothing. The program reads its table through frontEnd(), which returns a copy that
 * installFrontEnd overwrites.
 */
#include "shell/shell.h"

#include "builder/builder.h"
#include "layoutrules/layoutrules.h"
#include "printer/printer.h"
#include "scanner/scanner.h"

namespace quirma::shell {

namespace {

void startScanningUnavailable(Ident*, base::FileRead*) {}
int parseUnavailable() { return 0; }
// Even with no front end, loading the rules still creates the layout actions.
void loadPrinterRulesUnavailable(bool) { layoutrules::newActions(); }
std::int64_t noCount() { return 0; }
void closeInputUnavailable() {}

// Each of its parsers returns 0, which the run counts as not beautified.
constexpr FrontEnd unavailable{
    startScanningUnavailable, parseUnavailable, parseUnavailable, parseUnavailable,
    loadPrinterRulesUnavailable, noCount, noCount, closeInputUnavailable,
};

void startScanningJava(Ident* name, base::FileRead* read) {
  builder::openJavaInput(name, read);
}

// The Java front ends of the three language levels, the scanner and the
// printer.
constexpr FrontEnd java{
    startScanningJava,
    builder::parseAndPrintFile,
    builder::parseAndPrintFileNoEnum,
    builder::parseAndPrintFileNoAssert,
    printer::loadPrinterRules,
    printer::inputByteCount,
    printer::inputLineCount,
    scanner::closeInput,
};

// This is a copy of the table, not a reference to it, and it starts as the java table.
FrontEnd installed = java;

}  // namespace

const FrontEnd& unavailableFrontEnd() { return unavailable; }
const FrontEnd& javaFrontEnd() { return java; }
void installFrontEnd(const FrontEnd& frontEnd) { installed = frontEnd; }
const FrontEnd& frontEnd() { return installed; }

}  // namespace quirma::shell
