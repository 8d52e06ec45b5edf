/*
 * Reads a grammar file into a Grammar. Terminals are the scanner symbols allowed at the chosen
 * language level, and a terminal's code is its position in that filtered list. Each non-blank line
 * reads "<number> <Left> -> symbols => action". Reader checks the text in stages (terminals, line
 * splitting, nonterminal numbering, then each production and its action) and stops at the first
 * failure, writing "path:line: text" into the caller's error string. Nonterminal 0 is S' with the
 * implicit production 0, S' -> CompilationUnit, so production numbers match positions in
 * Grammar::productions.
 */
#include "parser/generator/grammar.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace quirma::parser::gen {

namespace {

// The start production S' -> CompilationUnit is implicit.
const char* const kStartSymbol = "CompilationUnit";

// Filled from symbols.def by the QUIRMA_SYMBOL macro; #id turns each id into a string.
const ScannerSymbol kAllSymbols[] = {
#define QUIRMA_SYMBOL(id, name, level) {#id, name, level},
#include "scanner/symbols.def"
};

std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  // Stream extraction splits at any whitespace, so a trailing carriage return from CRLF lines is
  // dropped too.
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool isNumber(const std::string& word) {
  // Digits only, with no sign; an empty word is not a number.
  if (word.empty()) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool isName(const std::string& word) {
  // A letter first, then letters, digits or underscores.
  if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) {
    return false;
  }
  for (char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// One line of the file, split at "->" and "=>".
struct RawProduction {
  int line = 0;
  int number = 0;
  std::string lhs;
  std::vector<std::string> rhs;
  std::vector<std::string> action;
};

class Reader {
 public:
  // Writes into the caller's grammar and error string, which must outlive the Reader.
  Reader(const std::string& path, int level, Grammar& grammar,
         std::string& error)
      : path_(path), level_(level), grammar_(grammar), error_(error) {}

  bool read(const std::string& text) {
    if (!loadTerminals()) return false;
    std::vector<RawProduction> raw;
    if (!splitLines(text, raw)) return false;
    if (!numberNonterminals(raw)) return false;
    for (const RawProduction& r : raw) {
      if (!addProduction(r)) return false;
    }
    return true;
  }

 private:
  bool fail(int line, const std::string& text) {
    error_ = path_ + ":" + std::to_string(line) + ": " + text;
    return false;
  }

  bool loadTerminals() {
    if (level_ < 0 || level_ > 2) return fail(0, "no such language level");
    for (const ScannerSymbol& s : scannerSymbols(level_)) {
      // A terminal's code is its index here, so codes depend on the level.
      grammar_.terminalIds.push_back(s.id);
      grammar_.terminalNames.push_back(s.name);
    }
    return true;
  }

  bool splitLines(const std::string& text, std::vector<RawProduction>& raw) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      std::size_t hash = line.find('#');
      // A '#' starts a comment that runs to the end of the line.
      if (hash != std::string::npos) line.erase(hash);
      std::vector<std::string> words = splitBlanks(line);
      if (words.empty()) continue;
      RawProduction r;
      r.line = lineNumber;
      // At least four words are required, but the fourth may be "=>", so "3 A -> => absent" gives
      // an empty right side.
      if (words.size() < 4 || !isNumber(words[0]) || words[2] != "->") {
        return fail(lineNumber, "expected '<number> <Left> -> ... => ...'");
      }
      r.number = std::stoi(words[0]);
      r.lhs = words[1];
      std::size_t i = 3;
      for (; i < words.size() && words[i] != "=>"; ++i) {
        r.rhs.push_back(words[i]);
      }
      if (i == words.size()) return fail(lineNumber, "missing '=>' and action");
      r.action.assign(words.begin() + static_cast<long>(i) + 1, words.end());
      if (r.action.empty()) return fail(lineNumber, "missing action");
      // Production numbers must match file order: the third production line must carry 3.
      if (r.number != static_cast<int>(raw.size()) + 1) {
        return fail(lineNumber, "production numbers must run 1, 2, 3, ... "
                                "without gaps (expected " +
                                    std::to_string(raw.size() + 1) + ")");
      }
      // A name that is also a terminal cannot be a left side.
      if (!isName(r.lhs) || grammar_.terminalCode(r.lhs) >= 0) {
        return fail(lineNumber, "the left side must be a nonterminal name");
      }
      raw.push_back(r);
    }
    // lineNumber is then the count of lines read.
    if (raw.empty()) return fail(lineNumber, "no productions");
    return true;
  }

  bool numberNonterminals(const std::vector<RawProduction>& raw) {
    grammar_.nonterminalNames.push_back("S'");
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const std::string& lhs = raw[i].lhs;
      // Runs of one left side share a number; meeting a name again after another one fails, so A,
      // A, B, A is rejected at the last A.
      if (i > 0 && raw[i - 1].lhs == lhs) continue;
      if (numbers_.count(lhs) != 0) {
        return fail(raw[i].line, "the productions of " + lhs +
                                     " must be consecutive");
      }
      numbers_[lhs] = static_cast<int>(grammar_.nonterminalNames.size());
      grammar_.nonterminalNames.push_back(lhs);
    }
    grammar_.productionsOf.assign(grammar_.nonterminalNames.size(), {});
    auto unit = numbers_.find(kStartSymbol);
    if (unit == numbers_.end()) {
      return fail(raw.back().line, std::string("no productions of the start "
                                               "symbol ") + kStartSymbol);
    }
    Production start;
    start.number = 0;
    start.lhs = 0;
    // Production 0 is pushed before any other, which keeps productions[i].number == i for the
    // productions added later.
    start.rhs.push_back(grammar_.nonterminalSymbol(unit->second));
    start.action.kind = Action::Kind::Chain;
    start.action.chain = 1;
    start.action.text = "$1";
    grammar_.productions.push_back(start);
    grammar_.productionsOf[0].push_back(0);
    return true;
  }

