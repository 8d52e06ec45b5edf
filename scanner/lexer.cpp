// The scanner: a hand-coded longest-match automaton over the input window.
//
// Reading. The scanner works on local copies of the window index (`i`), the
// token start (`ts`) and `base`, with currentOffset == base + i; the globals
// are written back before every call that reads them (refill, line table,
// fatal message) and when a symbol is delivered. The byte 0xFF is the only
// byte that needs a second look: the window keeps it one past its last
// position (so reading there means "refill first") and right behind the last
// byte of the chain (`dataEnd`, the end of input). Inside comments and
// literals any other 0xFF is an ordinary byte; nothing reads past dataEnd.
//
// Giving back. A symbol that ends before the last byte read gives the bytes
// behind it back by lowering `i`; the next attempt reads them again. Saved
// points are kept as lengths from the token start, which a refill leaves
// unchanged.
#include "scanner/scanner.h"

#include <cstdint>
#include <cstring>

#include "tree/tree.h"

namespace quirma::scanner {

int tokenLength = 0;
String tokenValue = nullptr;
LevelState levelState[kLevelCount] = {};

namespace {

constexpr int kLayout = -1;  // an attempt that queued a piece of layout

// What the first byte of an attempt begins.
enum FirstClass : std::uint8_t {
  kReject,
  kEnd,
  kBlank,
  kLineEnd,
  kFormFeed,
  kSlash,
  kIdentifier,
  kDigit,
  kDot,
  kCharQuote,
  kStringQuote,
  kOperator,
};

using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable makeFirstTable() {
  ByteTable t{};  // kReject
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kIdentifier;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kIdentifier;
  t['$'] = kIdentifier;
  t['_'] = kIdentifier;
  for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
  t[' '] = kBlank;
  t['\t'] = kBlank;
  t['\n'] = kLineEnd;
  t['\r'] = kLineEnd;
  t['\f'] = kFormFeed;
  t['/'] = kSlash;
  t['.'] = kDot;
  t['\''] = kCharQuote;
  t['"'] = kStringQuote;
  for (unsigned char c : "!%&*+-:;<=>?@[]^{|}~(),") {
    if (c != 0) t[c] = kOperator;
  }
  t[kEndOfInputByte] = kEnd;
  return t;
}

constexpr ByteTable makeSetTable(const char* members, bool withEndByte) {
  ByteTable t{};
  for (int k = 0; members[k] != '\0'; ++k) t[static_cast<unsigned char>(members[k])] = 1;
  if (withEndByte) t[kEndOfInputByte] = 1;
  return t;
}

constexpr ByteTable makeIdentifierPartTable() {
  ByteTable t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = 1;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = 1;
  for (int c = '0'; c <= '9'; ++c) t[c] = 1;
  t['$'] = 1;
  t['_'] = 1;
  return t;
}

constexpr ByteTable kFirst = makeFirstTable();
constexpr ByteTable kIdentifierPart = makeIdentifierPartTable();
constexpr ByteTable kHexDigit = makeSetTable("0123456789abcdefABCDEF", false);
// Bytes at which the fast loops over comment and string bodies stop.
constexpr ByteTable kBlockCommentStop = makeSetTable("*\n\r", true);
constexpr ByteTable kLineCommentStop = makeSetTable("\n\r", true);
constexpr ByteTable kStringStop = makeSetTable("\"\\\n\r", true);

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isOctalDigit(unsigned char c) { return c >= '0' && c <= '7'; }
constexpr bool isFloatSuffix(unsigned char c) { return c == 'f' || c == 'F' || c == 'd' || c == 'D'; }
constexpr bool isIntegerSuffix(unsigned char c) { return c == 'l' || c == 'L'; }

// ---------------------------------------------------------------------------
// Keywords: an open-addressing table over the words of codes 2..52, made at
// compile time. A lookup hashes three bytes and the length and compares at
// most a few candidates; it allocates nothing.

constexpr const char* kSymbolTexts[kSymbolCount] = {
#define QUIRMA_SYMBOL(id, name, lowest) name,
#include "scanner/symbols.def"
};

constexpr int kKeywordSlots = 256;
constexpr int kMaxKeywordLength = 12;

struct KeywordSlot {
  char text[kMaxKeywordLength + 1];
  std::int8_t length;
  std::int16_t symbol;  // 0 for an empty slot
};

constexpr unsigned keywordHash(unsigned first, unsigned second, unsigned last, int length) {
  return (first * 7u + second * 5u + last * 3u + static_cast<unsigned>(length) * 17u) & (kKeywordSlots - 1);
}

constexpr int textLength(const char* s) {
  int n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

constexpr std::array<KeywordSlot, kKeywordSlots> makeKeywordTable() {
  std::array<KeywordSlot, kKeywordSlots> table{};
  for (int s = KwInstanceof; s <= KwFalse; ++s) {
    const char* w = kSymbolTexts[s];
    int n = textLength(w);
    unsigned h = keywordHash(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]),
                             static_cast<unsigned char>(w[n - 1]), n);
    while (table[h].symbol != 0) h = (h + 1) & (kKeywordSlots - 1);
    for (int k = 0; k < n; ++k) table[h].text[k] = w[k];
    table[h].length = static_cast<std::int8_t>(n);
    table[h].symbol = static_cast<std::int16_t>(s);
  }
  return table;
}

constexpr auto kKeywords = makeKeywordTable();

constexpr bool keywordsAreWords() {
  for (int s = KwInstanceof; s <= KwFalse; ++s) {
    int n = textLength(kSymbolTexts[s]);
    if (n < 2 || n > kMaxKeywordLength) return false;
    for (int k = 0; k < n; ++k) {
      if (kSymbolTexts[s][k] < 'a' || kSymbolTexts[s][k] > 'z') return false;
    }
  }
  return true;
}
static_assert(keywordsAreWords(), "codes 2..52 must be the keywords and literal words");

// The default-level keyword symbol of the word, or Identifiersym.
int lookupKeyword(const unsigned char* word, int length) {
  if (length < 2 || length > kMaxKeywordLength || word[0] < 'a') return Identifiersym;
  unsigned h = keywordHash(word[0], word[1], word[length - 1], length);
  for (;;) {
    const KeywordSlot& slot = kKeywords[h];
    if (slot.symbol == 0) return Identifiersym;
    if (slot.length == length && std::memcmp(slot.text, word, static_cast<std::size_t>(length)) == 0) {
      return slot.symbol;
    }
    h = (h + 1) & (kKeywordSlots - 1);
  }
}

// Values of the separators: tokenValue[0] is the character.
constexpr char kSeparatorTexts[][2] = {"[", "]", ",", "(", ")", ";", "="};

// ---------------------------------------------------------------------------
// The automaton

struct Lexer {
  const unsigned char* buf;
  int i;     // window position of the last byte read
  int ts;    // window position in front of the current attempt's first byte
  int base;  // currentOffset == base + i

