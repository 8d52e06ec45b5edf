#include "base/replacements.h"

#include <sys/stat.h>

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
  WrittenId textRecord;      // the run's records of the two names (kNoRecord: none)
  WrittenId backupRecord;
  WrittenId standingBackup;  // the backup of the file read, which stands instead
  bool readWritten;          // the file read is a text the run wrote, not the original
  bool hasTargetEntry;
  EntryName targetEntry;
  bool hasBackupEntry;
  EntryName backupEntry;
  bool hasInput;
  FileIdentity input;        // of the input's file as the run first met it
  // The input's file as it was opened for reading, which the group lets go
  // once the text is in place; null, or its status not known, where it is
  // not to be replaced (`statusFailureOf`).
  FileRead* read;
  // Where the new text's times are whole seconds, the bytes written to it
  // (null otherwise).
  const char* bytesWritten;
  std::uint64_t bytesWrittenLength;
  // Where numbers may not tell, what the new text holds (`NewFile::written`).
  KeptContent written;
  bool flushedAlone;         // by itself rather than by its file system's flush
};

// Why the status of the file read is not known (EBADF: there is none); 0
// where it is.
int statusFailureOf(const Replacement& r) {
  return r.read != nullptr ? r.read->statusFailure : EBADF;
}

// The file read, as what replaces it judges what its name shows.
FileSeen seenAsRead(const Replacement& r, bool withBytes = true) {
  return seenAsRead(*r.read, withBytes);
}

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

// Texts left waiting (a test that did not complete its group) go, and their
// files read are let go.
const RunStateForgetter forgetting{[] {
  while (groupCompleted < groupSize) {
    Replacement& r = group[groupCompleted++];
    discardOrSay(&r.file, r.target);
    releaseFileRead(r.read);
  }
  for (Replacement& r : group) r = Replacement{};
  groupSize = 0;
  groupCompleted = 0;
  groupBytes = 0;
  refusedReplacements = 0;
  refusalReport = nullptr;
  runEnding = false;
}};

