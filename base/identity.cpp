#include "base/replacements.h"
#include "base/spelling.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quirma::base {

namespace {

struct IdentityHash {
  std::size_t operator()(FileIdentity id) const { return hashIdentity(id); }
};
struct IdentityEqual {
  bool operator()(FileIdentity a, FileIdentity b) const { return sameIdentity(a, b); }
};
using IdentitySet = std::unordered_set<FileIdentity, IdentityHash, IdentityEqual>;
template <typename T>
using IdentityMap = std::unordered_map<FileIdentity, T, IdentityHash, IdentityEqual>;

// An entry name held outside the collector, and one looked up, whose last
// piece is not copied: a name is looked up once for each input.
struct EntryKey {
  FileIdentity directory;
  std::string last;
  bool operator==(const EntryKey& other) const {
    return sameIdentity(directory, other.directory) && last == other.last;
  }
};
struct EntryView {
  FileIdentity directory;
  std::string_view last;
};
struct EntryKeyHash {
  using is_transparent = void;
  std::size_t operator()(const EntryView& key) const {
    return hashIdentity(key.directory) ^ std::hash<std::string_view>()(key.last);
  }
  std::size_t operator()(const EntryKey& key) const { return (*this)(EntryView{key.directory, key.last}); }
};
struct EntryKeyEqual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return sameIdentity(a.directory, b.directory) &&
           std::string_view(a.last) == std::string_view(b.last);
  }
};
template <typename T>
using EntryMap = std::unordered_map<EntryKey, T, EntryKeyHash, EntryKeyEqual>;

EntryKey keyOf(const EntryName& entry) { return {entry.directory, entry.last}; }
EntryView viewOf(const EntryName& entry) { return {entry.directory, entry.last}; }

// Texts by spelling, looked up without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextMap = std::unordered_map<std::string, FileIdentity, TextHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// Directories by spelling: those found, with their identity, and those found
// missing since the output last created directories.
TextMap knownDirectories;
TextSet missingDirectories;
// Directories on devices whose numbers may not tell, as each was first
// known: by the number it showed then, and by its name resolved.
IdentityMap<FileIdentity> directoriesByNumber;
std::unordered_map<std::string, FileIdentity> directoriesByPath;

// Inputs that no walk collected, by entry name, as first met.
EntryMap<FileStatus> inputsMet;

// The inputs of the run.
EntryMap<bool> inputEntries;
IdentitySet inputFiles;
IdentitySet inputDirectories;
bool someInputHasOtherNames = false;

// What a record's name holds.
enum class Holding {
  kPending,  // the run's text, complete, not in place yet
  kOurs,     // the run's text, in place: `file`
};

// What the run wrote: a record per file, and indexes into them by the entry
// of its name and by its file (the latest record of each).
struct WrittenRecord {
  EntryKey forInput;
  std::string inputName;
  std::string path;               // the name it stands at, as the run spelled it
  std::optional<EntryKey> entry;  // its entry, once its directory could be looked at
  Holding holds;
  FileIdentity file;
  WrittenId backup;  // a new text's: the record of its input's backup
  bool spelled;      // kept by its spelling too (`keepSpelling`)
  int contentIndex;  // what was kept of its file, in `keptContents`; -1: nothing
  WrittenId before;  // the record of its entry before it (kNoRecord: none)
  // Its file's status as the run closed it, where the caller gave it.
  bool placedKnown;
  FileStatus placed;
};
std::vector<WrittenRecord> writtenRecords;
// What was kept of the run's files, only where their numbers may not tell
// or their times are whole seconds, apart from the records so that a run
// where neither holds carries none.
std::vector<KeptContent> keptContents;
EntryMap<WrittenId> writtenEntries;
IdentityMap<WrittenId> writtenFiles;
IdentitySet writtenDirectories;
bool recordingOutputs = false;
// The records the run could not identify, looked at by their names: a name
// whose entry could not be told, and another's file left at a name that
// could not be looked at.
std::vector<WrittenId> unidentified;

