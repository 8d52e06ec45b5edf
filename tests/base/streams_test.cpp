#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "base/base.h"

namespace quirma::base {
namespace {

std::string readAll(FILE* f) {
  std::rewind(f);
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s.push_back(static_cast<char>(c));
  return s;
}

TEST(Streams, PutIntOfTheSmallestValue) {
  FILE* f = std::tmpfile();
  putInt(f, INT_MIN);
  putChar(f, ' ');
  putInt(f, 0);
  putNewline(f);
  EXPECT_EQ(readAll(f), "-2147483648 0\n");
  std::fclose(f);
}

TEST(Streams, ReadLineComesInPiecesOfBoundedLength) {
  FILE* f = std::tmpfile();
  std::string line(20000, 'x');
  std::fputs((line + "\nshort\n").c_str(), f);
  std::rewind(f);
  EXPECT_FALSE(atEndOfFile(f));
  EXPECT_EQ(stringLength(readLine(f)), kMaxLinePiece);
  EXPECT_EQ(stringLength(readLine(f)), 20000 - kMaxLinePiece + 1);
  EXPECT_STREQ(readLine(f), "short\n");
  EXPECT_TRUE(atEndOfFile(f));
  std::fclose(f);
}

// Lines of a file read whole come whole, however long: the tail of a long
// line is never a line of its own. LF, CR LF and a lone CR each end a line,
// as in Java text. A NUL byte ends a line's text early.
TEST(Streams, LinesInMemoryComeWhole) {
  const std::string longLine = std::string(kMaxLinePiece + 20000, 'x') + "-overwrite";
  const struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\n\n b \r\nlast", {"a\n", "\n", " b \r\n", "last"}},
      {longLine + "\r\nshort\n", {longLine + "\r\n", "short\n"}},
      {longLine, {longLine}},
      {std::string("a\0b\nc\n", 6), {"a", "c\n"}},
      {"a\rb\r\rc\r\n\r\n\n d\r", {"a\r", "b\r", "\r", "c\r\n", "\r\n", "\n", " d\r"}},
      {"\n\r", {"\n", "\r"}},
      {longLine + "\rshort", {longLine + "\r", "short"}},
      {std::string("a\0\rb\r", 5), {"a", "b\r"}},
  };
  for (const Case& c : cases) {
    String bytes = copyBytes(c.text.data(), static_cast<int>(c.text.size()));
    std::vector<std::string> lines;
    int offset = 0;
    while (offset < static_cast<int>(c.text.size())) {
      lines.emplace_back(nextLine(bytes, static_cast<int>(c.text.size()), &offset));
    }
    EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
  }
}

// A file of lines is split once it is read whole: a CR LF whose halves come
// in two reads is still one line end.
TEST(Streams, ACrLfAcrossTwoReadsIsOneLineEnd) {
  const std::string first = std::string(65535, '#') + "\r\n";
  FILE* f = std::tmpfile();
  std::fputs((first + "--wrap\r").c_str(), f);
  std::fflush(f);
  int descriptor = ::fileno(f);
  ASSERT_EQ(::lseek(descriptor, 0, SEEK_SET), 0);
  int length = 0;
  String text = readToEnd(descriptor, &length);
  ASSERT_NE(text, nullptr);
  int offset = 0;
  EXPECT_EQ(std::string(nextLine(text, length, &offset)), first);
  EXPECT_STREQ(nextLine(text, length, &offset), "--wrap\r");
  EXPECT_EQ(offset, length);
  std::fclose(f);
}

TEST(Streams, EnvironmentOfUnsetVariableIsEmpty) {
  EXPECT_STREQ(getEnvironment("QUIRMA_SURELY_UNSET_VARIABLE"), "");
}

TEST(Streams, ArgumentsOutsideTheRangeAreMissing) {
  char a0[] = "prog";
  char a1[] = "x";
  char* argv[] = {a0, a1, nullptr};
  setProgramArguments(2, argv);
  EXPECT_EQ(programArgumentCount(), 2);
  EXPECT_STREQ(programArgument(1), "x");
  EXPECT_EQ(programArgument(2), nullptr);
  EXPECT_EQ(programArgument(-1), nullptr);
}

}  // namespace
}  // namespace quirma::base
