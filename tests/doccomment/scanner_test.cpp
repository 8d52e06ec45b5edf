// The documentation-comment scanner: symbols, values, offsets, line starts,
// the window refill and the symbol names.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "doc_support.h"

namespace quirma::doccomment::test {
namespace {

using namespace std::string_literals;

struct TokenCase {
  std::string text;
  std::string tokens;
};

TEST(DocScanner, Symbols) {
  const TokenCase cases[] = {
      {"/** a */", "/** H( ) W(a) H( ) */"},
      // the closer needs '*' '/': "/**/" opens and leaves a slash
      {"/**/", "/** O(/)"},
      {"/*x", "O(/) * W(x)"},
      {"**/", "* */"},
      {"@param", "@ W(param)"},
      {"ab1cd", "W(ab) O(1) W(cd)"},
      {"  \t", "H( ) H( ) H(\\t)"},
      {"\f\v", "O(\\x0c) O(\\x0b)"},
      {"a\nb\r\nc\rd", "W(a) LT(\\n) W(b) LT(\\r\\n) W(c) LT(\\r) W(d)"},
      {"\r\r\n\n", "LT(\\r) LT(\\r\\n) LT(\\n)"},
      {"\x80\xfe", "O(\\x80) O(\\xfe)"},
      {"a\x10\x1f" "b", "W(a) ? ? W(b)"},
      {"\x0f\x20", "O(\\x0f) H( )"},
      {"x\0y"s, "W(x) O(\\x00) W(y)"},
      // a 0xFF inside the text is an ordinary byte; only the end byte ends it
      {"a\xff" "b", "W(a) O(\\xff) W(b)"},
      // symbols cut short by the end of the input
      {"/", "O(/)"},
      {"*", "*"},
      {"/*", "O(/) *"},
      {"\r", "LT(\\r)"},
      {"", ""},
  };
  for (const TokenCase& c : cases) {
    openText(c.text);
    EXPECT_EQ(scanAllDoc(), c.tokens) << "input: " << escape(c.text);
  }
}

// Start offsets (1-based, over the whole input), lengths and the end symbol,
// which is never consumed: it counts as one byte long and ends where the last
// byte of the input is, so its start offset is that byte's.
TEST(DocScanner, OffsetsAndEnd) {
  openText("/** ab\r\n*/");
  std::string out;
  for (int k = 0; k < 8; ++k) {
    scanDocToken();
    out += renderDocToken() + "@" + std::to_string(sc::tokenStartOffset()) + "+" + std::to_string(sc::tokenLength) + " ";
  }
  EXPECT_EQ(out, "/**@1+3 H( )@4+1 W(ab)@5+2 LT(\\r\\n)@7+2 */@9+2 eof@10+1 eof@10+1 eof@10+1 ");
  EXPECT_EQ(docScanner.scanError, 0);
}

// A nonsense byte leaves an error pending and the previous value in place.
TEST(DocScanner, NonsenseKeepsTheValue) {
  openText("ab\x11");
  scanDocToken();
  String word = sc::tokenValue;
  scanDocToken();
  EXPECT_EQ(docScanner.currentToken, kDocNonsense);
  EXPECT_EQ(docScanner.scanError, -1);
  EXPECT_EQ(sc::tokenValue, word);
  EXPECT_EQ(sc::tokenStartOffset(), 3);
  scanDocToken();
  EXPECT_EQ(docScanner.scanError, 0);
}

// LF and CR LF start lines; a lone CR does not.
TEST(DocScanner, LineStarts) {
  openText("a\rb\nc\r\nd");
  std::string out;
  for (int k = 0; k < 7; ++k) {
    scanDocToken();
    if (docScanner.currentToken != kDocWord) continue;
    sc::LineColumn lc = sc::positionToLineColumn(sc::tokenStartOffset());
    out += std::to_string(lc.line) + ":" + std::to_string(lc.column) + " ";
  }
  EXPECT_EQ(out, "1:1 1:3 2:1 3:1 ");
}

// The last symbols of an input whose look-ahead crosses the window's end: the
// first byte of the symbol is the window's last byte, or the one before.
TEST(DocScanner, SymbolsAcrossTheWindowEnd) {
  const int last = sc::kWindowSize - 1;  // blanks in front put a byte there
  const struct {
    int blanks;
    std::string tail;
    std::string tokens;
  } cases[] = {
      {last, "*/", "*/"},
      {last, "*x", "* W(x)"},
      {last, "/**", "/**"},
      {last - 1, "/**", "/**"},
      {last - 1, "/*x", "O(/) * W(x)"},
      {last, "/*", "O(/) *"},
      {last, "\r\nq", "LT(\\r\\n) W(q)"},
      {last, "\rq", "LT(\\r) W(q)"},
      {last - 2, "abcdef", "W(abcdef)"},
  };
  for (const auto& c : cases) {
    std::string text = std::string(static_cast<std::size_t>(c.blanks), ' ') + c.tail;
    openText(text);
    for (int k = 0; k < c.blanks; ++k) scanDocToken();
    EXPECT_EQ(docScanner.currentToken, kDocHorSpace);
    EXPECT_EQ(scanAllDoc(), c.tokens) << "tail: " << escape(c.tail);
    EXPECT_EQ(sc::tokenStartOffset(), static_cast<int>(text.size())) << "tail: " << escape(c.tail);
  }
  // the CR LF behind the refill is recorded as a line start
  std::string text = std::string(static_cast<std::size_t>(last), ' ') + "\r\nq";
  openText(text);
  scanAllDoc();
  EXPECT_EQ(sc::positionToLineColumn(static_cast<int>(text.size())).line, 2);
}

TEST(DocScannerDeathTest, WordLongerThanTheWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static std::string text;
  text = " " + std::string(static_cast<std::size_t>(sc::kWindowSize), 'w');
  EXPECT_EXIT(
      {
        openText(text);
        scanAllDoc();
      },
      ::testing::ExitedWithCode(1), "token too long");
}

TEST(DocScanner, NameTable) {
  initDocSymbolNames();
  const char* expected[kDocTokenCount] = {"nonsense", "endoffile",         "@",           "*",       "*/",
                                          "/**",      "LineTerminatorsym", "HorSpacesym", "Wordsym", "OtherCharsym"};
  for (int code = 0; code < kDocTokenCount; ++code) {
    EXPECT_STREQ(DocSymbolNameTable[code], expected[code]);
  }
  EXPECT_EQ(sizeof DocSymbolNameTable, 10u * 18u);
}

}  // namespace
}  // namespace quirma::doccomment::test
