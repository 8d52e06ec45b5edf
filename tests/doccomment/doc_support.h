// Helpers of the documentation-comment tests: open a text as the current
// input the way a caller of the front end must, and render tokens, records
// and trees as short texts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "doccomment/doccomment.h"
#include "scanner/scanner.h"

namespace quirma::doccomment::test {

namespace sc = quirma::scanner;

// `text` (kept by reference) becomes the whole input; flags as a per-file
// reset leaves them; the scanner stands before the first byte.
inline void openText(std::string_view text, const char* name = nullptr) {
  initDocScanner();
  sc::syntaxErrorFlag = 0;
  sc::noErrorMessageFlag = 1;
  sc::recoveryMode = 0;
  sc::clearInputs();
  sc::addInputText(text.data(), static_cast<int>(text.size()), name == nullptr ? nullptr : base::internString(name));
  sc::startInput();
  initDocSymbolNames();
  resetDocScanner();
}

inline std::string escape(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 32 || c >= 127) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

inline std::string escapeChar(char c) { return escape(std::string_view(&c, 1)); }

// The current symbol: "@", "*", "*/", "/**", "eof", "?" for nonsense,
// W(word), LT(terminator), H(blank), O(character).
inline std::string renderDocToken() {
  switch (docScanner.currentToken) {
    case kDocNonsense: return "?";
    case kDocEndOfFile: return "eof";
    case kDocWord: return "W(" + escape(sc::tokenValue) + ")";
    case kDocLineTerminator: return "LT(" + escape(sc::tokenValue) + ")";
    case kDocHorSpace: return "H(" + escapeChar(sc::tokenValue[0]) + ")";
    case kDocOtherChar: return "O(" + escapeChar(sc::tokenValue[0]) + ")";
    default: return docSymbolName(docScanner.currentToken);
  }
}

// The symbols of the opened text before the end, blank-separated.
inline std::string scanAllDoc() {
  std::string out;
  for (;;) {
    scanDocToken();
    if (docScanner.currentToken == kDocEndOfFile) return out;
    if (!out.empty()) out += ' ';
    out += renderDocToken();
  }
}

inline std::string productionDump(const DocProductionNode* node) {
  std::string out;
  for (; node != nullptr; node = node->next) {
    if (!out.empty()) out += ' ';
    out += std::to_string(node->production);
  }
  return out;
}

// Token records as offset:value, the value's text or '-' for none.
inline std::string tokenRecordDump(const DocTokenRecord* record) {
  std::string out;
  for (; record != nullptr; record = record->next) {
    if (!out.empty()) out += ' ';
    out += std::to_string(record->startOffset) + ":" + (record->value == nullptr ? "-" : escape(record->value));
  }
  return out;
}

}  // namespace quirma::doccomment::test
