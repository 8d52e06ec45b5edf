// doccomment: scanner, parser and tree builder for documentation comments.
//
// A documentation comment ("/**" ... "*/") is read from the shared input
// window of the scanner module and split into ten kinds of symbols: the
// opener "/**", the closer "*/", stars, at-signs, words, single blanks,
// single other characters and line terminators. An LALR(1) parser of 16
// states reads them, records every accepted token and, in pre-order of the
// parse tree, the production chosen for every nonterminal with several
// alternatives, and repairs syntax errors so that it always reaches the end
// of the input. The builder replays both records into a tree of lazily
// evaluated attributes; forcing the root builds the `DocComment` tree and
// hands it to the tree entry (by default the printer's documentation-comment
// hook, which ignores it). The tree can be given back to the collector node by
// node.
//
// Nothing in the program starts this front end; only its two module
// initialisers run at start-up. A caller opens the comment's text as the
// current input (scanner::clearInputs, addInputText, startInput), leaves the
// syntax-error flag clear, the no-error-message flag set and recovery mode
// off, and calls `processDocComment`.
//
// Grammar (production numbers are what the builder reads; 0 and 3 belong to
// the single-alternative nonterminals and are never recorded):
//    0 DocComment -> "/**" Line MoreLines "*/"
//    1 MoreLines  -> NextLine MoreLines          2 MoreLines -> (empty)
//    3 NextLine   -> LineTerminatorsym Line
//    4 Line       -> TagLine                     5 Line -> TextLine
//    6 TagLine    -> HorSpaces "*" HorSpaces "@" HorSpaces Wordsym LineRest
//    7 TagLine    -> HorSpaces "@" HorSpaces Wordsym LineRest
//    8 HorSpaces  -> HorSpacesym HorSpaces       9 HorSpaces -> (empty)
//   10 LineRest   -> Element LineRest           11 LineRest -> (empty)
//   12 TextLine   -> HorSpaces "*" HorSpaces
//   13 TextLine   -> HorSpaces "*" HorSpaces NonBlank LineRest
//   14 TextLine   -> HorSpaces TextItem LineRest
//   15 TextLine   -> HorSpaces
//   16 Element    -> NonBlank   17 -> "@"   18 -> HorSpacesym
//   19 NonBlank   -> "*"        20 -> TextItem
//   21 TextItem   -> OtherCharsym   22 -> Wordsym   23 -> "/**"
#pragma once

#include <cstdint>

#include "base/base.h"

