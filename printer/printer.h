// printer: turns a syntax tree back into Java text under the layout rules.
//
// A front end hands over a parsed file as a `PrintJob`; the printer gives
// every source location its layout pieces, opens the output, walks the tree
// writing every token itself, decides each gap between two tokens from the
// rules applied around them (through `Actions`) and the input's own layout,
// closes the output, and collects the heap when enough has been allocated
// since the last collection. Where no rule speaks the input's layout is
// written as it was.
//
// This header is what other modules use: the per-run setup, the entries of
// the three front ends, the statistics, the end-of-unit text and the hooks of
// the documentation-comment parser. The engine that the tree walkers are built
// on (state, gap decision, writer, emitters) is in printer/engine.h.
#pragma once

#include <cstdint>

#include "base/base.h"
#include "tree/tree.h"

namespace quirma::printer {

using base::Ident;
using base::String;

// One-time initialisers: the printer (state, shared texts, the end-of-unit
// text), the entry module, the line-terminator texts and the javadoc hooks.
void initPrint();
void initPrintEntry();
void initTextPredicates();
void initJavadocHooks();

// Copies the global rules into the printer's settings and gives the `Actions`
// table fresh slots; once per run, after the command line and configuration
// and before the first file.
void loadPrinterRules(bool quiet);
// The printer's copy of the quiet switch.
bool printerQuiet();

// The entries of the three front ends: print the job, then collect when due
// (`base::collectIfDue`). A tree nested deeper than the printer's stack can
// hold is not printed: a message says so, nothing is written, and the result
// is false (the front end then reports the file as not beautified). The
// depth is measured unless the job's node count shows the tree too small to
// be that deep.
bool printParsedFile(const tree::PrintJob* job);
bool printParsedFileNoEnum(const tree::PrintJob* job);
bool printParsedFileNoAssert(const tree::PrintJob* job);

// Statistics of the run: input line ends passed outside block comments, and
// the characters of all printed inputs.
std::int64_t inputLineCount();
std::int64_t inputByteCount();

// The text that follows every input in the input chain (CR LF, six '@',
// CR LF) and its source name "-- End Of File --".
struct EndOfFileSentinel {
  String text;
  int length;
  Ident* name;
};
EndOfFileSentinel* makeEndOfFileSentinel(String text, Ident* name);
const EndOfFileSentinel* endOfFileSentinel();
// The name of standard input, "<stdin>".
Ident* standardInputName();

// Documentation comments are printed as block comments: the hook does
// nothing with the tree it is given.
void formatDocComment(const void* docComment);
void printDocCommentTree(const void* docComment);

}  // namespace quirma::printer