  // --- reading

  void refill() {
    inputWindow.index = i;
    inputWindow.tokenStart = ts;
    currentOffset = base + i;
    refillInputWindow();
    i = inputWindow.index;
    ts = inputWindow.tokenStart;
    base = currentOffset - i;
  }

  unsigned char next() {
    unsigned char c = buf[++i];
    if (c == kEndOfInputByte && i == kWindowSize) [[unlikely]] {
      --i;
      refill();
      c = buf[++i];
    }
    return c;
  }

  // After a fast loop stopped on 0xFF: true when it stood at the window's
  // end, which has now been refilled (the caller loops again).
  bool refilledAtWindowEnd() {
    if (i != kWindowSize) return false;
    --i;
    refill();
    return true;
  }

  // Meaningful right after reading 0xFF.
  bool atDataEnd() const { return i == inputWindow.dataEnd; }

  int length() const { return i - ts; }
  const char* tokenText() const { return reinterpret_cast<const char*>(buf + ts + 1); }
  String copyText() const { return base::copyBytes(tokenText(), length()); }

  // --- side effects

  void lineStart() {
    currentOffset = base + i;
    recordLineStart();
  }

  // The bytes of the attempt so far are one piece of layout.
  int queuePiece() {
    tree::queueComment(base + ts, tokenText(), length());
    return kLayout;
  }

