/*
 * Parses a Java source string into a tree of nodes by recursive descent over the tokens that
 * scanSnippet yields. The Parser tracks a token index and how many '>' characters it has already
 * taken from the current token, so one '>>' or '>>>' token can close several type-argument lists.
 * Types are first read into TypeIR/ArgsIR records and only become nodes once the closing level of
 * each list is known. Every node gets a detached location while parsing, and registerLocations
 * gives each node of the finished unit a new location. parseJava prepares the scan, moves trailing
 * blanks into the end-of-unit text, runs the parser and turns any SyntaxError into an error string
 * in the result.
 */
#include "javaparse.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace quirma::testsupport {

namespace {

using namespace tree;
using std::string_view;

// Thrown for every parse failure and caught only in parseJava; offset is a source byte offset,
// usually off() at the failing token, but the start of a type-argument list, an element value or a
// statement in the checks that report those.
struct SyntaxError {
  int offset;
  std::string message;
};

// Reserved words, including true, false and null, so isIdentAt rejects each of them as a name;
// every lookup is a linear string comparison.
const char* const kKeywords[] = {
    "abstract", "assert",     "boolean", "break",     "byte",      "case",       "catch",    "char",
    "class",    "const",      "continue", "default",  "do",        "double",     "else",     "enum",
    "extends",  "final",      "finally", "float",     "for",       "goto",       "if",       "implements",
    "import",   "instanceof", "int",     "interface", "long",      "native",     "new",      "package",
    "private",  "protected",  "public",  "return",    "short",     "static",     "strictfp", "super",
    "switch",   "synchronized", "this",  "throw",     "throws",    "transient",  "try",      "void",
    "volatile", "while",      "true",    "false",     "null"};

// Order matters: primitiveTag returns the index here, and the node-making tables in primitive()
// and typeNode list the same eight kinds in the same order.
const char* const kPrimitives[] = {"boolean", "byte", "short", "int", "long", "char", "float", "double"};

// Order matters: modifierTag returns index + 1, and the switch in modifiers() maps 1 (static)
// through 11 (private) by this order.
const char* const kModifiers[] = {"static",    "abstract", "final",  "native",    "synchronized", "transient",
                                  "volatile",  "strictfp", "public", "protected", "private"};

bool isKeyword(string_view t) {
  for (const char* k : kKeywords) {
    if (t == k) return true;
  }
  return false;
}

// Index of t in kPrimitives, 0 for boolean through 7 for double, or -1 when t is no primitive
// name.
int primitiveTag(string_view t) {
  for (int k = 0; k < 8; ++k) {
    if (t == kPrimitives[k]) return k;
  }
  return -1;
}

// Returns 1 to 11 rather than 0 to 10, so callers test for a modifier with > 0; anything else
// gives -1.
int modifierTag(string_view t) {
  for (int k = 0; k < 11; ++k) {
    if (t == kModifiers[k]) return k + 1;
  }
  return -1;
}

// Any byte at or above 0x80 counts, so an identifier may begin with a multi-byte character; digits
// do not, which keeps number tokens out of isIdentAt.
bool isWordStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$' || u >= 0x80;
}

// ---------------------------------------------------------------------------
// Types before their nodes: the kinds of a type-argument list depend on the
// token that closes it ('>', or one character of '>>' or '>>>'), which is
// only known once the list is read.

struct TypeIR;

// One type argument as read; kind picks the wildcard form, start is the offset of the '?' or of
// the type, and type stays null only for a bare '?'.
struct ArgIR {
  int kind;  // 0 type, 1 ?, 2 ? extends, 3 ? super
  int start;
  TypeIR* type;  // the type or the bound
};

// One '<' ... '>' list. For List<Map<K,V>> the inner list is read first and gets closeLevel 2 from
// the first '>' of the '>>' token; the outer list gets 1 from the second, and typeArgList later
// demands a matching level.
struct ArgsIR {
  int start;                  // the '<'
  std::vector<ArgIR> args;
  std::vector<Node*> commas;  // before args[1..]
  int closeLevel;             // '>' characters from the closing one to the end of its token
};

// One segment of a class type. typeIR starts a new part only after a segment that had type
// arguments, so Map<K,V>.Entry has two parts while a.b.C has one part holding a qualified name.
struct PartIR {
  Node* name;
  ArgsIR* args;  // or null
};

// A type before it becomes a node: primitive holds a kPrimitives index or -1 for a class type,
// parts is empty for a primitive, and dims is null when no [] pairs follow.
struct TypeIR {
  int start;
  int primitive = -1;
  std::vector<PartIR> parts;
  NodeList dims = nullptr;
};

// Recursive-descent parser over one Snippet's tokens. Each method reads from the current position,
// advances past what it accepted and returns its node; on anything unexpected it throws
// SyntaxError and the parse is abandoned, as no method ever moves the position back. Lookahead is
// done by index arithmetic on token texts (atK, skipType, skipAngles) without moving the position.
class Parser {
 public:
  explicit Parser(const Snippet* s) : s_(s) {}

  Node* compilationUnit(int endOffset, Text endText);

 private:
  // ---- tokens
  bool atEnd() const { return i_ >= s_->count; }
  // Reads past the last token yield an empty view, so lookahead beyond the end compares unequal to
  // every text and needs no bound checks.
  string_view text(int k) const {
    if (k >= s_->count) return {};
    return {s_->tokens[k].text, static_cast<size_t>(s_->tokens[k].length)};
  }
  // Empty while part of a '>' token has been taken, so a half-consumed '>>' never matches at() or
  // the keyword tests.
  string_view cur() const { return sub_ == 0 ? text(i_) : string_view{}; }
  bool at(string_view t) const { return !atEnd() && sub_ == 0 && text(i_) == t; }
  // Unlike at(), atK ignores sub_ and the end and compares the raw text k tokens ahead; it serves
  // lookahead after at() has already checked the current token.
  bool atK(int k, string_view t) const { return text(i_ + k) == t; }
  // k is relative to the current token; lookahead code holding an absolute index j passes j - i_.
  bool isIdentAt(int k) const {
    string_view t = text(i_ + k);
    return !t.empty() && isWordStart(t[0]) && !isKeyword(t);
  }
  bool atIdent() const { return sub_ == 0 && isIdentAt(0); }
  // Past the last token this is the end-of-unit offset that compilationUnit stores; inside a '>'
  // token it is the token's offset plus the characters already taken, so the second '>' of '>>'
  // gets its own offset.
  int off() const { return atEnd() ? endOffset_ : s_->tokens[i_].offset + sub_; }
  void next() {
    ++i_;
    sub_ = 0;
  }
  // The message gets the current token's text appended, or '<end>' past the last token, so a
  // report reads like "expected ';' at 'int'".
  [[noreturn]] void fail(const std::string& what) const {
    throw SyntaxError{off(), what + " at '" + std::string(atEnd() ? "<end>" : text(i_)) + "'"};
  }
  void expect(string_view t) {
    if (!at(t)) fail("expected '" + std::string(t) + "'");
    next();
  }
  // Copies the current token's bytes with base::copyBytes so the Text does not point into the
  // view, then advances; callers check the token kind first.
  Text takeText() {
    string_view t = cur();
    Text out{base::copyBytes(t.data(), static_cast<int>(t.size())), static_cast<int>(t.size())};
    next();
    return out;
  }
  Text identifier() {
    if (!atIdent()) fail("expected an identifier");
    return takeText();
  }
  // Locations are registered once the tree is complete (see
  // registerLocations), in the order the front end registers them.
  static SourceLocation* at_(int offset) { return newDetachedLocation(offset); }
  // Only a whole token can be a separator; the node keeps the token's first character and the
  // offset of its start.
  Node* sep() {
    if (atEnd() || sub_ != 0) fail("expected a separator");
    int o = off();
    char c = text(i_)[0];
    next();
    return newSeparator(at_(o), c);
  }
  Node* sepOf(string_view t) {
    if (!at(t)) fail("expected '" + std::string(t) + "'");
    return sep();
  }
  // True when the current token consists only of '>' characters and at least one of them is still
  // untaken.
  bool atGreaterChar() const {
    string_view t = text(i_);
    if (atEnd() || t.empty()) return false;
    for (char c : t) {
      if (c != '>') return false;
    }
    return sub_ < static_cast<int>(t.size());
  }
  // One '>' of the current token; the closing level of the list it ends.
  int takeGreater() {
    if (!atGreaterChar()) fail("expected '>'");
    // level counts the '>' left in the token, this one included: on '>>>' three calls return 3, 2
    // and 1, and the last one moves on to the next token.
    int level = static_cast<int>(text(i_).size()) - sub_;
    if (++sub_ == static_cast<int>(text(i_).size())) next();
    return level;
  }

  // ---- names and types
  Node* simpleName() {
    int o = off();
    Text t = identifier();
    return newSimpleName(at_(o), t);
  }
  // Dotted names nest leftwards and all share the start offset: a.b.c becomes
  // QualifiedName(QualifiedName(a, b), c). A '.' not followed by an identifier stops the name,
  // leaving a.class, a.this, a.super or a.<T>m() to the caller.
  Node* name() {
    int start = off();
    Node* n = simpleName();
    while (at(".") && isIdentAt(1)) {
      next();
      Text t = identifier();
      n = newQualifiedName(at_(start), n, t);
    }
    return n;
  }
  Node* dim() {
    int o = off();
    Node* open = sepOf("[");
    Node* close = sepOf("]");
    return newDim(at_(o), open, close);
  }
  // Takes only [] pairs; a '[' followed by anything else (an index or a size) is left alone. The
  // list is built by consing and then reversed, the pattern used for every NodeList here, so items
  // keep source order.
  NodeList dims() {
    NodeList out = nullptr;
    while (at("[") && atK(1, "]")) out = base::cons(dim(), out);
    return base::reverseList(out);
  }
  bool atPrimitive() const { return sub_ == 0 && primitiveTag(text(i_)) >= 0; }
  // Must only be called at a primitive name, as tag indexes the table directly.
  Node* primitive() {
    int o = off();
    int tag = primitiveTag(cur());
    next();
    static Node* (*const make[])(SourceLocation*) = {
        [](SourceLocation* l) -> Node* { return newBooleanType(l); },
        [](SourceLocation* l) -> Node* { return newByteType(l); },
        [](SourceLocation* l) -> Node* { return newShortType(l); },
        [](SourceLocation* l) -> Node* { return newIntType(l); },
        [](SourceLocation* l) -> Node* { return newLongType(l); },
        [](SourceLocation* l) -> Node* { return newCharType(l); },
        [](SourceLocation* l) -> Node* { return newFloatType(l); },
        [](SourceLocation* l) -> Node* { return newDoubleType(l); }};
    return make[tag](at_(o));
  }

  TypeIR* typeIR(bool withDims);
  ArgsIR* typeArgsIR();
  Node* typeNode(const TypeIR* t);
  Node* classTypeNode(const TypeIR* t, size_t parts);
  Node* refTypeN(const TypeIR* t, int n);
  Node* typeArgNode(const ArgIR& a);
  Node* typeArgNodeN(const ArgIR& a, int n);
  Node* typeArgList(const ArgsIR* a, int n);
  Node* type(bool withDims = true) { return typeNode(typeIR(withDims)); }
  Node* typeArguments();
  Node* typeParameters();

  // ---- declarations
  Node* modifiers();
  Node* annotation();
  Node* memberValue();
  Node* typeDeclaration(int start, Node* mods);
  Node* typeList();
  Node* classBody();
  NodeList classBodyDeclarations();
  Node* classBodyDeclaration();
  Node* enumBody();
  Node* interfaceBody();
  Node* annotationTypeBody();
  Node* methodRest(int start, Node* mods, Node* typeParams, Node* resultType, bool isVoid, Node** header);
  Node* methodDeclarator();
  Node* formalParameters();
  Node* formalParameter();
  Node* declaratorId();
  Node* declarators();
  Node* fieldRest(int start, Node* mods, Node* t);
  Node* constructorBody();
  Node* explicitInvocation();
  Node* argumentsParens(Node** open, Node** close);

