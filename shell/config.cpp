#include "shell/shell.h"

#include <cerrno>
#include <vector>

namespace quirma::shell {

namespace {

using base::concatStrings;

StringList searchList = nullptr;
bool searchPathInitialised = false;

// The configuration files being read, outermost first, by file identity.
std::vector<base::FileStatus> configFilesOpen;

// Opens a file of lines; a directory counts as a file that cannot be opened.
// -1 when it cannot be opened, with errno telling why.
int openLineFile(String path) {
  int descriptor = base::openDescriptorForReading(path);
  if (descriptor < 0) return -1;
  if (base::isDirectoryStat(base::statOpenDescriptor(descriptor))) {
    base::closeDescriptor(descriptor);
    errno = EISDIR;
    return -1;
  }
  return descriptor;
}

// "<what> file '<path>': <reason>; aborted." as a notice, and the run ends.
[[noreturn]] void endRunOnLineFile(String what, String path, int failure) {
  String notice = concatStrings(concatStrings(concatStrings(what, " file '"), path), "': ");
  printNotice(concatStrings(concatStrings(notice, base::systemReason(failure)), "; aborted."));
  base::exitProgram(1);
}

int openLineFileOrEndRun(String path) {
  int descriptor = openLineFile(path);
  if (descriptor < 0) endRunOnLineFile("Failed to open", path, errno);
  return descriptor;
}

// A file of lines, read whole and closed. One that cannot be read to its end
// ends the run as one that cannot be opened does: none of its lines acts.
struct LineText {
  String bytes;
  int length;
};

LineText readLineFileOrEndRun(String path, int descriptor) {
  LineText text{nullptr, 0};
  text.bytes = base::readToEnd(descriptor, &text.length);
  int failure = errno;
  base::closeDescriptor(descriptor);
  if (text.bytes != nullptr) return text;
  endRunOnLineFile("Failed to read", path, failure);
}

void handleLines(LineText text, LineHandler handler) {
  int offset = 0;
  while (offset < text.length) {
    handler(base::trimBlanks(base::nextLine(text.bytes, text.length, &offset)));
  }
}

bool isBeingRead(const base::FileStatus& identity) {
  for (const base::FileStatus& open : configFilesOpen) {
    if (base::sameIdentity(base::identityOf(open), base::identityOf(identity))) return true;
  }
  return false;
}

// The directory part of the program's name as invoked, '/' included.
String programDirectory() {
  String program = base::programArgument(0);
  if (program == nullptr) return "";
  int last = base::findCharBackward(program, base::pathSeparator, 0, base::stringLength(program) - 1);
  return base::substring(program, 0, last);
}

String asDirectoryPrefix(String entry) {
  int n = base::stringLength(entry);
  bool needsSeparator = n > 0 && entry[n - 1] != base::pathSeparator;
  return needsSeparator ? concatStrings(entry, "/") : entry;
}

}  // namespace

void initSearchPath() {
  if (searchPathInitialised) return;
  searchPathInitialised = true;
  searchList = nullptr;
}

void buildSearchPath() {
  StringList entries = base::splitString(base::getEnvironment("PATH"), base::pathListSeparator);
  StringList prefixes = base::cons<String>(programDirectory(), nullptr);
  for (StringList p = entries; p != nullptr; p = p->tail) {
    prefixes = base::cons(asDirectoryPrefix(p->head), prefixes);
  }
  searchList = base::reverseList(prefixes);
}

StringList configSearchList() { return searchList; }

bool canOpenForReading(String path) {
  int descriptor = openLineFile(path);
  if (descriptor < 0) return false;
  base::closeDescriptor(descriptor);
  return true;
}

String findOnSearchPath(String name) {
  // A name with a directory in it is read as given, as a shell runs a command
  // named so: the project's ./x.cfg is never exchanged for the program's own.
  if (base::charInString(base::pathSeparator, name)) return name;
  for (StringList p = searchList; p != nullptr; p = p->tail) {
    String candidate = concatStrings(p->head, name);
    if (canOpenForReading(candidate)) return candidate;
  }
  return name;
}

void readLineFile(String path, LineHandler handler) {
  int descriptor = openLineFileOrEndRun(path);
  handleLines(readLineFileOrEndRun(path, descriptor), handler);
}

void readConfigFile(String path) {
  int descriptor = openLineFileOrEndRun(path);
  const base::FileStatus* status = base::statOpenDescriptor(descriptor);
  base::FileStatus identity = status != nullptr ? *status : base::FileStatus{};
  if (isBeingRead(identity)) {
    String text = concatStrings("Configuration file '", path);
    printNotice(concatStrings(text, "' names itself with -cfg; aborted."));
    base::exitProgram(1);
  }
  LineText text = readLineFileOrEndRun(path, descriptor);
  configFilesOpen.push_back(identity);
  handleLines(text, configLine);
  configFilesOpen.pop_back();
}

}  // namespace quirma::shell
