/*
 * Checks the base library's string helpers on their edge cases: empty text, negative counts, the
 * smallest integers, embedded NUL bytes and bytes above 127. Each test builds its inputs inline
 * and compares the helper's result directly; the one local function turns a StringList into a
 * vector so that whole lists compare at once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/base.h"

namespace quirma::base {
namespace {

// Walks the cons list by tail until it reaches null, copying each head; a null list gives an empty
// vector.
std::vector<std::string> pieces(StringList list) {
  std::vector<std::string> out;
  for (; list != nullptr; list = list->tail) out.emplace_back(list->head);
  return out;
}

TEST(Text, SplitKeepsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Splitting gives one piece more than there are separators: "a;;b;" has three and gives four
  // pieces, the last empty, and even "" gives one empty piece.
  const Case cases[] = {
      {"", {""}},
      {"a;b;", {"a", "b", ""}},
      {"a;;b;", {"a", "", "b", ""}},
      {"abc", {"abc"}},
      {";", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pieces(splitString(c.text, ';')), c.expected) << c.text;
  }
}

TEST(Text, JoinPutsSeparatorBetweenElements) {
  // The list "", "a", "b" joins to "/a/b": the empty first element still takes a separator after
  // it, which makes the leading slash.
  StringList list = cons<String>("", cons<String>("a", cons<String>("b", nullptr)));
  EXPECT_STREQ(joinStrings(list, "/"), "/a/b");
  EXPECT_STREQ(joinStrings(nullptr, "/"), "");
  String only = "x";
  // EXPECT_EQ compares the pointers here, so a one-element join must hand back that element
  // itself.
  EXPECT_EQ(joinStrings(cons<String>(only, nullptr), "/"), only);
}

// The result is a code, not a byte difference: in these cases 0 means equal, 2 that the first
// orders before the second and 3 after it. A prefix orders first, and 0xFF orders after 0x01
// because bytes compare unsigned, while 'B' (0x42) orders before 'a' (0x61).
TEST(Text, CompareByUnsignedBytesWithPrefixFirst) {
  EXPECT_EQ(compareStrings("ab", "abc"), 2);
  EXPECT_EQ(compareStrings("abc", "ab"), 3);
  EXPECT_EQ(compareStrings("", ""), 0);
  EXPECT_EQ(compareStrings("a\xff", "a\x01"), 3);
  EXPECT_EQ(compareStrings("B", "a"), 2);
}

TEST(Text, SubstringAndRepeat) {
  // substring("abc", 0, 1) gives "ab", so both indexes are kept; a last index below the first, as
  // 2 then 1, gives "".
  EXPECT_STREQ(substring("abc", 2, 1), "");
  EXPECT_STREQ(substring("abc", 0, 1), "ab");
  EXPECT_STREQ(repeatChar(0, 'x'), "");
  EXPECT_STREQ(repeatChar(-3, 'x'), "");
  EXPECT_STREQ(repeatChar(3, 'x'), "xxx");
}

TEST(Text, NewStringTakesNegativeCountAsZero) {
  // A negative length is taken as zero, so the string still has room for its terminator.
  char* s = newString(-5);
  EXPECT_EQ(s[0], '\0');
}

TEST(Text, CopyStringBoundedStopsAtCountOrTerminator) {
  char buf[8];
  // Copies at most the count and terminates: "abcdef" with 3 gives "abc", while a shorter source
  // stops at its own terminator.
  copyStringBounded("abcdef", buf, 3);
  EXPECT_STREQ(buf, "abc");
  copyStringBounded("ab", buf, 5);
  EXPECT_STREQ(buf, "ab");
}

TEST(Text, IntegersIncludingTheSmallest) {
  EXPECT_STREQ(intToString(0), "0");
  EXPECT_STREQ(intToString(-42), "-42");
  // INT_MIN cannot be negated within int, so this checks that the smallest value still prints in
  // full.
  EXPECT_STREQ(intToString(INT_MIN), "-2147483648");
  EXPECT_STREQ(appendInt("n=", 7), "n=7");
  // Only the first 1 character of "abc" is kept before the number, giving "a12".
  EXPECT_STREQ(appendIntCounted("abc", 1, 12), "a12");
  EXPECT_STREQ(intToString(INT64_MIN), "-9223372036854775808");
}

TEST(Text, ParseIntReadsLikePercentDButRejectsOverflow) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // As with %d, leading blanks and a sign are accepted, trailing text is ignored ("  -7x" gives
  // -7) and a leading zero does not mean octal; out-of-range input fails rather than wrapping, as
  // 4294967297 would wrap to 1.
  const Case cases[] = {
      {"42", true, 42},         {"  -7x", true, -7},
      {"+3", true, 3},          {"0162", true, 162},
      {"", false, 0},           {"abc", false, 0},
      {"-", false, 0},          {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0}, {"4294967297", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int v = -1;
    EXPECT_EQ(parseInt(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Text, CharacterClassesAreAscii) {
  // Vertical tab (11) is no blank, which is why trimBlanks leaves "\v x\v" as it is; bytes above
  // 127 are neither letters nor case-changed.
  for (int c : {8, 9, 10, 12, 13, 32}) EXPECT_TRUE(isBlank(static_cast<unsigned char>(c))) << c;
  EXPECT_FALSE(isBlank(11));
  EXPECT_FALSE(isBlank(0));
  EXPECT_FALSE(isLetter(0xC4));
  EXPECT_EQ(lowerAsciiChar('Q'), 'q');
  EXPECT_EQ(lowerAsciiChar('\xC4'), '\xC4');
  EXPECT_EQ(upperAsciiChar('q'), 'Q');
}

TEST(Text, TrimAndReplace) {
  EXPECT_STREQ(trimBlanks(" \t--indent=2\r\n"), "--indent=2");
  EXPECT_STREQ(trimBlanks("  "), "");
  EXPECT_STREQ(trimBlanks("\v x\v"), "\v x\v");
  EXPECT_STREQ(replaceCharCopy("a\\b\\c", '\\', '/'), "a/b/c");
}

TEST(Text, FindForwardAndBackward) {
  // Both searches cover start to end inclusive; a miss forward gives one past the end (3 for end
  // 2), a miss backward gives -1.
  EXPECT_EQ(findCharForward("a/b/c", '/', 0, 4), 1);
  EXPECT_EQ(findCharForward("abc", '/', 0, 2), 3);
  EXPECT_EQ(findCharBackward("a/b/c", '/', 0, 4), 3);
  EXPECT_EQ(findCharBackward("abc", '/', 0, 2), -1);
  EXPECT_EQ(findCharInSetForward("ab=c", "=:", 0, 3), 2);
}

TEST(Text, EndsWithIgnoreCase) {
  EXPECT_TRUE(endsWithIgnoreCase("A.JAVA", ".java"));
  EXPECT_TRUE(endsWithIgnoreCase("b.Java", ".java"));
  EXPECT_FALSE(endsWithIgnoreCase("java", ".java"));
  EXPECT_FALSE(endsWithIgnoreCase("B.java.bak", ".java"));
  // A negative position counts as no match.
  EXPECT_FALSE(occursAtIgnoreCase("abc", "c", -1));
}

TEST(Text, CopyBytesKeepsNulBytes) {
  const char raw[] = {'a', '\0', 'b'};
  // Copies by count, not up to the first NUL, and still terminates after the count, as s[3] shows.
  String s = copyBytes(raw, 3);
  EXPECT_EQ(s[0], 'a');
  EXPECT_EQ(s[1], '\0');
  EXPECT_EQ(s[2], 'b');
  EXPECT_EQ(s[3], '\0');
}

}  // namespace
}  // namespace quirma::base
