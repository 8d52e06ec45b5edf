// Digests of bytes, and what the run keeps of a file it put at a name, for
// telling its own files where their numbers may not tell (see KeptContent).
//
// The digest is xxHash's XXH3 of 128 bits: fast on the bytes it is given, and
// far beyond the reach of chance between two texts, which is what it is
// asked.
#include "base/digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace quirma::base {

namespace {

Digest digestOfHash(XXH128_hash_t hash) { return {hash.low64, hash.high64}; }

// Bytes read by position and handed to a digest.
bool addPiece(void* context, const char* bytes, std::uint64_t count, std::uint64_t) {
  static_cast<Digesting*>(context)->add(bytes, count);
  return true;
}

// Whether the file open at `descriptor` has no byte at `at`: 0 with *ends set,
// or the errno value of the read that failed.
int endsAt(int descriptor, std::uint64_t at, bool* ends) {
  char beyond;
  ssize_t n;
  do {
    n = ::pread(descriptor, &beyond, 1, static_cast<off_t>(at));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  *ends = n == 0;
  return 0;
}

// The digest of the first `size` bytes of the file open at `descriptor`, read
// by position, with *exactly set where it has those bytes and none beyond
// them (*digest is set only then): 0, or the errno value of a read that
// failed.
int digestOfFirst(int descriptor, std::uint64_t size, Digest* digest, bool* exactly) {
  Digesting digesting;
  bool whole = false;
  int failure = readFirstBytes(descriptor, size, addPiece, &digesting, &whole);
  bool ends = false;
  if (failure == 0 && whole) failure = endsAt(descriptor, size, &ends);
  *exactly = failure == 0 && whole && ends;
  if (*exactly) *digest = digesting.finish();
  return failure;
}

// What the file open at `descriptor` holds now, read whole: 0, or the errno
// value of a look or read that failed (EAGAIN: cut or grown as it was read).
int contentOfOpenFile(int descriptor, KeptContent* content) {
  FileStatus now;
  if (!statOpenDescriptorInto(descriptor, &now)) return errno;
  Digest digest;
  bool exactly = false;
  if (int failure = digestOfFirst(descriptor, now.size, &digest, &exactly); failure != 0) {
    return failure;
  }
  // A file cut or grown while it was read holds no one text that was read.
  if (!exactly) return EAGAIN;
  *content = {true, now.mode & S_IFMT, now.size, digest};
  return 0;
}

// Whether the file open at `descriptor` holds what was kept (see
// `holdsKeptContent`): 0 with *holds set, or the errno value of a look or
// read that failed.
int openFileHolds(const KeptContent& kept, int descriptor, bool* holds) {
  FileStatus now;
  if (!statOpenDescriptorInto(descriptor, &now)) return errno;
  if (!kept.known || (now.mode & S_IFMT) != kept.kind || now.size != kept.size) return 0;
  Digest digest;
  bool exactly = false;
  int failure = digestOfFirst(descriptor, kept.size, &digest, &exactly);
  *holds = exactly && sameDigest(digest, kept.digest);
  return failure;
}

// Reads the entry at `name` itself, which a look showed as `entry`: the text
// of a symbolic link, handed to `linkText` as what is kept of it, or the
// file there, opened without following a link put there since and without
// waiting for a writer, handed to `openFile` by its descriptor, which is
// closed after. 0, or the errno value of what failed.
template <typename LinkText, typename OpenFile>
int readEntry(String name, const FileStatus& entry, LinkText linkText, OpenFile openFile) {
  if (S_ISLNK(entry.mode)) {
    char link[PATH_MAX];
    ssize_t n = ::readlink(name, link, sizeof link);
    if (n < 0) return errno;
    auto length = static_cast<std::uint64_t>(n);
    return linkText(KeptContent{true, entry.mode & S_IFMT, length, digestOf(link, length)});
  }
  int descriptor = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int failure = openFile(descriptor);
  ::close(descriptor);
  return failure;
}

}  // namespace

void Digesting::reset() {
  XXH3_INITSTATE(&state_);
  XXH3_128bits_reset(&state_);
}

void Digesting::add(const char* bytes, std::uint64_t length) {
  XXH3_128bits_update(&state_, bytes, static_cast<std::size_t>(length));
}

Digest Digesting::finish() { return digestOfHash(XXH3_128bits_digest(&state_)); }

Digest digestOf(const char* bytes, std::uint64_t length) {
  return digestOfHash(XXH3_128bits(bytes, static_cast<std::size_t>(length)));
}

int contentOf(ContentAt at, KeptContent* content) {
  *content = KeptContent{};
  if (at.descriptor >= 0) return contentOfOpenFile(at.descriptor, content);
  FileStatus entry;
  if (!statEntryInto(at.name, &entry)) return errno;
  return readEntry(
      at.name, entry,
      [&](const KeptContent& link) {
        *content = link;
        return 0;
      },
      [&](int descriptor) { return contentOfOpenFile(descriptor, content); });
}

int holdsKeptContent(const KeptContent& kept, ContentAt at, bool* holds) {
  *holds = false;
  if (at.descriptor >= 0) return openFileHolds(kept, at.descriptor, holds);
  FileStatus entry;
  if (!statEntryInto(at.name, &entry)) return meansNothingThere(errno) ? 0 : errno;
  if (!kept.known || (entry.mode & S_IFMT) != kept.kind) return 0;
  int failure = readEntry(
      at.name, entry,
      [&](const KeptContent& link) {
        *holds = link.size == kept.size && sameDigest(link.digest, kept.digest);
        return 0;
      },
      [&](int descriptor) { return openFileHolds(kept, descriptor, holds); });
  return meansNothingThere(failure) ? 0 : failure;
}

}  // namespace quirma::base
