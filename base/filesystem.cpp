#include "base/base.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace quirma::base {

struct DirectoryEntry {
  std::string name;
};

// The entries are read at once and sorted; listings are plain heap memory
// holding no collector pointers, and `closeDirectory` frees them.
struct DirectoryListing {
  std::vector<DirectoryEntry> entries;
  std::size_t next = 0;
};

namespace {

FileStatus* newStatus(const struct stat& st) {
  auto* status = static_cast<FileStatus*>(allocAtomic(sizeof(FileStatus)));
  status->mode = static_cast<unsigned>(st.st_mode);
  status->device = static_cast<std::uint64_t>(st.st_dev);
  status->inode = static_cast<std::uint64_t>(st.st_ino);
  status->size = static_cast<std::uint64_t>(st.st_size);
  return status;
}

}  // namespace

FileStatus* statPath(String path) {
  struct stat st;
  if (path == nullptr || ::stat(path, &st) != 0) return nullptr;
  return newStatus(st);
}

FileStatus* statPathNoticingLink(String path, bool* isLink) {
  struct stat st;
  *isLink = false;
  if (path == nullptr || ::lstat(path, &st) != 0) return nullptr;
  if (!S_ISLNK(st.st_mode)) return newStatus(st);
  *isLink = true;
  return statPath(path);
}

bool isRegularFileStat(const FileStatus* status) {
  return status != nullptr && S_ISREG(status->mode);
}

bool isDirectoryStat(const FileStatus* status) {
  return status != nullptr && S_ISDIR(status->mode);
}

bool sameFileStat(const FileStatus* a, const FileStatus* b) {
  return a != nullptr && b != nullptr && a->device == b->device && a->inode == b->inode;
}

bool makeDirectory(String path) {
  if (::mkdir(path, 0777) == 0) return true;
  // Made meanwhile by someone else (another run writing to the same output
  // directory): the directory is there, which is all that was asked.
  return errno == EEXIST && isDirectoryStat(statPath(path));
}

bool removeFile(String path) { return std::remove(path) == 0; }

bool renameFile(String source, String target) { return std::rename(source, target) == 0; }

void replaceFile(String source, String target) {
  // rename replaces an existing target in one step.
  if (renameFile(source, target)) return;
  std::fprintf(messageStream(), "Failed to rename file '%s' to '%s'; aborted.\n", source, target);
  exitProgram(1);
}

DirectoryListing* openDirectory(String path) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return nullptr;
  auto* listing = new DirectoryListing;
  while (const dirent* entry = ::readdir(dir)) listing->entries.push_back({entry->d_name});
  ::closedir(dir);
  std::sort(listing->entries.begin(), listing->entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return listing;
}

DirectoryEntry* readDirectory(DirectoryListing* listing) {
  if (listing->next == listing->entries.size()) return nullptr;
  return &listing->entries[listing->next++];
}

String entryName(const DirectoryEntry* entry) {
  return copyBytes(entry->name.data(), static_cast<int>(entry->name.size()));
}

void closeDirectory(DirectoryListing* listing) { delete listing; }

}  // namespace quirma::base
