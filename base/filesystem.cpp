#include "base/base.h"
#include "base/digest.h"
#include "base/newfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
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

void fillStatus(const struct stat& st, FileStatus* status) {
  status->mode = static_cast<unsigned>(st.st_mode);
  status->device = static_cast<std::uint64_t>(st.st_dev);
  status->inode = static_cast<std::uint64_t>(st.st_ino);
  status->size = static_cast<std::uint64_t>(st.st_size);
  status->links = static_cast<std::uint64_t>(st.st_nlink);
  status->owner = static_cast<unsigned>(st.st_uid);
  status->group = static_cast<unsigned>(st.st_gid);
  status->changeSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  status->changeNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  status->modifySeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  status->modifyNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
}

FileStatus* newStatus(const struct stat& st) {
  auto* status = static_cast<FileStatus*>(allocAtomic(sizeof(FileStatus)));
  fillStatus(st, status);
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

// Copies what is left to read at `from` to `to`, *copied what was written,
// of the kind `mode` (S_IFMT bits), with its digest. 0, or the errno value
// of the failed read or write.
int copyContents(int from, int to, unsigned mode, KeptContent* copied) {
  char buffer[1 << 16];
  Digesting digesting;
  std::uint64_t count = 0;
  *copied = KeptContent{};
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (!writeAll(to, buffer, n)) return errno;
    digesting.add(buffer, static_cast<std::uint64_t>(n));
    count += static_cast<std::uint64_t>(n);
  }
  *copied = {true, mode & S_IFMT, count, digesting.finish()};
  return 0;
}

int copySymbolicLink(String source, String target) {
  String link = readSymbolicLink(source);
  if (link == nullptr) return errno;
  return ::symlink(link, target) == 0 ? 0 : errno;
}

}  // namespace

FileStatus* statPath(String path) {
  struct stat st;
  if (path == nullptr || ::stat(path, &st) != 0) return nullptr;
  return newStatus(st);
}

bool statPathInto(String path, FileStatus* status) {
  struct stat st;
  if (path == nullptr || ::stat(path, &st) != 0) return false;
  fillStatus(st, status);
  return true;
}

bool sameKindSizeAndTime(const FileStatus& now, const FileStatus& before) {
  return (now.mode & S_IFMT) == (before.mode & S_IFMT) && now.size == before.size &&
         now.modifySeconds == before.modifySeconds &&
         now.modifyNanoseconds == before.modifyNanoseconds;
}

bool sameKindAndSize(const FileStatus& now, const FileStatus& before) {
  return (now.mode & S_IFMT) == (before.mode & S_IFMT) && now.size == before.size;
}

bool hasWholeSecondTimes(const FileStatus& status) {
  return status.modifyNanoseconds == 0 && status.changeNanoseconds == 0;
}

FileStatus* statOpenDescriptor(int descriptor) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return nullptr;
  return newStatus(st);
}

int readFirstBytes(int descriptor, std::uint64_t length, TakePiece take, void* context,
                   bool* whole) {
  *whole = false;
  char buffer[1 << 16];
  std::uint64_t at = 0;
  while (at < length) {
    std::uint64_t wanted = std::min<std::uint64_t>(sizeof buffer, length - at);
    ssize_t n =
        ::pread(descriptor, buffer, static_cast<std::size_t>(wanted), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    auto count = static_cast<std::uint64_t>(n);
    if (!take(context, buffer, count, at)) return 0;
    at += count;
  }
  *whole = true;
  return 0;
}

bool statOpenDescriptorInto(int descriptor, FileStatus* status) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return false;
  fillStatus(st, status);
  return true;
}

FileStatus* statEntry(String path) {
  struct stat st;
  if (path == nullptr || ::lstat(path, &st) != 0) return nullptr;
  return newStatus(st);
}

bool statEntryInto(String path, FileStatus* status) {
  struct stat st;
  if (path == nullptr || ::lstat(path, &st) != 0) return false;
  fillStatus(st, status);
  return true;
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
  if (errno != EEXIST) return false;
  if (isDirectoryStat(statPath(path))) return true;
  errno = EEXIST;
  return false;
}

