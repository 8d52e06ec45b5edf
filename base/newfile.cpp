// New files: a file made to take the place of the entry at a name (an
// output, a new text that waits to replace its input, a copy that stands in
// for a backup), from its making to its place or its removal.
//
// One object, `NewFile` (base.h), goes through these states:
//
//   made     Open for writing under no name (O_TMPFILE), where the file
//            system offers one, so that a run killed while it writes or
//            waits leaves nothing; elsewhere under a hidden name beside its
//            target (`temporaryNameBeside`), open for reading too, so that
//            what it holds can be read back. Its identity is taken as it is
//            made (where that look fails, the look as it is closed stands
//            in), with whether its device's numbers tell files apart and
//            whether its times are whole seconds. A file that replaces
//            another has that file's owner, group, access ACL and
//            permissions, its set-id bits aside; one that replaces none, its
//            input's read and write bits (`createNewFile`). A copy gets the
//            original's once its bytes are written (`copyAttributes`).
//   written  The caller writes through `stream`, and keeps what it wrote
//            (`written`: its kind, size and digest) where its device's
//            numbers may not tell: by that its hidden name is known as the
//            run's from then on. Set-id bits are given now
//            (`giveSetIdBits`), as a write would have cleared them.
//   flushed  On the disk: by itself (`flushNewFile`), or with everything on
//            its file system (`flushFileSystemOf`).
//   closed and named  `closeNewFile`: an unnamed file gets a hidden name
//            now (a link of /proc/self/fd/N, another name where one is
//            taken); then the stream is flushed, the file looked at (its
//            status as closed, which the caller keeps) and closed. The
//            object is empty from here on: the caller holds the hidden name,
//            and moves what is there (an exchange with the input, in
//            replacements.cpp) or removes it (`removeLeftBehind`).
//   moved into place  `moveNewFileInto`: closed and named, then renamed
//            over the entry at its target; a rename refused as busy is
//            tried again while its hidden name still holds it
//            (`stillHoldsOwnFile`).
//   dropped  `discardNewFile`, in any state before it is closed: closed, and
//            its hidden name, if it has one, removed. The object is empty.
//
// Every step answers 0 or the errno value of its failure, and for making,
// closing and moving, the step that failed (`NewFileStep`), which the
// caller says ("Failed to write file '<target>': ..."; reportNewFileFailure
// in output.cpp). The failure kept is the first: what fails while a failure
// is cleaned up never takes its place, and is named in *left instead. What
// each failure leaves:
//   - making it (kMaking), or giving it its rights (kReadingAcl,
//     kGivingRights): it is dropped, if it was opened;
//   - naming an unnamed file (kNaming): nothing, as the file goes with its
//     close;
//   - its close (kClosing: a write error that the system reports only at the
//     flush or close, or a failed look at it): its hidden name is removed;
//   - the move (kNaming): its hidden name is removed.
// A hidden name is removed only as the file the run put there
// (`removeLeftBehind`): by its identity, or where its device's numbers may
// not tell, by what it holds: what was written, or once its close failed,
// what it held as it was closed, read back through a descriptor held over
// the close (`HeldOpen`), since a write that the server lost may have left
// other bytes than those written. A read back that fails decides nothing:
// the name stays. Whatever stays (a name that could not be looked at or
// read where that tells it, or whose removal failed) is named in *left
// (`LeftBehind`), which the caller says ("Failed to remove '<name>', which
// holds the new text of '<target>': ..."); another's file at the name is
// not the run's to name.
#include "base/newfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quirma::base {

namespace {

// A descriptor of its own of a new file, which outlives the file's close:
// where its device's numbers may not tell, the file at its temporary name is
// the run's only by what it holds as the run lets it go, and a failure that
// only the close reports (a write the server lost) may leave it other bytes
// than those written, so what it holds is read back once it is closed.
// `failure` is the errno value where none could be made (`descriptor` -1).
struct HeldOpen {
  int descriptor = -1;
  int failure = 0;
};

HeldOpen holdOpen(int fd) {
  HeldOpen held;
  held.descriptor = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held.descriptor < 0) held.failure = errno;
  return held;
}

void letGo(HeldOpen held) {
  if (held.descriptor >= 0) ::close(held.descriptor);
}

