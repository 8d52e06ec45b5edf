#include "base/base.h"

#include <gc/gc.h>

#include <cstdlib>

namespace quirma::base {

void startCollector() {
  GC_INIT();
}

void* allocRecord(std::size_t bytes) {
  void* p = GC_MALLOC(bytes);
  if (p == nullptr) {
    std::fputs("Out of memory; aborted.\n", stderr);
    std::exit(1);
  }
  return p;
}

void* allocAtomic(std::size_t bytes) {
  void* p = GC_MALLOC_ATOMIC(bytes);
  if (p == nullptr) {
    std::fputs("Out of memory; aborted.\n", stderr);
    std::exit(1);
  }
  return p;
}

void releaseRecord(void* p) {
  GC_FREE(p);
}

void disableAutomaticCollection() {
  if (!GC_is_disabled()) GC_disable();
}

void forceCollection() {
  // While collection is disabled GC_gcollect returns without collecting, so
  // the switch is lifted for exactly this one collection.
  bool disabled = GC_is_disabled();
  if (disabled) GC_enable();
  GC_gcollect();
  if (disabled) GC_disable();
}

std::size_t collectorHeapInUse() {
  return GC_get_heap_size() - GC_get_free_bytes();
}

}  // namespace quirma::base
