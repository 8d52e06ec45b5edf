// Line wrapping: trial prints leave no trace, and the states they leave in
// the tree follow the wrap of a part up to the enclosing nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "java_print.h"
#include "nesting.h"
#include "printer/printer.h"

namespace quirma::printer {
namespace {

const RuleLines kWrapRules = {"--indent=4",
                              "--continuationindent=8",
                              "--wrapinfixoplineterm",
                              "--wraplineterminfixop",
                              "--wrapassoplineterm",
                              "--wrapmethodcallopenparenlineterm",
                              "--wrapcommalineterm",
                              "--wraplinetermcomma",
                              "--wraparrayinitopenbracelineterm",
                              "--insertbraces",
                              "--declarraytoarraytype"};

std::vector<std::string> goldenInputs() {
  std::vector<std::string> inputs;
  for (const auto& area : std::filesystem::directory_iterator(QUIRMA_GOLDEN_DIR)) {
    if (!area.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(area.path())) {
      if (file.path().extension() != ".java") continue;
      std::ifstream in(file.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      inputs.push_back(text.str());
    }
  }
  return inputs;
}

// With a limit no line reaches, every wrappable construct is still printed
// three times, and the output and the statistics are those of a run without
// trials.
TEST(WrapTest, TrialPrintsLeaveNoTrace) {
  std::vector<std::string> inputs = goldenInputs();
  inputs.push_back(testsupport::ordinaryJava(20000));
  inputs.push_back(testsupport::findNestingShape("anonymous-classes")->make(6));
  inputs.push_back(testsupport::findNestingShape("classes-in-anonymous")->make(6));
  RuleLines trials = kWrapRules;
  trials.push_back("--wrap=100000");
  for (const std::string& source : inputs) {
    std::string error;
    std::string plain = printJava(source, kWrapRules, &error);
    ASSERT_TRUE(error.empty()) << error;
    std::int64_t plainLines = inputLineCount();
    std::string tried = printJava(source, trials, &error);
    EXPECT_EQ(tried, plain) << source;
    EXPECT_EQ(inputLineCount(), plainLines);
  }
}

// A wrap inside an argument: the argument list and the invocations around
// it take state 3 and wrap at their own points; a call that fits keeps
// state 0 and its line.
TEST(WrapTest, AWrapInsideAnArgumentWrapsTheEnclosingNodes) {
  ASSERT_TRUE(startRun({"--wrap=30", "--wrapmethodcallopenparenlineterm", "--wrapcommalineterm"}));
  ParsedUnit parsed =
      parseUnit("class A {\n    void m() {\n        outer(inner(alpha, beta, gamma, delta, epsilon), zeta);\n"
                             "        fits(a);\n    }\n}\n");
  ASSERT_NE(parsed.job, nullptr) << parsed.error;
  std::string printed = printParsed(parsed.job);
  EXPECT_EQ(printed,
            "class A {\n    void m() {\n        outer(\ninner(alpha, beta, gamma,\ndelta, epsilon),\nzeta);\n"
            "        fits(a);\n    }\n}\n");
  auto* method = tree::as<tree::MethodDeclaration>(
      tree::as<tree::ClassBody>(tree::as<tree::ClassDeclaration>(tree::as<tree::CompilationUnit>(parsed.job->unit)->types->head)->body)
          ->declarations->head);
  tree::NodeList statements =
      tree::as<tree::BlockStatements>(
          tree::as<tree::Block>(tree::as<tree::BlockMethodBody>(method->body)->block)->statements)
          ->statements;
  auto call = [](tree::Node* statement) {
    auto* s = tree::as<tree::ExpressionStatement>(statement);
    return tree::as<tree::NameMethodInvocation>(
        tree::as<tree::MethodInvocationStatementExpression>(s->expression)->expression);
  };
  tree::NameMethodInvocation* outer = call(statements->head);
  EXPECT_EQ(outer->wrapState, 3);
  EXPECT_EQ(outer->arguments->wrapState, 3);
  EXPECT_EQ(call(statements->tail->head)->arguments->wrapState, 0);
}

// Types declared in anonymous classes, 24 levels deep. A trial of a construct
// around a type body prints the body's members without trials of their own;
// were they to run their own, each level would measure every level inside it
// once more, and this print would take hours instead of milliseconds. The
// time limit of the test, which is what fails then, is set where the test is
// registered (tests/printer/CMakeLists.txt).
TEST(WrapTrialCostTest, TypesInAnonymousClassesTwentyFourDeep) {
  const std::string source = testsupport::findNestingShape("classes-in-anonymous")->make(24);
  std::string error;
  const std::string printed = printJava(source, shippedRules(), &error);
  ASSERT_EQ(error, "");
  auto withoutWhitespace = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  EXPECT_EQ(withoutWhitespace(printed), withoutWhitespace(source));
}

// The members of an anonymous class stand at their own block indentation,
// so their lines, and the comments among them wherever they stand, do not
// make the constructs around the class wrap; the braces still count, and the
// members wrap by their own measure wherever the class stands. Each row: the statements of a method, and what the shipped
// configuration makes of them.
struct AnonymousBodyCase {
  const char* what;
  const char* statements;
  const char* expected;
};

const AnonymousBodyCase kAnonymousBodyCases[] = {
    {"a long line inside leaves the call on one line",
     "createInjector(new AbstractModule() {\n"
     "public void configure() {\n"
     "assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(), x);\n"
     "}\n"
     "});\n",
     "        createInjector(new AbstractModule() {\n"
     "            public void configure() {\n"
     "                assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(),\n"
     "                        x);\n"
     "            }\n"
     "        });\n"},
    {"an argument list past the limit before the body still wraps",
     "createInjectorWithAVeryLongName(someLongArgumentExpression, anotherLongArgument, new AbstractModule() {\n"
     "public void configure() {\n"
     "bind(x);\n"
     "}\n"
     "});\n",
     "        createInjectorWithAVeryLongName(someLongArgumentExpression, anotherLongArgument,\n"
     "                new AbstractModule() {\n"
     "                    public void configure() {\n"
     "                        bind(x);\n"
     "                    }\n"
     "                });\n"},
    {"an argument list past the limit after the body wraps after the body",
     "createInjector(new AbstractModule() {\n"
     "public void configure() {\n"
     "assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(), x);\n"
     "}\n"
     "}, \"a long second argument that pushes the list itself past the limit of the line\", moreStuff);\n",
     "        createInjector(new AbstractModule() {\n"
     "            public void configure() {\n"
     "                assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(),\n"
     "                        x);\n"
     "            }\n"
     "        }, \"a long second argument that pushes the list itself past the limit of the line\",\n"
     "                moreStuff);\n"},
    {"an anonymous class inside an anonymous class",
     "outer(new Object() {\n"
     "void f() {\n"
     "inner(new Object() {\n"
     "void g() {\n"
     "assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(), x);\n"
     "}\n"
     "});\n"
     "}\n"
     "});\n",
     "        outer(new Object() {\n"
     "            void f() {\n"
     "                inner(new Object() {\n"
     "                    void g() {\n"
     "                        assertEquals(\"Provider<java.lang.Integer>\",\n"
     "                                getProvider(Integer.class).toString(), x);\n"
     "                    }\n"
     "                });\n"
     "            }\n"
     "        });\n"},
    {"the second argument after a short first one",
     "register(name, new Listener() {\n"
     "public void changed() {\n"
     "assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(), xyz);\n"
     "}\n"
     "});\n",
     "        register(name, new Listener() {\n"
     "            public void changed() {\n"
     "                assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(),\n"
     "                        xyz);\n"
     "            }\n"
     "        });\n"},
    {"the second argument after a long first one",
     "register(\"a long first argument that takes up much of the line already\", new Listener() {\n"
     "public void changed() {\n"
     "assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(), xyz);\n"
     "}\n"
     "});\n",
     "        register(\"a long first argument that takes up much of the line already\", new Listener() {\n"
     "            public void changed() {\n"
     "                assertEquals(\"Provider<java.lang.Integer>\", getProvider(Integer.class).toString(),\n"
     "                        xyz);\n"
     "            }\n"
     "        });\n"},
    {"a primary before '.' that is never wrapped",
     "new Thread(new Runnable() {\n"
     "public void run() {\n"
     "System.out.println(\"a fairly long message that goes on and on\" + someValue + anotherValue + more);\n"
     "}\n"
     "}).start();\n",
     "        new Thread(new Runnable() {\n"
     "            public void run() {\n"
     "                System.out.println(\n"
     "                        \"a fairly long message that goes on and on\" + someValue + anotherValue\n"
     "                        + more);\n"
     "            }\n"
     "        }).start();\n"},
    {"an initializer",
     "Runnable r = new Runnable() {\n"
     "public void run() {\n"
     "System.out.println(\"a fairly long message that goes on and on\" + someValue + anotherValue + more);\n"
     "}\n"
     "};\n",
     "        Runnable r = new Runnable() {\n"
     "            public void run() {\n"
     "                System.out.println(\n"
     "                        \"a fairly long message that goes on and on\" + someValue + anotherValue\n"
     "                        + more);\n"
     "            }\n"
     "        };\n"},
    {"a comment before the '}'",
     "register(name, new Listener() {\n"
     "public void changed() {}\n"
     "// a comment long enough to pass column 100 .............................................\n"
     "}, other);\n",
     "        register(name, new Listener() {\n"
     "            public void changed() {\n"
     "            }\n"
     "            // a comment long enough to pass column 100 .............................................\n"
     "        }, other);\n"},
    {"a trailing comment of the last member",
     "register(name, new Listener() {\n"
     "int count; // a trailing comment long enough to pass column 100 ..............................\n"
     "}, other);\n",
     "        register(name, new Listener() {\n"
     "            int count; // a trailing comment long enough to pass column 100 ..............................\n"
     "        }, other);\n"},
    {"a comment alone in the body",
     "register(name, new Listener() {\n"
     "// a comment long enough to pass column 100 .............................................\n"
     "}, other);\n",
     "        register(name, new Listener() {\n"
     "            // a comment long enough to pass column 100 .............................................\n"
     "        }, other);\n"},
    {"a comment before the first member",
     "register(name, new Listener() {\n"
     "// a comment long enough to pass column 100 .............................................\n"
     "public void changed() {}\n"
     "}, other);\n",
     "        register(name, new Listener() {\n"
     "            // a comment long enough to pass column 100 .............................................\n"
     "            public void changed() {\n"
     "            }\n"
     "        }, other);\n"},
};

TEST(WrapTest, AnAnonymousClassBodyDoesNotWidenTheConstructAroundIt) {
  const RuleLines rules = shippedRules();
  for (const AnonymousBodyCase& c : kAnonymousBodyCases) {
    std::string error;
    std::string printed =
        printJava(std::string("class A {\n    void m() {\n") + c.statements + "    }\n}\n", rules, &error);
    ASSERT_TRUE(error.empty()) << c.what << ": " << error;
    EXPECT_EQ(printed, std::string("class A {\n    void m() {\n") + c.expected + "    }\n}\n") << c.what;
  }
}

// Comments and statements around the members of a class, in the shipped
// configuration (wrap at 100), and what it makes of them: a row whose
// expected text is null comes out as it went in.
struct CommentWidthCase {
  const char* what;
  const char* members;
  const char* expected;
};

void expectCommentWidthCases(std::span<const CommentWidthCase> cases) {
  const RuleLines rules = shippedRules();
  for (const CommentWidthCase& c : cases) {
    std::string error;
    std::string printed = printJava(std::string("class A {\n") + c.members + "}\n", rules, &error);
    ASSERT_TRUE(error.empty()) << c.what << ": " << error;
    const char* expected = c.expected != nullptr ? c.expected : c.members;
    EXPECT_EQ(printed, std::string("class A {\n") + expected + "}\n") << c.what;
  }
}

// A comment in the gap before a statement ends its lines before the
// statement begins: no break in the statement could shorten them, so a
// statement that fits stays on its line.
const CommentWidthCase kCommentBeforeCases[] = {
    {"an own-line comment",
     "    void m() {\n"
     "        // an own-line comment that reaches past column one hundred .......................................\n"
     "        constructionContext.setCurrentReference(t);\n"
     "    }\n",
     nullptr},
    {"the trailing comment of the previous statement",
     "    void m() {\n"
     "        int errorCount = 1 + 4 * 5; // a trailing comment that reaches past column one hundred ............\n"
     "        assertEquals(errorCount, problems.size());\n"
     "    }\n",
     nullptr},
    {"a block comment with a line comment behind it",
     "    void m() {\n"
     "\n"
     "        /* a block comment that reaches past column one hundred .......................................... */ // x\n"
     "        constructionContext.setCurrentReference(t);\n"
     "    }\n",
     nullptr},
    {"the trailing comment of a method header",
     "    public void setX(boolean x) { // NOPMD a trailing comment that reaches past column one hundred ......\n"
     "        super.setX(x);\n"
     "    }\n",
     nullptr},
    {"the trailing comment of a constructor header before super(...)",
     "    A(boolean x) { // NOPMD a trailing comment that reaches past column one hundred ...................\n"
     "        super(x);\n"
     "    }\n",
     nullptr},
    {"the trailing comment of an if line",
     "    void m() {\n"
     "        if (x) { // a trailing comment of an if line that reaches past column one hundred ...............\n"
     "            constructionContext.setCurrentReference(t);\n"
     "        }\n"
     "    }\n",
     nullptr},
};

TEST(WrapTest, ACommentBeforeAStatementDoesNotWidenIt) {
  expectCommentWidthCases(kCommentBeforeCases);
}

// What the statement itself reaches still counts: its own line, also behind
// a comment on that line, and the comments inside it. After a long comment it
// breaks where it would without that comment (not at its '(').
const CommentWidthCase kStatementPastTheLimitCases[] = {
    {"after a long comment",
     "    void m() {\n"
     "        // an own-line comment that reaches past column one hundred .......................................\n"
     "        constructionContext.setCurrentReference(firstArgumentOfTheCall, secondArgumentOfTheCall, third);\n"
     "    }\n",
     "    void m() {\n"
     "        // an own-line comment that reaches past column one hundred .......................................\n"
     "        constructionContext.setCurrentReference(firstArgumentOfTheCall, secondArgumentOfTheCall,\n"
     "                third);\n"
     "    }\n"},
    {"behind a block comment on the statement's line",
     "    void m() {\n"
     "\n"
     "        /* a block comment */ constructionContext.setCurrentReference(firstArgumentOfTheCall, secondArg);\n"
     "    }\n",
     "    void m() {\n"
     "\n"
     "        /* a block comment */ constructionContext.setCurrentReference(firstArgumentOfTheCall,\n"
     "                secondArg);\n"
     "    }\n"},
    {"with a long comment inside",
     "    void m() {\n"
     "        constructionContext.setCurrentReference(first, // a comment inside that reaches past column 100\n"
     "                second);\n"
     "    }\n",
     nullptr},
};

TEST(WrapTest, AStatementPastTheLimitStillWraps) {
  expectCommentWidthCases(kStatementPastTheLimitCases);
}

// A line comment inside a construct counts its "//" towards the column the
// construct reaches, not its text: what follows it on the next line fits.
const CommentWidthCase kLineCommentTextCases[] = {
    {"an array initializer's element after a comment",
     "    static final String[][] ENTITIES = {\n"
     "        { \"lArr\", \"8656\" }, // leftwards double arrow, U+21D0 ISOtech, a comment that passes column 100\n"
     "        { \"rArr\", \"8658\" }, // rightwards double arrow\n"
     "    };\n",
     nullptr},
    {"an operand after a comment behind its operator",
     "    void m() {\n"
     "        boolean b = first != UNRECOGNIZED_MILLISECONDS && // a comment that passes column one hundred\n"
     "                second;\n"
     "    }\n",
     nullptr},
};

TEST(WrapTest, ALineCommentsTextDoesNotWidenAConstruct) {
  expectCommentWidthCases(kLineCommentTextCases);
}

// The walkers take no memory per token: once a unit has been printed (which
// may move array dimensions and grow the reused buffers), printing it again
// and again with every rule that makes trials or wrapper blocks leaves the
// collector's heap as it was. (Small allocations come from free lists that
// no counter sees one by one; a few thousand tokens a print, a hundred
// prints, would take megabytes.)
TEST(WrapTest, PrintingAgainAllocatesNothing) {
  RuleLines rules = kWrapRules;
  rules.push_back("--wrap=60");
  rules.push_back("--insertbracescasestats");
  ASSERT_TRUE(startRun(rules));
  ParsedUnit parsed = parseUnit(testsupport::ordinaryJava(20000));
  ASSERT_NE(parsed.job, nullptr) << parsed.error;
  resetPrinter(parsed.job);
  auto printOnce = [&] {
    PrinterSnapshot start = saveForTrial();
    printCompilationUnit(parsed.job->unit);
    restoreAfterTrial(start, false);
  };
  printOnce();
  std::size_t before = base::collectorHeapInUse();
  for (int i = 0; i < 100; ++i) printOnce();
  EXPECT_LT(base::collectorHeapInUse(), before + (std::size_t{256} << 10));
  flushWriter();
}

}  // namespace
}  // namespace quirma::printer
