/*
 * Builds the LALR(1) automaton of a Grammar and decides each state's form. Builder::build runs its
 * steps in a fixed order, and each step reads what the earlier ones stored in the Automaton: FIRST
 * and nullable sets by fixed point, LR(0) states built as a queue keyed by their sorted kernels,
 * per-production suffix tables, lookahead propagation to a fixed point, and then reductions,
 * conflicts and state kinds. A state's successorItem links each item to its advanced copy in the
 * successor, and lookaheads flow along those links. The returned Automaton points at the grammar,
 * so the grammar must outlive it.
 */
#include "parser/generator/automaton.h"

#include <algorithm>
#include <map>

namespace quirma::parser::gen {

int TokenBits::count() const {
  int n = 0;
  // Sums the set bits of the four words, so a set holding codes 0, 1 and 33 counts 3.
  for (std::uint32_t word : w) n += __builtin_popcount(word);
  return n;
}

// Orders sets lexicographically by word, from w[0] upwards, comparing each word as an unsigned
// number; equal sets compare false both ways, which gives a strict ordering for sorting or map
// keys.
bool TokenBits::operator<(const TokenBits& o) const {
  for (int i = 0; i < 4; ++i) {
    if (w[i] != o.w[i]) return w[i] < o.w[i];
  }
  return false;
}

int State::shiftCount(const Grammar& g) const {
  int n = 0;
  // Each symbol has at most one transition, so this counts shifted terminals; every other
  // transition is a goto on a nonterminal.
  for (const Transition& t : transitions) n += g.isTerminal(t.symbol) ? 1 : 0;
  return n;
}

int State::gotoCount(const Grammar& g) const {
  return static_cast<int>(transitions.size()) - shiftCount(g);
}

int State::successor(int symbol) const {
  // Linear search over the transitions.
  for (const Transition& t : transitions) {
    if (t.symbol == symbol) return t.target;
  }
  return -1;
}

TokenBits Automaton::firstOfSymbol(int symbol) const {
  if (grammar->isTerminal(symbol)) {
    TokenBits bits;
    bits.add(symbol);
    return bits;
  }
  // While computeFirstSets is still iterating, this returns the partial set found so far.
  return first[grammar->nonterminalOf(symbol)];
}

bool Automaton::nullableSymbol(int symbol) const {
  // Terminals are never nullable.
  return !grammar->isTerminal(symbol) &&
         nullable[grammar->nonterminalOf(symbol)];
}

TokenBits Automaton::firstOfSuffix(int production, int pos) const {
  const std::vector<int>& rhs = grammar->productions[production].rhs;
  TokenBits bits;
  // The result is the union of FIRST sets up to and including the first symbol that cannot be
  // empty; pos == rhs.size() gives the empty set.
  for (std::size_t i = pos; i < rhs.size(); ++i) {
    bits.merge(firstOfSymbol(rhs[i]));
    if (!nullableSymbol(rhs[i])) break;
  }
  return bits;
}

bool Automaton::nullableSuffix(int production, int pos) const {
  const std::vector<int>& rhs = grammar->productions[production].rhs;
  // An empty suffix (pos at the end) counts as nullable.
  for (std::size_t i = pos; i < rhs.size(); ++i) {
    if (!nullableSymbol(rhs[i])) return false;
  }
  return true;
}

std::string itemText(const Grammar& g, const Item& item) {
  const Production& p = g.productions[item.production];
  std::string text = g.nonterminalNames[p.lhs] + " ->";
  // The loop runs one step past the last symbol so that a dot at the end is printed: A -> b c with
  // dot 2 gives "A -> b c . (n)".
  for (std::size_t i = 0; i <= p.rhs.size(); ++i) {
    if (static_cast<int>(i) == item.dot) text += " .";
    if (i < p.rhs.size()) text += " " + g.symbolName(p.rhs[i]);
  }
  return text + " (" + std::to_string(p.number) + ")";
}

namespace {

class Builder {
 public:
  explicit Builder(const Grammar& g) : g_(g) { a_.grammar = &g; }

  // Each step reads results of the ones before it, so the order cannot change; a_ is moved out, so
  // a Builder serves a single build.
  Automaton build() {
    computeFirstSets();
    buildStates();
    computeSuffixes();
    computeLookaheads();
    collectReductions();
    findConflicts();
    classifyStates();
    return std::move(a_);
  }

