// Input text -> queued layout pieces (characters in front : text) and the
// line starts recorded inside the text.
#include <string_view>

#include <gtest/gtest.h>

#include "scan_support.h"

namespace quirma::scanner::test {
namespace {

struct LayoutCase {
  std::string_view input;
  std::string_view pieces;
  std::string_view lineStarts;  // offsets of the recorded LFs within the input
};

TEST(Layout, PiecesAndLineStarts) {
  const LayoutCase cases[] = {
      // blanks without a line end: one piece per byte
      {"a   b", "1:' ' 2:' ' 3:' '", ""},
      {"a \t b", R"(1:' ' 2:'\t' 3:' ')", ""},
      // blanks with a line end: one piece; the next line's blanks one by one
      {"a  \n  b", R"(1:'  \n' 4:' ' 5:' ')", "4"},
      {"a \r\nb", R"(1:' \r\n')", "4"},
      {"\t \t\r\n\r\nx", R"(0:'\t \t\r\n' 5:'\r\n')", "5 7"},
      // CR alone is a line end piece but no line start
      {"a\rb\rc", R"(1:'\r' 3:'\r')", ""},
      {"a\r  \nb", R"(1:'\r' 2:'  \n')", "5"},
      {"x\n\n", R"(1:'\n' 2:'\n')", "2 3"},
      // form feeds stand alone
      {"a\fb", R"(1:'\f')", ""},
      {"a\f\nb", R"(1:'\f' 2:'\n')", "3"},
      {" \f x", R"(0:' ' 1:'\f' 2:' ')", ""},
      // block comments: one piece with both delimiters; LFs inside are line starts
      {"a/* x\n y */b", R"(1:'/* x\n y */')", "6"},
      {"/**/x/*/ y */", "0:'/**/' 5:'/*/ y */'", ""},
      {"/***/ /* a ** b */", "0:'/***/' 5:' ' 6:'/* a ** b */'", ""},
      // line comments stop in front of the line end, which is a piece of its own
      {"a// c\nb", R"(1:'// c' 5:'\n')", "6"},
      {"a// c\r\nb", R"(1:'// c' 5:'\r\n')", "7"},
      {"// c\rb", R"(0:'// c' 4:'\r')", ""},
      // a failed marker leaves its line end as layout
      {"x\n@@@@@@@", R"(1:'\n')", "2"},
      // the marker's text is a symbol, not layout; its LF is a line start
      {"x\n@@@@@@\ny", "", "2 9"},
      // a rejected literal takes its LF: no line start for it
      {"\"a\nb", "", ""},
      // the last line's trailing blanks go to the end-of-unit symbol
      {"a \t", "", ""},
  };
  for (const LayoutCase& c : cases) {
    startText(c.input);
    scanAll();
    std::string input = escape(c.input.data(), static_cast<int>(c.input.size()));
    EXPECT_EQ(takeLayout(), c.pieces) << "input: " << input;
    EXPECT_EQ(lineStartsUpTo(static_cast<int>(c.input.size())), c.lineStarts) << "input: " << input;
  }
}

// Layout pieces are queued in input order between the symbols: the queue
// holds exactly the pieces in front of the symbol just delivered.
TEST(Layout, QueuedBeforeTheNextSymbol) {
  startText("a /*c*/\n b");
  nextSymbol();
  EXPECT_EQ(takeLayout(), "");
  nextSymbol();
  EXPECT_EQ(takeLayout(), R"(1:' ' 2:'/*c*/' 7:'\n' 8:' ')");
  EXPECT_EQ(tokenStartOffset(), 10);
}

}  // namespace
}  // namespace quirma::scanner::test
