#include "printer/destination.h"

#include "base/base.h"

namespace quirma::printer {

// The output of the current input, with its file read, which the output
// hands on where its text replaces the input.
void openDestination() {
  base::Ident* name = base::currentInputName();
  base::openOutput(name != nullptr ? name->text : "<stdin>", base::currentFileRead());
}

void writeDestination(const char* bytes, int n) { base::writeOutputBytes(bytes, n); }

void closeDestination() { base::closeOutput(); }

}  // namespace quirma::printer
