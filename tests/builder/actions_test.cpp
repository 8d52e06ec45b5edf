// The builder generator: every level's grammar fits the node table, the
// generated tables agree with it, and an action that does not fit fails with
// a message naming the production.
#include <gtest/gtest.h>

#include <string>

#include "builder/actions.h"
#include "builder/generator/actions.h"
#include "parser/generator/grammar.h"

namespace quirma::builder {
namespace {

// For each level from 0 to 2, reads that level's grammar, resolves its actions, and checks the
// compiled-in tables from levelActions against both.
TEST(BuilderActionsTest, GeneratedTablesAgreeWithGrammarAndNodeTable) {
  for (int level = 0; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Indexed by level: 0 reads noassert.grammar, 1 noenum, 2 default.
    static const char* const kFiles[] = {"noassert", "noenum", "default"};
    parser::gen::Grammar grammar;
    std::string error;
    ASSERT_TRUE(parser::gen::readGrammar(
        std::string(QUIRMA_GRAMMAR_DIR) + "/" + kFiles[level] + ".grammar", level, grammar, error))
        << error;
    gen::ResolvedActions resolved;
    // Resolution must succeed first, because its kind names are what each node-building production
    // is checked against below.
    ASSERT_TRUE(gen::resolveActions(grammar, resolved, error)) << error;

    const LevelActions& actions = levelActions(level);
    EXPECT_EQ(actions.level, level);
    ASSERT_EQ(actions.productionCount, static_cast<int>(grammar.productions.size()));
    ASSERT_EQ(actions.nonterminalCount, grammar.nonterminalCount());
    EXPECT_STREQ(actions.nonterminalNames[actions.startNonterminal], "CompilationUnit");
    // Nonterminals are numbered from 1. The expected production count is the grammar's count
    // raised to at least 1, and the first production must match the grammar's first.
    for (int n = 1; n <= grammar.nonterminalCount(); ++n) {
      EXPECT_EQ(actions.nonterminals[n].productionCount, grammar.productionsOf[n].size() > 1 ? grammar.productionsOf[n].size() : 1u);
      EXPECT_EQ(actions.nonterminals[n].firstProduction, grammar.productionsOf[n][0]);
    }
    // Production 0 is not compared; the loop starts at 1.
    for (int p = 1; p < actions.productionCount; ++p) {
      const ProductionAction& a = actions.productions[p];
      EXPECT_EQ(a.lhs, grammar.productions[p].lhs);
      EXPECT_EQ(a.length, grammar.productions[p].rhs.size());
      // Only productions that build a node are checked against the node table; list and other
      // forms are skipped.
      if (a.form != kNode) continue;
      const tree::NodeKindInfo& kind = tree::nodeKindInfo(a.kind);
      EXPECT_EQ(kind.name, resolved.productions[p].kindName);
      EXPECT_EQ(a.fieldCount, kind.fieldCount) << "production " << p;
      // Each field draws on one of the kept right-hand values, so its child index must fall below
      // keptCount.
      for (int i = 0; i < a.fieldCount; ++i) {
        EXPECT_LT(actions.fields[a.firstField + i].child, a.keptCount) << "production " << p;
      }
    }
  }
}

// A small grammar whose production 4 is replaced by each case.
TEST(BuilderActionsTest, ActionsThatDoNotFitTheNodeTableFail) {
  // Productions 1 to 3 and 5 to 7 stay fixed, and each case supplies production 4 between them.
  const std::string head =
      "1 CompilationUnit -> TypeDeclarationsOpt EndOfUnit => CompilationUnit:1 types=$1 end=$2\n"
      "2 TypeDeclarationsOpt -> TypeDeclaration TypeDeclarationsOpt => list $1 $2\n"
      "3 TypeDeclarationsOpt -> => emptylist\n";
  const std::string tail =
      "5 EndOfUnit -> Eofsym => EndOfUnit text=$1\n"
      "6 Semicolon -> Snsym => Separator char=$1\n"
      "7 Name -> Identifiersym => Name:0 text=$1\n";
  struct Case {
    const char* production4;
    const char* error;  // empty: the grammar fits
  };
  // The first case fits; each other breaks one rule: an unknown node type, a kind the type lacks,
  // a type of several kinds given none, a missing field, a wrong field name, a token where a node
  // is needed, a node of the wrong type, an unused right-hand value, and a field that cannot take
  // an empty list.
  const Case cases[] = {
      {"4 TypeDeclaration -> Semicolon => TypeDeclaration:0 semicolon=$1", ""},
      {"4 TypeDeclaration -> Semicolon => Declaration:0 semicolon=$1", "no node type Declaration"},
      {"4 TypeDeclaration -> Semicolon => TypeDeclaration:9 semicolon=$1", "has no kind 9"},
      {"4 TypeDeclaration -> Semicolon => TypeDeclaration semicolon=$1", "has 6 kinds"},
      {"4 TypeDeclaration -> Semicolon => TypeDeclaration:0", "has 1 fields, the action gives 0"},
      {"4 TypeDeclaration -> Semicolon => TypeDeclaration:0 colon=$1", "is semicolon, not colon"},
      {"4 TypeDeclaration -> Snsym => TypeDeclaration:0 semicolon=$1", "cannot take the token Snsym"},
      {"4 TypeDeclaration -> Name => TypeDeclaration:0 semicolon=$1",
       "takes a Separator node, but Name yields a Name node"},
      {"4 TypeDeclaration -> Semicolon Name => TypeDeclaration:0 semicolon=$1",
       "the value of Name ($2) is not used"},
      {"4 TypeDeclaration -> Semicolon Semicolon => TypeDeclaration:0 semicolon=$1",
       "the value of Semicolon ($2) is not used"},
      {"4 TypeDeclaration -> Identifiersym => TypeDeclaration:1 modifiers=absent name=$1 "
       "typeParameters=absent superclass=absent interfaces=absent body=emptylist",
       "field body cannot take 'emptylist'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.production4);
    parser::gen::Grammar grammar;
    std::string error;
    // The grammar is read at level 2, the level passed after the file name.
    ASSERT_TRUE(parser::gen::parseGrammar(head + c.production4 + "\n" + tail, "t.grammar", 2,
                                          grammar, error))
        << error;
    gen::ResolvedActions resolved;
    bool fits = gen::resolveActions(grammar, resolved, error);
    // An empty expected error means the grammar must resolve; otherwise the message must hold both
    // the expected text and the production's number.
    if (*c.error == '\0') {
      EXPECT_TRUE(fits) << error;
    } else {
      EXPECT_FALSE(fits);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("(production 4)"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace quirma::builder
