// builder: the front-end drivers of the three Java language levels and the
// tree builder that turns a parse into the syntax tree.
//
// Per file the driver of a level resets the scanner, lets the parser read the
// compilation unit into its two records (the accepted tokens, and the
// productions chosen for nonterminals with several alternatives, in
// pre-order), and, when the parse set no syntax-error flag, replays both
// records front to back through the grammar's tree-building actions
// (builder/actions.h, generated from parser/grammar/*.grammar). The replay
// builds nothing yet: it writes a flat list of build steps, one per value
// the tree will hold, in pre-order. Only when the file drew no message at
// all is that list evaluated, from its last step to its first: that is every
// construct's children from the last to the first, each node's location
// registered after the locations of the nodes inside it, so the locations
// arrive in non-increasing order of offset and every registration lands at
// the head of the location list. The print job's location comes last and
// heads the list; the job then goes to the printer.
//
// Neither phase recurses: the replay keeps its pending right-side symbols on
// an explicit stack, the evaluation its values, so nesting depth and list
// length are bounded by memory only.
#pragma once

#include "base/base.h"
#include "tree/tree.h"

namespace quirma::builder {

// ---------------------------------------------------------------------------
// Per-file entries of the shell

// The front ends of level 2 (default), 1 (-noenum) and 0 (-noassert): parse
// the open input chain and, when the file parsed without any message, build
// its tree and print it. 1 when the file was printed, 0 otherwise. The input
// is closed in either case.
int parseAndPrintFile();
int parseAndPrintFileNoEnum();
int parseAndPrintFileNoAssert();
int parseAndPrintFileOfLevel(int level);

// Opens the input chain for a Java file (null: standard input), read through
// its file read where the run opened it, or for a text in memory (kept by
// reference), each followed by the end-of-unit text, and
// resets the per-file flags: syntax-error flag clear, no-error-message flag
// set. A file that cannot be opened is fatal.
void openJavaInput(const base::Ident* name, base::FileRead* read = nullptr);
void openJavaText(const char* text, int length, const base::Ident* name);

// ---------------------------------------------------------------------------
// The steps of an entry, for tests and tools

// Resets the scanner, parses the input at `level`, requires the end of the
// input after the compilation unit and puts currentOffset on the first token.
void initAndParse(int level);

// The root of a file's tree before evaluation. Valid until the next replay.
struct RootAttribute;

// Replays the records of the last parse. Creates no node and registers no
// location. After it, currentOffset is the start offset of the last token
// record (the end-of-file symbol): the length of the whole input chain.
RootAttribute* buildRootAttribute(int level);

// The success test: the syntax-error flag is clear and no message was
// issued. Closes the input in every case.
bool parseSucceeded();

// Forces the root: evaluates the whole tree, registers the print job's
// location last and makes the print job. Evaluates once; a second call
// returns the same job. A root whose replay did not match its records is an
// internal error here.
tree::PrintJob* buildPrintJob(RootAttribute* root);

// buildPrintJob, then the printer's entry of the root's level; false when
// the printer refused the tree and wrote nothing.
bool evaluateRoot(RootAttribute* root);

// An entry without the printer: parse, replay, success test and evaluation.
// The print job, or null when the file failed.
tree::PrintJob* parseAndBuildFile(int level);

// The printer's entry for a finished print job of `level`; false when the
// printer refused it (a tree nested too deeply for the stack).
bool printParsedFileOfLevel(int level, const tree::PrintJob* job);

}  // namespace quirma::builder
