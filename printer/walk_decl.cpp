// The walkers of the upper half of the tree: compilation unit, package and
// imports, type declarations and their bodies, members, modifiers and
// annotations, types and generics, parameters and declarators.
#include "printer/walk.h"

#include <algorithm>
#include <utility>

namespace quirma::printer {

namespace rule = layoutrules::rule;
using namespace tree;

namespace {

// The declared name of a method, constructor or annotation element when
// `returntypelineterm` or `linetermconstructor` is on: a line that the name
// begins counts as no continuation. The rules only decide that; the line
// ends before the name stay as the input has them.
void nameLineIsNoContinuation(int rule) {
  if (isRuleOn(rule)) printerState.statementEnded = true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Brace sets: (pre p1, p2; post q1, q2; statement end; levels) of '{' and '}'

BraceSet classBraces() {
  // Open and close carry the same indentblock level count. -1 marks a place where the closing
  // brace has no rule for a blank before or after it.
  int levels = printerSettings.indentBlockValue;
  return {{rule::spaceopenbrace, rule::classlinetermopenbrace, rule::openbracespace,
           rule::classopenbracelineterm, true, levels},
          {-1, rule::classlinetermclosebrace, -1, rule::closebracelineterm, true, levels}};
}

BraceSet methodBraces() {
  int levels = printerSettings.indentBlockValue;
  return {{rule::spaceopenbrace, rule::methodlinetermopenbrace, rule::openbracespace,
           rule::methodopenbracelineterm, true, levels},
          {-1, rule::methodlinetermclosebrace, -1, rule::closebracelineterm, true, levels}};
}

BraceSet blockBraces() {
  int levels = printerSettings.indentBlockValue;
  return {{rule::spaceopenbrace, rule::blocklinetermopenbrace, rule::openbracespace,
           rule::blockopenbracelineterm, true, levels},
          {-1, rule::blocklinetermclosebrace, -1, rule::closebracelineterm, true, levels}};
}

// The same rules as a block, but with no levels, so the braces of a switch body add no block
// indentation.
BraceSet switchBraces() {
  return {{rule::spaceopenbrace, rule::blocklinetermopenbrace, rule::openbracespace,
           rule::blockopenbracelineterm, true, 0},
          {-1, rule::blocklinetermclosebrace, -1, rule::closebracelineterm, true, 0}};
}

// Unlike the other sets, the statement-end flag is false, and an extra trailing field is set. With
// no elements, as in `{}`, no blank rule applies before '}'.
BraceSet arrayBraces(bool elementsInside) {
  int levels = printerSettings.indentBlockValue;
  return {{rule::spaceopenbrace, rule::arrayinitlinetermopenbrace, rule::arrayinitopenbracespace,
           rule::arrayinitopenbracelineterm, false, levels, true},
          {elementsInside ? rule::arrayinitspaceclosebrace : -1, rule::arrayinitlinetermclosebrace, -1,
           rule::arrayinitclosebracelineterm, false, levels, true}};
}

// Every body walker calls this when it has nothing between its braces.
void lockEmptyBraces() {
  lockRule(rule::openbracespaceclosebrace);
  lockRule(rule::openbracelinetermclosebrace);
}

namespace {

// ---------------------------------------------------------------------------
// Compilation unit and end of file

void printPackage(Node* node) {
  // Package annotations are printed as modifiers before the keyword; the ';' then takes
  // decllineterm like any declaration.
  auto* p = as<PackageDeclaration>(node);
  setPosition(p->location);
  printModifiers(p->annotations);
  emitKeyword("package");
  printName(p->name);
  emitSemicolon(as<Separator>(p->semicolon), false, rule::decllineterm);
}

// The single-type and on-demand kinds have the same fields, so each field is read by kind. On
// demand, the name is followed by ".*", for example `import a.b.*;`.
void printImport(Node* node) {
  setPosition(node->location);
  emitKeyword("import");
  applyRule(rule::importlineterm);
  bool onDemand = node->kind == NodeKind::OnDemandImport;
  int isStatic = onDemand ? as<OnDemandImport>(node)->isStatic : as<SingleTypeImport>(node)->isStatic;
  Node* name = onDemand ? as<OnDemandImport>(node)->name : as<SingleTypeImport>(node)->name;
  Node* semicolon = onDemand ? as<OnDemandImport>(node)->semicolon : as<SingleTypeImport>(node)->semicolon;
  if (isStatic != 0) emitKeyword("static");
  printName(name);
  if (onDemand) {
    emitDot();
    emitPlainChar('*');
  }
  emitSemicolon(as<Separator>(semicolon), false, rule::decllineterm);
}

void printImports(NodeList imports) {
  for (NodeList c = imports; c != nullptr; c = c->tail) printImport(c->head);
}

// A ';' that follows a type declaration is the input's end of that
// declaration, written right behind its body's '}': `classblanklines` stands
// between two declarations, not between a body and its ';'. A ';' after
// another ';' is a declaration of its own.
bool endsPreviousType(const Node* previous, const Node* declaration) {
  // For example, in the list `A`, `;`, `;`, `B`, the pair (A, ;) gets no classblanklines, while
  // (;, ;) and (;, B) each get it.
  return declaration->kind == NodeKind::EmptyTypeDeclaration &&
         previous->kind != NodeKind::EmptyTypeDeclaration;
}

// `classblanklines` between two type declarations of one list.
void separateTypes(const Node* previous, const Node* declaration) {
  if (!endsPreviousType(previous, declaration)) applyRule(rule::classblanklines);
}

// The first declaration has no predecessor and gets no separation.
void printTypeDeclarations(NodeList types) {
  const Node* previous = nullptr;
  for (NodeList c = types; c != nullptr; c = c->tail) {
    if (previous != nullptr) separateTypes(previous, c->head);
    printTypeDeclaration(c->head);
    previous = c->head;
  }
}

// ---------------------------------------------------------------------------
// Type declarations

void printTypeList(Node* list) {
  // The list is left-recursive: the earlier types print first, then the comma and the last type,
  // which keeps source order.
  setPosition(list->location);
  if (list->kind == NodeKind::InterfaceTypeList) {
    auto* l = as<InterfaceTypeList>(list);
    printTypeList(l->list);
    emitComma(as<Separator>(l->comma));
    printType(l->type);
    return;
  }
  printType(as<InterfaceType>(list)->type);
}

// extends of a class (one type) or of an interface (a type list).
void printExtendsClause(Node* typeOrList, bool isList) {
  // Only this clause applies a blank rule before its keyword. The keyword and its types print
  // between indentMore and indentLess, and statementEnded is set just before the keyword.
  applyRule(rule::linetermextends);
  applyRule(rule::spaceextends);
  indentMore();
  printerState.statementEnded = true;
  emitKeyword("extends");
  applyRule(rule::extendsspace);
  if (isList) {
    printTypeList(typeOrList);
  } else {
    setPosition(typeOrList->location);
    printType(as<Superclass>(typeOrList)->type);
  }
  indentLess(false);
}

// The same shape as the extends clause, but with no blank rule before the keyword.
void printImplementsClause(Node* list) {
  applyRule(rule::linetermimplements);
  indentMore();
  printerState.statementEnded = true;
  emitKeyword("implements");
  printTypeList(list);
  indentLess(false);
}

// The same shape as the implements clause, with linetermthrows in front.
void printThrowsClause(Node* list) {
  applyRule(rule::linetermthrows);
  indentMore();
  printerState.statementEnded = true;
  emitKeyword("throws");
  printTypeList(list);
  indentLess(false);
}

void printTypeParameters(Node* node);

// The keyword and name of a class, enum or interface heading.
void printHeading(Node* modifiers, const char* keyword, Text name) {
  // linetermclass applies only when modifiers were printed, since printModifiers returns false for
  // none.
  if (printModifiers(modifiers)) applyRule(rule::linetermclass);
  emitKeyword(keyword);
  applyRule(rule::classspace);
  applyRule(rule::classlineterm);
  emitIdentifier(name);
}

void printEnumBody(Node* body);
void printInterfaceBody(Node* body);
void printAnnotationTypeBody(Node* body);

// The members of a type body wrap by their own measure in the real print:
// each of their wrappable constructs runs its own trials, wherever the body
// stands. A trial of a construct around the body (an anonymous class, or a
// type declared in one at any depth) prints them without wrapping: the states
// it would find there are never read, and finding them would measure every
// body nested further in once more for each construct around it, which grows
// exponentially with the nesting.
bool membersWrap() { return !measuring; }

// ---------------------------------------------------------------------------
// Members

bool isMethodOrConstructor(const Node* m) {
  return m->kind == NodeKind::MethodDeclaration || m->kind == NodeKind::ConstructorDeclaration;
}

bool isNestedType(const Node* m) { return m->kind == NodeKind::MemberTypeDeclaration; }

// A member type ends with '}' unless its declaration is a lone ';'. A method ends with '}' only
// when its body is a block, not a ';'. Initializers and constructors always do, and fields never
// do.
bool endsWithBrace(const Node* m) {
  switch (m->kind) {
    case NodeKind::MemberTypeDeclaration:
      return as<MemberTypeDeclaration>(m)->declaration->kind != NodeKind::EmptyTypeDeclaration;
    case NodeKind::MethodDeclaration:
      return as<MethodDeclaration>(m)->body->kind == NodeKind::BlockMethodBody;
    case NodeKind::InstanceInitializer:
    case NodeKind::StaticInitializer:
    case NodeKind::ConstructorDeclaration:
      return true;
    default:
      return false;
  }
}

void printMember(Node* member, bool wrap);

// The members of a class body (or of an enum after its ';'), with the blank
// line rules between them.
void printMembers(NodeList members, bool wrap) {
  // The rule between two members depends on the pair. Two methods or constructors get
  // methodblanklines. Two member types go through separateTypes on their inner declarations, so a
  // ';' behind a type gets none. An instance initializer after a member ending in '}' locks the
  // rule between that '}' and its '{'.
  const Node* previous = nullptr;
  for (NodeList c = members; c != nullptr; c = c->tail) {
    Node* m = c->head;
    if (previous != nullptr) {
      if (isMethodOrConstructor(m) && isMethodOrConstructor(previous)) {
        applyRule(rule::methodblanklines);
      } else if (isNestedType(m) && isNestedType(previous)) {
        separateTypes(as<MemberTypeDeclaration>(previous)->declaration, as<MemberTypeDeclaration>(m)->declaration);
      } else if (m->kind == NodeKind::InstanceInitializer && endsWithBrace(previous)) {
        lockRule(rule::closebracelinetermopenbrace);
      }
    }
    printMember(m, wrap);
    previous = m;
  }
}

// With declarraytoarraytype on, the dims are moved onto the type and the node's type is replaced
// before printing. The last declarator counts the ';' that follows as its closing punctuation.
void printField(Node* node, bool wrap) {
  auto* f = as<FieldDeclaration>(node);
  setPosition(f->location);
  printModifiers(f->modifiers);
  if (printerSettings.declArrayToArrayTypeOn) {
    if (Node* moved = moveDimsInMemberDeclaration(f)) f->type = moved;
  }
  printType(f->type);
  applyRule(rule::typespace);
  applyRule(rule::typelineterm);
  printDeclarators(f->declarators, wrap, semicolonColumns());
  emitSemicolon(as<Separator>(f->semicolon), false, rule::decllineterm);
}

// name ( [parameters] ) of a method or constructor declarator.
void printParameterParens(Node* openParen, Node* parameters, Node* closeParen) {
  applyRule(rule::methodnamespace);
  emitOpenParen(as<Separator>(openParen), false, rule::methodopenparenspace);
  if (parameters != nullptr) {
    applyRule(rule::paramopenparenlineterm);
    printFormalParameters(parameters);
    applyRule(rule::paramlinetermcloseparen);
  } else {
    lockRule(rule::openparenspacecloseparen);
  }
  emitCloseParen(as<Separator>(closeParen), rule::methodspacecloseparen);
}

// Array declarators nest outward: for `f()[][]`, the innermost `f()` prints first, then each
// level's dim.
void printMethodDeclarator(Node* node) {
  if (node->kind == NodeKind::ArrayMethodDeclarator) {
    auto* d = as<ArrayMethodDeclarator>(node);
    printMethodDeclarator(d->declarator);
    emitDim(as<Dim>(d->dim));
    return;
  }
  auto* d = as<MethodDeclarator>(node);
  setPosition(d->location);
  emitIdentifier(d->name);
  printParameterParens(d->openParen, d->parameters, d->closeParen);
}

// The first switch gathers the fields for each header kind; any kind other than the two named is
// read as a void header, which has no result type and prints "void". resultType points into the
// node so that moving the dims can replace it.
void printMethodHeader(Node* node) {
  setPosition(node->location);
  Node* modifiers = nullptr;
  Node* typeParameters = nullptr;
  Node** resultType = nullptr;
  Node* declarator = nullptr;
  Node* throws = nullptr;
  switch (node->kind) {
    case NodeKind::MethodHeader: {
      auto* h = as<MethodHeader>(node);
      modifiers = h->modifiers;
      resultType = &h->resultType;
      throws = h->throws;
      break;
    }
    case NodeKind::GenericMethodHeader: {
      auto* h = as<GenericMethodHeader>(node);
      modifiers = h->modifiers;
      typeParameters = h->typeParameters;
      resultType = &h->resultType;
      throws = h->throws;
      break;
    }
    default: {
      auto* h = as<VoidMethodHeader>(node);
      modifiers = h->modifiers;
      typeParameters = h->typeParameters;
      throws = h->throws;
      break;
    }
  }
  printModifiers(modifiers);
  if (resultType != nullptr && printerSettings.declArrayToArrayTypeOn) {
    if (Node* moved = moveDimsInMethodHeader(node)) *resultType = moved;
  }
  // Read after the move, which may have taken the pairs off the declarator.
  switch (node->kind) {
    case NodeKind::MethodHeader: declarator = as<MethodHeader>(node)->declarator; break;
    case NodeKind::GenericMethodHeader: declarator = as<GenericMethodHeader>(node)->declarator; break;
    default: declarator = as<VoidMethodHeader>(node)->declarator; break;
  }
  if (typeParameters != nullptr) printTypeParameters(typeParameters);
  if (resultType != nullptr) {
    printType(*resultType);
  } else {
    emitKeyword("void");
  }
  applyRule(rule::typespace);
  nameLineIsNoContinuation(rule::returntypelineterm);
  printMethodDeclarator(declarator);
  if (throws != nullptr) printThrowsClause(throws);
}

// A ';' body ends like a declaration; a block body uses the method brace set.
void printMethodBody(Node* node, bool wrap) {
  if (node->kind == NodeKind::EmptyMethodBody) {
    setPosition(node->location);
    emitSemicolon(as<Separator>(as<EmptyMethodBody>(node)->semicolon), false, rule::decllineterm);
    return;
  }
  printBlock(as<BlockMethodBody>(node)->block, wrap, methodBraces());
}

// The eight kinds differ only in their prefix; the macro takes the shared tail fields. A primary
// prints as an expression without wrapping, a qualifier as a name, and each is followed by a dot.
// The ';' takes statlineterm, as a statement.
void printConstructorInvocation(Node* node, bool wrap) {
  setPosition(node->location);
  Node* primary = nullptr;
  Node* qualifier = nullptr;
  Node* typeArguments = nullptr;
  bool isThis = false;
  Node* openParen = nullptr;
  Node* arguments = nullptr;
  Node* closeParen = nullptr;
  Node* semicolon = nullptr;
#define QUIRMA_INVOCATION_TAIL(K)       \
  openParen = as<K>(node)->openParen;   \
  arguments = as<K>(node)->arguments;   \
  closeParen = as<K>(node)->closeParen; \
  semicolon = as<K>(node)->semicolon;
  switch (node->kind) {
    case NodeKind::ThisInvocation:
      isThis = true;
      QUIRMA_INVOCATION_TAIL(ThisInvocation)
      break;
    case NodeKind::SuperInvocation:
      QUIRMA_INVOCATION_TAIL(SuperInvocation)
      break;
    case NodeKind::PrimarySuperInvocation:
      primary = as<PrimarySuperInvocation>(node)->primary;
      QUIRMA_INVOCATION_TAIL(PrimarySuperInvocation)
      break;
    case NodeKind::NameSuperInvocation:
      qualifier = as<NameSuperInvocation>(node)->qualifier;
      QUIRMA_INVOCATION_TAIL(NameSuperInvocation)
      break;
    case NodeKind::GenericThisInvocation:
      isThis = true;
      typeArguments = as<GenericThisInvocation>(node)->typeArguments;
      QUIRMA_INVOCATION_TAIL(GenericThisInvocation)
      break;
    case NodeKind::GenericSuperInvocation:
      typeArguments = as<GenericSuperInvocation>(node)->typeArguments;
      QUIRMA_INVOCATION_TAIL(GenericSuperInvocation)
      break;
    case NodeKind::GenericPrimarySuperInvocation:
      primary = as<GenericPrimarySuperInvocation>(node)->primary;
      typeArguments = as<GenericPrimarySuperInvocation>(node)->typeArguments;
      QUIRMA_INVOCATION_TAIL(GenericPrimarySuperInvocation)
      break;
    default:
      qualifier = as<GenericNameSuperInvocation>(node)->qualifier;
      typeArguments = as<GenericNameSuperInvocation>(node)->typeArguments;
      QUIRMA_INVOCATION_TAIL(GenericNameSuperInvocation)
      break;
  }
#undef QUIRMA_INVOCATION_TAIL
  if (primary != nullptr) {
    printExpression(primary, false);
    emitDot();
  } else if (qualifier != nullptr) {
    printName(qualifier);
    emitDot();
  }
  if (typeArguments != nullptr) printTypeArguments(typeArguments);
  emitKeyword(isThis ? "this" : "super");
  applyRule(rule::methodcallspaceopenparen);
  printArgumentParens(openParen, arguments, closeParen, wrap);
  emitSemicolon(as<Separator>(semicolon), false, rule::statlineterm);
}

// Both parts are optional; only when both are absent are the empty braces locked. The invocation
// runs through printWrapped with the ';' as its closing punctuation.
void printConstructorBody(Node* node, bool wrap) {
  setPosition(node->location);
  Node* invocation = nullptr;
  Node* statements = nullptr;
  if (node->kind == NodeKind::ConstructorBodyWithInvocation) {
    invocation = as<ConstructorBodyWithInvocation>(node)->invocation;
    statements = as<ConstructorBodyWithInvocation>(node)->statements;
  } else {
    statements = as<ConstructorBody>(node)->statements;
  }
  BraceSet braces = methodBraces();
  emitOpenBrace(braces.open);
  if (invocation == nullptr && statements == nullptr) lockEmptyBraces();
  // The invocation's walker writes its ';' itself.
  if (invocation != nullptr) printWrapped(printConstructorInvocation, invocation, wrap, semicolonColumns());
  if (statements != nullptr) printBlockStatements(statements, wrap);
  emitCloseBrace(braces.close);
}

// A constructor has no result type, so the name line is checked right after the modifiers, with
// linetermconstructor.
void printConstructor(Node* node, bool wrap) {
  auto* c = as<ConstructorDeclaration>(node);
  setPosition(c->location);
  printModifiers(c->modifiers);
  nameLineIsNoContinuation(rule::linetermconstructor);
  auto* d = as<ConstructorDeclarator>(c->declarator);
  setPosition(d->location);
  printName(d->name);
  printParameterParens(d->openParen, d->parameters, d->closeParen);
  if (c->throws != nullptr) printThrowsClause(c->throws);
  printConstructorBody(c->body, wrap);
}

// Any kind not listed is a constructor. A static initializer prints its keyword and then a block
// with block braces; an instance initializer goes through the stand-alone block walker.
void printMember(Node* member, bool wrap) {
  setPosition(member->location);
  switch (member->kind) {
    case NodeKind::MemberTypeDeclaration:
      printTypeDeclaration(as<MemberTypeDeclaration>(member)->declaration);
      break;
    case NodeKind::FieldDeclaration:
      printField(member, wrap);
      break;
    case NodeKind::MethodDeclaration:
      printMethodHeader(as<MethodDeclaration>(member)->header);
      printMethodBody(as<MethodDeclaration>(member)->body, wrap);
      break;
    case NodeKind::InstanceInitializer:
      printStandAloneBlock(as<InstanceInitializer>(member)->block, wrap);
      break;
    case NodeKind::StaticInitializer:
      emitKeyword("static");
      printBlock(as<StaticInitializer>(member)->block, wrap, blockBraces());
      break;
    default:
      printConstructor(member, wrap);
      break;
  }
}

// ---------------------------------------------------------------------------
// Enum, interface and annotation type bodies

void printArguments(Node* node) {
  // Enum constant arguments are always printed with the wrap flag off.
  auto* a = as<Arguments>(node);
  setPosition(a->location);
  printArgumentParens(a->openParen, a->arguments, a->closeParen, false);
}

void printAnnotationList(NodeList annotations);

// The ',' after an enum constant: the blank lines in front of a comment
// after it are those in front of a member, not those inside a list.
void emitConstantComma(Node* comma) {
  // The flag is set after the comma is written, so the gap that follows it is handled as one
  // between members.
  emitDeclaratorComma(as<Separator>(comma), false);
  printerState.constantComma = true;
}

// The list is left-recursive, so the constants print in source order with a comma between each
// pair.
void printEnumConstants(Node* node) {
  if (node->kind == NodeKind::EnumConstantList) {
    auto* l = as<EnumConstantList>(node);
    printEnumConstants(l->list);
    // Like declarators: a line that a constant begins is no continuation.
    emitConstantComma(l->comma);
    printEnumConstants(l->last);
    return;
  }
  auto* c = as<EnumConstant>(node);
  setPosition(c->location);
  printAnnotationList(c->annotations);
  emitIdentifier(c->name);
  if (c->arguments != nullptr) printArguments(c->arguments);
  if (c->body != nullptr) printClassBody(c->body, ClassBodyPlace::kDeclaration);
}

// The kind without constants can still have a lone ',' and a declarations part. The braces are
// locked empty only when a ';' is followed by no members.
void printEnumBody(Node* node) {
  setPosition(node->location);
  Node* constants = nullptr;
  Node* comma = nullptr;
  Node* declarations = nullptr;
  if (node->kind == NodeKind::EnumBody) {
    constants = as<EnumBody>(node)->constants;
    comma = as<EnumBody>(node)->comma;
    declarations = as<EnumBody>(node)->declarations;
  } else {
    comma = as<EnumBodyNoConstants>(node)->comma;
    declarations = as<EnumBodyNoConstants>(node)->declarations;
  }
  const bool wrap = membersWrap();
  BraceSet braces = classBraces();
  emitOpenBrace(braces.open);
  if (constants != nullptr) printEnumConstants(constants);
  if (comma != nullptr) emitConstantComma(comma);
  if (declarations != nullptr) {
    auto* d = as<EnumBodyDeclarations>(declarations);
    setPosition(d->location);
    emitSemicolon(as<Separator>(d->semicolon), false, rule::decllineterm);
    if (d->declarations != nullptr) {
      printMembers(d->declarations, wrap);
    } else {
      lockEmptyBraces();
    }
  }
  emitCloseBrace(braces.close);
}

// The blank-line rule here applies only between two consecutive member types. An abstract method
// prints its header and then its own ';'.
void printInterfaceBody(Node* node) {
  auto* b = as<InterfaceBody>(node);
  setPosition(b->location);
  const bool wrap = membersWrap();
  BraceSet braces = classBraces();
  emitOpenBrace(braces.open);
  if (b->members == nullptr) lockEmptyBraces();
  const Node* previous = nullptr;
  for (NodeList c = b->members; c != nullptr; c = c->tail) {
    Node* m = c->head;
    if (previous != nullptr && m->kind == NodeKind::InterfaceMemberType &&
        previous->kind == NodeKind::InterfaceMemberType) {
      separateTypes(as<InterfaceMemberType>(previous)->declaration, as<InterfaceMemberType>(m)->declaration);
    }
    setPosition(m->location);
    switch (m->kind) {
      case NodeKind::InterfaceMemberType:
        printTypeDeclaration(as<InterfaceMemberType>(m)->declaration);
        break;
      case NodeKind::ConstantDeclaration:
        printField(as<ConstantDeclaration>(m)->field, wrap);
        break;
      default: {
        auto* a = as<AbstractMethodDeclaration>(m);
        printMethodHeader(a->header);
        emitSemicolon(as<Separator>(a->semicolon), false, rule::decllineterm);
        break;
      }
    }
    previous = m;
  }
  emitCloseBrace(braces.close);
}

void printMemberValue(Node* node);

// Constants and member types go to the field and type walkers. An element prints type, name and
// empty parentheses with openparenspacecloseparen locked, then an optional default value, then
// ';'.
void printAnnotationTypeElement(Node* node, bool wrap) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::AnnotationConstant:
      printField(as<ConstantDeclaration>(as<AnnotationConstant>(node)->constant)->field, wrap);
      return;
    case NodeKind::AnnotationMemberType:
      printTypeDeclaration(as<AnnotationMemberType>(node)->declaration);
      return;
    default:
      break;
  }
  auto* e = as<AnnotationTypeElement>(node);
  printModifiers(e->modifiers);
  printType(e->type);
  applyRule(rule::typespace);
  nameLineIsNoContinuation(rule::returntypelineterm);
  emitIdentifier(e->name);
  applyRule(rule::methodnamespace);
  emitOpenParen(as<Separator>(e->openParen), false, rule::methodopenparenspace);
  lockRule(rule::openparenspacecloseparen);
  emitCloseParen(as<Separator>(e->closeParen), rule::methodspacecloseparen);
  if (e->default_ != nullptr) {
    auto* d = as<DefaultValue>(e->default_);
    setPosition(d->location);
    emitKeyword("default");
    printMemberValue(d->value);
  }
  emitSemicolon(as<Separator>(e->semicolon), false, rule::decllineterm);
}

// As with interface bodies, only two consecutive member types are separated, through
// separateTypes.
void printAnnotationTypeBody(Node* node) {
  auto* b = as<AnnotationTypeBody>(node);
  setPosition(b->location);
  const bool wrap = membersWrap();
  BraceSet braces = classBraces();
  emitOpenBrace(braces.open);
  if (b->elements == nullptr) lockEmptyBraces();
  const Node* previous = nullptr;
  for (NodeList c = b->elements; c != nullptr; c = c->tail) {
    if (previous != nullptr && c->head->kind == NodeKind::AnnotationMemberType &&
        previous->kind == NodeKind::AnnotationMemberType) {
      separateTypes(as<AnnotationMemberType>(previous)->declaration,
                    as<AnnotationMemberType>(c->head)->declaration);
    }
    printAnnotationTypeElement(c->head, wrap);
    previous = c->head;
  }
  emitCloseBrace(braces.close);
}

// ---------------------------------------------------------------------------
// Modifiers and annotations

void printMemberValuePairs(Node* node) {
  // Left-recursive like the other lists. Each pair prints its name and '=' with the assignment
  // rules around it, then its value.
  if (node->kind == NodeKind::MemberValuePairList) {
    auto* l = as<MemberValuePairList>(node);
    printMemberValuePairs(l->list);
    emitComma(as<Separator>(l->comma));
    printMemberValuePairs(l->last);
    return;
  }
  auto* p = as<MemberValuePair>(node);
  setPosition(p->location);
  printName(p->name);
  applyRule(rule::spaceassign);
  applyRule(rule::linetermassop);
  emitSeparator(as<Separator>(p->equals));
  applyRule(rule::assoplineterm);
  applyRule(rule::assignspace);
  printMemberValue(p->value);
}

void printModifier(Node* node);
void printMemberValueArray(Node* node, int spaceBeforeBrace);

// Literal, name and class-literal values print as expressions with wrapping off. A value list
// separates with the declarator comma. Any other kind is an array form with the usual blank rule
// before '{'.
void printMemberValue(Node* node) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::AnnotationMemberValue:
      printModifier(as<AnnotationMemberValue>(node)->annotation);
      return;
    case NodeKind::LiteralMemberValue:
      printExpression(as<LiteralMemberValue>(node)->literal, false);
      return;
    case NodeKind::NameMemberValue:
      printExpression(as<NameMemberValue>(node)->name, false);
      return;
    case NodeKind::ClassLiteralMemberValue:
      printExpression(as<ClassLiteralMemberValue>(node)->classLiteral, false);
      return;
    case NodeKind::MemberValueList: {
      auto* l = as<MemberValueList>(node);
      printMemberValue(l->list);
      emitDeclaratorComma(as<Separator>(l->comma), false);
      printMemberValue(l->last);
      return;
    }
    default:
      printMemberValueArray(node, rule::spaceopenbrace);
      return;
  }
}

