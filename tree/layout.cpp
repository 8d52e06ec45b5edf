#include "tree/tree.h"

namespace quirma::tree {

namespace {

CommentRecord* queueHead = nullptr;
CommentRecord** queueTail = &queueHead;

SourceLocation* registry = nullptr;
// The location registered last: every location in front of it has a smaller
// offset, so an insertion behind it may start its walk there. Registering
// in rising order (as a hand-built tree may) stays linear.
SourceLocation* lastRegistered = nullptr;

}  // namespace

void resetCommentQueue() {
  queueHead = nullptr;
  queueTail = &queueHead;
}

void queueComment(int position, const char* text, int length) {
  auto* record = base::make<CommentRecord>(position, base::copyBytes(text, length), length, nullptr);
  *queueTail = record;
  queueTail = &record->next;
}

CommentRecord* takeCommentsUpTo(int p) {
  if (queueHead == nullptr || queueHead->position > p) return nullptr;
  CommentRecord* taken = queueHead;
  CommentRecord* last = queueHead;
  while (last->next != nullptr && last->next->position <= p) last = last->next;
  queueHead = last->next;
  last->next = nullptr;
  if (queueHead == nullptr) queueTail = &queueHead;
  return taken;
}

SourceLocation* newLocation(int offset) {
  auto* location = base::make<SourceLocation>(offset, nullptr, nullptr, nullptr);
  SourceLocation** link = &registry;
  if (lastRegistered != nullptr && lastRegistered->loc < offset) link = &lastRegistered->next;
  while (*link != nullptr && (*link)->loc < offset) link = &(*link)->next;
  location->next = *link;
  *link = location;
  lastRegistered = location;
  return location;
}

SourceLocation* newDetachedLocation(int offset) {
  return base::make<SourceLocation>(offset, nullptr, nullptr, nullptr);
}

SourceLocation* firstLocation() { return registry; }

void attachComments() {
  for (SourceLocation* l = registry; l != nullptr; l = l->next) {
    l->pre_comment = takeCommentsUpTo(l->loc - 1);
    l->post_comment = nullptr;
  }
}

void releaseLocations() {
  SourceLocation* l = registry;
  registry = nullptr;
  lastRegistered = nullptr;
  while (l != nullptr) {
    SourceLocation* next = l->next;
    base::releaseRecord(l);
    l = next;
  }
}

LayoutItem* makeLayoutItem(int position, String text, int length) {
  return base::make<LayoutItem>(position, text, length);
}

LayoutItemList collectLayoutItems(SourceLocation* location) {
  LayoutItemList items = nullptr;
  for (SourceLocation* l = location; l != nullptr; l = l->next) {
    for (CommentRecord* c = l->pre_comment; c != nullptr; c = c->next) {
      items = base::cons(makeLayoutItem(c->position + 1, c->text, c->length), items);
    }
  }
  return base::reverseList(items);
}

LayoutItemArray collectLayoutItemArray(SourceLocation* location) {
  int count = 0;
  for (SourceLocation* l = location; l != nullptr; l = l->next) {
    for (CommentRecord* c = l->pre_comment; c != nullptr; c = c->next) ++count;
  }
  auto* items = static_cast<LayoutItem*>(base::allocRecord(sizeof(LayoutItem) * (count + 1)));
  int i = 0;
  for (SourceLocation* l = location; l != nullptr; l = l->next) {
    for (CommentRecord* c = l->pre_comment; c != nullptr; c = c->next) {
      items[i++] = LayoutItem{c->position + 1, c->text, c->length};
    }
  }
  return LayoutItemArray{items, count};
}

void initLayoutItemModule() {}

}  // namespace quirma::tree
