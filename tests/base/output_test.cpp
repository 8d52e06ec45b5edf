#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <set>
#include <string>

#include "base/base.h"
#include "tests/support/test_files.h"

namespace quirma::base {
namespace {

using quirma::testing::listTree;
using quirma::testing::readFile;
using quirma::testing::TempDir;
using quirma::testing::writeFile;

String text(const std::string& s) { return copyBytes(s.data(), static_cast<int>(s.size())); }

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initOutput();
    setOverwrite(false);
    setBackup(true);
    setOutputExtension("quirma");
    setOutputDirectory(nullptr);
  }
  void TearDown() override { endPassOver(read_); }

  // Reads the input, where there is one, and writes one output for it, as
  // the program does.
  void writeOutputFor(const std::string& input, const std::string& bytes) {
    readInput(input);
    writeOutputAsRead(input, bytes);
  }
  // Opens the input as the program does, after the pass over the one read
  // before ends, and reads it through; null where it cannot be opened.
  FileRead* readInput(const std::string& input) {
    endPassOver(read_);
    String name = text(input);
    completeReplacementsMeeting(name);
    String refusal = nullptr;
    read_ = openCollectedInput(name, &refusal);
    if (read_ == nullptr || startReading(read_) < 0) return read_;
    char buffer[4096];
    while (readFileRead(read_, buffer, sizeof buffer) > 0) {
    }
    stopReading(read_);
    return read_;
  }
  // Writes one output for the input as it was read last.
  void writeOutputAsRead(const std::string& input, const std::string& bytes) {
    openOutput(text(input), read_);
    writeOutputBytes(bytes.data(), static_cast<int>(bytes.size()));
    closeOutput();
  }

  TempDir tmp;
  FileRead* read_ = nullptr;  // the input's as it was read last
};

TEST_F(OutputTest, NextToTheInputUnderItsExtension) {
  writeFile(tmp / "A.java", "in");
  writeOutputFor(tmp / "A.java", std::string("out\0put", 7));
  EXPECT_EQ(readFile(tmp / "A.java.quirma"), std::string("out\0put", 7));
  setOutputExtension("bak");
  writeOutputFor(tmp / "A.java", "again");
  EXPECT_EQ(readFile(tmp / "A.java.bak"), "again");
  // No temporary file is left behind.
  EXPECT_EQ(listTree(tmp.path()), (std::set<std::string>{"A.java", "A.java.quirma", "A.java.bak"}));
}

