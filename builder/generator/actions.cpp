#include "builder/generator/actions.h"

#include "builder/actions.h"

#include <map>
#include <set>

namespace quirma::builder::gen {

namespace {

using parser::gen::Action;
using parser::gen::Grammar;
using parser::gen::Production;

// ---------------------------------------------------------------------------
// The node table, read from the same list the tree module is made from.

enum class FieldKind { Node, List, Text, Flag, Char };

struct HostField {
  const char* name;
  FieldKind kind;
  const char* type;  // Node: the child's type; List: the elements' type
};

struct HostKind {
  const char* type;
  int tag;
  const char* name;
  std::vector<HostField> fields;
};

const std::vector<HostKind>& nodeKinds() {
  static const std::vector<HostKind> kinds = {
#define QUIRMA_NODE_TYPE(type, wrap)
#define QUIRMA_NODE_KIND(type, tag, kind, fields) {#type, tag, #kind, {fields}},
#define NODE(t, name) {#name, FieldKind::Node, #t},
#define LIST(t, name) {#name, FieldKind::List, #t},
#define TEXT(name) {#name, FieldKind::Text, ""},
#define FLAG(name) {#name, FieldKind::Flag, ""},
#define CHAR(name) {#name, FieldKind::Char, ""},
#include "tree/nodes.def"
  };
  return kinds;
}

// A field named after a C++ keyword ends in '_' in the tree's records.
std::string plainName(const char* name) {
  std::string s = name;
  if (!s.empty() && s.back() == '_') s.pop_back();
  return s;
}

const HostKind* findKind(const std::string& type, int tag, int* kindsOfType) {
  const HostKind* found = nullptr;
  *kindsOfType = 0;
  for (const HostKind& k : nodeKinds()) {
    if (type != k.type) continue;
    ++*kindsOfType;
    if (k.tag == tag) found = &k;
  }
  return found;
}

// The tokens whose value the scanner delivers: a text, or a separator's
// character.
bool isTextToken(const std::string& name) {
  static const std::set<std::string> names = {
      "Identifiersym", "DecimalIntegersym", "HexIntegersym", "OctalIntegersym",
      "FloatingPointsym", "Charactersym", "Stringsym", "Eofsym"};
  return names.count(name) != 0;
}

bool isCharToken(const std::string& name) {
  static const std::set<std::string> names = {"Obsym", "Cbsym", "Opsym", "Cpsym",
                                              "Casym", "Snsym", "Eqsym"};
  return names.count(name) != 0;
}

// ---------------------------------------------------------------------------
// The class of value a nonterminal yields.

struct ValueClass {
  enum Kind { Unknown, Node, List, Flag } kind = Unknown;
  std::string type;  // Node: node type; List: element type; "" only null
};

std::string describe(const ValueClass& c) {
  switch (c.kind) {
    case ValueClass::Node: return c.type.empty() ? "absent" : "a " + c.type + " node";
    case ValueClass::List: return c.type.empty() ? "the empty list" : "a list of " + c.type;
    case ValueClass::Flag: return "a flag";
    case ValueClass::Unknown: break;
  }
  return "nothing";
}

class Resolver {
 public:
  Resolver(const Grammar& grammar, ResolvedActions& out, std::string& error)
      : g_(grammar), out_(out), error_(error),
        classes_(grammar.nonterminalCount() + 1), state_(grammar.nonterminalCount() + 1, 0) {}

  bool run() {
    out_.level = g_.level;
    out_.startNonterminal = g_.productions[0].rhs.empty()
                                ? 0
                                : g_.nonterminalOf(g_.productions[0].rhs[0]);
    out_.nonterminalNames = g_.nonterminalNames;
    kinds_.assign(g_.productions.size(), nullptr);
    for (const Production& p : g_.productions) {
      if (p.action.kind == Action::Kind::Node && !findNodeKind(p, kinds_[p.number])) return false;
    }
    for (int n = 1; n <= g_.nonterminalCount(); ++n) {
      if (!classOf(n)) return false;
    }
    if (!layOutNonterminals()) return false;
    for (const Production& p : g_.productions) {
      if (!resolveProduction(p)) return false;
    }
    return true;
  }

 private:
  bool fail(const Production& p, const std::string& text) {
    error_ = g_.nonterminalNames[p.lhs] + " (production " + std::to_string(p.number) +
             "): " + text;
    return false;
  }

  int nonterminalAt(const Production& p, int k) const { return g_.nonterminalOf(p.rhs[k - 1]); }

