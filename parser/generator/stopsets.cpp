/*
 * Computes, for each state of a parser automaton, the token sets used as stop sets. A MatchToken
 * state gets a match set, and each transition gets one set per state along its chain. The sets
 * come from FIRST sets and from per-state continuation sets that the Rule helper builds. Text
 * overrides are applied afterwards. Each override names states by their kernel items, transitions
 * by symbol, and tokens by name or by the groups below, and it replaces the computed sets.
 */
#include "parser/generator/stopsets.h"

#include <algorithm>
#include <sstream>

namespace quirma::parser::gen {

namespace {

// A named token group; `tokens` is a space-separated list whose words are terminal names or names
// of other groups.
struct TokenGroup {
  const char* name;
  const char* tokens;
};

// Groups may nest, as D uses MODIFIERS and BLOCKSTATEMENT uses STATEMENT; readTokens expands them
// recursively.
const TokenGroup kGroups[] = {
    {"MODIFIERS",
     "private protected public strictfp volatile transient synchronized "
     "native final abstract static"},
    {"PRIMITIVES", "boolean byte short int long char float double"},
    {"LITERALS",
     "DecimalIntegersym HexIntegersym OctalIntegersym FloatingPointsym "
     "Charactersym Stringsym"},
    {"D", "class interface enum MODIFIERS"},
    {"EXPRESSION",
     "new this void super PRIMITIVES null true false ! ~ - + -- ++ Opsym "
     "Identifiersym LITERALS"},
    {"STATEMENT",
     "{ Snsym if while do for try switch synchronized return break continue "
     "throw assert new this super void PRIMITIVES true false null LITERALS "
     "Opsym ++ -- Identifiersym"},
    {"BLOCKSTATEMENT", "STATEMENT final class enum MODIFIERS @"},
    {"MEMBERVALUE", "LITERALS true false null PRIMITIVES Identifiersym @ {"},
    {"FOLLOWERS",
     "instanceof || && | ^ != == >= <= << % / - + * & >>> >> > < ? : ++ -- "
     "} Cbsym Casym Cpsym Snsym"},
    {"COMPOUND", "*= /= %= += -= <<= >>= >>>= &= ^= |="},
};

// A token that a higher level has (`enum`, `assert`).
bool isHigherLevelToken(const std::string& name) {
  for (const ScannerSymbol& symbol : scannerSymbols(2)) {
    if (name == symbol.name) return true;
  }
  return false;
}

bool readTokens(const Grammar& g, const std::string& text, TokenBits& tokens,
                std::string& error) {
  std::istringstream in(text);
  std::string name;
  // Each whitespace-separated word is a group name, a terminal, or a level-2 scanner symbol; the
  // first error stops the whole read.
  while (in >> name) {
    const TokenGroup* group = nullptr;
    for (const TokenGroup& candidate : kGroups) {
      if (name == candidate.name) group = &candidate;
    }
    if (group != nullptr) {
      if (!readTokens(g, group->tokens, tokens, error)) return false;
      continue;
    }
    int code = g.terminalCode(name);
    if (code >= 0) {
      tokens.add(code);
    } else if (!isHigherLevelToken(name)) {
      error = "no token '" + name + "'";
      return false;
    }
  }
  return true;
}

class Rule {
 public:
  Rule(const Automaton& a, int s)
      : a_(a), g_(*a.grammar), state_(a.states[s]) {
    // Continuations are computed once here, because matchSet and callSet both read them.
    computeContinuations();
  }

  // Constants for the matchToken of a state that begins with it.
  TokenBits matchSet() const {
    // The last terminal transition wins; items whose next symbol is that token are skipped below,
    // since the token itself is already in the set.
    int token = -1;
    for (const Transition& t : state_.transitions) {
      if (g_.isTerminal(t.symbol)) token = t.symbol;
    }
    TokenBits bits;
    bits.add(token);
    for (const Item& item : state_.items) {
      const std::vector<int>& rhs = g_.productions[item.production].rhs;
      if (item.dot < static_cast<int>(rhs.size()) && rhs[item.dot] == token) {
        continue;
      }
      // This merges FIRST of every remaining symbol, not only up to the first non-nullable one.
      for (std::size_t i = item.dot; i < rhs.size(); ++i) {
        bits.merge(a_.firstOfSymbol(rhs[i]));
      }
    }
    return bits;
  }

  // Constants for the call that continues the items with `symbol` next.
  TokenBits callSet(int symbol) const {
    TokenBits bits;
    // Only closure items, those at index kernelSize and above, are considered; a kernel item never
    // contributes a call set.
    for (int i = state_.kernelSize; i < static_cast<int>(state_.items.size());
         ++i) {
      const Item& item = state_.items[i];
      const std::vector<int>& rhs = g_.productions[item.production].rhs;
      if (rhs.empty() || rhs[0] != symbol) continue;
      // Example: a closure item A -> X y with symbol X adds continuation_[A], the tokens that may
      // follow A inside this state.
      bits.merge(continuation_[g_.productions[item.production].lhs]);
    }
    return bits;
  }

