/*
 * Maps a level number to its action table; levels 0 and 1 each have their own table.
 */
#include "builder/actions.h"

namespace quirma::builder {

extern const LevelActions actionsOfLevel0;
extern const LevelActions actionsOfLevel1;
extern const LevelActions actionsOfLevel2;

const LevelActions& levelActions(int level) {
  if (level == 0) return actionsOfLevel0;
  if (level == 1) return actionsOfLevel1;
  // Any other level, including negative ones, gets level 2's table.
  return actionsOfLevel2;
}

}  // namespace quirma::builder
