// Names by their spelling, on devices whose numbers may not tell one file
// from another (`numbersMayNotTell`): there, a name that no entry or file of
// the run matched may be one of the run's in another spelling, which only
// the names tell.
//
// Each name is kept as its directory resolved (every link, "." and ".."
// gone) and its last part, in the group of the directories of its device
// whose parts fold alike (`foldedName`), by its last part folded: a name
// searched for meets the names of its own folded last part in its group,
// and beside them only names that one of the two may be the short (8.3)
// name of, which each group holds apart; a group whose directory has a part
// in the form of a short name is held apart by its device in the same way.
// What names met is then told by a look: both must lead to an entry, and no
// directory may list both spellings of a part, each directory being listed
// once per run, and again only where its listing lacks a name.
#include "base/spelling.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quirma::base {

namespace {

// ---------------------------------------------------------------------------
// Folding

// One run of Unicode's simple uppercase mapping of the Basic Multilingual
// Plane (base/upcase.txt, made by tools/make_upcase.sh): from `first` to
// `last`, every `step`-th code point maps to itself plus `delta`. The runs
// ascend and do not overlap.
struct UpcaseRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  char32_t step;
};
constexpr UpcaseRun kUpcaseRuns[] = {
#include "base/upcase_table.inc"
};

// The code point's simple uppercase mapping. One beyond the BMP stays, as
// exFAT's and NTFS's tables, of 65,536 entries, leave it.
char32_t upcase(char32_t point) {
  auto after = std::upper_bound(std::begin(kUpcaseRuns), std::end(kUpcaseRuns), point,
                                [](char32_t c, const UpcaseRun& run) { return c < run.first; });
  if (after == std::begin(kUpcaseRuns)) return point;
  const UpcaseRun& run = *std::prev(after);
  if (point > run.last || (point - run.first) % run.step != 0) return point;
  return static_cast<char32_t>(static_cast<std::int32_t>(point) + run.delta);
}

// The code point that begins at name[*at], with *at moved past it; false
// where the bytes there are no UTF-8: a stray or missing continuation byte,
// an overlong form, a surrogate, or beyond U+10FFFF.
bool decodeUtf8(std::string_view name, std::size_t* at, char32_t* point) {
  auto lead = static_cast<unsigned char>(name[*at]);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || name.size() - *at < length) return false;
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(name[*at + i]);
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3Fu);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  *at += length;
  *point = c;
  return true;
}

void appendUtf8(char32_t point, std::string* out) {
  if (point < 0x80) {
    out->push_back(static_cast<char>(point));
    return;
  }
  int continuations = point < 0x800 ? 1 : point < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  out->push_back(static_cast<char>(kLeads[continuations] | (point >> (6 * continuations))));
  for (int i = continuations - 1; i >= 0; --i) {
    out->push_back(static_cast<char>(0x80 | ((point >> (6 * i)) & 0x3F)));
  }
}

// The name with its ASCII letters folded alone, into *out.
void foldAsciiInto(std::string_view name, std::string* out) {
  out->assign(name);
  for (char& c : *out) c = lowerAsciiChar(c);
}

// The name folded (`foldedName`) into *out.
void foldInto(std::string_view name, std::string* out) {
  foldAsciiInto(name, out);
  if (std::all_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return;
  }
  out->clear();
  for (std::size_t at = 0; at < name.size();) {
    if (static_cast<unsigned char>(name[at]) < 0x80) {
      out->push_back(lowerAsciiChar(name[at++]));
      continue;
    }
    char32_t point = 0;
    if (!decodeUtf8(name, &at, &point)) {
      foldAsciiInto(name, out);
      return;
    }
    // Some letters beyond ASCII map into it: dotless i to I, long s to S.
    point = upcase(point);
    appendUtf8(
        point < 0x80 ? static_cast<unsigned char>(lowerAsciiChar(static_cast<char>(point))) : point,
        out);
  }
}

// ---------------------------------------------------------------------------
// Short names

