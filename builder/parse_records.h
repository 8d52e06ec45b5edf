// The parser's records, as the parser engine will declare them in
// parser/parser.h; removed when the engine is merged.
#pragma once

#include "base/base.h"
#include "parser/parser.h"

namespace quirma::parser {

struct TokenRecord {
  TokenRecord* next;
  int start;
  base::String value;
  int length;
};

struct ProductionNode {
  int production;
  ProductionNode* next;
};

void parseJavaSource(int level);
void expectEndOfInput(int level);
TokenRecord* firstTokenRecord();
int nextProduction();

}  // namespace quirma::parser