 private:
  int symbolAfterDot(const Item& item) const {
    const std::vector<int>& rhs = g_.productions[item.production].rhs;
    // -1 marks a complete item.
    return item.dot < static_cast<int>(rhs.size()) ? rhs[item.dot] : -1;
  }

  void computeFirstSets() {
    // Index 0 is the start nonterminal S', hence the extra entry.
    int n = g_.nonterminalCount() + 1;
    a_.first.assign(n, TokenBits{});
    a_.nullable.assign(n, false);
    for (bool changed = true; changed;) {
      changed = false;
      for (const Production& p : g_.productions) {
        TokenBits bits;
        bool allNullable = true;
        for (int symbol : p.rhs) {
          bits.merge(a_.firstOfSymbol(symbol));
          if (!a_.nullableSymbol(symbol)) {
            allNullable = false;
            break;
          }
        }
        // The merge comes before || so that it always runs; written the other way round,
        // short-circuiting would skip merges once changed is true.
        changed = a_.first[p.lhs].merge(bits) || changed;
        if (allNullable && !a_.nullable[p.lhs]) {
          a_.nullable[p.lhs] = true;
          changed = true;
        }
      }
    }
  }

  // Appends the closure items to a state's kernel, breadth-first.
  void close(State& state) const {
    std::vector<bool> expanded(g_.nonterminalCount() + 1, false);
    // Indexes by position rather than by iterator, because push_back inside the loop grows the
    // vector; appended closure items are visited in turn, which yields breadth-first order.
    for (std::size_t i = 0; i < state.items.size(); ++i) {
      int symbol = symbolAfterDot(state.items[i]);
      if (symbol < 0 || g_.isTerminal(symbol)) continue;
      int nonterminal = g_.nonterminalOf(symbol);
      // Each nonterminal is expanded once, so the productions of one nonterminal sit next to each
      // other, which closeLookaheads relies on.
      if (expanded[nonterminal]) continue;
      expanded[nonterminal] = true;
      for (int production : g_.productionsOf[nonterminal]) {
        state.items.push_back(Item{production, 0});
      }
    }
  }

  static std::vector<long> kernelKey(const std::vector<Item>& kernel) {
    std::vector<long> key;
    for (const Item& item : kernel) {
      // Packs production and dot into one number, for example production 3 with dot 2 gives 3074;
      // sorting makes the key independent of kernel order, so the same kernel reached in any order
      // maps to one state.
      key.push_back(static_cast<long>(item.production) * 1024 + item.dot);
    }
    std::sort(key.begin(), key.end());
    return key;
  }

  void buildStates() {
    State start;
    start.items.push_back(Item{0, 0});
    start.kernelSize = 1;
    a_.states.push_back(start);
    known_[kernelKey(start.items)] = 0;
    // A queue by index: findOrAdd appends new states while this runs, and indexes stay valid when
    // the vector reallocates, whereas references would not.
    for (std::size_t s = 0; s < a_.states.size(); ++s) {
      close(a_.states[s]);
      buildSuccessors(static_cast<int>(s));
    }
  }

  void buildSuccessors(int s) {
    // Kernels in the order of their symbols' first occurrence.
    std::vector<int> symbols;
    std::vector<std::vector<Item>> kernels;
    std::vector<std::vector<int>> sources;
    // Copied on purpose, because findOrAdd pushes into a_.states and can move the storage a
    // reference would point into.
    const std::vector<Item> items = a_.states[s].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      int symbol = symbolAfterDot(items[i]);
      if (symbol < 0) continue;
      auto at = std::find(symbols.begin(), symbols.end(), symbol);
      std::size_t k = static_cast<std::size_t>(at - symbols.begin());
      if (at == symbols.end()) {
        symbols.push_back(symbol);
        kernels.emplace_back();
        sources.emplace_back();
      }
      // For items [A -> . x B, C -> . x] and symbol x, the kernel becomes [A -> x . B, C -> x .],
      // and sources holds [0, 1].
      kernels[k].push_back(Item{items[i].production, items[i].dot + 1});
      sources[k].push_back(static_cast<int>(i));
    }
    std::vector<int> successorItem(items.size(), -1);
    std::vector<Transition> transitions;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
      int target = findOrAdd(kernels[k]);
      transitions.push_back(Transition{symbols[k], target});
      // Taken after findOrAdd, so it refers to the state's storage as it is after any growth in
      // that call.
      const std::vector<Item>& own = a_.states[target].items;
      // An existing state keeps the kernel order it was first built with, which may differ from
      // this predecessor's order.
      if (!(own[0] == kernels[k][0])) ++a_.reorderedTransitions;
      for (std::size_t j = 0; j < kernels[k].size(); ++j) {
        // The search covers only the target's kernel, because a target that was already processed
        // also holds closure items.
        int at = static_cast<int>(
            std::find(own.begin(), own.begin() + a_.states[target].kernelSize,
                      kernels[k][j]) -
            own.begin());
        successorItem[sources[k][j]] = at;
      }
    }
    a_.states[s].transitions = transitions;
    a_.states[s].successorItem = successorItem;
  }

