// The gap decision: what of the input's layout between two tokens is
// written, from the two `Actions` slots and the layout pieces of the gap.
#include "printer/engine.h"

#include <algorithm>

namespace quirma::printer {

namespace lr = layoutrules;

namespace {

// The decided pieces of the current gap, reused from gap to gap (collector
// memory: the pieces point at layout texts).
GapPiece* decided = nullptr;
int decidedCount = 0;
int decidedCapacity = 0;

const char kFillerBlank[] = " ";

void push(const char* text, int length, std::int64_t repeat) {
  if (repeat <= 0) return;
  if (decidedCount == decidedCapacity) {
    int capacity = std::max(16, decidedCapacity * 2);
    auto* grown = static_cast<GapPiece*>(base::allocRecord(sizeof(GapPiece) * capacity));
    std::copy(decided, decided + decidedCount, grown);
    decided = grown;
    decidedCapacity = capacity;
  }
  decided[decidedCount++] = GapPiece{text, length, repeat};
}

void take(const tree::LayoutItem& item) { push(item.text, item.length, 1); }
void addFillerBlanks(std::int64_t n) { push(kFillerBlank, 1, n); }
void addMadeLineEnds(std::int64_t n) { push(outputTerminator.text, outputTerminator.length, n); }

const GapPiece* lastDecided() { return decidedCount > 0 ? &decided[decidedCount - 1] : nullptr; }

bool lastIsLineComment() {
  const GapPiece* last = lastDecided();
  return last != nullptr && isLineCommentStart(last->text, last->length);
}

bool endsLine(const tree::LayoutItem& p) { return endsWithLineTerminator(p.text, p.length); }
bool isComment(const tree::LayoutItem& p) { return startsWithSlash(p.text, p.length); }
bool isLineComment(const tree::LayoutItem& p) { return isLineCommentStart(p.text, p.length); }

// One decision: the pieces [begin, g1) are group 0, [g1, end) the groups
// after the first line end.
class Decision {
 public:
  Decision(const tree::LayoutItem* items, int begin, int end)
      : items_(items), begin_(begin), end_(end), g1_(begin) {
    while (g1_ < end_ && !endsLine(items_[g1_])) ++g1_;
    const lr::ActionSlot& vert = lr::actionSlot(lr::PRE, lr::VERT);
    const lr::ActionSlot& hor = lr::actionSlot(lr::PRE, lr::HOR);
    vertSet_ = vert.set != 0;
    vertValue_ = vert.value;
    horSet_ = hor.set != 0;
    horValue_ = hor.value;
    horOfNextToken_ = hor.position == lr::PRE;
    clauseComing_ = printerState.clauseComing;
  }

  // Inlined into both callers (decideGap, layOutGapWithLastLine): with two
  // of them the compiler keeps it out of line, which every token's gap pays
  // for.
  [[gnu::always_inline]] void run() {
    bool hasLineEnd = g1_ < end_;
    if (!hasLineEnd) {
      if (vertSet_ && vertValue_ > 0) {
        firstGroup();
        dropTrailingIndentation();
        addMadeLineEnds(vertValue_);
      } else if (horSet_) {
        keepBlanks(begin_, g1_, horValue_, false);
      } else {
        takeAll(begin_, g1_);
      }
    } else if (vertSet_ && vertValue_ > 0) {
      firstGroup();
      limitLineEnds(vertValue_);
    } else if (vertSet_ && !commentBeginsLine()) {
      if (horSet_) {
        keepBlanks(begin_, g1_, horValue_, true);
      } else {
        takeAll(begin_, g1_);
        if (decidedCount == 0) addFillerBlanks(1);
      }
      joinLines();
      if (horSet_) {
        dropTrailingIndentation();
        addFillerBlanks(horValue_);
      }
    } else if (printerSettings.blankLinesCommentOn) {
      firstGroup();
      limitLineEnds(0);
    } else {
      firstGroup();
      dropTrailingIndentation();
      takeAll(g1_, end_);
    }
  }

 private:
  // A comment after the gap's first line end stands at the start of its
  // line: it heads what follows (an `else`, a block), so joining the lines
  // would make it a remark on what precedes. Such a gap is not joined.
  bool commentBeginsLine() const {
    for (int i = g1_; i < end_; ++i) {
      if (isComment(items_[i])) return true;
    }
    return false;
  }

  void takeAll(int from, int to) {
    for (int i = from; i < to; ++i) take(items_[i]);
  }

