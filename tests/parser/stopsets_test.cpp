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

// One row of the stop-set table: it names a state by its kernel, says which of that state's
// computed sets to read, and gives the tokens that set must hold. The first test below looks up
// the state, picks the set, and compares both sides after rendering them through tokenList.
struct SetCase {
  // Passed to SCOPED_TRACE, so a failing row is reported under this text. Several rows share one
  // kernel, so this is what tells them apart.
  const char* what;
  // findState must return a state whose kernel matches these items, or the row fails its
  // ASSERT_GE. Some rows list many items because the state they mean has a kernel of that many
  // items. Rows for different sets of one state repeat the same list.
  Kernel kernel;    // the state's kernel items
  // "entry" reads the state's acceptable tokens. "match" reads the state's matchToken set and
  // requires the state to be of kind MatchToken. Any other text is looked up first as a terminal
  // code and then as a nonterminal name, and the state must have a transition on that symbol.
  const char* via;  // "entry", "match", or the symbol of a transition
  // Only read when via names a symbol. It indexes the list of steps stored for that transition.
  // Rows with "entry" or "match" carry 0, which is never used. For example, "MOREDims", 1 reads
  // the second step of the MOREDims transition, and "class", -1 reads whichever step is last.
  int step;         // the step of the transition (-1: the last)
  // Parsed by readTokenList against the grammar, so every name must be a token or a group that
  // function accepts. Otherwise the row fails its assertion and shows the parse error. Upper-case
  // names such as EXPRESSION or FOLLOWERS are such groups.
  const char* tokens;
};

