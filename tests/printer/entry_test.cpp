#include <gc/gc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printer_fixture.h"

namespace quirma::printer {
namespace {

int finalizedUnits = 0;
void countFinalized(void*, void*) { ++finalizedUnits; }

// Prints a file without declarations (only layout before its end-of-unit
// marker) through the entry of the default level; the collector counts its
// unit when it reclaims it.
[[gnu::noinline]] void printLayoutOnlyFile(const char* source) {
  int length = static_cast<int>(std::strlen(source));
  testsupport::scanSnippet(source, length);
  tree::Node* end = tree::newEndOfUnit(tree::newLocation(length + 1), tree::textOf("\r\n@@@@@@\r\n"));
  tree::Node* unit = tree::newCompilationUnit(tree::newLocation(length + 1), nullptr, end);
  GC_register_finalizer(unit, countFinalized, nullptr, nullptr, nullptr);
  printParsedFile(tree::newPrintJob(tree::newLocation(length + 1), unit, length));
}

// The entries open the output for the current input: here a file in a
// directory of the test's own.
class EntryTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    ASSERT_NE(mkdtemp(directory_), nullptr);
    input_ = std::string(directory_) + "/A.java";
    base::initOutput();
    base::setCurrentInput(base::internString(input_.c_str()), nullptr);
  }
  void TearDown() override {
    std::remove((input_ + ".quirma").c_str());
    std::remove(directory_);
    base::setCurrentInput(nullptr, nullptr);
    PrinterTest::TearDown();
  }
  std::string written() const {
    std::string text;
    if (std::FILE* f = std::fopen((input_ + ".quirma").c_str(), "rb")) {
      char buffer[256];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }

  char directory_[32] = "/tmp/quirma-printer-XXXXXX";
  std::string input_;
};

TEST_F(EntryTest, APrintedFileIsItsLayoutAroundItsTokens) {
  useRules({});
  printLayoutOnlyFile("// only comments\n/* and\n more */\n\n");
  EXPECT_EQ(captured(), "// only comments\n/* and\n more */\n\n");
  EXPECT_EQ(inputByteCount(), 34);
  EXPECT_EQ(inputLineCount(), 3);
}

TEST_F(EntryTest, TheOutputGoesToTheDestinationOfTheInput) {
  setOutputSink(nullptr);
  useRules({});
  printLayoutOnlyFile("// to the file\n");
  EXPECT_EQ(written(), "// to the file\n");
}

// Ends a process of the test's own (a death test's): status 0 where every
// expectation held, else 1, with what failed on standard error, which the
// death test shows where the process's own report is not.
[[noreturn]] void endProcessOfTheTest() {
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) {
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
    }
  }
  std::exit(result->Failed() ? 1 : 0);
}

// Between files the heap is collected once enough has been allocated since
// the last collection: a small file alone leaves the heap as it is, a run of
// them is collected every few megabytes, so the heap in use stays within the
// live data, the threshold and one file; the collections really collect
// although automatic collection is off, and leave what later files use.
// The files are printed in a process of their own, started afresh, whose
// heap is a run's as it starts: the heap of this one may have been grown by
// earlier tests and hold their survivors in blocks here and there, which
// the heap in use counts whole (after a large file, it grew by a few
// megabytes at each of the first collections).
TEST_F(EntryTest, FilesAreCollectedOnceEnoughIsAllocatedAndTheHeapStaysBounded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto printFiles = [this] {
    base::disableAutomaticCollection();
    useRules({});
    std::string source;
    for (int i = 0; i < 200; ++i) source += "// a line of layout\n";
    base::forceCollection();
    GC_word collections = GC_get_gc_no();
    printLayoutOnlyFile("/* one */\n");
    EXPECT_EQ(GC_get_gc_no(), collections) << "a small file is not collected at once";

    finalizedUnits = 0;
    std::size_t start = base::collectorHeapInUse();
    std::size_t most = start;
    int files = 0;
    while (GC_get_gc_no() < collections + 4 && files < 100000) {
      captured().clear();
      printLayoutOnlyFile(source.c_str());
      most = std::max(most, base::collectorHeapInUse());
      ++files;
    }
    ASSERT_EQ(GC_get_gc_no(), collections + 4);
    GC_invoke_finalizers();
    EXPECT_GT(files, 8) << "collections come every few megabytes, not after every file";
    EXPECT_LT(most, start + 2 * base::collectionThreshold());
    // Conservative scanning may keep a stray tree; most are gone.
    EXPECT_GE(finalizedUnits, files / 2);

    captured().clear();
    printLayoutOnlyFile("// two\n");
    EXPECT_EQ(captured(), "// two\n");
    const EndOfFileSentinel* eof = endOfFileSentinel();
    EXPECT_EQ(std::string(eof->text, eof->length), "\r\n@@@@@@\r\n");
    EXPECT_EQ(std::string(standardInputName()->text), "<stdin>");
    TearDown();
    endProcessOfTheTest();
  };
  EXPECT_EXIT(printFiles(), ::testing::ExitedWithCode(0), "");
}

// A file that allocates more than the threshold on its own is collected
// right after it is written.
TEST_F(EntryTest, ALargeFileIsCollectedRightAfterIt) {
  base::disableAutomaticCollection();
  useRules({});
  std::string source;
  while (source.size() < base::collectionThreshold()) source += "// a line of layout\n";
  base::forceCollection();
  GC_word collections = GC_get_gc_no();
  printLayoutOnlyFile(source.c_str());
  EXPECT_EQ(GC_get_gc_no(), collections + 1);
  EXPECT_LT(base::bytesSinceCollection(), std::size_t{64} << 10);
}

}  // namespace
}  // namespace quirma::printer