  // Up to n runs of blanks of the input (a run led by a tab does not count),
  // filled up with single blanks; comments always stay, with the blanks on
  // either side of each as `commentBlanks` decides.
  void keepBlanks(int from, int to, std::int64_t n, bool fillBeforeComments) {
    std::int64_t count = 0;
    for (int i = from; i < to; ++i) {
      const tree::LayoutItem& p = items_[i];
      if (count < n && startsWithSpace(p.text, p.length)) {
        take(p);
        ++count;
      } else if (isComment(p)) {
        i = takeCommentAmongBlanks(i, from, to, n, fillBeforeComments, &count);
      }
    }
    if (count < n) addFillerBlanks(n - count);
  }

  // The blanks on either side of a comment among kept blanks.
  enum class BlanksBefore {
    kKept,    // those kept so far, nothing more
    kOne,     // one more, not counted towards the rule's
    kFilled,  // filled up to the rule's count
  };
  enum class BlanksAfter {
    // A run right after it that would be dropped becomes one blank, so that
    // the comment does not close up on the token after it (and a second run,
    // which would see the comment's blanks used up before it, changes
    // nothing).
    kOneForDropped,
    // The count starts again: the comment takes the rule's blanks on both
    // sides. A line comment ends its line, so nothing is added after it.
    kCountedAgain,
  };
  struct CommentBlanks {
    BlanksBefore before;
    BlanksAfter after;
  };

  // What the comment at i, among the kept blanks [from, to) of which count
  // are taken, gets on either side. The one place that decides it:
  // - In front of else, catch or finally, whose spacing rule gives n > 0
  //   blanks (`clauseComing`): n on both sides, so that `}/* d */else` and
  //   `} /* d */else` give `} /* d */ else`, as a line comment there has its
  //   blank in front and the keyword its blank on the next line.
  // - Where blanks are filled up before comments (a gap's first group):
  //   the rule's count in front of it.
  // - Otherwise a comment that had blanks in front of it is not closed up on
  //   the token before it by a rule that keeps no blank there: it keeps one
  //   blank where the rule is the coming token's, whose gap is the comment's
  //   far side (`g(1 /* one */, 2)`, `c.a() // x` above `.b()`), and where
  //   the comment ends its line. A rule of the token before speaks for the
  //   blank right after that token, so a comment in mid-line there follows
  //   it as the rule says (`g(/* c */ a)`).
  CommentBlanks commentBlanks(int i, int from, int to, std::int64_t n, bool fillBeforeComments,
                              std::int64_t count) const {
    if (clauseComing_ && n > 0) return {BlanksBefore::kFilled, BlanksAfter::kCountedAgain};
    if (fillBeforeComments && count < n) return {BlanksBefore::kFilled, BlanksAfter::kOneForDropped};
    if (i > from && keepsBlankBefore(i, to)) return {BlanksBefore::kOne, BlanksAfter::kOneForDropped};
    return {BlanksBefore::kKept, BlanksAfter::kOneForDropped};
  }

  // The last case of `commentBlanks`: the comment at i, after blanks, keeps one.
  [[nodiscard]] bool keepsBlankBefore(int i, int to) const {
    const tree::LayoutItem& before = items_[i - 1];
    if (!isIndentPiece(before.text, before.length)) return false;
    const GapPiece* last = lastDecided();
    if (last != nullptr && startsWithSpace(last->text, last->length)) return false;
    return horOfNextToken_ || commentEndsLine(i, to);
  }

  // The comment at i with the blanks `commentBlanks` gives it; the last
  // piece index used. Out of line: most gaps hold no comment, and keepBlanks
  // runs for nearly every gap.
  [[gnu::noinline]] int takeCommentAmongBlanks(int i, int from, int to, std::int64_t n,
                                               bool fillBeforeComments, std::int64_t* count) {
    const tree::LayoutItem& comment = items_[i];
    CommentBlanks blanks = commentBlanks(i, from, to, n, fillBeforeComments, *count);
    if (blanks.before == BlanksBefore::kFilled) {
      addFillerBlanks(n - *count);
      *count = n;
    } else if (blanks.before == BlanksBefore::kOne) {
      addFillerBlanks(1);
    }
    take(comment);
    if (blanks.after == BlanksAfter::kCountedAgain) {
      *count = isLineComment(comment) ? n : 0;
      return i;
    }
    if (i + 1 == to) return i;
    const tree::LayoutItem& next = items_[i + 1];
    bool kept = *count < n && startsWithSpace(next.text, next.length);
    if (kept || !isIndentPiece(next.text, next.length)) return i;
    addFillerBlanks(1);
    if (*count < n) ++*count;
    return i + 1;
  }