  // ---- statements
  Node* block();
  Node* blockStatements(bool inSwitch);
  Node* blockStatement();
  Node* statement();
  Node* localVariable(int start, bool isFinal);
  Node* statementExpression();
  Node* statementExpressionList();
  Node* switchBlock();
  Node* noShortIf(Node* s);
  bool atLocalVariable() const;
  bool skipType(int* k) const;

  // ---- expressions
  Node* fullExpression();
  Node* variableInitializer();
  Node* arrayInitializer();
  Node* expression();
  Node* conditional();
  Node* binary(int minPrecedence);
  Node* unary();
  Node* postfix();
  Node* primary();
  Node* primaryBase(int start);
  Node* suffixes(int start, Node* e);
  Node* creation(int start, Node* primary, Node* qualifier);
  Node* argumentList();
  Node* castRest(int start, Node* open);
  bool castFollows(int k) const;
  bool typeArgumentsThenIdentifier(int k) const;
  int skipAngles(int k) const;

  const Snippet* s_;
  int i_ = 0;
  // Count of '>' characters already taken from tokens[i_]; next() resets it, and only takeGreater
  // raises it.
  int sub_ = 0;
  // Set by compilationUnit before its first off() call; off() returns it once the tokens run out.
  int endOffset_ = 0;
};

// ---------------------------------------------------------------------------
// Types

TypeIR* Parser::typeIR(bool withDims) {
  // Reads a primitive or a class type, with its [] pairs when withDims is set; callers that
  // collect the dims themselves, as casts and array creation do, pass false.
  auto* t = new TypeIR;
  t->start = off();
  if (atPrimitive()) {
    t->primitive = primitiveTag(cur());
    next();
  } else {
    Node* n = name();
    ArgsIR* args = at("<") ? typeArgsIR() : nullptr;
    t->parts.push_back({n, args});
    // After a segment without type arguments, name() has already taken every following '.ident',
    // so the loop continues only after a '<...>' segment: Outer<T>.Inner.Deep gives the parts
    // [Outer <T>] and [Inner.Deep].
    while (args != nullptr && at(".") && isIdentAt(1)) {
      next();
      n = name();
      args = at("<") ? typeArgsIR() : nullptr;
      t->parts.push_back({n, args});
    }
  }
  if (withDims) t->dims = dims();
  return t;
}

// Each argument is a type, '?', '? extends T' or '? super T', with the commas kept as separator
// nodes; the list holds at least one argument, and bounds are read with their [] pairs.
ArgsIR* Parser::typeArgsIR() {
  auto* a = new ArgsIR;
  a->start = off();
  expect("<");
  for (;;) {
    ArgIR arg{0, off(), nullptr};
    if (at("?")) {
      next();
      arg.kind = 1;
      if (at("extends") || at("super")) {
        arg.kind = at("extends") ? 2 : 3;
        next();
        arg.type = typeIR(true);
      }
    } else {
      arg.type = typeIR(true);
    }
    a->args.push_back(arg);
    if (!at(",")) break;
    a->commas.push_back(sep());
  }
  // The closing '>' may be part of a '>>' or '>>>' token shared with enclosing lists; the level
  // records which of its characters this was.
  a->closeLevel = takeGreater();
  return a;
}

// Builds the class from the first parts - 1 segments, nested leftwards: for parts = 2 on A<X>.B<Y>
// it yields QualifiedParameterizedType(NamedType(A), <X>, B). The arguments of the segment at
// index parts - 1 are not used here; callers attach them.
Node* Parser::classTypeNode(const TypeIR* t, size_t parts) {
  // NamedType of the first name, then ClassType < args > . Name per part.
  Node* cls = newNamedType(at_(t->start), t->parts[0].name);
  for (size_t k = 0; k + 1 < parts; ++k) {
    Node* args = typeArgList(t->parts[k].args, 1);
    cls = newQualifiedParameterizedType(at_(t->start), cls, args, t->parts[k + 1].name);
  }
  return cls;
}

// Turns a TypeIR into the node its form calls for: a primitive with or without dims, a plain name,
// a qualified type whose last segment has no arguments, or a parameterized type. Every argument
// list reached from here must have closed at level 1.
Node* Parser::typeNode(const TypeIR* t) {
  if (t->primitive >= 0) {
    static Node* (*const make[])(SourceLocation*) = {
        [](SourceLocation* l) -> Node* { return newBooleanType(l); },
        [](SourceLocation* l) -> Node* { return newByteType(l); },
        [](SourceLocation* l) -> Node* { return newShortType(l); },
        [](SourceLocation* l) -> Node* { return newIntType(l); },
        [](SourceLocation* l) -> Node* { return newLongType(l); },
        [](SourceLocation* l) -> Node* { return newCharType(l); },
        [](SourceLocation* l) -> Node* { return newFloatType(l); },
        [](SourceLocation* l) -> Node* { return newDoubleType(l); }};
    Node* p = make[t->primitive](at_(t->start));
    return t->dims != nullptr ? newPrimitiveArrayType(at_(t->start), p, t->dims) : p;
  }
  const PartIR& last = t->parts.back();
  if (last.args == nullptr) {
    if (t->parts.size() == 1) {
      if (t->dims != nullptr) return newNamedArrayType(at_(t->start), last.name, t->dims);
      return newNamedType(at_(t->start), last.name);
    }
    // ClassType < args > . Name, the args on the part before the last.
    Node* outer = classTypeNode(t, t->parts.size() - 1);
    // These arguments sit on the segment before the last, which classTypeNode left unused:
    // Outer<T>.Inner gives outer NamedType(Outer) and args <T>.
    Node* args = typeArgList(t->parts[t->parts.size() - 2].args, 1);
    if (t->dims != nullptr) {
      return newQualifiedParameterizedArrayType(at_(t->start), outer, args, last.name, t->dims);
    }
    return newQualifiedParameterizedType(at_(t->start), outer, args, last.name);
  }
  Node* cls = classTypeNode(t, t->parts.size());
  Node* args = typeArgList(last.args, 1);
  if (t->dims != nullptr) return newParameterizedArrayType(at_(t->start), cls, args, t->dims);
  return newParameterizedType(at_(t->start), cls, args);
}

// The last argument's type of a list closed at level n: when its own list
// ends in the same token, one level deeper, it carries the closers.
Node* Parser::refTypeN(const TypeIR* t, int n) {
  // A type carries when it is a class type without dims whose last segment's list closed one level
  // deeper than the list it stands in; for the argument Map<K,V> of List<Map<K,V>>, n is 1 and
  // Map's list closed at 2.
  bool carries = t->primitive < 0 && t->dims == nullptr && t->parts.back().args != nullptr &&
                 t->parts.back().args->closeLevel == n + 1;
  // A type that does not carry is built in full by typeNode, whose own lists must have closed at
  // level 1, and then wrapped in the reference-type form for level n.
  if (carries && n < 3) {
    Node* cls = classTypeNode(t, t->parts.size());
    Node* args = typeArgList(t->parts.back().args, n + 1);
    if (n == 1) return newParameterizedReferenceType1(at_(t->start), cls, args);
    return newParameterizedReferenceType2(at_(t->start), cls, args);
  }
  Node* type = typeNode(t);
  if (n == 1) return newReferenceType1(at_(t->start), type);
  if (n == 2) return newReferenceType2(at_(t->start), type);
  return newReferenceType3(at_(t->start), type);
}

// Form for arguments that are not last in their list; only the last argument stands next to the
// closer and takes a level. Types inside are built by typeNode, so their own lists must close at
// level 1.
Node* Parser::typeArgNode(const ArgIR& a) {
  switch (a.kind) {
    case 0: {
      Node* t = typeNode(a.type);
      return newReferenceTypeArgument(at_(a.start), t);
    }
    case 1: return newWildcard(at_(a.start));
    case 2: {
      Node* t = typeNode(a.type);
      return newExtendsWildcard(at_(a.start), t);
    }
    default: {
      Node* t = typeNode(a.type);
      return newSuperWildcard(at_(a.start), t);
    }
  }
}

// n * 4 + kind packs the level (1 to 3) and the kind (0 to 3) into 4 to 15; a level-2 '? extends
// T' gives 2 * 4 + 2 = 10. The bound is built by refTypeN at the same level, since it stands right
// before the closer; a bare '?' has none.
Node* Parser::typeArgNodeN(const ArgIR& a, int n) {
  Node* t = a.type != nullptr ? refTypeN(a.type, n) : nullptr;
  SourceLocation* l = at_(a.start);
  switch (n * 4 + a.kind) {
    case 4: return newReferenceTypeArgument1(l, t);
    case 5: return newWildcard1(l);
    case 6: return newExtendsWildcard1(l, t);
    case 7: return newSuperWildcard1(l, t);
    case 8: return newReferenceTypeArgument2(l, t);
    case 9: return newWildcard2(l);
    case 10: return newExtendsWildcard2(l, t);
    case 11: return newSuperWildcard2(l, t);
    case 12: return newReferenceTypeArgument3(l, t);
    case 13: return newWildcard3(l);
    case 14: return newExtendsWildcard3(l, t);
    default: return newSuperWildcard3(l, t);
  }
}

// Builds a list closed at level n. Arguments before the last nest leftwards with plain nodes and
// the last takes the level-n form, commas[k - 1] sitting before args[k]: <A, B, C> at n = 1 gives
// TypeArgumentList1(TypeArgumentList(A, ',', B), ',', C).
Node* Parser::typeArgList(const ArgsIR* a, int n) {
  // The level read from the token must agree with where the list stands; a standalone List<X>
  // ended by the first '>' of '>>' has closeLevel 2 where 1 is asked for, and is reported at its
  // '<'.
  if (a->closeLevel != n) throw SyntaxError{a->start, "type arguments closed at the wrong level"};
  size_t count = a->args.size();
  if (count == 1) return typeArgNodeN(a->args[0], n);
  int start = a->args[0].start;
  Node* list = typeArgNode(a->args[0]);
  for (size_t k = 1; k + 1 < count; ++k) {
    Node* element = typeArgNode(a->args[k]);
    list = newTypeArgumentList(at_(start), list, a->commas[k - 1], element);
  }
  Node* last = typeArgNodeN(a->args[count - 1], n);
  Node* comma = a->commas[count - 2];
  if (n == 1) return newTypeArgumentList1(at_(start), list, comma, last);
  if (n == 2) return newTypeArgumentList2(at_(start), list, comma, last);
  return newTypeArgumentList3(at_(start), list, comma, last);
}

// Reads a whole '<...>' list that must close at level 1, as for explicit type arguments of calls,
// creations and invocations.
Node* Parser::typeArguments() {
  int o = off();
  ArgsIR* a = typeArgsIR();
  Node* args = typeArgList(a, 1);
  return newTypeArguments(at_(o), args);
}

