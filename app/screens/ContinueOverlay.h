#pragma once
// The frame work shared by the overlays that announce a record over the board and close
// with their one Continue control: the controls come in, Continue fades them out, and
// the overlay closes once they are gone. The campaign table and its name entry, which
// lead on to another screen instead, share the picture and table routines.

#include <cstddef>
#include <cstdint>

#include "platform/engine/HGE.h"

class GameStage;
class hgeGUI;
class hgeGUIStaticText;
class hgeSprite;
struct HighscoreEntry;

namespace continueoverlay {

// The id of the Continue control in such an overlay.
constexpr int ContinueId = 1;
// The overlay picture every such screen shows over the one below.
constexpr const char* OverlayPicture = "data/UI/textoverlay_winner.dds";
constexpr const char* OverlayPictureError = "Can't load 'textoverlay_winner.dds'";

// Brings the controls in with Continue focused, and forgets an earlier choice.
void enter(hgeGUI* gui, int& chosenId);
// One frame of the controls; closes the overlay when Continue's fade-out has ended.
void update(hgeGUI* gui, int& chosenId, float seconds);
// The screen below, the overlay's picture (when it loaded), then the controls.
void render(GameStage* under, hgeSprite* picture, hgeGUI* gui);

// A picture over the whole screen, or null when it cannot be loaded; the failure is
// reported when failure is not null.
hgeSprite* loadPicture(const char* path, HTEXTURE& texture, const char* failure);
// Lets go of a picture loadPicture made (either may be empty).
void freePicture(hgeSprite*& sprite, HTEXTURE& texture);

// The five-row table of an overlay: its title (id 2), the rank, player and points
// headers (ids 3 to 5) and the box (id 21).
void addTableHeader(hgeGUI* gui, const char* titleKey);
// Row r's rank, name and points cells (ids 6 + r, 11 + r and 16 + r), showing rankText
// and pointsText, which the screen keeps.
struct TableRow {
  hgeGUIStaticText* rank;
  hgeGUIStaticText* name;
  hgeGUIStaticText* points;
};
TableRow addTableRow(hgeGUI* gui, int r, const char* rankText, const char* pointsText);
// Shows an entry (null: an empty row) in a row's cells, writing its name as far as it fits
// the name column into nameText (ProfileNameSize bytes) and its points into pointsText
// (size bytes), and gives the row its colour.
void fillTableRow(const TableRow& row, const HighscoreEntry* entry, char* nameText, char* pointsText,
                  std::size_t size, uint32_t colour);

}  // namespace continueoverlay