  // What the line before the gap's first line end is, for the blank lines
  // in front of a comment. A comment behind code is part of the code's line.
  enum class GapStart {
    kCode,
    // A comment line (the file's first gap, which no token precedes, ends in
    // a comment: group 0's last piece once its trailing blanks are gone), or
    // a line that ends in an opening '{' or the ':' of a case, default or
    // statement label (the only ':' that ends a statement): it heads what
    // follows.
    kHeading,
    // The gap lies inside an expression, a header or a list: inside '(' ')',
    // '[' ']' or an array initializer's braces, or after a ',', an operator,
    // a '?' or a ':' that ends no statement. The ',' after an enum constant
    // is no list's: the next constant stands as a member does.
    kExpression,
  };
  static GapStart gapStart() {
    const PrinterState& st = printerState;
    if (st.lastTokenChar < 0) {
      const GapPiece* last = lastDecided();
      bool comment = last != nullptr && startsWithSlash(last->text, last->length);
      return comment ? GapStart::kHeading : GapStart::kCode;
    }
    if (st.openGroups > 0) return GapStart::kExpression;
    switch (st.lastTokenChar) {
      case '{': return GapStart::kHeading;
      case ':': return st.statementEnded ? GapStart::kHeading : GapStart::kExpression;
      case ',': return st.constantComma ? GapStart::kCode : GapStart::kExpression;
      case '?': case '=': case '+': case '-': case '*': case '/': case '%':
      case '&': case '|': case '^': case '!': case '~': case '<': case '>':
        return GapStart::kExpression;
      default: return GapStart::kCode;
    }
  }

  // `blanklinescomment` puts its blank lines in front of a block comment
  // that begins a line, but not inside an expression, whose lines belong
  // together (a commented table's rows, a comment in a condition or an
  // argument list), nor on the line right after a heading or a comment line
  // (sinceHeading 1): it belongs to what stands above it. Blank lines of the
  // input stay, up to the rule's count, wherever they are.
  static bool blankLinesBefore(bool lineComment, GapStart start, std::int64_t sinceHeading) {
    return !lineComment && printerSettings.blankLinesCommentOn && start != GapStart::kExpression &&
           sinceHeading != 1;
  }

  // Group 0 ends its output line: only a join of the lines, or a gap without
  // a line end and without a rule that makes one, puts the coming token
  // behind it.
  bool groupEndsLine() const {
    bool hasLineEnd = g1_ < end_;
    if (!vertSet_) return hasLineEnd;
    if (vertValue_ > 0) return true;
    return hasLineEnd && commentBeginsLine();
  }

  // The comment at i, in group 0, is the last thing of its output line.
  bool commentEndsLine(int i, int to) const {
    if (isLineComment(items_[i])) return true;
    if (!groupEndsLine()) return false;
    for (int k = i + 1; k < to; ++k) {
      if (!isIndentPiece(items_[k].text, items_[k].length)) return false;
    }
    return true;
  }

  void firstGroup() {
    if (horSet_) {
      keepBlanks(begin_, g1_, horValue_, true);
    } else {
      takeAll(begin_, g1_);
    }
  }

  static void dropTrailingIndentation() {
    while (decidedCount > 0) {
      const GapPiece& last = decided[decidedCount - 1];
      if (!isIndentPiece(last.text, last.length)) break;
      --decidedCount;
    }
  }

  // VERT 0: the lines of the gap become one. No comment follows its first
  // line end (`commentBeginsLine`); a line comment before that line end keeps
  // it, and a joined line's indentation becomes a blank.
  void joinLines() {
    if (lastIsLineComment()) take(items_[g1_]);
    for (int i = g1_ + 1; i < end_; ++i) {
      const tree::LayoutItem& p = items_[i];
      if (isIndentPiece(p.text, p.length) && decidedCount > 0 &&
          !startsWithSpace(lastDecided()->text, lastDecided()->length)) {
        addFillerBlanks(1);
      }
    }
  }

