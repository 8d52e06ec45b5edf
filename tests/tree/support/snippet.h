// Test support: Java snippets scanned into tokens and layout pieces, and
// syntax trees built from the dump notation, so that tests can print real
// text before the scanner and the parser exist.
#pragma once

#include "tree/tree.h"

namespace quirma::testsupport {

using base::String;

struct SnippetToken {
  int offset;  // 1-based offset of the first character
  const char* text;
  int length;
};

struct Snippet {
  String source;
  int length;
  const SnippetToken* tokens;
  int count;
};

// Empties the layout queue and the location registry, queues every layout
// piece of the source the way the scanner forms them (a blank run followed by
// a line end is one piece with it, otherwise each blank is a piece; line ends
// LF, CR LF, lone CR; form feeds alone; block and line comments, a line
// comment without its line end), counts their line ends as the scanner does,
// and returns the tokens. Collector memory.
const Snippet* scanSnippet(const char* source, int length);
const Snippet* scanSnippet(const char* source);

// A tree from the dump notation of tree/tree.h, with optional field names:
//   ClassDeclaration@0(-, "A", -, -, -, ClassBody@2([]))
// Every node's location is registered (newLocation) after its children's.
// `@k` is the offset of token k of the snippet, or the offset k itself when
// there is no snippet. A node without '@' takes the location offset of its
// first child that has one. Malformed descriptions abort the test binary.
tree::Node* buildTree(const char* description, const Snippet* snippet = nullptr);

}  // namespace quirma::testsupport