// Type parameters are collected first and built afterwards, so the last one can take the level-1
// forms when its last bound ends in the closing token; parameters before the last use plain nodes.
Node* Parser::typeParameters() {
  struct Param {
    int start;
    Node* variable;
    // Stays -1 for a parameter without a bound; ands[k] holds the offset of the '&' before
    // bounds[k + 1].
    int extendsAt = -1;
    std::vector<TypeIR*> bounds;
    std::vector<int> ands;
  };
  int open = off();
  expect("<");
  std::vector<Param> params;
  std::vector<Node*> commas;
  for (;;) {
    Param p;
    p.start = off();
    Text t = identifier();
    p.variable = newTypeVariable(at_(p.start), t);
    if (at("extends")) {
      p.extendsAt = off();
      next();
      p.bounds.push_back(typeIR(true));
      while (at("&")) {
        p.ands.push_back(off());
        next();
        p.bounds.push_back(typeIR(true));
      }
    }
    params.push_back(p);
    if (!at(",")) break;
    commas.push_back(sep());
  }
  // The parameter list must end with its own closer at level 1: in <T extends List<U>> the first
  // '>' of '>>' closes List's arguments at level 2 and this call gets level 1.
  if (takeGreater() != 1) fail("type parameters must close with '>'");
  auto nonLast = [&](const Param& p) -> Node* {
    Node* bound = nullptr;
    if (p.extendsAt >= 0) {
      Node* first = typeNode(p.bounds[0]);
      Node* additional = nullptr;
      if (p.bounds.size() > 1) {
        std::vector<Node*> each;
        for (size_t k = 1; k < p.bounds.size(); ++k) {
          Node* t = typeNode(p.bounds[k]);
          each.push_back(newAdditionalBound(at_(p.ands[k - 1]), t));
        }
        additional = each.back();
        // Additional bounds nest rightwards: for T extends A & B & C, each holds &B and &C and the
        // loop yields AdditionalBoundList(&B, &C), each part located at its '&'.
        for (size_t k = each.size() - 1; k-- > 0;) {
          additional = newAdditionalBoundList(at_(p.ands[k]), each[k], additional);
        }
      }
      bound = newTypeBound(at_(p.extendsAt), first, additional);
    }
    return newTypeParameter(at_(p.start), p.variable, bound);
  };
  // The last bound of the last parameter is built by refTypeN at level 1, so a list ending in the
  // closing token is carried, as U's list in <T extends List<U>>.
  auto last = [&](const Param& p) -> Node* {
    if (p.extendsAt < 0) return newTypeParameter1(at_(p.start), p.variable);
    Node* bound = nullptr;
    if (p.bounds.size() == 1) {
      Node* t = refTypeN(p.bounds[0], 1);
      bound = newTypeBound1(at_(p.extendsAt), t);
    } else {
      Node* first = typeNode(p.bounds[0]);
      std::vector<Node*> each;
      for (size_t k = 1; k + 1 < p.bounds.size(); ++k) {
        Node* t = typeNode(p.bounds[k]);
        each.push_back(newAdditionalBound(at_(p.ands[k - 1]), t));
      }
      Node* lastType = refTypeN(p.bounds.back(), 1);
      Node* rest = newAdditionalBound1(at_(p.ands.back()), lastType);
      // For A & B & C, each holds only &B, rest starts as AdditionalBound1(&C) and the loop gives
      // AdditionalBoundList1(&B, rest).
      for (size_t k = each.size(); k-- > 0;) rest = newAdditionalBoundList1(at_(p.ands[k]), each[k], rest);
      bound = newMultipleTypeBound1(at_(p.extendsAt), first, rest);
    }
    return newBoundedTypeParameter1(at_(p.start), p.variable, bound);
  };
  Node* list = nullptr;
  // One parameter needs no list node; otherwise the plain ones nest leftwards and the last joins
  // them with TypeParameterList1 at the final comma.
  if (params.size() == 1) {
    list = last(params[0]);
  } else {
    Node* front = nonLast(params[0]);
    for (size_t k = 1; k + 1 < params.size(); ++k) {
      Node* p = nonLast(params[k]);
      front = newTypeParameterList(at_(params[0].start), front, commas[k - 1], p);
    }
    Node* l = last(params.back());
    list = newTypeParameterList1(at_(params[0].start), front, commas.back(), l);
  }
  return newTypeParameters(at_(open), list);
}

// ---------------------------------------------------------------------------
// Declarations

Node* Parser::annotation() {
  // Three shapes: a bare @Name, @Name(key = value, ...) or @Name() as a normal annotation, and
  // @Name(value) as a single-element one; the name may be dotted.
  int start = off();
  expect("@");
  Node* n = name();
  if (!at("(")) return newMarkerAnnotation(at_(start), n);
  Node* open = sep();
  if (at(")")) {
    Node* close = sep();
    return newNormalAnnotation(at_(start), n, open, nullptr, close);
  }
  // An identifier followed by '=' marks element-value pairs; anything else inside the parentheses
  // is a single value, even an expression starting with a name.
  if (isIdentAt(0) && atK(1, "=")) {
    auto pair = [this]() -> Node* {
      int ps = off();
      Node* key = simpleName();
      Node* equals = sepOf("=");
      Node* value = memberValue();
      return newMemberValuePair(at_(ps), key, equals, value);
    };
    int first = off();
    Node* pairs = pair();
    while (at(",")) {
      Node* comma = sep();
      Node* p = pair();
      pairs = newMemberValuePairList(at_(first), pairs, comma, p);
    }
    Node* close = sepOf(")");
    return newNormalAnnotation(at_(start), n, open, pairs, close);
  }
  Node* value = memberValue();
  Node* close = sepOf(")");
  return newSingleElementAnnotation(at_(start), n, open, value, close);
}

// An element value: a nested annotation, a braced array of values with an optional trailing comma,
// or an expression accepted only for certain node kinds.
Node* Parser::memberValue() {
  int start = off();
  if (at("@")) {
    Node* a = annotation();
    return newAnnotationMemberValue(at_(start), a);
  }
  if (at("{")) {
    next();
    // Both {} and {,} make an empty array; the comma, when present, is kept as a separator node.
    if (at("}") || (at(",") && atK(1, "}"))) {
      Node* comma = at(",") ? sep() : nullptr;
      expect("}");
      return newEmptyMemberValueArray(at_(start), comma);
    }
    int first = off();
    Node* values = memberValue();
    Node* comma = nullptr;
    while (at(",")) {
      Node* c = sep();
      // A comma followed directly by '}' is the trailing comma; it ends the list and is kept apart
      // from the values.
      if (at("}")) {
        comma = c;
        break;
      }
      Node* v = memberValue();
      values = newMemberValueList(at_(first), values, c, v);
    }
    expect("}");
    return newMemberValueArray(at_(start), values, comma);
  }
  // The expression is parsed in full and then classified by its numeric tag in three fixed ranges;
  // an expression whose tag falls in none of them is rejected at its start after it has been read.
  Node* e = conditional();
  int k = e->tag;
  if (k >= 28 && k <= 36) return newLiteralMemberValue(at_(start), e);
  if (k == 57) return newNameMemberValue(at_(start), e);
  if (k >= 37 && k <= 40) return newClassLiteralMemberValue(at_(start), e);
  throw SyntaxError{start, "an element value must be a literal, a name or a class literal"};
}

// Collects annotations and modifiers in any mix and order, nesting them leftwards in ModifierList
// nodes located at the first one; with none it returns null, which callers use to pick unmodified
// forms.
Node* Parser::modifiers() {
  Node* list = nullptr;
  int start = off();
  for (;;) {
    Node* m = nullptr;
    // '@' before 'interface' starts an annotation type, not an annotation, so it ends the
    // modifiers.
    if (at("@") && !atK(1, "interface")) {
      m = annotation();
    } else if (sub_ == 0 && modifierTag(cur()) > 0) {
      int o = off();
      int tag = modifierTag(cur());
      next();
      SourceLocation* l = at_(o);
      switch (tag) {
        case 1: m = newStaticModifier(l); break;
        case 2: m = newAbstractModifier(l); break;
        case 3: m = newFinalModifier(l); break;
        case 4: m = newNativeModifier(l); break;
        case 5: m = newSynchronizedModifier(l); break;
        case 6: m = newTransientModifier(l); break;
        case 7: m = newVolatileModifier(l); break;
        case 8: m = newStrictfpModifier(l); break;
        case 9: m = newPublicModifier(l); break;
        case 10: m = newProtectedModifier(l); break;
        default: m = newPrivateModifier(l); break;
      }
    } else {
      break;
    }
    list = list == nullptr ? m : newModifierList(at_(start), list, m);
  }
  return list;
}

// Comma-separated types for implements, interface extends and throws clauses, nested leftwards;
// only the first is wrapped in InterfaceType, later ones are plain type nodes.
Node* Parser::typeList() {
  int start = off();
  Node* t = type();
  Node* list = newInterfaceType(at_(start), t);
  while (at(",")) {
    Node* comma = sep();
    Node* t2 = type();
    list = newInterfaceTypeList(at_(start), list, comma, t2);
  }
  return list;
}

// start and mods come from the caller, which has already read the modifiers, so the declaration's
// location covers them. A ';' counts as an empty type declaration only when no modifiers preceded
// it; after modifiers it reaches the failure at the end.
Node* Parser::typeDeclaration(int start, Node* mods) {
  if (at(";") && mods == nullptr) {
    Node* semi = sep();
    return newEmptyTypeDeclaration(at_(start), semi);
  }
  if (at("class")) {
    next();
    Text n = identifier();
    Node* tp = at("<") ? typeParameters() : nullptr;
    Node* superclass = nullptr;
    if (at("extends")) {
      next();
      int ts = off();
      Node* t = type();
      superclass = newSuperclass(at_(ts), t);
    }
    Node* interfaces = nullptr;
    if (at("implements")) {
      next();
      interfaces = typeList();
    }
    Node* body = classBody();
    return newClassDeclaration(at_(start), mods, n, tp, superclass, interfaces, body);
  }
  if (at("enum")) {
    next();
    Text n = identifier();
    Node* interfaces = nullptr;
    if (at("implements")) {
      next();
      interfaces = typeList();
    }
    Node* body = enumBody();
    return newEnumDeclaration(at_(start), mods, n, interfaces, body);
  }
  if (at("interface")) {
    next();
    Text n = identifier();
    Node* tp = at("<") ? typeParameters() : nullptr;
    Node* extends = nullptr;
    if (at("extends")) {
      next();
      extends = typeList();
    }
    Node* body = interfaceBody();
    return newInterfaceDeclaration(at_(start), mods, n, tp, extends, body);
  }
  // '@interface' is two tokens here; modifiers, when present, choose the modified form of the
  // declaration.
  if (at("@") && atK(1, "interface")) {
    next();
    next();
    Text n = identifier();
    Node* body = annotationTypeBody();
    if (mods == nullptr) return newAnnotationTypeDeclaration(at_(start), n, body);
    return newModifiedAnnotationTypeDeclaration(at_(start), mods, n, body);
  }
  fail("expected a type declaration");
}

Node* Parser::classBody() {
  int start = off();
  expect("{");
  NodeList members = classBodyDeclarations();
  expect("}");
  return newClassBody(at_(start), members);
}

// Reads members until '}', leaving the '}' to the caller. At the end of the tokens at() is false,
// so the loop goes on into classBodyDeclaration, which then fails for want of an identifier.
NodeList Parser::classBodyDeclarations() {
  NodeList members = nullptr;
  while (!at("}")) members = base::cons(classBodyDeclaration(), members);
  return base::reverseList(members);
}

bool isTypeKeyword(string_view t) {
  return t == "class" || t == "interface" || t == "enum";
}

// The order of tests matters: 'static {' must be seen before modifiers() would take 'static',
// nested types before methods, and an identifier followed directly by '(' is a constructor, since
// a method has its result type before its name.
Node* Parser::classBodyDeclaration() {
  int start = off();
  if (at(";")) {
    Node* d = typeDeclaration(start, nullptr);
    return newMemberTypeDeclaration(at_(start), d);
  }
  if (at("{")) {
    Node* b = block();
    return newInstanceInitializer(at_(start), b);
  }
  if (at("static") && atK(1, "{")) {
    next();
    Node* b = block();
    return newStaticInitializer(at_(start), b);
  }
  Node* mods = modifiers();
  if ((sub_ == 0 && isTypeKeyword(cur())) || (at("@") && atK(1, "interface"))) {
    Node* d = typeDeclaration(start, mods);
    return newMemberTypeDeclaration(at_(start), d);
  }
  Node* header = nullptr;
  if (at("<")) {
    Node* tp = typeParameters();
    if (at("void")) {
      next();
      Node* body = methodRest(start, mods, tp, nullptr, true, &header);
      return newMethodDeclaration(at_(start), header, body);
    }
    Node* t = type();
    Node* body = methodRest(start, mods, tp, t, false, &header);
    return newMethodDeclaration(at_(start), header, body);
  }
  if (at("void")) {
    next();
    Node* body = methodRest(start, mods, nullptr, nullptr, true, &header);
    return newMethodDeclaration(at_(start), header, body);
  }
  // The constructor declarator starts at its name, after the modifiers, while the whole
  // declaration starts at the first modifier.
  if (atIdent() && atK(1, "(")) {
    int ds = off();
    Node* n = simpleName();
    Node* open = sepOf("(");
    Node* params = at(")") ? nullptr : formalParameters();
    Node* close = sepOf(")");
    Node* declarator = newConstructorDeclarator(at_(ds), n, open, params, close);
    Node* throws = nullptr;
    if (at("throws")) {
      next();
      throws = typeList();
    }
    Node* body = constructorBody();
    return newConstructorDeclaration(at_(start), mods, declarator, throws, body);
  }
  // What remains starts with a type; an identifier and '(' after it make a method, anything else a
  // field.
  Node* t = type();
  if (atIdent() && atK(1, "(")) {
    Node* body = methodRest(start, mods, nullptr, t, false, &header);
    return newMethodDeclaration(at_(start), header, body);
  }
  return fieldRest(start, mods, t);
}

