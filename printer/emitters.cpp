// Token emitters and indentation levels. An emitter applies the rules of the
// gap before its token (PRE), emits the token, which lays out that gap, and
// applies the rules of the gap after it (POST). The order inside an emitter
// is fixed: a PRE rule applied just before a token overrides a POST rule of
// the same kind applied after the previous token, and a lock keeps a rule
// against everything applied later until the gap is written.
#include "printer/engine.h"

#include <algorithm>

namespace quirma::printer {

namespace lr = layoutrules;
namespace rule = layoutrules::rule;

namespace {

// Sets the input offset first, so the gap laid out by `emitChar` takes the layout items before
// this separator, then writes the separator's own character.
void emitToken(const tree::Separator* separator) {
  setPosition(separator->location);
  emitChar(separator->char_);
}

// Negative deltas dedent; the requirements are recomputed at once so the next line start is
// indented for the new level.
void changeLevel(int delta) {
  printerState.indentLevel += delta;
  recomputeRequirements();
}

// The rules around a list comma: before it, the separator rules and the wrap
// point of a wrapped list; after it, likewise.
void emitCommaOfList(const tree::Separator* comma, bool wrap) {
  // The PRE rules (spacing, then line ends, then the wrap point) must all be applied before
  // `emitChar` decides the gap; the POST rules follow it, for the gap after the comma.
  setPosition(comma->location);
  applyRule(rule::spacecomma);
  applyRule(rule::linetermsep);
  applyRule(rule::linetermcomma);
  wrapPoint(wrap, true, rule::wraplinetermcomma);
  emitChar(',');
  applyRule(rule::commalineterm);
  wrapPoint(wrap, true, rule::wrapcommalineterm);
  applyRule(rule::commaspace);
}

}  // namespace

// Returns `applyRule`'s result; only when the rule is on is the slot of its position and kind
// locked, so rules applied later for the same gap cannot override it until the gap is written.
int lockRule(int n) {
  int on = applyRule(n);
  if (on != 0) {
    const lr::Rule& r = lr::ruleAt(n);
    lr::lockActionSlot(r.position, r.kind);
  }
  return on;
}

// With `wrap` off the rule is not even applied. Example: wrap on, rule on, noCount false and
// continuationCount 2 gives 3 and maxColumn 0.
bool wrapPoint(bool wrap, bool noCount, int n) {
  if (!wrap) return false;
  if (applyRule(n) == 0) return false;
  printerState.maxColumn = 0;
  if (!noCount) printerState.continuationCount += 1;
  return true;
}

void emitKeyword(const char* keyword) {
  emitText(keyword);
  applyRule(rule::keywordspace);
}

// `openGroups` grows only after `emitChar`, so the gap before '(' is decided as outside the group
// and the gaps after it as inside.
void emitOpenParen(const tree::Separator* paren, bool keywordBefore, int postRule) {
  setPosition(paren->location);
  if (keywordBefore) applyRule(rule::keywordspaceopenparen);
  emitChar(paren->char_);
  printerState.openGroups += 1;
  applyRule(postRule);
}

// `preRule` is applied before the ')' and `openGroups` drops only after it, so the gap before ')'
// still counts as inside the group.
void emitCloseParen(const tree::Separator* paren, int preRule) {
  setPosition(paren->location);
  applyRule(preRule);
  emitChar(paren->char_);
  printerState.openGroups -= 1;
}

void emitOpenBracket(const tree::Separator* bracket) {
  setPosition(bracket->location);
  applyRule(rule::spaceopenbracket);
  applyRule(rule::linetermopenbracket);
  emitChar('[');
  printerState.openGroups += 1;
}

// No rule of its own; the rules of the gap before ']' come from the caller, as in `emitDim`.
void emitCloseBracket(const tree::Separator* bracket) {
  setPosition(bracket->location);
  emitChar(']');
  printerState.openGroups -= 1;
}

void emitDim(const tree::Dim* dim) {
  emitOpenBracket(tree::as<tree::Separator>(dim->open));
  // When the rule is on, the horizontal PRE slot is locked, so nothing applied before ']' changes
  // the space between the brackets.
  if (applyRule(rule::openbracketspaceclosebracket) != 0) lr::lockActionSlot(lr::PRE, lr::HOR);
  emitCloseBracket(tree::as<tree::Separator>(dim->close));
}

// Unlike a list comma, it uses `seplineterm` after the comma and never wraps.
void emitComma(const tree::Separator* comma) {
  setPosition(comma->location);
  applyRule(rule::spacecomma);
  applyRule(rule::linetermsep);
  emitChar(',');
  applyRule(rule::seplineterm);
  applyRule(rule::commaspace);
}

void emitListComma(const tree::Separator* comma, bool wrap) { emitCommaOfList(comma, wrap); }

void emitDeclaratorComma(const tree::Separator* comma, bool wrap) {
  emitCommaOfList(comma, wrap);
  // A line after a declarator comma is not a continuation line.
  printerState.statementEnded = true;
}

void emitSemicolon(const tree::Separator* semicolon, bool noSeparatorRule, int postRule) {
  setPosition(semicolon->location);
  applyRule(rule::spacesemicolon);
  if (!noSeparatorRule) applyRule(rule::linetermsep);
  emitChar(';');
  // The ';' inside a for header (post rule `forstatlineterm`) leaves the statement open; any other
  // ';' ends it before its POST rules apply.
  if (postRule != rule::forstatlineterm) printerState.statementEnded = true;
  applyRule(rule::semicolonspace);
  applyRule(postRule);
}

// Sets no position; the caller must have set it before the '.'.
void emitDot(char dot) {
  applyRule(rule::spacedot);
  applyRule(rule::linetermdot);
  emitChar(dot);
  applyRule(rule::dotspace);
  applyRule(rule::dotlineterm);
}

void emitColon(char colon) {
  applyRule(rule::spacecolon);
  applyRule(rule::linetermsep);
  emitChar(colon);
  applyRule(rule::colonspace);
  applyRule(rule::colonlineterm);
  printerState.statementEnded = true;
}

// `braceIndent` comes first so the '{' itself stands at the brace indentation; the body's levels
// are added only after the POST rules.
void emitOpenBrace(const BraceRules& r) {
  braceIndent();
  applyRule(r.pre1);
  applyRule(r.pre2);
  if (r.statementEnd) printerState.statementEnded = true;
  emitChar('{');
  if (r.group) printerState.openGroups += 1;
  printerState.statementEnded = true;
  // `openbracespace` is a fallback, applied only when `post1` is off (returns 0).
  if (applyRule(r.post1) == 0) applyRule(rule::openbracespace);
  applyRule(r.post2);
  if (r.levels != 0) changeLevel(r.levels);
}

// The level drops before the '}' with `dedentPending` set, so a comment in front of the '}' keeps
// the inner level while the '}' gets the outer one.
void emitCloseBrace(const BraceRules& r) {
  if (r.levels != 0) {
    printerState.dedentPending = true;
    changeLevel(-r.levels);
  }
  applyRule(r.pre1);
  applyRule(r.pre2);
  printerState.statementEnded = true;
  emitChar('}');
  if (r.group) printerState.openGroups -= 1;
  if (r.statementEnd) printerState.statementEnded = true;
  applyRule(r.post1);
  // Only the array initializer's closing rule, when on, locks the vertical POST slot against later
  // rules.
  if (applyRule(r.post2) != 0 && r.post2 == rule::arrayinitclosebracelineterm) {
    lr::lockActionSlot(lr::POST, lr::VERT);
  }
  braceUnindent();
}

// Clears the statement end first, so a line this operator starts counts as a continuation.
void emitInfixOperator(const char* op, bool wrap, bool noCount) {
  continueExpression();
  applyRule(rule::spaceinfixop);
  applyRule(rule::lineterminfixop);
  wrapPoint(wrap, noCount, rule::wraplineterminfixop);
  emitText(op);
  applyRule(rule::infixoplineterm);
  wrapPoint(wrap, noCount, rule::wrapinfixoplineterm);
  applyRule(rule::infixopspace);
}

void emitOperatorKeyword(const char* keyword) {
  continueExpression();
  emitKeyword(keyword);
}

void emitPrefixOperator(const char* op) {
  emitText(op);
  applyRule(rule::prefixopspace);
  applyRule(rule::prefixoplineterm);
}

void emitPostfixOperator(const char* op) {
  applyRule(rule::spacepostfixop);
  applyRule(rule::linetermpostfixop);
  emitText(op);
}

// Compound operators are picked by `tag - 1`: tag 1 gives "*=", tag 4 gives "+=". A plain '=' is
// written through its separator, which carries its position.
void emitAssignmentOperator(const tree::Node* op) {
  static const char* const kCompound[] = {"*=", "/=", "%=", "+=", "-=", "<<=",
                                          ">>=", ">>>=", "&=", "^=", "|="};
  if (op->kind == tree::NodeKind::AssignOperator) {
    emitToken(tree::as<tree::Separator>(tree::as<tree::AssignOperator>(op)->equals));
    return;
  }
  emitText(kCompound[op->tag - 1]);
}

void emitSeparator(const tree::Separator* separator) { emitToken(separator); }
void emitIdentifier(Text text) { emitText(text); }
void emitLiteral(Text text) { emitText(text); }
void emitLess() { emitChar('<'); }
void emitGreater() { emitChar('>'); }
void emitOperatorChar(char c) { emitChar(c); }
void emitOperatorText(const char* text) { emitText(text); }
void emitPlainChar(char c) { emitChar(c); }

// ---------------------------------------------------------------------------
// Indentation levels

void indentMore() { changeLevel(1); }

void indentBy(int n) {
  if (n != 0) changeLevel(n);
}

// With `dedent` set, a comment before the coming token keeps the inner level.
void indentLess(bool dedent) {
  if (dedent) printerState.dedentPending = true;
  changeLevel(-1);
}

void unindentBy(int n) {
  if (n == 0) return;
  printerState.dedentPending = true;
  changeLevel(-n);
}

// Applies only when the setting is both on and nonzero; `caseUnindent` tests the same, so paired
// calls return to the same level.
void caseIndent() {
  if (printerSettings.indentCaseOn && printerSettings.indentCaseValue != 0) {
    changeLevel(printerSettings.indentCaseValue);
  }
}

void caseUnindent() {
  if (printerSettings.indentCaseOn && printerSettings.indentCaseValue != 0) {
    changeLevel(-printerSettings.indentCaseValue);
  }
}

void braceIndent() {
  if (printerSettings.indentBracesOn && printerSettings.indentBracesValue != 0) {
    changeLevel(printerSettings.indentBracesValue);
  }
}

void braceUnindent() {
  if (printerSettings.indentBracesOn && printerSettings.indentBracesValue != 0) {
    changeLevel(-printerSettings.indentBracesValue);
  }
}

// Columns, not levels: 3 levels with `indentAmount` 4 require 12. Nothing is recomputed here.
void setIndentRequired(int levels) {
  printerState.indentRequired = levels * printerSettings.indentAmount;
}

std::int64_t lineContinuation() {
  return printerSettings.indentOn ? printerState.continuationWritten : 0;
}

// Keeps the base in force and raises it, never lowers it: kept 4 with 8 gives 8, with 2 stays 4.
ContinuationBase::ContinuationBase(std::int64_t columns) : kept_(printerState.continuationBase) {
  printerState.continuationBase = std::max(kept_, columns);
  recomputeRequirements();
}

// Puts the kept base back, so nested objects must end in reverse order, as scopes do.
ContinuationBase::~ContinuationBase() {
  printerState.continuationBase = kept_;
  recomputeRequirements();
}

}  // namespace quirma::printer
