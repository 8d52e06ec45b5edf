// Digests of bytes, and what the run keeps of a file it put at a name, for
// telling its own files where their numbers may not tell (see KeptContent).
//
// The digest is 128 bits of a multiply-rotate hash of 16-byte blocks in two
// lanes, mixed once at the end (in the manner of MurmurHash3's x64 variant):
// fast on the bytes it is given, and far beyond the reach of chance between
// two texts, which is what it is asked.
#include "base/base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quirma::base {

namespace {

constexpr std::uint64_t kLaneOne = 0x87c37b91114253d5ull;
constexpr std::uint64_t kLaneTwo = 0x4cf5ad432745937full;

constexpr std::uint64_t rotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

constexpr std::uint64_t finalMix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return k;
}

std::uint64_t load64(const unsigned char* at) {
  std::uint64_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The hash over bytes that come in pieces: whole blocks are taken as they
// come, a partial one is kept until the next piece completes it.
class Hasher {
 public:
  void add(const char* bytes, std::uint64_t length) {
    auto* at = reinterpret_cast<const unsigned char*>(bytes);
    total_ += length;
    while (length > 0 && pending_ > 0) {
      block_[pending_++] = *at++;
      --length;
      if (pending_ == 16) {
        mixBlock(block_);
        pending_ = 0;
      }
    }
    for (; length >= 16; at += 16, length -= 16) mixBlock(at);
    std::memcpy(block_, at, static_cast<std::size_t>(length));
    pending_ = static_cast<int>(length);
  }

  Digest finish() {
    std::uint64_t k1 = 0;
    std::uint64_t k2 = 0;
    for (int i = pending_ - 1; i >= 8; --i) k2 = (k2 << 8) | block_[i];
    for (int i = pending_ < 8 ? pending_ - 1 : 7; i >= 0; --i) k1 = (k1 << 8) | block_[i];
    if (pending_ > 8) h2_ ^= rotateLeft(k2 * kLaneTwo, 33) * kLaneOne;
    if (pending_ > 0) h1_ ^= rotateLeft(k1 * kLaneOne, 31) * kLaneTwo;
    h1_ ^= total_;
    h2_ ^= total_;
    h1_ += h2_;
    h2_ += h1_;
    h1_ = finalMix(h1_);
    h2_ = finalMix(h2_);
    h1_ += h2_;
    h2_ += h1_;
    return {h1_, h2_};
  }

 private:
  void mixBlock(const unsigned char* block) {
    std::uint64_t k1 = load64(block);
    std::uint64_t k2 = load64(block + 8);
    h1_ ^= rotateLeft(k1 * kLaneOne, 31) * kLaneTwo;
    h1_ = (rotateLeft(h1_, 27) + h2_) * 5 + 0x52dce729;
    h2_ ^= rotateLeft(k2 * kLaneTwo, 33) * kLaneOne;
    h2_ = (rotateLeft(h2_, 31) + h1_) * 5 + 0x38495ab5;
  }

  std::uint64_t h1_ = 0x9368e53c2f6af274ull;
  std::uint64_t h2_ = 0x586dcd208f7cd3fdull;
  std::uint64_t total_ = 0;
  unsigned char block_[16] = {};
  int pending_ = 0;
};

}  // namespace

Digest digestOf(const char* bytes, std::uint64_t length) {
  Hasher hasher;
  hasher.add(bytes, length);
  return hasher.finish();
}

KeptContent keepContent(const FileStatus& status, const char* bytes, std::uint64_t length) {
  KeptContent kept;
  kept.known = true;
  kept.status = status;
  kept.digest = digestOf(bytes, length);
  return kept;
}

int holdsKeptContent(const KeptContent& kept, int descriptor, bool* holds) {
  *holds = false;
  FileStatus now;
  if (!statOpenDescriptorInto(descriptor, &now)) return errno;
  if (!kept.known || !sameKindSizeAndTime(now, kept.status)) return 0;
  Hasher hasher;
  auto add = [](void* context, const char* bytes, std::uint64_t count, std::uint64_t) {
    static_cast<Hasher*>(context)->add(bytes, count);
    return true;
  };
  bool whole = false;
  int failure = readFirstBytes(descriptor, kept.status.size, add, &hasher, &whole);
  *holds = failure == 0 && whole && sameDigest(hasher.finish(), kept.digest);
  return failure;
}

}  // namespace quirma::base
