// Printing throughput of the engine on a large generated Java input: every
// token through `emitText`, every gap decided and written, the output into a
// sink that only counts. The walkers are not involved; this measures the
// gap decision, the writer and the trial save/restore around a file.
#include <benchmark/benchmark.h>

#include <string>

#include "base/base.h"
#include "layoutrules/layoutrules.h"
#include "printer/engine.h"
#include "snippet.h"

namespace {

using namespace quirma;

std::string javaClass(int n) {
  std::string id = std::to_string(n);
  return "/**\n * Holds the entries of table " + id + ".\n */\n"
         "public final class Table" + id + "<K extends Comparable<K>, V> {\n"
         "    private static final int CAPACITY = 0x" + id + "F;  // initial size\n"
         "    private double load = 0.75e0d;\n\n"
         "    /* Adds a value; returns false when it was there. */\n"
         "    public boolean add(K key, V value) {\n"
         "        if (key == null || value == null) {\n"
         "            throw new IllegalArgumentException(\"no nulls in table " + id + "\");\n"
         "        }\n"
         "        for (int i = 0; i < list.size(); i++) {\n"
         "            if (list.get(i).equals(value)) return false;\n"
         "        }\n"
         "        int shifted = (CAPACITY >>> 2) + (i << 1) - 'x' * " + id + "L;\n"
         "        return list.add(value);\n"
         "    }\n"
         "}\n\n";
}


std::int64_t written = 0;
void countBytes(const char*, int n) { written += n; }

// Scans the input once and gives the printer its layout, as for a file.
const testsupport::Snippet* prepare(const std::string& text) {
  const testsupport::Snippet* s = testsupport::scanSnippet(text.data(), static_cast<int>(text.size()));
  // From the end towards the start, as the tree builders register them, so
  // that every insertion is at the head of the registry.
  tree::newLocation(s->length + 1);
  for (int i = s->count - 1; i >= 0; --i) tree::newLocation(s->tokens[i].offset);
  tree::SourceLocation* head = tree::newLocation(s->tokens[0].offset);
  printer::resetPrinter(tree::newPrintJob(head, nullptr, s->length));
  return s;
}

void printTokens(const testsupport::Snippet* s, bool withRules) {
  namespace rule = layoutrules::rule;
  for (int i = 0; i < s->count; ++i) {
    const testsupport::SnippetToken& t = s->tokens[i];
    printer::setPositionOffset(t.offset);
    if (withRules) {
      layoutrules::applyRule(rule::spaceinfixop);
      layoutrules::applyRule(rule::linetermsep);
    }
    printer::emitText(t.text, t.length);
    if (withRules) {
      layoutrules::applyRule(rule::commaspace);
      layoutrules::applyRule(rule::statlineterm);
    }
  }
  printer::setPositionOffset(s->length + 1);
  printer::emitText("", 0);
  printer::flushWriter();
}

void runPrint(benchmark::State& state, bool withRules) {
  layoutrules::buildRuleTable();
  if (withRules) {
    layoutrules::setRuleValue(layoutrules::rule::indent, "4");
    layoutrules::setRuleValue(layoutrules::rule::commaspace, "1");
    layoutrules::setRuleValue(layoutrules::rule::blanklinescomment, "1");
    layoutrules::setRuleValue(layoutrules::rule::opencommentspace, "1");
  }
  printer::resetPrinterRun();
  printer::loadPrinterRules(false);
  printer::setOutputSink(countBytes);
  std::string text;
  for (int n = 0; text.size() < (4u << 20); ++n) text += javaClass(n);
  const testsupport::Snippet* s = prepare(text);
  written = 0;
  for (auto _ : state) {
    printer::PrinterSnapshot start = printer::saveForTrial();
    printTokens(s, withRules);
    printer::restoreAfterTrial(start, false);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(s->count) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(written);
}

void BM_PrintWithoutRules(benchmark::State& state) { runPrint(state, false); }
BENCHMARK(BM_PrintWithoutRules)->Unit(benchmark::kMillisecond);

void BM_PrintWithRules(benchmark::State& state) { runPrint(state, true); }
BENCHMARK(BM_PrintWithRules)->Unit(benchmark::kMillisecond);

// A trial print measures without writing: the same work minus the output.
void BM_MeasureWithRules(benchmark::State& state) {
  printer::measuring = true;
  runPrint(state, true);
  printer::measuring = false;
}
BENCHMARK(BM_MeasureWithRules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  base::startCollector();
  base::disableAutomaticCollection();
  layoutrules::initRuleTable();
  printer::initPrint();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
