// Valid Java at every level: the files of tests/parser/corpus/ parse without
// a message, and together they make every production of the level's grammar
// at least once.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parse_support.h"

namespace quirma::parser::test {
namespace {

// Collects the paths of the entries of the directory whose names end in ".java" and have at least
// one character before it, sorted by full path. A directory that cannot be opened gives an empty
// list, which the own-folder assertion below then reports.
std::vector<std::string> javaFiles(const std::string& directory) {
  std::vector<std::string> files;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // The length check skips "." and "..", and also a bare ".java". It keeps compare from being
    // given a start position past the end of a shorter name.
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".java") != 0) continue;
    std::string path = directory;
    path.push_back('/');
    path.append(name);
    files.push_back(path);
  }
  closedir(dir);
  // readdir returns entries in no fixed order, so sorting keeps the parse order and the failure
  // messages the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads the whole file unchanged in binary mode. A file that cannot be opened inserts nothing, so
// it comes back as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CorpusLevel {
  int level;
  const char* own;  // the folder of the level's own files, beside common/
};

TEST(Corpus, EveryProductionOfEveryLevel) {
  const CorpusLevel levels[] = {{2, "default"}, {1, "noenum"}, {0, "noassert"}};
  for (const CorpusLevel& c : levels) {
    const LevelTables* tables = levelTables(c.level);
    ASSERT_NE(tables, nullptr);
    // Each level parses the shared common files followed by its own folder's files.
    std::vector<std::string> files = javaFiles(QUIRMA_PARSER_CORPUS_DIR "/common");
    std::string ownFolder = QUIRMA_PARSER_CORPUS_DIR "/";
    ownFolder.append(c.own);
    std::vector<std::string> own = javaFiles(ownFolder);
    ASSERT_FALSE(own.empty()) << c.own;
    files.insert(files.end(), own.begin(), own.end());

    // The vector holds one counter per production number. It is handed to the parser only for the
    // parses below, then detached so later parses do not write into it after it is destroyed.
    std::vector<int> counts(static_cast<std::size_t>(tables->productionCount), 0);
    setReductionCounter(counts.data());
    for (const std::string& file : files) {
      std::string text = readFile(file);
      ParseResult r = parseText(text, c.level);
      EXPECT_EQ(r.messages, "") << "level " << c.level << ": " << file;
      EXPECT_FALSE(r.syntaxError) << file;
    }
    setReductionCounter(nullptr);

    std::string missing;
    // Production 0 is never required. Any other production with a zero count goes into the
    // message, for example " 17 203".
    for (int p = 1; p < tables->productionCount; ++p) {
      if (counts[static_cast<std::size_t>(p)] != 0) continue;
      missing.push_back(' ');
      missing.append(std::to_string(p));
    }
    EXPECT_EQ(missing, "") << "level " << c.level << ": productions never made";
  }
}

}  // namespace
}  // namespace quirma::parser::test