  bool addProduction(const RawProduction& r) {
    Production p;
    p.number = r.number;
    // at() cannot fail here, because numberNonterminals registered every left side.
    p.lhs = numbers_.at(r.lhs);
    for (const std::string& word : r.rhs) {
      // A word is tried as a terminal first, so terminal names take precedence.
      int code = grammar_.terminalCode(word);
      if (code >= 0) {
        p.rhs.push_back(code);
        continue;
      }
      auto found = numbers_.find(word);
      if (found == numbers_.end()) {
        return fail(r.line, "'" + word +
                                "' is neither a symbol of this level nor a "
                                "nonterminal with productions");
      }
      p.rhs.push_back(grammar_.nonterminalSymbol(found->second));
    }
    if (!parseAction(r, p)) return false;
    // Productions are appended in file order, so each productionsOf list is ascending by number.
    grammar_.productionsOf[p.lhs].push_back(p.number);
    grammar_.productions.push_back(p);
    return true;
  }

  // "$k" -> k when it names a right-side symbol, else 0.
  int position(const std::string& word, const Production& p) const {
    if (word.size() < 2 || word[0] != '$' || !isNumber(word.substr(1))) {
      return 0;
    }
    int k = std::stoi(word.substr(1));
    // "$2" with three right-side symbols gives 2; "$0" or "$4" gives 0.
    return k >= 1 && k <= static_cast<int>(p.rhs.size()) ? k : 0;
  }

  bool isNonterminalAt(const Production& p, int k) const {
    // k == 0 is rejected, so a bad position always fails the check.
    return k > 0 && !grammar_.isTerminal(p.rhs[k - 1]);
  }

  bool parseAction(const RawProduction& r, Production& p) {
    const std::vector<std::string>& a = r.action;
    Action& action = p.action;
    for (const std::string& word : a) {
      // The action text is its words joined by single spaces.
      action.text += (action.text.empty() ? "" : " ") + word;
    }
    const std::string& first = a[0];
    // first is never empty, since words come from splitBlanks and the action has been checked to
    // be non-empty.
    if (a.size() == 1 && first[0] == '$') {
      action.kind = Action::Kind::Chain;
      action.chain = position(first, p);
      if (!isNonterminalAt(p, action.chain)) {
        return fail(r.line, "a chain must name a right-side nonterminal");
      }
      return true;
    }
    if (a.size() == 1 && first == "absent") {
      action.kind = Action::Kind::Absent;
      return true;
    }
    if (a.size() == 1 && first == "emptylist") {
      action.kind = Action::Kind::EmptyList;
      return true;
    }
    if (a.size() == 1 && (first == "true" || first == "false")) {
      action.kind = first == "true" ? Action::Kind::True : Action::Kind::False;
      return true;
    }
    if (first == "list") return parseList(r, p);
    return parseNode(r, p);
  }