const RunStateForgetter forgetting{[] {
  knownDirectories.clear();
  missingDirectories.clear();
  directoriesByNumber.clear();
  directoriesByPath.clear();
  inputsMet.clear();
  inputEntries.clear();
  inputFiles.clear();
  inputDirectories.clear();
  someInputHasOtherNames = false;
  writtenRecords.clear();
  keptContents.clear();
  writtenEntries.clear();
  writtenFiles.clear();
  writtenDirectories.clear();
  recordingOutputs = false;
  unidentified.clear();
}};

// Symbolic links followed in a chain before it counts as a loop, as the
// system's own limit.
constexpr int kMostLinksInChain = 40;

// Where the last separator of `path` is (-1: none).
int lastSeparator(String path) {
  return findCharBackward(path, pathSeparator, 0, stringLength(path) - 1);
}

// The directory part of `path`, whose last separator is at `last`, as the
// system reads it: "." when there is none. A view into `path`, not copied: a
// name is looked up once for each input.
std::string_view directoryToLook(String path, int last) {
  bool isRoot = path[0] == pathSeparator && path[1] == '\0';
  if (last < 0 || isRoot) return ".";
  return last == 0 ? "/" : std::string_view(path, static_cast<std::size_t>(last));
}

int findDirectory(std::string_view spelling, FileIdentity* identity) {
  auto known = knownDirectories.find(spelling);
  if (known != knownDirectories.end()) {
    *identity = known->second;
    return 0;
  }
  if (missingDirectories.find(spelling) != missingDirectories.end()) return ENOENT;
  String directory = copyBytes(spelling.data(), static_cast<int>(spelling.size()));
  const FileStatus* status = statPath(directory);
  if (status == nullptr) {
    int error = errno;
    if (!meansNothingThere(error)) return error;
    missingDirectories.emplace(spelling);
    return ENOENT;
  }
  if (!isDirectoryStat(status)) {
    missingDirectories.emplace(spelling);
    return ENOENT;
  }
  *identity = knownDirectoryIdentity(directory, identityOf(*status));
  knownDirectories.emplace(spelling, *identity);
  return 0;
}

WrittenName writtenName(WrittenId id) {
  const WrittenRecord& record = writtenRecords[static_cast<std::size_t>(id)];
  int length = static_cast<int>(record.forInput.last.size());
  return {{record.forInput.directory, copyBytes(record.forInput.last.data(), length)},
          copyBytes(record.inputName.data(), static_cast<int>(record.inputName.size())),
          id,
          record.backup};
}

WrittenRecord& recordAt(WrittenId id) { return writtenRecords[static_cast<std::size_t>(id)]; }

// Keeps a record by its spelling too, once its name holds a file (or
// another's file was left there) and its entry is known.
void keepRecordSpelling(WrittenId id) {
  WrittenRecord& record = recordAt(id);
  if (record.spelled || !record.entry || record.holds == Holding::kPending) return;
  record.spelled = true;
  keepSpelling(record.path.c_str(), record.entry->directory.device, id);
}

// Whether the record is one the run could not identify.
bool isUnidentified(const WrittenRecord& record) {
  return !record.entry;
}

// Gives the record the entry of its name, where its directory can be looked
// at now; false otherwise.
bool identifyEntry(WrittenId id) {
  WrittenRecord& record = recordAt(id);
  EntryName entry;
  if (entryNameOf(record.path.c_str(), &entry) != 0) return false;
  record.entry = keyOf(entry);
  auto [at, first] = writtenEntries.try_emplace(*record.entry, id);
  if (!first) {
    record.before = at->second;
    at->second = id;
  }
  writtenDirectories.insert(entry.directory);
  keepRecordSpelling(id);
  return true;
}

