// A signal a user sends to end a run (Ctrl-C, kill, a closed terminal) at
// any step of writing or replacing: the run ends as a failure ends it, with
// every input's name holding a whole text and every hidden name it leaves
// said, then says it was interrupted and dies of that signal.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

const std::string kOriginal = "class A {}\n";
const std::string kNew = "[noenum]\n" + kOriginal;

class Interrupts : public ProgramTest {
 protected:
  // The copier with -quiet -noenum, with the settings of the failure library;
  // `whenStopped` as the runner takes it.
  Result run(const std::vector<std::string>& args, std::vector<std::string> settings,
             std::function<void()> whenStopped = {}) const {
    std::vector<std::string> all{"-quiet", "-noenum"};
    all.insert(all.end(), args.begin(), args.end());
    settings.push_back("QUIRMACFG=" + dir / "ruz.cfg");
    Invocation c = call(QUIRMA_TESTFRONT, all);
    c.whenStopped = std::move(whenStopped);
    return runProgram(withFailures(c, settings));
  }
};

std::string interruptedLine(int signal) {
  return std::string("Interrupted by SIG") + ::sigabbrev_np(signal) + "; aborted.";
}

// The program's hidden names in `directory`.
std::set<std::string> hiddenNamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const std::string& name : listTree(directory)) {
    if (name.rfind(".quirma-", 0) == 0) names.insert(name);
  }
  return names;
}

// How the new text or output is made and takes its name.
struct Way {
  const char* name;  // the test's
  std::vector<std::string> settings;
  std::vector<std::string> options;
  bool overwrite;  // else the output is written beside the input
};

const std::vector<std::string> kMovedAside{"QUIRMA_NO_EXCHANGE=1", "QUIRMA_BUSY=rename:1"};
const Way kWays[] = {
    {"Exchanged", {}, {}, true},
    {"ExchangedWithoutBackup", {}, {"-nobackup"}, true},
    {"MovedAside", kMovedAside, {}, true},
    {"MovedAsideWithoutBackup", kMovedAside, {"-nobackup"}, true},
    // No link takes the free name: a look and a rename do.
    {"MovedAsideWithoutLinks",
     {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_BUSY=rename:2", "QUIRMA_FAIL_LINK=1"},
     {},
     true},
    {"NamedAsWritten", {"QUIRMA_NO_TMPFILE=1"}, {}, true},
    {"OutputBesideNamedAsWritten", {"QUIRMA_NO_TMPFILE=1"}, {}, false},
};

// As the test's name shows it.
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// A test over each way a new text or output is made.
class WaySteps : public Interrupts, public ::testing::WithParamInterface<Way> {
 protected:
  // A run over `place`A.java, written afresh with the original, the way the
  // test's parameter makes it, with the further settings `extra`.
  Result runWay(const std::string& place, const std::vector<std::string>& extra) const {
    const Way& way = GetParam();
    write(place + "A.java", kOriginal);
    std::vector<std::string> args = way.options;
    if (way.overwrite) args.push_back("-overwrite");
    args.push_back(place + "A.java");
    std::vector<std::string> settings = way.settings;
    settings.insert(settings.end(), extra.begin(), extra.end());
    return run(args, settings);
  }
  // That run `r` died of `signal`, its last message saying so; the input's
  // name holds its old or its new text, and where the new one, its backup
  // the original; an output beside it is whole or not there.
  void expectEndedBy(int signal, const Result& r, const std::string& place) const {
    const Way& way = GetParam();
    bool backup =
        std::find(way.options.begin(), way.options.end(), "-nobackup") == way.options.end();
    EXPECT_EQ(r.signal, signal);
    std::vector<std::string> lines = linesOf(r.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), interruptedLine(signal));
    std::string input = read(place + "A.java");
    if (way.overwrite) {
      EXPECT_TRUE(exists(dir / place + "A.java"));
      EXPECT_TRUE(input == kOriginal || input == kNew) << input;
      if (input == kNew && backup) {
        EXPECT_EQ(read(place + "A.java.quirma"), kOriginal);
      }
    } else {
      EXPECT_EQ(input, kOriginal);
      if (exists(dir / place + "A.java.quirma")) {
        EXPECT_EQ(read(place + "A.java.quirma"), kNew);
      }
    }
  }
};

