// The symbol-name tables of the three levels, made at compile time from
// symbols.def.
#include "scanner/scanner.h"

namespace quirma::scanner {

namespace {

constexpr const char* kNames[kSymbolCount] = {
#define QUIRMA_SYMBOL(id, name, lowest) name,
#include "scanner/symbols.def"
};

template <int kLevel>
constexpr auto makeNameTable() {
  std::array<std::array<char, kSymbolNameSlot>, symbolCount(kLevel)> table{};
  int code = 0;
  for (int s = 0; s < kSymbolCount; ++s) {
    if (detail::kLowestLevel[s] > kLevel) continue;
    for (int k = 0; kNames[s][k] != '\0'; ++k) table[code][k] = kNames[s][k];
    ++code;
  }
  return table;
}

constexpr bool namesFitTheirSlots() {
  for (const char* name : kNames) {
    int n = 0;
    while (name[n] != '\0') ++n;
    if (n >= kSymbolNameSlot) return false;
  }
  return true;
}
static_assert(namesFitTheirSlots());

constexpr auto kNamesNoAssert = makeNameTable<kLevelNoAssert>();
constexpr auto kNamesNoEnum = makeNameTable<kLevelNoEnum>();
constexpr auto kNamesDefault = makeNameTable<kLevelDefault>();

}  // namespace

const char* symbolName(int level, int code) {
  switch (level) {
    case kLevelNoAssert:
      return kNamesNoAssert[code].data();
    case kLevelNoEnum:
      return kNamesNoEnum[code].data();
    default:
      return kNamesDefault[code].data();
  }
}

}  // namespace quirma::scanner
