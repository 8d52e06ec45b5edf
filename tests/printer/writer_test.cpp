#include <string>

#include "printer_fixture.h"

namespace quirma::printer {
namespace {

namespace rule = layoutrules::rule;

const BraceRules kBlock{-1, -1, -1, -1, false, 1};

// Tokens printed plainly, except that "{" and "}" move the level by one and
// ";" ends the statement.
void blockEmit(int i, const SnippetToken& t) {
  setPositionOffset(t.offset);
  std::string text(t.text, t.length);
  if (text == "{") {
    emitOpenBrace(kBlock);
  } else if (text == "}") {
    emitCloseBrace(kBlock);
  } else if (text == ";") {
    emitSemicolon(separatorAt(t), false, -1);
  } else {
    emitText(t.text, t.length);
  }
}

TEST_F(PrinterTest, IndentationReplacesTheInputsBlanksAtLineStarts) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{{rule::indent, "4"}}, "a {\n        b;\n  }\n", "a {\n    b;\n}\n"},
      // indenttab alone switches indentation on; tabs are tablen columns.
      {{{rule::indenttab, "1"}}, "a {\n{\n b;\n}\n}", "a {\n\t{\n\t\tb;\n\t}\n}"},
      {{{rule::indent, "2"}, {rule::indentbraces, "2"}},
       "a\n{\nb;\n}", "a\n    {\n      b;\n    }"},
      // Blank lines keep their blanks; blanks before the first token go.
      {{{rule::indent, "4"}}, "  a {\n  \n b;\n}", "a {\n  \n    b;\n}"},
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, blockEmit), c.expected) << c.input;
  }
}

TEST_F(PrinterTest, TabsCountTablenColumns) {
  useRules({{rule::indenttab, "1"}, {rule::tablen, "8"}});
  std::int64_t columnAfterB = 0;
  print("{\n{\nb;\n}\n}", [&](int i, const SnippetToken& t) {
    blockEmit(i, t);
    if (t.text[0] == 'b') columnAfterB = printerState.column;
  });
  EXPECT_EQ(captured(), "{\n\t{\n\t\tb;\n\t}\n}");
  EXPECT_EQ(columnAfterB, 17);
}

TEST_F(PrinterTest, ContinuationLinesAreIndentedFurther) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{{rule::indent, "4"}, {rule::indentcontinuation, "1"}}, "x =\ny +\nz;\nw;",
       "x =\n    y +\n    z;\nw;"},
      // continuationindent without indentcontinuation: one level of its own
      // width per continuation.
      {{{rule::indent, "4"}, {rule::continuationindent, "2"}}, "x =\ny +\nz;\nw;",
       "x =\n  y +\n  z;\nw;"},
      // Tabs indent, the continuation is spaces.
      {{{rule::indenttab, "1"}, {rule::continuationindent, "2"}}, "{\nx =\ny;\n}", "{\n\tx =\n\t  y;\n}"},
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, blockEmit), c.expected) << c.input;
  }
}

TEST_F(PrinterTest, CommentsAreReformatted) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      // A further line of a block comment that begins with '*': the
      // indentation plus indentcomment.
      {{{rule::indent, "4"}}, "a {\n      /* x\n         * y */\n b;\n}", "a {\n    /* x\n     * y */\n    b;\n}"},
      {{{rule::indent, "4"}, {rule::commentstarspace, "1"}},
       "a {\n /**\n   *text\n   */\nb;\n}", "a {\n    /**\n     * text\n     */\n    b;\n}"},
      {{{rule::opencommentspace, "1"}}, "a /*x*/ /**/ /* */ /*   y*/ /**z*/ b",
       "a /* x*/ /**/ /* */ /* y*/ /** z*/ b"},
      {{{rule::opencommentspace, "2"}}, "a //x\n//   x\n//\n//   \nb", "a //  x\n//  x\n//\n//\nb"},
      // Text that begins with '/' after a comment line's star stays text: the
      // blank keeps "*/" from ending the comment early.
      {{{rule::indent, "4"}, {rule::commentstarspace, "0"}},
       "a {\n /**\n   *   // x\n   * /y\n   */\nb;\n}", "a {\n    /**\n     * // x\n     * /y\n     */\n    b;\n}"},
      {{{rule::opencommentspace, "1"}}, "a /*  /x */ b", "a /* /x */ b"},
      // Stars inside a line's text are text; a CR LF stays one line end.
      {{{rule::indent, "4"}, {rule::commentstarspace, "1"}},
       "a {\r\n /** x*y\r\n   *a**b */\r\nb;\r\n}", "a {\r\n    /** x*y\r\n     * a**b */\r\n    b;\r\n}"},
      // A comment in front of a dedented '}' keeps the inner level.
      {{{rule::indent, "4"}}, "a {\n  b;\n  // c\n   /* d */\n}", "a {\n    b;\n    // c\n    /* d */\n}"},
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, blockEmit), c.expected) << c.input;
  }
}