  // The class of production p's value, from the classes it depends on.
  bool productionClass(const Production& p, ValueClass& c) {
    const Action& a = p.action;
    switch (a.kind) {
      case Action::Kind::Chain:
        if (!classOf(nonterminalAt(p, a.chain))) return false;
        c = classes_[nonterminalAt(p, a.chain)];
        return true;
      case Action::Kind::Node: c = {ValueClass::Node, a.nodeType}; return true;
      case Action::Kind::List: {
        int head = nonterminalAt(p, a.listHead);
        if (!classOf(head)) return false;
        if (classes_[head].kind != ValueClass::Node || classes_[head].type.empty()) {
          return fail(p, "a list element must be a node, not " + describe(classes_[head]));
        }
        c = {ValueClass::List, classes_[head].type};
        return true;
      }
      case Action::Kind::Absent: c = {ValueClass::Node, ""}; return true;
      case Action::Kind::EmptyList: c = {ValueClass::List, ""}; return true;
      case Action::Kind::True:
      case Action::Kind::False: c = {ValueClass::Flag, ""}; return true;
    }
    return false;
  }

  // Every production of a nonterminal yields the same class of value.
  bool classOf(int n) {
    if (state_[n] == 2) return true;
    if (state_[n] == 1) {
      error_ = g_.nonterminalNames[n] + ": a chain of productions leads back to it";
      return false;
    }
    state_[n] = 1;
    ValueClass merged;
    for (int number : g_.productionsOf[n]) {
      const Production& p = g_.productions[number];
      ValueClass c;  // a list's class follows from its head, not its tail
      if (!productionClass(p, c)) return false;
      if (merged.kind == ValueClass::Unknown) {
        merged = c;
      } else if (merged.kind != c.kind ||
                 (!merged.type.empty() && !c.type.empty() && merged.type != c.type)) {
        return fail(p, "yields " + describe(c) + " where its other productions yield " +
                           describe(merged));
      } else if (merged.type.empty()) {
        merged.type = c.type;
      }
    }
    classes_[n] = merged;
    state_[n] = 2;
    return true;
  }

  bool layOutNonterminals() {
    out_.nonterminals.assign(g_.nonterminalCount() + 1, NonterminalRow{});
    for (int n = 0; n <= g_.nonterminalCount(); ++n) {
      const std::vector<int>& ps = g_.productionsOf[n];
      for (std::size_t i = 1; i < ps.size(); ++i) {
        if (ps[i] != ps[0] + static_cast<int>(i)) {
          error_ = g_.nonterminalNames[n] + ": its productions are not consecutive";
          return false;
        }
      }
      out_.nonterminals[n] = NonterminalRow{ps.empty() ? 0 : ps[0], static_cast<int>(ps.size())};
    }
    return true;
  }

  bool resolveProduction(const Production& p) {
    ProductionRow row;
    row.lhs = p.lhs;
    row.length = static_cast<int>(p.rhs.size());
    row.firstSymbol = static_cast<int>(out_.symbols.size());
    row.text = productionText(p);
    std::vector<SymbolRow> symbols(p.rhs.size());
    for (std::size_t i = 0; i < p.rhs.size(); ++i) {
      if (!g_.isTerminal(p.rhs[i])) symbols[i] = SymbolRow{Use::Build, g_.nonterminalOf(p.rhs[i])};
    }
    std::set<int> used;  // right-side positions whose value the action takes
    const Action& a = p.action;
    switch (a.kind) {
      case Action::Kind::Chain:
        row.form = Form::Chain;
        used.insert(a.chain);
        break;
      case Action::Kind::List:
        row.form = a.listTail == 0 ? Form::ListOne : Form::List;
        used.insert(a.listHead);
        if (a.listTail != 0) {
          used.insert(a.listTail);
          const ValueClass& tail = classes_[nonterminalAt(p, a.listTail)];
          const ValueClass& self = classes_[p.lhs];
          if (tail.kind != ValueClass::List || (!tail.type.empty() && tail.type != self.type)) {
            return fail(p, "the tail of a list of " + self.type + " is " + describe(tail));
          }
        }
        break;
      case Action::Kind::Absent: row.form = Form::Absent; break;
      case Action::Kind::EmptyList: row.form = Form::EmptyList; break;
      case Action::Kind::True: row.form = Form::True; break;
      case Action::Kind::False: row.form = Form::False; break;
      case Action::Kind::Node:
        row.form = Form::Node;
        if (!resolveNode(p, row, symbols, used)) return false;
        break;
    }
    for (std::size_t i = 0; i < p.rhs.size(); ++i) {
      if (symbols[i].use == Use::Build && used.count(static_cast<int>(i) + 1) == 0) {
        return fail(p, "the value of " + g_.symbolName(p.rhs[i]) + " ($" +
                           std::to_string(i + 1) + ") is not used");
      }
    }
    out_.symbols.insert(out_.symbols.end(), symbols.begin(), symbols.end());
    out_.productions.push_back(row);
    return true;
  }

