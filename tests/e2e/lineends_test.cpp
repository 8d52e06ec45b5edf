// Line ends through the program: without `lineterm` every output keeps the
// line-end convention of its input (CR LF, CR or LF: the kind of most of its
// line ends), also for the line ends that rules make before the input's first
// one; with `lineterm` the rule decides for every file of the run.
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
      // One LF and one CR LF: the line end met first decides, here one inside
      // a comment.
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

// The text with every line end (CR LF, LF or a CR alone) written as `eol`.
std::string withLineEnds(const std::string& text, const std::string& eol) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') {
      out += eol;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A file of mixed line ends is written with the kind most of them have,
// counting those inside comments; where kinds tie, the one met first wins.
// The inputs are laid out as the rules would lay them out, so only their line
// ends change.
TEST_F(LineEnds, MostOfAFilesLineEndsDecideItsConvention) {
  std::string manyCrLf = "class A {\n";
  for (int i = 0; i < 1498; ++i) manyCrLf += "int x" + std::to_string(i) + ";\r\n";
  manyCrLf += "}\r\n";
  struct Case {
    const char* what;
    std::string input;
    std::string eol;
  } cases[] = {
      {"a generator's header ends in a lone CR, CR LF after it",
       "// generated\rclass A {\r\nint x;\r\n}\r\n", "\r\n"},
      {"1,499 CR LF and one LF, which comes first", manyCrLf, "\r\n"},
      {"LF inside a block comment count", "/* a\n b\n c\n d\n */ class A {\r\nint x;\r\n}\r\n", "\n"},
      {"lone CR inside a documentation comment count",
       "class A {\n/**\r * a\r * b\r * c\r * d\r */\nint x;\n}\n", "\r"},
      {"CR and LF tie, the CR is met first; a CR LF comes before both",
       "class A {\r\nint x;\rint y;\nint z;\n}\r", "\r"},
  };
  std::vector<std::string> args = kRules;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "M" + std::to_string(i) + ".java";
    write(name, cases[i].input);
    args.push_back(name);
  }
  EXPECT_EQ(quirma(args).status, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The long file is not printed whole when it differs: its start shows
    // the line ends.
    const std::string out = read("M" + std::to_string(i) + ".java.quirma");
    EXPECT_TRUE(out == withLineEnds(cases[i].input, cases[i].eol)) << cases[i].what << ":\n" << out.substr(0, 60);
  }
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
