// The documentation-comment parser: production records in pre-order, token
// records, and the messages and repairs of syntax errors.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "doc_support.h"

namespace quirma::doccomment::test {
namespace {

struct Parsed {
  std::string productions;
  std::string tokens;
  std::string messages;
  int syntaxError;
};

// parseDocComment alone, as the front end runs it before its final check.
Parsed parse(std::string_view text) {
  openText(text);
  ::testing::internal::CaptureStderr();
  parseDocComment();
  std::string messages = ::testing::internal::GetCapturedStderr();
  return {productionDump(docParser.productionCursor), tokenRecordDump(docParser.tokenCursor), messages,
          sc::syntaxErrorFlag};
}

struct RecordCase {
  std::string_view text;
  std::string_view productions;
};

TEST(DocParser, ProductionsInPreorder) {
  const RecordCase cases[] = {
      {"/***/", "5 15 9 2"},
      {"/** a */", "5 14 8 9 22 10 18 11 2"},
      // a starred tag line between a blank first line and a blank last line
      {"/**\n * @a b\n */", "5 15 9 1 4 6 8 9 8 9 9 10 18 10 16 20 22 11 1 5 15 8 9 2"},
      {"/**@see*/", "4 7 9 9 11 2"},
      {"/** *\n *x*/", "5 12 8 9 9 1 5 13 8 9 9 20 22 11 2"},
      {"/***x@*/", "5 13 9 9 20 22 10 17 11 2"},
      // "/**/***/" is "/**" "/**" "*/": an opener inside the text is an item
      {"/**/***/", "5 14 9 23 11 2"},
  };
  for (const RecordCase& c : cases) {
    Parsed p = parse(c.text);
    EXPECT_EQ(p.productions, c.productions) << "input: " << escape(c.text);
    EXPECT_EQ(p.messages, "") << "input: " << escape(c.text);
    EXPECT_EQ(p.syntaxError, 0);
  }
}

TEST(DocParser, TokenRecords) {
  // every accepted token, and the symbol after the comment last
  EXPECT_EQ(parse("/***/").tokens, "1:- 4:- 5:-");
  EXPECT_EQ(parse("/**\tx\r\n*/").tokens, "1:- 4:\\t 5:x 6:\\r\\n 8:- 9:-");
  // the comment need not end the input: the next symbol is recorded
  EXPECT_EQ(parse("/***/ ").tokens, "1:- 4:- 6: ");
}

struct MessageCase {
  std::string_view text;
  std::string_view messages;
  int syntaxError;
};

TEST(DocParser, Errors) {
  const MessageCase cases[] = {
      // the end where a line should begin, then the missing closer
      {"/**", "line 1  3  Line expected \nline 1  3  */ expected, endoffile encountered\n", 1},
      // the end symbol stands where the last byte is, here the line end
      {"/** a\n", "line 1  6  Line expected \nline 1  6  */ expected, endoffile encountered\n", 1},
      // only the closer is missing: a message, but no syntax error
      {"/** a", "line 1  5  */ expected, endoffile encountered\n", 0},
      {"/** @ */", "line 1  7  Wordsym expected, */ encountered\n", 1},
      {"/** * @\n*/", "line 1  8  Wordsym expected, LineTerminatorsym encountered\n", 1},
      // a nonsense byte is reported once and skipped; the line goes on
      {"/** a\x10 b */", "line 1  6   illegal symbol deleted \n", 1},
      {"/**\x10\x11*/", "line 1  4   illegal symbol deleted \n", 1},
      // before the opener everything is skipped, line by line
      {"x/** */", "line 1  1  unexpected symbol, Wordsym encountered\n", 1},
      {"abc",
       "line 1  1  unexpected symbol, Wordsym encountered\n"
       "line 1  3  /** expected, endoffile encountered\n"
       "line 1  3  Line expected \n"
       "line 1  3  */ expected, endoffile encountered\n",
       1},
      // a skipped line end makes the next line be parsed, in recovery mode
      // but with its messages: here the tag line's own recovery skips the
      // next line end, and the line behind it takes the opener as a text item
      {"a\n@\n/***/",
       "line 1  1  unexpected symbol, Wordsym encountered\n"
       "line 2  2  unexpected symbol, LineTerminatorsym encountered\n"
       "line 3  5  Wordsym expected, endoffile encountered\n"
       "line 3  5  /** expected, endoffile encountered\n"
       "line 3  5  Line expected \n"
       "line 3  5  */ expected, endoffile encountered\n",
       1},
  };
  for (const MessageCase& c : cases) {
    Parsed p = parse(c.text);
    EXPECT_EQ(p.messages, c.messages) << "input: " << escape(c.text);
    EXPECT_EQ(p.syntaxError, c.syntaxError) << "input: " << escape(c.text);
  }
}

// A missing closer is recorded as a token in its place, so that the records
// still replay as a whole comment.
TEST(DocParser, MissingCloserIsRecorded) {
  Parsed p = parse("/** a");
  EXPECT_EQ(p.productions, "5 14 8 9 22 11 2");
  EXPECT_EQ(p.tokens, "1:- 4:  5:a 5:- 5:-");
}

TEST(DocParser, PositionsNameTheSource) {
  openText("/**", "C.java");
  ::testing::internal::CaptureStderr();
  parseDocComment();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "\"C.java\", line 1  3  Line expected \n\"C.java\", line 1  3  */ expected, endoffile encountered\n");
}

// Recovery records nothing: after skipping to the opener the records are
// those of the comment alone, and recovery mode is off again.
TEST(DocParser, RecoveryRecordsNothing) {
  Parsed p = parse("junk @x /** a */");
  EXPECT_EQ(p.productions, "5 14 8 9 22 10 18 11 2");
  EXPECT_EQ(p.tokens, "9:- 12:  13:a 14:  15:- 16:-");
  EXPECT_EQ(sc::recoveryMode, 0);
}

}  // namespace
}  // namespace quirma::doccomment::test
