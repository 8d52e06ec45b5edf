// Golden files: tests/golden/<area>/<case>.java is printed under the rules
// of <case>.cfg (one option a line, as in a configuration file; none when
// there is no such file) and compared with <case>.out; a case without .out
// must print back byte for byte. A line "-cfg=<file>" in <case>.cfg stands
// for the lines of that file of the repository (ruz.cfg: the shipped
// configuration itself, so that a change to it shows in the goldens). Where the rules make the layout stable the
// output is printed again and must not change; a .cfg line "#unstable"
// followed by the reason opts a case out of that second pass.
//
// QUIRMA_UPDATE_GOLDENS=1 rewrites every .out that differs (and adds one
// where a case without .out does not print back), for a person to review
// with git diff before committing.
//
// The round-trip area, printed with no rule, must between its cases build
// every kind of node there is.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "java_print.h"

namespace quirma::printer {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
  std::string area;
  std::string name;
  fs::path java;
  std::string label() const { return area + "_" + name; }
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.area << "/" << c.name; }

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<GoldenCase> findCases() {
  std::vector<GoldenCase> cases;
  fs::path root(QUIRMA_GOLDEN_DIR);
  if (!fs::is_directory(root)) return cases;
  for (const auto& area : fs::directory_iterator(root)) {
    if (!area.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(area.path())) {
      if (file.path().extension() != ".java") continue;
      cases.push_back({area.path().filename().string(), file.path().stem().string(), file.path()});
    }
  }
  std::sort(cases.begin(), cases.end(), [](const GoldenCase& a, const GoldenCase& b) { return a.label() < b.label(); });
  return cases;
}

std::vector<std::string> lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The rule lines of a case's configuration, with each "-cfg=<file>" line
// replaced by the lines of that file of the repository, where it stands.
RuleLines ruleLines(const std::string& config) {
  RuleLines rules;
  for (const std::string& line : lines(config)) {
    if (line.rfind("-cfg=", 0) != 0) {
      rules.push_back(line);
      continue;
    }
    fs::path file = fs::path(QUIRMA_SOURCE_DIR) / line.substr(5);
    EXPECT_TRUE(fs::exists(file)) << "no such configuration file: " << file;
    for (const std::string& included : lines(readFile(file))) rules.push_back(included);
  }
  return rules;
}

// Line ends and tabs made visible.
std::string visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

// The first line where the two texts differ, both versions shown with their
// line ends.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  int line = 1 + static_cast<int>(std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n'));
  size_t begin = expected.rfind('\n', at == 0 ? 0 : at - 1);
  begin = begin == std::string::npos || at == 0 ? 0 : begin + 1;
  auto lineAt = [begin](const std::string& text) {
    if (begin >= text.size()) return std::string("<end of text>");
    size_t end = text.find('\n', begin);
    return visible(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1));
  };
  std::ostringstream message;
  message << "first difference in line " << line << ", column " << (at - begin + 1) << "\n"
          << "  expected: " << lineAt(expected) << "\n"
          << "  actual:   " << lineAt(actual);
  return message.str();
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, PrintsAsTheGoldenFileSays) {
  const GoldenCase& c = GetParam();
  fs::path cfg = fs::path(c.java).replace_extension(".cfg");
  fs::path out = fs::path(c.java).replace_extension(".out");
  std::string source = readFile(c.java);
  std::string config = fs::exists(cfg) ? readFile(cfg) : "";
  RuleLines rules = ruleLines(config);
  bool stable = config.find("#unstable") == std::string::npos;
  bool hasOut = fs::exists(out);
  std::string expected = hasOut ? readFile(out) : source;

  std::string error;
  std::string printed = printJava(source, rules, &error);
  ASSERT_TRUE(error.empty()) << c.java << ": " << error;
  if (printed != expected) {
    if (std::getenv("QUIRMA_UPDATE_GOLDENS") != nullptr) {
      writeFile(out, printed);
      GTEST_SKIP() << "rewrote " << out;
    }
    FAIL() << c.java << ": " << firstDifference(expected, printed);
  }
  if (!stable) return;
  std::string again = printJava(printed, rules, &error);
  ASSERT_TRUE(error.empty()) << c.java << " (second pass): " << error;
  EXPECT_EQ(again, printed) << c.java << " changes when printed again: " << firstDifference(printed, again);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenTest, ::testing::ValuesIn(findCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.label(); });

void noteKinds(const tree::Node* node, std::bitset<tree::kNodeKindCount>* seen) {
  if (node == nullptr) return;
  seen->set(static_cast<size_t>(node->kind));
  const tree::NodeKindInfo& info = tree::nodeKindInfo(node->kind);
  for (int f = 0; f < info.fieldCount; ++f) {
    tree::FieldValue v = tree::nodeField(node, f);
    if (info.fields[f].kind == tree::FieldKind::Node) noteKinds(v.node, seen);
    if (info.fields[f].kind == tree::FieldKind::List) {
      for (tree::NodeList l = v.list; l != nullptr; l = l->tail) noteKinds(l->head, seen);
    }
  }
}

TEST(GoldenCoverage, TheRoundTripCasesHoldEveryKindOfNode) {
  std::bitset<tree::kNodeKindCount> seen;
  int cases = 0;
  for (const GoldenCase& c : findCases()) {
    if (c.area != "roundtrip") continue;
    ++cases;
    ParsedUnit parsed = parseUnit(readFile(c.java));
    ASSERT_NE(parsed.job, nullptr) << c.java << ": " << parsed.error;
    noteKinds(parsed.job->unit, &seen);
  }
  ASSERT_GT(cases, 0);
  std::string missing;
  for (int k = 0; k < tree::kNodeKindCount; ++k) {
    if (!seen.test(static_cast<size_t>(k))) {
      missing += " ";
      missing += tree::nodeKindInfo(static_cast<tree::NodeKind>(k)).name;
    }
  }
  EXPECT_TRUE(missing.empty()) << "kinds no round-trip case builds:" << missing;
}

}  // namespace
}  // namespace quirma::printer
