#include "base/base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quirma::base {

namespace {

bool outputInitialised = false;
bool outputToStdout = false;
FILE* outputStream = nullptr;
String outputPath = "";
String outputExtension = ".quirma";
PathInfo* outputDirectory = nullptr;
bool outputOpened = false;
bool overwriteInput = false;
bool backupInput = true;
Ident* inputName = nullptr;

// The file being written: a temporary file beside `outputPath`, and the
// input that gets its backup name once the text is complete.
String temporaryPath = nullptr;
String pendingBackupOf = nullptr;
// The backups made in this run, by file identity, so that a second pass
// over the same input leaves the first backup alone.
std::vector<FileStatus> backupsMade;
int temporaryCounter = 0;

void putMessage(String a, String b, String c) {
  writeStringToMessages(a);
  writeStringToMessages(b);
  writeStringToMessages(c);
}

[[noreturn]] void failWrite() {
  if (outputOpened) {
    std::fclose(outputStream);
    outputOpened = false;
    removeFile(temporaryPath);
    putMessage("Failed to write file '", outputPath, "'; aborted.\n");
  } else {
    writeStringToMessages("Failed to write to standard output; aborted.\n");
  }
  exitProgram(1);
}

String directoryPartOf(String path) {
  int last = findCharBackward(path, pathSeparator, 0, stringLength(path) - 1);
  return last < 0 ? "" : substring(path, 0, last);
}

// A name beside `target` for a file of this run's own, not used before.
String nextTemporaryName(String target) {
  static const std::int64_t processId = ::getpid();
  String prefix = concatStrings(directoryPartOf(target), ".quirma-");
  prefix = concatStrings(appendInt(prefix, processId), "-");
  return concatStrings(appendInt(prefix, ++temporaryCounter), ".tmp");
}

// Creates a new file beside `target` that no one else uses; the file gets the
// permissions of the target it will replace (`permissions`, -1 when there is
// no such regular file). Null when none can be created, with the reason in
// *failure (an errno value).
FILE* createTemporaryFile(String target, int permissions, int* failure) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    String candidate = nextTemporaryName(target);
    int fd = ::open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    *failure = fd < 0 ? errno : 0;
    if (*failure == EEXIST) continue;
    if (fd < 0) return nullptr;
    if (permissions >= 0) ::fchmod(fd, static_cast<mode_t>(permissions));
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      *failure = errno;
      ::close(fd);
      removeFile(candidate);
      return nullptr;
    }
    temporaryPath = candidate;
    return file;
  }
  return nullptr;
}

bool writeAll(int fd, const char* bytes, ssize_t n) {
  while (n > 0) {
    ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(n));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    n -= written;
  }
  return true;
}

bool copyContents(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!writeAll(to, buffer, n)) return false;
  }
}

// A copy of `source` as the new file `target`: its bytes, permissions and
// times; a symbolic link is copied as a link. 0 or the errno of the failure.
int copyFile(String source, String target) {
  struct stat st;
  if (::lstat(source, &st) != 0) return errno;
  if (S_ISLNK(st.st_mode)) {
    std::vector<char> link(static_cast<std::size_t>(st.st_size) + 1);
    ssize_t n = ::readlink(source, link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return n < 0 ? errno : EIO;
    link[static_cast<std::size_t>(n)] = '\0';
    return ::symlink(link.data(), target) == 0 ? 0 : errno;
  }
  int from = ::open(source, O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  int to = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    int failure = errno;
    ::close(from);
    return failure;
  }
  bool copied = ::fchmod(to, st.st_mode & 07777) == 0 && copyContents(from, to);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  copied = copied && ::futimens(to, times) == 0;
  copied = ::close(to) == 0 && copied;
  ::close(from);
  if (copied) return 0;
  removeFile(target);
  return EIO;
}

// Gives the input's file the backup name as well, without taking the input's
// name away: a hard link (a copy where the file system cannot link) under a
// temporary name, which then replaces an older backup in one step. False,
// with nothing left behind, when that cannot be done.
bool makeBackupName(String input, String backupName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    String candidate = nextTemporaryName(backupName);
    int failure = ::linkat(AT_FDCWD, input, AT_FDCWD, candidate, 0) == 0 ? 0 : errno;
    if (failure != 0 && failure != EEXIST) failure = copyFile(input, candidate);
    if (failure == EEXIST) continue;
    if (failure != 0) return false;
    if (renameFile(candidate, backupName)) return true;
    removeFile(candidate);
    return false;
  }
  return false;
}

bool isBackupOfThisRun(String backupName) {
  const FileStatus* existing = statPath(backupName);
  for (const FileStatus& made : backupsMade) {
    if (sameFileStat(&made, existing)) return true;
  }
  return false;
}

// The directory of the previous output under the output directory: made or
// found there once, it is not looked at again while the outputs stay in it.
String ensuredDirectory = nullptr;

void ensureOutputDirectory(String directory) {
  if (directory == nullptr) return;
  if (ensuredDirectory != nullptr && compareStrings(directory, ensuredDirectory) == 0) return;
  if (!ensureDirectoryNamed(directory)) {
    putMessage("Failed to create directory '", directory, "'; aborted.\n");
    exitProgram(1);
  }
  ensuredDirectory = directory;
}