// A new file as it was closed: where it was looked at first, its status
// then (`looked`), else the errno value of that look; the first failure of
// its flush, look or close; and where it is to be read back (`readBack`),
// the descriptor held over the close.
struct Closing {
  bool looked = false;
  FileStatus status{};
  int lookFailure = 0;
  int failure = 0;
  bool readBack = false;
  HeldOpen held;
};

// Closes the new file open at `fd`, through its stream where it has one:
// where `look` is set, once every byte is written, it is looked at first;
// where `readBack` is set, a descriptor of it is held over the close.
Closing closeFile(FILE* stream, int fd, bool look, bool readBack) {
  Closing closing;
  if (look) {
    if (stream != nullptr && std::fflush(stream) != 0) closing.failure = errno;
    closing.looked = statOpenDescriptorInto(fd, &closing.status);
    if (!closing.looked) closing.lookFailure = errno;
    if (closing.failure == 0) closing.failure = closing.lookFailure;
  }
  closing.readBack = readBack;
  if (readBack) closing.held = holdOpen(fd);
  int closed = stream != nullptr ? std::fclose(stream) : ::close(fd);
  if (closed != 0 && closing.failure == 0) closing.failure = errno;
  return closing;
}

// Removes the temporary name `name` of the new file `file`, closed as
// `closing` says, as the file the run made there: by the identity the look
// as it was closed showed, or the one taken as it was made (neither: it
// could not be looked at, and stays, see removeLeftBehind), or where it was
// read back, as the file that holds what it held once closed, read through
// the descriptor held, which is let go before the removal. A read back that
// fails decides nothing: the name stays as it is. What stays is named in
// *left.
void removeClosed(String name, const NewFile& file, const Closing& closing, LeftBehind* left) {
  KeptContent content;
  int readFailure = closing.readBack ? closing.held.failure : 0;
  if (closing.readBack && closing.held.descriptor >= 0) {
    readFailure = contentOf({.descriptor = closing.held.descriptor}, &content);
  }
  letGo(closing.held);
  if (readFailure != 0) {
    removeLeftBehind(name, nullptr, readFailure, left);
    return;
  }
  FileIdentity identity = closing.looked ? identityOf(closing.status) : file.identity;
  bool known = closing.looked || file.hasIdentity;
  removeLeftBehind(name, known ? &identity : nullptr, closing.lookFailure, left,
                   {.kept = content});
}

// Closes the new file open at `fd` (its stream, where it has one) and
// removes its temporary name, if any, as the file the run made there (see
// removeClosed: a text that was cut short by a failed write holds what
// reached it, not what was handed over); what stays there is named in
// *left.
void dropNewFile(NewFile* file, int fd, LeftBehind* left) {
  bool named = file->name != nullptr;
  Closing closing = closeFile(file->stream, fd, named, named && !file->numbersTell);
  if (named) removeClosed(file->name, *file, closing, left);
  *file = NewFile{};
}

// Unnamed files get their name through /proc/self/fd; without it they cannot
// get one, and the run uses named temporary files.
bool canNameUnnamedFiles() {
  static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
  return procMounted;
}

// The directory of `target` as a name to open: "." when it has none.
void directoryOf(String target, char (&buffer)[kTemporaryNameBytes]) {
  int last = findCharBackward(target, pathSeparator, 0, stringLength(target) - 1);
  if (last < 0) {
    std::snprintf(buffer, sizeof buffer, ".");
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*s", last == 0 ? 1 : last, target);
  }
}

