// Test support: Java source (the default language level) into the syntax
// tree the front end builds for it, for printer tests that want real Java
// before the front end is there. The snippet scanner queues the layout; a
// recursive-descent parser builds every node through its constructor with a
// location registered at the construct's first token after the locations of
// its children; the end-of-unit marker is made as the scanner makes it (the
// trailing blanks of a last line without line end belong to it).
//
// It accepts what the tree can hold and is not a checker: it rejects what
// it cannot parse and does not look for every error the real parser would
// report.
#pragma once

#include <string>

#include "snippet.h"

namespace quirma::testsupport {

struct ParsedJava {
  tree::PrintJob* job = nullptr;  // null after a syntax error
  const Snippet* snippet = nullptr;
  std::string error;  // "offset 17: expected ';'"
};

ParsedJava parseJava(const char* source, int length);
ParsedJava parseJava(const std::string& source);

}  // namespace quirma::testsupport
