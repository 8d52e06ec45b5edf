// The documentation-comment tree: node constructors and the release routines
// that give a tree back to the collector.
#include "doccomment/doccomment.h"

namespace quirma::doccomment {

namespace {

// The routine `giveBack` passes each record to. `setDocRecordReleaser` replaces it, and a null
// argument brings back `base::releaseRecord`.
DocRecordReleaser releaseRecordRoutine = base::releaseRecord;

// Null pointers are skipped, so the release routines below can pass an absent terminator, tag
// name, word or item without checking. The const is cast away only for the call.
void giveBack(const void* record) {
  if (record != nullptr) releaseRecordRoutine(const_cast<void*>(record));
}

// Shared start of every line constructor. Only the kind is set here; each caller fills the fields
// its kind uses and leaves the others as `base::make` made them.
DocLine* newLine(int kind) {
  auto* line = base::make<DocLine>();
  line->kind = kind;
  return line;
}

DocItem* newItem(int kind, char character, String word) { return base::make<DocItem>(kind, character, word); }

// Releases the cells of a list from the last to the first, each element
// first through `element`. The list is reversed in place, so no stack grows
// with its length.
template <typename T>
void releaseListFromLast(Cell<T>* list, void (*element)(T)) {
  // The list is reversed first and then walked from its former last cell. `next` is read before
  // the cell is given back, because a released cell is not read again.
  for (Cell<T>* cell = base::reverseList(list); cell != nullptr;) {
    Cell<T>* next = cell->tail;
    // The blank lists pass no element routine: their `char` heads own nothing, so only the cells
    // go back.
    if (element != nullptr) element(cell->head);
    giveBack(cell);
    cell = next;
  }
}

}  // namespace

void setDocRecordReleaser(DocRecordReleaser releaser) {
  // A null releaser resets to the default rather than being stored, so `giveBack` always has a
  // routine to call.
  releaseRecordRoutine = releaser != nullptr ? releaser : base::releaseRecord;
}

// ---------------------------------------------------------------------------
// Constructors

DocComment* newDocComment(DocLine* firstLine, DocNextLineList moreLines) {
  return base::make<DocComment>(firstLine, moreLines);
}

DocNextLine* newDocNextLine(String terminator, DocLine* line) { return base::make<DocNextLine>(terminator, line); }

DocLine* newStarredTagLine(DocBlankList beforeStar, DocBlankList afterStar, DocBlankList afterAt, String tagName,
                           DocItemList items) {
  DocLine* line = newLine(kDocStarredTagLine);
  line->blanks = beforeStar;
  line->blanksAfterStar = afterStar;
  line->blanksAfterAt = afterAt;
  line->tagName = tagName;
  line->items = items;
  return line;
}

DocLine* newTagLine(DocBlankList beforeAt, DocBlankList afterAt, String tagName, DocItemList items) {
  DocLine* line = newLine(kDocTagLine);
  line->blanks = beforeAt;
  line->blanksAfterAt = afterAt;
  line->tagName = tagName;
  line->items = items;
  return line;
}

DocLine* newStarLine(DocBlankList beforeStar, DocBlankList afterStar) {
  DocLine* line = newLine(kDocStarLine);
  line->blanks = beforeStar;
  line->blanksAfterStar = afterStar;
  return line;
}

DocLine* newStarredTextLine(DocBlankList beforeStar, DocBlankList afterStar, DocItem* firstItem,
                            DocItemList items) {
  DocLine* line = newLine(kDocStarredTextLine);
  line->blanks = beforeStar;
  line->blanksAfterStar = afterStar;
  line->firstItem = firstItem;
  line->items = items;
  return line;
}

DocLine* newBlankLine(DocBlankList blanks) {
  DocLine* line = newLine(kDocBlankLine);
  line->blanks = blanks;
  return line;
}

DocLine* newTextLine(DocBlankList blanks, DocItem* firstItem, DocItemList items) {
  DocLine* line = newLine(kDocTextLine);
  line->blanks = blanks;
  line->firstItem = firstItem;
  line->items = items;
  return line;
}

// Only word items carry a word; the other kinds get a null word and, except blank and char items,
// character 0.
DocItem* newAtItem() { return newItem(kDocAtItem, 0, nullptr); }
DocItem* newBlankItem(char character) { return newItem(kDocBlankItem, character, nullptr); }
DocItem* newStarItem() { return newItem(kDocStarItem, 0, nullptr); }
DocItem* newCharItem(char character) { return newItem(kDocCharItem, character, nullptr); }
DocItem* newWordItem(String word) { return newItem(kDocWordItem, 0, word); }
DocItem* newOpenerItem() { return newItem(kDocOpenerItem, 0, nullptr); }

// ---------------------------------------------------------------------------
// Release

void releaseDocComment(DocComment* comment) {
  if (comment == nullptr) return;
  // The first line goes back, then every next-line entry, and only then the comment record itself.
  // This way no field is read after its owner has been released.
  releaseDocLine(comment->firstLine);
  releaseListFromLast(comment->moreLines, releaseDocNextLine);
  giveBack(comment);
}

void releaseDocNextLine(DocNextLine* next) {
  if (next == nullptr) return;
  // The terminator string is owned by the next-line entry and goes back with it, before the line
  // it ends.
  giveBack(next->terminator);
  releaseDocLine(next->line);
  giveBack(next);
}

void releaseDocLine(DocLine* line) {
  if (line == nullptr) return;
  // The three blank lists are released whatever the line kind. A kind that never set one of them
  // hands on what `newLine` left there.
  releaseListFromLast<char>(line->blanks, nullptr);
  releaseListFromLast<char>(line->blanksAfterStar, nullptr);
  releaseListFromLast<char>(line->blanksAfterAt, nullptr);
  giveBack(line->tagName);
  releaseDocItem(line->firstItem);
  releaseListFromLast(line->items, releaseDocItem);
  giveBack(line);
}

void releaseDocItem(DocItem* item) {
  if (item == nullptr) return;
  // Only word items own a string. The other kinds were built with a null word, which `giveBack`
  // would skip anyway.
  if (item->kind == kDocWordItem) giveBack(item->word);
  giveBack(item);
}

}  // namespace quirma::doccomment
