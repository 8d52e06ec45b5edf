// Helpers of the scanner tests: start a chain the way the per-file start
// does, scan it to the end and render symbols, layout pieces and line starts
// as short texts.
#pragma once

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "scanner/scanner.h"
#include "tree/tree.h"

namespace quirma::scanner::test {

inline const Ident* identOf(const char* name) { return name == nullptr ? nullptr : base::internString(name); }

// A fresh file: chain, flags, layout queue and scanner reset.
inline void beginFile() {
  initScannerRuntime();
  tree::resetCommentQueue();
  syntaxErrorFlag = 0;
  noErrorMessageFlag = 1;
  recoveryMode = 0;
  clearInputs();
}

inline void finishStart() {
  addEndOfUnitText();
  startInput();
  resetScanner();
}

// `text` (kept by reference: it must outlive the scan) under `name`, then
// the end-of-unit text.
inline void startText(std::string_view text, const char* name = "T.java") {
  beginFile();
  addInputText(text.data(), static_cast<int>(text.size()), identOf(name));
  finishStart();
}

// The named file (or standard input for null), then the end-of-unit text.
inline void startFile(const char* path) {
  beginFile();
  addInputFile(identOf(path));
  finishStart();
}

inline std::string escape(const char* bytes, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) {
    auto c = static_cast<unsigned char>(bytes[k]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\f': out += "\\f"; break;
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

// The text of the current token as it stands in the window.
inline std::string windowText() {
  return std::string(reinterpret_cast<const char*>(inputWindow.bytes + inputWindow.tokenStart + 1),
                     static_cast<std::size_t>(tokenLength));
}

inline bool isSeparator(int level, int code) {
  return code >= symbolCode(level, Obsym) && code <= symbolCode(level, Eqsym);
}

// One symbol as the dumps show it: its message name, its value in brackets
// (texts with all tokenLength bytes, separators their character), a rejected
// token its bytes in square brackets, and the end-of-unit text as "$".
inline std::string renderSymbol(int level) {
  int code = levelState[level].currentSymbol;
  std::string name = symbolName(level, code);
  if (code == Nonsense) return name + "[" + escape(windowText().data(), tokenLength) + "]";
  if (tokenValue == nullptr) return name;
  if (isSeparator(level, code)) return name + "(" + std::string(1, tokenValue[0]) + ")";
  std::string value(tokenValue, static_cast<std::size_t>(tokenLength));
  if (code == symbolCode(level, Eofsym) && value == kEndOfUnitText) return "$";
  return name + "(" + escape(value.data(), tokenLength) + ")";
}

// Scans to the end-of-file symbol; the symbols before it, blank-separated.
inline std::string scanAll(int level = kLevelDefault) {
  std::string out;
  for (int guard = 0; guard < 10000000; ++guard) {
    nextSymbolOfLevel(level);
    if (levelState[level].currentSymbol == EndOfFile) break;
    if (!out.empty()) out += ' ';
    out += renderSymbol(level);
  }
  return out;
}

// Every queued layout piece as position:'text', in queue order.
inline std::string takeLayout() {
  std::string out;
  for (const tree::CommentRecord& c : tree::takeCommentsUpTo(INT_MAX)) {
    if (!out.empty()) out += ' ';
    out += std::to_string(tree::commentPosition(&c)) + ":'" + escape(c.text, c.length) + "'";
  }
  return out;
}

// The offsets of the recorded line starts (the LFs) up to `upTo`, read back
// through the position conversion.
inline std::string lineStartsUpTo(int upTo) {
  std::string out;
  for (int offset = 2; offset <= upTo + 1; ++offset) {
    if (positionToLineColumn(offset).line > positionToLineColumn(offset - 1).line) {
      if (!out.empty()) out += ' ';
      out += std::to_string(offset - 1);
    }
  }
  return out;
}

inline std::string writeTempFile(const std::string& name, std::string_view content) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

}  // namespace quirma::scanner::test
