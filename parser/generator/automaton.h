// The LALR(1) automaton of a grammar, built so that the order of items is
// the one the parser's error behaviour depends on.
//
// Construction: a state's items are its kernel items followed by its closure
// items; the closure is added breadth-first (each nonterminal expanded once,
// its productions in ascending number); successors are taken in the order in
// which their symbols first occur in the state's item list, and a successor's
// kernel keeps the order in which it was first built. States are built in a
// queue, the start state first. Lookaheads are standard LALR(1).
//
// From the automaton follow the form of every state procedure (reduce state,
// match state, state that begins with matchToken, state that begins with
// recoverToSet), its default action and the symbol it announces when a token
// has no action (see classifyStates).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parser/generator/grammar.h"

namespace quirma::parser::gen {

// A set of terminal codes (at most 128), four 32-bit words like the
// parser's TokenSet.
struct TokenBits {
  std::uint32_t w[4] = {0, 0, 0, 0};

  bool has(int code) const { return (w[code >> 5] >> (code & 31)) & 1u; }
  void add(int code) { w[code >> 5] |= 1u << (code & 31); }
  // Adds `other`; true when something was new.
  bool merge(const TokenBits& other) {
    bool grew = false;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t next = w[i] | other.w[i];
      grew = grew || next != w[i];
      w[i] = next;
    }
    return grew;
  }
  bool intersects(const TokenBits& other) const {
    for (int i = 0; i < 4; ++i) {
      if ((w[i] & other.w[i]) != 0) return true;
    }
    return false;
  }
  bool empty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  int count() const;
  bool operator==(const TokenBits& o) const {
    return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] && w[3] == o.w[3];
  }
  bool operator<(const TokenBits& o) const;
};

struct Item {
  int production;
  int dot;
  bool operator==(const Item& o) const {
    return production == o.production && dot == o.dot;
  }
};

struct Transition {
  int symbol;
  int target;
};

// Form of a state (see the parser header for what each means at run time).
enum class StateKind {
  Reduce,      // one reduction, nothing else: made by the state entering it
  Match,       // one shift of one token and no goto: matched inline
  MatchToken,  // one shift of one token and gotos: begins with matchToken
  Recover,     // anything else: begins with recoverToSet
};

enum class DefaultKind {
  None,                 // not a Recover state
  Reduce,               // default reduction
  AnnounceToken,        // error branch announcing a token
  AnnounceNonterminal,  // error branch announcing a nonterminal
};

struct Reduction {
  int production;
  TokenBits lookahead;
};

struct State {
  std::vector<Item> items;  // kernel items first, then closure items
  int kernelSize = 0;
  std::vector<Transition> transitions;  // in order of first occurrence
  std::vector<int> successorItem;       // per item: index of the advanced
                                        // item in the successor, or -1
  std::vector<TokenBits> lookahead;     // per item
  std::vector<Reduction> reductions;    // complete items, in item order

  // Derived by classifyStates.
  StateKind kind = StateKind::Recover;
  TokenBits acceptable;  // shifted tokens and reduction lookaheads
  DefaultKind defaultKind = DefaultKind::None;
  int defaultProduction = -1;  // DefaultKind::Reduce
  int announced = -1;          // the announced symbol (a grammar symbol)

  int shiftCount(const Grammar& g) const;
  int gotoCount(const Grammar& g) const;
  // The successor on a symbol, or -1.
  int successor(int symbol) const;
};

struct Conflict {
  int state;
  int token;
  std::string text;
};

struct Automaton {
  const Grammar* grammar = nullptr;
  std::vector<State> states;
  // Transitions whose predecessor built the successor's kernel beginning
  // with another item than the successor's own first kernel item.
  int reorderedTransitions = 0;
  std::vector<Conflict> conflicts;

  // FIRST sets and the empty-deriving nonterminals, by nonterminal number.
  std::vector<TokenBits> first;
  std::vector<bool> nullable;

  // FIRST of the symbols rhs[pos..] of a production, and whether they can
  // all derive the empty string.
  TokenBits firstOfSuffix(int production, int pos) const;
  bool nullableSuffix(int production, int pos) const;
  TokenBits firstOfSymbol(int symbol) const;
  bool nullableSymbol(int symbol) const;
};

// Builds the automaton with lookaheads, conflicts and state forms.
Automaton buildAutomaton(const Grammar& grammar);

// Writes an item as "Left -> a b . c (n)".
std::string itemText(const Grammar& grammar, const Item& item);

}  // namespace quirma::parser::gen