// The characters (code points, or stray bytes) of a text.
std::size_t charCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The bytes of the character at text[*at], with *at moved past it.
std::string_view nextChar(std::string_view text, std::size_t* at) {
  std::size_t from = *at;
  do {
    ++*at;
  } while (*at < text.size() && (static_cast<unsigned char>(text[*at]) & 0xC0) == 0x80);
  return text.substr(from, *at - from);
}

// A folded last part in the form of the short (8.3) name that Windows makes
// for a longer one: a stem, '~' and digits, 8 characters at most in all,
// then, after the only '.', an extension of up to 3 characters.
struct ShortForm {
  std::string_view stem;
  std::string_view extension;
};

bool isShortForm(std::string_view name, ShortForm* form) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos || charCount(extension) > 3 ||
      charCount(base) > 8) {
    return false;
  }
  std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == base.size()) return false;
  std::string_view number = base.substr(tilde + 1);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  *form = {base.substr(0, tilde), extension};
  return true;
}

// Whether `pattern`, a part of a short name, begins `text`, character by
// character, leaving out of `text` the characters of `dropped` (which
// Windows leaves out of short names); '_' in the pattern stands for any
// character, as Windows puts it for one that a short name cannot hold.
// *more: whether characters of `text` are left after the pattern.
bool beginsLike(std::string_view pattern, std::string_view text, std::string_view dropped,
                bool* more) {
  std::size_t at = 0;
  auto skipDropped = [&] {
    while (at < text.size() && dropped.find(text[at]) != std::string_view::npos) ++at;
  };
  for (std::size_t from = 0; from < pattern.size();) {
    skipDropped();
    if (at == text.size()) return false;
    std::string_view wanted = nextChar(pattern, &from);
    std::string_view found = nextChar(text, &at);
    if (wanted != "_" && wanted != found) return false;
  }
  skipDropped();
  *more = at < text.size();
  return true;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether the short name `form` may be the one Windows makes for the folded
// last part `name`: its extension is the first characters of `name`'s, up
// to 3, and its stem the first characters of `name`'s base, spaces and dots
// left out, or, where the stem ends in 4 hexadecimal digits (a hash of the
// rest), the one or two characters before them are.
bool mayBeShortNameOf(const ShortForm& form, std::string_view name) {
  std::size_t dot = name.rfind('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  bool more = false;
  if (!beginsLike(form.extension, extension, " ", &more)) return false;
  if (more && charCount(form.extension) < 3) return false;
  if (beginsLike(form.stem, base, " .", &more)) return true;
  std::string_view stem = form.stem;
  if (stem.size() < 5 || !std::all_of(stem.end() - 4, stem.end(), isHexDigit)) return false;
  std::string_view kept = stem.substr(0, stem.size() - 4);
  return charCount(kept) <= 2 && beginsLike(kept, base, " .", &more);
}

// Whether two folded last parts may be one name: equal, or one may be the
// other's short name.
bool mayBeOneFolded(std::string_view a, std::string_view b) {
  if (a == b) return true;
  ShortForm form;
  return (isShortForm(a, &form) && mayBeShortNameOf(form, b)) ||
         (isShortForm(b, &form) && mayBeShortNameOf(form, a));
}

// Whether two folded paths may be one, part by part (`mayBeOneFolded`).
bool partsMayBeOne(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i <= a.size() && j <= b.size()) {
    std::size_t endA = std::min(a.find(pathSeparator, i), a.size());
    std::size_t endB = std::min(b.find(pathSeparator, j), b.size());
    if (!mayBeOneFolded(a.substr(i, endA - i), b.substr(j, endB - j))) return false;
    if (endA == a.size() || endB == b.size()) return endA == a.size() && endB == b.size();
    i = endA + 1;
    j = endB + 1;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The names kept

// Texts hashed by their bytes, so that maps keyed by std::string are asked
// with a std::string_view, without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>()(text);
  }
};
template <typename T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// A directory as resolved, with its parts folded.
struct Directory {
  std::string path;
  std::string folded;
  bool hasShortPart;  // a part in the form of a short name
};
std::vector<Directory> directories;
TextMap<int> directoryBySpelling;  // as the run spelled it
TextMap<int> directoryByPath;      // as resolved

// A name kept by its spelling.
struct KeptName {
  std::string spelled;  // as the run was given it
  std::size_t lastAt;   // where its last part begins
  int directory;
  WrittenId record;
  int earlier;  // the name kept before it with its folded last part in its group; -1: none
  std::string_view last() const { return std::string_view(spelled).substr(lastAt); }
};
std::vector<KeptName> keptNames;

// The names kept in the directories of one device whose paths fold alike:
// the latest by each folded last part (the others by `earlier`), and apart
// those whose folded last part is in the form of a short name.
struct Group {
  TextMap<int> latest;
  std::vector<const TextMap<int>::value_type*> shortLasts;
};
// The groups of a device, by their folded paths, and apart those with a
// part in the form of a short name.
struct Device {
  TextMap<Group> groups;
  std::vector<const TextMap<Group>::value_type*> shortGroups;
};
std::unordered_map<std::uint64_t, Device> devices;

// The directory of `path` as the system reads it (".", where it has none),
// and where its last part begins.
std::string_view directoryOf(std::string_view path, std::size_t* lastAt) {
  std::size_t slash = path.rfind(pathSeparator);
  *lastAt = slash == std::string_view::npos ? 0 : slash + 1;
  if (slash == std::string_view::npos || path.size() == 1) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The directory of the resolved name `path`, its parts folded.
Directory directoryFor(std::string path) {
  Directory directory{std::move(path), {}, false};
  std::string part;
  std::string_view parts(directory.path);
  for (std::size_t at = 0; at <= parts.size();) {
    std::size_t end = std::min(parts.find(pathSeparator, at), parts.size());
    foldInto(parts.substr(at, end - at), &part);
    ShortForm form;
    directory.hasShortPart = directory.hasShortPart || isShortForm(part, &form);
    directory.folded += part;
    if (end < parts.size()) directory.folded += pathSeparator;
    at = end + 1;
  }
  return directory;
}

// The directory spelled so, resolved, as its index in `directories`; -1
// where it cannot be resolved. Each spelling is resolved once per run, or
// until it can be.
int directoryAt(std::string_view spelling) {
  auto known = directoryBySpelling.find(spelling);
  if (known != directoryBySpelling.end()) return known->second;
  std::string name(spelling);
  String resolved = resolvedPath(name.c_str());
  if (resolved == nullptr) return -1;
  auto [at, added] = directoryByPath.try_emplace(resolved, static_cast<int>(directories.size()));
  if (added) directories.push_back(directoryFor(resolved));
  directoryBySpelling.emplace(std::move(name), at->second);
  return at->second;
}

// Whether the device of `directory` may not tell files by their numbers.
bool deviceMayNotTell(std::uint64_t device, std::string_view directory) {
  return !deviceOffers(device, Offer::kTellingNumbers, -1, std::string(directory).c_str());
}

// ---------------------------------------------------------------------------
// Looks

// Directories listed for the search, by their name as resolved.
TextMap<DirectoryListing*> listings;

const RunStateForgetter forgetting{[] {
  directories.clear();
  directoryBySpelling.clear();
  directoryByPath.clear();
  keptNames.clear();
  devices.clear();
  for (auto& [directory, listing] : listings) {
    if (listing != nullptr) closeDirectory(listing);
  }
  listings.clear();
}};

// Whether the directory lists both names, spelled exactly so (*both): two
// entries then, whatever the file system folds. The listing is kept for the
// run, and made again where it lacks either name (made since, by the run or
// another); 0, or the errno value of a listing that failed, which leaves the
// one kept before.
int listsBoth(const std::string& directory, std::string_view a, std::string_view b, bool* both) {
  auto holdsBoth = [&](const DirectoryListing* listing) {
    return listing != nullptr && listsName(listing, a.data(), static_cast<int>(a.size())) &&
           listsName(listing, b.data(), static_cast<int>(b.size()));
  };
  auto kept = listings.try_emplace(directory, nullptr).first;
  *both = holdsBoth(kept->second);
  if (*both) return 0;
  DirectoryListing* listing = openDirectory(directory.c_str());
  if (listing == nullptr) return errno;
  if (kept->second != nullptr) closeDirectory(kept->second);
  kept->second = listing;
  *both = holdsBoth(listing);
  return 0;
}

// The full name: the resolved directory and the last part.
std::string fullName(int directory, std::string_view last) {
  const std::string& path = directories[static_cast<std::size_t>(directory)].path;
  std::string name = path;
  if (name.back() != pathSeparator) name += pathSeparator;
  name += last;
  return name;
}

// Whether the two names may be one entry: each part of the one, from the
// root on, is the other's, or may be one name with it (`mayBeOneFolded`)
// and is not listed beside it as an entry of its own; the last parts both
// exist. Where a look or a listing that would tell fails, they may be one,
// and *unknown is the errno value of that failure (0 otherwise).
bool mayBeOneEntry(const std::string& left, const std::string& right, int* unknown) {
  *unknown = 0;
  if (left == right) return true;
  // The parts that differ, each as its directory and the two spellings.
  struct Differing {
    std::string directory;
    std::string_view x;
    std::string_view y;
  };
  std::vector<Differing> differing;
  std::string_view l(left);
  std::string_view r(right);
  std::string foldedX;
  std::string foldedY;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < l.size() && j < r.size()) {
    std::size_t endLeft = std::min(l.find(pathSeparator, i), l.size());
    std::size_t endRight = std::min(r.find(pathSeparator, j), r.size());
    std::string_view x = l.substr(i, endLeft - i);
    std::string_view y = r.substr(j, endRight - j);
    if (x != y) {
      foldInto(x, &foldedX);
      foldInto(y, &foldedY);
      if (!mayBeOneFolded(foldedX, foldedY)) return false;
      differing.push_back({i > 1 ? left.substr(0, i - 1) : "/", x, y});
    }
    i = endLeft + 1;
    j = endRight + 1;
  }
  if (i < l.size() || j < r.size()) return false;
  // On a file system that folds names, where one spelling leads to an entry
  // the other does too.
  for (const std::string* name : {&left, &right}) {
    FileStatus status;
    if (statEntryInto(name->c_str(), &status)) continue;
    if (meansNothingThere(errno)) return false;
    *unknown = errno;
  }
  for (const Differing& part : differing) {
    bool both = false;
    if (int failure = listsBoth(part.directory, part.x, part.y, &both); failure != 0) {
      *unknown = failure;
    } else if (both) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The search

// A name searched for: its directory, its last part, and that folded.
struct Probe {
  int directory;
  std::string_view last;
  std::string folded;
  ShortForm form;
  bool isShort;
};

// Adds to *found the names of the group that may be the probe's name by
// their last parts, and that `wanted` takes.
void gatherInGroup(const Group& group, const Probe& probe, SpellingWanted wanted,
                   std::vector<int>* found) {
  auto addChain = [&](int index) {
    for (; index >= 0; index = keptNames[static_cast<std::size_t>(index)].earlier) {
      const KeptName& name = keptNames[static_cast<std::size_t>(index)];
      bool sameSpelling = name.directory == probe.directory && name.last() == probe.last;
      if (wanted(name.record, sameSpelling)) found->push_back(index);
    }
  };
  auto same = group.latest.find(probe.folded);
  if (same != group.latest.end()) addChain(same->second);
  ShortForm form;
  for (const auto* last : group.shortLasts) {
    if (last->first != probe.folded && isShortForm(last->first, &form) &&
        mayBeShortNameOf(form, probe.folded)) {
      addChain(last->second);
    }
  }
  if (!probe.isShort) return;
  for (const auto& [last, index] : group.latest) {
    if (last != probe.folded && mayBeShortNameOf(probe.form, last)) addChain(index);
  }
}

// Adds to *found the names kept on the device that may be the probe's name
// by their directories' and last parts, and that `wanted` takes: those of
// the probe's group, and those of groups whose directories may be its own
// where one has a part in the form of a short name.
void gather(const Device& device, const Probe& probe, SpellingWanted wanted,
            std::vector<int>* found) {
  const Directory& directory = directories[static_cast<std::size_t>(probe.directory)];
  auto own = device.groups.find(directory.folded);
  const TextMap<Group>::value_type* ownGroup = own != device.groups.end() ? &*own : nullptr;
  if (ownGroup != nullptr) gatherInGroup(own->second, probe, wanted, found);
  auto gatherIfOne = [&](const TextMap<Group>::value_type& group) {
    if (&group != ownGroup && partsMayBeOne(directory.folded, group.first)) {
      gatherInGroup(group.second, probe, wanted, found);
    }
  };
  if (directory.hasShortPart) {
    for (const auto& group : device.groups) gatherIfOne(group);
  } else {
    for (const auto* group : device.shortGroups) gatherIfOne(*group);
  }
}

}  // namespace

String foldedName(String name) {
  std::string folded;
  foldInto(name, &folded);
  return copyBytes(folded.data(), static_cast<int>(folded.size()));
}

bool mayBeOneName(String a, String b) {
  std::string foldedA;
  std::string foldedB;
  foldInto(a, &foldedA);
  foldInto(b, &foldedB);
  return mayBeOneFolded(foldedA, foldedB);
}

void keepSpelling(String path, std::uint64_t device, WrittenId record) {
  std::string_view spelled(path);
  std::size_t lastAt = 0;
  std::string_view directoryName = directoryOf(spelled, &lastAt);
  if (!deviceMayNotTell(device, directoryName)) return;
  int directory = directoryAt(directoryName);
  if (directory < 0) return;
  const Directory& resolved = directories[static_cast<std::size_t>(directory)];
  Device& kept = devices[device];
  auto [group, newGroup] = kept.groups.try_emplace(resolved.folded);
  if (newGroup && resolved.hasShortPart) kept.shortGroups.push_back(&*group);
  std::string folded;
  foldInto(spelled.substr(lastAt), &folded);
  auto [latest, newLast] = group->second.latest.try_emplace(std::move(folded), -1);
  ShortForm form;
  if (newLast && isShortForm(latest->first, &form)) group->second.shortLasts.push_back(&*latest);
  keptNames.push_back({std::string(spelled), lastAt, directory, record, latest->second});
  latest->second = static_cast<int>(keptNames.size()) - 1;
}

bool findSpelling(String path, std::uint64_t device, SpellingWanted wanted, SpellingFound* found) {
  auto kept = devices.find(device);
  if (kept == devices.end()) return false;
  std::string_view spelled(path);
  std::size_t lastAt = 0;
  Probe probe;
  probe.directory = directoryAt(directoryOf(spelled, &lastAt));
  if (probe.directory < 0) return false;
  probe.last = spelled.substr(lastAt);
  foldInto(probe.last, &probe.folded);
  probe.isShort = isShortForm(probe.folded, &probe.form);
  std::vector<int> candidates;
  gather(kept->second, probe, wanted, &candidates);
  if (candidates.empty()) return false;
  // The latest first: the names of several groups or parts come in no order.
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::string name = fullName(probe.directory, probe.last);
  for (int index : candidates) {
    const KeptName& candidate = keptNames[static_cast<std::size_t>(index)];
    int unknown = 0;
    if (!mayBeOneEntry(name, fullName(candidate.directory, candidate.last()), &unknown)) continue;
    found->record = candidate.record;
    found->spelled =
        copyBytes(candidate.spelled.data(), static_cast<int>(candidate.spelled.size()));
    found->unknown = unknown;
    return true;
  }
  return false;
}

}  // namespace quirma::base
