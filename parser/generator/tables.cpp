#include "parser/generator/tables.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quirma::parser::gen {

namespace {

class Flattener {
 public:
  Flattener(const Automaton& a, const StopSets& stopSets, FlatTables& t)
      : a_(a), g_(*a.grammar), stopSets_(stopSets), t_(t) {}

  bool run(std::string& error) {
    t_ = FlatTables{};
    t_.level = g_.level;
    t_.tokenCount = g_.terminalCount();
    t_.nonterminalCount = g_.nonterminalCount();
    t_.tokenNames = g_.terminalNames;
    t_.nonterminalNames = g_.nonterminalNames;
    t_.matchFlag = matchFlags(g_);
    setIndex(TokenBits{});
    addProductions();
    addEdges();
    for (int s = 0; s < static_cast<int>(a_.states.size()); ++s) addState(s);
    addResync();
    return checkSizes(error);
  }

 private:
  int setIndex(const TokenBits& bits) {
    auto found = setIndex_.find(bits);
    if (found != setIndex_.end()) return found->second;
    int index = static_cast<int>(t_.sets.size());
    t_.sets.push_back(bits);
    setIndex_[bits] = index;
    return index;
  }

  void addProductions() {
    for (const Production& p : g_.productions) {
      t_.productions.push_back(ProductionTable{
          static_cast<std::int16_t>(p.lhs),
          static_cast<std::uint8_t>(p.rhs.size()),
          static_cast<std::uint8_t>(g_.isRecorded(p.lhs) ? 1 : 0)});
    }
  }

  // Appends the edges of one transition chain; returns the first.
  int addChain(const std::vector<int>& chain,
               const std::vector<TokenBits>& added) {
    int first = static_cast<int>(t_.edges.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const State& target = a_.states[chain[i]];
      int count = static_cast<int>(i);
      if (target.kind == StateKind::Match) count = 0;
      if (target.kind == StateKind::Reduce) {
        int length = static_cast<int>(
            g_.productions[target.reductions[0].production].rhs.size());
        count = length - static_cast<int>(i) - 1;
      }
      t_.edges.push_back(Edge{static_cast<std::int16_t>(chain[i]),
                              static_cast<std::int16_t>(setIndex(added[i])),
                              static_cast<std::int16_t>(count)});
    }
    return first;
  }

  void addEdges() {
    firstEdge_.assign(a_.states.size(), {});
    for (int s = 0; s < static_cast<int>(a_.states.size()); ++s) {
      const State& state = a_.states[s];
      if (state.kind == StateKind::Reduce || state.kind == StateKind::Match) {
        continue;
      }
      for (std::size_t i = 0; i < state.transitions.size(); ++i) {
        std::vector<int> chain;
        std::vector<TokenBits> added;
        for (const StepSet& step : stopSets_.steps[s][i]) {
          chain.push_back(step.state);
          added.push_back(step.added);
        }
        firstEdge_[s].push_back(addChain(chain, added));
      }
    }
  }

  int edgeOf(int s, int symbol) const {
    const State& state = a_.states[s];
    for (std::size_t i = 0; i < state.transitions.size(); ++i) {
      if (state.transitions[i].symbol == symbol) return firstEdge_[s][i];
    }
    return -1;
  }

  void addState(int s) {
    const State& state = a_.states[s];
    StateTable row{};
    row.kind = static_cast<std::uint8_t>(state.kind);
    row.defaultAction = kNoDefault;
    row.token = -1;
    row.production = -1;
    row.announced = -1;
    row.set = 0;
    row.actionRow = -1;
    row.tokenEdge = -1;
    row.firstGoto = static_cast<std::uint16_t>(t_.gotos.size());
    row.gotoCount = 0;
    switch (state.kind) {
      case StateKind::Reduce:
        row.production =
            static_cast<std::int16_t>(state.reductions[0].production);
        break;
      case StateKind::Match:
        row.token = static_cast<std::int16_t>(state.transitions[0].symbol);
        break;
      case StateKind::MatchToken:
        addMatchToken(s, row);
        break;
      case StateKind::Recover:
        addRecover(s, row);
        break;
    }
    if (state.kind == StateKind::MatchToken ||
        state.kind == StateKind::Recover) {
      addGotos(s, row);
    }
    t_.states.push_back(row);
  }

