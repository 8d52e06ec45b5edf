// scanner: the Java scanners of all three language levels and the services
// every front end shares.
//
// Input. A chain of input sources (a named file, a block of text in memory,
// standard input) is read as one continuous byte stream through one window of
// `kWindowSize` bytes. `currentOffset` counts the bytes of the whole chain
// (1-based offset of the last byte read), the line table records where lines
// begin (only LF ends a line), and the source map turns an offset back into a
// source name, a line and a column for messages.
//
// Scanning. One scanner serves the three levels; a level differs only in its
// keyword set (`assert` and `enum` are identifiers below the default level)
// and in its symbol codes. Each level keeps its own current symbol and pending
// scanner error; the window, the token length and the token value are shared.
// Layout (blanks, tabs, line ends, form feeds, comments) never reaches the
// parser: it goes to the tree's layout queue with its position.
//
// Messages. Every diagnostic about a Java input is one line on the message
// stream, begun by the position of the token it is about.
//
// Per file the shell calls: clearInputs, addInputFile, addEndOfUnitText (or
// addInputText with the end-of-unit text), startInput; the front end then
// calls resetScanner and the level's next-symbol function until it has read
// the end-of-file symbol, and closeInput after the parse.
#pragma once

#include <array>

#include "base/base.h"

namespace quirma::scanner {

using base::Ident;
using base::String;

// ---------------------------------------------------------------------------
// Language levels and symbols

// The language level: the number the command line picks (the last of
// -noassert / -noenum wins).
enum Level : int { kLevelNoAssert = 0, kLevelNoEnum = 1, kLevelDefault = 2 };
constexpr int kLevelCount = 3;

// The symbols in default-level code order (0..108). A lower level leaves out
// the symbols it lacks and numbers the rest consecutively: use `symbolCode`
// for the code of a symbol at a level.
enum Symbol : int {
#define QUIRMA_SYMBOL(id, name, lowest) id,
#include "scanner/symbols.def"
  kSymbolCount
};

namespace detail {
constexpr int kLowestLevel[kSymbolCount] = {
#define QUIRMA_SYMBOL(id, name, lowest) lowest,
#include "scanner/symbols.def"
};
}  // namespace detail

// The code of `s` at `level`, or -1 when the level has no such symbol.
constexpr int symbolCode(int level, Symbol s) {
  if (detail::kLowestLevel[s] > level) return -1;
  int code = 0;
  for (int k = 0; k < s; ++k) {
    if (detail::kLowestLevel[k] <= level) ++code;
  }
  return code;
}

// The number of symbols of a level: 107, 108 or 109.
constexpr int symbolCount(int level) {
  int n = 0;
  for (int k = 0; k < kSymbolCount; ++k) {
    if (detail::kLowestLevel[k] <= level) ++n;
  }
  return n;
}

static_assert(symbolCount(kLevelDefault) == 109);
static_assert(symbolCount(kLevelNoEnum) == 108);
static_assert(symbolCount(kLevelNoAssert) == 107);

// Each level's `SymbolNameTable`: slot `code` holds the symbol's message name
// ("Snsym" for ';', "}" for '}', "Identifiersym", ...), NUL-terminated, in a
// fixed slot of 26 bytes. The tables are constant.
constexpr int kSymbolNameSlot = 26;
const char* symbolName(int level, int code);

// ---------------------------------------------------------------------------
// Input chain and window

constexpr int kWindowSize = 131072;
// The byte that follows the last byte of the chain in the window.
constexpr unsigned char kEndOfInputByte = 0xFF;

// The shared window. `bytes` has kWindowSize + 1 bytes: the extra byte at
// kWindowSize is always 0xFF, so a scanner that reads 0xFF only then asks
// whether it stands at the window's end (refill), at `dataEnd` (end of
// input) or is a data byte.
struct InputWindow {
  unsigned char* bytes;
  int index;        // position of the last byte read; -1 before the first
  int tokenStart;   // position in front of the current token's first byte
  int savedAccept;  // a backtrack point of a scanner; a refill moves it with the data
  int dataEnd;      // position of the end-of-input byte; -1 while it is not in the window
};
extern InputWindow inputWindow;

// 1-based chain offset of the last byte read (0 before the first). The tree
// builders set it while they replay the token records.
extern int currentOffset;

// The text that follows every input in its chain, and the source name it has.
constexpr char kEndOfUnitText[] = "\r\n@@@@@@\r\n";
constexpr int kEndOfUnitTextLength = 10;
constexpr char kEndOfUnitName[] = "-- End Of File --";

// The largest input the program takes, in bytes. Offsets into a chain, and
// the counts and positions of its tokens and layout pieces, are ints; this
// leaves them room to spare. A named file of more bytes is refused before it
// is opened (its size is noted when the inputs are collected); an input whose
// size is not known in advance (standard input), or a file that grew since,
// ends the run with the fatal message "input larger than <limit> bytes" once
// more has been read.
constexpr std::int64_t kLargestInputBytes = 2'000'000'000;
// The limit in force: kLargestInputBytes unless a test lowered it.
std::int64_t largestInputBytes();
void setLargestInputBytes(std::int64_t bytes);

// Module initialiser, run once at start-up (later calls do nothing).
void initScannerRuntime();

// Forgets every source (closes nothing), sets currentOffset to 0 and empties
// the line table and the source map.
void clearInputs();
// Appends a named file, read through its file read where the run opened it
// (`read`, see `base::startReading`), else opened by its name; a null name
// stands for standard input.
void addInputFile(const Ident* name, base::FileRead* read = nullptr);
// Appends a block of `length` bytes at `text` (kept by reference).
void addInputText(const char* text, int length, const Ident* name);
// Appends the end-of-unit text under its name.
void addEndOfUnitText();
// Opens the first source and fills the window. A named file that cannot be
// opened prints "Cannot open file <name>: <reason>" and ends the program
// (status 1).
// A read that fails, here or at a refill, is no end of the input: it prints
// "Cannot read file <name>: <reason>" ("Cannot read standard input:
// <reason>") and ends the program (status 1).
void startInput();
// Closes the file of the current source and forgets its place in a block of
// text. Standard input is never closed: it counts as exhausted for the rest
// of the run, so a later "-" input reads nothing.
void closeInput();

// Called by a scanner that must read another byte while index is
// kWindowSize - 1: moves the current token to the front of the window and
// fills the rest. When the token already begins at the front,
// fatalError("token too long").
void refillInputWindow();
// Called right after a scanner has read a LF, with currentOffset at the LF.
void recordLineStart();

struct LineColumn {
  int line;    // from 1 (0 for offset 0)
  int column;  // from 1 (0 for offset 0)
};
struct SourceLine {
  int line;  // line within the source
  const Ident* name;
};
struct SourcePosition {
  int line;
  int column;
  const Ident* name;
};
LineColumn positionToLineColumn(int offset);
SourceLine lineToSource(int line);
SourcePosition locateOffset(int offset);

// ---------------------------------------------------------------------------
// Scanner

// Shared by the scanners of all levels. After a symbol has been delivered,
// currentOffset is the offset of its last byte and its start offset is
// `tokenStartOffset()`. `tokenValue` is:
//  - identifiers, literals and Eofsym: a new text holding exactly
//    `tokenLength` bytes as they stand in the input (NUL bytes included), with
//    a terminator behind them;
//  - separators ( ) [ ] , ; = : a constant one-character text, so
//    tokenValue[0] is the separator's character;
//  - every other symbol: null.
extern int tokenLength;
extern String tokenValue;
inline int tokenStartOffset() { return currentOffset - tokenLength + 1; }

// What each level keeps of its own.
struct LevelState {
  int currentSymbol;  // the level's code of the symbol last delivered
  int scanError;      // -1 while a rejected token (Nonsense) awaits its report, else 0
};
extern LevelState levelState[kLevelCount];

// Before each file's parse, after startInput.
void resetScanner();

// Deliver the next symbol of the level: set levelState[level].currentSymbol,
// its scanError, tokenLength, tokenValue and currentOffset. After the end of
// input every call delivers EndOfFile again.
void nextSymbol();          // default level
void nextSymbolNoEnum();    // level 1
void nextSymbolNoAssert();  // level 0
void nextSymbolOfLevel(int level);

// ---------------------------------------------------------------------------
// Messages and per-file flags

extern int syntaxErrorFlag;     // cleared per file
extern int noErrorMessageFlag;  // set per file; cleared by every message
extern int recoveryMode;        // set while the parser's recovery skips symbols
extern int errorCount;          // messages issued in the run

// The three steps of a message: the position prefix ("\"name\", " for a
// named source, then "line L  C  "), the caller's text on
// base::messageStream(), and the line end with a flush. `kind` is 0.
void beginMessage(int offset, int kind);
void endMessage();
// One whole message: prefix, text and, when `tokenText` is not empty,
// " (", the token text up to its first blank and " encountered)".
void reportErrorLine(int offset, String text, String tokenText = nullptr);

// The token-level reports of the parser runtime, at the current token of
// `level`.
void printSymbolName(const char* name);
void reportEncountered(int level);
// "<name> expected, <current> encountered"; sets syntaxErrorFlag when flag is
// 1 and recoveryMode is clear.
void reportExpectedSymbol(int level, const char* name, int flag);
// "unexpected symbol, <current> encountered", or for a rejected token whose
// error is pending " illegal symbol deleted " (once: the error is cleared).
void reportUnexpectedSymbol(int level);

// "<name>:" and "L  C  ?? fatalerror : <text>" for currentOffset, then ends
// the program with status 1.
[[noreturn]] void fatalError(String text);

}  // namespace quirma::scanner
