// base: the small vocabulary every other module is written in.
//
// Collector memory, texts (`String`), singly linked lists, the identifier
// table, character classes, the standard streams with their writers,
// line-oriented file reading, program arguments, environment and clock.
// Later sections of this header add the file-system layer, paths (`File`)
// and the output destination (`Output`).
//
// Memory rules. Everything here lives in memory of the conservative
// collector, which only sees pointers that are stored in collector memory,
// in globals or on the stack. A collector pointer kept only inside ordinary
// heap memory (std::vector, std::string, `new`) is invisible to it and will
// be freed by the next collection. Records therefore hold no C++
// objects with destructors and are made with `make<T>`.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace quirma::base {

// ---------------------------------------------------------------------------
// Collector memory

// Starts the collector; the first thing `main` (and every test binary) does.
void startCollector();

// Whether the collector uses the signal to stop and restart threads; asked
// once it is started.
bool isCollectorSignal(int signal);

// A zeroed record that may hold collector pointers.
void* allocRecord(std::size_t bytes);
// Pointer-free memory (texts); its bytes are not cleared.
void* allocAtomic(std::size_t bytes);
// Gives memory back to the collector at once.
void releaseRecord(void* p);

// A new collector record of type T, constructed from the arguments.
template <typename T, typename... Args>
T* make(Args&&... args) {
  static_assert(std::is_trivially_destructible_v<T>,
                "collector records must not need destructors");
  return new (allocRecord(sizeof(T))) T{std::forward<Args>(args)...};
}

// Ends the program when memory runs out: "Out of memory; aborted." on the
// message stream, then `exitProgram(1)`, which discards an unfinished output.
[[noreturn]] void exitOutOfMemory();

// Memory for an array that grows: records the collector must see, or
// pointer-free records that a collection neither marks nor scans.
enum class ArrayMemory { kRecords, kPointerFree };

// The capacity an array of `capacity` entries of `entryBytes` each grows to:
// twice as many (`first` when there are none yet), at most INT_MAX entries
// (counts and indices are ints) and at most SIZE_MAX bytes. 0 when it cannot
// grow any further.
constexpr int grownCapacity(int capacity, int first, std::size_t entryBytes) {
  constexpr std::size_t kMostEntries = 0x7fffffff;
  std::size_t wanted = capacity == 0 ? static_cast<std::size_t>(first) : std::size_t{2} * static_cast<std::size_t>(capacity);
  if (wanted > kMostEntries) wanted = kMostEntries;
  if (wanted <= static_cast<std::size_t>(capacity) || wanted > SIZE_MAX / entryBytes) return 0;
  return static_cast<int>(wanted);
}

// Gives an array room for more: a new block of `grownCapacity` entries in
// memory of the given kind, the first `count` entries copied over and the old
// block given back at once. `*capacity` becomes the new size. An array that
// cannot grow any further ends the program as running out of memory does.
template <typename T>
T* growArray(T* items, int count, int* capacity, int first, ArrayMemory memory) {
  int bigger = grownCapacity(*capacity, first, sizeof(T));
  if (bigger == 0) exitOutOfMemory();
  std::size_t bytes = sizeof(T) * static_cast<std::size_t>(bigger);
  auto* grown = static_cast<T*>(memory == ArrayMemory::kRecords ? allocRecord(bytes) : allocAtomic(bytes));
  if (count > 0) std::memcpy(static_cast<void*>(grown), items, sizeof(T) * static_cast<std::size_t>(count));
  if (items != nullptr) releaseRecord(items);
  *capacity = bigger;
  return grown;
}

// The arrays that one file grows (the parser's stack and records, the replay
// steps and values, the layout queue) serve the next file as they are while
// they are small: most files fit, and need not grow them again. One grown
// beyond for a large file is given back when its file is done with it, so
// that the heap does not keep it. Arrays are kept up to kKeptArrayBytes; the
// production and step records, several per token of a file, up to
// kKeptRecordStreamBytes, so that a file of ordinary size does not give them
// back and grow them again.
constexpr std::size_t kKeptArrayBytes = std::size_t{256} << 10;
constexpr std::size_t kKeptRecordStreamBytes = std::size_t{512} << 10;

// The array storage of that policy: the entries and their number; the count
// of entries in use stays with the owner. Grows with `growArray`.
template <typename T, ArrayMemory kMemory, std::size_t kKeptBytes = kKeptArrayBytes>
struct GrowingArray {
  T* items = nullptr;
  int capacity = 0;

  // Room for more, the first `used` entries kept.
  // Out of line: growing is rare, and the callers sit on hot paths.
  [[gnu::noinline]] void grow(int used, int first) { items = growArray(items, used, &capacity, first, kMemory); }
  // Whether the array is beyond what is kept for the next file.
  bool isLarge() const { return sizeof(T) * static_cast<std::size_t>(capacity) > kKeptBytes; }
  // Gives a large array back (true); a small one stays as it is.
  bool releaseIfLarge() {
    if (!isLarge()) return false;
    releaseRecord(items);
    items = nullptr;
    capacity = 0;
    return true;
  }
};

// Automatic collection stays off for a whole run; memory is reclaimed only by
// `forceCollection`, which really collects although automatic collection is
// off.
void disableAutomaticCollection();
void forceCollection();
// Memory allocated since the last collection after which the next file
// boundary collects: the heap's size divided by kHeapShareBetweenCollections,
// but at least kCollectionThreshold and at most kLargeFileBytes. A collection
// costs in proportion to the heap (its mark bits and blocks are gone over),
// so a heap grown for a large file collects less often; the garbage between
// two collections fits in what that heap already holds.
constexpr std::size_t kCollectionThreshold = std::size_t{4} << 20;
constexpr std::size_t kHeapShareBetweenCollections = 4;
constexpr std::size_t kLargeFileBytes = std::size_t{16} << 20;
// The threshold of a heap of `heapBytes`, and of the collector's heap now.
constexpr std::size_t collectionThresholdOf(std::size_t heapBytes) {
  std::size_t share = heapBytes / kHeapShareBetweenCollections;
  return share < kCollectionThreshold ? kCollectionThreshold
         : share > kLargeFileBytes    ? kLargeFileBytes
                                      : share;
}
std::size_t collectionThreshold();
// Called between files: collects (as `forceCollection`) when at least
// `collectionThreshold()` bytes were allocated since the last collection, so
// that a run's heap stays within its live data, one file's garbage and the
// threshold, while the data that outlives files is marked once per few files
// rather than after every one. A file that allocates kLargeFileBytes or more
// is always collected right after it. True when it collected.
bool collectIfDue();
// Bytes allocated since the last collection.
std::size_t bytesSinceCollection();
// Bytes the collector currently holds in use (for tests and benchmarks).
std::size_t collectorHeapInUse();

// Runs `body` on a thread of its own whose stack holds `stackBytes` (reserved,
// not committed), registered with the collector, and waits for it. The
// program body runs there: deeply nested Java text recurses deeply. Returns
// false, without running `body`, when no such thread can be made.
bool runOnLargeStack(std::size_t stackBytes, void (*body)());
// The same, except that the calling thread leaves the collector's registry
// while it waits, so that a collection need not stop it (which takes signals
// and context switches, at every collection between files), and holds the
// interrupting signals meanwhile, so that they reach the body, whose waits
// they cut short. For a caller whose stack holds nothing the body needs,
// such as the program's main thread.
bool runAloneOnLargeStack(std::size_t stackBytes, void (*body)());

// ---------------------------------------------------------------------------
// Lists

// A singly linked cell {head, tail}; the empty list is null. Lists are built
// by prepending and reversed where order matters.
template <typename T>
struct Cell {
  T head;
  Cell* tail;
};

template <typename T>
Cell<T>* cons(T head, Cell<T>* tail) {
  return make<Cell<T>>(head, tail);
}

template <typename T>
Cell<T>* reverseList(Cell<T>* list) {
  Cell<T>* reversed = nullptr;
  while (list != nullptr) {
    Cell<T>* next = list->tail;
    list->tail = reversed;
    reversed = list;
    list = next;
  }
  return reversed;
}

