// Whether what an input's name holds at its replacement is still the file
// read: saves that ordinary tools make, which keep the input's size and
// modification time to the nanosecond (tar -x, rsync -t, cp -p then mv, a
// save in place with the time set back), at each step of the replacement and
// on each kind of file system; files that only the file system gave a new
// number (a FUSE server after the kernel forgot its node); and the checks
// around them: a backup copied to another file system, and a link of a save
// left at a backup's name.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mounts.h"

namespace quirma::testing {
namespace {

using Texts = std::map<std::string, std::string>;

class Saves : public ProgramTest {
 protected:
  // The copier with -quiet -noenum, with the settings of the failure library.
  Result run(const std::vector<std::string>& args, const std::vector<std::string>& settings) const {
    return runIn(dir.path(), args, settings);
  }
  // The same in `directory`, where the empty default configuration is found;
  // the program inherits `handedOver` (`Invocation::handedOver`).
  Result runIn(const std::string& directory, const std::vector<std::string>& args,
               std::vector<std::string> settings, int handedOver = -1) const {
    std::vector<std::string> all{"-quiet", "-noenum"};
    all.insert(all.end(), args.begin(), args.end());
    Invocation c = call(QUIRMA_TESTFRONT, all);
    c.directory = directory;
    c.handedOver = handedOver;
    settings.push_back("QUIRMACFG=" + dir / "ruz.cfg");
    return runProgram(withFailures(c, settings));
  }
};

const std::string kOriginal = "class A {}\n";
const std::string kNext = "[noenum]\n" + kOriginal;
// What each save leaves: as many bytes, the first one changed.
const std::string kSaved = "#lass A {}\n";

// The text with "<p>" standing for a row's own directory `place`.
std::string placedIn(const std::string& place, const std::string& text) {
  return std::regex_replace(text, std::regex("<p>"), place);
}

std::vector<std::string> placedIn(const std::string& place, const std::vector<std::string>& texts) {
  std::vector<std::string> placed;
  for (const std::string& text : texts) placed.push_back(placedIn(place, text));
  return placed;
}

// What each name below `directory` holds, a directory (name ending in '/')
// nothing.
Texts textsIn(const std::string& directory) {
  Texts texts;
  for (const std::string& name : listTree(directory)) {
    texts[name] = name.back() == '/' ? "" : readFile(directory + "/" + name);
  }
  return texts;
}

// What each name below `place` holds, a hidden name (one of the run's, or
// a file that took it) as "<tmp>".
Texts textsWithHiddenNames(const std::string& place) {
  Texts texts;
  for (const auto& [name, text] : textsIn(place)) {
    texts[name.rfind(".quirma-", 0) == 0 ? "<tmp>" : name] = text;
  }
  return texts;
}

// The text with each hidden name of the run's as ".quirma-<tmp>.tmp".
std::string withHiddenNames(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\.quirma-[0-9]+-[0-9a-f]{16}\.tmp)"),
                            ".quirma-<tmp>.tmp");
}

// A small tmpfs at `at`, which the test's process mounts as root; unmounted
// when it goes.
struct TmpfsMount {
  std::string at;
  // "" once mounted, else why the test is skipped.
  std::string start(const std::string& path) {
    std::filesystem::create_directories(path);
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m,mode=755") != 0) {
      return mounting::errorText("cannot mount a tmpfs (needs root)");
    }
    at = path;
    return "";
  }
  ~TmpfsMount() {
    if (!at.empty()) mounting::unmount(at);
  }
};

// How a save keeping size and time is made (failcalls' HOW), and the step
// just before which it is made, with what brings that step about.
struct SaveKind {
  const char* what;
  const char* how;
  bool inPlace;
};
const SaveKind kSaveKinds[] = {
    {"tar", "tar", false}, {"replace", "replace", false}, {"in place", "same-second", true}};
struct Step {
  const char* what;
  const char* setting;  // "<p>" the row's directory
  std::vector<std::string> failures;
  bool inPlaceTold = false;  // a save in place is told there whatever the file system
};
const Step kExchange{"the exchange", "QUIRMA_SAVE_BEFORE_EXCHANGE", {}};
// Where no exchange is offered: the first rename moves the input aside.
const Step kMoveAside{"the move aside", "QUIRMA_SAVE_BEFORE_RENAME", {"QUIRMA_NO_EXCHANGE=1"}};

// A save of a.java just before the replacement's step, of a kind, with a
// backup (over an older one) or under -nobackup.
struct SaveRow {
  std::string what;
  std::vector<std::string> settings;  // "<p>" the row's directory
  bool olderBackup;
  bool noBackup;
  bool inPlace;
  const Step* step;
};

// Every kind of save at every step, with a backup, over an older backup and
// under -nobackup.
std::vector<SaveRow> saveRows() {
  std::vector<SaveRow> rows;
  for (const SaveKind& kind : kSaveKinds) {
    for (const Step* step : {&kExchange, &kMoveAside}) {
      std::vector<std::string> settings = step->failures;
      settings.push_back(std::string(step->setting) + "=<p>a.java:" + kind.how);
      std::string what = std::string(kind.what) + " before " + step->what;
      rows.push_back({what, settings, false, false, kind.inPlace, step});
      rows.push_back({what + ", over an older backup", settings, true, false, kind.inPlace, step});
      rows.push_back({what + ", -nobackup", settings, false, true, kind.inPlace, step});
    }
  }
  return rows;
}

// A save that keeps the input's size and modification time, to the
// nanosecond, made just before the step that replaces the input (the
// exchange of the two names, or where no exchange is offered, the move of
// the input aside), is told: the input is refused as changed and keeps the
// save, no backup is made (an older one keeps its text), and no hidden name
// is left. So on a directory
// whose numbers tell, where the input is held open until it is replaced, so
// that its number is not given to the new file a save by tar makes (on ext4
// the freed number is taken again); where times are whole seconds; on a
// directory shown as CIFS or SMB (by each of their magic numbers); on the
// test file system, served with its backing files' numbers or a number per
// name, forgotten at every look or not, and forgotten where its times do
// not tell (whole seconds, or set as a file is closed, where a file open or
// just closed is not removed at once), each with the same outcome; and on an
// overlay without its index, for a lower input with a second name and one
// without. On the file systems whose numbers may not tell (FUSE, CIFS and
// SMB, overlayfs) the bytes read are compared, which tells a save in place
// too. On a directory whose numbers tell and whose times have parts of a
// second, a save in place in the instant before the exchange or the move
// aside is not told, as documented, and has no row.
TEST_F(Saves, ASaveKeepingSizeAndTimeIsToldAtEachStepOfAReplacement) {
  const std::vector<SaveRow> rows = saveRows();
  // Writes a row's files into `at`: the input, an older backup, and for an
  // overlay's lower input, a second name.
  auto prepare = [](const std::string& at, const SaveRow& row, bool secondName) {
    writeFile(at + "a.java", kOriginal);
    if (row.olderBackup) writeFile(at + "a.java.quirma", "older\n");
    if (secondName) {
      ASSERT_EQ(::link((at + "a.java").c_str(), (at + "two.java").c_str()), 0);
    }
  };
  // Runs the rows below `top` (an absolute path ending in '/'), whose files
  // are there already where `prepared`; `inPlaceTold`: a save in place
  // before the exchange or the move aside is told there.
  auto runRows = [&](const std::string& label, const std::string& top, bool prepared,
                     bool secondName, bool inPlaceTold, std::vector<std::string> settings) {
    int n = 0;
    for (const SaveRow& row : rows) {
      std::string place = top + "r" + std::to_string(++n) + "/";
      if (row.inPlace && !row.step->inPlaceTold && !inPlaceTold) continue;
      SCOPED_TRACE(label + ": " + row.what);
      if (!prepared) prepare(place, row, secondName);
      std::vector<std::string> all = placedIn(place, row.settings);
      all.insert(all.end(), settings.begin(), settings.end());
      std::vector<std::string> args{"-overwrite", place + "a.java"};
      if (row.noBackup) args.push_back("-nobackup");
      Result r = run(args, all);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, placedIn(place, "Cannot write '<p>a.java': it changed while it was "
                                       "beautified.\n"));
      Texts after{{"a.java", kSaved}};
      if (row.olderBackup) after["a.java.quirma"] = "older\n";
      if (secondName) after["two.java"] = kOriginal;
      EXPECT_EQ(textsIn(place), after);
    }
  };
  runRows("a directory", dir / "plain/", false, false, false, {});
  runRows("whole seconds", dir / "whole/", false, false, true, {"QUIRMA_WHOLE_SECONDS=1"});
  for (std::string type : {"FF534D42", "FE534D42", "517B"}) {
    std::string shown = dir / ("shown-" + type);
    runRows("shown as " + type, shown + "/", false, false, true,
            {"QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + shown + ":" + type});
  }
  for (bool secondName : {true, false}) {
    TempDir layers;
    OverlayMount mount;
    std::string skip = mount.start(layers, [&](const std::string& lower) {
      int n = 0;
      for (const SaveRow& row : rows) {
        prepare(lower + "/r" + std::to_string(++n) + "/", row, secondName);
      }
    });
    if (!skip.empty()) GTEST_SKIP() << skip;
    runRows(secondName ? "an overlay, a second name" : "an overlay", mount.at + "/", true,
            secondName, true, {});
  }
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    runRows("the test file system, " + way.top, dir / way.top, false, false, true, {});
  });
}

