// Printing Java text in tests: rule settings as they are written in a
// configuration file, the source parsed into its tree by the front end of a
// language level, the tree printed into a string by a fresh printer run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builder/builder.h"
#include "layoutrules/layoutrules.h"
#include "printer/engine.h"
#include "scanner/scanner.h"

namespace quirma::printer {

// The tree of a Java text, or null and the front end's messages.
struct ParsedUnit {
  tree::PrintJob* job = nullptr;
  std::string error;
};

// The shell's per-file reset, then the front end of the level without the
// printer. The text is copied first: the input chain keeps it by reference.
inline ParsedUnit parseUnit(const std::string& source, int level = scanner::kLevelDefault) {
  base::disableAutomaticCollection();
  scanner::initScannerRuntime();
  tree::releaseLocations();
  tree::resetCommentQueue();
  int length = static_cast<int>(source.size());
  builder::openJavaText(base::copyBytes(source.data(), length), length, base::internString("T.java"));
  ParsedUnit parsed;
  ::testing::internal::CaptureStderr();
  parsed.job = builder::parseAndBuildFile(level);
  std::string messages = ::testing::internal::GetCapturedStderr();
  if (parsed.job == nullptr) parsed.error = messages.empty() ? "the front end built no tree" : messages;
  return parsed;
}

// "--indent=4", "--insertbraces": one rule setting each; other lines ignored.
using RuleLines = std::vector<std::string>;

inline std::string& printedText() {
  static std::string text;
  return text;
}
inline void capturePrinted(const char* bytes, int n) { printedText().append(bytes, n); }

// A fresh run with the rules switched on; false when a line names no rule.
inline bool startRun(const RuleLines& rules, std::string* problem = nullptr) {
  layoutrules::initRuleTable();
  layoutrules::buildRuleTable();
  initPrint();
  for (const std::string& line : rules) {
    if (line.size() < 3 || line.compare(0, 2, "--") != 0) continue;
    std::string id = line.substr(2);
    std::string value;
    if (size_t eq = id.find('='); eq != std::string::npos) {
      value = id.substr(eq + 1);
      id.resize(eq);
    }
    int number = 0;
    if (!layoutrules::ruleNumberOf(base::copyBytes(id.data(), static_cast<int>(id.size())), &number) ||
        !layoutrules::setRuleValue(number, base::copyBytes(value.data(), static_cast<int>(value.size())))) {
      if (problem != nullptr) *problem = "bad rule setting: " + line;
      return false;
    }
  }
  resetPrinterRun();
  loadPrinterRules(false);
  setOutputSink(capturePrinted);
  return true;
}

// The shipped configuration's rule lines (the others are ignored).
inline RuleLines shippedRules() {
  std::ifstream in(std::filesystem::path(QUIRMA_SOURCE_DIR) / "ruz.cfg");
  RuleLines rules;
  for (std::string line; std::getline(in, line);) rules.push_back(line);
  return rules;
}

// The printed text of a parsed job, in the run started last.
inline std::string printParsed(tree::PrintJob* job) {
  printedText().clear();
  printFile(job);
  std::string out = printedText();
  setOutputSink(nullptr);
  setOutputSink(capturePrinted);
  return out;
}

// Parses and prints in a fresh run; *error gets a syntax error, if any.
inline std::string printJava(const std::string& source, const RuleLines& rules = {}, std::string* error = nullptr) {
  std::string problem;
  if (!startRun(rules, &problem)) {
    if (error != nullptr) *error = problem;
    return {};
  }
  ParsedUnit parsed = parseUnit(source);
  if (parsed.job == nullptr) {
    if (error != nullptr) *error = parsed.error;
    return {};
  }
  return printParsed(parsed.job);
}

// Parses and prints the sources one after the other in one fresh run, as the
// files of one command line; *error gets the first syntax error, if any.
inline std::vector<std::string> printJavaInOneRun(const std::vector<std::string>& sources, const RuleLines& rules,
                                                  std::string* error = nullptr) {
  std::vector<std::string> printed;
  std::string problem;
  if (!startRun(rules, &problem)) {
    if (error != nullptr) *error = problem;
    return printed;
  }
  for (const std::string& source : sources) {
    ParsedUnit parsed = parseUnit(source);
    if (parsed.job == nullptr) {
      if (error != nullptr) *error = parsed.error;
      break;
    }
    printed.push_back(printParsed(parsed.job));
  }
  printed.resize(sources.size());
  return printed;
}

// Prints the source under the rules, expects no syntax error and the given
// text, then prints that text again, which must not change it: a layout
// holds on a second run.
inline void expectLayoutTwice(const std::string& source, const std::string& expected, const RuleLines& rules) {
  std::string error;
  const std::string once = printJava(source, rules, &error);
  ASSERT_EQ(error, "") << "input:\n" << source;
  EXPECT_EQ(once, expected) << "input:\n" << source;
  EXPECT_EQ(printJava(once, rules, &error), once) << "printed again, the output changes:\n" << once;
}

}  // namespace quirma::printer
