#include "printer/destination.h"

#include "base/base.h"

namespace quirma::printer {

void openDestination() {
  base::Ident* name = base::currentInputName();
  base::openOutput(name != nullptr ? name->text : "<stdin>");
}

void writeDestination(const char* bytes, int n) { base::writeOutputBytes(bytes, n); }

void closeDestination() { base::closeOutput(); }

}  // namespace quirma::printer
