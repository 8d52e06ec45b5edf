// The grammar of one Java language level, as the parser generator reads it.
//
// A grammar file (format: parser/grammar/README.md) lists the numbered
// productions of one level with the tree each builds; the terminals are the
// scanner symbols of that level (scanner/symbols.def). This is host-side
// code of the build: it runs in the generator and in its tests, never in the
// beautifier itself, so it uses the standard library freely.
#pragma once

#include <string>
#include <vector>

namespace quirma::parser::gen {

// One field of a node-building action: `name=value`.
struct ActionField {
  std::string name;
  std::string value;  // "$k", "absent", "emptylist", "true", "false" or a number
};

// What the tree builder makes of a production (see the README).
struct Action {
  enum class Kind { Chain, Absent, EmptyList, True, False, List, Node };
  Kind kind = Kind::Absent;
  int chain = 0;            // Chain: the right-side position (1-based)
  int listHead = 0;         // List: position of the element
  int listTail = 0;         // List: position of the rest, 0 for the empty list
  std::string nodeType;     // Node
  int nodeKind = -1;        // Node: the kind, -1 for a type with one kind
  std::vector<ActionField> fields;  // Node
  std::string text;         // the action as written
};

struct Production {
  int number = 0;   // 1, 2, ...; 0 is the implicit start production
  int lhs = 0;      // nonterminal number, 0 for the start symbol
  std::vector<int> rhs;  // grammar symbols (see Grammar)
  Action action;
};

// Symbols: terminals are the scanner codes 0 .. terminalCount-1 of the level;
// nonterminal n (1 .. nonterminalCount, 0 = the start symbol S') is the
// symbol terminalCount + n.
struct Grammar {
  int level = 2;
  std::vector<std::string> terminalNames;  // message names, by code
  std::vector<std::string> terminalIds;    // scanner identifiers, by code
  std::vector<std::string> nonterminalNames;  // [0] = "S'"
  std::vector<Production> productions;        // [0] = S' -> first lhs
  std::vector<std::vector<int>> productionsOf;  // by nonterminal

  int terminalCount() const { return static_cast<int>(terminalNames.size()); }
  int nonterminalCount() const {
    return static_cast<int>(nonterminalNames.size()) - 1;
  }
  int symbolCount() const { return terminalCount() + nonterminalCount() + 1; }
  bool isTerminal(int symbol) const { return symbol < terminalCount(); }
  int nonterminalSymbol(int n) const { return terminalCount() + n; }
  int nonterminalOf(int symbol) const { return symbol - terminalCount(); }
  const std::string& symbolName(int symbol) const {
    return isTerminal(symbol) ? terminalNames[symbol]
                              : nonterminalNames[nonterminalOf(symbol)];
  }
  // A nonterminal whose production the parser records: it has several.
  bool isRecorded(int nonterminal) const {
    return productionsOf[nonterminal].size() > 1;
  }
  // The terminal with this message name, or -1.
  int terminalCode(const std::string& name) const;
  // The nonterminal with this name, or -1.
  int nonterminalNumber(const std::string& name) const;
};

// The scanner symbols of a level, from scanner/symbols.def, in code order.
struct ScannerSymbol {
  const char* id;
  const char* name;
  int lowestLevel;
};
std::vector<ScannerSymbol> scannerSymbols(int level);

// Reads a grammar file. On an error returns false with a message
// "file:line: text" in `error`.
bool readGrammar(const std::string& path, int level, Grammar& grammar,
                 std::string& error);
// The same from a text already in memory (`path` only names it in errors).
bool parseGrammar(const std::string& text, const std::string& path, int level,
                  Grammar& grammar, std::string& error);

}  // namespace quirma::parser::gen
