// The output writer: column and line count, indentation at line starts,
// block- and line-comment reformatting, the file's line terminator, and a
// byte buffer of its own in front of the output destination. While a trial
// print is measuring nothing reaches the buffer, but every count changes as
// if it did.
#include "printer/engine.h"

#include <algorithm>
#include <cstring>

#include "printer/destination.h"

namespace quirma::printer {

namespace {

constexpr int kBufferSize = 1 << 16;
// Ordinary heap memory, not a global array: globals are roots that every
// collection scans word by word, and the buffer holds only bytes.
char* const buffer = new char[kBufferSize];
int bufferFill = 0;
OutputSink sink = writeDestination;

// Comment reformatting, for the comment being written: the next '*' is the
// star of "/*" or of a comment line; a star was just written and blanks are
// being skipped; at least one blank was skipped after it.
bool starExpected = false;
bool afterStar = false;
bool blankAfterStar = false;

// Further lines of a block comment that do not begin with '*' (commented-out
// code, indented lists, a licence's text) keep their place relative to the
// "/*": each moves by as much as the "/*" moved from its input column to its
// output column, and never left of column 0. Columns are counted as the
// writer counts what it writes: the blanks and tabs that begin a line take a
// tab to the next multiple of tablen (as indentation with indenttab does),
// and every later character, a tab too, counts one. So a second run finds the
// "/*" where the first wrote it and moves nothing again. The new blanks in
// front of such a line are written like indentation: with indenttab, tabs of
// tablen columns and then blanks; otherwise blanks.
//
// For the comment being written: the output column of its "/*", and, once a
// line has needed it, how far the comment moved.
std::int64_t commentOutputColumn = 0;
bool commentShiftKnown = false;
std::int64_t commentShift = 0;

void putBytes(const char* bytes, std::int64_t n) {
  if (n <= 0) return;
  printerState.wroteSinceToken = true;
  if (measuring) return;
  while (n > 0) {
    if (bufferFill == kBufferSize) flushWriter();
    std::int64_t room = kBufferSize - bufferFill;
    int k = static_cast<int>(std::min(room, n));
    std::memcpy(buffer + bufferFill, bytes, static_cast<std::size_t>(k));
    bufferFill += k;
    bytes += k;
    n -= k;
  }
}

// One byte: most tokens and every character of a comment's line start are
// written alone, and a call to memcpy for each costs more than the copy.
void putByte(char c) {
  printerState.wroteSinceToken = true;
  if (measuring) return;
  if (bufferFill == kBufferSize) flushWriter();
  buffer[bufferFill++] = c;
}

void putRepeated(char c, std::int64_t n) {
  if (n <= 0) return;
  printerState.wroteSinceToken = true;
  if (measuring) return;
  while (n > 0) {
    if (bufferFill == kBufferSize) flushWriter();
    std::int64_t room = kBufferSize - bufferFill;
    int k = static_cast<int>(std::min(room, n));
    std::memset(buffer + bufferFill, c, static_cast<std::size_t>(k));
    bufferFill += k;
    n -= k;
  }
}

void noteMaxColumn() {
  if (!printerState.writingComment) {
    printerState.maxColumn = std::max(printerState.maxColumn, printerState.column);
  }
}

void writeLineEnd() {
  putBytes(outputTerminator.text, outputTerminator.length);
  printerState.outputLine += 1;
  printerState.column = 0;
  printerState.lineTabColumns = 0;
}

bool indentationPending() {
  const PrinterState& st = printerState;
  return st.indentWritten < st.indentRequired || st.continuationWritten < st.continuationRequired ||
         (st.writingComment && st.commentLineIndentPending);
}

// After a line end, while indentation is on.
void startLine() {
  PrinterState& st = printerState;
  st.atLineStart = true;
  st.indentWritten = 0;
  st.continuationWritten = 0;
  st.commentLineIndentPending = true;
  recomputeContinuation();
}

void writeCommentChar(char c) {
  const PrinterSettings& s = printerSettings;
  if (!s.openCommentSpaceOn && !s.commentStarSpaceOn) {
    writeChar(c, 1);
    return;
  }
  if (isLineTerminatorChar(c)) {
    writeChar(c, 1);
    afterStar = false;
    blankAfterStar = false;
    starExpected = s.commentStarSpaceOn;
    return;
  }
  if (afterStar) {
    if (isBlankChar(c)) {
      blankAfterStar = true;
      return;
    }
    // A '/' right after the star ends the comment; one that stood after
    // blanks is text, and at least one blank keeps it from making "*/",
    // which would end the comment early.
    bool endOfComment = c == '/' && !blankAfterStar;
    bool starRightAfterStar = c == '*' && !blankAfterStar;
    if (!endOfComment && !starRightAfterStar) {
      std::int64_t n = s.commentStarSpaceOn ? s.commentStarSpaceValue : s.openCommentSpaceValue;
      if (c == '/') n = std::max<std::int64_t>(n, 1);
      putRepeated(' ', n);
      printerState.column += std::max<std::int64_t>(n, 0);
      writeChar(c, 1);
      afterStar = false;
      blankAfterStar = false;
      return;
    }
  }
  if (starExpected && c == '*') {
    writeChar('*', 1);
    afterStar = true;
    starExpected = false;
    return;
  }
  writeChar(c, 1);
}

// Counts one character of a line into its column (see above); with
// everyTab, a tab after the line's first other character also reaches the
// next tab stop.
struct LineColumn {
  std::int64_t column = 0;
  bool leading = true;
  bool everyTab = false;

