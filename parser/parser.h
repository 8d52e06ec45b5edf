// parser: the LALR(1) parsers of the three Java language levels.
//
// The parser of a level does not build a tree: it reads one compilation unit
// from the scanner and leaves two records for the tree builders, the
// accepted tokens in input order and the numbers of the productions chosen
// for nonterminals with several productions, in pre-order of the parse tree.
// It reports syntax errors, repairs them and goes on.
//
// Every level's parser is one engine running over that level's tables. The
// tables are made at build time by the parser generator (parser/generator/)
// from the level's grammar file (parser/grammar/*.grammar) and are pure data:
// the types below, one `LevelTables` aggregate per level.
//
// ---------------------------------------------------------------------------
// The parsing method the tables encode
//
// The automaton is the LALR(1) automaton of the grammar augmented with the
// start production 0, S' -> CompilationUnit. Each state has one of four
// forms (`StateKind`):
//
// - kReduceState: one reduction and nothing else. It has no frame: whoever
//   enters it makes its reduction at once.
// - kMatchState: one shift of one token and no goto. It has no frame:
//   whoever enters it accepts its token with matchToken and goes on into
//   its successor.
// - kMatchTokenState: one shift of one token and gotos. Its frame begins
//   with matchToken of that token.
// - kRecoverState: everything else. Its frame begins with the entry check
//   recoverToSet(received set | own acceptable tokens).
//
// The engine keeps an explicit stack of frames, one per active state of the
// last two forms; a frame holds its state, the stop set it received and, in
// its goto loop, the production list it has set aside. The shared parse
// state is the recognised symbol, the pending production (-1 for a
// nonterminal with one production), the pop count and the finished flag.
//
// Entering state T along edge e (after a shift, a matchToken or a goto in
// frame P, whose received set is F):
//   - T a match state: matchToken(T.token, F | sets[e.set] | {T.token},
//     matchFlag[T.token]), then continue the chain with edge e+1;
//   - T a reduce state: reduce by T.production with pop count e.count;
//   - otherwise push a frame for T with the set F | sets[e.set]. When it
//     returns, subtract e.count (the match states passed on the way) from
//     the pop count, then make P's return test.
//
// Reduction by p with pop count c: recognised symbol := productions[p].lhs;
// pending production := p if productions[p].recorded else -1; empty the
// current production list; pop count := c. Production 0 is the accept: it
// also sets the finished flag (its lhs is 0, "no symbol"). Return test of a
// frame: if the pop count is above 0 or the parse is finished, decrease the
// pop count by one and leave the frame; otherwise run its goto loop.
//
// Goto loop of frame P, once per recognised symbol X: record the pending
// production if it is 0 or more; set the current production list aside;
// take the goto edge of X (`gotos` of P's state) as under "entering"; then
// put the set-aside list in front of the list the step left (constant time,
// by linking the set-aside tail to the current head); then the return test.
//
// A frame of a kRecoverState state, on entry: recoverToSet(F |
// sets[state.set]); then by the current token t, actions[row * tokenCount + t]:
//   - a > 0: shift along edge a - 1: recordToken, nextSymbol, enter;
//   - a < 0: reduce by -a with pop count productions[-a].length;
//   - 0: the default action of the state:
//       kDefaultReduce: reduce by state.production, pop count its length;
//       kAnnounceNonterminal / kAnnounceToken: the error branch. Write the
//       message at the current token (a nonterminal's name and one blank,
//       or a token's name and two blanks, then "expected "); outside
//       recovery mode set the syntax-error flag; then go on as if the
//       announced symbol had been read here: for a token, along its shift
//       edge without recordToken and nextSymbol; for a nonterminal, as after
//       a reduction to it (pending production -1, current list emptied, pop
//       count 0), which runs the goto loop. In the start state the goto on
//       CompilationUnit is the accept, so its error branch ends the parse.
// A frame of a kMatchTokenState state, on entry: matchToken(state.token,
// F | sets[state.set] | {state.token}, matchFlag[state.token]), then enter
// along state.tokenEdge. (The generated sets of a matchToken hold its token
// already, except on resynchronisation edges, which add nothing.)
//
// Recording: recordToken at every shift and in every matchToken, so tokens
// are in input order; a production is recorded when a goto loop takes up
// its symbol, so the production list comes out in pre-order. Nothing is
// recorded in recovery mode.
//
// Resynchronisation: when recoverToSet skips token t and resync[t] is an
// edge, the phrase after t is parsed in recovery mode by entering that edge
// with the recovery's own set (the edge adds no constants); what the phrase
// leaves in the shared parse state is not used.
//
// The parse starts in state 0 with the stop set {endoffile} (code 1), after
// the first nextSymbol; it ends when state 0's frame returns.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>

