#pragma once
// The tutorial's rules that need no board: where its buttons and click targets lie, and
// how a new card is sorted into the user's hand.

#include <cstdint>
#include <vector>

constexpr int TutorialHandSlots = 8;

// One slot of the user's hand as the sorting sees it.
struct TutorialHandCard {
  bool shown = false;
  int32_t colour = -1;
  int32_t value = -1;
};

// One slide of the sorting: slot `to` takes the card that slot `from` showed.
struct TutorialHandShift {
  int32_t to;
  int32_t from;
  int32_t colour;
  int32_t value;
};

struct TutorialHandRoom {
  int32_t slot = -1;                      // where the new card goes; -1 when the hand has no free slot
  std::vector<TutorialHandShift> shifts;  // in the order in which they are made
};

// Makes room for (colour, value) in a hand kept sorted by colour, then value: the free
// slot is the last empty or hidden one; the cards between it and the new card's place
// move one slot towards it.
TutorialHandRoom planHandRoom(const TutorialHandCard (&hand)[TutorialHandSlots], int32_t colour,
                              int32_t value);

// The centre of the user's hand slot (0-7) in design pixels.
void tutorialHandSlotCentre(int32_t slot, float* x, float* y);

// Inside the 48 x 54 click rectangle around the hand slot's centre (bounds inclusive).
bool insideHandCardArea(int32_t slot, float x, float y);
// Strictly closer than radius to the centre.
bool insideCircle(float centreX, float centreY, float radius, float x, float y);
// Near the row marker of colour 1 or near one of the nine nodes of path 1.
bool insidePathArea(float x, float y);
// Near the draw pile or the discard pile of colour 4 (the click radius of the piles).
bool insideDrawPileArea(float x, float y);
bool insideDiscardPileArea(float x, float y);
// Near a figure standing at (figureX, figureY).
bool insideFigureArea(float figureX, float figureY, float x, float y);

// A button label centred on x 856 with its top at `top` (663 Next, 703 Exit), width the
// label's text measured in the label font and height the font's: the clickable box,
// bounds inclusive; Next never reaches into the rows of Exit.
struct TutorialButtonArea {
  float left, top, right, bottom;
  bool contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
TutorialButtonArea tutorialNextArea(float labelWidth, float fontHeight);
TutorialButtonArea tutorialExitArea(float labelWidth, float fontHeight);
