// What the README (and the pages under docs/) say the program does not do,
// each as a user meets it: when one of these changes, the README's list and
// its page change with it.
#include <unistd.h>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using Limits = ProgramTest;

// Valid Java 5 that every level refuses, each beside a near twin that is
// accepted, so that only the named construct makes the difference.
TEST_F(Limits, ValidJava5ThatEveryLevelRefuses) {
  struct Row {
    const char* refused;
    const char* accepted;
    const char* end = "\n";  // after each text
  } rows[] = {
      {"class A { void f(java.util.List<String> list) { for (final String s : list) {} } }",
       "class A { void f(java.util.List<String> list) { for (String s : list) {} } }"},
      {"class A { void f(java.util.List<String[]> list) { for (String ch[] : list) {} } }",
       "class A { void f(java.util.List<String[]> list) { for (String[] ch : list) {} } }"},
      {"class A { void f(@Deprecated String t) {} }", "class A { void f(final String t) {} }"},
      {"class A { void f() { try {} catch (@Deprecated Exception e) {} } }",
       "class A { void f() { try {} catch (final Exception e) {} } }"},
      {"class A { void f() { @SuppressWarnings(\"unchecked\") String x = null; } }",
       "class A { @SuppressWarnings(\"unchecked\") String x = null; }"},
      // `void.class` is refused as an annotation's value, a default and an
      // array element, where another class literal is taken.
      {"@C(c = void.class) class A {}", "@C(c = int.class) class A {}"},
      {"@interface C { Class<?> c() default void.class; }", "@interface C { Class<?> c() default int.class; }"},
      {"@C(c = { int.class, void.class }) class A {}", "@C(c = { int.class, String.class }) class A {}"},
      {"class A { <T> A(T t) {} }", "class A { <T> void a(T t) {} }"},
      {"class A { double d = 0x1p3; }", "class A { double d = 1e3; }"},
      {"class A { int caf\xc3\xa9; }", "class A { String s = \"caf\xc3\xa9\"; /* caf\xc3\xa9 */ }"},
      {"class A { int \\u0061b; }", "class A { char c = '\\u0061'; }"},
      // A SUB (Ctrl-Z) is allowed as a file's last character, and only there.
      {"class A {}\n\x1a", "class A {}\n", ""},
  };
  for (const Row& row : rows) {
    write("Refused.java", std::string(row.refused) + row.end);
    write("Accepted.java", std::string(row.accepted) + row.end);
    for (const char* level : {"-quiet", "-noenum", "-noassert"}) {
      SCOPED_TRACE(std::string(level) + " " + row.refused);
      Result refused = quirma({"-quiet", level, "-stdout", "Refused.java"});
      EXPECT_EQ(refused.status, 2);
      EXPECT_EQ(refused.out, "");
      EXPECT_NE(refused.err.find("Unable to beautify file 'Refused.java'"), std::string::npos);
      Result accepted = quirma({"-quiet", level, "-stdout", "Accepted.java"});
      EXPECT_EQ(accepted.err, "");
      EXPECT_NE(accepted.out, "");
    }
  }
}

TEST_F(Limits, ABlockCommentLeftOpenEndsTheWholeRun) {
  write("A.java", "class A {}\n");
  write("Open.java", "class O {} /* no end\n");
  write("B.java", "class B {}\n");
  Result r = quirma({"-quiet", "-stdout", "A.java", "Open.java", "B.java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "class A {}\n");
  EXPECT_NE(r.err.find("?? fatalerror : token too long"), std::string::npos);
}

TEST_F(Limits, WildcardsAreLeftToTheShell) {
  write("src/B.java", "class B {}\n");
  Result r = quirma({"-quiet", "-stdout", "src/*.java"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Cannot process 'src/*.java': no such file or directory."), std::string::npos);
}

// A file beyond the largest input is refused on its own, before a byte of it
// is read; the run goes on with the next. The big file is sparse: its size
// is all the check looks at.
TEST_F(Limits, AFileLargerThanTheProgramTakesIsRefusedAndTheRunGoesOn) {
  write("A.java", "class A {}\n");
  write("Big.java", "class Big {}\n");
  ASSERT_EQ(truncate((dir / "Big.java").c_str(), 2000000001), 0);
  write("B.java", "class B {}\n");
  Result r = quirma({"-stdout", "A.java", "Big.java", "B.java"});
  EXPECT_EQ(r.status, 2);  // the run went on, one input refused
  EXPECT_EQ(r.out, "class A {}\nclass B {}\n");
  EXPECT_NE(r.err.find("Beautifying 'Big.java'...\n\"Big.java\": too large to beautify (more than 2000000000 "
                       "bytes)\nUnable to beautify file 'Big.java'\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace quirma::testing
