#include "base/base.h"

#include <cerrno>
#include <string>
#include <unordered_map>
#include <vector>

namespace quirma::base {

namespace {

bool fileInitialised = false;
int namesNotProcessedCount = 0;
std::uint64_t collectedSizeLimit = UINT64_MAX;
std::unordered_map<std::string, CollectedFile> collectedFiles;
// Names the filter takes that could not be looked at or are no regular
// file, in reverse order of the walk.
StringList namesNotCollected = nullptr;
// Whether any file was collected over the limit (none, as a rule): until one
// is, the per-file loop looks nothing up.
bool someOversized = false;

const RunStateForgetter forgetting{[] {
  namesNotProcessedCount = 0;
  collectedSizeLimit = UINT64_MAX;
  collectedFiles.clear();
  namesNotCollected = nullptr;
  someOversized = false;
}};

bool isPiece(String piece, String text) { return compareStrings(piece, text) == 0; }

// The pieces of a canonical form, kept or pending "..", walking from the last
// piece to the first.
StringList resolvePieces(StringList reversedPieces, bool absolute, int* pendingUp) {
  StringList kept = nullptr;
  for (StringList p = reversedPieces; p != nullptr; p = p->tail) {
    bool isRoot = absolute && p->tail == nullptr;
    if (isPiece(p->head, "..")) {
      ++*pendingUp;
    } else if (isRoot) {
      kept = cons(p->head, kept);
      *pendingUp = 0;  // nothing lies above the root
    } else if (isPiece(p->head, ".") || p->head[0] == '\0') {
      continue;
    } else if (*pendingUp > 0) {
      --*pendingUp;
    } else {
      kept = cons(p->head, kept);
    }
  }
  return kept;
}

}  // namespace

void initFile() {
  if (fileInitialised) return;
  fileInitialised = true;
}

String canonicalPath(String name) {
  int n = stringLength(name);
  if (n > 1 && name[n - 1] == pathSeparator) name = substring(name, 0, n - 2);
  int pendingUp = 0;
  bool absolute = name[0] == pathSeparator;
  StringList pieces = reverseList(splitString(name, pathSeparator));
  StringList kept = resolvePieces(pieces, absolute, &pendingUp);
  for (; pendingUp > 0; --pendingUp) kept = cons<String>("..", kept);
  // A lone root piece joins to the empty text; the root itself is "/".
  if (kept != nullptr && kept->tail == nullptr && kept->head[0] == '\0') return "/";
  return joinStrings(kept, "/");
}

String directoryPart(String path) {
  int last = findCharBackward(path, pathSeparator, 0, stringLength(path) - 1);
  bool isRoot = path[0] == pathSeparator && path[1] == '\0';
  if (last < 0 || isRoot) return nullptr;
  return last == 0 ? "/" : substring(path, 0, last - 1);
}

void splitPath(PathInfo* path) {
  String c = path->canonical;
  int last = findCharBackward(c, pathSeparator, 0, stringLength(c) - 1);
  path->baseName = substring(c, last + 1, stringLength(c) - 1);
  path->absolute = c[0] == pathSeparator;
  String parent = directoryPart(c);
  path->parent = parent != nullptr ? makePath(parent) : nullptr;
}

PathInfo* makePath(String name) {
  auto* path = make<PathInfo>();
  path->name = name;
  path->canonical = canonicalPath(name);
  path->status = statPath(name);
  splitPath(path);
  return path;
}

String joinPath(String directory, String name) {
  int n = stringLength(directory);
  if (n > 0 && directory[n - 1] == pathSeparator) directory = substring(directory, 0, n - 2);
  return concatStrings(concatStrings(directory, "/"), name);
}

String pathInside(String name) {
  String c = canonicalPath(name);
  if (c[0] == pathSeparator) c = c + 1;
  while (startsWith(c, "../")) c += 3;
  if (isPiece(c, "..")) return "";
  return c;
}

bool isRegularFile(const PathInfo* path) { return isRegularFileStat(path->status); }

bool isDirectory(const PathInfo* path) { return isDirectoryStat(path->status); }

bool ensureDirectoryNamed(String canonical, String* notMade) {
  if (canonical == nullptr || canonical[0] == '\0' || isDirectoryStat(statPath(canonical)))
    return true;
  if (!ensureDirectoryNamed(directoryPart(canonical), notMade)) return false;
  if (makeDirectory(canonical)) return true;
  if (notMade != nullptr) *notMade = canonical;
  return false;
}

namespace {

// The directories being walked, outermost first, to recognise a symbolic
// link that leads back into one of them, each known by the identity the run
// knows it by (`knownDirectoryIdentity`: a device that may show a directory
// under a new number shows the way back under another). The statuses are
// copied: the vector lives outside the collector.
using WalkTrail = std::vector<FileStatus>;

// The status of the directory `name` with the identity the run knows it by.
FileStatus asKnown(String name, const FileStatus& status) {
  FileStatus known = status;
  FileIdentity identity = knownDirectoryIdentity(name, identityOf(status));
  known.device = identity.device;
  known.inode = identity.inode;
  return known;
}

bool isOnTrail(const WalkTrail& trail, String name, const FileStatus* status) {
  FileIdentity known = identityOf(asKnown(name, *status));
  for (const FileStatus& s : trail) {
    if (sameIdentity(identityOf(s), known)) return true;
  }
  return false;
}

constexpr char kNeitherFileNorDirectory[] = "not a regular file or directory";

// A name the filter takes is an input of the run, whether or not it could be
// collected.
void keepNotCollected(String name, NameFilter filter) {
  if (filter(name)) namesNotCollected = cons(name, namesNotCollected);
}

// A symbolic link whose target does not resolve (missing, or a loop of
// links) can never be a file to take or a directory to enter.
bool leadsNowhere(bool isLink, int error) {
  return isLink && (error == ENOENT || error == ENOTDIR || error == ELOOP);
}

// An entry of the listing that is gone when it is looked at, and was never
// to be taken: a name the filter does not take (a temporary name of another
// run, say, which has renamed it since).
bool isGoneAndNoInput(String entryNameText, bool isLink, int error, NameFilter filter) {
  return !isLink && error == ENOENT && !filter(entryNameText);
}

void walk(String name, const FileStatus* status, bool isLink, NameFilter filter, StringList* list,
          WalkTrail& trail);

// Each entry is looked at once: its status decides whether it is a file to
// take or a directory to enter, and goes with it into the walk. An entry that
// could be either but cannot be looked at is reported, and so is a special
// file that the filter takes; the others the filter does not take are
// skipped without a word.
void walkDirectory(String name, DirectoryListing* listing, NameFilter filter, StringList* list,
                   WalkTrail& trail) {
  while (const DirectoryEntry* entry = readDirectory(listing)) {
    endRunIfInterrupted();
    String entryNameText = entryName(entry);
    if (isPiece(entryNameText, ".") || isPiece(entryNameText, "..")) continue;
    // The entry's name is the last piece of the joined path as it stands.
    String entryPath = joinPath(name, entryNameText);
    bool isLink = false;
    const FileStatus* status = statPathNoticingLink(entryPath, &isLink);
    if (status == nullptr) {
      int error = errno;
      if (isGoneAndNoInput(entryNameText, isLink, error, filter)) continue;
      if (!leadsNowhere(isLink, error) || filter(entryNameText)) {
        reportCannotProcess(entryPath, systemReason(error));
        keepNotCollected(entryPath, filter);
      }
      continue;
    }
    bool isDirectoryEntry = isDirectoryStat(status);
    bool leadsBack = isDirectoryEntry && isOnTrail(trail, entryPath, status);
    if ((isDirectoryEntry && !leadsBack) || (!isDirectoryEntry && filter(entryNameText))) {
      walk(entryPath, status, isLink, filter, list, trail);
    }
  }
}

// `status` is that of `name`, never null.
void walk(String name, const FileStatus* status, bool isLink, NameFilter filter, StringList* list,
          WalkTrail& trail) {
  if (isRegularFileStat(status)) {
    if (!filter(name)) return;
    *list = cons(name, *list);
    bool oversized = status->size > collectedSizeLimit;
    someOversized = someOversized || oversized;
    bool listed = !trail.empty();
    collectedFiles.emplace(name, CollectedFile{*status, listed ? trail.back() : FileStatus{},
                                               listed, isLink, oversized});
    return;
  }
  // A FIFO or device is never opened: opening one may wait for a writer.
  if (!isDirectoryStat(status)) {
    reportCannotProcess(name, kNeitherFileNorDirectory);
    keepNotCollected(name, filter);
    return;
  }
  DirectoryListing* listing = openDirectory(name);
  if (listing == nullptr) {
    reportCannotProcess(name, systemReason(errno));
    return;
  }
  trail.push_back(asKnown(name, *status));
  walkDirectory(name, listing, filter, list, trail);
  trail.pop_back();
  closeDirectory(listing);
}

}  // namespace

void reportCannotProcess(String name, String reason) {
  ++namesNotProcessedCount;
  writeStringToMessages("Cannot process '");
  writeStringToMessages(name);
  writeStringToMessages("': ");
  writeStringToMessages(reason);
  writeStringToMessages(".\n");
}

int namesNotProcessed() { return namesNotProcessedCount; }

StringList inputsNotCollected() { return namesNotCollected; }

bool collectedThroughLink(String name) {
  const CollectedFile* collected = collectedFile(name);
  return collected != nullptr && collected->throughLink;
}

const CollectedFile* collectedFile(String name) {
  auto found = collectedFiles.find(name);
  return found != collectedFiles.end() ? &found->second : nullptr;
}

void setCollectedSizeLimit(std::uint64_t bytes) { collectedSizeLimit = bytes; }

bool isCollectedOverSize(String name) {
  if (!someOversized) return false;
  const CollectedFile* collected = collectedFile(name);
  return collected != nullptr && collected->oversized;
}

void collectFiles(String name, NameFilter filter, StringList* list) {
  WalkTrail trail;
  bool isLink = false;
  const FileStatus* status = statPathNoticingLink(name, &isLink);
  if (status == nullptr) {
    reportCannotProcess(name, systemReason(errno));
    keepNotCollected(name, filter);
    return;
  }
  walk(name, status, isLink, filter, list, trail);
}

}  // namespace quirma::base
