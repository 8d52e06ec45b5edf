#include "shell/shell.h"

#include <cerrno>

namespace quirma::shell {

namespace {

// Whether outputs are checked against the inputs of the run (see
// `outputsMayMeetInputs`); what the run wrote is checked in every run that
// writes files.
bool checkingInputs = false;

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

void reportLookFailure(String path, String inputName, int error) {
  reportCannotWrite(path, inputName, "': ", base::systemReason(error), ".\n");
}

// A second name (a hard link) of the file of the input being written, read by
// its own name and no input itself: replacing that name leaves the text under
// the input's name, as a run stopped between its backup and its output leaves
// the two.
bool isOtherNameOfInput(base::FileIdentity found, const base::EntryName& entry, String inputName,
                        const base::EntryName& own) {
  const base::FileStatus* input = base::inputStatus(inputName);
  return input != nullptr && base::sameIdentity(found, base::identityOf(*input)) &&
         !base::collectedThroughLink(inputName) && !base::sameEntry(entry, own);
}

// The entry at a name is looked at where it may be another name of what the
// run wrote or read: in a directory the run wrote into, anywhere while a name
// it wrote is not identified, in a directory of the inputs, and anywhere
// when an input's file has other names. Elsewhere, and where outputs cannot
// meet inputs, the entry names suffice.
bool mustLookAt(const base::EntryName& entry) {
  return base::wroteInto(entry.directory) || base::someNameUnidentified() ||
         (checkingInputs &&
          (base::inputsHaveOtherNames() || base::isInputDirectory(entry.directory)));
}

// What the pass does with a name the run wrote (`base::passOver`): a name
// written for the input itself on an earlier pass (an input named twice) is
// written again, but for the backup of the file read, which stays, and which
// the file read is told; one written for another input is not replaced, nor
// another's file (a save) that the run left at a backup's name.
bool mayReplaceWritten(String name, String inputName, base::FileRead* read,
                       const base::EntryName& own, const base::WrittenName& written) {
  base::PassAnswer answer = base::passOver(read, name, own, written);
  if (answer.pass != base::Pass::kRefuse) {
    if (read != nullptr) read->standingBackup = answer.standingBackup;
    return true;
  }
  reportCannotWrite(name, inputName, "': it was written for '", written.inputName,
                    "' in this run.\n");
  return false;
}

void reportInput(String name, String inputName) {
  reportCannotWrite(name, inputName, "': it is an input of this run.", "", "\n");
}

// "Cannot write '<name>' for '<input>': it may be '<other>', which could not
// be told apart from it: <reason>.": a name that may be one the run wrote or
// reads in another spelling, where the look that would tell failed. False.
bool reportNotToldApart(String name, String inputName, const base::SpellingMatch& match) {
  reportCannotWrite(name, inputName, "': it may be '", match.other,
                    "', which could not be told apart from it: ");
  base::writeStringToMessages(base::systemReason(match.unknown));
  base::writeStringToMessages(".\n");
  return false;
}

// Where the name's file system may not tell files by their numbers, a name
// that met nothing the run wrote or reads, by its entry or its file, may be
// one of them in another spelling (`base::meetsBySpelling`), which is then
// taken as that.
bool mayReplaceBySpelling(String name, const base::EntryName& entry, String inputName,
                          base::FileRead* read, const base::EntryName& own) {
  base::SpellingMatch match;
  if (base::meetsBySpelling(name, entry, base::SpellingMeets::kWritten, &match)) {
    if (match.unknown != 0) return reportNotToldApart(name, inputName, match);
    return mayReplaceWritten(name, inputName, read, own, match.written);
  }
  if (checkingInputs &&
      base::meetsBySpelling(name, entry, base::SpellingMeets::kInput, &match)) {
    if (match.unknown != 0) return reportNotToldApart(name, inputName, match);
    reportInput(name, inputName);
    return false;
  }
  return true;
}

// What the name leads to now, whatever its spelling: a file the run wrote for
// another input, or an input's file, is not replaced.
bool mayReplaceWhatItLeadsTo(String name, const base::EntryName& entry, String inputName,
                             base::FileRead* read, const base::EntryName& own) {
  const base::FileStatus* found = base::statEntry(name);
  if (found == nullptr) {
    int failure = errno;
    if (failure == ENOENT || failure == ENOTDIR) return true;
    reportLookFailure(name, inputName, failure);
    return false;
  }
  base::FileIdentity file = base::identityOf(*found);
  base::WrittenName written;
  if (base::wroteFile(file, &written)) {
    return mayReplaceWritten(name, inputName, read, own, written);
  }
  // A name the run wrote without identifying it may be this one.
  if (base::someNameUnidentified() && base::findUnidentified(entry, &written)) {
    return mayReplaceWritten(name, inputName, read, own, written);
  }
  if (checkingInputs && base::isInputFile(file) &&
      !isOtherNameOfInput(file, entry, inputName, own)) {
    reportInput(name, inputName);
    return false;
  }
  return mayReplaceBySpelling(name, entry, inputName, read, own);
}

// Whether the output may replace the name `name` that writing it replaces
// (`base::nameReplacedFor`).
bool mayReplaceName(String name, String target, bool targetFound, String inputName,
                    base::FileRead* read, const base::EntryName& entry,
                    const base::EntryName& own) {
  base::WrittenName written;
  if (base::writtenAt(entry, &written)) {
    return mayReplaceWritten(name, inputName, read, own, written);
  }
  if (checkingInputs && base::isInputEntry(entry)) {
    reportInput(name, inputName);
    return false;
  }
  // Nothing at the target, when it is the name itself, is all there is to
  // see: the run writes no symbolic links, and an input's are its names.
  if (!targetFound && base::sameString(name, target)) return true;
  if (mustLookAt(entry)) return mayReplaceWhatItLeadsTo(name, entry, inputName, read, own);
  return mayReplaceBySpelling(name, entry, inputName, read, own);
}

// Under -overwrite, where the input's file system may not tell files by
// their numbers, an input whose file is not known by its number as a text
// of the run's is not read where its name may be, in another spelling, one
// that the run gave a new text: such a file system may show what that
// spelling showed before (exFAT's server keeps a size and cached bytes per
// spelling), and the text read would be cut or stale.
bool mayReadAgain(String inputName, const base::FileRead* read, const base::EntryName& own) {
  if (!base::outputsReplaceInputs()) return true;
  if (read != nullptr && read->record != base::kNoRecord) return true;
  base::SpellingMatch match;
  if (!base::meetsBySpelling(inputName, own, base::SpellingMeets::kNewTextOfInput, &match)) {
    return true;
  }
  if (match.unknown != 0) return reportNotToldApart(inputName, inputName, match);
  reportCannotWrite(inputName, inputName, "': it was written for '", match.written.inputName,
                    "' in this run.\n");
  return false;
}

}  // namespace

void noteInputsOfRun(StringList inputs) {
  if (base::isOutputToStdout()) return;
  base::recordOutputs();
  if (!outputsMayMeetInputs(inputs)) return;
  checkingInputs = true;
  for (StringList p = inputs; p != nullptr; p = p->tail) {
    if (!isStandardInputName(p->head)) base::noteInput(p->head);
  }
  // A Java file named or walked that could not be looked at, or is no
  // regular file, is an input all the same: nothing is written in its place.
  for (StringList p = base::inputsNotCollected(); p != nullptr; p = p->tail) {
    base::noteInput(p->head);
  }
}

bool refusedAsWrittenBySpelling(String inputName) {
  base::EntryName own;
  return base::entryNameOf(inputName, &own) == 0 && !mayReadAgain(inputName, nullptr, own);
}

bool mayWriteOutputFor(String inputName, base::FileRead* read) {
  if (base::isOutputToStdout()) return true;
  String target = nullptr;
  bool targetFound = false;
  int failure = base::lookAtOutputTarget(inputName, &target, &targetFound);
  if (failure != 0) {
    reportLookFailure(target, inputName, failure);
    return false;
  }
  String name = base::nameReplacedFor(inputName);
  base::EntryName own;
  if (name == nullptr) {
    // Under -overwrite -nobackup the input's own name alone is replaced.
    return base::entryNameOf(inputName, &own) != 0 || mayReadAgain(inputName, read, own);
  }
  base::EntryName entry;
  failure = base::entryNameOf(name, &entry);
  // A directory that does not exist yet holds nothing to replace.
  if (failure == ENOENT) {
    return base::entryNameOf(inputName, &own) != 0 || mayReadAgain(inputName, read, own);
  }
  if (failure == 0) failure = base::entryNameOf(inputName, &own);
  if (failure != 0) {
    reportLookFailure(name, inputName, failure);
    return false;
  }
  return mayReplaceName(name, target, targetFound, inputName, read, entry, own) &&
         mayReadAgain(inputName, read, own);
}

}  // namespace quirma::shell
