// The parser engine: runs a level's tables with the method described in
// parser.h, records the accepted tokens and the chosen productions, and
// reports and repairs syntax errors.
//
// The procedures of the method call one another once per state on the LR
// stack and once per nested recovery phrase, so their depth grows with the
// nesting of the input and with the length of right-recursive lists. The
// engine keeps those activations on an explicit stack of entries (the
// entries hold set-aside production lists, as indices), so the depth is
// bounded only by memory. Every entry records where its activation stopped
// (`phase`); the driver loop resumes the top entry until the bottom entry is
// reached again.
//
// Entries are of three kinds:
// - a state frame (state >= 0): one activation of a state procedure;
// - a recovery entry: one recoverToSet that had to skip; it runs skipToSet
//   and the resynchronisation phrases, which are its children;
// - the bottom entry, below everything, where the driver stops.
#include "parser/parser.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "scanner/scanner.h"

namespace quirma::parser {

namespace {

constexpr int kRecoveryEntry = -1;
constexpr int kBottomEntry = -2;

enum Phase : std::uint8_t {
  kEnter,                // a state frame just pushed: run its entry
  kEntryRecovered,       // recover state: its entry recovery is done
  kMatchEntryRecovered,  // matchToken state: the recovery of its match is done
  kChainMatchRecovered,  // the match of the match state at `edge` recovered
  kChildReturned,        // the child entered along `edge` has returned
  kSkip,                 // recovery entry: skip to the set
  kBottom,               // bottom entry
};

struct Entry {
  TokenSet set;  // state frame: the received set; recovery entry: its set
  std::int32_t savedHead;  // the list set aside by the goto loop (-1: none)
  std::int32_t savedTail;
  std::int32_t state;  // a state, kRecoveryEntry or kBottomEntry
  std::int32_t edge;   // the edge entered last
  std::uint8_t phase;
  std::uint8_t savedRecoveryMode;  // recovery entry
};

// How a walk along an edge chain ended.
enum class Walk {
  kReduced,    // at a reduce state, whose reduction is made
  kPushed,     // a state frame was pushed for the target
  kSuspended,  // a matchToken started a recovery
};

constexpr TokenSet kEndOfFileSet = {{2u, 0u, 0u, 0u}};
constexpr int kEndOfFileCode = 1;
constexpr int kInitialCapacity = 256;

void addToken(TokenSet& set, int code) { set.w[code >> 5] |= 1u << (code & 31); }

// ---------------------------------------------------------------------------
// Module state of the parse

const LevelTables* tables = nullptr;
int parseLevel = scanner::kLevelDefault;
// The goto edges of the current level as one dense table, by state and
// nonterminal (-1: none); made at the first parse of a level.
const std::int16_t* gotoTable = nullptr;
int gotoRowLength = 0;
void (*readSymbol)() = scanner::nextSymbol;

int recognized = 0;       // the nonterminal of the last reduction
int pendingProduction = -1;
int popCount = 0;
bool parseFinished = false;

// The production nodes of the parse, linked by index; head and tail of the
// list under construction (-1: empty).
base::GrowingArray<ProductionNode, base::ArrayMemory::kPointerFree, base::kKeptRecordStreamBytes> productions;
int productionCount = 0;
int productionHead = -1;
int productionTail = -1;
int productionRead = -1;
// The finished list of the last parse (the working list above is reused by
// the recovery phrases of expectEndOfInput).
int productionFirst = -1;

// Collector memory: the values are texts.
base::GrowingArray<TokenRecord, base::ArrayMemory::kRecords> tokens;
int tokenCount = 0;

int* reductionCounts = nullptr;

base::GrowingArray<Entry, base::ArrayMemory::kPointerFree> stack;
int top = -1;

inline int currentToken() { return scanner::levelState[parseLevel].currentSymbol; }
inline bool currentIn(const TokenSet& set) { return tokenSetHas(set, currentToken()); }

void growStack() { stack.grow(top + 1, kInitialCapacity); }

void push(int state, const TokenSet& set, Phase phase) {
  if (top + 1 == stack.capacity) growStack();
  Entry& e = stack.items[++top];
  e.set = set;
  e.savedHead = -1;
  e.savedTail = -1;
  e.state = state;
  e.edge = -1;
  e.phase = phase;
  e.savedRecoveryMode = 0;
}

// After a parse: a stack that deep nesting made large is given back; a
// small one is kept as it is (its entries hold indices, no pointers).
void releaseStack() { stack.releaseIfLarge(); }

// ---------------------------------------------------------------------------
// Records

void recordToken() {
  if (scanner::recoveryMode != 0) return;
  if (tokenCount == tokens.capacity) tokens.grow(tokenCount, 1024);
  tokens.items[tokenCount++] = TokenRecord{scanner::tokenStartOffset(), scanner::tokenLength, scanner::tokenValue};
}

void recordProduction() {
  if (scanner::recoveryMode != 0) return;
  if (productionCount == productions.capacity) productions.grow(productionCount, 4096);
  int node = productionCount++;
  productions.items[node] = ProductionNode{pendingProduction, productionHead};
  if (productionHead < 0) productionTail = node;
  productionHead = node;
}

void resetParseState() {
  releaseParseRecords();
  recognized = 0;
  pendingProduction = -1;
  popCount = 0;
  parseFinished = false;
}

// The current list becomes the set-aside list followed by itself.
void joinSavedList(const Entry& e) {
  if (e.savedHead < 0) return;
  if (productionHead < 0) {
    productionHead = e.savedHead;
    productionTail = e.savedTail;
    return;
  }
  productions.items[e.savedTail].next = productionHead;
  productionHead = e.savedHead;
}

void reduce(int production, int count) {
  const ProductionTable& p = tables->productions[production];
  if (reductionCounts != nullptr) ++reductionCounts[production];
  recognized = p.lhs;
  pendingProduction = p.recorded != 0 ? production : -1;
  productionHead = productionTail = -1;
  popCount = count;
  if (production == 0) parseFinished = true;
}

// ---------------------------------------------------------------------------
// Recovery and matching

// The skipping part of recoverToSet, when the current token is not in the
// set: one message, then a recovery entry that skips.
void startRecovery(const TokenSet& set) {
  int savedMode = scanner::recoveryMode;
  scanner::recoveryMode = 1;
  scanner::syntaxErrorFlag = 1;
  scanner::reportUnexpectedSymbol(parseLevel);
  push(kRecoveryEntry, set, kSkip);
  stack.items[top].savedRecoveryMode = static_cast<std::uint8_t>(savedMode);
}

// matchToken after its recovery (if any): record, then accept the token or
// report it missing.
void finishMatch(int token) {
  recordToken();
  if (currentToken() == token) {
    readSymbol();
    return;
  }
  scanner::reportExpectedSymbol(parseLevel, scanner::symbolName(parseLevel, token),
                                tables->matchFlag[token]);
}

// matchToken; false when it had to start a recovery, which finishMatch
// completes once the recovery entry is done.
bool beginMatch(int token, const TokenSet& set) {
  if (currentToken() == token) {
    recordToken();
    readSymbol();
    return true;
  }
  if (!currentIn(set)) {
    startRecovery(set);
    return false;
  }
  finishMatch(token);
  return true;
}

// ---------------------------------------------------------------------------
// Entering states

// Enters along the chain that begins at edge `e`, as the activation at index
// `at` (a state frame or a recovery entry) does.
Walk walkChain(int at, int e) {
  for (;;) {
    const Edge& edge = tables->edges[e];
    const StateTable& target = tables->states[edge.target];
    if (target.kind == kReduceState) {
      reduce(target.production, edge.count);
      return Walk::kReduced;
    }
    TokenSet set = joinTokenSets(stack.items[at].set, tables->sets[edge.set]);
    if (target.kind == kMatchState) {
      addToken(set, target.token);
      if (!beginMatch(target.token, set)) {
        stack.items[at].phase = kChainMatchRecovered;
        stack.items[at].edge = e;
        return Walk::kSuspended;
      }
      ++e;
      continue;
    }
    stack.items[at].phase = kChildReturned;
    stack.items[at].edge = e;
    push(edge.target, set, kEnter);
    return Walk::kPushed;
  }
}

// Goes on in the state frame at the top after a reduction reached it or a
// child returned to it: join the set-aside list, then the return test and
// the goto loop, until the frame is left or waits for a child.
void continueFrame() {
  for (;;) {
    Entry& frame = stack.items[top];
    joinSavedList(frame);
    if (popCount > 0 || parseFinished) {
      --popCount;
      --top;
      return;
    }
    if (pendingProduction >= 0) recordProduction();
    frame.savedHead = productionHead;
    frame.savedTail = productionTail;
    int e = gotoTable[frame.state * gotoRowLength + recognized];
    if (e < 0) {
      // The tables guarantee a goto here; leaving the frame keeps the parse
      // finite should they ever not.
      assert(!"no goto on the recognised symbol");
      --top;
      return;
    }
    if (walkChain(top, e) != Walk::kReduced) return;
  }
}

// After a walk that a state frame began: a reduction continues the frame.
void afterWalk(Walk walk) {
  if (walk == Walk::kReduced) continueFrame();
}

void writeAnnouncement(const StateTable& state) {
  scanner::beginMessage(scanner::tokenStartOffset(), 0);
  FILE* out = base::messageStream();
  if (state.defaultAction == kAnnounceToken) {
    base::putString(out, scanner::symbolName(parseLevel, state.announced));
    base::putString(out, "  ");
  } else {
    base::putString(out, tables->nonterminalNames[state.announced]);
    base::putString(out, " ");
  }
  base::putString(out, "expected ");
  scanner::endMessage();
  if (scanner::recoveryMode == 0) scanner::syntaxErrorFlag = 1;
}

// The token action of the recover state at the top, after its entry check.
void takeTokenAction() {
  const StateTable& state = tables->states[stack.items[top].state];
  const std::int16_t* row = tables->actions + state.actionRow * tables->tokenCount;
  int action = row[currentToken()];
  if (action > 0) {
    recordToken();
    readSymbol();
    afterWalk(walkChain(top, action - 1));
    return;
  }
  if (action < 0) {
    reduce(-action, tables->productions[-action].length);
    continueFrame();
    return;
  }
  switch (state.defaultAction) {
    case kDefaultReduce:
      reduce(state.production, tables->productions[state.production].length);
      continueFrame();
      return;
    case kAnnounceToken:
      writeAnnouncement(state);
      afterWalk(walkChain(top, row[state.announced] - 1));
      return;
    case kAnnounceNonterminal:
      writeAnnouncement(state);
      recognized = state.announced;
      pendingProduction = -1;
      productionHead = productionTail = -1;
      popCount = 0;
      continueFrame();
      return;
    default:
      // Every recover state has a default action; without one the frame is
      // left so that the parse stays finite.
      assert(!"a recover state without a default action");
      --top;
      return;
  }
}

void enterFrame() {
  const StateTable& state = tables->states[stack.items[top].state];
  if (state.kind == kMatchTokenState) {
    TokenSet set = joinTokenSets(stack.items[top].set, tables->sets[state.set]);
    addToken(set, state.token);
    int at = top;
    if (!beginMatch(state.token, set)) {
      stack.items[at].phase = kMatchEntryRecovered;
      return;
    }
    afterWalk(walkChain(top, state.tokenEdge));
    return;
  }
  TokenSet set = joinTokenSets(stack.items[top].set, tables->sets[state.set]);
  if (!currentIn(set)) {
    int at = top;
    startRecovery(set);
    stack.items[at].phase = kEntryRecovered;
    return;
  }
  takeTokenAction();
}

// skipToSet for the recovery entry at the top: skip tokens, parsing the
// phrase after each token that has a resynchronisation entry.
void skipToSet() {
  int at = top;
  while (!currentIn(stack.items[at].set)) {
    int skipped = currentToken();
    readSymbol();
    int phrase = tables->resync[skipped];
    if (phrase < 0) continue;
    if (walkChain(at, phrase) != Walk::kReduced) return;
    stack.items[at].phase = kSkip;
  }
  scanner::recoveryMode = stack.items[at].savedRecoveryMode;
  --top;
}

// A recovery entry's phrase ended: skipping goes on.
void resumeSkipping(Walk walk) {
  if (walk == Walk::kReduced) stack.items[top].phase = kSkip;
}

// Resumes the top entry until the bottom entry is at the top again.
void drive() {
  for (;;) {
    Entry& entry = stack.items[top];
    switch (entry.phase) {
      case kEnter:
        enterFrame();
        break;
      case kEntryRecovered:
        takeTokenAction();
        break;
      case kMatchEntryRecovered: {
        const StateTable& state = tables->states[entry.state];
        finishMatch(state.token);
        afterWalk(walkChain(top, state.tokenEdge));
        break;
      }
      case kChainMatchRecovered: {
        int e = entry.edge;
        bool inRecovery = entry.state == kRecoveryEntry;
        finishMatch(tables->states[tables->edges[e].target].token);
        Walk walk = walkChain(top, e + 1);
        if (inRecovery) {
          resumeSkipping(walk);
        } else {
          afterWalk(walk);
        }
        break;
      }
      case kChildReturned:
        popCount -= tables->edges[entry.edge].count;
        if (entry.state == kRecoveryEntry) {
          entry.phase = kSkip;
        } else {
          continueFrame();
        }
        break;
      case kSkip:
        skipToSet();
        break;
      case kBottom:
        return;
    }
  }
}

const std::int16_t* denseGotoTable(const LevelTables& t) {
  static std::vector<std::int16_t> dense[scanner::kLevelCount];
  std::vector<std::int16_t>& table = dense[t.level];
  if (!table.empty()) return table.data();
  int row = t.nonterminalCount + 1;
  table.assign(static_cast<std::size_t>(t.stateCount) * static_cast<std::size_t>(row), -1);
  for (int s = 0; s < t.stateCount; ++s) {
    const StateTable& state = t.states[s];
    for (int g = state.firstGoto; g < state.firstGoto + state.gotoCount; ++g) {
      table[static_cast<std::size_t>(s * row + t.gotos[g].nonterminal)] = t.gotos[g].edge;
    }
  }
  return table.data();
}

void beginParse(int level) {
  tables = levelTables(level);
  parseLevel = level;
  gotoTable = denseGotoTable(*tables);
  gotoRowLength = tables->nonterminalCount + 1;
  switch (level) {
    case scanner::kLevelNoAssert:
      readSymbol = scanner::nextSymbolNoAssert;
      break;
    case scanner::kLevelNoEnum:
      readSymbol = scanner::nextSymbolNoEnum;
      break;
    default:
      readSymbol = scanner::nextSymbol;
      break;
  }
  top = -1;
  push(kBottomEntry, kEndOfFileSet, kBottom);
}

void endParse() {
  top = -1;
  releaseStack();
}

}  // namespace

void parseJavaSource(int level) {
  beginParse(level);
  resetParseState();
  readSymbol();
  push(0, kEndOfFileSet, kEnter);
  drive();
  // The symbol after the compilation unit; recovery mode is clear here.
  recordToken();
  productionFirst = productionRead = productionHead;
  endParse();
}

void expectEndOfInput(int level) {
  beginParse(level);
  if (currentToken() != kEndOfFileCode) {
    startRecovery(kEndOfFileSet);
    drive();
  }
  endParse();
}

TokenRecord* firstTokenRecord() { return tokenCount == 0 ? nullptr : tokens.items; }

TokenRecord* nextTokenRecord(const TokenRecord* record) {
  return record + 1 < tokens.items + tokenCount ? const_cast<TokenRecord*>(record + 1) : nullptr;
}

int nextProduction() {
  if (productionRead < 0) return -1;
  int production = productions.items[productionRead].production;
  productionRead = productions.items[productionRead].next;
  return production;
}

ProductionNode* firstProductionNode() { return productionFirst < 0 ? nullptr : productions.items + productionFirst; }

ProductionNode* nextProductionNode(const ProductionNode* node) {
  return node->next < 0 ? nullptr : productions.items + node->next;
}

void releaseParseRecords() {
  productionHead = productionTail = productionRead = productionFirst = -1;
  productionCount = 0;
  productions.releaseIfLarge();
  // A kept array is cleared, so that it holds no text of the file alive.
  if (!tokens.releaseIfLarge() && tokenCount > 0) {
    std::memset(static_cast<void*>(tokens.items), 0, sizeof(TokenRecord) * static_cast<std::size_t>(tokenCount));
  }
  tokenCount = 0;
}

void setReductionCounter(int* counts) { reductionCounts = counts; }

}  // namespace quirma::parser
