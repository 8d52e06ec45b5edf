// The parser generator: grammar reading, the automaton and its figures, the
// form and default action of the states, the resynchronisation tokens and the
// flags of matchToken.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "parser/generator/automaton.h"
#include "parser/generator/grammar.h"
#include "parser/generator/stopsets.h"
#include "parser/generator/tables.h"
#include "tests/parser/automata.h"

namespace quirma::parser::gen {
namespace {

using testing::defaultLevel;
using testing::findState;
using testing::Kernel;
using testing::kernelText;

// Expected counts for one grammar level; a field holding -1 turns its check off.
struct Figures {
  int level;
  int productions;
  int nonterminals;
  int recordedNonterminals;   // -1: not checked
  int recordedProductions;    // -1: not checked
  int states;                 // -1: not checked
  int reduceStates;
  int matchStates;
  int matchTokenStates;
  int procedures;
  int errorBranches;
  int nonterminalAnnouncements;  // -1: not checked
  int reorderedTransitions;      // -1: not checked
  int resyncTokens;
};

// The figures each grammar must give; the lower levels are checked once
// their grammar files exist.
const Figures kFigures[] = {
    {2, 516, 253, 145, 408, 921, 412, 36, 145, 473, 129, 111, 376, 30},
    {1, 500, 243, 139, 396, 891, 399, 33, 143, 459, 128, -1, -1, 29},
    {0, 496, 241, -1, -1, -1, -1, -1, -1, -1, 126, -1, -1, 28},
};

// For each level whose grammar is present, checks that the automaton has no conflicts and compares
// every count in kFigures with the one computed from the grammar and automaton.
TEST(ParserGeneratorTest, FiguresOfEveryLevel) {
  for (const Figures& f : kFigures) {
    const testing::Level* level = testing::level(f.level);
    if (level == nullptr) continue;  // grammar not in this tree yet
    SCOPED_TRACE("level " + std::to_string(f.level));
    const Grammar& g = level->grammar;
    const Automaton& a = level->automaton;
    EXPECT_TRUE(a.conflicts.empty());
    // productions[0] is the added start production S' (see GrammarActionsAreRead), so it is not
    // counted. For example, 517 entries at level 2 give 516.
    EXPECT_EQ(static_cast<int>(g.productions.size()) - 1, f.productions);
    EXPECT_EQ(g.nonterminalCount(), f.nonterminals);
    int recorded = 0, recordedProductions = 0;
    // Nonterminals are numbered from 1 through nonterminalCount inclusive. The recorded
    // productions are the total number of productions of the recorded nonterminals.
    for (int n = 1; n <= g.nonterminalCount(); ++n) {
      if (!g.isRecorded(n)) continue;
      ++recorded;
      recordedProductions += static_cast<int>(g.productionsOf[n].size());
    }
    if (f.recordedNonterminals >= 0) {
      EXPECT_EQ(recorded, f.recordedNonterminals);
      EXPECT_EQ(recordedProductions, f.recordedProductions);
    }
    // kinds is indexed by the StateKind value, so the kinds must take the values 0 to 3. A state
    // counts as an error branch when its announced symbol is not negative.
    int kinds[4] = {0, 0, 0, 0}, errors = 0, announcedNonterminals = 0;
    for (const State& s : a.states) {
      ++kinds[static_cast<int>(s.kind)];
      errors += s.announced >= 0 ? 1 : 0;
      announcedNonterminals +=
          s.defaultKind == DefaultKind::AnnounceNonterminal ? 1 : 0;
    }
    if (f.states >= 0) {
      EXPECT_EQ(static_cast<int>(a.states.size()), f.states);
      EXPECT_EQ(kinds[static_cast<int>(StateKind::Reduce)], f.reduceStates);
      EXPECT_EQ(kinds[static_cast<int>(StateKind::Match)], f.matchStates);
      EXPECT_EQ(kinds[static_cast<int>(StateKind::MatchToken)],
                f.matchTokenStates);
      // Procedures are the MatchToken states plus the Recover states. At level 2 that is 145 + 328
      // = 473, and the 328 Recover states are what remains of 921 after the 412 reduce, 36 match
      // and 145 matchToken states.
      EXPECT_EQ(kinds[static_cast<int>(StateKind::MatchToken)] +
                    kinds[static_cast<int>(StateKind::Recover)],
                f.procedures);
    }
    EXPECT_EQ(errors, f.errorBranches);
    if (f.nonterminalAnnouncements >= 0) {
      EXPECT_EQ(announcedNonterminals, f.nonterminalAnnouncements);
    }
    if (f.reorderedTransitions >= 0) {
      EXPECT_EQ(a.reorderedTransitions, f.reorderedTransitions);
    }
    EXPECT_EQ(static_cast<int>(resyncTokens(a).size()), f.resyncTokens);
    // The stop-set overrides name states with the default grammar's
    // nonterminals: a level's own grammar must let as many of them apply as
    // the default grammar cut down to that level does.
    StopSets sets = computeStopSets(a);
    // No stop-set override may fail to fit the grammar. For levels 0 and 1, the number of
    // overrides that apply must equal the number for the default grammar cut down to that level.
    EXPECT_TRUE(sets.overrideErrors.empty());
    if (f.level < 2) {
      EXPECT_EQ(sets.overridesApplied,
                computeStopSets(testing::derivedLevel(f.level).automaton)
                    .overridesApplied);
    }
  }
}

// Builds levels 1 and 0 by cutting down the default grammar and checks them against the same
// figures kFigures gives for those levels.
TEST(ParserGeneratorTest, LowerLevelsDerivedFromTheDefaultGrammar) {
  // Level 1: 891 states, 399 reduce, 33 match, 143 matchToken states, 459
  // procedures, 128 error branches, 500 productions, 243 nonterminals, 29
  // resynchronisation tokens. Level 0: 496 productions, 241 nonterminals,
  // 126 error branches, 28 resynchronisation tokens.
  struct Expected {
    // Like Figures, a state count of -1 skips every check on the state kinds.
    int level, productions, nonterminals, states, reduce, match, matchToken,
        errors, resync;
  };
  const Expected kLevels[] = {{1, 500, 243, 891, 399, 33, 143, 128, 29},
                              {0, 496, 241, -1, -1, -1, -1, 126, 28}};
  for (const Expected& e : kLevels) {
    SCOPED_TRACE("level " + std::to_string(e.level));
    const testing::Level& level = testing::derivedLevel(e.level);
    const Automaton& a = level.automaton;
    EXPECT_TRUE(a.conflicts.empty());
    EXPECT_EQ(static_cast<int>(level.grammar.productions.size()) - 1,
              e.productions);
    EXPECT_EQ(level.grammar.nonterminalCount(), e.nonterminals);
    // These indices assume the order Reduce = 0, Match = 1, MatchToken = 2, the same values the
    // named casts in FiguresOfEveryLevel use.
    int kinds[4] = {0, 0, 0, 0}, errors = 0;
    for (const State& s : a.states) {
      ++kinds[static_cast<int>(s.kind)];
      errors += s.announced >= 0 ? 1 : 0;
    }
    if (e.states >= 0) {
      EXPECT_EQ(static_cast<int>(a.states.size()), e.states);
      EXPECT_EQ(kinds[0], e.reduce);
      EXPECT_EQ(kinds[1], e.match);
      EXPECT_EQ(kinds[2], e.matchToken);
    }
    EXPECT_EQ(errors, e.errors);
    EXPECT_EQ(static_cast<int>(resyncTokens(a).size()), e.resync);
    // The stop-set overrides fit the lower level too.
    EXPECT_EQ(computeStopSets(a).overrideErrors, std::vector<std::string>{});
  }
}

// Gathers the names of the symbols that default-level states announce, split into nonterminals and
// tokens by the default kind. The sets collapse repeats, so 45 nonterminal names and 10 token
// names are compared, not the number of states.
TEST(ParserGeneratorTest, AnnouncedSymbolsOfTheDefaultLevel) {
  const Grammar& g = defaultLevel().grammar;
  std::set<std::string> nonterminals, tokens;
  for (const State& s : defaultLevel().automaton.states) {
    if (s.defaultKind == DefaultKind::AnnounceNonterminal) {
      nonterminals.insert(g.symbolName(s.announced));
    }
    if (s.defaultKind == DefaultKind::AnnounceToken) {
      tokens.insert(g.symbolName(s.announced));
    }
  }
  const std::set<std::string> kNonterminals = {
      "AdditionalBoundList1", "AdditiveExpression", "AndExpression",
      "AssignmentExpression", "AssignmentOperator", "Catches",
      "ClassOrInterfaceType", "CloseParen", "CompilationUnit",
      "ConditionalAndExpression", "ConditionalExpression",
      "ConstantExpression", "ConstructorDeclarator", "EqualityExpression",
      "ExclusiveOrExpression", "ExplicitConstructorInvocation", "Expression",
      "FormalParameter", "InclusiveOrExpression", "MOREDims", "MemberValue",
      "MethodBody", "MultiplicativeExpression", "OpenParen", "ReferenceType",
      "ReferenceType1", "ReferenceType2", "ReferenceType3",
      "RelationalExpression", "Semicolon", "ShiftExpression", "SimpleName",
      "Statement", "StatementExpression", "Type", "TypeArgument1",
      "TypeArgument2", "TypeArgument3", "TypeArgumentList1",
      "TypeArgumentList2", "TypeArgumentList3", "TypeArguments",
      "UnaryExpression", "UnaryExpressionNotPlusMinus", "VariableInitializer"};
  const std::set<std::string> kTokens = {"package", "interface", "class",
                                         "super",   "this",      "}",
                                         ".",       ">",         "*",
                                         "++"};
  EXPECT_EQ(nonterminals, kNonterminals);
  EXPECT_EQ(tokens, kTokens);
}

// What a state does with a token that has no action of its own.
struct StateCase {
  // The name describes the position the state parses and is used only as the trace label.
  const char* name;  // the state's name, after the position it parses
  // Kernel items are {production, dot position} pairs. For example, {121, 1} is PackageDeclaration
  // with the dot after ModifiersOpt, as FirstKernelItemIsTheOneFirstBuilt prints.
  Kernel kernel;
  const char* expected;  // "reduce N", "announce X" or "match T"
};

// Describes how a state treats a token that has no action of its own. A MatchToken state names the
// first terminal among its transitions, or "match ?" if there is none. A Recover state reduces by
// its default production or announces its announced symbol. Reduce and Match states give fixed
// words that no entry in kStates expects.
std::string behaviour(const Grammar& g, const State& s) {
  switch (s.kind) {
    case StateKind::MatchToken:
      for (const Transition& t : s.transitions) {
        if (g.isTerminal(t.symbol)) return "match " + g.symbolName(t.symbol);
      }
      return "match ?";
    case StateKind::Recover:
      if (s.defaultKind == DefaultKind::Reduce) {
        return "reduce " + std::to_string(s.defaultProduction);
      }
      return "announce " + g.symbolName(s.announced);
    case StateKind::Reduce:
      return "reduce state";
    case StateKind::Match:
      return "match state";
  }
  // Reached only if the kind holds a value outside the four enumerators handled above.
  return "?";
}

// States of the compilation unit, annotations, declarations and members,
// by their kernel items, with their behaviour for a token without an action.
const StateCase kStates[] = {
    {"parseCompilationUnit", {{0, 0}}, "announce CompilationUnit"},
    {"parseImportsAfterPackage", {{111, 1}}, "reduce 115"},
    {"parseImportsAfterPackageRest", {{114, 1}}, "reduce 115"},
    {"parseTypesAfterPackageAndImports", {{111, 2}}, "reduce 117"},
    {"parseTypesAfterImports", {{113, 1}}, "reduce 117"},
    {"parseImportDeclarationsRest", {{118, 1}, {119, 1}}, "reduce 118"},
    {"parseTypeDeclarationsRest", {{116, 1}}, "reduce 117"},
    {"parseUnitEnd", {{112, 1}}, "match Eofsym"},
    {"parseUnitEndAfterTypes", {{111, 3}}, "match Eofsym"},
    {"parseUnitEndAfterImportsAndTypes", {{113, 2}}, "match Eofsym"},
    {"parseTopLevelDeclarationKeyword",
     {{121, 1}, {267, 1}, {178, 1}, {185, 1}},
     "announce package"},
    {"parseTypeDeclarationKeyword",
     {{267, 1}, {178, 1}, {185, 1}},
     "announce interface"},
    {"parseAfterModifiers", {{122, 1}, {139, 1}, {271, 1}}, "reduce 122"},
    {"parsePackageName", {{121, 2}}, "match Identifiersym"},
    {"parsePackageDeclarationEnd", {{121, 3}, {110, 1}}, "announce Semicolon"},
    {"parseImportDeclarationRest", {{126, 1}, {129, 1}}, "reduce 128"},
    {"parseImportName", {{126, 2}, {129, 2}}, "match Identifiersym"},
    {"parseImportDeclarationEnd",
     {{126, 3}, {129, 3}, {110, 1}},
     "announce Semicolon"},
    {"parseImportOnDemandStar", {{129, 4}, {110, 2}}, "announce *"},
    {"parseImportOnDemandEnd", {{129, 5}}, "match Snsym"},
    {"parseAfterAt",
     {{270, 1}, {156, 1}, {159, 1}, {160, 1}},
     "announce interface"},
    {"parseAnnotationName", {{156, 1}, {159, 1}, {160, 1}},
     "match Identifiersym"},
    {"parseAnnotationArguments",
     {{156, 2}, {160, 2}, {159, 2}, {110, 1}},
     "reduce 159"},
    {"parseElementValuePairOrName", {{164, 1}, {107, 1}}, "reduce 107"},
    {"parseMemberValueAfterAssign", {{164, 2}}, "announce MemberValue"},
    {"parseMemberValueAfterComma", {{177, 2}, {173, 1}}, "reduce 173"},
    {"parseClassLiteralOrName", {{402, 2}, {110, 2}}, "announce class"},
    {"parsePrimitiveClassLiteral", {{401, 1}, {403, 1}}, "announce ."},
    {"parseClassTypeParameters", {{178, 3}}, "reduce 180"},
    {"parseClassBodyOpen", {{178, 6}}, "match {"},
    {"parseStaticInitializerOrModifier", {{252, 1}, {141, 1}}, "reduce 141"},
    {"parseEnumConstantAfterComma", {{199, 2}, {173, 1}}, "reduce 173"},
    {"parseAnnotationTypeMemberAfterModifiers",
     {{275, 1}, {217, 1}, {267, 1}, {178, 1}, {185, 1}},
     "announce Type"},
    {"parseClassBodyMemberAfterModifiers",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "announce ConstructorDeclarator"},
    {"parseInterfaceMemberAfterModifiers",
     {{217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1}, {185, 1}},
     "announce Type"},
    {"parseGenericMethodType", {{231, 2}, {179, 1}}, "reduce 179"},
    {"parseVariableDeclaratorRest", {{221, 1}, {226, 1}}, "reduce 223"},
    {"parseFieldDeclarationEnd", {{217, 3}, {220, 1}}, "announce Semicolon"},
    {"parseMethodBody", {{229, 1}}, "announce MethodBody"},
    {"parseFormalParameterType", {{244, 1}}, "announce Type"},
    {"parseThrowsAfterGenericMethodDeclarator",
     {{231, 4}, {240, 1}},
     "reduce 234"},
    {"parseConstructorBody",
     {{255, 1}, {256, 1}},
     "announce ExplicitConstructorInvocation"},
    {"parseAnnotationElementOpenParen", {{275, 3}, {225, 1}}, "reduce 225"},
    {"parseArrayInitializerElements",
     {{289, 1}, {290, 1}, {291, 1}, {292, 1}},
     "announce }"},
    {"parseArrayInitializerRest", {{291, 2}, {292, 2}, {294, 1}}, "announce }"},
};

// Finds each state by its kernel and compares its behaviour text with the expected one. If they
// differ, the state's kernel is printed.
TEST(ParserGeneratorTest, StatesOfDeclarationsByKernel) {
  const Grammar& g = defaultLevel().grammar;
  const Automaton& a = defaultLevel().automaton;
  for (const StateCase& c : kStates) {
    SCOPED_TRACE(c.name);
    int s = findState(a, c.kernel);
    // findState gives a negative value when no state has this kernel, and indexing a.states with
    // it would be out of range, hence ASSERT rather than EXPECT.
    ASSERT_GE(s, 0) << "no state with this kernel";
    EXPECT_EQ(behaviour(g, a.states[s]), c.expected)
        << kernelText(g, a.states[s]);
  }
}

// The state's kernel holds the same four items whichever predecessor is met first. Only their
// order, fixed when the state is first built, puts the package declaration at items[0].
TEST(ParserGeneratorTest, FirstKernelItemIsTheOneFirstBuilt) {
  // The keyword state after ModifiersOpt at the top level is first built
  // from the start state, whose closure has the package declaration first;
  // a later predecessor lists the class declaration first.
  const Grammar& g = defaultLevel().grammar;
  const Automaton& a = defaultLevel().automaton;
  int s = findState(a, {{121, 1}, {267, 1}, {178, 1}, {185, 1}});
  ASSERT_GE(s, 0);
  EXPECT_EQ(itemText(g, a.states[s].items[0]),
            "PackageDeclaration -> ModifiersOpt . package Name Semicolon (121)");
}

// Converts the default level's resynchronisation token numbers to terminal names. There are 30,
// matching the resyncTokens figure of level 2 in kFigures.
TEST(ParserGeneratorTest, ResynchronisationTokensOfTheDefaultLevel) {
  const Grammar& g = defaultLevel().grammar;
  std::set<std::string> names;
  for (int token : resyncTokens(defaultLevel().automaton)) {
    names.insert(g.terminalNames[token]);
  }
  const std::set<std::string> kExpected = {
      "instanceof", "finally", "catch", "try",     "throw",  "return",
      "continue",   "break",   "do",    "case",    "switch", "assert",
      "throws",     "enum",    "implements", "import", "package", "||",
      "&&",         "|",       "^",     "!=",      "==",     ">=",
      "<=",         "<<",      "%",     "/",       "!",      "~"};
  EXPECT_EQ(names, kExpected);
}

// Only transitions on terminals out of Match and MatchToken states are looked at. flags is indexed
// by terminal number, so each name falls into exactly one of the two sets, and both sets must
// match exactly.
TEST(ParserGeneratorTest, MatchFlagsFollowTheTokensTheTreeKeeps) {
  // Of the tokens that states match with matchToken, exactly those whose
  // record the builders read as a value carry flag 1.
  const Grammar& g = defaultLevel().grammar;
  std::vector<std::uint8_t> flags = matchFlags(g);
  std::set<std::string> withFlag, withoutFlag;
  for (const State& s : defaultLevel().automaton.states) {
    if (s.kind != StateKind::Match && s.kind != StateKind::MatchToken) continue;
    for (const Transition& t : s.transitions) {
      if (!g.isTerminal(t.symbol)) continue;
      (flags[t.symbol] ? withFlag : withoutFlag).insert(g.symbolName(t.symbol));
    }
  }
  EXPECT_EQ(withFlag, (std::set<std::string>{"Eofsym", "Obsym", "Cbsym",
                                             "Casym", "Opsym", "Cpsym",
                                             "Snsym", "Eqsym",
                                             "Identifiersym"}));
  EXPECT_EQ(withoutFlag, (std::set<std::string>{"class", "while", "else",
                                                "void", ":", "}", "{", ">",
                                                "."}));
}

// A grammar text that parseGrammar must reject, with the exact error it must give.
struct BadGrammar {
  const char* text;
  const char* error;
};

TEST(ParserGeneratorTest, GrammarErrorsNameTheLine) {
  const BadGrammar kCases[] = {
      {"1 CompilationUnit -> Eofsym => absent\n3 CompilationUnit -> => absent\n",
       "g:2: production numbers must run 1, 2, 3, ... without gaps (expected 2)"},
      {"1 CompilationUnit -> Thing => absent\n",
       "g:1: 'Thing' is neither a symbol of this level nor a nonterminal with "
       "productions"},
      {"1 CompilationUnit -> enum => absent\n",  // not a keyword at level 1
       "g:1: 'enum' is neither a symbol of this level nor a nonterminal with "
       "productions"},
      {"1 CompilationUnit -> A => $1\n2 A -> Eofsym => absent\n"
       "3 CompilationUnit -> => absent\n",
       "g:3: the productions of CompilationUnit must be consecutive"},
      {"1 CompilationUnit -> Eofsym => $1\n",
       "g:1: a chain must name a right-side nonterminal"},
      {"1 CompilationUnit -> Eofsym => EndOfUnit text=$2\n",
       "g:1: bad value '$2' of field text"},
      {"1 CompilationUnit -> Eofsym\n",
       "g:1: missing '=>' and action"},
      {"1 Unit -> Eofsym => absent\n",
       "g:1: no productions of the start symbol CompilationUnit"},
      {"# nothing\n", "g:1: no productions"},
  };
  for (const BadGrammar& c : kCases) {
    Grammar g;
    std::string error;
    // The level here is 1, which is why 'enum' in the third case is rejected as an unknown symbol.
    EXPECT_FALSE(parseGrammar(c.text, "g", 1, g, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// Reads four productions covering each kind of action. "Type:n" sets the node kind and name=$k
// fields. "list $1 $2" takes its tail from the second symbol. A node written without ":n", like
// EndOfUnit, gets node kind -1. Text after "#" is ignored.
TEST(ParserGeneratorTest, GrammarActionsAreRead) {
  Grammar g;
  std::string error;
  ASSERT_TRUE(parseGrammar(
      "1 CompilationUnit -> Opt EndOfUnit => CompilationUnit:1 types=$1 end=$2"
      "  # comment\n"
      "2 Opt -> EndOfUnit Opt => list $1 $2\n"
      "3 Opt -> => emptylist\n"
      "4 EndOfUnit -> Eofsym => EndOfUnit text=$1\n",
      "g", 2, g, error))
      << error;
  // Four productions in the text plus the added start production give five entries.
  ASSERT_EQ(g.productions.size(), 5u);
  EXPECT_EQ(g.nonterminalNames[g.productions[0].lhs], "S'");
  const Action& node = g.productions[1].action;
  EXPECT_EQ(node.kind, Action::Kind::Node);
  EXPECT_EQ(node.nodeType, "CompilationUnit");
  EXPECT_EQ(node.nodeKind, 1);
  ASSERT_EQ(node.fields.size(), 2u);
  EXPECT_EQ(node.fields[1].name, "end");
  EXPECT_EQ(node.fields[1].value, "$2");
  EXPECT_EQ(g.productions[2].action.kind, Action::Kind::List);
  EXPECT_EQ(g.productions[2].action.listTail, 2);
  EXPECT_EQ(g.productions[3].action.kind, Action::Kind::EmptyList);
  EXPECT_EQ(g.productions[4].action.nodeKind, -1);
  // Opt, built by list actions, is expected to be recorded. EndOfUnit, built only by a node action
  // without a kind, is expected not to be.
  EXPECT_TRUE(g.isRecorded(g.productions[2].lhs));
  EXPECT_FALSE(g.isRecorded(g.productions[4].lhs));
}

}  // namespace
}  // namespace quirma::parser::gen
