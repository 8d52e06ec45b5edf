#include "base/base.h"

#include <algorithm>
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
Ident* beautifiedInputName = nullptr;

// The file being written, and the input it is written for, which gets its
// backup name before the text replaces it when `makesBackup` is set.
NewFile outputFile = {nullptr, nullptr};
String inputBeingWritten = nullptr;
bool makesBackup = false;
std::uint64_t outputBytes = 0;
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

// Text that replaces an input waits in the group until the group is full,
// a name of it is read or written again, or the run ends. One flush of the
// file system then serves the whole group, where a flush per file would wait
// for the device once per file.
constexpr int kGroupFiles = 64;
constexpr std::uint64_t kGroupBytes = std::uint64_t{8} << 20;

struct Replacement {
  NewFile file;
  String target;             // the input's name, which the new text takes
  String backupName;         // null when no backup is made
  bool hasTargetEntry;
  EntryName targetEntry;
  bool hasBackupEntry;
  EntryName backupEntry;
  bool hasInput;
  FileIdentity input;        // of the input's file as the run first met it
  bool hasStatusRead;
  FileStatus statusRead;     // of the input's file as it was opened for reading
};

// The device of the directory the new text is in; 0 when it is not known.
std::uint64_t deviceOf(const Replacement& r) {
  return r.hasTargetEntry ? r.targetEntry.directory.device : 0;
}
// A global array, which the collector sees: its texts stay alive.
Replacement group[kGroupFiles];
int groupSize = 0;
int groupCompleted = 0;  // entries of the group moved into place or given up
std::uint64_t groupBytes = 0;
int refusedReplacements = 0;
bool runEnding = false;

void putMessage(String a, String b, String c) {
  writeStringToMessages(a);
  writeStringToMessages(b);
  writeStringToMessages(c);
}

// "<start><name>': <reason>; aborted.", the form of every failure that ends
// the run with the system's reason.
void reportFailure(String start, String name, int failure) {
  std::fprintf(messageStream(), "%s%s': %s; aborted.\n", start, name, std::strerror(failure));
}

