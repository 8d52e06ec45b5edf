#include "base/base.h"

#include <fcntl.h>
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
  if (error == kChangedWhileWaiting) return "it changed while the rename waited";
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
  beginEnding();
  discardUnfinishedOutput();
  // Texts complete before the end was decided replace their inputs all the
  // same: the run ends with each input's name holding the text it reported.
  completeReplacementsBeforeExit();
  dieIfInterrupted();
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

int openDescriptorForReading(String path) { return ::open(path, O_RDONLY | O_CLOEXEC); }

int standardInputDescriptor() { return ::fileno(standardInput()); }

void closeDescriptor(int descriptor) { ::close(descriptor); }

namespace {

// Reads until `size` bytes are in or the input ends (see readUntilFull).
// Where the descriptor may make a read wait (`mayWait`), the wait comes
// first, in `awaitReadable`, which a signal cuts short; a read under way
// is not. Each read is a safe point.
int readUntilFullFrom(int descriptor, void* buffer, int size, bool mayWait) {
  char* bytes = static_cast<char*>(buffer);
  int total = 0;
  while (total < size) {
    endRunIfInterrupted();
    if (mayWait && !awaitReadable(descriptor)) return -1;
    ssize_t n = ::read(descriptor, bytes + total, static_cast<std::size_t>(size - total));
    if (n < 0 && errno == EINTR) continue;
    // A non-blocking descriptor (a pipe inherited so) has nothing yet: its
    // writer is slower than the reader, which is no end of the input.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!awaitReadable(descriptor)) return -1;
      continue;
    }
    if (n < 0) return -1;
    if (n == 0) break;
    total += static_cast<int>(n);
  }
  return total;
}

}  // namespace

int readUntilFull(int descriptor, void* buffer, int size) {
  return readUntilFullFrom(descriptor, buffer, size, true);
}

int readFileUntilFull(int descriptor, void* buffer, int size) {
  return readUntilFullFrom(descriptor, buffer, size, false);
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
