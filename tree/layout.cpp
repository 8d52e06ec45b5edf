// The layout queue, the location registry and the printer's layout items.
//
// Both per-file stores are pointer-free collector memory, which a collection
// neither marks nor scans: the queue is one growable array of items (the
// printer reads it in place), with the piece texts copied into blocks of the
// file; the registry is a store of small fixed records linked by index. The
// blocks are kept alive by a list of them (the records point only into
// them). Both stores are reused by the next file: the registry's and the
// texts' first blocks, and the queue while it is small (base::GrowingArray).
// What a file grew beyond is given back explicitly when the file is done with
// it, and serves the collector's next allocations (the tree of the same
// file). Everything is overwritten with kReleasedByte before it is reused or
// given back.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tree/tree.h"

namespace quirma::tree {

namespace {

// The blocks of both stores, so that a collection keeps them while in use.
base::Cell<void*>* textBlockList = nullptr;
base::Cell<void*>* locationBlockList = nullptr;

// ---------------------------------------------------------------------------
// Piece texts: copied into blocks that live until the queue is reset. A
// piece of one byte (a blank, a tab, a line end) is not copied: it points at
// a constant text of that byte.

constexpr std::array<char, 512> makeSingleBytes() {
  std::array<char, 512> bytes{};
  for (int c = 0; c < 256; ++c) bytes[static_cast<std::size_t>(2 * c)] = static_cast<char>(c);
  return bytes;
}
constexpr std::array<char, 512> kSingleBytes = makeSingleBytes();

struct TextBlock {
  TextBlock* next;
  std::size_t size;
  std::size_t used;
  char bytes[];
};

constexpr std::size_t kTextBlockBytes = 64 * 1024;
TextBlock* textBlocks = nullptr;  // the block filled now first

String storeText(const char* text, int length) {
  if (length == 1) return kSingleBytes.data() + 2 * static_cast<unsigned char>(text[0]);
  std::size_t need = static_cast<std::size_t>(length) + 1;
  if (textBlocks == nullptr || textBlocks->size - textBlocks->used < need) {
    std::size_t size = need > kTextBlockBytes ? need : kTextBlockBytes;
    auto* block = static_cast<TextBlock*>(base::allocAtomic(sizeof(TextBlock) + size));
    textBlockList = base::cons<void*>(block, textBlockList);
    block->size = size;
    block->used = 0;
    block->next = textBlocks;
    textBlocks = block;
  }
  char* copy = textBlocks->bytes + textBlocks->used;
  std::memcpy(copy, text, static_cast<std::size_t>(length));
  copy[length] = '\0';
  textBlocks->used += need;
  return copy;
}

// Overwrites every text with kReleasedByte, keeps the oldest block (the
// first one filled) and gives back the others.
void resetTexts() {
  TextBlock* b = textBlocks;
  for (TextBlock* t = b; t != nullptr; t = t->next) std::memset(t->bytes, kReleasedByte, t->used);
  while (b != nullptr && b->next != nullptr) {
    TextBlock* next = b->next;
    base::releaseRecord(b);
    b = next;
  }
  textBlocks = b;
  textBlockList = b == nullptr ? nullptr : base::cons<void*>(b, nullptr);
  if (b != nullptr) b->used = 0;
}

// ---------------------------------------------------------------------------
// The queue

// Kept for the next file while small (base::GrowingArray).
base::GrowingArray<LayoutItem, base::ArrayMemory::kPointerFree> queue;
int queueCount = 0;
int queueHead = 0;  // the first piece not yet taken
// What attachComments handed out: queue.items[attachBegin .. attachEnd).
bool attached = false;
int attachBegin = 0;
int attachEnd = 0;

// ---------------------------------------------------------------------------
// The registry: records in blocks of kLocationsPerBlock, found by index.

constexpr int kLocationShift = 14;
constexpr int kLocationsPerBlock = 1 << kLocationShift;

std::vector<SourceLocation*> locationBlocks;
int locationCount = 0;
int registryHead = -1;
// The location registered last: every location in front of it has a smaller
// offset, so an insertion behind it may start its walk there. Registering
// in rising order (as a hand-built tree may) stays linear.
int lastRegistered = -1;
int largestOffset = 0;

inline SourceLocation* locationAt(int index) {
  return locationBlocks[static_cast<std::size_t>(index >> kLocationShift)] + (index & (kLocationsPerBlock - 1));
}

// The first piece that attachComments gave to `location`, and the end of its
// pieces; false when the location is not registered.
bool attachedRange(const SourceLocation* location, int* begin, int* end) {
  int taken = attachBegin;
  for (int i = registryHead; i >= 0;) {
    const SourceLocation* l = locationAt(i);
    int stop = taken;
    while (stop < attachEnd && commentLocation(&queue.items[stop]) <= l->loc) ++stop;
    if (l == location) {
      *begin = taken;
      *end = stop;
      return true;
    }
    taken = stop;
    i = l->next;
  }
  return false;
}

}  // namespace

namespace detail {
LineEndCounts queuedLineEnds{};
}  // namespace detail

void resetCommentQueue() {
  detail::queuedLineEnds = LineEndCounts{};
  if (queueCount > 0) {
    std::memset(static_cast<void*>(queue.items), kReleasedByte, sizeof(LayoutItem) * static_cast<std::size_t>(queueCount));
  }
  queue.releaseIfLarge();
  queueCount = 0;
  queueHead = 0;
  attached = false;
  attachBegin = attachEnd = 0;
  resetTexts();
}

void queueComment(int position, const char* text, int length) {
  if (queueCount == queue.capacity) queue.grow(queueCount, 1024);
  queue.items[queueCount++] = LayoutItem{offsetOfPosition(position), length, storeText(text, length)};
}

CommentRange takeCommentsUpTo(int p) {
  int start = queueHead;
  while (queueHead < queueCount && commentPosition(&queue.items[queueHead]) <= p) ++queueHead;
  if (queueHead == start) return CommentRange{};
  return CommentRange{queue.items + start, queueHead - start};
}

SourceLocation* newLocation(int offset) {
  int index = locationCount;
  if ((index >> kLocationShift) == static_cast<int>(locationBlocks.size())) {
    void* block = base::allocAtomic(sizeof(SourceLocation) * kLocationsPerBlock);
    locationBlockList = base::cons(block, locationBlockList);
    locationBlocks.push_back(static_cast<SourceLocation*>(block));
  }
  ++locationCount;
  SourceLocation* location = locationAt(index);
  location->loc = offset;
  int* link = &registryHead;
  if (lastRegistered >= 0 && locationAt(lastRegistered)->loc < offset) link = &locationAt(lastRegistered)->next;
  while (*link >= 0 && locationAt(*link)->loc < offset) link = &locationAt(*link)->next;
  location->next = *link;
  *link = index;
  lastRegistered = index;
  if (locationCount == 1 || offset > largestOffset) largestOffset = offset;
  return location;
}

SourceLocation* newDetachedLocation(int offset) {
  return base::make<SourceLocation>(offset, -1);
}

SourceLocation* firstLocation() { return registryHead < 0 ? nullptr : locationAt(registryHead); }

SourceLocation* nextLocation(const SourceLocation* location) {
  return location->next < 0 ? nullptr : locationAt(location->next);
}

// Walking the registry, each location would take the pieces up to its own
// offset from the head of the queue; together they take every piece up to
// the largest offset, in queue order.
void attachComments() {
  attachBegin = queueHead;
  if (registryHead >= 0) takeCommentsUpTo(largestOffset - 1);
  attachEnd = queueHead;
  attached = true;
}

CommentRange commentsBefore(const SourceLocation* location) {
  int begin = 0;
  int end = 0;
  if (!attached || !attachedRange(location, &begin, &end) || begin == end) return CommentRange{};
  return CommentRange{queue.items + begin, end - begin};
}

void releaseLocations() {
  if (!locationBlocks.empty()) {
    for (std::size_t b = 0; b < locationBlocks.size(); ++b) {
      int first = static_cast<int>(b) << kLocationShift;
      int inBlock = std::min(locationCount - first, kLocationsPerBlock);
      if (inBlock <= 0) break;
      std::memset(static_cast<void*>(locationBlocks[b]), kReleasedByte, sizeof(SourceLocation) * static_cast<std::size_t>(inBlock));
    }
    for (std::size_t b = 1; b < locationBlocks.size(); ++b) base::releaseRecord(locationBlocks[b]);
    locationBlocks.resize(1);
    locationBlockList = base::cons<void*>(locationBlocks[0], nullptr);
  }
  locationCount = 0;
  registryHead = -1;
  lastRegistered = -1;
  largestOffset = 0;
  attached = false;
}

LayoutItem* makeLayoutItem(int position, String text, int length) {
  return base::make<LayoutItem>(position, length, text);
}

LayoutItemArray collectLayoutItemArray(SourceLocation* location) {
  int begin = 0;
  int end = 0;
  if (!attached || location == nullptr) return LayoutItemArray{nullptr, 0};
  if (location == firstLocation()) {
    begin = attachBegin;
    end = attachEnd;
  } else if (!attachedRange(location, &begin, &end)) {
    return LayoutItemArray{nullptr, 0};
  } else {
    end = attachEnd;
  }
  return LayoutItemArray{queue.items + begin, end - begin};
}

LayoutItemList collectLayoutItems(SourceLocation* location) {
  LayoutItemArray array = collectLayoutItemArray(location);
  LayoutItemList items = nullptr;
  for (int i = array.count - 1; i >= 0; --i) {
    const LayoutItem& p = array.items[i];
    items = base::cons(makeLayoutItem(p.position, p.text, p.length), items);
  }
  return items;
}

void initLayoutItemModule() {}

}  // namespace quirma::tree
