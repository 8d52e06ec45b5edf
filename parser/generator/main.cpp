// quirma_parser_generator: makes the parser tables of one language level.
//
//   quirma_parser_generator --level N --grammar FILE --output FILE
//                           --variable NAME [--source TEXT] [--summary]
//
// Reads the grammar file of level N, builds its LALR(1) automaton and writes
// the tables as a C++ source file that defines quirma::parser::NAME. Fails
// (status 1, message on standard error) on a bad grammar, a conflict or
// stop-set overrides that match no state. --summary also prints the counts
// of the automaton. The output is written only when everything succeeded.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "parser/generator/automaton.h"
#include "parser/generator/grammar.h"
#include "parser/generator/stopsets.h"
#include "parser/generator/tables.h"

namespace {

using namespace quirma::parser::gen;

struct Options {
  int level = -1;
  std::string grammar;
  std::string output;
  std::string variable;
  std::string source;
  bool summary = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--level" && hasValue) {
      options.level = std::atoi(argv[++i]);
    } else if (arg == "--grammar" && hasValue) {
      options.grammar = argv[++i];
    } else if (arg == "--output" && hasValue) {
      options.output = argv[++i];
    } else if (arg == "--variable" && hasValue) {
      options.variable = argv[++i];
    } else if (arg == "--source" && hasValue) {
      options.source = argv[++i];
    } else {
      return false;
    }
  }
  if (options.source.empty()) options.source = options.grammar;
  return options.level >= 0 && !options.grammar.empty() &&
         !options.output.empty() && !options.variable.empty();
}

void printSummary(const Automaton& a, const FlatTables& t) {
  int kinds[4] = {0, 0, 0, 0};
  int errors = 0;
  for (const State& s : a.states) {
    ++kinds[static_cast<int>(s.kind)];
    if (s.announced >= 0) ++errors;
  }
  std::cout << "level " << t.level << ": " << a.states.size() << " states ("
            << kinds[0] << " reduce, " << kinds[1] << " match, " << kinds[2]
            << " matchToken, " << kinds[3] << " recoverToSet), " << errors
            << " error branches, " << t.productions.size() - 1
            << " productions, " << t.nonterminalCount << " nonterminals, "
            << t.edges.size() << " edges, " << t.sets.size() << " sets\n";
}

int fail(const std::string& message) {
  std::cerr << "quirma_parser_generator: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    return fail(
        "usage: quirma_parser_generator --level N --grammar FILE --output "
        "FILE --variable NAME [--source TEXT] [--summary]");
  }
  Grammar grammar;
  std::string error;
  if (!readGrammar(options.grammar, options.level, grammar, error)) {
    return fail(error);
  }
  Automaton automaton = buildAutomaton(grammar);
  if (!automaton.conflicts.empty()) {
    for (const Conflict& c : automaton.conflicts) std::cerr << c.text << "\n";
    return fail(options.grammar + ": the grammar is not LALR(1)");
  }
  StopSets stopSets = computeStopSets(automaton);
  if (!stopSets.overrideErrors.empty()) {
    for (const std::string& e : stopSets.overrideErrors) {
      std::cerr << "stop-set override " << e << "\n";
    }
    return fail(options.grammar + ": stop-set overrides do not fit");
  }
  FlatTables tables;
  if (!flattenTables(automaton, stopSets, tables, error)) return fail(error);
  std::ostringstream text;
  writeTablesSource(tables, options.variable, options.source, text);
  std::string temporary = options.output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text.str();
    if (!out) return fail(temporary + ": cannot write");
  }
  if (std::rename(temporary.c_str(), options.output.c_str()) != 0) {
    return fail(options.output + ": cannot write");
  }
  if (options.summary) printSummary(automaton, tables);
  return 0;
}