namespace {

// The waits between the tries of a step refused as busy: the first, then
// each twice the one before, up to the last: 1, 2, 4, ..., 256 ms, 511 ms in
// all over ten tries.
constexpr long kFirstBusyWaitNanoseconds = 1000000;
constexpr long kLastBusyWaitNanoseconds = 256000000;
// Once a signal came to end the run, how long the removals of the run's
// hidden names may still wait in all (AfterInterrupt::kWaitsAWhile).
constexpr std::int64_t kWaitsAfterInterruptNanoseconds = 500000000;
// How many times in a row a step answered as interrupted (EINTR) is tried
// again: each such answer follows a signal that came during the step.
constexpr int kMostInterruptedTries = 20;

// When a removal first waited after a signal (-1: none did yet).
std::int64_t firstWaitAfterInterrupt = -1;
const RunStateForgetter forgettingWaits{[] { firstWaitAfterInterrupt = -1; }};

std::int64_t monotonicNanoseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Whether a step that does `after` may wait to be tried again now.
bool mayWait(AfterInterrupt after) {
  if (interruptingSignal == 0 || after == AfterInterrupt::kWaits) return true;
  if (after == AfterInterrupt::kGivesUp) return false;
  std::int64_t now = monotonicNanoseconds();
  if (firstWaitAfterInterrupt < 0) firstWaitAfterInterrupt = now;
  return now - firstWaitAfterInterrupt < kWaitsAfterInterruptNanoseconds;
}

// A server may refuse to remove a file, or to rename one or over one, while
// the file is open anywhere (SMB, as a sharing violation), and hear of the
// run's own close of it only later: a FUSE client sends the release of a
// closed file without waiting for it. So a step refused as busy is tried
// again after each wait (kFirstBusyWaitNanoseconds to
// kLastBusyWaitNanoseconds). 0, or the errno value of the last failure, or
// why `again` ended the tries.
//
// Once a signal came to end the run, a step waits only as `after` lets it
// (see AfterInterrupt), and a wait under way ends where it may not go on:
// the step then answers its refusal.
//
// A FUSE or network server may answer a step that a signal interrupted as
// interrupted (EINTR), made or not: where `made` (bool made()) then finds
// it made, it answers 0; else it is tried again at once, the names judged
// again first, as after a wait.
//
// Another process may hold the input open as it saves into it, and close it
// during the wait; a save may take a name meanwhile, or another process a
// hidden name the run drew. So before each new try `again` judges the names
// again as the caller judged them before the first, and where they no longer
// hold what was judged, the tries end there, leaving the names as they are.
//
// A whole judgement may open the file to compare its bytes (where numbers
// may not tell, or times are whole seconds), and on such a share that open
// makes the file busy again until its close reaches the server: a step
// judged whole before each try would be refused at every try, and a file
// that another process only held open for a while would never be replaced.
// A look at the status does not open it. So a judge keeps what a whole
// judgement saw (`JudgedStatus`), and where the name, asked of its server
// rather than a cache, shows that status again, in every field a change of
// the file or of its names moves, its verdict stands (`showsJudgedStatus`);
// elsewhere it judges whole again, which the share answers with one refusal
// more. The change time proves that nothing was saved where it is one: the
// system sets it at every change of the file, its bytes, times, rights or
// names, and no save can set it back. Where it is none (whole seconds, or
// the modification time shown again: FAT, exFAT, a Samba share through
// smbnetfs), the rest of the status stands for the one try that follows a
// whole judgement made after a refusal, whose open may have earned that
// try's refusal, and the judgement before the try after it is whole again:
// a file that another process only held open is replaced, and a save into
// one it still holds is read at every other try. The input's name itself is
// judged by its status alone before a try of the move aside or the
// exchange: what the step brings out of it is judged whole once it is out.
// Not told where the change time is none: a save during that one wait that
// keeps the file's status, or a file put at a hidden name of the run's with
// the status of the run's file, modification time, permissions and owner
// included. The look asks the server (a FUSE client
// keeps a file's attributes for a while: a time a Samba server set at
// another's close was shown stale for most of a second through smbnetfs).
// Not told anywhere, as where no wait came between: a save in the instant
// between the last judgement and the try that succeeds.
template <typename Step, typename Made>
int retriedWhileBusy(Step step, Made made, JudgeAgain again, AfterInterrupt after) {
  int failure = step();
  int interrupted = 0;
  long wait = kFirstBusyWaitNanoseconds;
  for (;;) {
    if (failure == EINTR) {
      if (made()) return 0;
      if (++interrupted > kMostInterruptedTries) return failure;
    } else {
      if (failure != EBUSY || wait > kLastBusyWaitNanoseconds || !mayWait(after)) return failure;
      // A signal cuts the sleep short: the rest is slept, so that the tries
      // are as many and as far apart, unless the step may not wait now.
      struct timespec pause = {0, wait};
      while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        if (!mayWait(after)) return failure;
      }
      wait *= 2;
    }
    if (int reason = again(); reason != 0) return reason;
    failure = step();
  }
}

// Whether nothing is at `path`, as a look asked of its server shows it.
bool nothingAt(String path) {
  FileStatus there;
  return !freshEntryStatusInto(path, &there) && meansNothingThere(errno);
}

// Whether a move of `source` to `target` answered as interrupted was made:
// nothing is at the source any more, and something is at the target, as
// their server shows them.
bool movedTo(String source, String target) {
  FileStatus there;
  return nothingAt(source) && freshEntryStatusInto(target, &there);
}

}  // namespace

bool freshEntryStatusInto(String path, FileStatus* status) {
  struct statx st;
  if (::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &st) !=
      0) {
    return false;
  }
  status->mode = st.stx_mode;
  status->device = makedev(st.stx_dev_major, st.stx_dev_minor);
  status->inode = st.stx_ino;
  status->size = st.stx_size;
  status->links = st.stx_nlink;
  status->owner = st.stx_uid;
  status->group = st.stx_gid;
  status->changeSeconds = st.stx_ctime.tv_sec;
  status->changeNanoseconds = st.stx_ctime.tv_nsec;
  status->modifySeconds = st.stx_mtime.tv_sec;
  status->modifyNanoseconds = st.stx_mtime.tv_nsec;
  return true;
}

namespace {

// Whether `now`, the status the name `name` shows, is that of the file it
// showed as `before`, by its device, its number where the device's numbers
// tell, and its kind, size and modification time.
bool showsSameEntry(String name, const FileStatus& now, const FileStatus& before) {
  bool numbersTell = deviceOffers(before.device, Offer::kTellingNumbers, -1, name);
  return now.device == before.device && (!numbersTell || now.inode == before.inode) &&
         sameKindSizeAndTime(now, before);
}

}  // namespace

