#include "base/replacements.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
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

// An entry name held outside the collector.
struct EntryKey {
  FileIdentity directory;
  std::string last;
  bool operator==(const EntryKey& other) const {
    return sameIdentity(directory, other.directory) && last == other.last;
  }
};
struct EntryKeyHash {
  std::size_t operator()(const EntryKey& key) const {
    return hashIdentity(key.directory) ^ std::hash<std::string>()(key.last);
  }
};
template <typename T>
using EntryMap = std::unordered_map<EntryKey, T, EntryKeyHash>;

EntryKey keyOf(const EntryName& entry) { return {entry.directory, entry.last}; }

// Directories by spelling: those found, with their identity, and those found
// missing since the output last created directories.
std::unordered_map<std::string, FileIdentity> knownDirectories;
std::unordered_set<std::string> missingDirectories;

// Inputs that no walk collected, by entry name, as first met.
EntryMap<FileStatus> inputsMet;

// The inputs of the run.
EntryMap<bool> inputEntries;
IdentitySet inputFiles;
IdentitySet inputDirectories;
bool someInputHasOtherNames = false;

// What a record's name holds.
enum class Holding {
  kPending,     // the run's text, complete, not in place yet
  kOurs,        // the run's text, in place: `file`
  kLeft,        // another's file that the run left there: `file`
  kLeftUnseen,  // another's file that the run left there, not seen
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
};
std::vector<WrittenRecord> writtenRecords;
EntryMap<WrittenId> writtenEntries;
IdentityMap<WrittenId> writtenFiles;
IdentitySet writtenDirectories;
bool recordingOutputs = false;
// The records the run could not identify, looked at by their names: a name
// whose entry could not be told, and another's file left at a name that
// could not be looked at.
std::vector<WrittenId> unidentified;

// Symbolic links followed in a chain before it counts as a loop, as the
// system's own limit.
constexpr int kMostLinksInChain = 40;

// The directory part of a path as the system reads it: "." when there is
// none.
String directoryToLook(String path) {
  String directory = directoryPart(path);
  return directory != nullptr ? directory : ".";
}

int findDirectory(String directory, FileIdentity* identity) {
  std::string spelling(directory);
  auto known = knownDirectories.find(spelling);
  if (known != knownDirectories.end()) {
    *identity = known->second;
    return 0;
  }
  if (missingDirectories.count(spelling) != 0) return ENOENT;
  const FileStatus* status = statPath(directory);
  if (status == nullptr) {
    int error = errno;
    if (!meansNothingThere(error)) return error;
    missingDirectories.insert(spelling);
    return ENOENT;
  }
  if (!isDirectoryStat(status)) {
    missingDirectories.insert(spelling);
    return ENOENT;
  }
  *identity = identityOf(*status);
  knownDirectories.emplace(spelling, *identity);
  return 0;
}

WrittenName writtenName(WrittenId id) {
  const WrittenRecord& record = writtenRecords[static_cast<std::size_t>(id)];
  int length = static_cast<int>(record.forInput.last.size());
  return {{record.forInput.directory, copyBytes(record.forInput.last.data(), length)},
          copyBytes(record.inputName.data(), static_cast<int>(record.inputName.size())),
          record.holds == Holding::kPending || record.holds == Holding::kOurs,
          id,
          record.backup};
}

WrittenRecord& recordAt(WrittenId id) { return writtenRecords[static_cast<std::size_t>(id)]; }

// A character that a folding or short-name scheme beyond ASCII case may map:
// a byte beyond ASCII, or '~'.
bool mayFoldBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '~'; }

// Names that one file system may take for one name: equal but for the case
// of ASCII letters, or either holding a character that another scheme may
// map (`mayFoldBeyondAscii`).
bool mayBeOneName(const std::string& a, const std::string& b) {
  auto unfolded = [](const std::string& name) {
    return std::any_of(name.begin(), name.end(), mayFoldBeyondAscii);
  };
  if (unfolded(a) || unfolded(b)) return true;
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAsciiChar(x) == lowerAsciiChar(y);
         });
}

// Names by their spelling, on devices whose numbers may not tell one file
// from another (`numbersMayNotTell`): there, a name that no entry or file of
// the run matched may be one of the run's in another spelling, which only
// the names tell. Each is kept as its directory resolved (every link, "."
// and ".." gone) and its last part, by device and by the last part folded to
// lower case; a last part that a folding scheme beyond ASCII may map (a byte
// beyond ASCII, or '~') is kept apart and met by every name.
struct SpelledName {
  std::string directory;
  std::string last;
  std::string spelled;  // the name as the run was given it
  WrittenId record;     // kNoRecord: an input's name
};
using SpellingBuckets = std::unordered_map<std::string, std::vector<SpelledName>>;
std::unordered_map<std::uint64_t, SpellingBuckets> spelledNames;
std::unordered_map<std::uint64_t, bool> devicesWithoutTellingNumbers;
std::unordered_map<std::string, std::string> resolvedDirectories;

