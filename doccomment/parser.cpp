// The documentation-comment parser: an LALR(1) parser in recursive-ascent
// form, run on an explicit stack.
//
// Each of the 16 states is a procedure of one form:
//   1. recover to the stop set joined with the state's recovery tokens;
//   2. act on the current symbol: shift to another state (a call), shift and
//      reduce, reduce, or (two states) report "Line expected" and repair;
//   3. while the pop count is 0, take the goto step on the recognised
//      nonterminal; then decrement the pop count and return.
// A reduction of production p with k symbols on its right side sets the pop
// count to the number of procedures still to return (k, counted in states);
// the procedure where it is found 0 performs the goto. The production list is
// built in pre-order by push and splice: a goto step pushes its production
// number, remembers the current list, performs the goto and then puts the
// remembered list in front of whatever its callee left.
//
// The procedures do not call each other on the machine stack: every
// activation is a frame of an explicit stack in collector memory, so that
// comments of very many lines, very long lines and deeply nested recovery
// (every skipped line end parses the line behind it) need no deep native
// stack. A frame records where its procedure goes on when its callee returns.
// Each state's contents are the two functions `tokenAction` and
// `gotoAction` below.
#include "doccomment/doccomment.h"

#include <cstring>

#include "scanner/scanner.h"

namespace quirma::doccomment {

namespace sc = quirma::scanner;

DocParserState docParser = {};

namespace {

// ---------------------------------------------------------------------------
// Grammar facts

// Production numbers: the recorded ones as in the grammar, and 0 and 3 for
// the single-alternative nonterminals DocComment and NextLine.
constexpr int kProdDocComment = 0;
constexpr int kProdNextLine = 3;

constexpr int kLeftSide[24] = {
    kNtDocComment, kNtMoreLines, kNtMoreLines, kNtNextLine, kNtLine,     kNtLine,     kNtTagLine,  kNtTagLine,
    kNtHorSpaces,  kNtHorSpaces, kNtLineRest,  kNtLineRest, kNtTextLine, kNtTextLine, kNtTextLine, kNtTextLine,
    kNtElement,    kNtElement,   kNtElement,   kNtNonBlank, kNtNonBlank, kNtTextItem, kNtTextItem, kNtTextItem,
};

constexpr bool isRecorded(int production) {
  return production != kProdDocComment && production != kProdNextLine;
}

// ---------------------------------------------------------------------------
// Actions

enum class Act : std::uint8_t {
  Shift,        // record, read, call `target` with S | extend
  ShiftReduce,  // record, read, reduce
  Reduce,
  ErrorCall,    // "Line expected", then call `target` with S | extend
  ErrorReduce,  // "Line expected", then reduce
  Call,         // goto: call `target` with S | extend
  MatchCall,    // goto: match `token` with S | token, call `target` with S, one more pop
  MatchReduce,  // goto: match `token` with S | token, reduce
};

struct Action {
  Act act;
  DocState target;
  std::int8_t production;
  std::int8_t pops;
  DocTokenSet extend;
  std::int8_t token;
  std::int8_t flag;
};

constexpr Action shift(DocState target, DocTokenSet extend) { return {Act::Shift, target, 0, 0, extend, 0, 0}; }
constexpr Action shiftReduce(int p, int k) {
  return {Act::ShiftReduce, DocState::CommentStart, static_cast<std::int8_t>(p), static_cast<std::int8_t>(k), 0, 0, 0};
}
constexpr Action reduce(int p, int k) {
  return {Act::Reduce, DocState::CommentStart, static_cast<std::int8_t>(p), static_cast<std::int8_t>(k), 0, 0, 0};
}
constexpr Action call(DocState target, DocTokenSet extend) { return {Act::Call, target, 0, 0, extend, 0, 0}; }

// The shift-and-reduce of a text item: "/**", a word or another character.
Action textItem(int token) {
  if (token == kDocOpen) return shiftReduce(23, 0);
  if (token == kDocWord) return shiftReduce(22, 0);
  return shiftReduce(21, 0);
}

// The token actions of the states that read a line's items.
Action itemAction(int token) {
  switch (token) {
    case kDocAt: return shiftReduce(17, 0);
    case kDocStar: return shiftReduce(19, 0);
    case kDocOpen:
    case kDocWord:
    case kDocOtherChar: return textItem(token);
    case kDocHorSpace: return shiftReduce(18, 0);
    default: return reduce(11, 0);
  }
}

// The start of a line, after "/**" or after a line terminator: blanks, or
// the empty HorSpaces before anything else of the line.
bool beginsLine(int token) { return (kDocAny & ~docBit(kDocHorSpace) & docBit(token)) != 0; }

DocTokenSet recoveryTokens(DocState state) {
  switch (state) {
    case DocState::LinesAfterFirst:
    case DocState::MoreLines: return kDocLineEnds;
    case DocState::LineAfterBlanks:
    case DocState::StarLineBody: return kDocAnyButBlank;
    case DocState::TagName:
    case DocState::StarTagName: return docBit(kDocHorSpace) | docBit(kDocWord);
    default: return kDocAny;
  }
}

Action tokenAction(DocState state, int token) {
  switch (state) {
    case DocState::CommentStart: break;  // has its own form
    case DocState::FirstLine:
      if (token == kDocHorSpace) return shift(DocState::Blanks, kDocAny);
      if (beginsLine(token)) return reduce(9, 0);
      return {Act::ErrorCall, DocState::LinesAfterFirst, 0, 0, 0, 0, 0};
    case DocState::LinesAfterFirst:
      if (token == kDocLineTerminator) return shift(DocState::LineAfterTerminator, kDocLineEnds);
      return reduce(2, 0);
    case DocState::LineAfterBlanks:
      switch (token) {
        case kDocAt: return shift(DocState::TagName, 0);
        case kDocStar: return shift(DocState::StarBlanks, 0);
        case kDocOpen:
        case kDocWord:
        case kDocOtherChar: return textItem(token);
        default: return reduce(15, 1);
      }
    case DocState::Blanks:
      if (token == kDocHorSpace) return shift(DocState::Blanks, 0);
      return reduce(9, 0);
    case DocState::MoreLines:
      if (token == kDocLineTerminator) return shift(DocState::LineAfterTerminator, docBit(kDocLineTerminator));
      return reduce(2, 0);
    case DocState::LineAfterTerminator:
      if (token == kDocHorSpace) return shift(DocState::Blanks, kDocItems);
      if (beginsLine(token)) return reduce(9, 0);
      return {Act::ErrorReduce, DocState::CommentStart, kProdNextLine, 1, 0, 0, 0};
    case DocState::StarBlanks:
    case DocState::TagName:
    case DocState::StarTagName:
      if (token == kDocHorSpace) return shift(DocState::Blanks, kDocItems);
      return reduce(9, 0);
    case DocState::StarLineBody:
      switch (token) {
        case kDocAt: return shift(DocState::StarTagName, 0);
        case kDocStar: return shiftReduce(19, 0);
        case kDocOpen:
        case kDocWord:
        case kDocOtherChar: return textItem(token);
        default: return reduce(12, 3);
      }
    case DocState::TextRest:
    case DocState::RestAfterElement:
    case DocState::StarTextRest:
    case DocState::TagRest:
    case DocState::StarTagRest: return itemAction(token);
  }
  return reduce(kProdDocComment, 0);  // not reached
}

// The reduction that completes a line's LineRest in the states after its
// first item: production and pop count.
Action lineRestReduction(DocState state) {
  switch (state) {
    case DocState::TextRest: return reduce(14, 2);
    case DocState::StarTextRest: return reduce(13, 4);
    case DocState::TagRest: return reduce(7, 4);
    case DocState::StarTagRest: return reduce(6, 6);
    default: return reduce(10, 1);  // RestAfterElement
  }
}

Action gotoAction(DocState state, int nonterminal) {
  switch (state) {
    case DocState::CommentStart: break;
    case DocState::FirstLine:
    case DocState::LineAfterTerminator:
      switch (nonterminal) {
        case kNtLine:
          if (state == DocState::FirstLine) return call(DocState::LinesAfterFirst, 0);
          return reduce(kProdNextLine, 1);
        case kNtTagLine: return reduce(4, 0);
        case kNtHorSpaces:
          return call(DocState::LineAfterBlanks, state == DocState::FirstLine ? kDocLineEnds : 0);
        default: return reduce(5, 0);  // TextLine
      }
    case DocState::LinesAfterFirst:
      if (nonterminal == kNtMoreLines) {
        return {Act::MatchReduce, DocState::CommentStart, kProdDocComment, 2, 0, kDocClose, 0};
      }
      return call(DocState::MoreLines, docBit(kDocClose));  // NextLine
    case DocState::LineAfterBlanks: return call(DocState::TextRest, 0);  // TextItem
    case DocState::Blanks: return reduce(8, 1);                          // HorSpaces
    case DocState::MoreLines:
      if (nonterminal == kNtMoreLines) return reduce(1, 1);
      return call(DocState::MoreLines, 0);  // NextLine
    case DocState::StarBlanks: return call(DocState::StarLineBody, 0);  // HorSpaces
    case DocState::TagName:
      return {Act::MatchCall, DocState::TagRest, 0, 0, 0, kDocWord, 1};
    case DocState::StarTagName:
      return {Act::MatchCall, DocState::StarTagRest, 0, 0, 0, kDocWord, 1};
    case DocState::StarLineBody:
      if (nonterminal == kNtNonBlank) return call(DocState::StarTextRest, 0);
      return reduce(20, 0);  // TextItem
    case DocState::TextRest:
    case DocState::RestAfterElement:
    case DocState::StarTextRest:
    case DocState::TagRest:
    case DocState::StarTagRest:
      switch (nonterminal) {
        case kNtLineRest: return lineRestReduction(state);
        case kNtElement: return call(DocState::RestAfterElement, 0);
        case kNtNonBlank: return reduce(16, 0);
        default: return reduce(20, 0);  // TextItem
      }
  }
  return reduce(kProdDocComment, 0);  // not reached
}

// ---------------------------------------------------------------------------
// Reductions and the production list

void reduceProduction(int production, int pops) {
  docParser.recognizedSymbol = kLeftSide[production];
  docParser.production = isRecorded(production) ? production : -1;
  docParser.productionHead = nullptr;
  docParser.productionTail = nullptr;
  docParser.popCount = pops;
}

// Puts the remembered list in front of the current one.
void spliceInFront(DocProductionNode* head, DocProductionNode* tail) {
  if (head == nullptr) return;
  tail->next = docParser.productionHead;
  if (docParser.productionHead == nullptr) docParser.productionTail = tail;
  docParser.productionHead = head;
}

// ---------------------------------------------------------------------------
// The explicit stack

// Where a frame goes on.
enum class Resume : std::uint8_t {
  Enter,            // step 1
  Act,              // step 2, after the entry recovery
  EndOfStep,        // step 3
  AfterGotoCall,    // a goto's call returned: splice
  GotoMatch,        // a goto's match recovered: finish it
  AfterMatchCall,   // a goto's call after a match returned
  StartMatch,       // start state: its match recovered
  StartAfterCall,   // start state: its call returned
  Skip,             // a skip frame, looping
};

struct Frame {
  DocProductionNode* rememberedHead;  // the list remembered by a goto step
  DocProductionNode* rememberedTail;
  DocTokenSet stopSet;  // S, or the skip set of a skip frame
  DocState state;
  Resume resume;
  std::int8_t savedRecoveryMode;  // a skip frame's
};

constexpr int kInitialFrames = 256;

// In collector memory: frames hold production lists that nothing else may
// reach while a goto is under way.
Frame* frames = nullptr;
int frameCapacity = 0;
int frameTop = -1;

void pushFrame(const Frame& frame) {
  if (frameTop + 1 == frameCapacity) {
    int capacity = frameCapacity == 0 ? kInitialFrames : frameCapacity * 2;
    auto* grown = static_cast<Frame*>(base::allocRecord(sizeof(Frame) * static_cast<std::size_t>(capacity)));
    if (frames != nullptr) {
      std::memcpy(grown, frames, sizeof(Frame) * static_cast<std::size_t>(frameCapacity));
      base::releaseRecord(frames);
    }
    frames = grown;
    frameCapacity = capacity;
  }
  frames[++frameTop] = frame;
}

void pushState(DocState state, DocTokenSet stopSet) {
  pushFrame(Frame{nullptr, nullptr, stopSet, state, Resume::Enter, 0});
}

// A state procedure returns.
void returnFromState() {
  --docParser.popCount;
  --frameTop;
}

// The start of recoverToDocSet: nothing when the symbol is in the set;
// otherwise report it and push a frame that skips. True when it did.
bool beginRecovery(DocTokenSet set) {
  if (docTokenInSet(set)) return false;
  auto saved = static_cast<std::int8_t>(sc::recoveryMode);
  sc::recoveryMode = 1;
  sc::syntaxErrorFlag = 1;
  reportDocUnexpectedSymbol();
  pushFrame(Frame{nullptr, nullptr, set, DocState::CommentStart, Resume::Skip, saved});
  return true;
}

// The skip loop: reads on to a symbol of the set; the line behind every
// skipped line terminator is parsed (in recovery mode) as a line.
void runSkipFrame() {
  Frame& f = frames[frameTop];
  DocTokenSet set = f.stopSet;
  while (!docTokenInSet(set)) {
    int skipped = docScanner.currentToken;
    scanDocToken();
    if (skipped == kDocLineTerminator) {
      pushState(DocState::LineAfterTerminator, set);
      return;  // the loop goes on when the line has been parsed
    }
  }
  sc::recoveryMode = f.savedRecoveryMode;
  --frameTop;
}

// matchDocToken after its recovery.
void finishMatch(int code, int flag) {
  recordDocToken();
  if (docScanner.currentToken == code) {
    scanDocToken();
  } else {
    reportDocExpectedSymbol(docSymbolName(code), flag);
  }
}

bool beginMatch(int code, DocTokenSet set) {
  if (docScanner.currentToken == code) return false;
  return beginRecovery(set);
}

void reportLineExpected() {
  sc::beginMessage(sc::tokenStartOffset(), 0);
  FILE* out = base::messageStream();
  base::putString(out, "Line ");
  base::putString(out, "expected ");
  sc::endMessage();
  if (sc::recoveryMode == 0) sc::syntaxErrorFlag = 1;
}

void shiftToken() {
  recordDocToken();
  scanDocToken();
}

// Step 2 of the state on top.
void act(int top) {
  Frame& f = frames[top];
  Action a = tokenAction(f.state, docScanner.currentToken);
  DocTokenSet stop = f.stopSet;
  switch (a.act) {
    case Act::Shift:
      shiftToken();
      f.resume = Resume::EndOfStep;
      pushState(a.target, stop | a.extend);
      return;
    case Act::ShiftReduce:
      shiftToken();
      reduceProduction(a.production, a.pops);
      break;
    case Act::Reduce:
      reduceProduction(a.production, a.pops);
      break;
    case Act::ErrorCall:
      reportLineExpected();
      f.resume = Resume::EndOfStep;
      pushState(a.target, stop | a.extend);
      return;
    case Act::ErrorReduce:
      reportLineExpected();
      reduceProduction(a.production, a.pops);
      break;
    default:
      break;
  }
  f.resume = Resume::EndOfStep;
}

// Step 3 of the state on top: goto steps while the pop count is 0, then
// return.
void endOfStep(int top) {
  Frame& f = frames[top];
  if (docParser.popCount != 0) {
    returnFromState();
    return;
  }
  if (docParser.production >= 0) recordDocProduction();
  f.rememberedHead = docParser.productionHead;
  f.rememberedTail = docParser.productionTail;
  Action a = gotoAction(f.state, docParser.recognizedSymbol);
  DocTokenSet stop = f.stopSet;
  switch (a.act) {
    case Act::Call:
      f.resume = Resume::AfterGotoCall;
      pushState(a.target, stop | a.extend);
      return;
    case Act::Reduce:
      reduceProduction(a.production, a.pops);
      spliceInFront(f.rememberedHead, f.rememberedTail);
      return;  // EndOfStep again
    case Act::MatchCall:
    case Act::MatchReduce:
      f.resume = Resume::GotoMatch;
      beginMatch(a.token, stop | docBit(a.token));
      return;
    default:
      return;
  }
}

// A goto's match after its recovery: finish the match, then call or reduce.
void gotoMatch(int top) {
  Frame& f = frames[top];
  Action a = gotoAction(f.state, docParser.recognizedSymbol);
  finishMatch(a.token, a.flag);
  if (a.act == Act::MatchCall) {
    f.resume = Resume::AfterMatchCall;
    pushState(a.target, f.stopSet);
    return;
  }
  reduceProduction(a.production, a.pops);
  spliceInFront(f.rememberedHead, f.rememberedTail);
  f.resume = Resume::EndOfStep;
}

void step(int top) {
  Frame& f = frames[top];
  switch (f.resume) {
    case Resume::Enter:
      if (f.state == DocState::CommentStart) {
        f.resume = Resume::StartMatch;
        beginMatch(kDocOpen, f.stopSet | docBit(kDocOpen));
        return;
      }
      f.resume = Resume::Act;
      beginRecovery(f.stopSet | recoveryTokens(f.state));
      return;
    case Resume::Act:
      act(top);
      return;
    case Resume::EndOfStep:
      endOfStep(top);
      return;
    case Resume::AfterGotoCall:
      spliceInFront(f.rememberedHead, f.rememberedTail);
      f.resume = Resume::EndOfStep;
      return;
    case Resume::GotoMatch:
      gotoMatch(top);
      return;
    case Resume::AfterMatchCall:
      --docParser.popCount;
      spliceInFront(f.rememberedHead, f.rememberedTail);
      f.resume = Resume::EndOfStep;
      return;
    case Resume::StartMatch:
      finishMatch(kDocOpen, 0);
      f.resume = Resume::StartAfterCall;
      pushState(DocState::FirstLine, f.stopSet);
      return;
    case Resume::StartAfterCall:
      returnFromState();  // no goto step
      return;
    case Resume::Skip:
      runSkipFrame();
      return;
  }
}

// Runs the frames above `depth` until they have all returned.
void runFrames(int depth) {
  while (frameTop > depth) step(frameTop);
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

void resetDocParseState() {
  docParser.popCount = 0;
  docParser.tokenHead = nullptr;
  docParser.tokenTail = nullptr;
  docParser.productionHead = nullptr;
  docParser.productionTail = nullptr;
}

void recordDocToken() {
  if (sc::recoveryMode != 0) return;
  auto* record = base::make<DocTokenRecord>(nullptr, sc::tokenStartOffset(), sc::tokenValue);
  if (docParser.tokenTail == nullptr) {
    docParser.tokenHead = record;
  } else {
    docParser.tokenTail->next = record;
  }
  docParser.tokenTail = record;
}

void recordDocProduction() {
  if (sc::recoveryMode != 0) return;
  auto* node = base::make<DocProductionNode>(docParser.production, docParser.productionHead);
  docParser.productionHead = node;
  if (docParser.productionTail == nullptr) docParser.productionTail = node;
}

int nextDocProduction() {
  DocProductionNode* node = docParser.productionCursor;
  if (node == nullptr) return -1;
  docParser.productionCursor = node->next;
  return node->production;
}

bool docTokenInSet(DocTokenSet set) { return (set & docBit(docScanner.currentToken)) != 0; }

// ---------------------------------------------------------------------------
// Recovery and matching, as entries of their own

void recoverToDocSet(DocTokenSet set) {
  int depth = frameTop;
  if (beginRecovery(set)) runFrames(depth);
}

void skipToDocSet(DocTokenSet set) {
  int depth = frameTop;
  pushFrame(Frame{nullptr, nullptr, set, DocState::CommentStart, Resume::Skip,
                  static_cast<std::int8_t>(sc::recoveryMode)});
  runFrames(depth);
}

void matchDocToken(int code, DocTokenSet set, int flag) {
  if (docScanner.currentToken != code) recoverToDocSet(set);
  finishMatch(code, flag);
}

void runDocState(DocState state, DocTokenSet stopSet) {
  int depth = frameTop;
  pushState(state, stopSet);
  runFrames(depth);
}

void parseDocComment() {
  resetDocParseState();
  scanDocToken();
  runDocState(DocState::CommentStart, docBit(kDocEndOfFile));
  recordDocToken();
  docParser.tokenCursor = docParser.tokenHead;
  docParser.productionCursor = docParser.productionHead;
}

}  // namespace quirma::doccomment