bool stillShowsEntry(String name, const FileStatus& looked) {
  FileStatus now;
  return freshEntryStatusInto(name, &now) && showsSameEntry(name, now, looked);
}

namespace {

// Whether the change time of `status` tells every change since (see
// `retriedWhileBusy`): it has a part of a second, and is not its
// modification time.
bool changeTimeTells(const FileStatus& status) {
  return status.changeNanoseconds != 0 && (status.changeSeconds != status.modifySeconds ||
                                           status.changeNanoseconds != status.modifyNanoseconds);
}

}  // namespace

void noteJudged(JudgedStatus* judged, const FileStatus& seen, Sameness verdict) {
  bool goesOn = verdict == Sameness::kSame || verdict == Sameness::kMayBe;
  *judged = JudgedStatus{goesOn, seen, verdict};
}

bool showsJudgedStatus(String name, JudgedStatus* judged) {
  const FileStatus& before = judged->status;
  if (!judged->goesOn) return false;
  FileStatus now;
  if (!freshEntryStatusInto(name, &now)) return false;
  bool shown = showsSameEntry(name, now, before) && now.mode == before.mode &&
               now.owner == before.owner && now.group == before.group &&
               now.links == before.links && now.changeSeconds == before.changeSeconds &&
               now.changeNanoseconds == before.changeNanoseconds;
  if (!shown) return false;
  if (changeTimeTells(before)) return true;
  bool once = judged->standsOnce;
  judged->standsOnce = false;
  return once;
}

int removeFile(String path, JudgeAgain again) {
  return retriedWhileBusy([&] { return std::remove(path) == 0 ? 0 : errno; },
                          [&] { return nothingAt(path); }, again, AfterInterrupt::kWaitsAWhile);
}

namespace {

// Whether the entry `there`, at `name`, is the file `file` the run put
// there, or the file `owned` says it is: 0 with *own set, or the errno value
// of a read of what it holds that failed, which tells nothing. Where the
// device's numbers may not tell and what the file holds is known, only that
// tells: a file put there since may show the number of the one the run let
// go, as one made on the same disk takes it again. Not where the caller has
// just judged what the name holds, at the identity this look shows
// (`OwnedAs::justJudged`): that verdict stands. It was made on the file a
// link leads to, not on the link.
int isOwnFile(String name, const FileStatus& there, FileIdentity file, const OwnedAs& owned,
              bool* own) {
  bool bytesTell = owned.kept.known || (owned.seen != nullptr && owned.seen->bytes != nullptr);
  bool byContent = bytesTell && !deviceOffers(there.device, Offer::kTellingNumbers, -1, name);
  bool byIdentity = !byContent || (owned.justJudged && !S_ISLNK(there.mode));
  *own = byIdentity && sameIdentity(identityOf(there), file);
  if (*own) return 0;
  if (owned.kept.known && byContent) {
    int failure = holdsKeptContent(owned.kept, {.name = name}, own);
    if (failure != 0 || *own) return failure;
  }
  int failure = 0;
  *own = owned.seen != nullptr && !S_ISLNK(there.mode) &&
         judgeFile(*owned.seen, owned.moment, there, name, &failure) == Sameness::kSame;
  return failure;
}

// Whether the entry at `name` is the file `file` the run put there, as
// `isOwnFile` judges it: kSame where it is, kAnother where another file is
// there, kGone where nothing is, kNotSeen where a look or read failed
// (*failure). *seen is what the look showed, and *found is set where it
// found something there (as left where none did).
Sameness ownFileAt(String name, FileIdentity file, const OwnedAs& owned, FileStatus* seen,
                   int* failure, bool* found) {
  *failure = 0;
  if (!statEntryInto(name, seen)) {
    if (meansNothingThere(errno)) return Sameness::kGone;
    *failure = errno;
    return Sameness::kNotSeen;
  }
  *found = true;
  bool own = false;
  *failure = isOwnFile(name, *seen, file, owned, &own);
  if (*failure != 0) return Sameness::kNotSeen;
  return own ? Sameness::kSame : Sameness::kAnother;
}

// How the name is known as the run's after a wait, which widens every
// instant: by `owned`, but for a verdict made before the wait.
OwnedAs afterWait(OwnedAs owned) {
  owned.justJudged = false;
  return owned;
}

}  // namespace

int whyTriesEnd(Sameness verdict, int failure, bool mayBe) {
  switch (verdict) {
    case Sameness::kSame:
      return 0;
    case Sameness::kMayBe:
      return mayBe ? 0 : kChangedWhileWaiting;
    case Sameness::kGone:
      return ENOENT;
    case Sameness::kNotSeen:
      return failure;
    default:
      return kChangedWhileWaiting;
  }
}

int stillHoldsOwnFile(String name, FileIdentity file, const OwnedAs& owned,
                      JudgedStatus* judged) {
  int failure = 0;
  bool found = false;
  Sameness verdict = judgedAgain(name, judged, [&](FileStatus* seen) {
    return ownFileAt(name, file, afterWait(owned), seen, &failure, &found);
  });
  return whyTriesEnd(verdict, failure);
}

