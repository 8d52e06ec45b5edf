// The documentation-comment front end: results and messages of whole runs,
// deferred checks, a sweep over random input and very large comments.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "doc_support.h"

namespace quirma::doccomment::test {
namespace {

struct RunCase {
  std::string_view text;
  int result;
  std::string_view messages;
};

TEST(DocFrontEnd, Results) {
  const RunCase cases[] = {
      {"/** ok */", 1, ""},
      {"/** */ ", 0, "line 1  7  unexpected symbol, HorSpacesym encountered\n"},
      // the line behind a skipped line end is parsed, in recovery mode
      {"/** */\n", 0,
       "line 1  7  unexpected symbol, LineTerminatorsym encountered\n"
       "line 1  7  Line expected \n"},
      {"/** */\n@", 0,
       "line 1  7  unexpected symbol, LineTerminatorsym encountered\n"
       "line 2  1  Wordsym expected, endoffile encountered\n"},
      {"/**", 0, "line 1  3  Line expected \nline 1  3  */ expected, endoffile encountered\n"},
      // a message without a syntax error fails the comment too
      {"/** a", 0, "line 1  5  */ expected, endoffile encountered\n"},
  };
  for (const RunCase& c : cases) {
    DocRun run = runDoc(c.text);
    EXPECT_EQ(run.result, c.result) << "input: " << escape(c.text);
    EXPECT_EQ(run.messages, c.messages) << "input: " << escape(c.text);
    EXPECT_EQ(HandedTrees::count, c.result) << "input: " << escape(c.text);
  }
}

// ---------------------------------------------------------------------------
// Deferred checks

struct CheckCall {
  long argument;
  int offset;
};
std::vector<CheckCall> calls;

int recordCall(void* argument, int offset) {
  calls.push_back({reinterpret_cast<long>(argument), offset});
  return 1;
}
int failingCheck(void* argument, int offset) {
  recordCall(argument, offset);
  return 0;
}

// Records a check as if the current symbol started at `offset`.
void recordAt(int offset, long argument, DocCheck check = recordCall) {
  sc::tokenLength = 1;
  sc::currentOffset = offset;
  recordDocDeferredCheck(check, reinterpret_cast<void*>(argument));
}

TEST(DocDeferredChecks, NoneRecorded) {
  initDocDeferredChecks();
  EXPECT_EQ(runDocDeferredChecks(), 1);
}

// Checks run in order of recording, each with the offset at which it was
// recorded, across the blocks of both chains; one failure fails the run but
// every check still runs.
TEST(DocDeferredChecks, RunInOrderWithTheirOffsets) {
  sc::recoveryMode = 0;
  initDocDeferredChecks();
  std::vector<CheckCall> expected;
  const int n = 3 * kDocCheckBlockSize + 5;
  for (int k = 0; k < n; ++k) {
    int offset = 10 + k / 3;  // runs of three at one offset, some across a block end
    recordAt(offset, k, k == 4000 ? failingCheck : recordCall);
    expected.push_back({k, offset});
  }
  calls.clear();
  EXPECT_EQ(runDocDeferredChecks(), 0);
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t k = 0; k < calls.size(); ++k) {
    ASSERT_EQ(calls[k].argument, expected[k].argument) << k;
    ASSERT_EQ(calls[k].offset, expected[k].offset) << k;
  }
  // a new run starts empty and reuses the blocks
  initDocDeferredChecks();
  recordAt(7, 1);
  recordAt(9, 2);
  calls.clear();
  EXPECT_EQ(runDocDeferredChecks(), 1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].offset, 9);
  // nothing is recorded in recovery mode
  initDocDeferredChecks();
  sc::recoveryMode = 1;
  recordAt(3, 1, failingCheck);
  sc::recoveryMode = 0;
  EXPECT_EQ(runDocDeferredChecks(), 1);
}

// ---------------------------------------------------------------------------
// Random input

// Pieces that make up comment-like text, errors included.
constexpr std::string_view kPieces[] = {"/**", "*/", "*", "/", "@", " ", "\t", "\n", "\r",   "\r\n",
                                        "a",   "Tag", "x", "1", "-", "\x10", "\xff", "/**", "\n * ", "@param "};

std::string randomText(std::mt19937& rng, bool wrapped) {
  std::uniform_int_distribution<int> length(0, 30);
  std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
  std::string text = wrapped ? "/**" : "";
  for (int n = length(rng); n > 0; --n) text += kPieces[piece(rng)];
  if (wrapped) text += "*/";
  return text;
}

// Every run ends; a comment succeeds exactly when no message was written, and
// then its tree holds every byte of the input.
TEST(DocFrontEnd, RandomInput) {
  std::mt19937 rng(20240611);
  int succeeded = 0;
  for (int k = 0; k < 4000; ++k) {
    std::string text = randomText(rng, k % 2 == 0);
    DocRun run = runDoc(text);
    ASSERT_EQ(run.result, run.messages.empty() ? 1 : 0) << "input: " << escape(text) << "\n" << run.messages;
    ASSERT_EQ(sc::recoveryMode, 0);
    if (run.result == 0) continue;
    ++succeeded;
    ASSERT_EQ(HandedTrees::count, 1);
    ASSERT_EQ(treeText(HandedTrees::last), text) << "input: " << escape(text);
  }
  EXPECT_GT(succeeded, 100);
}

// ---------------------------------------------------------------------------
// Size

// A comment of many lines and one of a very long line parse, build, evaluate
// and release without a deep stack; collections in between keep every record
// the parse still needs.
TEST(DocFrontEnd, VeryLargeComments) {
  std::string lines = "/**";
  for (int k = 0; k < 100000; ++k) lines += "\n * @see x";
  lines += "\n */";
  std::string line = "/**";
  for (int k = 0; k < 100000; ++k) line += " w";
  line += "*/";
  for (const std::string* text : {&lines, &line}) {
    DocRun run = runDoc(*text);
    ASSERT_EQ(run.result, 1) << run.messages.substr(0, 200);
    ASSERT_EQ(treeText(HandedTrees::last), *text);
    base::forceCollection();
    ASSERT_EQ(treeText(HandedTrees::last), *text);
    releaseDocComment(HandedTrees::last);
  }
}

// Recovery that nests once per line: every tag line without a word skips the
// line end behind it and parses the next line inside that recovery; each
// level reports its missing word as it unwinds. (Far deeper than a native
// stack of 8 MB would allow for one activation per level.)
TEST(DocFrontEnd, DeeplyNestedRecovery) {
  const int n = 50000;
  std::string text = "/***/\n";
  for (int k = 0; k < n; ++k) text += "@\n";
  DocRun run = runDoc(text);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(sc::recoveryMode, 0);
  std::vector<std::string> lines;
  for (std::size_t from = 0, to; (to = run.messages.find('\n', from)) != std::string::npos; from = to + 1) {
    lines.push_back(run.messages.substr(from, to - from));
  }
  ASSERT_EQ(lines.size(), 2u * n + 2);
  EXPECT_EQ(lines[0], "line 1  6  unexpected symbol, LineTerminatorsym encountered");
  EXPECT_EQ(lines[1], "line 2  2  unexpected symbol, LineTerminatorsym encountered");
  std::string last = "line " + std::to_string(n + 1) + "  2  ";
  EXPECT_EQ(lines[n + 1], last + "Line expected ");
  EXPECT_EQ(lines.back(), last + "Wordsym expected, endoffile encountered");
}

}  // namespace
}  // namespace quirma::doccomment::test
