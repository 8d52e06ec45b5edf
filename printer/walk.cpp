// The tree walkers. For now only the end of a file is printed; the walkers of
// declarations, statements and expressions come next.
#include "printer/engine.h"

namespace quirma::printer {

namespace {

// The layout after the last token of the unit is the gap in front of the
// end-of-unit marker. When the input's last line ends in blanks without a
// line end, the scanner has joined them to the marker, whose text then does
// not begin with a line end: that part is written as a line-ending piece.
void printEndOfFile(const tree::EndOfUnit* end) {
  setPosition(end->location);
  const Text& text = end->text;
  if (text.length > 0 && !isLineTerminatorChar(text.chars[0])) {
    int at = 2;
    while (at < text.length && text.chars[at] != '@') ++at;
    writeChunk(text.chars, at);
  }
  emitText("", 0);
}

[[noreturn]] void unsupported() {
  base::writeStringToMessages("Internal error: \n\"Print\": no walker for this compilation unit yet\n");
  base::exitProgram(1);
}

}  // namespace

void printCompilationUnit(Node* unit) {
  if (unit->kind != tree::NodeKind::CompilationUnit) unsupported();
  const auto* only = tree::as<tree::CompilationUnit>(unit);
  if (only->types != nullptr) unsupported();
  printEndOfFile(tree::as<tree::EndOfUnit>(only->end));
}

}  // namespace quirma::printer
