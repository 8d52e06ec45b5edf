#include "base/replacements.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace quirma::base {

namespace {

// Text that replaces an input waits in the group under no name until the
// group is full, a name of it is read or written again, or the run ends. One
// flush of the file system then serves the whole group, where a flush per
// file would wait for the device once per file. A text that cannot wait so
// is completed at once, with the group: one with a name (where the file
// system offers no unnamed files), which a kill would leave behind, and one
// on a file system whose flush does not serve its files
// (`flushesOncePerGroup`), which is flushed by itself.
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
  bool flushedAlone;         // by itself rather than by its file system's flush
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
RefusedReplacementReport refusalReport = nullptr;
bool runEnding = false;

// Whether the file system of the entry's new text flushes once for the
// group; the last device asked about is remembered.
bool flushesWithGroup(const Replacement& r) {
  static std::uint64_t lastDevice = 0;
  static bool lastAnswer = false;
  std::uint64_t device = deviceOf(r);
  if (device != 0 && device == lastDevice) return lastAnswer;
  bool answer = flushesOncePerGroupOn(::fileno(r.file.stream));
  if (device != 0) {
    lastDevice = device;
    lastAnswer = answer;
  }
  return answer;
}

// Whether an entry before `i` was flushed with the file system of i's.
bool flushedWithEarlier(int i) {
  std::uint64_t device = deviceOf(group[i]);
  for (int j = groupCompleted; j < i; ++j) {
    if (!group[j].flushedAlone && device != 0 && deviceOf(group[j]) == device) return true;
  }
  return false;
}

// Flushes the group's texts: each of those flushed alone by itself, the
// others one file system at a time. A flush of a file system also reports
// failures of files that are not the group's; each file of the group that
// waited for it is then flushed by itself, which reports only its own. 0, or
// the failure, *failed the entry it belongs to.
int flushGroup(int* failed) {
  for (int i = groupCompleted; i < groupSize; ++i) {
    const Replacement& r = group[i];
    if (!r.flushedAlone && (flushedWithEarlier(i) || flushFileSystemOf(r.file) == 0)) continue;
    for (int j = i; j < groupSize; ++j) {
      bool waited = j == i || (!r.flushedAlone && !group[j].flushedAlone &&
                               deviceOf(group[j]) == deviceOf(r));
      if (!waited) continue;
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
    if (refusalReport != nullptr) refusalReport(r.target, 0);
    ++refusedReplacements;
    return true;
  }
  if (r.backupName != nullptr) {
    int failure = giveSecondName(r.target, r.backupName);
    if (failure != 0) {
      discardNewFile(&r.file);
      writeStringToMessages("Failed to back up file '");
      writeStringToMessages(r.target);
      reportFailure("' as '", r.backupName, failure);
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

// Everything the group needs later is taken now: completing it allocates
// nothing, as it may run on the way out of a run that ran out of memory.
void joinReplacements(const NewFile& file, String target, String backupName, std::uint64_t bytes) {
  Replacement& r = group[groupSize++];
  r = Replacement{};
  r.file = file;
  r.target = target;
  r.hasTargetEntry = entryNameOf(target, &r.targetEntry) == 0;
  r.backupName = backupName;
  if (backupName != nullptr) r.hasBackupEntry = entryNameOf(backupName, &r.backupEntry) == 0;
  if (const FileStatus* input = inputStatus(target)) {
    r.hasInput = true;
    r.input = identityOf(*input);
  }
  if (const FileStatus* read = statusWhenOpened(target)) {
    r.hasStatusRead = true;
    r.statusRead = *read;
  }
  r.flushedAlone = file.name != nullptr || !flushesWithGroup(r);
  groupBytes += bytes;
  // Each waiting text holds a descriptor: a group takes at most a quarter of
  // what the process may open, so that inputs can still be read.
  static const int groupFiles = std::max(1, std::min(kGroupFiles, openFilesLimit() / 4));
  if (r.flushedAlone || groupSize >= groupFiles || groupBytes >= kGroupBytes) {
    completeReplacements();
  }
}

bool replacementsWaiting() { return groupCompleted < groupSize; }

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
      (keepsBackups() && entryNameOf(backupNameOf(inputName), &entry) == 0 && meetsGroup(entry))) {
    completeReplacements();
  }
}

int replacementsRefused() { return refusedReplacements; }

void setRefusedReplacementReport(RefusedReplacementReport report) { refusalReport = report; }

}  // namespace quirma::base
