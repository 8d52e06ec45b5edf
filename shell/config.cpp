#include "shell/shell.h"

#include <vector>

namespace quirma::shell {

namespace {

using base::concatStrings;

StringList searchList = nullptr;
bool searchPathInitialised = false;

// The configuration files being read, outermost first, by file identity.
std::vector<base::FileStatus> configFilesOpen;

// Opens a file of lines; a directory counts as a file that cannot be opened.
FILE* openLineFile(String path) {
  FILE* file = base::openForReading(path);
  if (file == nullptr) return nullptr;
  if (base::isDirectoryStat(base::statOpenFile(file))) {
    base::closeFile(file);
    return nullptr;
  }
  return file;
}

FILE* openLineFileOrEndRun(String path) {
  FILE* file = openLineFile(path);
  if (file != nullptr) return file;
  printNotice(concatStrings(concatStrings("Failed to open file '", path), "'; aborted."));
  base::exitProgram(1);
}

void readLines(FILE* file, LineHandler handler) {
  while (!base::atEndOfFile(file)) handler(base::trimBlanks(base::readLine(file)));
}

bool isBeingRead(const base::FileStatus& identity) {
  for (const base::FileStatus& open : configFilesOpen) {
    if (base::sameFileStat(&open, &identity)) return true;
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
  FILE* file = openLineFile(path);
  if (file == nullptr) return false;
  base::closeFile(file);
  return true;
}

String findOnSearchPath(String name) {
  for (StringList p = searchList; p != nullptr; p = p->tail) {
    String candidate = concatStrings(p->head, name);
    if (canOpenForReading(candidate)) return candidate;
  }
  return name;
}

void readLineFile(String path, LineHandler handler) {
  FILE* file = openLineFileOrEndRun(path);
  readLines(file, handler);
  base::closeFile(file);
}

void readConfigFile(String path) {
  FILE* file = openLineFileOrEndRun(path);
  const base::FileStatus* status = base::statOpenFile(file);
  base::FileStatus identity = status != nullptr ? *status : base::FileStatus{};
  if (isBeingRead(identity)) {
    String text = concatStrings("Configuration file '", path);
    printNotice(concatStrings(text, "' names itself with -cfg; aborted."));
    base::exitProgram(1);
  }
  configFilesOpen.push_back(identity);
  readLines(file, configLine);
  configFilesOpen.pop_back();
  base::closeFile(file);
}

}  // namespace quirma::shell
