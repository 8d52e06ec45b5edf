// The shipped default configuration (ruz.cfg) over the parser's corpus, which
// makes every production of each language level, and over the sample: every
// file comes out laid out, keeps every token and comment of its input (braces
// added around bodies and bracket pairs moved to types aside), parses again,
// and a second pass changes nothing.
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/java_tokens.h"

namespace quirma::testing {
namespace {

struct LayoutCase {
  std::string level;  // the option that picks the language level
  std::string path;
};

std::vector<LayoutCase> layoutCases() {
  std::vector<LayoutCase> cases = {{"-quiet", QUIRMA_SAMPLE}};
  const std::pair<const char*, const char*> levels[] = {
      {"-quiet", "default"}, {"-noenum", "noenum"}, {"-noassert", "noassert"}};
  for (auto [option, own] : levels) {
    for (const char* folder : {"common", own}) {
      std::string directory = std::string(QUIRMA_CORPUS_DIR) + "/" + folder;
      for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        cases.push_back({option, entry.path().string()});
      }
    }
  }
  return cases;
}

class DefaultLayout : public ProgramTest {
 protected:
  Result beautify(const LayoutCase& c, const std::string& path) const {
    return quirma({"-quiet", c.level, "-cfg=" QUIRMA_DEFAULT_CFG, "-stdout", path});
  }
};

TEST_F(DefaultLayout, LaysOutEveryFileAndKeepsEveryTokenAndComment) {
  for (const LayoutCase& c : layoutCases()) {
    SCOPED_TRACE(c.level + " " + c.path);
    std::string input = readFile(c.path);
    Result r = beautify(c, c.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out != input) << "nothing was laid out";
    TokenComparison tokens = compareJavaTokens(input, r.out, {.insertedBraces = true, .movedDims = true});
    EXPECT_TRUE(tokens.same) << tokens.difference;
  }
}

TEST_F(DefaultLayout, TheOutputParsesAgainAndASecondPassChangesNothing) {
  for (const LayoutCase& c : layoutCases()) {
    SCOPED_TRACE(c.level + " " + c.path);
    Result first = beautify(c, c.path);
    write("Again.java", first.out);
    Result second = beautify(c, "Again.java");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.err, "");
    EXPECT_TRUE(second.out == first.out) << "the second pass changed the layout";
  }
}

// The comparison itself: it must see every change that is not whitespace,
// and allow only what it is told to.
TEST(TokenComparison, SeesEveryChangeButWhitespace) {
  const TokenAllowance none{};
  const TokenAllowance braces{.insertedBraces = true};
  const TokenAllowance dims{.movedDims = true};
  struct Row {
    const char* input;
    const char* output;
    TokenAllowance allowance;
    bool same;
  };
  const Row rows[] = {
      {"a=b+c;", "a = b + c;\n", none, true},
      {"/* one\n     two */ x", "/* one\n two */\n x", none, true},
      {"// note   \nx", "// note\nx", none, true},
      {"a+b", "a-b", none, false},
      {"x; // gone", "x;", none, false},
      {"y = - -x;", "y = --x;", none, false},
      {"s = \"a b\";", "s = \"a  b\";", none, false},
      {"if (a) x();", "if (a) { x(); }", none, false},
      {"if (a) x();", "if (a) { x(); }", braces, true},
      {"if (a) x();", "if (a) { x();", braces, false},
      {"int a[];", "int[] a;", none, false},
      {"int a[];", "int[] a;", dims, true},
      {"int m()[] { }", "int[] m() { }", dims, true},
      {"int a[]; int b;", "int a; int[] b;", dims, false},
      {"int a[];", "int a;", dims, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.input) + " -> " + row.output);
    EXPECT_EQ(compareJavaTokens(row.input, row.output, row.allowance).same, row.same);
  }
}

}  // namespace
}  // namespace quirma::testing