void removeLeftBehind(String name, const FileIdentity* file, int unknown, LeftBehind* left,
                      const OwnedAs& owned) {
  bool found = false;
  bool removing = false;
  int failure = unknown;
  if (file != nullptr) {
    JudgedStatus judged;
    FileStatus there;
    Sameness verdict = ownFileAt(name, *file, owned, &there, &failure, &found);
    noteJudged(&judged, there, verdict);
    // Before each new try of a removal refused as busy, the name must still
    // hold the run's file: where it holds another's, or nothing, that stays;
    // where it cannot be looked at, it is kept as not looked at.
    int stopped = 0;
    auto stillOwn = [&] {
      stopped = stillHoldsOwnFile(name, *file, owned, &judged);
      return stopped;
    };
    if (verdict == Sameness::kSame) {
      removing = true;
      int removal = removeFile(name, judgeAgain(stillOwn));
      if (stopped != 0) {
        removing = false;
        bool looked = stopped == ENOENT || stopped == kChangedWhileWaiting;
        failure = looked ? 0 : stopped;
      } else if (removal != 0 && removal != ENOENT) {
        failure = removal;
      }
    }
  }
  if (failure == 0) return;
  left->failure = failure;
  // After a rename, a look that fails cannot tell whether the rename left
  // it; one that saw it there, whose read failed, can.
  left->why = removing                      ? LeftBehind::Why::kRemovalFailed
              : owned.renamedFrom && !found ? LeftBehind::Why::kMayStay
                                            : LeftBehind::Why::kNotLookedAt;
  copyStringBounded(name, left->name, kTemporaryNameBytes - 1);
}

int renameFileReason(String source, String target, JudgeAgain again) {
  return retriedWhileBusy([&] { return std::rename(source, target) == 0 ? 0 : errno; },
                          [&] { return movedTo(source, target); }, again, AfterInterrupt::kGivesUp);
}

namespace {

// What the entry at `name` is of the file `file`, as looked at (*seen): it
// is, by its identity (kSame), or may be a name of the file read (`read`:
// kSame or kMayBe), or cannot be looked at (kNotSeen: a failed look tells
// nothing); else kAnother, or kGone where nothing is there.
Sameness nameOf(String name, const FileStatus& file, const FileSeen& read, FileStatus* seen) {
  if (!statEntryInto(name, seen)) {
    return meansNothingThere(errno) ? Sameness::kGone : Sameness::kNotSeen;
  }
  if (sameIdentity(identityOf(*seen), identityOf(file))) return Sameness::kSame;
  if (S_ISLNK(seen->mode)) return Sameness::kAnother;
  int failure = 0;
  return judgeFile(read, Moment::kLinked, *seen, name, &failure);
}

// Whether a verdict of `nameOf` leaves the name a name of the file.
bool mayBeNameOf(Sameness verdict) {
  return verdict != Sameness::kAnother && verdict != Sameness::kGone;
}

}  // namespace

int renameOnto(String source, const FileStatus& file, const FileSeen& read, bool otherNames,
               String target, LeftBehind* left, JudgeAgain again) {
  JudgedStatus targetJudged;
  auto targetVerdict = [&](FileStatus* seen) { return nameOf(target, file, read, seen); };
  bool mayBeOneFile = false;
  if (otherNames) {
    FileStatus seen;
    Sameness verdict = targetVerdict(&seen);
    noteJudged(&targetJudged, seen, verdict);
    mayBeOneFile = mayBeNameOf(verdict);
  }
  // Where the target shows what was judged of it before, that verdict
  // stands: judging it whole would open it, which on a share that refuses a
  // step while a file is open, or just let go, keeps the step refused where
  // the target is a name of the source's file.
  auto targetAgain = [&] {
    if (int reason = again(); reason != 0) return reason;
    if (otherNames) {
      mayBeOneFile = mayBeNameOf(judgedAgain(target, &targetJudged, targetVerdict));
    }
    return 0;
  };
  int failure = renameFileReason(source, target, judgeAgain(targetAgain));
  // A file with no other name than the source: the rename moved it, and
  // whatever is at the source now is another process's.
  if (failure != 0 || !mayBeOneFile) return failure;
  // Still there: both were names of one file, which a rename leaves alone,
  // or, once the rename freed it, the name is another process's now. Only a
  // name of the file moved is removed.
  FileIdentity moved = identityOf(file);
  removeLeftBehind(source, &moved, 0, left, {&read, Moment::kLinked, true});
  return 0;
}

namespace {

bool numbersMayNotTellOf(const struct statfs& fileSystem) {
  switch (fileSystem.f_type) {
    case FUSE_SUPER_MAGIC:  // served without its own numbers: one per name
    case CIFS_SUPER_MAGIC:  // with noserverino: one per name
    case SMB2_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:  // a lower file copied up without an index: a new one
      return true;
    default:
      return false;
  }
}

}  // namespace

bool numbersMayNotTell(String path) {
  struct statfs fileSystem;
  return ::statfs(path, &fileSystem) == 0 && numbersMayNotTellOf(fileSystem);
}

bool numbersMayNotTellOn(int descriptor) {
  struct statfs fileSystem;
  return ::fstatfs(descriptor, &fileSystem) == 0 && numbersMayNotTellOf(fileSystem);
}

