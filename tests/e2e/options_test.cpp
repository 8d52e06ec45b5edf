// Options where they stand, rule settings, configuration files, list files,
// the default configuration file and its search path.
#include <sys/stat.h>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using Options = ProgramTest;

// The line that -V lists for rule n.
std::string listedRule(const Result& r, int n) {
  // Matches the -V listing lines: leading spaces, then '*' or a blank, the rule number and two
  // spaces, then a lowercase name. For example, "    *1  indent (3) [HOR] <GL>" matches for n = 1.
  // In these tests a '*' appears where a setting reached the rule, and a blank where it did not.
  std::regex line("^ +[* ]" + std::to_string(n) + "  [a-z]+ .*");
  for (const std::string& l : linesOf(r.err)) {
    if (std::regex_match(l, line)) return l;
  }
  // No matching line gives "", so a missing rule fails the caller's comparison instead of
  // throwing.
  return "";
}

bool startsWith(const std::string& text, const std::string& prefix) {
  // If the text is shorter than the prefix, the compared piece differs, so the result is false.
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(Options, NoticesOfTheOptionParser) {
  // Read whole or not at all: a line that acted would give a notice first.
  write("list.lst", "A.java\n");
  // The unrecognized --zzz would give a notice if any line of x.cfg acted before the failed read.
  write("x.cfg", "--zzz\n");
  write("sub/A.java", "");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string notices;  // what follows the version block
    // When non-empty, these are passed to withFailures for that case only.
    std::vector<std::string> failures = {};  // of the preloaded library
  } cases[] = {
      {{"--", "-v", "--indent=abc", "--indent=4x", "--zzz", "--0", "--163", "---indent"},
       1,
       notice("Unrecognized option '--' discarded...") +
           notice("Unrecognized option '-v' discarded...") +
           notice("Unrecognized option '--indent=abc' discarded...") +
           notice("Unrecognized option '--indent=4x' discarded...") +
           notice("Unrecognized option '--zzz' discarded...") +
           notice("Unrecognized option '--0' discarded...") +
           notice("Unrecognized option '--163' discarded...") +
           notice("Unrecognized option '---indent' discarded...")},
      // Numbers an int cannot hold name no rule and are no value.
      {{"--4294967297", "--indent=99999999999"},
       1,
       notice("Unrecognized option '--4294967297' discarded...") +
           notice("Unrecognized option '--indent=99999999999' discarded...")},
      {{"--tablen=0"},
       1,
       notice("Argument for rule '--tablen' requires minimum value '1' (ignored value "
              "specified)...")},
      {{"-cfg"}, 1, notice("Missing argument for option '-cfg'; aborted.")},
      {{"-cfg="}, 1, notice("Missing argument for option '-cfg'; aborted.")},
      {{"-javadoc"}, 1, notice("Missing argument for option '-javadoc'; aborted.")},
      {{"-outdir="}, 1, notice("Missing argument for option '-outdir'; aborted.")},
      {{"-outext"}, 1, notice("Missing argument for option '-outext'; aborted.")},
      {{"@"}, 1, notice("Failed to open file '': no such file or directory; aborted.")},
      {{"@nolist"},
       1,
       notice("Failed to open file 'nolist': no such file or directory; aborted.")},
      {{"-cfg=nocfg"},
       1,
       notice("Failed to open file 'nocfg': no such file or directory; aborted.")},
      {{"-cfg=sub"}, 1, notice("Failed to open file 'sub': is a directory; aborted.")},
      // The second read would find the end.
      {{"@list.lst"},
       1,
       notice("Failed to read file 'list.lst': input/output error; aborted."),
       {"QUIRMA_FAIL_READ=2", "QUIRMA_FAIL_READ_OF=.lst"}},
      {{"-cfg=x.cfg"},
       1,
       notice("Failed to read file 'x.cfg': input/output error; aborted."),
       {"QUIRMA_FAIL_READ=2", "QUIRMA_FAIL_READ_OF=x.cfg"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Appended after the case's own arguments, so the tested notices come first.
    args.push_back("-quiet");
    Invocation program = call(QUIRMA_PROGRAM, args);
    if (!c.failures.empty()) program = withFailures(program, c.failures);
    Result r = runProgram(program);
    // Each case has at least one argument, so c.args[0] labels the failing case.
    EXPECT_EQ(r.status, c.status) << c.args[0];
    // Only the prefix is checked: the notices must follow the version block directly and in the
    // given order, and whatever comes after them is ignored.
    EXPECT_TRUE(startsWith(r.err, kVersionBlock + c.notices)) << c.args[0] << "\n" << r.err;
  }
}

// The cases show that the later of -noenum and -noassert decides the marker. Unrelated options,
// including a second -stdout, add no marker and no error output.
TEST_F(Options, LanguageLevelIsTheLastOfItsOptions) {
  write("A.java", "x\n");
  struct Case {
    std::vector<std::string> args;
    std::string marker;
  } cases[] = {
      {{}, ""},
      {{"-noenum"}, "[noenum]\n"},
      {{"-noassert"}, "[noassert]\n"},
      {{"-noenum", "-noassert"}, "[noassert]\n"},
      {{"-noassert", "-noenum"}, "[noenum]\n"},
      {{"-javadoc=x", "-outdir=a=b", "-stdout"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The case's options stay ahead of the input name A.java.
    args.insert(args.end(), {"-quiet", "-stdout", "A.java"});
    Result r = copier(args);
    EXPECT_EQ(r.status, 0);
    // The marker line is put before the copied text "x\n".
    EXPECT_EQ(r.out, c.marker + "x\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(Options, ConfigurationFilesActWhereTheyStand) {
  write("c.cfg",
        "--indent=3\n"
        " \t--tablen=6\r\n"
        "indent=9 is not an option line\n"
        "# nor is this\n"
        "@list\n"
        "\n"
        "--wrap\n");
  // --indent=2 comes first and c.cfg's --indent=3 comes later, so 3 wins; the next call reverses
  // the order and gets 2.
  EXPECT_EQ(listedRule(quirma({"-V", "-quiet", "--indent=2", "-cfg=c.cfg"}), 1),
            "    *1  indent (3) [HOR] <GL>");
  Result r = quirma({"-V", "-quiet", "-cfg=c.cfg", "--indent=2"});
  EXPECT_EQ(listedRule(r, 1), "    *1  indent (2) [HOR] <GL>");
  // The tablen line is accepted despite its leading space and tab and its CR LF end.
  EXPECT_EQ(listedRule(r, 158), "  *158  tablen (6) [NA] <GL>");
  // --wrap with no value gives 80 and still marks the rule as set.
  EXPECT_EQ(listedRule(r, 86), "   *86  wrap (80) [VERT] <GL>");

  write("dash.cfg", "-\n");
  r = quirma({"-quiet", "-cfg=dash.cfg"});
  // A line holding just "-" is reported as an unrecognized option.
  EXPECT_TRUE(startsWith(r.err, kVersionBlock + notice("Unrecognized option '-' discarded...")));
}

TEST_F(Options, ConfigurationFileNamingItselfEndsTheRun) {
  write("self.cfg", "--indent=2\n-cfg=self.cfg\n");
  write("a.cfg", "-cfg=b.cfg\n");
  write("b.cfg", "--wrap\n-cfg=./a.cfg\n");
  write("twice.cfg", "-cfg=b2.cfg\n-cfg=b2.cfg\n");  // read twice, but not nested
  write("b2.cfg", "--wrap\n");
  Result r = quirma({"-quiet", "-cfg=self.cfg"});
  // self.cfg names itself directly, after its first line has already been read.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kVersionBlock + notice("Configuration file 'self.cfg' names itself with "
                                          "-cfg; aborted."));
  r = quirma({"-quiet", "-cfg=a.cfg"});
  EXPECT_EQ(r.status, 1);
  // a.cfg reaches itself through b.cfg, and the notice names it as b.cfg spells it ('./a.cfg').
  // The check does not need the same spelling as on the command line.
  EXPECT_EQ(r.err, kVersionBlock + notice("Configuration file './a.cfg' names itself with "
                                          "-cfg; aborted."));
  r = quirma({"-quiet", "-cfg=twice.cfg"});
  // Reading b2.cfg twice in a row is not nesting. The run goes on until it finds no inputs.
  EXPECT_EQ(r.err, kVersionBlock + notice("Failed to find any .java input files; aborted.") +
                       kUsage);
}

// Without other options, ruz.cfg in the current directory gives 90, and an unrecognized -bogus
// does not stop that. A rule setting, even the rejected --tablen=0, drops the default file,
// leaving wrap at an unstarred 80. -cfg or a non-empty QUIRMACFG names another file, and an empty
// QUIRMACFG falls back to ruz.cfg.
TEST_F(Options, DefaultConfigurationOnlyWithoutCfgOrRuleSettings) {
  write("ruz.cfg", "--wrap=90\n");
  write("other.cfg", "--wrap=70\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string wrap;
  } cases[] = {
      {{}, {"PATH="}, "   *86  wrap (90) [VERT] <GL>"},
      {{"-bogus"}, {"PATH="}, "   *86  wrap (90) [VERT] <GL>"},
      {{"--tablen=0"}, {"PATH="}, "    86  wrap (80) [VERT] <GL>"},
      {{"-cfg=other.cfg"}, {"PATH="}, "   *86  wrap (70) [VERT] <GL>"},
      {{}, {"PATH=", "QUIRMACFG=other.cfg"}, "   *86  wrap (70) [VERT] <GL>"},
      {{}, {"PATH=", "QUIRMACFG="}, "   *86  wrap (90) [VERT] <GL>"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-V", "-quiet"});
    // The local variable named call hides the fixture's call inside its own initializer, hence
    // this->.
    Invocation call = this->call(QUIRMA_PROGRAM, args);
    // This replaces the whole environment, so PATH is empty and only the current directory and
    // program directory remain.
    call.environment = c.environment;
    Result r = runProgram(call);
    // Labels the case by its first argument, or by the last environment entry when there are no
    // arguments.
    EXPECT_EQ(listedRule(r, 86), c.wrap) << (c.args.empty() ? c.environment.back() : c.args[0]);
  }
}

TEST_F(Options, SearchPathIsProgramDirectoryThenPathThenTheNameItself) {
  std::filesystem::remove(dir / "ruz.cfg");
  write("bin/ruz.cfg", "--wrap=1\n");
  write("p1/ruz.cfg", "--wrap=2\n");
  write("p2/ruz.cfg", "--wrap=3\n");
  write("ruz.cfg", "--wrap=4\n");
  Invocation call = this->call(QUIRMA_PROGRAM, {"-V", "-quiet"});
  // argv0 makes dir/bin the program's directory.
  call.argv0 = dir / "bin/quirma";
  call.environment = {"PATH=" + dir / "p1" + ":" + dir / "p2/"};
  // Each round runs once, then deletes the first file still present in search order. The next
  // round must therefore find the next place: bin, then p1, then p2 (its trailing '/' still
  // works), then the current directory.
  for (const char* expected : {"1", "2", "3", "4"}) {
    Result r = runProgram(call);
    EXPECT_EQ(listedRule(r, 86), "   *86  wrap (" + std::string(expected) + ") [VERT] <GL>");
    for (const char* found : {"bin/ruz.cfg", "p1/ruz.cfg", "p2/ruz.cfg", "ruz.cfg"}) {
      // remove returns true only if it deleted something, so exactly one file goes per round.
      if (std::filesystem::remove(dir / found)) break;
    }
  }
  Result r = runProgram(call);
  // Once all four are gone, the open fails under the bare name.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kVersionBlock + notice("Failed to open file 'ruz.cfg': no such file or "
                                          "directory; aborted."));

  // An empty PATH entry is the current directory; -cfg searches too.
  write("x.cfg", "--wrap=5\n");
  write("sub/x.cfg", "--wrap=6\n");
  // The empty entry between /nonexistent and sub puts the current directory ahead of sub. So x.cfg
  // there gives 5, and after it is removed sub's gives 6.
  call.environment = {"PATH=/nonexistent::" + dir / "sub"};
  call.args = {"-V", "-quiet", "-cfg=x.cfg"};
  EXPECT_EQ(listedRule(runProgram(call), 86), "   *86  wrap (5) [VERT] <GL>");
  std::filesystem::remove(dir / "x.cfg");
  EXPECT_EQ(listedRule(runProgram(call), 86), "   *86  wrap (6) [VERT] <GL>");
}

// A name with a '/' is read as written, from the current directory, even
// where the program's directory holds a file of that name; a bare name is
// searched for.
TEST_F(Options, ConfigurationNameWithADirectoryIsNotSearchedFor) {
  write("bin/ruz.cfg", "--wrap=1\n");  // as installed beside the program
  write("ruz.cfg", "--wrap=2\n");      // the project's edited copy
  write("bin/conf/x.cfg", "--wrap=3\n");
  write("conf/x.cfg", "--wrap=4\n");
  // This is the program directory joined as text with the absolute dir/ruz.cfg. The absolute -cfg
  // case must read 2, not 5, so an absolute name is never prefixed with the program directory.
  write("bin" + dir / "ruz.cfg", "--wrap=5\n");  // the program's directory + an absolute name
  struct Case {
    std::vector<std::string> args;
    std::string environment;
    int wrap;
  } cases[] = {
      {{"-cfg=./ruz.cfg"}, "", 2},
      {{"-cfg=conf/x.cfg"}, "", 4},
      {{"-cfg=" + dir / "ruz.cfg"}, "", 2},
      {{"-cfg=ruz.cfg"}, "", 1},
      {{}, "QUIRMACFG=./ruz.cfg", 2},
      {{}, "QUIRMACFG=conf/x.cfg", 4},
      {{}, "QUIRMACFG=ruz.cfg", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? c.environment : c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-V", "-quiet"});
    Invocation call = this->call(QUIRMA_PROGRAM, args);
    call.argv0 = dir / "bin/quirma";
    // Added to the environment that call() set up, rather than replacing it as the earlier tests
    // do.
    if (!c.environment.empty()) call.environment.push_back(c.environment);
    EXPECT_EQ(listedRule(runProgram(call), 86),
              "   *86  wrap (" + std::to_string(c.wrap) + ") [VERT] <GL>");
  }
  Invocation call = this->call(QUIRMA_PROGRAM, {"-quiet", "-cfg=./none.cfg"});
  // bin/none.cfg exists, yet './none.cfg' must still fail: a name with '/' never falls back to the
  // program directory.
  write("bin/none.cfg", "--wrap=6\n");
  call.argv0 = dir / "bin/quirma";
  Result r = runProgram(call);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kVersionBlock + notice("Failed to open file './none.cfg': no such file or "
                                          "directory; aborted."));
}

// A line of a configuration or list file is one line, however long: its
// tail is never an option or an input of its own (lines were once read in
// pieces of 10,239 bytes, each taken as a line). CR LF or a lone CR ends a
// line; a last line needs no line end.
TEST_F(Options, ALongLineIsOneLine) {
  const std::string ruler(30000, '-');
  write("A.java", "a\n");
  write("B.java", "b\n");
  for (const std::string lineEnd : {"\r\n", "\r"}) {
    SCOPED_TRACE(lineEnd == "\r" ? "CR" : "CR LF");
    // '#' plus 10238 '=' is 10239 bytes. A reader working in 10,239-byte pieces would take
    // "-overwrite" as its own line, and A.java staying "a\n" with output in A.java.quirma shows it
    // was not. The final --wrap=70 has no line end.
    write("comment.cfg", "#" + std::string(10238, '=') + "-overwrite" + lineEnd + "--wrap=70");
    write("ruler.cfg", ruler + lineEnd + "--wrap=70\n");
    // A piece reader would take "B.java" as its own input. Instead the whole 10,245-byte name is
    // refused.
    write("list", std::string(10239, 'x') + "B.java" + lineEnd + "A.java");
    struct Case {
      std::vector<std::string> args;
      std::string environment;
      std::string notices;  // before the listing of the rules
    } cases[] = {
        {{"-cfg=comment.cfg"}, "", ""},
        {{}, "QUIRMACFG=comment.cfg", ""},
        {{"-cfg=ruler.cfg"},
         "",
         kVersionBlock + notice("Unrecognized option '" + ruler + "' discarded...")},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args.empty() ? c.environment : c.args[0]);
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"-V", "-quiet", "-noenum", "A.java"});
      Invocation call = this->call(QUIRMA_TESTFRONT, args);
      if (!c.environment.empty()) call.environment.push_back(c.environment);
      // Removes the previous case's output, so the reads below check this run only.
      std::remove((dir / "A.java.quirma").c_str());
      Result r = runProgram(call);
      EXPECT_EQ(r.status, 0);
      // Under -quiet nothing comes before the listing unless there is a notice, and a notice
      // brings the version block with it.
      EXPECT_EQ(r.err.substr(0, r.err.find("     1  indent")), c.notices);
      EXPECT_EQ(listedRule(r, 86), "   *86  wrap (70) [VERT] <GL>");
      EXPECT_EQ(read("A.java"), "a\n");
      EXPECT_EQ(read("A.java.quirma"), "[noenum]\na\n");
    }

    Result r = copier({"-quiet", "-stdout", "@list"});
    // Status 2 comes from the refused name, while the other input, A.java, is still copied.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "Cannot process '" + std::string(10239, 'x') + "B.java': file name too long.\n");
    EXPECT_EQ(r.out, "a\n");
  }
}

