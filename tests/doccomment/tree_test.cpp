// The documentation-comment tree: what the builder makes of a comment, the
// root attribute's hand-over, and the release routines.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "doc_support.h"

namespace quirma::doccomment::test {
namespace {

// A comment's text and the dump expected of the tree built for it: lines are separated by their
// terminator, escaped, and each line's items are listed in brackets.
struct TreeCase {
  std::string_view text;
  std::string_view tree;
};

TEST(DocTree, Lines) {
  const TreeCase cases[] = {
      {"/***/", "blank(\"\")"},
      {"/** a */", "text(\" \",w(a),[_])"},
      {"/**\n * @param x\ty\n */", "blank(\"\") \\n startag(\" \",\" \",\"\",param,[_ w(x) _t w(y)]) \\n blank(\" \")"},
      {"/**\t*\t@ x*/", "startag(\"\\t\",\"\\t\",\" \",x,[])"},
      {"/**@ see it*/", "tag(\"\",\" \",see,[_ w(it)])"},
      {"/** *\n */", "star(\" \",\"\") \\n blank(\" \")"},
      {"/** **x*/", "startext(\" \",\"\",*,[w(x)])"},
      {"/** /**x*/", "text(\" \",/**,[w(x)])"},
      {"/**a-b @c*/", "text(\"\",w(a),[c(-) w(b) _ @ w(c)])"},
      {"/**a\r\nb\rc\n*/", "text(\"\",w(a),[]) \\r\\n text(\"\",w(b),[]) \\r text(\"\",w(c),[]) \\n blank(\"\")"},
  };
  for (const TreeCase& c : cases) {
    DocRun run = runDoc(c.text);
    // The run's result must be 1 for an accepted comment; the messages are shown only when it is
    // not.
    EXPECT_EQ(run.result, 1) << "input: " << escape(c.text) << "\n" << run.messages;
    EXPECT_EQ(run.tree, c.tree) << "input: " << escape(c.text);
    // Checked after every case, so a run that hands its tree over twice, or not at all, fails
    // here.
    EXPECT_EQ(HandedTrees::count, 1);
  }
}

// The root hands the same tree over each time it is forced; the tree itself
// is evaluated once.
TEST(DocTree, RootHandsOverEachTime) {
  openText("/** a\n * b */");
  parseDocCommentInput();
  ASSERT_EQ(sc::syntaxErrorFlag, 0);
  DocLazy* root = buildDocComment();
  EXPECT_EQ(docParser.tokenCursor, docParser.tokenTail);  // on the symbol after the comment
  // The count is cleared and the take entry installed, so that only the two forcings below are
  // counted.
  HandedTrees::count = 0;
  setDocTreeEntry(HandedTrees::take);
  forceDocAttribute(root);
  DocComment* first = HandedTrees::last;
  forceDocAttribute(root);
  // The entry is cleared again so that the hook does not outlive this test.
  setDocTreeEntry(nullptr);
  EXPECT_EQ(HandedTrees::count, 2);
  // The same pointer both times shows that the second forcing hands over the stored tree rather
  // than building another.
  EXPECT_EQ(HandedTrees::last, first);
  EXPECT_EQ(treeDump(first), "text(\" \",w(a),[]) \\n startext(\" \",\" \",w(b),[_])");
}

// ---------------------------------------------------------------------------
// Release

std::vector<const void*> released;
// Stands in for the real releaser and keeps the release order, which the list test below checks.
void countRelease(void* record) { released.push_back(record); }

// Gathers every record one line owns: the line itself, each cell of its three blank lists, the tag
// name, and each item with its list cell. Only word items add their word text.
void collectLine(const DocLine* line, std::vector<const void*>& out) {
  out.push_back(line);
  for (DocBlankList list : {line->blanks, line->blanksAfterStar, line->blanksAfterAt}) {
    for (; list != nullptr; list = list->tail) out.push_back(list);
  }
  if (line->tagName != nullptr) out.push_back(line->tagName);
  auto collectItem = [&](const DocItem* item) {
    out.push_back(item);
    if (item->kind == kDocWordItem) out.push_back(item->word);
  };
  if (line->firstItem != nullptr) collectItem(line->firstItem);
  for (DocItemList c = line->items; c != nullptr; c = c->tail) {
    out.push_back(c);
    collectItem(c->head);
  }
}

// Every record and text the tree owns.
std::vector<const void*> collectTree(const DocComment* comment) {
  // The comment record and its first line come first; then, for each following line, the list
  // cell, its node, the terminator and that line's records.
  std::vector<const void*> out{comment};
  collectLine(comment->firstLine, out);
  for (DocNextLineList c = comment->moreLines; c != nullptr; c = c->tail) {
    out.push_back(c);
    out.push_back(c->head);
    out.push_back(c->head->terminator);
    collectLine(c->head->line, out);
  }
  return out;
}

DocComment* treeOf(std::string_view text) {
  DocRun run = runDoc(text);
  EXPECT_EQ(run.result, 1) << run.messages;
  // The tree that runDoc handed over is returned even when the text was not accepted; the failed
  // check reports the messages.
  return HandedTrees::last;
}

TEST(DocTree, ReleaseReturnsEveryRecordOnce) {
  const std::string_view texts[] = {
      "/***/",
      "/**\n * @param x\ty\n *\n * **z /**\n@return  it\r\n  text - more\r */",
  };
  for (std::string_view text : texts) {
    DocComment* comment = treeOf(text);
    ASSERT_NE(comment, nullptr);
    std::vector<const void*> owned = collectTree(comment);
    released.clear();
    setDocRecordReleaser(countRelease);
    releaseDocComment(comment);
    setDocRecordReleaser(nullptr);
    // Multisets make a record released twice, or never, show up as a difference, which plain sets
    // would hide.
    std::multiset<const void*> releasedSet(released.begin(), released.end());
    std::multiset<const void*> ownedSet(owned.begin(), owned.end());
    EXPECT_EQ(releasedSet, ownedSet) << "input: " << escape(text);
    // A record reached twice while collecting would count twice in the owned multiset, so the
    // owned records must all be distinct.
    EXPECT_EQ(std::set<const void*>(owned.begin(), owned.end()).size(), owned.size()) << "a record is shared";
  }
}

// Lists go back from their last cell to their first.
TEST(DocTree, ListsAreReleasedFromTheLast) {
  // Three line feeds give three following-line cells, whose release order is checked below.
  DocComment* comment = treeOf("/**a\n\n\n*/");
  std::vector<const void*> cells;
  for (DocNextLineList c = comment->moreLines; c != nullptr; c = c->tail) cells.push_back(c);
  released.clear();
  setDocRecordReleaser(countRelease);
  releaseDocComment(comment);
  setDocRecordReleaser(nullptr);
  std::vector<const void*> order;
  // Keeps only the released line cells, in the order they were released.
  for (const void* r : released) {
    for (const void* c : cells) {
      if (r == c) order.push_back(r);
    }
  }
  EXPECT_EQ(order, std::vector<const void*>(cells.rbegin(), cells.rend()));
  released.clear();
  // Null is passed once the real releaser is back; the call must simply return.
  releaseDocComment(nullptr);
}

// The real release gives only collector records back: a collection after it
// finds the heap intact.
TEST(DocTree, ReleaseToTheCollector) {
  releaseDocComment(treeOf("/** a\n * @b c\td */"));
  // A collection, followed by a second build of the same text with the same dump, shows the
  // release left the heap usable.
  base::forceCollection();
  EXPECT_EQ(runDoc("/** a\n * @b c\td */").tree, "text(\" \",w(a),[]) \\n startag(\" \",\" \",\"\",b,[_ w(c) _t w(d) _])");
}

}  // namespace
}  // namespace quirma::doccomment::test