int exchangeNames(String a, String b, const FileStatus* atA, JudgeAgain again,
                  AfterInterrupt after) {
  // Answered as interrupted, the exchange was made where `b` shows what `a`
  // showed, and `a` no longer does.
  auto made = [&] {
    FileStatus now;
    return atA != nullptr && freshEntryStatusInto(b, &now) && showsSameEntry(b, now, *atA) &&
           (!freshEntryStatusInto(a, &now) || !showsSameEntry(a, now, *atA));
  };
  return retriedWhileBusy(
      [&] { return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0 ? 0 : errno; }, made,
      again, after);
}

namespace {

// Whether a link that failed for the reason `failure` means that the file
// system (or this file) takes no hard links, rather than that this one
// failed.
bool isLinkUnsupported(int failure) {
  return failure == EPERM || failure == EOPNOTSUPP || failure == ENOSYS || failure == EMLINK;
}

// The ways of giving a file a name where nothing is, in the order they are
// tried.
enum class Way {
  kRenameNoReplace,  // a rename that refuses a name taken
  kLink,             // a hard link, which refuses one too
  kLookThenRename,   // a rename just after a look that found nothing there
  kRename,           // a plain rename, to a name drawn just now
};

// The step a device offers for `way`, where it is learned.
Offer offerOf(Way way) { return way == Way::kLink ? Offer::kHardLinks : Offer::kRenameNoReplace; }
bool isLearned(Way way) { return way == Way::kRenameNoReplace || way == Way::kLink; }

// Whether `failure` of `way` means that the device does not offer it.
bool isUnsupported(Way way, int failure) {
  return way == Way::kLink ? isLinkUnsupported(failure) : isExchangeUnsupported(failure);
}

// Gives the entry at `source` the name `target` by `way`: 0, or the errno
// value of the failure. *linked is set where a link was made. A link
// answered as interrupted that a look finds made is made; where another
// file is at the target, the name was taken.
int tryWay(Way way, String source, String target, bool* linked) {
  switch (way) {
    case Way::kRenameNoReplace:
      return ::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0 ? 0 : errno;
    case Way::kLink: {
      int failure = ::linkat(AT_FDCWD, source, AT_FDCWD, target, 0) == 0 ? 0 : errno;
      if (failure == EINTR) {
        FileStatus from;
        FileStatus to;
        if (!freshEntryStatusInto(target, &to)) return meansNothingThere(errno) ? EINTR : errno;
        if (!freshEntryStatusInto(source, &from)) return errno;
        failure = showsSameEntry(target, to, from) ? 0 : EEXIST;
      }
      *linked = failure == 0;
      return failure;
    }
    case Way::kLookThenRename: {
      // The look before the rename leaves an instant in which a file made at
      // the target is replaced.
      struct stat there;
      if (::lstat(target, &there) == 0) return EEXIST;
      if (!meansNothingThere(errno)) return errno;
      return std::rename(source, target) == 0 ? 0 : errno;
    }
    case Way::kRename:
      return std::rename(source, target) == 0 ? 0 : errno;
  }
  return ENOSYS;
}

// Gives the entry at `source` the name `target`, where nothing is there, by
// the first of `ways` that the device `device` offers and that takes it. A
// way refused as busy, or answered as interrupted, ends the try, which is
// made again from the first way. A way refused for another cause goes on
// to the next: as not supported, the device is known not to offer it at
// once; for another cause, once a later way took the name (until then, the
// refusal may be the name's, or the directory's, which every way meets).
// Refused as the name being taken, a way goes on to the next only where a
// look finds nothing there, and where that look fails, its failure is the
// answer. The last way's failure is the answer.
template <std::size_t kWays>
int takeFreeName(const Way (&ways)[kWays], String source, String target, std::uint64_t device,
                 bool* linked) {
  Way refused[kWays];
  std::size_t refusals = 0;
  int failure = ENOSYS;
  for (std::size_t i = 0; i < kWays; ++i) {
    Way way = ways[i];
    if (isLearned(way) && !deviceOffers(device, offerOf(way))) continue;
    failure = tryWay(way, source, target, linked);
    if (failure == 0) {
      for (std::size_t j = 0; j < refusals; ++j) noteNotOffered(device, offerOf(refused[j]));
      return 0;
    }
    if (failure == EBUSY || failure == EINTR) return failure;
    if (failure == EEXIST) {
      // Asked of the server: a client may still show a name that went.
      FileStatus there;
      if (way == Way::kLookThenRename || freshEntryStatusInto(target, &there)) return EEXIST;
      if (!meansNothingThere(errno)) return errno;
      continue;
    }
    if (!isLearned(way)) continue;
    if (isUnsupported(way, failure)) {
      noteNotOffered(device, offerOf(way));
    } else {
      refused[refusals++] = way;
    }
  }
  return failure;
}

constexpr Way kToFreshName[] = {Way::kRenameNoReplace, Way::kRename};
constexpr Way kToFreeName[] = {Way::kRenameNoReplace, Way::kLink, Way::kLookThenRename};

}  // namespace

int moveToFreshName(String source, std::uint64_t device, char (&fresh)[kTemporaryNameBytes],
                    JudgeAgain again) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!temporaryNameBeside(source, fresh)) return ENAMETOOLONG;
    bool linked = false;
    int failure =
        retriedWhileBusy([&] { return takeFreeName(kToFreshName, source, fresh, device, &linked); },
                         // Nothing but this move puts anything at a name drawn just now.
                         [&] { return movedTo(source, fresh); }, again, AfterInterrupt::kGivesUp);
    if (failure != EEXIST) return failure;
  }
  return EEXIST;
}

