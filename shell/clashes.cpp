#include "shell/shell.h"

#include <cstdint>
#include <unordered_set>

namespace quirma::shell {

namespace {

struct IdentityHash {
  std::size_t operator()(const base::FileIdentity& id) const {
    return static_cast<std::size_t>(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
  }
};
struct IdentityEqual {
  bool operator()(const base::FileIdentity& a, const base::FileIdentity& b) const {
    return base::sameIdentity(a, b);
  }
};
using IdentitySet = std::unordered_set<base::FileIdentity, IdentityHash, IdentityEqual>;

// Whether outputs are checked against the inputs of the run, and what the
// inputs are: the files they read, the symbolic links they were named by,
// and the directories that hold the names of those files and links. The
// entry at a name is looked at only in such a directory, where it may be an
// input; outputs below an output directory of their own cost no look. Where
// an input's file has a second name (a hard link), which may stand in any
// directory, every entry is looked at.
bool checkingInputs = false;
IdentitySet inputFiles;
IdentitySet inputDirectories;
bool someInputHasOtherNames = false;

void noteEntryOf(String name) {
  base::EntryName entry;
  if (base::entryNameOf(name, &entry)) inputDirectories.insert(entry.directory);
}

void noteInputOfRun(String name) {
  const base::FileStatus* file = base::inputStatus(name);
  if (file == nullptr) return;
  inputFiles.insert(base::identityOf(*file));
  someInputHasOtherNames = someInputHasOtherNames || file->links > 1;
  noteEntryOf(name);
  if (!base::collectedThroughLink(name)) return;
  // Read through a link: the link itself, and the name it leads to.
  if (const base::FileStatus* link = base::statEntry(name))
    inputFiles.insert(base::identityOf(*link));
  if (String resolved = base::resolvedPath(name)) noteEntryOf(resolved);
}

// Beside its input, or over it with a backup beside it, an output is named by
// its input's name and the extension. Every input's name ends in ".java", so
// such a name can be another input's only when the extension ends in "java"
// too, holds a '/' (which can lead anywhere), or through a link; and the
// outputs of two inputs have one name only when the inputs do.
bool outputsMayMeetInputs(StringList inputs) {
  String extension = base::currentOutputExtension();
  if (base::hasOutputDirectory() || base::endsWithIgnoreCase(extension, "java") ||
      base::charInString(base::pathSeparator, extension)) {
    return true;
  }
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    if (base::collectedThroughLink(p->head)) return true;
  }
  return false;
}

void reportCannotWrite(String path, String inputName, String reason, String other, String end) {
  base::writeStringToMessages("Cannot write '");
  base::writeStringToMessages(path);
  base::writeStringToMessages("' for '");
  base::writeStringToMessages(inputName);
  base::writeStringToMessages(reason);
  base::writeStringToMessages(other);
  base::writeStringToMessages(end);
}

bool isSameEntry(const base::EntryName& a, const base::EntryName& b) {
  return base::sameIdentity(a.directory, b.directory) && base::sameString(a.last, b.last);
}

// A second name (a hard link) of the file of the input being written, read by
// its own name: replacing that name leaves the text under the input's name,
// as a run stopped between its backup and its output leaves the two.
bool isOtherNameOfInput(const base::EntryName& entry, const base::FileStatus& found,
                        String inputName, const base::FileStatus* input) {
  if (input == nullptr || !base::sameIdentity(base::identityOf(found), base::identityOf(*input)))
    return false;
  base::EntryName own;
  return !base::collectedThroughLink(inputName) && base::entryNameOf(inputName, &own) &&
         !isSameEntry(entry, own);
}

// The entry at the name is an input's file, or a link an input was named by.
bool isInputOfRun(String name, const base::EntryName& entry, String inputName,
                  const base::FileStatus* input) {
  if (!someInputHasOtherNames && inputDirectories.count(entry.directory) == 0) return false;
  const base::FileStatus* status = base::statEntry(name);
  return status != nullptr && inputFiles.count(base::identityOf(*status)) != 0 &&
         !isOtherNameOfInput(entry, *status, inputName, input);
}

}  // namespace

void noteInputsOfRun(StringList inputs) {
  if (base::isOutputToStdout() || !outputsMayMeetInputs(inputs)) return;
  checkingInputs = true;
  base::recordOutputs();
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    if (!isStandardInputName(p->head)) noteInputOfRun(p->head);
  }
}

bool mayWriteOutputFor(String inputName) {
  // Without the input checks a backup is still checked against what the run
  // wrote: a backup made for another input is not replaced, and so the input
  // is not replaced either, as it would then have no backup.
  if (!checkingInputs && !base::keepsBackups()) return true;
  String name = base::nameReplacedFor(inputName);
  if (name == nullptr) return true;
  // First, as it may tell where the input's directory is without a look.
  const base::FileStatus* input = base::inputStatus(inputName);
  base::EntryName entry;
  // A directory that does not exist yet holds nothing to replace.
  if (!base::entryNameOf(name, &entry)) return true;
  base::WrittenName written;
  if (base::writtenAt(entry, &written)) {
    // Written for this input on an earlier pass: its first backup, which is
    // a second name of its file and so not taken for an input below.
    if (input != nullptr && base::sameIdentity(written.forInput, base::identityOf(*input)))
      return true;
    reportCannotWrite(name, inputName, "': it was written for '", written.inputName,
                      "' in this run.\n");
    return false;
  }
  if (!checkingInputs || !isInputOfRun(name, entry, inputName, input)) return true;
  reportCannotWrite(name, inputName, "': it is an input of this run.", "", "\n");
  return false;
}

}  // namespace quirma::shell