// Declarators and the closing ';'; interface and annotation bodies also use it for constants and
// wrap the returned field node.
Node* Parser::fieldRest(int start, Node* mods, Node* t) {
  Node* d = declarators();
  Node* semi = sepOf(";");
  return newFieldDeclaration(at_(start), mods, t, d, semi);
}

// Reads name(params) and then any [] pairs after the parameter list, each wrapping the declarator:
// m()[][] gives ArrayMethodDeclarator(ArrayMethodDeclarator(m(), []), []).
Node* Parser::methodDeclarator() {
  int start = off();
  Text n = identifier();
  Node* open = sepOf("(");
  Node* params = at(")") ? nullptr : formalParameters();
  Node* close = sepOf(")");
  Node* d = newMethodDeclarator(at_(start), n, open, params, close);
  while (at("[") && atK(1, "]")) {
    Node* pair = dim();
    d = newArrayMethodDeclarator(at_(start), d, pair);
  }
  return d;
}

// The rest of a method after its result type: declarator, throws and body
// (a ';' body for an abstract one); the header goes to *header.
Node* Parser::methodRest(int start, Node* mods, Node* typeParams, Node* resultType, bool isVoid,
                         Node** header) {
  Node* d = methodDeclarator();
  Node* throws = nullptr;
  if (at("throws")) {
    next();
    throws = typeList();
  }
  if (isVoid) {
    *header = newVoidMethodHeader(at_(start), mods, typeParams, d, throws);
  } else if (typeParams != nullptr) {
    *header = newGenericMethodHeader(at_(start), mods, typeParams, resultType, d, throws);
  } else {
    *header = newMethodHeader(at_(start), mods, resultType, d, throws);
  }
  // The body's location starts at its ';' or '{', apart from the method's start.
  int bs = off();
  // A ';' body gives EmptyMethodBody, and interfaceBody reads its semicolon back out of that node;
  // a block gives BlockMethodBody.
  if (at(";")) {
    Node* semi = sep();
    return newEmptyMethodBody(at_(bs), semi);
  }
  Node* b = block();
  return newBlockMethodBody(at_(bs), b);
}

// An optional 'final' (the only modifier taken here), a type with dims, an optional '...' for
// varargs, then the name with its own [] pairs; both flags are passed as 0 or 1.
Node* Parser::formalParameter() {
  int start = off();
  int isFinal = 0;
  if (at("final")) {
    isFinal = 1;
    next();
  }
  Node* t = type();
  int varargs = 0;
  if (at("...")) {
    varargs = 1;
    next();
  }
  Node* id = declaratorId();
  return newFormalParameter(at_(start), isFinal, t, varargs, id);
}

Node* Parser::formalParameters() {
  int start = off();
  Node* list = formalParameter();
  while (at(",")) {
    Node* comma = sep();
    Node* p = formalParameter();
    list = newFormalParameterList(at_(start), list, comma, p);
  }
  return list;
}

Node* Parser::declaratorId() {
  int start = off();
  Text n = identifier();
  Node* id = newVariableDeclaratorId(at_(start), n);
  while (at("[") && atK(1, "]")) {
    Node* pair = dim();
    id = newArrayVariableDeclaratorId(at_(start), id, pair);
  }
  return id;
}

// Comma-separated declarators nested leftwards; each may have '= initializer', whose location
// starts at the '=' and whose value may be a braced array initializer.
Node* Parser::declarators() {
  int start = off();
  auto one = [this]() -> Node* {
    int ds = off();
    Node* id = declaratorId();
    Node* init = nullptr;
    if (at("=")) {
      int es = off();
      Node* equals = sep();
      Node* value = variableInitializer();
      init = newInitializerPart(at_(es), equals, value);
    }
    return newVariableDeclarator(at_(ds), id, init);
  };
  Node* list = one();
  while (at(",")) {
    Node* comma = sep();
    Node* d = one();
    list = newVariableDeclaratorList(at_(start), list, comma, d);
  }
  return list;
}

// Reads '(' args ')' and returns the argument list, null for '()'; both parentheses come back
// through the out parameters so each caller can build its own call node.
Node* Parser::argumentsParens(Node** open, Node** close) {
  *open = sepOf("(");
  Node* args = at(")") ? nullptr : argumentList();
  *close = sepOf(")");
  return args;
}

// Three shapes reach here: <T>this(...) or <T>super(...), plain this(...) or super(...), and
// X.super(...) or X.<T>super(...), where X is a name or any postfix expression. constructorBody
// decides beforehand that an invocation is present.
Node* Parser::explicitInvocation() {
  int start = off();
  Node* primary = nullptr;
  Node* qualifier = nullptr;
  Node* typeArgs = nullptr;
  bool isThis = false;
  if (at("<")) {
    typeArgs = typeArguments();
  } else if (!(at("this") || at("super"))) {
    // A plain name before '.super' becomes the qualifier; any other expression becomes the
    // primary. postfix stops before '.super(' because name parsing needs a second '.' after super
    // and suffixes take '.' only with an identifier, '<' or 'new'.
    Node* e = postfix();
    if (e->kind == NodeKind::NameExpression) {
      qualifier = as<NameExpression>(e)->name;
    } else {
      primary = e;
    }
    expect(".");
    if (at("<")) typeArgs = typeArguments();
    if (!at("super")) fail("expected 'super'");
  }
  isThis = at("this");
  next();
  Node* open = nullptr;
  Node* close = nullptr;
  Node* args = argumentsParens(&open, &close);
  Node* semi = sepOf(";");
  SourceLocation* l = at_(start);
  if (primary != nullptr) {
    if (typeArgs != nullptr) return newGenericPrimarySuperInvocation(l, primary, typeArgs, open, args, close, semi);
    return newPrimarySuperInvocation(l, primary, open, args, close, semi);
  }
  if (qualifier != nullptr) {
    if (typeArgs != nullptr) return newGenericNameSuperInvocation(l, qualifier, typeArgs, open, args, close, semi);
    return newNameSuperInvocation(l, qualifier, open, args, close, semi);
  }
  if (typeArgs != nullptr) {
    if (isThis) return newGenericThisInvocation(l, typeArgs, open, args, close, semi);
    return newGenericSuperInvocation(l, typeArgs, open, args, close, semi);
  }
  if (isThis) return newThisInvocation(l, open, args, close, semi);
  return newSuperInvocation(l, open, args, close, semi);
}

// Reads the body, starting with an explicit constructor invocation when one comes first, then the
// remaining statements.
Node* Parser::constructorBody() {
  int start = off();
  expect("{");
  Node* invocation = nullptr;
  // An explicit invocation: this(...), super(...), <T>this(...), or
  // something . [<T>] super (...) before the first ';' of the body.
  bool explicitCall = ((at("this") || at("super")) && atK(1, "(")) || at("<");
  if (!explicitCall && !at("}")) {
    // Qualified invocations need lookahead: tokens are scanned up to the first top-level ';' or an
    // unmatched closer, and the first top-level '.' before 'super' or '<' decides. outer.super();
    // matches, while a.b(); and x.super.m(); do not, as '(' must follow super.
    int depth = 0;
    for (int k = i_; k < s_->count; ++k) {
      string_view t = text(k);
      if (t == "(" || t == "[" || t == "{") ++depth;
      if (t == ")" || t == "]" || t == "}") {
        if (--depth < 0) break;
      }
      if (t == ";" && depth == 0) break;
      if (depth == 0 && t == "." && (text(k + 1) == "super" || text(k + 1) == "<")) {
        int after = text(k + 1) == "<" ? skipAngles(k + 1) : k + 1;
        if (after > 0 && text(after) == "super" && text(after + 1) == "(") explicitCall = true;
        break;
      }
    }
  }
  if (explicitCall) invocation = explicitInvocation();
  Node* statements = at("}") ? nullptr : blockStatements(false);
  expect("}");
  if (invocation != nullptr) return newConstructorBodyWithInvocation(at_(start), invocation, statements);
  return newConstructorBody(at_(start), statements);
}

// Constants come first, optionally with a trailing comma; a lone ',' gives the comma without
// constants. After an optional ';' the remaining members are read as in a class body.
Node* Parser::enumBody() {
  int start = off();
  expect("{");
  Node* constants = nullptr;
  Node* comma = nullptr;
  // An enum constant: its annotations, its name, optional (arguments) and an optional class body.
  auto constant = [this]() -> Node* {
    int cs = off();
    NodeList annotations = nullptr;
    while (at("@")) annotations = base::cons(annotation(), annotations);
    annotations = base::reverseList(annotations);
    Text n = identifier();
    Node* args = nullptr;
    if (at("(")) {
      int as = off();
      Node* open = nullptr;
      Node* close = nullptr;
      Node* list = argumentsParens(&open, &close);
      args = newArguments(at_(as), open, list, close);
    }
    Node* body = at("{") ? classBody() : nullptr;
    return newEnumConstant(at_(cs), annotations, n, args, body);
  };
  if (at(",")) {
    comma = sep();
  } else if (!at(";") && !at("}")) {
    int first = off();
    constants = constant();
    while (at(",")) {
      Node* c = sep();
      // A comma followed by ';' or '}' is the trailing comma and ends the constants.
      if (at(";") || at("}")) {
        comma = c;
        break;
      }
      Node* k = constant();
      constants = newEnumConstantList(at_(first), constants, c, k);
    }
  }
  Node* declarations = nullptr;
  if (at(";")) {
    int ds = off();
    Node* semi = sep();
    NodeList members = classBodyDeclarations();
    declarations = newEnumBodyDeclarations(at_(ds), semi, members);
  }
  expect("}");
  // Without constants the no-constant form is used, even when a ';' and members follow.
  if (constants == nullptr) return newEnumBodyNoConstants(at_(start), comma, declarations);
  return newEnumBody(at_(start), constants, comma, declarations);
}

// Interface members: an empty ';', nested types, constants and methods. Each method is taken as
// abstract: its body is read back as an EmptyMethodBody for the semicolon.
Node* Parser::interfaceBody() {
  int start = off();
  expect("{");
  NodeList members = nullptr;
  while (!at("}")) {
    int ms = off();
    Node* m = nullptr;
    if (at(";")) {
      Node* d = typeDeclaration(ms, nullptr);
      m = newInterfaceMemberType(at_(ms), d);
    } else {
      Node* mods = modifiers();
      Node* header = nullptr;
      if ((sub_ == 0 && isTypeKeyword(cur())) || (at("@") && atK(1, "interface"))) {
        Node* d = typeDeclaration(ms, mods);
        m = newInterfaceMemberType(at_(ms), d);
      } else if (at("<") || at("void")) {
        Node* tp = at("<") ? typeParameters() : nullptr;
        bool isVoid = at("void");
        Node* t = nullptr;
        if (isVoid) {
          next();
        } else {
          t = type();
        }
        Node* body = methodRest(ms, mods, tp, t, isVoid, &header);
        m = newAbstractMethodDeclaration(at_(ms), header, as<EmptyMethodBody>(body)->semicolon);
      } else {
        Node* t = type();
        if (atIdent() && atK(1, "(")) {
          Node* body = methodRest(ms, mods, nullptr, t, false, &header);
          m = newAbstractMethodDeclaration(at_(ms), header, as<EmptyMethodBody>(body)->semicolon);
        } else {
          Node* f = fieldRest(ms, mods, t);
          m = newConstantDeclaration(at_(ms), f);
        }
      }
    }
    members = base::cons(m, members);
  }
  expect("}");
  return newInterfaceBody(at_(start), base::reverseList(members));
}

