// Declarations printed from parsed Java, where a behaviour depends on the
// rules in a way that one golden file would not show case by case.
#include <string>

#include "java_print.h"

namespace quirma::printer {
namespace {

// `returntypelineterm` and `linetermconstructor` decide only whether the line
// that a declared name begins counts as a continuation: with the rule on it
// is indented as a new statement, with it off one continuation level deeper.
// Neither rule adds or removes a line end.
TEST(DeclarationsTest, NameRulesDecideContinuationOnly) {
  const RuleLines base = {"--indent=4", "--indentcontinuation=1"};
  struct Case {
    const char* rule;  // "" for none
    const char* input;
    const char* expected;
  } cases[] = {
      // A method's name on the line of its result type.
      {"", "class T {\npublic int m() {}\n}\n", "class T {\n    public int m() {}\n}\n"},
      {"--returntypelineterm=1", "class T {\npublic int m() {}\n}\n", "class T {\n    public int m() {}\n}\n"},
      {"--returntypelineterm", "class T {\npublic int m() {}\n}\n", "class T {\n    public int m() {}\n}\n"},
      // ... and on the next line.
      {"", "class T {\npublic int\nm() {}\n}\n", "class T {\n    public int\n        m() {}\n}\n"},
      {"--returntypelineterm=1", "class T {\npublic int\nm() {}\n}\n", "class T {\n    public int\n    m() {}\n}\n"},
      {"--returntypelineterm", "class T {\npublic void\nm() {}\n}\n", "class T {\n    public void\n    m() {}\n}\n"},
      // An annotation type's element.
      {"", "@interface N {\nint\nv();\n}\n", "@interface N {\n    int\n        v();\n}\n"},
      {"--returntypelineterm=2", "@interface N {\nint v();\n}\n", "@interface N {\n    int v();\n}\n"},
      {"--returntypelineterm=2", "@interface N {\nint\nv();\n}\n", "@interface N {\n    int\n    v();\n}\n"},
      // A constructor's name after its modifiers.
      {"", "class T {\npublic T() {}\n}\n", "class T {\n    public T() {}\n}\n"},
      {"--linetermconstructor=1", "class T {\npublic T() {}\n}\n", "class T {\n    public T() {}\n}\n"},
      {"", "class T {\npublic\nT() {}\n}\n", "class T {\n    public\n        T() {}\n}\n"},
      {"--linetermconstructor=1", "class T {\npublic\nT() {}\n}\n", "class T {\n    public\n    T() {}\n}\n"},
      {"--linetermconstructor", "class T {\npublic\nT() {}\n}\n", "class T {\n    public\n    T() {}\n}\n"},
  };
  for (const Case& c : cases) {
    RuleLines rules = base;
    rules.push_back(c.rule);
    std::string error;
    EXPECT_EQ(printJava(c.input, rules, &error), c.expected) << c.rule << " " << c.input;
    EXPECT_EQ(error, "");
  }
}

}  // namespace
}  // namespace quirma::printer
