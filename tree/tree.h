// tree: the syntax tree and the layout that travels with it.
//
// The scanner queues every piece of layout it passes over (comments, runs of
// blanks, line terminators, form feeds). The tree builders register one
// `SourceLocation` per node at the offset of the node's first token. When
// printing starts, the queued pieces are handed to the locations in front of
// which they stood and flattened into the printer's list of `LayoutItem`s.
#pragma once

#include "base/base.h"

namespace quirma::tree {

using base::String;

// ---------------------------------------------------------------------------
// Layout pieces and source locations

// One queued piece of layout. `position` is the number of input characters in
// front of the piece (its 0-based index); `text` holds exactly `length` bytes
// (NUL bytes included) followed by a terminator.
struct CommentRecord {
  int position;
  String text;
  int length;
  CommentRecord* next;
};

// The position of a node's first token (1-based; -1 for the synthetic
// location of wrapper blocks) and the layout standing in front of it.
struct SourceLocation {
  int loc;
  CommentRecord* pre_comment;
  CommentRecord* post_comment;  // always empty
  SourceLocation* next;
};

// A piece of layout as the printer handles it: from the input (position =
// 1-based offset of its first character) or made by the printer (position 0).
struct LayoutItem {
  int position;
  String text;
  int length;
};

using LayoutItemList = base::Cell<LayoutItem*>*;

// The layout queue, filled in input order while a file is scanned.
void resetCommentQueue();
// Appends a copy of `length` bytes at `text`, which begin after `position`
// input characters.
void queueComment(int position, const char* text, int length);
// Detaches and returns (in queue order) every record whose position is <= p.
CommentRecord* takeCommentsUpTo(int p);
inline String commentText(const CommentRecord* c) { return c->text; }
inline int commentLocation(const CommentRecord* c) { return c->position + 1; }

// The location registry of the current file, sorted by `loc`; a location
// registered later goes in front of earlier ones with the same `loc`.
SourceLocation* newLocation(int offset);
// A location outside the registry; it survives `releaseLocations`.
SourceLocation* newDetachedLocation(int offset);
SourceLocation* firstLocation();
// Gives every registered location the queued pieces in front of its token.
void attachComments();
// Releases the registered locations and empties the registry.
void releaseLocations();

LayoutItem* makeLayoutItem(int position, String text, int length);
// The pieces attached to `location` and every later location, in order.
LayoutItemList collectLayoutItems(SourceLocation* location);

void initLayoutItemModule();

}  // namespace quirma::tree