// The token groups are those of readTokenList; F1 to F5 are the sets of the
// member lists of class, interface and annotation type bodies.
#define F2 "MODIFIERS PRIMITIVES interface void class enum { @ < Snsym Identifiersym"
// Built by adjacent string-literal concatenation. F2 followed by " throws implements extends"
// becomes one literal whose words are F2's words with throws, implements and extends appended.
// Rows extend these macros the same way, so F1 " }" adds } to that list.
#define F1 F2 " throws implements extends"
// F3 has the same words as F2 except "{". It is used only by the interface body rows, there with "
// }" appended.
#define F3 "MODIFIERS PRIMITIVES interface void class enum @ < Snsym Identifiersym"
// Compared with F3, F4 has no void and no <, but it does have }. The annotation type body rows use
// it for @ and ModifiersOpt without appending anything.
#define F4 "MODIFIERS PRIMITIVES interface class enum } @ Snsym Identifiersym"
// F5 holds every word of F4 and adds default, implements, extends, {, <, Opsym and Cpsym. Only the
// annotation type body row for the Modifiers transition uses it.
#define F5 "MODIFIERS PRIMITIVES default interface implements class extends enum } { @ < Opsym Cpsym Snsym Identifiersym"
// The rows are grouped by the part of the grammar their states belong to. A row whose via is a
// symbol checks what one step of that transition adds. A "match" row checks a matchToken set, and
// an "entry" row checks a state's acceptable tokens. Rows are independent, but they are checked in
// order and one failed assertion stops the rest.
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
    {"import name: Name", {{126, 2}, {129, 2}}, "Name", 0, "Snsym"},
    {"import name after .", {{126, 3}, {129, 3}, {110, 1}}, ".", 0, ""},
    {"import *", {{129, 4}, {110, 2}}, "*", 0, ""},
    {"import ;", {{129, 5}}, "match", 0, "Snsym"},
    {"end of unit", {{112, 1}}, "match", 0, "Eofsym"},

    // Annotations and member values.
    // the name after `@`, and what it hands on: not the member values
    {"annotation name after @", {{270, 1}, {156, 1}, {159, 1}, {160, 1}},
     "Name", 0, "Opsym ."},
    {"annotation name after modifiers @",
     {{271, 2}, {156, 1}, {159, 1}, {160, 1}}, "Name", 0, "Opsym ."},
    {"annotation name", {{156, 1}, {159, 1}, {160, 1}}, "Name", 0, "Opsym ."},
    {"annotation parentheses", {{156, 2}, {159, 2}, {160, 2}, {110, 1}},
     "OpenParen", 0, "Cpsym"},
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
    // the list after its first constant: a second name is skipped
    {"enum constants", {{186, 1}, {187, 1}}, "EnumConstants", 0,
     "} Casym Snsym"},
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

    // Class headers and types.
    {"superclass: Name", {{181, 1}}, "Name", 0, "PRIMITIVES ? . < Identifiersym"},
    {"superclass: ClassOrInterface", {{181, 1}}, "ClassOrInterface", 0, ""},
    {"interface list: Name", {{268, 1}}, "Name", 0, "PRIMITIVES ? . < Casym Identifiersym"},
    {"interface list: ClassOrInterface", {{268, 1}}, "ClassOrInterface", 0, "Casym Identifiersym"},
    {"type after ,: Name", {{208, 2}}, "Name", 0, "PRIMITIVES ? . < Identifiersym"},
    {"type after ,: ClassOrInterface", {{208, 2}}, "ClassOrInterface", 0, ""},
    {"interface list rest: ,", {{268, 2}, {208, 1}}, "Comma", 0, ""},
    {"class body {", {{178, 6}}, "match", 0, "{"},
    {"class body { call", {{178, 6}}, "{", -1, ""},
    {"annotation type body {", {{270, 3}}, "match", 0, "{"},
    {"name in type: .", {{94, 1}, {26, 1}, {110, 1}}, ".", 0, "Identifiersym"},
    {"name in type: Dim", {{94, 1}, {26, 1}, {110, 1}}, "Dim", 0, ""},
    {"name in class type: .", {{26, 1}, {110, 1}}, ".", 0, "Identifiersym"},
    {"primitive type dims: [", {{10, 1}, {93, 1}}, "OpenBracket", 0, "Obsym"},
    {"primitive type dims: Dim", {{10, 1}, {93, 1}}, "Dim", 0, ""},
    {"primitive array type [", {{93, 1}}, "match", 0, "Obsym Cbsym"},
    {"primitive array type ]", {{93, 1}}, "OpenBracket", 0, "Obsym"},
    {"throws list: ClassOrInterface", {{233, 1}}, "ClassOrInterface", 0,
     "Casym Identifiersym"},
    {"dims rest: [", {{97, 1}, {98, 1}}, "OpenBracket", 0, "Obsym"},
    {"dims rest: Dim", {{97, 1}, {98, 1}}, "Dim", 0, ""},
    {"type argument after ,", {{53, 1}, {50, 1}}, "Casym", -1, ""},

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
    {"member: class name",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "class", 0, "Identifiersym"},
    {"member: class",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "class", -1, ""},
    {"member: SimpleName",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "SimpleName", 0, "PRIMITIVES throws ? . < Obsym Snsym Identifiersym"},
    {"member: Name",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "Name", 0, "PRIMITIVES throws ? . < Obsym Snsym Identifiersym"},
    {"member: Type",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "Type", 0, ""},
    {"member: TypeParameters",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "TypeParameters", 0, "void throws Identifiersym"},
    {"member: void",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "TypeParametersOpt", 0, "void"},
    {"member: void method",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "TypeParametersOpt", -1, ""},
    {"member: ConstructorDeclarator",
     {{253, 1}, {217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1},
      {185, 1}},
     "ConstructorDeclarator", 0, ""},
    {"interface member: PrimitiveType",
     {{217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1}, {185, 1}},
     "PrimitiveType", 0, "throws Snsym Identifiersym"},
    {"interface member: ClassOrInterface",
     {{217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1}, {185, 1}},
     "ClassOrInterface", 0, "throws Snsym Identifiersym"},
    {"interface member: Name",
     {{217, 1}, {230, 1}, {231, 1}, {232, 1}, {267, 1}, {178, 1}, {185, 1}},
     "Name", 0, "PRIMITIVES throws ? . < Obsym Snsym Identifiersym"},
    {"annotation member: PrimitiveType",
     {{275, 1}, {217, 1}, {267, 1}, {178, 1}, {185, 1}},
     "PrimitiveType", 0, "default Opsym Cpsym Snsym Identifiersym"},
    {"annotation member: Name",
     {{275, 1}, {217, 1}, {267, 1}, {178, 1}, {185, 1}},
     "Name", 0, "PRIMITIVES default ? . < Obsym Opsym Cpsym Snsym Identifiersym"},
    {"annotation member: ClassOrInterface",
     {{275, 1}, {217, 1}, {267, 1}, {178, 1}, {185, 1}},
     "ClassOrInterface", 0, "default Opsym Cpsym Snsym Identifiersym"},
    {"annotation member: Type",
     {{275, 1}, {217, 1}, {267, 1}, {178, 1}, {185, 1}},
     "Type", 0, ""},
    {"member name rest",
     {{217, 2}, {230, 2}},
     "Identifiersym", -1, "Obsym Casym Snsym Eqsym Identifiersym"},
    {"member: VariableDeclarators",
     {{217, 2}, {230, 2}},
     "VariableDeclarators", 0, ""},
    {"constant name rest",
     {{275, 2}, {217, 2}},
     "Identifiersym", -1, "Obsym Casym Snsym Eqsym Identifiersym"},
    {"generic method result: PrimitiveType",
     {{231, 2}, {179, 1}},
     "PrimitiveType", 0, "throws Identifiersym"},
    {"generic method result: Name",
     {{231, 2}, {179, 1}},
     "Name", 0, "PRIMITIVES throws ? . < Obsym Identifiersym"},
    {"generic method result: ClassOrInterface",
     {{231, 2}, {179, 1}},
     "ClassOrInterface", 0, "throws Identifiersym"},
    {"field end: ,",
     {{217, 3}, {220, 1}},
     "Comma", 0, ""},
    {"declarator rest: [",
     {{221, 1}, {226, 1}},
     "OpenBracket", 0, ""},
    {"declarator rest: =",
     {{221, 1}, {226, 1}},
     "EqualsSign", 0, ""},
    {"method body: {",
     {{229, 1}},
     "{", 0, ""},
    {"static initializer: {",
     {{252, 1}, {141, 1}},
     "{", 0, ""},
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
    {"block: super .", {{295, 1}}, "super", 0, ". < Opsym Identifiersym"},
    {"next block statement: super .", {{297, 1}, {298, 1}}, "super", 0,
     ". < Opsym Identifiersym"},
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

    // Entry checks of statement expressions, for headers and expressions.
    {"name in statement entry",
     {{94, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {414, 1}, {26, 1},
      {500, 1}, {110, 1}, {428, 1}, {437, 1}, {443, 1}, {394, 1}, {402, 1},
      {404, 1}},
     "entry", 0, "Eqsym COMPOUND ++ -- . < Obsym Opsym Identifiersym"},
    {"post-increment in statement entry", {{340, 1}, {441, 1}}, "entry", 0,
     "++ -- Casym Cpsym Snsym"},
    {"method invocation in statement entry", {{342, 1}, {398, 1}}, "entry", 0,
     "++ -- Casym Cpsym Snsym . Obsym"},
    {"instance creation in statement entry", {{343, 1}, {396, 1}}, "entry", 0,
     "++ -- Casym Cpsym Snsym . Obsym"},
    {"postfix operator in statement entry", {{444, 1}, {445, 1}}, "entry", 0,
     "++ --"},
    {"for header entry", {{357, 2}, {365, 2}}, "entry", 0,
     "new this void final super PRIMITIVES null true false ++ -- Opsym "
     "Identifiersym LITERALS Snsym"},
    {"for condition entry", {{357, 4}}, "entry", 0, "EXPRESSION Snsym"},
    {"for variable rest entry", {{365, 4}, {225, 1}}, "entry", 0,
     ": Obsym Casym Snsym Eqsym"},
    {"statement expression list item entry", {{372, 2}}, "entry", 0,
     "new this void super PRIMITIVES null true false ++ -- Opsym "
     "Identifiersym LITERALS"},
    {"for update list rest entry", {{369, 1}, {372, 1}}, "entry", 0,
     "Casym Cpsym"},
    {"assignment operator entry", {{499, 1}}, "entry", 0, "Eqsym COMPOUND"},
    {"assigned value entry", {{499, 2}}, "entry", 0, "EXPRESSION"},
    {"conditional then part entry", {{496, 2}}, "entry", 0, "EXPRESSION"},
    {"conditional else part entry", {{496, 4}}, "entry", 0, "EXPRESSION"},
    {"instanceof type entry", {{481, 2}}, "entry", 0,
     "PRIMITIVES Identifiersym"},
    {"|| connector entry", {{495, 1}, {496, 1}, {494, 1}}, "entry", 0,
     "|| ? : } Cbsym Casym Cpsym Snsym"},
    {"* connector entry", {{468, 1}, {465, 1}, {466, 1}, {467, 1}}, "entry", 0,
     "instanceof || && | ^ != == >= <= << % / - + * & >>> >> > < ? : } Cbsym "
     "Casym Cpsym Snsym"},
    {"+ end entry", {{469, 3}, {465, 1}, {466, 1}, {467, 1}}, "entry", 0,
     "instanceof || && | ^ != == >= <= << % / - + * & >>> >> > < ? : } Cbsym "
     "Casym Cpsym Snsym"},
    {"+ connector entry", {{471, 1}, {469, 1}, {470, 1}}, "entry", 0,
     "instanceof || && | ^ != == >= <= << - + & >>> >> > < ? : } Cbsym "
     "Casym Cpsym Snsym"},
    {"shift or relational connector entry",
     {{476, 1}, {477, 1}, {478, 1}, {479, 1}, {480, 1}, {481, 1}, {473, 1},
      {474, 1}, {475, 1}},
     "entry", 0,
     "instanceof || && | ^ != == >= <= << & >>> >> > < ? : } Cbsym Casym "
     "Cpsym Snsym"},
    {"< end entry", {{477, 3}, {473, 1}, {474, 1}, {475, 1}}, "entry", 0,
     "|| && | ^ != == << : } & >>> >> ? Cbsym Casym Cpsym Snsym"},
    {"postfix operator entry", {{453, 1}, {444, 1}, {445, 1}}, "entry", 0,
     "FOLLOWERS"},
    {"name in expression entry",
     {{500, 1}, {428, 1}, {437, 1}, {110, 1}, {394, 1}, {402, 1}, {404, 1},
      {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "entry", 0, ". Opsym Obsym FOLLOWERS Eqsym COMPOUND"},
    {"name in operand entry",
     {{443, 1}, {394, 1}, {402, 1}, {404, 1}, {414, 1}, {428, 1}, {429, 1},
      {430, 1}, {435, 1}, {436, 1}, {437, 1}, {110, 1}},
     "entry", 0, ". Opsym Obsym FOLLOWERS"},
    {"primary suffix entry", {{431, 1}, {432, 1}, {413, 1}, {439, 1}, {426, 1}},
     "entry", 0, ". FOLLOWERS"},
    {"primary without new array suffix entry", {{388, 1}, {438, 1}}, "entry",
     0, "Obsym . FOLLOWERS"},
    {"array access end entry", {{502, 1}, {399, 1}}, "entry", 0,
     "FOLLOWERS . Obsym Eqsym COMPOUND"},
    {"created type entry",
     {{411, 1}, {412, 1}, {419, 1}, {420, 1}, {423, 1}, {424, 1}}, "entry", 0,
     "< Identifiersym PRIMITIVES"},
    {"creation arguments entry", {{411, 2}, {420, 2}, {424, 2}}, "entry", 0,
     "Opsym Obsym"},
    {"argument list rest entry", {{201, 1}, {418, 1}}, "entry", 0,
     "Casym Cpsym"},
    {"dimension sizes rest entry", {{421, 1}, {422, 1}}, "entry", 0,
     "Obsym instanceof || && | ^ != == >= <= << % / - + -- ++ : } { * & >>> "
     ">> > ? . < Cbsym Casym Cpsym Snsym"},
    {"this invocation entry", {{259, 1}, {393, 1}}, "entry", 0,
     "Opsym . Obsym ++ --"},
    {"constructor body statements entry", {{255, 2}}, "entry", 0,
     "BLOCKSTATEMENT }"},
    {"formal parameter after , entry", {{243, 2}}, "entry", 0,
     "final PRIMITIVES Identifiersym"},
    {"formal parameter ellipsis entry", {{244, 2}}, "entry", 0,
     "... Identifiersym"},
    {"formal parameter dims entry", {{244, 4}, {226, 1}}, "entry", 0,
     "Obsym Casym Cpsym"},
    {"variable initializer after , entry", {{292, 3}, {294, 2}}, "entry", 0,
     "EXPRESSION { }"},

    // Expressions: operands, parentheses and casts.
    {"|| operand: new",
     {{494, 2}},
     "new", 0,
     "EXPRESSION instanceof && | ^ != == >= <= << % / * & >>> >> > < { "
     ". Obsym Cbsym Opsym Cpsym"},
    {"|| operand: Name",
     {{494, 2}},
     "Name", 0,
     "new instanceof PRIMITIVES Opsym Identifiersym ! ~ - + -- ++ && | "
     "^ != == >= <= << % / * & >>> >> > <"},
    {"|| operand: !",
     {{494, 2}},
     "!", 0,
     "new instanceof PRIMITIVES Opsym Identifiersym ! ~ - + -- ++ && | "
     "^ != == >= <= << % / * & >>> >> > <"},
    {"|| operand: MultiplicativeExpression",
     {{494, 2}},
     "MultiplicativeExpression", 0,
     "new instanceof PRIMITIVES Opsym Identifiersym ! ~ - + -- ++ && | "
     "^ != == >= <= << & >>> >> > <"},
    {"|| operand: ShiftExpression",
     {{494, 2}},
     "ShiftExpression", 0,
     "new Opsym Identifiersym ! ~ - + -- ++ && | ^ != == &"},
    {"|| operand: EqualityExpression",
     {{494, 2}},
     "EqualityExpression", 0,
     "new Opsym Identifiersym ! ~ - + -- ++ && | ^ &"},
    {"|| operand: InclusiveOrExpression",
     {{494, 2}},
     "InclusiveOrExpression", 0,
     "new Opsym Identifiersym ! ~ - + -- ++ &&"},
    {"|| operand: ConditionalAndExpression",
     {{494, 2}},
     "ConditionalAndExpression", 0,
     ""},
    {"assigned value: AdditiveExpression",
     {{499, 2}},
     "AdditiveExpression", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << - + & >>> >> > < "
     "? :"},
    {"parenthesised: Expression",
     {{395, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}},
     "Expression", 0,
     "EXPRESSION instanceof Eqsym COMPOUND || && | ^ != == >= <= << % "
     "/ : { * & >>> >> > ? . < Obsym Cbsym Cpsym"},
    {"parenthesised: Name",
     {{395, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}},
     "Name", 0,
     "EXPRESSION instanceof Eqsym COMPOUND || && | ^ != == >= <= << % "
     "/ : { * & >>> >> > ? . < Obsym Cbsym Cpsym"},
    {"parenthesised: super .",
     {{395, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}},
     "super", 0,
     "EXPRESSION instanceof Eqsym COMPOUND || && | ^ != == >= <= << % "
     "/ : { * & >>> >> > ? . < Obsym Cbsym Cpsym"},
    {"parenthesised: LeftHandSide",
     {{395, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}},
     "LeftHandSide", 0,
     "EXPRESSION instanceof || && | ^ != == >= <= << % / : { * & >>> "
     ">> > ? . < Obsym Cbsym Cpsym"},
    {"parenthesised: void . class",
     {{395, 1}, {457, 1}, {458, 1}, {459, 1}, {460, 1}, {461, 1}},
     "void", 1,
     "EXPRESSION instanceof Eqsym COMPOUND || && | ^ != == >= <= << % "
     "/ : { * & >>> >> > ? . < Obsym Cbsym Cpsym class"},
    {"after < in parentheses: new",
     {{460, 3}, {461, 3}, {477, 2}},
     "new", 0,
     "new this void super PRIMITIVES null true false << % / ! ~ - + -- "
     "++ { * >>> >> . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS"},
    {"after < in parentheses: void . class",
     {{460, 3}, {461, 3}, {477, 2}},
     "void", 1,
     "new this void super PRIMITIVES null true false << % / ! ~ - + -- "
     "++ { * >>> >> . < Obsym Cbsym Opsym Cpsym Identifiersym LITERALS "
     "class"},
    {"after < in parentheses: Primary",
     {{460, 3}, {461, 3}, {477, 2}},
     "Primary", 0,
     "new << % / ! ~ - + -- ++ * >>> >> Opsym Identifiersym"},
    {"after < in parentheses: ?",
     {{460, 3}, {461, 3}, {477, 2}},
     "?", 0,
     "new PRIMITIVES << % / ! ~ - + -- ++ * >>> >> ? . Obsym Casym "
     "Opsym Cpsym Identifiersym"},
    {"after < in parentheses: ClassOrInterface",
     {{460, 3}, {461, 3}, {477, 2}},
     "ClassOrInterface", 0,
     "new PRIMITIVES << % / ! ~ - + -- ++ * >>> >> ? . Obsym Casym "
     "Opsym Cpsym Identifiersym >"},
    {"after < in parentheses: ShiftExpression",
     {{460, 3}, {461, 3}, {477, 2}},
     "ShiftExpression", 0,
     ""},
    {"parenthesised primitive type: . class",
     {{457, 2}, {401, 1}, {403, 1}},
     ".", 0,
     "class"},
    {"parenthesised primitive type: Dim",
     {{457, 2}, {401, 1}, {403, 1}},
     "Dim", 0,
     "class ."},
    {"parenthesised primitive type: [",
     {{457, 2}, {401, 1}, {403, 1}},
     "OpenBracket", 0,
     "new class ! ~ - + -- ++ . Obsym Opsym Cpsym Identifiersym"},
    {"parenthesised primitive type: dims .",
     {{457, 2}, {401, 1}, {403, 1}},
     "MOREDims", 0,
     "."},
    {"parenthesised primitive type: dims . class",
     {{457, 2}, {401, 1}, {403, 1}},
     "MOREDims", 1,
     "class"},
    {"primitive cast dims: [",
     {{462, 1}, {97, 1}, {98, 1}},
     "OpenBracket", 0,
     "Obsym"},
    {"parenthesised name: Dim",
     {{459, 2}, {110, 1}, {500, 1}, {428, 1}, {437, 1}, {394, 1}, {402, 1}, {404, 1}, {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "Dim", 0,
     "new class ! ~ . Opsym Cpsym Identifiersym"},
    {"parenthesised name: [",
     {{459, 2}, {110, 1}, {500, 1}, {428, 1}, {437, 1}, {394, 1}, {402, 1}, {404, 1}, {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "OpenBracket", 0,
     ""},
    {"cast close paren: . class",
     {{459, 3}, {404, 2}},
     ".", 0,
     "class"},

    // matchToken in names, invocations and creations.
    {"invocation )", {{429, 3}}, "match", 0, "Cpsym"},
    {"generic method name", {{430, 3}}, "match", 0,
     "Identifiersym Opsym EXPRESSION Cpsym"},
    {"primary generic method name", {{432, 3}}, "match", 0,
     "Identifiersym Opsym EXPRESSION Cpsym"},
    {"super generic method name", {{434, 3}}, "match", 0,
     "Identifiersym Opsym EXPRESSION Cpsym"},
    {"qualified super generic method name", {{436, 5}}, "match", 0,
     "Identifiersym Opsym EXPRESSION Cpsym"},
    {"generic method (", {{430, 4}}, "match", 0, "Opsym EXPRESSION Cpsym"},
    {"index ]", {{437, 3}}, "match", 0, "Cbsym"},
    {"primary index ]", {{438, 3}}, "match", 0, "Cbsym"},
    {"qualified creation class name", {{413, 4}}, "match", 0,
     "Identifiersym < Opsym EXPRESSION Cpsym {"},
    {"qualified creation (", {{413, 6}}, "match", 0,
     "Opsym EXPRESSION Cpsym {"},
    {"qualified creation after a name (", {{414, 6}}, "match", 0,
     "Opsym EXPRESSION Cpsym {"},
    {"creation )", {{411, 4}}, "match", 0, "Cpsym {"},
    {"generic creation (", {{412, 3}}, "match", 0, "Opsym Cpsym { EXPRESSION"},
    {"array creation first [", {{419, 2}, {423, 2}}, "match", 0,
     "Obsym Cbsym { EXPRESSION"},
    {"dimension size ]", {{425, 2}}, "match", 0, "Cbsym"},
    {"this invocation )", {{259, 3}}, "match", 0, "Cpsym Snsym"},
    {"this invocation ;", {{259, 4}}, "match", 0, "Snsym"},
    {"generic this invocation (", {{263, 2}}, "match", 0,
     "EXPRESSION Opsym Cpsym Snsym"},
    {"enum constant arguments )", {{200, 2}}, "match", 0, "Cpsym"},
    {"formal parameter name", {{244, 3}}, "match", 0, "Obsym Identifiersym"},
    {"name in expression: Dim",
     {{500, 1}, {428, 1}, {437, 1}, {110, 1}, {394, 1}, {402, 1}, {404, 1},
      {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "Dim", 0, ". class"},
    {"name in expression: (",
     {{500, 1}, {428, 1}, {437, 1}, {110, 1}, {394, 1}, {402, 1}, {404, 1},
      {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "OpenParen", 0, ""},
    {"name in expression: [",
     {{500, 1}, {428, 1}, {437, 1}, {110, 1}, {394, 1}, {402, 1}, {404, 1},
      {414, 1}, {429, 1}, {430, 1}, {435, 1}, {436, 1}, {443, 1}},
     "OpenBracket", 0, ""},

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

// Checks every row of kSets against one stop-set computation over the default level's automaton.
// Each row either passes its final EXPECT_EQ, or fails an ASSERT on a malformed row (a bad token
// list, an unknown kernel, a wrong state kind, a missing transition or step). That ASSERT ends the
// whole test, so the rows after it go unchecked.
TEST(ParserStopSetsTest, SetsOfTheDescribedStates) {
  // The grammar is needed to turn token names into TokenBits, to turn a row's via text into a
  // symbol number, and to render both sets back to names.
  const Grammar& g = defaultLevel().grammar;
  // The automaton's states hold the kernels searched by findState, plus the transitions and
  // acceptable sets read below. Both references come from the same defaultLevel() result.
  const Automaton& a = defaultLevel().automaton;
  // Computed once with no overrides passed and shared by all rows. Its matchSet is indexed by
  // state number, and its steps by state and then by transition position.
  StopSets sets = computeStopSets(a);
  // With only the automaton given, the computation must report no override errors. This is checked
  // before any row, so it fails independently of the table.
  EXPECT_TRUE(sets.overrideErrors.empty());
  // Rows are checked in table order. The first ASSERT failure leaves the remaining rows untested.
  for (const SetCase& c : kSets) {
    // The trace stays in effect for the rest of this loop body. Every assertion failure below is
    // therefore labelled with the row's description.
    SCOPED_TRACE(c.what);
    // Filled by readTokenList from the row's text. It is only meaningful when that call returns
    // true.
    TokenBits expected;
    // Receives readTokenList's message, which is streamed into the assertion failure when parsing
    // fails.
    std::string error;
    // A row naming a token or group that the grammar does not know fails here, before its state is
    // looked up.
    ASSERT_TRUE(readTokenList(g, c.tokens, expected, error)) << error;
    // A negative result means no state has exactly the row's kernel.
    int s = findState(a, c.kernel);
    // The message is printed together with the row's trace, so the failing kernel can be found by
    // its description.
    ASSERT_GE(s, 0) << "no state with this kernel";
    // Safe to index only after the ASSERT_GE above has passed.
    const State& state = a.states[s];
    // Set by exactly one of the three branches below, according to the row's via.
    TokenBits actual;
    // Copied into a std::string so the comparisons below are by content rather than by pointer.
    std::string via = c.via;
    // Entry rows compare the tokens the state accepts on entry; no step or transition is
    // consulted.
    if (via == "entry") {
      // Read straight from the state rather than from the computed stop sets.
      actual = state.acceptable;
    } else if (via == "match") {
      // A "match" row on a state of another kind is a table error. It stops here instead of
      // reading a matchSet entry that is not meant for this state.
      ASSERT_EQ(state.kind, StateKind::MatchToken);
      // The set the matchToken state carries, indexed by the state number found above.
      actual = sets.matchSet[s];
    } else {
      // Terminal names are tried first. A negative code means via is not a terminal name.
      int symbol = g.terminalCode(via);
      // Falls back to the nonterminal of that name and converts its number to the symbol number
      // that transitions use. This is how names such as Dim, Comma or OpenParen select a
      // transition.
      if (symbol < 0) symbol = g.nonterminalSymbol(g.nonterminalNumber(via));
      // Index of the transition on the row's symbol. It is also the second index into sets.steps.
      int t = 0;
      // A linear scan that stops at the first transition whose symbol matches. If a state had
      // several transitions on one symbol, only the first would be checked.
      while (t < static_cast<int>(state.transitions.size()) &&
             state.transitions[t].symbol != symbol) {
        ++t;
      }
      // Reaching the end without a match means the state has no transition on via, and the row
      // stops here.
      ASSERT_LT(t, static_cast<int>(state.transitions.size()))
          << "no transition on " << via;
      // The step list of this transition. Each StepSet's added field is what that step contributes
      // to the stop set it received.
      const std::vector<StepSet>& steps = sets.steps[s][t];
      // A negative step counts as the last one. For example, with three steps, -1 becomes 3 - 1 =
      // 2. Non-negative steps are used as given.
      int step = c.step < 0 ? static_cast<int>(steps.size()) - 1 : c.step;
      // Guards against a step number beyond the transition's list, such as step 1 on a transition
      // that has one step.
      ASSERT_LT(step, static_cast<int>(steps.size()));
      // Only the tokens this step adds are compared, not the whole set it passes on.
      actual = steps[step].added;
    }
    // Both sides are rendered by the same tokenList call, so a failure prints two lists of token
    // names in one form rather than two bit patterns.
    EXPECT_EQ(tokenList(g, actual), tokenList(g, expected));
  }
}

// Feeds computeStopSets overrides that each fail a different check. Each one must yield exactly
// one error naming the fault and must apply nothing. A well-formed override is then shown to
// report no errors and to apply.
TEST(ParserStopSetsTest, OverridesThatDoNotFitAreReported) {
  // Only the automaton is needed, since the overrides name tokens and symbols as text and
  // computeStopSets reports its own lookup errors.
  const Automaton& a = defaultLevel().automaton;
  // Pairs one override with the single error text it must produce.
  struct Case {
    // Given in the order kernel item text, via, step, tokens, as in the table rows above. Several
    // items in the kernel text are separated by "; ".
    StopSetOverride override;
    // Compared as the whole error string, so a change of wording in computeStopSets fails this
    // test.
    const char* error;
  };
  // The cases are an item not in the grammar, two real items that no state has together as its
  // kernel, a via symbol the state has no transition on, "match" on a state that is not a
  // matchToken state, and a token name the grammar lacks.
  const Case kCases[] = {
      {{"Block -> { _ Statements }", "{", 0, ""},
       "no such item:Block -> { _ Statements }"},
      {{"Block -> { _ BlockStatementsOpt }; Finally -> finally _ Block", "{",
        0, ""},
       "no state has the kernel Block -> { _ BlockStatementsOpt }; Finally -> "
       "finally _ Block"},
      {{"Block -> { _ BlockStatementsOpt }", "else", 0, ""},
       "Block -> { _ BlockStatementsOpt }: the state has no transition on "
       "else"},
      {{"Block -> { _ BlockStatementsOpt }", "match", 0, ""},
       "Block -> { _ BlockStatementsOpt }: the state has no matchToken"},
      {{"Block -> { _ BlockStatementsOpt }", "{", 0, "Nosuchsym"},
       "no token 'Nosuchsym'"},
  };
  // Each override is run on its own, so every error list holds that override's error alone.
  for (const Case& c : kCases) {
    // A fresh computation per case. The braces wrap the single override in the list
    // computeStopSets takes.
    StopSets sets = computeStopSets(a, {c.override});
    // The expected list has exactly one element, so a second error, or none at all, fails the
    // check.
    EXPECT_EQ(sets.overrideErrors, std::vector<std::string>{c.error});
    // An override that reports an error must not be applied, even in part.
    EXPECT_EQ(sets.overridesApplied, 0);
  }
  // Same kernel as the failing cases, but via lists two symbols, { and if. No level mask is given
  // here.
  StopSets fitting = computeStopSets(
      a, {{"Block -> { _ BlockStatementsOpt }", "{ if", 0, "else"}});
  // Every part of this override resolves: the kernel, both transitions and the token else.
  EXPECT_TRUE(fitting.overrideErrors.empty());
  // The expected count of 2 matches the two symbols in via.
  EXPECT_EQ(fitting.overridesApplied, 2);
}

// Checks that an override's level mask restricts where it applies. The same override as above
// applies nowhere when marked for levels 0 and 1, but it applies in full when marked for level 2.
// So on the default level's automaton only the level 2 mark takes effect.
TEST(ParserStopSetsTest, AnOverrideHoldsOnlyAtItsLevels) {
  // The same automaton serves both runs, so the mask is the only difference between them.
  const Automaton& a = defaultLevel().automaton;
  // Identical to the fitting override of the previous test except for the fifth field, the level
  // mask.
  StopSets lower = computeStopSets(
      a, {{"Block -> { _ BlockStatementsOpt }", "{ if", 0, "else",
           kAtLevel0 | kAtLevel1}});
  // With a mask that leaves out the default level, none of the two symbols is applied.
  EXPECT_EQ(lower.overridesApplied, 0);
  // The mask now names only level 2.
  StopSets own = computeStopSets(
      a, {{"Block -> { _ BlockStatementsOpt }", "{ if", 0, "else", kAtLevel2}});
  // The same count of 2 as the override without a mask, so marking level 2 loses nothing on this
  // automaton.
  EXPECT_EQ(own.overridesApplied, 2);
}

}  // namespace
}  // namespace quirma::parser::gen