  // The node kind of a node-building action, with its fields named in
  // constructor order.
  bool findNodeKind(const Production& p, const HostKind*& found) {
    const Action& a = p.action;
    int kindsOfType = 0;
    const HostKind* kind = findKind(a.nodeType, a.nodeKind < 0 ? 0 : a.nodeKind, &kindsOfType);
    if (kindsOfType == 0) return fail(p, "no node type " + a.nodeType);
    if (kind == nullptr) {
      return fail(p, a.nodeType + " has no kind " + std::to_string(a.nodeKind));
    }
    if (a.nodeKind < 0 && kindsOfType > 1) {
      return fail(p, a.nodeType + " has " + std::to_string(kindsOfType) +
                         " kinds: name one with " + a.nodeType + ":k");
    }
    if (a.fields.size() != kind->fields.size()) {
      return fail(p, std::string(kind->name) + " has " + std::to_string(kind->fields.size()) +
                         " fields, the action gives " + std::to_string(a.fields.size()));
    }
    if (kind->fields.size() > static_cast<std::size_t>(kMaxNodeFields)) {
      return fail(p, std::string(kind->name) + " has more fields than the builder takes");
    }
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
      const HostField& field = kind->fields[i];
      if (a.fields[i].name != plainName(field.name)) {
        return fail(p, "field " + std::to_string(i + 1) + " of " + kind->name + " is " +
                           plainName(field.name) + ", not " + a.fields[i].name);
      }
    }
    found = kind;
    return true;
  }

  bool resolveNode(const Production& p, ProductionRow& row, std::vector<SymbolRow>& symbols,
                   std::set<int>& used) {
    const Action& a = p.action;
    const HostKind* kind = kinds_[p.number];
    row.kindName = kind->name;
    std::vector<int> positions(a.fields.size(), 0);
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
      const HostField& field = kind->fields[i];
      if (!checkField(p, field, a.fields[i].value, symbols, positions[i])) return false;
      if (positions[i] != 0 && !used.insert(positions[i]).second) {
        return fail(p, "$" + std::to_string(positions[i]) + " is used twice");
      }
    }
    // The kept values in source order: every built nonterminal and every
    // token whose text or character is taken.
    std::map<int, int> rank;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      if (symbols[i].use != Use::Skip) {
        int next = static_cast<int>(rank.size());
        rank[static_cast<int>(i) + 1] = next;
      }
    }
    row.keptCount = static_cast<int>(rank.size());
    row.firstField = static_cast<int>(out_.fields.size());
    row.fieldCount = static_cast<int>(a.fields.size());
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
      FieldRow f;
      if (positions[i] != 0) {
        f.child = rank.at(positions[i]);
      } else {
        const std::string& v = a.fields[i].value;
        f.constant = v == "true" ? 1 : (v == "absent" || v == "emptylist" || v == "false")
                                            ? 0
                                            : std::stoi(v);
      }
      out_.fields.push_back(f);
    }
    return true;
  }

  // Checks one field value against the field's kind; a `$k` gives its
  // position and marks a kept token.
  bool checkField(const Production& p, const HostField& field, const std::string& value,
                  std::vector<SymbolRow>& symbols, int& position) {
    std::string where = std::string("field ") + plainName(field.name);
    position = 0;
    if (value[0] != '$') {
      bool fits = (value == "absent" && field.kind == FieldKind::Node) ||
                  (value == "emptylist" && field.kind == FieldKind::List) ||
                  (value != "absent" && value != "emptylist" && field.kind == FieldKind::Flag);
      return fits || fail(p, where + " cannot take '" + value + "'");
    }
    position = std::stoi(value.substr(1));
    int symbol = p.rhs[position - 1];
    if (g_.isTerminal(symbol)) {
      const std::string& name = g_.terminalNames[symbol];
      if (field.kind == FieldKind::Text && isTextToken(name)) {
        symbols[position - 1].use = Use::Text;
        return true;
      }
      if (field.kind == FieldKind::Char && isCharToken(name)) {
        symbols[position - 1].use = Use::Char;
        return true;
      }
      return fail(p, where + " cannot take the token " + name);
    }
    const ValueClass& c = classes_[g_.nonterminalOf(symbol)];
    bool fits = false;
    switch (field.kind) {
      case FieldKind::Node:
        fits = c.kind == ValueClass::Node && (c.type.empty() || c.type == field.type);
        break;
      case FieldKind::List:
        fits = c.kind == ValueClass::List && (c.type.empty() || c.type == field.type);
        break;
      case FieldKind::Flag: fits = c.kind == ValueClass::Flag; break;
      case FieldKind::Text:
      case FieldKind::Char: fits = false; break;
    }
    if (fits) return true;
    std::string wanted = field.kind == FieldKind::Node   ? std::string("a ") + field.type + " node"
                         : field.kind == FieldKind::List ? std::string("a list of ") + field.type
                         : field.kind == FieldKind::Flag ? std::string("a flag")
                                                         : std::string("a token");
    return fail(p, where + " takes " + wanted + ", but " + g_.symbolName(symbol) + " yields " +
                       describe(c));
  }

  std::string productionText(const Production& p) const {
    std::string text = std::to_string(p.number) + " " + g_.nonterminalNames[p.lhs] + " ->";
    for (int s : p.rhs) text += " " + g_.symbolName(s);
    return text + " => " + p.action.text;
  }

  const Grammar& g_;
  ResolvedActions& out_;
  std::string& error_;
  std::vector<ValueClass> classes_;
  std::vector<int> state_;  // 0 not visited, 1 in progress, 2 done
  std::vector<const HostKind*> kinds_;  // by production: the node kind built
};