// The bucket of a last part: lower case, or "" where a folding scheme beyond
// ASCII may map it.
std::string foldedKey(const std::string& last) {
  std::string key;
  for (char c : last) {
    if (mayFoldBeyondAscii(c)) return "";
    key += lowerAsciiChar(c);
  }
  return key;
}

// Whether the device of the name `path` (that of its directory) may not
// tell files by their numbers; asked once per device.
bool deviceMayNotTell(std::uint64_t device, String path) {
  auto known = devicesWithoutTellingNumbers.find(device);
  if (known != devicesWithoutTellingNumbers.end()) return known->second;
  bool answer = numbersMayNotTell(directoryToLook(path));
  devicesWithoutTellingNumbers.emplace(device, answer);
  return answer;
}

// The name `path` as its directory resolved and its last part; false where
// the directory cannot be resolved.
bool spellingOf(String path, SpelledName* name) {
  std::string spelling(directoryToLook(path));
  auto known = resolvedDirectories.find(spelling);
  if (known == resolvedDirectories.end()) {
    String resolved = resolvedPath(spelling.c_str());
    if (resolved == nullptr) return false;
    known = resolvedDirectories.emplace(spelling, resolved).first;
  }
  name->directory = known->second;
  name->last = path + findCharBackward(path, pathSeparator, 0, stringLength(path) - 1) + 1;
  name->spelled = path;
  return true;
}

// Keeps the name `path`, in the directory of `entry`, by its spelling where
// its device may not tell files by their numbers.
void keepSpelling(String path, const EntryName& entry, WrittenId record) {
  if (!deviceMayNotTell(entry.directory.device, path)) return;
  SpelledName name;
  if (!spellingOf(path, &name)) return;
  name.record = record;
  std::string key = foldedKey(name.last);
  spelledNames[entry.directory.device][key].push_back(std::move(name));
}

// The full name: the resolved directory and the last part.
std::string fullName(const SpelledName& name) {
  return name.directory.back() == pathSeparator ? name.directory + name.last
                                                : name.directory + pathSeparator + name.last;
}

// Whether the two names may be one entry: each part of the one, from the
// root on, is the other's, or differs only as a file system may fold it and
// is not listed beside it as an entry of its own; the last parts both exist.
// Where a look or a listing that would tell fails, they may be one, and
// *unknown is the errno value of that failure (0 otherwise).
bool mayBeOneEntry(const SpelledName& a, const SpelledName& b, int* unknown) {
  *unknown = 0;
  std::string left = fullName(a);
  std::string right = fullName(b);
  if (left == right) return true;
  // The parts that differ, each as its directory and the two spellings.
  struct Differing {
    std::string directory;
    std::string x;
    std::string y;
  };
  std::vector<Differing> differing;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < left.size() && j < right.size()) {
    std::size_t endLeft = std::min(left.find(pathSeparator, i), left.size());
    std::size_t endRight = std::min(right.find(pathSeparator, j), right.size());
    std::string x = left.substr(i, endLeft - i);
    std::string y = right.substr(j, endRight - j);
    if (x != y) {
      if (!mayBeOneName(x, y)) return false;
      differing.push_back({i > 1 ? left.substr(0, i - 1) : "/", x, y});
    }
    i = endLeft + 1;
    j = endRight + 1;
  }
  if (i < left.size() || j < right.size()) return false;
  // On a file system that folds names, where one spelling leads to an entry
  // the other does too.
  for (const std::string* name : {&left, &right}) {
    FileStatus status;
    if (statEntryInto(name->c_str(), &status)) continue;
    if (meansNothingThere(errno)) return false;
    *unknown = errno;
  }
  for (const Differing& part : differing) {
    bool both = false;
    if (int failure = listsBoth(part.directory.c_str(), part.x.c_str(), part.y.c_str(), &both);
        failure != 0) {
      *unknown = failure;
    } else if (both) {
      return false;
    }
  }
  return true;
}