// `{ values }` of an annotation, with the rule of the blank before '{' (-1
// for none).
void printMemberValueArray(Node* node, int spaceBeforeBrace) {
  // The caller's rule replaces the first rule before '{'. The close rules are chosen by whether
  // there are values. A trailing comma is emitted only when the node has one.
  setPosition(node->location);
  Node* values = nullptr;
  Node* comma = nullptr;
  if (node->kind == NodeKind::MemberValueArray) {
    values = as<MemberValueArray>(node)->values;
    comma = as<MemberValueArray>(node)->comma;
  } else {
    comma = as<EmptyMemberValueArray>(node)->comma;
  }
  BraceSet braces = arrayBraces(values != nullptr);
  braces.open.pre1 = spaceBeforeBrace;
  emitOpenBrace(braces.open);
  if (values == nullptr) lockEmptyBraces();
  if (values != nullptr) printMemberValue(values);
  if (comma != nullptr) emitComma(as<Separator>(comma));
  emitCloseBrace(braces.close);
}

// The value right after an annotation's '('. Before an array form's '{' the
// parenthesis's rule decides the blank, as before any other first argument:
// the brace's own blank is for a brace after '=' or a heading.
void printSingleMemberValue(Node* value) {
  if (value->kind == NodeKind::MemberValueArray || value->kind == NodeKind::EmptyMemberValueArray) {
    printMemberValueArray(value, -1);
  } else {
    printMemberValue(value);
  }
}

