/*
 * Reads command-line arguments and configuration lines into one settings record and into the base
 * module's output settings. Each argument is an option ('-' followed by at least one character),
 * an @file whose lines become inputs, or an input. Options are matched against the fixed table
 * first and are otherwise tried as rule settings. A -cfg option or a rule setting clears
 * useDefaultConfig, so the default configuration is read only when neither appears. Once all
 * arguments are in, processArguments may list the rules, or write HTML and end the run.
 */
#include "shell/shell.h"

#include "layoutrules/layoutrules.h"
#include "shell/state.h"

namespace quirma::shell {

namespace {

using base::compareStrings;
using base::concatStrings;

// This single record serves the whole run; commandLineState and commandLine both return it.
CommandLineSettings settings;
bool commandLineInitialised = false;

void noticeUnrecognized(String argument) {
  printNotice(concatStrings(concatStrings("Unrecognized option '", argument), "' discarded..."));
}

void noticeRaisedToMinimum(String name, int rule) {
  String text = concatStrings("Argument for rule '-", name);
  text = concatStrings(text, "' requires minimum value '");
  text = base::appendInt(text, layoutrules::ruleAt(rule).minimum);
  printNotice(concatStrings(text, "' (ignored value specified)..."));
}

// A rule setting: --<id>[=<int_lit>], whose name here is "-<id>".
bool applyRuleSetting(String name, String value) {
  int rule = 0;
  if (!layoutrules::parseRuleOption(name, value, &rule)) return false;
  settings.useDefaultConfig = false;
  // A false result brings the notice that the rule needs its minimum value; the option still
  // counts as recognized.
  if (!layoutrules::setRuleValue(rule, value)) noticeRaisedToMinimum(name, rule);
  return true;
}

void optionCfg(String name, String value) {
  settings.useDefaultConfig = false;
  requireArgument(name, value);
  // A name with a '/' in it is used as given; any other is looked up along the search path. A
  // configuration file may hold -cfg lines of its own, and readConfigFile ends the run on one that
  // names itself.
  readConfigFile(findOnSearchPath(value));
}

void optionHelp(String, String) {
  printHelp();
  base::exitProgram(0);
}

// -html and -rules also turn on quiet mode.
void optionHtml(String, String) { settings.htmlMode = settings.quietMode = true; }
void optionJavadoc(String name, String value) { requireArgument(name, value); }
// The run passes levels 0 and 1 to the no-assert and no-enum parsers; any other level uses the
// default parser.
void optionNoassert(String, String) { settings.languageLevel = 0; }
void optionNobackup(String, String) { base::setBackup(false); }
void optionNoenum(String, String) { settings.languageLevel = 1; }

void optionOutdir(String name, String value) {
  requireArgument(name, value);
  base::setOutputDirectory(value);
}

void optionOutext(String name, String value) {
  requireArgument(name, value);
  base::setOutputExtension(value);
}

void optionOverwrite(String, String) { base::setOverwrite(true); }
void optionQuiet(String, String) { settings.quietMode = true; }
void optionRules(String, String) { settings.rulesMode = settings.quietMode = true; }
void optionStdout(String, String) { base::setOutputToStdout(); }
void optionListRules(String, String) { settings.listRulesMode = true; }

void optionVersion(String, String) {
  printVersionBlock();
  base::exitProgram(0);
}

struct Option {
  const char* name;  // matched exactly, with case
  void (*handle)(String name, String value);
};

// Rule settings are tried after these; their names begin with '-', which no
// name here does, so the order of the two tests cannot matter.
constexpr Option options[] = {
    {"cfg", optionCfg},           {"help", optionHelp},         {"html", optionHtml},
    {"javadoc", optionJavadoc},   {"noassert", optionNoassert}, {"nobackup", optionNobackup},
    {"noenum", optionNoenum},     {"outdir", optionOutdir},     {"outext", optionOutext},
    {"overwrite", optionOverwrite}, {"quiet", optionQuiet},     {"rules", optionRules},
    {"stdout", optionStdout},     {"V", optionListRules},       {"version", optionVersion},
};

void readDefaultConfig() {
  String name = base::getEnvironment("QUIRMACFG");
  // When QUIRMACFG is empty, ruz.cfg is used instead.
  if (name[0] == '\0') name = "ruz.cfg";
  readConfigFile(findOnSearchPath(name));
}

}  // namespace

CommandLineSettings& commandLineState() { return settings; }
const CommandLineSettings& commandLine() { return settings; }

void initCommandLineModule() {
  if (commandLineInitialised) return;
  commandLineInitialised = true;
  // The values are given in the field order of CommandLineSettings: true for the first field, 2
  // for the second, false for the next five and an empty input list.
  settings = CommandLineSettings{true, 2, false, false, false, false, false, nullptr};
}

void parseOption(String argument) {
  String rest = argument + 1;
  int length = base::stringLength(rest);
  int equals = base::findCharForward(rest, '=', 0, length - 1);
  // Example: for "-outdir=out", rest is "outdir=out", length is 10 and the '=' is at 6, so name is
  // "outdir" and value is "out". For "--indent", name is "-indent", which matches no table entry
  // and goes on to applyRuleSetting.
  String name = base::substring(rest, 0, equals - 1);
  String value = base::substring(rest, equals + 1, length - 1);
  for (const Option& option : options) {
    // Names must match exactly, case included, so "V" and "version" are different options.
    if (compareStrings(name, option.name) != 0) continue;
    option.handle(name, value);
    return;
  }
  if (applyRuleSetting(name, value)) return;
  noticeUnrecognized(argument);
}

void processArgument(String argument) {
  // A lone "-" is not an option; it falls through to the inputs, where it stands for standard
  // input.
  bool isOption = argument[0] == '-' && argument[1] != '\0';
  if (isOption) {
    parseOption(argument);
  } else if (argument[0] == '@') {
    // Each line is trimmed of blanks before addInputLine sees it, and addInputLine drops empty
    // lines.
    readLineFile(argument + 1, addInputLine);
  } else {
    // Inputs are added at the front of the list, so it holds them in reverse order of appearance.
    settings.inputArguments = base::cons(argument, settings.inputArguments);
  }
}

void processArguments() {
  for (int i = 1; i < base::programArgumentCount(); ++i) processArgument(base::programArgument(i));
  // This runs only after every argument has been seen, so the default configuration is read only
  // when no argument cleared useDefaultConfig.
  if (settings.useDefaultConfig) readDefaultConfig();
  if (settings.listRulesMode) layoutrules::listRules(true);
  if (settings.htmlMode) {
    layoutrules::writeRuleIndexHtml();
    base::exitProgram(0);
  }
  if (settings.rulesMode) {
    layoutrules::writeRulesHtml();
    base::exitProgram(0);
  }
}

void addInputLine(String line) {
  if (line[0] == '\0') return;
  settings.inputArguments = base::cons(line, settings.inputArguments);
}

void configLine(String line) {
  // Only lines that start with '-' act, and they are parsed as a command-line option is; other
  // lines are ignored.
  if (line[0] == '-') parseOption(line);
}

}  // namespace quirma::shell