[[noreturn]] void failWrite() {
  if (outputOpened) {
    outputOpened = false;
    discardNewFile(&outputFile);
    putMessage("Failed to write file '", outputPath, "'; aborted.\n");
  } else {
    writeStringToMessages("Failed to write to standard output; aborted.\n");
  }
  exitProgram(1);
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

String plannedOutputPath(String inputName) {
  if (outputDirectory != nullptr) {
    return canonicalPath(joinPath(outputDirectory->name, pathInside(inputName)));
  }
  return overwriteInput ? inputName : concatStrings(inputName, outputExtension);
}

// Under -overwrite the new text takes the input's name, unless an output
// directory takes it elsewhere.
bool replacesInput() { return overwriteInput && outputDirectory == nullptr; }

// Closes the output file and moves it into place; false after a failure,
// which is reported and ends the run.
bool moveOutputIntoPlace(NewFile* file, String target) {
  char step;
  int failure = moveNewFileInto(file, target, &step);
  if (failure == 0) return true;
  if (step == 'c') {
    putMessage("Failed to write file '", target, "'; aborted.\n");
  } else {
    reportFailure("Failed to rename the new text to '", target, failure);
  }
  return false;
}

// Everything the group needs later is taken now: completing it allocates
// nothing, as it may run on the way out of a run that ran out of memory.
void joinGroup() {
  Replacement& r = group[groupSize++];
  r = Replacement{};
  r.file = outputFile;
  r.target = outputPath;
  r.hasTargetEntry = entryNameOf(outputPath, &r.targetEntry) == 0;
  if (makesBackup) {
    r.backupName = concatStrings(inputBeingWritten, outputExtension);
    r.hasBackupEntry = entryNameOf(r.backupName, &r.backupEntry) == 0;
  }
  if (const FileStatus* input = inputStatus(inputBeingWritten)) {
    r.hasInput = true;
    r.input = identityOf(*input);
  }
  if (const FileStatus* read = statusWhenOpened(inputBeingWritten)) {
    r.hasStatusRead = true;
    r.statusRead = *read;
  }
  groupBytes += outputBytes;
  // Each waiting text holds a descriptor: a group takes at most a quarter of
  // what the process may open, so that inputs can still be read.
  static const int groupFiles = std::max(1, std::min(kGroupFiles, openFilesLimit() / 4));
  if (groupSize >= groupFiles || groupBytes >= kGroupBytes) completeReplacements();
}

// Flushes the group's texts, one file system at a time. A flush of a file
// system also reports failures of files that are not the group's; each file
// of the group is then flushed by itself, which reports only its own. 0, or
// the failure, *failed the entry it belongs to.
int flushGroup(int* failed) {
  for (int i = groupCompleted; i < groupSize; ++i) {
    bool flushed = false;
    for (int j = groupCompleted; j < i && !flushed; ++j) {
      flushed = deviceOf(group[j]) == deviceOf(group[i]) && deviceOf(group[i]) != 0;
    }
    if (flushed || flushFileSystemOf(group[i].file) == 0) continue;
    for (int j = groupCompleted; j < groupSize; ++j) {
      if (deviceOf(group[j]) != deviceOf(group[i]) && j != i) continue;
      int failure = flushNewFile(group[j].file);
      if (failure == 0) continue;
      *failed = j;
      return failure;
    }
  }
  return 0;
}

// The input as it is now is the file that was read, unchanged.
bool isAsRead(const Replacement& r) {
  if (!r.hasStatusRead) return true;
  FileStatus now;
  return statPathInto(r.target, &now) && !changedSince(now, r.statusRead);
}

// Moves one entry of the group into place; false after a failure that ends
// the run, which is reported.
bool completeReplacement(Replacement& r) {
  if (!isAsRead(r)) {
    discardNewFile(&r.file);
    putMessage("Cannot write '", r.target, "': it changed while it was beautified.\n");
    ++refusedReplacements;
    return true;
  }
  if (r.backupName != nullptr) {
    int failure = giveSecondName(r.target, r.backupName);
    if (failure != 0) {
      discardNewFile(&r.file);
      std::fprintf(messageStream(), "Failed to back up file '%s' as '%s': %s; aborted.\n",
                   r.target, r.backupName, std::strerror(failure));
      return false;
    }
  }
  if (r.backupName != nullptr && !runEnding) noteWritten(r.backupName, r.target);
  if (!moveOutputIntoPlace(&r.file, r.target)) return false;
  // What the run wrote is recorded as it stands; a run that is ending reads
  // nothing again and records nothing, allocating nothing.
  if (recordsOutputs() && !runEnding) noteWritten(r.target, r.target);
  return true;
}

bool meetsGroup(const EntryName& entry) {
  for (int i = groupCompleted; i < groupSize; ++i) {
    const Replacement& r = group[i];
    if ((r.hasTargetEntry && sameEntry(r.targetEntry, entry)) ||
        (r.hasBackupEntry && sameEntry(r.backupEntry, entry))) {
      return true;
    }
  }
  return false;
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
  completeReplacementsMeeting(inputName);
  outputPathFor(inputName);
  // The target is looked at once, by the caller's check where there was one:
  // a directory cannot be replaced, and a regular file passes its owner and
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
  failure = EISDIR;
  bool attributesRefused = false;
  if (!isDirectoryStat(target)) {
    failure = createNewFile(outputPath, target, &outputFile, &attributesRefused);
  }
  if ((failure == EMFILE || failure == ENFILE) && groupCompleted < groupSize) {
    // The waiting texts hold a descriptor each: out of descriptors, the
    // group is completed early.
    completeReplacements();
    failure = createNewFile(outputPath, target, &outputFile, &attributesRefused);
  }
  if (failure == ENOENT && ensuredDirectory != nullptr) {
    // The remembered directory went away during the run: make it again.
    ensuredDirectory = nullptr;
    ensureOutputDirectory(directoryPart(outputPath));
    failure = createNewFile(outputPath, target, &outputFile, &attributesRefused);
  }
  if (attributesRefused) {
    reportFailure("Failed to set the permissions of file '", outputPath, failure);
    exitProgram(1);
  }
  if (failure != 0) {
    putMessage("Failed to open file '", outputPath, "' for output; aborted.\n");
    exitProgram(1);
  }
  outputStream = outputFile.stream;
  outputOpened = true;
  outputBytes = 0;
}

void writeOutputBytes(const char* bytes, int n) {
  if (n <= 0) return;
  auto count = static_cast<std::size_t>(n);
  outputBytes += count;
  if (std::fwrite(bytes, 1, count, outputStream) != count) failWrite();
}

void writeOutputText(String text) { writeOutputBytes(text, stringLength(text)); }

void writeOutputChar(char c) {
  ++outputBytes;
  if (std::fputc(static_cast<unsigned char>(c), outputStream) == EOF) failWrite();
}

void closeOutput() {
  if (outputStream == nullptr) return;
  bool failed = std::fflush(outputStream) != 0 || std::ferror(outputStream) != 0;
  if (failed) failWrite();
  if (!outputOpened) return;
  outputOpened = false;
  outputStream = standardOutput();
  // Text that replaces an input is on the disk before the rename, so that
  // after a crash the input's name holds the old or the new text, never a
  // file whose bytes were not written yet; it waits in the group for that.
  // Other outputs replace no input, and are not made to wait for the disk.
  if (replacesInput()) {
    // The names are the run's from now on; the files once they are there.
    if (recordsOutputs()) noteWritten(outputPath, inputBeingWritten, false);
    if (makesBackup) noteWritten(concatStrings(inputBeingWritten, outputExtension),
                                 inputBeingWritten, false);
    joinGroup();
    outputFile = NewFile{nullptr, nullptr};
    return;
  }
  if (!moveOutputIntoPlace(&outputFile, outputPath)) exitProgram(1);
  if (recordsOutputs()) noteWritten(outputPath, inputBeingWritten);
}

void discardUnfinishedOutput() {
  if (!outputOpened) return;
  outputOpened = false;
  outputStream = standardOutput();
  discardNewFile(&outputFile);
}

void completeReplacements() {
  if (groupCompleted == groupSize) return;
  int failed = 0;
  int failure = flushGroup(&failed);
  if (failure != 0) {
    reportFailure("Failed to write file '", group[failed].target, failure);
    while (groupCompleted < groupSize) discardNewFile(&group[groupCompleted++].file);
  }
  // Each entry leaves the group before it is moved, so that a run that ends
  // on the way does not move it again.
  bool completed = failure == 0;
  while (groupCompleted < groupSize) {
    completed = completeReplacement(group[groupCompleted++]) && completed;
  }
  groupSize = 0;
  groupCompleted = 0;
  groupBytes = 0;
  if (!completed) exitProgram(1);
}

void completeReplacementsBeforeExit() {
  runEnding = true;
  completeReplacements();
}

void completeReplacementsMeeting(String inputName) {
  if (groupCompleted == groupSize) return;
  const FileStatus* input = inputStatus(inputName);
  for (int i = groupCompleted; input != nullptr && i < groupSize; ++i) {
    if (group[i].hasInput && sameIdentity(group[i].input, identityOf(*input))) {
      completeReplacements();
      return;
    }
  }
  EntryName entry;
  if ((entryNameOf(inputName, &entry) == 0 && meetsGroup(entry)) ||
      (keepsBackups() && entryNameOf(concatStrings(inputName, outputExtension), &entry) == 0 &&
       meetsGroup(entry))) {
    completeReplacements();
  }
}

int replacementsRefused() { return refusedReplacements; }

int lookAtOutputTarget(String inputName, String* path, bool* found) {
  *path = plannedOutputPath(inputName);
  lookedTarget = *path;
  int failure = lookAt(lookedTarget, &lookedTargetStatus);
  if (failure != 0) lookedTarget = nullptr;
  *found = lookedTargetStatus != nullptr;
  return failure;
}

void keepEarlierBackup(bool keep) { earlierBackupKept = keep; }

String currentOutputPath() { return outputPath; }

void setCurrentInputName(Ident* name) { beautifiedInputName = name; }
Ident* currentInputName() { return beautifiedInputName; }

}  // namespace quirma::base