template <typename T>
int listLength(const Cell<T>* list) {
  int n = 0;
  for (; list != nullptr; list = list->tail) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Texts

// A NUL-terminated byte string in pointer-free collector memory; null stands
// for a missing text. Texts are not changed once made, except by whoever
// fills a fresh one from `newString`.
using String = const char*;
using StringList = Cell<String>*;

// n + 1 bytes with the terminator at n (n below 0 counts as 0).
char* newString(int n);
void releaseString(String s);
// Bytes before the terminator; 0 for a missing text.
int stringLength(String s);
// Copies at most n bytes, stopping at src's terminator, then terminates dst.
void copyStringBounded(String src, char* dst, int n);
// A new text holding exactly the n bytes at `bytes` (NUL bytes included).
String copyBytes(const char* bytes, int n);

String concatCounted(String a, int la, String b, int lb);
String concatStrings(String a, String b);
String appendIntCounted(String a, int la, std::int64_t v);
String appendInt(String a, std::int64_t v);
String intToString(std::int64_t v);

// 0 when equal, 2 when a sorts before b, 3 when after, by unsigned bytes; a
// proper prefix sorts first.
int compareStrings(String a, String b);
inline bool sameString(String a, String b) { return compareStrings(a, b) == 0; }

// A copy of s[from..to] inclusive; the empty text when to < from.
String substring(String s, int from, int to);
String charToString(char c);
// n copies of c; the empty text for n <= 0.
String repeatChar(int n, char c);

// Decimal conversion in the manner of "%d": leading blanks, an optional sign,
// then digits. Yields false when no digit follows, and when the number does
// not fit an int (the caller then treats the text as no number at all).
bool parseInt(String s, int* value);

bool charInString(char c, String s);
bool isBlank(unsigned char c);  // 8, 9, 10, 12, 13 and 32
bool isLetter(unsigned char c);
bool isDecimalDigitChar(unsigned char c);
char lowerAsciiChar(char c);
char upperAsciiChar(char c);

// Text utilities of the command line, the search path and `File`.
bool isAllDigits(String s);   // true for the empty text
String lowerCaseCopy(String s);
StringList splitString(String s, char separator);  // empty pieces remain
String joinStrings(StringList list, String separator);
String trimBlanks(String s);
String replaceCharCopy(String s, char from, char to);
int findCharInSetForward(String s, String set, int from, int to);  // to + 1 if none
int findCharForward(String s, char c, int from, int to);           // to + 1 if none
int findCharBackward(String s, char c, int bound, int start);      // bound - 1 if none
bool occursAtIgnoreCase(String s, String t, int i);
bool endsWithIgnoreCase(String s, String t);
bool startsWith(String s, String prefix);

// ---------------------------------------------------------------------------
// Identifiers

// The unique record of an interned text: equal texts give the same record,
// so identifiers compare by identity. `property` is 0 when the record is
// made; the rule table keeps a keyword's rule number there.
struct Ident {
  Ident* next;  // next record of the same bucket
  int length;
  int property;
  String text;
};

constexpr int kIdentBuckets = 1024;

Ident* internString(String s);  // null for null
// The unique record of buffer[first..last] (length last - first + 1, maybe 0).
Ident* internRange(const char* buffer, int first, int last);
Ident* newIdent(int length, const char* buffer, int first);
// The bucket a text of `length` bytes lands in.
int identBucket(const char* bytes, int length);

// ---------------------------------------------------------------------------
// Streams

// The three standard streams, bound once at start-up; the message stream is
// standard error. Every stream is binary.
void bindStandardStreams();
FILE* standardInput();
FILE* standardOutput();
FILE* messageStream();

void putString(FILE* stream, String s);  // nothing for a missing text
void putBytes(FILE* stream, const char* bytes, int n);
void putChar(FILE* stream, char c);
void putNewline(FILE* stream);
void putInt(FILE* stream, std::int64_t v);
void flushStream(FILE* stream);

void writeStringToMessages(String s);
// The system's reason for a failure as every message gives it: the system's
// text for the errno value with its first letter in lower case ("no such
// file or directory", "input/output error"). The only way a reason is put
// into a message. The text is in a buffer of its own that the next call
// overwrites: nothing is allocated, so that a run that ran out of memory can
// still say why it ends.
String systemReason(int error);
// "Cannot open file <name>: <reason>" for an input that cannot be opened,
// then `exitProgram(1)`.
[[noreturn]] void cannotOpen(String name, int error);
void writeIntToMessages(std::int64_t v);
void writeIdentToMessages(const Ident* id);
void writeStringToStdout(String s);
void writeIntToStdout(std::int64_t v);
void writeIdentToStdout(const Ident* id);

// Flushes standard output, then the message stream, and ends the process;
// an output file left unfinished is discarded. Where a signal came to end
// the run (see Interrupts), the process dies of it instead, once that is
// said.
[[noreturn]] void exitProgram(int status);

FILE* openForReading(String path);  // null when it cannot be opened
void closeFile(FILE* file);
std::size_t readBlock(void* buffer, std::size_t size, std::size_t count, FILE* file);
// Java inputs are read by descriptor, a window at a time, with no stream
// buffer in between: an input of the run through its file read (see
// `startReading`), any other file by its name. -1 when it cannot be opened
// (errno: why).
int openDescriptorForReading(String path);
int standardInputDescriptor();
void closeDescriptor(int descriptor);
// Reads until `size` bytes are in or the input ends: a pipe or terminal that
// delivers fewer bytes at a time is read again, an interrupted read is
// retried, and a descriptor with nothing to read yet is waited for, in a
// wait that a signal that ends the run cuts short (`awaitReadable`). The
// bytes read; -1 after a read error, with errno telling which.
int readUntilFull(int descriptor, void* buffer, int size);
// The same for a regular file, whose bytes are there without a wait: none is
// asked for first.
int readFileUntilFull(int descriptor, void* buffer, int size);
// Everything up to the end of the input, and its length; null after a read
// error, with errno telling which. Files of lines are read whole so that one
// that cannot be read to its end is known before any of its lines acts.
String readToEnd(int descriptor, int* length);
// Reads one byte: true at the end of the file, else pushes it back.
bool atEndOfFile(FILE* file);
// Up to and including the next byte 10, at most kMaxLinePiece bytes; a longer
// line comes back in pieces. A NUL byte ends the text early.
constexpr int kMaxLinePiece = 10239;
String readLine(FILE* file);
// The line of a text in memory that begins at *offset, whole whatever its
// length, up to and including its line end: LF, CR LF or a lone CR, as in
// Java text (the text's end closes a last line without one); *offset moves
// past it, and below `length` means more is to come. A NUL byte ends the
// line's text early.
String nextLine(String text, int length, int* offset);

// ---------------------------------------------------------------------------
// Interrupts
//
// The signals a user sends to end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// and the others whose default action ends the process and that nothing
// else in it uses: interrupt.cpp lists them) are noted as they come, and
// end the run at its next safe point, as a failure ends it (`exitProgram`:
// the output being written goes, the texts complete replace their inputs,
// what stays under a hidden name is said), then "Interrupted by SIG<name>;
// aborted." and the process dies of the signal. A signal that comes while
// the run ends for another reason ends it the same way once its cleanup is
// done; signals that come once the run ends for one are held. The signals
// that stop the process (SIGTSTP from Ctrl-Z, SIGTTIN, SIGTTOU) keep the
// action they had; where a hold is open, one waits for the last hold's
// end, so that the process stops there, and goes on from there when
// continued.

// Catches the interrupting signals whose action is still the default: one
// ignored as the process started stays ignored, and one that has a handler
// already keeps it. Reads and writes under way are not cut short. Once,
// before the program's body starts.
void catchInterrupts();
// The first interrupting signal that came; 0 while none did.
extern volatile std::sig_atomic_t interruptingSignal;
// A safe point: where a signal came, and no hold is open, the run ends
// (`exitProgram(1)`, then the signal). One load while none came.
void endInterruptedRun();
inline void endRunIfInterrupted() {
  if (interruptingSignal != 0) [[unlikely]] endInterruptedRun();
}
// While one is open, no safe point ends the run, and the stop signals are
// blocked in the thread that opened it, so that a stop waits for the last
// hold's end: around a group of steps that would otherwise leave a name
// without its file, or a hidden name of the run's unsaid (the steps of one
// replacement, a new file's move into its place, a copy made for a backup).
class InterruptHold {
 public:
  InterruptHold();
  ~InterruptHold();
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;
};
// Holds the interrupting and the stop signals in the calling thread (the
// main thread, while the program's body runs on a thread of its own, so
// that they reach the body, cut its waits short and wait for its holds);
// the signals it held before, which `restoreHeldSignals` gives back.
sigset_t blockInterrupts();
void restoreHeldSignals(const sigset_t& held);
// Waits until the descriptor has bytes to read or is at its end; false
// when the wait itself fails. A signal ends the run from the wait, where
// no hold is open.
bool awaitReadable(int descriptor);
// For `exitProgram`: the run ends from here on, and no safe point ends it
// again; where it ends for a signal, further signals are held.
void beginEnding();
// For `exitProgram`, once its cleanup is done: where a signal came, says
// so, flushes the streams and dies of it (its default action, raised
// again; `_exit(128 + signal)` where that returns). Holds the signals from
// here on either way. Allocates nothing.
void dieIfInterrupted();

// ---------------------------------------------------------------------------
// Program arguments, environment, clock

void setProgramArguments(int argc, char** argv);
int programArgumentCount();
String programArgument(int i);  // null outside 0..argc-1
// The variable's value; the empty text when it is not set.
String getEnvironment(String name);
std::int64_t currentSeconds();

// ---------------------------------------------------------------------------
// Run state
//
// What the modules keep for the length of a run lives in globals, for the
// one run of the process: the files collected, read and written, known by
// their names and by the numbers of files and directories, what each device
// offers, the output's settings and its group of replacements, whether
// standard input was read. A test binary makes many runs in one process,
// whose files may get the numbers of an earlier test's, gone since (a
// directory made just after another was removed often gets its number): it
// forgets the run state before each test (`forgetRunState`, see
// tests/support/test_main.cpp), which the program never does. Each file
// that keeps such state hands over how to forget it, as its globals are
// made, with a static `RunStateForgetter` of its own.
using ForgetRunState = void (*)();
struct RunStateForgetter {
  explicit RunStateForgetter(ForgetRunState forget);
};
// Forgets the state of every file that handed over how, in the order they
// did: as at the start of a run, before any setting.
void forgetRunState();

}  // namespace quirma::base

// ---------------------------------------------------------------------------
// File system (POSIX)
//
// Thin wrappers of the platform's calls; the only contact with directories.
// Paths join with '/', and `PATH` entries are separated by ':'.

