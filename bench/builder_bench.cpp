// Tree-building throughput on a large generated Java input: the replay of the
// parse records into build steps, and the evaluation of the steps into the
// tree with its locations, each beside the parse that comes before them.
#include <benchmark/benchmark.h>

#include <string>

#include "base/base.h"
#include "builder/builder.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {

using namespace quirma;

// One class of ordinary Java of the default level.
std::string javaClass(int n) {
  // The number appears in the class name, a hexadecimal literal and a string, so each class
  // differs and its digits always form valid hex.
  std::string id = std::to_string(n);
  return "/** Holds the entries of table " + id + ". */\n"
         "public final class Table" + id + "<K extends Comparable<K>, V> implements Iterable<V> {\n"
         "    private static final int CAPACITY = 0x" + id + "F;  // initial size\n"
         "    private final java.util.Map<K, java.util.List<V>> entries = new java.util.HashMap<K, java.util.List<V>>();\n"
         "    private double[] loads = {0.75e0d, 1.5, 3};\n\n"
         "    public boolean add(final K key, V... values) throws IllegalStateException {\n"
         "        if (key == null || values.length == 0) {\n"
         "            throw new IllegalArgumentException(\"no nulls in table " + id + "\");\n"
         "        } else if (!(key instanceof Comparable)) {\n"
         "            return false;\n"
         "        }\n"
         "        java.util.List<V> list = entries.get(key);\n"
         "        for (int i = 0; i < list.size(); i++) {\n"
         "            if (list.get(i).equals(values[i % values.length])) return false;\n"
         "        }\n"
         "        for (V v : values) { list.add(v); }\n"
         "        int shifted = (CAPACITY >>> 2) + (list.size() << 1) - 'x' * " + id + ";\n"
         "        switch (shifted & 3) { case 0: loads[0] += shifted / 3.0f; break; default: }\n"
         "        return ((Object) list).hashCode() > 0 ? true : this.<V>check(values[0]);\n"
         "    }\n\n"
         "    private <T> boolean check(T t) { synchronized (this) { return t != null; } }\n\n"
         "    @Override\n"
         "    public java.util.Iterator<V> iterator() {\n"
         "        try { return entries.values().iterator().next().iterator(); }\n"
         "        catch (RuntimeException e) { assert false : e; return null; }\n"
         "    }\n"
         "}\n\n";
}

const std::string& javaInput() {
  // Built once, on the first call: classes are appended until the text reaches 4 << 20 = 4194304
  // bytes, so the last class pushes it somewhat past that.
  static const std::string text = [] {
    std::string s;
    for (int n = 0; s.size() < (4u << 20); ++n) s += javaClass(n);
    return s;
  }();
  return text;
}

void openAndParse() {
  // The previous iteration's locations and queued comments are cleared before opening, so each
  // parse starts from an empty tree.
  tree::releaseLocations();
  tree::resetCommentQueue();
  const std::string& text = javaInput();
  builder::openJavaText(text.data(), static_cast<int>(text.size()), base::internString("Table.java"));
  builder::initAndParse(scanner::kLevelDefault);
}

void releaseFileMemory(benchmark::State& state) {
  // Closing the input and the forced collection stay out of the timing; with automatic collection
  // off, this is the only point where an iteration's memory is reclaimed.
  state.PauseTiming();
  scanner::closeInput();
  tree::releaseLocations();
  base::forceCollection();
  state.ResumeTiming();
}

void setBytes(benchmark::State& state) {
  // Each iteration processes the whole input, so the reported rate is Java text per second for the
  // stage measured.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(javaInput().size()));
}

void BM_Parse(benchmark::State& state) {
  scanner::initScannerRuntime();
  for (auto _ : state) {
    // Both opening the text and parsing it are timed.
    openAndParse();
    releaseFileMemory(state);
  }
  setBytes(state);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state) {
  scanner::initScannerRuntime();
  for (auto _ : state) {
    // The parse runs untimed, so only the replay into build steps is measured.
    state.PauseTiming();
    openAndParse();
    state.ResumeTiming();
    benchmark::DoNotOptimize(builder::buildRootAttribute(scanner::kLevelDefault));
    releaseFileMemory(state);
  }
  setBytes(state);
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);

void BM_Evaluate(benchmark::State& state) {
  scanner::initScannerRuntime();
  for (auto _ : state) {
    state.PauseTiming();
    openAndParse();
    builder::RootAttribute* root = builder::buildRootAttribute(scanner::kLevelDefault);
    // Evaluation needs a successful parse; a failure marks the benchmark as an error instead of
    // timing a broken tree.
    if (!builder::parseSucceeded()) state.SkipWithError("the input does not parse");
    state.ResumeTiming();
    benchmark::DoNotOptimize(builder::buildPrintJob(root));
    releaseFileMemory(state);
  }
  setBytes(state);
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The collector starts and automatic collection is turned off before any benchmark runs, so
  // memory is freed only by the forced collections between timed parts.
  base::startCollector();
  base::disableAutomaticCollection();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