void printModifier(Node* node) {
  // The tag counts from 1: tag 1 gives "static" and tag 11 gives "private".
  static const char* const kKeywords[] = {"static",    "abstract", "final",     "native",
                                          "synchronized", "transient", "volatile", "strictfp",
                                          "public",    "protected", "private"};
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::NormalAnnotation: {
      auto* a = as<NormalAnnotation>(node);
      emitPrefixOperator("@");
      printName(a->name);
      emitOpenParen(as<Separator>(a->openParen), false, rule::methodopenparenspace);
      if (a->pairs != nullptr) printMemberValuePairs(a->pairs);
      emitCloseParen(as<Separator>(a->closeParen), rule::methodspacecloseparen);
      return;
    }
    case NodeKind::MarkerAnnotation:
      emitPrefixOperator("@");
      printName(as<MarkerAnnotation>(node)->name);
      return;
    case NodeKind::SingleElementAnnotation: {
      auto* a = as<SingleElementAnnotation>(node);
      emitPrefixOperator("@");
      printName(a->name);
      emitOpenParen(as<Separator>(a->openParen), false, rule::methodopenparenspace);
      printSingleMemberValue(a->value);
      emitCloseParen(as<Separator>(a->closeParen), rule::methodspacecloseparen);
      return;
    }
    default:
      emitKeyword(kKeywords[node->tag - 1]);
      applyRule(rule::modifierlineterm);
      return;
  }
}