  // The byte that could not continue a literal is part of the rejected token,
  // except the end of input, which is never consumed.
  int reject(unsigned char c) {
    if (c == kEndOfInputByte && atDataEnd()) --i;
    tokenValue = nullptr;
    return Nonsense;
  }

  [[noreturn]] void unterminatedComment() {
    --i;  // the end-of-input byte is not read
    inputWindow.index = i;
    inputWindow.tokenStart = ts;
    currentOffset = base + i;
    fatalError("token too long");
  }

  // --- layout

  // A run of blanks and tabs: with the line end behind it one piece; without,
  // one piece per byte (queued at once instead of scanning the rest again).
  int blanks() {
    unsigned char c;
    do c = next();
    while (c == ' ' || c == '\t');
    if (c == '\n' || c == '\r') return lineEnd(c);
    --i;
    for (int p = ts + 1; p <= i; ++p) {
      tree::queueComment(base + p - 1, reinterpret_cast<const char*>(buf + p), 1);
    }
    return kLayout;
  }

  // Past the line end whose first byte, LF or CR, was just read: the LF of a
  // CR LF is read too. A line start is recorded behind an LF (that of a CR LF
  // included), not behind a CR alone. Which kind of line end it was.
  tree::LineEndKind passLineEnd(unsigned char c) {
    if (c == '\r') {
      if (next() != '\n') {
        --i;
        return tree::kLineEndCr;
      }
      lineStart();
      return tree::kLineEndCrLf;
    }
    lineStart();
    return tree::kLineEndLf;
  }

  // LF, CR LF or CR (with the blanks in front of it, from ts), then the
  // end-of-unit marker if it follows. A line end of the input is counted for
  // the file's line-end convention; the one in front of the marker belongs
  // to the end-of-unit text.
  int lineEnd(unsigned char c) {
    tree::LineEndKind kind = passLineEnd(c);
    int lineEndLength = length();
    if (next() == '@' && endOfUnitMarker()) return Eofsym;
    i = ts + lineEndLength;
    tree::countLineEnd(kind);
    return queuePiece();
  }

  // Entered after the first '@': five more and a line end make the marker.
  bool endOfUnitMarker() {
    for (int k = 1; k < 6; ++k) {
      if (next() != '@') return false;
    }
    unsigned char c = next();
    if (c != '\n' && c != '\r') return false;
    passLineEnd(c);
    tokenValue = copyText();
    return true;
  }

  // "/*" through the first "*/" behind it; any byte inside. Its line ends
  // count for the file's line-end convention.
  int blockComment() {
    for (;;) {
      unsigned char c;
      while (!kBlockCommentStop[c = buf[++i]]) {
      }
      if (c == '*') {
        do c = next();
        while (c == '*');
        if (c == '/') return queuePiece();
      }
      if (c == '\n' || c == '\r') {
        tree::countLineEnd(passLineEnd(c));
      } else if (c == kEndOfInputByte) {
        if (refilledAtWindowEnd()) continue;
        if (atDataEnd()) unterminatedComment();
      }
    }
  }

  // "//" up to, not including, the line end (or the end of input).
  int lineComment() {
    for (;;) {
      unsigned char c;
      while (!kLineCommentStop[c = buf[++i]]) {
      }
      if (c == kEndOfInputByte) {
        if (refilledAtWindowEnd()) continue;
        if (!atDataEnd()) continue;
      }
      --i;
      return queuePiece();
    }
  }

  int slash() {
    unsigned char c = next();
    if (c == '*') return blockComment();
    if (c == '/') return lineComment();
    tokenValue = nullptr;
    if (c == '=') return DivideAssign;
    --i;
    return Divide;
  }

