// What the engine takes for granted in the tables of every level, and the
// names that the syntax messages of each level print: every announced
// nonterminal is printed under the level's own name. The lower levels'
// grammars call the nonterminals they share with the default level by the
// default names; a nonterminal that got its default name that way must not
// be one that a message names, or the message would print the default
// level's name instead of the level's own.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "parser/parser.h"

namespace quirma::parser {
namespace {

using Rename = std::pair<const char*, const char*>;  // own name, default name

const std::vector<Rename> kRenamedAtLevel1 = {
      {"AdditionalBoundList1More", "AdditionalBoundList1Step"},
      {"AdditionalBoundListMore", "AdditionalBoundListStep"},
      {"AnnotationTypeElementDeclarations", "AnnotationTypeElementDeclarationsOpt"},
      {"ClassBodyDeclarations", "ClassBodyDeclarationsOpt"},
      {"ClassType", "Superclass"},
      {"Equals", "EqualsSign"},
      {"FormalParameterListComma", "FormalParameterListStep"},
      {"InterfaceMemberDeclarations", "InterfaceMemberDeclarationsOpt"},
      {"MemberValueArrayInitializer", "MemberValueArray"},
      {"MemberValuePairsComma", "MemberValuePairsStep"},
      {"MemberValuesComma", "MemberValuesStep"},
      {"ModifiersMore", "ModifiersStep"},
      {"ShiftOperation", "ShiftExpressionStep"},
      {"StatementExpressionListComma", "StatementExpressionListStep"},
      {"SwitchBlockStatementGroups", "SwitchBlockStatementGroupsOpt"},
      {"TypeArgumentList1Comma", "TypeArgumentList1Step"},
      {"TypeArgumentList2Comma", "TypeArgumentList2Step"},
      {"TypeArgumentList3Comma", "TypeArgumentList3Step"},
      {"TypeArgumentListComma", "TypeArgumentListStep"},
      {"TypeDeclarations", "TypeDeclarationsOpt"},
      {"TypeParameterList1Comma", "TypeParameterList1Step"},
      {"TypeParameterListComma", "TypeParameterListStep"},
      {"VariableDeclaratorsComma", "VariableDeclaratorsStep"},
};

const std::vector<Rename> kRenamedAtLevel0 = {
      {"AdditionalBoundList1More", "AdditionalBoundList1Step"},
      {"AdditionalBoundListMore", "AdditionalBoundListStep"},
      {"AdditionalBoundListopt", "AdditionalBoundListOpt"},
      {"AnnotationTypeElementDeclarationsopt", "AnnotationTypeElementDeclarationsOpt"},
      {"ArgumentListopt", "ArgumentListOpt"},
      {"BlockStatementsopt", "BlockStatementsOpt"},
      {"CatchClauseList", "CatchClauses"},
      {"ClassBodyDeclarationsopt", "ClassBodyDeclarationsOpt"},
      {"ClassBodyopt", "ClassBodyOpt"},
      {"Commaopt", "CommaOpt"},
      {"DefaultValueopt", "DefaultValueOpt"},
      {"Dimsopt", "DimsOpt"},
      {"Ellipsisopt", "EllipsisOpt"},
      {"Expressionopt", "ExpressionOpt"},
      {"ExtendsInterfacesopt", "ExtendsInterfacesOpt"},
      {"Finalopt", "FinalOpt"},
      {"ForInitopt", "ForInitOpt"},
      {"ForUpdateopt", "ForUpdateOpt"},
      {"FormalParameterListComma", "FormalParameterListStep"},
      {"FormalParameterListopt", "FormalParameterListOpt"},
      {"ImportDeclarationsopt", "ImportDeclarationsOpt"},
      {"InitializedArrayCreationExpression", "ArrayCreationWithInitializer"},
      {"InitializerPartopt", "InitializerPartOpt"},
      {"InterfaceMemberDeclarationsopt", "InterfaceMemberDeclarationsOpt"},
      {"Interfacesopt", "InterfacesOpt"},
      {"MemberValueArrayInitializer", "MemberValueArray"},
      {"MemberValueExpression", "SimpleMemberValue"},
      {"MemberValuePairsComma", "MemberValuePairsStep"},
      {"MemberValuePairsopt", "MemberValuePairsOpt"},
      {"MemberValuesComma", "MemberValuesStep"},
      {"ModifiersMore", "ModifiersStep"},
      {"Modifiersopt", "ModifiersOpt"},
      {"ShiftOperatorExpression", "ShiftExpressionStep"},
      {"SimpleNameopt", "SimpleNameOpt"},
      {"StatementExpressionListComma", "StatementExpressionListStep"},
      {"Staticopt", "StaticOpt"},
      {"Super", "Superclass"},
      {"Superopt", "SuperOpt"},
      {"SwitchBlockStatementGroupsopt", "SwitchBlockStatementGroupsOpt"},
      {"Throwsopt", "ThrowsOpt"},
      {"TypeArgumentList1Comma", "TypeArgumentList1Step"},
      {"TypeArgumentList2Comma", "TypeArgumentList2Step"},
      {"TypeArgumentList3Comma", "TypeArgumentList3Step"},
      {"TypeArgumentListComma", "TypeArgumentListStep"},
      {"TypeArgumentsopt", "TypeArgumentsOpt"},
      {"TypeBoundopt", "TypeBoundOpt"},
      {"TypeDeclarationsopt", "TypeDeclarationsOpt"},
      {"TypeParameterList1Comma", "TypeParameterList1Step"},
      {"TypeParameterListComma", "TypeParameterListStep"},
      {"TypeParametersopt", "TypeParametersOpt"},
      {"VariableDeclaratorsComma", "VariableDeclaratorsStep"},
};

std::set<std::string> announcedNonterminals(const LevelTables& t) {
  std::set<std::string> names;
  for (int s = 0; s < t.stateCount; ++s) {
    if (t.states[s].defaultAction == kAnnounceNonterminal) names.insert(t.nonterminalNames[t.states[s].announced]);
  }
  return names;
}

std::set<std::string> announcedTokens(const LevelTables& t) {
  std::set<std::string> names;
  for (int s = 0; s < t.stateCount; ++s) {
    if (t.states[s].defaultAction == kAnnounceToken) names.insert(t.tokenNames[t.states[s].announced]);
  }
  return names;
}

// The error branches and default actions the engine relies on: every
// recover state has a default action; an announced token has a shift edge
// and an announced nonterminal a goto in its state; every goto edge and
// every action names an edge of the tables.
TEST(LevelTables, WhatTheEngineReliesOn) {
  for (int level = 0; level < 3; ++level) {
    const LevelTables& t = *levelTables(level);
    for (int s = 0; s < t.stateCount; ++s) {
      const StateTable& state = t.states[s];
      if (state.kind != kRecoverState) continue;
      const std::int16_t* row = t.actions + state.actionRow * t.tokenCount;
      EXPECT_NE(state.defaultAction, kNoDefault) << "level " << level << " state " << s;
      if (state.defaultAction == kAnnounceToken) {
        EXPECT_GT(row[state.announced], 0) << "level " << level << " state " << s;
      }
      if (state.defaultAction == kAnnounceNonterminal) {
        EXPECT_GE(gotoEdge(t, s, state.announced), 0) << "level " << level << " state " << s;
      }
      for (int token = 0; token < t.tokenCount; ++token) {
        EXPECT_LT(row[token], t.edgeCount + 1);
        EXPECT_GT(row[token], -t.productionCount);
      }
    }
    for (int token = 0; token < t.tokenCount; ++token) {
      EXPECT_LT(t.resync[token], t.edgeCount);
    }
  }
}

// Every level announces the same 45 nonterminals and 10 tokens.
TEST(MessageNames, EveryLevelAnnouncesTheSameSymbols) {
  const std::set<std::string> nonterminals = announcedNonterminals(*levelTables(2));
  const std::set<std::string> tokens = announcedTokens(*levelTables(2));
  EXPECT_EQ(nonterminals.size(), 45u);
  EXPECT_EQ(tokens.size(), 10u);
  for (int level = 0; level < 2; ++level) {
    EXPECT_EQ(announcedNonterminals(*levelTables(level)), nonterminals) << "level " << level;
    EXPECT_EQ(announcedTokens(*levelTables(level)), tokens) << "level " << level;
  }
}

TEST(MessageNames, NoAnnouncedNonterminalWasRenamed) {
  const std::pair<int, const std::vector<Rename>*> levels[] = {{1, &kRenamedAtLevel1}, {0, &kRenamedAtLevel0}};
  for (const auto& [level, renames] : levels) {
    std::set<std::string> announced = announcedNonterminals(*levelTables(level));
    for (const Rename& rename : *renames) {
      EXPECT_EQ(announced.count(rename.second), 0u)
          << "level " << level << " announces " << rename.second << ", its own " << rename.first;
    }
  }
}

}  // namespace
}  // namespace quirma::parser