// Other further lines keep their place relative to the "/*": commented-out
// code, lists, a licence's text. Printing the output again moves nothing.
TEST_F(PrinterTest, FurtherCommentLinesMoveWithTheirOpening) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      // To the right, by the indentation the "/*" gained; a line of blanks
      // stays empty, the star line is placed as a star line.
      {{{rule::indent, "4"}},
       "a {\n/*\nvoid old() {\n    x--;\n  \n}\n */\nb;\n}",
       "a {\n    /*\n    void old() {\n        x--;\n\n    }\n     */\n    b;\n}"},
      // To the left; a line left of the move stops at column 0.
      {{{rule::indent, "4"}}, "a {\n          /* x\n             y\n  z */\nb;\n}",
       "a {\n    /* x\n       y\nz */\n    b;\n}"},
      // What follows a line stopped at column 0 stands where that line ends:
      // here the "/*" of a second comment, whose own further line moves with it.
      {{{rule::indent, "4"}}, "a {\n          /* x\n   y */ /* p\n           q */\nb;\n}",
       "a {\n    /* x\ny */ /* p\n        q */\n    b;\n}"},
      // A licence header at column 0 stays as it is.
      {{{rule::indent, "4"}}, "/*\n  Licensed under\n\n      http://x\n*/\na;",
       "/*\n  Licensed under\n\n      http://x\n */\na;"},
      // Behind a token: the "/*" moves with the tokens in front of it.
      {{{rule::indent, "4"}}, "a {\n        b; /* c\n           d */\n}",
       "a {\n    b; /* c\n       d */\n}"},
      {{{rule::indent, "4"}}, "a {\r\n  /* x\r\n     y */\r\nb;\r\n}",
       "a {\r\n    /* x\r\n       y */\r\n    b;\r\n}"},
      // Tabs that begin a line reach the next multiple of tablen (4 unless
      // set); the new blanks are blanks, or with indenttab tabs first.
      {{{rule::indent, "4"}}, "a {\n\t/* x\n\t\t  y */\nb;\n}",
       "a {\n    /* x\n          y */\n    b;\n}"},
      {{{rule::indenttab, "1"}}, "a {\n/* x\n\t\t  y */\nb;\n}", "a {\n\t/* x\n\t\t\t  y */\n\tb;\n}"},
      {{{rule::indenttab, "1"}, {rule::tablen, "8"}}, "a {\n/* x\n    y */\nb;\n}",
       "a {\n\t/* x\n\t    y */\n\tb;\n}"},
      // A tab after a line's first character counts one column, as the
      // writer counts the tab it keeps there.
      {{{rule::indent, "4"}}, "a;\t/* x\n\t y */", "a;\t/* x\n     y */"},
      // Continuation tabs count like indentation tabs.
      {{{rule::indenttab, "1"}, {rule::indentcontinuation, "1"}}, "{\nx =\n/* a\n   b */ y;\n}",
       "{\n\tx =\n\t\t/* a\n\t\t   b */ y;\n}"},
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input, blockEmit), c.expected) << c.input;
    EXPECT_EQ(print(c.expected, blockEmit), c.expected) << c.input;
  }
}

