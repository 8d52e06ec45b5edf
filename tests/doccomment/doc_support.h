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
  // Both front-end inits run before the flags are set, so the flags end with the values written
  // here: no syntax error, the message flag at 1 and recovery mode off.
  initDocFrontEnd();
  initDocScanner();
  sc::syntaxErrorFlag = 0;
  sc::noErrorMessageFlag = 1;
  sc::recoveryMode = 0;
  sc::clearInputs();
  // A null name is passed on as null; any other name is interned first.
  sc::addInputText(text.data(), static_cast<int>(text.size()), name == nullptr ? nullptr : base::internString(name));
  sc::startInput();
  // The symbol names and the doc scanner reset come after startInput, so the scanner begins at the
  // first byte of the new text.
  initDocSymbolNames();
  resetDocScanner();
}

// Bytes are read as unsigned, so 0xff prints as \xff rather than a negative value; for example a,
// newline, 0x01 becomes a\n\x01. The eight-byte buffer holds the four-character \xNN and its
// terminator.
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

// Wraps the one byte in a view of length 1, so a NUL character comes out as \x00.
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
    // The end-of-file symbol ends the loop without being rendered, so an empty text gives an empty
    // string.
    scanDocToken();
    if (docScanner.currentToken == kDocEndOfFile) return out;
    if (!out.empty()) out += ' ';
    out += renderDocToken();
  }
}

// Production numbers in list order, separated by blanks, e.g. "3 7"; an empty list gives "".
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
    // A record at offset 4 with value ab prints as 4:ab.
    out += std::to_string(record->startOffset) + ":" + (record->value == nullptr ? "-" : escape(record->value));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Trees

inline std::string blanksDump(DocBlankList list) {
  // The joined blanks are always quoted, so an empty list shows as "" and stays visible in a dump.
  std::string s;
  for (; list != nullptr; list = list->tail) s += list->head;
  return "\"" + escape(s) + "\"";
}

inline std::string itemDump(const DocItem* item) {
  switch (item->kind) {
    case kDocAtItem: return "@";
    // A tab prints as _t; any other blank character prints as a plain _.
    case kDocBlankItem: return "_" + std::string(item->character == '\t' ? "t" : "");
    case kDocStarItem: return "*";
    case kDocCharItem: return "c(" + escapeChar(item->character) + ")";
    case kDocWordItem: return "w(" + std::string(item->word) + ")";
    case kDocOpenerItem: return "/**";
  }
  // Reached only for a kind the switch does not name.
  return "<bad item>";
}

inline std::string itemsDump(DocItemList list) {
  std::string out = "[";
  for (DocItemList c = list; c != nullptr; c = c->tail) {
    // A blank goes before every item except the first, found by comparing with the list head.
    if (c != list) out += ' ';
    out += itemDump(c->head);
  }
  return out + "]";
}

// startag(before*,after*,after@,tag,items) tag(before@,after@,tag,items)
// star(before*,after*) startext(before*,after*,first,items) blank(blanks)
// text(blanks,first,items)
inline std::string lineDump(const DocLine* l) {
  // Each line kind prints only the fields it fills, in the order given above.
  switch (l->kind) {
    case kDocStarredTagLine:
      return "startag(" + blanksDump(l->blanks) + "," + blanksDump(l->blanksAfterStar) + "," +
             blanksDump(l->blanksAfterAt) + "," + l->tagName + "," + itemsDump(l->items) + ")";
    case kDocTagLine:
      return "tag(" + blanksDump(l->blanks) + "," + blanksDump(l->blanksAfterAt) + "," + l->tagName + "," +
             itemsDump(l->items) + ")";
    case kDocStarLine: return "star(" + blanksDump(l->blanks) + "," + blanksDump(l->blanksAfterStar) + ")";
    case kDocStarredTextLine:
      return "startext(" + blanksDump(l->blanks) + "," + blanksDump(l->blanksAfterStar) + "," +
             itemDump(l->firstItem) + "," + itemsDump(l->items) + ")";
    case kDocBlankLine: return "blank(" + blanksDump(l->blanks) + ")";
    case kDocTextLine:
      return "text(" + blanksDump(l->blanks) + "," + itemDump(l->firstItem) + "," + itemsDump(l->items) + ")";
  }
  return "<bad line>";
}

