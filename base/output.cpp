#include "base/base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
// input that is moved to its backup name once the text is complete.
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

// Creates a new file beside `target` that no one else uses; the file gets the
// permissions of the target it will replace. Null when none can be created.
FILE* createTemporaryFile(String target) {
  String prefix = concatStrings(directoryPartOf(target), ".quirma-");
  prefix = concatStrings(appendInt(prefix, static_cast<std::int64_t>(::getpid())), "-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    String candidate = concatStrings(appendInt(prefix, ++temporaryCounter), ".tmp");
    int fd = ::open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return nullptr;
    struct stat st;
    if (::stat(target, &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      ::close(fd);
      removeFile(candidate);
      return nullptr;
    }
    temporaryPath = candidate;
    return file;
  }
  return nullptr;
}

bool isBackupOfThisRun(String backupName) {
  const FileStatus* existing = statPath(backupName);
  for (const FileStatus& made : backupsMade) {
    if (sameFileStat(&made, existing)) return true;
  }
  return false;
}

void makeBackup(String input) {
  String backupName = concatStrings(input, outputExtension);
  if (isBackupOfThisRun(backupName)) return;
  replaceFile(input, backupName);
  if (const FileStatus* made = statPath(backupName)) backupsMade.push_back(*made);
}

void commitFile() {
  if (pendingBackupOf != nullptr) makeBackup(pendingBackupOf);
  if (renameFile(temporaryPath, outputPath)) return;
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
}

String outputPathFor(String inputName) {
  pendingBackupOf = nullptr;
  if (outputDirectory != nullptr) {
    String joined = joinPath(outputDirectory->name, pathInside(inputName));
    PathInfo* path = makePath(canonicalPath(joined));
    if (!ensureDirectory(path->parent)) {
      putMessage("Failed to create directory '", path->parent->name, "'; aborted.\n");
      exitProgram(1);
    }
    outputPath = path->name;
  } else if (overwriteInput) {
    outputPath = inputName;
    if (backupInput) pendingBackupOf = inputName;
  } else {
    outputPath = concatStrings(inputName, outputExtension);
  }
  return outputPath;
}

void openOutput(String inputName) {
  if (outputToStdout) {
    outputStream = standardOutput();
    return;
  }
  outputPathFor(inputName);
  bool isDirectoryAlready = isDirectoryStat(statPath(outputPath));
  FILE* file = isDirectoryAlready ? nullptr : createTemporaryFile(outputPath);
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