  void add(char c) {
    std::int64_t tab = std::max<std::int64_t>(printerSettings.tabWidth, 1);
    if ((leading || everyTab) && c == '\t') {
      column = (column / tab + 1) * tab;
      return;
    }
    if (c != ' ') leading = false;
    column += 1;
  }
  void addOther(std::int64_t n) {
    if (n <= 0) return;
    leading = false;
    column += n;
  }
};

int lastLineEndIn(const char* text, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (isLineTerminatorChar(text[i])) return i;
  }
  return -1;
}

// The index of the piece whose text is `text`, one of the gap being written
// (which ends at the pending index); -1 when no piece of the file has it.
int pieceIndexOf(const char* text) {
  const tree::LayoutItemArray& layout = pendingLayout();
  int k = printerState.pendingIndex - 1;
  while (k >= 0 && layout.items[k].text != text) --k;
  return k;
}

// The input column of the piece at k: what lies in front of it on its input
// line is its own line's pieces and, between them, tokens, which hold
// neither line ends nor tabs that begin a line.
std::int64_t inputColumnAt(int k, bool everyTab) {
  const tree::LayoutItemArray& layout = pendingLayout();
  int first = k - 1;
  int cursor = 1;  // the offset where the piece's line begins
  for (; first >= 0; --first) {
    const tree::LayoutItem& p = layout.items[first];
    int end = lastLineEndIn(p.text, p.length);
    if (end >= 0) {
      cursor = p.position + end + 1;
      break;
    }
  }
  LineColumn line;
  line.everyTab = everyTab;
  for (int m = std::max(first, 0); m < k; ++m) {
    const tree::LayoutItem& p = layout.items[m];
    line.addOther(p.position - cursor);
    for (int c = std::max(cursor - p.position, 0); c < p.length; ++c) line.add(p.text[c]);
    cursor = p.position + p.length;
  }
  line.addOther(layout.items[k].position - cursor);
  return line.column;
}

// The input column of the piece whose text is `text` (see pieceIndexOf), as
// the writer counts it; -1 when no piece of the file has that text.
std::int64_t inputColumnOf(const char* text) {
  int k = pieceIndexOf(text);
  return k < 0 ? -1 : inputColumnAt(k, false);
}

// A line comment on a line of its own whose "//" stands in the input in the
// column of the line comment that ends the line directly above keeps its
// place under that comment: it goes where that "//" went in the output. So a
// comment behind code that goes on in the lines under it stays one comment
// where the code's line is re-indented or re-spaced, rather than its second
// half taking the indentation of the code after it, where it would read as a
// remark on that code. Under a comment on a line of its own that is where
// the indentation puts it anyway, so only comments under one behind code, or
// under such a comment in its column, are looked at. Columns are those a
// reader sees, every tab reaching the next multiple of tablen, in the input
// and in the output (where the column count takes a tab after a line's first
// character as one: see lineTabColumns), so that a second run finds its own
// output aligned.
//
// The output column where the line comment `text`, which begins its output
// line, goes under the line comment written last; -1 where it does not. That
// comment must stand on the output line directly above, and in the input end
// the line directly above with its "//" in this one's column. (Only blanks
// stand in front of this one on its input line, as it begins its output
// line, and a line comment is followed by its line end.)
std::int64_t continuationColumn(const char* text) {
  const WrittenLineComment& above = printerState.lastLineComment;
  if (!above.behind || above.outputLine != printerState.outputLine - 1) return -1;
  const tree::LayoutItem* items = pendingLayout().items;
  int k = pieceIndexOf(text);
  int j = k - 1;
  while (j > 0 && isIndentPiece(items[j].text, items[j].length)) --j;
  if (j < 1 || items[j - 1].text != above.text) return -1;
  if (inputColumnAt(k, true) != inputColumnAt(j - 1, true)) return -1;
  return above.column;
}

// Blanks from the start of a line up to the column: with indenttab, tabs of
// tablen columns and then blanks, as indentation; otherwise blanks.
void writeBlanksToColumn(std::int64_t column) {
  const PrinterSettings& s = printerSettings;
  PrinterState& st = printerState;
  std::int64_t blanks = column;
  if (s.indentChar == '\t') {
    std::int64_t tab = std::max<std::int64_t>(s.tabWidth, 1);
    putRepeated('\t', column / tab);
    blanks = column % tab;
  }
  putRepeated(' ', blanks);
  st.column += column;
  st.atLineStart = false;
}

// The output column where the writer stands, counting continuation tabs as
// the tablen columns they reach (the column count takes them as one).
std::int64_t visibleColumn() {
  const PrinterSettings& s = printerSettings;
  const PrinterState& st = printerState;
  if (s.continuationChar != '\t') return st.column;
  return st.column + st.continuationWritten * (s.indentCharWidth - 1);
}

// At the start of a further line of the block comment `text` (from `i`):
// when the line holds text that does not begin with '*', writes the blanks
// that put it where its move takes it and returns where its text begins;
// otherwise returns -1, and the line is written as any other.
int writeMovedCommentLineStart(const char* comment, int n, int i) {
  LineColumn line;
  int j = i;
  while (j < n && isBlankChar(comment[j])) line.add(comment[j++]);
  if (j == n || isLineTerminatorChar(comment[j]) || comment[j] == '*') return -1;
  if (!commentShiftKnown) {
    std::int64_t from = inputColumnOf(comment);
    commentShift = from < 0 ? 0 : commentOutputColumn - from;
    commentShiftKnown = true;
  }
  PrinterState& st = printerState;
  writeBlanksToColumn(std::max<std::int64_t>(line.column + commentShift, 0));
  st.commentLineIndentPending = false;
  st.lastCommentCharCR = false;
  return j;
}

// A tab of a gap is about to be written after the line's first character: it
// reaches the next tab stop, where the column count takes it as one column.
[[gnu::noinline, gnu::cold]] void noteTabInLine() {
  PrinterState& st = printerState;
  std::int64_t tab = std::max<std::int64_t>(printerSettings.tabWidth, 1);
  std::int64_t at = visibleColumn() + st.lineTabColumns;
  st.lineTabColumns += tab - at % tab - 1;
}

// One character of a piece, with the line-start handling.
void writeOneChar(char c) {
  PrinterState& st = printerState;
  for (;;) {
    if (st.atLineStart) {
      if (isLineTerminatorChar(c)) {
        writeChar(c, 1);
        break;
      }
      // Blanks at a line start are dropped before the indentation is
      // written, so a line that ends up holding nothing gets none.
      if (isBlankChar(c)) {
        if (st.writingComment) st.lastCommentCharCR = false;
        return;
      }
      if (indentationPending()) {
        writeIndentation();
        continue;
      }
      st.atLineStart = false;
      continue;
    }
    if (st.writingComment) {
      writeCommentChar(c);
    } else {
      if (c == '\t') [[unlikely]] noteTabInLine();
      writeChar(c, 1);
    }
    break;
  }
  // Every character of a block comment, also one at a line start, says
  // whether a CR was last: the LF of a CR LF then writes nothing more.
  if (st.writingComment) st.lastCommentCharCR = c == '\r';
  if (printerSettings.indentOn && isLineTerminatorChar(c)) {
    startLine();
    if (st.dedentPending && st.writingComment) setRequirements(st.indentLevel + 1);
  }
}

// `behind`: see WrittenLineComment.
void writeLineComment(const char* text, int n, bool behind) {
  const PrinterSettings& s = printerSettings;
  PrinterState& st = printerState;
  st.lastLineComment = WrittenLineComment{text, st.outputLine, visibleColumn() + st.lineTabColumns, behind};
  putBytes("//", 2);
  st.column += 2;
  int i = 2;
  if (s.openCommentSpaceOn) {
    while (i < n && isBlankChar(text[i])) ++i;
    if (i < n) {
      putRepeated(' ', s.openCommentSpaceValue);
      st.column += std::max<std::int64_t>(s.openCommentSpaceValue, 0);
    }
  }
  // The "//" (and the blanks the rule adds) count towards maxColumn, the
  // comment's text does not: what follows on the next line is measured
  // without it.
  noteMaxColumn();
  putBytes(text + i, n - i);
  st.column += n - i;
}

// A comment written right behind a token that ends in '/' would turn into
// "//" or "/*" and swallow what follows: one blank keeps them apart.
void separateCommentFromToken() {
  if (!printerState.wroteSinceToken && printerState.lastTokenChar == '/') writeChar(' ', 1);
}

}  // namespace