 private:
  // Fixed point: for each item with a nonterminal N after the dot, continuation_[N] gains FIRST of
  // the rest of the item. For closure items whose rest is nullable, it also gains the continuation
  // of the item's left side. This repeats until no set grows.
  void computeContinuations() {
    continuation_.assign(g_.nonterminalCount() + 1, TokenBits{});
    for (bool grew = true; grew;) {
      grew = false;
      for (int i = 0; i < static_cast<int>(state_.items.size()); ++i) {
        const Item& item = state_.items[i];
        const std::vector<int>& rhs = g_.productions[item.production].rhs;
        if (item.dot >= static_cast<int>(rhs.size())) continue;
        int symbol = rhs[item.dot];
        if (g_.isTerminal(symbol)) continue;
        TokenBits bits;
        for (std::size_t k = item.dot + 1; k < rhs.size(); ++k) {
          bits.merge(a_.firstOfSymbol(rhs[k]));
        }
        bool closure = i >= state_.kernelSize;
        if (closure && a_.nullableSuffix(item.production, item.dot + 1)) {
          bits.merge(continuation_[g_.productions[item.production].lhs]);
        }
        // merge reports whether the set grew; `|| grew` keeps a later non-growing merge from
        // clearing the flag.
        grew = continuation_[g_.nonterminalOf(symbol)].merge(bits) || grew;
      }
    }
  }

  const Automaton& a_;
  const Grammar& g_;
  const State& state_;
  std::vector<TokenBits> continuation_;
};

}  // namespace

bool readTokenList(const Grammar& grammar, const std::string& text,
                   TokenBits& tokens, std::string& error) {
  // The output is cleared first, so tokens from an earlier call do not leak into this one.
  tokens = TokenBits{};
  return readTokens(grammar, text, tokens, error);
}

// Follows the transition on `symbol` and then each single-transition Match state after it.
// Example: s -x-> M1 -> M2 -> T gives [M1, M2, T]. The chain stops at the first non-Match state or
// at a negative target.
std::vector<int> transitionChain(const Automaton& a, int state, int symbol) {
  std::vector<int> chain;
  int target = a.states[state].successor(symbol);
  while (target >= 0) {
    chain.push_back(target);
    const State& t = a.states[target];
    if (t.kind != StateKind::Match) break;
    target = t.transitions[0].target;
  }
  return chain;
}

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// The item that "Left -> a _ b" names, or {-1, 0} when the grammar has no
// such production.
Item resolveItem(const Grammar& g, const std::string& text) {
  // Example: "A -> b _ c" gives lhs A, rhs [b, c] and dot 1; if "_" appears twice, the last one
  // sets the dot.
  std::istringstream in(text);
  std::string lhs, arrow, word;
  in >> lhs >> arrow;
  std::vector<std::string> rhs;
  int dot = -1;
  while (in >> word) {
    if (word == "_") {
      dot = static_cast<int>(rhs.size());
    } else {
      rhs.push_back(word);
    }
  }
  // The first nonterminal name maps directly to number 0 instead of going through
  // nonterminalNumber.
  int n = lhs == g.nonterminalNames[0] ? 0 : g.nonterminalNumber(lhs);
  if (n < 0 || arrow != "->" || dot < 0) return Item{-1, 0};
  // A production matches only when its right side has the same length and the same symbol names,
  // in order.
  for (int p : g.productionsOf[n]) {
    const std::vector<int>& symbols = g.productions[p].rhs;
    if (symbols.size() != rhs.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < rhs.size() && same; ++i) {
      same = g.symbolName(symbols[i]) == rhs[i];
    }
    if (same) return Item{p, dot};
  }
  return Item{-1, 0};
}

// The state whose kernel the text names, or -1 when the text names only
// productions this level lacks (`skip`) or no state has the kernel.
int findKernel(const Automaton& a, const std::string& text, bool& skip,
               std::string& error) {
  const Grammar& g = *a.grammar;
  std::vector<std::pair<int, int>> kernel;
  // Items are separated by ';'. Items that do not resolve are errors only at level 2; other levels
  // drop them.
  for (const std::string& item : split(text, ';')) {
    Item found = resolveItem(g, item);
    if (found.production >= 0) {
      kernel.emplace_back(found.production, found.dot);
    } else if (g.level == 2) {
      error = "no such item:" + item;
      return -1;
    }
  }
  skip = kernel.empty();
  if (skip) return -1;
  // Both lists are sorted before comparing, so the item order in the text does not matter;
  // duplicate items still count.
  std::sort(kernel.begin(), kernel.end());
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    const State& state = a.states[s];
    std::vector<std::pair<int, int>> own;
    for (int i = 0; i < state.kernelSize; ++i) {
      own.emplace_back(state.items[i].production, state.items[i].dot);
    }
    std::sort(own.begin(), own.end());
    if (own == kernel) return static_cast<int>(s);
  }
  error = "no state has the kernel " + text;
  return -1;
}

