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

// The thread starts with the signals `mask` blocks blocked; with those of
// the calling thread where it is null.
bool startThread(std::size_t stackBytes, void (*body)(), const sigset_t* mask, pthread_t* thread) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                 (mask == nullptr || pthread_attr_setsigmask_np(&attributes, mask) == 0) &&
                 pthread_create(thread, &attributes, runBody, reinterpret_cast<void*>(body)) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

bool runOnLargeStack(std::size_t stackBytes, void (*body)()) {
  pthread_t thread;
  if (!startThread(stackBytes, body, nullptr, &thread)) return false;
  pthread_join(thread, nullptr);
  return true;
}

bool runAloneOnLargeStack(std::size_t stackBytes, void (*body)()) {
  // The signals a user sends reach the body's thread alone, which lets
  // them in as this one had them: an interrupting signal taken here would
  // not cut short a wait of the body's, and a stop taken here would stop
  // the process inside a hold of the body's. This thread holds them from
  // before the body's thread starts.
  sigset_t held = blockInterrupts();
  pthread_t thread;
  if (!startThread(stackBytes, body, &held, &thread)) {
    restoreHeldSignals(held);
    return false;
  }
  bool unregistered = GC_unregister_my_thread() == GC_SUCCESS;
  pthread_join(thread, nullptr);
  // The run ends here (`exitProgram`): a signal then is taken here.
  restoreHeldSignals(held);
  GC_stack_base stackBase;
  if (unregistered && GC_get_stack_base(&stackBase) == GC_SUCCESS) GC_register_my_thread(&stackBase);
  return true;
}

}  // namespace quirma::base
