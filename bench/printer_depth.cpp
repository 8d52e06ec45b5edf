// Stack bytes the printer's walkers take per level of the tree. Each shape
// of nesting is generated at a fixed depth, parsed, and printed on a thread
// whose stack was filled with a pattern beforehand; the bytes the pattern
// lost, divided by the tree's depth, are the cost of one level. The printer's
// depth limit (printer/depth.cpp) rests on the largest figure printed here.
//
// printer_depth [depth]   (default 2000)
#define GC_THREADS
#include <gc/gc.h>
#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/base.h"
#include "builder/builder.h"
#include "layoutrules/layoutrules.h"
#include "nesting.h"
#include "printer/engine.h"
#include "scanner/scanner.h"

namespace {

using namespace quirma;

constexpr std::size_t kStackBytes = std::size_t{256} << 20;
constexpr unsigned char kPaint = 0xA5;

tree::PrintJob* job = nullptr;

// The tree of a Java text as the front end builds it, or null.
tree::PrintJob* parseJava(const std::string& text) {
  scanner::initScannerRuntime();
  tree::releaseLocations();
  tree::resetCommentQueue();
  int length = static_cast<int>(text.size());
  builder::openJavaText(base::copyBytes(text.data(), length), length, base::internString("Bench.java"));
  return builder::parseAndBuildFile(scanner::kLevelDefault);
}


void ignoreOutput(const char*, int) {}

void* printBody(void*) {
  printer::printFile(job);
  return nullptr;
}

void startRun(bool wrap) {
  namespace rule = layoutrules::rule;
  layoutrules::buildRuleTable();
  layoutrules::setRuleValue(rule::indent, "4");
  layoutrules::setRuleValue(rule::insertbraces, "");
  layoutrules::setRuleValue(rule::declarraytoarraytype, "");
  if (wrap) {
    layoutrules::setRuleValue(rule::wrap, "80");
    for (int r : {rule::wrapinfixoplineterm, rule::wraplineterminfixop, rule::wrapassoplineterm,
                  rule::wrapmethodcallopenparenlineterm, rule::wrapcommalineterm, rule::wraparrayinitopenbracelineterm}) {
      layoutrules::setRuleValue(r, "");
    }
  }
  printer::resetPrinterRun();
  printer::loadPrinterRules(false);
  printer::setOutputSink(ignoreOutput);
}

// Bytes of the painted stack that the print touched.
std::size_t stackUsedByPrint() {
  void* stack = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return 0;
  std::memset(stack, kPaint, kStackBytes);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack, kStackBytes);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, printBody, nullptr) != 0) return 0;
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  const auto* bytes = static_cast<const unsigned char*>(stack);
  std::size_t untouched = 0;
  while (untouched < kStackBytes && bytes[untouched] == kPaint) ++untouched;
  munmap(stack, kStackBytes);
  return kStackBytes - untouched;
}

}  // namespace

int main(int argc, char** argv) {
  base::startCollector();
  base::disableAutomaticCollection();
  layoutrules::initRuleTable();
  printer::initPrint();
  scanner::initScannerRuntime();
  int depth = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::printf("%-20s %5s %8s %12s %10s %9s\n", "shape", "wrap", "levels", "stack bytes", "per level", "time");
  double worst = 0;
  for (const testsupport::NestingShape& shape : testsupport::nestingShapes()) {
    // Classes nested in calls cost time quadratic in their depth with
    // wrapping on (each level trial-prints the rest): a smaller depth shows
    // the same stack.
    const bool inCalls = shape.name == "anonymous-classes" || shape.name == "classes-in-anonymous";
    job = parseJava(shape.make(inCalls ? std::min(depth, 300) : depth));
    if (job == nullptr) {
      std::printf("%-20s could not be parsed\n", std::string(shape.name).c_str());
      continue;
    }
    int levels = printer::treeDepth(job->unit, 1 << 30);
    for (bool wrap : {false, true}) {
      startRun(wrap);
      double started = static_cast<double>(clock()) / CLOCKS_PER_SEC;
      std::size_t used = stackUsedByPrint();
      double seconds = static_cast<double>(clock()) / CLOCKS_PER_SEC - started;
      double perLevel = static_cast<double>(used) / levels;
      if (perLevel > worst) worst = perLevel;
      std::printf("%-20s %5s %8d %12zu %10.0f %8.2fs\n", std::string(shape.name).c_str(), wrap ? "on" : "off", levels,
                  used, perLevel, seconds);
      std::fflush(stdout);
    }
  }
  std::printf("largest: %.0f bytes per level\n", worst);
  return 0;
}