// Configuration and list files end their lines as Java text does: LF, CR LF
// and a lone CR each end one line, in one file mixed as well.
TEST_F(Options, LinesEndAtLfCrLfOrALoneCr) {
  write("A.java", "a\n");
  write("B.java", "b\n");
  const struct Row {
    const char* name;
    std::vector<std::string> ends;  // after the first, second and third line
  } rows[] = {
      {"LF", {"\n", "\n", "\n"}},
      {"CR LF", {"\r\n", "\r\n", "\r\n"}},
      {"CR", {"\r", "\r", "\r"}},
      {"CR, then none", {"\r", "\r", ""}},
      {"mixed", {"\r", "\r\n", "\n"}},
      {"CR CR LF", {"\r\r\n", "\r\r\n", "\r\r\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first line is a comment, and the third has a leading space and tab and a trailing space.
    // With "CR CR LF", the lone CR ends each line and the CR LF that follows ends an empty one.
    write("c.cfg", "# indent=2 would be too little" + row.ends[0] + "--indent=3" + row.ends[1] +
                       " \t--tablen=6 " + row.ends[2]);
    Result r = quirma({"-V", "-quiet", "-cfg=c.cfg"});
    EXPECT_EQ(listedRule(r, 1), "    *1  indent (3) [HOR] <GL>");
    EXPECT_EQ(listedRule(r, 158), "  *158  tablen (6) [NA] <GL>");

    // A blank line (the first end written twice) is skipped and the leading space before A.java is
    // dropped. B.java, listed twice, is copied twice, giving "b\na\nb\n".
    write("list", "B.java" + row.ends[0] + row.ends[0] + " A.java" + row.ends[1] + "B.java" +
                      row.ends[2]);
    r = copier({"-quiet", "-stdout", "@list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "b\na\nb\n");
  }
}

TEST_F(Options, ListFilesNameInputsLineByLine) {
  write("A.java", "a\n");
  write("x.java", "x\n");
  write("y.java", "y\n");
  write("B.java", "b\n");
  // Names are trimmed on both sides, and the blank line is skipped. The "-foo" line is taken as an
  // input, not an option: its place in the output holds what came on standard input, and it gets
  // no "Beautifying" line.
  write("list", "  x.java  \n\n\ty.java\r\n-foo\n");
  Result r = copier({"-stdout", "A.java", "@list", "B.java"}, "stdin\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a\nx\ny\nstdin\nb\n");
  // Five files were read. The byte count is 2+2+2+6+2 = 14 ("stdin\n" is 6), and the elapsed time
  // is masked by withoutTime.
  EXPECT_EQ(withoutTime(r.err), kVersionBlock + kSearching +
                                    "Beautifying 'A.java'...\n"
                                    "Beautifying 'x.java'...\n"
                                    "Beautifying 'y.java'...\n"
                                    "Beautifying 'B.java'...\n"
                                    "[files: 5/5, lines: 5, bytes: 14, time: Ts]\n");
}

}  // namespace
}  // namespace quirma::testing