// Whether the run put a file at the record's name: by it, or by one before
// it there.
bool placedAtEntry(WrittenId id) {
  for (; id != kNoRecord; id = recordAt(id).before) {
    if (recordAt(id).holds != Holding::kPending) return true;
  }
  return false;
}

// The record's name holds `file`, the run's or another's as `holds` says.
// The file that the record before it there put at the name is there no
// more: unless the run recorded it at another name since (what came out of
// the input's name by the exchange, recorded first as the backup), it is
// forgotten by its number, which the system gives to another file once it
// is free (a save at another input's name).
void placeFile(WrittenId id, Holding holds, FileIdentity file) {
  WrittenRecord& record = recordAt(id);
  record.holds = holds;
  record.file = file;
  for (WrittenId before = record.before; before != kNoRecord; before = recordAt(before).before) {
    const WrittenRecord& earlier = recordAt(before);
    if (earlier.holds == Holding::kPending) continue;
    auto known = writtenFiles.find(earlier.file);
    if (known != writtenFiles.end() && known->second == before) writtenFiles.erase(known);
    break;
  }
  writtenFiles[file] = id;
  keepRecordSpelling(id);
}

void forgetIdentified() {
  std::erase_if(unidentified, [](WrittenId id) { return !isUnidentified(recordAt(id)); });
}

// Records a name as an input's; false when its directory cannot be looked at.
bool noteInputEntry(String name) {
  EntryName entry;
  if (entryNameOf(name, &entry) != 0) return false;
  if (inputEntries.emplace(keyOf(entry), true).second) {
    keepSpelling(name, entry.directory.device, kNoRecord);
  }
  inputDirectories.insert(entry.directory);
  return true;
}

// Every name along the chain of links from the input's name to its file:
// each link's entry and its own identity, then the name it leads to. False
// when a name along the chain cannot be looked at or read.
bool noteLinkChain(String name) {
  String at = name;
  for (int links = 0; links < kMostLinksInChain; ++links) {
    const FileStatus* status = statEntry(at);
    if (status == nullptr) return meansNothingThere(errno);
    if (!S_ISLNK(status->mode)) return true;
    inputFiles.insert(identityOf(*status));
    String target = readSymbolicLink(at);
    if (target == nullptr) return false;
    String directory = directoryPart(at);
    at = target[0] == pathSeparator || directory == nullptr ? target : joinPath(directory, target);
    if (!noteInputEntry(at)) return false;
  }
  return true;
}

}  // namespace

int entryNameOf(String path, EntryName* entry) {
  int last = lastSeparator(path);
  int error = findDirectory(directoryToLook(path, last), &entry->directory);
  if (error != 0) return error;
  entry->last = path + last + 1;
  return 0;
}

void forgetMissingDirectories() { missingDirectories.clear(); }

FileIdentity knownDirectoryIdentity(String name, FileIdentity seen) {
  if (deviceOffers(seen.device, Offer::kTellingNumbers, -1, name)) return seen;
  auto byNumber = directoriesByNumber.find(seen);
  if (byNumber != directoriesByNumber.end()) return byNumber->second;
  FileIdentity known = seen;
  if (String resolved = resolvedPath(name)) {
    known = directoriesByPath.try_emplace(resolved, seen).first->second;
  }
  directoriesByNumber.emplace(seen, known);
  return known;
}

const FileStatus* inputStatus(String inputName) {
  if (const CollectedFile* collected = collectedFile(inputName)) {
    // The walk saw the directory that listed the file: names beside the input
    // need not look it up again.
    if (collected->listed) {
      knownDirectories.try_emplace(std::string(directoryToLook(inputName, lastSeparator(inputName))),
                                   identityOf(collected->directory));
    }
    return &collected->file;
  }
  EntryName entry;
  if (entryNameOf(inputName, &entry) != 0) return nullptr;
  auto met = inputsMet.find(viewOf(entry));
  if (met != inputsMet.end()) return &met->second;
  const FileStatus* status = statPath(inputName);
  if (status == nullptr) return nullptr;
  return &inputsMet.emplace(keyOf(entry), *status).first->second;
}

