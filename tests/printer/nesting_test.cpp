// Deep nesting: thousands of levels print like any other input, and a tree
// deeper than the stack can hold is refused before anything is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "java_print.h"
#include "nesting.h"
#include "printer/printer.h"

namespace quirma::printer {
namespace {

// Runs `body` on a thread with a stack of the given size.
std::function<void()> threadBody;
void runThreadBody() { threadBody(); }
void onStack(std::size_t bytes, std::function<void()> body) {
  threadBody = std::move(body);
  ASSERT_TRUE(base::runOnLargeStack(bytes, runThreadBody));
}

constexpr std::size_t kLargeStack = std::size_t{512} << 20;

TEST(NestingTest, ThousandsOfLevelsPrintBackAndWrapWithoutCrashing) {
  for (const char* name : {"parentheses", "blocks", "else-if", "conditionals", "calls"}) {
    std::string source = testsupport::findNestingShape(name)->make(3000);
    std::string plain, wrapped, error;
    onStack(kLargeStack, [&] {
      plain = printJava(source, {}, &error);
      wrapped = printJava(source, {"--indent=4", "--insertbraces", "--wrap=80", "--wrapinfixoplineterm",
                                   "--wrapassoplineterm", "--wrapmethodcallopenparenlineterm", "--wrapcommalineterm"},
                          &error);
    });
    ASSERT_TRUE(error.empty()) << name << ": " << error;
    EXPECT_EQ(plain, source) << name;
    EXPECT_GT(wrapped.size(), source.size() / 2) << name;
  }
}

// The limit follows the stack that is left: a thread with a small stack
// refuses what the program's own stack prints.
TEST(NestingTest, ATreeDeeperThanTheStackHoldsIsReportedAndNotWritten) {
  char directory[] = "/tmp/quirma-nesting-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::string input = std::string(directory) + "/Deep.java";
  base::initOutput();
  base::setCurrentInput(base::internString(input.c_str()), nullptr);
  ASSERT_TRUE(startRun({}));
  setOutputSink(nullptr);

  std::string source = testsupport::findNestingShape("parentheses")->make(2500);
  tree::PrintJob* job = nullptr;
  std::uint64_t nodesBefore = tree::nodesMade();
  onStack(kLargeStack, [&] { job = parseUnit(source).job; });
  ASSERT_NE(job, nullptr);
  // The depth is measured only when the tree has more nodes than the limit:
  // the job counts every node the front end made for it.
  EXPECT_EQ(job->nodeCount, tree::nodesMade() - nodesBefore);
  EXPECT_GE(job->nodeCount, static_cast<std::uint64_t>(treeDepth(job->unit, 1 << 30)));
  std::int64_t bytesBefore = inputByteCount();
  bool printed = true;
  int smallLimit = 0;
  ::testing::internal::CaptureStderr();
  onStack(std::size_t{4} << 20, [&] {
    smallLimit = printerDepthLimit();
    printed = printParsedFile(job);
  });
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(printed);
  EXPECT_GT(smallLimit, 1000);
  EXPECT_LT(smallLimit, treeDepth(job->unit, 1 << 30));
  EXPECT_NE(messages.find("Deep.java\": too deeply nested to print (more than " + std::to_string(smallLimit)),
            std::string::npos)
      << messages;
  EXPECT_EQ(inputByteCount(), bytesBefore);
  std::FILE* early = std::fopen((input + ".quirma").c_str(), "rb");
  EXPECT_EQ(early, nullptr) << "an output was written";
  if (early != nullptr) std::fclose(early);

  onStack(kLargeStack, [&] { printed = printParsedFile(job); });
  EXPECT_TRUE(printed);
  std::string written;
  if (std::FILE* f = std::fopen((input + ".quirma").c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) written.append(buffer, n);
    std::fclose(f);
  }
  EXPECT_EQ(written, source);
  std::remove((input + ".quirma").c_str());
  std::remove(directory);
  base::setCurrentInput(nullptr, nullptr);
}

// The count that spares the walk belongs to each job: trees built one after
// the other and printed afterwards, or a job made by hand, are each measured.
TEST(NestingTest, EveryJobIsMeasuredHoweverItsTreesWereBuilt) {
  base::initOutput();
  base::setCurrentInput(base::internString("Deep.java"), nullptr);
  ASSERT_TRUE(startRun({}));
  setOutputSink(nullptr);
  std::string source = testsupport::findNestingShape("parentheses")->make(2500);
  tree::PrintJob* first = nullptr;
  tree::PrintJob* second = nullptr;
  onStack(kLargeStack, [&] {
    first = parseUnit(source).job;
    second = parseUnit(source).job;
  });
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  tree::PrintJob* byHand = tree::newPrintJob(second->location, second->unit, second->inputLength);
  EXPECT_EQ(byHand->nodeCount, tree::kUncountedNodes);
  for (tree::PrintJob* job : {first, second, byHand}) {
    bool printed = true;
    ::testing::internal::CaptureStderr();
    onStack(std::size_t{4} << 20, [&] { printed = printParsedFile(job); });
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(printed);
    EXPECT_NE(messages.find("too deeply nested to print"), std::string::npos) << messages;
  }
  base::setCurrentInput(nullptr, nullptr);
}

}  // namespace
}  // namespace quirma::printer