bool isAnnotation(const Node* modifier) {
  return modifier->kind == NodeKind::NormalAnnotation || modifier->kind == NodeKind::MarkerAnnotation ||
         modifier->kind == NodeKind::SingleElementAnnotation;
}

// A modifier of a declaration. A line that begins after an annotation (as
// after `@Override` on a line of its own) belongs to the declaration itself,
// not to a continued statement, so it stands at the declaration's
// indentation. An annotation inside another annotation's arguments goes
// through `printModifier` directly and is not affected.
void printDeclarationModifier(Node* node) {
  printModifier(node);
  if (isAnnotation(node)) printerState.statementEnded = true;
}

// The list holds the earlier modifiers in rest and the latest in last, so recursing into rest
// first prints them in source order.
void printModifierSequence(Node* node) {
  if (node->kind == NodeKind::ModifierList) {
    printModifierSequence(as<ModifierList>(node)->rest);
    printDeclarationModifier(as<ModifierList>(node)->last);
    return;
  }
  printDeclarationModifier(node);
}

// Used for enum constants. An empty list prints nothing and applies neither rule, so a constant
// without annotations begins at its name.
void printAnnotationList(NodeList annotations) {
  if (annotations == nullptr) return;
  for (NodeList c = annotations; c != nullptr; c = c->tail) printDeclarationModifier(c->head);
  applyRule(rule::modifierslineterm);
  applyRule(rule::modifiersspace);
}

