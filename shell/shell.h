// shell: the program's spine, from `main` to the statistics line.
//
// A run initialises every module once, builds the configuration search path
// and the rule table, processes the arguments where they stand (options,
// rule settings, configuration files, list files, inputs), reads the default
// configuration file unless told otherwise, collects the Java files to
// beautify, and hands each to the front end of the chosen language level,
// which parses it and has the printer write it. Banner, usage, notices,
// progress lines and the statistics line go to the message stream.
//
// The front ends, the scanner and the printer meet this module through one
// seam, `FrontEnd`: the per-file loop calls nothing of theirs except through
// it.
#pragma once

#include <cstdint>

#include "base/base.h"

namespace quirma::shell {

using base::Ident;
using base::String;
using base::StringList;

// ---------------------------------------------------------------------------
// The seam to the front ends, the scanner and the printer

struct FrontEnd {
  // Opens the input chain for the named file, read through its file read
  // (`base::startReading`), or for standard input when the name is null, and
  // resets the per-file parse flags. Never closes standard input. A file
  // that cannot be opened is fatal there.
  void (*startScanning)(Ident* name, base::FileRead* read);
  // The per-file entries of the language levels 2, 1 and 0: parse the input
  // chain and, when it parsed without error, print it through `Output`.
  // 1 when the file was beautified and written, 0 otherwise.
  int (*parseAndPrintFile)();
  int (*parseAndPrintFileNoEnum)();
  int (*parseAndPrintFileNoAssert)();
  // Copies the global rules and the quiet switch into the printer, once per
  // run, and gives the `Actions` table fresh slots.
  void (*loadPrinterRules)(bool quiet);
  // The printer's statistics: input characters of the written files, and the
  // input line ends it passed.
  std::int64_t (*inputByteCount)();
  std::int64_t (*inputLineCount)();
  // Closes the scanner's current input file, if one is open.
  void (*closeInput)();
};

// The Java front ends (installed from the start), and a stand-in with which
// no input can be beautified: every input is reported as such and nothing is
// ever written.
const FrontEnd& javaFrontEnd();
const FrontEnd& unavailableFrontEnd();
void installFrontEnd(const FrontEnd& frontEnd);
const FrontEnd& frontEnd();

// ---------------------------------------------------------------------------
// Start-up, program body and per-file loop

// Exit statuses. A run that goes to its end exits with kStatusAllBeautified
// when every input was beautified and written, and with
// kStatusSomeInputsRefused when one or more were not ("Cannot process", a
// syntax error, an "Unable to beautify file" line, an output that would
// replace an input or an earlier output of the run); -help, -version, -html
// and -rules exit with 0; a fatal condition ends the run with 1.
constexpr int kStatusAllBeautified = 0;
constexpr int kStatusFatal = 1;
constexpr int kStatusSomeInputsRefused = 2;

// The whole program: start-up, module initialisation, the run; exits with
// one of the statuses above.
[[noreturn]] void runProgram(int argc, char** argv);
void initAllModules();
void initRunProgramModule();
void runBeautifier();
// Beautifies every input in list order; returns how many succeeded.
int beautifyAll(StringList inputs);
// 1 when the input was beautified and written, 0 otherwise.
int beautifyFile(String name, int level);
// Announces the input, names it, picks standard output for standard input
// (any name beginning with '-'), and starts scanning it. False, with a
// message and nothing scanned, for a file that was larger than the program
// takes when it was collected (scanner::largestInputBytes), and for one that
// is no longer the regular file collected ("Cannot process '<name>': not a
// regular file." or "...: changed since it was collected."). A file that
// cannot be opened ends the run ("Cannot open file <name>: <reason>",
// status 1).
bool openInput(String name);
// Per-file reset and the opening of the input chain, read through the file
// read; null: standard input.
void startScanning(Ident* name, base::FileRead* read);
// Any name beginning with '-' stands for standard input.
bool isStandardInputName(String name);

// ---------------------------------------------------------------------------
// Output checks
//
// A run never writes an output or a backup over a file that it reads as an
// input (the input's own name under -overwrite aside), nor over an output or
// backup that it wrote for another input; and an input whose backup could
// not be made is not replaced. Names are compared by identity (see
// base::EntryName): the entry at a name clashes with an input when it is an
// input's name or a name along the chain of links an input was named by, or
// leads to an input's file; and with an earlier output when the run wrote
// that entry, or the file it leads to, for another input. An input is known
// by its entry: the same input named twice, in any spelling, is written
// twice and keeps its first backup, while a second name of its file is
// another input. A name that cannot be looked at is not written. Where a
// file system may not tell files by their numbers (exFAT through FUSE,
// sshfs), a name that met nothing by its entry or file is compared by its
// spelling too (base::meetsBySpelling), and under -overwrite an input is
// not read again by a second spelling of a name the run gave a new text.

// Takes the inputs of the run once collected. Where outputs beside their
// inputs cannot meet another input (see `outputsMayMeetInputs`), nothing is
// looked at.
void noteInputsOfRun(StringList inputs);
// True when the input's output may be written; otherwise prints "Cannot
// write '<path>' for '<input>': it is an input of this run.", "...: it was
// written for '<other input>' in this run." or "...: <reason>." for a look at
// the name that failed; "Cannot write '<input>' for
// '<input>': it was written for '<other input>' in this run." for an input
// not read again by another spelling. Where the run wrote the name, the pass
// decides too whether the input keeps the backup of the file read
// (base::passOver), which it records on the file read (`read`, null for
// none).
bool mayWriteOutputFor(String inputName, base::FileRead* read);
// Where an input that was not opened, since its file changed since it was
// collected, may be, in another spelling, a name the run gave a new text
// (see `mayWriteOutputFor`), says so as its refusal ("Cannot write
// '<input>' for '<input>': it was written for '<other input>' in this
// run."): true then.
bool refusedAsWrittenBySpelling(String inputName);

// ---------------------------------------------------------------------------
// Banner, usage, notices and statistics (message stream)

void printBannerLine();
// At most once per run: rule, banner, identification lines, rule.
void printVersionBlock();
// The version block (once), then "*** <text> ***".
void printNotice(String text);
void printUsage();
// Version block, usage and the rule list; the caller ends the run.
void printHelp();
// Ends the run with "Missing argument for option '-<name>'; aborted." when
// the value is empty.
void requireArgument(String name, String value);
// "[files: <beautified>/<inputs>, lines: ..., bytes: ..., time: <s>s]"
// unless quiet.
void printStatistics(std::int64_t inputs, std::int64_t beautified, std::int64_t bytes,
                     std::int64_t lines, std::int64_t start);

// ---------------------------------------------------------------------------
// Command-line options

struct CommandLineSettings {
  bool useDefaultConfig;  // cleared by -cfg and by every accepted rule setting
  int languageLevel;      // 2 default, 1 -noenum, 0 -noassert; the last wins
  bool quietMode;         // -quiet, -html, -rules
  bool listRulesMode;     // -V
  bool htmlMode;          // -html
  bool rulesMode;         // -rules
  bool versionBlockPrinted;
  StringList inputArguments;  // newest first
};

void initCommandLineModule();
const CommandLineSettings& commandLine();
// argv[1..] in order, then the default configuration file, -V, -html, -rules.
void processArguments();
void processArgument(String argument);
// One option of the command line or a configuration file; begins with '-'.
void parseOption(String argument);

// ---------------------------------------------------------------------------
// Configuration files, list files and the search path

void initSearchPath();
// The program's directory (argv[0] up to its last '/'), then every `PATH`
// entry (an empty entry is the current directory).
void buildSearchPath();
StringList configSearchList();
// The first search-path prefix + name that opens for reading; else the name.
// A name that holds a '/' is not searched for: it is returned as it is.
String findOnSearchPath(String name);
bool canOpenForReading(String path);
using LineHandler = void (*)(String line);
// Calls the handler with every line, trimmed of blanks; a file that cannot be
// opened ends the run with "Failed to open file '<path>'; aborted.", and one
// that cannot be read to its end, before any of its lines is handled, with
// "Failed to read file '<path>': <reason>; aborted." (status 1 both).
void readLineFile(String path, LineHandler handler);
// Reads a configuration file; one that is already being read (it names
// itself with -cfg, directly or through others) ends the run.
void readConfigFile(String path);
void configLine(String line);
void addInputLine(String line);

// ---------------------------------------------------------------------------
// Input collection

// Every input to beautify, in argument order ("Searching for .java files..."
// first unless quiet).
StringList collectInputs();
void expandInput(String argument, StringList* list);
bool isJavaFileName(String name);

}  // namespace quirma::shell