int moveToFreeName(String source, FileIdentity file, const OwnedAs& owned, String target,
                   std::uint64_t device, LeftBehind* left, JudgeAgain again) {
  bool linked = false;
  bool waited = false;
  auto judgedAfterWait = [&] {
    waited = true;
    return again();
  };
  int failure = retriedWhileBusy(
      [&] { return takeFreeName(kToFreeName, source, target, device, &linked); },
      [&] { return movedTo(source, target); }, judgeAgain(judgedAfterWait), AfterInterrupt::kWaits);
  if (linked) {
    // It has another name now, which its status shows; where no wait came
    // between, a verdict the caller made just before stands.
    OwnedAs linkedOwned = owned;
    linkedOwned.moment = Moment::kLinked;
    linkedOwned.justJudged = owned.justJudged && !waited;
    removeLeftBehind(source, &file, 0, left, linkedOwned);
  }
  return failure;
}

bool isExchangeUnsupported(int failure) {
  return failure == EINVAL || failure == ENOSYS || failure == EOPNOTSUPP;
}

String resolvedPath(String name) {
  char* real = ::realpath(name, nullptr);
  if (real == nullptr) return nullptr;
  String resolved = copyBytes(real, static_cast<int>(std::strlen(real)));
  std::free(real);
  return resolved;
}

namespace {

// Whether `source` still leads to the file read (`read`), where the run
// did `moment` to it since it was seen: the entry there is `sourceEntry`
// where it is a symbolic link, and the file it is or leads to is the file
// read (`judgeFile`: a save that took the name, or one in place, is
// another; a lower file of an overlay without its index, which a rename
// copies up under a new number, is the file read by its bytes alone). A
// name that is gone leads to none (kGone); *lookFailure is the errno value
// of a look that failed otherwise (kNotSeen). A file that nothing rules in
// is another (kMayBe is no answer here). *seen is the status of the file
// judged, where one is asked for. Allocates nothing.
Sameness judgeSource(String source, FileIdentity sourceEntry, const FileSeen& read,
                     Moment moment, int* lookFailure, FileStatus* seen = nullptr) {
  *lookFailure = 0;
  FileStatus now;
  bool looked = statEntryInto(source, &now);
  if (looked && S_ISLNK(now.mode)) {
    if (!sameIdentity(identityOf(now), sourceEntry)) return Sameness::kAnother;
    looked = statPathInto(source, &now);
  }
  if (!looked) {
    if (meansNothingThere(errno)) return Sameness::kGone;
    *lookFailure = errno;
    return Sameness::kNotSeen;
  }
  if (seen != nullptr) *seen = now;
  Sameness verdict = judgeFile(read, moment, now, source, lookFailure);
  return verdict == Sameness::kMayBe ? Sameness::kAnother : verdict;
}

// `judgeSource` again before a new try of the step that gives the target
// what the source held, refused as busy: the source must show the file read
// as the judgement before the first try saw it (*seen), unchanged since
// (`judgeFileReadSince`). Where it shows what the last whole judgement saw
// (`showsJudgedStatus`), that verdict stands; else it is judged whole, and
// *judged and *seen are what it showed. Allocates nothing.
Sameness judgeSourceAgain(String source, FileIdentity sourceEntry, const FileSeen& read,
                          FileStatus* seen, JudgedStatus* judged, int* lookFailure) {
  *lookFailure = 0;
  return judgedAgain(source, judged, [&](FileStatus* now) {
    Sameness verdict = judgeSource(source, sourceEntry, judgeFileReadSince(read, *seen),
                                   Moment::kUntouched, lookFailure, now);
    if (verdict == Sameness::kSame) *seen = *now;
    return verdict;
  });
}

// A look at the copy of a symbolic link just made at a temporary name: its
// status where the look worked, else the errno value of the failure; and
// where its device's numbers may not tell, what it holds (its text), by
// which it is known as the run's, or where that read failed, the errno value
// of the failure: nothing then tells it, and it stays.
struct CopyLook {
  bool looked;
  int lookFailure;
  FileStatus status;
  KeptContent content;
  int contentFailure;
};

// Looks at the copy just made at `name`, so that only it is moved or removed,
// then judges whether the source still leads to the file read
// (`judgeSource`, *given): the copy is of the file read only where it does.
// Allocates nothing.
CopyLook lookAtCopy(String name, String source, FileIdentity sourceEntry, const FileSeen& read,
                    SecondName* given) {
  CopyLook look{};
  look.looked = statEntryInto(name, &look.status);
  if (!look.looked) look.lookFailure = errno;
  *given = SecondName{};
  given->source = judgeSource(source, sourceEntry, read, Moment::kMoved, &given->lookFailure,
                              &given->sourceSeen);
  given->file = identityOf(look.status);
  if (look.looked && !deviceOffers(look.status.device, Offer::kTellingNumbers, -1, name)) {
    int failure = contentOf({.name = name}, &look.content);
    if (!meansNothingThere(failure)) look.contentFailure = failure;
  }
  return look;
}

// Copies the symbolic link at `source` (the link itself) under a temporary
// name beside `target`, then, where the source still leads to the file read
// (`lookAtCopy`), moves the copy to `target`; else the copy goes again. A
// copy that cannot be looked at, or whose text cannot be read where that
// tells it, is not known, and stays, said. Before each new try of its move
// refused as busy, the copy must still be there and the source lead to the
// file read. 0 with *given, or the errno value of the failure with nothing
// left behind but what *left names.
int copySymbolicLinkOnto(String source, FileIdentity sourceEntry, const FileSeen& read,
                         String target, SecondName* given, LeftBehind* left) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char candidate[kTemporaryNameBytes];
    if (!temporaryNameBeside(target, candidate)) return ENAMETOOLONG;
    int failure = copySymbolicLink(source, candidate);
    if (failure == EEXIST) continue;
    if (failure != 0) return failure;
    CopyLook copy = lookAtCopy(candidate, source, sourceEntry, read, given);
    FileIdentity identity = identityOf(copy.status);
    const FileIdentity* known = !copy.looked || copy.contentFailure != 0 ? nullptr : &identity;
    // A copy that went before its look (removed by another's hand) leaves
    // nothing to keep.
    bool gone = !copy.looked && meansNothingThere(copy.lookFailure);
    int unknown = copy.contentFailure != 0 ? copy.contentFailure : gone ? 0 : copy.lookFailure;
    OwnedAs owned{.kept = copy.content};
    if (!holdsFileRead(*given)) {
      removeLeftBehind(candidate, known, unknown, left, owned);
      return 0;
    }
    if (!copy.looked) {
      removeLeftBehind(candidate, nullptr, unknown, left);
      return copy.lookFailure;
    }
    JudgedStatus judged;
    JudgedStatus copyJudged;
    auto sourceStillRead = [&] {
      // What the copy holds could not be read: it is not known.
      if (known == nullptr) return unknown;
      if (int reason = stillHoldsOwnFile(candidate, identity, owned, &copyJudged); reason != 0) {
        return reason;
      }
      given->source = judgeSourceAgain(source, sourceEntry, read, &given->sourceSeen, &judged,
                                       &given->lookFailure);
      return changeFound(*given);
    };
    failure = renameFileReason(candidate, target, judgeAgain(sourceStillRead));
    if (failure != 0) removeLeftBehind(candidate, known, unknown, left, owned);
    return holdsFileRead(*given) ? failure : 0;
  }
  return EEXIST;
}