// ---------------------------------------------------------------------------
// Types and generics

void emitClosers(int n) {
  for (int i = 0; i < n; ++i) emitGreater();
}

void printReferenceType(Node* node);
void printTypeArgumentN(Node* node);

// The last argument of a list and its closers, or an argument before it.
void printTypeArgumentN(Node* node) {
  // The digit in a kind is how many '>' close after it. For example, Wildcard2 prints "?" and two
  // '>', as at the end of `Map<K, List<?>>`. Bounded forms with a digit get their closers from
  // printReferenceType. An unlisted kind prints nothing.
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::ReferenceTypeArgument: printType(as<ReferenceTypeArgument>(node)->type); return;
    case NodeKind::ReferenceTypeArgument1: printReferenceType(as<ReferenceTypeArgument1>(node)->type); return;
    case NodeKind::ReferenceTypeArgument2: printReferenceType(as<ReferenceTypeArgument2>(node)->type); return;
    case NodeKind::ReferenceTypeArgument3: printReferenceType(as<ReferenceTypeArgument3>(node)->type); return;
    case NodeKind::Wildcard: emitPlainChar('?'); return;
    case NodeKind::Wildcard1: emitPlainChar('?'); emitClosers(1); return;
    case NodeKind::Wildcard2: emitPlainChar('?'); emitClosers(2); return;
    case NodeKind::Wildcard3: emitPlainChar('?'); emitClosers(3); return;
    case NodeKind::ExtendsWildcard:
      emitPlainChar('?');
      emitKeyword("extends");
      printType(as<ExtendsWildcard>(node)->bound);
      return;
    case NodeKind::SuperWildcard:
      emitPlainChar('?');
      emitKeyword("super");
      printType(as<SuperWildcard>(node)->bound);
      return;
#define QUIRMA_BOUNDED_WILDCARD(K, word)        \
  case NodeKind::K:                             \
    emitPlainChar('?');                         \
    emitKeyword(word);                          \
    printReferenceType(as<K>(node)->bound);     \
    return;
      QUIRMA_BOUNDED_WILDCARD(ExtendsWildcard1, "extends")
      QUIRMA_BOUNDED_WILDCARD(ExtendsWildcard2, "extends")
      QUIRMA_BOUNDED_WILDCARD(ExtendsWildcard3, "extends")
      QUIRMA_BOUNDED_WILDCARD(SuperWildcard1, "super")
      QUIRMA_BOUNDED_WILDCARD(SuperWildcard2, "super")
      QUIRMA_BOUNDED_WILDCARD(SuperWildcard3, "super")
#undef QUIRMA_BOUNDED_WILDCARD
#define QUIRMA_ARGUMENT_LIST(K)                \
  case NodeKind::K:                            \
    printTypeArgumentN(as<K>(node)->list);     \
    emitComma(as<Separator>(as<K>(node)->comma)); \
    printTypeArgumentN(as<K>(node)->last);     \
    return;
      QUIRMA_ARGUMENT_LIST(TypeArgumentList)
      QUIRMA_ARGUMENT_LIST(TypeArgumentList1)
      QUIRMA_ARGUMENT_LIST(TypeArgumentList2)
      QUIRMA_ARGUMENT_LIST(TypeArgumentList3)
#undef QUIRMA_ARGUMENT_LIST
    default:
      return;
  }
}