void noteWritten(String path);

void makeBackup(String input) {
  String backupName = concatStrings(input, outputExtension);
  if (isBackupOfThisRun(backupName)) return;
  if (!makeBackupName(input, backupName)) {
    removeFile(temporaryPath);
    std::fprintf(messageStream(), "Failed to rename file '%s' to '%s'; aborted.\n", input,
                 backupName);
    exitProgram(1);
  }
  if (const FileStatus* made = statPath(backupName)) backupsMade.push_back(*made);
  noteWritten(backupName);
}

// Canonical names, for telling when two paths name one file. A name's
// directory is resolved piece by piece, each directory once per run: a
// symbolic link is followed to its real path, "." and ".." are taken as they
// come; a directory that does not exist yet (an output directory) keeps its
// name under its resolved parent. The last piece is kept as it is: writing
// replaces a name, never the file a link at that name leads to.
std::unordered_map<std::string, std::string> resolvedPieces;       // "<real dir>/<piece>"
std::unordered_map<std::string, std::string> resolvedDirectories;  // as named
std::string workingDirectory;

std::string resolveDirectory(const std::string& name) {
  std::string current;  // "" is the root
  if (name.empty() || name[0] != pathSeparator) {
    if (workingDirectory.empty()) {
      char* cwd = ::getcwd(nullptr, 0);
      workingDirectory = cwd != nullptr ? cwd : ".";
      std::free(cwd);
      if (workingDirectory == "/") workingDirectory.clear();
    }
    current = workingDirectory;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find(pathSeparator, start);
    if (end == std::string::npos) end = name.size();
    std::string piece = name.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      current.erase(std::min(current.rfind(pathSeparator), current.size()));
      continue;
    }
    std::string candidate = current + pathSeparator + piece;
    auto known = resolvedPieces.find(candidate);
    if (known != resolvedPieces.end()) {
      current = known->second;
      continue;
    }
    std::string resolved = candidate;
    struct stat st;
    if (::lstat(candidate.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (char* real = ::realpath(candidate.c_str(), nullptr)) {
        resolved = std::string(real) == "/" ? "" : real;
        std::free(real);
      }
    }
    resolvedPieces.emplace(candidate, resolved);
    current = resolved;
  }
  return current;
}

std::string canonicalName(String name) {
  std::string text = name;
  std::size_t last = text.rfind(pathSeparator);
  std::string directory = last == std::string::npos ? "" : text.substr(0, last == 0 ? 1 : last);
  auto known = resolvedDirectories.find(directory);
  if (known == resolvedDirectories.end()) {
    known = resolvedDirectories.emplace(directory, resolveDirectory(directory)).first;
  }
  return known->second + pathSeparator + text.substr(last == std::string::npos ? 0 : last + 1);
}

// The inputs of the run and the files it wrote, by canonical name; a file
// written keeps the name of the input it was written for.
bool checkingOutputs = false;
std::unordered_set<std::string> inputsOfRun;
struct WrittenFile {
  std::string forInput;   // canonical
  std::string inputName;  // as passed
};
std::unordered_map<std::string, WrittenFile> writtenFiles;
std::string inputBeingWritten;
std::string inputNameBeingWritten;

void noteWritten(String path) {
  if (checkingOutputs)
    writtenFiles[canonicalName(path)] = {inputBeingWritten, inputNameBeingWritten};
}

void reportCannotWrite(String path, String inputName, String reason, String other, String end) {
  putMessage("Cannot write '", path, "' for '");
  putMessage(inputName, reason, other);
  writeStringToMessages(end);
}

bool mayReplace(String path, const std::string& input, String inputName) {
  std::string name = canonicalName(path);
  if (inputsOfRun.count(name) != 0) {
    reportCannotWrite(path, inputName, "': it is an input of this run.", "", "\n");
    return false;
  }
  auto written = writtenFiles.find(name);
  if (written == writtenFiles.end() || written->second.forInput == input) return true;
  reportCannotWrite(path, inputName, "': it was written for '", written->second.inputName.c_str(),
                    "' in this run.\n");
  return false;
}

String plannedOutputPath(String inputName) {
  if (outputDirectory != nullptr) {
    return canonicalPath(joinPath(outputDirectory->name, pathInside(inputName)));
  }
  return overwriteInput ? inputName : concatStrings(inputName, outputExtension);
}

void commitFile() {
  if (pendingBackupOf != nullptr) makeBackup(pendingBackupOf);
  if (renameFile(temporaryPath, outputPath)) {
    noteWritten(outputPath);
    return;
  }
  removeFile(temporaryPath);
  std::fprintf(messageStream(), "Failed to rename file '%s' to '%s'; aborted.\n", temporaryPath,
               outputPath);
  exitProgram(1);
}

}  // namespace

