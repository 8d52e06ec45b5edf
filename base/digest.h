// Private to base: the digest taken of bytes as they come in pieces, which
// the output (output.cpp) takes of what it writes and the file layer
// (filesystem.cpp) of what it copies.
//
// xxHash is built from its header into this program (XXH_INLINE_ALL), so
// that the layout of its state here is that of the code that uses it: no
// library of another version comes in its place.
#pragma once

#include "base/base.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace quirma::base {

// A digest of bytes that come in pieces, the same as `digestOf` of them all.
// Allocates nothing.
class Digesting {
 public:
  Digesting() { reset(); }
  void reset();  // to no bytes
  void add(const char* bytes, std::uint64_t length);
  Digest finish();

 private:
  XXH3_state_t state_;
};

}  // namespace quirma::base
