/*
 * Builds Java source texts whose nesting depth grows with an integer, one generator per shape, and
 * a filler of ordinary Java of a requested size. Most generators repeat an opening piece d times
 * and a closing piece d times, and wrap the result either as the initializer of field x or as the
 * body of method m in a class A. nestingShapes keeps name and generator pairs in a static table,
 * and findNestingShape looks a shape up by name in that table. ordinaryJava appends numbered
 * classes until the text is long enough.
 */
#include "nesting.h"

namespace quirma::testsupport {

namespace {

// Reserves the whole length first, so the loop appends n copies without growing the string again.
std::string repeat(std::string_view piece, int n) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Puts the expression where an initializer goes, so expression shapes are parsed as expressions:
// inField("1") gives "class A {\n    int x = 1;\n}\n".
std::string inField(const std::string& expression) { return "class A {\n    int x = " + expression + ";\n}\n"; }

// The statements get their own lines inside the body of m.
std::string inMethod(const std::string& statements) {
  return "class A {\n    void m() {\n" + statements + "\n    }\n}\n";
}

// parentheses(2) gives "((1))" as the initializer.
std::string parentheses(int d) { return inField(repeat("(", d) + "1" + repeat(")", d)); }
std::string blocks(int d) { return inMethod(repeat("{ ", d) + repeat("} ", d)); }
// d counts every if of the chain: elseIf(1) is "if (a) x(); else y();" and elseIf(3) adds two "
// else if (a) x();" links before the final else.
std::string elseIf(int d) { return inMethod("if (a) x();" + repeat(" else if (a) x();", d - 1) + " else y();"); }
// Right-nested: conditionals(2) gives "alpha ? beta : alpha ? beta : gamma".
std::string conditionals(int d) { return inField(repeat("alpha ? beta : ", d) + "gamma"); }
// Right-nested: assignments(2) gives "alpha = alpha = 1;".
std::string assignments(int d) { return inMethod(repeat("alpha = ", d) + "1;"); }
// calls(2) gives "call(alpha, call(alpha, 1))", each call being the last argument of the one
// outside it.
std::string calls(int d) { return inField(repeat("call(alpha, ", d) + "1" + repeat(")", d)); }
// Each level is a call whose argument is an anonymous class, and that class's field initializer
// holds the next level; "); })" closes the call, the class and the outer call.
std::string anonymousClasses(int d) {
  return inField(repeat("call(new Object() { Object y = call(alpha, ", d) + "1" + repeat("); })", d));
}
std::string classesInAnonymousClasses(int d) {
  return inField(repeat("call(new Object() { class I { Object y = call(alpha, ", d) + "1" +
                 repeat("); } })", d));
}
// Left-nested with d + 1 operands: sums(2) gives "alpha + alpha + alpha".
std::string sums(int d) { return inField("alpha" + repeat(" + alpha", d)); }
// A flat argument list of d + 1 names, so the depth grows in length, not in nesting.
std::string arguments(int d) { return inField("call(alpha" + repeat(", alpha", d) + ")"); }
// Written out rather than through inField because the field type is int[]; arrays(2) gives
// "{{1}}".
std::string arrays(int d) { return "class A {\n    int[] x = " + repeat("{", d) + "1" + repeat("}", d) + ";\n}\n"; }
std::string methodChain(int d) { return inField("alpha" + repeat(".beta()", d)); }
// Nests class declarations directly, d deep, with no members besides the inner class.
std::string classes(int d) { return repeat("class A { ", d) + repeat("} ", d) + "\n"; }

}  // namespace

// The table is built once on first call and returned by reference, so pointers into it stay valid.
const std::vector<NestingShape>& nestingShapes() {
  static const std::vector<NestingShape> shapes = {
      {"parentheses", parentheses}, {"blocks", blocks},     {"else-if", elseIf},
      {"conditionals", conditionals}, {"assignments", assignments}, {"calls", calls},
      {"anonymous-classes", anonymousClasses}, {"classes-in-anonymous", classesInAnonymousClasses},
      {"sums", sums}, {"arguments", arguments},
      {"array-initializers", arrays}, {"method-chain", methodChain}, {"classes", classes},
  };
  return shapes;
}

// Linear search by exact name; an unknown name gives nullptr.
const NestingShape* findNestingShape(std::string_view name) {
  for (const NestingShape& s : nestingShapes()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// The package and import lines come first; each pass appends one whole class, so the text ends at
// least `bytes` long and overshoots by up to one class, and a small `bytes` gives the header
// alone. The number n goes into the class name, the hex constant, the message and the arithmetic,
// so classes differ.
std::string ordinaryJava(std::size_t bytes) {
  std::string out = "package org.example.tables;\n\nimport java.util.List;\nimport java.util.Map;\n\n";
  for (int n = 0; out.size() < bytes; ++n) {
    std::string id = std::to_string(n);
    out += "/**\n * Holds the entries of table " + id + ".\n */\n"
           "public final class Table" + id + "<K extends Comparable<K>, V> implements Iterable<V> {\n"
           "    private static final int CAPACITY = 0x" + id + "F;  // initial size\n"
           "    private final Map<K, List<V>> entries = new java.util.HashMap<K, List<V>>();\n"
           "    private double load = 0.75e0;\n\n"
           "    /* Adds a value; returns false when it was there. */\n"
           "    public boolean add(K key, V value) {\n"
           "        if (key == null || value == null) {\n"
           "            throw new IllegalArgumentException(\"no nulls in table " + id + "\" + key);\n"
           "        }\n"
           "        List<V> list = entries.get(key);\n"
           "        for (int i = 0; i < list.size(); i++) {\n"
           "            if (list.get(i).equals(value)) return false;\n"
           "        }\n"
           "        int shifted = (CAPACITY >>> 2) + (list.size() << 1) - 'x' * " + id + ";\n"
           "        switch (shifted % 3) {\n"
           "        case 0: load = load * 2; break;\n"
           "        default: load = load + (shifted > 10 ? 1.5 : 0.5);\n"
           "        }\n"
           "        return list.add(value);\n"
           "    }\n\n"
           "    public java.util.Iterator<V> iterator() {\n"
           "        return new java.util.ArrayList<V>(entries.size()).iterator();\n"
           "    }\n"
           "}\n\n";
  }
  return out;
}

}  // namespace quirma::testsupport
