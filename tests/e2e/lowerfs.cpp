// A file system for tests that ignores case, as some users' file systems do:
// every name is passed through to a backing directory in lower case, so that
// A.java and a.java are one file. Usage: quirma_lowerfs [--inode-per-name]
// BACKING MOUNTPOINT [FUSE options]; it mounts, then serves until unmounted:
// in the background, or in the foreground with -f (as the tests run it).
// Inode numbers are the backing files' own, or with --inode-per-name, FUSE's
// own number for each name, as a FUSE file system served without use_ino
// (or CIFS with noserverino) shows them: two hard links of one file then
// show two numbers. Nothing is cached, so that every look sees the backing
// directory as it is. Two names can be exchanged
// in one step, as on ext4 with casefold directories; unnamed files are not
// offered.
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string backing;
bool inodePerName = false;

std::string real(const char* path) {
  std::string lowered(path);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return backing + lowered;
}

int result(int status) { return status < 0 ? -errno : status; }

void* doInit(fuse_conn_info*, fuse_config* config) {
  config->use_ino = inodePerName ? 0 : 1;
  config->direct_io = 1;
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  return nullptr;
}

int doGetattr(const char* path, struct stat* st, fuse_file_info* fi) {
  return result(fi != nullptr ? ::fstat(static_cast<int>(fi->fh), st) : ::lstat(real(path).c_str(), st));
}

int doReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  DIR* dir = ::opendir(real(path).c_str());
  if (dir == nullptr) return -errno;
  while (const dirent* entry = ::readdir(dir)) fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
  ::closedir(dir);
  return 0;
}

int doOpen(const char* path, fuse_file_info* fi) {
  int fd = ::open(real(path).c_str(), fi->flags);
  if (fd < 0) return -errno;
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int doCreate(const char* path, mode_t mode, fuse_file_info* fi) {
  int fd = ::open(real(path).c_str(), fi->flags, mode);
  if (fd < 0) return -errno;
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int doRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  return result(static_cast<int>(::pread(static_cast<int>(fi->fh), buffer, size, offset)));
}

int doWrite(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  return result(static_cast<int>(::pwrite(static_cast<int>(fi->fh), buffer, size, offset)));
}

int doRelease(const char*, fuse_file_info* fi) { return result(::close(static_cast<int>(fi->fh))); }
int doFsync(const char*, int, fuse_file_info* fi) { return result(::fsync(static_cast<int>(fi->fh))); }

int doReadlink(const char* path, char* buffer, size_t size) {
  ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
  if (n < 0) return -errno;
  buffer[n] = '\0';
  return 0;
}

int doMkdir(const char* path, mode_t mode) { return result(::mkdir(real(path).c_str(), mode)); }
int doUnlink(const char* path) { return result(::unlink(real(path).c_str())); }
int doRmdir(const char* path) { return result(::rmdir(real(path).c_str())); }
int doSymlink(const char* to, const char* path) { return result(::symlink(to, real(path).c_str())); }
int doLink(const char* from, const char* to) {
  return result(::link(real(from).c_str(), real(to).c_str()));
}
int doRename(const char* from, const char* to, unsigned int flags) {
  if ((flags & ~static_cast<unsigned>(RENAME_EXCHANGE | RENAME_NOREPLACE)) != 0) return -EINVAL;
  return result(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
}

int doChmod(const char* path, mode_t mode, fuse_file_info* fi) {
  return result(fi != nullptr ? ::fchmod(static_cast<int>(fi->fh), mode) : ::chmod(real(path).c_str(), mode));
}

int doChown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
  return result(fi != nullptr ? ::fchown(static_cast<int>(fi->fh), uid, gid)
                              : ::lchown(real(path).c_str(), uid, gid));
}

int doTruncate(const char* path, off_t size, fuse_file_info* fi) {
  return result(fi != nullptr ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

int doUtimens(const char* path, const timespec times[2], fuse_file_info* fi) {
  return result(fi != nullptr ? ::futimens(static_cast<int>(fi->fh), times)
                              : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int doStatfs(const char* path, struct statvfs* st) { return result(::statvfs(real(path).c_str(), st)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--inode-per-name") == 0) {
    inodePerName = true;
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s [--inode-per-name] BACKING MOUNTPOINT [FUSE options]\n",
                 argv[0]);
    return 2;
  }
  char* resolved = ::realpath(argv[1], nullptr);
  if (resolved == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  backing = resolved;
  std::free(resolved);
  fuse_operations operations{};
  operations.init = doInit;
  operations.getattr = doGetattr;
  operations.readdir = doReaddir;
  operations.open = doOpen;
  operations.create = doCreate;
  operations.read = doRead;
  operations.write = doWrite;
  operations.release = doRelease;
  operations.fsync = doFsync;
  operations.readlink = doReadlink;
  operations.mkdir = doMkdir;
  operations.unlink = doUnlink;
  operations.rmdir = doRmdir;
  operations.symlink = doSymlink;
  operations.link = doLink;
  operations.rename = doRename;
  operations.chmod = doChmod;
  operations.chown = doChown;
  operations.truncate = doTruncate;
  operations.utimens = doUtimens;
  operations.statfs = doStatfs;
  // FUSE's own arguments: the program name, the mount point, then options.
  argv[1] = argv[0];
  return fuse_main(argc - 1, argv + 1, &operations, nullptr);
}