void setOutputSink(OutputSink newSink) {
  flushWriter();
  sink = newSink != nullptr ? newSink : writeDestination;
}

void flushWriter() {
  if (bufferFill > 0) sink(buffer, bufferFill);
  bufferFill = 0;
}

const char* lineEndConventionOf(const tree::LineEndCounts& lineEnds) {
  static const char* const kTexts[tree::kLineEndKinds] = {"\n", "\r\n", "\r"};
  int best = -1;
  for (int k = 0; k < tree::kLineEndKinds; ++k) {
    if (lineEnds.count[k] == 0) continue;
    if (best < 0 || lineEnds.count[k] > lineEnds.count[best] ||
        (lineEnds.count[k] == lineEnds.count[best] && lineEnds.rank[k] < lineEnds.rank[best])) {
      best = k;
    }
  }
  return best < 0 ? nullptr : kTexts[best];
}

void writeChunk(const char* text, int n) {
  PrinterState& st = printerState;
  if (!endsWithLineTerminator(text, n)) {
    putBytes(text, n);
    st.column += n;
    noteMaxColumn();
    return;
  }
  if (!printerSettings.dropBlanksBeforeLineEnd && isBlankChar(text[0])) {
    putBytes(text, lengthBeforeLineEnd(text, n));
  }
  writeLineEnd();
}

