// Where no exchange is offered, the new text takes its input's name, and
// what came aside goes back to it, by the first way the file system offers
// and does not refuse: a rename that refuses a name taken, a hard link, a
// rename just after a look. A refusal for any cause but the name being
// taken leads to the next way, never to an input's name left empty.
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using Texts = std::map<std::string, std::string>;

const std::string kOriginal = "class A {}\n";
const std::string kNext = "[noenum]\n" + kOriginal;

class Ways : public ProgramTest {
 protected:
  // The copier with -quiet -noenum -overwrite, with the settings of the
  // failure library.
  Result run(std::vector<std::string> args, std::vector<std::string> settings) const {
    std::vector<std::string> all{"-quiet", "-noenum", "-overwrite"};
    all.insert(all.end(), args.begin(), args.end());
    settings.push_back("QUIRMACFG=" + dir / "ruz.cfg");
    return runProgram(withFailures(call(QUIRMA_TESTFRONT, all), settings));
  }
  // What each file below `place` holds, each hidden name of the run's as
  // "<tmp>".
  Texts textsIn(const std::string& place) const {
    Texts texts;
    for (const std::string& name : listTree(dir / place)) {
      if (name.back() == '/') continue;
      std::string shown =
          std::regex_replace(name, std::regex("\\.quirma-[0-9a-f-]+\\.tmp"), "<tmp>");
      texts[shown] = read(place + "/" + name);
    }
    return texts;
  }
};

// The lines of the call log that name `call` of `kind` ("" for any) and
// were refused.
int refusals(const std::string& log, const std::string& call, const std::string& kind) {
  int count = 0;
  for (const std::string& line : linesOf(log)) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty() || words.front() != call || words.back() == "0") continue;
    if (kind.empty() || (words.size() > 1 && words[1] == kind)) ++count;
  }
  return count;
}

// Links refused with "permission denied" (sshfs whose served directory is
// on exFAT) or failing, where no rename refuses a name taken either: the
// new text takes the name by a rename after a look, with a backup and
// without, for one input and for a tree. What the file system refused is
// asked of it once in the run, not once per input: it answers for each
// directory on it.
TEST_F(Ways, ALinkRefusedForAnyCauseGivesWayToTheNext) {
  int n = 0;
  for (const char* cause : {"EACCES", "EIO"}) {
    for (bool backup : {true, false}) {
      for (bool tree : {false, true}) {
        std::string place = "r" + std::to_string(++n);
        SCOPED_TRACE(std::string(cause) + (backup ? " backup" : " -nobackup") +
                     (tree ? " tree" : " one input"));
        std::vector<std::string> inputs{"A.java"};
        if (tree) inputs = {"A.java", "B.java", "d/C.java", "d/D.java"};
        Texts expected;
        for (const std::string& input : inputs) {
          write(place + "/" + input, kOriginal);
          expected[input] = kNext;
          if (backup) expected[input + ".quirma"] = kOriginal;
        }
        std::string log = dir / place + ".log";
        std::vector<std::string> args;
        if (!backup) args.push_back("-nobackup");
        args.push_back(tree ? place : place + "/A.java");
        Result r = run(args, {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_NO_NOREPLACE=1",
                              std::string("QUIRMA_FAIL_LINK=") + cause, "QUIRMA_CALL_LOG=" + log});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(textsIn(place), expected);
        std::string calls = readFile(log);
        EXPECT_EQ(refusals(calls, "renameat2", "exchange"), 1) << calls;
        EXPECT_EQ(refusals(calls, "renameat2", "noreplace"), 1) << calls;
        EXPECT_EQ(refusals(calls, "linkat", ""), 1) << calls;
      }
    }
  }
}

