// Input text -> symbol dump, for the lexical rules of every level.
#include <string_view>

#include <gtest/gtest.h>

#include "scan_support.h"

namespace quirma::scanner::test {
namespace {

using namespace std::literals;

struct LexCase {
  std::string_view input;
  std::string_view symbols;
};

TEST(Lexer, DefaultLevel) {
  const LexCase cases[] = {
      // operators, punctuators and separators: longest match
      {"x=y", "Identifiersym(x) Eqsym(=) Identifiersym(y) $"},
      {"a==b", "Identifiersym(a) == Identifiersym(b) $"},
      {"i+++j", "Identifiersym(i) ++ + Identifiersym(j) $"},
      {"a>>>=b a>>>b a>>=b", "Identifiersym(a) >>>= Identifiersym(b) Identifiersym(a) >>> Identifiersym(b) "
                             "Identifiersym(a) >>= Identifiersym(b) $"},
      {"List<List<String>>", "Identifiersym(List) < Identifiersym(List) < Identifiersym(String) >> $"},
      {">>>>= &&= -> :: .. ...", ">>> >= && Eqsym(=) - > : : . . ... $"},
      {"|= ^= &= <<= -= += %= /= *= || | ^ != >= <= << % / ! ~ -- : } { @ * & ? < > .",
       "|= ^= &= <<= -= += %= /= *= || | ^ != >= <= << % / ! ~ -- : } { @ * & ? < > . $"},
      {"[](),;=", "Obsym([) Cbsym(]) Opsym(() Cpsym()) Casym(,) Snsym(;) Eqsym(=) $"},
      {"a*/b", "Identifiersym(a) * / Identifiersym(b) $"},
      // words: exact case, whole words only
      {"class Class classX ifx goto const $x _y a1 enum assert null true false",
       "class Identifiersym(Class) Identifiersym(classX) Identifiersym(ifx) Identifiersym(goto) "
       "Identifiersym(const) Identifiersym($x) Identifiersym(_y) Identifiersym(a1) enum assert null true false $"},
      {"instanceof synchronized strictfp implements", "instanceof synchronized strictfp implements $"},
      // numbers
      {"0 00 07 0L 012L", "DecimalIntegersym(0) OctalIntegersym(00) OctalIntegersym(07) DecimalIntegersym(0L) "
                          "OctalIntegersym(012L) $"},
      {"08 0078 0089", "DecimalIntegersym(0) DecimalIntegersym(8) OctalIntegersym(007) DecimalIntegersym(8) "
                       "OctalIntegersym(00) DecimalIntegersym(89) $"},
      {"089.5 08e1 0f 5f 5. .5f 5.e3 1E-3d 9e9", "FloatingPointsym(089.5) FloatingPointsym(08e1) FloatingPointsym(0f) "
                                                "FloatingPointsym(5f) FloatingPointsym(5.) FloatingPointsym(.5f) "
                                                "FloatingPointsym(5.e3) FloatingPointsym(1E-3d) FloatingPointsym(9e9) $"},
      {"0x 0x1F 0xFFl 0X1e5", "DecimalIntegersym(0) Identifiersym(x) HexIntegersym(0x1F) HexIntegersym(0xFFl) "
                              "HexIntegersym(0X1e5) $"},
      {"1x 1e+ 1e5L", "DecimalIntegersym(1) Identifiersym(x) DecimalIntegersym(1) Identifiersym(e) + "
                      "FloatingPointsym(1e5) Identifiersym(L) $"},
      {"1.5.5 1..2 0x1.5 1_000 07e", "FloatingPointsym(1.5) FloatingPointsym(.5) FloatingPointsym(1.) "
                                     "FloatingPointsym(.2) HexIntegersym(0x1) FloatingPointsym(.5) DecimalIntegersym(1) "
                                     "Identifiersym(_000) OctalIntegersym(07) Identifiersym(e) $"},
      // character literals
      {R"('a' 'ab' '\n' '\'' '\\' '\"' '\0' '\07' '\377' '\47' '\u0041' 'a\u0041' '\uuu0041')",
       R"(Charactersym('a') Charactersym('ab') Charactersym('\\n') Charactersym('\\'') Charactersym('\\\\') )"
       R"(Charactersym('\\"') Charactersym('\\0') Charactersym('\\07') Charactersym('\\377') Charactersym('\\47') )"
       R"(Charactersym('\\u0041') Charactersym('a\\u0041') Charactersym('\\uuu0041') $)"},
      {"''", "nonsense[''] $"},
      {R"('\q)", R"(nonsense['\\q] $)"},
      {"'abc", "nonsense['abc] $"},
      {R"('a\n)", R"(nonsense['a\\n] $)"},
      {R"('\1012)", R"(nonsense['\\1012] $)"},
      {R"('\477)", R"(nonsense['\\477] $)"},
      {R"('\08)", R"(nonsense['\\08] $)"},
      {R"('\u004')", R"(nonsense['\\u004'] $)"},
      // the rejected token takes the byte that failed, here a quote and then
      // the CR of the end-of-unit text
      {"'abc'", R"(nonsense['abc] nonsense['\r] Eofsym(\n@@@@@@\r\n))"},
      // a line end inside a literal belongs to the rejected token
      {"'\nx", R"(nonsense['\n] Identifiersym(x) $)"},
      // string literals
      {R"("" "a\tb" "\"" "\1234" "\uuu00e9" "it's")",
       R"(Stringsym("") Stringsym("a\\tb") Stringsym("\\"") Stringsym("\\1234") Stringsym("\\uuu00e9") )"
       R"(Stringsym("it's") $)"},
      {R"("a\u12g)", R"(nonsense["a\\u12g] $)"},
      {R"("a\q)", R"(nonsense["a\\q] $)"},
      {"\"abc\nx", R"(nonsense["abc\n] Identifiersym(x) $)"},
      // rejected bytes are one-byte tokens; scanning goes on behind them
      {"#a\\b`c\x7f\x80\x0b\x01\x08", R"(nonsense[#] Identifiersym(a) nonsense[\\] Identifiersym(b) nonsense[`] )"
                                      R"(Identifiersym(c) nonsense[\x7f] nonsense[\x80] nonsense[\x0b] )"
                                      R"(nonsense[\x01] nonsense[\x08] $)"},
      {"a\0b"sv, R"(Identifiersym(a) nonsense[\x00] Identifiersym(b) $)"},
      // the end-of-unit marker: six '@' right after a line end, then a line end
      {"x\n@@@@@@\ny", R"(Identifiersym(x) Eofsym(\n@@@@@@\n) Identifiersym(y) $)"},
      {"x \n@@@@@@\r", R"(Identifiersym(x) Eofsym( \n@@@@@@\r) $)"},
      {"x @@@@@@", "Identifiersym(x) @ @ @ @ @ @ $"},
      {"x\n@@@@@@@", "Identifiersym(x) @ @ @ @ @ @ @ $"},
      {"x\n@@@@@@ ", R"(Identifiersym(x) @ @ @ @ @ @ Eofsym( \r\n@@@@@@\r\n))"},
      {"@@@@@@\n", "@ @ @ @ @ @ $"},
      // trailing blanks of a last line without a line end belong to the marker
      {"x \t", R"(Identifiersym(x) Eofsym( \t\r\n@@@@@@\r\n))"},
      {"", "$"},
  };
  for (const LexCase& c : cases) {
    startText(c.input);
    EXPECT_EQ(scanAll(), c.symbols) << "input: " << escape(c.input.data(), static_cast<int>(c.input.size()));
  }
}

TEST(Lexer, LowerLevelsTakeAssertAndEnumAsIdentifiers) {
  struct LevelCase {
    int level;
    std::string_view input;
    std::string_view symbols;
  };
  const LevelCase cases[] = {
      {kLevelNoEnum, "enum en enu enumX enum_1 enum$ e else extends assert Enum",
       "Identifiersym(enum) Identifiersym(en) Identifiersym(enu) Identifiersym(enumX) Identifiersym(enum_1) "
       "Identifiersym(enum$) Identifiersym(e) else extends assert Identifiersym(Enum) $"},
      {kLevelNoEnum, "enum{", "Identifiersym(enum) { $"},
      {kLevelNoAssert, "assert enum asser assertx", "Identifiersym(assert) Identifiersym(enum) Identifiersym(asser) "
                                                   "Identifiersym(assertx) $"},
      {kLevelNoAssert, "class Foo { int x = 0x1F; }", "class Identifiersym(Foo) { int Identifiersym(x) Eqsym(=) "
                                                      "HexIntegersym(0x1F) Snsym(;) } $"},
  };
  for (const LevelCase& c : cases) {
    startText(c.input);
    EXPECT_EQ(scanAll(c.level), c.symbols) << "level " << c.level << ": " << c.input;
  }
}

// Every level delivers its own codes: the default-level symbols renumbered
// without the words the level lacks.
TEST(Lexer, CodesOfEachLevel) {
  const std::string_view input = "instanceof if assert default throws enum implements false |= < @@ [ = x 1 .5 'c' \"s\"";
  const Symbol expected[] = {KwInstanceof, KwIf, KwAssert, KwDefault, KwThrows, KwEnum, KwImplements, KwFalse,
                             OrAssign, Less, At, At, Obsym, Eqsym, Identifiersym, DecimalIntegersym,
                             FloatingPointsym, Charactersym, Stringsym, Eofsym, EndOfFile};
  for (int level = 0; level < kLevelCount; ++level) {
    startText(input);
    for (Symbol s : expected) {
      nextSymbolOfLevel(level);
      int want = symbolCode(level, s);
      if (want < 0) want = symbolCode(level, Identifiersym);
      EXPECT_EQ(levelState[level].currentSymbol, want) << "level " << level << ", symbol " << s;
    }
  }
  // A few codes as the parsers number them.
  EXPECT_EQ(symbolCode(kLevelNoEnum, KwImplements), 24);
  EXPECT_EQ(symbolCode(kLevelNoAssert, KwImplements), 23);
  EXPECT_EQ(symbolCode(kLevelNoAssert, KwDefault), 18);
  EXPECT_EQ(symbolCode(kLevelNoEnum, Eofsym), 93);
  EXPECT_EQ(symbolCode(kLevelNoAssert, Stringsym), 106);
  EXPECT_STREQ(symbolName(kLevelDefault, 24), "enum");
  EXPECT_STREQ(symbolName(kLevelNoEnum, 24), "implements");
  EXPECT_STREQ(symbolName(kLevelNoAssert, 18), "default");
  EXPECT_STREQ(symbolName(kLevelDefault, 100), "Snsym");
  EXPECT_STREQ(symbolName(kLevelDefault, 108), "Stringsym");
}

TEST(Lexer, TokenOffsetsAndLengths) {
  startText("ab  = 12;\n  \"s\"");
  struct Expect {
    int start;
    int length;
  };
  const Expect expected[] = {{1, 2}, {5, 1}, {7, 2}, {9, 1}, {13, 3}, {16, 10}};
  for (const Expect& e : expected) {
    nextSymbol();
    EXPECT_EQ(tokenStartOffset(), e.start);
    EXPECT_EQ(tokenLength, e.length);
  }
  // the end-of-file symbol: length 1, at the last byte of the chain, and
  // delivered again by every further call
  for (int k = 0; k < 3; ++k) {
    nextSymbol();
    EXPECT_EQ(levelState[kLevelDefault].currentSymbol, EndOfFile);
    EXPECT_EQ(currentOffset, 25);
    EXPECT_EQ(tokenLength, 1);
  }
}

// A 0xFF byte ends the input outside literals and comments; inside them it is
// an ordinary byte.
TEST(Lexer, ByteFF) {
  startText("a\xff b");
  EXPECT_EQ(scanAll(), "Identifiersym(a)");
  EXPECT_EQ(currentOffset, 1);

  startText("\"\xff\" '\xff' /*\xff*/ //\xff\nb");
  EXPECT_EQ(scanAll(), R"(Stringsym("\xff") Charactersym('\xff') Identifiersym(b) $)");
}

// Literals and comments with a NUL byte keep every byte in their value and
// their layout piece.
TEST(Lexer, NulBytesStayInTokenTexts) {
  startText("\"a\0b\" '\0' /*\0*/"sv);
  EXPECT_EQ(scanAll(), R"(Stringsym("a\x00b") Charactersym('\x00') $)");
  EXPECT_EQ(takeLayout(), R"(5:' ' 9:' ' 10:'/*\x00*/')");
}

}  // namespace
}  // namespace quirma::scanner::test
