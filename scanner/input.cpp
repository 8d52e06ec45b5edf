// The input chain, the shared window with its refill, the line table and the
// source map.
#include "scanner/scanner.h"

#include <cerrno>
#include <cstring>

namespace quirma::scanner {

InputWindow inputWindow = {nullptr, -1, -1, -1, -1};
int currentOffset = 0;

namespace {

// One source of the chain: a block in memory (text), a named file (name, no
// text) or standard input (neither).
struct InputSource {
  const Ident* name;  // what messages print; null for standard input
  int start;          // chain bytes in front of its first byte; -1 until reached
  const char* text;
  int length;
  InputSource* next;
  base::FileRead* read;  // a named file's, where the run opened it
};

// One entry per source whose lines have begun: the source's line 1 begins
// after lineStarts[firstLine].
struct SourceMapEntry {
  int firstLine;
  int lineOffset;  // added to the source's line numbers; always 0 here
  const Ident* name;
};

constexpr int kInitialTableCapacity = 2048;

// The chain.
InputSource* headSource = nullptr;
InputSource* tailSource = nullptr;
InputSource* currentSource = nullptr;
InputSource* lineSource = nullptr;  // the source whose lines are being recorded
int openDescriptor = -1;            // of the current source, if it reads one
bool readingStandardInput = false;  // openDescriptor is standard input's
base::FileRead* openRead = nullptr;  // openDescriptor is this file read's reader's
const char* blockCursor = nullptr;  // next unread byte of the current block
int blockRemaining = 0;
// Standard input is read once per run: after the chain has moved past it (or
// closed it) a later standard-input source reads nothing.
bool standardInputExhausted = false;

// Bytes read from files and standard input into the window so far, against
// the input limit (a block in memory has a length that fits already).
std::int64_t chainBytesRead = 0;
std::int64_t inputLimit = kLargestInputBytes;

const base::RunStateForgetter forgetting{[] {
  standardInputExhausted = false;
  inputLimit = kLargestInputBytes;
}};

// The line table: entry 0 is 0, entry k the offset of the LF ending line k.
int* lineStarts = nullptr;
int lastLine = 0;
int lineCapacity = 0;

SourceMapEntry* sourceMap = nullptr;
int lastEntry = -1;
int mapCapacity = 0;

const Ident* endOfUnitName = nullptr;

// Completes the message begun on `out` with ": <reason>" and ends the run
// (status 1).
[[noreturn]] void endRunWithReason(FILE* out, int error) {
  base::putString(out, ": ");
  base::putString(out, base::systemReason(error));
  base::putNewline(out);
  base::flushStream(out);
  base::exitProgram(1);
}

// A read that fails ends the run as an input that cannot be opened does
// (`base::cannotOpen`): the text read so far is not the whole input and must
// not be beautified as if it were.
[[noreturn]] void cannotRead(const Ident* name, int error) {
  FILE* out = base::messageStream();
  if (name != nullptr) {
    base::putString(out, "Cannot read file ");
    base::putBytes(out, name->text, name->length);
  } else {
    base::putString(out, "Cannot read standard input");
  }
  endRunWithReason(out, error);
}

void closeOpenDescriptor() {
  if (openDescriptor < 0) return;
  if (readingStandardInput) {
    standardInputExhausted = true;
  } else if (openRead != nullptr) {
    base::stopReading(openRead);
  } else {
    base::closeDescriptor(openDescriptor);
  }
  openDescriptor = -1;
  openRead = nullptr;
  readingStandardInput = false;
}

void openCurrentSource() {
  openDescriptor = -1;
  openRead = nullptr;
  readingStandardInput = false;
  blockCursor = nullptr;
  blockRemaining = 0;
  InputSource* s = currentSource;
  if (s == nullptr) return;
  if (s->text != nullptr) {
    blockCursor = s->text;
    blockRemaining = s->length;
  } else if (s->read != nullptr) {
    openDescriptor = base::startReading(s->read);
    if (openDescriptor < 0) base::cannotOpen(s->name->text, errno);
    openRead = s->read;
  } else if (s->name != nullptr) {
    openDescriptor = base::openDescriptorForReading(s->name->text);
    if (openDescriptor < 0) base::cannotOpen(s->name->text, errno);
  } else if (!standardInputExhausted) {
    openDescriptor = base::standardInputDescriptor();
    readingStandardInput = true;
  }
}

// Bytes placed at window position p onward, at most kWindowSize - p; fewer
// only at the end of the current source. A read that fails ends the run.
int readIntoWindow(int p) {
  int room = kWindowSize - p;
  if (openDescriptor >= 0) {
    int n = openRead != nullptr ? base::readFileRead(openRead, inputWindow.bytes + p, room)
                                : base::readUntilFull(openDescriptor, inputWindow.bytes + p, room);
    if (n < 0) cannotRead(currentSource->name, errno);
    chainBytesRead += n;
    return n;
  }
  if (blockCursor != nullptr) {
    int n = blockRemaining < room ? blockRemaining : room;
    std::memcpy(inputWindow.bytes + p, blockCursor, static_cast<std::size_t>(n));
    blockCursor += n;
    blockRemaining -= n;
    return n;
  }
  return 0;
}

// A full table of twice the entries, kept for the rest of the run.
template <typename T>
T* growTable(T* table, int* capacity, base::ArrayMemory memory) {
  return base::growArray(table, *capacity, capacity, kInitialTableCapacity, memory);
}

void addSourceMapEntry(int lineOffset, const Ident* name) {
  if (lastEntry + 1 == mapCapacity) sourceMap = growTable(sourceMap, &mapCapacity, base::ArrayMemory::kRecords);
  ++lastEntry;
  sourceMap[lastEntry] = SourceMapEntry{lastLine, lineOffset, name};
}

void setSourceStart(int n) { currentSource->start = currentOffset + n; }

// Sources whose first byte lies at or before the LF at `lfOffset` have their
// line 1 begin after that LF.
void followSources(int lfOffset) {
  while (lineSource != nullptr && lineSource->next != nullptr && lineSource->next->start >= 0 &&
         lineSource->next->start <= lfOffset) {
    lineSource = lineSource->next;
    addSourceMapEntry(0, lineSource->name);
  }
}

// Fills the window from position `from`; the first byte placed there follows
// the last byte read. Ends the data with the end-of-input byte when the last
// source is exhausted inside the window.
void fillInputWindow(int from) {
  inputWindow.dataEnd = -1;
  int p = from;
  for (;;) {
    p += readIntoWindow(p);
    if (p >= kWindowSize) return;
    if (currentSource == nullptr || currentSource->next == nullptr) {
      inputWindow.bytes[p] = kEndOfInputByte;
      inputWindow.dataEnd = p;
      return;
    }
    currentSource = currentSource->next;
    closeOpenDescriptor();
    openCurrentSource();
    setSourceStart(p - from);
    // The LF read last may be the one in front of this source's first byte;
    // it was recorded before the source's start was known.
    if (lastLine > 0) followSources(lineStarts[lastLine]);
  }
}

void appendInputSource(const Ident* name, const char* text, int length,
                       base::FileRead* read = nullptr) {
  auto* s = base::make<InputSource>(name, -1, text, length, nullptr, read);
  if (currentSource == nullptr) {
    headSource = s;
    currentSource = s;
    tailSource = s;
    lineSource = s;
    return;
  }
  tailSource->next = s;
  tailSource = s;
}

}  // namespace

void initScannerRuntime() {
  static bool done = false;
  if (done) return;
  done = true;
  auto* bytes = static_cast<unsigned char*>(base::allocAtomic(kWindowSize + 1));
  bytes[kWindowSize] = kEndOfInputByte;
  inputWindow = InputWindow{bytes, -1, -1, -1, -1};
  clearInputs();
  noErrorMessageFlag = 1;
  syntaxErrorFlag = 0;
  recoveryMode = 0;
  lineCapacity = kInitialTableCapacity;
  lineStarts = static_cast<int*>(base::allocAtomic(sizeof(int) * kInitialTableCapacity));
  lineStarts[0] = 0;
  mapCapacity = kInitialTableCapacity;
  sourceMap = static_cast<SourceMapEntry*>(base::allocRecord(sizeof(SourceMapEntry) * kInitialTableCapacity));
  endOfUnitName = base::internString(kEndOfUnitName);
}

void clearInputs() {
  headSource = nullptr;
  currentSource = nullptr;
  tailSource = nullptr;
  lineSource = nullptr;
  currentOffset = 0;
  lastLine = 0;
  lastEntry = -1;
  chainBytesRead = 0;
}

void addInputFile(const Ident* name, base::FileRead* read) {
  appendInputSource(name, nullptr, 0, read);
}

void addInputText(const char* text, int length, const Ident* name) {
  appendInputSource(name, text, length);
}

void addEndOfUnitText() { addInputText(kEndOfUnitText, kEndOfUnitTextLength, endOfUnitName); }

void startInput() {
  currentOffset = 0;
  lastLine = 0;
  if (headSource == nullptr) {
    openDescriptor = -1;
    readingStandardInput = false;
    blockCursor = nullptr;
    inputWindow.bytes[0] = kEndOfInputByte;
    inputWindow.dataEnd = 0;
    addSourceMapEntry(0, nullptr);
    return;
  }
  openCurrentSource();
  setSourceStart(0);
  fillInputWindow(0);
  addSourceMapEntry(0, headSource->name);
  currentOffset = 0;
}

void closeInput() {
  closeOpenDescriptor();
  blockCursor = nullptr;
  blockRemaining = 0;
}

void refillInputWindow() {
  InputWindow& w = inputWindow;
  if (w.tokenStart == -1) fatalError("token too long");
  int n = w.index - w.tokenStart;
  std::memmove(w.bytes, w.bytes + w.tokenStart + 1, static_cast<std::size_t>(n));
  w.index = n - 1;
  w.savedAccept -= w.tokenStart + 1;
  w.tokenStart = -1;
  fillInputWindow(n);
  if (chainBytesRead > inputLimit) {
    fatalError(base::concatStrings(base::appendInt("input larger than ", inputLimit), " bytes"));
  }
}

std::int64_t largestInputBytes() { return inputLimit; }
void setLargestInputBytes(std::int64_t bytes) { inputLimit = bytes; }

void recordLineStart() {
  while (lastLine > 0 && lineStarts[lastLine] >= currentOffset) --lastLine;
  if (lastLine + 1 == lineCapacity) lineStarts = growTable(lineStarts, &lineCapacity, base::ArrayMemory::kPointerFree);
  ++lastLine;
  lineStarts[lastLine] = currentOffset;
  followSources(currentOffset);
}

LineColumn positionToLineColumn(int offset) {
  if (offset == 0) return {0, 0};
  int k;
  if (lineStarts[lastLine] < offset) {
    k = lastLine;
  } else {
    int lo = 0;
    int hi = lastLine;
    while (lo < hi - 1) {
      int mid = (lo + hi) / 2;
      if (lineStarts[mid] < offset) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    k = lo;
  }
  return {k + 1, offset - lineStarts[k]};
}

SourceLine lineToSource(int line) {
  if (lastEntry < 0) return {line, nullptr};
  int e;
  if (sourceMap[lastEntry].firstLine < line) {
    e = lastEntry;
  } else {
    int lo = 0;
    int hi = lastEntry;
    while (lo < hi - 1) {
      int mid = (lo + hi) / 2;
      if (sourceMap[mid].firstLine < line) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    e = lo;
  }
  const SourceMapEntry& entry = sourceMap[e];
  return {line + entry.lineOffset - entry.firstLine, entry.name};
}

SourcePosition locateOffset(int offset) {
  LineColumn lc = positionToLineColumn(offset);
  SourceLine sl = lineToSource(lc.line);
  return {sl.line, lc.column, sl.name};
}

}  // namespace quirma::scanner