// A second pass over an input keeps the backup that holds the original of
// the file read, where the pass over that file says so (`passOver`) and the
// answer is recorded on the file read: the new text of the first pass, read
// again by another spelling, keeps it; the same new text read as a file the
// run knows nothing of gets a backup anew.
TEST_F(OutputTest, OverwriteKeepsTheBackupOfTheFileReadWhereThePassSaysSoAndThePermissions) {
  writeFile(tmp / "A.java", "original");
  ::chmod((tmp / "A.java").c_str(), 0640);
  setOverwrite(true);
  recordOutputs();
  writeOutputFor(tmp / "A.java", "first");
  completeReplacements();
  String again = text(tmp.path() + "/./A.java");
  EntryName own;
  EntryName backup;
  ASSERT_EQ(entryNameOf(again, &own), 0);
  ASSERT_EQ(entryNameOf(text(tmp.path() + "/./A.java.quirma"), &backup), 0);
  FileRead* read = readInput(tmp.path() + "/./A.java");
  ASSERT_NE(read, nullptr);
  WrittenName written;
  ASSERT_TRUE(writtenAt(backup, &written));
  PassAnswer answer = passOver(read, text(tmp.path() + "/./A.java.quirma"), own, written);
  EXPECT_EQ(answer.pass, Pass::kKeepBackup);
  EXPECT_EQ(answer.standingBackup, written.record);
  read->standingBackup = answer.standingBackup;
  writeOutputAsRead(again, "second");
  completeReplacements();
  EXPECT_EQ(readFile(tmp / "A.java"), "second");
  EXPECT_EQ(readFile(tmp / "A.java.quirma"), "original");
  // No pass asked: the backup is made anew.
  writeOutputFor(tmp / "A.java", "third");
  completeReplacements();
  EXPECT_EQ(readFile(tmp / "A.java.quirma"), "second");
  struct stat st;
  ASSERT_EQ(::stat((tmp / "A.java").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(listTree(tmp.path()), (std::set<std::string>{"A.java", "A.java.quirma"}));
}

TEST_F(OutputTest, OverwriteWithoutBackupMakesNoOtherFile) {
  writeFile(tmp / "A.java", "original");
  setOverwrite(true);
  setBackup(false);
  writeOutputFor(tmp / "A.java", "new");
  completeReplacements();
  EXPECT_EQ(readFile(tmp / "A.java"), "new");
  EXPECT_EQ(listTree(tmp.path()), (std::set<std::string>{"A.java"}));
}

TEST_F(OutputTest, OutputDirectoryKeepsEveryOutputInside) {
  setOverwrite(true);  // the output directory wins
  setOutputDirectory(text(tmp / "out/"));
  EXPECT_EQ(std::string(outputPathFor("src/A.java")), tmp / "out/src/A.java");
  EXPECT_EQ(std::string(outputPathFor("../../x/B.java")), tmp / "out/x/B.java");
  EXPECT_EQ(std::string(outputPathFor("/etc/C.java")), tmp / "out/etc/C.java");
  writeOutputFor("src/deeper/D.java", "d");
  EXPECT_EQ(readFile(tmp / "out/src/deeper/D.java"), "d");
  EXPECT_EQ(listTree(tmp.path()),
            (std::set<std::string>{"out/", "out/src/", "out/x/", "out/etc/", "out/src/deeper/",
                                   "out/src/deeper/D.java"}));
}

// The directory of one output is made or found once and remembered; outputs
// that move to another directory, and back, still find theirs.
TEST_F(OutputTest, OutputsMovingBetweenDirectoriesFindEachOfThem) {
  setOutputDirectory(text(tmp / "out"));
  const char* inputs[] = {"a/A.java", "a/B.java", "b/C.java", "a/D.java", "a/x/E.java", "/F.java"};
  for (const char* input : inputs) writeOutputFor(input, input);
  for (const char* input : inputs) {
    EXPECT_EQ(readFile(tmp / ("out/" + std::string(input[0] == '/' ? input + 1 : input))), input);
  }
  // A new output directory is made afresh, though its inputs are the same.
  setOutputDirectory(text(tmp / "other"));
  writeOutputFor("a/A.java", "again");
  EXPECT_EQ(readFile(tmp / "other/a/A.java"), "again");
}

// A remembered directory that someone removes during the run is made again.
TEST_F(OutputTest, RemovedOutputDirectoryIsMadeAgain) {
  setOutputDirectory(text(tmp / "out"));
  writeOutputFor("a/A.java", "first");
  std::remove((tmp / "out/a/A.java").c_str());
  ASSERT_EQ(::rmdir((tmp / "out/a").c_str()), 0);
  writeOutputFor("a/B.java", "second");
  EXPECT_EQ(readFile(tmp / "out/a/B.java"), "second");
}

TEST_F(OutputTest, UncreatableDirectoryEndsTheRun) {
  writeFile(tmp / "out", "a file, not a directory");
  setOutputDirectory(text(tmp / "out"));
  EXPECT_EXIT(outputPathFor("src/A.java"), ::testing::ExitedWithCode(1),
              "^Failed to create directory '" + tmp / "out" + "': file exists; aborted.\n$");
}

TEST_F(OutputTest, UnopenableOutputEndsTheRun) {
  std::string input = tmp / "missing-dir/A.java";
  EXPECT_EXIT(openOutput(text(input), nullptr), ::testing::ExitedWithCode(1),
              "^Failed to open file '" + input +
                  ".quirma' for output: no such file or directory; aborted.\n$");
}

// One flush of a file system serves a group of new texts only where it
// reports the failures of the files it flushes and flushes them itself.
TEST(Flushes, OnceAGroupOnlyOnALocalDiskFileSystemOfLinux58OrLater) {
  constexpr std::int64_t kExt4 = 0xEF53;
  constexpr std::int64_t kXfs = 0x58465342;
  constexpr std::int64_t kBtrfs = 0x9123683E;
  constexpr std::int64_t kF2fs = 0xF2F52010;
  constexpr std::int64_t kTmpfs = 0x01021994;
  constexpr std::int64_t kFuse = 0x65735546;
  constexpr std::int64_t kNfs = 0x6969;
  constexpr std::int64_t kCifs = 0xFF534D42;
  constexpr std::int64_t kOverlay = 0x794c7630;
  struct Case {
    const char* release;
    std::int64_t type;
    bool once;
  } cases[] = {
      {"5.8.0", kExt4, true},          {"6.18.44-fc-v1782", kXfs, true},
      {"10.0", kBtrfs, true},          {"5.10.0-28-amd64", kExt4, true},
      {"6.1.0", kF2fs, true},          {"6.1.0", kTmpfs, true},
      {"5.7.19", kF2fs, false},        {"5.4.0", kTmpfs, false},
      {"5.7.19", kExt4, false},        {"4.19.0-26-amd64", kXfs, false},
      {"", kExt4, false},              {"five", kExt4, false},
      {"6.1.0", kFuse, false},         {"6.1.0", kNfs, false},
      {"6.1.0", kCifs, false},         {"6.1.0", kOverlay, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flushesOncePerGroup(c.release, c.type), c.once) << c.release << " " << c.type;
  }
}

// Times count as whole seconds, so that a replacement compares the input's
// bytes, only where neither carries a part of a second: a tree unpacked by
// tar has modification times in whole seconds, but change times that the
// system set.
TEST(WholeSeconds, OnlyWhereNeitherTheModificationNorTheChangeTimeHasAPart) {
  struct Case {
    std::int64_t modifyNanoseconds;
    std::int64_t changeNanoseconds;
    bool whole;
  } cases[] = {
      {0, 0, true},
      {0, 500000000, false},
      {500000000, 0, false},
      {1, 999999999, false},
  };
  for (const Case& c : cases) {
    FileStatus status{};
    status.modifySeconds = 1700000000;
    status.changeSeconds = 1700000000;
    status.modifyNanoseconds = c.modifyNanoseconds;
    status.changeNanoseconds = c.changeNanoseconds;
    EXPECT_EQ(hasWholeSecondTimes(status), c.whole)
        << c.modifyNanoseconds << " " << c.changeNanoseconds;
  }
}

// New texts wait, under no name, to replace their inputs until the group is
// full (64 texts, or a quarter of the files the process may open) or the
// caller completes it.
TEST_F(OutputTest, ReplacementsWaitUntilTheGroupIsFullOrCompleted) {
  int directory = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  bool waits = flushesOncePerGroupOn(directory);
  ::close(directory);
  if (!waits) GTEST_SKIP() << "one flush does not serve a group on this file system";
  setOverwrite(true);
  setBackup(false);
  // The run's own texts are read again, as in the program.
  recordOutputs();
  const int full = std::max(1, std::min(64, openFilesLimit() / 8));
  std::set<std::string> inputs;
  for (int i = 0; i < full; ++i) {
    std::string name = "I" + std::to_string(i) + ".java";
    writeFile(tmp / name, "original");
    inputs.insert(name);
  }
  for (int i = 0; i + 1 < full; ++i) {
    writeOutputFor(tmp / ("I" + std::to_string(i) + ".java"), "new");
  }
  EXPECT_EQ(readFile(tmp / "I0.java"), "original");
  EXPECT_EQ(listTree(tmp.path()), inputs);
  // The last one fills the group.
  writeOutputFor(tmp / ("I" + std::to_string(full - 1) + ".java"), "new");
  for (const std::string& name : inputs) EXPECT_EQ(readFile(tmp / name), "new") << name;

  writeOutputFor(tmp / "I0.java", "newer");
  EXPECT_EQ(readFile(tmp / "I0.java"), "new");
  completeReplacements();
  EXPECT_EQ(readFile(tmp / "I0.java"), "newer");
  EXPECT_EQ(listTree(tmp.path()), inputs);
}

// Ended by a fatal condition, or by running out of memory, in the middle of
// a file: that file leaves no partial output, and the texts completed before
// replace their inputs all the same.
TEST_F(OutputTest, RunEndingInTheMiddleOfAFileLeavesNoPartialOutput) {
  setOverwrite(true);
  setBackup(false);
  std::string complete = tmp / "A.java";
  std::string partial = tmp / "B.java";
  for (bool outOfMemory : {false, true}) {
    writeFile(complete, "original");
    writeFile(partial, "original");
    auto dieWhileWriting = [&] {
      writeOutputFor(complete, "beautified");
      openOutput(text(partial), nullptr);
      writeOutputBytes("partial", 7);
      if (outOfMemory) exitOutOfMemory();
      writeStringToMessages("Internal error\n");
      exitProgram(1);
    };
    EXPECT_EXIT(dieWhileWriting(), ::testing::ExitedWithCode(1),
                outOfMemory ? "^Out of memory; aborted.\n$" : "Internal error");
    EXPECT_EQ(readFile(complete), "beautified");
    EXPECT_EQ(readFile(partial), "original");
    EXPECT_EQ(listTree(tmp.path()), (std::set<std::string>{"A.java", "B.java"}));
  }
}

// The refusals reported, as "<target>: <failure>" lines.
std::string refusals;
void noteRefusal(String target, int failure) {
  refusals += std::string(target) + ": " + std::to_string(failure) + "\n";
}

// An input that changed after it was opened for reading is left as it is.
TEST_F(OutputTest, AnInputChangedSinceItWasReadIsNotReplaced) {
  setOverwrite(true);
  setRefusedReplacementReport(noteRefusal);
  std::string input = tmp / "A.java";
  for (const std::string change : {"appended", "touched"}) {
    writeFile(input, "original");
    ASSERT_NE(readInput(input), nullptr);
    if (change == "appended") {
      writeFile(input, "original, and more");
    } else {
      ASSERT_EQ(::chmod(input.c_str(), 0600), 0);  // a new change time only
    }
    int refused = replacementsRefused();
    writeOutputAsRead(input, "beautified");
    refusals.clear();
    completeReplacements();
    EXPECT_EQ(refusals, input + ": 0\n");
    EXPECT_EQ(replacementsRefused(), refused + 1);
    EXPECT_EQ(readFile(input), change == "appended" ? "original, and more" : "original");
    EXPECT_EQ(listTree(tmp.path()), (std::set<std::string>{"A.java"}));
  }
  setRefusedReplacementReport(nullptr);
}

TEST_F(OutputTest, FailedWriteToStandardOutputEndsTheRun) {
  auto writeToFullDevice = [] {
    if (std::freopen("/dev/full", "wb", stdout) == nullptr) std::exit(3);
    setOutputToStdout();
    openOutput("A.java", nullptr);
    std::string big(1 << 16, 'x');
    writeOutputBytes(big.data(), static_cast<int>(big.size()));
    closeOutput();
    std::exit(0);
  };
  EXPECT_EXIT(writeToFullDevice(), ::testing::ExitedWithCode(1),
              "^Failed to write to standard output: no space left on device; aborted.\n$");
}

}  // namespace
}  // namespace quirma::base