// Annotation type members: an empty ';', nested types, elements written as Type name() with an
// optional default value, and constants, which are wrapped twice. Elements take no parameters: ')'
// must follow '(' directly.
Node* Parser::annotationTypeBody() {
  int start = off();
  expect("{");
  NodeList elements = nullptr;
  while (!at("}")) {
    int es = off();
    Node* e = nullptr;
    if (at(";")) {
      Node* d = typeDeclaration(es, nullptr);
      e = newAnnotationMemberType(at_(es), d);
    } else {
      Node* mods = modifiers();
      if ((sub_ == 0 && isTypeKeyword(cur())) || (at("@") && atK(1, "interface"))) {
        Node* d = typeDeclaration(es, mods);
        e = newAnnotationMemberType(at_(es), d);
      } else {
        Node* t = type();
        if (atIdent() && atK(1, "(")) {
          Text n = identifier();
          Node* open = sepOf("(");
          Node* close = sepOf(")");
          Node* def = nullptr;
          if (at("default")) {
            int ds = off();
            next();
            Node* v = memberValue();
            def = newDefaultValue(at_(ds), v);
          }
          Node* semi = sepOf(";");
          e = newAnnotationTypeElement(at_(es), mods, t, n, open, close, def, semi);
        } else {
          Node* f = fieldRest(es, mods, t);
          Node* c = newConstantDeclaration(at_(es), f);
          e = newAnnotationConstant(at_(es), c);
        }
      }
    }
    elements = base::cons(e, elements);
  }
  expect("}");
  return newAnnotationTypeBody(at_(start), base::reverseList(elements));
}

// Reads an optional package declaration, the imports, and type declarations until the tokens run
// out, then adds the end-of-unit node with the offset and text that parseJava prepared.
Node* Parser::compilationUnit(int endOffset, Text endText) {
  // Must come first: off() past the last token returns endOffset_, and an empty input reaches that
  // on the very next line.
  endOffset_ = endOffset;
  int start = off();
  Node* package = nullptr;
  Node* leading = nullptr;  // modifiers read before knowing what they belong to
  // Annotations at the very start may belong to the package or to the first type, which is only
  // known once they have been read.
  if (at("@") || at("package")) {
    leading = modifiers();
    if (at("package")) {
      next();
      Node* n = name();
      Node* semi = sepOf(";");
      package = newPackageDeclaration(at_(start), leading, n, semi);
      leading = nullptr;
    }
  }
  NodeList imports = nullptr;
  // Imports are read only when no modifiers are pending: modifiers not followed by 'package'
  // belong to the first type declaration, so nothing may come between them.
  while (leading == nullptr && at("import")) {
    int is = off();
    next();
    int isStatic = 0;
    if (at("static")) {
      isStatic = 1;
      next();
    }
    Node* n = name();
    bool onDemand = false;
    // '.*' makes an on-demand import; name() stops before it, since '*' is no identifier.
    if (at(".") && atK(1, "*")) {
      next();
      next();
      onDemand = true;
    }
    Node* semi = sepOf(";");
    Node* d = onDemand ? static_cast<Node*>(newOnDemandImport(at_(is), isStatic, n, semi))
                       : static_cast<Node*>(newSingleTypeImport(at_(is), isStatic, n, semi));
    imports = base::cons(d, imports);
  }
  imports = base::reverseList(imports);
  NodeList types = nullptr;
  while (!atEnd()) {
    int ts = off();
    // Pending modifiers go to the first type, whose start moves back to the unit start where they
    // began; later types read their own modifiers.
    Node* mods = leading != nullptr ? leading : modifiers();
    if (leading != nullptr) ts = start;
    leading = nullptr;
    types = base::cons(typeDeclaration(ts, mods), types);
  }
  types = base::reverseList(types);
  Node* end = newEndOfUnit(at_(endOffset), endText);
  // Three unit shapes: with a package (imports may be empty), with imports only, or with neither.
  if (package != nullptr) return newCompilationUnitWithPackage(at_(start), package, imports, types, end);
  if (imports != nullptr) return newCompilationUnitWithImports(at_(start), imports, types, end);
  return newCompilationUnit(at_(start), types, end);
}

// ---------------------------------------------------------------------------
// Statements

Node* Parser::block() {
  // For '{}' the statement list is null rather than an empty BlockStatements node.
  int start = off();
  expect("{");
  Node* statements = at("}") ? nullptr : blockStatements(false);
  expect("}");
  return newBlock(at_(start), statements);
}

// Stops at '}', at the end of the tokens and, inside a switch, at the next 'case' or 'default', so
// switchBlock can start the next group.
Node* Parser::blockStatements(bool inSwitch) {
  int start = off();
  NodeList list = nullptr;
  while (!at("}") && !atEnd() && !(inSwitch && (at("case") || at("default")))) {
    list = base::cons(blockStatement(), list);
  }
  return newBlockStatements(at_(start), base::reverseList(list));
}

// Skips a type from token k; false when none stands there.
bool Parser::skipType(int* k) const {
  // Mirrors typeIR without building nodes: a primitive or an identifier with '<...>' groups and
  // '.ident' steps, then [] pairs. *k is written only on success.
  int j = *k;
  string_view t = text(j);
  if (primitiveTag(t) >= 0) {
    ++j;
  } else {
    // isIdentAt takes offsets relative to i_, hence j - i_.
    if (!isIdentAt(j - i_)) return false;
    ++j;
    for (;;) {
      // A '<' group may be followed by '.Name' and more groups, as in Outer<T>.Inner<U>.
      if (text(j) == "<") {
        j = skipAngles(j);
        if (j < 0) return false;
      }
      if (text(j) == "." && isIdentAt(j + 1 - i_)) {
        j += 2;
        continue;
      }
      break;
    }
  }
  while (text(j) == "[" && text(j + 1) == "]") j += 2;
  *k = j;
  return true;
}

// The token after the '>' that closes the angle brackets opening at k, or -1.
int Parser::skipAngles(int k) const {
  // Walks from the '<' at k: '<' raises the depth, a token made only of '>' lowers it by its
  // length, and only tokens that can occur inside type arguments are allowed in between. For
  // <A<B>> the depth goes 1, 2, then 0 at '>>', giving the index after that token.
  int depth = 0;
  for (int j = k; j < s_->count; ++j) {
    string_view t = text(j);
    if (t == "<") {
      ++depth;
    } else if (!t.empty() && t.find_first_not_of('>') == string_view::npos) {
      depth -= static_cast<int>(t.size());
      // Closing past the opening list, as '>>' does in <A>>, gives -1, since the closer is shared
      // with something outside.
      if (depth <= 0) return depth == 0 ? j + 1 : -1;
    } else if (!(t == "," || t == "?" || t == "." || t == "[" || t == "]" || t == "&" || t == "extends" ||
                 t == "super" || primitiveTag(t) >= 0 || isIdentAt(j - i_))) {
      // Any other token, such as ')' in the expression (a < b), rules out type arguments.
      return -1;
    }
  }
  // Running out of tokens before the close also gives -1.
  return -1;
}

// A local declaration is a type, a name, then '=', ';', ',', '[' or ':'. a = b; fails because '='
// is no name after the type a, and a.b(c); because '(' is none.
bool Parser::atLocalVariable() const {
  int k = i_;
  if (!skipType(&k)) return false;
  if (!isIdentAt(k - i_)) return false;
  string_view after = text(k + 1);
  return after == "=" || after == ";" || after == "," || after == "[" || after == ":";
}

Node* Parser::localVariable(int start, bool isFinal) {
  Node* t = type();
  Node* d = declarators();
  if (isFinal) return newFinalLocalVariableDeclaration(at_(start), t, d);
  return newLocalVariableDeclaration(at_(start), t, d);
}

// Tries, in order: a local class after any modifiers and annotations, a 'final' declaration, a
// declaration found by lookahead, and otherwise a statement.
Node* Parser::blockStatement() {
  int start = off();
  // A local class: modifiers, then class or enum.
  {
    int k = i_;
    // Skips modifiers and annotations without parsing them: '@' goes together with the first name
    // token, then '.ident' pairs, then a balanced '(...)' argument list when present.
    while (modifierTag(text(k)) > 0 || text(k) == "@") {
      if (text(k) == "@") {
        k += 2;
        while (text(k) == "." && isIdentAt(k + 1 - i_)) k += 2;
        if (text(k) == "(") {
          int depth = 0;
          do {
            if (text(k) == "(") ++depth;
            if (text(k) == ")") --depth;
            ++k;
          } while (depth > 0 && k < s_->count);
        }
      } else {
        ++k;
      }
    }
    // 'final class X' lands here too, as 'final' is skipped as a modifier before the 'final'
    // declaration test below.
    if (text(k) == "class" || text(k) == "enum") {
      Node* mods = modifiers();
      Node* d = typeDeclaration(start, mods);
      return newLocalTypeDeclarationStatement(at_(start), d);
    }
  }
  // 'final' is the only word accepted before a local variable; the type after it is read without
  // lookahead.
  if (at("final")) {
    next();
    Node* d = localVariable(start, true);
    Node* semi = sepOf(";");
    return newLocalVariableDeclarationStatement(at_(start), d, semi);
  }
  if (atLocalVariable()) {
    Node* d = localVariable(start, false);
    Node* semi = sepOf(";");
    return newLocalVariableDeclarationStatement(at_(start), d, semi);
  }
  return statement();
}

// Parses any expression, then keeps only assignments, the four increment and decrement forms, and
// nodes whose tag falls in two fixed ranges, wrapped as method invocation and instance creation
// statement expressions. Anything else, such as a + b, is an error at its start.
Node* Parser::statementExpression() {
  int start = off();
  Node* e = expression();
  SourceLocation* l = nullptr;
  switch (e->kind) {
    case NodeKind::Assignment: l = at_(start); return newAssignmentStatementExpression(l, e);
    case NodeKind::PreIncrementExpression: l = at_(start); return newPreIncrementStatementExpression(l, e);
    case NodeKind::PreDecrementExpression: l = at_(start); return newPreDecrementStatementExpression(l, e);
    case NodeKind::PostIncrementExpression: l = at_(start); return newPostIncrementStatementExpression(l, e);
    case NodeKind::PostDecrementExpression: l = at_(start); return newPostDecrementStatementExpression(l, e);
    default: break;
  }
  if (e->tag >= 47 && e->tag <= 54) return newMethodInvocationStatementExpression(at_(start), e);
  if (e->tag >= 41 && e->tag <= 44) return newInstanceCreationStatementExpression(at_(start), e);
  throw SyntaxError{start, "not a statement expression"};
}

// Comma-separated statement expressions nested leftwards, used for the init and update parts of a
// for.
Node* Parser::statementExpressionList() {
  int start = off();
  Node* list = statementExpression();
  while (at(",")) {
    Node* comma = sep();
    Node* e = statementExpression();
    list = newStatementExpressionList(at_(start), list, comma, e);
  }
  return list;
}