const char kChangedSinceCollected[] = "changed since it was collected";

namespace {

// Whether the file open for the file read holds what was kept of the text
// of the record `id` (nothing is kept where numbers tell, but for times of
// whole seconds, which this is not asked of): 0 with *holds
// set, or the errno value of a look or read that failed.
int readHoldsKept(const FileRead& read, WrittenId id, bool* holds) {
  *holds = false;
  int kept = recordAt(id).contentIndex;
  if (kept < 0) return 0;
  return holdsKeptContent(keptContents[static_cast<std::size_t>(kept)],
                          {.descriptor = read.descriptor}, holds);
}

// The entry of `name`, where the file read there is on a device whose
// numbers may not tell, so that a text of the run's is told by what was kept
// of it; false where they tell, or the name's directory cannot be looked at.
bool entryToTellByContent(String name, const FileRead& read, EntryName* entry) {
  return !read.numbersTell && entryNameOf(name, entry) == 0;
}

// The record of the text the run put at the input's own name (a second pass
// under -overwrite over a name it replaced), where numbers may not tell and
// what the run wrote there was kept; false where the name is no such one.
bool ownTextAt(String name, const FileRead& read, WrittenId* record) {
  EntryName entry;
  WrittenName written;
  if (!entryToTellByContent(name, read, &entry) || !writtenAt(entry, &written) ||
      recordAt(written.record).contentIndex < 0) {
    return false;
  }
  *record = written.record;
  return true;
}

// Whether the file read at `name`, which its number does not show as a text
// of the run's and which its status rules out as the file collected, is the
// text the run put at another spelling of the name, where its device's
// numbers may not tell: that spelling's own number would have passed as the
// file collected. Known by what was kept of that text.
bool isOwnTextBySpelling(String name, const FileRead& read) {
  EntryName entry;
  if (!entryToTellByContent(name, read, &entry)) return false;
  SpellingMatch match;
  bool holds = false;
  return meetsBySpelling(name, entry, SpellingMeets::kNewTextOfInput, &match) &&
         match.unknown == 0 && match.written.record != kNoRecord &&
         readHoldsKept(read, match.written.record, &holds) == 0 && holds;
}

// Whether the run put a file at the name `name` (see placedAtEntry).
bool placedAt(String name) {
  EntryName entry;
  if (entryNameOf(name, &entry) != 0) return false;
  auto found = writtenEntries.find(viewOf(entry));
  return found != writtenEntries.end() && placedAtEntry(found->second);
}

}  // namespace

FileRead* openCollectedInput(String name, String* refusal) {
  *refusal = nullptr;
  FileStatus opened;
  int descriptor = openForReadingWithoutWaiting(name, &opened);
  if (descriptor < 0) return nullptr;
  FileRead* read = newFileRead(name, descriptor, outputsReplaceInputs());
  WrittenId own = kNoRecord;
  if (!isRegularFileStat(&opened)) {
    *refusal = "not a regular file";
  } else if (ownTextAt(name, *read, &own)) {
    // A name the run gave its text, where numbers may not tell: what it
    // holds is told by what the run wrote there, never by the status it was
    // collected with, which that text made stale, nor by its number or time,
    // which such a server shows anew; another file there (a save since) is
    // left as it is.
    bool holds = false;
    if (int failure = readHoldsKept(*read, own, &holds); failure != 0) {
      *refusal = systemReason(failure);
    } else if (holds) {
      read->record = own;
    } else {
      *refusal = kChangedSinceCollected;
    }
  } else if (const FileStatus* collected = inputStatus(name); collected != nullptr) {
    // The file collected, or where numbers may not tell, one that nothing
    // rules out; a text this run put in the input's place (a second pass
    // under -overwrite, or a link to another input replaced) is read again,
    // what it may replace being the output checks' question. A save that
    // the run left at a backup's name is no text of the run's.
    FileSeen seen{collected, false, read->numbersTell};
    int failure = 0;
    Sameness verdict = judgeFile(seen, Moment::kCollected, opened, name, &failure);
    // Where the run put a file of its own at the name since, the file
    // collected left the name then, and any other file there is a save
    // made since, which may show the collected file's number where that was
    // freed (an original removed under -nobackup): only a text of the run's
    // is read again.
    if (verdict != Sameness::kAnother && placedAt(name)) verdict = Sameness::kAnother;
    WrittenName written;
    bool ours = recordOf(read->record, &written);
    if (verdict == Sameness::kAnother && !ours) ours = isOwnTextBySpelling(name, *read);
    // Where the read that was to tell the run's text failed, that is said:
    // it tells no change.
    if (verdict == Sameness::kAnother && !ours) {
      *refusal = read->recordUnread != 0 ? systemReason(read->recordUnread)
                                         : kChangedSinceCollected;
    }
  }
  if (*refusal != nullptr) {
    releaseFileRead(read);
    return nullptr;
  }
  return read;
}