// Where no exchange is offered, the input is moved aside before the new
// text takes its name, which it takes only where that is still free: a save
// made in that instant (by a rename, or written anew by the name), just
// after the move aside or just before the new text's move, stays there, and
// the input is refused; the backup holds the original, or under -nobackup,
// what came aside stays at its hidden name, which is said. The build before
// lost such a save with status 0 (the new text was renamed over it). Where
// the file system takes no rename that refuses a name taken, a hard link
// does; where it takes no link either, the look before the rename (a save
// after that look is replaced, as documented). A hidden name that a link
// left and that cannot be removed is said. On a directory and on the test
// file system served each way.
TEST_F(Saves, ASaveJustBeforeTheNewTextTakesTheInputsNameStays) {
  const std::string refused = "Cannot write '<p>a.java': it changed while it was beautified.\n";
  struct Save {
    const char* how;
    std::string saved;
  } saves[] = {{"rename", "// saved\n"}, {"create", "// created\n"}};
  struct Way {
    const char* what;
    std::vector<std::string> settings;
    bool beforeTheMove;  // also just before the new text's move, where that is a rename
  } ways[] = {{"one rename", {}, true},
              {"a link", {"QUIRMA_NO_NOREPLACE=1"}, false},
              {"a look and a rename", {"QUIRMA_NO_NOREPLACE=1", "QUIRMA_FAIL_LINK=1"}, false}};
  auto runRows = [&](const std::string& label, const std::string& top) {
    int n = 0;
    for (const Way& way : ways) {
      for (bool justBefore : {false, true}) {
        if (justBefore && !way.beforeTheMove) continue;
        for (const Save& save : saves) {
          for (bool noBackup : {false, true}) {
            std::string place = top + "e" + std::to_string(++n) + "/";
            SCOPED_TRACE(label + ": " + way.what + ", " + save.how +
                         (justBefore ? " just before the new text's move" : " once moved aside") +
                         (noBackup ? ", -nobackup" : ""));
            writeFile(place + "a.java", kOriginal);
            std::vector<std::string> args{"-overwrite", place + "a.java"};
            if (noBackup) args.push_back("-nobackup");
            std::vector<std::string> settings = way.settings;
            settings.push_back("QUIRMA_NO_EXCHANGE=1");
            settings.push_back(std::string(justBefore ? "QUIRMA_SAVE_BEFORE_RENAME_ONTO="
                                                      : "QUIRMA_SAVE_AFTER_RENAME=") +
                               place + "a.java:" + save.how);
            Result r = run(args, settings);
            EXPECT_EQ(r.status, 2);
            Texts after{{"a.java", save.saved}};
            if (noBackup) {
              after["<tmp>"] = kOriginal;
              EXPECT_EQ(withHiddenNames(r.err),
                        placedIn(place, refused + "What '<p>a.java' held is left at "
                                                  "'<p>.quirma-<tmp>.tmp'.\n"));
            } else {
              after["a.java.quirma"] = kOriginal;
              EXPECT_EQ(r.err, placedIn(place, refused));
            }
            EXPECT_EQ(textsWithHiddenNames(place), after);
          }
        }
      }
    }
    // The link made, its hidden name cannot be removed: the new text is in
    // place, and the name is said.
    std::string place = top + "l/";
    SCOPED_TRACE(label + ": a link whose hidden name cannot be removed");
    writeFile(place + "a.java", kOriginal);
    Result r = run({"-overwrite", place + "a.java"},
                   {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_NO_NOREPLACE=1", "QUIRMA_FAIL_REMOVE=1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(withHiddenNames(r.err),
              placedIn(place, "Failed to remove '<p>.quirma-<tmp>.tmp', which holds the new text "
                              "of '<p>a.java': input/output error; aborted.\n"));
    EXPECT_EQ(textsWithHiddenNames(place),
              (Texts{{"a.java", kNext}, {"a.java.quirma", kOriginal}, {"<tmp>", kNext}}));
  };
  runRows("a directory", dir / "plain/");
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    runRows("the test file system, " + way.top, dir / way.top);
  });
}

// A file that the file system alone showed under a new number, as a FUSE
// server without numbers of its own does once the kernel forgot its node
// (sshfs, exFAT's server), is read and replaced as any other: between its
// collection and its open (beside it, below -outdir, in its place), or
// between its open and its replacement, before the last look at it or at
// the step itself (the exchange, or the move aside where none is offered):
// its kind, size and modification time are as they were, and so are its
// bytes. One that also
// changed is refused, for what was seen: at the open, "changed since it was
// collected"; later, as changed while it was beautified. On the test file
// system, renumbered on demand, with a number per name (the name gets
// another), also where every look at a name nothing holds gives it another,
// there also where times do not tell, and with the backing files' numbers
// (the file gets another).
TEST_F(Saves, AFileTheFileSystemRenumberedIsReadAndReplaced) {
  const std::string noExchange = "QUIRMA_NO_EXCHANGE=1";
  const std::string refused = "Cannot write 'a.java': it changed while it was beautified.\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;  // run in the row's directory
    std::string at;                 // QUIRMA_RENUMBER_AT
    std::vector<std::string> settings = {};
    int status = 0;
    std::string err = "";
    Texts after = {{"a.java", kNext}, {"a.java.quirma", kOriginal}};
    std::string renumbered = "a.java";  // QUIRMA_RENUMBER
  } rows[] = {
      {"at the open, beside it", {"a.java"}, "open:1", {}, 0, "",
       {{"a.java", kOriginal}, {"a.java.quirma", kNext}}},
      {"at the open, -outdir", {"-outdir=out", "a.java"}, "open:1", {}, 0, "",
       {{"a.java", kOriginal}, {"out/", ""}, {"out/a.java", kNext}}},
      {"at the open, -overwrite", {"-overwrite", "a.java"}, "open:1"},
      {"before the last look", {"-overwrite", "a.java"}, "fsync:1"},
      {"before the last look, -nobackup", {"-overwrite", "-nobackup", "a.java"}, "fsync:1", {},
       0, "", {{"a.java", kNext}}},
      {"at the exchange", {"-overwrite", "a.java"}, "renameat2:1"},
      {"at the exchange, -nobackup", {"-overwrite", "-nobackup", "a.java"}, "renameat2:1", {},
       0, "", {{"a.java", kNext}}},
      {"before the last look, no exchange", {"-overwrite", "a.java"}, "fsync:1", {noExchange}},
      {"at the move aside", {"-overwrite", "a.java"}, "rename:1", {noExchange}},
      {"at the move aside, -nobackup", {"-overwrite", "-nobackup", "a.java"}, "rename:1",
       {noExchange}, 0, "", {{"a.java", kNext}}},
      // Renumbered and changed: replaced by a save of another size at the
      // open; appended to before the last look; saved in place with as many
      // bytes before the exchange, which only its time tells; grown with the
      // time set back before the move aside, which only its size tells.
      {"at the open, and replaced", {"-overwrite", "a.java"}, "open:1",
       {"QUIRMA_REPLACE_AT_OPEN=a.java:file"}, 2,
       "Cannot process 'a.java': changed since it was collected.\n"
       "Unable to beautify file 'a.java'\n",
       {{"a.java", "class Swapped {}\n"}}},
      {"before the last look, and appended to", {"-overwrite", "a.java"}, "fsync:1",
       {"QUIRMA_APPEND_AT_FSYNC=a.java"}, 2, refused,
       {{"a.java", kOriginal + "// appended\n"}}},
      {"at the exchange, and saved with as many bytes", {"-overwrite", "a.java"},
       "renameat2:1", {"QUIRMA_SAVE_BEFORE_EXCHANGE=a.java:same"}, 2, refused,
       {{"a.java", kSaved}}},
      {"at the move aside, and grown with its time set back", {"-overwrite", "a.java"},
       "rename:1", {noExchange, "QUIRMA_SAVE_BEFORE_RENAME=a.java:resize"}, 2, refused,
       {{"a.java", kOriginal + "\n"}}},
      // The run's own new text renumbered: it is still told by its bytes,
      // removed from its hidden name where its input is refused, and taken
      // back from the input's name where what came out was a save.
      {"the new text, as a save refuses its input at the move aside", {"-overwrite", "a.java"},
       "rename:1", {noExchange, "QUIRMA_SAVE_BEFORE_RENAME=a.java:replace"}, 2, refused,
       {{"a.java", kSaved}}, "<tmp>"},
      {"the new text, before an exchange that brings out a save", {"-overwrite", "a.java"},
       "renameat2:1", {"QUIRMA_SAVE_BEFORE_EXCHANGE=a.java:append"}, 2, refused,
       {{"a.java", kOriginal + "// appended\n"}}, "<tmp>"},
  };
  onEachFoldingMount(
      dir,
      [&](const FoldingWay& way) {
        int n = 0;
        for (const Row& row : rows) {
          SCOPED_TRACE(way.top + ": " + row.what);
          std::string place = dir / way.top + "r" + std::to_string(++n);
          writeFile(place + "/a.java", kOriginal);
          std::vector<std::string> settings{"QUIRMA_RENUMBER=" + row.renumbered,
                                            "QUIRMA_RENUMBER_AT=" + row.at,
                                            "QUIRMA_RENUMBER_BY=" + way.control};
          settings.insert(settings.end(), row.settings.begin(), row.settings.end());
          Result r = runIn(place, row.args, settings);
          EXPECT_EQ(r.status, row.status);
          EXPECT_EQ(r.err, row.err);
          EXPECT_EQ(textsIn(place), row.after);
        }
      },
      {.renumbers = true});
}

