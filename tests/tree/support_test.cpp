/*
 * Checks the snippet support: layout pieces queued as the scanner forms them, token texts and
 * offsets with an embedded NUL, dumps turned into trees and printed back unchanged, and locations
 * taken from tokens and children in registration order. The helpers turn the queued pieces and the
 * token array into vectors that EXPECT_EQ can compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snippet.h"

namespace quirma::testsupport {
namespace {

using tree::CommentRecord;

// The defaulted == compares position and text, so whole vectors of pieces compare directly.
struct Piece {
  int position;
  std::string text;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> queuedPieces() {
  std::vector<Piece> out;
  // The bound lies past any snippet here, so every queued piece is taken.
  for (const CommentRecord& c : tree::takeCommentsUpTo(1 << 30)) {
    out.push_back({tree::commentPosition(&c), std::string(c.text, c.length)});
  }
  return out;
}

std::vector<std::string> tokenTexts(const Snippet* s) {
  std::vector<std::string> out;
  for (int i = 0; i < s->count; ++i) out.emplace_back(s->tokens[i].text, s->tokens[i].length);
  return out;
}

// The pieces the scanner forms; positions count the characters in front.
TEST(SnippetTest, LayoutPiecesAreFormedAsTheScannerFormsThem) {
  // e.g. "a  \n  b": the blanks before the line end join it as "  \n" at position 1, and each
  // blank after it is its own piece, at 4 and 5.
  struct Case {
    const char* source;
    std::vector<Piece> pieces;
  } cases[] = {
      {"a   b", {{1, " "}, {2, " "}, {3, " "}}},
      {"a  \n  b", {{1, "  \n"}, {4, " "}, {5, " "}}},
      {"a \r\nb", {{1, " \r\n"}}},
      {"a\rb\rc", {{1, "\r"}, {3, "\r"}}},
      {"a/* x\n y */b", {{1, "/* x\n y */"}}},
      {"a// c\nb", {{1, "// c"}, {5, "\n"}}},
      {"a\fb\f\n", {{1, "\f"}, {3, "\f"}, {4, "\n"}}},
      {"\t \t\r\n\r\n", {{0, "\t \t\r\n"}, {5, "\r\n"}}},
      {"a\r \nb", {{1, "\r"}, {2, " \n"}}},
  };
  // Each scanSnippet resets the queue, so no case sees another case's pieces.
  for (const Case& c : cases) {
    scanSnippet(c.source);
    EXPECT_EQ(queuedPieces(), c.pieces) << c.source;
  }
}

TEST(SnippetTest, TokensKeepTheirOffsetsAndNulBytes) {
  const char source[] = "x = \"a\0b\" >>= - -1;";
  // The length leaves out only the final NUL, so the NUL inside the literal is scanned. Offsets: x
  // 1, = 3, the literal at 5 over five characters, a blank, then ">>=" at 11.
  const Snippet* s = scanSnippet(source, sizeof source - 1);
  EXPECT_EQ(tokenTexts(s), (std::vector<std::string>{"x", "=", std::string("\"a\0b\"", 5), ">>=", "-",
                                                      "-", "1", ";"}));
  EXPECT_EQ(s->tokens[2].offset, 5);
  EXPECT_EQ(s->tokens[3].offset, 11);
}

TEST(SnippetTest, TreesAreBuiltFromTheirDumps) {
  // No snippet is given, so each '@k' is a raw offset; printing with locations and wrap headers
  // must give back the input character for character.
  const char* dumps[] = {
      "ParameterizedType@1(NamedType@1(SimpleName@1(\"Map\")), TypeArgumentList1@5("
      "ReferenceTypeArgument@5(NamedType@5(SimpleName@5(\"K\"))), ','@6, ReferenceTypeArgument1@8("
      "ReferenceType1@8(NamedType@8(SimpleName@8(\"V\"))))))",
      "ClassDeclaration@1(-, \"A\\x00\", -, -, -, ClassBody@9([]))",
      "ExpressionInitializer@3{12,2}(DecimalIntegerLiteral@3{0,-1}(\"1\"))",
      "OnDemandImport@1(1, SimpleName@8(\"java\"), ';'@12)",
  };
  for (const char* d : dumps) {
    EXPECT_EQ(std::string(tree::dumpNode(buildTree(d), tree::kDumpLocations | tree::kDumpWrapHeaders)), d);
  }
}

TEST(SnippetTest, LocationsComeFromTokensAndChildren) {
  // With two leading blanks the tokens x, =, 1 and ; have offsets 3, 5, 7 and 8, so '@0' to '@3'
  // map to those, and nodes without '@' take their first child's offset.
  const Snippet* s = scanSnippet("  x = 1;");
  tree::Node* node = buildTree(
      "ExpressionStatement(AssignmentStatementExpression(Assignment(SimpleName@0(\"x\"), "
      "AssignOperator('='@1), DecimalIntegerLiteral@2(\"1\"))), ';'@3)",
      s);
  EXPECT_EQ(std::string(tree::dumpNode(node, tree::kDumpLocations)),
            "ExpressionStatement@3(AssignmentStatementExpression@3(Assignment@3(SimpleName@3(\"x\"), "
            "AssignOperator@5('='@5), DecimalIntegerLiteral@7(\"1\"))), ';'@8)");
  // Registered children first: the outermost construct at an offset heads
  // the registry there and receives the layout in front of the token.
  tree::attachComments();
  tree::SourceLocation* first = tree::firstLocation();
  EXPECT_EQ(first, node->location);
  tree::CommentRange before = tree::commentsBefore(first);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(std::string(before.first->text), " ");
}

}  // namespace
}  // namespace quirma::testsupport