  void addMatchToken(int s, StateTable& row) {
    const State& state = a_.states[s];
    for (const Transition& t : state.transitions) {
      if (!g_.isTerminal(t.symbol)) continue;
      row.token = static_cast<std::int16_t>(t.symbol);
      row.tokenEdge = static_cast<std::int16_t>(edgeOf(s, t.symbol));
    }
    row.set = static_cast<std::int16_t>(setIndex(stopSets_.matchSet[s]));
  }

  void addRecover(int s, StateTable& row) {
    const State& state = a_.states[s];
    row.set = static_cast<std::int16_t>(setIndex(state.acceptable));
    row.actionRow = static_cast<std::int16_t>(actionRows_++);
    for (int token = 0; token < g_.terminalCount(); ++token) {
      t_.actions.push_back(static_cast<std::int16_t>(action(s, token)));
    }
    switch (state.defaultKind) {
      case DefaultKind::Reduce:
        row.defaultAction = kDefaultReduce;
        row.production = static_cast<std::int16_t>(state.defaultProduction);
        break;
      case DefaultKind::AnnounceToken:
        row.defaultAction = kAnnounceToken;
        row.announced = static_cast<std::int16_t>(state.announced);
        break;
      case DefaultKind::AnnounceNonterminal:
        row.defaultAction = kAnnounceNonterminal;
        row.announced =
            static_cast<std::int16_t>(g_.nonterminalOf(state.announced));
        break;
      case DefaultKind::None:
        break;
    }
  }

  int action(int s, int token) const {
    int edge = edgeOf(s, token);
    if (edge >= 0) return edge + 1;
    for (const Reduction& r : a_.states[s].reductions) {
      if (r.lookahead.has(token)) return -r.production;
    }
    return 0;
  }

  void addGotos(int s, StateTable& row) {
    std::vector<GotoEntry> gotos;
    for (const Transition& t : a_.states[s].transitions) {
      if (g_.isTerminal(t.symbol)) continue;
      gotos.push_back(
          GotoEntry{static_cast<std::int16_t>(g_.nonterminalOf(t.symbol)),
                    static_cast<std::int16_t>(edgeOf(s, t.symbol))});
    }
    std::sort(gotos.begin(), gotos.end(),
              [](const GotoEntry& x, const GotoEntry& y) {
                return x.nonterminal < y.nonterminal;
              });
    row.gotoCount = static_cast<std::uint16_t>(gotos.size());
    t_.gotos.insert(t_.gotos.end(), gotos.begin(), gotos.end());
  }

  void addResync() {
    t_.resync.assign(g_.terminalCount(), -1);
    for (int token : resyncTokens(a_)) {
      int target = -1;
      for (const State& state : a_.states) {
        target = state.successor(token);
        if (target >= 0) break;
      }
      std::vector<int> chain;
      while (target >= 0) {
        chain.push_back(target);
        if (a_.states[target].kind != StateKind::Match) break;
        target = a_.states[target].transitions[0].target;
      }
      std::vector<TokenBits> none(chain.size());
      t_.resync[token] = static_cast<std::int16_t>(addChain(chain, none));
    }
  }

  bool checkSizes(std::string& error) const {
    const long limit = std::numeric_limits<std::int16_t>::max();
    long largest = std::max({static_cast<long>(t_.edges.size()),
                             static_cast<long>(a_.states.size()),
                             static_cast<long>(t_.sets.size()),
                             static_cast<long>(t_.gotos.size()),
                             static_cast<long>(g_.productions.size())});
    if (largest <= limit && actionRows_ <= limit) return true;
    error = "the tables outgrow their 16-bit encoding";
    return false;
  }

  const Automaton& a_;
  const Grammar& g_;
  const StopSets& stopSets_;
  FlatTables& t_;
  std::map<TokenBits, int> setIndex_;
  std::vector<std::vector<int>> firstEdge_;
  int actionRows_ = 0;
};

// Writes a C string literal.
void writeQuoted(std::ostream& out, const std::string& text) {
  out << '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << '"';
}

template <typename T, typename Write>
void writeArray(std::ostream& out, const char* type, const char* name,
                const std::vector<T>& values, int perLine, Write write) {
  out << "const " << type << " " << name << "[] = {";
  if (values.empty()) out << "\n    {},";  // no array has size zero
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % perLine == 0 ? "\n    " : " ");
    write(values[i]);
    out << ",";
  }
  out << "\n};\n\n";
}

}  // namespace