// On an overlay without its index, a lower input with a second name gets new
// numbers once it is saved in place, and is judged by its kind, size and
// modification time: a save of as many bytes, which changes the time, and
// one that grows it and sets the time back, are each told, before the
// exchange and, where none is offered, before the move aside.
TEST_F(Saves, OnAnOverlayASaveInPlaceIsToldByItsSizeOrItsTime) {
  struct Row {
    const char* what;
    std::string settings;  // "<p>" the row's directory
    std::string saved;
  } rows[] = {
      {"as many bytes before the exchange", "QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:same", kSaved},
      {"grown, its time set back, before the exchange",
       "QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:resize", kOriginal + "\n"},
      {"as many bytes before the move aside", "QUIRMA_SAVE_BEFORE_RENAME=<p>a.java:same",
       kSaved},
      {"grown, its time set back, before the move aside",
       "QUIRMA_SAVE_BEFORE_RENAME=<p>a.java:resize", kOriginal + "\n"},
  };
  TempDir layers;
  OverlayMount mount;
  std::string skip = mount.start(layers, [&](const std::string& lower) {
    for (std::size_t n = 1; n <= std::size(rows); ++n) {
      std::string at = lower + "/r" + std::to_string(n) + "/";
      writeFile(at + "a.java", kOriginal);
      ASSERT_EQ(::link((at + "a.java").c_str(), (at + "two.java").c_str()), 0);
    }
  });
  if (!skip.empty()) GTEST_SKIP() << skip;
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = mount.at + "/r" + std::to_string(++n) + "/";
    std::vector<std::string> settings{placedIn(place, row.settings)};
    if (row.settings.find("RENAME") != std::string::npos) {
      settings.push_back("QUIRMA_NO_EXCHANGE=1");
    }
    Result r = run({"-overwrite", place + "a.java"}, settings);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Cannot write '" + place + "a.java': it changed while it was beautified.\n");
    EXPECT_EQ(textsIn(place), (Texts{{"a.java", row.saved}, {"two.java", kOriginal}}));
  }
}

// A backup name on another file system gets a copy of what came out of the
// input's name, which takes the name only where what came out is still the
// file read: where it cannot be looked at once copied, the copy goes, the
// new text is put back, and the input is refused for that look's reason,
// keeping its text; nothing else is left.
TEST_F(Saves, ABackupCopyWhoseOriginalCannotBeLookedAtIsRefused) {
  write("a.java", kOriginal);
  TmpfsMount other;
  std::string skip = other.start(dir / "a.java.d");
  if (!skip.empty()) GTEST_SKIP() << skip;
  // The third look at a hidden name is the one at what came out once it was
  // copied: after the look at it as it came out, and the one before the copy.
  Result r = run({"-overwrite", "-outext=d/b", "a.java"}, {"QUIRMA_FAIL_STAT_TEMPORARY=3-3"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot write 'a.java': input/output error.\n");
  EXPECT_EQ(textsIn(dir.path()), (Texts{{"a.java", kOriginal}, {"a.java.d/", ""}, {"ruz.cfg", ""}}));
}

// An input saved between its collection and its open is read as it is then
// where nothing tells that it is another file than the one collected: saved
// in place, where its number shows it is the file collected, on a plain
// directory and on the test file system, with its backing files' numbers or
// a number per name; replaced by a save that kept its size and modification
// time, where numbers may not tell (the test file system, served each way),
// as the file collected shown under a new number. Where numbers tell (a
// plain directory), such a save shows another number, and is another file:
// it is refused, and keeps the save. Where the kernel forgot the name, a
// save in place shows a new number beside its new size, as a file put at the
// name would: nothing tells which it is, and it is refused, keeping it.
TEST_F(Saves, AnInputSavedBeforeItsOpenIsReadWhereNothingTellsItIsAnotherFile) {
  struct Row {
    const char* how;  // QUIRMA_REPLACE_AT_OPEN's kind
    std::string saved;
    bool newFile;  // a new file at the input's name, of its size and time
  } rows[] = {
      {"append", kOriginal + "// appended\n", false},
      {"replace", kSaved, true},
  };
  auto runIn = [&](const std::string& label, const std::string& top, bool numbersTell,
                   bool forgets) {
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(label + ": " + row.how);
      std::string place = top + "r" + std::to_string(++n) + "/";
      writeFile(place + "a.java", kOriginal);
      Result r = run({"-overwrite", place + "a.java"},
                     {"QUIRMA_REPLACE_AT_OPEN=" + place + "a.java:" + row.how});
      if (row.newFile ? numbersTell : forgets) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "Cannot process '" + place + "a.java': changed since it was collected.\n"
                         "Unable to beautify file '" + place + "a.java'\n");
        EXPECT_EQ(textsIn(place), (Texts{{"a.java", row.saved}}));
        continue;
      }
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(textsIn(place),
                (Texts{{"a.java", "[noenum]\n" + row.saved}, {"a.java.quirma", row.saved}}));
    }
  };
  runIn("a directory", dir / "plain/", true, false);
  onEachFoldingMount(
      dir, [&](const std::string& top, const std::string&, bool, bool forgets) {
        runIn(top, dir / top, false, forgets);
      });
}

// Where the kernel forgot every name, a later pass over a name the run gave
// its new text knows that text only by what the run kept of it: a save of
// it between the passes, however little it changed, is no text of the
// run's. A save in place that keeps the size and modification time and
// changes a byte in the middle or only the last one, or that sets the time
// back and appends a byte or cuts the last one, is refused as changed since
// it was collected and stays at the name, and the backup the first pass
// made keeps the original: for a file named twice and for a tree named
// twice. The run's text whose time alone moved on is the run's text, by its
// size and bytes. A second spelling of a name given a new text is refused whatever
// it holds (see NamesThatDifferInCaseOnlyMeetOnAFileSystemThatIgnoresCase in
// output_test.cpp); the save there is refused as it is opened, the message
// naming the input's name itself, not read as the run's own text, for whose
// backup's name the output checks would refuse it.
TEST_F(Saves, ASaveOfTheRunsTextBetweenTwoPassesIsNotTakenForIt) {
  const std::string changed = "Cannot process '<s>': changed since it was collected.\n";
  struct Naming {
    const char* what;
    std::vector<std::string> args;  // after "-overwrite"; "<p>" the row's directory
    std::string file;               // the file, below the backing directory's <p>
    std::string second;             // the name the second pass opens it by, "<p>" as above
    std::string refusal;            // of the second pass, "<s>" that name
  } namings[] = {
      {"a file named twice", {"<p>a.java", "<p>./a.java"}, "a.java", "<p>./a.java", changed},
      {"a tree named twice", {"<p>e", "<p>./e"}, "e/a.java", "<p>./e/a.java", changed},
      {"two spellings", {"<p>Foo.java", "<p>foo.java"}, "foo.java", "<p>foo.java",
       "Cannot write '<s>' for '<s>': it was written for '<p>Foo.java' in this run.\n"},
  };
  struct Save {
    const char* how;  // QUIRMA_SAVE_BEFORE_OPEN's HOW
    std::string saved;  // "": the run's own text, its time alone moved on
  } saves[] = {
      {"middle", "[noenum]\nc#ass A {}\n"},
      {"last", "[noenum]\nclass A {}#"},
      {"resize", kNext + "\n"},
      {"cut", "[noenum]\nclass A {}"},
      {"touch", ""},
  };
  FoldingMount mount;
  std::string skip = mount.start(dir, {.name = "pf", .backing = "pf-backing", .forgets = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  int n = 0;
  for (const Naming& naming : namings) {
    for (const Save& save : saves) {
      SCOPED_TRACE(std::string(naming.what) + ", saved: " + save.how);
      std::string last = "r" + std::to_string(++n) + "/";
      std::string place = dir / ("pf/" + last);
      writeFile(place + naming.file, kOriginal);
      std::vector<std::string> args{"-overwrite"};
      for (const std::string& arg : naming.args) args.push_back(placedIn(place, arg));
      std::string second = placedIn(place, naming.second);
      Result r = run(args, {"QUIRMA_SAVE_BEFORE_OPEN=" + second + ":" + save.how});
      std::string refusal = std::regex_replace(placedIn(place, naming.refusal), std::regex("<s>"),
                                               second);
      // The run's own text with another time is the run's text all the same,
      // as where the server shows times in whole seconds or sets them itself:
      // the second pass beautifies it and the backup keeps the original; at
      // a second spelling it is refused as any text of the run's there is.
      bool own = save.saved.empty();
      bool again = own && naming.refusal == changed;
      if (again) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
      } else if (own) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "Cannot write '" + second + ".quirma' for '" + second +
                             "': it was written for '" + placedIn(place, "<p>Foo.java") +
                             "' in this run.\n");
      } else {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, refusal + "Unable to beautify file '" + second + "'\n");
      }
      std::string saved = again ? "[noenum]\n" + kNext : own ? kNext : save.saved;
      Texts after{{naming.file, saved}, {naming.file + ".quirma", kOriginal}};
      if (std::size_t slash = naming.file.rfind('/'); slash != std::string::npos) {
        after[naming.file.substr(0, slash + 1)] = "";
      }
      EXPECT_EQ(textsIn(dir / ("pf-backing/" + last)), after);
    }
  }
}

