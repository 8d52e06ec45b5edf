#include "base/replacements.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace quirma::base {

namespace {

// The input being beautified and its file read.
Ident* inputName = nullptr;
FileRead* inputRead = nullptr;

const RunStateForgetter forgetting{[] {
  inputName = nullptr;
  inputRead = nullptr;
}};

// Whether the times of the status carry no part of a second, or its device's
// numbers may not tell: there the bytes read tell the file read from a save.
bool bytesTell(const FileRead& read) {
  return !read.numbersTell || hasWholeSecondTimes(read.status);
}

// Whether the status `now` of a file with the identity seen rules out the
// file seen at the moment given: its change time (which only the system
// sets; `changeTimeTells`) and number of names tell a save in place before
// the run's first step on the file, its names after a rename.
bool ruledOutByStatus(const FileSeen& seen, Moment moment, const FileStatus& now,
                      bool changeTimeTells) {
  const FileStatus& before = *seen.status;
  switch (moment) {
    case Moment::kCollected:
    case Moment::kLinked:
      return false;
    case Moment::kUntouched:
      return now.links != before.links ||
             (changeTimeTells && (now.changeSeconds != before.changeSeconds ||
                                  now.changeNanoseconds != before.changeNanoseconds));
    case Moment::kMoved:
      return now.links != before.links;
  }
  return false;
}

// The modification time of `now` is later than that of `before`.
bool modifiedLater(const FileStatus& now, const FileStatus& before) {
  if (now.modifySeconds != before.modifySeconds) return now.modifySeconds > before.modifySeconds;
  return now.modifyNanoseconds > before.modifyNanoseconds;
}

// The permissions (set-id bits included), owner and group of `now` are those
// of `before`.
bool sameOwnersAndPermissions(const FileStatus& now, const FileStatus& before) {
  return (now.mode & 07777) == (before.mode & 07777) && now.owner == before.owner &&
         now.group == before.group;
}

// Whether the file open at `descriptor`, whose size its status showed to be
// that of the bytes seen, holds exactly those bytes from its start (a file
// that ends before them, cut since, does not); 0 with *same set, or the
// errno value of a read that failed. Reads no further than those bytes.
int holdsBytesSeen(const FileSeen& seen, int descriptor, bool* same) {
  auto matches = [](void* context, const char* bytes, std::uint64_t count, std::uint64_t at) {
    return std::memcmp(bytes, static_cast<const char*>(context) + at, count) == 0;
  };
  return readFirstBytes(descriptor, seen.length, matches,
                        const_cast<char*>(seen.bytes), same);
}

// What the status `now` shows of the file seen, by itself: kSame or
// kAnother where it tells, kMayBe where only the bytes can tell.
Sameness judgeByStatus(const FileSeen& seen, Moment moment, const FileStatus& now) {
  const FileStatus& before = *seen.status;
  bool sameNumbers = sameIdentity(identityOf(now), identityOf(before));
  if (moment == Moment::kCollected) {
    // Not read yet: only which file it is counts, and a save in place since
    // is what will be read.
    if (sameNumbers) return Sameness::kSame;
    if (seen.numbersTell || !sameKindSizeAndTime(now, before)) return Sameness::kAnother;
    return Sameness::kMayBe;
  }
  // A time a server may have set itself since, later than the one seen,
  // over the kind and size seen (`timeMayMoveOn`): the bytes tell, and the
  // change time, which moved with it, tells nothing.
  bool movedOn = seen.timeMayMoveOn && sameKindAndSize(now, before) && modifiedLater(now, before);
  bool ruledOut = seen.timeTells ? !sameKindSizeAndTime(now, before)
                                 : !sameKindAndSize(now, before);
  if (ruledOut && !movedOn) return Sameness::kAnother;
  if (sameNumbers && ruledOutByStatus(seen, moment, now, !movedOn)) return Sameness::kAnother;
  // Where numbers may not tell, another number may be the file seen, shown
  // anew by a kernel that forgot its name, or a new file put at the name;
  // before the run's first step on it, permissions, owner or group other
  // than those read rule it out either way, as its change time would where
  // the number is the same and the time did not move on: its new text,
  // which takes those read, would take back a change of them.
  if ((!sameNumbers || movedOn) && !seen.numbersTell && moment == Moment::kUntouched &&
      !sameOwnersAndPermissions(now, before)) {
    return Sameness::kAnother;
  }
  if (movedOn) return Sameness::kMayBe;
  // Its number its own (held open, which keeps it from any other, or a text
  // the run wrote, whose modification time no save copies), the file seen
  // is the one at that number; where its times are whole seconds, a save
  // within one second leaves them as they were, and its bytes tell.
  if (sameNumbers && seen.numberIsItsOwn && !hasWholeSecondTimes(before)) return Sameness::kSame;
  if (!sameNumbers && seen.numbersTell) return Sameness::kAnother;
  return Sameness::kMayBe;
}

// `judgeOpenFile`, which also gives the status of the file opened in
// *opened.
Sameness judgeOpened(const FileSeen& seen, Moment moment, int descriptor, FileStatus* opened,
                     int* failure) {
  *failure = 0;
  if (!statOpenDescriptorInto(descriptor, opened)) {
    *failure = errno;
    return Sameness::kNotSeen;
  }
  Sameness verdict = judgeByStatus(seen, moment, *opened);
  if (verdict != Sameness::kMayBe || seen.bytes == nullptr || moment == Moment::kCollected) {
    return verdict;
  }
  bool same = false;
  *failure = holdsBytesSeen(seen, descriptor, &same);
  if (*failure != 0) return Sameness::kNotSeen;
  return same ? Sameness::kSame : Sameness::kAnother;
}

}  // namespace

