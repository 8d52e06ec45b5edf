#include "base/replacements.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace quirma::base {

namespace {

FILE* inputStream = nullptr;
FILE* outputStream = nullptr;
FILE* errorStream = nullptr;

// The file that `openDescriptorForReading` opened last by name.
FileRead fileRead;

// No ACL to read, nor one read (`releaseAclDescriptor`).
void forgetAcl(FileRead& read) {
  releaseAclDescriptor(&read);
  read.aclRead = false;
}

int argumentCount = 0;
char** argumentVector = nullptr;

}  // namespace

void bindStandardStreams() {
  // POSIX streams carry no line-end translation: every stream is binary.
  inputStream = stdin;
  outputStream = stdout;
  errorStream = stderr;
  // Messages go out a line at a time rather than a system call per piece.
  std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
}

FILE* standardInput() { return inputStream != nullptr ? inputStream : stdin; }
FILE* standardOutput() { return outputStream != nullptr ? outputStream : stdout; }
FILE* messageStream() { return errorStream != nullptr ? errorStream : stderr; }

void putString(FILE* stream, String s) {
  if (s != nullptr) std::fputs(s, stream);
}

void putBytes(FILE* stream, const char* bytes, int n) {
  if (n > 0) std::fwrite(bytes, 1, static_cast<std::size_t>(n), stream);
}

void putChar(FILE* stream, char c) { std::fputc(static_cast<unsigned char>(c), stream); }

void putNewline(FILE* stream) { std::fputc('\n', stream); }

void putInt(FILE* stream, std::int64_t v) {
  std::fprintf(stream, "%lld", static_cast<long long>(v));
}

void flushStream(FILE* stream) { std::fflush(stream); }

void writeStringToMessages(String s) { putString(messageStream(), s); }

String systemReason(int error) {
  static char reason[256];
  copyStringBounded(std::strerror(error), reason, static_cast<int>(sizeof reason) - 1);
  reason[0] = lowerAsciiChar(reason[0]);
  return reason;
}

void cannotOpen(String name, int error) {
  writeStringToMessages("Cannot open file ");
  writeStringToMessages(name);
  writeStringToMessages(": ");
  writeStringToMessages(systemReason(error));
  writeStringToMessages("\n");
  exitProgram(1);
}
void writeIntToMessages(std::int64_t v) { putInt(messageStream(), v); }
void writeIdentToMessages(const Ident* id) {
  if (id != nullptr) putBytes(messageStream(), id->text, id->length);
}

void writeStringToStdout(String s) { putString(standardOutput(), s); }
void writeIntToStdout(std::int64_t v) { putInt(standardOutput(), v); }
void writeIdentToStdout(const Ident* id) {
  if (id != nullptr) putBytes(standardOutput(), id->text, id->length);
}

void exitProgram(int status) {
  discardUnfinishedOutput();
  // Texts complete before the end was decided replace their inputs all the
  // same: the run ends with each input's name holding the text it reported.
  completeReplacementsBeforeExit();
  std::fflush(standardOutput());
  std::fflush(messageStream());
  std::exit(status);
}

FILE* openForReading(String path) { return std::fopen(path, "r"); }

void closeFile(FILE* file) {
  if (file != nullptr) std::fclose(file);
}

std::size_t readBlock(void* buffer, std::size_t size, std::size_t count, FILE* file) {
  return std::fread(buffer, size, count, file);
}