// A file that the run replaced or removed frees its number, which a file
// system such as ext4 gives to the next file made: a save between two
// passes over a name that gets it is another file, not the run's text that
// had it (its second pass replaced the text of a.java first, with a backup
// made; a backup taken for this save would take the place of the one that
// holds b.java's original), nor the first of two outputs the run wrote for
// an input named twice, nor the file collected (removed under -nobackup),
// also where the latest text for the name never took it (its pass refused
// for a save) but an earlier one did: it is refused as changed since it was
// collected, and stays. So is a save that removed the run's text itself and
// wrote the name anew, its file taking the number the text had: its size
// and time are its own.
TEST_F(Saves, ASaveThatTookTheNumberOfAFileTheRunLetGoIsAnotherFile) {
  const std::string saved = kNext + "// saved\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;  // "<p>" the row's directory
    std::string second;             // the name of the pass refused
    Texts after;
    std::string how = "reused";     // the save (see the failure library)
    std::vector<std::string> settings = {};  // more of the failure library's
    // The setting that makes the save ("": just before the open of
    // `second`), and what is said before the refusal.
    std::string saveAt = "";
    std::string said = "";
  } rows[] = {
      {"the run's text replaced, a backup made",
       {"-overwrite", "<p>a.java", "<p>./a.java", "<p>b.java", "<p>./b.java"},
       "<p>./b.java",
       {{"a.java", "[noenum]\n" + kNext},
        {"a.java.quirma", kOriginal},
        {"b.java", saved},
        {"b.java.quirma", kOriginal}}},
      {"the original removed", {"-overwrite", "-nobackup", "<p>a.java", "<p>./a.java"},
       "<p>./a.java", {{"a.java", saved}}},
      // The second pass read the run's text, and is refused for the save
      // that took the name right after its open.
      {"the original removed, the pass between refused",
       {"-overwrite", "-nobackup", "<p>a.java", "<p>./a.java", "<p>././a.java"},
       "<p>././a.java",
       {{"a.java", saved}},
       "reused",
       {},
       "QUIRMA_SAVE_AFTER_OPEN=<p>./a.java",
       "Cannot write '<p>./a.java': it changed while it was beautified.\n"},
      {"an output written again", {"<p>a.java", "<p>./a.java", "<p>b.java"}, "<p>b.java",
       {{"a.java", kOriginal},
        {"a.java.quirma", kNext},
        {"b.java", kOriginal + "// saved\n"}}},
      {"the run's text removed and written anew",
       {"-overwrite", "<p>a.java", "<p>./a.java"},
       "<p>./a.java",
       {{"a.java", saved}, {"a.java.quirma", kOriginal}},
       "renewed"},
      {"the same, no backup", {"-overwrite", "-nobackup", "<p>a.java", "<p>./a.java"},
       "<p>./a.java", {{"a.java", saved}}, "renewed"},
      // Within the second of the run's text, where times are whole seconds,
      // of its size: only the bytes tell.
      {"the same of as many bytes, in whole seconds",
       {"-overwrite", "<p>a.java", "<p>./a.java"},
       "<p>./a.java",
       {{"a.java", "#" + kNext.substr(1)}, {"a.java.quirma", kOriginal}},
       "renewed-same",
       {"QUIRMA_WHOLE_SECONDS=1"}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = dir / ("r" + std::to_string(++n) + "/");
    writeFile(place + "a.java", kOriginal);
    if (row.after.count("b.java") != 0) writeFile(place + "b.java", kOriginal);
    std::string second = placedIn(place, row.second);
    std::vector<std::string> settings = row.settings;
    std::string saveAt =
        row.saveAt.empty() ? "QUIRMA_SAVE_BEFORE_OPEN=" + second : placedIn(place, row.saveAt);
    settings.push_back(saveAt + ":" + row.how);
    Result r = run(placedIn(place, row.args), settings);
    if (r.err.find("QUIRMA_SAVE: ") != std::string::npos) {
      GTEST_SKIP() << "this file system gives a freed number to no new file: " << r.err;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, placedIn(place, row.said) + "Cannot process '" + second +
                         "': changed since it was collected.\n"
                         "Unable to beautify file '" + second + "'\n");
    EXPECT_EQ(textsIn(place), row.after);
  }
}

// An input given a second name while it was beautified (a hard link, as a
// tool that keeps a version so makes), its bytes, size and modification time
// as they were, is refused and keeps both names, rather than replaced: its
// number of names tells, before the run's first step on it, also where its
// change time cannot (a file system that keeps none, and shows its
// modification time instead), as the look before the link that makes the
// backup, and once it came out of the exchange.
TEST_F(Saves, AnInputGivenAnotherNameWhileItWasBeautifiedIsRefused) {
  struct Row {
    const char* what;
    std::vector<std::string> settings;  // "<p>" the row's directory
  } rows[] = {
      // Each new text is flushed by itself, just before the last look.
      {"before the last look, no exchange",
       {"QUIRMA_SAVE_AT_FSYNC=<p>a.java:link", "QUIRMA_FILE_SYSTEM_TYPE=65735546",
        "QUIRMA_NO_EXCHANGE=1", "QUIRMA_NO_CHANGE_TIME=1"}},
      {"before the exchange", {"QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:link"}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = dir / ("r" + std::to_string(++n) + "/");
    writeFile(place + "a.java", kOriginal);
    Result r = run({"-overwrite", place + "a.java"}, placedIn(place, row.settings));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Cannot write '" + place + "a.java': it changed while it was beautified.\n");
    EXPECT_EQ(textsIn(place), (Texts{{"a.java", kOriginal}, {"a.java.keep", kOriginal}}));
  }
}

// Where no exchange is offered, an input removed by someone in the instant
// before it is moved aside, or from the hidden name it came to, as its bytes
// are to be compared there (where they tell: times of whole seconds, or the
// test file system, whose numbers may not tell), is nothing there, not the
// file read: it is refused as changed and stays removed, under -nobackup
// too, where nothing else would stop the new text from taking its name.
TEST_F(Saves, AnInputRemovedAsItsBytesAreComparedStaysRemoved) {
  auto runIn = [&](const std::string& label, const std::string& top,
                   const std::vector<std::string>& settings) {
    int n = 0;
    for (bool aside : {false, true}) {
      for (bool noBackup : {false, true}) {
        SCOPED_TRACE(label + (aside ? ", once moved aside" : ", before the move aside") +
                     (noBackup ? ", -nobackup" : ""));
        std::string place = top + "r" + std::to_string(++n) + "/";
        writeFile(place + "a.java", kOriginal);
        std::vector<std::string> all{"QUIRMA_NO_EXCHANGE=1"};
        all.push_back(aside ? "QUIRMA_REMOVE_TEMPORARY_AT_OPEN=1"
                            : "QUIRMA_SAVE_BEFORE_RENAME=" + place + "a.java:delete");
        all.insert(all.end(), settings.begin(), settings.end());
        std::vector<std::string> args{"-overwrite", place + "a.java"};
        if (noBackup) args.push_back("-nobackup");
        Result r = run(args, all);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "Cannot write '" + place + "a.java': it changed while it was beautified.\n");
        EXPECT_EQ(textsIn(place), Texts{});
      }
    }
  };
  runIn("whole seconds", dir / "whole/", {"QUIRMA_WHOLE_SECONDS=1"});
  onEachFoldingMount(dir, [&](const FoldingWay& way) { runIn(way.top, dir / way.top, {}); });
}

