// Preloaded into the program by tests to make file-system calls fail or the
// process die at a chosen point, as a full disk, a file system without hard
// links or a kill would:
//   QUIRMA_FAIL_LINK=1       link and linkat fail with EPERM;
//   QUIRMA_KILL_AT_RENAME=N  the process is killed (SIGKILL) as it calls
//                            rename for the Nth time, before the rename;
//   QUIRMA_FAIL_READ=N       read fails with EIO from the Nth read of a file
//                            whose name ends in ".java" on (other reads, such
//                            as the collector's, do not count);
//   QUIRMA_FAIL_READ_OF=END  QUIRMA_FAIL_READ counts the reads of files whose
//                            name ends in END instead (a list or
//                            configuration file);
//   QUIRMA_FAIL_READDIR=D:N  readdir fails with EIO at the Nth call for a
//                            directory whose last name is D (1: its first);
//   QUIRMA_FAIL_FCHMOD=1     fchmod fails with EPERM, as on file systems
//                            without Unix permissions;
//   QUIRMA_FAIL_FCHOWN=1     fchown fails with EPERM, as for a process that
//                            may not give files away;
//   QUIRMA_FAIL_FSYNC=N      the Nth call of fsync fails with EIO.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool linkFails() {
  const char* value = std::getenv("QUIRMA_FAIL_LINK");
  return value != nullptr && value[0] == '1';
}

// Whether the file open at `fd` has a name that ends in `end`.
bool nameEndsIn(int fd, const char* end) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  auto length = static_cast<ssize_t>(std::strlen(end));
  return n >= length && std::memcmp(target + n - length, end, static_cast<size_t>(length)) == 0;
}

bool isFailingFile(int fd) {
  const char* end = std::getenv("QUIRMA_FAIL_READ_OF");
  return nameEndsIn(fd, end != nullptr ? end : ".java");
}

// True, with errno set to `failure`, when the variable asks the call to fail.
bool callFails(const char* variable, int failure) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '1') return false;
  errno = failure;
  return true;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
  static int calls = 0;
  const char* failFrom = std::getenv("QUIRMA_FAIL_READ");
  if (failFrom != nullptr && isFailingFile(fd) && ++calls >= std::atoi(failFrom)) {
    errno = EIO;
    return -1;
  }
  using Read = ssize_t (*)(int, void*, size_t);
  static auto real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
  return real(fd, buffer, count);
}

struct dirent* readdir(DIR* dir) {
  static int calls = 0;
  const char* setting = std::getenv("QUIRMA_FAIL_READDIR");
  const char* colon = setting != nullptr ? std::strchr(setting, ':') : nullptr;
  if (colon != nullptr) {
    std::string end = "/" + std::string(setting, colon);
    if (nameEndsIn(::dirfd(dir), end.c_str()) && ++calls == std::atoi(colon + 1)) {
      errno = EIO;
      return nullptr;
    }
  }
  using Readdir = struct dirent* (*)(DIR*);
  static auto real = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
  return real(dir);
}

int link(const char* oldpath, const char* newpath) {
  if (linkFails()) {
    errno = EPERM;
    return -1;
  }
  using Link = int (*)(const char*, const char*);
  static auto real = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "link"));
  return real(oldpath, newpath);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  if (linkFails()) {
    errno = EPERM;
    return -1;
  }
  using Linkat = int (*)(int, const char*, int, const char*, int);
  static auto real = reinterpret_cast<Linkat>(::dlsym(RTLD_NEXT, "linkat"));
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char* oldpath, const char* newpath) {
  static int calls = 0;
  const char* killAt = std::getenv("QUIRMA_KILL_AT_RENAME");
  if (killAt != nullptr && ++calls == std::atoi(killAt)) ::kill(::getpid(), SIGKILL);
  using Rename = int (*)(const char*, const char*);
  static auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  return real(oldpath, newpath);
}

int fchmod(int fd, mode_t mode) {
  if (callFails("QUIRMA_FAIL_FCHMOD", EPERM)) return -1;
  using Fchmod = int (*)(int, mode_t);
  static auto real = reinterpret_cast<Fchmod>(::dlsym(RTLD_NEXT, "fchmod"));
  return real(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  if (callFails("QUIRMA_FAIL_FCHOWN", EPERM)) return -1;
  using Fchown = int (*)(int, uid_t, gid_t);
  static auto real = reinterpret_cast<Fchown>(::dlsym(RTLD_NEXT, "fchown"));
  return real(fd, owner, group);
}

int fsync(int fd) {
  static int calls = 0;
  const char* failAt = std::getenv("QUIRMA_FAIL_FSYNC");
  if (failAt != nullptr && ++calls == std::atoi(failAt)) {
    errno = EIO;
    return -1;
  }
  using Fsync = int (*)(int);
  static auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

}  // extern "C"