  int findOrAdd(const std::vector<Item>& kernel) {
    std::vector<long> key = kernelKey(kernel);
    auto found = known_.find(key);
    if (found != known_.end()) return found->second;
    // A new state holds only its kernel; buildStates adds the closure when the queue reaches it.
    State state;
    state.items = kernel;
    state.kernelSize = static_cast<int>(kernel.size());
    int index = static_cast<int>(a_.states.size());
    a_.states.push_back(state);
    known_[key] = index;
    return index;
  }

  // FIRST and emptiness of every production suffix, computed once.
  void computeSuffixes() {
    // The tables are indexed by production number, which equals the production's position because
    // productions are stored in number order starting at 0.
    for (const Production& p : g_.productions) {
      std::vector<TokenBits> firsts;
      std::vector<bool> empties;
      // Positions run up to rhs.size() inclusive, because closeLookaheads reads dot + 1, which can
      // reach the end.
      for (std::size_t pos = 0; pos <= p.rhs.size(); ++pos) {
        firsts.push_back(a_.firstOfSuffix(p.number, static_cast<int>(pos)));
        empties.push_back(a_.nullableSuffix(p.number, static_cast<int>(pos)));
      }
      suffixFirst_.push_back(firsts);
      suffixNullable_.push_back(empties);
    }
  }