// An input whose rights changed while it was beautified (chmod, chgrp or
// chown), its bytes and modification time as they were, is refused and keeps
// them, rather than replaced by a text that takes the rights it was read with:
// its change time tells, on a plain directory and on the test file system,
// also where the kernel forgot its name and a look shows it under a new
// number (the change time is the file's own, kept by its server, and the
// permissions, set-id bits included, owner and group, which a file put at the
// name need not share, tell it there before the run's first step).
TEST_F(Saves, AnInputWhoseRightsChangedIsRefusedWhateverNumberItShows) {
  // The owner or group that a change of them gives.
  constexpr unsigned kOther = 4321;
  struct Row {
    const char* how;  // QUIRMA_SAVE_AT_FSYNC's
    unsigned mode;    // what the input shows afterwards
    bool otherOwner = false;
    bool otherGroup = false;
  } rows[] = {
      {"chmod", 0600},
      {"setgid", 02644},
      {"chown", 0644, true},
      {"chgrp", 0644, false, true},
  };
  auto runIn = [&](const std::string& label, const std::string& top) {
    int n = 0;
    for (const Row& row : rows) {
      std::string place = top + "r" + std::to_string(++n) + "/";
      // Only root gives files away.
      if ((row.otherOwner || row.otherGroup) && ::geteuid() != 0) continue;
      SCOPED_TRACE(label + ": " + row.how);
      writeFile(place + "a.java", kOriginal);
      ASSERT_EQ(::chmod((place + "a.java").c_str(), 0644), 0);
      struct stat before;
      ASSERT_EQ(::stat((place + "a.java").c_str(), &before), 0);
      // Each new text is flushed by itself, just before the last look.
      Result r = run({"-overwrite", place + "a.java"},
                     {"QUIRMA_SAVE_AT_FSYNC=" + place + "a.java:" + row.how,
                      "QUIRMA_FILE_SYSTEM_TYPE=65735546"});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "Cannot write '" + place + "a.java': it changed while it was beautified.\n");
      EXPECT_EQ(textsIn(place), (Texts{{"a.java", kOriginal}}));
      struct stat st;
      ASSERT_EQ(::stat((place + "a.java").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, row.mode);
      EXPECT_EQ(st.st_uid, row.otherOwner ? kOther : before.st_uid);
      EXPECT_EQ(st.st_gid, row.otherGroup ? kOther : before.st_gid);
    }
  };
  runIn("a directory", dir / "plain/");
  onEachFoldingMount(dir, [&](const std::string& top, const std::string&, bool, bool) {
    runIn(top, dir / top);
  });
}

// Where a file read is told by its bytes (on the test file system, whose
// numbers may not tell), every byte it held when it was opened is compared,
// or none is: a file cut while it was read, then put back at its size and
// modification time with other bytes after the cut (an older version
// restored by tar -x), is refused and keeps what it holds, with a backup and
// under -nobackup, rather than ruled in by the bytes read before the cut;
// and a comparison that meets the end of the file before the bytes it
// compares (a file cut between the look at its status and its read) rules
// nothing in: the input keeps its text, with an exchange, where what came
// out of the input's name is compared, and without one, where what came
// aside is. Where a file open cannot be removed (a
// Samba share), no file is put back while the run reads it: those rows do
// not run there; and the share refuses the exchange at first (it hears of
// the run's own closes late), so that the new text's hidden name, judged
// again before the exchange is tried again, is read before what came out.
TEST_F(Saves, AFileReadIsToldByAllItsBytesOrNone) {
  const std::string refused = "Cannot write '<p>a.java': it changed while it was beautified.\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;      // "<p>" the row's directory
    std::vector<std::string> settings;  // "<p>" as above
    std::string after;
    bool putBack = false;  // a file is put back while the run reads it
    std::vector<std::string> busySettings = {};  // where a file open is not removed, if other
  } rows[] = {
      {"cut while read, put back with another tail", {"-overwrite", "<p>a.java"},
       {"QUIRMA_CUT_WHILE_READ=<p>a.java:5"}, "class######", true},
      {"the same, -nobackup", {"-overwrite", "-nobackup", "<p>a.java"},
       {"QUIRMA_CUT_WHILE_READ=<p>a.java:5"}, "class######", true},
      {"what came out reads short", {"-overwrite", "<p>a.java"},
       {"QUIRMA_SHORT_READ=<tmp>:1"}, kOriginal, false, {"QUIRMA_SHORT_READ=<tmp>:2"}},
      {"what came aside reads short", {"-overwrite", "<p>a.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_SHORT_READ=<tmp>:1"}, kOriginal},
  };
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    int n = 0;
    for (const Row& row : rows) {
      std::string place = dir / way.top + "r" + std::to_string(++n) + "/";
      if (row.putBack && way.busyWhileOpen) continue;
      SCOPED_TRACE(way.top + ": " + row.what);
      writeFile(place + "a.java", kOriginal);
      bool busy = way.busyWhileOpen && !row.busySettings.empty();
      Result r = run(placedIn(place, row.args),
                     placedIn(place, busy ? row.busySettings : row.settings));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, placedIn(place, refused));
      EXPECT_EQ(textsIn(place), (Texts{{"a.java", row.after}}));
    }
  });
}

// A Samba share sets a file's modification time itself as the close of the
// process that wrote it reaches the server, which may come after the run
// read the file (one copied in just before the run). A time moved on so
// over the bytes read is no save: the input is replaced, its backup holding
// the original, with an exchange and without, with a backup and under
// -nobackup, whether the close comes before the last look at the input, at
// the exchange, or where none is offered, at the move aside; and a file
// named twice is beautified twice. One whose bytes changed in place as well (a
// save, whose own close sets the time late too) is refused and keeps them.
// On the test file system that sets the time as a file written is released,
// served with its backing files' numbers, forgetting every name nothing
// holds, and as the share, where a file open or just closed is not removed
// or renamed at once; the writer holds the input open from before the run
// until the program closes its descriptor, inherited, at the call named.
TEST_F(Saves, ATimeTheServerSetsLateOverTheBytesReadIsNoSave) {
  const std::string noExchange = "QUIRMA_NO_EXCHANGE=1";
  const std::string refused = "Cannot write '<p>a.java': it changed while it was beautified.\n";
  const Texts replaced{{"a.java", kNext}, {"a.java.quirma", kOriginal}};
  struct Row {
    const char* what;
    std::vector<std::string> args;      // "<p>" the row's directory
    std::string closedAt;               // QUIRMA_CLOSE_AT's CALL:N
    std::vector<std::string> settings;  // "<p>" as above
    Texts after;
    std::string err = "";               // "<p>" as above; status 2 where it is not empty
    std::string file = "a.java";        // the one written
  } rows[] = {
      {"before the last look", {"-overwrite", "<p>a.java"}, "fsync:1", {}, replaced},
      {"before the last look, -nobackup", {"-overwrite", "-nobackup", "<p>a.java"}, "fsync:1",
       {}, {{"a.java", kNext}}},
      {"at the exchange", {"-overwrite", "<p>a.java"}, "renameat2:1", {}, replaced},
      {"at the exchange, -nobackup", {"-overwrite", "-nobackup", "<p>a.java"}, "renameat2:1", {},
       {{"a.java", kNext}}},
      {"before the last look, no exchange", {"-overwrite", "<p>a.java"}, "fsync:1", {noExchange},
       replaced},
      {"before the last look, no exchange, -nobackup",
       {"-overwrite", "-nobackup", "<p>a.java"}, "fsync:1", {noExchange}, {{"a.java", kNext}}},
      {"at the move aside", {"-overwrite", "<p>a.java"}, "rename:1", {noExchange}, replaced},
      {"at the move aside, -nobackup", {"-overwrite", "-nobackup", "<p>a.java"}, "rename:1",
       {noExchange}, {{"a.java", kNext}}},
      {"a tree named twice", {"-overwrite", "<p>e", "<p>./e"}, "fsync:1", {},
       {{"e/", ""}, {"e/a.java", "[noenum]\n" + kNext}, {"e/a.java.quirma", kOriginal}}, "",
       "e/a.java"},
      {"saved in place, before the last look", {"-overwrite", "<p>a.java"}, "fsync:1",
       {"QUIRMA_SAVE_AT_FSYNC=<p>a.java:same"}, {{"a.java", kSaved}}, refused},
      {"saved in place, before the last look, -nobackup",
       {"-overwrite", "-nobackup", "<p>a.java"}, "fsync:1",
       {"QUIRMA_SAVE_AT_FSYNC=<p>a.java:same"}, {{"a.java", kSaved}}, refused},
      {"saved in place, at the exchange", {"-overwrite", "<p>a.java"}, "renameat2:1",
       {"QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:same"}, {{"a.java", kSaved}}, refused},
      {"saved in place, before the last look, no exchange", {"-overwrite", "<p>a.java"},
       "fsync:1", {noExchange, "QUIRMA_SAVE_AT_FSYNC=<p>a.java:same"}, {{"a.java", kSaved}},
       refused},
      {"saved in place, at the move aside", {"-overwrite", "<p>a.java"}, "rename:1",
       {noExchange, "QUIRMA_SAVE_BEFORE_RENAME=<p>a.java:same"}, {{"a.java", kSaved}}, refused},
  };
  struct Way {
    std::string name;
    bool forgets;
    bool busyWhileOpen;
  } ways[] = {{"tr", false, false}, {"tf", true, false}, {"sm", true, true}};
  for (const Way& way : ways) {
    FoldingMount mount;
    std::string skip = mount.start(dir, {.name = way.name,
                                         .backing = way.name + "-backing",
                                         .forgets = way.forgets,
                                         .timeAtRelease = true,
                                         .busyWhileOpen = way.busyWhileOpen});
    if (!skip.empty()) GTEST_SKIP() << skip;
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(way.name + ": " + row.what);
      std::string place = mount.at + "/r" + std::to_string(++n) + "/";
      std::string file = place + row.file;
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      int writer = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::write(writer, kOriginal.data(), kOriginal.size()),
                static_cast<ssize_t>(kOriginal.size()));
      std::vector<std::string> settings = placedIn(place, row.settings);
      settings.push_back("QUIRMA_CLOSE_AT=" + std::to_string(writer) + ":" + row.closedAt);
      Result r = runIn(dir.path(), placedIn(place, row.args), settings, writer);
      EXPECT_EQ(r.status, row.err.empty() ? 0 : 2);
      EXPECT_EQ(r.err, placedIn(place, row.err));
      EXPECT_EQ(textsIn(place), row.after);
    }
  }
}

