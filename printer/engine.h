// The printing engine inside the printer module: what the tree walkers are
// built on. Not included by other modules.
//
// Flow of one token: an emitter applies the rules of the gap before the token
// (PRE) to the `Actions` slots, `emitToken` collects the input layout that
// lies before the token's position, decides that gap from the slots
// (`decideGap`), writes it piece by piece through the writer, resets the
// slots, writes the indentation and the token, and the emitter applies the
// rules of the gap after it (POST). The writer keeps column and line count,
// writes indentation from the level instead of the input's blanks, reformats
// comments, writes every line end with the file's one terminator, and writes
// nothing while a trial print is measuring.
#pragma once

#include <cstdint>

#include "layoutrules/layoutrules.h"
#include "printer/printer.h"
#include "tree/tree.h"

namespace quirma::printer {

using tree::Node;
using tree::Text;

// ---------------------------------------------------------------------------
// Settings, state, terminator

// The columns that closing punctuation adds behind what it ends (see
// printer/walk.h), from the rules in front of it: its blanks and itself.
struct ClosingWidths {
  int listComma;   // ',' of an argument list or array initializer
  int comma;       // ',' between declarators, a trailing comma
  int closeParen;  // ')' of an argument list; -1 when a rule puts it on a new line
  int closeBrace;  // '}' of an array initializer; -1 when a rule puts it or what follows on a new line
  bool closeBraceLineFromInput;  // no rule decides whether a line end comes before that '}'
  bool closeBraceLineAfterFromInput;  // nor one after it whether a line end follows it
  int semicolon;   // ';' of a statement or declaration
  // No rule decides whether a line end comes before the punctuation: a ';'
  // or a ',' of `emitComma`, a ',' of a list, a ')' of an argument list.
  bool separatorLineFromInput;
  bool listCommaLineFromInput;
  bool closeParenLineFromInput;
};

// Copied from the rule table once per run by `loadPrinterRules`.
struct PrinterSettings {
  bool quiet;
  bool indentOn;
  std::int64_t indentAmount;
  char indentChar;
  std::int64_t indentCharWidth;
  char continuationChar;
  std::int64_t continuationAmount;
  bool continuationOn;
  std::int64_t continuationStep;
  bool dropBlanksBeforeLineEnd;
  bool lineTermOn;
  int lineTermValue;
  bool blankLinesCommentOn;
  std::int64_t blankLinesCommentValue;
  bool openCommentSpaceOn;
  std::int64_t openCommentSpaceValue;
  bool indentCaseOn;
  int indentCaseValue;
  bool wrapOn;
  std::int64_t wrapLimit;
  ClosingWidths closing;
  bool unindentJumpLabelOn;
  bool indentBracesOn;
  int indentBracesValue;
  bool insertBracesOn;
  bool declArrayToArrayTypeOn;
  int indentBlockValue;
  bool insertBracesCaseStatsOn;
  std::int64_t indentCommentValue;
  bool commentStarSpaceOn;
  std::int64_t commentStarSpaceValue;
  // Columns from a tab to the next tab stop in the input: `tablen`'s value,
  // on or not (block comments' further lines are measured with it).
  std::int64_t tabWidth;
};

// A line comment as the writer wrote it: its text (the layout piece's), its
// output line, the output column of its "//", and whether it stands behind
// something on its line or under such a comment in its column.
struct WrittenLineComment {
  const char* text;
  std::int64_t outputLine;
  std::int64_t column;
  bool behind;
};

// Everything that changes while a file is printed and that a trial print
// must leave as it found it. A plain record: saving it is a copy.
struct PrinterState {
  std::int64_t maxColumn;  // largest column reached since last cleared
  std::int64_t outputLine;
  std::int64_t column;  // characters written on the current output line
  // The columns that the tabs of gaps written on the current output line,
  // but for its indentation, reach beyond the one each counts in `column`.
  std::int64_t lineTabColumns;
  int position;         // input offset (1-based) of the token about to be written
  int pendingIndex;     // first layout item of the file not yet passed
  // The position after the last array initializer's '}' written where the
  // input has a line end after it that no rule decides (0: none): while
  // `position` equals it, the punctuation behind what has been written
  // stands on a later line and counts nothing.
  int afterInitializerBrace;
  std::int64_t inputLineCount;
  std::int64_t indentWritten, indentRequired;
  std::int64_t continuationWritten, continuationRequired;
  int indentLevel;
  int continuationLevel, continuationCount;
  // Line starts after a statement end, each of which closed every open
  // continuation: a list tells by it whether the depth it kept still holds.
  // An array initializer puts it back at its '}', with the continuations open
  // at its '{': the lines of its elements close none outside it.
  std::uint32_t continuationResets;
  // Continuation characters that every line carries besides its own
  // continuation: inside a body opened on a continuation line, that line's
  // (see `ContinuationBase`); 0 elsewhere.
  std::int64_t continuationBase;
  bool statementEnded;  // the next line is no continuation
  // The '(', '[' and array initializers' '{' open around the coming token
  // (a class body inside them starts again from 0): its gap lies inside an
  // expression, a header or a list.
  int openGroups;
  // The last token is a ',' after an enum constant: what follows is the next
  // constant (or the end of the constants), a member of its own rather than
  // the rest of a list.
  bool constantComma;
  bool dedentPending;   // a comment before the coming token keeps the inner level
  // The coming token begins a wrappable construct: the columns its gap
  // reaches (comments on the lines before it) are not the construct's width.
  bool constructStarting;
  // The coming token is else, catch or finally, whose spacing rule is on: a
  // comment in mid-line in its gap takes the rule's blanks on both sides.
  bool clauseComing;
  bool atLineStart;     // nothing but indentation written on this line
  bool writingComment;
  bool commentLineIndentPending;
  bool lastCommentCharCR;
  // Guard against joining two tokens into other tokens: the last byte of the
  // last token written (-1 for none), and whether anything was written since.
  int lastTokenChar;
  bool wroteSinceToken;
  // The line comment written last in the file (text null before the first),
  // which one on the line under it may continue.
  WrittenLineComment lastLineComment;
};

// The line terminator of the output, written for every line end of a file,
// those of the input and those the rules make alike. With `lineterm` it is
// set for the whole run; otherwise each file takes its input's convention
// when it starts (`lineEndConventionOf`: the terminator of most of its line
// ends), so that a file keeps its own convention even where a rule makes a
// line end before any of the input's, and one stray line end of another kind
// does not decide it. A file without any line end keeps the previous file's,
// LF for the first.
struct OutputTerminator {
  const char* text;  // "\r\n", "\r" or "\n" (static)
  int length;
};

extern PrinterSettings printerSettings;
extern PrinterState printerState;
extern OutputTerminator outputTerminator;
// A trial print is running: the writer writes nothing.
extern bool measuring;

// The closing widths of the rules in force (line wrapping).
ClosingWidths closingWidthsOfRules();

// The layout items of the file being printed, in input order; never changed
// while the file is printed.
const tree::LayoutItemArray& pendingLayout();

// Everything a trial print restores, in O(1): the state record and (through
// SaveActions/RestoreActions) the `Actions` table. The terminator needs no
// saving: nothing changes it while a file is printed.
struct PrinterSnapshot {
  PrinterState state;
};
PrinterSnapshot saveForTrial();
// Puts the snapshot back; with keepMaxColumn the current maxColumn survives.
void restoreAfterTrial(const PrinterSnapshot& snapshot, bool keepMaxColumn);

// The start-of-run values of the state, the terminator and the statistics
// (set by `initPrint`; tests use it to begin a fresh run).
void resetPrinterRun();
// The per-file reset: statistics, line and column, the layout of the file
// attached and collected from the job's location, and (unless `lineterm`)
// the terminator of the line ends counted while that layout was queued.
void resetPrinter(const tree::PrintJob* job);
// The walk of one compilation unit (the tree walkers).
void printCompilationUnit(Node* unit);
// One file into the writer's sink: the per-file reset, the walk, the flush.
void printFile(const tree::PrintJob* job);

// Nesting: the stack the current thread has left below this call, the
// deepest tree the walkers can print with it, and a tree's depth (counting
// stops once it passes `stopAbove`).
std::size_t stackBytesLeft();
int printerDepthLimit();
int treeDepth(const Node* root, int stopAbove);

// ---------------------------------------------------------------------------
// Text predicates of layout pieces (a text and its length n)

inline bool isLineTerminatorChar(char c) { return c == '\r' || c == '\n'; }
inline bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
inline bool endsWithLineTerminator(const char* text, int n) {
  return n > 0 && isLineTerminatorChar(text[n - 1]);
}
inline bool startsWithSlash(const char* text, int n) { return n > 0 && text[0] == '/'; }
inline bool isLineCommentStart(const char* text, int n) {
  return n > 1 && text[0] == '/' && text[1] == '/';
}
inline bool isDocCommentStart(const char* text, int n) {
  return n > 4 && text[0] == '/' && text[1] == '*' && text[2] == '*';
}
inline bool startsWithSpace(const char* text, int n) { return n > 0 && text[0] == ' '; }
inline bool startsWithTab(const char* text, int n) { return n > 0 && text[0] == '\t'; }
inline bool isIndentPiece(const char* text, int n) {
  return n > 0 && isBlankChar(text[0]) && !endsWithLineTerminator(text, n);
}
// Whether the input has a line end among the layout items from `index` on
// that stand before the input offset `offset`.
inline bool inputLineEndBefore(int index, int offset) {
  const tree::LayoutItemArray& layout = pendingLayout();
  for (; index < layout.count && layout.items[index].position < offset; ++index) {
    if (endsWithLineTerminator(layout.items[index].text, layout.items[index].length)) return true;
  }
  return false;
}
// The length of a line-ending piece without its line end (CR LF, CR or LF).
inline int lengthBeforeLineEnd(const char* text, int n) {
  if (n >= 2 && text[n - 1] == '\n' && text[n - 2] == '\r') return n - 2;
  return n - 1;
}

// ---------------------------------------------------------------------------
// Gap decision (one gap: the items [begin, end) of the file's layout)

// A piece of the decided gap, written `repeat` times: a piece of the input,
// the filler blank, or a made line end (the terminator at decision time).
struct GapPiece {
  const char* text;
  int length;
  std::int64_t repeat;
};

// Decides a gap from the `Actions` slots and the settings. The result stays
// valid until the next decision.
struct GapDecision {
  const GapPiece* pieces;
  int count;
};
GapDecision decideGap(int begin, int end);
// Decides, writes and resets the `Actions` table.
void layOutGap(int begin, int end);

// The input offset of the coming token.
inline void setPosition(const tree::SourceLocation* location) {
  printerState.position = location->loc;
}
inline void setPositionOffset(int offset) { printerState.position = offset; }
// Lays out the gap before the token, writes indentation and the token,
// advances the position. An empty text (the end of a file) lays out the gap
// and writes nothing, no indentation either.
void emitText(const char* text, int length);
inline void emitText(const char* text) { emitText(text, base::stringLength(text)); }
inline void emitText(Text text) { emitText(text.chars, text.length); }
void emitChar(char c);
// The end of a file: lays out the gap after the last token. Where the input's
// last line holds blanks and no line end, those blanks with the line end they
// get (`lastLine`, n characters; n is 0 where there is none) are that gap's
// last piece, decided with it as any line of the input is: the rules and the
// count of blank lines kept take it into account, so that a second run, which
// finds that line end in its input, keeps what the first wrote.
void emitEndOfFile(const char* lastLine, int n);

// ---------------------------------------------------------------------------
// Writer

// The line-end convention of a file's input: the terminator of most of its
// line ends (CR LF, LF or a CR alone), the one met first among those that
// tie; null when the input holds no line end.
const char* lineEndConventionOf(const tree::LineEndCounts& lineEnds);

void writeItem(const char* text, int n);
void writeChunk(const char* text, int n);
void writeChar(char c, std::int64_t columns);
void writeComment(const char* text, int n);
void writeIndentation();
// Indentation requirements for a level (usually indentLevel, or one more for
// a comment before a dedented token), and the continuation at a line start.
void setRequirements(int level);
void recomputeRequirements();
void recomputeContinuation();

// Where the writer's buffer goes; the output destination unless a test
// captures it.
using OutputSink = void (*)(const char* bytes, int n);
void setOutputSink(OutputSink sink);
void flushWriter();

// ---------------------------------------------------------------------------
// Emitters: one per token; rule arguments are rule numbers, -1 for none.

using layoutrules::applyRule;
// Applies the rule and, when it is on, locks its kind's slot.
int lockRule(int rule);
// A rule read as a condition only: whether it is switched on. Nothing is
// applied to the `Actions` table, so the rule writes nothing itself.
inline bool isRuleOn(int rule) { return layoutrules::ruleAt(rule).set != 0; }
// A wrap point: with the flag the rule is applied; when it is on the line is
// wrapped there (maxColumn = 0) and, unless noCount, one continuation more.
bool wrapPoint(bool wrap, bool noCount, int rule);

void emitKeyword(const char* keyword);
void emitOpenParen(const tree::Separator* paren, bool keywordBefore, int postRule);
void emitCloseParen(const tree::Separator* paren, int preRule);
void emitOpenBracket(const tree::Separator* bracket);
void emitCloseBracket(const tree::Separator* bracket);
void emitDim(const tree::Dim* dim);
void emitComma(const tree::Separator* comma);
void emitListComma(const tree::Separator* comma, bool wrap);
void emitDeclaratorComma(const tree::Separator* comma, bool wrap);
void emitSemicolon(const tree::Separator* semicolon, bool noSeparatorRule, int postRule);
void emitDot(char dot = '.');
void emitColon(char colon = ':');
struct BraceRules {
  int pre1, pre2, post1, post2;
  bool statementEnd;
  int levels;
  bool group = false;  // the braces of an array initializer (see openGroups)
};
void emitOpenBrace(const BraceRules& rules);
void emitCloseBrace(const BraceRules& rules);
// An operator continues the expression it stands in: a line that it begins
// is a continuation line, also right after the '}' of a class body in the
// expression, which ends a statement for every other token.
inline void continueExpression() { printerState.statementEnded = false; }
void emitInfixOperator(const char* op, bool wrap, bool noCount);
// A keyword that joins two parts of an expression (`instanceof`).
void emitOperatorKeyword(const char* keyword);
void emitPrefixOperator(const char* op);
void emitPostfixOperator(const char* op);
void emitAssignmentOperator(const tree::Node* op);
void emitSeparator(const tree::Separator* separator);
void emitIdentifier(Text text);
void emitLiteral(Text text);
void emitLess();
void emitGreater();
void emitOperatorChar(char c);
void emitOperatorText(const char* text);
void emitPlainChar(char c);

// Indentation levels; each change recomputes the requirements.
void indentMore();
void indentBy(int n);
void indentLess(bool dedent);
void unindentBy(int n);
void caseIndent();
void caseUnindent();
void braceIndent();
void braceUnindent();
void setIndentRequired(int levels);

// The continuation characters in front of the current output line (0 while
// indentation is off).
std::int64_t lineContinuation();
// A body opened on a continuation line (an anonymous class, an array
// initializer) stands one level in from that line, and its '}' at that line's
// indentation, rather than at the block indentation alone: while the object
// lives, every line carries the given continuation as its base (never less
// than the base already in force). The base before is put back at its end.
class ContinuationBase {
 public:
  explicit ContinuationBase(std::int64_t columns);
  ~ContinuationBase();
  ContinuationBase(const ContinuationBase&) = delete;
  ContinuationBase& operator=(const ContinuationBase&) = delete;

 private:
  std::int64_t kept_;
};

}  // namespace quirma::printer