// The latest name kept by spelling that `wanted` takes and that may be one
// entry with `path`, in the directory of `entry`, into *found, with *unknown
// the errno value of a look that could not tell them apart (0: they are
// one); false where there is none, or the device is not one whose numbers
// may not tell.
template <typename Wanted>
bool findSpelling(String path, const EntryName& entry, Wanted wanted, SpelledName* found,
                  int* unknown) {
  auto device = spelledNames.find(entry.directory.device);
  if (device == spelledNames.end()) return false;
  SpelledName probe;
  if (!spellingOf(path, &probe)) return false;
  auto meets = [&](const std::vector<SpelledName>& names) {
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
      if (mayBeOneName(name->last, probe.last) && wanted(probe, *name) &&
          mayBeOneEntry(probe, *name, unknown)) {
        *found = *name;
        return true;
      }
    }
    return false;
  };
  std::string key = foldedKey(probe.last);
  if (key.empty()) {
    for (const auto& [bucket, names] : device->second) {
      if (meets(names)) return true;
    }
    return false;
  }
  auto same = device->second.find(key);
  if (same != device->second.end() && meets(same->second)) return true;
  auto wild = device->second.find("");
  return wild != device->second.end() && meets(wild->second);
}

// What was met by spelling, for the caller.
SpellingMatch matchOf(const SpelledName& found, int unknown) {
  return {copyBytes(found.spelled.data(), static_cast<int>(found.spelled.size())), unknown};
}

// Keeps a record by its spelling too, once its name holds a file (or
// another's file was left there) and its entry is known.
void keepRecordSpelling(WrittenId id) {
  WrittenRecord& record = recordAt(id);
  if (record.spelled || !record.entry || record.holds == Holding::kPending) return;
  record.spelled = true;
  EntryName entry{record.entry->directory, nullptr};
  keepSpelling(record.path.c_str(), entry, id);
}

// Whether the record is one the run could not identify.
bool isUnidentified(const WrittenRecord& record) {
  return !record.entry || record.holds == Holding::kLeftUnseen;
}

// Gives the record the entry of its name, where its directory can be looked
// at now; false otherwise.
bool identifyEntry(WrittenId id) {
  WrittenRecord& record = recordAt(id);
  EntryName entry;
  if (entryNameOf(record.path.c_str(), &entry) != 0) return false;
  record.entry = keyOf(entry);
  writtenEntries[*record.entry] = id;
  writtenDirectories.insert(entry.directory);
  keepRecordSpelling(id);
  return true;
}

// The record's name holds `file`, the run's or another's as `holds` says.
void placeFile(WrittenId id, Holding holds, FileIdentity file) {
  WrittenRecord& record = recordAt(id);
  record.holds = holds;
  record.file = file;
  writtenFiles[file] = id;
  keepRecordSpelling(id);
}

void forgetIdentified() {
  std::erase_if(unidentified, [](WrittenId id) { return !isUnidentified(recordAt(id)); });
}

// Whether the file `found`, at the entry `entry`, may be another's file left
// at the record's name: at that name itself (by any spelling a file system
// may fold), or anywhere on its device where the file has other names.
bool mayBeLeftThere(const WrittenRecord& record, const EntryName& entry, const FileStatus& found) {
  const EntryKey& left = *record.entry;
  if (found.links > 1 && found.device == left.directory.device) return true;
  return sameIdentity(entry.directory, left.directory) && mayBeOneName(left.last, entry.last);
}

// Records a name as an input's; false when its directory cannot be looked at.
bool noteInputEntry(String name) {
  EntryName entry;
  if (entryNameOf(name, &entry) != 0) return false;
  if (inputEntries.emplace(keyOf(entry), true).second) keepSpelling(name, entry, kNoRecord);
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
  int error = findDirectory(directoryToLook(path), &entry->directory);
  if (error != 0) return error;
  entry->last = path + findCharBackward(path, pathSeparator, 0, stringLength(path) - 1) + 1;
  return 0;
}

void forgetMissingDirectories() { missingDirectories.clear(); }

const FileStatus* inputStatus(String inputName) {
  if (const CollectedFile* collected = collectedFile(inputName)) {
    // The walk saw the directory that listed the file: names beside the input
    // need not look it up again.
    if (collected->listed) {
      knownDirectories.try_emplace(directoryToLook(inputName), identityOf(collected->directory));
    }
    return &collected->file;
  }
  EntryName entry;
  if (entryNameOf(inputName, &entry) != 0) return nullptr;
  EntryKey key = keyOf(entry);
  auto met = inputsMet.find(key);
  if (met != inputsMet.end()) return &met->second;
  const FileStatus* status = statPath(inputName);
  if (status == nullptr) return nullptr;
  return &inputsMet.emplace(key, *status).first->second;
}

