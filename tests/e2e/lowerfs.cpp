// A file system for tests that ignores case, as some users' file systems do:
// every name is passed through to a backing directory folded, as exFAT and
// NTFS compare names, so that A.java and a.java, or É.java and é.java, are
// one file. Usage: quirma_lowerfs [--inode-per-name [--forget]] [--keep-case]
// [--short-names] [--whole-seconds[=N]] [--time-at-release]
// [--busy-while-open] [--control=SOCKET] BACKING MOUNTPOINT [FUSE options];
// it mounts, then serves until unmounted: in the background, or in the
// foreground with -f (as the tests run it).
// Each part of a name is folded by itself: decoded as UTF-8, each code point
// of the Basic Multilingual Plane is mapped by Unicode's simple uppercase
// mapping (the table the build makes of base/upcase.txt), then ASCII letters
// are put in lower case, so that ASCII names stand in lower case in the
// backing directory; a part that is no UTF-8 has its ASCII letters folded
// alone. With --keep-case, names are passed as they are, as on a file system
// that tells case apart.
// With --short-names, a part in the form of a short (8.3) name, STEM~N or
// STEM~N.EXT, that names nothing stands, as on CIFS, for the N-th name of its
// directory (in byte order) that is no such form and whose base, spaces and
// dots left out, begins with STEM and whose extension begins with EXT, or has
// none where EXT is missing, both compared folded; listings do not show
// short names. Windows's hashed short names are not served.
// Nothing is cached, so that every look sees the backing directory as it is.
// Two names can be exchanged in one step, as on ext4 with casefold
// directories; unnamed files are not offered.
//
// Inode numbers are the backing files' own, or with --inode-per-name, a
// number for each name, as a FUSE server without numbers of its own (exFAT's,
// sshfs) or CIFS with noserverino shows them: each name as the kernel spells
// it (not folded) has a number of its own, so that two spellings of one
// file, or two hard links, show two numbers. A name keeps its number until
// it is removed, or a look finds it missing; the number moves with it on a
// rename (with the names below it), two names exchanged swap theirs, and
// every new name (a file made, a directory, a symbolic link, a link's new
// name) gets a new one. The numbers are this server's own (use_ino), so that
// what each look shows is what the server says, whatever the kernel keeps.
//
// Such a server gives a name a new number once the kernel forgot its node,
// which it does under memory pressure to any node that nothing holds. With
// --forget, the server acts as if the kernel forgot every node between any
// two looks: each look at a name (a look-up, or a look at its attributes)
// gives it a new number first, unless the name is held: it, or a name below
// it, is open through the mount, a file from its open to its release, a
// directory from its opendir to its releasedir. So a look through an open
// file (fstat, which the kernel sends as a look at the name) shows the
// number of the name it holds. The mount's root keeps its number. A
// process's working directory is not seen: a test holds it open itself
// where it must stay. Requests are served one at a time, in the order the
// kernel sends them, so that the release the kernel sends without waiting as
// a file is closed comes before any later look, and what is held at each
// look does not depend on timing.
//
// With --control, a client connects to the Unix socket SOCKET and writes a
// request and a newline; the answer is "ok\n", or why not and a newline. A
// request is a file's absolute path below the mount point: the file is shown
// under a new number from then on, as a server without numbers of its own
// shows it once the kernel forgot its node; with --inode-per-name the name
// gets a new number, else the file's backing inode is shown under a number
// of its own, which the file keeps through renames. Or, with
// --inode-per-name, "forget on" or "forget off", which starts or stops
// forgetting as --forget does, so that a test may forget during part of a
// run only.
//
// Times and removals as some servers serve them. With --whole-seconds,
// every time a look shows (modification, change and access) is a whole
// multiple of N seconds (1 where N is not given), rounded down, as exFAT's
// FUSE server and sshfs show whole seconds: a file written and rewritten
// within one step shows one time. Tests give an N so large (10^9: one step
// from 2001 to 2033) that the files a test writes and the texts its run
// writes show one time whatever the clock, not only where no second began
// in between. Times set (utimens) are kept as given, and shown rounded as
// any other.
// With --time-at-release, a file written through the mount (made, written
// to or cut through an open) gets a new modification time as that open is
// released, as a Samba server sets a file's write time when it closes the
// file, after its client closed it (an open for writing that wrote nothing
// leaves the time as it was, as there):
// the later of now and the time it had plus a microsecond, so that it is
// later than any time the writer could have seen, also within one tick of
// the backing file system's clock. An open through which the file's times
// were set since it was opened leaves them as set (times a client set stick
// until the close), as tools that keep a file's time (tar -x, cp -p) set it
// on the file they have just written. Combined with --whole-seconds, the
// time set is shown rounded down as any other, so that a look shows it only
// where it falls in a later step than the time before it, which with a
// large N it does not: the tests serve --time-at-release with times in
// full, as Samba shows them.
// With --busy-while-open, a file cannot be removed or renamed, nor renamed
// over, while it is open through the mount, as a Samba share refuses that
// (a sharing violation) until the file is closed: the unlink or rename (an
// exchange, for either name) answers EBUSY. And as such a server hears of a
// close after its client made it, the first of these requests that names a
// file after each release of it is refused the same way, whatever held it:
// once per release, not more, as one request consumes what every release
// before it left. A file is told by its backing inode, whatever name it is
// opened or removed by.
// The numbers per name, --time-at-release and --busy-while-open each have
// requests served one at a time, in the order the kernel sends them, so
// that the release the kernel sends without waiting as a file is closed is
// served before any later request: what a look shows after a close, and
// what a later removal is answered, do not depend on timing.
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string backing;
bool inodePerName = false;
bool keepCase = false;
bool shortNames = false;
time_t wholeSeconds = 0;  // the step of the times shown; 0: times in full
bool timeAtRelease = false;
bool busyWhileOpen = false;

