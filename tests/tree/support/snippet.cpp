/*
 * Scans Java snippets into tokens and queued layout pieces, and turns the tree dump notation into
 * syntax trees. scanSnippet walks a copy of the source twice with the same splitting functions:
 * the first pass counts tokens to size the token array, the second queues each layout piece with
 * its 0-based position, counts its line ends and records each token with a 1-based offset.
 * DescriptionParser is a recursive-descent parser over a description; '@k' token numbers are
 * mapped through the snippet to offsets. Each node is made only after its fields are parsed, so
 * its location is registered after its children's.
 */
#include "snippet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace quirma::testsupport {

namespace {

// Bytes from 0x80 up count as word bytes, so the UTF-8 bytes of a non-ASCII identifier stay inside
// one token.
bool isWordStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool isWordChar(unsigned char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The first match wins in tokenEnd, so each operator is listed before its prefixes (">>>=" before
// ">>=", ">>>" and ">>"); characters not listed here become one-character tokens.
const char* const kOperators[] = {">>>=", "<<=", ">>=", ">>>", "...", "==", "<=", ">=", "!=",
                                  "&&",   "||",  "++",  "--",  "<<",  ">>", "+=", "-=", "*=",
                                  "/=",   "&=",  "|=",  "^=",  "%="};

// The end of the token that begins at i.
int tokenEnd(const char* s, int n, int i) {
  // Splits by the first character: words run over word characters, numbers and quoted literals
  // have their own rules below, then multi-character operators, else a single character.
  auto c = static_cast<unsigned char>(s[i]);
  if (isWordStart(c)) {
    while (i < n && isWordChar(static_cast<unsigned char>(s[i]))) ++i;
    return i;
  }
  // A number starts with a digit or with a dot followed by a digit (".5"); it takes word
  // characters and dots, so suffixes, hex digits, underscores and "1.5e3" stay one token.
  if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(s[i + 1])))) {
    // Hex literals never take a sign: in "0x1E+2" the 'E' is a hex digit, so the token ends as
    // "0x1E".
    bool hex = c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X');
    while (i < n && (isWordChar(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
      // The sign of a decimal exponent belongs to the literal: 1e-5, 2.5E+3.
      bool exponent = !hex && (s[i] == 'e' || s[i] == 'E') && i + 1 < n && (s[i + 1] == '+' || s[i + 1] == '-');
      // For "2.5E+3" the loop steps over "E+" at once, so the token runs to the end of "3".
      i += exponent ? 2 : 1;
    }
    return i;
  }
  if (c == '"' || c == '\'') {
    int j = i + 1;
    while (j < n && s[j] != static_cast<char>(c) && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
    // A literal with no closing quote before the end of the source runs to that end.
    return j < n ? j + 1 : n;
  }
  for (const char* op : kOperators) {
    int k = static_cast<int>(std::strlen(op));
    if (i + k <= n && std::memcmp(s + i, op, static_cast<std::size_t>(k)) == 0) return i + k;
  }
  return i + 1;
}

// Length of the line end at i: 2 for CR LF, 1 for a lone LF or CR, 0 otherwise or past the end.
int lineEndLength(const char* s, int n, int i) {
  if (i >= n) return 0;
  if (s[i] == '\n') return 1;
  if (s[i] == '\r') return i + 1 < n && s[i + 1] == '\n' ? 2 : 1;
  return 0;
}

// Counts the line ends of a queued piece, as the scanner does.
void countLineEnds(const char* s, int n) {
  // CR LF is counted once as kLineEndCrLf, never as a CR and an LF.
  for (int i = 0; i < n;) {
    int k = lineEndLength(s, n, i);
    if (k == 0) {
      ++i;
      continue;
    }
    tree::countLineEnd(k == 2 ? tree::kLineEndCrLf : s[i] == '\r' ? tree::kLineEndCr : tree::kLineEndLf);
    i += k;
  }
}

// The layout piece that begins at i, or 0 when a token begins there.
int pieceLength(const char* s, int n, int i) {
  // A blank run joins the line end right after it as one piece; otherwise only one blank is a
  // piece, so "a   b" yields three one-character pieces.
  char c = s[i];
  if (c == ' ' || c == '\t') {
    int j = i;
    while (j < n && (s[j] == ' ' || s[j] == '\t')) ++j;
    int lineEnd = lineEndLength(s, n, j);
    return lineEnd > 0 ? j - i + lineEnd : 1;
  }
  if (int lineEnd = lineEndLength(s, n, i); lineEnd > 0) return lineEnd;
  if (c == '\f') return 1;
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    int j = i + 2;
    while (j + 1 < n && !(s[j] == '*' && s[j + 1] == '/')) ++j;
    return j + 1 < n ? j + 2 - i : n - i;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '/') {
    int j = i + 2;
    while (j < n && s[j] != '\n' && s[j] != '\r') ++j;
    return j - i;
  }
  // Zero tells scanSnippet that a token starts at i.
  return 0;
}

// Aborts the process, so a malformed description stops the whole test binary, not just one test.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "test tree description: %s\n", message.c_str());
  std::abort();
}

// Holds a cursor i_ into the description; each reading step first skips spaces and newlines, the
// only blanks the notation allows.
class DescriptionParser {
 public:
  DescriptionParser(std::string_view text, const Snippet* snippet) : s_(text), snippet_(snippet) {}

