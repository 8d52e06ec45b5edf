#include "parser/generator/stopsets.h"

namespace quirma::parser::gen {

namespace {

class Rule {
 public:
  Rule(const Automaton& a, int s)
      : a_(a), g_(*a.grammar), state_(a.states[s]) {
    computeContinuations();
  }

  // Constants for the matchToken of a state that begins with it.
  TokenBits matchSet() const {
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
      for (std::size_t i = item.dot; i < rhs.size(); ++i) {
        bits.merge(a_.firstOfSymbol(rhs[i]));
      }
    }
    return bits;
  }

  // Constants for the call that continues the items with `symbol` next.
  TokenBits callSet(int symbol) const {
    TokenBits bits;
    for (int i = state_.kernelSize; i < static_cast<int>(state_.items.size());
         ++i) {
      const Item& item = state_.items[i];
      const std::vector<int>& rhs = g_.productions[item.production].rhs;
      if (rhs.empty() || rhs[0] != symbol) continue;
      bits.merge(continuation_[g_.productions[item.production].lhs]);
    }
    return bits;
  }

 private:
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

StopSets computeStopSets(const Automaton& a) {
  StopSets sets;
  int count = static_cast<int>(a.states.size());
  sets.matchSet.assign(count, TokenBits{});
  sets.steps.assign(count, {});
  for (int s = 0; s < count; ++s) {
    const State& state = a.states[s];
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
  return sets;
}

}  // namespace quirma::parser::gen
