#include "shell/shell.h"

#include "layoutrules/layoutrules.h"

namespace quirma::shell {

namespace {

void startScanningUnavailable(Ident*) {}
int parseUnavailable() { return 0; }
void loadPrinterRulesUnavailable(bool) { layoutrules::newActions(); }
std::int64_t noCount() { return 0; }
void closeInputUnavailable() {}

constexpr FrontEnd unavailable{
    startScanningUnavailable, parseUnavailable, parseUnavailable, parseUnavailable,
    loadPrinterRulesUnavailable, noCount, noCount, closeInputUnavailable,
};

FrontEnd installed = unavailable;

}  // namespace

const FrontEnd& unavailableFrontEnd() { return unavailable; }
void installFrontEnd(const FrontEnd& frontEnd) { installed = frontEnd; }
const FrontEnd& frontEnd() { return installed; }

}  // namespace quirma::shell