  // Lookaheads of the closure items of one state from its kernel
  // lookaheads. The closure items of one nonterminal are consecutive and
  // share their lookaheads.
  void closeLookaheads(State& state) {
    std::vector<int> begin(g_.nonterminalCount() + 1, -1);
    std::vector<int> end(g_.nonterminalCount() + 1, -1);
    // Records, for each nonterminal, the half-open range of its closure items; a nonterminal with
    // no closure items keeps -1 to -1, and the inner loop then does nothing.
    for (std::size_t j = state.kernelSize; j < state.items.size(); ++j) {
      int lhs = g_.productions[state.items[j].production].lhs;
      if (begin[lhs] < 0) begin[lhs] = static_cast<int>(j);
      end[lhs] = static_cast<int>(j) + 1;
    }
    // Repeats within the state because closure items feed lookaheads to other closure items, for
    // example B -> . C in turn feeds C.
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < state.items.size(); ++i) {
        const Item& item = state.items[i];
        int symbol = symbolAfterDot(item);
        if (symbol < 0 || g_.isTerminal(symbol)) continue;
        // For A -> α . B β, B receives FIRST(β), plus A's own lookahead when β can be empty.
        TokenBits bits = suffixFirst_[item.production][item.dot + 1];
        if (suffixNullable_[item.production][item.dot + 1]) {
          bits.merge(state.lookahead[i]);
        }
        int nonterminal = g_.nonterminalOf(symbol);
        for (int j = begin[nonterminal]; j < end[nonterminal]; ++j) {
          grew = state.lookahead[j].merge(bits) || grew;
        }
      }
    }
  }

  void computeLookaheads() {
    for (State& state : a_.states) {
      state.lookahead.assign(state.items.size(), TokenBits{});
    }
    // Only the start item is seeded; every other lookahead comes from propagation.
    a_.states[0].lookahead[0].add(1);  // the end-of-file symbol
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t s = 0; s < a_.states.size(); ++s) {
        State& state = a_.states[s];
        closeLookaheads(state);
        for (std::size_t i = 0; i < state.items.size(); ++i) {
          int symbol = symbolAfterDot(state.items[i]);
          if (symbol < 0) continue;
          // A successor always exists here, since buildSuccessors made a transition for each
          // symbol after a dot.
          State& target = a_.states[state.successor(symbol)];
          // Copies each item's lookahead to its advanced item in the successor; the outer loop
          // repeats over all states until no set grows.
          changed = target.lookahead[state.successorItem[i]].merge(
                        state.lookahead[i]) ||
                    changed;
        }
      }
    }
  }

  void collectReductions() {
    for (State& state : a_.states) {
      for (std::size_t i = 0; i < state.items.size(); ++i) {
        if (symbolAfterDot(state.items[i]) >= 0) continue;
        // The lookahead is copied, so it must already be final, which holds because
        // computeLookaheads has run.
        state.reductions.push_back(
            Reduction{state.items[i].production, state.lookahead[i]});
      }
    }
  }

  void findConflicts() {
    for (std::size_t s = 0; s < a_.states.size(); ++s) {
      const State& state = a_.states[s];
      TokenBits taken;
      for (const Transition& t : state.transitions) {
        if (g_.isTerminal(t.symbol)) taken.add(t.symbol);
      }
      for (const Reduction& r : state.reductions) {
        // Only codes below terminalCount are examined.
        for (int code = 0; code < g_.terminalCount(); ++code) {
          if (!r.lookahead.has(code)) continue;
          if (taken.has(code)) {
            a_.conflicts.push_back(Conflict{
                static_cast<int>(s), code,
                "conflict on " + g_.terminalNames[code] + " in state " +
                    std::to_string(s) + " reducing by " +
                    std::to_string(r.production)});
          }
        }
        // Merging after the check means a reduction also conflicts with the lookaheads of earlier
        // reductions, and the conflict is recorded against the later one.
        taken.merge(r.lookahead);
      }
    }
  }

  void classifyStates() {
    for (State& state : a_.states) classify(state);
  }

  void classify(State& state) {
    int shifts = state.shiftCount(g_);
    int gotos = state.gotoCount(g_);
    int reductions = static_cast<int>(state.reductions.size());
    for (const Transition& t : state.transitions) {
      if (g_.isTerminal(t.symbol)) state.acceptable.add(t.symbol);
    }
    for (const Reduction& r : state.reductions) {
      state.acceptable.merge(r.lookahead);
    }
    // One reduction and no transitions gives Reduce; exactly one shift and no reductions gives
    // Match or MatchToken depending on gotos; anything else, such as two shifts or a shift plus a
    // reduction, becomes Recover.
    if (shifts == 0 && gotos == 0 && reductions == 1) {
      state.kind = StateKind::Reduce;
    } else if (shifts == 1 && reductions == 0) {
      state.kind = gotos == 0 ? StateKind::Match : StateKind::MatchToken;
    } else {
      state.kind = StateKind::Recover;
      chooseDefault(state);
    }
  }

  // The default action of a state that begins with recoverToSet: the first
  // reduction by a non-empty production among its kernel items; else, when
  // the symbol after the dot of its first item can be empty, the first
  // reduction by an empty production; else an error branch announcing that
  // symbol.
  void chooseDefault(State& state) const {
    for (int i = 0; i < state.kernelSize; ++i) {
      const Item& item = state.items[i];
      if (symbolAfterDot(item) >= 0) continue;
      // Empty productions are passed over here and are only considered by the second search.
      if (g_.productions[item.production].rhs.empty()) continue;
      state.defaultKind = DefaultKind::Reduce;
      state.defaultProduction = item.production;
      return;
    }
    int x = symbolAfterDot(state.items[0]);
    if (a_.nullableSymbol(x)) {
      // This search covers closure items as well as kernel items; an item of an empty production
      // is always complete.
      for (const Item& item : state.items) {
        if (!g_.productions[item.production].rhs.empty()) continue;
        state.defaultKind = DefaultKind::Reduce;
        state.defaultProduction = item.production;
        return;
      }
    }
    state.announced = x;
    state.defaultKind = g_.isTerminal(x) ? DefaultKind::AnnounceToken
                                         : DefaultKind::AnnounceNonterminal;
  }

  // A reference: the grammar must outlive the Builder.
  const Grammar& g_;
  Automaton a_;
  // Maps a sorted kernel key to its state index.
  std::map<std::vector<long>, int> known_;
  std::vector<std::vector<TokenBits>> suffixFirst_;
  std::vector<std::vector<bool>> suffixNullable_;
};

}  // namespace

Automaton buildAutomaton(const Grammar& grammar) {
  return Builder(grammar).build();
}

}  // namespace quirma::parser::gen
