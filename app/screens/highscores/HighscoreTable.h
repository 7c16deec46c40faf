#pragma once
// The five ranked rows of a highscore table under a header over a framed box, as the
// solitaire and campaign table screens show them.

#include <cstddef>

#include "presentation/profile/GameSettings.h"
#include "presentation/resources/FitName.h"

class hgeFont;
class hgeGUI;
class hgeGUIStaticBitmap;
class hgeGUIStaticText;

// The solitaire table of (difficulty, startLevel), or null when either lies outside its
// range (an edited profile), so that no other table is shown in its place.
// The room of a name in a table of ranks, names and points (rank, name and points centred
// on x 240, 510 and 765): between the rank column's numbers and the points column's, which
// hold up to six digits (x 290 to 730), less a glyph's reach past its advance.
constexpr float HighscoreNameWidth = 436;

const HighscoreEntry* solitaireTable(const GameSettings& settings, int difficulty, int startLevel);

struct HighscoreTable {
  // Adds the three headers (ids headerId..headerId + 2), the box picture (boxId) and the
  // rank, name and points cells (firstCellId + r, + 5 + r, + 10 + r) to the container.
  void build(hgeGUI* gui, const char* rankKey, int headerId, int boxId, int firstCellId);
  // Shows the five entries (best first); null empties the names and points.
  void fill(const HighscoreEntry* entries);

  char rankTexts[HighscoreRanks][16] = {};
  char nameTexts[HighscoreRanks][ProfileNameSize] = {};
  char pointsTexts[HighscoreRanks][256] = {};
  hgeGUIStaticText* headers[3] = {};
  hgeGUIStaticBitmap* box = nullptr;
  hgeGUIStaticText* rankCells[HighscoreRanks] = {};
  hgeGUIStaticText* nameCells[HighscoreRanks] = {};
  hgeGUIStaticText* pointsCells[HighscoreRanks] = {};
};
