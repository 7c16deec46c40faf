#pragma once
// The rules behind the in-game screen's mouse input that need no screen: which board
// element lies under the mouse for a given selector, which hand card may be laid, and
// when laying a card asks for confirmation first. The screen gathers the element
// positions from its board view into a HitScene; the rules only compare numbers.

#include <cstdint>

#include "presentation/layout/LayoutData.h"

namespace xq::druvan {
class Card;
class Match;
class Player;
}  // namespace xq::druvan

// What a board hit test looks for (the request's elements).
namespace HitMode {
constexpr int Hand = 1;           // hand slots and the campaign jokers
constexpr int PieceKind = 2;      // waiting piece kinds, or the Moorvale pieces
constexpr int Colour = 3;         // colour rows (paths)
constexpr int BonusPiece = 5;     // any piece of the seat
constexpr int DrawSource = 6;     // the draw pile and the discard piles
constexpr int OverflowPiece = 7;  // any piece of the seat
constexpr int Node = 8;           // the Moorvale node markers
constexpr int DiscardBonus = 13;  // hand slots and card rows
}  // namespace HitMode

// What a board hit test found.
namespace HitElement {
constexpr int None = -1;
constexpr int HandSlot0 = 0;  // to 7
constexpr int Piece0 = 24;    // to 41 (classic and campaign boards)
constexpr int DrawPile = 30;
constexpr int DiscardPile0 = 32;  // to 37
constexpr int Colour0 = 38;       // to 43
constexpr int WaitingNormal = 44;
constexpr int WaitingDouble = 45;
constexpr int WaitingSymbol = 46;
constexpr int PointsJoker = 47;
constexpr int RepeatJoker = 48;
constexpr int MoorvalePiece0 = 49;  // to 52
constexpr int MoorvaleDouble = 53;
constexpr int NodeMarker1 = 54;  // to 57
constexpr int CardRow0 = 58;     // to 63
}  // namespace HitElement

constexpr int HitHandSlots = 8;
constexpr int HitPieces = 18;
constexpr int HitColours = 6;
constexpr int HitNodes = 9;
constexpr int HitMarkers = 4;

// The pick radius of pieces, buttons, markers and board nodes.
constexpr float HitPickRadius = 30.0f;
// How far from a colour label the colour choice reaches at most.
constexpr float HitColourStartDistance = 50.0f;

// Where the elements stand that a hit test may find, in design pixels with the screen
// origin already added. A position of (0, 0) (neither x nor y above 0) means "not shown"
// where the rules say so.
struct HitScene {
  bool campaign = false;                     // a campaign match
  bool moorvale = false;                     // a Moorvale match
  LayoutPoint handSlots[HitHandSlots] = {};  // centres of the hand slots
  LayoutPoint handHalfSize = {16, 18};
  LayoutPoint pointsJoker = {};  // (0, 0) without the button
  LayoutPoint repeatJoker = {};
  LayoutPoint cardRowOrigin = {};      // origin + row base + the first panel's place
  int32_t rowCounts[HitColours] = {};  // cards laid in each row of the seat
  LayoutPoint discardPiles[HitColours] = {};
  LayoutPoint drawPile = {};
  float pileRadius = 30.0f;
  // Figures of the seat, by piece index: where each stands, and where it waits off the
  // paths ((0, 0) while it stands on a path) with its kind.
  LayoutPoint figures[HitPieces] = {};
  bool figureDouble[HitPieces] = {};
  LayoutPoint waitingFigures[HitPieces] = {};
  bool waitingDouble[HitPieces] = {};
  bool waitingSymbol[HitPieces] = {};
  // The colour choice: label or first stone by colour, and the nodes of each path.
  LayoutPoint colourLabels[HitColours] = {};
  LayoutPoint pathNodes[HitColours][HitNodes] = {};
  int32_t nodesPerPath = HitNodes;  // 1 in a campaign match: only the first node counts
  LayoutPoint markers[HitMarkers] = {};
  bool markerVisible[HitMarkers] = {};
};

// The element under (x, y) for the selector, or HitElement::None.
int resolveHit(const HitScene& scene, int hitMode, float x, float y);

// The card may be laid now by the match's current player (the shading rule of the hand):
// the rules model's own check, Match::canPlayCard, on the player's row of its colour.
bool isHandCardPlayable(xq::druvan::Match* match, xq::druvan::Player* player, xq::druvan::Card* card);
// Some card of the player's hand may be laid now; when none may, one must be put away.
bool handHasPlayableCard(xq::druvan::Match* match, xq::druvan::Player* player);
// The help line's key that says why a card that may not be laid is refused: its row runs
// the other way, or no figure of the player can move with its colour.
const char* refusedCardKey(const xq::druvan::Player* player, const xq::druvan::Card* card);

// Laying the hand card would skip a closer card of its colour that the player could lay
// instead, so the player is asked first.
bool cardPlayNeedsWarning(xq::druvan::Match* match, xq::druvan::Player* player, int handIndex);
