// quirma_builder_generator: makes the tree-building actions of one language
// level.
//
//   quirma_builder_generator --level N --grammar FILE --output FILE
//                            --variable NAME [--source TEXT]
//
// Reads the grammar file of level N, checks every production's action
// against the syntax tree's node table and writes the actions as a C++
// source file that defines quirma::builder::NAME. Fails (status 1, message on
// standard error) on a bad grammar or an action that does not fit the node
// table; the output is written only when everything succeeded.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "builder/generator/actions.h"
#include "parser/generator/grammar.h"

namespace {

struct Options {
  int level = -1;
  std::string grammar;
  std::string output;
  std::string variable;
  std::string source;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--level" && hasValue) {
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
  return options.level >= 0 && !options.grammar.empty() && !options.output.empty() &&
         !options.variable.empty();
}

int fail(const std::string& message) {
  std::cerr << "quirma_builder_generator: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    return fail(
        "usage: quirma_builder_generator --level N --grammar FILE --output FILE "
        "--variable NAME [--source TEXT]");
  }
  quirma::parser::gen::Grammar grammar;
  std::string error;
  if (!quirma::parser::gen::readGrammar(options.grammar, options.level, grammar, error)) {
    return fail(error);
  }
  quirma::builder::gen::ResolvedActions actions;
  if (!quirma::builder::gen::resolveActions(grammar, actions, error)) {
    return fail(options.grammar + ": " + error);
  }
  std::ostringstream text;
  quirma::builder::gen::writeActionSource(actions, options.variable, options.source, text);
  std::string temporary = options.output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text.str();
    if (!out) return fail(temporary + ": cannot write");
  }
  if (std::rename(temporary.c_str(), options.output.c_str()) != 0) {
    return fail(options.output + ": cannot write");
  }
  return 0;
}