class SignalSteps : public WaySteps {};

// Each signal at each step, the Nth call of each kind for N = 1, 2, ...
// until the run no longer meets it and ends as it would without a signal:
// of a group's replacement where the file system exchanges two names, with
// a backup or without; where it cannot, so that the input is moved aside
// before the new text moves in (its move aside refused once as busy, and
// the free name taken by a link or by a look and a rename); while a new
// text or an output is written, under no name or a hidden one. The run
// dies of the signal, its last message says so, the input's name holds its
// old or its new text and where it holds the new one, its backup the
// original; an output is whole or not there; and a hidden name is left
// only where a message names it.
TEST_P(SignalSteps, LeaveEachNameWholeAndEndTheRunAsTheSignalWould) {
  const Way& way = GetParam();
  const char* const calls[] = {"open",   "write",  "fsync",     "syncfs",
                               "linkat", "rename", "renameat2", "remove"};
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  int n = 0;
  for (const char* call : calls) {
    for (int signal : signals) {
      for (int at = 1;; ++at) {
        std::string setting = std::string("QUIRMA_SIGNAL_AT=") + ::sigabbrev_np(signal) + ":" +
                              call + ":" + std::to_string(at);
        SCOPED_TRACE(setting);
        ASSERT_LT(at, 20) << "the signal still comes";
        std::string place = "r" + std::to_string(++n) + "/";
        Result r = runWay(place, {setting});
        std::string input = read(place + "A.java");
        if (r.signal == 0) {
          // Past the last such call: the run went to its end.
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.err, "");
          EXPECT_EQ(input, way.overwrite ? kNew : kOriginal);
          EXPECT_EQ(hiddenNamesIn(dir / place), std::set<std::string>{});
          break;
        }
        expectEndedBy(signal, r, place);
        for (const std::string& hidden : hiddenNamesIn(dir / place)) {
          EXPECT_NE(r.err.find(hidden), std::string::npos) << hidden << " left unsaid";
        }
      }
    }
  }
}

