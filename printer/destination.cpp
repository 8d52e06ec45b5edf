#include "printer/destination.h"

#include "base/base.h"

namespace quirma::printer {

// Until the output module is on this branch the text goes to standard
// output; each function is the one call into that module.
void openDestination() {}

void writeDestination(const char* bytes, int n) { base::putBytes(base::standardOutput(), bytes, n); }

void closeDestination() { base::flushStream(base::standardOutput()); }

}  // namespace quirma::printer
