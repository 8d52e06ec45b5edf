// The records of a parse: productions in pre-order, tokens in input order.
#include "parse_support.h"

namespace quirma::parser::test {
namespace {

TEST(Records, Smoke) {
  ParseResult r = parseText("");
  EXPECT_EQ(joinInts(r.productions), "112 117");
  EXPECT_EQ(r.messages, "");
  r = parseText("package a.b;\nimport c.d.*;\nclass E {}\n");
  EXPECT_EQ(joinInts(r.productions), "111 123 108 107 114 125 128 108 107 115 116 130 132 135 123 180 182 184 205 117");
  EXPECT_EQ(r.messages, "");
}

}  // namespace
}  // namespace quirma::parser::test
