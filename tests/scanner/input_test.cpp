// The input chain and the window: refills at every alignment, the exact
// window limits, the end of input, and standard input.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scan_support.h"

namespace quirma::scanner::test {
namespace {

// Scans to the end and checks that the symbols and layout pieces tile the
// chain: each begins where the one before it ended, their bytes are the
// chain's bytes, and a symbol's value holds exactly its bytes.
void expectTiling(const std::string& chain) {
  std::vector<std::pair<int, std::string>> parts;  // 1-based start, bytes
  for (;;) {
    nextSymbol();
    int code = levelState[kLevelDefault].currentSymbol;
    if (code == EndOfFile) break;
    std::string text = windowText();
    if (tokenValue != nullptr && !isSeparator(kLevelDefault, code)) {
      ASSERT_EQ(std::string(tokenValue, static_cast<std::size_t>(tokenLength)), text);
    }
    parts.emplace_back(tokenStartOffset(), text);
  }
  for (const tree::CommentRecord& c : tree::takeCommentsUpTo(INT_MAX)) {
    parts.emplace_back(tree::commentLocation(&c), std::string(c.text, static_cast<std::size_t>(c.length)));
  }
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int next = 1;
  std::string joined;
  for (const auto& [start, text] : parts) {
    ASSERT_EQ(start, next) << "gap or overlap in front of offset " << start;
    next += static_cast<int>(text.size());
    joined += text;
  }
  EXPECT_EQ(joined, chain);
  EXPECT_EQ(currentOffset, static_cast<int>(chain.size()));
}

const std::string kPattern = "int a1 = 0x1F; // c\n\t/* b\n */ s = \"str\" + 'c' >>>= 1.5e3f;\r\n";

// Every byte of the pattern once at the window's end: the symbols are those
// of an unbounded window and no byte is lost or doubled. A long comment in
// front moves the pattern's copies across the end.
TEST(Window, RefillAtEveryAlignment) {
  startText(kPattern);
  std::string one = scanAll();
  ASSERT_EQ(one.substr(one.size() - 2), " $");
  one.resize(one.size() - 2);
  const std::string expected = one + " " + one + " " + one + " " + one + " $";
  const int p = static_cast<int>(kPattern.size());

  for (int shift = 0; shift <= p; ++shift) {
    // the window's end falls `2p - shift` bytes into the copies
    std::string text = "/*" + std::string(static_cast<std::size_t>(kWindowSize - 4 - 2 * p + shift), '-') + "*/";
    for (int k = 0; k < 4; ++k) text += kPattern;
    startText(text);
    ASSERT_EQ(scanAll(), expected) << "shift " << shift;
    tree::resetCommentQueue();
    startText(text);
    expectTiling(text + kEndOfUnitText);
  }
}

// Random text over the bytes that matter to the automaton: every symbol and
// piece still tiles the chain. The trailing "*/" closes any comment left open.
TEST(Window, RandomTextTiles) {
  const std::string alphabet = std::string("aeLxX019_$ \t\r\n\f\"'\\/*.@+-=<>&|!;{}u#\x80") + '\0';
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 80);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    text += "\n*/";
    startText(text);
    expectTiling(text + kEndOfUnitText);
    if (HasFatalFailure()) FAIL() << "input: " << escape(text.data(), static_cast<int>(text.size()));
  }
}

// Chains that end just before, at and just after the window's end; the
// end-of-input byte of a chain of exactly kWindowSize bytes comes with the
// next refill.
TEST(Window, ChainEndingAtTheWindowEnd) {
  for (int chainLength : {kWindowSize - 1, kWindowSize, kWindowSize + 1, 2 * kWindowSize}) {
    std::string text;
    int length = chainLength - kEndOfUnitTextLength;
    while (static_cast<int>(text.size()) + 4 <= length) text += "ab;\n";
    text.append(static_cast<std::size_t>(length) - text.size(), 'x');
    startText(text);
    expectTiling(text + kEndOfUnitText);
  }
}

TEST(Window, LongestTokens) {
  // an identifier of kWindowSize - 1 bytes leaves room for the byte behind it
  std::string identifier(kWindowSize - 1, 'a');
  startText(identifier);
  nextSymbol();
  EXPECT_EQ(levelState[kLevelDefault].currentSymbol, Identifiersym);
  EXPECT_EQ(tokenLength, kWindowSize - 1);
  EXPECT_EQ(std::string(tokenValue), identifier);

  // a string literal of kWindowSize bytes ends at its quote without reading on
  std::string literal = "\"" + std::string(kWindowSize - 2, 's') + "\"";
  startText(literal);
  nextSymbol();
  EXPECT_EQ(levelState[kLevelDefault].currentSymbol, Stringsym);
  EXPECT_EQ(tokenLength, kWindowSize);
  nextSymbol();
  EXPECT_EQ(levelState[kLevelDefault].currentSymbol, Eofsym);
  EXPECT_EQ(tokenStartOffset(), kWindowSize + 1);
}

