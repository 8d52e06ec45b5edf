// The tree-building actions of one language level, resolved against the
// syntax tree's node table, as the builder generator makes them.
//
// The grammar file (parser/grammar/*.grammar) says for every production what
// the tree builder makes of its phrase. `resolveActions` checks every action
// against tree/nodes.def (node type, kind, field names in constructor order,
// and the kind of value each field takes) and flattens the result into the
// arrays that builder/actions.h describes; `writeActionSource` writes them as
// C++ data. This is host-side code of the build: it runs in the generator and
// its tests, never in the beautifier, so it uses the standard library freely.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "parser/generator/grammar.h"

namespace quirma::builder::gen {

// The forms of builder/actions.h, spelt as the generated source spells them.
enum class Form { Chain, Node, List, ListOne, Absent, EmptyList, True, False };
enum class Use { Skip, Text, Char, Build };

struct SymbolRow {
  Use use = Use::Skip;
  int nonterminal = 0;  // Build
};

struct FieldRow {
  int child = -1;    // index of the kept value, in source order; -1: constant
  int constant = 0;  // absent, emptylist and false are 0, true is 1
};

struct ProductionRow {
  int lhs = 0;
  Form form = Form::Chain;
  int firstSymbol = 0;
  int length = 0;
  int keptCount = 0;  // Node: values its right side yields
  int firstField = 0;
  int fieldCount = 0;
  std::string kindName;  // Node: the tree's name of the kind
  std::string text;      // the production as written, for comments
};

struct NonterminalRow {
  int firstProduction = 0;
  int productionCount = 0;
};

struct ResolvedActions {
  int level = 2;
  int startNonterminal = 0;
  std::vector<ProductionRow> productions;      // [0]: the start production
  std::vector<NonterminalRow> nonterminals;    // [0]: the start symbol
  std::vector<SymbolRow> symbols;
  std::vector<FieldRow> fields;
  std::vector<std::string> nonterminalNames;   // [0] = "S'"
};

// Checks the grammar's actions against the node table and flattens them.
// On a mismatch returns false with "Left (production n): text" in `error`.
bool resolveActions(const parser::gen::Grammar& grammar, ResolvedActions& out,
                    std::string& error);

// Writes the tables as a C++ source defining quirma::builder::<variable>.
void writeActionSource(const ResolvedActions& actions, const std::string& variable,
                       const std::string& source, std::ostream& out);

}  // namespace quirma::builder::gen
