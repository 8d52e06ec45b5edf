// The parser tables of one level as flat arrays, in the encoding that
// parser/parser.h documents, and their output as a C++ source file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "parser/generator/automaton.h"
#include "parser/generator/stopsets.h"
#include "parser/parser.h"

namespace quirma::parser::gen {

struct FlatTables {
  int level = 2;
  int tokenCount = 0;
  int nonterminalCount = 0;
  std::vector<StateTable> states;
  std::vector<Edge> edges;
  std::vector<std::int16_t> actions;
  std::vector<GotoEntry> gotos;
  std::vector<ProductionTable> productions;
  std::vector<TokenBits> sets;
  std::vector<std::int16_t> resync;
  std::vector<std::uint8_t> matchFlag;
  std::vector<std::string> tokenNames;
  std::vector<std::string> nonterminalNames;
};

// The tokens with an entry in the resynchronisation table: every shift of
// the token enters one and the same state, and that state is no reduce
// state. The phrase after the token can then be parsed without context.
std::vector<int> resyncTokens(const Automaton& automaton);

// The flag of matchToken by token: 1 for the tokens whose record the tree
// builders read as a value (a terminal that some production's action uses
// as a field), 0 for the others.
std::vector<std::uint8_t> matchFlags(const Grammar& grammar);

// Flattens an automaton. On a table that does not fit the encoding returns
// false with a message in `error`.
bool flattenTables(const Automaton& automaton, const StopSets& stopSets,
                   FlatTables& tables, std::string& error);

// Writes the tables as a C++ source file defining
// quirma::parser::<variable>, of type LevelTables. `source` names the
// grammar file in the opening comment.
void writeTablesSource(const FlatTables& tables, const std::string& variable,
                       const std::string& source, std::ostream& out);

}  // namespace quirma::parser::gen