namespace quirma::base {

constexpr char pathSeparator = '/';
constexpr char pathListSeparator = ':';

// The status of a path (stat, which follows symbolic links). The device and
// inode identify a file or directory, so that a walk can tell when a link
// leads back to a directory it is inside of, and a run can tell two names of
// one file apart from two files.
struct FileStatus {
  unsigned mode;
  std::uint64_t device;
  std::uint64_t inode;
  std::uint64_t size;   // bytes of a regular file
  std::uint64_t links;  // names the file has (hard links)
  unsigned owner;
  unsigned group;
  // The last change of the file's bytes or attributes (ctime), which no one
  // but the system can set back.
  std::int64_t changeSeconds;
  std::int64_t changeNanoseconds;
  // The last change of its bytes (mtime), which a rename leaves as it was.
  std::int64_t modifySeconds;
  std::int64_t modifyNanoseconds;
};

// A file's identity: its device and inode (see "Identities" below).
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;
};
inline FileIdentity identityOf(const FileStatus& status) { return {status.device, status.inode}; }
inline bool sameIdentity(FileIdentity a, FileIdentity b) {
  return a.device == b.device && a.inode == b.inode;
}
// The one hash of identities, for the sets and maps that hold them.
inline std::size_t hashIdentity(FileIdentity id) {
  return static_cast<std::size_t>(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
}

FileStatus* statPath(String path);  // null when the path has no status (errno: why)
// The same into *status, allocating nothing; false when there is none.
bool statPathInto(String path, FileStatus* status);
// The kind, size and modification time of `now` are those of `before`: the
// file was not changed, as far as these rule it out.
bool sameKindSizeAndTime(const FileStatus& now, const FileStatus& before);
// The same without the time.
bool sameKindAndSize(const FileStatus& now, const FileStatus& before);
// The status's times carry no part of a second, as where the file system
// keeps whole seconds (ext4 with small inodes, FAT, some network file
// systems): there a change within one second leaves them as they were.
bool hasWholeSecondTimes(const FileStatus& status);

// Whether a file is one the run saw before. A save can copy a file's size
// and modification time (`tar -x`, `rsync -t`, `cp -p`, `touch -r`), and
// where the file seen was let go, its inode number may go to the file that
// replaces it: so neither rules a file in. A file is the one seen by its
// identity only where its number is its own (`numberIsItsOwn`): while the
// run holds the file open, which keeps its number from any other, or for a
// text the run wrote, whose modification time (the moment the run wrote it)
// no save copies; elsewhere, and where numbers may not tell files apart
// (`numbersTell` false: see `numbersMayNotTell`), only the bytes rule it in.
// Kind, size and modification time rule a file out everywhere, and so,
// before any step of the run's on the file, do its change time, which no
// one but the system can set, and its number of names.
//
// A file the run wrote, where numbers may not tell, is the one seen by its
// kind, size and bytes alone (`timeTells` false): a server may show its time
// in whole seconds, as it shows another's file of that size, or set the time
// itself once the writer closed the file (SMB), so that the time the run saw
// as it wrote rules nothing out.
//
// So a Samba share sets an input's time as the close of the process that
// wrote it reaches the server, which may come after the run read it (a file
// copied in just before the run). Where numbers may not tell and every byte
// read is kept (`timeMayMoveOn`), a modification time later than the one
// seen, over the kind and size seen, rules nothing out, nor does the change
// time that moved with it: the bytes tell, compared at this step or a later
// one, and before the run's first step on the file, so do its permissions,
// owner and group, and where its number is the one seen, its names.
//
// A view of the file seen: its status, whether its number is its own, its
// device's numbers, whether its modification time tells, or may have moved
// on, and its bytes where they are kept, every one of them (null: none to
// compare, as where they will be compared at a later step).
struct FileSeen {
  const FileStatus* status = nullptr;
  bool numberIsItsOwn = false;
  bool numbersTell = true;
  bool timeTells = true;
  bool timeMayMoveOn = false;
  const char* bytes = nullptr;
  std::uint64_t length = 0;
};
// What the run did to the file since it was seen, which tells what its
// status may show of a save.
enum class Moment {
  kCollected,  // seen by the walk, not read yet: only which file it is is asked
  kUntouched,  // read; nothing of the run's since: its change time and names tell
  kMoved,      // renamed, or exchanged with another name: its names tell
  kLinked,     // given another name: neither
};
// The verdict.
enum class Sameness {
  kSame,     // the file seen, with the bytes it had
  kMayBe,    // nothing rules it out, but nothing rules it in: its numbers differ
             // where they may not tell, or its bytes are to be compared, and are
             // not at hand
  kAnother,  // another file, or the file seen changed
  kGone,     // nothing is there
  kNotSeen,  // a look or read failed (*failure)
};
// Judges the file whose status `now` was looked at, at `path` (links
// followed), which is opened to compare its bytes where they rule it in,
// then looked at again while it is held open: a file that took the name
// after the open is another by its number, whatever its bytes. *failure is
// the errno value of a look that failed (kNotSeen). Allocates nothing.
Sameness judgeFile(const FileSeen& seen, Moment moment, const FileStatus& now, String path,
                   int* failure);
// The same for the file open at `descriptor`, whose bytes are read from its
// start by their position: its offset stays where it is.
Sameness judgeOpenFile(const FileSeen& seen, Moment moment, int descriptor, int* failure);
// What the run keeps of a file it put at a name, where the file's device may
// not tell it by its number (a number per name, which the kernel gives anew
// once it forgot the name): its kind and size and a digest of its bytes
// (128 bits, for telling the run's own text from another, not against a
// forger). Never its times: a server may show them in whole seconds, so that
// another file of that size shows them too, or set them itself once the
// writer closed the file (SMB), so that what the run saw as it wrote is not
// what it sees later. `known` false: nothing kept.
struct Digest {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};
inline bool sameDigest(Digest a, Digest b) { return a.low == b.low && a.high == b.high; }
Digest digestOf(const char* bytes, std::uint64_t length);
struct KeptContent {
  bool known = false;
  unsigned kind = 0;  // the S_IFMT bits of its mode
  std::uint64_t size = 0;
  Digest digest{};
};
// Where what a file holds is read: the file open at `descriptor`, from its
// start by position (its offset stays where it is), or where that is -1,
// the entry at `name` itself: a regular file's bytes, or the text of a
// symbolic link there, which is not followed.
struct ContentAt {
  int descriptor = -1;
  String name = nullptr;
};
// What it holds now, read whole: 0, or the errno value of a look or read
// that failed (EAGAIN: it was cut or grown as it was read, and holds no one
// text that was read). Allocates nothing.
int contentOf(ContentAt at, KeptContent* content);
// Whether it holds what was kept: of its kind and size, then read from its
// start, those bytes, and none beyond them, of the digest kept. 0 with
// *holds set (false where nothing is at the name), or the errno value of a
// look or read that failed. Allocates nothing.
int holdsKeptContent(const KeptContent& kept, ContentAt at, bool* holds);

// Reads the first `length` bytes of the file open at `descriptor` by their
// position (its offset stays where it is), a piece at a time, each handed to
// `take` with the context, until it returns false. 0 with *whole set where
// every one of them was read and taken (not where the file ends before
// them, as one cut since its status was looked at), or the errno value of a
// read that failed. Allocates nothing.
using TakePiece = bool (*)(void* context, const char* bytes, std::uint64_t count,
                           std::uint64_t at);
int readFirstBytes(int descriptor, std::uint64_t length, TakePiece take, void* context,
                   bool* whole);
// The status of an open file (fstat); null when it cannot be read.
FileStatus* statOpenDescriptor(int descriptor);
// The same into *status, allocating nothing; false when there is none.
bool statOpenDescriptorInto(int descriptor, FileStatus* status);
// The status of the entry at the path itself: a symbolic link there is not
// followed (lstat). Null when it cannot be looked at, with errno telling why
// (ENOENT when there is no such entry).
FileStatus* statEntry(String path);
// The same into *status, allocating nothing; false when there is none.
bool statEntryInto(String path, FileStatus* status);
// Whether a look that failed for the reason `error` found nothing at the
// name: no such entry, or its directory missing or no directory.
inline bool meansNothingThere(int error) { return error == ENOENT || error == ENOTDIR; }
// The same, and whether the path itself is a symbolic link; a path that is
// none is looked at once. Null with errno telling why, as above.
FileStatus* statPathNoticingLink(String path, bool* isLink);
bool isRegularFileStat(const FileStatus* status);  // false for null
bool isDirectoryStat(const FileStatus* status);    // false for null
// Opens a file for reading without waiting for a writer, should it be a FIFO
// or a device, and fills in its status as opened (fstat); the descriptor then
// reads as usual (blocking). -1 when it cannot be opened, errno telling why.
int openForReadingWithoutWaiting(String path, FileStatus* status);
// What the symbolic link at the path holds; null when it cannot be read.
String readSymbolicLink(String path);
// One directory; its parent must exist. True also when a directory of that
// name already exists; false with errno telling why otherwise.
bool makeDirectory(String path);
// A removal, rename or exchange that the file system refuses as busy
// (EBUSY: a share that another process holds the file open on, or that
// hears of the run's own close late) is tried again after a wait
// (`retriedWhileBusy` in filesystem.cpp: how long, and why). A wait widens
// every instant: before each new try the caller judges again what the step
// acts on, as it did before the first try (the input's name still holds the
// file read, a hidden name the file the run put there), by a `JudgeAgain`,
// which answers 0 where the step may be tried again, and otherwise why not:
// the errno value of a look or read that failed (which decides nothing:
// what it could not tell stays as it is), ENOENT where the name holds
// nothing any more, or `kChangedWhileWaiting` where it holds another file.
// The step then answers that reason instead of its last refusal, and the
// caller says it. A judgement never opens a file that the step names: on a
// share, the close of that open would be heard of late, and earn the next
// try its refusal (see `showsJudgedStatus`).
class JudgeAgain {
 public:
  constexpr JudgeAgain(int (*judge)(void*), void* context) : judge_(judge), context_(context) {}
  int operator()() const { return judge_(context_); }

 private:
  int (*judge_)(void*);
  void* context_;
};
// A JudgeAgain that calls `judge` (a callable taking nothing and answering
// int, as above), which must outlive it.
template <typename Judge>
JudgeAgain judgeAgain(Judge& judge) {
  return {[](void* context) { return static_cast<int>((*static_cast<Judge*>(context))()); },
          &judge};
}
// Why a step tried again after a wait was not made: a name it acts on holds
// another file than the one judged before the first try (see JudgeAgain).
// Not an errno value; `systemReason` words it.
constexpr int kChangedWhileWaiting = 0x10000;
// Why the tries of a step end where a name it acts on was judged again as
// `verdict` (see JudgeAgain): 0 where it holds what it held (kSame, or
// where `mayBe`, kMayBe too), ENOENT where nothing is there, `failure`
// where a look or read failed (kNotSeen), else kChangedWhileWaiting.
int whyTriesEnd(Sameness verdict, int failure, bool mayBe = false);
// What a step refused as busy does once a signal came to end the run, so
// that the run ends within about a second of it, whatever a share answers
// (see `retriedWhileBusy` in filesystem.cpp): a step that, not made, leaves
// every name with its file (an exchange, a move aside or onto a backup, an
// output's move into its place) is not tried again, and its input is given
// up; the removal of a hidden name of the run's is tried again only for a
// short while after the signal; a step that gives an input's name its text
// again (the new text's move into a name the run emptied, the move back of
// what came aside, the exchange back) is tried again as before.
enum class AfterInterrupt {
  kGivesUp,
  kWaitsAWhile,
  kWaits,
};
// What a judgement made again before a new try (see above) last found whole,
// its bytes compared where they tell: the status of the file the name
// showed then, and the verdict (`goesOn`: one the tries may go on with;
// anything else is not kept). Where the name, asked of its file system
// rather than a cache, still shows that status in every field
// (`showsJudgedStatus`), the verdict stands without another look at its
// bytes, which on a share that refuses a step while the file is open would
// make the step busy again: where the change time tells every change (it
// has a part of a second, and is not the modification time shown again),
// for every try; elsewhere only for the one try that follows a whole
// judgement made after a refusal (`standsOnce`), whose open may have earned
// that try's refusal, so that the judgement after it is whole again.
struct JudgedStatus {
  bool goesOn = false;
  FileStatus status{};
  Sameness verdict = Sameness::kSame;
  bool standsOnce = false;
};
// Keeps what a whole judgement of a name found: `seen`, the status of the
// file it showed (where the name is a symbolic link, the look of
// `showsJudgedStatus`, which does not follow it, never shows it again), and
// the verdict, where the tries go on with it (anything else forgets what was
// kept).
void noteJudged(JudgedStatus* judged, const FileStatus& seen, Sameness verdict);
bool showsJudgedStatus(String name, JudgedStatus* judged);
// A judgement of `name` made again before a new try: where the name still
// shows what was last judged in *judged (`showsJudgedStatus`), its verdict
// stands; else `whole` (Sameness whole(FileStatus* seen)) judges it whole,
// and what it saw is kept, standing once by its status alone.
template <typename Whole>
Sameness judgedAgain(String name, JudgedStatus* judged, Whole whole) {
  if (showsJudgedStatus(name, judged)) return judged->verdict;
  FileStatus seen{};
  Sameness verdict = whole(&seen);
  noteJudged(judged, seen, verdict);
  judged->standsOnce = judged->goesOn;
  return verdict;
}
// The status of the entry at `path` (a symbolic link not followed) as the
// file system's server has it now, not as a client's cache of attributes
// keeps it: FUSE, CIFS and NFS clients ask their server again. False where
// it cannot be looked at.
bool freshEntryStatusInto(String path, FileStatus* status);
// Whether the hidden name `name`, which holds no text of the run's but what
// came out of another name (looked at as `looked`), still shows it, asked of
// its server, before a new try of a step refused as busy that moves it back:
// its kind, size and modification time, and its number where numbers tell.
// Another process's file put there meanwhile stays. False where it cannot
// be looked at.
bool stillShowsEntry(String name, const FileStatus& looked);
// The file read (`read`, with its bytes where it keeps them) as a judgement
// made again sees it: as the last judgement before the first try saw it
// (`since`), after which nothing of the run's touched it, so that its status
// is judged as before any step of the run's (`Moment::kUntouched`, the
// moment to judge it at): a change time or count of names other than
// `since` shows a change.
inline FileSeen judgeFileReadSince(FileSeen read, const FileStatus& since) {
  read.status = &since;
  return read;
}
// Removes the entry at `path`; 0, or the errno value of the failure.
int removeFile(String path, JudgeAgain again);
struct OwnedAs;
// Whether the temporary name `name` still holds the file `file` the run put
// there (as `removeLeftBehind` judges it, by `owned` too), judged again
// before a new try of a step on it refused as busy: 0 where it does, else
// why the tries end (see JudgeAgain: ENOENT, kChangedWhileWaiting, or the
// errno value of a look or read that failed). *judged keeps what a whole
// judgement saw (see `JudgedStatus`).
int stillHoldsOwnFile(String name, FileIdentity file, const OwnedAs& owned,
                      JudgedStatus* judged);
// Renames `source` to `target`, replacing the entry there; 0, or the errno
// value of the failure.
int renameFileReason(String source, String target, JudgeAgain again);
// The same for the entry `file` (as looked at) at `source`, a name of the
// file read (`read`), where the two may be names of one file, which a rename
// leaves as they are. They may be only where the file has another name than
// the source, or that is not known (`otherNames`): then `target` is looked
// at before the rename, and only where it is `file` by its identity, or may
// be a name of the file read (`judgeFile`), or cannot be looked at, is the
// source looked at after it, and removed while it still is one of these
// (`removeLeftBehind`). Where it stays (its removal failed) or may stay (the
// look failed), *left names it. Allocates nothing.
struct LeftBehind;
// Before each new try of a rename refused as busy, `again` judges again, and
// so is the target, as before the first.
int renameOnto(String source, const FileStatus& file, const FileSeen& read, bool otherNames,
               String target, LeftBehind* left, JudgeAgain again);
// Exchanges the entries at two names in one step; both must exist. 0, or
// the errno value of the failure. `atA`: the entry at `a` as the caller
// looked at it (null where it could not), by which an exchange answered as
// interrupted is seen made. `after`: whether it is tried again once a
// signal came (an exchange back, which gives the input's name its text
// again, is). Allocates nothing.
int exchangeNames(String a, String b, const FileStatus* atA, JudgeAgain again,
                  AfterInterrupt after = AfterInterrupt::kGivesUp);
// Whether the failure of an exchange means that the file system (or the
// system) offers none, rather than that this one failed.
bool isExchangeUnsupported(int failure);
// The name with every symbolic link, "." and ".." resolved (realpath); null
// when it cannot be resolved.
String resolvedPath(String name);
// Whether the file system at `path` may show one file by other device and
// inode numbers than it showed before: a number per name, so that two
// spellings of one name, or two hard links of one file, show two (FUSE
// served without numbers of its own, such as exFAT's server or sshfs; CIFS
// and SMB with `noserverino`), or a new one once a lower file with other
// names is first written (overlayfs without its index). By its type: some
// of these serve numbers that hold all the same. False where it cannot be
// looked at.
bool numbersMayNotTell(String path);
// The same for the file system of an open file.
bool numbersMayNotTellOn(int descriptor);

// Copies the entry at `source`, a hidden name of the run's (what came out of
// the input's name, or moved aside), which no save reaches by its name, to
// `target` on another file system, where the backup's name is (by way of the
// extension), replacing the entry there in one step once it is whole: a
// regular file's bytes, then its owner and group where the process may set
// them (what either grants is dropped where it cannot be kept, as for
// `createNewFile`), its access ACL (`takeAccessAcl`), its permissions and its
// times, on the disk (fsync) before it takes the name, since it stands in for
// the original; a symbolic link is copied itself, not followed.
// What it gives is the file read only where the source still leads to it:
// `sourceEntry`, the entry the caller found at the source, and `read`, the
// file read, which the copy judges as it is opened, and the source's name
// once the copy is made (`judgeFile`); the target takes it only where that
// shows the file read (`holdsFileRead`). A copy made whole from a
// descriptor that still shows the file read holds it, though the source
// went since. Otherwise the older entry at `target` stays, and what was made
// goes again.
// 0 with *given, or the errno value of the failure of the copy or rename,
// with nothing left behind but what *left names (a copy under a temporary
// name that could not be removed).
// What the source showed once the copy was made is judged as the file read
// is anywhere (`Sameness`: kSame, kAnother, kGone where nothing is there,
// kNotSeen where the look failed).
struct SecondName {
  Sameness source = Sameness::kAnother;
  int lookFailure = 0;     // kNotSeen: the errno value of the look that failed
  FileIdentity file{};     // holdsFileRead: the file now at the target
  // holdsFileRead: what the source led to as it was last judged, from which
  // on nothing of the run's touched it (see `judgeFileReadSince`).
  FileStatus sourceSeen{};
};
// Whether the target holds the file read: the source showed it.
inline bool holdsFileRead(const SecondName& given) { return given.source == Sameness::kSame; }
int copyToName(String source, FileIdentity sourceEntry, const FileSeen& read, String target,
               SecondName* given, LeftBehind* left);
// Why a copy that is to take the target's name may not, as a judgement
// before a new try of that move found it (see JudgeAgain): 0 where the
// source holds the file read still, else the failed look's reason, ENOENT
// where it holds nothing, or kChangedWhileWaiting where another file.
int changeFound(const SecondName& given);

// Temporary files of the run: "<directory of target>/.quirma-<process
// id>-<random>.tmp", <random> 16 hexadecimal digits that no other name of
// the run repeats and no other process draws, one with the same process id
// (in another container) included. Formatted into `buffer` without
// allocating; false when the name would not fit (such a path is too long
// for the system anyway).
constexpr int kTemporaryNameBytes = 4096 + 64;
bool temporaryNameBeside(String target, char (&buffer)[kTemporaryNameBytes]);
// A temporary name that a failure left behind since it could not be removed
// either, which the caller says: the name, why it stays, and the errno value
// of the failure that keeps it; `failure` is 0 when nothing is left. Each
// call that may leave one is given a fresh one.
struct LeftBehind {
  enum class Why {
    kRemovalFailed,  // its removal was tried and failed
    kNotLookedAt,    // it could not be looked at, or what it holds could not be
                     // read where that tells it: no removal was tried
    kMayStay,        // a look after a rename failed: it may be gone
  };
  int failure = 0;
  Why why = Why::kRemovalFailed;
  char name[kTemporaryNameBytes];
};
// How a name the run left is known as its own beyond the identity of the
// file it put there: as the file `seen` (`judgeFile` at `moment`), which
// rules it in where numbers may not tell and the file was shown under
// another; by what the run put there (`kept`, where anything was kept: what
// it wrote to it, or what a copy of a symbolic link it made there held as
// the run looked at it): a temporary name
// the run drew is known to no one else, and where its device's numbers may
// not tell, the file that holds those bytes, of that kind and size, is what
// the run put there, whatever time it shows; and whether the name is the
// source of a rename that may have left it (`renamedFrom`), where a look
// that fails cannot tell whether it is still there. Where the caller has
// just judged the file at the name whole (`justJudged`), and found it the
// file `seen` at the identity the run put there, with nothing between that
// judgement and this look that a save reaches (a hidden name the run drew,
// which no save reaches by its name, and no wait), that verdict stands for
// a first look at the name that shows that identity, which reads nothing
// more; one that shows another identity (a number the kernel gave anew, or
// another file), and every look before a new try after a wait, judge it as
// `seen` again.
struct OwnedAs {
  const FileSeen* seen = nullptr;
  Moment moment = Moment::kMoved;
  bool renamedFrom = false;
  KeptContent kept{};
  bool justJudged = false;
};
// Removes what the run left at the temporary name `name`: the file `file`
// that the run put there (by its identity, or as `owned` says), or where
// that is null, nothing, since the file could not be looked at, for the
// reason `unknown`. Names it in *left where it stays: a look or removal that
// failed (after a rename, a look that may find it gone: `kMayStay`), or a
// read of what it holds that failed where that was to tell it (kept as it
// is: a read that fails decides nothing), not another file there, which is
// not the run's to name. Allocates nothing.
void removeLeftBehind(String name, const FileIdentity* file, int unknown, LeftBehind* left,
                      const OwnedAs& owned = {});
// Moves the entry at `source` to a temporary name beside it drawn now
// (`temporaryNameBeside`, into `fresh`), which nothing else holds: by a
// rename that refuses a name taken (RENAME_NOREPLACE), drawn anew where
// one is there; where the device does not offer that rename, or refuses it
// for another cause, by a plain rename, since no one else knows a name
// drawn just now. `device`: the directory's (0 where not known), which
// answers for the steps it offers. 0, or the errno value of the failure.
// Allocates nothing.
int moveToFreshName(String source, std::uint64_t device, char (&fresh)[kTemporaryNameBytes],
                    JudgeAgain again);
// Moves the run's file `file` at `source` to `target` where nothing is at
// `target` (EEXIST where something is), by the first way the device offers
// that takes it: a rename that refuses a name taken (RENAME_NOREPLACE); a
// hard link, which refuses one too, after which the source's name goes as
// the file the run put there (`removeLeftBehind`, as `owned` says, a
// verdict just made standing only where no wait came between; what stays is
// named in *left); a rename just after a look at `target`, which leaves an
// instant in which a file made at the target is replaced. A way refused for
// another cause than the name being taken (or busy) goes on to the next;
// where a later way then takes the name, the device is known not to offer
// the refused one (`noteNotOffered`), as it is where a way is refused as
// not supported. A way refused as the name being taken while a look finds
// nothing there goes on to the next too. It gives an input's name that the
// run emptied its file again, and so is tried again once a signal came as
// before (AfterInterrupt::kWaits). `device` as above. 0, or the errno value
// of the failure. Allocates nothing.
int moveToFreeName(String source, FileIdentity file, const OwnedAs& owned, String target,
                   std::uint64_t device, LeftBehind* left, JudgeAgain again);

// The access ACL (system.posix_acl_access) of a file as it was read:
// `length` bytes at `bytes`, none where `length` is 0 (the file has none, or
// its file system keeps none), or where it could not be read, `failure` the
// errno value of that read.
struct AccessAcl {
  const char* bytes = nullptr;
  int length = 0;
  int failure = 0;
};
// The most bytes an access ACL takes (the system's limit of an attribute).
constexpr std::size_t kMostAclBytes = 65536;
// Reads the access ACL of the file open at `descriptor` into the
// kMostAclBytes bytes at `into`. Allocates nothing.
AccessAcl readAccessAclOf(int descriptor, char* into);
// Where the access ACL that a new file takes comes from: the ACL as a file
// was read (`read`), where that is known (read, and without a failure);
// else the file open at `descriptor`, or where that is -1, the file at
// `path` (links followed), read as it is taken.
struct AclSource {
  const AccessAcl* read = nullptr;
  int descriptor = -1;
  String path = nullptr;
};
// The owning group of a new file that stands in for another: that file's
// group (`kept`), or another one (the process's, or that of a set-group-id
// directory), which is `id` where the new file could be looked at (`known`).
struct GroupTaken {
  bool kept = true;
  bool known = true;
  unsigned id = 0;
};
// Gives the new file open at `to` the access ACL of the file it stands in
// for, from `from`: that ACL, or none where that file has none (whatever the
// new file took from its directory's default ACL). Where the new file's
// group is not that file's (`group.kept` false), the members of that file's
// group fall among the new file's others: the ACL's owning group and others
// each get at most what it lets both do, and so do the other bits of *mode
// (its group bits are lowered so already, see takeOwner); the named users
// and groups keep their entries. Where the ACL names the new file's group
// (or where that is not known, any group), whose members had only that
// entry, the owning group gets no more than that entry gave. Where the new
// file's file system keeps no ACLs, *mode is lowered so that no one gets
// rights the ACL did not give: its group bits to what the ACL lets the
// owning group and each named user do, and where the group was not kept,
// each named group; its other bits to what each named user and group may do
// (a named user may be a member of either group, a named group's member may
// be one of the others). The caller sets the permissions afterwards, which
// sets the ACL's mask to the group bits and its others to the other bits. 0,
// or the errno value of the failure, with *unread set where it was that of
// reading the ACL from `from`. Allocates nothing.
int takeAccessAcl(int to, AclSource from, GroupTaken group, unsigned* mode, bool* unread);
// The permissions `mode` of a file whose access ACL as read is `acl`,
// lowered to what that ACL lets those who are not its owner do, for a new
// file made from that one, which takes none of its ACL and whose group bits
// are for that file's group (see NewFileMode): the group bits to what the
// ACL lets its owning group and each named user do (where it has one, the
// group bits are the ACL's mask, which may hold what only a named user or
// group may do; a named user may be a member of the group, while a member of
// a named group and of the owning group had what the owning group has); the
// other bits to what each named user and group may do. Where the ACL was not
// read, or could not be, what it denies is not known: the group and other
// bits go. Allocates nothing.
unsigned withoutNamedRights(const AccessAcl* acl, unsigned mode);
// Whether one flush of a file system may stand for a flush of each new file
// on it: where the flush reports the write-back failures of the files it
// flushes (Linux 5.8 and later; `release` as uname gives it) and flushes
// them itself, on a local disk file system (ext2/3/4, XFS, Btrfs, F2FS) or
// in memory (tmpfs), by the magic number that statfs gives. Not on a network
// or FUSE file system (whose server may get no flush at all), overlayfs or
// any other, nor on an older kernel.
bool flushesOncePerGroup(String release, std::int64_t fileSystemType);
// The same for the file system of an open file, on the running kernel;
// false when it cannot be looked at.
bool flushesOncePerGroupOn(int descriptor);
// What the file system of a device offers, asked once per device and kept
// for the run: of an open file on it (`descriptor`), or where that is -1, of
// a name on it (`path`). Inputs, outputs and names come a directory at a
// time, often from one device, sometimes from several in one run. Device 0
// stands for one not known, which is asked each time.
enum class Offer {
  kTellingNumbers,    // numbers that tell files apart (not `numbersMayNotTell`)
  kOneFlushPerGroup,  // one flush that serves its new files (`flushesOncePerGroup`)
  // Steps learned rather than asked: offered until a try shows they are not
  // (`noteNotOffered`), so that a device that refuses one is not asked for
  // it once per file (a FUSE server answers each such try).
  kExchange,          // two names exchanged in one step (RENAME_EXCHANGE)
  kRenameNoReplace,   // a rename that refuses a name taken (RENAME_NOREPLACE)
  kHardLinks,         // hard links
};
bool deviceOffers(std::uint64_t device, Offer offer, int descriptor = -1,
                  String path = nullptr);
// The device showed that it does not offer `offer`, a step learned.
void noteNotOffered(std::uint64_t device, Offer offer);
// How many files the process may have open at once (INT_MAX: no limit).
int openFilesLimit();

// New files. A file being made to take the place of the entry at a name is
// written under no name where the file system offers that (O_TMPFILE), so
// that a run killed while it is written or waits to move it leaves nothing
// behind, and gets a name only as it is moved into place; elsewhere it is
// written under a temporary name beside the target. Its identity is taken
// as it is made, so that a failure later, a failed look at it included,
// still removes it by its temporary name. base/newfile.cpp describes its
// states (made, written, flushed, closed and named, moved into place, or
// dropped on the way), the steps between them, and what each failure
// leaves.
struct NewFile {
  FILE* stream = nullptr;  // the text goes here; null once closed
  String name = nullptr;   // the temporary name of a named file; null for an unnamed one
  unsigned setIdMode = 0;  // the permissions to give once written, when they hold set-id bits
  bool hasIdentity = false;  // false where it could not be looked at as it was made
  FileIdentity identity{};
  // Its times as it was made carry no part of a second (`hasWholeSecondTimes`),
  // or it could not be looked at: a save into it within one second may leave
  // its status as it was.
  bool wholeSecondTimes = false;
  // Its device's numbers tell files apart; where they may not, what was
  // written to it is known by its content (`written`, set by the writer once
  // the whole text is handed over), which tells its hidden name's file.
  bool numbersTell = true;
  KeptContent written{};
};
// The permissions of a new file that replaces none, from its input: the
// read and write bits `mode`, whose group bits are for the group `group`.
struct NewFileMode {
  unsigned mode = 0600;
  unsigned group = 0;
};
// The step at which a new file could not be made, or closed and named.
enum class NewFileStep {
  kMaking,        // making it
  kReadingAcl,    // reading the access ACL that it was to take
  kGivingRights,  // giving it the owner, group, ACL or permissions: a failure of
                  // fchmod or of the ACL, or of fchown for another reason than a
                  // refusal (which only drops bits)
  kClosing,       // a write error that the system reported only at the close
  kNaming,        // the temporary name, or the move to the target
};
// Makes the new file in the directory of `target`. When `replaced` is the
// status of a regular file, the new file is made readable by its owner
// alone, then takes the replaced file's owner and group where the process
// may give them, each by itself, then its access ACL (`takeAccessAcl`:
// `replacedAcl` where that is known, else read at `target`) and its
// permissions. Where the owner cannot be kept the
// set-user-id bit is dropped; where the group cannot, the set-group-id bit,
// and its group and others each keep only what the replaced file let both
// its group and others do. Set-id bits are given only once the text is
// written (`giveSetIdBits`). A file that replaces none is made with the read
// and write bits of `newMode`, less the umask; where its group (the
// process's, or that of a set-group-id directory) is not `newMode.group`, its
// group and its others each may do no more than `newMode` lets both the
// group and others do, so that the members of a group that `newMode` denies
// get nothing as others; where its group is `newMode.group` but it took an
// access ACL from its directory's default ACL, whose named users and groups
// get their rights within its group bits (the mask), those give no more
// than its other bits; where it cannot be looked at as it is made and
// those bits would be lowered, only its owner keeps any, since what a
// directory's default ACL took from it is not known. 0, or the
// errno value of the failure, with nothing left behind but what *left names,
// and *step the step that failed (kMaking, kReadingAcl or kGivingRights).
int createNewFile(String target, const FileStatus* replaced, const AccessAcl* replacedAcl,
                  NewFileMode newMode, NewFile* file, NewFileStep* step, LeftBehind* left);
// Gives the written new file the set-id bits it keeps of the file it
// replaces, which a write by a process without the right to set them would
// have cleared. 0, or the errno value of the failure.
int giveSetIdBits(const NewFile& file);
// Puts the new file's bytes on the disk, the file alone (fsync). 0, or the
// errno value of the failure.
int flushNewFile(const NewFile& file);
// Puts everything written on the new file's file system on the disk
// (syncfs), which costs one wait for the device for many files; where that
// also reports their failures, see `flushesOncePerGroup`. 0, or the errno
// value of the failure.
int flushFileSystemOf(const NewFile& file);
// Closes the new file and gives it a name beside `target`: an unnamed file
// gets a temporary name now (another where one is taken), a named one keeps
// its own. 0 with the name in `name` and the file's status as it was closed
// in *closed, or the errno value of the failure with nothing left behind but
// what *left names, and `*step` the step that failed. Allocates nothing.
int closeNewFile(NewFile* file, String target, char (&name)[kTemporaryNameBytes],
                 FileStatus* closed, NewFileStep* step, LeftBehind* left);
// Closes the new file and moves it to `target` in one step, replacing the
// entry there (`closeNewFile`, then a rename). 0 with *moved the file as it
// was closed, or the errno value of the failure, with nothing left behind
// but what *left names; `*step` as above.
int moveNewFileInto(NewFile* file, String target, NewFileStep* step, LeftBehind* left,
                    FileIdentity* moved);
// Closes and removes the new file without putting it anywhere; where its
// temporary name stays (its look or removal failed), *left names it.
void discardNewFile(NewFile* file, LeftBehind* left);

// Directory listing. The entries, "." and ".." included, come in ascending
// byte order of their names, so that a walk is the same on every file system.
struct DirectoryListing;
struct DirectoryEntry;
// Null, with errno telling why, when the directory cannot be opened or its
// listing fails part way: a listing is whole or none.
DirectoryListing* openDirectory(String path);
DirectoryEntry* readDirectory(DirectoryListing* listing);  // null at the end
String entryName(const DirectoryEntry* entry);              // a new text
void closeDirectory(DirectoryListing* listing);
// Whether the listing holds an entry spelled exactly as the `length` bytes at
// `name`, whatever its file system folds.
bool listsName(const DirectoryListing* listing, const char* name, int length);

// ---------------------------------------------------------------------------
// File: path records, canonical paths and directory walks

// A name as passed in and what it designates. `parent` is the record of the
// canonical form without its last component ("/" for a top-level absolute
// path); null when the canonical form holds no '/'.
struct PathInfo {
  String name;
  String canonical;
  String baseName;
  PathInfo* parent;
  bool absolute;
  FileStatus* status;  // of the name as passed in; null when there is none
};

void initFile();
PathInfo* makePath(String name);
// Resolves "." and ".." pieces and drops empty pieces and one trailing '/':
// a/b/../c gives a/c, ../a stays, "." gives the empty text; ".." never climbs
// above the root of an absolute path.
String canonicalPath(String name);
// Fills baseName, parent and absolute from the canonical form.
void splitPath(PathInfo* path);
// The part of a path before its last '/' ("/" for a name right under the
// root); null when there is none. Of a canonical form, its parent.
String directoryPart(String path);
// The directory without one trailing '/', then '/', then the name.
String joinPath(String directory, String name);
// The canonical form of a name with a leading '/' and leading ".." pieces
// removed: a path that, joined under a directory, stays inside it.
String pathInside(String name);
bool isRegularFile(const PathInfo* path);
bool isDirectory(const PathInfo* path);
// The directory of a canonical name exists or was created, missing ancestors
// first; each ancestor is looked at only until one exists. Null and the empty
// name (the current directory) count as existing. False when one could not be
// made: *notMade (when asked for) names it, and errno tells why.
bool ensureDirectoryNamed(String canonical, String* notMade = nullptr);

using NameFilter = bool (*)(String name);
// Prepends every file under `name` that the filter accepts to *list: a
// regular file itself, or the files of a directory tree in walk order ("."
// and ".." skipped; a symbolic link back to a directory being walked is not
// followed again). What cannot be taken or entered prints "Cannot process
// '<name>': <reason>." on the message stream and the walk goes on: a name
// that is neither a regular file nor a directory ("not a regular file or
// directory"; in a tree, only one that the filter takes), and a name whose
// status cannot be read or a directory that cannot be listed, with the
// system's reason ("no such file or directory", "permission denied"). In a
// tree, a symbolic link that leads nowhere is skipped without a word unless
// the filter takes its name; so is an entry that is gone by the time it is
// looked at (another run's temporary name, a file deleted meanwhile) unless
// the filter takes its name and it is no temporary name of this program.
void collectFiles(String name, NameFilter filter, StringList* list);
// "Cannot process '<name>': <reason>." on the message stream: a name that is
// not processed, for the reason given.
void reportCannotProcess(String name, String reason);
// How many "Cannot process" lines this run has printed.
int namesNotProcessed();
// The names of those lines that the filter takes, but for directories that
// cannot be listed: inputs of the run that were not collected.
StringList inputsNotCollected();
// True when the file was collected through a symbolic link of that name.
bool collectedThroughLink(String name);
// What the walk saw of a collected file: its status (links followed) and the
// status of the directory that listed it; `listed` is false for a file named
// directly, which no directory listing showed. Kept for the whole run, so
// that the output checks know every input's identity, and the per-file loop
// its size, without looking again.
struct CollectedFile {
  FileStatus file;
  FileStatus directory;
  bool listed;
  bool throughLink;  // collected through a symbolic link of its name
  bool oversized;    // larger than the size limit when collected
};
// Null for a name that was not collected.
const CollectedFile* collectedFile(String name);
// Files that the walks accept while larger than `bytes` are noted as they are
// met, so that the per-file loop can refuse them without looking at them
// again; set before collecting (no limit until then).
void setCollectedSizeLimit(std::uint64_t bytes);
// True when the file was collected larger than that limit.
bool isCollectedOverSize(String name);

// ---------------------------------------------------------------------------
// Identities: which file an input is, and what the run wrote where
//
// Spellings cannot tell whether two names meet: symbolic links, "..", bind
// mounts and other aliases give one directory many spellings. A file is
// known by its identity (device and inode), and a name the run writes by its
// entry name: the identity of its directory (links in the directory part
// followed) and its last component as spelled, not followed, since writing
// replaces the entry at the name, a symbolic link there included, and never
// the file such a link leads to.

struct EntryName {
  FileIdentity directory;
  String last;  // the last component as spelled
};
inline bool sameEntry(const EntryName& a, const EntryName& b) {
  return sameIdentity(a.directory, b.directory) && sameString(a.last, b.last);
}
// 0 with the entry name filled in; ENOENT when the path's directory does not
// exist (yet), or is no directory: there is nothing at such a name; or the
// errno value of a look at the directory that failed otherwise, which tells
// nothing about the name. Each directory is looked up once per run by its
// spelling; one found missing is looked up again once the output has created
// directories (`forgetMissingDirectories`). `last` is a part of the path.
int entryNameOf(String path, EntryName* entry);
void forgetMissingDirectories();
// The identity by which the run knows the directory `name`, whose status
// showed `seen`: that one, where its device's numbers tell; elsewhere the
// one the run first knew it by, by that number or by its name resolved, as
// such a device may show one directory under a new number once the kernel
// forgot it ("E" and "./E" then show two).
FileIdentity knownDirectoryIdentity(String name, FileIdentity seen);

// The status of the input's file as the run first met it: as collected, else
// as looked up at the first call for its entry name. Every spelling of one
// input, and every later pass over it after `-overwrite` replaced its file,
// gives the same identity. Null when the input has no status.
const FileStatus* inputStatus(String inputName);

// Opens a collected input for reading (`openForReadingWithoutWaiting`): the
// file read, which holds the descriptor (see FileRead), when it is still the
// regular file that was collected (`judgeFile`, as collected: where numbers
// may not tell, one shown by other numbers with the kind, size and
// modification time collected goes on; not once the run put a file of its
// own at the name, which the file collected left then), or a text this run
// wrote (a second pass under -overwrite). Where numbers may not tell, such a text, which
// the kernel may show under a new number once it forgot its name, is told by
// what the run kept of it (`KeptContent`): the one put at this name is the
// run's as by its number; one put at another spelling of it is read as
// quietly as where the kernel still shows that spelling's own number, and
// the output checks then say what it is. Otherwise null, with *refusal
// telling why it is not read ("not a regular file",
// `kChangedSinceCollected`), or with *refusal null and errno telling why it
// could not be opened.
struct FileRead;
extern const char kChangedSinceCollected[];
FileRead* openCollectedInput(String name, String* refusal);

// The inputs of the run, as far as outputs are checked against them: each
// input's entry, its file, and every name along its chain of symbolic links
// (each link's entry and its own identity), with the directories that hold
// those entries. Where a name along a chain cannot be looked at, or an
// input's file has other names (hard links), which may stand anywhere, the
// inputs are not known by their entries alone (`inputsHaveOtherNames`). An
// input that cannot be looked at is known by its entry only.
void noteInput(String inputName);
bool isInputEntry(const EntryName& entry);
bool isInputFile(FileIdentity file);
bool isInputDirectory(FileIdentity directory);
bool inputsHaveOtherNames();

// What the run wrote: one record per file it put at a name (an output, a new
// text at its input's name, a backup), with the input it was for and the name
// it stands at, from the call of `recordOutputs` on; backups are always
// recorded. A record is made as soon as the text is complete, which gives its
// name to the run (`noteWriting`), and completed once its file is in place,
// which for a text that waits to replace an input is when its group is
// completed (`notePlaced`): by the file the caller put there, never by a look
// at the name, which may fail. It is found by its name's entry (`writtenAt`)
// and by its file (`wroteFile`) while the file is at that name: once the run
// put another file there, a file of its number is another, which took the
// number once it was free. Where the file's device may not tell it by its
// number, it is told by what was kept of it (`KeptContent`). A name whose
// entry cannot be told (its directory cannot be looked at) is one the run
// could not identify: only a look at a later name tells whether the two
// meet (`findUnidentified`).
void recordOutputs();
bool recordsOutputs();
using WrittenId = int;
constexpr WrittenId kNoRecord = -1;
// A name the run is about to give its text for the input; its record.
WrittenId noteWriting(String path, String inputName);
// The run's text is at the record's name: the file `file`, of which `kept`
// was kept (where it is `known`), with the status it was closed with where
// that is given (`placed`); for a new text at its input's name, `backup` is
// the record of the backup that holds what the input's name held before the
// run (kNoRecord: none).
void notePlaced(WrittenId record, FileIdentity file, WrittenId backup = kNoRecord,
                const KeptContent& kept = {}, const FileStatus* placed = nullptr);
// Both at once, for an output moved into place.
void noteWritten(String path, String inputName, FileIdentity file);
// What a record tells: the input it was for (its entry, and its name as
// passed; copies, the caller's to keep), whether its file is the run's own
// (false: another's file left there), and for a new text, the record of the
// backup that holds what its input's name held before the run.
struct WrittenName {
  EntryName forInput;
  String inputName;
  WrittenId record;
  WrittenId backup;
};
// True when the run wrote the entry.
bool writtenAt(const EntryName& entry, WrittenName* written);
// True when the file is one the run wrote (at any name).
bool wroteFile(FileIdentity file, WrittenName* written);
// The same for the file open at `descriptor`, whose status as opened is
// `opened`: where its device's numbers tell (`numbersTell`), a file of the
// number of a text the run placed with its status (`notePlaced`) is that
// text only where its kind, size and modification time are those the text
// was closed with, and where those are whole seconds and its bytes were
// kept, it holds them: another file may have taken the number once the text
// was removed. A read of those bytes that fails rules nothing in, and is
// kept in *unread (its errno value; 0 where none failed), since it rules
// nothing out either.
bool wroteFileOpened(int descriptor, const FileStatus& opened, bool numbersTell,
                     WrittenName* written, int* unread);
// True when the run wrote a name in the directory.
bool wroteInto(FileIdentity directory);
// True while a name the run wrote could not be identified: any later name
// may be it, which only a look at that name tells.
bool someNameUnidentified();
// Whether the entry `entry` is a name the run could not identify: each such
// name whose directory can now be looked at is identified by its entry.
// True with *written its record where it is one.
bool findUnidentified(const EntryName& entry, WrittenName* written);

// Names in other spellings. Where the device of a name may not tell files
// by their numbers (`numbersMayNotTell`: a number per name, as on exFAT
// through FUSE or sshfs, where two spellings of one name, or of one
// directory, show two), a name that no entry or file matched may still be
// one the run wrote, or an input's, in another spelling: each such name,
// its directory resolved, is compared part by part with those the run kept
// on that device that it may be (`mayBeOneName`), and two parts that differ
// are one unless their directory lists both. Only a name that holds a file
// counts: a name the run gave a file, or left another's file at, and an
// input's. Looks that fail leave the two as may-be-one (`SpellingMatch`).
// On other devices nothing is kept by spelling, and nothing is met.

// A last part of a name as a file system that ignores case compares it (a
// new text): decoded as UTF-8, each code point of the Basic Multilingual
// Plane mapped by Unicode's simple uppercase mapping, which exFAT's up-case
// table and NTFS's $UpCase hold, then ASCII letters put in lower case; code
// points beyond the BMP stay. A name that is no UTF-8, which such file
// systems cannot hold, has its ASCII letters folded alone.
String foldedName(String name);
// Whether two last parts may be one name: they fold alike (`foldedName`), or
// one, in the form of a short (8.3) name (a stem, '~' and digits, 8
// characters at most, then up to 3 after the only '.'), may be the one
// Windows makes for the other: its extension is the first characters of the
// other's, up to 3, and its stem the first of the other's base, spaces and
// dots left out, or, where the stem ends in 4 hexadecimal digits (a hash),
// the one or two characters before them are; '_' stands for any character.
bool mayBeOneName(String a, String b);

// What a search by spelling meets: a name the run wrote (its latest record),
// an input's name, or a new text that the run put at an input's own name,
// spelled otherwise than the name searched for.
enum class SpellingMeets { kWritten, kInput, kNewTextOfInput };
// A name that may be another in another spelling: that name as the run was
// given it; where a look or listing that would tell the two apart failed,
// its errno value (0: they are one); and the record met, where it is one of
// the run's.
struct SpellingMatch {
  String other = nullptr;
  int unknown = 0;
  WrittenName written{};
};
// Whether a name of the kind `meets` may be `path` (in the directory of
// `entry`) in another spelling; *match tells the latest such name.
bool meetsBySpelling(String path, const EntryName& entry, SpellingMeets meets,
                     SpellingMatch* match);

// ---------------------------------------------------------------------------
// The file read
//
// What the run saw of an input it opened for reading (`openCollectedInput`),
// as one value that the pass over the input hands on from the open to its
// reader (`startReading`), its clash check, its output (`openOutput`) and,
// where the output replaces the input, the replacement: what an output made
// from it takes (its status and access ACL as it was opened, never what its
// name shows later), what the replacement compares with the input's name
// then (`seenAsRead`, `judgeFile`), the run's record of it where the run
// wrote it, and what the pass over it keeps (`passOver`).
//
// It holds the descriptor it was opened by, of which its reader gets one of
// its own. Where its device's numbers tell files apart, that descriptor
// stays open until the file's replacement is complete, so that no other
// file can take its inode number meanwhile, and its number then tells it
// from any other (`FileSeen::numberIsItsOwn`). Where they may not tell, it
// is let go once the output is made (exFAT's FUSE server dies of a rename
// over a file held open under another spelling of its name), and its bytes
// are kept instead, as they are where its times are whole seconds.
struct FileRead {
  String name = nullptr;  // as it was opened
  int descriptor = -1;    // open until it is let go (`releaseFileRead`)
  int readerDescriptor = -1;  // its reader's, from `startReading` to `stopReading`
  bool waiting = false;   // handed on to the replacement of its input, which lets it go
  bool numbersTell = true;   // its device's numbers tell files apart
  int statusFailure = 0;  // 0: `status` is as it was opened; else the errno value of that look
  FileStatus status{};
  WrittenId record = kNoRecord;      // where the run wrote the file: its record (`wroteFile`)
  int recordUnread = 0;  // the errno value of a read that was to tell that, and failed
  WrittenId standingBackup = kNoRecord;  // the backup of its original that its pass keeps
  // Its access ACL, read through its descriptor when an output first asks
  // for it (`accessAclOf`).
  bool aclRead = false;
  AccessAcl acl{};
  char* aclBytes = nullptr;  // pointer-free collector memory, kMostAclBytes
  // The bytes its reader read, up to the size the file had when it was
  // opened, where they are kept: pointer-free collector memory, which the
  // group of replacements holds on to as long as it needs them.
  bool keepsBytes = false;
  char* bytes = nullptr;
  std::uint64_t length = 0;
  std::uint64_t room = 0;
  bool bytesToEnd = false;  // the reader met the file's end, and no more than the file held
};
// The input being beautified (its name, "<stdin>" for standard input) and
// its file read (null for standard input), set by the pass over it; the
// printer opens the output for it.
void setCurrentInput(Ident* name, FileRead* read);
Ident* currentInputName();
FileRead* currentFileRead();
// Its reader: a descriptor of its own on the file opened (-1 where none can
// be had, errno telling why), through which `readFileRead` reads as
// `readFileUntilFull` does, keeping the bytes where the file read keeps them,
// until `stopReading` closes it.
int startReading(FileRead* read);
int readFileRead(FileRead* read, void* buffer, int size);
void stopReading(FileRead* read);
// The file read as `judgeFile` sees it: its number its own while its
// descriptor is open, with its bytes where every one of them was kept, as
// many as its status showed when it was opened (`withBytes`; without them, a
// verdict that needs them is kMayBe), and where they are kept and its
// device's numbers may not tell, its time one a server may have moved on.
FileSeen seenAsRead(const FileRead& read, bool withBytes = true);
// Its access ACL as it was read (`failure` set where it could not be), read
// at the first call; null where `read` is null or its status is not known.
const AccessAcl* accessAclOf(FileRead* read);
// Lets its descriptor go (closed). Allocates nothing.
void releaseFileRead(FileRead* read);
// The end of a pass over it: let go, unless it was handed on to the
// replacement of its input.
void endPassOver(FileRead* read);

// What a pass over an input does with the name its output replaces: the
// backup's name under -overwrite with backups, else the output's own (see
// `nameReplacedFor`), where the run wrote that name already (`written`, by its
// entry or by the file a look found there). Asked of the file read (`read`,
// null where it is not known): a name that holds what the run wrote for
// another input, or another's file, is refused; a backup that holds the
// original of the file read (the new text of an earlier pass over this
// input) is kept, rather than made again over it, also where a look at the
// name cannot tell whether it holds it (`standingBackup`, its record); otherwise
// the name is written anew. The caller records a kept backup on the file
// read, for the pass to take.
enum class Pass { kWrite, kKeepBackup, kRefuse };
struct PassAnswer {
  Pass pass = Pass::kWrite;
  WrittenId standingBackup = kNoRecord;
};
PassAnswer passOver(const FileRead* read, String name, const EntryName& own,
                    const WrittenName& written);
bool recordOf(WrittenId record, WrittenName* written);

// ---------------------------------------------------------------------------
// Output: where the beautified text of an input goes
//
// Standard output, or a file next to the input (name plus extension), in place
// of the input (`-overwrite`, with or without a backup), or under an output
// directory. A file is written to a temporary file in its directory and moved
// into place only when every byte has been written and the file closed, so a
// failed write never leaves a truncated file or loses an input. Every write is
// checked; a failure ends the run ("Failed to write file '<path>': <reason>;
// aborted." or "Failed to write to standard output: <reason>; aborted.",
// status 1). The temporary file goes then; where it cannot be removed (its
// look or removal fails too), its name is said ("Failed to remove '<name>',
// which holds the new text of '<path>': <reason>; aborted.").

void initOutput();
void setOutputToStdout();
bool isOutputToStdout();
void setOverwrite(bool overwrite);
void setBackup(bool backup);
// The extension becomes "." followed by the text.
void setOutputExtension(String text);
void setOutputDirectory(String directory);  // null: no output directory
// The path the output for an input goes to; under an output directory its
// missing directories are created ("Failed to create directory '<dir>':
// <reason>; aborted.", status 1, naming the one that could not be made).
// Where the pass over its file read (`read`, null for none) keeps the backup
// that holds its original, no backup is made.
String outputPathFor(String inputName, const FileRead* read = nullptr);
// Makes the output ready for the text of the input, read as `read` (null
// for none: standard input, or an input not opened by the run), which the
// output hands on where its text replaces the input ("Failed to open file
// '<path>' for output: <reason>; aborted.", status 1, when it cannot be, or
// when its target, not looked at by the caller before, cannot be looked at).
// A file that replaces a regular file takes its owner, group, permissions
// and access ACL: those of the input as it was read where it replaces the
// input (where they are known), else those of the file at its name;
// when it cannot, nothing is written: "Failed to set the permissions of file
// '<path>': <reason>; aborted.", status 1, or where the ACL that it was to
// take could not be read, "Failed to read the access ACL of file '<path>':
// <reason>; aborted.". A file that replaces none gets the
// read and write bits of the input as it was read, less the umask and what
// its access ACL as read denies (`withoutNamedRights`) (the
// owner's alone when the input's status is not known); its group gets the
// input's group bits only where it is the input's group, else its group and
// its others each no more than the input gives both its group and others.
void openOutput(String inputName, FileRead* read);
// Whether the output of an input of the permissions `inputMode` may take
// the input's access ACL (`accessAclOf`): where outputs go to files and
// replace their inputs, or where the input gives its group or others
// anything that the ACL may lower.
bool outputTakesInputAcl(unsigned inputMode);
void writeOutputText(String text);
void writeOutputBytes(const char* bytes, int n);
// Flushes; a file is closed and moved into place. Text that replaces its
// input joins the group of replacements (up to 64 files, at most a quarter
// of the files the process may open, or 8 MB), which is completed when it is
// full: the texts are on the disk before any of them replaces an input (one
// flush of the file system, where that serves, else a flush of each). A text
// that has a name, or whose file system's flush does not serve, completes
// the group at once. The new text then takes the input's name, exchanged
// with the input in one step where the file system offers that, so that the
// name holds the old or the new text at every moment, a crash of the machine
// included; what came out then becomes the backup (when the settings ask
// for one, replacing an older backup in one step). Elsewhere two renames
// stand in for the exchange: the input is moved aside to a hidden name and
// judged there, then onto the backup's name, and the new text takes the
// input's name where that is still free; in between the name holds nothing
// (see completeByRenaming in replacements.cpp). What came out or aside that
// is not the file read goes back, and the input is refused as changed, the
// backup's name keeping what it held. A backup that cannot be made ends the
// run ("Failed to back up file '<input>' as '<backup>': <reason>; aborted.",
// status 1) with that input as it was. No backup is made where the pass
// over the file read keeps the one that holds its original
// (`FileRead::standingBackup`).
void closeOutput();
// Looks at what the output for an input will replace (links followed), for
// `openOutput` to take rather than look again: 0, or the errno value of a
// look that failed for another reason than there being nothing at that name,
// with *path the name looked at and *found whether something is there. The
// output's directories are not made.
int lookAtOutputTarget(String inputName, String* path, bool* found);
// Removes the file being written, if any, without putting it in place; a run
// that ends in the middle of a file leaves no partial output behind, or where
// its hidden name cannot be removed, says it.
void discardUnfinishedOutput();
// Text that replaces inputs waits in a group, so that one wait for the disk
// serves many files (see closeOutput). Completes the group: flushes it, then
// puts each new text in place with its backup, in the order they were
// written, and notes what it put where by the files themselves
// (`notePlaced`). An input whose status as it was read is not known, or that
// changed since it was read, is left as it is and the refusal reported
// (`setRefusedReplacementReport`); where the new text was exchanged with it,
// the input's name is given back, unless it holds another text by then,
// which stays. A failed flush ends the run (status 1) with every input of
// the group as it was; a failed backup or move, a look that leaves unknown
// what the input's name holds, and a hidden name that stays end it once the
// rest of the group is complete, each said with what the run knows the
// names hold (docs/replacement.md lists the messages). `exitProgram`
// completes the group too.
void completeReplacements();
// Completes the group when the input's name, its file or its backup's name
// is one that the group replaces, so that a name is never read or written
// again while its new text waits.
void completeReplacementsMeeting(String inputName);
// How many inputs of the run were left as they were, their replacement
// refused (`setRefusedReplacementReport`): they changed while they were
// beautified, or their status could not be read as they were opened or
// looked at just before the replacement.
int replacementsRefused();
// Says why a waiting text did not replace its input `target`, which is left
// as it is: its file changed after it was read (`failure` 0), or its status
// when it was read, or just before its replacement, is not known (the errno
// value of that look). The caller words the message; nothing is said until
// it is set. Called on the way out of the run too: it must not allocate.
using RefusedReplacementReport = void (*)(String target, int failure);
void setRefusedReplacementReport(RefusedReplacementReport report);
// The same as completeReplacements on the way out of the run (`exitProgram`),
// recording nothing of what it writes.
void completeReplacementsBeforeExit();
// The path of the file opened last.
String currentOutputPath();

// The settings that decide which names an output replaces, for the checks
// of the caller.
bool hasOutputDirectory();
String currentOutputExtension();  // with its leading "."
// The name that writing the input's output replaces, the input's own name
// under -overwrite aside: the output file, or under -overwrite the backup;
// null under -overwrite -nobackup and for standard output.
String nameReplacedFor(String inputName);
// True when outputs replace their inputs and keep a backup beside each
// (-overwrite without -nobackup, no output directory, not standard output).
bool keepsBackups();
// True when outputs replace their inputs, with or without a backup: file
// outputs take their inputs' names (-overwrite, no output directory) and
// output does not go to standard output.
bool outputsReplaceInputs();


}  // namespace quirma::base
