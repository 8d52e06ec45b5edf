// Printing whole trees: throughput on ordinary Java (no rule, a common rule
// set, and the same with line wrapping), and how the time grows with the
// depth of each shape of nesting while wrapping is on. Trees are parsed once
// outside the timing; each iteration prints the unit again from the same
// starting state into a sink that only counts.
//
// The growth that line wrapping's algorithm implies: linear for ordinary
// code and for blocks, parentheses, left-nested chains and lists; quadratic
// in the depth of right-nested conditionals, assignments and calls (each
// level that wraps measures the rest of the chain again), and in the depth of
// anonymous classes nested in calls, also with a named class declared in each
// (the members of each class trial-print the rest, without wrapping it: no
// type body inside a trial runs trials of its own). Measured from 10 to 160
// levels: about 0.10 to 25 ms for anonymous classes and 0.14 to 35 ms with a
// class in each, four times the time for twice the depth. Were a type body
// inside a trial to run trials of its own, each level of the latter would
// cost four times the one above it (0.54 s at 10 levels, 8.7 s at 12).
#include <benchmark/benchmark.h>

#include <string>

#include "base/base.h"
#include "builder/builder.h"
#include "layoutrules/layoutrules.h"
#include "nesting.h"
#include "printer/engine.h"
#include "scanner/scanner.h"
#include "snippet.h"

namespace {

using namespace quirma;
namespace rule = layoutrules::rule;

std::int64_t written = 0;
void countBytes(const char*, int n) { written += n; }

// The tree of a Java text as the front end builds it, or null.
tree::PrintJob* parseJava(const std::string& text) {
  scanner::initScannerRuntime();
  tree::releaseLocations();
  tree::resetCommentQueue();
  int length = static_cast<int>(text.size());
  builder::openJavaText(base::copyBytes(text.data(), length), length, base::internString("Bench.java"));
  return builder::parseAndBuildFile(scanner::kLevelDefault);
}

enum class RuleSet { kNone, kCommon, kCommonWrapped };

void startRun(RuleSet rules) {
  layoutrules::buildRuleTable();
  if (rules != RuleSet::kNone) {
    for (const char* setting : {"indent=4", "continuationindent=8", "spaceopenbrace=1", "keywordspaceopenparen=1",
                                "commaspace=1", "spaceassign=1", "assignspace=1", "spaceinfixop=1",
                                "infixopspace=1", "methodblanklines=1", "closebracelinetermelse=0",
                                "horspaceslineterm", "insertbraces", "declarraytoarraytype", "statlineterm=1"}) {
      std::string s(setting);
      std::string value = s.find('=') == std::string::npos ? "" : s.substr(s.find('=') + 1);
      int number = 0;
      layoutrules::ruleNumberOf(base::copyBytes(s.data(), static_cast<int>(s.find('=') == std::string::npos ? s.size() : s.find('='))), &number);
      layoutrules::setRuleValue(number, base::copyBytes(value.data(), static_cast<int>(value.size())));
    }
  }
  if (rules == RuleSet::kCommonWrapped) {
    layoutrules::setRuleValue(rule::wrap, "80");
    for (int r : {rule::wrapinfixoplineterm, rule::wrapassoplineterm, rule::wrapmethodcallopenparenlineterm,
                  rule::wrapcommalineterm, rule::wraparrayinitopenbracelineterm}) {
      layoutrules::setRuleValue(r, "");
    }
  }
  printer::resetPrinterRun();
  printer::loadPrinterRules(false);
  printer::setOutputSink(countBytes);
}

// Prints the parsed unit once per iteration, each time from the state the
// per-file reset left.
void printRepeatedly(benchmark::State& state, tree::PrintJob* job) {
  printer::resetPrinter(job);
  written = 0;
  for (auto _ : state) {
    printer::PrinterSnapshot start = printer::saveForTrial();
    printer::printCompilationUnit(job->unit);
    printer::flushWriter();
    printer::restoreAfterTrial(start, false);
  }
  benchmark::DoNotOptimize(written);
}

void BM_PrintOrdinaryJava(benchmark::State& state) {
  static const std::string text = testsupport::ordinaryJava(std::size_t{2} << 20);
  static const int tokens = testsupport::scanSnippet(text.data(), static_cast<int>(text.size()))->count;
  startRun(static_cast<RuleSet>(state.range(0)));
  tree::PrintJob* job = parseJava(text);
  if (job == nullptr) {
    state.SkipWithError("the input did not parse");
    return;
  }
  printRepeatedly(state, job);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(tokens) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintOrdinaryJava)
    ->ArgName("rules")
    ->Arg(static_cast<int>(RuleSet::kNone))
    ->Arg(static_cast<int>(RuleSet::kCommon))
    ->Arg(static_cast<int>(RuleSet::kCommonWrapped))
    ->Unit(benchmark::kMillisecond);

void printNested(benchmark::State& state, const char* shape) {
  int depth = static_cast<int>(state.range(0));
  std::string text = testsupport::findNestingShape(shape)->make(depth);
  startRun(RuleSet::kCommonWrapped);
  tree::PrintJob* job = parseJava(text);
  if (job == nullptr) {
    state.SkipWithError("the input did not parse");
    return;
  }
  printRepeatedly(state, job);
  state.SetComplexityN(depth);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

#define QUIRMA_NESTING(function, shape, largest)                         \
  void function(benchmark::State& state) { printNested(state, shape); } \
  BENCHMARK(function)->RangeMultiplier(2)->Range(16, largest)->Complexity()->Unit(benchmark::kMicrosecond);

QUIRMA_NESTING(BM_NestedParentheses, "parentheses", 2048)
QUIRMA_NESTING(BM_NestedBlocks, "blocks", 2048)
QUIRMA_NESTING(BM_ElseIfChain, "else-if", 2048)
QUIRMA_NESTING(BM_SumChain, "sums", 2048)
QUIRMA_NESTING(BM_ArgumentList, "arguments", 2048)
QUIRMA_NESTING(BM_MethodChain, "method-chain", 2048)
QUIRMA_NESTING(BM_NestedArrayInitializers, "array-initializers", 2048)
QUIRMA_NESTING(BM_NestedClasses, "classes", 2048)
QUIRMA_NESTING(BM_ConditionalChain, "conditionals", 1024)
QUIRMA_NESTING(BM_AssignmentChain, "assignments", 1024)
QUIRMA_NESTING(BM_NestedCalls, "calls", 1024)

// Anonymous classes nested 10 to 160 deep, each one the second argument of a
// call in a field initializer of the one around it.
void BM_AnonymousClassesInCalls(benchmark::State& state) { printNested(state, "anonymous-classes"); }
BENCHMARK(BM_AnonymousClassesInCalls)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Complexity()->Unit(benchmark::kMicrosecond);

// The same with a named class declared in each anonymous class, the field
// its member.
void BM_ClassesInAnonymousClasses(benchmark::State& state) {
  printNested(state, "classes-in-anonymous");
}
BENCHMARK(BM_ClassesInAnonymousClasses)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  base::startCollector();
  base::disableAutomaticCollection();
  layoutrules::initRuleTable();
  printer::initPrint();
  scanner::initScannerRuntime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
