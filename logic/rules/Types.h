#pragma once
// Enumerations and forward declarations shared by the rules model.

#include <cstdint>

namespace xq::druvan {

class Match;
class Player;
class MatchListener;
class CampaignLevelHolder;
class MoorvaleBoard;
struct MoorvaleCell;
class Card;
class CardStack;
class Color;
class Bonus;
class Piece;
class PathStep;
class Path;

// The direction of a seat's card row (CardStack::rowDirection).
enum RowDirection : int32_t {
  RowOpen = -1,       // empty, or cards of one value other than 0 and 10
  RowAscending = 0,   // each card at least the one before
  RowDescending = 1,  // each card at most the one before
  RowBroken = 2,      // takes no more cards
};

// What a playing piece is (Piece::kind).
enum PieceKind : int32_t {
  PieceKindNone = -1,
  PieceNormal = 0,
  PieceDouble = 1,  // its position points count twice
  PieceSymbol = 2,  // campaign: the tiles and skulls it reaches count twice (a clover once)
};

// The board's shape.
// The card colours, and the classic game's paths (one per colour).
constexpr int ClassicColors = 5;
// The campaign's special sixth path (its own colour number).
constexpr int SixthPath = 5;
// Positions 0 to 8 of a classic path.
constexpr int PathSteps = 9;
constexpr int PathLastStep = PathSteps - 1;
// The end zone: positions 6 to 8.
constexpr int EndZoneFirstStep = 6;
// The game ends when this many pieces stand in the end zone.
constexpr int EndZoneSlots = 5;
// The step a piece enters the end zone from.
constexpr int StepBeforeEndZone = EndZoneFirstStep - 1;
// Step slots a path holds room for (campaign paths may be longer than nine).
constexpr int MaxPathSteps = 12;
// At most this many pieces stand on one step.
constexpr int MaxPiecesPerStep = 4;
// Piece slots of one seat.
constexpr int MaxPieceSlots = 18;
// The card values 0 to 10.
constexpr int CardValues = 11;
constexpr int HighestCardValue = CardValues - 1;

// What a match is: the classic game, one campaign field, solitaire, or the grid variant.
enum MatchMode : int32_t {
  MatchModeClassic = 0,
  MatchModeCampaign = 1,
  MatchModeSolitaire = 2,
  MatchModeMoorvale = 4,
};

// A seat's turn phase; the turn machine asks the seat the question of its phase.
// 7 and 11 are not phases (7 is the game screen's overflow request type).
enum PlayerPhase : int32_t {
  PhaseNone = -1,
  PhaseIdle = 0,
  PhasePlayCard = 1,
  PhaseChoosePiece = 2,
  PhaseColorToMove = 3,
  PhaseChoosePathToMove = 4,
  PhaseBonusActPiece = 5,
  PhaseCardToDraw = 6,
  PhaseChooseNode = 8,
  PhaseRepeatBonusActPiece = 9,
  PhaseSkull = 10,
  PhaseChooseToUseDiscardBonus = 12,
  PhaseChooseDiscardBonusCard = 13,
  PhaseCardToDrawAfterDiscardBonus = 14,
  PhaseDiscardBonusDone = 15,
};

// What a seat reports as its kind (Player::getType).
enum PlayerType : int32_t {
  PlayerTypeHuman = -1,
  PlayerTypeBase = 0,
  PlayerTypeEasy = 1,
  PlayerTypeNormal = 2,
  PlayerTypeHard = 4,
  PlayerTypeMoorvale = 6,
};

// The numbering of bonus tiles.
enum BonusKind : int32_t {
  BonusNone = -1,
  BonusClover = 0,
  BonusPoints1 = 1,
  BonusPoints2 = 2,
  BonusPoints3 = 3,
  BonusPoints10 = 4,  // campaign point tiles 4..11: 10..80 points
  BonusPoints20 = 5,
  BonusPoints30 = 6,
  BonusPoints40 = 7,
  BonusPoints50 = 8,
  BonusPoints60 = 9,
  BonusPoints70 = 10,
  BonusPoints80 = 11,
  BonusPoints250 = 12,
  BonusWishStone = 13,
  BonusCoin = 14,
  BonusUnused = 15,
  BonusTwoCards = 16,
  BonusThreeCards = 17,
  BonusFourCards = 18,
  BonusSkull = 19,
  BonusDiscardCard = 20,
  BonusSymbol21 = 21,  // Moorvale colour symbols 21..25
  BonusSymbol22 = 22,
  BonusSymbol23 = 23,
  BonusSymbol24 = 24,
  BonusSymbol25 = 25,
};

// Number of bonus kinds a seat counts (counters[26]).
constexpr int BonusKindCount = 26;

// Where a card lies.
enum CardLocation : int32_t {
  LocationNone = -1,
  LocationDrawPile = 0,
  LocationDiscardPile = 1,
  LocationHand = 2,
  LocationRow = 3,
};

// The Moorvale symbol kind of a card colour 0..4, or -1 for another colour.
int moorvaleSymbolKind(int colour);

}  // namespace xq::druvan
