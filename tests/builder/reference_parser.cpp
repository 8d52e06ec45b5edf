// A plain table-driven LALR(1) parser over the generator's automaton, standing
// in for the parser engine in these tests until the engine is merged. It
// leaves the same two records: every shifted token, then the symbol after the
// unit; the productions of nonterminals with several alternatives in
// pre-order. It does not repair: the first syntax error sets the syntax-error
// flag, reports "unexpected symbol" and ends the parse.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/parse_records.h"
#include "parser/generator/automaton.h"
#include "parser/generator/grammar.h"
#include "scanner/scanner.h"

namespace quirma::parser {

namespace {

struct Level {
  gen::Grammar grammar;
  gen::Automaton automaton;
};

const Level& levelOf(int number) {
  static std::map<int, std::unique_ptr<Level>> cache;
  std::unique_ptr<Level>& slot = cache[number];
  if (slot) return *slot;
  static const char* const kFiles[] = {"noassert", "noenum", "default"};
  slot = std::make_unique<Level>();
  std::string error;
  std::string path = std::string(QUIRMA_GRAMMAR_DIR) + "/" + kFiles[number] + ".grammar";
  if (!gen::readGrammar(path, number, slot->grammar, error)) std::abort();
  slot->automaton = gen::buildAutomaton(slot->grammar);
  return *slot;
}

TokenRecord* tokenHead = nullptr;
TokenRecord** tokenTail = &tokenHead;
std::vector<int> recordedProductions;
std::size_t productionRead = 0;

void recordCurrentToken() {
  auto* record = base::make<TokenRecord>(nullptr, scanner::tokenStartOffset(), scanner::tokenValue,
                                         scanner::tokenLength);
  *tokenTail = record;
  tokenTail = &record->next;
}

int currentSymbol(int level) { return scanner::levelState[level].currentSymbol; }

void reportError(int level) {
  if (scanner::syntaxErrorFlag == 0) scanner::reportUnexpectedSymbol(level);
  scanner::syntaxErrorFlag = 1;
}

}  // namespace

void parseJavaSource(int level) {
  const Level& l = levelOf(level);
  const gen::Grammar& g = l.grammar;
  tokenHead = nullptr;
  tokenTail = &tokenHead;
  recordedProductions.clear();
  productionRead = 0;

  // The parse tree, to list the recorded productions in pre-order.
  struct TreeNode {
    int production;
    std::vector<int> children;
  };
  std::vector<TreeNode> nodes;
  std::vector<int> states{0};
  std::vector<int> subtrees;  // per stacked symbol: tree node or -1 (token)

  scanner::nextSymbolOfLevel(level);
  for (;;) {
    const gen::State& state = l.automaton.states[states.back()];
    int token = currentSymbol(level);
    int reduction = -1;
    for (const gen::Reduction& r : state.reductions) {
      if (r.lookahead.has(token)) reduction = r.production;
    }
    if (reduction < 0) {
      int target = state.successor(token);
      if (target < 0) {
        reportError(level);
        return;
      }
      recordCurrentToken();
      states.push_back(target);
      subtrees.push_back(-1);
      scanner::nextSymbolOfLevel(level);
      continue;
    }
    const gen::Production& p = g.productions[reduction];
    TreeNode node{reduction, {}};
    std::size_t n = p.rhs.size();
    for (std::size_t i = subtrees.size() - n; i < subtrees.size(); ++i) {
      if (subtrees[i] >= 0) node.children.push_back(subtrees[i]);
    }
    states.resize(states.size() - n);
    subtrees.resize(subtrees.size() - n);
    nodes.push_back(node);
    if (reduction == 0) break;
    states.push_back(l.automaton.states[states.back()].successor(g.nonterminalSymbol(p.lhs)));
    subtrees.push_back(static_cast<int>(nodes.size()) - 1);
  }
  recordCurrentToken();
  // Pre-order over the tree from the start production's node.
  std::vector<int> walk{static_cast<int>(nodes.size()) - 1};
  while (!walk.empty()) {
    const TreeNode& node = nodes[walk.back()];
    walk.pop_back();
    if (g.isRecorded(g.productions[node.production].lhs)) {
      recordedProductions.push_back(node.production);
    }
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) walk.push_back(*c);
  }
}

void expectEndOfInput(int level) {
  if (scanner::syntaxErrorFlag == 0 && currentSymbol(level) != 1) reportError(level);
}

TokenRecord* firstTokenRecord() { return tokenHead; }

int nextProduction() {
  if (productionRead >= recordedProductions.size()) return -1;
  return recordedProductions[productionRead++];
}

}  // namespace quirma::parser
