#pragma once
// The constants of the 1024 x 768 design: screen size, colours, times, the board's node
// tables, the places of hands, piles, panels and markers, the campaign map, and the handles
// of the shared resources. Everything but the handles is constant from static
// initialisation on; the handles are filled by loadResources and cleared by freeResources.
//
// This library links nothing: the engine types below are only declared, so tools that draw
// from these tables (the asset generator) need no engine.

#include <cstdint>

#include "logic/rules/Types.h"  // the board's shape (constants only)

class hgeFont;
class hgeSprite;
class hgeStringTable;

// A point or offset in design pixels.
struct LayoutPoint {
  float x;
  float y;
};

// An integer width and height.
struct LayoutExtent {
  int32_t width;
  int32_t height;
};

// A rectangle given by its edges.
struct LayoutRect {
  float left;
  float top;
  float right;
  float bottom;
};

// The eleven shared fonts, in the order in which they are loaded and kept.
struct Fonts {
  enum : int32_t {
    Galahad42 = 0,
    Galahad42Highlight = 1,
    Galahad28 = 2,
    Galahad28Highlight = 3,
    Arnold18 = 4,
    Galahad42Outline = 5,
    Galahad42Glow = 6,
    Galahad28Outline = 7,
    Arial12 = 8,
    Galahad28Space = 9,
    Galahad28SpaceGlow = 10,
    Count = 11,
  };
};

constexpr int BoardPathRows = xq::druvan::ClassicColors + 1;  // five paths and an empty sixth row
constexpr int BoardPathSteps = xq::druvan::PathSteps;         // steps of a classic path
constexpr int MoorvaleColumns = 10;                           // columns of the Moorvale grid
constexpr int CampaignMapPositions = 21;
constexpr int FigureGroupOffsetCount = 35;

struct LayoutData {
  LayoutPoint screenOrigin;  // added to every drawing position
  LayoutPoint screenSize;    // design width and height
  LayoutExtent windowSize;   // window width and height for the engine set-up

  // Resource handles (null until loadResources).
  hgeStringTable* stringTable;
  hgeFont* fonts[Fonts::Count];

  uint32_t textColor;
  uint32_t whiteTextColor;
  uint32_t greyTextColor;
  uint32_t redTextColor;
  uint32_t tableTextColor;
  uint32_t smallTextColor;
  uint32_t markedRowColor;  // the highscore row just entered

  float fadeTime;         // seconds of a control's fade
  LayoutRect textWindow;  // where menus, tables and credits stand

  // Cursors: engine texture handles (HTEXTURE, 0 when none) and whole-texture sprites.
  uint32_t menuCursorTexture;
  hgeSprite* menuCursor;
  uint32_t gameCursorTexture;
  hgeSprite* gameCursor;

  float tileRotations[5];  // radians by path
  LayoutPoint boardNodes[BoardPathRows][BoardPathSteps];
  LayoutPoint moorvaleNodes[BoardPathRows][MoorvaleColumns];  // (-1, -1): no node
  float hoverRadius;
  LayoutPoint startFields[4][2];          // by seat: upper, lower
  LayoutPoint moorvaleStartFields[4][2];  // by seat: upper, lower
  LayoutPoint campaignOffset;

  LayoutPoint wishStoneTablePosition;
  float wishStoneTableSize[2];
  float pickRadius;

  LayoutPoint figureGroupOffsets[FigureGroupOffsetCount];
  LayoutPoint figureOffsets[2];  // count badge; campaign label and bonus buttons
  LayoutPoint tileLabelOffset;

  LayoutPoint handPanel;
  LayoutPoint campaignHandPanel;
  LayoutPoint drawPile;
  LayoutPoint campaignDrawPile;
  LayoutPoint solitaireDrawPile;
  float discardPilePickRadius;
  LayoutPoint drawPileLabel;
  LayoutPoint campaignDrawPileLabel;
  LayoutPoint solitaireDrawPileLabel;
  LayoutPoint discardPilePositions[6];  // by colour index
  LayoutPoint handCardHalfSize;
  LayoutPoint campaignDiscardPile;
  LayoutPoint solitaireDiscardPile;
  LayoutPoint handSlotOffsets[8];
  LayoutPoint handSlotOffsetsSmall[8];

  LayoutPoint playerPanelPositions[4];  // by display place
  LayoutPoint firstPanelAlternative;    // the single panel of a campaign field
  LayoutPoint counterOffset;
  LayoutPoint campaignCounterOffset;
  LayoutPoint playerPanelOffsets[11];
  LayoutPoint panelSizes[7];
  LayoutPoint panelTextOffsets[4];

  LayoutPoint rowColorPositions[6];  // by colour index
  LayoutPoint moorvaleRowColorPositions[6];
  float markerPickRadius;

  LayoutPoint helpTextPositions[2];

  // In-game chat: panel position, clip size, input width limit, input text offset,
  // log offset, line height, button offsets.
  LayoutPoint chatWindowPosition;
  LayoutPoint chatWindowSize;
  float chatInputWidth;
  LayoutPoint chatInputOffset;
  LayoutPoint chatLogOffset;
  float chatLineHeight;
  LayoutPoint chatButtonOffsets[3];

  // In-game menu origin, panel picture, item offsets.
  LayoutPoint inGameMenuPosition;
  LayoutPoint inGameMenuPanelPosition;
  LayoutPoint inGameMenuItemOffsets[2];

  LayoutPoint solitairePanelLines[3];
  LayoutPoint figureKindPlaces[3];
  LayoutPoint handCardOffset;
  LayoutPoint bonusRepeatButton;
  LayoutPoint bonusPointsButton;
  LayoutPoint tutorialPictures[2];  // text box position, text box size
  float wishStoneTableExtra;
  LayoutPoint coinCounterPosition;
  LayoutPoint coinCounterTextOffset;

  float figureMoveTime;
  float tileTimes[2];
  float cardMoveTimes[2];
  float pulseSpeed;  // alpha steps per second of a pulsing glow
  float panelTime;
  uint32_t translucentColor;
  float druidMessageTimes[3];  // druid message: seconds shown, fade-in, fade-out

  LayoutPoint campaignButton;  // where the flying points joker goes
  LayoutPoint scoreBoardPositions[2];
  LayoutPoint campaignMapExtra;
  LayoutPoint campaignMapPositions[CampaignMapPositions];
  LayoutPoint campaignMapMarker;  // the druid figure's offset from a map position

  // Druid message box: picture, icon, points box x, text offset.
  LayoutPoint druidMessagePosition;
  LayoutPoint druidMessageIcon;
  float druidMessagePointsX;
  LayoutPoint druidMessageTextOffset;

  int32_t messageBoxTime;      // milliseconds a timed message box stays
  int32_t messageBoxFadeTime;  // milliseconds of its fades
};

// The one layout record of the program.
extern LayoutData theLayout;

// Fills every constant of theLayout and nulls the handles; runs during static initialisation.
void initLayoutData(LayoutData& layout);
