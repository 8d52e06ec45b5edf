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

std::vector<std::string> texts(CommentRecord* c) {
  std::vector<std::string> out;
  for (; c != nullptr; c = c->next) out.emplace_back(c->text, c->length);
  return out;
}

TEST_F(LayoutTest, LaterRegistrationGoesFirstAmongEqualOffsets) {
  SourceLocation* inner = newLocation(5);
  SourceLocation* other = newLocation(9);
  SourceLocation* outer = newLocation(5);
  SourceLocation* job = newLocation(1);
  std::vector<SourceLocation*> order;
  for (SourceLocation* l = firstLocation(); l != nullptr; l = l->next) order.push_back(l);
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
  EXPECT_EQ(texts(x->pre_comment), (std::vector<std::string>{"/*a*/", " "}));
  EXPECT_EQ(texts(ySecond->pre_comment), (std::vector<std::string>{" ", "/*b*/", " ", " "}));
  EXPECT_EQ(y->pre_comment, nullptr);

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
  EXPECT_EQ(firstLocation()->pre_comment, nullptr);
  EXPECT_EQ(texts(takeCommentsUpTo(100)), (std::vector<std::string>{"\n"}));
  EXPECT_EQ(takeCommentsUpTo(100), nullptr);
}

TEST_F(LayoutTest, PieceTextKeepsNulBytes) {
  const char raw[] = {'/', '/', '\0', 'x'};
  queueComment(0, raw, 4);
  CommentRecord* c = takeCommentsUpTo(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(c->text, c->length), std::string(raw, 4));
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

}  // namespace
}  // namespace quirma::tree