  // --- words

  int identifier() {
    for (;;) {
      while (kIdentifierPart[buf[++i]]) {
      }
      if (!refilledAtWindowEnd()) break;
    }
    --i;
    int symbol = lookupKeyword(buf + ts + 1, length());
    tokenValue = symbol == Identifiersym ? copyText() : nullptr;
    return symbol;
  }

  // --- numbers

  // After 'e' or 'E' (at i): an optional sign and digits, then an optional
  // float suffix. Without a digit, gives back to the 'e' and fails.
  bool exponent() {
    int atE = length();
    unsigned char c = next();
    if (c == '+' || c == '-') c = next();
    if (!isDigit(c)) {
      i = ts + atE;
      return false;
    }
    do c = next();
    while (isDigit(c));
    if (!isFloatSuffix(c)) --i;
    return true;
  }

  // After the '.' (at i): digits, an optional exponent, an optional suffix.
  int fraction() {
    unsigned char c;
    do c = next();
    while (isDigit(c));
    if ((c == 'e' || c == 'E') && exponent()) return FloatingPointsym;
    if (!isFloatSuffix(c)) --i;
    return FloatingPointsym;
  }

  // What may follow the digits of a number to make it floating-point; -1
  // when nothing does (i is then back at c, the byte behind the digits).
  int floatingPointTail(unsigned char c) {
    if (c == '.') return fraction();
    if (c == 'e' || c == 'E') return exponent() ? FloatingPointsym : -1;
    if (isFloatSuffix(c)) return FloatingPointsym;
    return -1;
  }

  // After "0x" (the 'x' at i).
  int hexNumber() {
    unsigned char c = next();
    if (!kHexDigit[c]) {
      i = ts + 1;  // the decimal 0
      return DecimalIntegersym;
    }
    do c = next();
    while (kHexDigit[c]);
    if (!isIntegerSuffix(c)) --i;
    return HexIntegersym;
  }

  // A leading '0' (at i): hexadecimal, octal, floating-point or the decimal 0.
  // Digits 8 and 9 may follow only in a floating-point literal; otherwise
  // the number ends behind its octal digits.
  int zeroNumber() {
    unsigned char c = next();
    if (c == 'x' || c == 'X') return hexNumber();
    int octalLength = 1;
    bool allOctal = true;
    while (isDigit(c)) {
      if (allOctal && isOctalDigit(c)) {
        octalLength = length();
      } else {
        allOctal = false;
      }
      c = next();
    }
    int symbol = floatingPointTail(c);
    if (symbol >= 0) return symbol;
    if (allOctal && isIntegerSuffix(c)) return octalLength == 1 ? DecimalIntegersym : OctalIntegersym;
    i = ts + octalLength;
    return octalLength == 1 ? DecimalIntegersym : OctalIntegersym;
  }

  int decimalNumber() {
    unsigned char c;
    do c = next();
    while (isDigit(c));
    int symbol = floatingPointTail(c);
    if (symbol >= 0) return symbol;
    if (!isIntegerSuffix(c)) --i;
    return DecimalIntegersym;
  }

  int number(unsigned char first) {
    int symbol = first == '0' ? zeroNumber() : decimalNumber();
    tokenValue = copyText();
    return symbol;
  }

  int dot() {
    unsigned char c = next();
    if (isDigit(c)) {
      --i;
      int symbol = fraction();
      tokenValue = copyText();
      return symbol;
    }
    tokenValue = nullptr;
    if (c == '.') {
      if (next() == '.') return Ellipsis;
      i = ts + 1;
      return Dot;
    }
    --i;
    return Dot;
  }

  // --- literals

  // A character of a literal's body other than its quote, the backslash and
  // the line ends; 0xFF counts unless it is the end of input.
  bool isPlain(unsigned char c, unsigned char quote) const {
    if (c == quote || c == '\\' || c == '\n' || c == '\r') return false;
    return !(c == kEndOfInputByte && atDataEnd());
  }