#include "base/base.h"

namespace quirma::parser {

// A set of token codes of one level: code c is in the set when bit
// (c mod 32) of word w[c div 32] is set. Codes never exceed 127.
struct TokenSet {
  std::uint32_t w[4];
};

inline bool tokenSetHas(const TokenSet& set, int code) {
  return (set.w[code >> 5] >> (code & 31)) & 1u;
}

inline TokenSet joinTokenSets(const TokenSet& a, const TokenSet& b) {
  return TokenSet{{a.w[0] | b.w[0], a.w[1] | b.w[1], a.w[2] | b.w[2],
                   a.w[3] | b.w[3]}};
}

enum StateKind : std::uint8_t {
  kReduceState,
  kMatchState,
  kMatchTokenState,
  kRecoverState,
};

enum DefaultAction : std::uint8_t {
  kNoDefault,           // not a kRecoverState state
  kDefaultReduce,       // reduce by StateTable::production
  kAnnounceToken,       // error branch announcing the token `announced`
  kAnnounceNonterminal, // error branch announcing the nonterminal `announced`
};

struct StateTable {
  std::uint8_t kind;           // StateKind
  std::uint8_t defaultAction;  // DefaultAction
  std::int16_t token;       // match and matchToken states: the token; else -1
  std::int16_t production;  // reduce state: its production; kDefaultReduce:
                            // the default production; else -1
  std::int16_t announced;   // error branch: token code or nonterminal; else -1
  std::int16_t set;         // recover state: its acceptable tokens;
                            // matchToken state: the constants of its
                            // matchToken; else 0 (index into `sets`)
  std::int16_t actionRow;   // recover state: its row of `actions`; else -1
  std::int16_t tokenEdge;   // matchToken state: the edge taken after its
                            // token; else -1
  std::uint16_t firstGoto;  // gotos[firstGoto .. firstGoto + gotoCount),
  std::uint16_t gotoCount;  // sorted by nonterminal
};

// One step into a state. Edges of one transition are consecutive: while the
// target is a match state the transition continues with the next edge.
struct Edge {
  std::int16_t target;  // the state entered
  std::int16_t set;     // constants added to the received set for the call
                        // or the matchToken (index into `sets`)
  std::int16_t count;   // reduce state: the pop count of its reduction;
                        // match state: 0; any other: the match states passed
                        // before it, subtracted from the pop count when it
                        // returns
};

struct GotoEntry {
  std::int16_t nonterminal;
  std::int16_t edge;  // first edge of the transition
};

struct ProductionTable {
  std::int16_t lhs;        // nonterminal, 0 for the start production
  std::uint8_t length;     // right-side symbols
  std::uint8_t recorded;   // 1 when lhs has several productions
};

struct LevelTables {
  int level;             // 0 (no assert, no enum), 1 (no enum), 2
  int tokenCount;        // token codes 0 .. tokenCount-1
  int nonterminalCount;  // nonterminals 1 .. nonterminalCount
  int productionCount;   // productions 0 .. productionCount-1
  int stateCount;        // states 0 .. stateCount-1, 0 the start state
  int edgeCount;
  int setCount;
  const StateTable* states;
  const Edge* edges;
  // One row of tokenCount entries per recover state: 0 no action, a > 0
  // shift along edge a - 1, a < 0 reduce by production -a.
  const std::int16_t* actions;
  const GotoEntry* gotos;
  const ProductionTable* productions;
  const TokenSet* sets;          // sets[0] is empty
  const std::int16_t* resync;    // by token: first edge of the phrase, or -1
  const std::uint8_t* matchFlag; // by token: the flag of matchToken
  const char* const* tokenNames;        // by token code
  const char* const* nonterminalNames;  // by nonterminal, [0] = "S'"
};

// The tables of a language level (0, 1 or 2), or null when the build has no
// grammar for it.
const LevelTables* levelTables(int level);

// The goto edge of a state on a nonterminal, or -1.
int gotoEdge(const LevelTables& tables, int state, int nonterminal);

// ---------------------------------------------------------------------------
// The parse and its records

// One accepted token, in input order. `start` is the 1-based offset of its
// first character (the scanner's currentOffset - tokenLength + 1). `value` is
// the scanner's token value at the moment it was recorded: the token text
// for identifiers, literals and the end-of-unit marker (exactly `length`
// bytes, NUL bytes included, with a terminator behind them); for a separator
// a text whose first byte is the separator's character; null or meaningless
// for keywords and operators. `length` is the scanner's token length.
//
// Repairs in the records: a token that matchToken reports missing is
// recorded as the token that stands in its place (that token's start, value
// and length), and that token is recorded again when it is accepted. With
// the flag-0 tokens (keywords, operators, `{`, `}`) such a repair leaves the
// syntax-error flag clear, so the builders run over it. A token or
// nonterminal announced by an error branch is not recorded at all, and
// nothing is recorded in recovery mode; both set the syntax-error flag.
//
// The records of a parse are one array in input order (collector memory: the
// values are texts of the collector); the next record is the one behind.
struct TokenRecord {
  int start;
  int length;
  base::String value;
};

// One recorded production: the production chosen for a nonterminal with
// several productions, in pre-order of the parse tree. The nodes are linked
// by index (-1: the last) in one array of pointer-free collector memory,
// which a collection neither marks nor scans; the parse splices lists
// together by index.
struct ProductionNode {
  int production;
  int next;
};

// Parses one compilation unit at `level` (0, 1 or 2) from the scanner, which
// the caller has reset after startInput: resets the records, reads the first
// symbol, runs the level's parser, records the symbol after the compilation
// unit (normally the end-of-file symbol) as the last token record and sets
// both read positions to the heads of the records. Syntax errors are
// reported on the message stream and repaired; the flags of the scanner
// module (syntaxErrorFlag, noErrorMessageFlag) tell whether the parse failed.
void parseJavaSource(int level);

// After the parse: makes sure the current symbol is the end of the input
// (recoverToSet with the set holding only the end-of-file code).
void expectEndOfInput(int level);

// The replay side. The records belong to the last parse, whatever its level
// (one parse runs at a time); a new parse discards them.
// The head of the token records, and the record behind `record` (null after
// the last).
TokenRecord* firstTokenRecord();
TokenRecord* nextTokenRecord(const TokenRecord* record);
// The production at the production read position; moves the position on.
// Only as many calls as productions were recorded.
int nextProduction();
// The head of the production records (for tests and tools; the read
// position is not moved).
ProductionNode* firstProductionNode();
ProductionNode* nextProductionNode(const ProductionNode* node);

// Forgets the records of the last parse once they are replayed; large record
// arrays are given back. The next parse does the same first.
void releaseParseRecords();

// For coverage tests and tools: while `counts` is set, every reduction the
// parser makes by production p adds one to counts[p] (the array has the
// level's productionCount entries). Null, the default, counts nothing.
void setReductionCounter(int* counts);

}  // namespace quirma::parser
