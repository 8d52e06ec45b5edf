// Deep nesting, long lists and arbitrary token sequences: every parse ends,
// without exhausting the machine stack, with finitely many messages.
#include <random>
#include <string>

#include "parse_support.h"

namespace quirma::parser::test {
namespace {

using scanner::kLevelDefault;

// Parses with the messages counted; the caller captures them.
struct QuietParse {
  int messages;
  bool syntaxError;
};

QuietParse parseCounted(const std::string& text, int level) {
  startText(text);
  int before = scanner::errorCount;
  parseJavaSource(level);
  expectEndOfInput(level);
  scanner::closeInput();
  return QuietParse{scanner::errorCount - before, scanner::syntaxErrorFlag != 0};
}

QuietParse parseQuietly(const std::string& text, int level) {
  ::testing::internal::CaptureStderr();
  QuietParse r = parseCounted(text, level);
  ::testing::internal::GetCapturedStderr();
  return r;
}

// The pieces, the middle one n times.
std::string build(const char* before, const char* piece, int n, const char* after = "") {
  std::string out(before);
  for (int k = 0; k < n; ++k) out.append(piece);
  out.append(after);
  return out;
}

TEST(Robustness, HundredThousandBlockStatements) {
  std::string text = build("class A { void m() {", " x = 1;", 100000, " } }");
  QuietParse r = parseQuietly(text, kLevelDefault);
  EXPECT_EQ(r.messages, 0);
  // the statement list is right-recursive: 298 for all but the last
  std::size_t lists = 0;
  for (int p : productionList()) lists += p == 298;
  EXPECT_EQ(lists, 99999u);
}

TEST(Robustness, TenThousandNestedParentheses) {
  std::string text = build("class A { int y = ", "(", 10000, "x") + build("", ")", 10000, "; }");
  EXPECT_EQ(parseQuietly(text, kLevelDefault).messages, 0);
}

TEST(Robustness, DeepBlocksTypesAndClasses) {
  const std::string cases[] = {
      build("class A { void m() ", "{", 10000) + build("", "}", 10000, " }"),
      // the closing brackets scan as `>>>` tokens
      build("class A { List", "<List", 9999, "<String") + build("", ">", 10000, " x; }"),
      build("class A { int x", "[]", 100000, "; }"),
      build("", "class A { ", 10000) + build("", "}", 10000),
      build("", "import a.b;", 100000, "class A {}"),
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(parseQuietly(text, kLevelDefault).messages, 0) << text.substr(0, 40);
  }
}

// Errors nested in errors: each skipped `return` starts a recovery phrase
// inside the previous one, and each unclosed brace leaves a frame open.
TEST(Robustness, DeepRecovery) {
  QuietParse r = parseQuietly(build("", "return ", 30000, "class A {}"), kLevelDefault);
  EXPECT_TRUE(r.syntaxError);
  // "unexpected symbol" at each `return`, and its `;` missing at `class`
  EXPECT_EQ(r.messages, 60000);
  r = parseQuietly(build("class A { void m() {", " if (a) {", 20000), kLevelDefault);
  // the 20002 missing `}` and nothing else
  EXPECT_EQ(r.messages, 20002);
}

// How the symbols that are not written as their message name are spelled.
struct Spelling {
  const char* name;
  const char* text;
};
constexpr Spelling kSpellings[] = {
    {"nonsense", "#"},   {"endoffile", "\xff"}, {"Eofsym", "\n@@@@@@\n"},
    {"Obsym", "["},      {"Cbsym", "]"},        {"Casym", ","},
    {"Opsym", "("},      {"Cpsym", ")"},        {"Snsym", ";"},
    {"Eqsym", "="},      {"Identifiersym", "x"}, {"DecimalIntegersym", "1"},
    {"HexIntegersym", "0x1"}, {"OctalIntegersym", "01"}, {"FloatingPointsym", "1.5"},
    {"Charactersym", "'c'"}, {"Stringsym", "\"s\""},
};

// The spellings of every symbol of a level, and the words that are
// identifiers below the default level.
std::vector<const char*> spellings(int level) {
  std::vector<const char*> out;
  for (int code = 0; code < scanner::symbolCount(level); ++code) {
    const char* text = scanner::symbolName(level, code);
    for (const Spelling& s : kSpellings) {
      if (std::string_view(s.name) == text) text = s.text;
    }
    out.push_back(text);
  }
  out.push_back("enum");
  out.push_back("assert");
  return out;
}

// Short sequences of any symbols of the level.
TEST(Robustness, RandomTokenSequencesEndWithFinitelyManyMessages) {
  std::mt19937 random(20240611u);
  ::testing::internal::CaptureStderr();
  for (int level = 0; level < scanner::kLevelCount; ++level) {
    std::vector<const char*> words = spellings(level);
    std::uniform_int_distribution<std::size_t> anyWord(0, words.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int round = 0; round < 1500; ++round) {
      std::string text;
      int n = length(random);
      for (int k = 0; k < n; ++k) {
        const char* word = words[anyWord(random)];
        // the two markers that end a unit are rare
        bool ends = word[0] == '\xff' || word[0] == '\n';
        if (ends && random() % 8 != 0) word = "{";
        text.append(word);
        text.push_back(' ');
      }
      QuietParse r = parseCounted(text, level);
      // every message is about a token, an announced symbol or a missing
      // token; a generous linear bound shows there is no runaway repair
      EXPECT_LE(r.messages, 8 * (n + 2)) << "level " << level << ": " << text;
    }
  }
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace quirma::parser::test