// An unnamed file in the directory of `target`; -1 with errno set when the
// file system (or the system) offers none, or the directory cannot hold it.
int openUnnamedFile(String target, unsigned mode) {
  char directory[kTemporaryNameBytes];
  directoryOf(target, directory);
  return ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// Errors of O_TMPFILE that mean "not offered here" rather than "cannot".
bool isUnnamedFileUnsupported(int failure) {
  return failure == EOPNOTSUPP || failure == EISDIR || failure == EINVAL;
}

// A named temporary file beside `target`, *name its name; -1 with errno set.
// It is open for reading too, so that what it holds can be read back where
// that tells it as the run's (see `removeClosed`).
int openNamedTemporaryFile(String target, unsigned mode, String* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char candidate[kTemporaryNameBytes];
    if (!temporaryNameBeside(target, candidate)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    int fd = ::open(candidate, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0) *name = copyBytes(candidate, stringLength(candidate));
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed new file a temporary name beside `target`, in `name`:
// another name is tried where one is taken (left by an earlier run of the
// same process id, say). A link answered as interrupted by a signal (a FUSE
// or network server may answer so, made or not) is made where the name,
// drawn just now, holds anything, which nothing else put there; else it is
// tried again. 0, or the errno value of the failure.
int nameUnnamedFile(const NewFile& file, String target, char (&name)[kTemporaryNameBytes]) {
  char descriptor[64];
  std::snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", ::fileno(file.stream));
  int interrupted = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!temporaryNameBeside(target, name)) return ENAMETOOLONG;
    for (;;) {
      if (::linkat(AT_FDCWD, descriptor, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
      if (errno != EINTR || ++interrupted > 20) break;
      struct stat there;
      if (::lstat(name, &there) == 0) return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// A refusal to give a file away: the process may not (EPERM), or the owner
// or group has no meaning here (EINVAL, as in a user namespace that does not
// map it).
bool isRefusal(int failure) { return failure == EPERM || failure == EINVAL; }

// The permissions `mode`, given for one group, for a file of another group:
// its group and its others each get at most what `mode` lets both the group
// and others do. The members of the group it was given for fall among the
// file's others, and what it denied them stays denied (0604 gives 0600).
unsigned forAnotherGroup(unsigned mode) {
  unsigned both = mode & (mode >> 3) & S_IRWXO;
  return (mode & ~static_cast<unsigned>(S_IRWXG | S_IRWXO)) | both << 3 | both;
}

// The owner and group of a file replaced or copied, with the permissions
// *mode it may then have. Where the process may not give both at once, each
// is tried by itself: its owner may keep a file's owner, say, but not give it
// a group it is not in. A refusal leaves that one the process's own, which is
// no failure, but then the rights given through it go: the set-user-id bit
// with the owner; with the group, the set-group-id bit, and the group and
// others keep only what both might do (`forAnotherGroup`), so that no one
// gets rights that the original did not give them; *taken says whether the
// group was kept, and where it was not, which group the file has instead
// (looked at only then), for the ACL it takes. 0, or the errno value of the
// failure.
int takeOwner(int fd, unsigned owner, unsigned group, unsigned* mode, GroupTaken* taken) {
  *mode &= 07777;
  *taken = GroupTaken{};
  constexpr auto kUnchanged = static_cast<unsigned>(-1);
  if (::fchown(fd, owner, group) == 0) return 0;
  if (!isRefusal(errno)) return errno;
  if (::fchown(fd, owner, kUnchanged) != 0) {
    if (!isRefusal(errno)) return errno;
    *mode &= ~static_cast<unsigned>(S_ISUID);
  }
  if (::fchown(fd, kUnchanged, group) != 0) {
    if (!isRefusal(errno)) return errno;
    *mode = forAnotherGroup(*mode) & ~static_cast<unsigned>(S_ISGID);
    FileStatus status;
    bool known = statOpenDescriptorInto(fd, &status);
    *taken = {false, known, known ? status.group : 0};
  }
  return 0;
}

// The process's umask; setting it is the only way to read it, which is done
// once, and only where a new file's mode as made is not known.
unsigned processUmask() {
  static const unsigned mask = [] {
    mode_t old = ::umask(0);
    ::umask(old);
    return static_cast<unsigned>(old);
  }();
  return mask;
}

// The permissions `mode` with group bits that give no more than its other
// bits: 0640 gives 0600, 0664 gives 0644, 0604 stays.
unsigned groupWithinOthers(unsigned mode) {
  unsigned both = mode & (mode >> 3) & S_IRWXO;
  return (mode & ~static_cast<unsigned>(S_IRWXG)) | both << 3;
}

// Whether the new file open at `fd` may have an access ACL that says more
// than its mode: one that a default ACL of its directory gave it with named
// users or groups. The system keeps none where the ACL it would give says
// no more than the mode; where the look fails, it may have one.
bool mayHaveExtendedAcl(int fd) {
  ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0);
  if (size >= 0) return size > 0;
  return errno != ENODATA && errno != EOPNOTSUPP;
}

}  // namespace

int createNewFileWithMode(String target, unsigned mode, NewFile* file, LeftBehind* left,
                          FileStatus* created) {
  *file = NewFile{};
  int fd = canNameUnnamedFiles() ? openUnnamedFile(target, mode) : -1;
  if (fd < 0 && (!canNameUnnamedFiles() || isUnnamedFileUnsupported(errno))) {
    fd = openNamedTemporaryFile(target, mode, &file->name);
  }
  if (fd < 0) return errno;
  // Where it cannot be looked at now, the look as it is closed stands in.
  FileStatus status;
  file->hasIdentity = statOpenDescriptorInto(fd, &status);
  file->wholeSecondTimes = true;
  if (file->hasIdentity) {
    file->identity = identityOf(status);
    file->wholeSecondTimes = hasWholeSecondTimes(status);
    if (created != nullptr) *created = status;
  }
  file->numbersTell = deviceOffers(file->hasIdentity ? file->identity.device : 0,
                                   Offer::kTellingNumbers, fd);
  file->stream = ::fdopen(fd, "wb");
  if (file->stream != nullptr) return 0;
  int failure = errno;
  dropNewFile(file, fd, left);
  return failure;
}

namespace {

// The access ACL and the permissions after the owner: changing the owner can
// clear set-id bits, which the permissions then set again; they also set the
// ACL's mask, which setting the ACL would otherwise leave as it found it. The
// ACL's owning group and others are lowered as the mode's are where the group
// could not be kept (see takeAccessAcl).
int takeOwnerAndPermissions(int from, int to, unsigned owner, unsigned group, unsigned mode) {
  GroupTaken taken;
  bool unread = false;
  int failure = takeOwner(to, owner, group, &mode, &taken);
  if (failure == 0) failure = takeAccessAcl(to, {nullptr, from, nullptr}, taken, &mode, &unread);
  if (failure != 0) return failure;
  return ::fchmod(to, mode) == 0 ? 0 : errno;
}

}  // namespace

int copyAttributes(int from, int to, const struct stat& st) {
  int failure = takeOwnerAndPermissions(from, to, st.st_uid, st.st_gid, st.st_mode);
  if (failure != 0) return failure;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return ::futimens(to, times) == 0 ? 0 : errno;
}

namespace {

// A new file that replaces none, made with the read and write bits of
// `newMode` (see createNewFile). Its group bits are for the input's group:
// where the file's group is another, or cannot be looked at, its group and
// others keep only what both may do (`forAnotherGroup`), as one fchmod that
// keeps off what was taken as the file was made. Where its group is the
// input's but a default ACL of the directory gave it an access ACL, the
// users and groups that ACL names may be any of the input's non-owners, and
// get their entries within the mask, which the group bits set: these give
// no more than the other bits then (`groupWithinOthers`), so that the
// default ACL gives no one back what the input denied. Its mode as made
// shows what the umask or a default ACL took; where the file cannot be
// looked at, what a default ACL took is not known, and only its owner keeps
// any bits, those that the umask leaves.
int createUnreplacingFile(String target, NewFileMode newMode, NewFile* file,
                          NewFileStep* step, LeftBehind* left) {
  unsigned mode = newMode.mode & 0666;
  FileStatus created;
  int failure = createNewFileWithMode(target, mode, file, left, &created);
  if (failure != 0) return failure;
  unsigned lowered = forAnotherGroup(mode);
  if (lowered == mode) return 0;
  int fd = ::fileno(file->stream);
  if (file->hasIdentity && created.group == newMode.group) {
    lowered = groupWithinOthers(mode);
    if (lowered == mode || !mayHaveExtendedAcl(fd)) return 0;
  }
  unsigned allowed = file->hasIdentity ? created.mode : ~processUmask() & S_IRWXU;
  if (::fchmod(fd, lowered & allowed) == 0) return 0;
  failure = errno;
  *step = NewFileStep::kGivingRights;
  discardNewFile(file, left);
  return failure;
}

}  // namespace

int createNewFile(String target, const FileStatus* replaced, const AccessAcl* replacedAcl,
                  NewFileMode newMode, NewFile* file, NewFileStep* step, LeftBehind* left) {
  *step = NewFileStep::kMaking;
  if (!isRegularFileStat(replaced)) {
    return createUnreplacingFile(target, newMode, file, step, left);
  }
  // Readable by no one else until it has the permissions of the file it
  // replaces, which may give others less than the process's umask would.
  int failure = createNewFileWithMode(target, 0600, file, left);
  if (failure != 0) return failure;
  int fd = ::fileno(file->stream);
  unsigned mode = replaced->mode;
  GroupTaken taken;
  bool aclUnread = false;
  failure = takeOwner(fd, replaced->owner, replaced->group, &mode, &taken);
  if (failure == 0) failure = takeAccessAcl(fd, {replacedAcl, -1, target}, taken, &mode, &aclUnread);
  // A write by a process that may not set them clears the set-id bits: they
  // are set once the text is written (`giveSetIdBits`).
  constexpr unsigned kSetId = S_ISUID | S_ISGID;
  if (failure == 0 && ::fchmod(fd, mode & ~kSetId) != 0) failure = errno;
  if (failure == 0) {
    file->setIdMode = (mode & kSetId) != 0 ? mode : 0;
    return 0;
  }
  *step = aclUnread ? NewFileStep::kReadingAcl : NewFileStep::kGivingRights;
  discardNewFile(file, left);
  return failure;
}

int giveSetIdBits(const NewFile& file) {
  if (file.setIdMode == 0) return 0;
  return ::fchmod(::fileno(file.stream), file.setIdMode) == 0 ? 0 : errno;
}

int flushNewFile(const NewFile& file) { return ::fsync(::fileno(file.stream)) == 0 ? 0 : errno; }

int flushFileSystemOf(const NewFile& file) {
  return ::syncfs(::fileno(file.stream)) == 0 ? 0 : errno;
}

int closeNewFile(NewFile* file, String target, char (&name)[kTemporaryNameBytes],
                 FileStatus* closed, NewFileStep* step, LeftBehind* left) {
  *step = NewFileStep::kNaming;
  int failure = 0;
  bool named = file->name != nullptr;
  if (named) {
    copyStringBounded(file->name, name, kTemporaryNameBytes - 1);
  } else {
    // The unnamed file gets a name only now, for as long as the move takes.
    failure = nameUnnamedFile(*file, target, name);
    named = failure == 0;
  }
  NewFile closing = *file;
  *file = NewFile{};
  // Its status once every byte is written, before the close. Where numbers
  // may not tell, what it holds once closed tells it at its name after a
  // failure (see HeldOpen).
  Closing done = closeFile(closing.stream, ::fileno(closing.stream), true,
                           named && !closing.numbersTell);
  if (done.looked) *closed = done.status;
  if (failure == 0 && done.failure != 0) {
    failure = done.failure;
    *step = NewFileStep::kClosing;
  }
  if (failure != 0 && named) {
    removeClosed(name, closing, done, left);
  } else {
    letGo(done.held);
  }
  return failure;
}

int moveNewFileInto(NewFile* file, String target, NewFileStep* step, LeftBehind* left,
                    FileIdentity* moved) {
  // From its naming to its place or its removal, as one step to a signal.
  InterruptHold hold;
  char name[kTemporaryNameBytes];
  FileStatus closed;
  KeptContent written = file->written;
  int failure = closeNewFile(file, target, name, &closed, step, left);
  if (failure != 0) return failure;
  *moved = identityOf(closed);
  // The new file must still be at its hidden name before each new try of a
  // move refused as busy. Nothing is asked of the target, before the first
  // try either: an output that replaces no input replaces whatever its name
  // holds.
  JudgedStatus judged;
  OwnedAs owned{.kept = written};
  auto stillThere = [&] { return stillHoldsOwnFile(name, *moved, owned, &judged); };
  failure = renameFileReason(name, target, judgeAgain(stillThere));
  if (failure != 0) removeLeftBehind(name, moved, 0, left, owned);
  return failure;
}

void discardNewFile(NewFile* file, LeftBehind* left) {
  if (file->stream == nullptr) {
    *file = NewFile{};
    return;
  }
  dropNewFile(file, ::fileno(file->stream), left);
}

}  // namespace quirma::base