// A reference type with the closers it carries.
void printReferenceType(Node* node) {
  // The plain forms emit 1, 2 or 3 closers. A parameterized form opens '<' and leaves its closers
  // to its argument list, whose last argument carries them. Any other kind is read as
  // ReferenceType3.
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::ReferenceType1:
      printType(as<ReferenceType1>(node)->type);
      emitClosers(1);
      return;
    case NodeKind::ParameterizedReferenceType1:
      printType(as<ParameterizedReferenceType1>(node)->classType);
      emitLess();
      printTypeArgumentN(as<ParameterizedReferenceType1>(node)->typeArguments);
      return;
    case NodeKind::ReferenceType2:
      printType(as<ReferenceType2>(node)->type);
      emitClosers(2);
      return;
    case NodeKind::ParameterizedReferenceType2:
      printType(as<ParameterizedReferenceType2>(node)->classType);
      emitLess();
      printTypeArgumentN(as<ParameterizedReferenceType2>(node)->typeArguments);
      return;
    default:
      printType(as<ReferenceType3>(node)->type);
      emitClosers(3);
      return;
  }
}

void printDims(NodeList dims) {
  for (NodeList c = dims; c != nullptr; c = c->tail) emitDim(as<Dim>(c->head));
}

void printTypeVariable(Node* node) {
  setPosition(node->location);
  emitIdentifier(as<TypeVariable>(node)->text);
}

// Each bound is preceded by '&'; the list forms recurse through bound and rest.
void printAdditionalBounds(Node* node) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::AdditionalBoundList:
      printAdditionalBounds(as<AdditionalBoundList>(node)->bound);
      printAdditionalBounds(as<AdditionalBoundList>(node)->rest);
      return;
    case NodeKind::AdditionalBoundList1:
      printAdditionalBounds(as<AdditionalBoundList1>(node)->bound);
      printAdditionalBounds(as<AdditionalBoundList1>(node)->rest);
      return;
    case NodeKind::AdditionalBound:
      emitInfixOperator("&", false, false);
      printType(as<AdditionalBound>(node)->type);
      return;
    default:
      emitInfixOperator("&", false, false);
      printReferenceType(as<AdditionalBound1>(node)->type);
      return;
  }
}

// A TypeParameter1 or a bounded TypeParameter1 is the last parameter and closes the '<': the first
// directly with one '>', the second through its reference type or the closers carried by its
// additional bounds.
void printTypeParameterList(Node* node) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::TypeParameterList:
      printTypeParameterList(as<TypeParameterList>(node)->list);
      emitComma(as<Separator>(as<TypeParameterList>(node)->comma));
      printTypeParameterList(as<TypeParameterList>(node)->parameter);
      return;
    case NodeKind::TypeParameterList1:
      printTypeParameterList(as<TypeParameterList1>(node)->list);
      emitComma(as<Separator>(as<TypeParameterList1>(node)->comma));
      printTypeParameterList(as<TypeParameterList1>(node)->last);
      return;
    case NodeKind::TypeParameter: {
      auto* p = as<TypeParameter>(node);
      printTypeVariable(p->variable);
      if (p->bound != nullptr) {
        auto* b = as<TypeBound>(p->bound);
        setPosition(b->location);
        emitKeyword("extends");
        printType(b->type);
        if (b->additional != nullptr) printAdditionalBounds(b->additional);
      }
      return;
    }
    case NodeKind::TypeParameter1:
      printTypeVariable(as<TypeParameter1>(node)->variable);
      emitClosers(1);
      return;
    default: {
      auto* p = as<BoundedTypeParameter1>(node);
      printTypeVariable(p->variable);
      setPosition(p->bound->location);
      emitKeyword("extends");
      if (p->bound->kind == NodeKind::TypeBound1) {
        printReferenceType(as<TypeBound1>(p->bound)->type);
      } else {
        printType(as<MultipleTypeBound1>(p->bound)->type);
        printAdditionalBounds(as<MultipleTypeBound1>(p->bound)->additional);
      }
      return;
    }
  }
}