  tree::Node* parseAll() {
    tree::Node* node = parseNode();
    skipBlanks();
    if (i_ != s_.size()) fail("trailing text at " + std::to_string(i_) + ": " + std::string(s_.substr(i_)));
    return node;
  }

 private:
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n')) ++i_;
  }
  // Consumes the character only when it matches, so callers can test for optional parts.
  bool accept(char c) {
    skipBlanks();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!accept(c)) fail(std::string("expected '") + c + "' at " + std::to_string(i_));
  }
  // May return an empty view when no word character follows.
  std::string_view word() {
    skipBlanks();
    size_t start = i_;
    while (i_ < s_.size() && isWordChar(static_cast<unsigned char>(s_[i_]))) ++i_;
    return s_.substr(start, i_ - start);
  }
  // An optional leading minus, then decimal digits; at least one character must be taken.
  long number() {
    skipBlanks();
    size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    while (i_ < s_.size() && isDigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (start == i_) fail("expected a number at " + std::to_string(i_));
    return std::strtol(std::string(s_.substr(start, i_ - start)).c_str(), nullptr, 10);
  }
  // Inside quotes "\xHH" gives the byte of two hex digits ("A\x00" gives 'A' and a NUL) and any
  // other escaped character is kept as it is, such as \" or \\.
  std::string quoted(char quote) {
    expect(quote);
    std::string out;
    while (i_ < s_.size() && s_[i_] != quote) {
      char c = s_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = s_[i_++];
      if (e == 'x') {
        out += static_cast<char>(std::strtol(std::string(s_.substr(i_, 2)).c_str(), nullptr, 16));
        i_ += 2;
      } else {
        out += e;
      }
    }
    expect(quote);
    return out;
  }
  // Without a snippet k is the offset itself; with one it must name an existing token, e.g. "@1"
  // in "  x = 1;" is the '=' at offset 5.
  int offsetOf(long k) {
    if (snippet_ == nullptr) return static_cast<int>(k);
    if (k < 0 || k >= snippet_->count) fail("no token " + std::to_string(k));
    return snippet_->tokens[k].offset;
  }
  // '@k' when present: the offset it stands for, else -1 (meaning none).
  bool location(int* offset) {
    if (!accept('@')) return false;
    *offset = offsetOf(number());
    return true;
  }

  // Grammar per node: '-' for null, a quoted character with a required '@k' for a separator, else
  // a kind name, an optional '@k', an optional "{maxColumn,wrapState}" and, when the kind has
  // fields, their values in parentheses in field order.
  tree::Node* parseNode() {
    skipBlanks();
    if (accept('-')) return nullptr;
    if (i_ < s_.size() && s_[i_] == '\'') {
      std::string c = quoted('\'');
      int offset = 0;
      if (!location(&offset)) fail("a separator needs a location");
      return tree::newSeparator(tree::newLocation(offset), c.empty() ? '\0' : c[0]);
    }
    std::string_view name = word();
    const tree::NodeKindInfo* kind = tree::findNodeKindByName(name);
    if (kind == nullptr) fail("no node kind '" + std::string(name) + "'");
    int offset = 0;
    bool located = location(&offset);
    // Without braces a node keeps maxColumn 0 and wrapState -1.
    int maxColumn = 0, wrapState = -1;
    if (accept('{')) {
      maxColumn = static_cast<int>(number());
      expect(',');
      wrapState = static_cast<int>(number());
      expect('}');
    }
    tree::FieldValue values[16];
    // Offset of the first child, in field order, that has a location; it is used when the node has
    // no '@'.
    int firstOffset = -1;
    if (kind->fieldCount > 0) {
      expect('(');
      for (int f = 0; f < kind->fieldCount; ++f) {
        if (f > 0) expect(',');
        skipFieldName();
        values[f] = parseField(kind->fields[f], &firstOffset);
      }
      expect(')');
    }
    // e.g. "ExpressionStatement(...)" with no '@' takes the offset of its first located
    // descendant, SimpleName@0.
    if (!located) {
      if (firstOffset < 0) fail("no location for " + std::string(name));
      offset = firstOffset;
    }
    // Made after all fields, so this location is registered after the children's locations.
    tree::Node* node = tree::makeNode(kind->kind, tree::newLocation(offset), values);
    node->maxColumn = maxColumn;
    node->wrapState = wrapState;
    return node;
  }

  // An optional "name=" before a field; if the word is not followed by '=', the cursor rewinds so
  // the word is read again as a node kind.
  void skipFieldName() {
    skipBlanks();
    size_t save = i_;
    std::string_view w = word();
    if (!w.empty() && accept('=')) return;
    i_ = save;
  }

  // Only the first located child counts; null children from '-' are passed over.
  static void noteOffset(tree::Node* node, int* firstOffset) {
    if (*firstOffset < 0 && node != nullptr && node->location != nullptr) *firstOffset = node->location->loc;
  }

  tree::FieldValue parseField(const tree::FieldInfo& field, int* firstOffset) {
    tree::FieldValue v;
    switch (field.kind) {
      case tree::FieldKind::Node:
        v.node = parseNode();
        noteOffset(v.node, firstOffset);
        break;
      // Items are consed to the front and the list is reversed at the end, so they keep their
      // written order; "[]" gives a null list.
      case tree::FieldKind::List: {
        expect('[');
        tree::NodeList items = nullptr;
        if (!accept(']')) {
          do {
            tree::Node* item = parseNode();
            noteOffset(item, firstOffset);
            items = base::cons(item, items);
          } while (accept(','));
          expect(']');
        }
        v.list = base::reverseList(items);
        break;
      }
      case tree::FieldKind::Text: {
        skipBlanks();
        // The bare word null leaves the text empty.
        if (s_.substr(i_, 4) == "null") {
          i_ += 4;
          break;
        }
        std::string t = quoted('"');
        // Copied with an explicit length, so NUL bytes inside the text are kept.
        v.text = tree::Text{base::copyBytes(t.data(), static_cast<int>(t.size())), static_cast<int>(t.size())};
        break;
      }
      case tree::FieldKind::Flag: v.flag = static_cast<int>(number()); break;
      case tree::FieldKind::Char: {
        std::string c = quoted('\'');
        // An empty '' gives a NUL character.
        v.ch = c.empty() ? '\0' : c[0];
        break;
      }
    }
    return v;
  }

  std::string_view s_;
  const Snippet* snippet_;
  size_t i_ = 0;
};

}  // namespace

