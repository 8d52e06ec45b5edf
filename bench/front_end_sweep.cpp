// front_end_sweep: runs a level's front end (scanner, parser, tree builder;
// no printing) over many Java files and reports, per file, whether its tree
// was built, then totals and the time spent in each phase.
//
//   front_end_sweep [--level N] [FILE...]
//
// Without files the names are read from standard input, one per line. Each
// name is written to standard output before its file is processed, so a
// crash shows which file caused it. Syntax messages go to standard error.
// Memory is handled as in the program: automatic collection off, one forced
// collection after each file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/base.h"
#include "builder/builder.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {

using Clock = std::chrono::steady_clock;
using quirma::base::Ident;

struct Totals {
  long files = 0;
  long built = 0;
  long nodes = 0;
  long long bytes = 0;
  double parseSeconds = 0;
  double replaySeconds = 0;
  double evaluateSeconds = 0;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long countLocations() {
  long n = 0;
  for (auto* l = quirma::tree::firstLocation(); l != nullptr; l = quirma::tree::nextLocation(l)) ++n;
  return n;
}

void sweepFile(const std::string& name, int level, Totals& totals) {
  std::printf("%s ", name.c_str());
  std::fflush(stdout);
  quirma::tree::releaseLocations();
  quirma::tree::resetCommentQueue();
  Ident* ident = quirma::base::internString(quirma::base::copyBytes(name.data(), static_cast<int>(name.size())));
  quirma::builder::openJavaInput(ident);

  Clock::time_point start = Clock::now();
  quirma::builder::initAndParse(level);
  totals.parseSeconds += secondsSince(start);

  start = Clock::now();
  quirma::builder::RootAttribute* root = nullptr;
  if (quirma::scanner::syntaxErrorFlag == 0) root = quirma::builder::buildRootAttribute(level);
  totals.replaySeconds += secondsSince(start);

  bool succeeded = quirma::builder::parseSucceeded();
  ++totals.files;
  if (succeeded) {
    start = Clock::now();
    quirma::tree::PrintJob* job = quirma::builder::buildPrintJob(root);
    totals.evaluateSeconds += secondsSince(start);
    totals.bytes += job->inputLength;
    totals.nodes += countLocations() - 1;
    ++totals.built;
  }
  std::printf("%s\n", succeeded ? "built" : "failed");
  std::fflush(stdout);
  quirma::base::forceCollection();
}

}  // namespace

int main(int argc, char** argv) {
  quirma::base::startCollector();
  quirma::base::setProgramArguments(argc, argv);
  quirma::base::bindStandardStreams();
  quirma::scanner::initScannerRuntime();
  quirma::base::disableAutomaticCollection();

  int level = quirma::scanner::kLevelDefault;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      level = std::atoi(argv[++i]);
    } else {
      names.emplace_back(argv[i]);
    }
  }
  Totals totals;
  Clock::time_point start = Clock::now();
  if (names.empty()) {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
      std::string name = line;
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      if (!name.empty()) sweepFile(name, level, totals);
    }
  } else {
    for (const std::string& name : names) sweepFile(name, level, totals);
  }
  double wall = secondsSince(start);
  std::printf("files %ld, built %ld, failed %ld, nodes %ld, bytes %lld\n", totals.files,
              totals.built, totals.files - totals.built, totals.nodes, totals.bytes);
  std::fprintf(stderr,
               "time: total %.2fs, parse %.2fs, replay %.3fs, evaluate %.3fs; "
               "replay + evaluate %.1f MB/s of built input\n",
               wall, totals.parseSeconds, totals.replaySeconds, totals.evaluateSeconds,
               totals.bytes / 1e6 / (totals.replaySeconds + totals.evaluateSeconds + 1e-9));
  quirma::base::exitProgram(0);
}