namespace {

// The descriptor kept for the next open of its path, if any, and whether the
// bytes read through it are to be kept.
String heldPath = nullptr;
int heldDescriptor = -1;
bool heldKeepsBytes = false;

// The descriptor for reading the file: the one held for it (*held), or a
// new one; *keepBytes tells whether the bytes read through it are to be kept.
int descriptorFor(String path, bool* held, bool* keepBytes) {
  *held = heldDescriptor >= 0 && sameString(path, heldPath);
  if (*held) {
    int descriptor = heldDescriptor;
    *keepBytes = heldKeepsBytes;
    heldDescriptor = -1;
    heldPath = nullptr;
    heldKeepsBytes = false;
    return descriptor;
  }
  *keepBytes = false;
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

// No bytes kept, and none to keep.
void forgetKeptBytes(FileRead& read) {
  read.keptDescriptor = -1;
  read.keptBytes = nullptr;
  read.keptLength = 0;
  read.keptToEnd = false;
}

// Starts keeping the bytes read through the descriptor, where the file's
// replacement will compare them with it: its status cannot show a save
// within the same second.
void keepBytesReadFrom(FileRead& read, int descriptor) {
  const FileStatus& status = read.status;
  if (!isRegularFileStat(&status) || !hasWholeSecondTimes(status) ||
      status.size > static_cast<std::uint64_t>(INT_MAX)) {
    return;
  }
  read.keptDescriptor = descriptor;
  read.keptRoom = status.size;
  read.keptBytes = static_cast<char*>(allocAtomic(static_cast<std::size_t>(read.keptRoom) + 1));
}

// Keeps bytes read through the descriptor; `atEnd`: the file ends there.
void keepBytesRead(int descriptor, const char* bytes, int n, bool atEnd) {
  FileRead& read = fileRead;
  if (descriptor != read.keptDescriptor) return;
  auto count = static_cast<std::uint64_t>(n);
  if (count > read.keptRoom - read.keptLength) {
    // More than the file held when it was opened: it changed meanwhile.
    forgetKeptBytes(read);
    return;
  }
  std::memcpy(read.keptBytes + read.keptLength, bytes, count);
  read.keptLength += count;
  read.keptToEnd = atEnd;
}

}  // namespace

void holdDescriptorFor(String path, int descriptor, bool keepBytes) {
  if (heldDescriptor >= 0) ::close(heldDescriptor);
  heldPath = path;
  heldDescriptor = descriptor;
  heldKeepsBytes = keepBytes;
}

int openDescriptorForReading(String path) {
  bool held = false;
  bool keepBytes = false;
  int descriptor = descriptorFor(path, &held, &keepBytes);
  FileRead& read = fileRead;
  forgetAcl(read);
  forgetKeptBytes(read);
  read.name = nullptr;
  if (descriptor < 0) return descriptor;
  read.name = path;
  read.record = kNoRecord;
  read.keptBackup = kNoRecord;
  const FileStatus* status = statOpenDescriptor(descriptor);
  read.statusFailure = status != nullptr ? 0 : errno;
  if (status == nullptr) return descriptor;
  read.status = *status;
  if (keepBytes) keepBytesReadFrom(read, descriptor);
  if (WrittenName written; wroteFile(identityOf(read.status), &written)) {
    read.record = written.record;
  }
  // An input's access ACL may be read later through the same descriptor,
  // where its output may take it; files of lines are not held, and have no
  // output.
  if (held && outputTakesInputAcl(read.status.mode)) read.aclDescriptor = descriptor;
  return descriptor;
}

FileRead* fileReadAs(String name) {
  return fileRead.name != nullptr && sameString(fileRead.name, name) ? &fileRead : nullptr;
}

const AccessAcl* accessAclOf(FileRead* read) {
  if (read == nullptr) return nullptr;
  if (read->aclDescriptor >= 0) {
    if (read->aclBytes == nullptr) {
      read->aclBytes = static_cast<char*>(allocAtomic(kMostAclBytes));
    }
    read->acl = readAccessAclOf(read->aclDescriptor, read->aclBytes);
    read->aclRead = true;
    releaseAclDescriptor(read);
  }
  return read->aclRead ? &read->acl : nullptr;
}

void releaseAclDescriptor(FileRead* read) {
  if (read == nullptr) return;
  // Where its reader still holds it, the reader closes it as any other.
  if (read->aclDescriptor >= 0 && read->readerClosed) ::close(read->aclDescriptor);
  read->aclDescriptor = -1;
  read->readerClosed = false;
}

const char* bytesKeptOf(const FileRead* read, std::uint64_t* length) {
  if (read == nullptr || read->keptBytes == nullptr || !read->keptToEnd) return nullptr;
  *length = read->keptLength;
  return read->keptBytes;
}

int standardInputDescriptor() { return ::fileno(standardInput()); }

void closeDescriptor(int descriptor) {
  if (descriptor == fileRead.keptDescriptor) fileRead.keptDescriptor = -1;
  if (descriptor == fileRead.aclDescriptor) {
    fileRead.readerClosed = true;
    return;
  }
  ::close(descriptor);
}

namespace {

// Waits until the descriptor has bytes to read or is at its end; false when
// the wait itself fails.
bool awaitInput(int descriptor) {
  pollfd wanted{descriptor, POLLIN, 0};
  for (;;) {
    if (::poll(&wanted, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

int readUntilFull(int descriptor, void* buffer, int size) {
  char* bytes = static_cast<char*>(buffer);
  int total = 0;
  while (total < size) {
    ssize_t n = ::read(descriptor, bytes + total, static_cast<std::size_t>(size - total));
    if (n < 0 && errno == EINTR) continue;
    // A non-blocking descriptor (a pipe inherited so) has nothing yet: its
    // writer is slower than the reader, which is no end of the input.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!awaitInput(descriptor)) return -1;
      continue;
    }
    if (n < 0) return -1;
    if (n == 0) break;
    total += static_cast<int>(n);
  }
  keepBytesRead(descriptor, bytes, total, total < size);
  return total;
}

String readToEnd(int descriptor, int* length) {
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    int n = readUntilFull(descriptor, chunk, sizeof chunk);
    if (n < 0) return nullptr;
    if (bytes.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(INT_MAX)) {
      errno = EFBIG;
      return nullptr;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (n < static_cast<int>(sizeof chunk)) break;
  }
  *length = static_cast<int>(bytes.size());
  return copyBytes(bytes.data(), *length);
}

String nextLine(String text, int length, int* offset) {
  int start = *offset;
  // LF, CR LF or a lone CR ends the line, as in Java text. The text is whole
  // in memory, so a CR LF is seen whole however it was read.
  int end = start;
  while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
  if (end < length) {
    bool crLf = text[end] == '\r' && end + 1 < length && text[end + 1] == '\n';
    end += crLf ? 2 : 1;
  }
  *offset = end;
  // As a C line reader hands it on: a NUL byte ends the text early.
  const void* nul = std::memchr(text + start, '\0', static_cast<std::size_t>(end - start));
  int kept = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - (text + start))
                            : end - start;
  return copyBytes(text + start, kept);
}

bool atEndOfFile(FILE* file) {
  int c = std::fgetc(file);
  if (c == EOF) return true;
  std::ungetc(c, file);
  return false;
}

String readLine(FILE* file) {
  char buffer[kMaxLinePiece + 1];
  if (std::fgets(buffer, sizeof buffer, file) == nullptr) return newString(0);
  return copyBytes(buffer, stringLength(buffer));
}

void setProgramArguments(int argc, char** argv) {
  argumentCount = argc;
  argumentVector = argv;
}

int programArgumentCount() { return argumentCount; }

String programArgument(int i) {
  if (i < 0 || i >= argumentCount) return nullptr;
  return argumentVector[i];
}

String getEnvironment(String name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::int64_t currentSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace quirma::base
