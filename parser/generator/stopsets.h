// The stop sets of the parser states: which tokens each state adds to the
// stop set it received before it checks its entry, before each matchToken
// and before each call of a further state.
//
// Every set a state hands on is the set it received plus constant tokens;
// this module computes those constants. They follow from the grammar by the
// rules below, except where the override table (keyed by a state's kernel
// items, so that an entry can hold at every language level, or name the
// levels it holds at) gives other constants.
//
// - Entry check of a state that begins with recoverToSet: its acceptable
//   tokens (the tokens it shifts and the lookaheads of its reductions).
// - matchToken of a state that begins with it: the matched token and the
//   first tokens of every symbol still to be read in the state's items,
//   where the item that reads the matched token contributes only that token.
// - Inline match of a match state: its token.
// - Call of a state (after a shift, a goto, or inline matches): the tokens
//   with which the enclosing phrases of the calling state can continue after
//   the callee's phrase: for every closure item A -> . X ... of the caller
//   that the call continues, the continuation of A in the caller, where the
//   continuation of a nonterminal A is, over the caller's items
//   B -> g . A d, the first tokens of every symbol of d and, when d can be
//   empty and the item is a closure item, the continuation of B. Kernel
//   items contribute nothing: their continuation is in the received set.
#pragma once

#include <string>
#include <vector>

#include "parser/generator/automaton.h"

namespace quirma::parser::gen {

// The constants of one step of a transition: the inline match of a match
// state, or the call of the state that the transition finally enters (a
// reduce state needs none).
struct StepSet {
  int state;        // the state matched or called
  TokenBits added;  // constants added to the received set
};

struct StopSets {
  // By state: the constants of the state's own matchToken (MatchToken
  // states only).
  std::vector<TokenBits> matchSet;
  // By state and transition (in the order of State::transitions): one step
  // for every match state passed and one for the state finally entered.
  std::vector<std::vector<std::vector<StepSet>>> steps;
  // Overrides that do not fit the grammar (it changed under the table).
  std::vector<std::string> overrideErrors;
  int overridesApplied = 0;
};

// The `levels` of an override entry.
constexpr int kAtLevel0 = 1 << 0;
constexpr int kAtLevel1 = 1 << 1;
constexpr int kAtLevel2 = 1 << 2;
constexpr int kAtEveryLevel = kAtLevel0 | kAtLevel1 | kAtLevel2;

// One entry of the override table: the constants of one step of one state.
struct StopSetOverride {
  // The state's kernel items, separated by ";", each written "Left -> a _ b"
  // with "_" marking the position. Items of productions that a lower level
  // lacks are left out there; the other items must then be that level's
  // whole kernel. Several states that take the same sets are separated by
  // line ends.
  const char* kernel;
  // "match" (the state's own matchToken), the symbols of transitions
  // separated by blanks, or "*" for every transition of the state.
  const char* via;
  int step;            // the step of the transition: 0 the first, kLastStep
                       // or kEveryStep
  const char* tokens;  // the constants, as readTokenList reads them
  // The language levels the entry holds at, one bit per level (bit 0 for
  // level 0): the levels' parsers agree on most sets, not on all.
  int levels = kAtEveryLevel;
};

constexpr int kLastStep = -1;
constexpr int kEveryStep = -2;

// The override table: where the rules above give other sets than those with
// which the recovery reproduces the known syntax messages of each level.
const std::vector<StopSetOverride>& stopSetOverrides();

StopSets computeStopSets(const Automaton& automaton);
StopSets computeStopSets(const Automaton& automaton,
                         const std::vector<StopSetOverride>& overrides);

// Reads a blank-separated list of token names (message names of the
// grammar's level) and group names into `tokens`. Groups: MODIFIERS (the
// eleven modifier keywords), PRIMITIVES (the eight primitive type keywords),
// LITERALS (the six literal symbols), D (class, interface, enum and the
// modifiers), EXPRESSION (the tokens that can begin an expression),
// STATEMENT (a statement), BLOCKSTATEMENT (a block statement), MEMBERVALUE
// (an annotation's member value), FOLLOWERS (the tokens after a complete
// name or primary used as a value) and COMPOUND (the compound assignment
// operators). A token that only a higher level has (`enum` at level 1) is
// left out; any other unknown name is an error.
bool readTokenList(const Grammar& grammar, const std::string& text,
                   TokenBits& tokens, std::string& error);

// The chain of states that a transition from `state` on `symbol` enters:
// every match state passed, then the state finally entered.
std::vector<int> transitionChain(const Automaton& automaton, int state,
                                 int symbol);

}  // namespace quirma::parser::gen
