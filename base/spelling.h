// Private to base: names kept by their spelling (spelling.cpp) for the
// records of what the run wrote and reads (identity.cpp), on devices whose
// numbers may not tell one file from another.
#pragma once

#include "base/base.h"

namespace quirma::base {

// Keeps the name `path`, whose directory is on `device`, by its spelling, as
// the record's name (kNoRecord: an input's), where the device may not tell
// files by their numbers (`numbersMayNotTell`, asked once per device).
void keepSpelling(String path, std::uint64_t device, WrittenId record);

// Which kept names a search takes: asked with a kept name's record and
// whether it is spelled as the name searched for, both directories resolved.
using SpellingWanted = bool (*)(WrittenId record, bool sameSpelling);

// A kept name that a search met: its record, its spelling as the run was
// given it (a new text), and where a look or listing that would tell the two
// apart failed, its errno value (0: they are one).
struct SpellingFound {
  WrittenId record = kNoRecord;
  String spelled = nullptr;
  int unknown = 0;
};

// The latest name kept on `device` that `wanted` takes and that may be one
// entry with `path` (`mayBeOneName` part by part, then a look), into *found;
// false where there is none, or nothing is kept on that device.
bool findSpelling(String path, std::uint64_t device, SpellingWanted wanted, SpellingFound* found);

}  // namespace quirma::base