void initOutput() {
  if (outputInitialised) return;
  outputInitialised = true;
  outputToStdout = false;
  outputStream = standardOutput();
  outputPath = "";
  outputExtension = ".quirma";
  outputDirectory = nullptr;
  ensuredDirectory = nullptr;
  outputOpened = false;
  overwriteInput = false;
  backupInput = true;
}

void setOutputToStdout() { outputToStdout = true; }
bool isOutputToStdout() { return outputToStdout; }
void setOverwrite(bool overwrite) { overwriteInput = overwrite; }
void setBackup(bool backup) { backupInput = backup; }
void setOutputExtension(String text) { outputExtension = concatStrings(".", text); }
void setOutputDirectory(String directory) {
  outputDirectory = directory != nullptr ? makePath(directory) : nullptr;
  ensuredDirectory = nullptr;
}

String outputPathFor(String inputName) {
  outputPath = plannedOutputPath(inputName);
  pendingBackupOf =
      outputDirectory == nullptr && overwriteInput && backupInput ? inputName : nullptr;
  // A canonical form is its own canonical form.
  if (outputDirectory != nullptr) ensureOutputDirectory(parentOfCanonical(outputPath));
  if (checkingOutputs) {
    inputBeingWritten = canonicalName(inputName);
    inputNameBeingWritten = inputName;
  }
  return outputPath;
}

namespace {

// Beside its input, or over it with a backup beside it, an output is named by
// its input's name and the extension. Every input's name ends in ".java", so
// such a name can be another input's only when the extension ends in "java"
// too, or through a link; and the outputs of two inputs have one name only
// when the inputs do.
bool outputsMayMeetInputs(StringList inputs) {
  if (outputDirectory != nullptr || endsWithIgnoreCase(outputExtension, "java")) return true;
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    if (collectedThroughLink(p->head)) return true;
  }
  return false;
}

}  // namespace

void noteInputsOfRun(StringList inputs) {
  if (outputToStdout || !outputsMayMeetInputs(inputs)) return;
  checkingOutputs = true;
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    if (p->head[0] == '-') continue;  // standard input
    inputsOfRun.insert(canonicalName(p->head));
    if (!collectedThroughLink(p->head)) continue;
    if (char* real = ::realpath(p->head, nullptr)) {
      inputsOfRun.insert(real);
      std::free(real);
    }
  }
}

bool mayWriteOutputFor(String inputName) {
  if (outputToStdout || !checkingOutputs) return true;
  std::string input = canonicalName(inputName);
  if (outputDirectory == nullptr && overwriteInput) {
    return !backupInput || mayReplace(concatStrings(inputName, outputExtension), input, inputName);
  }
  return mayReplace(plannedOutputPath(inputName), input, inputName);
}

void openOutput(String inputName) {
  if (outputToStdout) {
    outputStream = standardOutput();
    return;
  }
  outputPathFor(inputName);
  // The target is looked at once: a directory cannot be replaced, and a
  // regular file passes its permissions on to the new one.
  struct stat target;
  bool exists = ::stat(outputPath, &target) == 0;
  int permissions = exists && S_ISREG(target.st_mode) ? static_cast<int>(target.st_mode & 07777) : -1;
  int failure = EISDIR;
  FILE* file = exists && S_ISDIR(target.st_mode)
                   ? nullptr
                   : createTemporaryFile(outputPath, permissions, &failure);
  if (file == nullptr && failure == ENOENT && ensuredDirectory != nullptr) {
    // The remembered directory went away during the run: make it again.
    ensuredDirectory = nullptr;
    ensureOutputDirectory(parentOfCanonical(outputPath));
    file = createTemporaryFile(outputPath, permissions, &failure);
  }
  if (file == nullptr) {
    putMessage("Failed to open file '", outputPath, "' for output; aborted.\n");
    exitProgram(1);
  }
  outputStream = file;
  outputOpened = true;
}

void writeOutputBytes(const char* bytes, int n) {
  if (n <= 0) return;
  auto count = static_cast<std::size_t>(n);
  if (std::fwrite(bytes, 1, count, outputStream) != count) failWrite();
}

void writeOutputText(String text) { writeOutputBytes(text, stringLength(text)); }

void writeOutputChar(char c) {
  if (std::fputc(static_cast<unsigned char>(c), outputStream) == EOF) failWrite();
}

void closeOutput() {
  if (outputStream == nullptr) return;
  bool failed = std::fflush(outputStream) != 0 || std::ferror(outputStream) != 0;
  if (failed) failWrite();
  if (!outputOpened) return;
  outputOpened = false;
  if (std::fclose(outputStream) != 0) {
    removeFile(temporaryPath);
    putMessage("Failed to write file '", outputPath, "'; aborted.\n");
    exitProgram(1);
  }
  outputStream = standardOutput();
  commitFile();
}

void discardUnfinishedOutput() {
  if (!outputOpened) return;
  outputOpened = false;
  std::fclose(outputStream);
  outputStream = standardOutput();
  removeFile(temporaryPath);
}

String currentOutputPath() { return outputPath; }

void setCurrentInputName(Ident* name) { inputName = name; }
Ident* currentInputName() { return inputName; }

}  // namespace quirma::base