// A copy of the regular file `source` (a hidden name of the run's, which no
// save reaches by its name) as a new file moved to `target`: its bytes,
// owner, permissions and times, on the disk before it takes the name, where
// the file opened shows the file read, and once the copy is made, so does
// the source's name; else the copy goes again. A source gone when it is
// opened gives no copy (kGone); a copy whose source went once it was opened
// holds the file read all the same, where its descriptor still shows it.
// *given is the copy, as it was closed.
int copyOver(String source, FileIdentity sourceEntry, const FileSeen& read, String target,
             SecondName* given, LeftBehind* left) {
  *given = SecondName{};
  const Moment moment = Moment::kMoved;
  int from = ::open(source, O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    if (!meansNothingThere(errno)) return errno;
    given->source = Sameness::kGone;
    return 0;
  }
  struct stat st;
  int failure = ::fstat(from, &st) == 0 ? 0 : errno;
  if (failure == 0 && judgeOpenFile(read, moment, from, &failure) != Sameness::kSame) {
    ::close(from);
    return failure;
  }
  if (failure != 0) {
    ::close(from);
    return failure;
  }
  NewFile copy;
  // Readable by no one else until it has the original's permissions.
  failure = createNewFileWithMode(target, 0600, &copy, left);
  if (failure == 0) {
    int to = ::fileno(copy.stream);
    failure = copyContents(from, to, st.st_mode, &copy.written);
    if (failure == 0) failure = copyAttributes(from, to, st);
    if (failure == 0) failure = flushNewFile(copy);
    if (failure != 0) discardNewFile(&copy, left);
  }
  int lookFailure = 0;
  bool unchanged =
      failure == 0 && judgeOpenFile(read, moment, from, &lookFailure) == Sameness::kSame;
  ::close(from);
  if (failure != 0) return failure;
  char name[kTemporaryNameBytes];
  FileStatus closed;
  NewFileStep step;
  KeptContent copied = copy.written;
  failure = closeNewFile(&copy, target, name, &closed, &step, left);
  if (failure != 0) return failure;
  given->file = identityOf(closed);
  given->source =
      judgeSource(source, sourceEntry, read, moment, &given->lookFailure, &given->sourceSeen);
  if (unchanged && given->source == Sameness::kGone) given->source = Sameness::kSame;
  // Again before each new try of its move refused as busy: where the source
  // shows another file since, or cannot be looked at, the copy goes; the
  // copy must still be at its hidden name.
  JudgedStatus judged;
  JudgedStatus copyJudged;
  auto sourceStillRead = [&] {
    if (int reason = stillHoldsOwnFile(name, given->file, {.kept = copied}, &copyJudged);
        reason != 0) {
      return reason;
    }
    given->source = judgeSourceAgain(source, sourceEntry, read, &given->sourceSeen, &judged,
                                     &given->lookFailure);
    if (unchanged && given->source == Sameness::kGone) given->source = Sameness::kSame;
    return changeFound(*given);
  };
  if (holdsFileRead(*given)) {
    failure = renameFileReason(name, target, judgeAgain(sourceStillRead));
  }
  if (failure != 0 || !holdsFileRead(*given)) {
    removeLeftBehind(name, &given->file, 0, left, {.kept = copied});
  }
  return holdsFileRead(*given) ? failure : 0;
}

}  // namespace

