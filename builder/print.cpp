// The one place where a finished tree goes to the printer.
#include "builder/builder.h"

#include "printer/printer.h"
#include "scanner/scanner.h"

namespace quirma::builder {

bool printParsedFileOfLevel(int level, const tree::PrintJob* job) {
  if (level == scanner::kLevelNoAssert) return printer::printParsedFileNoAssert(job);
  if (level == scanner::kLevelNoEnum) return printer::printParsedFileNoEnum(job);
  return printer::printParsedFile(job);
}

}  // namespace quirma::builder