// Only the '<' is emitted here; the matching '>' comes from the last parameter's kind.
void printTypeParameters(Node* node) {
  setPosition(node->location);
  emitLess();
  printTypeParameterList(as<TypeParameters>(node)->parameters);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry points

void printCompilationUnit(Node* unit) {
  // sectionblanklines stands only between sections that are present. For example, package and
  // types without imports get one rule, before the types.
  setPosition(unit->location);
  switch (unit->kind) {
    case NodeKind::CompilationUnitWithPackage: {
      auto* u = as<CompilationUnitWithPackage>(unit);
      printPackage(u->package);
      if (u->imports != nullptr) applyRule(rule::sectionblanklines);
      printImports(u->imports);
      if (u->types != nullptr) applyRule(rule::sectionblanklines);
      printTypeDeclarations(u->types);
      printEndOfFile(u->end);
      return;
    }
    case NodeKind::CompilationUnitWithImports: {
      auto* u = as<CompilationUnitWithImports>(unit);
      printImports(u->imports);
      if (u->types != nullptr) applyRule(rule::sectionblanklines);
      printTypeDeclarations(u->types);
      printEndOfFile(u->end);
      return;
    }
    default: {
      auto* u = as<CompilationUnit>(unit);
      printTypeDeclarations(u->types);
      printEndOfFile(u->end);
      return;
    }
  }
}

// The layout after the last token of the unit is the gap in front of the
// end-of-unit marker. When the input's last line ends in blanks without a
// line end, the scanner has joined them to the marker, whose text then does
// not begin with a line end: that part (the blanks and a line end) is the
// gap's last line, after any comment in the gap.
void printEndOfFile(Node* node) {
  // For example, if the text has two blanks, then CR LF and then '@', the scan starts at index 2
  // and stops at the '@' at index 4, so 4 characters form the last line. Text that begins with a
  // line end gives 0.
  auto* end = as<EndOfUnit>(node);
  setPosition(end->location);
  const Text& text = end->text;
  int lastLineLength = 0;
  if (text.length > 0 && !isLineTerminatorChar(text.chars[0])) {
    lastLineLength = 2;
    while (lastLineLength < text.length && text.chars[lastLineLength] != '@') ++lastLineLength;
  }
  emitEndOfFile(text.chars, lastLineLength);
}

// Unlike printHeading, the annotation-type forms print '@' as a prefix operator before "interface"
// and apply no linetermclass after their modifiers.
void printTypeDeclaration(Node* node) {
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::EmptyTypeDeclaration:
      emitSemicolon(as<Separator>(as<EmptyTypeDeclaration>(node)->semicolon), true, rule::decllineterm);
      return;
    case NodeKind::ClassDeclaration: {
      auto* d = as<ClassDeclaration>(node);
      printHeading(d->modifiers, "class", d->name);
      if (d->typeParameters != nullptr) printTypeParameters(d->typeParameters);
      if (d->superclass != nullptr) printExtendsClause(d->superclass, false);
      if (d->interfaces != nullptr) printImplementsClause(d->interfaces);
      printClassBody(d->body, ClassBodyPlace::kDeclaration);
      return;
    }
    case NodeKind::EnumDeclaration: {
      auto* d = as<EnumDeclaration>(node);
      printHeading(d->modifiers, "enum", d->name);
      if (d->interfaces != nullptr) printImplementsClause(d->interfaces);
      printEnumBody(d->body);
      return;
    }
    case NodeKind::InterfaceDeclaration: {
      auto* d = as<InterfaceDeclaration>(node);
      printHeading(d->modifiers, "interface", d->name);
      if (d->typeParameters != nullptr) printTypeParameters(d->typeParameters);
      if (d->extends != nullptr) printExtendsClause(d->extends, true);
      printInterfaceBody(d->body);
      return;
    }
    case NodeKind::AnnotationTypeDeclaration: {
      auto* d = as<AnnotationTypeDeclaration>(node);
      emitPrefixOperator("@");
      emitKeyword("interface");
      emitIdentifier(d->name);
      printAnnotationTypeBody(d->body);
      return;
    }
    default: {
      auto* d = as<ModifiedAnnotationTypeDeclaration>(node);
      printModifiers(d->modifiers);
      emitPrefixOperator("@");
      emitKeyword("interface");
      emitIdentifier(d->name);
      printAnnotationTypeBody(d->body);
      return;
    }
  }
}

// Every class body: its members stand at their own block indentation and
// wrap by their own measure (`membersWrap`). In an expression, no break in the
// construct around the body can shorten one of their lines: they leave that
// construct's width as the '{' left it, and so do the comments among them,
// those before the '}' too; only the braces count, each at the column where
// it ends. After a heading or an enum constant the width is left as the
// members make it: no construct there reads it, and an anonymous class around
// the body drops it with the rest of its own members. The closing columns of
// the construct around the body need no reset here: every construct among the
// members that can wrap is printed through `printWrapped`, which sets its own.
//
// Nor do the members' lines, which begin after statement ends, close the
// continuations of an expression around the body: at its end the expression
// has those open at its '{' again, and an operator after the '}' continues it
// as after any other operand. The '}' itself ends a statement for every
// other token: a ')', ',', ';' or '.' that begins the next line stands at the
// statement's depth.
void printClassBody(Node* node, ClassBodyPlace place) {
  // Three things are taken at the '{': the continuation count, the open groups (cleared for the
  // members and put back after '}') and, in an expression, the width so far. For example, width 60
  // before the members and column 10 after '}' leave maxColumn 60, even if a member reached 120.
  auto* b = as<ClassBody>(node);
  setPosition(b->location);
  const int continuations = printerState.continuationCount;
  BraceSet braces = classBraces();
  emitOpenBrace(braces.open);
  // Members, not parts of an expression that the body stands in.
  const int groups = std::exchange(printerState.openGroups, 0);
  if (b->declarations == nullptr) lockEmptyBraces();
  const bool inExpression = place == ClassBodyPlace::kExpression;
  const std::int64_t widthBeforeMembers = inExpression ? printerState.maxColumn : 0;
  printMembers(b->declarations, membersWrap());
  emitCloseBrace(braces.close);
  printerState.openGroups = groups;
  if (!inExpression) return;
  printerState.maxColumn = std::max(widthBeforeMembers, printerState.column);
  printerState.continuationCount = continuations;
}

