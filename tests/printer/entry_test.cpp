#include <gc/gc.h>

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
    base::setCurrentInputName(base::internString(input_.c_str()));
  }
  void TearDown() override {
    std::remove((input_ + ".quirma").c_str());
    std::remove(directory_);
    base::setCurrentInputName(nullptr);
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

// One forced collection follows every printed file: it really collects,
// although automatic collection is off, and leaves what later files use.
TEST_F(EntryTest, EachFileEndsWithACollectionThatFreesEarlierTrees) {
  base::disableAutomaticCollection();
  useRules({});
  finalizedUnits = 0;
  for (int i = 0; i < 20; ++i) printLayoutOnlyFile("/* one */\n");
  captured().clear();
  printLayoutOnlyFile("// two\n");
  GC_invoke_finalizers();
  EXPECT_EQ(captured(), "// two\n");
  // Conservative scanning may keep a stray tree; most are gone.
  EXPECT_GE(finalizedUnits, 15);
  const EndOfFileSentinel* eof = endOfFileSentinel();
  EXPECT_EQ(std::string(eof->text, eof->length), "\r\n@@@@@@\r\n");
  EXPECT_EQ(std::string(standardInputName()->text), "<stdin>");
}

}  // namespace
}  // namespace quirma::printer
