#include "base/base.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace quirma::base {

namespace {

// Directories by spelling: those found, with their identity, and those found
// missing since the output last created directories.
std::unordered_map<std::string, FileIdentity> knownDirectories;
std::unordered_set<std::string> missingDirectories;

// Inputs that no walk collected, by entry name, as first met.
std::unordered_map<std::string, FileStatus> inputsMet;

struct WrittenRecord {
  FileIdentity forInput;
  std::string inputName;
};
std::unordered_map<std::string, WrittenRecord> writtenNames;  // by entry name
bool recordingOutputs = false;

int lastSeparator(String path) {
  return findCharBackward(path, pathSeparator, 0, stringLength(path) - 1);
}

// The directory part of a path as spelled: "." when there is none, "/" for a
// name right under the root.
std::string directoryPart(String path) {
  int last = lastSeparator(path);
  if (last < 0) return ".";
  return last == 0 ? std::string(1, pathSeparator)
                   : std::string(path, static_cast<std::size_t>(last));
}

bool findDirectory(const std::string& directory, FileIdentity* identity) {
  auto known = knownDirectories.find(directory);
  if (known != knownDirectories.end()) {
    *identity = known->second;
    return true;
  }
  if (missingDirectories.count(directory) != 0) return false;
  const FileStatus* status = statPath(directory.c_str());
  if (!isDirectoryStat(status)) {
    missingDirectories.insert(directory);
    return false;
  }
  *identity = identityOf(*status);
  knownDirectories.emplace(directory, *identity);
  return true;
}

std::string keyOf(const EntryName& entry) {
  std::string key(reinterpret_cast<const char*>(&entry.directory), sizeof entry.directory);
  return key.append(entry.last);
}

}  // namespace

bool entryNameOf(String path, EntryName* entry) {
  if (!findDirectory(directoryPart(path), &entry->directory)) return false;
  entry->last = path + lastSeparator(path) + 1;
  return true;
}

void forgetMissingDirectories() { missingDirectories.clear(); }

const FileStatus* inputStatus(String inputName) {
  if (const CollectedFile* collected = collectedFile(inputName)) {
    // The walk saw the directory that listed the file: names beside the input
    // need not look it up again.
    if (collected->listed) {
      knownDirectories.try_emplace(directoryPart(inputName), identityOf(collected->directory));
    }
    return &collected->file;
  }
  EntryName entry;
  if (!entryNameOf(inputName, &entry)) return nullptr;
  std::string key = keyOf(entry);
  auto met = inputsMet.find(key);
  if (met != inputsMet.end()) return &met->second;
  const FileStatus* status = statPath(inputName);
  if (status == nullptr) return nullptr;
  return &inputsMet.emplace(key, *status).first->second;
}

void recordOutputs() { recordingOutputs = true; }
bool recordsOutputs() { return recordingOutputs; }

void noteWritten(String path, String inputName) {
  EntryName entry;
  const FileStatus* input = inputStatus(inputName);
  if (input == nullptr || !entryNameOf(path, &entry)) return;
  writtenNames[keyOf(entry)] = {identityOf(*input), inputName};
}

bool writtenAt(const EntryName& entry, WrittenName* written) {
  auto found = writtenNames.find(keyOf(entry));
  if (found == writtenNames.end()) return false;
  *written = {found->second.forInput, found->second.inputName.c_str()};
  return true;
}

}  // namespace quirma::base
