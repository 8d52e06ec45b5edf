// Parsing throughput at the default level on a large generated Java input:
// scanning alone next to scanning and parsing with both records written, so
// that the parser's own share can be read off.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/base.h"
#include "parser/parser.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {

using namespace quirma;

// One class of ordinary Java: comments, indentation, generics, statements,
// expressions of every precedence level.
std::string javaClass(int n) {
  // The number n is spliced into the class name, a hexadecimal literal, a string literal and a
  // long literal, so that each generated class differs from the others while every literal stays
  // well-formed Java.
  std::string id = std::to_string(n);
  std::string s;
  s += "/**\n * Holds the entries of table " + id + ".\n *\n * @param <K> the key type\n */\n";
  s += "public final class Table" + id + "<K extends Comparable<K>, V> implements Iterable<V> {\n";
  s += "    private static final int CAPACITY = 0x" + id + "F;  // initial size\n";
  s += "    private final java.util.Map<K, java.util.List<V>> entries =\n";
  s += "        new java.util.HashMap<K, java.util.List<V>>();\n";
  s += "    private double load = 0.75e0d;\n\n";
  s += "    /* Adds a value; returns false when it was there. */\n";
  s += "    public boolean add(K key, V value) {\n";
  s += "        if (key == null || value == null) {\n";
  s += "            throw new IllegalArgumentException(\"no nulls in table " + id + "\");\n";
  s += "        }\n";
  s += "        java.util.List<V> list = entries.get(key);\n";
  s += "        for (int i = 0; i < list.size(); i++) {\n";
  s += "            if (list.get(i).equals(value)) return false;\n";
  s += "        }\n";
  // This one statement mixes unsigned shift, left shift, additive and multiplicative operators
  // with a char and a long literal, so several precedence levels meet in a single expression.
  s += "        int shifted = (CAPACITY >>> 2) + (list.size() << 1) - 'x' * " + id + "L;\n";
  s += "        load += shifted / 3.0f;\n";
  s += "        switch (shifted & 3) {\n";
  s += "            case 0: load *= 2; break;\n";
  s += "            default: load = load > 1 ? (double) shifted : -load;\n";
  s += "        }\n";
  s += "        return list.add(value);\n";
  s += "    }\n\n";
  s += "    @Override\n";
  s += "    public java.util.Iterator<V> iterator() {\n";
  s += "        return entries.values().iterator().next().iterator();\n";
  s += "    }\n";
  s += "}\n\n";
  return s;
}

const std::string& javaInput() {
  // Built once, on the first call, as a function-local static: whole classes are appended until
  // the text holds at least 8u << 20 = 8388608 bytes, so it ends on a class boundary and can run
  // past that size by up to one class.
  static const std::string text = [] {
    std::string s;
    for (int n = 0; s.size() < (8u << 20); ++n) s += javaClass(n);
    return s;
  }();
  return text;
}

// The steps go in this order: clear the chain, add the text, add the end-of-unit text, start the
// input, then reset the scanner. Each iteration needs all of them again because releaseFileMemory
// closes the input.
void startChain() {
  const std::string& text = javaInput();
  scanner::clearInputs();
  scanner::addInputText(text.data(), static_cast<int>(text.size()), base::internString("Table.java"));
  scanner::addEndOfUnitText();
  scanner::startInput();
  scanner::resetScanner();
}

// The symbols of the input, the end-of-file symbol included.
int scanToEnd() {
  // The do-while calls nextSymbol at least once, and the count includes the call that delivers
  // EndOfFile, so even an input holding nothing but the end of the unit counts 1.
  int symbols = 0;
  do {
    scanner::nextSymbol();
    ++symbols;
  } while (scanner::levelState[scanner::kLevelDefault].currentSymbol != scanner::EndOfFile);
  return symbols;
}

void releaseFileMemory(benchmark::State& state) {
  // Closing the input, resetting the comment queue and forcing a collection all happen while
  // timing is paused, so they stay out of the measured time. main turns automatic collection off,
  // so collection takes place here between iterations.
  state.PauseTiming();
  scanner::closeInput();
  tree::resetCommentQueue();
  base::forceCollection();
  state.ResumeTiming();
}

int symbolCount() {
  // The count comes from a separate untimed scan and is cached. Closing the input and resetting
  // the comment queue afterwards leave the chain as releaseFileMemory would.
  static const int count = [] {
    startChain();
    int n = scanToEnd();
    scanner::closeInput();
    tree::resetCommentQueue();
    return n;
  }();
  return count;
}

void report(benchmark::State& state) {
  // As an example, 10 iterations over the roughly 8 MiB input report about 80 MiB processed. Items
  // are iterations times symbols, so both benchmarks report symbols per second on the same count.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(javaInput().size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * symbolCount());
  state.counters["tokens"] = symbolCount();
}

void BM_ScanOnly(benchmark::State& state) {
  for (auto _ : state) {
    startChain();
    benchmark::DoNotOptimize(scanToEnd());
    releaseFileMemory(state);
  }
  report(state);
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);

void BM_ScanAndParse(benchmark::State& state) {
  for (auto _ : state) {
    startChain();
    scanner::syntaxErrorFlag = 0;
    scanner::noErrorMessageFlag = 1;
    parser::parseJavaSource(scanner::kLevelDefault);
    parser::expectEndOfInput(scanner::kLevelDefault);
    if (scanner::noErrorMessageFlag == 0) state.SkipWithError("the input does not parse");
    // Passing the first token record to DoNotOptimize keeps the parser's records observable, so
    // the parse cannot be optimized away.
    benchmark::DoNotOptimize(parser::firstTokenRecord());
    releaseFileMemory(state);
  }
  report(state);
}
BENCHMARK(BM_ScanAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  base::startCollector();
  base::disableAutomaticCollection();
  scanner::initScannerRuntime();
  // Generating the input and counting its symbols here, after the collector is set up and before
  // benchmark::Initialize, keeps both static initializations out of every timed iteration.
  javaInput();
  symbolCount();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
