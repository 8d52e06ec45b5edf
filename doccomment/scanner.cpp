// The documentation-comment scanner: symbols from the shared input window,
// the symbol-name table and the token-level messages.
//
// Blanks and line ends are symbols of the comment's grammar, so nothing goes
// to the layout queue. The scanner reads one byte at a time; the only
// look-ahead is one byte after '*' and CR and two after '/', given back by
// returning to the saved position (which a window refill keeps valid).
#include "doccomment/doccomment.h"

#include "scanner/scanner.h"

namespace quirma::doccomment {

namespace sc = quirma::scanner;

char DocSymbolNameTable[kDocTokenCount][kDocSymbolNameSlot];
DocScannerState docScanner = {kDocEndOfFile, 0};

namespace {

constexpr const char* kDocNames[kDocTokenCount] = {
#define QUIRMA_DOC_TOKEN_NAME(id, name) name,
    QUIRMA_DOC_TOKENS(QUIRMA_DOC_TOKEN_NAME)
#undef QUIRMA_DOC_TOKEN_NAME
};

constexpr bool namesFitTheirSlots() {
  int longest = 0;
  for (const char* name : kDocNames) {
    int n = 0;
    while (name[n] != '\0') ++n;
    if (n > longest) longest = n;
  }
  return longest + 1 == kDocSymbolNameSlot;
}
static_assert(namesFitTheirSlots(), "an entry is as wide as the longest name and its terminator");

// The value of a one-character symbol: a constant text per byte value.
struct CharTexts {
  char text[256][2];
};
constexpr CharTexts makeCharTexts() {
  CharTexts t{};
  for (int c = 0; c < 256; ++c) t.text[c][0] = static_cast<char>(c);
  return t;
}
constexpr CharTexts kCharTexts = makeCharTexts();

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads the next byte of the chain, refilling the window first when its last
// position has been read.
unsigned char readByte() {
  sc::InputWindow& w = sc::inputWindow;
  if (w.index == sc::kWindowSize - 1) sc::refillInputWindow();
  ++w.index;
  ++sc::currentOffset;
  return w.bytes[w.index];
}

// The byte just read is the end of the input (a 0xFF inside the data is an
// ordinary byte).
bool atEndOfInput() { return sc::inputWindow.index == sc::inputWindow.dataEnd; }

// Gives back every byte read after the saved position.
void backUpToSavedPosition() {
  sc::InputWindow& w = sc::inputWindow;
  sc::currentOffset -= w.index - w.savedAccept;
  w.index = w.savedAccept;
}

void giveBackOneByte() {
  --sc::inputWindow.index;
  --sc::currentOffset;
}

void setToken(int code) {
  docScanner.currentToken = code;
  docScanner.scanError = 0;
}

String windowText() {
  const sc::InputWindow& w = sc::inputWindow;
  return base::copyBytes(reinterpret_cast<const char*>(w.bytes + w.tokenStart + 1), sc::tokenLength);
}

void setLength() { sc::tokenLength = sc::inputWindow.index - sc::inputWindow.tokenStart; }

// After '*' (or after '/' '*' read as far as it goes).
void star() {
  sc::inputWindow.savedAccept = sc::inputWindow.index;
  if (readByte() == '/') {
    setToken(kDocClose);
  } else {
    backUpToSavedPosition();
    setToken(kDocStar);
  }
  sc::tokenValue = nullptr;
}

void slash() {
  sc::inputWindow.savedAccept = sc::inputWindow.index;
  if (readByte() == '*' && readByte() == '*') {
    setToken(kDocOpen);
    sc::tokenValue = nullptr;
    return;
  }
  backUpToSavedPosition();
  acceptDocCharToken(kDocOtherChar);
}

void lineTerminator(unsigned char first) {
  if (first == '\n') {
    sc::recordLineStart();
  } else {
    sc::inputWindow.savedAccept = sc::inputWindow.index;
    if (readByte() == '\n') {
      sc::recordLineStart();
    } else {
      backUpToSavedPosition();  // a lone CR starts no line
    }
  }
  setToken(kDocLineTerminator);
  setLength();
  sc::tokenValue = windowText();
}

void word() {
  unsigned char c;
  do c = readByte();
  while (isAsciiLetter(c));
  giveBackOneByte();
  setToken(kDocWord);
  setLength();
  sc::tokenValue = windowText();
}

void endOfInput() {
  giveBackOneByte();  // read again by the next call
  setToken(kDocEndOfFile);
  sc::tokenLength = 1;
  sc::tokenValue = nullptr;
}

}  // namespace

void scanDocToken() {
  sc::inputWindow.tokenStart = sc::inputWindow.index;
  unsigned char c = readByte();
  switch (c) {
    case '@':
      setToken(kDocAt);
      sc::tokenValue = nullptr;
      break;
    case '*':
      star();
      break;
    case '/':
      slash();
      break;
    case '\n':
    case '\r':
      lineTerminator(c);
      return;
    case '\t':
    case ' ':
      acceptDocCharToken(kDocHorSpace);
      break;
    default:
      if (isAsciiLetter(c)) {
        word();
        return;
      }
      if (c == sc::kEndOfInputByte && atEndOfInput()) {
        endOfInput();
        return;
      }
      if (c >= 16 && c <= 31) {
        docScanner.currentToken = kDocNonsense;
        docScanner.scanError = -1;
        break;
      }
      acceptDocCharToken(kDocOtherChar);
      break;
  }
  setLength();
}

void resetDocScanner() {
  sc::tokenLength = 0;
  sc::inputWindow.index = -1;
  sc::inputWindow.tokenStart = -1;
}

void acceptDocCharToken(int code) {
  setToken(code);
  sc::tokenValue = kCharTexts.text[sc::inputWindow.bytes[sc::inputWindow.index]];
}

void initDocSymbolNames() {
  for (int code = 0; code < kDocTokenCount; ++code) {
    base::copyStringBounded(kDocNames[code], DocSymbolNameTable[code], kDocSymbolNameSlot - 1);
  }
}

const char* docSymbolName(int code) { return DocSymbolNameTable[code]; }

void printDocSymbolName(const char* name) { base::putString(base::messageStream(), name); }

void reportDocEncountered() {
  FILE* out = base::messageStream();
  base::putString(out, ", ");
  printDocSymbolName(docSymbolName(docScanner.currentToken));
  base::putString(out, " encountered");
}

void reportDocExpectedSymbol(const char* name, int flag) {
  sc::beginMessage(sc::tokenStartOffset(), 0);
  printDocSymbolName(name);
  base::putString(base::messageStream(), " expected");
  reportDocEncountered();
  sc::endMessage();
  if (flag == 1 && sc::recoveryMode == 0) sc::syntaxErrorFlag = 1;
}

void reportDocUnexpectedSymbol() {
  if (docScanner.currentToken != kDocNonsense) {
    sc::beginMessage(sc::tokenStartOffset(), 0);
    base::putString(base::messageStream(), "unexpected symbol");
    reportDocEncountered();
    sc::endMessage();
    return;
  }
  if (docScanner.scanError != -1) return;
  sc::reportErrorLine(sc::tokenStartOffset(), " illegal symbol deleted ", "");
  docScanner.scanError = 0;
}

void initDocScanner() {
  static bool initialised = false;
  if (initialised) return;
  initialised = true;
  sc::initScannerRuntime();
}

}  // namespace quirma::doccomment
