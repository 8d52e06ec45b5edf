// The documentation-comment front end: the driver that parses, builds and
// hands over one comment, the table of deferred checks, and the module's
// initialiser.
#include "doccomment/doccomment.h"

#include "layoutrules/layoutrules.h"
#include "printer/printer.h"
#include "scanner/scanner.h"

namespace quirma::doccomment {

namespace sc = quirma::scanner;

namespace {

// ---------------------------------------------------------------------------
// Deferred checks
//
// Checks are kept in a chain of blocks of 2048 {check, argument} pairs. A
// second chain of blocks holds {start offset, index of the last check at that
// offset} pairs, one per run of checks recorded at one offset; an index
// counts over the whole check chain (block number * 2048 + position).

struct CheckPair {
  DocCheck check;
  void* argument;
};

struct CheckBlock {
  CheckPair pairs[kDocCheckBlockSize];
  CheckBlock* next;
};

struct OffsetPair {
  int offset;
  int lastCheck;
};

struct OffsetBlock {
  OffsetPair pairs[kDocCheckBlockSize];
  OffsetBlock* next;
};

struct DeferredChecks {
  CheckBlock* firstCheckBlock;  // where a run starts reading
  CheckBlock* newestCheckBlock;
  OffsetBlock* firstOffsetBlock;
  OffsetBlock* newestOffsetBlock;
  int checkPosition;   // last used pair of the newest check block; -1 when none
  int offsetPosition;  // last used pair of the newest offset block; -1 when none
  int fullCheckBlocks;
  int largestOffset;
  int success;
};

DeferredChecks deferred = {nullptr, nullptr, nullptr, nullptr, -1, -1, 0, -1, 1};

}  // namespace

void initDocDeferredChecks() {
  DeferredChecks& d = deferred;
  if (d.newestCheckBlock == nullptr) d.newestCheckBlock = base::make<CheckBlock>();
  if (d.newestOffsetBlock == nullptr) d.newestOffsetBlock = base::make<OffsetBlock>();
  d.firstCheckBlock = d.newestCheckBlock;
  d.firstOffsetBlock = d.newestOffsetBlock;
  d.checkPosition = -1;
  d.offsetPosition = -1;
  d.fullCheckBlocks = 0;
  d.largestOffset = -1;
  d.success = 1;
}

void recordDocDeferredCheck(DocCheck check, void* argument) {
  if (sc::recoveryMode != 0) return;
  DeferredChecks& d = deferred;
  int offset = sc::tokenStartOffset();
  if (++d.checkPosition == kDocCheckBlockSize) {
    d.newestCheckBlock->next = base::make<CheckBlock>();
    d.newestCheckBlock = d.newestCheckBlock->next;
    d.checkPosition = 0;
    ++d.fullCheckBlocks;
  }
  d.newestCheckBlock->pairs[d.checkPosition] = CheckPair{check, argument};
  if (offset > d.largestOffset) {
    d.largestOffset = offset;
    if (++d.offsetPosition == kDocCheckBlockSize) {
      d.newestOffsetBlock->next = base::make<OffsetBlock>();
      d.newestOffsetBlock = d.newestOffsetBlock->next;
      d.offsetPosition = 0;
    }
  }
  d.newestOffsetBlock->pairs[d.offsetPosition] =
      OffsetPair{offset, d.fullCheckBlocks * kDocCheckBlockSize + d.checkPosition};
}

int runDocDeferredChecks() {
  DeferredChecks& d = deferred;
  OffsetBlock* offsetBlock = d.firstOffsetBlock;
  int offsetPosition = -1;
  int bound = -1;
  int currentOffset = 0;
  int index = 0;
  for (CheckBlock* block = d.firstCheckBlock; block != nullptr; block = block->next) {
    int last = block->next != nullptr ? kDocCheckBlockSize - 1 : d.checkPosition;
    for (int k = 0; k <= last; ++k, ++index) {
      if (index > bound) {
        bool newest = offsetBlock == d.newestOffsetBlock;
        if (offsetPosition + 1 == kDocCheckBlockSize && !newest) {
          offsetBlock = offsetBlock->next;
          offsetPosition = 0;
        } else if (!newest || offsetPosition < d.offsetPosition) {
          ++offsetPosition;
        }
        currentOffset = offsetBlock->pairs[offsetPosition].offset;
        bound = offsetBlock->pairs[offsetPosition].lastCheck;
      }
      const CheckPair& pair = block->pairs[k];
      int holds = pair.check(pair.argument, currentOffset) != 0 ? 1 : 0;
      d.success = holds & d.success;
    }
  }
  return d.success;
}

// ---------------------------------------------------------------------------
// Driver

void parseDocCommentInput() {
  initDocSymbolNames();
  resetDocScanner();
  initDocDeferredChecks();
  parseDocComment();
  recoverToDocSet(docBit(kDocEndOfFile));
  if (docParser.tokenHead != nullptr) sc::currentOffset = docParser.tokenHead->startOffset;
}

int docCommentSucceeded() {
  int succeeded = sc::syntaxErrorFlag == 0 && runDocDeferredChecks() != 0 && sc::noErrorMessageFlag != 0;
  sc::closeInput();
  return succeeded;
}

int processDocComment() {
  parseDocCommentInput();
  DocLazy* root = nullptr;
  if (sc::syntaxErrorFlag == 0) root = buildDocComment();
  if (docCommentSucceeded() == 0) return 0;
  forceDocAttribute(root);
  return 1;
}

void initDocFrontEnd() {
  static bool initialised = false;
  if (initialised) return;
  initialised = true;
  printer::initJavadocHooks();
  sc::initScannerRuntime();
  layoutrules::initRuleTable();
}

}  // namespace quirma::doccomment