  // After a backslash and the first 'u' (at i): more 'u', four hex digits.
  // On failure the byte that failed is consumed (the end of input is not).
  bool unicodeEscape() {
    unsigned char c;
    do c = next();
    while (c == 'u');
    for (int k = 0; k < 4; ++k) {
      if (k > 0) c = next();
      if (!kHexDigit[c]) {
        reject(c);
        return false;
      }
    }
    return true;
  }

  int characterClose() {
    unsigned char c = next();
    if (c != '\'') return reject(c);
    tokenValue = copyText();
    return Charactersym;
  }

  // After the first character of a character literal.
  int characterSecond() {
    unsigned char c = next();
    if (c == '\'') {
      tokenValue = copyText();
      return Charactersym;
    }
    if (c == '\\') {
      c = next();
      if (c != 'u') return reject(c);
      if (!unicodeEscape()) return Nonsense;
      return characterClose();
    }
    if (!isPlain(c, '\'')) return reject(c);
    return characterClose();
  }

  int characterLiteral() {
    tokenValue = nullptr;
    unsigned char c = next();
    if (c != '\\') {
      if (!isPlain(c, '\'')) return reject(c);
      return characterSecond();
    }
    c = next();
    switch (c) {
      case 'b': case 't': case 'n': case 'f': case 'r': case '"': case '\'': case '\\':
        return characterClose();
      case 'u':
        if (!unicodeEscape()) return Nonsense;
        return characterSecond();
      case '0': case '1': case '2': case '3':
        // up to two more octal digits
        if (isOctalDigit(c = next()) && isOctalDigit(c = next())) c = next();
        break;
      case '4': case '5': case '6': case '7':
        // up to one more octal digit
        if (isOctalDigit(c = next())) c = next();
        break;
      default:
        return reject(c);
    }
    if (c != '\'') return reject(c);
    tokenValue = copyText();
    return Charactersym;
  }

  int stringLiteral() {
    tokenValue = nullptr;
    for (;;) {
      unsigned char c;
      while (!kStringStop[c = buf[++i]]) {
      }
      switch (c) {
        case '"':
          tokenValue = copyText();
          return Stringsym;
        case '\\':
          c = next();
          if (c == 'u') {
            if (!unicodeEscape()) return Nonsense;
          } else if (!(isOctalDigit(c) || c == 'b' || c == 't' || c == 'n' || c == 'f' || c == 'r' ||
                       c == '"' || c == '\'' || c == '\\')) {
            return reject(c);
          }
          break;
        case kEndOfInputByte:
          if (refilledAtWindowEnd()) break;
          if (atDataEnd()) return reject(c);
          break;
        default:  // a line end
          return Nonsense;
      }
    }
  }

  // --- operators, punctuators and separators

  // Takes the next byte when it is `c`.
  bool take(unsigned char c) {
    if (next() == c) return true;
    --i;
    return false;
  }

  int separator(int symbol, int which) {
    tokenValue = kSeparatorTexts[which];
    return symbol;
  }

  int op(unsigned char c) {
    tokenValue = nullptr;
    switch (c) {
      case '[': return separator(Obsym, 0);
      case ']': return separator(Cbsym, 1);
      case ',': return separator(Casym, 2);
      case '(': return separator(Opsym, 3);
      case ')': return separator(Cpsym, 4);
      case ';': return separator(Snsym, 5);
      case '=': return take('=') ? EqualEqual : separator(Eqsym, 6);
      case '{': return OpenBrace;
      case '}': return CloseBrace;
      case ':': return Colon;
      case '?': return Question;
      case '@': return At;
      case '~': return Tilde;
      case '!': return take('=') ? NotEqual : Not;
      case '%': return take('=') ? RemainderAssign : Remainder;
      case '*': return take('=') ? TimesAssign : Times;
      case '^': return take('=') ? XorAssign : Xor;
      case '&': return take('&') ? AndAnd : take('=') ? AndAssign : And;
      case '|': return take('|') ? OrOr : take('=') ? OrAssign : Or;
      case '+': return take('+') ? PlusPlus : take('=') ? PlusAssign : Plus;
      case '-': return take('-') ? MinusMinus : take('=') ? MinusAssign : Minus;
      case '<':
        if (take('<')) return take('=') ? ShiftLeftAssign : ShiftLeft;
        return take('=') ? LessEqual : Less;
      default:  // '>'
        if (take('>')) {
          if (take('>')) return take('=') ? UnsignedShiftRightAssign : UnsignedShiftRight;
          return take('=') ? ShiftRightAssign : ShiftRight;
        }
        return take('=') ? GreaterEqual : Greater;
    }
  }

