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

// A line that begins after an annotation of a declaration, or with an enum
// constant, stands at the declaration's own indentation; every other line
// that continues a declaration or statement keeps its continuation.
TEST(DeclarationsTest, AnnotationLinesAndEnumConstantsAreNoContinuation) {
  // The wrap point applies only where `wrap` is on (the last case).
  const RuleLines base = {"--indent=4", "--continuationindent=8", "--wraplineterminfixop"};
  struct Case {
    const char* what;
    const char* rule;  // "" for none
    const char* input;
    const char* expected;
  } cases[] = {
      {"package", "", "@Deprecated\npackage p;\n", "@Deprecated\npackage p;\n"},
      {"class", "", "@Deprecated\nclass T {}\n", "@Deprecated\nclass T {}\n"},
      {"annotation type", "", "@Deprecated\n@interface N {}\n", "@Deprecated\n@interface N {}\n"},
      {"field", "", "class T {\n@Deprecated\nint x;\n}\n", "class T {\n    @Deprecated\n    int x;\n}\n"},
      {"method", "", "class T {\n@Override\npublic String toString() {}\n}\n",
       "class T {\n    @Override\n    public String toString() {}\n}\n"},
      {"constructor", "", "class T {\n@Deprecated\nT() {}\n}\n", "class T {\n    @Deprecated\n    T() {}\n}\n"},
      {"member class", "", "class T {\n@Deprecated\nstatic class U {}\n}\n",
       "class T {\n    @Deprecated\n    static class U {}\n}\n"},
      {"local class", "", "class T {\nvoid m() {\n@Deprecated\nclass L {}\n}\n}\n",
       "class T {\n    void m() {\n        @Deprecated\n        class L {}\n    }\n}\n"},
      {"interface members", "", "interface I {\n@Deprecated\nint C = 1;\n@Deprecated\nvoid m();\n}\n",
       "interface I {\n    @Deprecated\n    int C = 1;\n    @Deprecated\n    void m();\n}\n"},
      {"annotation type element", "", "@interface N {\n@Deprecated\nint value();\n}\n",
       "@interface N {\n    @Deprecated\n    int value();\n}\n"},
      {"arguments", "", "class T {\n@SuppressWarnings({\"a\", \"b\"})\n@A(x = 1, y = @B)\nint x;\n}\n",
       "class T {\n    @SuppressWarnings({\"a\", \"b\"})\n    @A(x = 1, y = @B)\n    int x;\n}\n"},
      {"two annotations, two lines", "", "class T {\n@Override\n@Deprecated\npublic void m() {}\n}\n",
       "class T {\n    @Override\n    @Deprecated\n    public void m() {}\n}\n"},
      {"comment after the annotation", "", "class T {\n@Override // why\npublic void m() {}\n}\n",
       "class T {\n    @Override // why\n    public void m() {}\n}\n"},
      // Unchanged: one line; a keyword modifier's line end; an annotation
      // that is a member value inside another one's arguments.
      {"one line", "", "class T {\n@Override public void m() {}\n}\n", "class T {\n    @Override public void m() {}\n}\n"},
      {"keyword modifier", "", "class T {\n@Override public\nvoid m() {}\n}\n",
       "class T {\n    @Override public\n            void m() {}\n}\n"},
      {"member value", "", "class T {\n@A(b = @B,\nc = 1)\nint x;\n}\n",
       "class T {\n    @A(b = @B,\n            c = 1)\n    int x;\n}\n"},
      {"single member value", "", "class T {\n@A(@B\n)\nint x;\n}\n", "class T {\n    @A(@B\n            )\n    int x;\n}\n"},
      // Enum constants.
      {"constants", "", "enum E {\nA,\nB,\nC\n}\n", "enum E {\n    A,\n    B,\n    C\n}\n"},
      {"constants on one line", "", "enum E { A, B,\nC }\n", "enum E { A, B,\n    C }\n"},
      {"annotated constants", "", "enum E {\n@Deprecated\nA,\n@Deprecated @Documented\nB\n}\n",
       "enum E {\n    @Deprecated\n    A,\n    @Deprecated @Documented\n    B\n}\n"},
      {"constants with bodies", "", "enum E {\nA(1) {\nvoid f() {}\n},\nB(2),\nC;\nvoid g() {}\n}\n",
       "enum E {\n    A(1) {\n        void f() {}\n    },\n    B(2),\n    C;\n    void g() {}\n}\n"},
      {"trailing comma", "", "enum E {\nA,\nB,\n;\nvoid g() {}\n}\n",
       "enum E {\n    A,\n    B,\n    ;\n    void g() {}\n}\n"},
      {"constant arguments continued", "", "enum E {\nA(1,\n2),\nB\n}\n", "enum E {\n    A(1,\n            2),\n    B\n}\n"},
      // A wrapped expression keeps its continuation, by the input and by the
      // wrap rules.
      {"input line end", "", "class T {\n@Deprecated\nint x = 1 +\n2;\n}\n",
       "class T {\n    @Deprecated\n    int x = 1 +\n            2;\n}\n"},
      {"wrapped", "--wrap=40",
       "class T {\n@Deprecated\nint total = alpha + beta + gamma + delta + epsilon;\n}\n",
       "class T {\n    @Deprecated\n    int total = alpha + beta + gamma\n            + delta + epsilon;\n}\n"},
  };
  for (const Case& c : cases) {
    RuleLines rules = base;
    rules.push_back(c.rule);
    std::string error;
    EXPECT_EQ(printJava(c.input, rules, &error), c.expected) << c.what;
    EXPECT_EQ(error, "") << c.what;
  }
}

