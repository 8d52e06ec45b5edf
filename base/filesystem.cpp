#include "base/base.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
  status->links = static_cast<std::uint64_t>(st.st_nlink);
  return status;
}

bool writeAll(int fd, const char* bytes, ssize_t n) {
  while (n > 0) {
    ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(n));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes += written;
    n -= written;
  }
  return true;
}

// 0, or the errno value of the failed read or write.
int copyContents(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!writeAll(to, buffer, n)) return errno;
  }
}

int copySymbolicLink(String source, String target) {
  String link = readSymbolicLink(source);
  if (link == nullptr) return errno;
  return ::symlink(link, target) == 0 ? 0 : errno;
}

// The owner and group first: changing them can clear set-id bits, which the
// permissions then set again. A process that may not give the copy the
// original's owner keeps at least its group where it may; what remains
// refused (EPERM) leaves the copy the process's own, which is no failure.
int copyAttributes(int to, const struct stat& st) {
  if (::fchown(to, st.st_uid, st.st_gid) != 0) {
    if (errno != EPERM) return errno;
    if (::fchown(to, static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) return errno;
  }
  if (::fchmod(to, st.st_mode & 07777) != 0) return errno;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return ::futimens(to, times) == 0 ? 0 : errno;
}

}  // namespace

FileStatus* statPath(String path) {
  struct stat st;
  if (path == nullptr || ::stat(path, &st) != 0) return nullptr;
  return newStatus(st);
}

FileStatus* statOpenDescriptor(int descriptor) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return nullptr;
  return newStatus(st);
}

FileStatus* statEntry(String path) {
  struct stat st;
  if (path == nullptr || ::lstat(path, &st) != 0) return nullptr;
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

int openForReadingWithoutWaiting(String path, FileStatus* status) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  // F_SETFL sets only the status flags, of which O_NONBLOCK is the one set.
  if (::fstat(fd, &st) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    int failure = errno;
    ::close(fd);
    errno = failure;
    return -1;
  }
  *status = *newStatus(st);
  return fd;
}

String readSymbolicLink(String path) {
  struct stat st;
  if (::lstat(path, &st) != 0) return nullptr;
  std::vector<char> link(static_cast<std::size_t>(st.st_size) + 1);
  ssize_t n = ::readlink(path, link.data(), link.size());
  if (n < 0) return nullptr;
  // Changed since it was looked at: the text read may be cut.
  if (static_cast<std::size_t>(n) >= link.size()) {
    errno = EAGAIN;
    return nullptr;
  }
  return copyBytes(link.data(), static_cast<int>(n));
}

bool makeDirectory(String path) {
  if (::mkdir(path, 0777) == 0) return true;
  // Made meanwhile by someone else (another run writing to the same output
  // directory): the directory is there, which is all that was asked.
  return errno == EEXIST && isDirectoryStat(statPath(path));
}

bool removeFile(String path) { return std::remove(path) == 0; }

int renameFileReason(String source, String target) {
  return std::rename(source, target) == 0 ? 0 : errno;
}

bool renameFile(String source, String target) { return renameFileReason(source, target) == 0; }

String resolvedPath(String name) {
  char* real = ::realpath(name, nullptr);
  if (real == nullptr) return nullptr;
  String resolved = copyBytes(real, static_cast<int>(std::strlen(real)));
  std::free(real);
  return resolved;
}

int linkOrCopyFile(String source, String target) {
  // Without AT_SYMLINK_FOLLOW a link at `source` is linked itself.
  if (::linkat(AT_FDCWD, source, AT_FDCWD, target, 0) == 0) return 0;
  int failure = errno;
  return failure == EEXIST ? failure : copyFile(source, target);
}

int copyFile(String source, String target) {
  struct stat st;
  if (::lstat(source, &st) != 0) return errno;
  if (S_ISLNK(st.st_mode)) return copySymbolicLink(source, target);
  int from = ::open(source, O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  int to = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    int failure = errno;
    ::close(from);
    return failure;
  }
  int failure = copyContents(from, to);
  if (failure == 0) failure = copyAttributes(to, st);
  if (failure == 0 && ::fsync(to) != 0) failure = errno;
  if (::close(to) != 0 && failure == 0) failure = errno;
  ::close(from);
  if (failure != 0) removeFile(target);
  return failure;
}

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
  // readdir answers null both at the end and after an error; only errno
  // tells them apart.
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    listing->entries.push_back({entry->d_name});
  }
  int failure = errno;
  ::closedir(dir);
  if (failure != 0) {
    delete listing;
    errno = failure;
    return nullptr;
  }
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