Sameness judgeOpenFile(const FileSeen& seen, Moment moment, int descriptor, int* failure) {
  FileStatus opened;
  return judgeOpened(seen, moment, descriptor, &opened, failure);
}

Sameness judgeFile(const FileSeen& seen, Moment moment, const FileStatus& now, String path,
                   int* failure) {
  *failure = 0;
  Sameness verdict = judgeByStatus(seen, moment, now);
  if (verdict != Sameness::kMayBe || seen.bytes == nullptr || moment == Moment::kCollected) {
    return verdict;
  }
  // The file at the name now, opened: what the look showed, or one that took
  // the name since, which is judged as it is.
  int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    if (meansNothingThere(errno)) return Sameness::kGone;
    *failure = errno;
    return Sameness::kNotSeen;
  }
  FileStatus opened;
  verdict = judgeOpened(seen, moment, descriptor, &opened, failure);
  // Its bytes are the ones seen, but a save may have taken the name since
  // the open (tar -x, or a rename over it, that kept size and time) and left
  // the descriptor on a file the name no longer leads to. So the name is
  // looked at once more while the descriptor holds the file opened, which
  // keeps its number meanwhile (a FUSE server gives a new one only to a node
  // the kernel forgot, which it cannot while the file is open): the name
  // shows that number, or it holds another file. The verdict then stands for
  // what the name held at this look, after the bytes were compared.
  if (verdict == Sameness::kSame) {
    FileStatus named;
    if (!statPathInto(path, &named)) {
      *failure = meansNothingThere(errno) ? 0 : errno;
      verdict = *failure == 0 ? Sameness::kGone : Sameness::kNotSeen;
    } else if (!sameIdentity(identityOf(named), identityOf(opened))) {
      verdict = Sameness::kAnother;
    }
  }
  ::close(descriptor);
  return verdict;
}

void setCurrentInput(Ident* name, FileRead* read) {
  inputName = name;
  inputRead = read;
}

Ident* currentInputName() { return inputName; }
FileRead* currentFileRead() { return inputRead; }

int startReading(FileRead* read) {
  // A descriptor of its own, on the file opened, which the reader closes:
  // the file read keeps its own open for as long as it needs it.
  read->readerDescriptor = ::fcntl(read->descriptor, F_DUPFD_CLOEXEC, 0);
  return read->readerDescriptor;
}