// Releases the locations and the comment queue first, so every snippet starts from an empty
// registry. Tokens point into the copy, which is collector memory that outlives the source
// argument.
const Snippet* scanSnippet(const char* source, int n) {
  tree::releaseLocations();
  tree::resetCommentQueue();
  String copy = base::copyBytes(source, n);
  int tokenCount = 0;
  for (int i = 0; i < n;) {
    int piece = pieceLength(copy, n, i);
    if (piece > 0) {
      i += piece;
    } else {
      i = tokenEnd(copy, n, i);
      ++tokenCount;
    }
  }
  // Sized from the first pass with one spare slot; both passes split the same way, so t ends at
  // tokenCount.
  auto* tokens = static_cast<SnippetToken*>(base::allocRecord(sizeof(SnippetToken) * (tokenCount + 1)));
  int t = 0;
  for (int i = 0; i < n;) {
    int piece = pieceLength(copy, n, i);
    if (piece > 0) {
      // Pieces are queued at the 0-based position of their first character, which is the number of
      // characters in front of them.
      tree::queueComment(i, copy + i, piece);
      countLineEnds(copy + i, piece);
      i += piece;
    } else {
      int end = tokenEnd(copy, n, i);
      // Offsets are 1-based: with two leading blanks, "x" at index 2 gets offset 3.
      tokens[t++] = SnippetToken{i + 1, copy + i, end - i};
      i = end;
    }
  }
  return base::make<Snippet>(copy, n, tokens, tokenCount);
}

// Stops at the first NUL; sources with embedded NULs need the overload that takes a length.
const Snippet* scanSnippet(const char* source) {
  return scanSnippet(source, static_cast<int>(std::strlen(source)));
}

tree::Node* buildTree(const char* description, const Snippet* snippet) {
  return DescriptionParser(description, snippet).parseAll();
}

}  // namespace quirma::testsupport