// The return value tells printHeading whether linetermclass applies.
bool printModifiers(Node* modifiers) {
  if (modifiers == nullptr) return false;
  printModifierSequence(modifiers);
  applyRule(rule::modifierslineterm);
  applyRule(rule::modifiersspace);
  return true;
}

// Primitive types are indexed by tag from 0: tag 0 gives "boolean" and tag 7 gives "double".
// Qualified forms print the outer type, its arguments with their closers, then '.' and the name.
void printType(Node* node) {
  static const char* const kPrimitives[] = {"boolean", "byte", "short", "int",
                                            "long",    "char", "float", "double"};
  setPosition(node->location);
  switch (node->kind) {
    case NodeKind::ParameterizedType: {
      auto* t = as<ParameterizedType>(node);
      printType(t->classType);
      emitLess();
      printTypeArgumentN(t->typeArguments);
      return;
    }
    case NodeKind::NamedType:
      printName(as<NamedType>(node)->name);
      return;
    case NodeKind::QualifiedParameterizedType: {
      auto* t = as<QualifiedParameterizedType>(node);
      printType(t->outer);
      emitLess();
      printTypeArgumentN(t->typeArguments);
      emitDot();
      printName(t->name);
      return;
    }
    case NodeKind::PrimitiveArrayType:
      printType(as<PrimitiveArrayType>(node)->elementType);
      printDims(as<PrimitiveArrayType>(node)->dims);
      return;
    case NodeKind::NamedArrayType:
      printName(as<NamedArrayType>(node)->name);
      printDims(as<NamedArrayType>(node)->dims);
      return;
    case NodeKind::QualifiedParameterizedArrayType: {
      auto* t = as<QualifiedParameterizedArrayType>(node);
      printType(t->outer);
      emitLess();
      printTypeArgumentN(t->typeArguments);
      emitDot();
      printName(t->name);
      printDims(t->dims);
      return;
    }
    case NodeKind::ParameterizedArrayType: {
      auto* t = as<ParameterizedArrayType>(node);
      printType(t->classType);
      emitLess();
      printTypeArgumentN(t->typeArguments);
      printDims(t->dims);
      return;
    }
    default:
      emitKeyword(kPrimitives[node->tag]);
      return;
  }
}

// Only '<' is emitted here; the closers come from the last argument's kind.
void printTypeArguments(Node* node) {
  setPosition(node->location);
  emitLess();
  printTypeArgumentN(as<TypeArguments>(node)->arguments);
}

void printTypeArgument1(Node* argument) { printTypeArgumentN(argument); }

// Left-recursive with ',' between parameters. For each parameter, an optional final comes first,
// then the type (after any dim move), then "..." for varargs, then the type rules before the name.
void printFormalParameters(Node* node) {
  if (node->kind == NodeKind::FormalParameterList) {
    auto* l = as<FormalParameterList>(node);
    printFormalParameters(l->list);
    emitComma(as<Separator>(l->comma));
    printFormalParameters(l->last);
    return;
  }
  auto* p = as<FormalParameter>(node);
  setPosition(p->location);
  if (p->isFinal != 0) emitKeyword("final");
  if (printerSettings.declArrayToArrayTypeOn) {
    if (Node* moved = moveDimsInParameter(p)) p->type = moved;
  }
  printType(p->type);
  if (p->isVarargs != 0) emitPostfixOperator("...");
  applyRule(rule::typespace);
  applyRule(rule::paramtypelineterm);
  printDeclaratorId(p->id);
}

// Nested array ids print the innermost name first, then one dim per level.
void printDeclaratorId(Node* node) {
  if (node->kind == NodeKind::ArrayVariableDeclaratorId) {
    auto* a = as<ArrayVariableDeclaratorId>(node);
    printDeclaratorId(a->id);
    emitDim(as<Dim>(a->dim));
    return;
  }
  setPosition(node->location);
  emitIdentifier(as<VariableDeclaratorId>(node)->name);
}

namespace {

// With the flag set, the part's state comes first from the column an earlier pass stored in it.
// Only kTooLong or kWrapsInside take the wrap point after '='. The value may wrap only when the
// '=' wrapped. The column reached is then stored for the next pass.
void printInitializerPart(Node* node, bool wrap) {
  auto* part = as<InitializerPart>(node);
  setPosition(part->location);
  applyRule(rule::spaceassign);
  applyRule(rule::linetermassop);
  emitSeparator(as<Separator>(part->equals));
  applyRule(rule::assoplineterm);
  if (wrap) updateWrapState(part, false, kFits, part->maxColumn);
  bool wrapped = wrap && wraps(part);
  wrapPoint(wrapped, false, rule::wrapassoplineterm);
  applyRule(rule::assignspace);
  printVariableInitializer(part->value, wrapped);
  part->maxColumn = reachedColumn();
  markWrappedInside(part, part->value->wrapState);
}

}  // namespace

// Every declarator but the last counts the ',' after it; the last gets the caller's closing. For
// example, in `int a = 1, b = 2;`, a's initializer counts the ',' and b's the ';'.
void printDeclarators(Node* node, bool wrap, int closing) {
  if (node->kind == NodeKind::VariableDeclaratorList) {
    auto* l = as<VariableDeclaratorList>(node);
    printDeclarators(l->list, wrap, commaColumns());
    emitComma(as<Separator>(l->comma));
    printDeclarators(l->last, wrap, closing);
    return;
  }
  auto* d = as<VariableDeclarator>(node);
  setPosition(d->location);
  printDeclaratorId(d->id);
  if (d->initializer != nullptr) printWrapped(printInitializerPart, d->initializer, wrap, closing);
}

// The inner scope lets the arguments count the ')' as their closing punctuation. The tail's
// destructor restores the outer values before the closing rules apply. An empty list locks
// openparenspacecloseparen.
void printArgumentParens(Node* openParen, Node* arguments, Node* closeParen, bool wrap) {
  emitOpenParen(as<Separator>(openParen), false, rule::methodopenparenspace);
  if (arguments != nullptr) {
    applyRule(rule::openparenlineterm);
    {
      ClosingTail closeParenAfter(ClosingTail::kCloseParen);
      printArgumentList(arguments, wrap);
    }
    applyRule(rule::linetermcloseparen);
  } else {
    lockRule(rule::openparenspacecloseparen);
  }
  emitCloseParen(as<Separator>(closeParen), rule::methodspacecloseparen);
}

}  // namespace quirma::printer