// The statement in a position where no if without else may stand.
Node* Parser::noShortIf(Node* s) {
  // Rebuilds s as required before 'else': labeled, if-else, while, for and enhanced-for statements
  // are rebuilt with their inner statement converted in turn, other statements are wrapped in
  // NoShortIfStatement, and a bare if-then is an error. Fresh detached locations are made from s's
  // own offset.
  int o = s->location->loc;
  switch (s->kind) {
    case NodeKind::LabeledStatement: {
      auto* l = as<LabeledStatement>(s);
      Node* inner = noShortIf(l->statement);
      return newLabeledStatementNoShortIf(at_(o), l->label, inner);
    }
    case NodeKind::IfThenElseStatement: {
      auto* x = as<IfThenElseStatement>(s);
      Node* e = noShortIf(x->elseStatement);
      return newIfThenElseStatementNoShortIf(at_(o), x->openParen, x->condition, x->closeParen, x->thenStatement,
                                             e);
    }
    case NodeKind::WhileStatement: {
      auto* x = as<WhileStatement>(s);
      Node* b = noShortIf(x->body);
      return newWhileStatementNoShortIf(at_(o), x->openParen, x->condition, x->closeParen, b);
    }
    case NodeKind::ForStatement: {
      auto* x = as<ForStatement>(s);
      Node* b = noShortIf(x->body);
      return newForStatementNoShortIf(at_(o), x->openParen, x->init, x->semicolon1, x->condition, x->semicolon2,
                                      x->update, x->closeParen, b);
    }
    case NodeKind::EnhancedForStatement: {
      auto* x = as<EnhancedForStatement>(s);
      Node* b = noShortIf(x->body);
      return newEnhancedForStatementNoShortIf(at_(o), x->openParen, x->type, x->name, x->iterable, x->closeParen,
                                              b);
    }
    case NodeKind::IfThenStatement:
      throw SyntaxError{o, "an if without else before else"};
    default:
      return newNoShortIfStatement(at_(o), s);
  }
}

// Each label starts its own group: case 1: case 2: f(); gives a group for case 1 with null
// statements and a group for case 2 holding f(). Case values are full expressions wrapped as
// constant expressions.
Node* Parser::switchBlock() {
  int start = off();
  expect("{");
  NodeList groups = nullptr;
  while (!at("}")) {
    int gs = off();
    Node* label = nullptr;
    if (at("default")) {
      next();
      label = newDefaultLabel(at_(gs));
    } else {
      expect("case");
      int vs = off();
      Node* value = fullExpression();
      Node* constant = newConstantExpression(at_(vs), value);
      label = newCaseLabel(at_(gs), constant);
    }
    expect(":");
    Node* statements = nullptr;
    if (!at("case") && !at("default") && !at("}")) statements = blockStatements(true);
    groups = base::cons<Node*>(newSwitchBlockStatementGroup(at_(gs), label, statements), groups);
  }
  expect("}");
  return newSwitchBlock(at_(start), base::reverseList(groups));
}

// Dispatches on the first token; a label needs an identifier followed by ':', and anything not
// starting with a statement keyword must be a statement expression ending in ';'.
Node* Parser::statement() {
  int start = off();
  if (at("{")) return block();
  if (at(";")) {
    Node* semi = sep();
    return newEmptyStatement(at_(start), semi);
  }
  if (atIdent() && atK(1, ":")) {
    Text label = identifier();
    expect(":");
    Node* s = statement();
    return newLabeledStatement(at_(start), label, s);
  }
  if (at("if")) {
    next();
    Node* open = sepOf("(");
    Node* condition = fullExpression();
    Node* close = sepOf(")");
    Node* then = statement();
    // The then statement is read first, and only when 'else' follows is it rebuilt by noShortIf;
    // an inner if-else keeps its own else, so in if (a) if (b) x(); else y(); the else goes to the
    // inner if.
    if (!at("else")) return newIfThenStatement(at_(start), open, condition, close, then);
    next();
    Node* thenNoShortIf = noShortIf(then);
    Node* otherwise = statement();
    return newIfThenElseStatement(at_(start), open, condition, close, thenNoShortIf, otherwise);
  }
  if (at("while")) {
    next();
    Node* open = sepOf("(");
    Node* condition = fullExpression();
    Node* close = sepOf(")");
    Node* body = statement();
    return newWhileStatement(at_(start), open, condition, close, body);
  }
  if (at("do")) {
    next();
    Node* body = statement();
    expect("while");
    Node* open = sepOf("(");
    Node* condition = fullExpression();
    Node* close = sepOf(")");
    Node* semi = sepOf(";");
    return newDoStatement(at_(start), body, open, condition, close, semi);
  }
  if (at("for")) {
    next();
    Node* open = sepOf("(");
    int k = i_;
    // An enhanced for is told apart by lookahead: a type, a name and ':' right after '('.
    if (skipType(&k) && isIdentAt(k - i_) && text(k + 1) == ":") {
      Node* t = type();
      Text n = identifier();
      expect(":");
      Node* iterable = fullExpression();
      Node* close = sepOf(")");
      Node* body = statement();
      return newEnhancedForStatement(at_(start), open, t, n, iterable, close, body);
    }
    // The init part is a final local, a local found by lookahead, statement expressions, or
    // nothing when ';' follows at once.
    Node* init = nullptr;
    int is = off();
    if (at("final")) {
      next();
      init = localVariable(is, true);
    } else if (atLocalVariable()) {
      init = localVariable(is, false);
    } else if (!at(";")) {
      init = statementExpressionList();
    }
    Node* semi1 = sepOf(";");
    Node* condition = at(";") ? nullptr : fullExpression();
    Node* semi2 = sepOf(";");
    Node* update = nullptr;
    if (!at(")")) {
      int us = off();
      Node* list = statementExpressionList();
      update = newForUpdate(at_(us), list);
    }
    Node* close = sepOf(")");
    Node* body = statement();
    return newForStatement(at_(start), open, init, semi1, condition, semi2, update, close, body);
  }
  if (at("switch")) {
    next();
    Node* open = sepOf("(");
    Node* selector = fullExpression();
    Node* close = sepOf(")");
    Node* b = switchBlock();
    return newSwitchStatement(at_(start), open, selector, close, b);
  }
  if (at("return") || at("throw")) {
    bool isReturn = at("return");
    next();
    Node* value = at(";") ? nullptr : fullExpression();
    Node* semi = sepOf(";");
    if (isReturn) return newReturnStatement(at_(start), value, semi);
    return newThrowStatement(at_(start), value, semi);
  }
  if (at("break") || at("continue")) {
    bool isBreak = at("break");
    next();
    Node* label = atIdent() ? simpleName() : nullptr;
    Node* semi = sepOf(";");
    if (isBreak) return newBreakStatement(at_(start), label, semi);
    return newContinueStatement(at_(start), label, semi);
  }
  if (at("synchronized")) {
    next();
    Node* open = sepOf("(");
    Node* lock = fullExpression();
    Node* close = sepOf(")");
    Node* body = block();
    return newSynchronizedStatement(at_(start), open, lock, close, body);
  }
  if (at("try")) {
    next();
    Node* body = block();
    NodeList clauses = nullptr;
    // cs marks the first catch; the Catches node exists only when at least one catch was read.
    int cs = off();
    while (at("catch")) {
      int o = off();
      next();
      Node* open = sepOf("(");
      Node* p = formalParameter();
      Node* close = sepOf(")");
      Node* b = block();
      clauses = base::cons<Node*>(newCatchClause(at_(o), open, p, close, b), clauses);
    }
    Node* catches = clauses != nullptr ? newCatches(at_(cs), base::reverseList(clauses)) : nullptr;
    Node* finally = nullptr;
    if (at("finally")) {
      int o = off();
      next();
      Node* b = block();
      finally = newFinally(at_(o), b);
    }
    if (catches != nullptr && finally != nullptr) return newTryCatchFinallyStatement(at_(start), body, catches, finally);
    if (catches != nullptr) return newTryCatchStatement(at_(start), body, catches);
    if (finally != nullptr) return newTryFinallyStatement(at_(start), body, finally);
    // A try needs a catch or a finally.
    fail("expected catch or finally");
  }
  if (at("assert")) {
    next();
    Node* condition = fullExpression();
    Node* message = nullptr;
    if (at(":")) {
      next();
      message = fullExpression();
    }
    Node* semi = sepOf(";");
    return newAssertStatement(at_(start), condition, message, semi);
  }
  Node* e = statementExpression();
  Node* semi = sepOf(";");
  return newExpressionStatement(at_(start), e, semi);
}

// ---------------------------------------------------------------------------
// Expressions

Node* Parser::fullExpression() {
  // Wraps an expression as ExpressionInitializer, the form used for conditions, arguments,
  // indexes, case values and initializers.
  int start = off();
  Node* e = expression();
  return newExpressionInitializer(at_(start), e);
}

// '{' means an array initializer, which may nest; anything else is an expression.
Node* Parser::variableInitializer() { return at("{") ? arrayInitializer() : fullExpression(); }

// Four shapes: {}, {,}, a list, and a list whose trailing comma is kept as its own node; elements
// nest leftwards from a SingleVariableInitializer.
Node* Parser::arrayInitializer() {
  int start = off();
  expect("{");
  if (at("}")) {
    next();
    return newEmptyArrayInitializer(at_(start));
  }
  if (at(",") && atK(1, "}")) {
    Node* comma = sep();
    next();
    return newCommaArrayInitializer(at_(start), comma);
  }
  int first = off();
  Node* e = variableInitializer();
  Node* elements = newSingleVariableInitializer(at_(first), e);
  Node* trailing = nullptr;
  while (at(",")) {
    Node* comma = sep();
    if (at("}")) {
      trailing = comma;
      break;
    }
    Node* next = variableInitializer();
    elements = newVariableInitializerList(at_(first), elements, comma, next);
  }
  expect("}");
  if (trailing != nullptr) return newArrayInitializerWithComma(at_(start), elements, trailing);
  return newArrayInitializer(at_(start), elements);
}

// Assignment is right-associative: the value is parsed by expression() again, so a = b = c gives
// Assignment(a, =, Assignment(b, =, c)). The left side is parsed as a conditional, and only its
// name or access part becomes the target.
Node* Parser::expression() {
  int start = off();
  Node* lhs = conditional();
  static const char* const kOps[] = {"=",  "*=",  "/=",   "%=", "+=", "-=",
                                     "<<=", ">>=", ">>>=", "&=", "^=", "|="};
  int op = -1;
  // At most one operator text matches, as they differ; op is its index in kOps.
  for (int k = 0; k < 12; ++k) {
    if (at(kOps[k])) op = k;
  }
  if (op < 0) return lhs;
  Node* target = nullptr;
  // Only names, field accesses and array accesses can be assigned; the wrapping expression node is
  // dropped and its inner name or access kept.
  switch (lhs->kind) {
    case NodeKind::NameExpression: target = as<NameExpression>(lhs)->name; break;
    case NodeKind::FieldAccessExpression: target = as<FieldAccessExpression>(lhs)->access; break;
    case NodeKind::ArrayAccessExpression: target = as<ArrayAccessExpression>(lhs)->access; break;
    default: fail("the left side of an assignment must be a variable");
  }
  int o = off();
  Node* operatorNode = nullptr;
  // Only '=' is built from a separator node; compound operators are nodes with a location and no
  // token.
  if (op == 0) {
    Node* equals = sep();
    operatorNode = newAssignOperator(at_(o), equals);
  } else {
    next();
    SourceLocation* l = at_(o);
    switch (op) {
      case 1: operatorNode = newMultiplyAssignOperator(l); break;
      case 2: operatorNode = newDivideAssignOperator(l); break;
      case 3: operatorNode = newRemainderAssignOperator(l); break;
      case 4: operatorNode = newAddAssignOperator(l); break;
      case 5: operatorNode = newSubtractAssignOperator(l); break;
      case 6: operatorNode = newLeftShiftAssignOperator(l); break;
      case 7: operatorNode = newRightShiftAssignOperator(l); break;
      case 8: operatorNode = newUnsignedRightShiftAssignOperator(l); break;
      case 9: operatorNode = newAndAssignOperator(l); break;
      case 10: operatorNode = newXorAssignOperator(l); break;
      default: operatorNode = newOrAssignOperator(l); break;
    }
  }
  Node* value = expression();
  return newAssignment(at_(start), target, operatorNode, value);
}

// Right-nested: the middle part is a full expression and the else part another conditional, so a ?
// b : c ? d : e groups as a ? b : (c ? d : e).
Node* Parser::conditional() {
  int start = off();
  Node* c = binary(1);
  if (!at("?")) return c;
  next();
  Node* then = fullExpression();
  expect(":");
  Node* otherwise = conditional();
  return newConditionalExpression(at_(start), c, then, otherwise);
}

