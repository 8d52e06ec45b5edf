// The tables of the levels that this build has grammars for. The build
// defines QUIRMA_PARSER_HAS_LEVELn for each generated level.
#include "parser/parser.h"

namespace quirma::parser {

#if QUIRMA_PARSER_HAS_LEVEL0
extern const LevelTables tablesOfLevel0;
#endif
#if QUIRMA_PARSER_HAS_LEVEL1
extern const LevelTables tablesOfLevel1;
#endif
#if QUIRMA_PARSER_HAS_LEVEL2
extern const LevelTables tablesOfLevel2;
#endif

const LevelTables* levelTables(int level) {
  switch (level) {
#if QUIRMA_PARSER_HAS_LEVEL0
    case 0:
      return &tablesOfLevel0;
#endif
#if QUIRMA_PARSER_HAS_LEVEL1
    case 1:
      return &tablesOfLevel1;
#endif
#if QUIRMA_PARSER_HAS_LEVEL2
    case 2:
      return &tablesOfLevel2;
#endif
    default:
      return nullptr;
  }
}

}  // namespace quirma::parser
