// Syntax messages: input -> the exact message lines of the parse, the
// announcements, matchToken reports and recovery reports, with the repair that
// decides what comes after them.
#include <regex>
#include <sstream>

#include "parse_support.h"

namespace quirma::parser::test {
namespace {

// One table row: an input, the syntax-error flag expected after parsing it, and the exact message
// lines the parse must print, in order.
struct MessageCase {
  const char* input;
  // Checked apart from the messages because the two can disagree. "class A" prints two messages
  // yet expects false, while "class A extends {}" prints one and expects true.
  bool syntaxError;                // the flag after the parse
  // Each entry starts with the column, two spaces, then the message text, trailing space included.
  // For example "13  Semicolon expected " says the missing semicolon was found at column 13. The
  // order of the entries is the order the parse must print them.
  std::vector<const char*> lines;  // after "\"T.java\", line 1  "
};

// The messages of a one-line input, each with its position prefix.
std::string expectedMessages(const MessageCase& c) {
  // Builds the whole expected output as one string, so a row with an empty lines vector expects an
  // empty string.
  std::string out;
  for (const char* line : c.lines) {
    out.append("\"T.java\", line 1  ");
    out.append(line);
    // Every message ends in '\n', the last one too. A parse whose final message lacks its newline
    // therefore fails the comparison.
    out.push_back('\n');
  }
  return out;
}

// Runs every row of a table at one scanner level. It compares the entire message text as one
// string, so an extra, missing or reordered message fails the row. EXPECT rather than ASSERT lets
// the remaining rows run after a failure.
void checkCases(const std::vector<MessageCase>& cases, int level) {
  for (const MessageCase& c : cases) {
    // Each row is parsed afresh. Nothing carries over from the previous row except the level.
    ParseResult r = parseText(c.input, level);
    // The level and the input are streamed into the failure report. This matters because the same
    // table can be run at several levels, as RecoveryInsideABlockKeepsTheNextStatement does.
    EXPECT_EQ(r.messages, expectedMessages(c)) << "level " << level << ": " << c.input;
    // The flag is compared on its own, so a row can pass its messages and still fail here, or the
    // other way round.
    EXPECT_EQ(r.syntaxError, c.syntaxError) << c.input;
    // Every row in these tables is required to have issued a message. A row that parses cleanly
    // would fail here even if its lines vector were empty.
    EXPECT_TRUE(r.messageIssued) << c.input;
  }
}

// Rows are grouped by the construct the error sits in and run only at the default level. Columns
// are 1-based positions in the input. In "package a.b class C {}", `class` starts at column 13,
// and that is where the missing semicolon is reported. When the input simply ends, the column is
// one past its last character: "public" is six characters, so its three messages sit at column 7.
TEST(Messages, DefaultLevel) {
  // Several rows expect false for the flag even though they print messages, for example "class A",
  // the `try {} finally` without a block, and `case 1 f();`. The repairs in those rows do not set
  // the flag.
  const std::vector<MessageCase> cases = {
      // The compilation unit, package and import declarations.
      {"package a.b class C {}", true,
       {"13  Semicolon expected "}},
      {"class A {} x class B {}", true,
       {"12  unexpected symbol, Identifiersym encountered"}},
      {"class A {} return x + 1; class B {}", true,
       {"12  unexpected symbol, return encountered"}},
      {"x y z", true,
       {"1  unexpected symbol, Identifiersym encountered"}},
      {"public ;", true,
       {"8  package  expected ",
        "8  Identifiersym expected, Snsym encountered"}},
      // after `.` `*` only `;` can follow: the rest is skipped
      {"import a.*.b; class A {}", true,
       {"11  unexpected symbol, . encountered"}},
      {"import a", true,
       {"9  Semicolon expected "}},
      {"public", true,
       {"7  package  expected ",
        "7  Identifiersym expected, Eofsym encountered",
        "7  Semicolon expected "}},
      {"public class", true,
       {"13  Identifiersym expected, Eofsym encountered",
        "13  { expected, Eofsym encountered",
        "13  } expected, Eofsym encountered"}},
      {"import x; public ;", true,
       {"18  interface  expected ",
        "18  Identifiersym expected, Snsym encountered",
        "18  { expected, Snsym encountered",
        "19  } expected, Eofsym encountered"}},
      // Annotations and member values.
      {"@A(x=) class A {}", true,
       {"6  MemberValue expected "}},
      {"@A(x=1,) class A {}", true,
       {"8  Identifiersym expected, Cpsym encountered",
        "8  Eqsym expected, Cpsym encountered",
        "8  MemberValue expected "}},
      {"@A(int) class A {}", true,
       {"7  .  expected ",
        "7  class expected, Cpsym encountered"}},
      {"@A(a.) class A {}", true,
       {"6  class  expected "}},
      {"@A(-1) class A {}", true,
       {"4  unexpected symbol, - encountered"}},
      {"@A(1 + 2) class A {}", true,
       {"6  unexpected symbol, + encountered"}},
      {"@A({1 2}) class A {}", true,
       {"7  } expected, DecimalIntegersym encountered",
        "7  unexpected symbol, DecimalIntegersym encountered"}},
      {"@A(x==1) class A {}", true,
       {"5  unexpected symbol, == encountered"}},
      {"@ class A {}", true,
       {"3  interface  expected ",
        "3  Identifiersym expected, class encountered",
        "3  { expected, class encountered",
        "13  } expected, Eofsym encountered"}},
      // Type declarations and their bodies.
      {"class A", false,
       {"8  { expected, Eofsym encountered",
        "8  } expected, Eofsym encountered"}},
      {"class {}", true,
       {"7  unexpected symbol, { encountered",
        "9  Identifiersym expected, Eofsym encountered",
        "9  { expected, Eofsym encountered",
        "9  } expected, Eofsym encountered"}},
      {"class A extends {}", true,
       {"17  Identifiersym expected, { encountered"}},
      {"class A extends B, D {}", true,
       {"18  unexpected symbol, Casym encountered"}},
      {"interface I implements A {}", true,
       {"13  unexpected symbol, implements encountered"}},
      {"enum E { A B }", true,
       {"12  unexpected symbol, Identifiersym encountered"}},
      {"enum E extends A {}", true,
       {"8  unexpected symbol, extends encountered"}},
      {"@interface A { int x(int y); }", true,
       {"22  Cpsym expected, int encountered",
        "22  Snsym expected, int encountered",
        "27  unexpected symbol, Cpsym encountered"}},
      {"class A { int }", true,
       {"15  Identifiersym expected, } encountered",
        "15  Semicolon expected "}},
      {"interface I { public }", true,
       {"22  Type expected ",
        "22  Identifiersym expected, } encountered",
        "22  Semicolon expected "}},
      // Fields, methods, constructors, parameters and array initializers.
      {"class A { int x y; }", true,
       {"17  Semicolon expected ",
        "18  Identifiersym expected, Snsym encountered"}},
      {"class A { int x = ; }", true,
       {"19  VariableInitializer expected "}},
      {"class A { void m() }", true,
       {"20  MethodBody expected "}},
      {"class A { void m(int) {} }", true,
       {"21  Identifiersym expected, Cpsym encountered"}},
      {"class A { void m(int x,) {} }", true,
       {"24  FormalParameter expected "}},
      {"class A { void m(final) {} }", true,
       {"23  Type expected ",
        "23  Identifiersym expected, Cpsym encountered"}},
      {"class A { void m(@A int x) {} }", true,
       {"18  Cpsym expected, @ encountered",
        "18  MethodBody expected ",
        "26  unexpected symbol, Cpsym encountered",
        "28  Semicolon expected "}},
      {"class A { void m() [] ; }", true,
       {"20  unexpected symbol, Obsym encountered"}},
      {"class A { private <T> A() {} }", true,
       {"24  unexpected symbol, Opsym encountered",
        "25  unexpected symbol, Cpsym encountered",
        "27  Identifiersym expected, { encountered",
        "27  Opsym expected, { encountered",
        "27  Cpsym expected, { encountered"}},
      {"class A { A() {", true,
       {"16  ExplicitConstructorInvocation expected ",
        "16  } expected, Eofsym encountered",
        "16  } expected, Eofsym encountered"}},
      {"interface I { void m() {} }", true,
       {"24  unexpected symbol, { encountered",
        "25  Snsym expected, } encountered",
        "27  unexpected symbol, } encountered"}},
      {"class A { int[] a = {1 2}; }", true,
       {"24  }  expected ",
        "24  unexpected symbol, DecimalIntegersym encountered",
        "25  Semicolon expected ",
        "28  unexpected symbol, } encountered"}},
      // Types, type parameters and type arguments.
      {"class A<> {}", true,
       {"9  Identifiersym expected, > encountered"}},
      {"class A<T {}", true,
       {"11  >  expected "}},
      {"class A<T,> {}", true,
       {"11  Identifiersym expected, > encountered"}},
      {"class A<T extends> {}", true,
       {"18  unexpected symbol, > encountered",
        "20  ReferenceType1 expected "}},
      {"class A { List<String x; }", true,
       {"23  Casym expected, Identifiersym encountered",
        "24  Casym expected, Snsym encountered",
        "24  TypeArgument1 expected ",
        "24  Identifiersym expected, Snsym encountered"}},
      {"class A { List<> x; }", true,
       {"16  unexpected symbol, > encountered",
        "19  Casym expected, Snsym encountered",
        "19  TypeArgument1 expected ",
        "19  Identifiersym expected, Snsym encountered"}},
      {"class A { Map<String,> x; }", true,
       {"22  TypeArgument1 expected ",
        "22  unexpected symbol, > encountered"}},
      {"class A { List<int> x; }", true,
       {"19  Obsym expected, > encountered",
        "19  Cbsym expected, > encountered"}},
      {"class A { int[ x; }", true,
       {"16  Cbsym expected, Identifiersym encountered"}},
      // Statement clauses and local variable declarations.
      {"class A { void m() { do ; while a; } }", true,
       {"33  Opsym expected, Identifiersym encountered",
        "34  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { for (int i = 0 i < n; i++) ; } }", true,
       {"37  Snsym expected, Identifiersym encountered"}},
      {"class A { void m() { try {} catch (E e) {} catch E e {} } }", true,
       {"50  Opsym expected, Identifiersym encountered",
        "54  Cpsym expected, { encountered"}},
      {"class A { void m() { try {} finally } }", false,
       {"37  { expected, } encountered",
        "40  } expected, Eofsym encountered"}},
      {"class A { void m() { for (final ; ;) ; } }", true,
       {"33  Type expected ",
        "33  Identifiersym expected, Snsym encountered"}},
      {"class A { void m() { for (final String s : xs) ; } }", true,
       {"42  unexpected symbol, : encountered",
        "44  Snsym expected, Identifiersym encountered",
        "46  Snsym expected, Cpsym encountered"}},
      {"class A { void m() { final int ; } }", true,
       {"32  Identifiersym expected, Snsym encountered"}},
      // Blocks and block statements.
      {"class A { void m() { int x = ; } }", true,
       {"30  VariableInitializer expected "}},
      {"class A { void m() { a < b; } }", true,
       {"27  Casym expected, Snsym encountered",
        "27  TypeArgument1 expected ",
        "27  Identifiersym expected, Snsym encountered"}},
      {"class A { void m() { @A int x; } }", true,
       {"25  class  expected ",
        "25  Identifiersym expected, int encountered",
        "25  { expected, int encountered",
        "35  } expected, Eofsym encountered"}},
      {"class A { void m() { static int x; } }", true,
       {"29  class  expected ",
        "29  Identifiersym expected, int encountered",
        "29  { expected, int encountered",
        "39  } expected, Eofsym encountered"}},
      {"class A { void m() { interface I {} } }", true,
       {"22  } expected, interface encountered",
        "39  unexpected symbol, } encountered"}},
      // not a constructor invocation here: a member of `super`
      {"class A { void m() { super(1); } }", true,
       {"27  . expected, Opsym encountered",
        "27  SimpleName expected "}},
      {"class A { void m() { x = 1 } }", true,
       {"28  Snsym expected, } encountered"}},
      // Statements; explicit constructor invocations and generic casts.
      {"class A { void m() { if (a) x(); else } }", true,
       {"39  Statement expected "}},
      {"class A { void m() { while (x) } }", true,
       {"32  Statement expected "}},
      {"class A { void m() { switch (k) { case } } }", true,
       {"40  ConstantExpression expected ",
        "40  : expected, } encountered"}},
      {"class A { void m() { switch (k) { case : f(); } } }", true,
       {"40  unexpected symbol, : encountered",
        "45  : expected, Snsym encountered"}},
      {"class A { void m() { switch (k) { case 1 f(); } } }", false,
       {"42  : expected, Identifiersym encountered"}},
      {"class A { void m() { if x) y(); } }", true,
       {"25  Opsym expected, Identifiersym encountered"}},
      {"class A { A() { A.super(1) } }", true,
       {"28  Snsym expected, } encountered"}},
      {"class A { void m() { y = (Outer<String>.Inner) -1; } }", true,
       {"48  UnaryExpressionNotPlusMinus expected "}},
      // Statement heads, bodies and statement expressions.
      {"class A { void m() { return } }", true,
       {"29  Snsym expected, } encountered"}},
      {"class A { void m() { throw; } }", true,
       {"27  Expression expected "}},
      {"class A { void m() { assert x : ; } }", true,
       {"33  Expression expected "}},
      {"class A { void m() { try { } x(); } }", true,
       {"30  Catches expected "}},
      {"class A { void m() { try {} catch (@A E e) {} } }", true,
       {"36  FormalParameter expected ",
        "36  Cpsym expected, @ encountered",
        "36  { expected, @ encountered",
        "39  class  expected ",
        "41  { expected, Identifiersym encountered",
        "42  unexpected symbol, Cpsym encountered",
        "44  Identifiersym expected, { encountered",
        "44  Semicolon expected ",
        "50  } expected, Eofsym encountered",
        "50  } expected, Eofsym encountered"}},
      {"class A { void m() { do x(); while (c) } }", true,
       {"40  Snsym expected, } encountered"}},
      {"class A { void m() { if (a) int x = 1; } }", true,
       {"33  .  expected ",
        "33  class expected, Identifiersym encountered",
        "33  ++  expected ",
        "33  Snsym expected, Identifiersym encountered"}},
      {"class A { void m() { (a); this; \"s\"; new int[3]; } }", true,
       {"25  ++  expected ",
        "31  ++  expected ",
        "36  ++  expected ",
        "48  ++  expected "}},
      {"class A { void m() { do a.b; while (c); } }", true,
       {"28  ++  expected "}},
      {"class A { void m() { for (String s[] : list) ; } }", true,
       {"38  unexpected symbol, : encountered",
        "40  Snsym expected, Identifiersym encountered",
        "44  Snsym expected, Cpsym encountered"}},
      {"class A { void m() { for (i++, ; ; ) ; } }", true,
       {"32  StatementExpression expected "}},
      // Assignment, binary, unary and cast expressions.
      {"class A { void m() { return x = ; } }", true,
       {"33  AssignmentExpression expected "}},
      {"class A { void m() { return x = y z; } }", true,
       {"35  AssignmentOperator expected "}},
      {"class A { void m() { return a + ; } }", true,
       {"33  MultiplicativeExpression expected "}},
      {"class A { void m() { return a * ; } }", true,
       {"33  UnaryExpression expected "}},
      {"class A { void m() { x = a--b; } }", true,
       {"29  Snsym expected, Identifiersym encountered",
        "30  Identifiersym expected, Snsym encountered"}},
      {"class A { void m() { x = (!); } }", true,
       {"28  UnaryExpression expected "}},
      {"class A { void m() { x = - int; } }", true,
       {"31  .  expected ",
        "31  class expected, Snsym encountered"}},
      {"class A { void m() { x = (a < b > c); } }", true,
       {"35  Cpsym expected, Identifiersym encountered",
        "36  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { x = -(); } }", true,
       {"28  Expression expected "}},
      // Names, field access, invocations, array access and class literals.
      {"class A { void m() { x = a. 1; } }", true,
       {"29  TypeArguments expected ",
        "29  Identifiersym expected, DecimalIntegersym encountered",
        "29  Opsym expected, DecimalIntegersym encountered",
        "30  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a.; } }", true,
       {"28  TypeArguments expected ",
        "28  Identifiersym expected, Snsym encountered",
        "28  Opsym expected, Snsym encountered",
        "28  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a(1; } }", true,
       {"29  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a.<T>b; } }", true,
       {"32  Opsym expected, Snsym encountered",
        "32  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = A.super(1); } }", true,
       {"33  . expected, Opsym encountered",
        "33  SimpleName expected "}},
      {"class A { void m() { x = a.<1>m(); } }", true,
       {"29  TypeArgumentList1 expected ",
        "29  Identifiersym expected, DecimalIntegersym encountered",
        "29  Opsym expected, DecimalIntegersym encountered",
        "34  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a[1; } }", true,
       {"29  Cbsym expected, Snsym encountered"}},
      {"class A { void m() { x = a[ ; } }", true,
       {"29  Expression expected ",
        "29  Cbsym expected, Snsym encountered"}},
      {"class A { void m() { x = a[]; x = int[]; x = void; } }", false,
       {"29  . expected, Snsym encountered",
        "29  class expected, Snsym encountered",
        "40  . expected, Snsym encountered",
        "40  class expected, Snsym encountered",
        "50  . expected, Snsym encountered",
        "50  class expected, Snsym encountered"}},
      {"class A { void m() { x = a.new; } }", true,
       {"31  Identifiersym expected, Snsym encountered",
        "31  Opsym expected, Snsym encountered",
        "31  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a.new B; } }", true,
       {"33  Opsym expected, Snsym encountered",
        "33  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = a.new (y); } }", true,
       {"32  Identifiersym expected, Opsym encountered"}},
      // Instance and array creation and argument lists.
      {"class A { void m() { x = new <T> Foo[3]; } }", true,
       {"37  Opsym expected, Obsym encountered",
        "37  Cpsym expected, Obsym encountered"}},
      {"class A { void m() { x = new (a); x = new [3]; } }", true,
       {"30  ClassOrInterfaceType expected ",
        "43  ClassOrInterfaceType expected "}},
      {"class A { void m() { x = new int[3; } }", true,
       {"35  Cbsym expected, Snsym encountered"}},
      {"class A { void m() { x = new int 3]; } }", true,
       {"34  Obsym expected, DecimalIntegersym encountered"}},
      {"class A { void m() { x = new Foo(,a); } }", true,
       {"34  unexpected symbol, Casym encountered"}},
      {"class A { void m() { x = new Foo; } }", true,
       {"33  OpenParen expected ",
        "33  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { x = f(a, ); } }", true,
       {"31  Expression expected "}},
      // Constructor bodies, parameters and initializers.
      {"class A { A() { super; } }", true,
       {"22  OpenParen expected ",
        "22  Cpsym expected, Snsym encountered"}},
      {"class A { A() { <T> (); } }", true,
       {"21  this  expected "}},
      {"class A { A() { int i = 0; this(i); } }", true,
       {"32  ++  expected ",
        "32  Snsym expected, Opsym encountered",
        "35  ++  expected "}},
      {"class A { int[] a = {1, 2, ; }", true,
       {"28  }  expected "}},
      {"enum E { A(1, 2 { } }", true,
       {"17  Cpsym expected, { encountered"}},
  };
  // This table runs only at the default level. Lower levels read `enum` as a name, so rows
  // involving it would give other messages there.
  checkCases(cases, scanner::kLevelDefault);
}

// Inside a block, skipping after a syntax error stops at every token that
// can begin a block statement: the statement after the error is read as a
// statement, not swallowed. The default level and the level without `enum`
// report these alike.
TEST(Messages, RecoveryInsideABlockKeepsTheNextStatement) {
  // In each row the error is followed by a keyword that can begin a block statement, usually
  // `return`. The last message of each row is reported at that keyword's column, and nothing after
  // it mentions the keyword being skipped. In the first row, `return` at column 28 ends the
  // assignment with "Snsym expected" and is then parsed as a return statement.
  const std::vector<MessageCase> cases = {
      {"class A { void m() { x = 1 return; } }", true,
       {"28  Snsym expected, return encountered"}},
      {"class A { void m() { f(a, return); } }", true,
       {"27  Expression expected ",
        "27  Cpsym expected, return encountered",
        "27  Snsym expected, return encountered",
        "33  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { this.f(return); } }", true,
       {"29  Cpsym expected, return encountered",
        "29  Snsym expected, return encountered",
        "35  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { x = new A(return); } }", true,
       {"32  Cpsym expected, return encountered",
        "32  Snsym expected, return encountered",
        "38  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { x = c ? a : return; } }", true,
       {"34  ConditionalExpression expected ",
        "34  Snsym expected, return encountered"}},
      {"class A { void m() { x = (int) return; } }", true,
       {"32  UnaryExpression expected ",
        "32  Snsym expected, return encountered"}},
      {"class A { void m() { x = (String[]) return; } }", true,
       {"37  UnaryExpressionNotPlusMinus expected ",
        "37  Snsym expected, return encountered"}},
      {"class A { void m() { x = a + return; } }", true,
       {"30  MultiplicativeExpression expected ",
        "30  Snsym expected, return encountered"}},
      {"class A { void m() { x = super. 1; } }", true,
       {"33  SimpleName expected ",
        "33  AssignmentOperator expected "}},
      {"class A { void m() { x = a[1](2); } }", true,
       {"30  AssignmentOperator expected "}},
      {"class A { void m() { super return; } }", true,
       {"28  . expected, return encountered",
        "28  SimpleName expected ",
        "28  AssignmentOperator expected ",
        "28  AssignmentExpression expected ",
        "28  Snsym expected, return encountered"}},
      {"class A { A() { x = 1 try {} finally {} } }", true,
       {"23  Snsym expected, try encountered"}},
      {"class A { void m() { switch (k) { case 1: x = a + while (c) ; } } }", true,
       {"51  MultiplicativeExpression expected ",
        "51  Snsym expected, while encountered"}},
  };
  // The same table is checked at both levels below. Every row must therefore give identical
  // messages with and without `enum` as a keyword, so no row may use `enum` or depend on how it is
  // read.
  checkCases(cases, scanner::kLevelDefault);
  // At this level `assert` stays a keyword, and none of these rows touches `enum`. The expected
  // text therefore matches the default level.
  checkCases(cases, scanner::kLevelNoEnum);
}

// Erroneous statements made from a table of statement forms, each with an
// error token put in its gap, in several kinds of block: the default level
// writes exactly the messages of the level without `enum`. One difference
// belongs to `enum` and is left out of the comparison: after modifiers
// inside a block the default level can also read `enum`, so it announces a
// missing `class` ("class  expected ") where the other level reports the
// keyword missing with the symbol encountered.
TEST(Messages, ErroneousStatementsReadAlikeWithAndWithoutEnum) {
  // Each form holds exactly one '#' marking the gap. "label: #" has no trailing semicolon, so the
  // inserted token ends the statement by itself. "if (a) # else y();" puts the token where the
  // then-statement goes.
  const char* const forms[] = {
      "x = 1 #;",          "f(a, #);",           "this.f(#);",
      "x = new A(#);",     "x = c ? a : #;",     "x = c ? # : b;",
      "x = (int) #;",      "x = (String[]) #;",  "x = a + #;",
      "x = a && #;",       "x = a == #;",        "x = !#;",
      "x = super. #;",     "x = a[#];",          "a[#] = 1;",
      "x = new int[#];",   "int[] a = {1, #};",  "if (#) y();",
      "while (a #) ;",     "do y(); while (#);", "for (i = 0; #; i++) ;",
      "for (T s : #) ;",   "return a #;",        "throw #;",
      "switch (#) {}",     "synchronized (#) {}", "assert a : #;",
      "super #;",          "this #;",            "(a) #;",
      "new A() #;",        "a.b #;",             "x++ #;",
      "int x = #;",        "label: #",           "if (a) # else y();",
  };
  // The empty string removes the gap altogether, so every form is also parsed with nothing in its
  // gap. "\"s\"" inserts a string literal, quotes included. With 36 forms, 35 tokens and 5 blocks,
  // the loops below build 6300 inputs and parse each one twice.
  const char* const tokens[] = {
      "return", "try", "do", "if", "while", "break", "throw", "1", "\"s\"",
      "null", "(", ")", "[", "]", "{", "}", ";", "new", "this", "super", "++",
      "=", "+", ".", ",", ":", "?", "int", "void", "y", "else", "case",
      "class", "static", "",
  };
  // Each block holds one '#', followed by `z();` so that there is a statement after the error to
  // recover into. The blocks are a method body, a constructor body, a switch case, the
  // single-statement body of an `if`, and a nested block inside an instance initializer.
  const char* const blocks[] = {
      "class A { void m() { # z(); } }",
      "class A { A() { # z(); } }",
      "class A { void m() { switch (k) { case 1: # z(); } } }",
      "class A { void m() { if (c) # z(); } }",
      "class A { { w(); { # } z(); } }",
  };
  // Rewrites the no-enum way of reporting a missing `class` into the default level's announcement,
  // so that this one known difference does not fail the comparison. For example "25  class
  // expected, int encountered" becomes "25  class  expected ". The column in front is left alone
  // because the match starts at "class". The default-level wording has two spaces after "class",
  // so the pattern does not match it and it passes through unchanged.
  auto comparable = [](std::string messages) {
    // Static, so the pattern is compiled once rather than on each of the 12600 calls. \S+ matches
    // the symbol's name, such as "int" or "Identifiersym", which holds no spaces and so cannot run
    // into the next message.
    static const std::regex kClassMissing("class expected, \\S+ encountered");
    // regex_replace rewrites every match in the string, so a parse that reports the missing
    // `class` more than once is normalised throughout.
    return std::regex_replace(messages, kClassMissing, "class  expected ");
  };
  // The loops go block, then form, then token. Each combination is checked on its own, and a
  // failure does not stop the loops.
  for (const char* block : blocks) {
    for (const char* form : forms) {
      for (const char* token : tokens) {
        std::string statement = form;
        // Every form must contain '#'. If find returned npos, std::string::replace would throw
        // std::out_of_range and end the test. With the token "" this call just deletes the marker.
        statement.replace(statement.find('#'), 1, token);
        std::string text = block;
        // The filled-in statement goes into the block's gap. No token contains '#', so only the
        // block's marker is found here.
        text.replace(text.find('#'), 1, statement);
        // Only the message text is kept. The syntax-error flag and the other results are not
        // compared between levels in this test.
        std::string withEnum = parseText(text, scanner::kLevelDefault).messages;
        std::string withoutEnum = parseText(text, scanner::kLevelNoEnum).messages;
        // Both sides go through comparable, so the rewrite applies whichever level happens to
        // produce the no-enum wording. The full input text is streamed so that a failure names the
        // exact statement, block and token.
        EXPECT_EQ(comparable(withEnum), comparable(withoutEnum)) << text;
      }
    }
  }
}

// Checks the two levels below the default against each other on the words that change meaning. In
// the do row, `y` at column 30 is where `while` was wanted: "class A { void m() { do x(); " is 29
// characters long. The parse then also reports the missing parenthesis and fails to close it at
// the `;` at column 33.
TEST(Messages, LowerLevels) {
  // `enum` is an identifier below the default level; `assert` is one at
  // level 0, where `assert x : y;` is a declaration gone wrong at `:`.
  checkCases({{"enum E { A }", true, {"1  unexpected symbol, Identifiersym encountered"}},
              {"class A { void m() { assert ; } }", true, {"29  Expression expected "}},
              {"class A { void m() { do x(); y(); } }", true,
               {"30  while expected, Identifiersym encountered",
                "30  Opsym expected, Identifiersym encountered",
                "33  Cpsym expected, Snsym encountered"}}},
             scanner::kLevelNoEnum);
  // `enum E { A }` is rejected at column 1 at both lower levels, the same as any unexpected
  // identifier at the start of a unit. Here `assert x : y;` starts a declaration. Column 31 is the
  // `:` after `assert x`, because "class A { void m() { " is 21 characters, `assert` takes 22 to
  // 27 and `x` sits at 29.
  checkCases({{"enum E { A }", true, {"1  unexpected symbol, Identifiersym encountered"}},
              {"class A { void m() { assert x : y; } }", true,
               {"31  unexpected symbol, : encountered",
                "33  Snsym expected, Identifiersym encountered",
                "34  Identifiersym expected, Snsym encountered"}}},
             scanner::kLevelNoAssert);
}

// The level without enum: `enum` is a name, `assert` a keyword.
TEST(Messages, LevelWithoutEnum) {
  // The rows cover `enum` used as a name, `assert` still reserved, declarations, statements,
  // expressions and explicit constructor invocations, all at the level where only `enum` has lost
  // its keyword meaning.
  const std::vector<MessageCase> cases = {
      // `enum` is an identifier here: a field type, a local variable, an operand.
      {"class A { enum E { A } }", true,
       {"18  Semicolon expected ",
        "22  Identifiersym expected, } encountered",
        "22  Snsym expected, } encountered"}},
      {"class A { void m() { enum e } }", true,
       {"29  Snsym expected, } encountered"}},
      {"class A { void m() { x = enum + ; } }", true,
       {"33  MultiplicativeExpression expected "}},
      {"class A { void m() { while (enum) } }", true,
       {"35  Statement expected "}},
      // `assert` is still a keyword: where a name is wanted it is skipped with the
      // assertion phrase after it.
      {"@assert class A {}", true,
       {"2  unexpected symbol, assert encountered",
        "9  Expression expected ",
        "9  Snsym expected, class encountered",
        "9  interface  expected ",
        "9  Identifiersym expected, class encountered",
        "9  { expected, class encountered",
        "19  } expected, Eofsym encountered"}},
      {"class A { int assert; }", true,
       {"15  unexpected symbol, assert encountered",
        "21  Expression expected ",
        "23  Identifiersym expected, } encountered",
        "23  Semicolon expected "}},
      // Declarations; after block-statement modifiers `class` is matched inline
      // (flag 0), so `synchronized x {}` leaves the flag clear.
      {"class A { public; }", true,
       {"17  ConstructorDeclarator expected ",
        "17  { expected, Snsym encountered",
        "20  } expected, Eofsym encountered"}},
      {"interface I { {} }", true,
       {"15  unexpected symbol, { encountered",
        "18  unexpected symbol, } encountered"}},
      {"class A implements I extends B {}", true,
       {"22  unexpected symbol, extends encountered",
        "30  unexpected symbol, Identifiersym encountered"}},
      {"class A { void m() { synchronized x {} } }", false,
       {"35  class expected, Identifiersym encountered"}},
      {"class A { void m() { @A int x; } }", true,
       {"25  class expected, int encountered",
        "25  Identifiersym expected, int encountered",
        "25  { expected, int encountered",
        "35  } expected, Eofsym encountered"}},
      {"class A { void m() { final ; } }", true,
       {"28  class expected, Snsym encountered",
        "28  Identifiersym expected, Snsym encountered",
        "28  { expected, Snsym encountered",
        "33  } expected, Eofsym encountered"}},
      {"@interface A { int x() default -1; }", true,
       {"32  unexpected symbol, - encountered"}},
      // Statements.
      {"class A { void m() { L: } }", true,
       {"25  Statement expected "}},
      {"class A { void m() { if () x(); } }", true,
       {"26  unexpected symbol, Cpsym encountered",
        "31  Cpsym expected, Snsym encountered"}},
      {"class A { void m() { if (;) x(); } }", true,
       {"26  Expression expected ",
        "26  Cpsym expected, Snsym encountered",
        "27  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { switch (x) { default f(); } } }", false,
       {"43  : expected, Identifiersym encountered"}},
      // Expressions: assignment values, conditionals, casts and creations.
      {"class A { void m() { x = {1, 2}; } }", true,
       {"26  AssignmentExpression expected ",
        "26  Snsym expected, { encountered",
        "28  unexpected symbol, Casym encountered",
        "30  ++  expected ",
        "30  Snsym expected, DecimalIntegersym encountered",
        "31  ++  expected ",
        "31  Snsym expected, } encountered"}},
      {"class A { void m() { x = c ? a ; } }", true,
       {"32  : expected, Snsym encountered",
        "32  ConditionalExpression expected "}},
      // the then part stops only at what may start an expression
      {"class A { void m() { x = c ? : d; } }", true,
       {"30  unexpected symbol, : encountered",
        "33  : expected, Snsym encountered",
        "33  ConditionalExpression expected "}},
      {"class A { void m() { x = x instanceof int; } }", true,
       {"42  Obsym expected, Snsym encountered",
        "42  Cbsym expected, Snsym encountered"}},
      {"class A { void m() { x = (String[] o; } }", true,
       {"36  CloseParen expected "}},
      {"class A { void m() { x = (a < ); } }", true,
       {"31  TypeArgumentList1 expected ",
        "32  UnaryExpressionNotPlusMinus expected "}},
      {"class A { void m() { x = (a < int); } }", true,
       {"34  MOREDims expected ",
        "34  Casym expected, Cpsym encountered",
        "34  TypeArgument1 expected ",
        "35  UnaryExpressionNotPlusMinus expected "}},
      {"class A { void m() { x = (int) -x; y = (a[]) -x; } }", true,
       {"46  UnaryExpressionNotPlusMinus expected "}},
      {"class A { void m() { x = (List<String>) -y; } }", true,
       {"41  UnaryExpressionNotPlusMinus expected "}},
      {"class A { void m() { x = a.<T>(1); } }", true,
       {"31  Identifiersym expected, Opsym encountered"}},
      {"class A { void m() { x = new int[] {1, ; } }", true,
       {"40  }  expected "}},
      // Explicit constructor invocations.
      {"class A { A() { a.super x; } }", true,
       {"25  OpenParen expected ",
        "26  Cpsym expected, Snsym encountered"}},
      {"class A { A() { a.<T> 1; } }", true,
       {"23  super  expected ",
        "23  Opsym expected, DecimalIntegersym encountered",
        "24  Cpsym expected, Snsym encountered"}},
      {"class A { A() { this() } }", true,
       {"24  Snsym expected, } encountered"}},
  };
  // Only the no-enum level is run, because several rows here depend on `enum` being an identifier
  // or on the inline `class` match after block-statement modifiers.
  checkCases(cases, scanner::kLevelNoEnum);
}

// The level without assert and enum: both words are names.
TEST(Messages, LevelWithoutAssert) {
  // Both `enum` and `assert` are ordinary identifiers at this level. Rows like "assert;" fail as
  // declarations, not as assertions.
  const std::vector<MessageCase> cases = {
      // `assert` and `enum` are identifiers: `assert x` in a do body is an
      // assignment without its operator, `assert;` a declaration without a name.
      {"class A { enum E { A } }", true,
       {"18  Semicolon expected ",
        "22  Identifiersym expected, } encountered",
        "22  Snsym expected, } encountered"}},
      {"class A { void m() { enum e } }", true,
       {"29  Snsym expected, } encountered"}},
      {"class A { void m() { do assert x; while (c); } }", true,
       {"32  AssignmentOperator expected "}},
      {"class A { void m() { assert; } }", true,
       {"28  Identifiersym expected, Snsym encountered"}},
      {"class A { void m() { assert x : ; } }", true,
       {"31  unexpected symbol, : encountered"}},
      // The compilation unit and class headers.
      {"package a class A {}", true,
       {"11  Semicolon expected "}},
      {"import a.; class A {}", true,
       {"10  *  expected "}},
      {"class A {} import a.b; class B {}", true,
       {"12  unexpected symbol, import encountered"}},
      {"class A B {}", true,
       {"9  unexpected symbol, Identifiersym encountered"}},
      {"class A class B {}", false,
       {"9  { expected, class encountered",
        "19  } expected, Eofsym encountered"}},
      {"class A { return x + ; }", true,
       {"11  unexpected symbol, return encountered",
        "22  MultiplicativeExpression expected "}},
      // Block-statement modifiers want `class` (inline match, flag 0).
      {"class A { void m() { static int x; } }", true,
       {"29  class expected, int encountered",
        "29  Identifiersym expected, int encountered",
        "29  { expected, int encountered",
        "39  } expected, Eofsym encountered"}},
      {"class A { void m() { synchronized x {} } }", false,
       {"35  class expected, Identifiersym encountered"}},
      // Initializers and third-level type arguments: the missing argument or bound
      // takes the `>>>` with it.
      {"class A { int[] a = {1 ; }", true,
       {"24  }  expected "}},
      {"class A { P<Q<R<S, ; }", true,
       {"20  TypeArgument3 expected ",
        "20  Identifiersym expected, Snsym encountered"}},
      {"class A { P<Q<R<S, ? super >>> x; }", true,
       {"28  ReferenceType3 expected ",
        "28  unexpected symbol, >>> encountered"}},
      // Statements.
      {"class A { void m() { x = 1 y = 2; } }", true,
       {"28  Snsym expected, Identifiersym encountered"}},
      {"class A { void m() { L: class K { } } }", true,
       {"25  Statement expected "}},
      {"class A { void m() { if (a) x(); else else y(); } }", true,
       {"39  unexpected symbol, else encountered"}},
      {"class A { void m() { if ( { } } }", true,
       {"27  Expression expected ",
        "27  Cpsym expected, { encountered"}},
      {"class A { void m() { if (!) x(); } }", true,
       {"27  UnaryExpression expected "}},
      {"class A { void m() { for (i = 0, -j; ;) ; } }", true,
       {"34  StatementExpression expected ",
        "34  Snsym expected, - encountered",
        "38  Cpsym expected, Snsym encountered",
        "39  unexpected symbol, Cpsym encountered"}},
      {"class A { void m() { for (String s : xs) } }", true,
       {"42  Statement expected "}},
      // Expressions; a `:` right after `?` is skipped, not taken as the end of
      // a missing then part.
      {"class A { void m() { x = c ? : d; } }", true,
       {"30  unexpected symbol, : encountered",
        "33  : expected, Snsym encountered",
        "33  ConditionalExpression expected "}},
      {"class A { void m() { x = a.super.; } }", true,
       {"34  SimpleName expected "}},
      {"class A { void m() { x = (Outer<T>.Inner) +y; } }", true,
       {"43  UnaryExpressionNotPlusMinus expected "}},
      {"class A { void m() { x = (a < int); } }", true,
       {"34  MOREDims expected ",
        "34  Casym expected, Cpsym encountered",
        "34  TypeArgument1 expected ",
        "35  UnaryExpressionNotPlusMinus expected "}},
      // Explicit constructor invocations.
      {"class A { A() { a.super; } }", true,
       {"24  OpenParen expected ",
        "24  Cpsym expected, Snsym encountered"}},
      {"class A { A() { f().<T> 1; } }", true,
       {"25  super  expected ",
        "25  Opsym expected, DecimalIntegersym encountered",
        "26  Cpsym expected, Snsym encountered"}},
  };
  // Only the no-assert level is run. The `>>>` rows show a missing third-level argument or bound
  // being reported together with the closing symbol that follows it.
  checkCases(cases, scanner::kLevelNoAssert);
}

// The end of the input before the end-of-unit marker: the start state gives
// up at once, or the open frames are closed by their repairs.
TEST(Messages, InputCutShort) {
  ParseResult r = parseText(std::string_view("\xff class A {}"));
  // The start state's message is "CompilationUnit expected" and nothing else. There are no repair
  // messages after it, because no frame was ever opened.
  EXPECT_EQ(r.messages, "\"T.java\", line 0  0  CompilationUnit expected \n");
  // No production was reduced before the parse gave up, so the result carries no tree at all.
  EXPECT_TRUE(r.productions.empty());
  // 1u keeps the comparison unsigned, matching the type that size() returns.
  EXPECT_EQ(r.tokens.size(), 1u);

  // r is reused, so every field below comes from this second parse. The input opens the class body
  // and the method body and then stops after a newline.
  r = parseText(std::string_view("class A { void m() {\n\xff"));
  EXPECT_EQ(r.messages,
            "\"T.java\", line 1  21  } expected, endoffile encountered\n"
            "\"T.java\", line 1  21  } expected, endoffile encountered\n"
            "\"T.java\", line 1  21  Eofsym expected, endoffile encountered\n");
}

// A rejected character is reported by the scanner's own line, once.
TEST(Messages, RejectedCharacters) {
  // The '#' sits at column 11, after the ten characters of "class A { ".
  ParseResult r = parseText("class A { # }");
  // The message is the scanner's own wording, with three spaces after the column and no "expected"
  // or "encountered". It appears once, with no parser message after it, so the class still parses
  // around the deleted character.
  EXPECT_EQ(r.messages, "\"T.java\", line 1  11   illegal symbol deleted \n");
  // The flag is still set even though the only message came from the scanner. messageIssued is not
  // checked for this input.
  EXPECT_TRUE(r.syntaxError);
}

}  // namespace
}  // namespace quirma::parser::test
