#include "base/base.h"

// Threads made here must be known to the collector, which scans their stacks.
#define GC_THREADS
#include <gc/gc.h>

#include <pthread.h>

#include <cstdlib>

namespace quirma::base {

void startCollector() {
  // A run collects between files. Blocks freed by one file are wanted again
  // by the next: returning them to the system after a few idle
  // collections (the collector's default) only makes the next file fault
  // them in again. An explicit GC_UNMAP_THRESHOLD in the environment wins.
  setenv("GC_UNMAP_THRESHOLD", "0", 0);
  // The heap of one file is small: helper threads cost more to wake and
  // synchronise than they save in marking.
  GC_set_markers_count(1);
  GC_INIT();
}

bool isCollectorSignal(int signal) {
  return signal == GC_get_suspend_signal() || signal == GC_get_thr_restart_signal();
}

void exitOutOfMemory() {
  // The program's own way out, which removes an output left half written;
  // nothing on it asks for memory.
  std::fputs("Out of memory; aborted.\n", messageStream());
  exitProgram(1);
}

void* allocRecord(std::size_t bytes) {
  void* p = GC_MALLOC(bytes);
  if (p == nullptr) exitOutOfMemory();
  return p;
}

void* allocAtomic(std::size_t bytes) {
  void* p = GC_MALLOC_ATOMIC(bytes);
  if (p == nullptr) exitOutOfMemory();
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

std::size_t bytesSinceCollection() { return GC_get_bytes_since_gc(); }

std::size_t collectionThreshold() { return collectionThresholdOf(GC_get_heap_size()); }

bool collectIfDue() {
  if (bytesSinceCollection() < collectionThreshold()) return false;
  forceCollection();
  return true;
}

std::size_t collectorHeapInUse() {
  return GC_get_heap_size() - GC_get_free_bytes();
}

namespace {

void* runBody(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return nullptr;
}

// A body run alone, and the signal mask its thread is to have.
struct AloneBody {
  void (*body)();
  sigset_t mask;
};

void* runAloneBody(void* alone) {
  const auto* run = static_cast<const AloneBody*>(alone);
  restoreHeldSignals(run->mask);
  run->body();
  return nullptr;
}

bool startThread(std::size_t stackBytes, void* (*start)(void*), void* argument,
                 pthread_t* thread) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                 pthread_create(thread, &attributes, start, argument) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

bool runOnLargeStack(std::size_t stackBytes, void (*body)()) {
  pthread_t thread;
  if (!startThread(stackBytes, runBody, reinterpret_cast<void*>(body), &thread)) return false;
  pthread_join(thread, nullptr);
  return true;
}

bool runAloneOnLargeStack(std::size_t stackBytes, void (*body)()) {
  // Held here from before the body's thread is made, which lets them in as
  // it starts, as this one had them: one that came in between would be
  // taken here, and the body would go on meanwhile, a wait of its own not
  // cut short.
  AloneBody alone{body, blockInterrupts()};
  pthread_t thread;
  if (!startThread(stackBytes, runAloneBody, &alone, &thread)) {
    restoreHeldSignals(alone.mask);
    return false;
  }
  bool unregistered = GC_unregister_my_thread() == GC_SUCCESS;
  pthread_join(thread, nullptr);
  // The run ends here (`exitProgram`): a signal then is taken here.
  restoreHeldSignals(alone.mask);
  GC_stack_base stackBase;
  if (unregistered && GC_get_stack_base(&stackBase) == GC_SUCCESS) GC_register_my_thread(&stackBase);
  return true;
}

}  // namespace quirma::base