// Whether the file system of the entry's new text flushes once for the
// group.
bool flushesWithGroup(const Replacement& r) {
  return deviceOffers(deviceOf(r), Offer::kOneFlushPerGroup, ::fileno(r.file.stream));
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

// What the input's name shows of the file read, before anything of the
// run's touched it, by its status alone (where numbers may not tell, or
// times are whole seconds, kMayBe: the bytes are compared once what the
// name holds is out of reach of a save by its name); *failure is the errno
// value of a look that failed (0: it changed, or is gone). `fresh`: asked
// of the file system's server rather than the attributes a client keeps.
Sameness lookAtInput(const Replacement& r, int* failure, bool fresh = false) {
  FileStatus now;
  *failure = 0;
  bool looked = fresh ? freshEntryStatusInto(r.target, &now) : statEntryInto(r.target, &now);
  if (looked && S_ISLNK(now.mode)) looked = statPathInto(r.target, &now);
  if (looked) return judgeFile(seenAsRead(r, false), Moment::kUntouched, now, r.target, failure);
  if (!meansNothingThere(errno)) *failure = errno;
  return *failure != 0 ? Sameness::kNotSeen : Sameness::kGone;
}

// The input is left as it is, for the reason `failure` (0: it changed since
// it was read); its new text goes, where it is not closed yet. False where
// the new text stays under a hidden name, which is said.
bool refuse(Replacement& r, int failure) {
  if (refusalReport != nullptr) refusalReport(r.target, failure);
  ++refusedReplacements;
  return discardOrSay(&r.file, r.target);
}

void reportBackupFailure(const Replacement& r, int failure) {
  writeStringToMessages("Failed to back up file '");
  writeStringToMessages(r.target);
  reportFailure("' as '", r.backupName, failure);
}

// The backup's name holds `file`, the file read, which the run put there.
void noteBackup(const Replacement& r, const FileIdentity& file) {
  if (!runEnding) notePlaced(r.backupRecord, file);
}

// What the run wrote is recorded by the files it put there, not by a look
// that may fail: at the input's name, the new text as it was closed
// (`newText`); at the backup's name, `backup` (null: none was made), or
// else the backup of the file read where that stays. The new text is
// recorded with its status as it was closed, which a later pass that finds
// its number asks of the file it opens (another file may have taken the
// number since), and where numbers may not tell, or its times are whole
// seconds, with what it holds (`KeptContent`), by which such a pass knows
// it; a backup, which no pass opens (none is made at an input's name), is
// known by the name the run gave it.
// A run that is ending reads nothing again and records nothing, allocating
// nothing.
void noteCompleted(const Replacement& r, const FileStatus& newText, const FileIdentity* backup) {
  if (runEnding) return;
  WrittenId backupRecord = r.standingBackup;
  if (backup != nullptr) {
    noteBackup(r, *backup);
    backupRecord = r.backupRecord;
  }
  if (r.textRecord == kNoRecord) return;
  // Where its times are whole seconds, another file of its size made within
  // its second shows them too: what it holds is kept, from the bytes written.
  KeptContent kept = r.written;
  if (!kept.known && r.bytesWritten != nullptr && hasWholeSecondTimes(newText)) {
    kept = {true, S_IFREG, r.bytesWrittenLength, digestOf(r.bytesWritten, r.bytesWrittenLength)};
  }
  notePlaced(r.textRecord, identityOf(newText), backupRecord, kept, &newText);
}

// The new text as it was closed (`newText`), as `judgeFile` sees it. Where
// its device's numbers tell, its number, size and modification time tell it,
// as no save copies the time at which the run wrote it, and where its times
// are whole seconds, so do the bytes written; where they may not tell (a
// name forgotten by the kernel shows a new number on a FUSE mount), only
// its kind, size and the bytes written, which are kept there, tell it: not
// the time it was closed with, which such a server may show in whole seconds
// or set itself once the file is closed (SMB).
FileSeen newTextSeen(const Replacement& r, const FileStatus& newText) {
  FileSeen seen;
  seen.status = &newText;
  seen.numbersTell = r.read == nullptr || r.read->numbersTell;
  seen.numberIsItsOwn = seen.numbersTell;
  seen.timeTells = seen.numbersTell;
  seen.bytes = r.bytesWritten;
  seen.length = r.bytesWrittenLength;
  return seen;
}

// What the file at `path` is of the new text as it was closed (`newText`):
// kSame, kGone where nothing is there, kNotSeen where a look failed
// (*failure), else another file; *seen what the look showed, where one is
// asked for. Where a look since the exchange saw it as `since`, after which
// nothing of the run's touched it, it is judged as that look saw it
// (`judgeFileReadSince`).
Sameness judgeNewText(const Replacement& r, const char* path, const FileStatus& newText,
                      int* failure, FileStatus* seen = nullptr,
                      const FileStatus* since = nullptr) {
  *failure = 0;
  FileStatus now;
  if (!statEntryInto(path, &now)) {
    if (meansNothingThere(errno)) return Sameness::kGone;
    *failure = errno;
    return Sameness::kNotSeen;
  }
  if (seen != nullptr) *seen = now;
  if (since != nullptr) {
    return judgeFile(judgeFileReadSince(newTextSeen(r, newText), *since), Moment::kUntouched,
                     now, path, failure);
  }
  return judgeFile(newTextSeen(r, newText), Moment::kMoved, now, path, failure);
}

// Whether the input's name holds the new text as it was closed (`newText`):
// 0 with *holds set (false where nothing is there), and *seen what the look
// showed, or the errno value of a look that failed.
int holdsNewText(const Replacement& r, const FileStatus& newText, bool* holds,
                 FileStatus* seen = nullptr) {
  int failure = 0;
  *holds = judgeNewText(r, r.target, newText, &failure, seen) == Sameness::kSame;
  return failure;
}

// Whether what the exchange back brought out to `temporary` holds a save:
// it is not the new text as it was closed (`newText`) by its file, size or
// modification time, or where its bytes were kept, by its bytes. 0 with
// *save set (false where nothing is there), or the errno value of a look
// that failed.
int lookAtWhatCameBack(const Replacement& r, const char* temporary, const FileStatus& newText,
                       bool* save) {
  int failure = 0;
  Sameness verdict = judgeNewText(r, temporary, newText, &failure);
  *save = verdict == Sameness::kAnother || verdict == Sameness::kMayBe;
  return failure;
}

enum class PutBack {
  kPutBack,   // what came out is at the input's name again, the new text out
  kLeft,      // the input's name holds another text, and what came out stays
  kUnlooked,  // the input's name could not be looked at: nothing was exchanged
  kFailed,    // an exchange back failed, which is reported
};

// Removes the file `file` that the run put at the hidden name `name`, or,
// where that is null, leaves what could not be looked at, for the reason
// `unknown`; what stays there is said as holding `held` of the input. True
// when nothing stays.
bool removeOrSay(const Replacement& r, const char* name, const FileIdentity* file, Held held,
                 int unknown = 0, const OwnedAs& owned = {}) {
  LeftBehind left;
  removeLeftBehind(name, file, unknown, &left, owned);
  return reportLeftBehind(left, held, r.target);
}

// Removes the new text `newText` the run left at the hidden name `name`, by
// its identity or, where numbers may not tell, by its bytes; what stays is
// said.
bool removeNewText(const Replacement& r, const char* name, const FileStatus& newText) {
  FileIdentity file = identityOf(newText);
  FileSeen seen = newTextSeen(r, newText);
  return removeOrSay(r, name, &file, Held::kNewText, 0, {&seen, Moment::kMoved, false});
}

// "Failed to rename '<temporary>' back to '<target>': <reason>; aborted."
void sayNotBack(const Replacement& r, const char* temporary, int failure) {
  writeStringToMessages("Failed to rename '");
  writeStringToMessages(temporary);
  reportFailure("' back to '", r.target, failure);
}

// Where a look, asked of the server, finds nothing at the input's name once
// what it held could not go back from `at`, that is said, and where that is: "'<name>' is left
// empty: what it held is at '<at>'.".
void sayLeftEmpty(const Replacement& r, const char* at) {
  FileStatus there;
  if (freshEntryStatusInto(r.target, &there) || !meansNothingThere(errno)) return;
  writeStringToMessages("'");
  writeStringToMessages(r.target);
  writeStringToMessages("' is left empty: what it held is at '");
  writeStringToMessages(at);
  writeStringToMessages("'.\n");
}

// A hidden name that holds no text of the run's but what it moves back to
// the input's name, as its server showed it just before the first try of
// that move: refused as busy, the move is tried again only while the name
// shows that still (`stillShowsEntry`), so that another process's file put
// there meanwhile stays. Nothing is tried again where that look failed.
struct StillShown {
  const char* name;
  FileStatus seen{};
  int unseen;  // the errno value of the first look, where it failed
  explicit StillShown(const char* hidden)
      : name(hidden), unseen(freshEntryStatusInto(hidden, &seen) ? 0 : errno) {}
  int operator()() const {
    if (unseen != 0) return unseen;
    return stillShowsEntry(name, seen) ? 0 : kChangedWhileWaiting;
  }
  // What the first look showed; null where it failed.
  const FileStatus* shown() const { return unseen == 0 ? &seen : nullptr; }
};

// The new text, as it was closed (`newText`), judged again at its hidden
// name `name` before a new try of a step that moves it, refused as busy
// (`stillHoldsOwnFile`): by its status where that still shows what was
// judged, first what it was closed with, else by its kind, size and bytes.
struct NewTextJudgedAgain {
  const Replacement& r;
  const char* name;
  const FileStatus& newText;
  FileSeen seen;
  JudgedStatus judged;
  NewTextJudgedAgain(const Replacement& replacement, const char* hidden, const FileStatus& closed)
      : r(replacement), name(hidden), newText(closed), seen(newTextSeen(r, newText)) {
    noteJudged(&judged, newText, Sameness::kSame);
  }
  int operator()() {
    return stillHoldsOwnFile(name, identityOf(newText), {&seen, Moment::kMoved}, &judged);
  }
};

// How the exchange back went.
enum class Back {
  kExchanged,
  kNameChanged,  // a save took the input's name, or went into the new text: nothing exchanged
  kUnlooked,     // the input's name could not be looked at: nothing exchanged
  kFailed,       // the exchange failed, which is reported
};

// Exchanges the two names again, where the input's name holds the new text
// as it was closed (`newText`): so it did just before, as the look then saw
// it (`since`), and so it must before each new try of an exchange refused as
// busy, unchanged since; *lookFailure is the errno value of a look at it
// that failed.
Back exchangeBack(const Replacement& r, const char* temporary, const FileStatus& newText,
                  const FileStatus& since, int* lookFailure) {
  JudgedStatus judged;
  noteJudged(&judged, since, Sameness::kSame);
  bool holds = true;
  // What came out, at `temporary`, must still be there too.
  StillShown cameOut(temporary);
  auto stillNewText = [&] {
    if (int reason = cameOut(); reason != 0) return reason;
    Sameness verdict = judgedAgain(r.target, &judged, [&](FileStatus* seen) {
      return judgeNewText(r, r.target, newText, lookFailure, seen, &since);
    });
    holds = verdict == Sameness::kSame;
    if (*lookFailure != 0) return *lookFailure;
    return holds ? 0 : kChangedWhileWaiting;
  };
  int failure = exchangeNames(temporary, r.target, cameOut.shown(), judgeAgain(stillNewText),
                              AfterInterrupt::kWaits);
  if (failure == 0) return Back::kExchanged;
  if (*lookFailure != 0) return Back::kUnlooked;
  if (!holds) return Back::kNameChanged;
  sayNotBack(r, temporary, failure);
  return Back::kFailed;
}

// Puts what came out of the input's name, at `temporary`, back at that name
// by exchanging the two again; the new text `newText` comes back to
// `temporary`, *lookFailure the errno value of a look at it that failed (0
// otherwise). Only the new text is exchanged back: where the input's name
// holds anything else (a save by a rename since, or one into the new text),
// that stays, and so does what came out; where it cannot be looked at, which
// tells neither, nothing is exchanged, and *lookFailure is that look's
// errno value. A save that the look before the exchange missed (one in the
// instant between the two, or where times are whole seconds, one of as many
// bytes within the same second) comes out in the new text's place: the two
// names are exchanged once more, so that the input's name holds the save. A
// failure leaves what is at the input's name there.
PutBack putBack(const Replacement& r, const char* temporary, const FileStatus& newText,
                int* lookFailure) {
  bool holds = false;
  FileStatus seen;
  *lookFailure = holdsNewText(r, newText, &holds, &seen);
  if (*lookFailure != 0) return PutBack::kUnlooked;
  if (!holds) return PutBack::kLeft;
  switch (exchangeBack(r, temporary, newText, seen, lookFailure)) {
    case Back::kExchanged:
      break;
    case Back::kNameChanged:
      return PutBack::kLeft;
    case Back::kUnlooked:
      return PutBack::kUnlooked;
    case Back::kFailed:
      return PutBack::kFailed;
  }
  bool save = false;
  *lookFailure = lookAtWhatCameBack(r, temporary, newText, &save);
  if (!save) return PutBack::kPutBack;
  // Once more, for the save to take the name, nothing at the input's name
  // is judged before a new try: whatever it holds by then goes to the
  // hidden name, which is said as holding what the name held
  // (`refuseLeaving`). The save must still be at the hidden name.
  StillShown cameBack(temporary);
  if (int failure = exchangeNames(temporary, r.target, cameBack.shown(), judgeAgain(cameBack),
                                  AfterInterrupt::kWaits);
      failure != 0) {
    sayNotBack(r, temporary, failure);
    return PutBack::kFailed;
  }
  return PutBack::kLeft;
}

// The new text that the exchange back brought out to `temporary` goes;
// where the look at it failed (`lookFailure`), it stays and is said as what
// came back, since it may be a save made meanwhile.
bool removeWhatCameBack(const Replacement& r, const char* temporary, const FileStatus& newText,
                        int lookFailure) {
  if (lookFailure != 0) return removeOrSay(r, temporary, nullptr, Held::kCameBack, lookFailure);
  return removeNewText(r, temporary, newText);
}

// What the input's name held, a save, is at `temporary`.
void sayLeftAt(const Replacement& r, const char* temporary) {
  writeStringToMessages("What '");
  writeStringToMessages(r.target);
  writeStringToMessages("' held is left at '");
  writeStringToMessages(temporary);
  writeStringToMessages("'.\n");
}

// The input's name holds another text than the run's, which it keeps: the
// input is refused as changed, and what was left at `temporary` is said.
void refuseLeaving(Replacement& r, const char* temporary) {
  refuse(r, 0);
  sayLeftAt(r, temporary);
}

// What came out of the input's name by the exchange, at its temporary name:
// the entry there (a symbolic link, where the input's name was one), how
// many names it has, and the file it is or leads to.
struct CameOut {
  FileStatus entryStatus;
  FileStatus file;
};

// Looks at what came out; false when it cannot be looked at, errno telling
// why.
bool lookAtWhatCameOut(const char* temporary, CameOut* out) {
  if (!statEntryInto(temporary, &out->entryStatus)) return false;
  out->file = out->entryStatus;
  return !S_ISLNK(out->file.mode) || statPathInto(temporary, &out->file);
}

// Judges what came out of the input's name (by the exchange, or moved
// aside) whole, at its hidden name `hidden`, out of reach of a save by its
// name, as the file read: its bytes compared where they tell, so that a
// save up to the step is seen (a lower file of an overlay without its
// index, copied up by the step, shows other numbers, and its bytes tell).
// *out is what the look showed, *failure the errno value of a look or read
// that failed (kNotSeen).
Sameness judgeCameOut(const Replacement& r, const char* hidden, CameOut* out, int* failure) {
  *failure = 0;
  if (!lookAtWhatCameOut(hidden, out)) {
    if (meansNothingThere(errno)) return Sameness::kGone;
    *failure = errno;
    return Sameness::kNotSeen;
  }
  return judgeFile(seenAsRead(r), Moment::kMoved, out->file, hidden, failure);
}

// What came out of the input's name (`out`, by the exchange, or moved
// aside), judged again at its hidden name `hidden` before a new try of a
// step refused as busy: where its status still shows what the last whole
// judgement saw, that verdict stands; else it is judged whole as the file
// read, unchanged since it was last judged so (`judgeFileReadSince`), its
// bytes compared where they tell. The last verdict, and the errno value of
// a look or read that failed (kNotSeen), are kept.
struct CameOutJudgedAgain {
  const Replacement& r;
  const char* hidden;
  FileStatus since;
  JudgedStatus judged{};
  Sameness verdict = Sameness::kSame;
  int failure = 0;

  CameOutJudgedAgain(const Replacement& replacement, const char* name, const CameOut& out)
      : r(replacement), hidden(name), since(out.file) {
    noteJudged(&judged, out.entryStatus, Sameness::kSame);
  }
  int operator()() {
    verdict = judgedAgain(hidden, &judged, [&](FileStatus* seen) {
      CameOut now;
      if (!lookAtWhatCameOut(hidden, &now)) {
        if (meansNothingThere(errno)) return Sameness::kGone;
        failure = errno;
        return Sameness::kNotSeen;
      }
      *seen = now.entryStatus;
      Sameness judgedNow = judgeFile(judgeFileReadSince(seenAsRead(r), since),
                                     Moment::kUntouched, now.file, hidden, &failure);
      if (judgedNow == Sameness::kSame) since = now.file;
      return judgedNow;
    });
    return whyTriesEnd(verdict, failure);
  }
};

// Removes what came out of the input's name, `out` at its hidden name
// `name`, just judged the file read: the original, unless the run wrote the
// file read (a pass over a name it replaced). It was judged whole just now,
// by its bytes where they tell, at its hidden name, and is removed with no
// wait between: where the look before the removal shows the identity
// judged, that verdict stands, and its bytes are not read a second time
// (`OwnedAs::justJudged`). No save reaches that name by its name, and a
// process that held the input open since before it came out may write into
// it at any instant, after a second read as well as before it: reading
// again would tell nothing more. A symbolic link that came out was judged
// by the file it leads to, which tells nothing of the link; where numbers
// may not tell, it is known by its text, read now at the name no one else
// knows. What stays is said.
bool removeWhatCameOut(const Replacement& r, const char* name, const CameOut& out) {
  FileIdentity entry = identityOf(out.entryStatus);
  FileSeen read = seenAsRead(r);
  Held held = r.readWritten ? Held::kCameOut : Held::kOriginal;
  OwnedAs owned{.seen = &read, .moment = Moment::kMoved, .justJudged = true};
  if (S_ISLNK(out.entryStatus.mode)) {
    if (int unread = contentOf({.name = name}, &owned.kept); unread != 0) {
      return meansNothingThere(unread) || removeOrSay(r, name, nullptr, held, unread);
    }
  }
  return removeOrSay(r, name, &entry, held, 0, owned);
}

// Moves what came out of the input's name to the backup's name; to a backup
// name on another file system (by way of the extension), as a copy, which
// takes the name only where it is of the file read (`copyToName`), after
// which what came out goes. 0 with *backup the step's verdict and the file
// now at the backup's name, or the errno value of the failure; what stays
// under a temporary name is named in *left. The backup's name can be a name
// of what came out only where that has another name than its temporary one,
// or where its count of names may not tell.
int moveToBackup(const Replacement& r, const char* temporary, const CameOut& out,
                 SecondName* backup, LeftBehind* left) {
  FileIdentity entry = identityOf(out.entryStatus);
  *backup = SecondName{};
  backup->source = Sameness::kSame;
  backup->file = entry;
  // Where numbers may not tell, neither may the count of names: sshfs shows
  // one for each name, whatever the file has.
  bool otherNames = out.entryStatus.links > 1 ||
                    !deviceOffers(out.entryStatus.device, Offer::kTellingNumbers, -1, temporary);
  // What came out was judged the file read just before, whole, as `out`
  // shows it; so it must be before each new try of a move refused as busy,
  // else it is given back as after a change seen then.
  CameOutJudgedAgain cameOut(r, temporary, out);
  auto stillRead = [&] {
    int reason = cameOut();
    backup->source = cameOut.verdict;
    backup->lookFailure = cameOut.failure;
    return reason;
  };
  int failure = renameOnto(temporary, out.entryStatus, seenAsRead(r), otherNames, r.backupName,
                           left, judgeAgain(stillRead));
  if (backup->source != Sameness::kSame) return 0;
  if (failure != EXDEV) return failure;
  failure = copyToName(temporary, entry, seenAsRead(r), r.backupName, backup, left);
  if (failure != 0 || !holdsFileRead(*backup)) return failure;
  FileSeen read = seenAsRead(r);
  removeLeftBehind(temporary, &entry, 0, left, {&read, Moment::kMoved, false});
  return 0;
}

// The input's name could not be looked at, for the reason `failure`, to be
// given back: it keeps what it holds (the new text it was given, or a save
// made since), and what came out stays at `temporary`. Why it was to be given
// back is said first, and with it what came out is: the backup's failure
// (`backupFailure`, what its making left in `backupLeft`), after which it is
// the original; a change (`refusal` 0), after which it is what the input's
// name held, a save; or a look that failed (`refusal`), after which it is not
// known. The input's name was given its new text, which is said, not that it
// could not be written. The run is to end.
void keepBoth(Replacement& r, const char* temporary, int failure, int refusal, int backupFailure,
              const LeftBehind& backupLeft) {
  if (backupFailure != 0) {
    reportBackupFailure(r, backupFailure);
    reportLeftBehind(backupLeft, Held::kOriginal, r.target);
  } else {
    writeStringToMessages("'");
    writeStringToMessages(r.target);
    writeStringToMessages("' was given its new text, though ");
    if (refusal == 0) {
      writeStringToMessages("it changed while it was beautified.\n");
      sayLeftAt(r, temporary);
    } else {
      writeStringToMessages("what came out of it could not be looked at: ");
      writeStringToMessages(systemReason(refusal));
      writeStringToMessages(".\n");
    }
  }
  reportFailure("Failed to look at '", r.target, failure, "', which was given its new text");
  if (backupFailure == 0 && refusal == 0) return;
  Held held = backupFailure != 0 ? Held::kOriginal : Held::kCameOut;
  removeOrSay(r, temporary, nullptr, held, failure);
}

// The new text `newText`, exchanged with the input, gives the input's name
// back: what came out, at `temporary`, changed since it was read (the input
// is refused, for the reason `refusal`: 0 for a change, else the errno value
// of a look), or it could not become the backup (`backupFailure`, what its
// making left named in `backupLeft`). False where the run is to end: the
// name was given back after the backup failed, it could not be looked at to
// be given back, an exchange back failed, or a hidden name stays. Where the
// input's name holds another text, it keeps it: the input is refused, and no
// backup is needed.
bool giveNameBack(Replacement& r, const char* temporary, const FileStatus& newText, int refusal,
                  int backupFailure, const LeftBehind& backupLeft) {
  int lookFailure = 0;
  PutBack back = putBack(r, temporary, newText, &lookFailure);
  if (back == PutBack::kUnlooked) {
    keepBoth(r, temporary, lookFailure, refusal, backupFailure, backupLeft);
    return false;
  }
  bool givenBack = back == PutBack::kPutBack;
  if (back == PutBack::kLeft) refuseLeaving(r, temporary);
  if (givenBack && backupFailure == 0) refuse(r, refusal);
  if (givenBack && backupFailure != 0) reportBackupFailure(r, backupFailure);
  bool nothingLeft = reportLeftBehind(backupLeft, Held::kOriginal, r.target);
  if (givenBack) {
    nothingLeft = removeWhatCameBack(r, temporary, newText, lookFailure) && nothingLeft;
  }
  bool done = back == PutBack::kLeft || (givenBack && backupFailure == 0);
  return done && nothingLeft;
}

// "'<target>' was given its new text, but its original was removed from
// '<temporary>' before it could be backed up; aborted.": what came out of
// the input's name went from its hidden name, by another's hand, before the
// backup was made of it.
void sayOriginalRemoved(const Replacement& r, const char* temporary) {
  writeStringToMessages("'");
  writeStringToMessages(r.target);
  writeStringToMessages("' was given its new text, but its original was removed from '");
  writeStringToMessages(temporary);
  writeStringToMessages("' before it could be backed up; aborted.\n");
}

// The new text `newText` and what was at the input's name were exchanged:
// what came out, at `temporary`, is compared with the file that was read.
// Unchanged, it becomes the backup (or goes); else it is put back, and the
// input refused.
bool completeExchanged(Replacement& r, const char* temporary, const FileStatus& newText) {
  CameOut out;
  int failure = 0;
  if (judgeCameOut(r, temporary, &out, &failure) != Sameness::kSame) {
    return giveNameBack(r, temporary, newText, failure, 0, LeftBehind{});
  }
  if (r.backupName == nullptr) {
    // The new text is in place either way.
    noteCompleted(r, newText, nullptr);
    return removeWhatCameOut(r, temporary, out);
  }
  LeftBehind backupLeft;
  SecondName backup;
  if (int backupFailure = moveToBackup(r, temporary, out, &backup, &backupLeft);
      backupFailure != 0) {
    return giveNameBack(r, temporary, newText, 0, backupFailure, backupLeft);
  }
  // What came out went from its hidden name before a copy to another file
  // system could be made of it: the input's name keeps its new text.
  if (backup.source == Sameness::kGone) {
    noteCompleted(r, newText, nullptr);
    sayOriginalRemoved(r, temporary);
    reportLeftBehind(backupLeft, Held::kOriginal, r.target);
    return false;
  }
  // A copy to another file system that found what came out changed, or
  // could not look at it: it is given back, as after a change seen before.
  if (!holdsFileRead(backup)) {
    bool nothingLeft = reportLeftBehind(backupLeft, Held::kOriginal, r.target);
    return giveNameBack(r, temporary, newText, backup.lookFailure, 0, LeftBehind{}) &&
           nothingLeft;
  }
  noteCompleted(r, newText, &backup.file);
  return reportLeftBehind(backupLeft, Held::kOriginal, r.target);
}

// The input's name judged again before a new try of a step on it refused as
// busy (the exchange, or the move aside), as just before the first
// (`lookAtInput`): by its status alone, asked of its server, which must show
// the file read, or a file that only its bytes can tell from it (kMayBe).
// What the step brings out of the name is judged whole once it is out, and
// opening the file to compare its bytes now would earn the next try its
// refusal on a share. The judgement that ended the tries is kept
// (`stopped`, `verdict`, `failure`).
struct InputJudgedAgain {
  const Replacement& r;
  bool stopped = false;
  Sameness verdict = Sameness::kSame;
  int failure = 0;

  int operator()() {
    verdict = lookAtInput(r, &failure, true);
    int reason = whyTriesEnd(verdict, failure, true);
    stopped = reason != 0;
    return reason;
  }
  // The errno value the refusal gives: 0 for a change.
  int refusal() const { return verdict == Sameness::kNotSeen ? failure : 0; }
};

// What was moved out of the input's name to the hidden name `from`, as the
// look before the move showed it, goes back to that name, where it is still
// free: a file made there meanwhile stays, and so does what came out,
// beside it, which is said ("What '<name>' held is left at '<from>'."), as
// is a move back that failed ("Failed to rename '<from>' back to '<name>':
// <reason>; aborted.", then, where a look finds nothing at the input's
// name, and `from` still showed what it held, "'<name>' is left empty: what
// it held is at '<from>'."). Every way the device offers of taking a free
// name is tried (`moveToFreeName`). Refused as busy, the move is tried
// again only while `from` shows what it showed before the first try. Where
// a hard link stands in for the move, the name `from` goes once the link is
// made, as the file read (`isFileRead`) or where it is not, as the file
// whose bytes are read now. False where what came out stays at `from`.
bool moveBack(const Replacement& r, const char* from, bool isFileRead) {
  StillShown shown(from);
  FileSeen read = seenAsRead(r);
  OwnedAs owned{.seen = &read, .moment = Moment::kMoved};
  if (!isFileRead) {
    owned = OwnedAs{};
    contentOf({.name = from}, &owned.kept);
  }
  LeftBehind left;
  // Where the tries end since `from` shows another file, or nothing, what
  // the input's name held is not known to be there.
  bool stillShown = true;
  auto shownAgain = [&] {
    int reason = shown();
    stillShown = reason == 0;
    return reason;
  };
  int failure = moveToFreeName(from, identityOf(shown.seen), owned, r.target, deviceOf(r), &left,
                               judgeAgain(shownAgain));
  if (failure == EEXIST) sayLeftAt(r, from);
  if (failure != 0 && failure != EEXIST) {
    sayNotBack(r, from, failure);
    if (stillShown && failure != ENOENT) sayLeftEmpty(r, from);
  }
  bool nothingLeft = reportLeftBehind(left, isFileRead ? Held::kOriginal : Held::kCameOut, r.target);
  return failure == 0 && nothingLeft;
}

// A replacement where no exchange is offered, in its steps, and what each
// leaves for the next (see completeByRenaming). Each answers whether the
// replacement goes on, and where it does not, *done what completeReplacement
// answers: false where the run is to end.
struct ByRenaming {
  Replacement& r;
  const char* temporary;
  const FileStatus& newText;
  char aside[kTemporaryNameBytes];
  CameOut out{};
  SecondName backup{};
  LeftBehind backupLeft;
  NewTextJudgedAgain newTextAgain;
  // No process holds the new text's hidden name, nor reaches it by its
  // name: as it was closed, it was the run's.
  OwnedAs newTextOwned;

  ByRenaming(Replacement& replacement, const char* hidden, const FileStatus& closed)
      : r(replacement), temporary(hidden), newText(closed), newTextAgain(r, hidden, closed),
        newTextOwned{.seen = &newTextAgain.seen, .moment = Moment::kMoved, .justJudged = true} {}

  // What the input's name holds goes aside, refused as busy tried again
  // while the name shows the file read by its status (`InputJudgedAgain`),
  // and is judged there whole; anything but the file read goes back.
  bool movedAside(bool* done) {
    InputJudgedAgain input{r};
    if (int failure = moveToFreshName(r.target, deviceOf(r), aside, judgeAgain(input));
        failure != 0) {
      bool refused = input.stopped || meansNothingThere(failure);
      if (refused) {
        refuse(r, input.stopped ? input.refusal() : 0);
      } else {
        reportFailure("Failed to move '", r.target, failure, "' aside");
      }
      *done = removeNewText(r, temporary, newText) && refused;
      return false;
    }
    int lookFailure = 0;
    Sameness verdict = judgeCameOut(r, aside, &out, &lookFailure);
    if (verdict == Sameness::kSame) return true;
    refuse(r, verdict == Sameness::kNotSeen ? lookFailure : 0);
    // Gone from its hidden name (removed by another's hand), it goes back
    // nowhere.
    bool back = verdict == Sameness::kGone || moveBack(r, aside, false);
    *done = removeNewText(r, temporary, newText) && back;
    return false;
  }

  // What came aside takes the backup's name (`moveToBackup`); where it
  // cannot, it goes back. Gone from its hidden name before a copy to
  // another file system could be made of it, the new text takes the empty
  // name all the same.
  bool movedOnToBackup(bool* done) {
    int backupFailure = moveToBackup(r, aside, out, &backup, &backupLeft);
    bool gone = backupFailure == 0 && backup.source == Sameness::kGone;
    if (backupFailure == 0 && !gone && holdsFileRead(backup)) return true;
    if (gone) {
      LeftBehind movedLeft;
      int failure = moveToFreeName(temporary, identityOf(newText), newTextOwned, r.target,
                                   deviceOf(r), &movedLeft, judgeAgain(newTextAgain));
      if (failure == 0) {
        noteCompleted(r, newText, nullptr);
        sayOriginalRemoved(r, aside);
      } else {
        reportFailure("Failed to rename the new text to '", r.target, failure);
        removeNewText(r, temporary, newText);
      }
      reportLeftBehind(movedLeft, Held::kNewText, r.target);
      reportLeftBehind(backupLeft, Held::kOriginal, r.target);
      *done = false;
      return false;
    }
    if (backupFailure != 0) {
      reportBackupFailure(r, backupFailure);
    } else {
      refuse(r, backup.source == Sameness::kNotSeen ? backup.lookFailure : 0);
    }
    bool back = moveBack(r, aside, backupFailure != 0);
    bool nothingLeft = reportLeftBehind(backupLeft, Held::kOriginal, r.target);
    *done = removeNewText(r, temporary, newText) && back && nothingLeft && backupFailure == 0;
    return false;
  }

  // The new text takes the input's name where that is still free
  // (`moveToFreeName`), refused as busy tried again while the new text is
  // still at its hidden name, and what came aside, where it waits, still
  // the file read. A file made at the free name meanwhile (a save) stays
  // there, and the file read where it went: at the backup's name, which
  // holds it as the run's backup, or aside, which is said. Where the move
  // fails, the file read (or a save into it) goes back.
  bool movedIn() {
    // What came aside waits there under -nobackup, where a process that
    // held the input open may save into it until the new text is in place:
    // such a save goes back, and is not removed. What went on to the
    // backup's name is the backup, and is not judged again.
    CameOutJudgedAgain asideAgain(r, aside, out);
    bool asideWaits = r.backupName == nullptr;
    bool asideChanged = false;
    auto again = [&] {
      if (int reason = newTextAgain(); reason != 0) return reason;
      if (!asideWaits) return 0;
      int reason = asideAgain();
      asideChanged = reason != 0;
      return reason;
    };
    LeftBehind movedLeft;
    int failure = moveToFreeName(temporary, identityOf(newText), newTextOwned, r.target,
                                 deviceOf(r), &movedLeft, judgeAgain(again));
    // What stays under a hidden name is said after what happened.
    auto saidLeft = [&] {
      bool original = reportLeftBehind(backupLeft, Held::kOriginal, r.target);
      return reportLeftBehind(movedLeft, Held::kNewText, r.target) && original;
    };
    if (failure == 0) {
      noteCompleted(r, newText, r.backupName != nullptr ? &backup.file : nullptr);
      bool removed = r.backupName != nullptr || removeWhatCameOut(r, aside, out);
      return saidLeft() && removed;
    }
    if (failure == EEXIST) {
      refuse(r, 0);
      if (r.backupName != nullptr) {
        noteBackup(r, backup.file);
      } else {
        sayLeftAt(r, aside);
      }
      bool removed = removeNewText(r, temporary, newText);
      return saidLeft() && removed;
    }
    if (asideChanged) {
      refuse(r, asideAgain.verdict == Sameness::kNotSeen ? asideAgain.failure : 0);
    } else {
      reportFailure("Failed to rename the new text to '", r.target, failure);
    }
    // A new text that could not be judged stays, and is said; another file
    // at its hidden name stays, and is not the run's to say.
    const char* originalAt = r.backupName != nullptr ? r.backupName : aside;
    bool back = asideAgain.verdict == Sameness::kGone ||
                moveBack(r, originalAt, asideAgain.verdict == Sameness::kSame);
    bool nothingLeft = saidLeft();
    bool removed = removeNewText(r, temporary, newText);
    return asideChanged && back && removed && nothingLeft;
  }
};

// Where no exchange is offered, two renames stand in for it. What the
// input's name holds is moved aside first, to a hidden name drawn for it
// (`moveToFreshName`), where no save reaches it by its name and a process
// that held the input open still writes into it, and is judged there
// whole, its bytes compared where they tell, as what comes out of an
// exchange is. Only the file read stays aside: anything else goes back to
// the input's name, and the input is refused. The file read then takes the
// backup's name (`moveToBackup`; under -nobackup it stays aside until the
// new text is in place, then goes), and the new text takes the input's
// name, where that is still free (`moveToFreeName`): a save that took it
// meanwhile stays there, and the input is refused. Where the new text
// cannot take the name, the file read goes back to it. From the move aside
// until the name is filled again, the input's name holds nothing: signals
// are held off meanwhile (a kill that cannot be, leaves the input's text at
// the hidden name, or at the backup's name). Each step refused as busy is
// tried again, its names judged again first by their status. What stays
// under a hidden name is said; false where the run is to end.
bool completeByRenaming(Replacement& r, const char* temporary, const FileStatus& newText) {
  ByRenaming steps(r, temporary, newText);
  bool done = false;
  if (!steps.movedAside(&done)) return done;
  if (r.backupName != nullptr && !steps.movedOnToBackup(&done)) return done;
  return steps.movedIn();
}

// Puts one entry of the group in place; false after a failure that ends the
// run, which is reported. An input whose status when read is not known, or
// that changed since, is refused. The new text then takes the input's name
// in one step with the check that what it replaces is still the file read,
// by exchanging the two names, where the file system offers that; elsewhere
// two renames stand in for the exchange (`completeByRenaming`).
bool completeReplacement(Replacement& r) {
  int failure = statusFailureOf(r);
  if (failure != 0) return refuse(r, failure);
  // Bytes are compared once what the name holds is out of it.
  Sameness asRead = lookAtInput(r, &failure);
  if (asRead != Sameness::kSame && asRead != Sameness::kMayBe) return refuse(r, failure);
  char temporary[kTemporaryNameBytes];
  FileStatus newText;
  NewFileStep step;
  LeftBehind left;
  failure = closeNewFile(&r.file, r.target, temporary, &newText, &step, &left);
  if (failure != 0) {
    reportNewFileFailure(step, r.target, failure, left);
    return false;
  }
  // A device that refused the exchange once is not asked again.
  if (!deviceOffers(deviceOf(r), Offer::kExchange)) {
    return completeByRenaming(r, temporary, newText);
  }
  // Before each new try of an exchange refused as busy, the new text must
  // still be at its hidden name, and the input's name is judged again as
  // just before the first.
  NewTextJudgedAgain newTextAgain(r, temporary, newText);
  InputJudgedAgain input{r};
  auto again = [&] {
    if (int reason = newTextAgain(); reason != 0) return reason;
    return input();
  };
  failure = exchangeNames(temporary, r.target, &newText, judgeAgain(again));
  if (failure == 0) return completeExchanged(r, temporary, newText);
  if (input.stopped) {
    refuse(r, input.refusal());
    return removeNewText(r, temporary, newText);
  }
  if (isExchangeUnsupported(failure)) {
    noteNotOffered(deviceOf(r), Offer::kExchange);
    return completeByRenaming(r, temporary, newText);
  }
  // Nothing at the input's name any more: it changed.
  if (meansNothingThere(failure)) {
    refuse(r, 0);
    return removeNewText(r, temporary, newText);
  }
  reportFailure("Failed to rename the new text to '", r.target, failure);
  removeNewText(r, temporary, newText);
  return false;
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
void joinReplacements(const NewFile& file, const Replacing& names, FileRead* read,
                      std::uint64_t bytes, const char* bytesWritten) {
  Replacement& r = group[groupSize++];
  r = Replacement{};
  String target = names.target;
  r.file = file;
  r.target = target;
  r.textRecord = names.textRecord;
  r.backupName = names.backupName;
  r.backupRecord = names.backupRecord;
  WrittenName written;
  r.readWritten = read != nullptr && recordOf(read->record, &written);
  r.standingBackup = read != nullptr ? read->standingBackup : kNoRecord;
  r.bytesWritten = bytesWritten;
  r.bytesWrittenLength = bytes;
  r.written = file.written;
  r.hasTargetEntry = entryNameOf(target, &r.targetEntry) == 0;
  if (r.backupName != nullptr) r.hasBackupEntry = entryNameOf(r.backupName, &r.backupEntry) == 0;
  if (const FileStatus* input = inputStatus(target)) {
    r.hasInput = true;
    r.input = identityOf(*input);
  }
  r.read = read;
  r.flushedAlone = file.name != nullptr || !flushesWithGroup(r);
  groupBytes += bytes;
  // Each waiting text holds a descriptor, and so may its input's file read:
  // a group takes at most a quarter of what the process may open, so that
  // inputs can still be read.
  static const int groupFiles = std::max(1, std::min(kGroupFiles, openFilesLimit() / 8));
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
    while (groupCompleted < groupSize) {
      Replacement& r = group[groupCompleted++];
      discardOrSay(&r.file, r.target);
      releaseFileRead(r.read);
      r.read = nullptr;
    }
  }
  // Each entry leaves the group before it is moved, so that a run that ends
  // on the way does not move it again. A signal never cuts an entry's steps:
  // it ends the run between two entries, and the rest are completed on the
  // way out, as after a failure.
  bool completed = failure == 0;
  while (groupCompleted < groupSize) {
    Replacement& r = group[groupCompleted++];
    {
      InterruptHold hold;
      completed = completeReplacement(r) && completed;
    }
    releaseFileRead(r.read);
    r.read = nullptr;  // for the collector
    r.bytesWritten = nullptr;
    endRunIfInterrupted();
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