namespace {

// Keeps the `n` bytes the reader read where the file read keeps them;
// `atEnd`: the file ends there.
void keepBytesRead(FileRead* read, const char* bytes, int n, bool atEnd) {
  if (!read->keepsBytes || read->bytes == nullptr) return;
  auto count = static_cast<std::uint64_t>(n);
  if (count > read->room - read->length) {
    // More than the file held when it was opened: it changed meanwhile.
    read->bytes = nullptr;
    read->length = 0;
    read->bytesToEnd = false;
    return;
  }
  std::memcpy(read->bytes + read->length, bytes, count);
  read->length += count;
  read->bytesToEnd = atEnd;
}

}  // namespace

int readFileRead(FileRead* read, void* buffer, int size) {
  int n = readFileUntilFull(read->readerDescriptor, buffer, size);
  if (n >= 0) keepBytesRead(read, static_cast<const char*>(buffer), n, n < size);
  return n;
}

void stopReading(FileRead* read) {
  if (read->readerDescriptor < 0) return;
  ::close(read->readerDescriptor);
  read->readerDescriptor = -1;
}

FileSeen seenAsRead(const FileRead& read, bool withBytes) {
  FileSeen seen;
  seen.status = &read.status;
  seen.numberIsItsOwn = read.descriptor >= 0;
  seen.numbersTell = read.numbersTell;
  // Fewer bytes than the file held when it was opened (it was cut while it
  // was read) rule in nothing: a file put back later at that size and time
  // may begin with them and go on otherwise.
  bool allBytes = read.keepsBytes && read.bytes != nullptr && read.bytesToEnd &&
                  read.length == read.status.size;
  if (withBytes && allBytes) {
    seen.bytes = read.bytes;
    seen.length = read.length;
  }
  // Those bytes tell a time a server moved on (where they are not compared
  // here, a later step compares them).
  seen.timeMayMoveOn = !read.numbersTell && allBytes;
  return seen;
}

const AccessAcl* accessAclOf(FileRead* read) {
  if (read == nullptr || read->statusFailure != 0) return nullptr;
  if (!read->aclRead && read->descriptor >= 0) {
    if (read->aclBytes == nullptr) read->aclBytes = static_cast<char*>(allocAtomic(kMostAclBytes));
    read->acl = readAccessAclOf(read->descriptor, read->aclBytes);
    read->aclRead = true;
  }
  return read->aclRead ? &read->acl : nullptr;
}

void releaseFileRead(FileRead* read) {
  if (read == nullptr || read->descriptor < 0) return;
  ::close(read->descriptor);
  read->descriptor = -1;
}

void endPassOver(FileRead* read) {
  if (read == nullptr) return;
  stopReading(read);
  if (!read->waiting) releaseFileRead(read);
}

FileRead* newFileRead(String name, int descriptor, bool keepBytes) {
  auto* read = make<FileRead>();
  read->name = name;
  read->descriptor = descriptor;
  const FileStatus* status = statOpenDescriptor(descriptor);
  read->statusFailure = status != nullptr ? 0 : errno;
  // A device not known (0) is asked each time.
  read->numbersTell =
      deviceOffers(status != nullptr ? status->device : 0, Offer::kTellingNumbers, descriptor);
  if (status == nullptr) return read;
  read->status = *status;
  if (WrittenName written;
      wroteFileOpened(descriptor, *status, read->numbersTell, &written, &read->recordUnread)) {
    read->record = written.record;
  }
  // What replaces the file compares these bytes with it where its status
  // cannot tell a save from it.
  read->keepsBytes = keepBytes && isRegularFileStat(status) && bytesTell(*read) &&
                     status->size <= static_cast<std::uint64_t>(INT_MAX);
  if (read->keepsBytes) {
    read->room = status->size;
    read->bytes = static_cast<char*>(allocAtomic(static_cast<std::size_t>(read->room) + 1));
  }
  return read;
}

}  // namespace quirma::base
