#pragma once
// The frame work shared by the overlays that announce a record over the board and close
// with their one Continue control: the controls come in, Continue fades them out, and
// the overlay closes once they are gone.

class GameStage;
class hgeGUI;
class hgeSprite;

namespace continueoverlay {

// The id of the Continue control in such an overlay.
constexpr int ContinueId = 1;

// Brings the controls in with Continue focused, and forgets an earlier choice.
void enter(hgeGUI* gui, int& chosenId);
// One frame of the controls; closes the overlay when Continue's fade-out has ended.
void update(hgeGUI* gui, int& chosenId, float seconds);
// The screen below, the overlay's picture (when it loaded), then the controls.
void render(GameStage* under, hgeSprite* picture, hgeGUI* gui);

}  // namespace continueoverlay
