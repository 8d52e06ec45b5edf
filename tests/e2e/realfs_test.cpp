// Writing over inputs on real file systems whose device and inode numbers do
// not tell whether two names are one file (tests/e2e/mounts.h): exFAT, where
// each spelling of a name shows a number, a size and cached bytes of its own,
// and an overlay without the inodes index, where a hard-linked lower file
// gets new numbers as it is first changed. Nothing the run wrote or reads is
// replaced through another spelling, and a file is not refused for numbers
// that changed alone.
#include <unistd.h>

#include <ctime>
#include <map>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mounts.h"

namespace quirma::testing {
namespace {

using Texts = std::map<std::string, std::string>;

class RealFileSystems : public ProgramTest {
 protected:
  // The program (`real`: with the default layout; else the copier) run in
  // `directory`, with the settings of the failure library; the empty
  // default configuration is found from anywhere.
  Result runIn(const std::string& directory, bool real, std::vector<std::string> args,
               std::vector<std::string> settings = {}) const {
    if (real) args.insert(args.begin(), "-cfg=" + std::string(QUIRMA_DEFAULT_CFG));
    Invocation c = call(real ? QUIRMA_PROGRAM : QUIRMA_TESTFRONT, std::move(args));
    c.directory = directory;
    settings.push_back("QUIRMACFG=" + dir / "ruz.cfg");
    return runProgram(withFailures(c, settings));
  }
};

// What each name below `directory` holds, a directory (name ending in '/')
// nothing. Each name is read as the directory lists it: on exFAT another
// spelling may show a size the kernel kept from before the run.
Texts textsIn(const std::string& directory) {
  Texts texts;
  for (const std::string& name : listTree(directory)) {
    texts[name] = name.back() == '/' ? "" : readFile(directory + "/" + name);
  }
  return texts;
}

// Each name below `at` holds what `after` says. A call the server could not
// serve ends it (a rename of a file over itself in another spelling does):
// that fails the test, and the image, mounted again, shows what is left.
void expectLeft(ExfatMount& mount, const std::string& at, const Texts& after) {
  if (!mount.serving()) {
    ADD_FAILURE() << "the exFAT server stopped";
    ASSERT_EQ(mount.remount(), "");
  }
  EXPECT_EQ(textsIn(at), after);
}

// On exFAT a second spelling of a name that the run gave a new text, or of
// another input, is refused before it is read, and nothing is written
// through it. Read through that spelling, the file may show the size it had
// before the run replaced it: a longer new text is read cut, and one of the
// same size passes for the original, which its backup would lose. The
// refusal goes by spelling alone, the same whether or not the kernel still
// holds what it saw of each name when the second spelling comes. Distinct
// names are written as anywhere.
TEST_F(RealFileSystems, OnExfatNoSpellingOfANameTheRunWroteOrReadsIsReplaced) {
  ExfatMount mount;
  std::string skip = mount.start(dir);
  if (!skip.empty()) GTEST_SKIP() << skip;

  // Beautified with the default layout, A keeps its size.
  const std::string a = "class A{\nint x;     \n}\n";
  const std::string laidOut = "class A {\n    int x;\n}\n";
  const std::string b = "class B {}\n";
  const std::string next = "[noenum]\n";
  struct Row {
    const char* what;
    bool real;             // the program itself, else the copier (with -noenum)
    std::string in;        // where it runs, below the row's directory
    std::vector<std::string> args;
    Texts before;          // below the row's directory
    int status;
    std::string err;
    Texts after;           // the whole tree below the row's directory
  } rows[] = {
      {"one input in two spellings", true, "", {"-overwrite", "Foo.java", "foo.java"},
       {{"foo.java", a}}, 2,
       "Cannot write 'foo.java.quirma' for 'foo.java': it was written for 'Foo.java' in this "
       "run.\n",
       {{"Foo.java", laidOut}, {"Foo.java.quirma", a}}},
      {"one input in two spellings beyond ASCII", true, "",
       {"-overwrite", "\u00c9.java", "\u00e9.java"}, {{"\u00e9.java", a}}, 2,
       "Cannot write '\u00e9.java.quirma' for '\u00e9.java': it was written for '\u00c9.java' in "
       "this run.\n",
       {{"\u00c9.java", laidOut}, {"\u00c9.java.quirma", a}}},
      {"the same, -nobackup", true, "", {"-overwrite", "-nobackup", "Foo.java", "foo.java"},
       {{"foo.java", a}}, 2,
       "Cannot write 'foo.java' for 'foo.java': it was written for 'Foo.java' in this run.\n",
       {{"Foo.java", laidOut}}},
      {"a directory in two spellings", false, "", {"-overwrite", "Sub", "SUB"},
       {{"Sub/foo.java", a}}, 2,
       "Cannot write 'SUB/foo.java.quirma' for 'SUB/foo.java': it was written for "
       "'Sub/foo.java' in this run.\n",
       {{"Sub/", ""}, {"Sub/foo.java", next + a}, {"Sub/foo.java.quirma", a}}},
      {"the file and its directory", false, "", {"-overwrite", "Foo.java", "."},
       {{"foo.java", a}}, 2,
       "Cannot write './foo.java.quirma' for './foo.java': it was written for 'Foo.java' in this "
       "run.\n",
       {{"Foo.java", next + a}, {"Foo.java.quirma", a}}},
      {"another extension", false, "", {"-overwrite", "-outext=bak", "Foo.java", "foo.java"},
       {{"foo.java", a}}, 2,
       "Cannot write 'foo.java.bak' for 'foo.java': it was written for 'Foo.java' in this "
       "run.\n",
       {{"Foo.java", next + a}, {"Foo.java.bak", a}}},
      {"both spellings in a list file", false, "", {"-overwrite", "@l.lst"},
       {{"foo.java", a}, {"l.lst", "Foo.java\nfoo.java\n"}}, 2,
       "Cannot write 'foo.java.quirma' for 'foo.java': it was written for 'Foo.java' in this "
       "run.\n",
       {{"Foo.java", next + a}, {"Foo.java.quirma", a}, {"l.lst", "Foo.java\nfoo.java\n"}}},
      {"an output at another input's name", false, "",
       {"-outext=java", "Foo.java", "FOO.JAVA.JAVA"},
       {{"foo.java", a}, {"foo.java.java", b}}, 2,
       "Cannot write 'Foo.java.java' for 'Foo.java': it is an input of this run.\n",
       {{"foo.java", a}, {"foo.java.java", b}, {"FOO.JAVA.JAVA.java", next + b}}},
      {"a backup at another input's name", false, "",
       {"-overwrite", "-outext=java", "Foo.java", "FOO.JAVA.JAVA"},
       {{"foo.java", a}, {"foo.java.java", b}}, 2,
       "Cannot write 'Foo.java.java' for 'Foo.java': it is an input of this run.\n",
       {{"foo.java", a}, {"FOO.JAVA.JAVA", next + b}, {"FOO.JAVA.JAVA.java", b}}},
      // Renamed over its own name in another spelling, the input would go.
      {"an output directory that is the input's own", false, "p3",
       {"-outdir=../P3", "sub/foo.java"}, {{"p3/sub/foo.java", a}}, 2,
       "Cannot write '../P3/sub/foo.java' for 'sub/foo.java': it is an input of this run.\n",
       {{"p3/", ""}, {"p3/sub/", ""}, {"p3/sub/foo.java", a}}},
      {"distinct names, one named twice", false, "",
       {"-overwrite", "foo.java", "Bar.java", "foo.java"}, {{"foo.java", a}, {"Bar.java", b}}, 0,
       "",
       {{"foo.java", next + next + a}, {"foo.java.quirma", a}, {"Bar.java", next + b},
        {"Bar.java.quirma", b}}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string at = mount.at + "/r" + std::to_string(++n);
    std::filesystem::create_directories(at);
    for (const auto& [name, text] : row.before) writeFile(at + "/" + name, text);
    std::vector<std::string> args{"-quiet"};
    if (!row.real) args.push_back("-noenum");
    args.insert(args.end(), row.args.begin(), row.args.end());
    Result r = runIn(row.in.empty() ? at : at + "/" + row.in, row.real, args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    expectLeft(mount, at, row.after);
  }
}

// Returns as a new second of the clock begins.
void waitForNextSecond() {
  std::time_t now = std::time(nullptr);
  while (std::time(nullptr) == now) ::usleep(1000);
}

// On exFAT, which offers no exchange, a save that keeps the input's size and
// modification time (tar -x) just before the input is moved aside is told
// by its bytes: the input is refused and keeps the save. So is one where the
// kernel forgot the name too, so that what came aside shows another number
// than the one read. A file
// that the server showed under a new number once the kernel dropped its
// caches (as memory pressure makes it) is read and replaced as any other,
// between its collection and its open, or between its open and its
// replacement. A second run over two spellings of one name, whose first
// spelling holds the first run's text, refuses the second spelling for the
// reason the first run gave.
TEST_F(RealFileSystems, OnExfatASaveIsToldAndARenumberedFileIsWritten) {
  ExfatMount mount;
  std::string skip = mount.start(dir);
  if (!skip.empty()) GTEST_SKIP() << skip;

  const std::string a = "class A{\nint x;     \n}\n";
  const std::string next = "[noenum]\n" + a;
  const std::string laidOut = "class A {\n    int x;\n}\n";
  auto renumberedAt = [](const std::string& at) {
    return std::vector<std::string>{"QUIRMA_RENUMBER=foo.java", "QUIRMA_RENUMBER_AT=" + at,
                                    "QUIRMA_RENUMBER_BY=drop-caches"};
  };
  struct Row {
    const char* what;
    bool real;  // the program itself, else the copier (with -noenum)
    std::vector<std::string> args;
    std::vector<std::string> settings;
    int runs;  // the last one, with the settings, is checked
    int status;
    std::string err;
    Texts after;
  } rows[] = {
      {"a save by tar before the move aside", false, {"-overwrite", "foo.java"},
       {"QUIRMA_SAVE_BEFORE_RENAME=foo.java:tar"}, 1, 2,
       "Cannot write 'foo.java': it changed while it was beautified.\n",
       {{"foo.java", "#" + a.substr(1)}}},
      {"the same, renumbered as it is moved aside", false, {"-overwrite", "foo.java"},
       {"QUIRMA_SAVE_BEFORE_RENAME=foo.java:tar", "QUIRMA_RENUMBER=foo.java",
        "QUIRMA_RENUMBER_AT=rename:1", "QUIRMA_RENUMBER_BY=drop-caches"},
       1, 2, "Cannot write 'foo.java': it changed while it was beautified.\n",
       {{"foo.java", "#" + a.substr(1)}}},
      {"renumbered between its open and its replacement", false, {"-overwrite", "foo.java"},
       renumberedAt("fsync:1"), 1, 0, "", {{"foo.java", next}, {"foo.java.quirma", a}}},
      {"renumbered between its collection and its open, -outdir", false,
       {"-outdir=out", "foo.java"}, renumberedAt("open:1"), 1, 0, "",
       {{"foo.java", a}, {"out/", ""}, {"out/foo.java", next}}},
      {"one input in two spellings, -nobackup, a second run", true,
       {"-overwrite", "-nobackup", "Foo.java", "foo.java"}, {}, 2, 2,
       "Cannot write 'foo.java' for 'foo.java': it was written for 'Foo.java' in this run.\n",
       {{"Foo.java", laidOut}}},
      {"the same, the second spelling renumbered as it is opened", true,
       {"-overwrite", "-nobackup", "Foo.java", "foo.java"}, renumberedAt("open:1"), 2, 2,
       "Cannot write 'foo.java' for 'foo.java': it was written for 'Foo.java' in this run.\n",
       {{"Foo.java", laidOut}}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string at = mount.at + "/s" + std::to_string(++n);
    std::filesystem::create_directories(at);
    writeFile(at + "/foo.java", a);
    std::vector<std::string> args{"-quiet"};
    if (!row.real) args.push_back("-noenum");
    args.insert(args.end(), row.args.begin(), row.args.end());
    // The second run's text shows the first one's modification time where
    // both are written within one second (exFAT keeps whole seconds).
    if (row.runs > 1) waitForNextSecond();
    Result r;
    for (int run = 1; run <= row.runs; ++run) {
      r = runIn(at, row.real, args, run == row.runs ? row.settings : std::vector<std::string>{});
    }
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    expectLeft(mount, at, row.after);
  }
}

// On an overlay without the inodes index, a lower input with a second hard
// link (another input's or no input's) is copied up as a new file with new
// numbers when it is first changed: as its new text and its original are
// exchanged, or as a link is made of it for the backup where no exchange is
// offered. What came out is known by its size and modification time, and
// the input is replaced, where the build that trusted the numbers took it
// for a change and refused it; the second name keeps the original. Nor is
// anything exchanged back: a failed look where one would come before that
// changes nothing.
TEST_F(RealFileSystems, OnAnOverlayWithoutIndexACopiedUpInputIsReplaced) {
  const std::string original = "class A {}\n";
  struct Row {
    const char* what;
    std::vector<std::string> args;  // after "-quiet -noenum -overwrite"
    std::vector<std::string> failures;
    std::string backup = "Foo.java.quirma";  // "" for none
    OverlayOptions options = {};
    std::string second = "Two.java";  // the lower file's other name
    std::string olderBackup = "";     // Foo.java.quirma in the lower layer
  } rows[] = {
      {"-overwrite", {"Foo.java"}, {}},
      {"a second name that is no input", {"Foo.java"}, {}, "Foo.java.quirma", {}, "keep.txt"},
      {"another extension", {"-outext=bak", "Foo.java"}, {}, "Foo.java.bak"},
      {"an older backup", {"Foo.java"}, {}, "Foo.java.quirma", {}, "Two.java", "older\n"},
      {"-nobackup", {"-nobackup", "Foo.java"}, {}, ""},
      {"the input named twice", {"Foo.java", "Foo.java"}, {}},
      {"no exchange", {"Foo.java"}, {"QUIRMA_NO_EXCHANGE=1"}},
      // The fourth look at the input's name: the one before the exchange back.
      {"the look before an exchange back fails", {"Foo.java"}, {"QUIRMA_FAIL_STAT=Foo.java:4-4"}},
      {"-overwrite, lower elsewhere", {"Foo.java"}, {}, "Foo.java.quirma",
       {.lowerElsewhere = true}},
      {"no exchange, lower elsewhere", {"Foo.java"}, {"QUIRMA_NO_EXCHANGE=1"}, "Foo.java.quirma",
       {.lowerElsewhere = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir layers;
    OverlayMount mount;
    std::string skip = mount.start(layers, [&](const std::string& lower) {
      writeFile(lower + "/Foo.java", original);
      ASSERT_EQ(::link((lower + "/Foo.java").c_str(), (lower + "/" + row.second).c_str()), 0);
      if (!row.olderBackup.empty()) writeFile(lower + "/Foo.java.quirma", row.olderBackup);
    }, row.options);
    if (!skip.empty()) GTEST_SKIP() << skip;

    std::vector<std::string> args{"-quiet", "-noenum", "-overwrite"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    Result r = runIn(mount.at, false, args, row.failures);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Each pass over the input adds a line.
    std::string text = original;
    for (const std::string& arg : row.args) {
      if (arg == "Foo.java") text = "[noenum]\n" + text;
    }
    Texts after{{"Foo.java", text}, {row.second, original}};
    if (!row.backup.empty()) after[row.backup] = original;
    EXPECT_EQ(textsIn(mount.at), after);
  }
}

}  // namespace
}  // namespace quirma::testing