// A way refused as though the name were taken, where a look finds nothing
// there (a server whose cache still shows a name that went): the next way
// takes it, and the input is replaced, not refused with its name empty.
TEST_F(Ways, ARefusalAsTakenWhereNothingIsThereGivesWayToTheNext) {
  struct Row {
    const char* what;
    std::vector<std::string> settings;
  } rows[] = {
      // The first rename that refuses a name taken moved the input aside.
      {"rename refusing a name taken", {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_EEXIST_AT=renameat2:2"}},
      // Named new texts: no link names an unnamed one first.
      {"link",
       {"QUIRMA_NO_EXCHANGE=1", "QUIRMA_NO_NOREPLACE=1", "QUIRMA_NO_TMPFILE=1",
        "QUIRMA_EEXIST_AT=linkat:1"}},
  };
  int n = 0;
  for (const Row& row : rows) {
    for (bool backup : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (backup ? " backup" : " -nobackup"));
      std::string place = "r" + std::to_string(++n);
      write(place + "/A.java", kOriginal);
      std::vector<std::string> args;
      if (!backup) args.push_back("-nobackup");
      args.push_back(place + "/A.java");
      Result r = run(args, row.settings);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      Texts expected{{"A.java", kNext}};
      if (backup) expected["A.java.quirma"] = kOriginal;
      EXPECT_EQ(textsIn(place), expected);
    }
  }
}

// Where the new text cannot take the input's name by any way, what came
// aside goes back by every way the file system offers, one refused
// leading to the next. Where every way refuses that too, the run says
// that the name is left empty and where its text is.
TEST_F(Ways, WhatCameAsideGoesBackByEveryWayOrTheEmptyNameIsSaid) {
  // The renames that refuse a name taken fail (the new text's move in and
  // the move back), and so do links.
  const std::vector<std::string> refused{"QUIRMA_NO_EXCHANGE=1", "QUIRMA_FAIL_EXCHANGE=2-3",
                                         "QUIRMA_FAIL_LINK=EACCES"};
  const std::string moveInFailed =
      "Failed to rename the new text to '<p>/A.java': input/output error; aborted.\n";
  struct Row {
    const char* what;
    bool backup;
    const char* failRename;  // the plain renames that fail
    std::string err;         // "<p>" the row's directory
    Texts after;
  } rows[] = {
      // The move in's rename after a look fails; the move back's does not.
      {"back by a rename after a look", false, "1", moveInFailed, {{"A.java", kOriginal}}},
      // The first plain rename moves the input on to the backup's name.
      {"back from the backup by a rename after a look",
       true,
       "2",
       moveInFailed,
       {{"A.java", kOriginal}}},
      {"no way back",
       false,
       "1-2",
       moveInFailed +
           "Failed to rename '<p>/<tmp>' back to '<p>/A.java': input/output error; aborted.\n"
           "'<p>/A.java' is left empty: what it held is at '<p>/<tmp>'.\n",
       {{"<tmp>", kOriginal}}},
      {"no way back from the backup",
       true,
       "2-3",
       moveInFailed +
           "Failed to rename '<p>/A.java.quirma' back to '<p>/A.java': input/output error; "
           "aborted.\n'<p>/A.java' is left empty: what it held is at '<p>/A.java.quirma'.\n",
       {{"A.java.quirma", kOriginal}}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string place = "r" + std::to_string(++n);
    write(place + "/A.java", kOriginal);
    std::vector<std::string> args;
    if (!row.backup) args.push_back("-nobackup");
    args.push_back(place + "/A.java");
    std::vector<std::string> settings = refused;
    settings.push_back(std::string("QUIRMA_FAIL_RENAME=") + row.failRename);
    Result r = run(args, settings);
    EXPECT_EQ(r.status, 1);
    std::string err = std::regex_replace(r.err, std::regex("\\.quirma-[0-9a-f-]+\\.tmp"), "<tmp>");
    EXPECT_EQ(err, std::regex_replace(row.err, std::regex("<p>"), place));
    EXPECT_EQ(textsIn(place), row.after);
  }
}

}  // namespace
}  // namespace quirma::testing
