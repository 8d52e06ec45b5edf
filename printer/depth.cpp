// How deep a tree the printer can walk. The walkers recurse once or twice
// per level of the tree (trial prints add a bounded number of frames on
// top), so a tree deeper than the stack can hold is refused before anything
// is written: its nesting is measured with an explicit stack and compared
// with what the remaining stack allows.
#include "printer/engine.h"

#include <pthread.h>

#include <algorithm>
#include <vector>

namespace quirma::printer {

namespace {

// Stack bytes the walkers take per level of the tree at most, over the
// deepest shapes (parentheses, blocks, else-if chains, nested calls and
// conditionals, anonymous classes, long operator chains and argument lists),
// with wrapping on and off, measured with bench/printer_depth and rounded up
// with room to spare.
constexpr std::size_t kStackBytesPerLevel = 1024;
// Kept free for everything below the walkers: the writer, the gap decision,
// the collector.
constexpr std::size_t kStackReserve = std::size_t{1} << 20;
// Where the stack size cannot be learnt: the usual default of a thread.
constexpr std::size_t kAssumedStack = std::size_t{8} << 20;

struct Pending {
  const Node* node;
  int depth;
};

}  // namespace

namespace {

// The lowest address of the calling thread's stack, learnt once per thread:
// asking the thread library each time costs system calls (it also reports
// the thread's processors). Zero when it cannot be learnt.
std::uintptr_t stackLowEnd() {
  thread_local std::uintptr_t low = 0;
  thread_local bool known = false;
  if (known) return low;
  known = true;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return low;
  void* bottom = nullptr;
  std::size_t size = 0;
  int got = pthread_attr_getstack(&attributes, &bottom, &size);
  pthread_attr_destroy(&attributes);
  if (got == 0) low = reinterpret_cast<std::uintptr_t>(bottom);
  return low;
}

}  // namespace

std::size_t stackBytesLeft() {
  char here = 0;
  std::uintptr_t bottom = stackLowEnd();
  if (bottom == 0) return kAssumedStack / 2;
  auto top = reinterpret_cast<std::uintptr_t>(&here);
  return top > bottom ? static_cast<std::size_t>(top - bottom) : 0;
}

int printerDepthLimit() {
  std::size_t left = stackBytesLeft();
  if (left <= kStackReserve) return 0;
  std::size_t levels = (left - kStackReserve) / kStackBytesPerLevel;
  return static_cast<int>(std::min<std::size_t>(levels, 1 << 30));
}

int treeDepth(const Node* root, int stopAbove) {
  if (root == nullptr) return 0;
  static std::vector<Pending> pending;
  pending.clear();
  pending.push_back({root, 1});
  int deepest = 0;
  while (!pending.empty()) {
    Pending p = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, p.depth);
    if (deepest > stopAbove) break;
    const tree::NodeKindInfo& info = tree::nodeKindInfo(p.node->kind);
    for (int f = 0; f < info.fieldCount; ++f) {
      const tree::FieldInfo& field = info.fields[f];
      const char* at = reinterpret_cast<const char*>(p.node) + field.offset;
      if (field.kind == tree::FieldKind::Node) {
        const Node* child = *reinterpret_cast<Node* const*>(at);
        if (child != nullptr) pending.push_back({child, p.depth + 1});
      } else if (field.kind == tree::FieldKind::List) {
        for (tree::NodeList c = *reinterpret_cast<const tree::NodeList*>(at); c != nullptr; c = c->tail) {
          if (c->head != nullptr) pending.push_back({c->head, p.depth + 1});
        }
      }
    }
  }
  pending.clear();
  return deepest;
}

}  // namespace quirma::printer