void noteInput(String inputName) {
  const FileStatus* file = inputStatus(inputName);
  if (file == nullptr) {
    noteInputEntry(inputName);
    return;
  }
  inputFiles.insert(identityOf(*file));
  bool known = noteInputEntry(inputName);
  if (known && collectedThroughLink(inputName)) known = noteLinkChain(inputName);
  someInputHasOtherNames = someInputHasOtherNames || file->links > 1 || !known;
}

bool isInputEntry(const EntryName& entry) { return inputEntries.count(viewOf(entry)) != 0; }
bool isInputFile(FileIdentity file) { return inputFiles.count(file) != 0; }
bool isInputDirectory(FileIdentity directory) { return inputDirectories.count(directory) != 0; }
bool inputsHaveOtherNames() { return someInputHasOtherNames; }

void recordOutputs() { recordingOutputs = true; }
bool recordsOutputs() { return recordingOutputs; }

WrittenId noteWriting(String path, String inputName) {
  auto id = static_cast<WrittenId>(writtenRecords.size());
  // Where the input is not known by its entry, what was written for it is
  // another input's to every later check.
  EntryKey forInput{};
  if (EntryName input; entryNameOf(inputName, &input) == 0) forInput = keyOf(input);
  writtenRecords.push_back({forInput, inputName, path, std::nullopt, Holding::kPending, {},
                            kNoRecord, false, -1, kNoRecord, false, {}});
  if (!identifyEntry(id)) unidentified.push_back(id);
  return id;
}

void notePlaced(WrittenId record, FileIdentity file, WrittenId backup, const KeptContent& kept,
                const FileStatus* placed) {
  placeFile(record, Holding::kOurs, file);
  recordAt(record).backup = backup;
  recordAt(record).placedKnown = placed != nullptr;
  if (placed != nullptr) recordAt(record).placed = *placed;
  int at = -1;
  if (kept.known) {
    at = static_cast<int>(keptContents.size());
    keptContents.push_back(kept);
  }
  recordAt(record).contentIndex = at;
}

void noteWritten(String path, String inputName, FileIdentity file) {
  notePlaced(noteWriting(path, inputName), file);
}

bool writtenAt(const EntryName& entry, WrittenName* written) {
  auto found = writtenEntries.find(viewOf(entry));
  if (found == writtenEntries.end()) return false;
  *written = writtenName(found->second);
  return true;
}

bool wroteFile(FileIdentity file, WrittenName* written) {
  auto found = writtenFiles.find(file);
  if (found == writtenFiles.end()) return false;
  *written = writtenName(found->second);
  return true;
}

