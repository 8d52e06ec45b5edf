// The one place where a finished tree goes to the printer.
#include "builder/builder.h"

namespace quirma::builder {

// The printer's entries are not part of this tree yet: a job is dropped.
void printParsedFileOfLevel(int, const tree::PrintJob*) {}

}  // namespace quirma::builder
