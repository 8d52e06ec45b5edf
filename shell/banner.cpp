/*
 * Writes the program's messages to the message stream: a one-line banner, a version block, notices
 * wrapped in asterisks, usage and help text, a check for missing option arguments and the run
 * statistics. printNotice and printHelp call printVersionBlock first, which writes the block only
 * once per run, using a flag kept in the command-line settings; so only the first notice of a run
 * comes after the block. requireArgument ends the run when its value is empty. printStatistics
 * writes nothing in quiet mode.
 */
#include "shell/shell.h"

#include "layoutrules/layoutrules.h"
#include "shell/state.h"

namespace quirma::shell {

namespace {

using base::writeIntToMessages;
using base::writeStringToMessages;

constexpr const char* programName = "quirma";
constexpr const char* versionText = "7.1.0";
constexpr const char* platformWord = "win32";
constexpr const char* buildNumber = "1.23";
constexpr const char* buildDate = "Wed Jun  9 16:18:24 2004";

// Blanks that right-align a text of `length` bytes in a column of 7.
void writePadding(int length) { writeStringToMessages(base::repeatChar(7 - length, ' ')); }

void writeLine(String text) {
  writeStringToMessages(text);
  writeStringToMessages("\n");
}

}  // namespace

void printBannerLine() {
  writeStringToMessages("+++ ");
  writeStringToMessages(programName);
  writeStringToMessages(" ");
  // The texts are right-aligned in 7 columns; for example, a 4-byte text gets 3 blanks before it.
  writePadding(base::stringLength(versionText));
  writeStringToMessages(versionText);
  writeStringToMessages("  ");
  // The padding comes before the '#', so the '#' stays next to the number and the pair is
  // right-aligned as a whole.
  writePadding(base::stringLength(buildNumber));
  writeStringToMessages("#");
  writeStringToMessages(buildNumber);
  writeStringToMessages("  ");
  writeStringToMessages(buildDate);
  writeStringToMessages("  ");
  writeStringToMessages(platformWord);
  writeStringToMessages(" +++\n");
}

void printVersionBlock() {
  CommandLineSettings& settings = commandLineState();
  // The flag is set only after the whole block has been written, so a second call in the same run
  // writes nothing.
  if (settings.versionBlockPrinted) return;
  // The block is framed above and below by a rule of 65 dashes.
  writeLine(base::repeatChar(65, '-'));
  printBannerLine();
  writeLine("Written by the quirma developers.");
  writeLine("Home page: https://quirma.example.org/");
  writeLine("Send change requests and problem reports to quirma-bugs@example.org.");
  writeLine(base::repeatChar(65, '-'));
  settings.versionBlockPrinted = true;
}

void printNotice(String text) {
  printVersionBlock();
  writeStringToMessages("*** ");
  writeStringToMessages(text);
  writeStringToMessages(" ***\n");
}

void printUsage() {
  writeLine("Usage");
  writeLine("");
  writeStringToMessages("  ");
  writeStringToMessages(programName);
  writeStringToMessages(" [--<id>[=<int_lit>]]... [-cfg=<cfg_file>]");
  writeStringToMessages(" [-help] [-noassert] [-nobackup] [-noenum]");
  writeStringToMessages(" [-overwrite] [-outdir=<dir>] [-outext=<ext>]");
  writeStringToMessages(" [-quiet] [-stdout] [-version]");
  writeLine(" <input>|@<file>...");
  writeLine("");
  writeLine("where");
  writeLine("");
  writeLine("  <id>        is a valid rule id");
  writeLine("  <int_lit>   is a natural value");
  writeLine("  <cfg_file>  is a file containing lines of the form --<id>[=<int_lit>]");
  writeLine("  <dir>       is a directory name");
  writeLine("  <ext>       is a file extension such as 'quirma' (default)");
  writeStringToMessages("  <input>     is either a .java file, a directory (wildcards accepted),");
  writeLine(" or the stdin symbol '-'");
  writeStringToMessages("  <file>      is a file containing lines of the form <input> above");
  writeLine(" (no wildcards accepted)");
  writeLine("");
  writeLine("Example");
  writeLine("");
  writeStringToMessages("  ");
  writeStringToMessages(programName);
  writeStringToMessages(" --indent -cfg=ruz.cfg -overwrite MyClass.java src");
  writeLine(" inputs/*.java @sources.lst");
  writeLine("");
  writeLine("Use environment variable 'QUIRMACFG' to specify a default .cfg file.");
  writeLine("");
  writeLine("The manual is at https://quirma.example.org/manual/.");
}

void printHelp() {
  printVersionBlock();
  printUsage();
  writeStringToMessages("\n");
  writeStringToMessages("Valid rule ids <id>:");
  writeStringToMessages("\n");
  layoutrules::listRules(false);
}

void requireArgument(String name, String value) {
  // Only an empty value counts as missing. The notice reads, for example, "Missing argument for
  // option '-outdir'; aborted.", comes after the version block, and the run then ends with status
  // 1.
  if (value[0] != '\0') return;
  String text = base::concatStrings("Missing argument for option '-", name);
  printNotice(base::concatStrings(text, "'; aborted."));
  base::exitProgram(1);
}

void printStatistics(std::int64_t inputs, std::int64_t beautified, std::int64_t bytes,
                     std::int64_t lines, std::int64_t start) {
  // Quiet mode, which -quiet, -html and -rules set, suppresses the statistics line.
  if (commandLine().quietMode) return;
  writeStringToMessages("[files: ");
  // Beautified files come first, then all inputs: 9 of 10 gives "[files: 9/10, ...".
  writeIntToMessages(beautified);
  writeStringToMessages("/");
  writeIntToMessages(inputs);
  writeStringToMessages(", lines: ");
  writeIntToMessages(lines);
  writeStringToMessages(", bytes: ");
  writeIntToMessages(bytes);
  writeStringToMessages(", time: ");
  // The time is in whole seconds, measured from the start value the caller took from the same
  // clock.
  writeIntToMessages(base::currentSeconds() - start);
  writeStringToMessages("s]\n");
}

}  // namespace quirma::shell