  // Exactly n line ends where the gap has fewer, the input's own first; the
  // input's further blank lines only after a comment, or up to the
  // `blanklinescomment` count. Every count that is to be reached is reached
  // by adding the difference, never by counting until equal, so a count that
  // already lies past its target adds nothing.
  void limitLineEnds(std::int64_t n) {
    dropTrailingIndentation();
    const bool blankLinesComment = printerSettings.blankLinesCommentOn;
    const std::int64_t e = printerSettings.blankLinesCommentValue;
    std::int64_t lineEnds = 0;
    std::int64_t sinceComment = 0;
    bool commentSeen = false;
    bool afterLineComment = lastIsLineComment();
    // The input's line ends since the last comment line, or since the gap
    // began where the line before it heads what follows; -1 after code.
    const GapStart start = gapStart();
    std::int64_t sinceHeading = start == GapStart::kHeading ? 0 : -1;
    for (int i = g1_; i < end_; ++i) {
      const tree::LayoutItem& p = items_[i];
      bool lineEnd = endsLine(p);
      bool comment = isComment(p);
      bool lineComment = isLineComment(p);
      bool spaced = comment && blankLinesBefore(lineComment, start, sinceHeading);
      if (lineEnd && sinceHeading >= 0) ++sinceHeading;
      if (comment) sinceHeading = 0;
      if (lineEnds < n) {
        if (lineEnd) {
          take(p);
          ++lineEnds;
          ++sinceComment;
        } else if (comment) {
          if (blankLinesComment) sinceComment += n - lineEnds;
          addMadeLineEnds(n - lineEnds);
          lineEnds = n;
          if (spaced && sinceComment > 0) {
            std::int64_t more = std::max<std::int64_t>(e - sinceComment, 0);
            lineEnds += more;
            addMadeLineEnds(more);
          }
          if (blankLinesComment && !lineComment) sinceComment = 0;
          take(p);
          commentSeen = true;
        }
      } else if (comment) {
        if (spaced && sinceComment > 0) addMadeLineEnds(std::max<std::int64_t>(e - sinceComment, 0));
        if (blankLinesComment && !lineComment) sinceComment = 0;
        take(p);
        commentSeen = true;
      } else if (lineEnd && blankLinesComment && sinceComment < e) {
        take(p);
        ++sinceComment;
      } else if (commentSeen || (lineEnd && afterLineComment)) {
        take(p);
      }
      afterLineComment = lineComment;
    }
    if (lineEnds < n) addMadeLineEnds(n - lineEnds);
  }

  const tree::LayoutItem* items_;
  int begin_;
  int end_;
  int g1_;
  bool vertSet_;
  std::int64_t vertValue_;
  bool horSet_;
  std::int64_t horValue_;
  bool horOfNextToken_;  // the HOR rule in force is the coming token's (PRE)
  bool clauseComing_;    // see PrinterState::clauseComing
};

bool isWordChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c >= 0x80;
}

// Two tokens written with nothing between them that the scanner would read
// as other tokens: two words ("return" "x"), or two operator characters that
// begin a longer operator or a comment ("-" "-", "+" "=", "/" "*").
bool wouldJoin(int last, int first) {
  if (last < 0) return false;
  if (isWordChar(last) && isWordChar(first)) return true;
  static const char* const kPairs[] = {"++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
                                       "==", "!=", "<=", ">=", "<<", ">>", "&&", "||", "//", "/*"};
  for (const char* pair : kPairs) {
    if (pair[0] == last && pair[1] == first) return true;
  }
  return false;
}

// The gap in front of the current position: the pending layout items that
// begin before it, [begin, returned end), passed and their line ends counted.
// `see` is shown each item on the way: nothing for a token's gap, which the
// compiler then leaves out; the end of a file looks at its last line.
template <class SeeItem>
inline int takePendingGap(const tree::LayoutItemArray& layout, int begin, SeeItem&& see) {
  PrinterState& st = printerState;
  int end = begin;
  while (end < layout.count && layout.items[end].position < st.position) {
    const tree::LayoutItem& p = layout.items[end];
    if (endsLine(p)) st.inputLineCount += 1;
    see(p);
    ++end;
  }
  st.pendingIndex = end;
  return end;
}

// Writes a decided gap and resets the pending actions.
inline void writeGap(GapDecision gap) {
  for (int i = 0; i < gap.count; ++i) {
    const GapPiece& piece = gap.pieces[i];
    for (std::int64_t r = 0; r < piece.repeat; ++r) writeItem(piece.text, piece.length);
  }
  lr::resetActions();
}

// The token after its gap [begin, end), which has been written: indentation
// and the token (none for an empty text), and the state it leaves. Inlined
// into emitToken, which every token passes through.
[[gnu::always_inline]] inline void writeToken(const char* text, int n, bool oneChar, int begin, int end) {
  PrinterState& st = printerState;
  // The spacing of an else, catch or finally spoke for this gap only.
  st.clauseComing = false;
  // The first token of a wrappable construct: what its gap reached is not
  // the construct's width (see printWrapped); on the token's own line the
  // gap ends left of the token anyway.
  if (st.constructStarting) {
    st.maxColumn = 0;
    st.constructStarting = false;
  }
  if (n > 0) {
    if (printerSettings.indentOn && st.atLineStart) writeIndentation();
    // The input had layout between the two tokens and the rules left none:
    // keep one blank where the tokens would otherwise join.
    auto first = static_cast<unsigned char>(text[0]);
    if (end > begin && !st.wroteSinceToken && wouldJoin(st.lastTokenChar, first)) writeChar(' ', 1);
    if (oneChar) {
      writeChar(text[0], 1);
    } else {
      writeChunk(text, n);
    }
    st.lastTokenChar = static_cast<unsigned char>(text[n - 1]);
    st.wroteSinceToken = false;
    st.constantComma = false;
  }
  st.statementEnded = false;
  st.dedentPending = false;
  st.atLineStart = false;
  // A token without a location of its own begins where the layout after the
  // previous token ends.
  const tree::LayoutItemArray& layout = pendingLayout();
  st.position += n;
  for (int i = end; i < layout.count && layout.items[i].position == st.position; ++i) {
    st.position = layout.items[i].position + layout.items[i].length;
  }
}

void emitToken(const char* text, int n, bool oneChar) {
  const int begin = printerState.pendingIndex;
  const int end = takePendingGap(pendingLayout(), begin, [](const tree::LayoutItem&) {});
  layOutGap(begin, end);
  writeToken(text, n, oneChar, begin, end);
}

}  // namespace

