#include <gtest/gtest.h>

#include "base/base.h"

namespace quirma::base {
namespace {

TEST(Ident, EqualTextsGiveOneRecord) {
  String a = copyBytes("indent", 6);
  String b = concatStrings("ind", "ent");
  ASSERT_NE(a, b);
  Ident* ia = internString(a);
  EXPECT_EQ(ia, internString(b));
  EXPECT_NE(ia, internString("Indent"));
  EXPECT_EQ(ia->length, 6);
  EXPECT_EQ(ia->property, 0);
  EXPECT_STREQ(ia->text, "indent");
  EXPECT_NE(ia->text, a);  // the record keeps its own copy
}

TEST(Ident, EmptyTextAndRanges) {
  Ident* empty = internString("");
  EXPECT_EQ(empty->length, 0);
  EXPECT_EQ(identBucket("", 0), 0);
  EXPECT_EQ(internRange("xxabcxx", 2, 4), internString("abc"));
  EXPECT_EQ(internRange("abc", 1, 0), empty);
  EXPECT_EQ(internString(nullptr), nullptr);
}

TEST(Ident, BucketFormula) {
  // ((f * 8) ^ l ^ L ^ (L * 64)) mod 1024
  EXPECT_EQ(identBucket("ab", 2), (('a' * 8) ^ 'b' ^ 2 ^ (2 * 64)) % 1024);
  EXPECT_EQ(identBucket("\xff\xff", 2), ((255 * 8) ^ 255 ^ 2 ^ 128) % 1024);
}

TEST(Ident, CollidingTextsStayDistinct) {
  // Same first byte, last byte and length: one bucket, distinct records.
  Ident* x = internString("aXb");
  Ident* y = internString("aYb");
  EXPECT_NE(x, y);
  EXPECT_EQ(identBucket("aXb", 3), identBucket("aYb", 3));
  EXPECT_EQ(internString("aXb"), x);
  EXPECT_EQ(internString("aYb"), y);
}

}  // namespace
}  // namespace quirma::base