namespace quirma::doccomment {

using base::Cell;
using base::String;

// ---------------------------------------------------------------------------
// Symbols

#define QUIRMA_DOC_TOKENS(X)                    \
  X(kDocNonsense, "nonsense")                   \
  X(kDocEndOfFile, "endoffile")                 \
  X(kDocAt, "@")                                \
  X(kDocStar, "*")                              \
  X(kDocClose, "*/")                            \
  X(kDocOpen, "/**")                            \
  X(kDocLineTerminator, "LineTerminatorsym")    \
  X(kDocHorSpace, "HorSpacesym")                \
  X(kDocWord, "Wordsym")                        \
  X(kDocOtherChar, "OtherCharsym")

enum DocToken : int {
#define QUIRMA_DOC_TOKEN_ID(id, name) id,
  QUIRMA_DOC_TOKENS(QUIRMA_DOC_TOKEN_ID)
#undef QUIRMA_DOC_TOKEN_ID
  kDocTokenCount
};
static_assert(kDocTokenCount == 10);

// `DocSymbolNameTable`: the names above, NUL-terminated, one 18-byte entry
// per code (the longest name, "LineTerminatorsym", and its terminator). Filled
// by `initDocSymbolNames` at the start of every parse; used for messages.
constexpr int kDocSymbolNameSlot = 18;
extern char DocSymbolNameTable[kDocTokenCount][kDocSymbolNameSlot];

// ---------------------------------------------------------------------------
// Scanner
//
// Works on the shared scanner state: the input window (index, token start,
// saved position), currentOffset, tokenLength and tokenValue. After a symbol,
// its start offset is currentOffset - tokenLength + 1 and tokenValue is
//  - Wordsym, LineTerminatorsym: a new text of the symbol's bytes;
//  - HorSpacesym, OtherCharsym: a constant one-character text (tokenValue[0]
//    is the character, also for a NUL byte);
//  - "@", "*", "*/", "/**", endoffile: null;
//  - nonsense: left as it was.

struct DocScannerState {
  int currentToken;  // the code of the symbol last read
  int scanError;     // -1 while a nonsense byte awaits its report, else 0
};
extern DocScannerState docScanner;

// Reads the next symbol. At the end of the input it yields endoffile without
// consuming the end byte, so every later call yields it again.
void scanDocToken();
// The next symbol begins at the window's first byte; currentOffset is kept.
void resetDocScanner();
// Makes the one-byte symbol just read a symbol of `code` whose value is its
// character.
void acceptDocCharToken(int code);
void initDocSymbolNames();
const char* docSymbolName(int code);

// Message pieces and lines, all on the message stream.
void printDocSymbolName(const char* name);
// ", <current symbol's name> encountered"
void reportDocEncountered();
// "<name> expected, <current> encountered" at the current symbol; sets the
// syntax-error flag when flag is 1 and recovery mode is off.
void reportDocExpectedSymbol(const char* name, int flag);
// "unexpected symbol, <current> encountered"; for a nonsense byte whose error
// is pending " illegal symbol deleted " once, and nothing after that.
void reportDocUnexpectedSymbol();

// One-time initialiser of the scanner module.
void initDocScanner();

// ---------------------------------------------------------------------------
// Parser

// A set of doc token codes: bit i stands for code i.
using DocTokenSet = std::uint32_t;
constexpr DocTokenSet docBit(int code) { return DocTokenSet{1} << code; }
// Every symbol a comment's text is made of (codes 2..9).
constexpr DocTokenSet kDocAny = docBit(kDocAt) | docBit(kDocStar) | docBit(kDocClose) | docBit(kDocOpen) |
                                docBit(kDocLineTerminator) | docBit(kDocHorSpace) | docBit(kDocWord) |
                                docBit(kDocOtherChar);
constexpr DocTokenSet kDocAnyButBlank = kDocAny & ~docBit(kDocHorSpace);
constexpr DocTokenSet kDocLineEnds = docBit(kDocClose) | docBit(kDocLineTerminator);
constexpr DocTokenSet kDocItems = docBit(kDocAt) | docBit(kDocStar) | docBit(kDocOpen) | docBit(kDocHorSpace) |
                                  docBit(kDocWord) | docBit(kDocOtherChar);

// One accepted token: its 1-based start offset and the scanner's value.
struct DocTokenRecord {
  DocTokenRecord* next;
  int startOffset;
  String value;
};

struct DocProductionNode {
  int production;
  DocProductionNode* next;
};

// Nonterminal codes (the recognised symbol of a reduction).
enum DocNonterminal : int {
  kNtDocComment,
  kNtMoreLines,
  kNtNextLine,
  kNtLine,
  kNtTagLine,
  kNtHorSpaces,
  kNtLineRest,
  kNtTextLine,
  kNtElement,
  kNtNonBlank,
  kNtTextItem,
};

// The 16 parser states.
enum class DocState : std::int8_t {
  CommentStart,         // start: "/**" Line ...
  FirstLine,            // after "/**"
  LinesAfterFirst,      // after "/**" Line
  LineAfterBlanks,      // after the HorSpaces that begin a line
  Blanks,               // after a HorSpacesym inside HorSpaces
  MoreLines,            // after a NextLine
  LineAfterTerminator,  // after a LineTerminatorsym
  StarBlanks,           // after HorSpaces "*"
  TagName,              // after HorSpaces "@"
  TextRest,             // after HorSpaces TextItem
  StarLineBody,         // after HorSpaces "*" HorSpaces
  RestAfterElement,     // after an Element of LineRest
  StarTagName,          // after HorSpaces "*" HorSpaces "@"
  StarTextRest,         // after HorSpaces "*" HorSpaces NonBlank
  TagRest,              // after HorSpaces "@" HorSpaces Wordsym
  StarTagRest,          // after HorSpaces "*" HorSpaces "@" HorSpaces Wordsym
};
constexpr int kDocStateCount = 16;

struct DocParserState {
  DocTokenRecord* tokenHead;
  DocTokenRecord* tokenTail;
  DocProductionNode* productionHead;  // the current production list
  DocProductionNode* productionTail;
  DocTokenRecord* tokenCursor;  // set when the parse ends, for the replay
  DocProductionNode* productionCursor;
  int recognizedSymbol;  // the nonterminal last reduced
  int production;        // its production number, -1 when nothing is recorded
  int popCount;          // states still to return before the goto
};
extern DocParserState docParser;

// The entry: reads one comment from the current symbol on and leaves the
// token cursor on the first token record (the symbol after the comment is
// recorded last) and the production cursor on the first production.
void parseDocComment();
void resetDocParseState();
void recordDocToken();
void recordDocProduction();
// The number under the production cursor, which moves on; -1 at the end.
int nextDocProduction();
bool docTokenInSet(DocTokenSet set);
// Nothing when the current symbol is in the set; otherwise sets the
// syntax-error flag, reports the symbol ("unexpected symbol", or " illegal
// symbol deleted " for a nonsense byte) and skips to the set in recovery mode.
void recoverToDocSet(DocTokenSet set);
// Reads on to a symbol of the set; the line behind every skipped line
// terminator is parsed as a line (its own messages appear, nothing is
// recorded in recovery mode).
void skipToDocSet(DocTokenSet set);
// Records the current symbol as `code` and reads on, or, when it is not
// `code` (after recovery), reports it missing and goes on as if it had been
// there.
void matchDocToken(int code, DocTokenSet set, int flag);
// Runs one state procedure (and everything it calls) with the stop set.
void runDocState(DocState state, DocTokenSet stopSet);

// ---------------------------------------------------------------------------
// Tree

using DocBlankList = Cell<char>*;  // blanks and tabs, in input order

enum DocItemKind : int {
  kDocAtItem,      // "@"
  kDocBlankItem,   // a blank or tab
  kDocStarItem,    // "*"
  kDocCharItem,    // one other character
  kDocWordItem,    // a word
  kDocOpenerItem,  // "/**" inside the text
};

struct DocItem {
  int kind;
  char character;  // blank and character items
  String word;     // word items
};
using DocItemList = Cell<DocItem*>*;

enum DocLineKind : int {
  kDocStarredTagLine,   // blanks "*" blanks "@" blanks tag items
  kDocTagLine,          // blanks "@" blanks tag items
  kDocStarLine,         // blanks "*" blanks
  kDocStarredTextLine,  // blanks "*" blanks first-item items
  kDocBlankLine,        // blanks
  kDocTextLine,         // blanks first-item items
};

// The fields a kind does not have stay null.
struct DocLine {
  int kind;
  DocBlankList blanks;            // at the start of the line
  DocBlankList blanksAfterStar;   // starred kinds
  DocBlankList blanksAfterAt;     // tag kinds
  String tagName;                 // tag kinds
  DocItem* firstItem;             // text kinds with items
  DocItemList items;              // the rest of the line
};

struct DocNextLine {
  String terminator;  // LF, CR LF or CR as in the input
  DocLine* line;
};
using DocNextLineList = Cell<DocNextLine*>*;

struct DocComment {
  DocLine* firstLine;
  DocNextLineList moreLines;
};

DocComment* newDocComment(DocLine* firstLine, DocNextLineList moreLines);
DocNextLine* newDocNextLine(String terminator, DocLine* line);
DocLine* newStarredTagLine(DocBlankList beforeStar, DocBlankList afterStar, DocBlankList afterAt, String tagName,
                           DocItemList items);
DocLine* newTagLine(DocBlankList beforeAt, DocBlankList afterAt, String tagName, DocItemList items);
DocLine* newStarLine(DocBlankList beforeStar, DocBlankList afterStar);
DocLine* newStarredTextLine(DocBlankList beforeStar, DocBlankList afterStar, DocItem* firstItem,
                            DocItemList items);
DocLine* newBlankLine(DocBlankList blanks);
DocLine* newTextLine(DocBlankList blanks, DocItem* firstItem, DocItemList items);
DocItem* newAtItem();
DocItem* newBlankItem(char character);
DocItem* newStarItem();
DocItem* newCharItem(char character);
DocItem* newWordItem(String word);
DocItem* newOpenerItem();

// Give a tree back to the collector: every node, list cell and text it owns
// (the texts it shares with the token records included), lists from their
// last cell to their first. Null is ignored.
void releaseDocComment(DocComment* comment);
void releaseDocNextLine(DocNextLine* next);
void releaseDocLine(DocLine* line);
void releaseDocItem(DocItem* item);
// The routine the release routines give each record and text to; by default
// base::releaseRecord. Tests count through it.
using DocRecordReleaser = void (*)(void* record);
void setDocRecordReleaser(DocRecordReleaser releaser);

// ---------------------------------------------------------------------------
// Attributes and builder

// A lazily evaluated attribute: {environment or value, evaluation}. Forcing
// calls the evaluation, which computes the value once, stores it and installs
// a routine that returns the stored value.
struct DocLazy;
using DocWord = void*;
using DocEvaluation = DocWord (*)(DocLazy* cell);
struct DocLazy {
  DocWord word;
  DocEvaluation evaluate;
};
inline DocWord forceDocAttribute(DocLazy* cell) { return cell->evaluate(cell); }

// Builds the attributes of the whole comment from the records, the token
// cursor on the first token record. Returns the root attribute: forcing it
// builds the tree (once) and hands it to the tree entry (every time).
DocLazy* buildDocComment();
// Token replay: step over the record under the cursor (currentOffset becomes
// the next record's start), or make an evaluated cell of its character or
// text and then step.
void nextDocReplayToken();
DocLazy* takeDocTokenChar();
DocLazy* takeDocTokenText();

// Where a finished tree goes; by default the printer's documentation-comment
// hook.
using DocTreeEntry = void (*)(DocComment* comment);
void setDocTreeEntry(DocTreeEntry entry);

// ---------------------------------------------------------------------------
// Front end

// Parses the comment in the current input, builds its tree when the parse
// left the syntax-error flag clear, and, when the comment succeeded (no syntax
// error, every deferred check holds, no message written), forces the root.
// Returns 1 then, else 0. The current input is closed in any case.
int processDocComment();
void parseDocCommentInput();
int docCommentSucceeded();

// Deferred checks: conditions recorded during a parse (at the current
// symbol's start offset) and run after it. Nothing records one yet.
using DocCheck = int (*)(void* argument, int startOffset);
constexpr int kDocCheckBlockSize = 2048;
void initDocDeferredChecks();
void recordDocDeferredCheck(DocCheck check, void* argument);
int runDocDeferredChecks();

// One-time initialiser of the front end.
void initDocFrontEnd();

}  // namespace quirma::doccomment
