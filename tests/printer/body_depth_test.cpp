// The depth of a body whose opening line continues a statement: an anonymous
// class whose `new` stands on a continuation line, an array initializer whose
// '{' stands on one. Every row is printed twice under the shipped
// configuration; the second print must not change the first.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "java_print.h"

namespace quirma::printer {
namespace {

// The members of a class, what they are printed as (null: as they are).
struct MembersCase {
  const char* what;
  const char* members;
  const char* expected;
};

void expectPrintedTwice(std::span<const MembersCase> cases) {
  const RuleLines rules = shippedRules();
  for (const MembersCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = std::string("class A {\n") + (c.expected != nullptr ? c.expected : c.members) + "}\n";
    expectLayoutTwice(std::string("class A {\n") + c.members + "}\n", expected, rules);
  }
}

// The members stand one level in from the line of the `new`, and the '}'
// at that line's indentation; a `new` on the statement's first line keeps the
// body at the statement's depth.
const MembersCase kAnonymousClassCases[] = {
    {"an argument on a continuation line",
     "void m() {\n"
     "Collections.sort(list,\n"
     "new Comparator<X>() {\n"
     "public int compare(X a, X b) {\n"
     "return a.n - b.n;\n"
     "}\n"
     "});\n"
     "}\n",
     "    void m() {\n"
     "        Collections.sort(list,\n"
     "                new Comparator<X>() {\n"
     "                    public int compare(X a, X b) {\n"
     "                        return a.n - b.n;\n"
     "                    }\n"
     "                });\n"
     "    }\n"},
    {"nested, each on a continuation line, a comment before each '}'",
     "void m() {\n"
     "outer(a,\n"
     "new Object() {\n"
     "void f() {\n"
     "inner(b,\n"
     "new Object() {\n"
     "int x;\n"
     "// inner\n"
     "});\n"
     "}\n"
     "// outer\n"
     "});\n"
     "}\n",
     "    void m() {\n"
     "        outer(a,\n"
     "                new Object() {\n"
     "                    void f() {\n"
     "                        inner(b,\n"
     "                                new Object() {\n"
     "                                    int x;\n"
     "                                    // inner\n"
     "                                });\n"
     "                    }\n"
     "                    // outer\n"
     "                });\n"
     "    }\n"},
    {"an initializer after '=' and a line end",
     "Runnable r =\n"
     "new Runnable() {\n"
     "public void run() {\n"
     "}\n"
     "};\n",
     "    Runnable r =\n"
     "            new Runnable() {\n"
     "                public void run() {\n"
     "                }\n"
     "            };\n"},
    {"the `new` on the statement's first line",
     "    void m() {\n"
     "        register(name, new Listener() {\n"
     "            public void changed() {\n"
     "            }\n"
     "        });\n"
     "    }\n",
     nullptr},
    {"the `new` on the first line, its '{' on a continuation line",
     "    void m() {\n"
     "        register(new Listener(first,\n"
     "                second) {\n"
     "            public void changed() {\n"
     "            }\n"
     "        });\n"
     "    }\n",
     nullptr},
};

TEST(BodyDepthTest, AnAnonymousClassOnAContinuationLineIsOneLevelInFromIt) {
  expectPrintedTwice(kAnonymousClassCases);
}

// The elements stand one level in from the line of a '{' that begins a line,
// and the '}' at that line's indentation; a '{' behind the '=' keeps them at
// the declaration's depth.
const MembersCase kArrayInitializerCases[] = {
    {"the '{' on its own line after '='",
     "int[] T0 =\n"
     "{\n"
     "0xa5, 0x84\n"
     "};\n",
     "    int[] T0 =\n"
     "            {\n"
     "                0xa5, 0x84\n"
     "            };\n"},
    {"nested, each '{' on its own line",
     "int[][] m =\n"
     "{\n"
     "{\n"
     "1, 2\n"
     "},\n"
     "{ 3 }\n"
     "};\n",
     "    int[][] m =\n"
     "            {\n"
     "                {\n"
     "                    1, 2\n"
     "                },\n"
     "                { 3 }\n"
     "            };\n"},
    {"an array creation's '{' on its own line in an argument",
     "void m() {\n"
     "call(new int[]\n"
     "{\n"
     "1\n"
     "});\n"
     "}\n",
     "    void m() {\n"
     "        call(new int[]\n"
     "                {\n"
     "                    1\n"
     "                });\n"
     "    }\n"},
    {"the '{' after '=' on the same line, an inner '{' on its own line",
     "    int[][] a = {\n"
     "        {\n"
     "            1, 2\n"
     "        }\n"
     "    };\n",
     nullptr},
};

TEST(BodyDepthTest, AnArrayInitializersBraceOnItsOwnLineHoldsItsElementsOneLevelIn) {
  expectPrintedTwice(kArrayInitializerCases);
}

// Where the '{' follows other text on a continuation line the elements stand
// one level in from that line too, also those a wrap puts on a new line; a
// '}' that begins a line stands at that line's indentation, and the argument
// after the initializer at its list's depth.
const MembersCase kContinuationLineArrayCases[] = {
    {"the elements on lines of their own, the '}' behind the last",
     "void m() {\n"
     "m = new Method(PUBLIC,\n"
     "new Type[] {\n"
     "Type.INT,\n"
     "Type.LONG },\n"
     "pool);\n"
     "}\n",
     "    void m() {\n"
     "        m = new Method(PUBLIC,\n"
     "                new Type[] {\n"
     "                    Type.INT,\n"
     "                    Type.LONG },\n"
     "                pool);\n"
     "    }\n"},
    {"the '}' on a line of its own",
     "void m() {\n"
     "m = new Method(PUBLIC,\n"
     "new Type[] {\n"
     "Type.INT,\n"
     "Type.LONG\n"
     "},\n"
     "pool);\n"
     "}\n",
     "    void m() {\n"
     "        m = new Method(PUBLIC,\n"
     "                new Type[] {\n"
     "                    Type.INT,\n"
     "                    Type.LONG\n"
     "                },\n"
     "                pool);\n"
     "    }\n"},
    {"elements that a wrap puts on a new line",
     "void m() {\n"
     "register(firstArgumentName, secondArgumentName, new String[] { \"alpha\", \"beta\", \"gamma\", \"delta\", "
     "\"epsilon\", \"zeta\", \"eta\", \"theta\", \"iota\", \"kappa\" });\n"
     "}\n",
     "    void m() {\n"
     "        register(firstArgumentName, secondArgumentName,\n"
     "                new String[] { \"alpha\", \"beta\", \"gamma\", \"delta\", \"epsilon\", \"zeta\", \"eta\", "
     "\"theta\",\n"
     "                    \"iota\", \"kappa\" });\n"
     "    }\n"},
    {"nested initializers, the outer '{' behind `new` on a continuation line",
     "void m() {\n"
     "Object[][] table = lookUp(firstArgumentName,\n"
     "new Object[][] { { \"alpha\", \"beta\" },\n"
     "{ \"gamma\", \"delta\" } });\n"
     "}\n",
     "    void m() {\n"
     "        Object[][] table = lookUp(firstArgumentName,\n"
     "                new Object[][] { { \"alpha\", \"beta\" },\n"
     "                    { \"gamma\", \"delta\" } });\n"
     "    }\n"},
};

TEST(BodyDepthTest, AnArrayInitializerOnAContinuationLineHoldsItsElementsOneLevelInFromIt) {
  expectPrintedTwice(kContinuationLineArrayCases);
}

}  // namespace
}  // namespace quirma::printer
