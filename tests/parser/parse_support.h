// Helpers of the parser tests: parse a text at a level through the real
// scanner and engine and render what the parse left: the production
// records, the token records and the message lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "parser/parser.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace quirma::parser::test {

struct ParseResult {
  std::vector<int> productions;
  std::vector<std::string> tokens;  // the record texts ("(" for separators)
  std::vector<int> starts;
  std::string messages;             // the message lines, position prefixes included
  bool syntaxError = false;
  bool messageIssued = false;
};

// Starts a chain the way the per-file start does: the text under `name`,
// then the end-of-unit text. `text` must outlive the parse.
inline void startText(std::string_view text, const char* name = "T.java") {
  scanner::initScannerRuntime();
  tree::resetCommentQueue();
  scanner::syntaxErrorFlag = 0;
  scanner::noErrorMessageFlag = 1;
  scanner::recoveryMode = 0;
  scanner::clearInputs();
  scanner::addInputText(text.data(), static_cast<int>(text.size()), base::internString(name));
  scanner::addEndOfUnitText();
  scanner::startInput();
  scanner::resetScanner();
}

inline std::vector<int> productionList() {
  std::vector<int> out;
  for (ProductionNode* n = firstProductionNode(); n != nullptr; n = nextProductionNode(n)) out.push_back(n->production);
  return out;
}

inline std::string recordText(const TokenRecord* r) {
  if (r->value == nullptr) return "-";
  return std::string(r->value, static_cast<std::size_t>(r->length));
}

// Parses `text` at `level` and runs the end-of-input check as the front end
// does. With `keepMessages` false the messages go to standard error as usual.
inline ParseResult parseText(std::string_view text, int level = scanner::kLevelDefault) {
  startText(text);
  ::testing::internal::CaptureStderr();
  parseJavaSource(level);
  expectEndOfInput(level);
  ParseResult result;
  result.messages = ::testing::internal::GetCapturedStderr();
  result.productions = productionList();
  for (TokenRecord* r = firstTokenRecord(); r != nullptr; r = nextTokenRecord(r)) {
    result.tokens.push_back(recordText(r));
    result.starts.push_back(r->start);
  }
  result.syntaxError = scanner::syntaxErrorFlag != 0;
  result.messageIssued = scanner::noErrorMessageFlag == 0;
  scanner::closeInput();
  return result;
}

inline std::string joinInts(const std::vector<int>& values) {
  std::string out;
  for (int v : values) {
    if (!out.empty()) out += ' ';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace quirma::parser::test