  bool parseList(const RawProduction& r, Production& p) {
    const std::vector<std::string>& a = r.action;
    Action& action = p.action;
    action.kind = Action::Kind::List;
    // Accepts exactly "list $h $t" or "list $h empty".
    if (a.size() != 3) return fail(r.line, "expected 'list $h $t'");
    action.listHead = position(a[1], p);
    if (!isNonterminalAt(p, action.listHead)) {
      return fail(r.line, "a list head must name a right-side nonterminal");
    }
    // With "empty", listTail is not set.
    if (a[2] == "empty") return true;
    action.listTail = position(a[2], p);
    if (!isNonterminalAt(p, action.listTail)) {
      return fail(r.line, "a list tail must be 'empty' or name a right-side "
                          "nonterminal");
    }
    return true;
  }

  bool parseNode(const RawProduction& r, Production& p) {
    const std::vector<std::string>& a = r.action;
    Action& action = p.action;
    action.kind = Action::Kind::Node;
    std::string type = a[0];
    // An optional ":<digits>" suffix gives the node kind, as in Binary:3; "Binary:" fails because
    // an empty suffix is not a number.
    std::size_t colon = type.find(':');
    if (colon != std::string::npos) {
      if (!isNumber(type.substr(colon + 1))) {
        return fail(r.line, "a node kind must be a number");
      }
      action.nodeKind = std::stoi(type.substr(colon + 1));
      type.erase(colon);
    }
    if (!isName(type) || !std::isupper(static_cast<unsigned char>(type[0]))) {
      return fail(r.line, "unknown action '" + a[0] + "'");
    }
    action.nodeType = type;
    for (std::size_t i = 1; i < a.size(); ++i) {
      std::size_t eq = a[i].find('=');
      // eq == 0 rejects an empty field name; an empty value fails the check below.
      if (eq == std::string::npos || eq == 0) {
        return fail(r.line, "a node field must be written name=value");
      }
      ActionField field{a[i].substr(0, eq), a[i].substr(eq + 1)};
      const std::string& v = field.value;
      // A value is a valid $k, one of the four keywords, or a digit string, as in left=$1 or op=5.
      bool valid = position(v, p) > 0 || v == "absent" || v == "emptylist" ||
                   v == "true" || v == "false" || isNumber(v);
      if (!valid) {
        return fail(r.line, "bad value '" + v + "' of field " + field.name);
      }
      action.fields.push_back(field);
    }
    return true;
  }

  std::string path_;
  int level_;
  Grammar& grammar_;
  std::string& error_;
  std::map<std::string, int> numbers_;
};

}  // namespace

int Grammar::terminalCode(const std::string& name) const {
  // Linear search; -1 when the name is not a terminal at this level.
  for (int code = 0; code < terminalCount(); ++code) {
    if (terminalNames[code] == name) return code;
  }
  return -1;
}

int Grammar::nonterminalNumber(const std::string& name) const {
  // Starts at 1, so S' at index 0 is never found by name.
  for (int n = 1; n <= nonterminalCount(); ++n) {
    if (nonterminalNames[n] == name) return n;
  }
  return -1;
}

std::vector<ScannerSymbol> scannerSymbols(int level) {
  std::vector<ScannerSymbol> symbols;
  for (const ScannerSymbol& s : kAllSymbols) {
    // Keeps the table order, so a higher level's list contains every lower level's symbols.
    if (s.lowestLevel <= level) symbols.push_back(s);
  }
  return symbols;
}

bool parseGrammar(const std::string& text, const std::string& path, int level,
                  Grammar& grammar, std::string& error) {
  // Resets the grammar so nothing from an earlier parse remains; after a failure it may be partly
  // filled.
  grammar = Grammar{};
  grammar.level = level;
  return Reader(path, level, grammar, error).read(text);
}

bool readGrammar(const std::string& path, int level, Grammar& grammar,
                 std::string& error) {
  // Binary mode passes the bytes on unchanged; line splitting and blank splitting handle the line
  // ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the file";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseGrammar(text.str(), path, level, grammar, error);
}

}  // namespace quirma::parser::gen