int openCollectedInput(String name, String* refusal) {
  *refusal = nullptr;
  FileStatus opened;
  int descriptor = openForReadingWithoutWaiting(name, &opened);
  if (descriptor < 0) return -1;
  if (!isRegularFileStat(&opened)) {
    *refusal = "not a regular file";
  } else if (const FileStatus* collected = inputStatus(name);
             collected != nullptr && !sameIdentity(identityOf(opened), identityOf(*collected))) {
    // A text this run put in the input's place (a second pass under
    // -overwrite, or a link to another input replaced) is read again; what
    // it may replace is the output checks' question. A save that the run
    // left at a backup's name is no text of the run's.
    WrittenName written;
    if (!wroteFile(identityOf(opened), &written) || !written.ours) {
      *refusal = "changed since it was collected";
    }
  }
  if (*refusal != nullptr) {
    closeDescriptor(descriptor);
    return -1;
  }
  // Where its output replaces it, what comes out of its name then may be
  // compared with the bytes read.
  holdDescriptorFor(name, descriptor, outputsReplaceInputs());
  return descriptor;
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

bool isInputEntry(const EntryName& entry) { return inputEntries.count(keyOf(entry)) != 0; }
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
  writtenRecords.push_back(
      {forInput, inputName, path, std::nullopt, Holding::kPending, {}, kNoRecord, false});
  if (!identifyEntry(id)) unidentified.push_back(id);
  return id;
}

void notePlaced(WrittenId record, FileIdentity file, WrittenId backup) {
  placeFile(record, Holding::kOurs, file);
  recordAt(record).backup = backup;
}

void noteWritten(String path, String inputName, FileIdentity file) {
  notePlaced(noteWriting(path, inputName), file);
}

void noteLeftThere(WrittenId record, const FileIdentity* file) {
  if (file != nullptr) {
    placeFile(record, Holding::kLeft, *file);
    return;
  }
  WrittenRecord& left = recordAt(record);
  left.holds = Holding::kLeftUnseen;
  keepRecordSpelling(record);
  // A record whose entry is not known is on that list already.
  if (left.entry) unidentified.push_back(record);
}

bool writtenAt(const EntryName& entry, WrittenName* written) {
  auto found = writtenEntries.find(keyOf(entry));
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

bool recordOf(WrittenId record, WrittenName* written) {
  if (record == kNoRecord) return false;
  *written = writtenName(record);
  return true;
}

bool wroteInto(FileIdentity directory) { return writtenDirectories.count(directory) != 0; }

PassAnswer passOver(const FileRead* read, String name, const EntryName& own,
                    const WrittenName& written) {
  if (!written.ours || !sameEntry(written.forInput, own)) return {Pass::kRefuse};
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

int findUnidentified(const EntryName& entry, const FileStatus& found, bool* isIt,
                     WrittenName* written, String* unlooked) {
  *isIt = false;
  int failure = 0;
  for (WrittenId id : std::vector<WrittenId>(unidentified)) {
    WrittenRecord& record = recordAt(id);
    // A name whose entry is told now is found by it from now on; until then
    // its file, where it is in place, is found by the look at the name.
    if (!record.entry && !identifyEntry(id)) continue;
    if (record.holds != Holding::kLeftUnseen) {
      *isIt = keyOf(entry) == *record.entry;
    } else if (mayBeLeftThere(record, entry, found)) {
      FileStatus there;
      if (statEntryInto(record.path.c_str(), &there)) {
        placeFile(id, Holding::kLeft, identityOf(there));
        *isIt = sameIdentity(identityOf(there), identityOf(found));
      } else if (!meansNothingThere(errno)) {
        failure = errno;
        *unlooked = copyBytes(record.path.data(), static_cast<int>(record.path.size()));
      }
    }
    if (*isIt) *written = writtenName(id);
    if (*isIt || failure != 0) break;
  }
  forgetIdentified();
  return failure;
}

namespace {

// Which kept names each kind of search by spelling takes.
bool isWritten(const SpelledName&, const SpelledName& name) { return name.record != kNoRecord; }
bool isInput(const SpelledName&, const SpelledName& name) { return name.record == kNoRecord; }
// A text the run put at an input's own name, spelled otherwise than this.
bool isNewTextOfInput(const SpelledName& probe, const SpelledName& name) {
  if (name.record == kNoRecord) return false;
  const WrittenRecord& record = recordAt(name.record);
  return record.holds == Holding::kOurs && record.path == record.inputName &&
         (name.directory != probe.directory || name.last != probe.last);
}

}  // namespace

bool meetsBySpelling(String path, const EntryName& entry, SpellingMeets meets,
                     SpellingMatch* match) {
  auto wanted = meets == SpellingMeets::kWritten ? isWritten
                : meets == SpellingMeets::kInput ? isInput
                                                 : isNewTextOfInput;
  SpelledName found;
  int unknown = 0;
  if (!findSpelling(path, entry, wanted, &found, &unknown)) return false;
  *match = matchOf(found, unknown);
  if (found.record != kNoRecord) match->written = writtenName(found.record);
  return true;
}

}  // namespace quirma::base