bool wroteFileOpened(int descriptor, const FileStatus& opened, bool numbersTell,
                     WrittenName* written, int* unread) {
  *unread = 0;
  auto found = writtenFiles.find(identityOf(opened));
  if (found == writtenFiles.end()) return false;
  const WrittenRecord& record = recordAt(found->second);
  // Another file may have the number since: the run's text removed by
  // another process and its name written anew, which took the number freed.
  // Where numbers tell, the text shows what it showed as the run closed it,
  // its modification time the moment the run wrote it, which no save
  // copies; within one second of whole seconds, where its bytes were kept,
  // it holds them. (Where numbers may not tell, what it holds tells at its
  // name, `ownTextAt`, and the times a server shows may move on after the
  // close.)
  if (numbersTell && record.placedKnown) {
    if (!sameKindSizeAndTime(opened, record.placed)) return false;
    if (hasWholeSecondTimes(record.placed) && record.contentIndex >= 0) {
      bool holds = false;
      const KeptContent& kept = keptContents[static_cast<std::size_t>(record.contentIndex)];
      *unread = holdsKeptContent(kept, {.descriptor = descriptor}, &holds);
      if (*unread != 0 || !holds) return false;
    }
  }
  *written = writtenName(found->second);
  return true;
}

bool recordOf(WrittenId record, WrittenName* written) {
  if (record == kNoRecord) return false;
  *written = writtenName(record);
  return true;
}

bool wroteInto(FileIdentity directory) { return writtenDirectories.count(directory) != 0; }

PassAnswer passOver(const FileRead* read, String name, const EntryName& own,
                    const WrittenName& written) {
  if (!sameEntry(written.forInput, own)) return {Pass::kRefuse};
  if (!keepsBackups()) return {};
  // The file read is a new text of an earlier pass over this input, whose
  // original stands at a backup: where that is at this name, by its entry
  // or, by another spelling of it, by its file, it stays the backup. So it
  // does where a look cannot tell, since no backup made then would hold more
  // than a text of the run's.
  WrittenId original = read != nullptr && read->record != kNoRecord ? recordAt(read->record).backup
                                                                    : kNoRecord;
  if (original == kNoRecord) return {};
  bool keeps = written.record == original;
  if (!keeps) {
    FileStatus there;
    keeps = statEntryInto(name, &there) ? sameIdentity(identityOf(there), recordAt(original).file)
                                        : !meansNothingThere(errno);
  }
  if (!keeps) return {};
  return {Pass::kKeepBackup, original};
}

bool someNameUnidentified() { return !unidentified.empty(); }

bool findUnidentified(const EntryName& entry, WrittenName* written) {
  bool isIt = false;
  for (WrittenId id : std::vector<WrittenId>(unidentified)) {
    // A name whose entry is told now is found by it from now on.
    if (!recordAt(id).entry && !identifyEntry(id)) continue;
    isIt = keyOf(entry) == *recordAt(id).entry;
    if (isIt) {
      *written = writtenName(id);
      break;
    }
  }
  forgetIdentified();
  return isIt;
}

namespace {

// Which kept names each kind of search by spelling takes.
bool isWritten(WrittenId record, bool) { return record != kNoRecord; }
bool isInput(WrittenId record, bool) { return record == kNoRecord; }
// A text the run put at an input's own name, spelled otherwise than this.
bool isNewTextOfInput(WrittenId record, bool sameSpelling) {
  if (record == kNoRecord || sameSpelling) return false;
  const WrittenRecord& written = recordAt(record);
  return written.holds == Holding::kOurs && written.path == written.inputName;
}

}  // namespace

bool meetsBySpelling(String path, const EntryName& entry, SpellingMeets meets,
                     SpellingMatch* match) {
  SpellingWanted wanted = meets == SpellingMeets::kWritten ? isWritten
                          : meets == SpellingMeets::kInput ? isInput
                                                           : isNewTextOfInput;
  SpellingFound found;
  if (!findSpelling(path, entry.directory.device, wanted, &found)) return false;
  match->other = found.spelled;
  match->unknown = found.unknown;
  if (found.record != kNoRecord) match->written = writtenName(found.record);
  return true;
}

}  // namespace quirma::base