const char* formName(Form f) {
  switch (f) {
    case Form::Chain: return "kChain";
    case Form::Node: return "kNode";
    case Form::List: return "kList";
    case Form::ListOne: return "kListOne";
    case Form::Absent: return "kAbsent";
    case Form::EmptyList: return "kEmptyList";
    case Form::True: return "kTrue";
    case Form::False: return "kFalse";
  }
  return "kChain";
}

const char* useName(Use u) {
  switch (u) {
    case Use::Skip: return "kSkipToken";
    case Use::Text: return "kTextToken";
    case Use::Char: return "kCharToken";
    case Use::Build: return "kBuild";
  }
  return "kSkipToken";
}

// A text as a C++ comment line: no line ends, no "*/".
std::string commentText(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

bool resolveActions(const Grammar& grammar, ResolvedActions& out, std::string& error) {
  out = ResolvedActions{};
  Resolver resolver(grammar, out, error);
  return resolver.run();
}

void writeActionSource(const ResolvedActions& actions, const std::string& variable,
                       const std::string& source, std::ostream& out) {
  out << "// GENERATED BY quirma_builder_generator from " << source << "; DO NOT EDIT.\n"
      << "// The tree-building actions of language level " << actions.level
      << " (encoding: builder/actions.h).\n"
      << "#include \"builder/actions.h\"\n\n"
      << "namespace quirma::builder {\n\nnamespace {\n\n";

  out << "constexpr RhsSymbol kSymbols[] = {\n";
  for (const SymbolRow& s : actions.symbols) {
    out << "    {" << useName(s.use) << ", " << s.nonterminal << "},\n";
  }
  if (actions.symbols.empty()) out << "    {kSkipToken, 0},\n";
  out << "};\n\n";

  out << "constexpr FieldSource kFields[] = {\n";
  for (const FieldRow& f : actions.fields) {
    out << "    {" << f.child << ", " << f.constant << "},\n";
  }
  if (actions.fields.empty()) out << "    {-1, 0},\n";
  out << "};\n\n";

  out << "constexpr ProductionAction kProductions[] = {\n";
  for (const ProductionRow& p : actions.productions) {
    out << "    // " << commentText(p.text) << "\n"
        << "    {" << p.lhs << ", " << formName(p.form) << ", " << p.length << ", "
        << p.firstSymbol << ", " << p.keptCount << ", " << p.fieldCount << ", "
        << p.firstField << ", "
        << (p.kindName.empty() ? std::string("tree::NodeKind{}")
                               : "tree::NodeKind::" + p.kindName)
        << "},\n";
  }
  out << "};\n\n";

  out << "constexpr NonterminalAction kNonterminals[] = {\n";
  for (std::size_t n = 0; n < actions.nonterminals.size(); ++n) {
    out << "    {" << actions.nonterminals[n].firstProduction << ", "
        << actions.nonterminals[n].productionCount << "},  // " << actions.nonterminalNames[n]
        << "\n";
  }
  out << "};\n\n";

  out << "const char* const kNonterminalNames[] = {\n";
  for (const std::string& name : actions.nonterminalNames) out << "    \"" << name << "\",\n";
  out << "};\n\n}  // namespace\n\n";

  out << "extern const LevelActions " << variable << ";\n"
      << "const LevelActions " << variable << " = {\n"
      << "    " << actions.level << ",\n"
      << "    " << actions.productions.size() << ",\n"
      << "    " << actions.nonterminals.size() - 1 << ",\n"
      << "    " << actions.startNonterminal << ",\n"
      << "    kProductions,\n    kNonterminals,\n    kSymbols,\n    kFields,\n"
      << "    kNonterminalNames,\n};\n\n}  // namespace quirma::builder\n";
}

}  // namespace quirma::builder::gen