TEST_F(PrinterTest, EveryLineEndIsWrittenWithTheFilesTerminator) {
  struct Case {
    std::initializer_list<RuleSetting> rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{{rule::lineterm, "1"}}, "a\nb\r\nc", "a\rb\rc"},
      {{{rule::lineterm, "2"}}, "a\r\nb\rc", "a\nb\nc"},
      {{{rule::lineterm, "7"}}, "a\nb", "a\r\nb"},
      // Without lineterm most of the input's line ends decide, and where
      // kinds tie, the one met first.
      {{}, "a\nb\r\nc\rd", "a\nb\nc\nd"},
      {{}, "a\rb\nc", "a\rb\rc"},
      {{}, "/* x\r\n */\nb", "/* x\r\n */\r\nb"},
      {{{rule::indent, "4"}}, "/* x\r\n\r\n   */\nb", "/* x\r\n\r\n */\r\nb"},
      {{{rule::indent, "4"}}, "/* x\r\n\n   */\nb", "/* x\n\n */\nb"},
      {{{rule::horspaceslineterm, ""}}, "a   \nb \t\nc", "a\nb\nc"},
  };
  for (const Case& c : cases) {
    useRules(c.rules);
    EXPECT_EQ(print(c.input), c.expected) << c.input;
  }
}

// Without lineterm each file keeps the convention of its input (here each
// has one line end of a kind, or a tie that the first breaks), also for the
// line ends that rules make before its first; a file without any line end
// takes the previous file's, LF for the first one.
TEST_F(PrinterTest, EachFileIsWrittenWithItsInputsConvention) {
  auto lineEndAfterFirstToken = [](int i, const SnippetToken& t) {
    plainEmit(i, t);
    if (i == 0) applyRule(rule::statlineterm);
  };
  struct Case {
    const char* input;
    const char* expected;
  } run[] = {
      {"a b", "a\nb"},  // the first file of a run without line ends: LF
      {"a b\r\nc", "a\r\nb\r\nc"},
      {"a b\nc", "a\nb\nc"},
      {"a b\rc", "a\rb\rc"},
      {"a b", "a\rb"},  // no line end: the previous file's
      {"a b /* x\r\n */ c\nd", "a\r\nb /* x\r\n */ c\r\nd"},
      {"a b /* x\n */ c\r\nd", "a\nb /* x\n */ c\nd"},
      {"a b\r \nc", "a\rb\r \rc"},  // a CR, then a blank and LF: two line ends
  };
  useRules({{rule::statlineterm, "1"}});
  for (const Case& c : run) EXPECT_EQ(print(c.input, lineEndAfterFirstToken), c.expected) << c.input;

  // The input's convention (a tie: the first line end) decides also where a
  // rule joins its line.
  useRules({{rule::statlineterm, "0"}});
  EXPECT_EQ(print("a\r\nb\nc", lineEndAfterFirstToken), "a b\r\nc");

  // lineterm still decides for every file.
  useRules({{rule::statlineterm, "1"}, {rule::lineterm, "1"}});
  EXPECT_EQ(print("a b\nc", lineEndAfterFirstToken), "a\rb\rc");
  EXPECT_EQ(print("a b", lineEndAfterFirstToken), "a\rb");
}

TEST_F(PrinterTest, MeasuringWritesNothingButCountsAsIfItDid) {
  useRules({{rule::indent, "4"}});
  const char* input = "a {\nb;\n  c;\n}\n";
  print(input, blockEmit);
  PrinterState real = printerState;
  std::string written = captured();

  useRules({{rule::indent, "4"}});
  measuring = true;
  print(input, blockEmit);
  measuring = false;
  EXPECT_EQ(captured(), "");
  EXPECT_EQ(printerState.outputLine, real.outputLine);
  EXPECT_EQ(printerState.column, real.column);
  EXPECT_EQ(printerState.maxColumn, real.maxColumn);
  EXPECT_EQ(written, "a {\n    b;\n    c;\n}\n");
}

}  // namespace
}  // namespace quirma::printer