// Each input's device is asked whether its numbers tell, in a run over
// inputs on two devices: the first on a tmpfs, where they do, the second on
// the test file system, where they may not, and which shows it under a new
// number just before its exchange; its bytes then tell it, and both inputs
// are replaced.
TEST_F(Saves, EachDeviceOfARunIsAskedWhetherItsNumbersTell) {
  TmpfsMount memory;
  std::string skip = memory.start(dir / "memory");
  if (!skip.empty()) GTEST_SKIP() << skip;
  FoldingMount mount;
  skip = mount.start(dir, {.renumbers = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  std::string first = dir / "memory/a.java";
  std::string second = dir / "ci/b.java";
  writeFile(first, kOriginal);
  writeFile(second, kOriginal);
  Result r = run({"-overwrite", first, second},
                 {"QUIRMA_RENUMBER=" + second, "QUIRMA_RENUMBER_AT=renameat2:2",
                  "QUIRMA_RENUMBER_BY=" + mount.control});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(textsIn(dir / "memory"), (Texts{{"a.java", kNext}, {"a.java.quirma", kOriginal}}));
  EXPECT_EQ(textsIn(dir / "ci"), (Texts{{"b.java", kNext}, {"b.java.quirma", kOriginal}}));
}

// A share refuses to replace or remove a file while another process holds
// it open, and the run tries such a step again after a wait; before each new
// try it judges the names again, as before the first. So a save made while
// the step waits is told and kept, the input refused as changed, and no
// hidden name left: made in place, told by its time, or keeping its size and
// time, told by its change time and bytes, or by a rename over the input;
// at the first refusal or a later one; or one made once the judgement before
// a try is made, while the try is on its way (the share lets it through once
// the saver closes the file): the try moves the saved file aside, where it is
// judged whole and put back. Where no exchange is offered: of the move aside,
// where no backup is made; of what came aside as it takes the backup's name,
// saved in place by a process that held the input open, which goes back; of
// the new text as it takes the input's name, while the name is free, where a
// save made at the name stays there, the backup holding the original (or
// under -nobackup, what came aside its hidden name, which is said), and
// where a save into the original, at the backup's name or aside, goes back
// to the input's name. Where the exchange is offered: of the exchange; of
// what came out as it takes the backup's name; and of the exchange back, a
// save into the new text (what came out being a save by tar), which stays at
// the input's name, what came out at its hidden name, which is said. On a
// directory, where the preload answers the refusals, and on the test file
// system served each way, where a file open or just closed is refused by the
// server too; but the save into the new text only on a directory, where the
// new text is told by its number and times alone, and a save in place on its
// way only on the test file system, where bytes tell it.
TEST_F(Saves, ASaveWhileAStepWaitsAsBusyIsKept) {
  const std::string noExchange = "QUIRMA_NO_EXCHANGE=1";
  static const std::string refused =
      "Cannot write '<p>a.java': it changed while it was beautified.\n";
  static const std::string leftAside =
      "What '<p>a.java' held is left at '<p>.quirma-<tmp>.tmp'.\n";
  struct Row {
    std::string what;
    std::vector<std::string> settings;  // "<p>" the row's directory
    bool noBackup;
    Texts after;                  // "<tmp>" a hidden name
    std::string err = refused;    // "<p>" as above, hidden names as withHiddenNames
    bool plainOnly = false;
    bool mountsOnly = false;
    bool notOnShare = false;  // not where a file open or just closed is not renamed
  };
  std::vector<Row> rows;
  struct Save {
    const char* how;
    std::string saved;
    bool inPlace;
  };
  const Save saves[] = {Save{"append", kOriginal + "// appended\n", true},
                        Save{"same-second", kSaved, true},
                        Save{"rename", kOriginal + "// saved\n", false}};
  // Where no exchange is offered: the move aside refused, a save at the
  // refusal or on the try's way.
  for (bool onItsWay : {false, true}) {
    for (const Save& save : saves) {
      for (bool noBackup : {true, false}) {
        Row row{std::string(save.how) +
                    (onItsWay ? ", while the move aside's try is on its way" : ", the move aside") +
                    (noBackup ? ", -nobackup" : ""),
                {noExchange, "QUIRMA_BUSY=renameat2:1",
                 std::string(onItsWay ? "QUIRMA_SAVE_AFTER_BUSY" : "QUIRMA_SAVE_AT_BUSY") +
                     "=<p>a.java:" + save.how},
                noBackup,
                {{"a.java", save.saved}}};
        row.mountsOnly = onItsWay && std::string(save.how) == "same-second";
        rows.push_back(row);
      }
    }
  }
  rows.push_back({"rename, the move aside, at the second refusal",
                  {noExchange, "QUIRMA_BUSY=renameat2:1-2", "QUIRMA_AT_BUSY=2",
                   "QUIRMA_SAVE_AT_BUSY=<p>a.java:rename"},
                  false,
                  {{"a.java", kOriginal + "// saved\n"}}});
  // What came aside, saved in place as it waits to take the backup's name.
  rows.push_back({"same-second into what came aside, its move to the backup",
                  {noExchange, "QUIRMA_BUSY=rename:1", "QUIRMA_AT_BUSY=rename:1",
                   "QUIRMA_SAVE_AT_BUSY=<tmp>:same-second"},
                  false, {{"a.java", kSaved}}});
  // The new text's move into the free name refused: a file made at the name
  // meanwhile stays, and the file read where it went. (Where the server
  // refuses the run's own steps too, the move aside is refused first.)
  for (bool noBackup : {true, false}) {
    Row row{std::string("a file made at the free name") + (noBackup ? ", -nobackup" : ""),
            {noExchange, "QUIRMA_BUSY=renameat2:2", "QUIRMA_AT_BUSY=renameat2:1",
             "QUIRMA_SAVE_AT_BUSY=<p>a.java:rename"},
            noBackup,
            {{"a.java", "// saved\n"}}};
    if (noBackup) {
      row.after["<tmp>"] = kOriginal;
      row.err = refused + leftAside;
    } else {
      row.after["a.java.quirma"] = kOriginal;
    }
    row.notOnShare = true;
    rows.push_back(row);
  }
  // With the exchange.
  for (bool noBackup : {true, false}) {
    rows.push_back({std::string("same-second, the exchange") + (noBackup ? ", -nobackup" : ""),
                    {"QUIRMA_BUSY=renameat2:1", "QUIRMA_SAVE_AT_BUSY=<p>a.java:same-second"},
                    noBackup, {{"a.java", kSaved}}});
  }
  rows.push_back({"same-second into what came out, its move to the backup",
                  {"QUIRMA_BUSY=rename:1", "QUIRMA_AT_BUSY=rename:1",
                   "QUIRMA_SAVE_AT_BUSY=<tmp>:same-second"},
                  false, {{"a.java", kSaved}}});
  rows.push_back({"same-second into the new text, the exchange back",
                  {"QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:tar", "QUIRMA_BUSY=renameat2:2",
                   "QUIRMA_AT_BUSY=renameat2:1", "QUIRMA_SAVE_AT_BUSY=<p>a.java:same-second"},
                  false, {{"a.java", "#" + kNext.substr(1)}, {"<tmp>", kSaved}},
                  refused + leftAside, true});
  auto runRows = [&](const std::string& label, const std::string& top, bool plain,
                     bool share) {
    int n = 0;
    for (const Row& row : rows) {
      std::string place = top + "b" + std::to_string(++n) + "/";
      if ((row.plainOnly && !plain) || (row.mountsOnly && plain)) continue;
      if (row.notOnShare && share) continue;
      SCOPED_TRACE(label + ": " + row.what);
      writeFile(place + "a.java", kOriginal);
      std::vector<std::string> args{"-overwrite", place + "a.java"};
      if (row.noBackup) args.push_back("-nobackup");
      Result r = run(args, placedIn(place, row.settings));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(withHiddenNames(r.err), placedIn(place, row.err));
      EXPECT_EQ(textsWithHiddenNames(place), row.after);
    }
  };
  runRows("a directory", dir / "plain/", true, false);
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    runRows("the test file system, " + way.top, dir / way.top, false, way.busyWhileOpen);
  });
}

