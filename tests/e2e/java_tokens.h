// An independent Java tokenizer for checking the program's output against its
// input: the tokens of both must agree, comments included, whatever happened
// to the whitespace between them.
//
// The tokenizer is deliberately simple and separate from the program's own
// scanner, so that a fault of the scanner cannot hide the same fault in the
// printer. It knows comments, string and character literals, identifiers
// (any byte from 0x80 and backslash escapes count as identifier characters),
// numbers and the Java operators by longest match. A comment is kept with
// every run of whitespace in it shrunk to one blank and none at its end, since
// the printer re-indents the lines of block comments and drops blanks at line
// ends.
#pragma once

#include <string>
#include <vector>

namespace quirma::testing {

struct JavaToken {
  std::string text;
  int line;  // 1-based line of the token's first character
};

std::vector<JavaToken> javaTokens(const std::string& source);

// What the comparison of an input's tokens with an output's allows besides
// equality: braces that the output adds around statement bodies, and empty
// bracket pairs that move from a declared name to its type.
struct TokenAllowance {
  bool insertedBraces = false;
  bool movedDims = false;
};

struct TokenComparison {
  bool same = true;
  std::string difference;  // where and how the streams part, when !same
  int insertedBracePairs = 0;
  int inputTokens = 0;
};

TokenComparison compareJavaTokens(const std::string& input, const std::string& output,
                                  TokenAllowance allowance);

}  // namespace quirma::testing
