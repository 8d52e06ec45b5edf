#include "base/base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
// input it is written for, which gets its backup name once the text is
// complete when `makesBackup` is set.
String temporaryPath = nullptr;
String inputBeingWritten = nullptr;
bool makesBackup = false;
int temporaryCounter = 0;
// The caller keeps the backup of the next output's input made earlier.
bool earlierBackupKept = false;

// The last look at an output's target: its name and status (null when there
// was nothing there).
String lookedTarget = nullptr;
const FileStatus* lookedTargetStatus = nullptr;

// 0 with the target's status (null when there is nothing at the name), or
// the errno value of a look that failed otherwise.
int lookAt(String path, const FileStatus** status) {
  *status = statPath(path);
  if (*status != nullptr || errno == ENOENT || errno == ENOTDIR) return 0;
  return errno;
}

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

// A name beside `target` for a file of this run's own, not used before.
String nextTemporaryName(String target) {
  static const std::int64_t processId = ::getpid();
  String directory = directoryPart(target);
  String prefix = directory != nullptr ? joinPath(directory, ".quirma-") : ".quirma-";
  prefix = concatStrings(appendInt(prefix, processId), "-");
  return concatStrings(appendInt(prefix, ++temporaryCounter), ".tmp");
}

// Creates a new file beside `target` that no one else uses; the file gets the
// permissions of the target it will replace (`permissions`, -1 when there is
// no such regular file). Null when none can be created, with the reason in
// *failure (an errno value) and *permissionsRefused set when the file was
// made but could not be given those permissions (and was removed again).
FILE* createTemporaryFile(String target, int permissions, int* failure, bool* permissionsRefused) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    String candidate = nextTemporaryName(target);
    int fd = ::open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    *failure = fd < 0 ? errno : 0;
    if (*failure == EEXIST) continue;
    if (fd < 0) return nullptr;
    *permissionsRefused = permissions >= 0 && ::fchmod(fd, static_cast<mode_t>(permissions)) != 0;
    FILE* file = *permissionsRefused ? nullptr : ::fdopen(fd, "wb");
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

// Gives the input's file the backup name as well, without taking the input's
// name away: a second name (a hard link, or a copy) under a temporary name,
// which then replaces an older backup in one step. 0, or the errno value of
// the failure, with nothing left behind.
int makeBackupName(String input, String backupName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    String candidate = nextTemporaryName(backupName);
    int failure = linkOrCopyFile(input, candidate);
    if (failure == EEXIST) continue;
    if (failure != 0) return failure;
    failure = renameFileReason(candidate, backupName);
    if (failure != 0) removeFile(candidate);
    return failure;
  }
  return EEXIST;
}

// The directory of the previous output under the output directory: made or
// found there once, it is not looked at again while the outputs stay in it.
String ensuredDirectory = nullptr;

void ensureOutputDirectory(String directory) {
  if (directory == nullptr) return;
  if (ensuredDirectory != nullptr && compareStrings(directory, ensuredDirectory) == 0) return;
  bool ensured = ensureDirectoryNamed(directory);
  forgetMissingDirectories();
  if (!ensured) {
    putMessage("Failed to create directory '", directory, "'; aborted.\n");
    exitProgram(1);
  }
  ensuredDirectory = directory;
}

void makeBackup(String input) {
  String backupName = concatStrings(input, outputExtension);
  int failure = makeBackupName(input, backupName);
  if (failure != 0) {
    removeFile(temporaryPath);
    std::fprintf(messageStream(), "Failed to rename file '%s' to '%s': %s; aborted.\n", input,
                 backupName, std::strerror(failure));
    exitProgram(1);
  }
  noteWritten(backupName, input);
}

String plannedOutputPath(String inputName) {
  if (outputDirectory != nullptr) {
    return canonicalPath(joinPath(outputDirectory->name, pathInside(inputName)));
  }
  return overwriteInput ? inputName : concatStrings(inputName, outputExtension);
}

