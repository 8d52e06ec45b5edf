// Where the printed text goes: the output destination of the run (opened
// for the current input, written through one byte writer, closed). The only
// place the printer touches the output module.
#pragma once

namespace quirma::printer {

void openDestination();
void writeDestination(const char* bytes, int n);
void closeDestination();

}  // namespace quirma::printer
