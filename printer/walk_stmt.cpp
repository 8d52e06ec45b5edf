// The walkers of blocks and statements: tokens and rules of every statement,
// the bodies without braces (indented one level, or given braces while
// `insertbraces` is on), switch groups and `indentcase`, labels and
// `unindentjumplabel`, and the blank-line rules between the statements of a
// block.
#include "printer/walk.h"

namespace quirma::printer {

namespace rule = layoutrules::rule;
using namespace tree;

namespace {

bool isBlock(const Node* statement) {
  if (statement->kind == NodeKind::NoShortIfStatement) {
    statement = as<NoShortIfStatement>(statement)->statement;
  }
  return statement->kind == NodeKind::Block;
}

bool isIf(const Node* statement) {
  return statement->kind == NodeKind::IfThenStatement || statement->kind == NodeKind::IfThenElseStatement ||
         statement->kind == NodeKind::IfThenElseStatementNoShortIf;
}

bool declaresLocals(const Node* statement) {
  return statement->kind == NodeKind::LocalVariableDeclarationStatement;
}

bool isLocalClass(const Node* statement) {
  return statement->kind == NodeKind::LocalTypeDeclarationStatement;
}

// Whether the input has a line end between the last token written and the
// token at the offset.
bool lineEndBefore(int offset) { return inputLineEndBefore(printerState.pendingIndex, offset); }

// A switched-on line-end rule that joins the lines around its gap.
bool joinsLines(int rule) { return isRuleOn(rule) && layoutrules::ruleAt(rule).value == 0; }

// The blanks in front of else, catch or finally; where the rule gives some,
// a comment in mid-line in that gap gets them on both sides.
void applyClauseSpacing(int rule) {
  if (applyRule(rule) != 0) printerState.clauseComing = true;
}

// `closing`: what the ';' after it adds, or 0 where other text follows.
void printExpressionWrapped(Node* initializer, bool wrap, int closing) {
  printWrapped(printVariableInitializer, initializer, wrap, closing);
}

// kw ( expression ) of if, while, switch, synchronized and the while of do.
void printHeader(const char* keyword, Node* openParen, Node* expression, Node* closeParen, bool wrap) {
  emitKeyword(keyword);
  emitOpenParen(as<Separator>(openParen), true, rule::statopenparenspace);
  printExpressionWrapped(expression, wrap, 0);
  emitCloseParen(as<Separator>(closeParen), rule::statspacecloseparen);
}

// What the made '}' of a wrapper block takes of the layout after the
// statements it closes.
enum class MadeClose {
  // Nothing: that layout stays in front of the next token.
  kNothing,
  // The comments that end the last statement's line, where the rules put the
  // '}' on a new line: they stay with the statement inside the braces.
  kLineComments,
};
void printBlockWith(Node* node, bool wrap, const BraceSet& braces, MadeClose made);

// The statement inside a wrapper block that is printed and taken back.
void printInsertedBlock(Node* statement, bool wrap) {
  Block* block = wrapInBlock(statement);
  printBlockWith(block, wrap, blockBraces(), MadeClose::kLineComments);
  releaseBlock(block);
}

// The body of if, else, while, for and enhanced for.
void printBody(Node* body, bool wrap) {
  if (isBlock(body)) {
    printStatement(body, wrap);
  } else if (printerSettings.insertBracesOn) {
    printInsertedBlock(body, wrap);
  } else {
    indentMore();
    printerState.statementEnded = true;
    printStatement(body, wrap);
    indentLess(false);
  }
}

void printDoBody(Node* body, bool wrap) {
  if (isBlock(body)) {
    printStatement(body, wrap);
    applyRule(rule::closebracelinetermdowhile);
  } else if (printerSettings.insertBracesOn) {
    printInsertedBlock(body, wrap);
    applyRule(rule::closebracelinetermdowhile);
  } else {
    indentMore();
    printerState.statementEnded = true;
    printStatement(body, wrap);
    indentLess(false);
    applyRule(rule::semicolonlinetermdowhile);
  }
}

void printThenPart(Node* statement, bool wrap) {
  if (isBlock(statement)) {
    printStatement(statement, wrap);
    applyRule(rule::closebracelinetermelse);
  } else if (printerSettings.insertBracesOn) {
    printInsertedBlock(statement, wrap);
    applyRule(rule::closebracelinetermelse);
  } else {
    indentMore();
    printStatement(statement, wrap);
    indentLess(false);
    applyRule(rule::semicolonlinetermelse);
  }
}

// The else part; an if that follows else stays flat, so chains of else and
// if are printed at one level and never get braces.
void printElsePart(Node* statement, bool wrap) {
  if (isIf(statement)) {
    applyRule(rule::elselinetermif);
    printStatement(statement, wrap);
    return;
  }
  printBody(statement, wrap);
}

void printIfThenElse(Node* openParen, Node* condition, Node* closeParen, Node* thenStatement,
                     Node* elseStatement, bool wrap) {
  printHeader("if", openParen, condition, closeParen, wrap);
  printerState.statementEnded = true;
  printThenPart(thenStatement, wrap);
  applyClauseSpacing(rule::spaceelse);
  emitKeyword("else");
  printerState.statementEnded = true;
  printElsePart(elseStatement, wrap);
}

void printLabeled(Text label, Node* statement, bool wrap) {
  PrinterState& st = printerState;
  const bool unindent = printerSettings.unindentJumpLabelOn;
  std::int64_t indentRequired = st.indentRequired;
  std::int64_t continuationRequired = st.continuationRequired;
  if (unindent) {
    setIndentRequired(0);
    st.continuationRequired = 0;
  }
  emitIdentifier(label);
  emitColon();
  if (unindent) {
    st.indentRequired = indentRequired;
    st.continuationRequired = continuationRequired;
  }
  printStatement(statement, wrap);
}

void printLocalVariable(Node* node, bool wrap, bool inForHeader) {
  if (node == nullptr) return;
  Node** type = nullptr;
  Node* declarators = nullptr;
  if (node->kind == NodeKind::LocalVariableDeclaration) {
    type = &as<LocalVariableDeclaration>(node)->type;
    declarators = as<LocalVariableDeclaration>(node)->declarators;
  } else if (node->kind == NodeKind::FinalLocalVariableDeclaration) {
    type = &as<FinalLocalVariableDeclaration>(node)->type;
    declarators = as<FinalLocalVariableDeclaration>(node)->declarators;
  } else {
    printStatementExpressions(node, wrap, 0);
    return;
  }
  setPosition(node->location);
  if (node->kind == NodeKind::FinalLocalVariableDeclaration) emitKeyword("final");
  if (printerSettings.declArrayToArrayTypeOn) {
    if (Node* moved = moveDimsInLocalVariable(node)) *type = moved;
  }
  printType(*type);
  applyRule(rule::typespace);
  applyRule(inForHeader ? rule::fortypelineterm : rule::typelineterm);
  // In a for header a ';' that ends no statement follows.
  printDeclarators(declarators, wrap, inForHeader ? 0 : semicolonColumns());
}

void printFor(Node* openParen, Node* init, Node* semicolon1, Node* condition, Node* semicolon2,
              Node* update, Node* closeParen, Node* body, bool wrap) {
  emitKeyword("for");
  emitOpenParen(as<Separator>(openParen), true, rule::statopenparenspace);
  printLocalVariable(init, wrap, true);
  emitSemicolon(as<Separator>(semicolon1), false, rule::forstatlineterm);
  if (condition != nullptr) printExpressionWrapped(condition, wrap, 0);
  emitSemicolon(as<Separator>(semicolon2), false, rule::forstatlineterm);
  if (update != nullptr) {
    setPosition(update->location);
    printStatementExpressions(as<ForUpdate>(update)->expressions, wrap, 0);
  }
  emitCloseParen(as<Separator>(closeParen), rule::statspacecloseparen);
  printBody(body, wrap);
}

void printEnhancedFor(Node* openParen, Node* type, Text name, Node* iterable, Node* closeParen,
                      Node* body, bool wrap) {
  emitKeyword("for");
  emitOpenParen(as<Separator>(openParen), true, rule::statopenparenspace);
  printType(type);
  emitIdentifier(name);
  emitOperatorChar(':');
  printExpressionWrapped(iterable, wrap, 0);
  emitCloseParen(as<Separator>(closeParen), rule::statspacecloseparen);
  printBody(body, wrap);
}

void printSwitchLabel(Node* label) {
  setPosition(label->location);
  if (label->kind == NodeKind::DefaultLabel) {
    emitKeyword("default");
  } else {
    emitKeyword("case");
    auto* value = as<ConstantExpression>(as<CaseLabel>(label)->value);
    setPosition(value->location);
    printWrapped(printVariableInitializer, value->expression, false, 0);
  }
  emitColon();
}

void printSwitchGroup(Node* node, bool wrap) {
  auto* group = as<SwitchBlockStatementGroup>(node);
  setPosition(group->location);
  caseIndent();
  printSwitchLabel(group->label);
  if (Node* statements = group->statements) {
    NodeList list = as<BlockStatements>(statements)->statements;
    if (list != nullptr && list->tail == nullptr && list->head->kind == NodeKind::Block) {
      printStatement(list->head, wrap);
    } else if (printerSettings.insertBracesCaseStatsOn) {
      Block* block = reuseBlock(statements);
      printStatement(block, wrap);
      releaseBlock(block);
    } else {
      indentMore();
      printBlockStatements(statements, wrap);
      indentLess(false);
    }
  }
  caseUnindent();
}

void printSwitchBlock(Node* node, bool wrap) {
  auto* block = as<SwitchBlock>(node);
  setPosition(block->location);
  BraceSet braces = switchBraces();
  emitOpenBrace(braces.open);
  if (block->groups == nullptr) lockEmptyBraces();
  for (NodeList c = block->groups; c != nullptr; c = c->tail) {
    if (c != block->groups) applyRule(rule::blanklinescase);
    printSwitchGroup(c->head, wrap);
  }
  if (printerSettings.indentCaseOn && printerSettings.indentCaseValue != 0) {
    printerState.dedentPending = true;
  }
  emitCloseBrace(braces.close);
}

void printTry(Node* body, Node* catches, Node* finally, bool wrap) {
  emitKeyword("try");
  printStatement(body, wrap);
  if (catches != nullptr) {
    for (NodeList c = as<Catches>(catches)->clauses; c != nullptr; c = c->tail) {
      auto* clause = as<CatchClause>(c->head);
      setPosition(clause->location);
      applyRule(rule::linetermcatch);
      applyClauseSpacing(rule::spacecatch);
      emitKeyword("catch");
      emitOpenParen(as<Separator>(clause->openParen), true, rule::statopenparenspace);
      printFormalParameters(clause->parameter);
      emitCloseParen(as<Separator>(clause->closeParen), rule::statspacecloseparen);
      printStatement(clause->body, wrap);
    }
  }
  if (finally != nullptr) {
    setPosition(finally->location);
    applyRule(rule::linetermfinally);
    applyClauseSpacing(rule::spacefinally);
    emitKeyword("finally");
    printStatement(as<Finally>(finally)->body, wrap);
  }
}

// The offset of the line end that ends the line of the last token written,
// when comments stand between them; -1 when none does, or when the next
// token follows on that line.
int lineEndAfterComments() {
  const tree::LayoutItemArray& layout = pendingLayout();
  bool comment = false;
  for (int i = printerState.pendingIndex; i < layout.count && layout.items[i].position < printerState.position;
       ++i) {
    const tree::LayoutItem& piece = layout.items[i];
    if (endsWithLineTerminator(piece.text, piece.length)) return comment ? piece.position : -1;
    comment = comment || startsWithSlash(piece.text, piece.length);
  }
  return -1;
}

// Whether the gap in front of a '}' gets a line end from the rules: the
// pending decision as the '}''s own rules in front of it, which
// `emitCloseBrace` applies, will leave it.
bool closeBraceBeginsLine(const BraceRules& close) {
  const layoutrules::ActionSlot vert = layoutrules::slotAfterRules(layoutrules::VERT, close.pre1, close.pre2);
  return vert.set != 0 && vert.value > 0;
}

void printBlockWith(Node* node, bool wrap, const BraceSet& braces, MadeClose made) {
  auto* block = as<Block>(node);
  setPosition(block->location);
  emitOpenBrace(braces.open);
  if (block->statements == nullptr) {
    lockEmptyBraces();
  } else {
    printBlockStatements(block->statements, wrap);
  }
  if (!isWrapperBlock(block)) {
    emitCloseBrace(braces.close);
    return;
  }
  // A made '}' collects no layout, or only the comments that end the line
  // before it (never a line end of the input: the next token keeps it).
  int at = made == MadeClose::kLineComments ? lineEndAfterComments() : -1;
  if (at >= 0 && !closeBraceBeginsLine(braces.close)) at = -1;
  int position = printerState.position;
  setPositionOffset(at);
  emitCloseBrace(braces.close);
  setPositionOffset(position);
}

}  // namespace

void printBlock(Node* node, bool wrap, const BraceSet& braces) {
  printBlockWith(node, wrap, braces, MadeClose::kNothing);
}

void printStandAloneBlock(Node* node, bool wrap) {
  BraceSet braces = blockBraces();
  // The rule that joins a '{' to the line before it places the brace of a
  // heading; a block that stands alone heads nothing there, and joining it
  // would make it read as the body of what precedes.
  if (joinsLines(braces.open.pre2) && lineEndBefore(node->location->loc)) braces.open.pre2 = -1;
  printBlock(node, wrap, braces);
}

void printBlockStatements(Node* node, bool wrap) {
  auto* statements = as<BlockStatements>(node);
  setPosition(statements->location);
  const Node* previous = nullptr;
  for (NodeList c = statements->statements; c != nullptr; c = c->tail) {
    Node* s = c->head;
    if (previous != nullptr) {
      if (declaresLocals(previous) && !declaresLocals(s)) {
        applyRule(rule::declblanklinesstat);
      } else if (declaresLocals(s) && !declaresLocals(previous)) {
        applyRule(rule::statblanklinesdecl);
      } else if (isLocalClass(previous) && isLocalClass(s)) {
        applyRule(rule::classblanklines);
      }
    }
    if (s->kind == NodeKind::Block) {
      printStandAloneBlock(s, wrap);
    } else {
      printStatement(s, wrap);
    }
    previous = s;
  }
}

void printStatement(Node* node, bool wrap) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::LocalTypeDeclarationStatement:
      printTypeDeclaration(as<LocalTypeDeclarationStatement>(node)->declaration);
      return;
    case NodeKind::Block:
      printBlock(node, wrap, blockBraces());
      return;
    case NodeKind::AssertStatement: {
      auto* s = as<AssertStatement>(node);
      emitKeyword("assert");
      const int semicolon = semicolonColumns();
      printExpressionWrapped(s->condition, wrap, s->message != nullptr ? 0 : semicolon);
      if (s->message != nullptr) {
        emitOperatorChar(':');
        printExpressionWrapped(s->message, wrap, semicolon);
      }
      emitSemicolon(as<Separator>(s->semicolon), false, rule::statlineterm);
      return;
    }
    case NodeKind::EmptyStatement:
      emitSemicolon(as<Separator>(as<EmptyStatement>(node)->semicolon), true, rule::statlineterm);
      return;
    case NodeKind::ExpressionStatement: {
      auto* s = as<ExpressionStatement>(node);
      printStatementExpressions(s->expression, wrap, semicolonColumns());
      emitSemicolon(as<Separator>(s->semicolon), false, rule::statlineterm);
      return;
    }
    case NodeKind::SwitchStatement: {
      auto* s = as<SwitchStatement>(node);
      printHeader("switch", s->openParen, s->selector, s->closeParen, wrap);
      printSwitchBlock(s->block, wrap);
      return;
    }
    case NodeKind::DoStatement: {
      auto* s = as<DoStatement>(node);
      emitKeyword("do");
      printDoBody(s->body, wrap);
      printHeader("while", s->openParen, s->condition, s->closeParen, wrap);
      emitSemicolon(as<Separator>(s->semicolon), false, rule::statlineterm);
      return;
    }
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement: {
      bool isBreak = node->kind == NodeKind::BreakStatement;
      Node* label = isBreak ? as<BreakStatement>(node)->label : as<ContinueStatement>(node)->label;
      Node* semicolon = isBreak ? as<BreakStatement>(node)->semicolon : as<ContinueStatement>(node)->semicolon;
      emitKeyword(isBreak ? "break" : "continue");
      if (label != nullptr) printName(label);
      emitSemicolon(as<Separator>(semicolon), false, rule::statlineterm);
      return;
    }
    case NodeKind::ReturnStatement:
    case NodeKind::ThrowStatement: {
      bool isReturn = node->kind == NodeKind::ReturnStatement;
      Node* value = isReturn ? as<ReturnStatement>(node)->value : as<ThrowStatement>(node)->value;
      Node* semicolon = isReturn ? as<ReturnStatement>(node)->semicolon : as<ThrowStatement>(node)->semicolon;
      emitKeyword(isReturn ? "return" : "throw");
      if (value != nullptr) printExpressionWrapped(value, wrap, semicolonColumns());
      emitSemicolon(as<Separator>(semicolon), false, rule::statlineterm);
      return;
    }
    case NodeKind::SynchronizedStatement: {
      auto* s = as<SynchronizedStatement>(node);
      printHeader("synchronized", s->openParen, s->lock, s->closeParen, wrap);
      printStatement(s->body, wrap);
      return;
    }
    case NodeKind::TryCatchStatement:
      printTry(as<TryCatchStatement>(node)->body, as<TryCatchStatement>(node)->catches, nullptr, wrap);
      return;
    case NodeKind::TryFinallyStatement:
      printTry(as<TryFinallyStatement>(node)->body, nullptr, as<TryFinallyStatement>(node)->finally, wrap);
      return;
    case NodeKind::TryCatchFinallyStatement: {
      auto* s = as<TryCatchFinallyStatement>(node);
      printTry(s->body, s->catches, s->finally, wrap);
      return;
    }
    case NodeKind::NoShortIfStatement:
      printStatement(as<NoShortIfStatement>(node)->statement, wrap);
      return;
    case NodeKind::LabeledStatementNoShortIf:
      printLabeled(as<LabeledStatementNoShortIf>(node)->label, as<LabeledStatementNoShortIf>(node)->statement,
                   wrap);
      return;
    case NodeKind::LabeledStatement:
      printLabeled(as<LabeledStatement>(node)->label, as<LabeledStatement>(node)->statement, wrap);
      return;
    case NodeKind::IfThenElseStatementNoShortIf: {
      auto* s = as<IfThenElseStatementNoShortIf>(node);
      printIfThenElse(s->openParen, s->condition, s->closeParen, s->thenStatement, s->elseStatement, wrap);
      return;
    }
    case NodeKind::IfThenElseStatement: {
      auto* s = as<IfThenElseStatement>(node);
      printIfThenElse(s->openParen, s->condition, s->closeParen, s->thenStatement, s->elseStatement, wrap);
      return;
    }
    case NodeKind::IfThenStatement: {
      auto* s = as<IfThenStatement>(node);
      printHeader("if", s->openParen, s->condition, s->closeParen, wrap);
      printerState.statementEnded = true;
      printBody(s->thenStatement, wrap);
      return;
    }
    case NodeKind::WhileStatementNoShortIf: {
      auto* s = as<WhileStatementNoShortIf>(node);
      printHeader("while", s->openParen, s->condition, s->closeParen, wrap);
      printBody(s->body, wrap);
      return;
    }
    case NodeKind::WhileStatement: {
      auto* s = as<WhileStatement>(node);
      printHeader("while", s->openParen, s->condition, s->closeParen, wrap);
      printBody(s->body, wrap);
      return;
    }
    case NodeKind::ForStatementNoShortIf: {
      auto* s = as<ForStatementNoShortIf>(node);
      printFor(s->openParen, s->init, s->semicolon1, s->condition, s->semicolon2, s->update, s->closeParen,
               s->body, wrap);
      return;
    }
    case NodeKind::ForStatement: {
      auto* s = as<ForStatement>(node);
      printFor(s->openParen, s->init, s->semicolon1, s->condition, s->semicolon2, s->update, s->closeParen,
               s->body, wrap);
      return;
    }
    case NodeKind::EnhancedForStatementNoShortIf: {
      auto* s = as<EnhancedForStatementNoShortIf>(node);
      printEnhancedFor(s->openParen, s->type, s->name, s->iterable, s->closeParen, s->body, wrap);
      return;
    }
    case NodeKind::EnhancedForStatement: {
      auto* s = as<EnhancedForStatement>(node);
      printEnhancedFor(s->openParen, s->type, s->name, s->iterable, s->closeParen, s->body, wrap);
      return;
    }
    default: {
      auto* s = as<LocalVariableDeclarationStatement>(node);
      printLocalVariable(s->declaration, wrap, false);
      emitSemicolon(as<Separator>(s->semicolon), false, rule::decllineterm);
      return;
    }
  }
}

}  // namespace quirma::printer