// Under -overwrite the new text takes the input's name, unless an output
// directory takes it elsewhere.
bool replacesInput() { return overwriteInput && outputDirectory == nullptr; }

void commitFile() {
  if (makesBackup) makeBackup(inputBeingWritten);
  if (renameFile(temporaryPath, outputPath)) {
    if (recordsOutputs()) noteWritten(outputPath, inputBeingWritten);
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

bool hasOutputDirectory() { return outputDirectory != nullptr; }
String currentOutputExtension() { return outputExtension; }
bool keepsBackups() { return !outputToStdout && replacesInput() && backupInput; }

String nameReplacedFor(String inputName) {
  if (outputToStdout || (replacesInput() && !backupInput)) return nullptr;
  return replacesInput() ? concatStrings(inputName, outputExtension) : plannedOutputPath(inputName);
}

String outputPathFor(String inputName) {
  outputPath = plannedOutputPath(inputName);
  inputBeingWritten = inputName;
  makesBackup = keepsBackups() && !earlierBackupKept;
  earlierBackupKept = false;
  // The input's identity is taken before anything replaces its file.
  if (makesBackup || recordsOutputs()) inputStatus(inputName);
  // A canonical form is its own canonical form.
  if (outputDirectory != nullptr) ensureOutputDirectory(directoryPart(outputPath));
  return outputPath;
}

void openOutput(String inputName) {
  if (outputToStdout) {
    outputStream = standardOutput();
    return;
  }
  outputPathFor(inputName);
  // The target is looked at once, by the caller's check where there was one:
  // a directory cannot be replaced, and a regular file passes its
  // permissions on to the new one. A target that cannot be looked at is not
  // taken for a new name.
  const FileStatus* target = lookedTargetStatus;
  int failure = 0;
  if (lookedTarget == nullptr || !sameString(lookedTarget, outputPath)) {
    failure = lookAt(outputPath, &target);
  }
  lookedTarget = nullptr;
  if (failure != 0) {
    std::fprintf(messageStream(), "Failed to open file '%s' for output: %s; aborted.\n", outputPath,
                 std::strerror(failure));
    exitProgram(1);
  }
  int permissions = isRegularFileStat(target) ? static_cast<int>(target->mode & 07777) : -1;
  failure = EISDIR;
  bool permissionsRefused = false;
  FILE* file = isDirectoryStat(target)
                   ? nullptr
                   : createTemporaryFile(outputPath, permissions, &failure, &permissionsRefused);
  if (file == nullptr && failure == ENOENT && ensuredDirectory != nullptr) {
    // The remembered directory went away during the run: make it again.
    ensuredDirectory = nullptr;
    ensureOutputDirectory(directoryPart(outputPath));
    file = createTemporaryFile(outputPath, permissions, &failure, &permissionsRefused);
  }
  if (permissionsRefused) {
    std::fprintf(messageStream(), "Failed to set the permissions of file '%s': %s; aborted.\n",
                 outputPath, std::strerror(failure));
    exitProgram(1);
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
  // Text that replaces an input is on the disk before the rename, so that
  // after a crash the input's name holds the old or the new text, never a
  // file whose bytes were not written yet. Other outputs replace no input,
  // and are not made to wait for the disk.
  if (replacesInput() && ::fsync(::fileno(outputStream)) != 0) failWrite();
  outputOpened = false;
  if (std::fclose(outputStream) != 0) {
    removeFile(temporaryPath);
    putMessage("Failed to write file '", outputPath, "'; aborted.\n");
    exitProgram(1);
  }
  outputStream = standardOutput();
  commitFile();
}

int lookAtOutputTarget(String inputName, String* path, bool* found) {
  *path = plannedOutputPath(inputName);
  lookedTarget = *path;
  int failure = lookAt(lookedTarget, &lookedTargetStatus);
  if (failure != 0) lookedTarget = nullptr;
  *found = lookedTargetStatus != nullptr;
  return failure;
}

void keepEarlierBackup(bool keep) { earlierBackupKept = keep; }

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
