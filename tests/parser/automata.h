// Test helpers: the automata of the grammar files in the source tree, built
// once per test binary, and lookups of states by their kernel items.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parser/generator/automaton.h"
#include "parser/generator/grammar.h"
#include "parser/generator/stopsets.h"

namespace quirma::parser::gen::testing {

struct Level {
  Grammar grammar;
  Automaton automaton;
};

inline const char* grammarFile(int level) {
  static const char* const kFiles[] = {"noassert", "noenum", "default"};
  return kFiles[level];
}

// The grammar and automaton of a level, or null when the source tree has no
// grammar for it.
inline const Level* level(int number) {
  static std::map<int, std::unique_ptr<Level>> cache;
  auto found = cache.find(number);
  if (found != cache.end()) return found->second.get();
  std::string path =
      std::string(QUIRMA_GRAMMAR_DIR) + "/" + grammarFile(number) + ".grammar";
  auto loaded = std::make_unique<Level>();
  std::string error;
  if (!readGrammar(path, number, loaded->grammar, error)) {
    cache[number] = nullptr;
    return nullptr;
  }
  loaded->automaton = buildAutomaton(loaded->grammar);
  return (cache[number] = std::move(loaded)).get();
}

// The grammar of a lower level made from the default grammar by leaving out
// the productions that use the keywords the level lacks (`enum` below level
// 2, `assert` below level 1) and then every production whose left side is
// left without productions or can no longer be reached. The result stands in
// for the lower levels' own grammar files in tests of the generator.
inline std::string derivedGrammarText(int level) {
  std::vector<std::string> dropped;
  if (level < 2) dropped.push_back("enum");
  if (level < 1) dropped.push_back("assert");
  std::ifstream in(std::string(QUIRMA_GRAMMAR_DIR) + "/default.grammar");
  struct Line {
    std::string lhs;
    std::vector<std::string> rhs;
    std::string action;
  };
  std::vector<Line> lines;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string number, word;
    Line line;
    if (!(words >> number) || number[0] == '#') continue;
    words >> line.lhs >> word;  // "->"
    while (words >> word && word != "=>") line.rhs.push_back(word);
    std::getline(words, line.action);
    bool keep = true;
    for (const std::string& symbol : line.rhs) {
      for (const std::string& d : dropped) keep = keep && symbol != d;
    }
    if (keep) lines.push_back(line);
  }
  std::set<std::string> terminals;
  for (const ScannerSymbol& symbol : scannerSymbols(2)) {
    terminals.insert(symbol.name);
  }
  for (bool changed = true; changed;) {
    changed = false;
    std::set<std::string> defined, reachable = {"CompilationUnit"};
    for (const Line& l : lines) defined.insert(l.lhs);
    for (bool grew = true; grew;) {
      grew = false;
      for (const Line& l : lines) {
        if (reachable.count(l.lhs) == 0) continue;
        for (const std::string& symbol : l.rhs) {
          grew = reachable.insert(symbol).second || grew;
        }
      }
    }
    std::vector<Line> kept;
    for (const Line& l : lines) {
      bool keep = reachable.count(l.lhs) != 0;
      for (const std::string& symbol : l.rhs) {
        keep = keep && (terminals.count(symbol) != 0 ||
                        defined.count(symbol) != 0);
      }
      if (keep) kept.push_back(l);
    }
    changed = kept.size() != lines.size();
    lines = kept;
  }
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    result += std::to_string(i + 1) + " " + lines[i].lhs + " ->";
    for (const std::string& symbol : lines[i].rhs) result += " " + symbol;
    result += " =>" + lines[i].action + "\n";
  }
  return result;
}

inline const Level& derivedLevel(int number) {
  static std::map<int, std::unique_ptr<Level>> cache;
  auto found = cache.find(number);
  if (found != cache.end()) return *found->second;
  auto made = std::make_unique<Level>();
  std::string error;
  EXPECT_TRUE(parseGrammar(derivedGrammarText(number), "derived", number,
                           made->grammar, error))
      << error;
  made->automaton = buildAutomaton(made->grammar);
  return *(cache[number] = std::move(made));
}

