#include <gc/gc.h>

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

TEST_F(PrinterTest, APrintedFileIsItsLayoutAroundItsTokens) {
  useRules({});
  printLayoutOnlyFile("// only comments\n/* and\n more */\n\n");
  EXPECT_EQ(captured(), "// only comments\n/* and\n more */\n\n");
  EXPECT_EQ(inputByteCount(), 34);
  EXPECT_EQ(inputLineCount(), 3);
}

// One forced collection follows every printed file: it really collects,
// although automatic collection is off, and leaves what later files use.
TEST_F(PrinterTest, EachFileEndsWithACollectionThatFreesEarlierTrees) {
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
