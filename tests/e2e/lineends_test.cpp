// Line ends through the program: without `lineterm` every output keeps the
// line-end convention of its input (CR LF, CR or LF), also for the line ends
// that rules make before the input's first one; with `lineterm` the rule
// decides for every file of the run.
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"

namespace quirma::testing {
namespace {

using LineEnds = ProgramTest;

// Both rules make a line end before the input's first one, which ends the
// class.
const std::vector<std::string> kRules = {"-quiet", "--classopenbracelineterm=1", "--decllineterm=1"};

std::string classWith(const std::string& eol) { return "class A { int x; }" + eol; }
std::string laidOutWith(const std::string& eol) {
  return "class A {" + eol + "int x;" + eol + "}" + eol;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(LineEnds, AFileKeepsItsOwnLineEnds) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    write("A.java", classWith(eol));
    Result r = quirma(with(kRules, {"-stdout", "A.java"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, laidOutWith(eol)) << "line end " << static_cast<int>(eol[0]);
  }
}

// In one run the files come in this order; a file without any line end
// takes the previous file's convention, and LF when it comes first.
TEST_F(LineEnds, EachFileOfARunKeepsItsOwn) {
  struct File {
    const char* name;
    std::string input;
    std::string expected;
  } files[] = {
      {"A0.java", classWith(""), "class A {\nint x;\n}"},
      {"A1.java", classWith("\r\n"), laidOutWith("\r\n")},
      {"A2.java", classWith("\n"), laidOutWith("\n")},
      {"A3.java", classWith("\r"), laidOutWith("\r")},
      {"A4.java", classWith(""), "class A {\rint x;\r}"},
      {"A5.java", classWith("\r\n"), laidOutWith("\r\n")},
      // The first line end of the input decides, here one inside a comment.
      {"A6.java", "/* a\n */ class A { int x; }\r\n", "/* a\n */ class A {\nint x;\n}\n"},
  };
  std::vector<std::string> args = kRules;
  for (const File& f : files) {
    write(f.name, f.input);
    args.push_back(f.name);
  }
  EXPECT_EQ(quirma(args).status, 0);
  for (const File& f : files) EXPECT_EQ(read(std::string(f.name) + ".quirma"), f.expected) << f.name;
}

TEST_F(LineEnds, LinetermDecidesForTheWholeRun) {
  write("A.java", classWith("\r\n"));
  write("B.java", classWith("\n"));
  write("C.java", classWith(""));
  struct Case {
    const char* option;
    std::string eol;
  } cases[] = {{"--lineterm=1", "\r"}, {"--lineterm=2", "\n"}, {"--lineterm=3", "\r\n"}, {"--lineterm", "\r\n"}};
  for (const Case& c : cases) {
    Result r = quirma(with(kRules, {c.option, "-stdout", "A.java", "B.java", "C.java"}));
    EXPECT_EQ(r.out, laidOutWith(c.eol) + laidOutWith(c.eol) + "class A {" + c.eol + "int x;" + c.eol + "}")
        << c.option;
  }
}

}  // namespace
}  // namespace quirma::testing