// The default level, which must exist.
inline const Level& defaultLevel() {
  const Level* found = level(2);
  if (found == nullptr) {
    ADD_FAILURE() << "parser/grammar/default.grammar does not load";
    std::abort();
  }
  return *found;
}

// Kernel items as (production, dot) pairs, in any order.
using Kernel = std::vector<std::pair<int, int>>;

// The state with exactly this kernel, or -1.
inline int findState(const Automaton& a, Kernel kernel) {
  std::sort(kernel.begin(), kernel.end());
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    const State& state = a.states[s];
    Kernel own;
    for (int i = 0; i < state.kernelSize; ++i) {
      own.emplace_back(state.items[i].production, state.items[i].dot);
    }
    std::sort(own.begin(), own.end());
    if (own == kernel) return static_cast<int>(s);
  }
  return -1;
}

inline std::string kernelText(const Grammar& g, const State& state) {
  std::string text;
  for (int i = 0; i < state.kernelSize; ++i) {
    text += (i > 0 ? "; " : "") + itemText(g, state.items[i]);
  }
  return text;
}

// Token codes from names ("Identifiersym", "{", ...).
inline TokenBits tokens(const Grammar& g, const std::vector<std::string>& names) {
  TokenBits bits;
  for (const std::string& name : names) {
    int code = g.terminalCode(name);
    EXPECT_GE(code, 0) << "no token " << name;
    if (code >= 0) bits.add(code);
  }
  return bits;
}

inline std::string tokenList(const Grammar& g, const TokenBits& bits) {
  std::string text;
  for (int code = 0; code < g.terminalCount(); ++code) {
    if (bits.has(code)) text += (text.empty() ? "" : " ") + g.terminalNames[code];
  }
  return "{" + text + "}";
}

// The constants that the generator gives the set a row of the stop-set
// tables names: "entry" (the state's entry check), "match" (its own
// matchToken) or the symbol of a transition with the step taken (-1: the
// last). False, with a failure, when the row names no set.
inline bool actualSet(const Automaton& a, const StopSets& sets,
                      const Kernel& kernel, const std::string& via, int step,
                      TokenBits& actual) {
  const Grammar& g = *a.grammar;
  int s = findState(a, kernel);
  if (s < 0) {
    ADD_FAILURE() << "no state with this kernel";
    return false;
  }
  const State& state = a.states[s];
  if (via == "entry") {
    actual = state.acceptable;
    return true;
  }
  if (via == "match") {
    if (state.kind != StateKind::MatchToken) {
      ADD_FAILURE() << "the state has no matchToken";
      return false;
    }
    actual = sets.matchSet[s];
    return true;
  }
  int symbol = g.terminalCode(via);
  if (symbol < 0) symbol = g.nonterminalSymbol(g.nonterminalNumber(via));
  for (std::size_t t = 0; t < state.transitions.size(); ++t) {
    if (state.transitions[t].symbol != symbol) continue;
    const std::vector<StepSet>& steps = sets.steps[s][t];
    int at = step < 0 ? static_cast<int>(steps.size()) - 1 : step;
    if (at >= static_cast<int>(steps.size())) {
      ADD_FAILURE() << "no step " << step << " on " << via;
      return false;
    }
    actual = steps[at].added;
    return true;
  }
  ADD_FAILURE() << "no transition on " << via;
  return false;
}

// One row of a stop-set table: a state by its kernel items, the set the row
// names (see actualSet) and the tokens the generator must give it.
struct SetCase {
  const char* what;
  Kernel kernel;    // the state's kernel items (the level's production numbers)
  const char* via;  // "entry", "match", or the symbol of a transition
  int step;         // the step of the transition (-1: the last)
  const char* tokens;
};

inline void checkSetCase(const Automaton& a, const StopSets& sets,
                         const SetCase& c) {
  SCOPED_TRACE(c.what);
  const Grammar& g = *a.grammar;
  TokenBits expected, actual;
  std::string error;
  ASSERT_TRUE(readTokenList(g, c.tokens, expected, error)) << error;
  if (actualSet(a, sets, c.kernel, c.via, c.step, actual)) {
    EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
  }
}

}  // namespace quirma::parser::gen::testing