// Runs of the simple uppercase mapping: every `step`-th code point from
// `first` to `last` maps to itself plus `delta`.
struct UpcaseRun {
  char32_t first;
  char32_t last;
  int delta;
  char32_t step;
};
constexpr UpcaseRun kUpcase[] = {
#include "base/upcase_table.inc"
};

char32_t upcase(char32_t c) {
  for (const UpcaseRun& run : kUpcase) {
    if (c < run.first) break;
    if (c <= run.last && (c - run.first) % run.step == 0) return c + run.delta;
  }
  return c;
}

// The code points of a name, or false where it is no UTF-8.
bool decode(const std::string& name, std::u32string* points) {
  for (std::size_t at = 0; at < name.size();) {
    auto lead = static_cast<unsigned char>(name[at]);
    int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > name.size()) return false;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(name[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    points->push_back(c);
    at += length;
  }
  return true;
}

std::string encode(const std::u32string& points) {
  std::string name;
  for (char32_t c : points) {
    if (c < 0x80) {
      name += static_cast<char>(c);
    } else if (c < 0x800) {
      name += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      name += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      name += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
               static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return name;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(const std::string& part) {
  std::u32string points;
  if (!decode(part, &points)) {
    std::string lowered(part);
    for (char& c : lowered) c = lowerAscii(c);
    return lowered;
  }
  for (char32_t& c : points) {
    if (c <= 0xFFFF) c = upcase(c);
    if (c < 0x80) c = static_cast<unsigned char>(lowerAscii(static_cast<char>(c)));
  }
  return encode(points);
}

// A part in the form of a short name: its stem, number and extension.
bool shortForm(const std::string& part, std::string* stem, int* number, std::string* extension) {
  std::size_t dot = part.find('.');
  std::string base = part.substr(0, dot);
  *extension = dot == std::string::npos ? "" : part.substr(dot + 1);
  std::size_t tilde = base.rfind('~');
  if (base.size() > 8 || extension->size() > 3 || extension->find('.') != std::string::npos ||
      tilde == std::string::npos || tilde == 0 || tilde + 1 == base.size() ||
      base.find_first_not_of("0123456789", tilde + 1) != std::string::npos) {
    return false;
  }
  *stem = base.substr(0, tilde);
  *number = std::atoi(base.c_str() + tilde + 1);
  return true;
}

// Whether the entry `name` (no short form) may be given the short name.
bool shortens(const std::string& name, const std::string& stem, const std::string& extension) {
  std::size_t dot = name.rfind('.');
  std::string base;
  for (char c : name.substr(0, dot)) {
    if (c != ' ' && c != '.') base += c;
  }
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (extension.empty() != ext.empty()) return false;
  return folded(base).compare(0, stem.size(), folded(stem)) == 0 &&
         folded(ext).compare(0, extension.size(), folded(extension)) == 0;
}

// The part, in the backing directory `directory`, with a short name that
// names nothing there put as the name it stands for.
std::string longName(const std::string& directory, const std::string& part) {
  std::string stem;
  std::string extension;
  int number = 0;
  struct stat st;
  if (!shortForm(part, &stem, &number, &extension) || ::lstat((directory + part).c_str(), &st) == 0) {
    return part;
  }
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string s;
    std::string e;
    int n = 0;
    if (name != "." && name != ".." && !shortForm(name, &s, &n, &e) && shortens(name, stem, extension) &&
        --number == 0) {
      return name;
    }
  }
  return part;
}

// The backing name of a name of the file system ("/" and its parts).
std::string real(const char* path) {
  std::string name = backing;
  for (const char* at = path; *at != '\0';) {
    const char* end = std::strchr(at + 1, '/');
    if (end == nullptr) end = at + std::strlen(at);
    std::string part(at + 1, end);
    if (!keepCase) part = folded(part);
    if (shortNames) part = longName(name + "/", part);
    name += "/" + part;
    at = end;
  }
  return name;
}

int result(int status) { return status < 0 ? -errno : status; }

// Renumbering on demand (--control): the mount point as resolved, the
// listening socket, and the numbers given to backing inodes.
std::string mountPoint;
int controlSocket = -1;
std::mutex numbersLock;
std::map<ino_t, ino_t> newNumbers;
ino_t nextNumber = ino_t{1} << 40;

// With --inode-per-name: the number of each name (a path as the library
// gives it, "/" and the parts as the kernel spells them) that has one, the
// name each open handle holds (a file's handle is its backing descriptor, a
// directory's one of its own, above any descriptor), and whether every look
// gives an unheld name a new number. The root's number is 1.
std::mutex namesLock;
std::map<std::string, ino_t> names;
ino_t nextName = 2;
std::map<std::uint64_t, std::string> holders;
std::uint64_t nextDirectoryHandle = std::uint64_t{1} << 40;
std::atomic<bool> forgetting{false};

// The files open through the mount, where their opens count
// (--time-at-release, --busy-while-open): each handle's backing inode,
// whether the file was written through it (made, written to or cut), and
// whether the file's times were set since; and the files whose release the
// server has heard of since the last removal or rename that named them
// (--busy-while-open).
struct OpenFile {
  dev_t device;
  ino_t inode;
  bool written;
  bool timesSet;
};
std::mutex filesLock;
std::map<std::uint64_t, OpenFile> openFiles;
std::set<std::pair<dev_t, ino_t>> lateReleases;

bool opensCount() { return timeAtRelease || busyWhileOpen; }

// The handle `handle`, open with `flags`, is counted; a file made anew
// (`made`) is none that was released before, whatever inode it reuses.
void opened(std::uint64_t handle, int flags, bool made) {
  if (!opensCount()) return;
  struct stat st;
  if (::fstat(static_cast<int>(handle), &st) != 0) return;
  std::lock_guard<std::mutex> lock(filesLock);
  openFiles[handle] = {st.st_dev, st.st_ino, made || (flags & O_TRUNC) != 0, false};
  if (made) lateReleases.erase({st.st_dev, st.st_ino});
}

// The file was written through the handle.
void writtenThrough(std::uint64_t handle) {
  if (!opensCount()) return;
  std::lock_guard<std::mutex> lock(filesLock);
  auto found = openFiles.find(handle);
  if (found != openFiles.end()) found->second.written = true;
}

// The file open at `descriptor` gets the modification time a server sets
// as it closes a file written: the later of now and a microsecond after the
// time it has.
void setTimeAtRelease(int descriptor) {
  struct stat st;
  timespec now;
  if (::fstat(descriptor, &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0) return;
  timespec later = st.st_mtim;
  later.tv_nsec += 1000;
  if (later.tv_nsec >= 1000000000) {
    later.tv_nsec -= 1000000000;
    ++later.tv_sec;
  }
  if (now.tv_sec > later.tv_sec || (now.tv_sec == later.tv_sec && now.tv_nsec > later.tv_nsec)) {
    later = now;
  }
  const timespec times[2] = {{0, UTIME_OMIT}, later};
  if (::futimens(descriptor, times) != 0) std::perror("time at release");
}

// The handle is released: its file gets a new time where it was written
// through it and its times were not set since, and is one whose release is
// heard of late.
void released(std::uint64_t handle) {
  if (!opensCount()) return;
  OpenFile file{};
  {
    std::lock_guard<std::mutex> lock(filesLock);
    auto found = openFiles.find(handle);
    if (found == openFiles.end()) return;
    file = found->second;
    openFiles.erase(found);
    if (busyWhileOpen) lateReleases.insert({file.device, file.inode});
  }
  if (timeAtRelease && file.written && !file.timesSet) setTimeAtRelease(static_cast<int>(handle));
}

// The times of the file `st` were set: its opens leave them so.
void timesSet(const struct stat& st) {
  std::lock_guard<std::mutex> lock(filesLock);
  for (auto& [handle, file] : openFiles) {
    if (file.device == st.st_dev && file.inode == st.st_ino) file.timesSet = true;
  }
}

// Whether a removal or rename that names the files at `paths` (names of the
// file system) is refused with EBUSY (--busy-while-open): one of them is
// open through the mount, or was released since the last such request.
// Every file named is heard of as released from then on.
bool busy(std::initializer_list<const char*> paths) {
  if (!busyWhileOpen) return false;
  bool refused = false;
  std::lock_guard<std::mutex> lock(filesLock);
  for (const char* path : paths) {
    struct stat st;
    if (::lstat(real(path).c_str(), &st) != 0) continue;
    bool open = std::any_of(openFiles.begin(), openFiles.end(), [&](const auto& entry) {
      return entry.second.device == st.st_dev && entry.second.inode == st.st_ino;
    });
    bool late = lateReleases.erase({st.st_dev, st.st_ino}) != 0;
    refused = refused || open || late;
  }
  return refused;
}

// The times a look shows: with --whole-seconds, each rounded down to a whole
// multiple of the step.
int shownTimes(int status, struct stat* st) {
  if (status != 0 || wholeSeconds == 0) return status;
  for (timespec* time : {&st->st_atim, &st->st_mtim, &st->st_ctim}) {
    time_t steps = time->tv_sec / wholeSeconds;
    if (time->tv_sec % wholeSeconds < 0) --steps;
    time->tv_sec = steps * wholeSeconds;
    time->tv_nsec = 0;
  }
  return status;
}

// Whether the path `name` is `path` or a name below it.
bool within(const std::string& name, const std::string& path) {
  return name.compare(0, path.size(), path) == 0 &&
         (name.size() == path.size() || name[path.size()] == '/');
}

// Whether something open through the mount holds `path`: it, or a name below
// it (an open file pins its directories). Under namesLock.
bool held(const std::string& path) {
  if (path == "/") return true;
  for (const auto& [handle, name] : holders) {
    if (within(name, path)) return true;
  }
  return false;
}

// The number of the name `path`, which a look that may forget (`look`) gives
// it anew where nothing holds it; a name without one gets one.
ino_t numberOf(const std::string& path, bool look) {
  if (path == "/") return 1;
  std::lock_guard<std::mutex> lock(namesLock);
  auto found = names.find(path);
  if (found == names.end() || (look && forgetting && !held(path))) {
    return names[path] = nextName++;
  }
  return found->second;
}

// The entries of `table` at `path` and below it, taken out.
template <typename Table>
Table takenOut(Table& table, const std::string& path) {
  Table taken;
  for (auto at = table.lower_bound(path); at != table.end() && at->first.compare(0, path.size(), path) == 0;) {
    if (within(at->first, path)) {
      taken.insert(table.extract(at++));
    } else {
      ++at;
    }
  }
  return taken;
}

// The names `from` and below it, put at `to` and below it.
void putAt(std::map<std::string, ino_t> moving, const std::string& from, const std::string& to) {
  for (auto& [name, number] : moving) names[to + name.substr(from.size())] = number;
}

// A name gone: it and the names below it lose their numbers.
void removed(const std::string& path) {
  std::lock_guard<std::mutex> lock(namesLock);
  takenOut(names, path);
}

// A new name: it gets a new number, and the names once below it have none.
void made(const std::string& path) {
  std::lock_guard<std::mutex> lock(namesLock);
  takenOut(names, path);
  names[path] = nextName++;
}

// `from` renamed to `to`, or the two exchanged: the numbers, and the handles
// that hold them, go with the names, the names below them included.
void renamed(const std::string& from, const std::string& to, bool exchange) {
  std::lock_guard<std::mutex> lock(namesLock);
  auto moving = takenOut(names, from);
  auto replaced = takenOut(names, to);
  putAt(moving, from, to);
  if (exchange) putAt(replaced, to, from);
  for (auto& [handle, name] : holders) {
    if (within(name, from)) {
      name = to + name.substr(from.size());
    } else if (exchange && within(name, to)) {
      name = from + name.substr(to.size());
    }
  }
}

void hold(std::uint64_t handle, const char* path) {
  std::lock_guard<std::mutex> lock(namesLock);
  holders[handle] = path;
}

void letGo(std::uint64_t handle) {
  std::lock_guard<std::mutex> lock(namesLock);
  holders.erase(handle);
}

// The path `path` (absolute) names below the mount point, spelled as the
// library spells it, or "" where it names nothing there (*failure: why).
std::string inside(const std::string& path, std::string* failure) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || path[0] != '/') {
    *failure = "not an absolute path: " + path;
    return "";
  }
  // Spelled plainly below the mount point, the path is taken as it is, with
  // no look through the mount, which would give forgotten names new numbers.
  bool plain = path.compare(0, mountPoint.size() + 1, mountPoint + "/") == 0;
  for (std::size_t at = mountPoint.size(); plain && at != std::string::npos;) {
    std::size_t end = path.find('/', at + 1);
    std::string part = path.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    plain = !part.empty() && part != "." && part != "..";
    at = end;
  }
  if (plain) return path.substr(mountPoint.size());
  char* directory = ::realpath(path.substr(0, slash).c_str(), nullptr);
  if (directory == nullptr) {
    *failure = "cannot resolve " + path + ": " + std::strerror(errno);
    return "";
  }
  std::string inner = directory;
  std::free(directory);
  if (!within(inner, mountPoint)) {
    *failure = "not on this mount: " + path;
    return "";
  }
  return inner.substr(mountPoint.size()) + path.substr(slash);
}

// Shows the file at `path` (absolute, below the mount point) under a new
// number: "" once it has it, else why not.
std::string renumber(const std::string& path) {
  std::string failure;
  std::string inner = inside(path, &failure);
  if (inner.empty()) return failure;
  struct stat file;
  if (::lstat(real(inner.c_str()).c_str(), &file) != 0) return std::strerror(errno);
  if (inodePerName) {
    std::lock_guard<std::mutex> lock(namesLock);
    names[inner] = nextName++;
    return "";
  }
  std::lock_guard<std::mutex> lock(numbersLock);
  newNumbers[file.st_ino] = nextNumber++;
  return "";
}

// Serves one request of the control socket: "" once done, else why not.
std::string serveRequest(const std::string& request) {
  if (request == "forget on" || request == "forget off") {
    if (!inodePerName) return "no number per name to forget";
    forgetting = request == "forget on";
    return "";
  }
  return renumber(request);
}

// Answers the control socket's clients, one request each, for as long as
// the file system is served.
void serveControl() {
  for (;;) {
    int client = ::accept(controlSocket, nullptr, nullptr);
    if (client < 0) {
      if (errno == EINTR) continue;
      return;
    }
    std::string request;
    char c;
    while (::read(client, &c, 1) == 1 && c != '\n') request += c;
    std::string failure = serveRequest(request);
    std::string answer = failure.empty() ? "ok\n" : failure + "\n";
    if (::write(client, answer.data(), answer.size()) < 0) std::perror("control");
    ::close(client);
  }
}

void* doInit(fuse_conn_info*, fuse_config* config) {
  config->use_ino = 1;
  config->direct_io = 1;
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  // A file open is never removed where that is refused, so the library need
  // not hide one (rename it to a name of its own) in its stead: each removal
  // and rename comes here as it was asked.
  if (busyWhileOpen) config->hard_remove = 1;
  if (controlSocket >= 0) std::thread(serveControl).detach();
  return nullptr;
}

// The backing file's number, or the one it was given since.
int numbered(int status, struct stat* st) {
  if (status != 0 || controlSocket < 0) return status;
  std::lock_guard<std::mutex> lock(numbersLock);
  auto renumbered = newNumbers.find(st->st_ino);
  if (renumbered != newNumbers.end()) st->st_ino = renumbered->second;
  return status;
}

// A look through an open file shows the number of the name it holds; a look
// at a name (a look-up is one too) may forget it first, and one that finds
// it missing takes its number.
int lookAt(const char* path, struct stat* st, fuse_file_info* fi) {
  if (fi != nullptr) {
    if (::fstat(static_cast<int>(fi->fh), st) != 0) return -errno;
    if (!inodePerName) return numbered(0, st);
    std::string name = path != nullptr ? path : "";
    {
      std::lock_guard<std::mutex> lock(namesLock);
      auto holder = holders.find(fi->fh);
      if (holder != holders.end()) name = holder->second;
    }
    st->st_ino = numberOf(name, false);
    return 0;
  }
  if (::lstat(real(path).c_str(), st) != 0) {
    int error = errno;
    if (inodePerName && (error == ENOENT || error == ENOTDIR)) removed(path);
    return -error;
  }
  if (!inodePerName) return numbered(0, st);
  st->st_ino = numberOf(path, true);
  return 0;
}

int doGetattr(const char* path, struct stat* st, fuse_file_info* fi) {
  return shownTimes(lookAt(path, st, fi), st);
}

int doOpendir(const char* path, fuse_file_info* fi) {
  if (!inodePerName) return 0;
  std::lock_guard<std::mutex> lock(namesLock);
  fi->fh = nextDirectoryHandle++;
  holders[fi->fh] = path;
  return 0;
}

int doReleasedir(const char*, fuse_file_info* fi) {
  if (inodePerName) letGo(fi->fh);
  return 0;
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
  if (inodePerName) hold(fi->fh, path);
  opened(fi->fh, fi->flags, false);
  return 0;
}

int doCreate(const char* path, mode_t mode, fuse_file_info* fi) {
  int fd = ::open(real(path).c_str(), fi->flags, mode);
  if (fd < 0) return -errno;
  fi->fh = static_cast<std::uint64_t>(fd);
  if (inodePerName) {
    made(path);
    hold(fi->fh, path);
  }
  opened(fi->fh, fi->flags, true);
  return 0;
}

int doRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  return result(static_cast<int>(::pread(static_cast<int>(fi->fh), buffer, size, offset)));
}

int doWrite(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  writtenThrough(fi->fh);
  return result(static_cast<int>(::pwrite(static_cast<int>(fi->fh), buffer, size, offset)));
}

// The handle is let go before its descriptor is closed, which may then be
// given to the next file opened.
int doRelease(const char*, fuse_file_info* fi) {
  if (inodePerName) letGo(fi->fh);
  released(fi->fh);
  return result(::close(static_cast<int>(fi->fh)));
}
int doFsync(const char*, int, fuse_file_info* fi) { return result(::fsync(static_cast<int>(fi->fh))); }

int doReadlink(const char* path, char* buffer, size_t size) {
  ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
  if (n < 0) return -errno;
  buffer[n] = '\0';
  return 0;
}

// The names' numbers follow what was done, where it was done.
int madeIf(int status, const char* path) {
  if (status == 0 && inodePerName) made(path);
  return status;
}
int removedIf(int status, const char* path) {
  if (status == 0 && inodePerName) removed(path);
  return status;
}

int doMkdir(const char* path, mode_t mode) {
  return madeIf(result(::mkdir(real(path).c_str(), mode)), path);
}
int doUnlink(const char* path) {
  if (busy({path})) return -EBUSY;
  return removedIf(result(::unlink(real(path).c_str())), path);
}
int doRmdir(const char* path) { return removedIf(result(::rmdir(real(path).c_str())), path); }
int doSymlink(const char* to, const char* path) {
  return madeIf(result(::symlink(to, real(path).c_str())), path);
}
int doLink(const char* from, const char* to) {
  return madeIf(result(::link(real(from).c_str(), real(to).c_str())), to);
}
int doRename(const char* from, const char* to, unsigned int flags) {
  if ((flags & ~static_cast<unsigned>(RENAME_EXCHANGE | RENAME_NOREPLACE)) != 0) return -EINVAL;
  if (busy({from, to})) return -EBUSY;
  int status = result(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
  if (status == 0 && inodePerName) renamed(from, to, (flags & RENAME_EXCHANGE) != 0);
  return status;
}

int doChmod(const char* path, mode_t mode, fuse_file_info* fi) {
  return result(fi != nullptr ? ::fchmod(static_cast<int>(fi->fh), mode) : ::chmod(real(path).c_str(), mode));
}

int doChown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
  return result(fi != nullptr ? ::fchown(static_cast<int>(fi->fh), uid, gid)
                              : ::lchown(real(path).c_str(), uid, gid));
}

int doTruncate(const char* path, off_t size, fuse_file_info* fi) {
  if (fi != nullptr) writtenThrough(fi->fh);
  return result(fi != nullptr ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

// Times set through any name or open stick in the file's opens until their
// release (--time-at-release).
int doUtimens(const char* path, const timespec times[2], fuse_file_info* fi) {
  int status = result(fi != nullptr ? ::futimens(static_cast<int>(fi->fh), times)
                                    : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
  struct stat st;
  if (status == 0 && timeAtRelease &&
      (fi != nullptr ? ::fstat(static_cast<int>(fi->fh), &st) : ::lstat(real(path).c_str(), &st)) == 0) {
    timesSet(st);
  }
  return status;
}

int doStatfs(const char* path, struct statvfs* st) { return result(::statvfs(real(path).c_str(), st)); }

// Listens at the Unix socket `path`; false, said, where it cannot.
bool listenAt(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    std::fprintf(stderr, "%s: too long for a socket\n", path.c_str());
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ::unlink(path.c_str());
  controlSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (controlSocket < 0 ||
      ::bind(controlSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(controlSocket, 4) != 0) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

// The resolved path, or "" where it cannot be resolved, which is said.
std::string resolved(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) {
    std::perror(path);
    return "";
  }
  std::string text = resolved;
  std::free(resolved);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string control;
  bool forget = false;
  for (;;) {
    bool* option = argc < 2                                          ? nullptr
                   : std::strcmp(argv[1], "--inode-per-name") == 0  ? &inodePerName
                   : std::strcmp(argv[1], "--forget") == 0          ? &forget
                   : std::strcmp(argv[1], "--keep-case") == 0       ? &keepCase
                   : std::strcmp(argv[1], "--short-names") == 0     ? &shortNames
                   : std::strcmp(argv[1], "--time-at-release") == 0 ? &timeAtRelease
                   : std::strcmp(argv[1], "--busy-while-open") == 0 ? &busyWhileOpen
                                                                    : nullptr;
    if (option != nullptr) {
      *option = true;
    } else if (argc >= 2 && std::strncmp(argv[1], "--control=", 10) == 0) {
      control = argv[1] + 10;
    } else if (argc >= 2 && std::strcmp(argv[1], "--whole-seconds") == 0) {
      wholeSeconds = 1;
    } else if (argc >= 2 && std::strncmp(argv[1], "--whole-seconds=", 16) == 0) {
      char* end = nullptr;
      long step = std::strtol(argv[1] + 16, &end, 10);
      wholeSeconds = *end == '\0' && step > 0 ? static_cast<time_t>(step) : -1;
    } else {
      break;
    }
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (argc < 3 || (forget && !inodePerName) || wholeSeconds < 0) {
    std::fprintf(stderr,
                 "usage: %s [--inode-per-name [--forget]] [--keep-case] [--short-names] "
                 "[--whole-seconds[=N]] [--time-at-release] [--busy-while-open] "
                 "[--control=SOCKET] BACKING MOUNTPOINT [FUSE options]\n",
                 argv[0]);
    return 2;
  }
  forgetting = forget;
  backing = resolved(argv[1]);
  mountPoint = resolved(argv[2]);
  if (backing.empty() || mountPoint.empty()) return 2;
  if (!control.empty() && !listenAt(control)) return 2;
  fuse_operations operations{};
  operations.init = doInit;
  operations.getattr = doGetattr;
  operations.opendir = doOpendir;
  operations.readdir = doReaddir;
  operations.releasedir = doReleasedir;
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
  // FUSE's own arguments: the program name, the mount point, then options,
  // and where what a request is answered depends on the requests before it,
  // -s: one request at a time, in order.
  std::vector<char*> arguments(argv + 1, argv + argc);
  arguments[0] = argv[0];
  char single[] = "-s";
  if (inodePerName || timeAtRelease || busyWhileOpen) arguments.push_back(single);
  arguments.push_back(nullptr);
  return fuse_main(static_cast<int>(arguments.size() - 1), arguments.data(), &operations, nullptr);
}
