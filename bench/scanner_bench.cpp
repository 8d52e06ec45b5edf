// Scanning throughput on a large generated Java input, as the front end sees
// it: every symbol delivered and every piece of layout queued.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/base.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {

using namespace quirma;

// One class of ordinary Java: comments, indentation, generics, literals.
std::string javaClass(int n) {
  std::string id = std::to_string(n);
  // This class has no switch statement, and the HashMap is written with the diamond form; the
  // scanner only needs tokens, not every precedence level.
  return "/**\n * Holds the entries of table " + id + ".\n *\n * @param <K> the key type\n */\n"
         "public final class Table" + id + "<K extends Comparable<K>, V> implements Iterable<V> {\n"
         "    private static final int CAPACITY = 0x" + id + "F;  // initial size\n"
         "    private final java.util.Map<K, java.util.List<V>> entries = new java.util.HashMap<>();\n"
         "    private double load = 0.75e0d;\n\n"
         "    /* Adds a value; returns false when it was there. */\n"
         "    public boolean add(K key, V value) {\n"
         "        if (key == null || value == null) {\n"
         "            throw new IllegalArgumentException(\"no nulls in table " + id + "\");\n"
         "        }\n"
         "        java.util.List<V> list = entries.get(key);\n"
         "        for (int i = 0; i < list.size(); i++) {\n"
         "            if (list.get(i).equals(value)) return false;\n"
         "        }\n"
         "        int shifted = (CAPACITY >>> 2) + (i << 1) - 'x' * " + id + "L;\n"
         "        load += shifted / 3.0f;\n"
         "        return list.add(value);\n"
         "    }\n\n"
         "    @Override\n"
         "    public java.util.Iterator<V> iterator() {\n"
         "        return entries.values().iterator().next().iterator();\n"
         "    }\n"
         "}\n\n";
}

const std::string& javaInput() {
  // Built once and cached: whole classes are appended until the text reaches at least 8u << 20
  // bytes, so it ends on a class boundary.
  static const std::string text = [] {
    std::string s;
    for (int n = 0; s.size() < (8u << 20); ++n) s += javaClass(n);
    return s;
  }();
  return text;
}

void scanChain() {
  // The count includes the EndOfFile symbol. DoNotOptimize keeps the scan loop from being removed
  // even though nothing reads the count.
  int symbols = 0;
  do {
    scanner::nextSymbol();
    ++symbols;
  } while (scanner::levelState[scanner::kLevelDefault].currentSymbol != scanner::EndOfFile);
  benchmark::DoNotOptimize(symbols);
}

void releaseFileMemory(benchmark::State& state) {
  // Timing is paused so that closing the input, clearing the comment queue and the forced
  // collection do not count. Automatic collection is off, so memory is reclaimed here between
  // iterations.
  state.PauseTiming();
  scanner::closeInput();
  tree::resetCommentQueue();
  base::forceCollection();
  state.ResumeTiming();
}

// The same input with CR LF line ends, as many files of Windows origin have:
// the scanner stops at each CR as well inside comments.
const std::string& javaInputCrLf() {
  static const std::string text = [] {
    std::string s;
    for (char c : javaInput()) {
      // A '\r' is inserted before each '\n', so the text grows by one byte per line, and the
      // throughput of this benchmark is computed over that larger size.
      if (c == '\n') s += '\r';
      s += c;
    }
    return s;
  }();
  return text;
}

void scanText(benchmark::State& state, const std::string& text) {
  // The whole chain is set up again in every iteration, in the order clear, add text, add
  // end-of-unit, start, reset, because the previous iteration closed it.
  for (auto _ : state) {
    scanner::clearInputs();
    scanner::addInputText(text.data(), static_cast<int>(text.size()), base::internString("Table.java"));
    scanner::addEndOfUnitText();
    scanner::startInput();
    scanner::resetScanner();
    scanChain();
    releaseFileMemory(state);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ScanText(benchmark::State& state) { scanText(state, javaInput()); }
BENCHMARK(BM_ScanText)->Unit(benchmark::kMillisecond);

void BM_ScanTextCrLf(benchmark::State& state) { scanText(state, javaInputCrLf()); }
BENCHMARK(BM_ScanTextCrLf)->Unit(benchmark::kMillisecond);

void BM_ScanFile(benchmark::State& state) {
  const std::string& text = javaInput();
  std::string path = "/tmp/quirma_scanner_bench.java";
  // The input is written once to a fixed temporary path before the timed loop, so each iteration
  // measures reading through addInputFile rather than writing the file.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  for (auto _ : state) {
    scanner::clearInputs();
    scanner::addInputFile(base::internString(path.c_str()));
    scanner::addEndOfUnitText();
    scanner::startInput();
    scanner::resetScanner();
    scanChain();
    releaseFileMemory(state);
  }
  // The file is removed only after every iteration has run; the byte count uses the in-memory text
  // size, which is the same as the written size.
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  base::startCollector();
  base::disableAutomaticCollection();
  scanner::initScannerRuntime();
  // Both inputs are generated before benchmark::Initialize, because the CR LF text is derived from
  // javaInput and neither construction should fall inside a timed iteration.
  javaInput();
  javaInputCrLf();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
