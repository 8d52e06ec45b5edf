#include "base/base.h"

#include <sys/stat.h>

#include <cerrno>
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

// What the run wrote: the records, and indexes into them by the entry
// written and by the file written there (the latest record of each).
struct WrittenRecord {
  EntryKey forInput;
  std::string inputName;
  bool inPlace;
  WrittenAs as;
};
std::vector<WrittenRecord> writtenRecords;
EntryMap<std::size_t> writtenEntries;
IdentityMap<std::size_t> writtenFiles;
IdentitySet writtenDirectories;
bool recordingOutputs = false;
// Names the run gave another's file without seeing which file that was (a
// look after the link failed), and their records: a look at each tells.
struct UnseenName {
  std::string path;
  std::size_t record;
};
std::vector<UnseenName> unseenNames;
// A name written could not be named by its entry (its directory could not be
// looked at).
bool writtenNameUnknown = false;

// The input `openCollectedInput` opened last, and what the run wrote its file
// as, where it did.
std::string lastOpenedName;
bool lastOpenedWritten = false;
WrittenAs lastOpenedAs = WrittenAs::kText;

// Symbolic links followed in a chain before it counts as a loop, as the
// system's own limit.
constexpr int kMostLinksInChain = 40;

// The directory part of a path as the system reads it: "." when there is
// none.
String directoryToLook(String path) {
  String directory = directoryPart(path);
  return directory != nullptr ? directory : ".";
}

// Nothing is at a name whose directory is missing or is no directory.
bool meansNothingThere(int error) { return error == ENOENT || error == ENOTDIR; }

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

WrittenName writtenName(const WrittenRecord& record) {
  int length = static_cast<int>(record.forInput.last.size());
  return {{record.forInput.directory, copyBytes(record.forInput.last.data(), length)},
          copyBytes(record.inputName.data(), static_cast<int>(record.inputName.size())),
          record.inPlace, record.as};
}

// Records a name as an input's; false when its directory cannot be looked at.
bool noteInputEntry(String name) {
  EntryName entry;
  if (entryNameOf(name, &entry) != 0) return false;
  inputEntries.emplace(keyOf(entry), true);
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
  lastOpenedName = name;
  lastOpenedWritten = false;
  FileStatus opened;
  int descriptor = openForReadingWithoutWaiting(name, &opened);
  if (descriptor < 0) return -1;
  WrittenName written{};
  lastOpenedWritten = wroteFile(identityOf(opened), &written);
  lastOpenedAs = written.as;
  if (!isRegularFileStat(&opened)) {
    *refusal = "not a regular file";
  } else if (const FileStatus* collected = inputStatus(name);
             collected != nullptr && !sameIdentity(identityOf(opened), identityOf(*collected))) {
    // A file this run put in the input's place (a second pass under
    // -overwrite, or a link to another input replaced) is read again; what
    // it may replace is the output checks' question. A save that the run
    // gave a backup's name is no text of the run's.
    if (!lastOpenedWritten || lastOpenedAs == WrittenAs::kNotOurs) {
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

bool readNewTextIsBackedUp(String name) {
  return lastOpenedWritten && lastOpenedAs == WrittenAs::kTextBackedUp && lastOpenedName == name;
}

bool readFileWasWritten(String name) {
  return lastOpenedWritten && lastOpenedAs != WrittenAs::kNotOurs && lastOpenedName == name;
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

void noteWritten(String path, String inputName, const FileIdentity* file, WrittenAs as) {
  EntryName entry;
  EntryName input;
  bool named = entryNameOf(path, &entry) == 0;
  // Where the input is not known by its entry, what was written for it is
  // another input's to every later check.
  EntryKey forInput{};
  if (entryNameOf(inputName, &input) == 0) forInput = keyOf(input);
  if (!named) writtenNameUnknown = true;
  if (!named && file == nullptr) return;
  std::size_t index = writtenRecords.size();
  writtenRecords.push_back({forInput, inputName, file != nullptr, as});
  if (named) {
    writtenEntries[keyOf(entry)] = index;
    writtenDirectories.insert(entry.directory);
  }
  if (file != nullptr) writtenFiles[*file] = index;
  if (file == nullptr && as == WrittenAs::kNotOurs) unseenNames.push_back({path, index});
}

bool writtenAt(const EntryName& entry, WrittenName* written) {
  auto found = writtenEntries.find(keyOf(entry));
  if (found == writtenEntries.end()) return false;
  *written = writtenName(writtenRecords[found->second]);
  return true;
}

bool wroteFile(FileIdentity file, WrittenName* written) {
  auto found = writtenFiles.find(file);
  if (found == writtenFiles.end()) return false;
  *written = writtenName(writtenRecords[found->second]);
  return true;
}

bool wroteInto(FileIdentity directory) { return writtenDirectories.count(directory) != 0; }

bool someWrittenNameUnknown() { return writtenNameUnknown; }

bool someWrittenFileUnseen() { return !unseenNames.empty(); }

int findUnseenName(FileIdentity file, bool* found, WrittenName* written) {
  *found = false;
  for (const UnseenName& unseen : unseenNames) {
    FileStatus there;
    if (!statEntryInto(unseen.path.c_str(), &there)) {
      if (meansNothingThere(errno)) continue;
      return errno;
    }
    if (!sameIdentity(identityOf(there), file)) continue;
    *written = writtenName(writtenRecords[unseen.record]);
    *found = true;
    return 0;
  }
  return 0;
}

}  // namespace quirma::base