GapDecision decideGap(int begin, int end) {
  decidedCount = 0;
  Decision(pendingLayout().items, begin, end).run();
  return GapDecision{decided, decidedCount};
}

void layOutGap(int begin, int end) { writeGap(decideGap(begin, end)); }

void emitText(const char* text, int length) { emitToken(text, length, false); }
void emitChar(char c) { emitToken(&c, 1, true); }

namespace {

bool isFormFeed(const tree::LayoutItem& p) { return p.length == 1 && p.text[0] == '\f'; }

// Whether the gap seen so far ends in a line of form feeds, blanks among
// them, without a line end: a line of its own (a line end in front of it, or
// no token before it), not the rest of the last token's line.
class FormFeedLine {
 public:
  explicit FormFeedLine(bool lineOwn) : lineOwn_(lineOwn) {}
  void operator()(const tree::LayoutItem& p) {
    if (endsLine(p)) {
      lineOwn_ = true;
      formFeed_ = false;
    } else if (isFormFeed(p)) {
      formFeed_ = true;
    } else if (!isIndentPiece(p.text, p.length)) {
      lineOwn_ = false;
      formFeed_ = false;
    }
  }
  [[nodiscard]] bool ended() const { return lineOwn_ && formFeed_; }

 private:
  bool lineOwn_;
  bool formFeed_ = false;
};

// A line end for the last line: the writer writes the file's terminator for
// every line end of a gap.
const char kLineEnd[] = "\n";

// Decides and writes the gap [begin, end) with the last line after its items,
// all in one array: once per file, and apart from the tokens' path.
void layOutGapWithLastLine(int begin, int end, const char* lastLine, int n) {
  const int count = end - begin + 1;
  auto* items = static_cast<tree::LayoutItem*>(base::allocRecord(sizeof(tree::LayoutItem) * count));
  std::copy(pendingLayout().items + begin, pendingLayout().items + end, items);
  items[count - 1] = tree::LayoutItem{printerState.position, n, lastLine};
  decidedCount = 0;
  Decision(items, 0, count).run();
  writeGap(GapDecision{decided, decidedCount});
}

}  // namespace

// The gap after the last token, taken as every gap is; the walk that takes
// it also sees whether it ends in a line of form feeds, which the scanner
// does not join to the end: such a line gets a line end as the gap's last
// piece, as the blanks joined to the end do.
void emitEndOfFile(const char* lastLine, int n) {
  const int begin = printerState.pendingIndex;
  FormFeedLine formFeeds(printerState.lastTokenChar < 0);
  const int end = takePendingGap(pendingLayout(), begin, formFeeds);
  if (n == 0 && formFeeds.ended()) {
    lastLine = kLineEnd;
    n = 1;
  }
  if (n > 0) {
    layOutGapWithLastLine(begin, end, lastLine, n);
  } else {
    layOutGap(begin, end);
  }
  writeToken("", 0, false, begin, end);
}

}  // namespace quirma::printer
