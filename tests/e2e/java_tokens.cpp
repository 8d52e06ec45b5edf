/*
 * Splits Java text into tokens, each with the line it starts on, and compares an input's tokens
 * with an output's. Comments stay tokens with their whitespace shrunk, so a reflowed comment still
 * matches. compareJavaTokens walks both token lists in step. Its allowance lets empty bracket
 * pairs move within a declaration and lets braces appear only in the output. The first mismatch is
 * reported with each side's token and line.
 */
#include "tests/e2e/java_tokens.h"

#include <array>
#include <cstring>
#include <string_view>

namespace quirma::testing {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentifierPart(char c) { return isIdentifierStart(c) || isDigit(c); }

// Longest first, so that the first match is the longest.
constexpr std::array<std::string_view, 37> kOperators = {
    ">>>=", "<<=", ">>=", ">>>", "...", "->", "::", "++", "--", "&&", "||", "==", "!=",
    "<=",   ">=",  "+=",  "-=",  "*=",  "/=", "&=", "|=", "^=", "%=", "<<", ">>", "=",
    ">",    "<",   "!",   "~",   "?",   ":",  "+",  "-",  "*",  "/",  "&"};

std::size_t operatorLength(const std::string& s, std::size_t i) {
  for (std::string_view op : kOperators) {
    if (s.compare(i, op.size(), op) == 0) return op.size();
  }
  return 1;  // | ^ % ( ) [ ] { } ; , . @ and anything unknown
}

// Whitespace runs shrunk to one blank, none at the end.
std::string normalizedComment(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (isSpace(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::size_t quotedEnd(const std::string& s, std::size_t i) {
  char quote = s[i++];
  while (i < s.size() && s[i] != quote && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
  return i < s.size() && s[i] == quote ? i + 1 : i;
}

std::size_t numberEnd(const std::string& s, std::size_t i) {
  bool hex = s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0;
  ++i;
  while (i < s.size()) {
    char c = s[i];
    char previous = s[i - 1];
    // A sign joins the number only right after its exponent letter, e or E for decimal, p or P for
    // hex: '1e-5' is one token, while '0xE+1' gives '0xE', '+', '1'.
    bool exponent = hex ? (previous == 'p' || previous == 'P') : (previous == 'e' || previous == 'E');
    if (isIdentifierPart(c) || c == '.' || ((c == '+' || c == '-') && exponent)) {
      ++i;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

std::vector<JavaToken> javaTokens(const std::string& s) {
  std::vector<JavaToken> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (isSpace(c) || c == '\x1a') {
      if (c == '\n') ++line;
      ++i;
      continue;
    }
    std::size_t end;
    bool comment = false;
    if (s.compare(i, 2, "//") == 0) {
      end = s.find_first_of("\r\n", i);
      if (end == std::string::npos) end = s.size();
      comment = true;
    } else if (s.compare(i, 2, "/*") == 0) {
      end = s.find("*/", i + 2);
      // An unclosed block comment runs to the end of the text.
      end = end == std::string::npos ? s.size() : end + 2;
      comment = true;
    } else if (c == '"' || c == '\'') {
      end = quotedEnd(s, i);
    } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
      end = numberEnd(s, i);
    } else if (isIdentifierStart(c)) {
      end = i + 1;
      while (end < s.size() && isIdentifierPart(s[end])) ++end;
    } else {
      end = i + operatorLength(s, i);
    }
    std::string text = s.substr(i, end - i);
    tokens.push_back({comment ? normalizedComment(text) : text, line});
    // Newlines inside the token, as in a block comment, advance line for the next token only.
    for (std::size_t k = i; k < end; ++k) line += s[k] == '\n';
    i = end;
  }
  return tokens;
}

TokenComparison compareJavaTokens(const std::string& input, const std::string& output,
                                  TokenAllowance allowance) {
  std::vector<JavaToken> in = javaTokens(input);
  std::vector<JavaToken> out = javaTokens(output);
  TokenComparison result;
  result.inputTokens = static_cast<int>(in.size());
  auto fail = [&](std::size_t i, std::size_t j, const std::string& why) {
    result.same = false;
    auto describe = [](const std::vector<JavaToken>& t, std::size_t k) {
      return k < t.size() ? "'" + t[k].text + "' (line " + std::to_string(t[k].line) + ")"
                          : std::string("the end");
    };
    result.difference = why + ": input " + describe(in, i) + ", output " + describe(out, j);
    return result;
  };
  auto emptyDim = [](const std::vector<JavaToken>& t, std::size_t k) {
    return k + 1 < t.size() && t[k].text == "[" && t[k + 1].text == "]";
  };
  // Bracket pairs that moved stay within their declaration: the counts
  // skipped on the two sides agree at every ';' and brace that both have.
  int dimsIn = 0, dimsOut = 0, opened = 0, closed = 0;
  std::size_t i = 0, j = 0;
  // An input pair is skipped before an output one, so 'int [ ] a ;' against 'int a [ ] ;' goes:
  // int matches, the input's pair makes dimsIn 1, a matches, the output's pair makes dimsOut 1,
  // and ';' finds the counts equal.
  while (i < in.size() || j < out.size()) {
    if (allowance.movedDims && emptyDim(in, i)) {
      ++dimsIn, i += 2;
    } else if (allowance.movedDims && emptyDim(out, j)) {
      ++dimsOut, j += 2;
    } else if (i < in.size() && j < out.size() && in[i].text == out[j].text) {
      const std::string& t = in[i].text;
      // The counts are checked at each shared ';' or brace, so a pair cannot cross into another
      // declaration and be made up later.
      if ((t == ";" || t == "{" || t == "}") && dimsIn != dimsOut) {
        return fail(i, j, "bracket pairs moved across a declaration");
      }
      ++i, ++j;
    } else if (allowance.insertedBraces && j < out.size() &&
               (out[j].text == "{" || out[j].text == "}")) {
      (out[j].text == "{" ? opened : closed) += 1;
      ++j;
    } else {
      return fail(i, j, "the tokens differ");
    }
  }
  if (dimsIn != dimsOut) return fail(i, j, "bracket pairs lost or added");
  // Inserted braces must balance, and each open and close counts as one pair.
  if (opened != closed) return fail(i, j, "inserted braces do not pair up");
  result.insertedBracePairs = opened;
  return result;
}

}  // namespace quirma::testing