inline std::string treeDump(const DocComment* c) {
  // Each further line follows its escaped terminator, separated by blanks, e.g. star("","") \n
  // blank("").
  std::string out = lineDump(c->firstLine);
  for (DocNextLineList n = c->moreLines; n != nullptr; n = n->tail) {
    out += " " + escape(n->head->terminator) + " " + lineDump(n->head->line);
  }
  return out;
}

// ---- the text a tree stands for

inline void appendBlanks(std::string& out, DocBlankList list) {
  for (; list != nullptr; list = list->tail) out += list->head;
}

inline void appendItem(std::string& out, const DocItem* item) {
  switch (item->kind) {
    case kDocAtItem: out += '@'; break;
    case kDocBlankItem:
    case kDocCharItem: out += item->character; break;
    case kDocStarItem: out += '*'; break;
    case kDocWordItem: out += item->word; break;
    case kDocOpenerItem: out += "/**"; break;
  }
}

inline void appendLine(std::string& out, const DocLine* l) {
  appendBlanks(out, l->blanks);
  // Rebuilds the source order: leading blanks, then the star and the blanks after it, then the @,
  // its blanks and the tag name, then the items; firstItem is null for kinds that have none.
  bool starred = l->kind == kDocStarredTagLine || l->kind == kDocStarLine || l->kind == kDocStarredTextLine;
  if (starred) {
    out += '*';
    appendBlanks(out, l->blanksAfterStar);
  }
  if (l->kind == kDocStarredTagLine || l->kind == kDocTagLine) {
    out += '@';
    appendBlanks(out, l->blanksAfterAt);
    out += l->tagName;
  }
  if (l->firstItem != nullptr) appendItem(out, l->firstItem);
  for (DocItemList c = l->items; c != nullptr; c = c->tail) appendItem(out, c->head);
}

inline std::string treeText(const DocComment* c) {
  // Adds the opener and the closer around the lines, so the text of a successful parse can be
  // compared with the whole input byte for byte.
  std::string out = "/**";
  appendLine(out, c->firstLine);
  for (DocNextLineList n = c->moreLines; n != nullptr; n = n->tail) {
    out += n->head->terminator;
    appendLine(out, n->head->line);
  }
  return out + "*/";
}

// ---------------------------------------------------------------------------
// Whole runs

// The trees handed over by forced roots, in order.
struct HandedTrees {
  // Shared by every run in the process; runDoc clears both fields before each run.
  static inline DocComment* last = nullptr;
  static inline int count = 0;
  static void take(DocComment* c) {
    last = c;
    ++count;
  }
};

struct DocRun {
  int result;
  std::string messages;
  // Holds the dump of the last tree handed over, so when count is above 1 the earlier trees do not
  // appear.
  std::string tree;  // empty when no tree was handed over
};

// Runs the front end over `text` with the message stream captured.
inline DocRun runDoc(std::string_view text, const char* name = nullptr) {
  openText(text, name);
  // Reset before the entry is installed, so a tree or count left by an earlier run cannot show in
  // this one.
  HandedTrees::last = nullptr;
  HandedTrees::count = 0;
  setDocTreeEntry(HandedTrees::take);
  ::testing::internal::CaptureStderr();
  int result = processDocComment();
  std::string messages = ::testing::internal::GetCapturedStderr();
  setDocTreeEntry(nullptr);
  return {result, messages, HandedTrees::last == nullptr ? "" : treeDump(HandedTrees::last)};
}

}  // namespace quirma::doccomment::test