TEST(WindowDeathTest, TokenTooLong) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string identifier(kWindowSize, 'a');
  EXPECT_EXIT(
      {
        startText(identifier);
        nextSymbol();
      },
      ::testing::ExitedWithCode(1), "^T\\.java:\n1  131072  \\?\\? fatalerror : token too long\n$");

  // a comment that never closes reaches the end of input
  std::string comment = "class A {}\n/* open\n";
  EXPECT_EXIT(
      {
        startText(comment);
        scanAll();
      },
      ::testing::ExitedWithCode(1), "^-- End Of File --:\n2  8  \\?\\? fatalerror : token too long\n$");
}

// The window keeps bytes of earlier chains behind the end of input. A
// comment or literal, in which 0xFF is an ordinary byte, must still stop at
// the end and never take those bytes in.
TEST(WindowDeathTest, NothingIsReadBehindTheEndOfInput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string earlier = "x = \"abcdefghijklmnop\" */ leaked";
  std::string later = "/* y";
  EXPECT_EXIT(
      {
        startText(earlier);
        scanAll();
        startText(later);
        scanAll();
      },
      ::testing::ExitedWithCode(1), "token too long");
}

TEST(Window, StringStopsAtTheEndOfInput) {
  std::string earlier = "\"abcd\" more";
  startText(earlier);
  scanAll();
  // a chain without the end-of-unit text, so that a literal meets the end
  std::string later = "\"abc";
  beginFile();
  addInputText(later.data(), static_cast<int>(later.size()), identOf("T.java"));
  startInput();
  resetScanner();
  EXPECT_EQ(scanAll(), R"(nonsense["abc])");
  EXPECT_EQ(currentOffset, 4);
}

// The chain runs on over several sources; offsets count the whole chain.
TEST(Window, SourcesFollowEachOther) {
  std::string first = "a b";
  std::string second = "\nc";
  beginFile();
  addInputText(first.data(), 3, identOf("One"));
  addInputText(second.data(), 2, identOf("Two"));
  finishStart();
  EXPECT_EQ(scanAll(), "Identifiersym(a) Identifiersym(b) Identifiersym(c) $");
  EXPECT_EQ(currentOffset, 15);
}

TEST(InputDeathTest, CannotOpenFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startFile("/nonexistent/X.java"), ::testing::ExitedWithCode(1),
              "^Cannot open file /nonexistent/X.java: no such file or directory\n$");
}

// Standard input is read once per run. A second "-" input meets the end of
// input at once, even when the first parse stopped before reading it all,
// and standard input itself stays open.
TEST(Input, StandardInputTwice) {
  std::string content;
  while (content.size() < 3 * static_cast<std::size_t>(kWindowSize)) content += "ab;\n";
  std::string path = writeTempFile("stdin.java", content);
  ASSERT_NE(std::freopen(path.c_str(), "rb", stdin), nullptr);

  startFile(nullptr);
  nextSymbol();
  EXPECT_EQ(renderSymbol(kLevelDefault), "Identifiersym(ab)");
  closeInput();

  startFile(nullptr);
  EXPECT_EQ(scanAll(), "$");
  closeInput();
  EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);
}

TEST(Input, NamedFile) {
  std::string path = writeTempFile("Named.java", "class A { }\r\n");
  startFile(path.c_str());
  EXPECT_EQ(scanAll(), "class Identifiersym(A) { } $");
  closeInput();
}

// An input whose size is not known before it is read (standard input) ends
// the run once more than the largest input has been read; the limit is
// lowered here to a few windows.
TEST(InputDeathTest, AnInputBeyondTheLargestEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string content;
  while (content.size() < 3 * static_cast<std::size_t>(kWindowSize)) content += "ab;\n";
  std::string path = writeTempFile("large.java", content);
  EXPECT_EXIT(
      {
        setLargestInputBytes(2 * kWindowSize);
        ASSERT_NE(std::freopen(path.c_str(), "rb", stdin), nullptr);
        startFile(nullptr);
        scanAll();
      },
      ::testing::ExitedWithCode(1), "^\n[0-9]+  [0-9]+  \\?\\? fatalerror : input larger than 262144 bytes\n$");
  // At the limit itself the whole input is read.
  setLargestInputBytes(static_cast<std::int64_t>(content.size()));
  startFile(path.c_str());
  std::string symbols = scanAll();
  EXPECT_EQ(symbols.substr(symbols.size() - 2), " $");
  closeInput();
  setLargestInputBytes(kLargestInputBytes);
}

}  // namespace
}  // namespace quirma::scanner::test
