/*
 * Fills one table with positions, sizes, colours and times for a screen of 1024 x 768 pixels.
 * makeLayoutData builds the whole table by value; theLayout starts as its result, and
 * initLayoutData assigns a fresh one. The GUI controls read theLayout for colours, fonts and the
 * screen origin. Fonts, cursors, textures and the string table are null in the result, so they
 * must be filled in before a control that uses them is built.
 */
#include "presentation/layout/LayoutData.h"

namespace {

constexpr LayoutPoint P(float x, float y) { return LayoutPoint{x, y}; }

// Builds every value of the design; the handles stay null.
constexpr LayoutData makeLayoutData() {
  LayoutData d{};
  // Controls add this origin to their rectangle's corner; at (0, 0) layout and screen coordinates
  // are the same.
  d.screenOrigin = P(0, 0);
  d.screenSize = P(1024, 768);
  d.windowSize = LayoutExtent{1024, 768};

  d.stringTable = nullptr;
  // Menu items, labels and the server list copy these pointers when built, so a control made while
  // they are null draws no text even after the fonts are loaded.
  for (hgeFont*& font : d.fonts) font = nullptr;

  // Colours are 0xAARRGGBB: this one is opaque (FF) with red D7, green E8 and blue 84. The server
  // list masks out the top byte to reuse the colour with its own alpha.
  d.textColor = 0xFFD7E884u;
  d.whiteTextColor = 0xFFFFFFFFu;
  d.greyTextColor = 0xFF808080u;
  d.redTextColor = 0xFFFF6060u;
  d.tableTextColor = 0xFFD7E8C0u;
  d.smallTextColor = 0xFFFFFFFFu;
  d.markedRowColor = 0xFFFFFF00u;

  d.fadeTime = 0.1f;
  d.textWindow = LayoutRect{84, 315, 950, 625};

  d.menuCursorTexture = 0;
  d.menuCursor = nullptr;
  d.gameCursorTexture = 0;
  d.gameCursor = nullptr;

  // Radians: 0.2618 is 15 degrees and 0.5236 is 30, so the five angles run from -30 to 30 degrees
  // in steps of 15.
  const float rotations[5] = {-0.5236f, -0.2618f, 0.0f, 0.2618f, 0.5236f};
  for (int i = 0; i < 5; ++i) d.tileRotations[i] = rotations[i];

  // The first index is the row, the second the step. Each row runs up the screen: y falls with
  // every step, in the first row from 451 to 161.
  const LayoutPoint nodes[5][BoardPathSteps] = {
      {P(269, 451), P(250, 420), P(232, 389), P(214, 358), P(193, 322), P(173, 285), P(151, 247), P(128, 207),
       P(100, 161)},
      {P(318, 423), P(309, 389), P(300, 356), P(291, 319), P(281, 279), P(271, 238), P(260, 197), P(247, 153),
       P(233, 103)},
      {P(379, 415), P(383, 380), P(382, 345), P(379, 307), P(381, 267), P(379, 225), P(380, 180), P(383, 136),
       P(379, 85)},
      {P(434, 422), P(444, 391), P(454, 359), P(466, 322), P(472, 282), P(484, 242), P(494, 197), P(507, 155),
       P(521, 107)},
      {P(478, 450), P(495, 419), P(513, 389), P(533, 356), P(553, 320), P(573, 285), P(595, 248), P(620, 209),
       P(645, 164)},
  };
  for (int r = 0; r < 5; ++r)
    for (int s = 0; s < BoardPathSteps; ++s) d.boardNodes[r][s] = nodes[r][s];
  for (int s = 0; s < BoardPathSteps; ++s) d.boardNodes[5][s] = P(0, 0);

  // (-1, -1) lies outside the screen and fills cells without a point, such as row 3, column 3
  // counted from 0. Keep these fillers when editing, or the later points of the row slide into the
  // wrong column.
  const LayoutPoint grid[5][MoorvaleColumns] = {
      {P(211, 452), P(209, 408), P(209, 368), P(250, 338), P(184, 309), P(184, 266), P(184, 220), P(222, 178),
       P(152, 138), P(148, 60)},
      {P(304, 451), P(303, 412), P(301, 370), P(348, 340), P(289, 306), P(286, 263), P(285, 214), P(338, 169),
       P(275, 119), P(270, 45)},
      {P(433, 451), P(436, 413), P(389, 374), P(472, 334), P(395, 307), P(395, 268), P(394, 217), P(440, 173),
       P(394, 115), P(394, 38)},
      {P(552, 454), P(552, 414), P(473, 373), P(-1, -1), P(538, 312), P(492, 269), P(491, 216), P(550, 179),
       P(505, 128), P(505, 51)},
      {P(-1, -1), P(-1, -1), P(551, 373), P(-1, -1), P(-1, -1), P(597, 270), P(599, 223), P(-1, -1),
       P(624, 143), P(628, 75)},
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < MoorvaleColumns; ++c) d.moorvaleNodes[r][c] = grid[r][c];
  for (int c = 0; c < MoorvaleColumns; ++c) d.moorvaleNodes[5][c] = P(0, 0);

  d.hoverRadius = 30;
  // Seats stand 40 pixels apart with seat 3 leftmost (x 310, then 350, 390, 430). Each seat's
  // second point lies 15 to the left of the first and 30 below it.
  const LayoutPoint starts[4][2] = {{P(350, 460), P(335, 490)},
                                    {P(390, 460), P(375, 490)},
                                    {P(430, 460), P(415, 490)},
                                    {P(310, 460), P(295, 490)}};
  // The same order of seats, 60 pixels apart; here the second point lies 30 to the left and 15
  // below.
  const LayoutPoint moorvaleStarts[4][2] = {{P(360, 485), P(330, 500)},
                                            {P(420, 485), P(390, 500)},
                                            {P(480, 485), P(450, 500)},
                                            {P(300, 485), P(270, 500)}};
  for (int seat = 0; seat < 4; ++seat)
    for (int k = 0; k < 2; ++k) {
      d.startFields[seat][k] = starts[seat][k];
      d.moorvaleStartFields[seat][k] = moorvaleStarts[seat][k];
    }
  d.campaignOffset = P(0, 0);

  d.wishStoneTablePosition = P(850, 490);
  d.wishStoneTableSize[0] = 70;
  d.wishStoneTableSize[1] = 30;
  d.pickRadius = 30;

  // Groups of 2..8 figures, one after the other.
  const LayoutPoint groups[FigureGroupOffsetCount] = {
      P(-11, 0),  P(11, 1),  P(-9, -10), P(10, -3),  P(-9, 10), P(-9, -10), P(9, -8),
      P(-9, 8),   P(9, 10),  P(-9, -13), P(9, -13),  P(-9, 0),  P(9, 0),    P(0, 13),
      P(-9, -13), P(9, -13), P(-9, 0),   P(9, 0),    P(-9, 13), P(9, 13),   P(-13, -13),
      P(0, -13),  P(-13, 0), P(0, 0),    P(-13, 13), P(0, 13),  P(13, -13), P(-13, -13),
      P(0, -13),  P(-13, 0), P(0, 0),    P(-13, 13), P(0, 13),  P(13, -13), P(13, 0),
  };
  // The group of n figures starts at index n * (n - 1) / 2 - 1: 2 figures at 0, 3 at 2, 4 at 5, 8
  // at 27. Inserting or removing an entry would shift every later group.
  for (int i = 0; i < FigureGroupOffsetCount; ++i) d.figureGroupOffsets[i] = groups[i];
  d.figureOffsets[0] = P(1, 2);
  d.figureOffsets[1] = P(-25, -14);
  d.tileLabelOffset = P(26, -27);

  d.handPanel = P(45, 556);
  d.campaignHandPanel = P(116, 553);
  d.drawPile = P(156, 496);
  d.campaignDrawPile = P(76, 619);
  d.solitaireDrawPile = P(136, 496);
  d.discardPilePickRadius = 30;
  d.drawPileLabel = P(145, 438);
  d.campaignDrawPileLabel = P(66, 560);
  d.solitaireDrawPileLabel = P(125, 438);
  const LayoutPoint piles[6] = {P(73, 328), P(73, 368), P(73, 408), P(73, 448), P(73, 488), P(0, 0)};
  for (int i = 0; i < 6; ++i) d.discardPilePositions[i] = piles[i];
  d.handCardHalfSize = P(16, 18);
  d.campaignDiscardPile = P(65, 718);
  d.solitaireDiscardPile = P(638, 488);
  const float slotX[8] = {45, 79, 113, 147, 180, 214, 248, 282};
  // Both sets share the x values and differ only in y, 100 against 38.
  for (int i = 0; i < 8; ++i) {
    d.handSlotOffsets[i] = P(slotX[i], 100);
    d.handSlotOffsetsSmall[i] = P(slotX[i], 38);
  }

  // Panel 0 stands at the bottom, the others in the right column at x 719, 196 pixels apart.
  const LayoutPoint panels[4] = {P(384, 556), P(719, 15), P(719, 211), P(719, 407)};
  for (int i = 0; i < 4; ++i) d.playerPanelPositions[i] = panels[i];
  d.firstPanelAlternative = P(464, 556);
  d.counterOffset = P(226, 68);
  d.campaignCounterOffset = P(226, 110);
  // The wish-stone and coin counts (entries 1 and 6) stand left-aligned beside their
  // 36-pixel tile, where they cover nothing of what they count.
  const LayoutPoint panelOffsets[11] = {P(226, 110), P(21, -12), P(-16, -16), P(9, -17),
                                        P(18, -18),  P(226, 58), P(21, -12),  P(226, 145),
                                        P(224, 40),  P(16, 5),   P(256, 5)};
  for (int i = 0; i < 11; ++i) d.playerPanelOffsets[i] = panelOffsets[i];
  const LayoutPoint sizes[7] = {P(38, 53), P(37, 52), P(33, 17), P(33, 17), P(40, 35), P(39, 34), P(30, 165)};
  for (int i = 0; i < 7; ++i) d.panelSizes[i] = sizes[i];
  const LayoutPoint textOffsets[4] = {P(7, 0), P(38, 53), P(25, 17), P(10, 30)};
  for (int i = 0; i < 4; ++i) d.panelTextOffsets[i] = textOffsets[i];

  const LayoutPoint rows[6] = {P(70, 109), P(214, 50), P(378, 35), P(535, 55), P(670, 120), P(0, 0)};
  // The first five are the last-column points of the Moorvale grid above, in the row order 1, 4,
  // 0, 2, 3, so (270, 45) belongs to row 1. Change both places together.
  const LayoutPoint moorvaleRows[6] = {P(270, 45), P(628, 75), P(148, 60), P(394, 38), P(505, 51), P(0, 0)};
  for (int i = 0; i < 6; ++i) {
    d.rowColorPositions[i] = rows[i];
    d.moorvaleRowColorPositions[i] = moorvaleRows[i];
  }
  d.markerPickRadius = 50;

  d.helpTextPositions[0] = P(355, 526);
  d.helpTextPositions[1] = P(400, 531);

  d.chatWindowPosition = P(48, 640);
  d.chatWindowSize = P(290, 108);
  d.chatInputWidth = 230;
  d.chatInputOffset = P(18, 86);
  d.chatLogOffset = P(18, 10);
  d.chatLineHeight = 14;
  // 290 is the window's width, so measured from the window's corner the buttons begin at its right
  // edge, 38 pixels apart.
  d.chatButtonOffsets[0] = P(290, 9);
  d.chatButtonOffsets[1] = P(290, 47);
  d.chatButtonOffsets[2] = P(290, 85);

  d.inGameMenuPosition = P(719, 613);
  d.inGameMenuPanelPosition = P(719, 224);
  d.inGameMenuItemOffsets[0] = P(137, 50);
  d.inGameMenuItemOffsets[1] = P(137, 90);

  d.solitairePanelLines[0] = P(855, 60);
  d.solitairePanelLines[1] = P(855, 110);
  d.solitairePanelLines[2] = P(855, 140);
  d.figureKindPlaces[0] = P(195, 595);
  d.figureKindPlaces[1] = P(280, 595);
  d.figureKindPlaces[2] = P(365, 595);
  d.handCardOffset = P(0, 0);
  d.bonusRepeatButton = P(240, 705);
  d.bonusPointsButton = P(320, 705);
  // The tutorial's text stands in the middle of its panel (x 719 to 1024): its dark box,
  // 14 pixels wider than the text on each side, leaves 24 pixels of the panel at either side.
  d.tutorialPictures[0] = P(757, 294);
  d.tutorialPictures[1] = P(229, 440);
  d.wishStoneTableExtra = 30;
  d.coinCounterPosition = P(883, 80);
  d.coinCounterTextOffset = P(0, 55);

  d.figureMoveTime = 0.6f;
  d.tileTimes[0] = 0.8f;
  d.tileTimes[1] = 0.6f;
  d.cardMoveTimes[0] = 0.6f;
  d.cardMoveTimes[1] = 0.6f;
  d.pulseSpeed = 400;
  d.panelTime = 0.6f;
  // White with alpha 0x58, which is 88 of 255 or about 35 percent.
  d.translucentColor = 0x58FFFFFFu;
  d.druidMessageTimes[0] = 5.0f;
  d.druidMessageTimes[1] = 2.0f;
  d.druidMessageTimes[2] = 0.5f;

  d.campaignButton = P(810, 600);
  d.scoreBoardPositions[0] = P(975, 600);
  d.scoreBoardPositions[1] = P(850, 565);
  d.campaignMapExtra = P(977, 620);
  const LayoutPoint map[CampaignMapPositions] = {
      P(128, 514), P(135, 460), P(153, 412), P(185, 370), P(241, 337), P(236, 395), P(240, 445),
      P(274, 484), P(322, 486), P(351, 440), P(334, 394), P(354, 350), P(400, 338), P(440, 370),
      P(457, 421), P(477, 474), P(520, 498), P(566, 483), P(596, 443), P(598, 390), P(597, 340)};
  for (int i = 0; i < CampaignMapPositions; ++i) d.campaignMapPositions[i] = map[i];
  d.campaignMapMarker = P(35, 45);

  d.druidMessagePosition = P(200, 80);
  d.druidMessageIcon = P(340, 10);
  d.druidMessagePointsX = 400;
  d.druidMessageTextOffset = P(75, 55);

  d.messageBoxTime = 5000;
  d.messageBoxFadeTime = 1000;
  return d;
}

}  // namespace

// Constant-initialised, so it holds its values before any other static initialiser runs.
LayoutData theLayout = makeLayoutData();

// Overwrites the whole structure, so fonts, cursors, textures and the string table become null
// without being released. Call it before they are loaded, not after.
void initLayoutData(LayoutData& layout) { layout = makeLayoutData(); }

// The builder must stay a constant expression, or theLayout would be filled dynamically.
static_assert(makeLayoutData().screenSize.x == 1024.0f, "layout must be constant-initialised");
