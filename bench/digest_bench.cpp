// Digesting throughput at 200 bytes, 4 KB and 1 MB: the digest of bytes
// held whole (`digestOf`, a link's text), and the digest taken in pieces
// (`Digesting`) as a file is read back (pieces of up to 64 KB) and as a new
// text is written (a token or a gap at a time, 1 to 12 bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/base.h"
#include "base/digest.h"

namespace {

using namespace quirma;

const std::string& someBytes(std::size_t size) {
  static std::string bytes;
  bytes.resize(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('!' + (i * 7 + i / 13) % 90);
  return bytes;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_DigestOf(benchmark::State& state) {
  const std::string& bytes = someBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(base::digestOf(bytes.data(), bytes.size()));
  setBytes(state);
}

// Pieces of `piece(n)` bytes for the n-th piece.
template <typename Piece>
void digestInPieces(benchmark::State& state, Piece piece) {
  const std::string& bytes = someBytes(static_cast<std::size_t>(state.range(0)));
  base::Digesting digesting;
  for (auto _ : state) {
    digesting.reset();
    std::size_t at = 0;
    for (std::size_t n = 0; at < bytes.size(); ++n) {
      std::size_t count = std::min(piece(n), bytes.size() - at);
      digesting.add(bytes.data() + at, count);
      at += count;
    }
    benchmark::DoNotOptimize(digesting.finish());
  }
  setBytes(state);
}

void BM_DigestingReadPieces(benchmark::State& state) {
  digestInPieces(state, [](std::size_t) { return std::size_t{1} << 16; });
}

void BM_DigestingWrittenPieces(benchmark::State& state) {
  digestInPieces(state, [](std::size_t n) { return 1 + n % 12; });
}

BENCHMARK(BM_DigestOf)->Arg(200)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_DigestingReadPieces)->Arg(200)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_DigestingWrittenPieces)->Arg(200)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
