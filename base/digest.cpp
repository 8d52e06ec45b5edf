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

// Opens the regular file at `name` itself (a symbolic link there is not
// followed) for reading, without waiting for a writer; -1 with errno set.
int openEntry(String name) { return ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }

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

KeptContent keepContent(unsigned mode, const char* bytes, std::uint64_t length) {
  return {true, mode & S_IFMT, length, digestOf(bytes, length)};
}

int contentOfOpenFile(int descriptor, KeptContent* content) {
  *content = KeptContent{};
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

int contentAtName(String name, KeptContent* content) {
  *content = KeptContent{};
  FileStatus entry;
  if (!statEntryInto(name, &entry)) return errno;
  if (S_ISLNK(entry.mode)) {
    char link[PATH_MAX];
    ssize_t n = ::readlink(name, link, sizeof link);
    if (n < 0) return errno;
    *content = keepContent(entry.mode, link, static_cast<std::uint64_t>(n));
    return 0;
  }
  int descriptor = openEntry(name);
  if (descriptor < 0) return errno;
  int failure = contentOfOpenFile(descriptor, content);
  ::close(descriptor);
  return failure;
}

int holdsKeptContent(const KeptContent& kept, int descriptor, bool* holds) {
  *holds = false;
  FileStatus now;
  if (!statOpenDescriptorInto(descriptor, &now)) return errno;
  if (!kept.known || (now.mode & S_IFMT) != kept.kind || now.size != kept.size) return 0;
  Digest digest;
  bool exactly = false;
  int failure = digestOfFirst(descriptor, kept.size, &digest, &exactly);
  *holds = exactly && sameDigest(digest, kept.digest);
  return failure;
}

int nameHoldsKeptContent(const KeptContent& kept, String name, bool* holds) {
  *holds = false;
  KeptContent there;
  FileStatus entry;
  if (!statEntryInto(name, &entry)) return meansNothingThere(errno) ? 0 : errno;
  if (!kept.known || (entry.mode & S_IFMT) != kept.kind) return 0;
  if (S_ISLNK(entry.mode)) {
    if (int failure = contentAtName(name, &there); failure != 0) {
      return meansNothingThere(failure) ? 0 : failure;
    }
    *holds = there.size == kept.size && sameDigest(there.digest, kept.digest);
    return 0;
  }
  int descriptor = openEntry(name);
  if (descriptor < 0) return meansNothingThere(errno) ? 0 : errno;
  int failure = holdsKeptContent(kept, descriptor, holds);
  ::close(descriptor);
  return failure;
}

}  // namespace quirma::base