  // --- one call: attempts until one yields a symbol

  int run() {
    for (;;) {
      ts = i;
      unsigned char c = next();
      int symbol;
      switch (kFirst[c]) {
        case kIdentifier: symbol = identifier(); break;
        case kBlank: symbol = blanks(); break;
        case kOperator: symbol = op(c); break;
        case kLineEnd: symbol = lineEnd(c); break;
        case kDigit: symbol = number(c); break;
        case kSlash: symbol = slash(); break;
        case kDot: symbol = dot(); break;
        case kStringQuote: symbol = stringLiteral(); break;
        case kCharQuote: symbol = characterLiteral(); break;
        case kFormFeed: symbol = queuePiece(); break;
        case kEnd:
          --i;  // never consumed: every later call delivers it again
          tokenValue = nullptr;
          return EndOfFile;
        default:
          tokenValue = nullptr;
          return Nonsense;
      }
      if (symbol != kLayout) return symbol;
    }
  }
};

// Scans one symbol and leaves it in the shared state; returns its
// default-level symbol.
int scanSymbol() {
  Lexer lexer{inputWindow.bytes, inputWindow.index, inputWindow.tokenStart, currentOffset - inputWindow.index};
  int symbol = lexer.run();
  inputWindow.index = lexer.i;
  inputWindow.tokenStart = lexer.ts;
  currentOffset = lexer.base + lexer.i;
  tokenLength = symbol == EndOfFile ? 1 : lexer.i - lexer.ts;
  return symbol;
}

constexpr auto makeCodeTable() {
  std::array<std::array<std::int16_t, kSymbolCount>, kLevelCount> table{};
  for (int level = 0; level < kLevelCount; ++level) {
    for (int s = 0; s < kSymbolCount; ++s) {
      table[level][s] = static_cast<std::int16_t>(symbolCode(level, static_cast<Symbol>(s)));
    }
  }
  return table;
}

constexpr auto kCodes = makeCodeTable();

template <int kLevel>
void deliverSymbol() {
  int symbol = scanSymbol();
  int code = kCodes[kLevel][symbol];
  if (code < 0) {
    // A keyword of a higher level: an identifier here.
    code = kCodes[kLevel][Identifiersym];
    tokenValue = base::copyBytes(reinterpret_cast<const char*>(inputWindow.bytes + inputWindow.tokenStart + 1),
                                 tokenLength);
  }
  levelState[kLevel].currentSymbol = code;
  levelState[kLevel].scanError = symbol == Nonsense ? -1 : 0;
}

}  // namespace

void resetScanner() {
  tokenLength = 0;
  inputWindow.index = -1;
  inputWindow.tokenStart = -1;
}

void nextSymbol() { deliverSymbol<kLevelDefault>(); }
void nextSymbolNoEnum() { deliverSymbol<kLevelNoEnum>(); }
void nextSymbolNoAssert() { deliverSymbol<kLevelNoAssert>(); }

void nextSymbolOfLevel(int level) {
  switch (level) {
    case kLevelNoAssert:
      nextSymbolNoAssert();
      return;
    case kLevelNoEnum:
      nextSymbolNoEnum();
      return;
    default:
      nextSymbol();
      return;
  }
}

}  // namespace quirma::scanner
