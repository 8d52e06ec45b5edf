#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/tree.h"

namespace quirma::tree {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseLocations();
    resetCommentQueue();
  }
};

std::vector<std::string> texts(CommentRange range) {
  std::vector<std::string> out;
  for (const CommentRecord& c : range) out.emplace_back(c.text, c.length);
  return out;
}

TEST_F(LayoutTest, LaterRegistrationGoesFirstAmongEqualOffsets) {
  SourceLocation* inner = newLocation(5);
  SourceLocation* other = newLocation(9);
  SourceLocation* outer = newLocation(5);
  SourceLocation* job = newLocation(1);
  std::vector<SourceLocation*> order;
  for (SourceLocation* l = firstLocation(); l != nullptr; l = nextLocation(l)) order.push_back(l);
  EXPECT_EQ(order, (std::vector<SourceLocation*>{job, outer, inner, other}));
}

TEST_F(LayoutTest, PiecesGoToTheFirstLocationAfterThem) {
  // "/*a*/ x /*b*/ + y": x at offset 7, y at offset 17.
  queueComment(0, "/*a*/", 5);
  queueComment(5, " ", 1);
  queueComment(7, " ", 1);
  queueComment(8, "/*b*/", 5);
  queueComment(13, " ", 1);
  queueComment(15, " ", 1);
  SourceLocation* y = newLocation(17);
  SourceLocation* x = newLocation(7);
  SourceLocation* ySecond = newLocation(17);
  attachComments();
  EXPECT_EQ(texts(commentsBefore(x)), (std::vector<std::string>{"/*a*/", " "}));
  EXPECT_EQ(texts(commentsBefore(ySecond)), (std::vector<std::string>{" ", "/*b*/", " ", " "}));
  EXPECT_TRUE(commentsBefore(y).empty());

  std::vector<int> positions;
  for (LayoutItemList i = collectLayoutItems(firstLocation()); i != nullptr; i = i->tail) {
    positions.push_back(i->head->position);
  }
  EXPECT_EQ(positions, (std::vector<int>{1, 6, 8, 9, 14, 16}));

  // The array form holds the same items in the same order.
  LayoutItemArray array = collectLayoutItemArray(firstLocation());
  std::vector<int> arrayPositions;
  for (int i = 0; i < array.count; ++i) arrayPositions.push_back(array.items[i].position);
  EXPECT_EQ(arrayPositions, positions);
  EXPECT_EQ(std::string(array.items[3].text, array.items[3].length), "/*b*/");
}

TEST_F(LayoutTest, PiecesAfterTheLastTokenStayQueued) {
  queueComment(3, "\n", 1);
  newLocation(1);
  attachComments();
  EXPECT_TRUE(commentsBefore(firstLocation()).empty());
  EXPECT_EQ(collectLayoutItemArray(firstLocation()).count, 0);
  EXPECT_EQ(texts(takeCommentsUpTo(100)), (std::vector<std::string>{"\n"}));
  EXPECT_TRUE(takeCommentsUpTo(100).empty());
}

TEST_F(LayoutTest, PieceTextKeepsNulBytes) {
  const char raw[] = {'/', '/', '\0', 'x'};
  queueComment(0, raw, 4);
  queueComment(4, "\0", 1);
  CommentRange c = takeCommentsUpTo(4);
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(std::string(c.first[0].text, c.first[0].length), std::string(raw, 4));
  EXPECT_EQ(c.first[0].text[4], '\0');
  EXPECT_EQ(std::string(c.first[1].text, c.first[1].length), std::string(1, '\0'));
  EXPECT_EQ(commentPosition(&c.first[1]), 4);
  EXPECT_EQ(commentLocation(&c.first[1]), 5);
}

TEST_F(LayoutTest, DetachedLocationSurvivesRelease) {
  SourceLocation* synthetic = newDetachedLocation(-1);
  newLocation(3);
  releaseLocations();
  EXPECT_EQ(firstLocation(), nullptr);
  EXPECT_EQ(synthetic->loc, -1);
  base::forceCollection();
  EXPECT_EQ(synthetic->loc, -1);
}

TEST_F(LayoutTest, ReleasedLocationsAndPiecesAreOverwritten) {
  // A node of an earlier file that is still reachable must not show a
  // plausible offset or layout text: in the first block of each store and
  // in every later one that a large file made and that is given back (more
  // locations and pieces than a block or a kept queue holds, and more text
  // than a text block).
  for (int n : {1, 100000}) {
    SCOPED_TRACE(n);
    std::vector<SourceLocation*> locations;
    for (int i = n; i >= 1; --i) locations.push_back(newLocation(100 * i));
    const std::string comment = "/*" + std::string(90, 'c') + "*/";
    for (int i = 0; i < n; ++i) queueComment(100 * i + 1, comment.data(), static_cast<int>(comment.size()));
    attachComments();
    LayoutItemArray array = collectLayoutItemArray(firstLocation());
    ASSERT_EQ(array.count, n);
    std::vector<const char*> texts;
    for (int i = 0; i < n; ++i) texts.push_back(array.items[i].text);
    const LayoutItem* first = array.items;
    const LayoutItem* last = array.items + n - 1;
    // Looked at after the release: what a mistaken reader would find there.
    // Blocks given back are not reused before the next allocation.
    releaseLocations();
    resetCommentQueue();
    for (SourceLocation* l : {locations.front(), locations[locations.size() / 2], locations.back()}) {
      EXPECT_EQ(l->loc, kReleasedLocation);
    }
    EXPECT_EQ(first->position, kReleasedLocation);
    EXPECT_EQ(last->position, kReleasedLocation);
    for (const char* text : {texts.front(), texts[texts.size() / 2], texts.back()}) {
      EXPECT_EQ(static_cast<unsigned char>(text[0]), kReleasedByte);
    }
  }
}

TEST_F(LayoutTest, ManyFilesAndLargeFilesReuseTheStores) {
  for (int file = 0; file < 3; ++file) {
    releaseLocations();
    resetCommentQueue();
    int n = file == 1 ? 100000 : 10;
    for (int i = 0; i < n; ++i) queueComment(2 * i, i % 2 == 0 ? " " : "/**/", i % 2 == 0 ? 1 : 4);
    for (int i = n; i >= 1; --i) newLocation(2 * i);
    attachComments();
    LayoutItemArray array = collectLayoutItemArray(firstLocation());
    ASSERT_EQ(array.count, n);
    EXPECT_EQ(array.items[n - 1].position, 2 * n - 1);
    EXPECT_EQ(std::string(array.items[n - 1].text), n % 2 == 0 ? "/**/" : " ");
    int count = 0;
    for (SourceLocation* l = firstLocation(); l != nullptr; l = nextLocation(l)) ++count;
    EXPECT_EQ(count, n);
  }
}

}  // namespace
}  // namespace quirma::tree
