// The tree-building actions of the language levels: what the tree builder
// makes of every production, as data.
//
// The builder generator (builder/generator/) reads a level's grammar file at
// build time, checks every action against the node table of tree/nodes.def
// and writes these arrays into the build tree (`actions_level<N>.cpp`). One
// builder (builder/replay.cpp) interprets them for every level.
//
// Encoding. Productions are numbered as in the grammar file; [0] is the
// implicit start production. The productions of nonterminal n are
// productions[first .. first + count) of nonterminals[n]. The right side of
// production p is symbols[firstSymbol .. firstSymbol + length): each symbol
// is a token skipped, a token whose text or character a node keeps, or a
// nonterminal to build. Every nonterminal yields exactly one value; the
// forms say what a production makes of the values of its right side:
//
//   kChain      the value of its one nonterminal, passed on (tokens around it
//               are skipped);
//   kNode       a node of `kind`; its right side yields keptCount values in
//               source order, and field i of the node takes value
//               fields[firstField + i].child, or the constant there when
//               child is -1;
//   kList       a list cell: head from the first value, tail from the second;
//   kListOne    a list of one element: the only value;
//   kAbsent, kEmptyList, kFalse, kTrue
//               the constants null, null, 0 and 1 (a flag's token skipped).
#pragma once

#include <cstdint>

#include "tree/tree.h"

namespace quirma::builder {

enum ProductionForm : std::uint8_t {
  kChain,
  kNode,
  kList,
  kListOne,
  kAbsent,
  kEmptyList,
  kTrue,
  kFalse,
};

enum SymbolUse : std::uint8_t {
  kSkipToken,  // a token the tree does not keep
  kTextToken,  // identifier, literal, end-of-unit marker: its text
  kCharToken,  // separator: its character
  kBuild,      // a nonterminal
};

struct RhsSymbol {
  std::uint8_t use;          // SymbolUse
  std::int16_t nonterminal;  // kBuild: the nonterminal; else 0
};

// The most fields a node kind may have (the generator checks it).
constexpr int kMaxNodeFields = 32;

struct FieldSource {
  std::int16_t child;     // index among the kept values; -1: constant
  std::int16_t constant;  // child -1: the value (0 also for null)
};

struct ProductionAction {
  std::int16_t lhs;
  std::uint8_t form;  // ProductionForm
  std::uint8_t length;
  std::uint16_t firstSymbol;
  std::uint8_t keptCount;
  std::uint8_t fieldCount;
  std::uint16_t firstField;
  tree::NodeKind kind;  // kNode; else the first kind
};

struct NonterminalAction {
  std::uint16_t firstProduction;
  std::uint16_t productionCount;
};

struct LevelActions {
  int level;
  int productionCount;   // productions 0 .. productionCount-1
  int nonterminalCount;  // nonterminals 1 .. nonterminalCount
  int startNonterminal;  // CompilationUnit
  const ProductionAction* productions;
  const NonterminalAction* nonterminals;
  const RhsSymbol* symbols;
  const FieldSource* fields;
  const char* const* nonterminalNames;  // [0] = "S'"
};

// The actions of a language level (0, 1 or 2).
const LevelActions& levelActions(int level);

}  // namespace quirma::builder