std::vector<int> resyncTokens(const Automaton& a) {
  const Grammar& g = *a.grammar;
  std::vector<int> tokens;
  for (int token = 0; token < g.terminalCount(); ++token) {
    int target = -1;
    bool unique = true;
    for (const State& state : a.states) {
      int next = state.successor(token);
      if (next < 0) continue;
      if (target >= 0 && next != target) unique = false;
      target = next;
    }
    if (target < 0 || !unique) continue;
    if (a.states[target].kind == StateKind::Reduce) continue;
    tokens.push_back(token);
  }
  return tokens;
}

std::vector<std::uint8_t> matchFlags(const Grammar& g) {
  std::vector<std::uint8_t> flags(g.terminalCount(), 0);
  for (const Production& p : g.productions) {
    for (const ActionField& field : p.action.fields) {
      if (field.value.empty() || field.value[0] != '$') continue;
      int symbol = p.rhs[std::stoi(field.value.substr(1)) - 1];
      if (g.isTerminal(symbol)) flags[symbol] = 1;
    }
  }
  return flags;
}

bool flattenTables(const Automaton& automaton, const StopSets& stopSets,
                   FlatTables& tables, std::string& error) {
  return Flattener(automaton, stopSets, tables).run(error);
}

void writeTablesSource(const FlatTables& t, const std::string& variable,
                       const std::string& source, std::ostream& out) {
  out << "// Generated by quirma_parser_generator from " << source
      << "; do not edit.\n"
      << "// The encoding of these tables is documented in parser/parser.h.\n"
      << "#include \"parser/parser.h\"\n\n"
      << "namespace quirma::parser {\n\nnamespace {\n\n";
  writeArray(out, "StateTable", "kStates", t.states, 1,
             [&](const StateTable& s) {
               out << "{" << int(s.kind) << ", " << int(s.defaultAction)
                   << ", " << s.token << ", " << s.production << ", "
                   << s.announced << ", " << s.set << ", " << s.actionRow
                   << ", " << s.tokenEdge << ", " << s.firstGoto << ", "
                   << s.gotoCount << "}";
             });
  writeArray(out, "Edge", "kEdges", t.edges, 4, [&](const Edge& e) {
    out << "{" << e.target << ", " << e.set << ", " << e.count << "}";
  });
  writeArray(out, "std::int16_t", "kActions", t.actions, t.tokenCount,
             [&](std::int16_t a) { out << a; });
  writeArray(out, "GotoEntry", "kGotos", t.gotos, 6, [&](const GotoEntry& g) {
    out << "{" << g.nonterminal << ", " << g.edge << "}";
  });
  writeArray(out, "ProductionTable", "kProductions", t.productions, 6,
             [&](const ProductionTable& p) {
               out << "{" << p.lhs << ", " << int(p.length) << ", "
                   << int(p.recorded) << "}";
             });
  writeArray(out, "TokenSet", "kSets", t.sets, 1, [&](const TokenBits& b) {
    out << "{{0x" << std::hex << b.w[0] << "u, 0x" << b.w[1] << "u, 0x"
        << b.w[2] << "u, 0x" << b.w[3] << "u}}" << std::dec;
  });
  writeArray(out, "std::int16_t", "kResync", t.resync, 16,
             [&](std::int16_t r) { out << r; });
  writeArray(out, "std::uint8_t", "kMatchFlag", t.matchFlag, 16,
             [&](std::uint8_t f) { out << int(f); });
  writeArray(out, "char* const", "kTokenNames", t.tokenNames, 1,
             [&](const std::string& n) { writeQuoted(out, n); });
  writeArray(out, "char* const", "kNonterminalNames", t.nonterminalNames, 1,
             [&](const std::string& n) { writeQuoted(out, n); });
  out << "}  // namespace\n\n"
      << "extern const LevelTables " << variable << ";\n"
      << "const LevelTables " << variable << " = {\n"
      << "    " << t.level << ", " << t.tokenCount << ", "
      << t.nonterminalCount << ", " << t.productions.size() << ", "
      << t.states.size() << ", " << t.edges.size() << ", " << t.sets.size()
      << ",\n"
      << "    kStates, kEdges, kActions, kGotos, kProductions, kSets,\n"
      << "    kResync, kMatchFlag, kTokenNames, kNonterminalNames,\n"
      << "};\n\n"
      << "}  // namespace quirma::parser\n";
}

}  // namespace quirma::parser::gen
