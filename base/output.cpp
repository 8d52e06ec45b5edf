#include "base/replacements.h"
#include "base/digest.h"

#include <sys/stat.h>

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

// The text being written: its file; the input it is written for, with its
// file read (null for none), which gets its backup name before the text
// replaces it where `makesBackup` is set; the bytes written so far; and
// where a text replaces its input and its times are whole seconds, or its
// file system's numbers may not tell, the bytes themselves. Were the input's
// name given back, a save into the new text within the same second would
// leave its status as it was, and a new number may not be a new file, so
// only its bytes tell it from the text as written. They are pointer-free
// collector memory, which the group of replacements holds until the text is
// in place.
// Where the new file's device may not tell files by their numbers, a digest
// of every byte written is taken as it goes (`digesting`), by which its
// hidden name is known as the run's (`NewFile::written`).
struct Writing {
  NewFile file;
  String input = nullptr;
  FileRead* read = nullptr;
  bool makesBackup = false;
  std::uint64_t bytes = 0;
  bool keepsBytes = false;
  char* keptBytes = nullptr;
  std::uint64_t room = 0;
  bool digests = false;
  Digesting digesting;
};
Writing writing;

void forgetWrittenBytes() {
  writing.keepsBytes = false;
  writing.keptBytes = nullptr;
  writing.room = 0;
}

// Starts keeping the bytes written, room made for about as many as the input
// holds.
void keepWrittenBytes(std::uint64_t expected) {
  writing.keepsBytes = true;
  writing.room = std::max<std::uint64_t>(expected + expected / 8, 4096);
  writing.keptBytes = static_cast<char*>(allocAtomic(static_cast<std::size_t>(writing.room)));
}

// Keeps `count` more bytes after those written before them.
void keepWritten(const char* bytes, std::size_t count) {
  if (count > writing.room - writing.bytes) {
    std::uint64_t room = std::max<std::uint64_t>(writing.room * 2, writing.bytes + count);
    auto* grown = static_cast<char*>(allocAtomic(static_cast<std::size_t>(room)));
    std::memcpy(grown, writing.keptBytes, static_cast<std::size_t>(writing.bytes));
    writing.keptBytes = grown;
    writing.room = room;
  }
  std::memcpy(writing.keptBytes + writing.bytes, bytes, count);
}

// The last look at an output's target: its name and status (null when there
// was nothing there).
String lookedTarget = nullptr;
const FileStatus* lookedTargetStatus = nullptr;

// 0 with the target's status (null when there is nothing at the name), or
// the errno value of a look that failed otherwise.
int lookAt(String path, const FileStatus** status) {
  *status = statPath(path);
  if (*status != nullptr || meansNothingThere(errno)) return 0;
  return errno;
}

// A write that failed, for the system's reason `failure`.
[[noreturn]] void failWrite(int failure) {
  if (outputOpened) {
    outputOpened = false;
    forgetWrittenBytes();
    reportFailure("Failed to write file '", outputPath, failure);
    discardOrSay(&writing.file, outputPath);
  } else {
    writeStringToMessages("Failed to write to standard output: ");
    writeStringToMessages(systemReason(failure));
    writeStringToMessages("; aborted.\n");
  }
  exitProgram(1);
}

// The directory of the previous output under the output directory: made or
// found there once, it is not looked at again while the outputs stay in it.
String ensuredDirectory = nullptr;

// The settings and state an output starts a run with.
void startingOutput(FILE* stream) {
  outputToStdout = false;
  outputStream = stream;
  outputPath = "";
  outputExtension = ".quirma";
  outputDirectory = nullptr;
  ensuredDirectory = nullptr;
  outputOpened = false;
  overwriteInput = false;
  backupInput = true;
}

// An output left open (a test that ended in the middle of a file) goes.
const RunStateForgetter forgetting{[] {
  if (outputOpened) discardOrSay(&writing.file, outputPath);
  outputInitialised = false;
  startingOutput(nullptr);
  writing = Writing{};
  lookedTarget = nullptr;
  lookedTargetStatus = nullptr;
}};

