#include <random>
#include <string>
#include <vector>

#include "java_print.h"
#include "printer_fixture.h"

namespace quirma::printer {
namespace {

namespace rule = layoutrules::rule;

// With no rule switched on the output is the input, byte for byte (given one
// kind of line end and no blanks before the first token or comment).
TEST_F(PrinterTest, WithoutRulesTheInputIsWrittenAsItWas) {
  const char* snippets[] = {
      "a b",
      "class A {\n  int x = 1;   \n\n\n  // note\n  void f() { /* a\n     b */ }\n}\n",
      "x\t=\ty ;\t// tab\n\n",
      "/** doc */\r\nclass A{}\r\n\r\n  \r\n",
      "a\rb\r\r  c // x\r",
      "a\f\nb \f c",
      "/* first */ x",
      "// only a comment\n",
      "f(a,b) ;  \n",
  };
  for (const char* s : snippets) EXPECT_EQ(print(s), s);

  // NUL bytes inside a literal and inside comments reach the output whole.
  const char raw[] = "s = \"a\0b\"; /* c\0d */ // e\0f\nt";
  std::string withNul(raw, sizeof raw - 1);
  EXPECT_EQ(print(withNul), withNul);
}

TEST_F(PrinterTest, WithoutRulesRandomInputsAreWrittenAsTheyWere) {
  const char* tokens[] = {"a", "b1", "(", ")", "{", "}", ";", "+", "=", "\"s\"", "'c'", "x"};
  const char* lineEnds[] = {"\n", "\r\n", "\r"};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string lineEnd = lineEnds[round % 3];
    std::vector<std::string> pieces = {" ", "  ", "\t", lineEnd, "/* c */", "/*" + lineEnd + " */",
                                       "// c" + lineEnd, "\f"};
    std::string source = tokens[random() % 12];
    int count = 1 + static_cast<int>(random() % 12);
    for (int t = 0; t < count; ++t) {
      int gap = 1 + static_cast<int>(random() % 4);
      for (int g = 0; g < gap; ++g) source += pieces[random() % pieces.size()];
      source += tokens[random() % 12];
    }
    if (random() % 2 == 0) source += lineEnd;
    ASSERT_EQ(print(source), source) << round;
  }
}

// The gap decision, between the tokens '[' and ']': the rules are applied
// after '[' (VERT by `statlineterm`, HOR by `commaspace`); made line ends
// are LF (`lineterm` 2).
struct GapCase {
  const char* gap;
  int vert;  // value, or -1: no VERT rule
  int hor;   // value, or -1: no HOR rule
  int blankLinesComment;  // the stored value e, or -1: off
  const char* expected;
};

const GapCase kGapCases[] = {
    // No line end in the gap.
    {"  ", -1, -1, -1, "  "},
    {"", -1, 1, -1, " "},
    {"    ", -1, 1, -1, " "},  // every blank of a run is a piece of its own
    {"\t", -1, 1, -1, " "},
    // A comment keeps a blank after it where it had one; HOR 0 removes
    // every other blank.
    {" /*c*/ ", -1, 0, -1, "/*c*/ "},
    {" /*c*/   ", -1, 1, -1, " /*c*/ "},
    {" /*c*/\t", -1, 0, -1, "/*c*/ "},
    {" /*a*/ /*b*/ ", -1, 1, -1, " /*a*/ /*b*/ "},
    {" /*c*/", -1, 1, -1, " /*c*/"},
    {" /*c*/ ", 1, 1, -1, " /*c*/\n"},
    {"/*c*/", -1, 2, -1, "/*c*/  "},
    {" /*c*/ ", -1, 2, -1, " /*c*/ "},
    {"", 0, -1, -1, ""},
    {" /*c*/ ", 2, -1, -1, " /*c*/\n\n"},
    {"/*c*/", 1, 2, -1, "  /*c*/\n"},
    // Line ends: VERT n puts exactly n, the input's own first.
    {"\n\n\n", 1, -1, -1, "\n"},
    {"\n\n\n", 1, -1, 2, "\n\n"},
    {"\n/*c*/\n", 2, -1, -1, "\n\n/*c*/\n"},
    {" \n", 2, -1, -1, " \n\n"},
    {"\n//x\n\n\n", 1, -1, -1, "\n//x\n\n\n"},
    {"\n/*c*/", 5, -1, 2, "\n\n\n\n\n/*c*/"},
    {"\n\n\n//x\n/*c*/", 3, -1, 2, "\n\n\n//x\n/*c*/"},
    {"\n\n\n\n/*c*/", 3, -1, 2, "\n\n\n/*c*/"},
    // VERT 0 joins the lines; a line comment keeps its line end.
    {"\n  ", 0, -1, -1, " "},
    {"// c\n  ", 0, -1, -1, "// c\n "},
    {"\n   ", 0, 0, -1, ""},
    {"\n\t", 0, 1, -1, " "},
    // A line comment keeps the blank in front of it, as it ends its line.
    {" //c\n  ", 0, 0, -1, " //c\n"},
    {" /*a*/ /*b*/\n", 0, -1, -1, " /*a*/ /*b*/"},
    // ... but a comment that begins a line keeps its line: the gap is decided
    // as if no VERT rule were set.
    {" /*a*/\n /*b*/\n", 0, -1, -1, " /*a*/\n /*b*/\n"},
    // There a block comment that ends the first line ends its line too, and
    // keeps the blank in front of it.
    {" /*a*/\n/*b*/\n", 0, 0, -1, " /*a*/\n/*b*/\n"},
    {"\n\n\n//c\n  ", 0, 1, 2, "\n\n//c\n  "},
    {"\n/*c*/ ", 0, 1, 2, "\n\n/*c*/ "},
    // No VERT rule: as in the input, or blank lines limited by
    // `blanklinescomment`, which also puts e line ends before a block comment.
    {" \n\n  ", -1, -1, -1, " \n\n  "},
    {"\n\n\n", -1, -1, 2, "\n\n"},
    {"\n/*c*/\n", -1, -1, 2, "\n\n/*c*/\n"},
    {"\n\n\n\n/*c*/", -1, -1, 2, "\n\n/*c*/"},
    {"\n\n/*c*/", -1, -1, 3, "\n\n\n/*c*/"},  // after code a blank line counts towards e
    {"\n//c\n", -1, -1, 3, "\n//c\n"},
    // ... but not to a block comment on the line right under a comment line.
    {"\n/*a*/\n/*b*/", -1, -1, 2, "\n\n/*a*/\n/*b*/"},
    {"\n//c\n/*d*/", -1, -1, 3, "\n//c\n/*d*/"},
    {"\n//c\n\n/*d*/", -1, -1, 3, "\n//c\n\n/*d*/"},
    {" //c\n/*d*/", 1, -1, 2, " //c\n\n/*d*/"},
};

TEST_F(PrinterTest, GapsAreDecidedFromTheSlotsAndTheInputLayout) {
  for (const GapCase& c : kGapCases) {
    std::string vert = std::to_string(c.vert);
    std::string hor = std::to_string(c.hor);
    std::string e = std::to_string(c.blankLinesComment - 1);
    layoutrules::buildRuleTable();
    layoutrules::setRuleValue(rule::lineterm, "2");
    if (c.vert >= 0) layoutrules::setRuleValue(rule::statlineterm, vert.c_str());
    if (c.hor >= 0) layoutrules::setRuleValue(rule::commaspace, hor.c_str());
    if (c.blankLinesComment >= 0) layoutrules::setRuleValue(rule::blanklinescomment, e.c_str());
    resetPrinterRun();
    loadPrinterRules(false);
    std::string out = print(std::string("[") + c.gap + "]", [](int i, const SnippetToken& t) {
      plainEmit(i, t);
      if (i == 0) {
        applyRule(rule::statlineterm);
        applyRule(rule::commaspace);
      }
    });
    EXPECT_EQ(out, std::string("[") + c.expected + "]") << "gap \"" << c.gap << "\" VERT " << c.vert
                                                        << " HOR " << c.hor << " e " << c.blankLinesComment;
  }
}

// Whatever the rules, every comment of a gap is written, in input order, and
// no gap makes the printer loop.
TEST_F(PrinterTest, NoCommentIsLostWhateverTheRules) {
  const char* pieces[] = {" ", "\t", "\n", "/*a*/", "//b\n", "/*c\n*/", "\f"};
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    int vert = static_cast<int>(random() % 5) - 1;
    int hor = static_cast<int>(random() % 4) - 1;
    int e = static_cast<int>(random() % 4) - 1;
    layoutrules::buildRuleTable();
    layoutrules::setRuleValue(rule::lineterm, "2");
    std::string v = std::to_string(vert), h = std::to_string(hor), ev = std::to_string(e);
    if (vert >= 0) layoutrules::setRuleValue(rule::statlineterm, v.c_str());
    if (hor >= 0) layoutrules::setRuleValue(rule::commaspace, h.c_str());
    if (e >= 0) layoutrules::setRuleValue(rule::blanklinescomment, ev.c_str());
    resetPrinterRun();
    loadPrinterRules(false);
    std::string gap;
    std::string comments;
    for (int k = static_cast<int>(random() % 8); k > 0; --k) {
      std::string p = pieces[random() % 7];
      gap += p;
      if (p.rfind("//", 0) == 0) {
        comments += "//b";
      } else if (p[0] == '/') {
        comments += p;
      }
    }
    std::string out = print("[" + gap + "]", [](int i, const SnippetToken& t) {
      plainEmit(i, t);
      if (i == 0) {
        applyRule(rule::statlineterm);
        applyRule(rule::commaspace);
      }
    });
    std::string written;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out.compare(i, 2, "/*") == 0) {
        size_t end = out.find("*/", i + 2);
        written += out.substr(i, end + 2 - i);
        i = end + 1;
      } else if (out.compare(i, 2, "//") == 0) {
        written += out.substr(i, 3);
        i += 2;
      }
    }
    ASSERT_EQ(written, comments) << "gap \"" << gap << "\" VERT " << vert << " HOR " << hor << " e " << e;
  }
}