void writeChar(char c, std::int64_t columns) {
  PrinterState& st = printerState;
  if (isLineTerminatorChar(c)) {
    if (!(st.writingComment && st.lastCommentCharCR && c == '\n')) writeLineEnd();
    return;
  }
  putByte(c);
  st.column += columns;
  noteMaxColumn();
}

void writeComment(const char* text, int n) {
  PrinterState& st = printerState;
  st.writingComment = true;
  st.commentLineIndentPending = false;
  st.lastCommentCharCR = false;
  starExpected = true;
  afterStar = false;
  blankAfterStar = false;
  commentOutputColumn = visibleColumn();
  commentShiftKnown = false;
  int i = 0;
  while (i < n) {
    // A further line (only while indentation is on does a line end inside
    // the comment start a line).
    if (st.atLineStart && i > 0 && isLineTerminatorChar(text[i - 1]) &&
        !isLineTerminatorChar(text[i])) {
      int j = writeMovedCommentLineStart(text, n, i);
      if (j >= 0) {
        i = j;
        continue;
      }
    }
    // Inside a line, with no star just written, every character up to the
    // next line end or the next star the reformatting looks for is written
    // as it stands: those runs go out at once rather than one by one. A
    // comment's column never counts towards maxColumn, and none of them is
    // a CR.
    if (!st.atLineStart && !afterStar) {
      int j = i;
      while (j < n && !isLineTerminatorChar(text[j]) && !(starExpected && text[j] == '*')) ++j;
      if (j > i) {
        putBytes(text + i, j - i);
        st.column += j - i;
        st.lastCommentCharCR = false;
        i = j;
        continue;
      }
    }
    writeOneChar(text[i]);
    ++i;
  }
  st.writingComment = false;
}

