// The one place where a finished tree goes to the printer.
#include "builder/builder.h"

#include "printer/printer.h"
#include "scanner/scanner.h"

namespace quirma::builder {

void printParsedFileOfLevel(int level, const tree::PrintJob* job) {
  if (level == scanner::kLevelNoAssert) {
    printer::printParsedFileNoAssert(job);
  } else if (level == scanner::kLevelNoEnum) {
    printer::printParsedFileNoEnum(job);
  } else {
    printer::printParsedFile(job);
  }
}

}  // namespace quirma::builder