// Comments next to joined lines and kept blanks, in Java laid out by the
// shipped configuration's rules: a comment on a line of its own heads what
// follows and keeps its line (a block comment gets its blank line), one in
// mid-line keeps the blank after it, and a second run changes nothing.
TEST(CommentGapsTest, CommentsKeepTheirLinesAndTheBlanksAfterThem) {
  const RuleLines rules = {
      "--lineterm=2", "--indent=4", "--blanklinescomment=1", "--spaceopenbrace=1",
      "--methodlinetermopenbrace=0", "--blocklinetermopenbrace=0", "--blockopenbracelineterm=1",
      "--blocklinetermclosebrace=1", "--closebracelinetermelse=0", "--elselinetermif=0",
      "--linetermcatch=0", "--assignspace=1", "--methodopenparenspace=0", "--statlineterm=1",
  };
  struct Case {
    const char* input;
    const char* expected;  // null: the input itself
  } cases[] = {
      // '}', comment, 'else': the blank line before a line comment stays.
      {"class A {\n    void f() {\n        if (a) {\n        }\n\n        // other\n        else {\n        }\n    }\n}\n",
       nullptr},
      {"class A {\n    void f() {\n        if (a) {\n        }\n        /* other */\n        else if (b) {\n        }\n    }\n}\n",
       "class A {\n    void f() {\n        if (a) {\n        }\n\n        /* other */\n        else if (b) {\n        }\n    }\n}\n"},
      // '}', comment, '{' and '}', comment, 'catch'.
      {"class A {\n    void f() {\n        if (a) {\n        }\n        // alone\n        {\n        }\n    }\n}\n", nullptr},
      {"class A {\n    void f() {\n        try {\n        }\n        // why\n        catch (E e) {\n        }\n    }\n}\n", nullptr},
      // ')', comment, '{' of a method body and of a block.
      {"class A {\n    void h()\n    /* about h */\n    {\n    }\n}\n",
       "class A {\n    void h()\n\n    /* about h */\n    {\n    }\n}\n"},
      {"class A {\n    void f() {\n        while (a)\n        // spin\n        {\n        }\n    }\n}\n", nullptr},
      // A comment behind the token before the gap is no heading: joined.
      {"class A {\n    void f() {\n        if (a) {\n        } // first\n        else {\n        }\n    }\n}\n", nullptr},
      {"class A {\n    void h() /* h */\n    {\n    }\n}\n", "class A {\n    void h() /* h */ {\n    }\n}\n"},
      // Mid-line comments keep the blank after them.
      {"class A {\n    void f() {\n        int x = /* c2 */   5;\n        g( /* c3 */ a);\n"
       "        if (a > 0) /* c6 */ {\n        }\n        g(/* c */a);\n    }\n}\n",
       "class A {\n    void f() {\n        int x = /* c2 */ 5;\n        g(/* c3 */ a);\n"
       "        if (a > 0) /* c6 */ {\n        }\n        g(/* c */a);\n    }\n}\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::string expected = c.expected != nullptr ? c.expected : c.input;
    std::string once = printJava(c.input, rules, &error);
    ASSERT_EQ(error, "") << c.input;
    EXPECT_EQ(once, expected) << c.input;
    EXPECT_EQ(printJava(once, rules, &error), once) << "second run of\n" << once;
  }
}

}  // namespace
}  // namespace quirma::printer
