// Stop sets: the tokens each state adds to the set it received, at its entry
// check, at its matchToken and at every call and inline match. Each row is a
// set that the descriptions of the states give for the default level.
#include <gtest/gtest.h>

#include <string>

#include "parser/generator/stopsets.h"
#include "tests/parser/automata.h"

namespace quirma::parser::gen {
namespace {

using testing::defaultLevel;
using testing::findState;
using testing::Kernel;
using testing::tokenList;

struct SetCase {
  const char* what;
  Kernel kernel;    // the state's kernel items
  const char* via;  // "entry", "match", or the symbol of a transition
  int step;         // the step of the transition (-1: the last)
  const char* tokens;
};

// The token groups are those of readTokenList; F1 to F5 are the sets of the
// member lists of class, interface and annotation type bodies.
#define F2 "MODIFIERS PRIMITIVES interface void class enum { @ < Snsym Identifiersym"
#define F1 F2 " throws implements extends"
#define F3 "MODIFIERS PRIMITIVES interface void class enum @ < Snsym Identifiersym"
#define F4 "MODIFIERS PRIMITIVES interface class enum } @ Snsym Identifiersym"
#define F5 "MODIFIERS PRIMITIVES default interface implements class extends enum } { @ < Opsym Cpsym Snsym Identifiersym"
const SetCase kSets[] = {
    // The compilation unit.
    {"start: import", {{0, 0}}, "import", 0, "D import @ Snsym Eofsym"},
    {"start: ModifiersOpt", {{0, 0}}, "ModifiersOpt", 0,
     "D import @ Snsym Eofsym"},
    {"start: @", {{0, 0}}, "@", 0, "D @ Snsym Eofsym"},
    {"start: ImportDeclaration", {{0, 0}}, "ImportDeclaration", 0,
     "D @ Snsym Eofsym"},
    {"start: TypeDeclaration", {{0, 0}}, "TypeDeclaration", 0, "Eofsym"},
    {"start: Modifiers", {{0, 0}}, "Modifiers", 0,
     "package D implements extends { < @ Snsym Eofsym Identifiersym"},
    {"start: PackageDeclaration", {{0, 0}}, "PackageDeclaration", 0, ""},
    {"start: ImportDeclarations", {{0, 0}}, "ImportDeclarations", 0, ""},
    {"start: TypeDeclarationsOpt", {{0, 0}}, "TypeDeclarationsOpt", 0, ""},
    {"after a package: import", {{111, 1}}, "import", 0,
     "D import @ Snsym Eofsym"},
    {"after a package: ImportDeclaration", {{111, 1}}, "ImportDeclaration", 0,
     "D @ Snsym Eofsym"},
    {"types after a package: @", {{111, 2}}, "@", 0, "D @ Snsym Eofsym"},
    {"types after a package: ModifiersOpt", {{111, 2}}, "ModifiersOpt", 0,
     "D @ Snsym Eofsym"},
    {"types after a package: Modifiers", {{111, 2}}, "Modifiers", 0,
     "D implements extends { < @ Snsym Eofsym Identifiersym"},
    {"types after imports: @", {{113, 1}}, "@", 0, "D @ Snsym Eofsym"},
    {"types after imports: Modifiers", {{113, 1}}, "Modifiers", 0,
     "D implements extends { < @ Snsym Eofsym Identifiersym"},
    {"further types: @", {{116, 1}}, "@", 0, "D @ Snsym"},
    {"further types: ModifiersOpt", {{116, 1}}, "ModifiersOpt", 0,
     "D @ Snsym"},
    {"further types: Modifiers", {{116, 1}}, "Modifiers", 0,
     "D implements extends { < @ Snsym Identifiersym"},
    {"further types: TypeDeclaration", {{116, 1}}, "TypeDeclaration", 0, ""},
    {"further imports: import", {{118, 1}, {119, 1}}, "import", 0, "import"},
    {"further imports: ImportDeclaration", {{118, 1}, {119, 1}},
     "ImportDeclaration", 0, ""},
    {"further optional imports: import", {{114, 1}}, "import", 0, "import"},
    {"package name", {{121, 2}}, "match", 0, "Identifiersym . Snsym"},
    {"import name", {{126, 2}, {129, 2}}, "match", 0,
     "Identifiersym * . Snsym"},
    {"package name after .", {{121, 3}, {110, 1}}, ".", 0, "Identifiersym"},
    {"import name after .", {{126, 3}, {129, 3}, {110, 1}}, ".", 0, ""},
    {"import *", {{129, 4}, {110, 2}}, "*", 0, ""},
    {"import ;", {{129, 5}}, "match", 0, "Snsym"},
    {"end of unit", {{112, 1}}, "match", 0, "Eofsym"},

    // Annotations and member values.
    {"annotation arguments: {", {{156, 3}, {160, 3}}, "{", 0, "Cpsym"},
    {"annotation arguments: @", {{156, 3}, {160, 3}}, "@", 0, "Cpsym"},
    {"annotation arguments: PrimitiveType", {{156, 3}, {160, 3}},
     "PrimitiveType", 0, "Cpsym"},
    {"annotation arguments: first identifier", {{156, 3}, {160, 3}},
     "SimpleName", 0, "class . Obsym Cpsym Identifiersym"},
    {"member-value array: {", {{171, 1}, {172, 1}}, "{", 0,
     "MEMBERVALUE Casym }"},
    {"member-value array: @", {{171, 1}, {172, 1}}, "@", 0,
     "MEMBERVALUE Casym }"},
    {"member-value array: MemberValues", {{171, 1}, {172, 1}}, "MemberValues",
     0, "MEMBERVALUE Casym }"},
    {"member-value array: ,", {{172, 2}, {177, 1}}, "Comma", 0, "}"},
    {"member-value array after ,: {", {{177, 2}, {173, 1}}, "{", 0, ""},
    {"member-value array after ,: @", {{177, 2}, {173, 1}}, "@", 0, ""},
    {"pair after ,", {{163, 2}}, "match", 0, "MEMBERVALUE Eqsym"},
    {"pair =", {{164, 1}}, "match", 0, "MEMBERVALUE Eqsym"},
    {"class literal dims: [", {{443, 1}, {402, 1}, {404, 1}, {110, 1}},
     "OpenBracket", 0, "class . Obsym"},
    {"class literal dims: Dim", {{443, 1}, {402, 1}, {404, 1}, {110, 1}},
     "Dim", 0, "class . Obsym"},
    {"class literal after dims: .", {{443, 1}, {402, 1}, {404, 1}, {110, 1}},
     "MOREDims", 0, "."},
    {"class literal after dims: class",
     {{443, 1}, {402, 1}, {404, 1}, {110, 1}},
     "MOREDims", 1, "class"},
    {"further enum constant annotation", {{193, 1}}, "@", 0, "@"},
    {"member value after =: {", {{164, 2}}, "{", 0, ""},
    {"member value after =: @", {{164, 2}}, "@", 0, ""},
    {"member value after default: {", {{280, 1}}, "{", 0, ""},

    // Type declarations and their bodies.
    {"class type parameters", {{178, 3}}, "<", 0, "extends implements {"},
    {"interface type parameters", {{267, 3}}, "<", 0, "extends {"},
    {"class extends", {{178, 4}}, "extends", 0, "implements {"},
    {"class implements", {{178, 5}}, "implements", 0, "{"},
    {"interface extends", {{267, 4}}, "extends", 0, "{"},
    {"class body: static", {{209, 1}}, "static", 0, F1 " }"},
    {"class body: Modifiers", {{209, 1}}, "Modifiers", 0, F1 " }"},
    {"class body: ModifiersOpt", {{209, 1}}, "ModifiersOpt", 0, F2 " }"},
    {"class body: MethodHeader", {{209, 1}}, "MethodHeader", 0, F2 " }"},
    {"class body: {", {{209, 1}}, "{", 0, F2 " }"},
    {"class body: @", {{209, 1}}, "@", 0, F2 " }"},
    {"class body: ClassBodyDeclaration", {{209, 1}}, "ClassBodyDeclaration", 0,
     "}"},
    {"class body rest: Modifiers", {{204, 1}}, "Modifiers", 0, F1},
    {"class body rest: @", {{204, 1}}, "@", 0, F2},
    {"class body rest: ClassBodyDeclaration", {{204, 1}},
     "ClassBodyDeclaration", 0, ""},
    {"interface body: @", {{281, 1}}, "@", 0, F3 " }"},
    {"interface body: ModifiersOpt", {{281, 1}}, "ModifiersOpt", 0,
     F3 " }"},
    {"interface body: Modifiers", {{281, 1}}, "Modifiers", 0, F1 " }"},
    {"interface body: InterfaceMemberDeclaration", {{281, 1}},
     "InterfaceMemberDeclaration", 0, "}"},
    {"annotation type body: @", {{272, 1}}, "@", 0, F4},
    {"annotation type body: ModifiersOpt", {{272, 1}}, "ModifiersOpt", 0,
     F4},
    {"annotation type body: Modifiers", {{272, 1}}, "Modifiers", 0, F5},
    {"enum constants", {{186, 1}, {187, 1}}, "EnumConstants", 0,
     "} Casym Snsym @ Identifiersym"},
    {"enum constant annotations", {{186, 1}, {187, 1}}, "@", 0,
     "} Casym Snsym @ Identifiersym { Opsym"},
    {"enum constant after ,", {{187, 2}, {199, 1}}, "Comma", 0, "} Snsym"},
    {"enum constant arguments", {{192, 2}}, "OpenParen", 0, "{"},
    {"enum body declarations: ;", {{186, 2}}, "Semicolon", 0, "}"},
    {"enum body declarations after constants: ;", {{187, 3}}, "Semicolon", 0,
     "}"},
    {"superclass name", {{181, 1}}, "match", 0,
     "Identifiersym . < ? PRIMITIVES"},
    {"implements name", {{183, 1}}, "match", 0,
     "Identifiersym . < ? PRIMITIVES Casym"},
    {"interface extends name", {{268, 1}}, "match", 0,
     "Identifiersym . < ? PRIMITIVES Casym"},
    {"throws name", {{233, 1}}, "match", 0,
     "Identifiersym . < ? PRIMITIVES Casym"},
    {"type name after ,", {{208, 2}}, "match", 0,
     "Identifiersym . < ? PRIMITIVES"},

    // Members.
    {"member type: PrimitiveType",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "PrimitiveType", 0, "throws Snsym Identifiersym"},
    {"member type: ClassOrInterface",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "ClassOrInterface", 0, "throws Snsym Identifiersym"},
    {"member type parameters",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "<", 0, "void throws PRIMITIVES Identifiersym"},
    {"member name", {{217, 2}, {230, 2}}, "match", 0,
     "Identifiersym Obsym Casym Snsym Eqsym"},
    {"constant name", {{275, 2}, {217, 2}}, "match", 0,
     "Identifiersym Obsym Casym Snsym Eqsym"},
    {"member declarator", {{217, 2}, {230, 2}}, "VariableDeclaratorId", 0,
     "Casym Snsym Identifiersym"},
    {"declarator after ,", {{220, 2}}, "match", 0, "Identifiersym"},
    {"method (", {{237, 1}}, "match", 0,
     "Opsym final PRIMITIVES Cpsym Identifiersym"},
    {"method parameters", {{237, 2}}, "FormalParameterList", 0, "Cpsym"},
    {"method parameter type", {{237, 2}}, "FinalOpt", 0,
     "Cpsym final PRIMITIVES Casym Identifiersym"},
    {"constructor body", {{253, 3}}, "{", 0, "BLOCKSTATEMENT"},

    // Types.
    {"type parameter name", {{68, 1}}, "match", 0,
     "Identifiersym extends > Casym"},
    {"type parameter name after ,", {{74, 2}, {71, 2}}, "match", 0,
     "Identifiersym extends >"},
    {"type argument ,", {{53, 1}, {50, 1}}, "match", 0,
     "Casym ? PRIMITIVES Identifiersym"},
    {"dimension [", {{94, 1}, {26, 1}, {110, 1}}, "OpenBracket", 0, "Obsym"},
    {"type arguments: Name", {{29, 2}, {95, 2}, {96, 2}, {27, 2}}, "Name", 0,
     "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"type arguments: ClassOrInterface", {{29, 2}, {95, 2}, {96, 2}, {27, 2}},
     "ClassOrInterface", 0, "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"type arguments: ReferenceType", {{29, 2}, {95, 2}, {96, 2}, {27, 2}},
     "ReferenceType", 0, "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"type arguments: PrimitiveType", {{29, 2}, {95, 2}, {96, 2}, {27, 2}},
     "PrimitiveType", 0, "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"type arguments: ?", {{29, 2}, {95, 2}, {96, 2}, {27, 2}}, "?", 0,
     "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"type arguments: TypeArgumentList", {{29, 2}, {95, 2}, {96, 2}, {27, 2}},
     "TypeArgumentList", 0, "PRIMITIVES > ? . < Obsym Casym Identifiersym"},
    {"bound: ReferenceType", {{83, 1}, {84, 1}, {80, 1}}, "ReferenceType", 0,
     "& >"},
    {"bound: Name", {{83, 1}, {84, 1}, {80, 1}}, "Name", 0,
     "& > . < Obsym ? PRIMITIVES Identifiersym"},
    {"wildcard extends",
     {{34, 1}, {35, 1}, {36, 1}, {31, 1}, {32, 1}, {33, 1}}, "extends", 0, ""},
    {"wildcard super",
     {{34, 1}, {35, 1}, {36, 1}, {31, 1}, {32, 1}, {33, 1}}, "super", 0, ""},
    {"dimension ]", {{99, 1}}, "match", 0, "Cbsym"},

    // Statement clauses.
    {"if )", {{344, 3}, {345, 3}}, "match", 0, "Cpsym STATEMENT else"},
    {"while )", {{354, 3}}, "match", 0, "Cpsym STATEMENT"},
    {"switch )", {{347, 3}}, "match", 0, "Cpsym {"},
    {"synchronized )", {{379, 3}}, "match", 0, "Cpsym {"},
    {"for-init ;", {{357, 3}}, "match", 0,
     "Snsym STATEMENT ! ~ - + Cpsym"},
    {"do-while (", {{356, 3}}, "match", 0, "Opsym EXPRESSION Cpsym Snsym"},
    {"catch (", {{386, 1}}, "match", 0,
     "Opsym final PRIMITIVES { Cpsym Identifiersym"},
    {"final local name", {{304, 2}}, "match", 0,
     "Identifiersym Obsym Casym Eqsym"},
    {"for variable name", {{365, 3}, {303, 1}}, "match", 0,
     "Identifiersym Obsym Casym Eqsym"},
    {"further catch", {{384, 1}, {385, 1}}, "catch", 0, "catch"},
    {"assert ;", {{305, 3}}, "match", 0, "Snsym"},
    {"finally {", {{387, 1}}, "match", 0, "{"},

    // Blocks.
    {"block: first statement", {{295, 1}}, "if", 0, "BLOCKSTATEMENT }"},
    {"block: nested block", {{295, 1}}, "{", 0, "BLOCKSTATEMENT"},
    {"block: BlockStatement", {{295, 1}}, "BlockStatement", 0, "}"},
    {"next block statement: if", {{297, 1}, {298, 1}}, "if", 0,
     "BLOCKSTATEMENT"},
    {"next block statement: itself", {{297, 1}, {298, 1}}, "BlockStatement",
     0, ""},
    {"local declaration ;", {{302, 1}}, "match", 0, "Snsym"},
    {"expression statement ;", {{336, 1}}, "match", 0, "Snsym"},
    {"local variable name", {{303, 1}}, "match", 0,
     "Identifiersym Obsym Casym Eqsym"},

    // Entry checks: the acceptable tokens of a state.
    {"block entry", {{295, 1}}, "entry", 0, "BLOCKSTATEMENT }"},
    {"next block statement entry", {{297, 1}, {298, 1}}, "entry", 0,
     "BLOCKSTATEMENT } case default"},
    {"final local entry", {{304, 1}, {143, 1}}, "entry", 0,
     "PRIMITIVES Identifiersym MODIFIERS @ class enum"},
    {"label entry", {{334, 1}, {109, 1}}, "entry", 0,
     ": Eqsym COMPOUND ++ -- . < Obsym Opsym Identifiersym"},
    {"primitive type in statement entry", {{10, 1}, {93, 1}, {401, 1},
                                           {403, 1}},
     "entry", 0, ". Obsym Identifiersym"},
    {"break label entry", {{373, 1}}, "entry", 0, "Snsym Identifiersym"},
    {"return value entry", {{377, 1}}, "entry", 0, "EXPRESSION Snsym"},
    {"catches entry", {{380, 2}, {381, 2}, {382, 2}}, "entry", 0,
     "catch finally"},
    {"assert colon entry", {{305, 2}}, "entry", 0, ": Snsym"},
    {"catch parameter entry", {{386, 2}}, "entry", 0,
     "final PRIMITIVES Identifiersym"},
    {"switch block entry", {{348, 1}}, "entry", 0, "case default }"},
    {"synchronized or modifier entry", {{379, 1}, {145, 1}}, "entry", 0,
     "Opsym enum class MODIFIERS @"},
    {"statement before else entry", {{308, 1}, {327, 1}}, "entry", 0,
     "BLOCKSTATEMENT case default } else"},
    {"label in a no-short-if position entry",
     {{334, 1}, {335, 1}, {109, 1}}, "entry", 0,
     ": Eqsym COMPOUND ++ -- . Obsym Opsym"},

    // Statements.
    {"do body", {{356, 1}}, "if", 0, "while Opsym Cpsym Snsym EXPRESSION"},
    {"try block", {{380, 1}, {381, 1}, {382, 1}}, "match", 0,
     "{ catch finally"},
    {"synchronized (", {{379, 1}}, "match", 0, "Opsym EXPRESSION Cpsym {"},

    // Operands of unary operators.
    {"operand: Name", {{455, 1}}, "Name", 0, "++ --"},
    {"operand: Primary", {{455, 1}}, "Primary", 0, "++ --"},
    {"operand: !", {{455, 1}}, "!", 0, ""},
    {"operand: PostfixExpression", {{455, 1}}, "PostfixExpression", 0, ""},
    {"operand: new", {{455, 1}}, "new", 0, "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {"operand: PrimitiveType", {{455, 1}}, "PrimitiveType", 0,
     "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {"operand: (", {{455, 1}}, "OpenParen", 0,
     "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {"operand: super .", {{455, 1}}, "super", 0,
     "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {"operand: void .", {{455, 1}}, "void", 0,
     "EXPRESSION { . < Obsym Cbsym Cpsym"},
    {"operand: void . class", {{455, 1}}, "void", 1,
     "EXPRESSION { . < Obsym Cbsym Cpsym class"},
    {"operand entry", {{455, 1}}, "entry", 0, "EXPRESSION"},

    // Casts: the matchToken sets that leave out operand starts.
    {"parenthesised )", {{395, 2}, {458, 2}}, "match", 0,
     "Cpsym new ! ~ Opsym Identifiersym"},
    {"primitive cast )", {{457, 3}}, "match", 0,
     "Cpsym new ! ~ - + -- ++ Opsym Identifiersym"},
    {"generic cast )", {{460, 5}}, "match", 0,
     "Cpsym new ! ~ Opsym Identifiersym"},
    {"qualified generic cast )", {{461, 7}}, "match", 0,
     "Cpsym new ! ~ Opsym Identifiersym"},
};

TEST(ParserStopSetsTest, SetsOfTheDescribedStates) {
  const Grammar& g = defaultLevel().grammar;
  const Automaton& a = defaultLevel().automaton;
  StopSets sets = computeStopSets(a);
  EXPECT_TRUE(sets.overrideErrors.empty());
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.what);
    TokenBits expected;
    std::string error;
    ASSERT_TRUE(readTokenList(g, c.tokens, expected, error)) << error;
    int s = findState(a, c.kernel);
    ASSERT_GE(s, 0) << "no state with this kernel";
    const State& state = a.states[s];
    TokenBits actual;
    std::string via = c.via;
    if (via == "entry") {
      actual = state.acceptable;
    } else if (via == "match") {
      ASSERT_EQ(state.kind, StateKind::MatchToken);
      actual = sets.matchSet[s];
    } else {
      int symbol = g.terminalCode(via);
      if (symbol < 0) symbol = g.nonterminalSymbol(g.nonterminalNumber(via));
      int t = 0;
      while (t < static_cast<int>(state.transitions.size()) &&
             state.transitions[t].symbol != symbol) {
        ++t;
      }
      ASSERT_LT(t, static_cast<int>(state.transitions.size()))
          << "no transition on " << via;
      const std::vector<StepSet>& steps = sets.steps[s][t];
      int step = c.step < 0 ? static_cast<int>(steps.size()) - 1 : c.step;
      ASSERT_LT(step, static_cast<int>(steps.size()));
      actual = steps[step].added;
    }
    EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
  }
}

}  // namespace
}  // namespace quirma::parser::gen