// A hidden name that a step refused as busy acts on is judged again before
// each new try: where another process put its own file there while the step
// waited, that file stays where it is, as where it was there before the
// first try. What came out of the input's name under -nobackup (by the
// exchange, or moved aside where none is offered), whose removal waits,
// goes no more: nothing is said. The new text, whose exchange with the
// input, or move into its name, waits, or an output beside its input, whose
// move to its name waits, is no more: the step is not made, and what
// happened is said ("it changed while the rename waited"), the input
// keeping its text. So on a directory,
// where the file put there has a number of its own, and on the test file
// system served each way, where numbers may not tell and the bytes the run
// read or wrote tell its own.
TEST_F(Saves, AnotherFileAtAHiddenNameWhileAStepWaitsStays) {
  struct Row {
    const char* what;
    const char* call;
    int status;
    std::string err;  // "<p>" the row's directory
    Texts after;
    std::vector<std::string> args = {"-overwrite", "-nobackup"};
    std::vector<std::string> settings = {};
    int refused = 1;  // which call of `call` is refused
    // Not where the server refuses the run's own steps too, and so the move
    // aside first.
    bool notOnShare = false;
  } rows[] = {
      {"what came out, as it is removed", "remove", 0, "",
       {{"a.java", kNext}, {"<tmp>", kSaved}}},
      {"what came aside, as it is removed", "remove", 0, "",
       {{"a.java", kNext}, {"<tmp>", kSaved}},
       {"-overwrite", "-nobackup"},
       {"QUIRMA_NO_EXCHANGE=1"}},
      {"the new text, as it is exchanged", "renameat2", 1,
       "Failed to rename the new text to '<p>a.java': it changed while the rename waited; "
       "aborted.\n",
       {{"a.java", kOriginal}, {"<tmp>", "#" + kNext.substr(1)}}},
      // The first renameat2 moved the input aside; it goes back from the
      // backup's name.
      {"the new text, as it takes the input's name", "renameat2", 1,
       "Failed to rename the new text to '<p>a.java': it changed while the rename waited; "
       "aborted.\n",
       {{"a.java", kOriginal}, {"<tmp>", "#" + kNext.substr(1)}},
       {"-overwrite"},
       {"QUIRMA_NO_EXCHANGE=1"},
       2,
       true},
      {"an output beside its input, as it is moved", "rename", 1,
       "Failed to rename the new text to '<p>a.java.quirma': it changed while the rename "
       "waited; aborted.\n",
       {{"a.java", kOriginal}, {"<tmp>", "#" + kNext.substr(1)}},
       {}},
  };
  auto runRows = [&](const std::string& label, const std::string& top, bool share) {
    int n = 0;
    for (const Row& row : rows) {
      std::string place = top + "t" + std::to_string(++n) + "/";
      if (row.notOnShare && share) continue;
      SCOPED_TRACE(label + ": " + row.what);
      writeFile(place + "a.java", kOriginal);
      std::string call = row.call;
      std::vector<std::string> args = row.args;
      args.push_back(place + "a.java");
      std::vector<std::string> settings = row.settings;
      for (const std::string& setting :
           {"QUIRMA_BUSY=" + call + ":" + std::to_string(row.refused),
            "QUIRMA_AT_BUSY=" + call + ":1",
            std::string("QUIRMA_SAVE_AT_BUSY=<tmp>:replace")}) {
        settings.push_back(setting);
      }
      Result r = run(args, settings);
      EXPECT_EQ(r.status, row.status);
      EXPECT_EQ(r.err, placedIn(place, row.err));
      EXPECT_EQ(textsWithHiddenNames(place), row.after);
    }
  };
  runRows("a directory", dir / "plain/", false);
  onEachFoldingMount(dir, [&](const FoldingWay& way) {
    runRows("the test file system, " + way.top, dir / way.top, way.busyWhileOpen);
  });
}