// One row per binary operator: its token text, its precedence (1 binds loosest) and the function
// that builds its node.
struct BinaryOperator {
  const char* text;
  int precedence;
  Node* (*make)(SourceLocation*, Node*, Node*);
};

#define QUIRMA_BINARY(text, prec, kind) \
  {text, prec, [](SourceLocation* l, Node* a, Node* b) -> Node* { return new##kind(l, a, b); }}
// Operators of equal precedence share a level: == and != at 6, the four comparisons at 7, where
// binary also places instanceof, and the shifts at 8.
const BinaryOperator kBinary[] = {
    QUIRMA_BINARY("||", 1, ConditionalOrExpression),  QUIRMA_BINARY("&&", 2, ConditionalAndExpression),
    QUIRMA_BINARY("|", 3, InclusiveOrExpression),     QUIRMA_BINARY("^", 4, ExclusiveOrExpression),
    QUIRMA_BINARY("&", 5, AndExpression),             QUIRMA_BINARY("==", 6, EqualExpression),
    QUIRMA_BINARY("!=", 6, NotEqualExpression),       QUIRMA_BINARY("<", 7, LessExpression),
    QUIRMA_BINARY(">", 7, GreaterExpression),         QUIRMA_BINARY("<=", 7, LessOrEqualExpression),
    QUIRMA_BINARY(">=", 7, GreaterOrEqualExpression), QUIRMA_BINARY("<<", 8, LeftShiftExpression),
    QUIRMA_BINARY(">>", 8, RightShiftExpression),     QUIRMA_BINARY(">>>", 8, UnsignedRightShiftExpression),
    QUIRMA_BINARY("+", 9, AddExpression),             QUIRMA_BINARY("-", 9, SubtractExpression),
    QUIRMA_BINARY("*", 10, MultiplyExpression),       QUIRMA_BINARY("/", 10, DivideExpression),
    QUIRMA_BINARY("%", 10, RemainderExpression),
};
#undef QUIRMA_BINARY

// Precedence climbing: after a left operand, any operator at or above minPrecedence is taken and
// its right side parsed one level higher, which makes operators left-associative. a - b - c gives
// Sub(Sub(a, b), c), and a + b * c gives Add(a, Mul(b, c)) as '*' (10) meets the right side's
// minimum of 10. Every node is located at the start of the whole left side.
Node* Parser::binary(int minPrecedence) {
  int start = off();
  Node* left = unary();
  for (;;) {
    // instanceof takes a type on its right and keeps looping, so a instanceof T == b goes on with
    // '=='.
    if (at("instanceof") && 7 >= minPrecedence) {
      next();
      Node* t = type();
      left = newInstanceofExpression(at_(start), left, t);
      continue;
    }
    const BinaryOperator* op = nullptr;
    for (const BinaryOperator& b : kBinary) {
      if (at(b.text)) op = &b;
    }
    // A token that is no binary operator, or one binding more loosely than allowed here, ends this
    // level and is left for the caller.
    if (op == nullptr || op->precedence < minPrecedence) return left;
    next();
    Node* right = binary(op->precedence + 1);
    left = op->make(at_(start), left, right);
  }
}

// After ( Name [dims] ) : what may follow a cast of a reference type.
bool Parser::castFollows(int k) const {
  // '+' and '-' are not accepted, so (a) - b stays a subtraction while (a) b or (a) !b is a cast.
  // A number such as .5 counts through its leading '.'.
  string_view t = text(k);
  if (t.empty()) return false;
  if (t == "(" || t == "!" || t == "~" || t == "this" || t == "super" || t == "new" || t == "true" ||
      t == "false" || t == "null" || t == "void" || primitiveTag(t) >= 0) {
    return true;
  }
  char c = t[0];
  if (c == '"' || c == '\'' || (c >= '0' && c <= '9') || (c == '.' && t.size() > 1)) return true;
  return isIdentAt(k - i_);
}

// True when the '<' at k opens balanced type arguments followed by an identifier, as in x.<T>m().
bool Parser::typeArgumentsThenIdentifier(int k) const {
  int after = skipAngles(k);
  return after > 0 && isIdentAt(after - i_);
}

// Prefix operators recurse into unary, so - - x nests. A '(' is a cast only when lookahead finds a
// primitive or a type, then ')', and for a class type castFollows accepts the next token;
// otherwise postfix reads the '(' as a parenthesized expression.
Node* Parser::unary() {
  int start = off();
  struct Prefix {
    const char* text;
    Node* (*make)(SourceLocation*, Node*);
  };
  static const Prefix kPrefix[] = {
      {"+", [](SourceLocation* l, Node* e) -> Node* { return newUnaryPlusExpression(l, e); }},
      {"-", [](SourceLocation* l, Node* e) -> Node* { return newUnaryMinusExpression(l, e); }},
      {"~", [](SourceLocation* l, Node* e) -> Node* { return newBitwiseComplementExpression(l, e); }},
      {"!", [](SourceLocation* l, Node* e) -> Node* { return newLogicalComplementExpression(l, e); }},
      {"++", [](SourceLocation* l, Node* e) -> Node* { return newPreIncrementExpression(l, e); }},
      {"--", [](SourceLocation* l, Node* e) -> Node* { return newPreDecrementExpression(l, e); }},
  };
  for (const Prefix& p : kPrefix) {
    if (at(p.text)) {
      next();
      Node* operand = unary();
      return p.make(at_(start), operand);
    }
  }
  if (at("(")) {
    // ( primitive [dims] ) e
    if (primitiveTag(text(i_ + 1)) >= 0) {
      // A primitive cast needs no check after ')', so (int) -x is a cast.
      int k = i_ + 2;
      while (text(k) == "[" && text(k + 1) == "]") k += 2;
      if (text(k) == ")") {
        Node* open = sep();
        Node* t = primitive();
        NodeList d = dims();
        Node* close = sepOf(")");
        Node* operand = unary();
        return newPrimitiveCastExpression(at_(start), open, t, d, close, operand);
      }
    }
    // ( Name [dims] ) e, ( Name < args > [ . ClassType ] [dims] ) e
    if (isIdentAt(1)) {
      // k starts after the first identifier inside the parentheses, then skips dotted names.
      int k = i_ + 1;
      ++k;
      while (text(k) == "." && isIdentAt(k + 1 - i_)) k += 2;
      bool generic = false;
      if (text(k) == "<") {
        // For (a < b) skipAngles fails at ')' and k becomes -1, so this is no cast. After type
        // arguments, '.Member' is skipped with skipType, which also accepts its dims.
        k = skipAngles(k);
        generic = k > 0;
        if (generic && text(k) == "." && isIdentAt(k + 1 - i_)) {
          ++k;
          if (!skipType(&k)) k = -1;
        }
      }
      if (k > 0) {
        while (text(k) == "[" && text(k + 1) == "]") k += 2;
        // Only now is '(' consumed; castRest reads again the type that lookahead skipped.
        if (text(k) == ")" && castFollows(k + 1)) {
          Node* open = sep();
          return castRest(start, open);
        }
      }
    }
  }
  return postfix();
}

// Four shapes: Name<args>.Member[dims], Name<args>[dims], Name[dims] and a plain name, which is
// wrapped as a name expression inside an ExpressionInitializer. Every operand is read with unary.
Node* Parser::castRest(int start, Node* open) {
  int ns = off();
  Node* n = name();
  if (at("<")) {
    Node* typeName = newNameExpression(at_(ns), n);
    ArgsIR* a = typeArgsIR();
    Node* args = typeArgList(a, 1);
    if (at(".")) {
      next();
      // The member type is read without dims so they are collected by dims() into their own list.
      Node* member = type(false);
      NodeList d = dims();
      Node* close = sepOf(")");
      Node* operand = unary();
      return newQualifiedGenericCastExpression(at_(start), open, typeName, args, member, d, close, operand);
    }
    NodeList d = dims();
    Node* close = sepOf(")");
    Node* operand = unary();
    return newGenericCastExpression(at_(start), open, typeName, args, d, close, operand);
  }
  NodeList d = dims();
  Node* close = sepOf(")");
  Node* operand = unary();
  if (d != nullptr) return newArrayCastExpression(at_(start), open, n, d, close, operand);
  Node* e = newNameExpression(at_(ns), n);
  Node* typeInit = newExpressionInitializer(at_(ns), e);
  return newExpressionCastExpression(at_(start), open, typeInit, close, operand);
}

// Any number of '++' and '--' after a primary, each wrapping the result so far.
Node* Parser::postfix() {
  int start = off();
  Node* e = primary();
  for (;;) {
    if (at("++")) {
      next();
      e = newPostIncrementExpression(at_(start), e);
    } else if (at("--")) {
      next();
      e = newPostDecrementExpression(at_(start), e);
    } else {
      return e;
    }
  }
}

// At least one argument, as callers check for ')' first; arguments nest leftwards from a
// SingleArgument.
Node* Parser::argumentList() {
  int start = off();
  Node* first = fullExpression();
  Node* list = newSingleArgument(at_(start), first);
  while (at(",")) {
    Node* comma = sep();
    Node* a = fullExpression();
    list = newArgumentList(at_(start), list, comma, a);
  }
  return list;
}

// A base form followed by any suffixes, all nodes located at the same start.
Node* Parser::primary() {
  int start = off();
  Node* e = primaryBase(start);
  return suffixes(start, e);
}

// Picks the base of a primary from the current token's first character and text. A name is read
// whole and then checked for what follows: a call, '.this', '.class', [] with '.class', an index,
// '.super.', '.<T>m(', '.new', or else a plain name expression.
Node* Parser::primaryBase(int start) {
  if (atEnd()) fail("expected an expression");
  string_view t = cur();
  char c = t.empty() ? 0 : t[0];
  if (c == '"') {
    Text x = takeText();
    return newStringLiteral(at_(start), x);
  }
  if (c == '\'') {
    Text x = takeText();
    return newCharacterLiteral(at_(start), x);
  }
  // Number tokens are classed by their text: 0x1F is hex; 1e5, 2.0 and 3f are floating, hex being
  // tested first as hex digits include e, f and d; 017 is octal; 0, 0L and 42 are decimal.
  if ((c >= '0' && c <= '9') || c == '.') {
    bool hex = t.size() > 1 && c == '0' && (t[1] == 'x' || t[1] == 'X');
    bool floating = !hex && (t.find_first_of(".eEfFdD") != string_view::npos);
    Text x = takeText();
    if (hex) return newHexIntegerLiteral(at_(start), x);
    if (floating) return newFloatingPointLiteral(at_(start), x);
    if (c == '0' && x.length > 1 && x.chars[1] != 'l' && x.chars[1] != 'L') return newOctalIntegerLiteral(at_(start), x);
    return newDecimalIntegerLiteral(at_(start), x);
  }
  if (at("true")) {
    next();
    return newTrueLiteral(at_(start));
  }
  if (at("false")) {
    next();
    return newFalseLiteral(at_(start));
  }
  if (at("null")) {
    next();
    return newNullLiteral(at_(start));
  }
  if (at("this")) {
    next();
    return newThisExpression(at_(start));
  }
  if (at("(")) {
    Node* open = sep();
    Node* inner = fullExpression();
    Node* close = sepOf(")");
    return newParenthesizedExpression(at_(start), open, inner, close);
  }
  if (at("new")) return creation(start, nullptr, nullptr);
  if (at("void")) {
    next();
    expect(".");
    expect("class");
    return newVoidClassExpression(at_(start));
  }
  if (atPrimitive()) {
    Node* p = primitive();
    NodeList d = dims();
    expect(".");
    expect("class");
    if (d != nullptr) return newPrimitiveArrayClassLiteral(at_(start), p, d);
    return newPrimitiveClassLiteral(at_(start), p);
  }
  // super.m(...) and super.<T>m(...) are method calls, super.f is a field access; type arguments
  // force a call, so an argument list must follow them.
  if (at("super")) {
    next();
    expect(".");
    Node* typeArgs = at("<") ? typeArguments() : nullptr;
    Node* id = simpleName();
    if (at("(") || typeArgs != nullptr) {
      Node* open = nullptr;
      Node* close = nullptr;
      Node* args = argumentsParens(&open, &close);
      if (typeArgs != nullptr) return newGenericSuperMethodInvocation(at_(start), typeArgs, id, open, args, close);
      return newSuperMethodInvocation(at_(start), id, open, args, close);
    }
    Node* access = newSuperFieldAccess(at_(start), id);
    return newFieldAccessExpression(at_(start), access);
  }
  if (!atIdent()) fail("expected an expression");
  // name() takes the whole dotted name, so a.b.c(x) becomes one NameMethodInvocation of a.b.c
  // rather than a call on field accesses.
  Node* n = name();
  if (at("(")) {
    Node* open = nullptr;
    Node* close = nullptr;
    Node* args = argumentsParens(&open, &close);
    return newNameMethodInvocation(at_(start), n, open, args, close);
  }
  if (at(".") && atK(1, "this")) {
    next();
    next();
    return newQualifiedThisExpression(at_(start), n);
  }
  if (at(".") && atK(1, "class")) {
    next();
    next();
    return newNameClassLiteral(at_(start), n);
  }
  // '[]' gives an array class literal such as String[].class, while '[' with an index below is an
  // array access on the name.
  if (at("[") && atK(1, "]")) {
    NodeList d = dims();
    expect(".");
    expect("class");
    return newNameArrayClassLiteral(at_(start), n, d);
  }
  if (at("[")) {
    Node* open = sep();
    Node* index = fullExpression();
    Node* close = sepOf("]");
    Node* access = newNameArrayAccess(at_(start), n, open, index, close);
    return newArrayAccessExpression(at_(start), access);
  }
  // Name.super.m(...) or Name.super.f needs the second '.', so Name.super(...) comes back as a
  // plain name expression.
  if (at(".") && atK(1, "super") && atK(2, ".")) {
    next();
    next();
    next();
    Node* typeArgs = at("<") ? typeArguments() : nullptr;
    Node* id = simpleName();
    if (at("(") || typeArgs != nullptr) {
      Node* open = nullptr;
      Node* close = nullptr;
      Node* args = argumentsParens(&open, &close);
      if (typeArgs != nullptr) {
        return newGenericNameSuperMethodInvocation(at_(start), n, typeArgs, id, open, args, close);
      }
      return newNameSuperMethodInvocation(at_(start), n, id, open, args, close);
    }
    Node* access = newNameSuperFieldAccess(at_(start), n, id);
    return newFieldAccessExpression(at_(start), access);
  }
  // Name.<T>m(...) is taken only when balanced type arguments and an identifier follow the '.'.
  if (at(".") && atK(1, "<") && typeArgumentsThenIdentifier(i_ + 1)) {
    next();
    Node* typeArgs = typeArguments();
    Node* id = simpleName();
    Node* open = nullptr;
    Node* close = nullptr;
    Node* args = argumentsParens(&open, &close);
    return newGenericNameMethodInvocation(at_(start), n, typeArgs, id, open, args, close);
  }
  // Name.new Inner(...) is a qualified instance creation with the name as its qualifier.
  if (at(".") && atK(1, "new")) {
    next();
    return creation(start, nullptr, n);
  }
  return newNameExpression(at_(start), n);
}

// Applies member accesses, method calls, generic calls, qualified creations and indexing to e in a
// loop, so a().b[0].c() nests leftwards; every node keeps the primary's start.
Node* Parser::suffixes(int start, Node* e) {
  for (;;) {
    if (at(".") && isIdentAt(1)) {
      next();
      Node* id = simpleName();
      if (at("(")) {
        Node* open = nullptr;
        Node* close = nullptr;
        Node* args = argumentsParens(&open, &close);
        e = newPrimaryMethodInvocation(at_(start), e, id, open, args, close);
      } else {
        Node* access = newPrimaryFieldAccess(at_(start), e, id);
        e = newFieldAccessExpression(at_(start), access);
      }
    } else if (at(".") && atK(1, "<") && typeArgumentsThenIdentifier(i_ + 1)) {
      next();
      Node* typeArgs = typeArguments();
      Node* id = simpleName();
      Node* open = nullptr;
      Node* close = nullptr;
      Node* args = argumentsParens(&open, &close);
      e = newGenericPrimaryMethodInvocation(at_(start), e, typeArgs, id, open, args, close);
    } else if (at(".") && atK(1, "new")) {
      next();
      e = creation(start, e, nullptr);
    } else if (at("[") && e->kind != NodeKind::PrimitiveArrayCreation && e->kind != NodeKind::ClassArrayCreation) {
      Node* open = sep();
      Node* index = fullExpression();
      Node* close = sepOf("]");
      Node* access = newPrimaryArrayAccess(at_(start), e, open, index, close);
      e = newArrayAccessExpression(at_(start), access);
    } else {
      return e;
    }
  }
}

// start is the primary's start. With primary or qualifier set by '.new', only a simple class name
// with optional type arguments can follow, then arguments and an optional anonymous class body;
// otherwise the type decides between array and instance creation.
Node* Parser::creation(int start, Node* primary, Node* qualifier) {
  expect("new");
  Node* typeArgs = at("<") ? typeArguments() : nullptr;
  if (primary != nullptr || qualifier != nullptr) {
    Node* id = simpleName();
    Node* classArgs = at("<") ? typeArguments() : nullptr;
    Node* open = nullptr;
    Node* close = nullptr;
    Node* args = argumentsParens(&open, &close);
    Node* body = at("{") ? classBody() : nullptr;
    if (primary != nullptr) {
      return newPrimaryQualifiedInstanceCreation(at_(start), primary, typeArgs, id, classArgs, open, args, close,
                                                 body);
    }
    return newNameQualifiedInstanceCreation(at_(start), qualifier, typeArgs, id, classArgs, open, args, close,
                                            body);
  }
  // Tested before type() moves past the primitive name.
  bool primitiveElement = atPrimitive();
  Node* t = type(false);
  if (at("[")) {
    NodeList dimExprs = nullptr;
    // Every '[' is a dimension, with a null size for []: new int[3][] gives two DimExpr nodes, the
    // second with no size; a braced initializer may follow.
    while (at("[")) {
      int ds = off();
      Node* open = sep();
      Node* size = at("]") ? nullptr : fullExpression();
      Node* close = sepOf("]");
      dimExprs = base::cons<Node*>(newDimExpr(at_(ds), open, size, close), dimExprs);
    }
    dimExprs = base::reverseList(dimExprs);
    if (at("{")) {
      Node* init = arrayInitializer();
      if (primitiveElement) return newInitializedPrimitiveArrayCreation(at_(start), t, dimExprs, init);
      return newInitializedClassArrayCreation(at_(start), t, dimExprs, init);
    }
    if (primitiveElement) return newPrimitiveArrayCreation(at_(start), t, dimExprs);
    return newClassArrayCreation(at_(start), t, dimExprs);
  }
  Node* open = nullptr;
  Node* close = nullptr;
  Node* args = argumentsParens(&open, &close);
  Node* body = at("{") ? classBody() : nullptr;
  if (typeArgs != nullptr) return newGenericClassInstanceCreation(at_(start), typeArgs, t, open, args, close, body);
  return newClassInstanceCreation(at_(start), t, open, args, close, body);
}

// Registers a location for every node of the tree in the order the front
// end's builders do: children from the last to the first, then the node
// itself, which is the reverse of a pre-order walk with the children taken
// from the first to the last.
void registerLocations(Node* root) {
  // An explicit stack stands in for recursion: popping a node appends it to preorder, and its
  // children are pushed last-first so the first child pops next. For R with children A(a1, a2) and
  // B, preorder is R A a1 a2 B and the final loop registers B a2 a1 A R. A Node field adds its
  // child when not null, and a List field adds each element in list order.
  std::vector<Node*> preorder;
  std::vector<Node*> pending{root};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    preorder.push_back(n);
    const NodeKindInfo& info = nodeKindInfo(n->kind);
    std::vector<Node*> children;
    for (int f = 0; f < info.fieldCount; ++f) {
      FieldValue v = nodeField(n, f);
      if (info.fields[f].kind == FieldKind::Node && v.node != nullptr) children.push_back(v.node);
      if (info.fields[f].kind == FieldKind::List) {
        for (NodeList c = v.list; c != nullptr; c = c->tail) children.push_back(c->head);
      }
    }
    for (size_t k = children.size(); k-- > 0;) pending.push_back(children[k]);
  }
  // Each new location keeps the offset of the detached one made during parsing; only the order of
  // the newLocation calls is set here.
  for (size_t k = preorder.size(); k-- > 0;) {
    Node* n = preorder[k];
    n->location = newLocation(n->location->loc);
  }
}

}  // namespace

