/*
 * Finds a state's goto edge by binary search over that state's slice of gotos, which is sorted by
 * nonterminal.
 */
#include "parser/parser.h"

namespace quirma::parser {

int gotoEdge(const LevelTables& tables, int state, int nonterminal) {
  const StateTable& row = tables.states[state];
  const GotoEntry* low = tables.gotos + row.firstGoto;
  const GotoEntry* high = low + row.gotoCount;
  while (low < high) {
    const GotoEntry* middle = low + (high - low) / 2;
    if (middle->nonterminal < nonterminal) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // low is the first entry not below nonterminal; at the slice's end or on a larger nonterminal,
  // the state has no goto.
  if (low != tables.gotos + row.firstGoto + row.gotoCount &&
      low->nonterminal == nonterminal) {
    return low->edge;
  }
  return -1;
}

}  // namespace quirma::parser