// An input whose directory another process moved away and put a file in
// its place, as its new text waits, holds nothing at its name any more, as
// one removed: it is refused as changed, not for the look's reason, as
// everywhere in the run a name that leads through a file is none.
TEST_F(Saves, AnInputWhoseDirectoryIsGoneIsRefusedAsChanged) {
  std::string place = dir / "n/";
  writeFile(place + "d/a.java", kOriginal);
  Result r = run({"-overwrite", place + "d/a.java"},
                 {"QUIRMA_NO_TMPFILE=1", "QUIRMA_SAVE_AT_FSYNC=" + place + "d/a.java:parent-file"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot write '" + place + "d/a.java': it changed while it was beautified.\n");
  EXPECT_EQ(readFile(place + "d"), "// not a directory\n");
  EXPECT_EQ(readFile(place + "d.moved/a.java"), kOriginal);
}

// Where a step refused as busy is judged again before a new try and a read
// of the run's own text fails, that read's failure ends the tries and is
// said, not the last refusal; the hidden name, which nothing tells, stays
// and is said. Where numbers may not tell (shown as FUSE) and the change
// time does not tell either, so that the run's text is read: an output
// beside its input, a new text exchanged with its input, and one moved into
// the input's name where no exchange is offered (what came aside, read
// first, goes back).
TEST_F(Saves, ARetryEndedByAFailedReadSaysThatRead) {
  const std::string next = kNext;
  struct Row {
    const char* what;
    std::vector<std::string> args;      // "<p>" the row's directory
    std::vector<std::string> settings;  // "<p>" as above
    const char* target;
  } rows[] = {
      {"an output beside its input", {"<p>a.java"},
       {"QUIRMA_BUSY=rename:1", "QUIRMA_FAIL_READ_TEMPORARY=1-2"}, "a.java.quirma"},
      {"a new text exchanged", {"-overwrite", "-nobackup", "<p>a.java"},
       {"QUIRMA_BUSY=renameat2:1", "QUIRMA_FAIL_READ_TEMPORARY=1-2"}, "a.java"},
      {"a new text moved into the input's name", {"-overwrite", "-nobackup", "<p>a.java"},
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_BUSY=renameat2:2", "QUIRMA_FAIL_READ_TEMPORARY=2-3"},
       "a.java"},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string top = dir / ("f" + std::to_string(++n));
    std::string place = top + "/";
    SCOPED_TRACE(row.what);
    writeFile(place + "a.java", kOriginal);
    std::vector<std::string> settings = placedIn(place, row.settings);
    settings.push_back("QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + top + ":65735546");
    settings.push_back("QUIRMA_NO_CHANGE_TIME=1");
    Result r = run(placedIn(place, row.args), settings);
    EXPECT_EQ(r.status, 1);
    std::string target = place + row.target;
    EXPECT_EQ(withHiddenNames(r.err),
              "Failed to rename the new text to '" + target +
                  "': input/output error; aborted.\nKept '" + place +
                  ".quirma-<tmp>.tmp', which holds the new text of '" + target +
                  "': input/output error; aborted.\n");
    EXPECT_EQ(textsWithHiddenNames(place), (Texts{{"a.java", kOriginal}, {"<tmp>", next}}));
  }
}

// On the test file system served as a Samba share (a file open, or just
// closed, is not removed or renamed over; a file written gets its time as
// it is closed), with no exchange offered, another process holds the input
// open from before the run. Where it lets go without a save, the move of
// the input aside waits for it and the input is replaced, its original in
// the backup: the run's looks between the tries do not keep a name busy,
// whose own close the share would hear of late. So where the change time
// tells, and where it is the modification time shown again (as through
// smbnetfs), which the build before lost to its reads of the run's own text
// before each try. Where it saves first, through the descriptor it held, at
// the first refusal or a later one, whether the save shows a new time or
// keeps it, the save is told and kept, and no backup is made.
TEST_F(Saves, AnInputHeldOpenWhileItsRenameWaitsIsReplacedOrItsSaveKept) {
  FoldingMount mount;
  std::string skip = mount.start(dir, asAShare());
  if (!skip.empty()) GTEST_SKIP() << skip;
  struct Row {
    const char* how;  // QUIRMA_HOLD's
    int at;           // the refusal it lets go at
  } rows[] = {{"nothing", 1}, {"nothing", 3}, {"write", 1}, {"same-second", 1}, {"same-second", 2}};
  int n = 0;
  for (bool changeTimeTells : {true, false}) {
    for (const Row& row : rows) {
      for (bool noBackup : {true, false}) {
        std::string place = dir / ("sm/h" + std::to_string(++n) + "/");
        SCOPED_TRACE(std::string(row.how) + " at refusal " + std::to_string(row.at) +
                     (noBackup ? ", -nobackup" : "") +
                     (changeTimeTells ? "" : ", the change time the modification time"));
        writeFile(place + "a.java", kOriginal);
        std::vector<std::string> args{"-overwrite", place + "a.java"};
        if (noBackup) args.push_back("-nobackup");
        std::vector<std::string> settings{"QUIRMA_NO_EXCHANGE=1",
                                          "QUIRMA_HOLD=" + place + "a.java:" + row.how,
                                          "QUIRMA_AT_BUSY=" + std::to_string(row.at)};
        if (!changeTimeTells) settings.push_back("QUIRMA_NO_CHANGE_TIME=1");
        Result r = run(args, settings);
        bool saves = std::string(row.how) != "nothing";
        EXPECT_EQ(r.status, saves ? 2 : 0);
        EXPECT_EQ(r.err, saves ? "Cannot write '" + place + "a.java': it changed while it was "
                                 "beautified.\n"
                               : "");
        Texts after{{"a.java", saves ? kSaved : kNext}};
        if (!noBackup && !saves) after["a.java.quirma"] = kOriginal;
        EXPECT_EQ(textsIn(place), after);
      }
    }
  }
}

// Where no exchange is offered and the rename over the input was refused as
// busy, the input is moved aside and judged there; the new text's move into
// the freed name may then wait in its turn. A process that held the input
// open and saves into what was moved aside during that wait keeps its save:
// it is judged again before each try, and put back. On a directory, and
// where numbers may not tell (shown as FUSE).
TEST_F(Saves, ASaveIntoWhatWasMovedAsideWhileTheNewTextWaitsIsPutBack) {
  for (bool fuse : {false, true}) {
    std::string place = dir / (fuse ? "fuse/" : "plain/");
    SCOPED_TRACE(fuse ? "shown as FUSE" : "a directory");
    writeFile(place + "a.java", kOriginal);
    std::vector<std::string> settings{"QUIRMA_NO_EXCHANGE=1", "QUIRMA_BUSY=rename:1,renameat2:2",
                                      "QUIRMA_AT_BUSY=renameat2:1",
                                      "QUIRMA_HOLD=" + place + "a.java:write"};
    if (fuse) settings.push_back("QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + dir / "fuse" + ":65735546");
    Result r = run({"-overwrite", "-nobackup", place + "a.java"}, settings);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Cannot write '" + place + "a.java': it changed while it was beautified.\n");
    EXPECT_EQ(textsWithHiddenNames(place), (Texts{{"a.java", kSaved}}));
  }
}

// What came out of the input's name, a save, goes back to that name, and
// so does a save into the new text that came back for it; where that move
// is refused as busy, another process's file put at its hidden name
// meanwhile is not moved to the input's name: it stays, and so does what
// the input's name holds, and what happened is said. Put back where no exchange is
// offered (moved aside after a busy rename), or exchanged.
TEST_F(Saves, AnotherFileAtTheHiddenNameOfASaveIsNotMovedBack) {
  const std::string appended = "// appended\n";
  // Another's file: what the hidden name held, its first byte changed.
  auto others = [](const std::string& text) { return "#" + text.substr(1); };
  struct Row {
    const char* what;
    std::vector<std::string> settings;  // "<p>" the row's directory
    const char* refusal;                // said before the failure
    std::string hidden;                 // what the hidden name held at the refusal
    std::string atName;                 // what the input's name holds after ("": nothing)
  } rows[] = {
      // Saved by a rename before it was moved aside; the second renameat2
      // is the move back.
      {"put back after it was moved aside",
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_SAVE_BEFORE_RENAME=<p>a.java:append",
        "QUIRMA_BUSY=renameat2:2"},
       "Cannot write '<p>a.java': it changed while it was beautified.\n", kOriginal + appended,
       ""},
      {"exchanged back",
       {"QUIRMA_SAVE_BEFORE_EXCHANGE=<p>a.java:append", "QUIRMA_BUSY=renameat2:2"}, "",
       kOriginal + appended, kNext},
      {"a save into the new text that came back, exchanged again",
       {"QUIRMA_SAVE_AT_NAMING=<p>a.java:append",
        "QUIRMA_SAVE_AT_SECOND_EXCHANGE=<p>a.java:append", "QUIRMA_BUSY=renameat2:3"},
       "", kNext + appended, kOriginal + appended},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string place = dir / ("c" + std::to_string(++n) + "/");
    SCOPED_TRACE(row.what);
    writeFile(place + "a.java", kOriginal);
    std::vector<std::string> settings = placedIn(place, row.settings);
    settings.push_back("QUIRMA_AT_BUSY=renameat2:1");
    settings.push_back("QUIRMA_SAVE_AT_BUSY=<tmp>:replace");
    Result r = run({"-overwrite", "-nobackup", place + "a.java"}, settings);
    Texts expected{{"<tmp>", others(row.hidden)}};
    if (!row.atName.empty()) expected["a.java"] = row.atName;
    EXPECT_EQ(textsWithHiddenNames(place), expected) << "said: " << r.err;
    EXPECT_EQ(r.status, 1);
    std::string refusal = placedIn(place, std::string(row.refusal));
    EXPECT_EQ(withHiddenNames(r.err), refusal + "Failed to rename '" + place +
                                          ".quirma-<tmp>.tmp' back to '" + place +
                                          "a.java': it changed while the rename waited; "
                                          "aborted.\n");
  }
}

// A new file whose close fails is read back through a descriptor held over
// the close where numbers may not tell, and goes as the run's: also where
// the file system offers unnamed files, which are made open for reading
// too. Shown as FUSE on a directory that offers them, for a new text and an
// output beside its input.
TEST_F(Saves, ANewFileWhoseCloseFailsGoesWhereUnnamedFilesAreOffered) {
  struct Row {
    const char* what;
    std::vector<std::string> args;  // "<p>" the row's directory
    const char* target;
  } rows[] = {{"a new text", {"-overwrite", "<p>a.java"}, "a.java"},
              {"an output beside its input", {"<p>a.java"}, "a.java.quirma"}};
  int n = 0;
  for (const Row& row : rows) {
    std::string place = dir / ("u" + std::to_string(++n) + "/");
    SCOPED_TRACE(row.what);
    writeFile(place + "a.java", kOriginal);
    Result r = run(placedIn(place, row.args),
                   {"QUIRMA_FILE_SYSTEM_TYPE_UNDER=" + place.substr(0, place.size() - 1) +
                        ":65735546",
                    "QUIRMA_FAIL_FCLOSE=1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Failed to write file '" + place + row.target +
                         "': input/output error; aborted.\n");
    EXPECT_EQ(textsWithHiddenNames(place), (Texts{{"a.java", kOriginal}}));
  }
}

// A second pass over an input the run replaced, where times are whole
// seconds, reads the file it opens to know it as the run's text; a read
// that fails there decides nothing and is said, not taken for a change.
TEST_F(Saves, AFailedReadOfTheRunsOwnTextIsSaidNotTakenForAChange) {
  std::string place = dir / "w/";
  writeFile(place + "a.java", kOriginal);
  // Reads 1 to 3 are the first pass's; 4 and 5 the second pass's of what
  // the file it opened holds.
  Result r = run({"-overwrite", place + "a.java", place + "a.java"},
                 {"QUIRMA_WHOLE_SECONDS=1", "QUIRMA_FAIL_READ=4-5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Cannot process '" + place +
                       "a.java': input/output error.\nUnable to beautify file '" + place +
                       "a.java'\n");
  EXPECT_EQ(textsIn(place)["a.java.quirma"], kOriginal);
}

}  // namespace
}  // namespace quirma::testing
