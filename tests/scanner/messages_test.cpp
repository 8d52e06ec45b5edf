// Message lines: position prefixes over the input chain and the token-level
// reports of the parser runtime.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "scan_support.h"

namespace quirma::scanner::test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Scans `count` symbols and reports the last one as unexpected.
std::string unexpectedAt(int count, int level = kLevelDefault) {
  for (int k = 0; k < count; ++k) nextSymbolOfLevel(level);
  CaptureStderr();
  reportUnexpectedSymbol(level);
  return GetCapturedStderr();
}

struct PositionCase {
  std::string_view content;
  const char* name;  // null: a source without a name, as standard input is
  int symbol;        // 1-based number of the symbol the message is about
  std::string_view message;
};

constexpr std::string_view kClass = "class A {\n  int x;\n}\n";  // x is symbol 5

TEST(Messages, PositionPrefixes) {
  const PositionCase cases[] = {
      {kClass, "A.java", 5, "\"A.java\", line 2  7  unexpected symbol, Identifiersym encountered\n"},
      // the file ends with a line end: the marker begins the end-of-unit text
      {kClass, "A.java", 8, "\"-- End Of File --\", line 1  1  unexpected symbol, Eofsym encountered\n"},
      {kClass, "A.java", 9, "\"-- End Of File --\", line 2  8  unexpected symbol, endoffile encountered\n"},
      // without a name (standard input) only the end-of-unit text is named
      {kClass, nullptr, 5, "line 2  7  unexpected symbol, Identifiersym encountered\n"},
      {kClass, nullptr, 8, "\"-- End Of File --\", line 1  1  unexpected symbol, Eofsym encountered\n"},
      // no line end at the end: the marker's CR stands on the file's last line
      {"class A {}", "A.java", 5, "\"A.java\", line 1  11  unexpected symbol, Eofsym encountered\n"},
      // CR-only line ends: one long line
      {"class A {\r  int x;\r}\r", "A.java", 5, "\"A.java\", line 1  17  unexpected symbol, Identifiersym encountered\n"},
      // an empty file: the marker's line is line 1 of the end-of-unit text
      {"", "A.java", 2, "\"-- End Of File --\", line 1  8  unexpected symbol, endoffile encountered\n"},
      // a rejected string swallows its LF: later lines are numbered one lower
      {"\"a\nb\nc", "A.java", 3, "\"A.java\", line 2  1  unexpected symbol, Identifiersym encountered\n"},
  };
  for (const PositionCase& c : cases) {
    startText(c.content, c.name);
    EXPECT_EQ(unexpectedAt(c.symbol), c.message) << "input: " << escape(c.content.data(), static_cast<int>(c.content.size()));
  }
}

TEST(Messages, OffsetZero) {
  startText(kClass, "A.java");
  CaptureStderr();
  beginMessage(0, 0);
  endMessage();
  EXPECT_EQ(GetCapturedStderr(), "\"A.java\", line 0  0  \n");
}

// The line table grows past its first capacity and keeps it for later files.
TEST(Messages, ManyLines) {
  std::string big;
  for (int k = 0; k < 5000; ++k) big += "x;\n";
  startText(big, "Big.java");
  EXPECT_EQ(unexpectedAt(2 * 4500 + 1), "\"Big.java\", line 4501  1  unexpected symbol, Identifiersym encountered\n");
  startText(kClass, "A.java");
  EXPECT_EQ(unexpectedAt(5), "\"A.java\", line 2  7  unexpected symbol, Identifiersym encountered\n");
}

// The file's last LF is the window's last byte: the end-of-unit text is
// reached only by the refill, after that LF was recorded, and still begins
// its own line 1.
TEST(Messages, EndOfUnitBehindTheWindowEnd) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(kWindowSize)) text += "ab;\n";
  startText(text, "W.java");
  EXPECT_EQ(unexpectedAt(2 * (kWindowSize / 4) + 1),
            "\"-- End Of File --\", line 1  1  unexpected symbol, Eofsym encountered\n");
}

TEST(Messages, ExpectedSymbolAndFlags) {
  struct FlagCase {
    int flag;
    int recovery;
    int syntaxError;
  };
  const FlagCase cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  for (const FlagCase& c : cases) {
    startText("a b");
    nextSymbol();
    nextSymbol();
    recoveryMode = c.recovery;
    int errorsBefore = errorCount;
    CaptureStderr();
    reportExpectedSymbol(kLevelDefault, symbolName(kLevelDefault, Snsym), c.flag);
    EXPECT_EQ(GetCapturedStderr(), "\"T.java\", line 1  3  Snsym expected, Identifiersym encountered\n");
    EXPECT_EQ(syntaxErrorFlag, c.syntaxError) << "flag " << c.flag << ", recovery " << c.recovery;
    EXPECT_EQ(noErrorMessageFlag, 0);
    EXPECT_EQ(errorCount, errorsBefore + 1);
  }
}

// A rejected token is reported once, as a deleted symbol, at its start.
TEST(Messages, IllegalSymbolDeleted) {
  startText("a # b");
  EXPECT_EQ(unexpectedAt(2), "\"T.java\", line 1  3   illegal symbol deleted \n");
  EXPECT_EQ(levelState[kLevelDefault].scanError, 0);
  CaptureStderr();
  reportUnexpectedSymbol(kLevelDefault);
  EXPECT_EQ(GetCapturedStderr(), "");

  startText("x '\\q'", nullptr);
  EXPECT_EQ(unexpectedAt(2, kLevelNoAssert), "line 1  3   illegal symbol deleted \n");
}

TEST(Messages, SymbolNamesOfTheLevel) {
  startText("implements enum");
  EXPECT_EQ(unexpectedAt(1, kLevelNoEnum), "\"T.java\", line 1  1  unexpected symbol, implements encountered\n");
  EXPECT_EQ(unexpectedAt(1, kLevelNoEnum), "\"T.java\", line 1  12  unexpected symbol, Identifiersym encountered\n");
  startText("enum");
  EXPECT_EQ(unexpectedAt(1), "\"T.java\", line 1  1  unexpected symbol, enum encountered\n");
}

TEST(Messages, ErrorLineWithToken) {
  startText("abc");
  CaptureStderr();
  reportErrorLine(2, " bad thing", "foo bar");
  reportErrorLine(2, " bad thing", "");
  EXPECT_EQ(GetCapturedStderr(), "\"T.java\", line 1  2   bad thing (foo encountered)\n"
                                 "\"T.java\", line 1  2   bad thing\n");
}

TEST(MessagesDeathTest, FatalErrorWithoutSourceName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string identifier(kWindowSize, 'a');
  EXPECT_EXIT(
      {
        startText(identifier, nullptr);
        nextSymbol();
      },
      ::testing::ExitedWithCode(1), "^\n1  131072  \\?\\? fatalerror : token too long\n$");
}

}  // namespace
}  // namespace quirma::scanner::test
