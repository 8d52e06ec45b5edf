// Preloaded into the program by tests to make file-system calls fail or the
// process die at a chosen point, as a full disk, a file system without hard
// links or a kill would:
//   QUIRMA_FAIL_LINK=1       link and linkat fail with EPERM;
//   QUIRMA_KILL_AT_RENAME=N  the process is killed (SIGKILL) as it calls
//                            rename for the Nth time, before the rename.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

bool linkFails() {
  const char* value = std::getenv("QUIRMA_FAIL_LINK");
  return value != nullptr && value[0] == '1';
}

}  // namespace

extern "C" {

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

}  // extern "C"