// An annotation's array value right after '(' takes the blank that the
// parenthesis's rule gives, as any other first argument does; the brace's own
// rule still decides after '=' and inside the array.
TEST(DeclarationsTest, AnAnnotationArrayAfterTheParenthesisTakesTheParenthesisBlank) {
  struct Case {
    RuleLines rules;
    const char* input;
    const char* expected;
  } cases[] = {
      {{"--spaceopenbrace=1", "--methodopenparenspace=0"},
       "@A( {\"a\"}) @B({}) @C(  {  }) @D(/* d */{1}) @E({{1}}) class T {}\n",
       "@A({\"a\"}) @B({}) @C({  }) @D(/* d */{1}) @E({ {1}}) class T {}\n"},
      {{"--spaceopenbrace=1", "--methodopenparenspace=1"},
       "@A({\"a\"}) @B(  {}) class T {}\n",
       "@A( {\"a\"}) @B( {}) class T {}\n"},
      // Without the parenthesis's rule the input's blanks stay.
      {{"--spaceopenbrace=1"}, "@A({\"a\"}) @B(  {}) class T {}\n", "@A({\"a\"}) @B(  {}) class T {}\n"},
      {{"--spaceopenbrace=1", "--methodopenparenspace=0", "--assignspace=0"},
       "@A(x={1}, y=  {}) class T {}\n",
       "@A(x= {1}, y= {}) class T {}\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(printJava(c.input, c.rules, &error), c.expected) << c.input;
    EXPECT_EQ(error, "");
  }
}

// A ';' right after a type declaration's body ends that declaration: under the
// shipped rules it stays behind the '}', at the top level and in every kind
// of body, and the blank line between two types comes after it. A ';' after
// another ';', or after anything but a type, stands where it stood before.
// Each case is printed twice: the output printed again must not change.
TEST(DeclarationsTest, ASemicolonAfterATypeBodyStaysBehindItsBrace) {
  struct Case {
    const char* what;
    const char* input;
    const char* expected;
  } cases[] = {
      {"a member class and a top-level class",
       "class A {\n  class B { int x; };\n}\nclass C {};\n",
       "class A {\n    class B {\n        int x;\n    };\n}\n\nclass C {\n};\n"},
      {"enums with and without constants, an interface, an annotation type",
       "class A {\n  enum E { X, Y };\n  enum F { ; };\n  enum G {};\n  interface I {};\n  @interface N {};\n}\n",
       "class A {\n    enum E {\n        X, Y\n    };\n\n    enum F {\n        ;\n    };\n\n"
       "    enum G {\n    };\n\n    interface I {\n    };\n\n    @interface N {\n    };\n}\n"},
      {"in an anonymous class, an enum body, an interface and an annotation type",
       "class A {\n  Object o = new Object() { class B {}; int y; };\n}\n"
       "enum E { X; class B {}; }\nenum F { ; class B {}; }\n"
       "interface I { class B {}; int X = 1; }\n@interface N { class B {}; int x(); }\n",
       "class A {\n    Object o = new Object() {\n        class B {\n        };\n        int y;\n    };\n}\n\n"
       "enum E {\n    X;\n    class B {\n    };\n}\n\nenum F {\n    ;\n    class B {\n    };\n}\n\n"
       "interface I {\n    class B {\n    };\n    int X = 1;\n}\n\n@interface N {\n    class B {\n    };\n    int x();\n}\n"},
      {"several: only the first follows the body",
       "class A {\n  class B {};;\n  class C {}; ;\n  class D {}\n}\n",
       "class A {\n    class B {\n    };\n\n    ;\n\n    class C {\n    };\n\n    ;\n\n    class D {\n    }\n}\n"},
      {"a comment between the '}' and the ';'",
       "class A {\n  class B {} /* c */ ;\n  class C {} // c\n  ;\n  class D {}\n  // c\n  ;\n  int y;\n}\n",
       "class A {\n    class B {\n    } /* c */ ;\n\n    class C {\n    } // c\n    ;\n\n"
       "    class D {\n    }\n    // c\n    ;\n    int y;\n}\n"},
      {"a line end between them stays, with no blank line added",
       "class A {\n  class B {}\n  ;\n}\n",
       "class A {\n    class B {\n    }\n    ;\n}\n"},
      {"a ';' that follows no type body",
       "class A {\n  ;\n  class B {}\n  int x; ;\n  void f() {};\n}\n",
       "class A {\n    ;\n\n    class B {\n    }\n    int x;\n    ;\n    void f() {\n    };\n}\n"},
  };
  const RuleLines rules = shippedRules();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectLayoutTwice(c.input, c.expected, rules);
  }
}

}  // namespace
}  // namespace quirma::printer