// Sets the constants of one step of state s; an error text, or empty.
std::string setStep(const Automaton& a, int s, const std::string& via,
                    int step, const TokenBits& tokens, StopSets& sets) {
  const Grammar& g = *a.grammar;
  const State& state = a.states[s];
  // "match" sets the state's match set rather than a transition step.
  if (via == "match") {
    if (state.kind != StateKind::MatchToken) return "the state has no matchToken";
    sets.matchSet[s] = tokens;
    return "";
  }
  int symbol = g.terminalCode(via);
  // A terminal name takes priority; a nonterminal name is converted to its grammar symbol.
  if (symbol < 0 && g.nonterminalNumber(via) >= 0) {
    symbol = g.nonterminalSymbol(g.nonterminalNumber(via));
  }
  if (symbol < 0 && via != "*") {
    // An unknown symbol is an error only at level 2; at other levels the empty result is returned.
    return g.level == 2 ? "no symbol " + via : "";
  }
  bool every = via == "*";
  for (std::size_t t = 0; t < state.transitions.size(); ++t) {
    if (!every && state.transitions[t].symbol != symbol) continue;
    std::vector<StepSet>& steps = sets.steps[s][t];
    for (std::size_t at = 0; at < steps.size(); ++at) {
      // A step is chosen when `step` is kEveryStep, equals its index, or is kLastStep and this is
      // the final step of the chain.
      bool chosen = step == kEveryStep || static_cast<int>(at) == step ||
                    (step == kLastStep && at + 1 == steps.size());
      if (chosen) steps[at].added = tokens;
    }
    // A named symbol handles only its first matching transition, while "*" goes on to every
    // transition.
    if (every) continue;
    if (step >= static_cast<int>(steps.size())) return "no such step on " + via;
    return "";
  }
  if (every) return "";
  return "the state has no transition on " + via;
}

// Applies one override; returns the number of steps set, and error texts in
// `errors`.
int applyOverride(const Automaton& a, const StopSetOverride& o,
                  StopSets& sets) {
  TokenBits tokens;
  std::string error;
  // A bad token list drops the whole override and records that error once.
  if (!readTokenList(*a.grammar, o.tokens, tokens, error)) {
    sets.overrideErrors.push_back(error);
    return 0;
  }
  int applied = 0;
  // Kernel lines are separated by newlines. A line whose items all fail to resolve at a non-2
  // level is skipped without an error.
  for (const std::string& kernel : split(o.kernel, '\n')) {
    bool skip = false;
    int s = findKernel(a, kernel, skip, error);
    if (skip) continue;
    if (s < 0) {
      sets.overrideErrors.push_back(error);
      continue;
    }
    std::istringstream in(o.via);
    std::string via;
    // Each word of `via` is applied on its own; each successful word counts once toward the
    // returned total.
    while (in >> via) {
      error = setStep(a, s, via, o.step, tokens, sets);
      if (!error.empty()) {
        sets.overrideErrors.push_back(kernel + ": " + error);
      } else {
        ++applied;
      }
    }
  }
  return applied;
}

}  // namespace

StopSets computeStopSets(const Automaton& a) {
  return computeStopSets(a, stopSetOverrides());
}

StopSets computeStopSets(const Automaton& a,
                         const std::vector<StopSetOverride>& overrides) {
  StopSets sets;
  int count = static_cast<int>(a.states.size());
  // Both vectors are indexed by state. sets.steps[s] is filled in transition order, so setStep can
  // index it with the transition index.
  sets.matchSet.assign(count, TokenBits{});
  sets.steps.assign(count, {});
  for (int s = 0; s < count; ++s) {
    const State& state = a.states[s];
    // Reduce and Match states keep an empty match set and no step lists.
    if (state.kind == StateKind::Reduce || state.kind == StateKind::Match) {
      continue;
    }
    Rule rule(a, s);
    if (state.kind == StateKind::MatchToken) sets.matchSet[s] = rule.matchSet();
    for (const Transition& t : state.transitions) {
      std::vector<StepSet> steps;
      for (int target : transitionChain(a, s, t.symbol)) {
        const State& entered = a.states[target];
        StepSet step{target, TokenBits{}};
        // Entering a Match state expects exactly its one transition symbol; entering a Reduce
        // state adds nothing; any other state gets the call set of the transition symbol.
        if (entered.kind == StateKind::Match) {
          step.added.add(entered.transitions[0].symbol);
        } else if (entered.kind != StateKind::Reduce) {
          step.added = rule.callSet(t.symbol);
        }
        steps.push_back(step);
      }
      sets.steps[s].push_back(steps);
    }
  }
  for (const StopSetOverride& o : overrides) {
    // `levels` is a bitmask by grammar level; for example, level 2 needs bit value 4.
    if ((o.levels & (1 << a.grammar->level)) == 0) continue;
    sets.overridesApplied += applyOverride(a, o, sets);
  }
  return sets;
}

}  // namespace quirma::parser::gen