void writeItem(const char* text, int n) {
  if (n <= 0) return;
  if (n == 1) {
    writeOneChar(text[0]);
    return;
  }
  PrinterState& st = printerState;
  bool comment = startsWithSlash(text, n);
  // A line comment behind something on its line, or placed under one in its
  // column. While indentation is off, only the file's first piece begins a
  // line here.
  bool behind = !st.atLineStart;
  if (!behind && comment && isLineCommentStart(text, n)) {
    std::int64_t column = continuationColumn(text);
    if (column >= 0) {
      writeBlanksToColumn(column);
      behind = true;
    }
  }
  for (;;) {
    if (st.atLineStart) {
      if (endsWithLineTerminator(text, n)) {
        writeChunk(text, n);
        break;
      }
      // As for single blanks: no indentation for a line of blanks only.
      if (isIndentPiece(text, n)) return;
      if (indentationPending()) {
        if (st.dedentPending && comment) setRequirements(st.indentLevel + 1);
        writeIndentation();
        continue;
      }
      st.atLineStart = false;
      if (st.dedentPending && comment) {
        recomputeContinuation();
        setRequirements(st.indentLevel + 1);
        writeIndentation();
      }
      continue;
    }
    if (comment) {
      separateCommentFromToken();
      if (isLineCommentStart(text, n)) {
        writeLineComment(text, n, behind);
      } else {
        writeComment(text, n);
      }
      if (st.dedentPending) setRequirements(st.indentLevel);
    } else {
      writeChunk(text, n);
    }
    break;
  }
  if (printerSettings.indentOn && endsWithLineTerminator(text, n)) startLine();
}

void writeIndentation() {
  PrinterState& st = printerState;
  const PrinterSettings& s = printerSettings;
  if (st.indentWritten < st.indentRequired) {
    std::int64_t k = st.indentRequired - st.indentWritten;
    putRepeated(s.indentChar, k);
    st.column += k * s.indentCharWidth;
    st.indentWritten = st.indentRequired;
  }
  st.maxColumn = std::max(st.maxColumn, st.column);
  if (st.continuationWritten < st.continuationRequired) {
    std::int64_t k = st.continuationRequired - st.continuationWritten;
    putRepeated(s.continuationChar, k);
    st.column += k;
  }
  st.continuationWritten = st.continuationRequired;
  if (st.writingComment && st.commentLineIndentPending) {
    putRepeated(' ', s.indentCommentValue);
    st.column += std::max<std::int64_t>(s.indentCommentValue, 0);
    st.commentLineIndentPending = false;
  }
}

void setRequirements(int level) {
  PrinterState& st = printerState;
  st.indentRequired = level * printerSettings.indentAmount;
  st.continuationRequired = st.continuationBase + st.continuationLevel * printerSettings.continuationAmount;
}

void recomputeRequirements() { setRequirements(printerState.indentLevel); }

void recomputeContinuation() {
  const PrinterSettings& s = printerSettings;
  PrinterState& st = printerState;
  if (!s.continuationOn || s.continuationStep == 0) return;
  if (st.statementEnded) {
    st.continuationLevel = 0;
    st.continuationCount = 0;
    st.continuationResets += 1;
  } else {
    st.continuationLevel = static_cast<int>(s.continuationStep * std::max(1, st.continuationCount));
  }
  recomputeRequirements();
}

}  // namespace quirma::printer