// A backup name on another file system (/dev/shm, by way of the extension)
// gets a copy of what came out of the input's name: a signal at any step of
// that copy, or of the replacement around it, leaves the input's name with
// its old or its new text, and where the new one, the backup the original;
// a hidden name left beside the input or the backup is said.
TEST_F(Interrupts, ASignalWhileABackupIsCopiedElsewhereLeavesEachNameWhole) {
  if (!shmIsAnotherFileSystem(dir.path())) GTEST_SKIP() << "no other file system at /dev/shm";
  std::string elsewhere = "/dev/shm" + dir.path().substr(dir.path().rfind('/'));
  int n = 0;
  for (const char* call : {"open", "write", "fsync", "linkat", "rename", "renameat2", "remove"}) {
    for (int signal : {SIGINT, SIGTERM}) {
      for (int at = 1;; ++at) {
        std::string setting = std::string("QUIRMA_SIGNAL_AT=") + ::sigabbrev_np(signal) + ":" +
                              call + ":" + std::to_string(at);
        SCOPED_TRACE(setting);
        ASSERT_LT(at, 20) << "the signal still comes";
        std::string place = "r" + std::to_string(++n);
        std::filesystem::create_directories(dir / place + "/A.java.q");
        std::filesystem::create_directories(elsewhere + "/" + place);
        write(place + "/A.java", kOriginal);
        // From r<n>/A.java.q up to the root, then to the backups' directory.
        std::string backup = elsewhere + "/" + place + "/b";
        std::string extension = "q/" + upToRoot(dir.path(), 2) + backup.substr(1);
        Result r = run({"-overwrite", "-outext=" + extension, place + "/A.java"},
                       {"QUIRMA_NO_EXCHANGE=1", setting});
        std::string input = read(place + "/A.java");
        std::set<std::string> hidden = hiddenNamesIn(dir / place);
        for (const std::string& name : hiddenNamesIn(elsewhere + "/" + place)) hidden.insert(name);
        for (const std::string& name : hidden) {
          EXPECT_NE(r.err.find(name), std::string::npos) << name << " left unsaid";
        }
        if (input == kNew) {
          std::ifstream copy(backup);
          std::string held((std::istreambuf_iterator<char>(copy)), {});
          EXPECT_EQ(held, kOriginal);
        } else {
          EXPECT_EQ(input, kOriginal);
        }
        if (r.signal == 0) {
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.err, "");
          EXPECT_EQ(input, kNew);
          break;
        }
        EXPECT_EQ(r.signal, signal);
        std::vector<std::string> lines = linesOf(r.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), interruptedLine(signal));
      }
    }
  }
  std::filesystem::remove_all(elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, SignalSteps, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

class InterruptedCalls : public WaySteps {};

// A FUSE or network server may answer a step that the signal interrupted
// as interrupted (EINTR), whether it made it (done) or not (1): at each
// rename, exchange, link or removal, the Nth call of each for N = 1, 2,
// ... The step is looked at and taken as made, or made again, so that the
// run ends as it would for the signal alone: each name whole, nothing left,
// and the interruption said as no failure of a file.
TEST_P(InterruptedCalls, AreMadeOrTriedAgainAndNeverSaidAsAFailure) {
  const Way& way = GetParam();
  int n = 0;
  for (const char* made : {"1", "done"}) {
    for (const char* call : {"rename", "renameat2", "linkat", "remove"}) {
      for (int at = 1;; ++at) {
        std::string setting =
            std::string("QUIRMA_SIGNAL_AT=INT:") + call + ":" + std::to_string(at);
        SCOPED_TRACE(setting + " QUIRMA_EINTR_AT_SIGNAL=" + made);
        ASSERT_LT(at, 20) << "the signal still comes";
        std::string place = "r" + std::to_string(++n) + "/";
        Result r = runWay(place, {setting, std::string("QUIRMA_EINTR_AT_SIGNAL=") + made});
        std::string input = read(place + "A.java");
        EXPECT_EQ(hiddenNamesIn(dir / place), std::set<std::string>{});
        if (r.signal == 0) {
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.err, "");
          EXPECT_EQ(input, way.overwrite ? kNew : kOriginal);
          break;
        }
        EXPECT_EQ(r.err.find("interrupted system call"), std::string::npos) << r.err;
        expectEndedBy(SIGINT, r, place);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Interrupts, InterruptedCalls, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

// Once a signal came, a share that refuses each step as busy keeps the run
// no longer: over a group of inputs, each move aside refused is not tried
// again, and its input keeps its text, its new text goes and the refusal
// is said, so that the run ends at once. Only the new text's move into a
// name emptied by the move aside still waits to be tried again, so that
// the name is not left empty, and a hidden name's removal, for a while.
TEST_F(Interrupts, OnceASignalCameAStepRefusedAsBusyGivesItsInputUpAtOnce) {
  const std::vector<std::string> names{"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
  struct Row {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> settings;
    bool replaced;  // every input replaced, else every one given up
  } rows[] = {
      // The first renameat2 is the exchange the device refuses, the second
      // the first move aside.
      {"each move aside refused",
       {},
       {"QUIRMA_SIGNAL_AT=INT:renameat2:1", "QUIRMA_BUSY=renameat2:1-100000"},
       false},
      {"each move aside refused, -nobackup",
       {"-nobackup"},
       {"QUIRMA_SIGNAL_AT=INT:renameat2:1", "QUIRMA_BUSY=renameat2:1-100000"},
       false},
      {"and the first removal of a new text",
       {},
       {"QUIRMA_SIGNAL_AT=INT:renameat2:1", "QUIRMA_BUSY=renameat2:1-100000,remove:1"},
       false},
      // The third renameat2 is the first new text's move in, refused thrice.
      {"the move into the emptied name",
       {},
       {"QUIRMA_SIGNAL_AT=INT:renameat2:3", "QUIRMA_BUSY=renameat2:2-4"},
       true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n);
    for (const std::string& name : names) write(place + "/" + name + ".java", kOriginal);
    std::string log = dir / place + ".log";
    std::vector<std::string> args = row.options;
    args.push_back("-overwrite");
    args.push_back(place);
    std::vector<std::string> settings = row.settings;
    settings.push_back("QUIRMA_NO_EXCHANGE=1");
    settings.push_back("QUIRMA_CALL_LOG=" + log);
    Result r = run(args, settings);
    EXPECT_EQ(r.signal, SIGINT);
    std::string said;
    std::set<std::string> tree;
    bool backup = row.options.empty();
    for (const std::string& name : names) {
      std::string input = place + "/" + name + ".java";
      EXPECT_EQ(read(input), row.replaced ? kNew : kOriginal) << input;
      tree.insert(name + ".java");
      if (row.replaced && backup) {
        EXPECT_EQ(read(input + ".quirma"), kOriginal);
        tree.insert(name + ".java.quirma");
      }
      // The walk meets the names in descending order.
      if (!row.replaced) {
        said = "Failed to move '" + input + "' aside: device or resource busy; aborted.\n" + said;
      }
    }
    EXPECT_EQ(r.err, said + interruptedLine(SIGINT) + "\n");
    EXPECT_EQ(listTree(dir / place), tree);
    int busy = 0;
    for (const std::string& line : linesOf(readFile(log))) {
      if (line.size() > 6 && line.compare(line.size() - 6, 6, " EBUSY") == 0) ++busy;
    }
    // One refusal for each input given up (and the removal refused once),
    // or the three the move in met.
    EXPECT_EQ(busy, row.replaced ? 3
                                 : static_cast<int>(names.size()) +
                                       (row.settings.back().find("remove") != std::string::npos));
  }
}

class StopSteps : public Interrupts, public ::testing::WithParamInterface<Way> {};

// Ctrl-Z (SIGTSTP) at each rename, exchange or link of a replacement, the
// Nth call of each for N = 1, 2, ... until the run no longer stops: where
// the input is moved aside, with a backup or without, and where two names
// are exchanged. Wherever the run is seen stopped, the input's name holds
// its old or its new text, and where the new one, its backup the original;
// continued, the run goes to its end as it would without the stop.
TEST_P(StopSteps, WaitWhileANameIsEmptyAndGoOnWhenContinued) {
  const Way& way = GetParam();
  bool backup = std::find(way.options.begin(), way.options.end(), "-nobackup") == way.options.end();
  int n = 0;
  int stops = 0;
  for (const char* call : {"rename", "renameat2", "linkat"}) {
    for (int at = 1;; ++at) {
      std::string setting = std::string("QUIRMA_SIGNAL_AT=TSTP:") + call + ":" + std::to_string(at);
      SCOPED_TRACE(setting);
      ASSERT_LT(at, 20) << "the signal still comes";
      std::string place = "r" + std::to_string(++n) + "/";
      write(place + "A.java", kOriginal);
      std::vector<std::string> args = way.options;
      args.push_back("-overwrite");
      args.push_back(place + "A.java");
      std::vector<std::string> settings = way.settings;
      settings.push_back(setting);
      int stopsHere = 0;
      auto atTheStop = [&] {
        ++stopsHere;
        ASSERT_TRUE(exists(dir / place + "A.java")) << "the input's name is empty";
        std::string input = read(place + "A.java");
        EXPECT_TRUE(input == kOriginal || input == kNew) << input;
        if (input == kNew && backup) {
          EXPECT_EQ(read(place + "A.java.quirma"), kOriginal);
        }
      };
      Result r = run(args, settings, atTheStop);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(read(place + "A.java"), kNew);
      EXPECT_EQ(hiddenNamesIn(dir / place), std::set<std::string>{});
      // Past the last such call: nothing stopped the run.
      if (stopsHere == 0) break;
      EXPECT_EQ(stopsHere, 1);
      stops += stopsHere;
    }
  }
  EXPECT_GT(stops, 0) << "the run was never seen stopped";
}

INSTANTIATE_TEST_SUITE_P(Interrupts, StopSteps,
                         ::testing::Values(kWays[0], kWays[2], kWays[3]),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

// A signal that comes while a failure ends the run waits for the ending's
// cleanup: the text complete before the failure still replaces its input,
// the output being written goes, and the run then dies of the signal.
TEST_F(Interrupts, ASignalWhileAFailureEndsTheRunEndsItOnceTheCleanupIsDone) {
  write("A.java", kOriginal);
  write("B.java", kOriginal + std::string(4096, ' ') + "\n");
  Invocation c = call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "A.java", "B.java"});
  c.fileSizeLimit = 2048;
  Result r = runProgram(withFailures(c, {"QUIRMA_SIGNAL_AT=TERM:renameat2:1"}));
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.err,
            "Failed to write file 'B.java': file too large; aborted.\n" +
                interruptedLine(SIGTERM) + "\n");
  EXPECT_EQ(read("A.java"), kNew);
  EXPECT_EQ(read("A.java.quirma"), kOriginal);
  EXPECT_EQ(read("B.java"), kOriginal + std::string(4096, ' ') + "\n");
  EXPECT_EQ(hiddenNamesIn(dir.path()), std::set<std::string>{});
}

// A signal that comes while the inputs are collected ends the run at the
// walk's next entry: nothing further is looked at (a link ending in .java
// that leads nowhere, later in the walk, would be said), and no input is
// touched.
TEST_F(Interrupts, ASignalWhileADirectoryIsWalkedEndsTheRunAtTheNextEntry) {
  write("src/a/A.java", kOriginal);
  write("src/b/B.java", kOriginal);
  std::filesystem::create_symlink("nowhere", dir / "src/b/Z.java");
  const std::set<std::string> tree = listTree(dir / "src");
  // The first read of a directory's entries is of src itself.
  Result r = run({"-overwrite", "src"}, {"QUIRMA_SIGNAL_AT=INT:readdir:1"});
  EXPECT_EQ(r.signal, SIGINT);
  EXPECT_EQ(r.err, interruptedLine(SIGINT) + "\n");
  EXPECT_EQ(listTree(dir / "src"), tree);
  EXPECT_EQ(read("src/a/A.java"), kOriginal);
  EXPECT_EQ(read("src/b/B.java"), kOriginal);
}

// A run that waits for standard input from a pipe that stays open ends at
// once when signalled, and says so.
TEST_F(Interrupts, ARunWaitingForStandardInputEndsAtASignal) {
  Invocation c = call(QUIRMA_PROGRAM, {"-quiet", "-"});
  c.inputPieces = {"class A {\n"};
  c.signalWhileWaiting = SIGINT;
  Result r = runProgram(c);
  EXPECT_EQ(r.signal, SIGINT);
  EXPECT_EQ(r.err, interruptedLine(SIGINT) + "\n");
}

// Ctrl-Z while a run waits for standard input stops it there; continued, it
// waits on, and beautifies the text once the input ends.
TEST_F(Interrupts, ARunWaitingForStandardInputStopsAndWaitsOnWhenContinued) {
  Invocation c = call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-"});
  c.inputPieces = {kOriginal};
  c.signalWhileWaiting = SIGTSTP;
  int stops = 0;
  c.whenStopped = [&] { ++stops; };
  Result r = runProgram(c);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kNew);
  EXPECT_EQ(r.err, "");
}

// A signal ignored as the run starts (nohup ignores SIGHUP) stays ignored.
TEST_F(Interrupts, ASignalIgnoredAtTheStartStaysIgnored) {
  write("A.java", kOriginal);
  Invocation c = call(QUIRMA_TESTFRONT, {"-quiet", "-noenum", "-overwrite", "A.java"});
  c.ignoredSignals = {SIGHUP};
  Result r = runProgram(withFailures(c, {"QUIRMA_SIGNAL_AT=HUP:renameat2:1"}));
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("A.java"), kNew);
}

}  // namespace
}  // namespace quirma::testing