void ensureOutputDirectory(String directory) {
  if (directory == nullptr) return;
  if (ensuredDirectory != nullptr && compareStrings(directory, ensuredDirectory) == 0) return;
  String notMade = nullptr;
  bool ensured = ensureDirectoryNamed(directory, &notMade);
  int failure = errno;
  forgetMissingDirectories();
  if (!ensured) {
    reportFailure("Failed to create directory '", notMade, failure);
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

// The permissions of an output that replaces no file: its input's read and
// write bits, as a copy gets them, so that it is no more readable than the
// input (the umask takes away more); the group bits for the input's group,
// which the output's group may not be (see createNewFile). Where the input
// has an access ACL, its group bits are the ACL's mask, which the output's
// owning group would get for what only a named user or group may do: they
// are what the ACL lets the owning group do instead; and the named users and
// groups get no more than the ACL let each of them do (`withoutNamedRights`).
// All of it as the input was read: a file that took its name since gives
// nothing. For an input whose ACL could not be read, or whose status as it
// was read is not known, its owner's alone.
NewFileMode newOutputMode(FileRead* read) {
  if (read == nullptr || read->statusFailure != 0) return {};
  unsigned mode = read->status.mode & 0666;
  if ((mode & 066) == 0) return {mode, read->status.group};
  return {withoutNamedRights(accessAclOf(read), mode), read->status.group};
}

// Whether an output written to a file takes its input's name: under
// -overwrite, unless an output directory takes it elsewhere. Whether output
// goes to standard output instead is not asked (see outputsReplaceInputs).
bool fileOutputsReplaceInputs() { return overwriteInput && outputDirectory == nullptr; }

// Closes the output file and moves it into place, *moved the file as it was
// closed; false after a failure, which is reported (the caller ends the run).
bool moveOutputIntoPlace(NewFile* file, String target, FileIdentity* moved) {
  NewFileStep step;
  LeftBehind left;
  int failure = moveNewFileInto(file, target, &step, &left, moved);
  if (failure == 0) return true;
  reportNewFileFailure(step, target, failure, left);
  return false;
}

String heldText(Held held) {
  switch (held) {
    case Held::kNewText:
      return "the new text of";
    case Held::kOriginal:
      return "the original of";
    case Held::kCameBack:
      return "what came back from";
    case Held::kCameOut:
      return "what came out of";
  }
  return "";
}

}  // namespace

void reportFailure(String start, String name, int failure, String after) {
  writeStringToMessages(start);
  writeStringToMessages(name);
  writeStringToMessages(after);
  writeStringToMessages(": ");
  writeStringToMessages(systemReason(failure));
  writeStringToMessages("; aborted.\n");
}

bool reportLeftBehind(const LeftBehind& left, Held held, String target) {
  if (left.failure == 0) return true;
  switch (left.why) {
    case LeftBehind::Why::kRemovalFailed:
      writeStringToMessages("Failed to remove '");
      break;
    case LeftBehind::Why::kNotLookedAt:
      writeStringToMessages("Kept '");
      break;
    case LeftBehind::Why::kMayStay:
      writeStringToMessages("May have left '");
      break;
  }
  writeStringToMessages(left.name);
  writeStringToMessages("', which holds ");
  writeStringToMessages(heldText(held));
  reportFailure(" '", target, left.failure);
  return false;
}

bool discardOrSay(NewFile* file, String target) {
  LeftBehind left;
  discardNewFile(file, &left);
  return reportLeftBehind(left, Held::kNewText, target);
}

void reportNewFileFailure(NewFileStep step, String target, int failure, const LeftBehind& left) {
  switch (step) {
    case NewFileStep::kMaking:
      reportFailure("Failed to open file '", target, failure, "' for output");
      break;
    case NewFileStep::kReadingAcl:
      reportFailure("Failed to read the access ACL of file '", target, failure);
      break;
    case NewFileStep::kGivingRights:
      reportFailure("Failed to set the permissions of file '", target, failure);
      break;
    case NewFileStep::kClosing:
      reportFailure("Failed to write file '", target, failure);
      break;
    case NewFileStep::kNaming:
      reportFailure("Failed to rename the new text to '", target, failure);
      break;
  }
  reportLeftBehind(left, Held::kNewText, target);
}

String backupNameOf(String inputName) { return concatStrings(inputName, outputExtension); }

void initOutput() {
  if (outputInitialised) return;
  outputInitialised = true;
  startingOutput(standardOutput());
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
bool keepsBackups() { return outputsReplaceInputs() && backupInput; }
bool outputsReplaceInputs() { return !outputToStdout && fileOutputsReplaceInputs(); }

String nameReplacedFor(String inputName) {
  if (outputToStdout || (fileOutputsReplaceInputs() && !backupInput)) return nullptr;
  return fileOutputsReplaceInputs() ? backupNameOf(inputName) : plannedOutputPath(inputName);
}

String outputPathFor(String inputName, const FileRead* read) {
  outputPath = plannedOutputPath(inputName);
  writing.input = inputName;
  // The backup that holds the original of the file read stays, where the
  // pass over it keeps it.
  writing.makesBackup = keepsBackups() && (read == nullptr || read->standingBackup == kNoRecord);
  // The input's identity is taken before anything replaces its file.
  if (writing.makesBackup || recordsOutputs()) inputStatus(inputName);
  // A canonical form is its own canonical form.
  if (outputDirectory != nullptr) ensureOutputDirectory(directoryPart(outputPath));
  return outputPath;
}

void openOutput(String inputName, FileRead* read) {
  if (outputToStdout) {
    outputStream = standardOutput();
    return;
  }
  completeReplacementsMeeting(inputName);
  outputPathFor(inputName, read);
  writing.read = read;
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
    reportFailure("Failed to open file '", outputPath, failure, "' for output");
    exitProgram(1);
  }
  // One creation, tried again after what may mend its failure: out of
  // descriptors, which the waiting texts hold one each, the group is
  // completed early; a remembered output directory that went away during
  // the run is made again, once.
  NewFileStep step = NewFileStep::kMaking;
  bool directoryMadeAgain = false;
  LeftBehind left;
  // A file replaced gives its own owner, group, permissions and ACL; the
  // input replaced gives them as it was read, where that is known, not as a
  // file that took its name since has them.
  NewFileMode newMode = isRegularFileStat(target) ? NewFileMode{} : newOutputMode(read);
  const FileStatus* replaced = target;
  const AccessAcl* replacedAcl = nullptr;
  if (isRegularFileStat(target) && fileOutputsReplaceInputs()) {
    if (read != nullptr && read->statusFailure == 0) replaced = &read->status;
    replacedAcl = accessAclOf(read);
  }
  for (;;) {
    failure = isDirectoryStat(target)
                  ? EISDIR
                  : createNewFile(outputPath, replaced, replacedAcl, newMode, &writing.file,
                                  &step, &left);
    if ((failure == EMFILE || failure == ENFILE) && replacementsWaiting()) {
      completeReplacements();
    } else if (failure == ENOENT && ensuredDirectory != nullptr && !directoryMadeAgain) {
      directoryMadeAgain = true;
      ensuredDirectory = nullptr;
      ensureOutputDirectory(directoryPart(outputPath));
    } else {
      break;
    }
  }
  if (failure != 0) {
    reportNewFileFailure(step, outputPath, failure, left);
    exitProgram(1);
  }
  // The output has the rights it takes from the file read, which is held
  // open no longer, but where it is to tell the input's file by its number
  // as the new text replaces it.
  if (read != nullptr && !(fileOutputsReplaceInputs() && read->numbersTell)) {
    releaseFileRead(read);
  }
  outputStream = writing.file.stream;
  outputOpened = true;
  writing.bytes = 0;
  forgetWrittenBytes();
  writing.digests = !writing.file.numbersTell;
  if (writing.digests) writing.digesting.reset();
  // Where its status cannot tell it from a save (times of whole seconds, or
  // numbers that may not tell), the new text is told by the bytes written.
  if (fileOutputsReplaceInputs() &&
      (writing.file.wholeSecondTimes || (read != nullptr && !read->numbersTell))) {
    keepWrittenBytes(read != nullptr && read->statusFailure == 0 ? read->status.size : 0);
  }
}

bool outputTakesInputAcl(unsigned inputMode) {
  if (outputToStdout) return false;
  return fileOutputsReplaceInputs() || (inputMode & 066) != 0;
}

void writeOutputBytes(const char* bytes, int n) {
  // Each block the writer hands over is a safe point: what was written goes
  // with the unfinished output.
  endRunIfInterrupted();
  if (n <= 0) return;
  auto count = static_cast<std::size_t>(n);
  if (writing.keepsBytes) keepWritten(bytes, count);
  if (writing.digests) writing.digesting.add(bytes, count);
  writing.bytes += count;
  if (std::fwrite(bytes, 1, count, outputStream) != count) failWrite(errno);
}

void writeOutputText(String text) { writeOutputBytes(text, stringLength(text)); }

void closeOutput() {
  if (outputStream == nullptr) return;
  if (std::fflush(outputStream) != 0) failWrite(errno);
  // A failure that an earlier write left unreported.
  if (std::ferror(outputStream) != 0) failWrite(EIO);
  if (!outputOpened) return;
  if (int failure = giveSetIdBits(writing.file); failure != 0) {
    reportFailure("Failed to set the permissions of file '", outputPath, failure);
    discardUnfinishedOutput();
    exitProgram(1);
  }
  outputOpened = false;
  outputStream = standardOutput();
  if (writing.digests) {
    writing.file.written = {true, S_IFREG, writing.bytes, writing.digesting.finish()};
    writing.digests = false;
  }
  // Text that replaces an input is on the disk before the rename, so that
  // after a crash the input's name holds the old or the new text, never a
  // file whose bytes were not written yet; it waits in the group for that.
  // Other outputs replace no input, and are not made to wait for the disk.
  if (fileOutputsReplaceInputs()) {
    // The names are the run's from now on; the files once they are there.
    Replacing names{outputPath, kNoRecord, nullptr, kNoRecord};
    if (recordsOutputs()) names.textRecord = noteWriting(outputPath, writing.input);
    if (writing.makesBackup) {
      names.backupName = backupNameOf(writing.input);
      names.backupRecord = noteWriting(names.backupName, writing.input);
    }
    NewFile file = writing.file;
    writing.file = NewFile{};
    const char* bytesWritten = writing.keepsBytes ? writing.keptBytes : nullptr;
    forgetWrittenBytes();
    FileRead* read = writing.read;
    writing.read = nullptr;
    if (read != nullptr) read->waiting = true;
    joinReplacements(file, names, read, writing.bytes, bytesWritten);
    return;
  }
  writing.read = nullptr;
  FileIdentity moved;
  if (!moveOutputIntoPlace(&writing.file, outputPath, &moved)) exitProgram(1);
  if (recordsOutputs()) noteWritten(outputPath, writing.input, moved);
}

void discardUnfinishedOutput() {
  if (!outputOpened) return;
  outputOpened = false;
  forgetWrittenBytes();
  outputStream = standardOutput();
  discardOrSay(&writing.file, outputPath);
}

int lookAtOutputTarget(String inputName, String* path, bool* found) {
  *path = plannedOutputPath(inputName);
  lookedTarget = *path;
  int failure = lookAt(lookedTarget, &lookedTargetStatus);
  if (failure != 0) lookedTarget = nullptr;
  *found = lookedTargetStatus != nullptr;
  return failure;
}

String currentOutputPath() { return outputPath; }

}  // namespace quirma::base