// Scans the input, moves trailing blanks into the end-of-unit text, parses, registers locations
// and builds the print job; a syntax error yields an error string and a null job instead of an
// exception.
ParsedJava parseJava(const char* source, int length) {
  ParsedJava result;
  // Collection is turned off before scanning, and nothing in this function turns it back on.
  base::disableAutomaticCollection();
  // Blanks and tabs that end an input without a line end belong to the
  // end-of-unit marker, unless a line comment takes them.
  const Snippet* s = scanSnippet(source, length);
  int trailing = 0;
  // Counts spaces and tabs at the very end; a line end stops the count, so input ending in a
  // newline has none.
  while (trailing < length && (source[length - 1 - trailing] == ' ' || source[length - 1 - trailing] == '\t')) {
    ++trailing;
  }
  if (trailing > 0) {
    // lineStart becomes the first byte of the last line, just after the last '\n' or '\r', or 0.
    int lineStart = length - trailing;
    while (lineStart > 0 && source[lineStart - 1] != '\n' && source[lineStart - 1] != '\r') --lineStart;
    // The last line's pieces: a line comment there reaches the end.
    bool inLineComment = false;
    // The returned comment records are walked; a '//' comment that starts on the last line and
    // ends exactly at length holds the blanks as part of its own text.
    tree::CommentRecord* pieces = tree::takeCommentsUpTo(1 << 30);
    for (tree::CommentRecord* c = pieces; c != nullptr; c = c->next) {
      if (c->position >= lineStart && c->length > 1 && c->text[0] == '/' && c->text[1] == '/' &&
          c->position + c->length == length) {
        inLineComment = true;
      }
    }
    if (inLineComment) {
      trailing = 0;
      // With the blanks inside the comment nothing is trimmed: the whole input is scanned again
      // and the end text gets only the fixed suffix.
      s = scanSnippet(source, length);
    } else {
      // Otherwise the blanks are left out of the scan: for a 12-byte input ending in two blanks,
      // only the first 10 bytes are scanned.
      s = scanSnippet(source, length - trailing);
    }
  }
  // In that example endOffset is 12 - 2 + 1 = 11, and the end text begins with the two blanks.
  int endOffset = length - trailing + 1;
  std::string endText(source + length - trailing, static_cast<size_t>(trailing));
  // A fixed suffix follows the blanks; the combined bytes are copied so the Text does not depend
  // on endText.
  endText += "\r\n@@@@@@\r\n";
  Text end{base::copyBytes(endText.data(), static_cast<int>(endText.size())), static_cast<int>(endText.size())};
  // Stored before parsing, so the result holds the snippet even when a SyntaxError leaves job
  // null.
  result.snippet = s;
  try {
    Parser parser(s);
    Node* unit = parser.compilationUnit(endOffset, end);
    registerLocations(unit);
    // The print job is located at the first token's offset, or at endOffset when the input has no
    // tokens.
    int first = s->count > 0 ? s->tokens[0].offset : endOffset;
    result.job = newPrintJob(newLocation(first), unit, length);
  } catch (const SyntaxError& e) {
    // fail has already appended the offending token's text, so a result reads like "offset 7:
    // expected ';' at 'int'".
    result.error = "offset " + std::to_string(e.offset) + ": " + e.message;
    result.job = nullptr;
  }
  return result;
}

// The size is narrowed to int, the type every offset and length in this parser uses.
ParsedJava parseJava(const std::string& source) {
  return parseJava(source.data(), static_cast<int>(source.size()));
}

}  // namespace quirma::testsupport