int changeFound(const SecondName& given) { return whyTriesEnd(given.source, given.lookFailure); }

int copyToName(String source, FileIdentity sourceEntry, const FileSeen& read, String target,
               SecondName* given, LeftBehind* left) {
  // A copy under a hidden name until it has its own, as one step to a signal.
  InterruptHold hold;
  struct stat st;
  if (::lstat(source, &st) != 0) {
    if (!meansNothingThere(errno)) return errno;
    *given = SecondName{};
    given->source = Sameness::kGone;
    return 0;
  }
  if (S_ISLNK(st.st_mode)) {
    return copySymbolicLinkOnto(source, sourceEntry, read, target, given, left);
  }
  return copyOver(source, sourceEntry, read, target, given, left);
}

namespace {

// The start of the run's random parts: drawn from the system's random
// source; where there is none (an older kernel, or none ready yet), taken
// from the clock and the process id.
std::uint64_t randomStart() {
  std::uint64_t start = 0;
  if (::getrandom(&start, sizeof start, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof start)) {
    return start;
  }
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000007u ^
         static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(::getpid()) << 40;
}

// The random part of the next temporary name: the start stepped once per
// name and mixed (splitmix64), so that no name of the run repeats one.
std::uint64_t nextRandomPart() {
  static std::uint64_t state = randomStart();
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// The two ends of every temporary name.
constexpr char kTemporaryStart[] = ".quirma-";
constexpr char kTemporaryEnd[] = ".tmp";

bool temporaryNameBeside(String target, char (&buffer)[kTemporaryNameBytes]) {
  static const long long processId = ::getpid();
  int last = findCharBackward(target, pathSeparator, 0, stringLength(target) - 1);
  int n = std::snprintf(buffer, sizeof buffer, "%.*s%s%lld-%016llx%s", last + 1, target,
                        kTemporaryStart, processId,
                        static_cast<unsigned long long>(nextRandomPart()), kTemporaryEnd);
  return n > 0 && n < static_cast<int>(sizeof buffer);
}

int openFilesLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT_MAX;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

bool flushesOncePerGroup(String release, std::int64_t fileSystemType) {
  // syncfs reports the write-back errors of the files it flushes from 5.8 on.
  int major = 0;
  int minor = 0;
  if (std::sscanf(release, "%d.%d", &major, &minor) != 2) return false;
  if (major < 5 || (major == 5 && minor < 8)) return false;
  switch (fileSystemType) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:  // in memory: nothing to flush either way
      return true;
    default:
      return false;
  }
}

bool flushesOncePerGroupOn(int descriptor) {
  static const String release = [] {
    static struct utsname system;
    return ::uname(&system) == 0 ? static_cast<String>(system.release) : "";
  }();
  struct statfs fileSystem;
  if (::fstatfs(descriptor, &fileSystem) != 0) return false;
  return flushesOncePerGroup(release, static_cast<std::int64_t>(fileSystem.f_type));
}

namespace {

// The answers of each device asked: unknown (-1), no (0) or yes (1), one
// per `Offer`.
using Answers = std::array<std::int8_t, 5>;
constexpr Answers kNoneAsked{-1, -1, -1, -1, -1};
std::unordered_map<std::uint64_t, Answers> deviceAnswers;
const RunStateForgetter forgetting{[] { deviceAnswers.clear(); }};

bool askDevice(Offer offer, int descriptor, String path) {
  if (offer == Offer::kOneFlushPerGroup) {
    return descriptor >= 0 && flushesOncePerGroupOn(descriptor);
  }
  return descriptor >= 0 ? !numbersMayNotTellOn(descriptor) : !numbersMayNotTell(path);
}

}  // namespace

bool deviceOffers(std::uint64_t device, Offer offer, int descriptor, String path) {
  bool learned = offer != Offer::kTellingNumbers && offer != Offer::kOneFlushPerGroup;
  if (device == 0) return learned || askDevice(offer, descriptor, path);
  auto known = deviceAnswers.try_emplace(device, kNoneAsked).first;
  std::int8_t& answer = known->second[static_cast<std::size_t>(offer)];
  if (learned) return answer != 0;
  if (answer < 0) answer = askDevice(offer, descriptor, path) ? 1 : 0;
  return answer == 1;
}

void noteNotOffered(std::uint64_t device, Offer offer) {
  if (device == 0) return;
  deviceAnswers.try_emplace(device, kNoneAsked)
      .first->second[static_cast<std::size_t>(offer)] = 0;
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

bool listsName(const DirectoryListing* listing, const char* name, int length) {
  std::string_view wanted(name, static_cast<std::size_t>(length));
  auto at = std::lower_bound(
      listing->entries.begin(), listing->entries.end(), wanted,
      [](const DirectoryEntry& entry, std::string_view text) { return entry.name < text; });
  return at != listing->entries.end() && at->name == wanted;
}

}  // namespace quirma::base
