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
