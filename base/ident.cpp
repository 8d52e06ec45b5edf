/*
 * Interns identifiers so that equal spellings share one Ident: a byte range is hashed to a bucket,
 * that bucket's chain is searched for the same length and bytes, and a miss appends a newly copied
 * Ident at the chain's tail.
 */
#include "base/base.h"

#include <cstring>

namespace quirma::base {

namespace {

// The bucket heads live in a global, where the collector sees them.
Ident* identTable[kIdentBuckets];

}  // namespace

// An empty range goes to bucket 0 without reading any byte; otherwise only the first byte, the
// last byte and the length are mixed, so spellings that agree on these share a bucket.
int identBucket(const char* bytes, int length) {
  if (length == 0) return 0;
  unsigned first = static_cast<unsigned char>(bytes[0]);
  unsigned last = static_cast<unsigned char>(bytes[length - 1]);
  unsigned len = static_cast<unsigned>(length);
  return static_cast<int>(((first * 8) ^ last ^ len ^ (len * 64)) % kIdentBuckets);
}

Ident* newIdent(int length, const char* buffer, int first) {
  return make<Ident>(nullptr, length, 0, copyBytes(buffer + first, length));
}

Ident* internRange(const char* buffer, int first, int last) {
  // The end index is inclusive, so first 0 and last 2 give length 3.
  int length = last - first + 1;
  const char* bytes = buffer + first;
  Ident** link = &identTable[identBucket(bytes, length)];
  // Walking a pointer to each next link leaves it at the tail's null slot, where a new Ident is
  // linked in.
  for (; *link != nullptr; link = &(*link)->next) {
    Ident* id = *link;
    if (id->length == length && std::memcmp(id->text, bytes, static_cast<std::size_t>(length)) == 0) {
      return id;
    }
  }
  *link = newIdent(length, buffer, first);
  return *link;
}

Ident* internString(String s) {
  if (s == nullptr) return nullptr;
  // Passes length minus one because the end is inclusive; an empty string gives an end of -1 and
  // so a length of 0.
  return internRange(s, 0, stringLength(s) - 1);
}

}  // namespace quirma::base
