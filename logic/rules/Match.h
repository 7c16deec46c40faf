#pragma once
// The complete rules state of one game and its operations: set-up, the turn machine,
// moves, tiles, cards, ranking and the campaign's druid messages.

#include <cstdint>
#include <vector>

#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Card.h"
#include "logic/rules/CardStack.h"
#include "logic/rules/MatchRandom.h"
#include "logic/rules/Records.h"
#include "logic/rules/Types.h"

namespace xq::druvan {

class Player;
class MatchListener;

// One druid task or remark of the campaign; id selects the text, a and b are shown with it.
struct DruidMessage {
  int16_t a = 0;
  int16_t b = 0;
  int32_t id = 0;
};

struct RankingEntry {
  Player* player = nullptr;
  int32_t score = 0;
  int32_t rank = 0;
};

// The compact snapshot a LAN host sends its clients.
constexpr int MatchStateRecordSize = 1224;
struct MatchStateRecord {
  uint8_t bytes[MatchStateRecordSize] = {};
};

constexpr int MaxSeats = 4;
constexpr int MaxDecks = 3;
constexpr int MaxColorSlots = 6;
constexpr int MaxBonusTiles = 42;
constexpr int MaxSkulls = 9;
constexpr int StepRows = 6;

// Orders ranking entries by descending score (sortByComparator form).
int32_t compareRankingEntries(const void* element, const void* pivot, void* context);

class Match {
 public:
  MoorvaleBoard* moorvaleBoard = nullptr;
  float druidShownAt = -1.0f;
  int16_t druidValueA = 0;
  int16_t druidValueB = 0;
  bool druidMayAdvance = false;
  std::vector<DruidMessage> druidQueue;
  int32_t druidMessageId = 0;
  int32_t campaignWay = -1;
  int32_t campaignField = -1;
  float clock = 0.0f;
  int32_t mode = MatchModeClassic;
  int32_t solitaireDifficulty = 0;
  int32_t startLevel = 0;
  int32_t finishedPieceCount = 0;
  int32_t handSize = 8;
  bool enterByChoice = true;
  bool twoSeatReduction = true;
  bool discardAlwaysDrawable = false;
  // Runs compared frame for frame (tools and tests set it): a seat thinking on its own
  // thread is waited for at the next update, so that its answer is taken in the frame
  // after the request however fast the frames run or however busy the machine is.
  bool awaitThinking = false;
  Color colors[MaxColorSlots];
  PathStep steps[StepRows][MaxPathSteps];
  Path paths[StepRows];
  Card cards[MaxDecks][MaxColorSlots][CardValues];
  Piece pieces[MaxSeats][MaxPieceSlots];
  Bonus bonuses[MaxBonusTiles];
  Bonus* bonusOrder[MaxBonusTiles] = {};
  Bonus skulls[MaxSkulls];
  Bonus bonus250;
  std::vector<Bonus*> moorvaleBonuses;  // owned
  int32_t firstWishStoneIndex = 0;
  Player* players[MaxSeats] = {};  // owned
  RankingEntry ranking[MaxSeats];
  int32_t numPlayers = 0;
  int32_t decks = 2;
  MatchRandom random;
  int32_t placedBonusCount = 0;
  CardStack drawPile;
  CardStack reserve;
  CardStack discardPiles[MaxColorSlots];
  Player* currentPlayer = nullptr;
  Card* lastCard = nullptr;
  Card* cardInPlay = nullptr;
  Piece* pieceAwaitingColor = nullptr;
  bool lastCardDiscarded = false;
  bool overflowChoice = false;
  Bonus* reachedBonus = nullptr;
  Bonus* lastReachedBonus = nullptr;
  MatchListener* listener = nullptr;  // not owned
  bool jokerMove = false;
  int32_t repeatJokers = 0;
  int32_t pointsJokers = 0;
  int32_t chosenPathIndex = -1;
  uint8_t symbolPiecesPending = 0;
  uint8_t doublePiecesPending = 0;
  CampaignStartRecord campaignStart;
  int32_t cardsLost = 0;
  // The last campaign clean-up that put cards away, for the screen to tell the player:
  // how many left the hand, how many of those were drawn for, and how many left the draw
  // pile and the reserve; serial tells one clean-up from the next.
  struct PutAwayCards {
    int32_t hand = 0, replaced = 0, pile = 0, reserve = 0;
    uint32_t serial = 0;
  } lastPutAway;
  bool reserveExhausted = false;
  CampaignLevelHolder* campaignLevel = nullptr;  // owned; null outside the campaign

  // Builds the match of the mode from the seed; campaignWay and campaignField are -1, -1
  // outside the campaign.
  Match(int mode, float seed, int campaignWay, int campaignField);
  virtual ~Match();
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // The campaign level, or null outside the campaign.
  const CampaignLevel* level() const;

  // Set-up.
  void start(int mode, int solitaireDifficulty, int startLevel);
  void startCampaign();
  // Seats the player at its own index and deals its hand. Returns false (and keeps
  // nothing) for a null player, a bad or mismatched index, an occupied seat or a player
  // already seated.
  bool addPlayer(int seatIndex, Player* player);
  void begin();
  void applyCampaignStart(const CampaignStartRecord& record);
  void shuffleBonuses(int swaps);
  void placeBonuses(int count);
  void setSeed(float seed);
  Bonus* bonusAt(int index) const;
  int countCollectedBonuses(int seatIndex, int kind) const;  // Moorvale
  uint8_t countUnplacedSymbolPieces() const;
  uint8_t countUnplacedDoublePieces() const;
  void updateRanking();
  void postDruidMessage(int16_t a, int16_t b, int id);
  void updateDruidMessages(float dt);
  bool isCampaignTurnPending() const;
  void applySolBonusPoints(Player* player);
  // The points one campaign points joker adds on this match's way (0 outside the campaign).
  int solBonusPointsValue() const;

  // Counts by mode.
  int colorCount() const;
  int deckCount() const;
  int pathCount() const;
  int pathLength() const;
  int bonusTileCount() const;
  int totalBonusTileCount() const;

  // Row rules.
  bool canPlayOnRow(const Card* card, int direction, const CardStack& row, bool ignoreCampaignRule) const;
  bool canPlayCard(const Card* card, const CardStack& row) const;

  // Turn machine.
  void update(bool runUntilBlocked);
  void nextPlayer();
  bool isGameOver() const;
  bool isCampaignGoalReached() const;
  bool isOverflowChoice(const Player* player) const;
  bool hasPlayableCard(const Player* player) const;

  // Moves, tiles and cards.
  void setPhase(Player* player, int phase);
  // Plays (or discards) the seat's hand card at the index. Returns false and changes
  // nothing when the call is refused.
  bool playCard(Player* player, int handIndex, bool discard);
  void drawCard(int colour);
  void drawCardFrom(Player* player, Color* colour);
  bool canDrawFromDiscardPile(int colour) const;
  void movePiece(Color* colour, Piece* piece);
  void advancePiece(Player* player, Piece* piece, Color* colour);
  // Moorvale: moves the piece onto the cell; a null cell (no cell to go to) ends the move.
  void moveMoorvalePiece(Piece* piece, MoorvaleCell* cell);
  void advanceMoorvalePiece(Piece* piece, MoorvaleCell* cell);  // Moorvale
  // Moorvale: the cell is a successor of the piece's cell that this move may enter: any
  // successor for a clover's extra move (the piece awaits its cell), else one that takes
  // the played card's colour.
  bool isMoorvaleTarget(const Piece* piece, const MoorvaleCell* cell) const;
  void collectBonusFor(Player* player, Bonus* bonus, bool twice);
  bool isEndZoneFull() const;
  bool isCampaignTargetReached() const;
  bool isLastStep(int position) const;
  bool isCardPlayableInCampaign(const Card* card) const;
  void endOfTurnCleanup();

  // Fan-out: every seat in index order, then the match's listener.
  void notifyPhaseChanged(Match* match, Player* player, int oldPhase, int newPhase);
  void notifyCurrentPlayerChanged(Match* match, Player* player);
  void notifyCardPlayed(Match* match, Player* player, Card* card, bool discarded);
  void notifyCardDrawn(Match* match, Player* player, CardStack* source, Card* card);
  void notifyPieceChosen(Match* match, Player* player, Card* cardInPlay, Piece* piece);
  void notifyBonusCollected(Match* match, Player* player, Bonus* bonus);
  void notifyBonusPieceChosen(Match* match, Player* player, Bonus* bonus, Piece* piece);
  void notifyColorChosen(Match* match, Player* player, Piece* piece, Color* colour);
  void notifyPathChosen(Match* match, Player* player, Card* cardInPlay, int* pieceIndex);

  // State record (LAN).
  void writeState(uint8_t record[MatchStateRecordSize]) const;
  // Applies a host's record. The whole record is checked first; a record that names
  // seats, cards, stack places, cells or phases this match does not have is refused
  // (false) and the match is left unchanged.
  bool readState(const uint8_t record[MatchStateRecordSize]);
  void placePieceOnPath(Piece* piece, int colour, int position);
  void placeMoorvalePiece(Piece* piece, int row, int column);

  // The step row that the campaign path of a colour uses (way 3 field 1: colour 5 is row 5);
  // -1 when none.
  int campaignPathForColor(int colour) const;

  // Change counts a player may key what it works out from the cards on, per seat and
  // colour: seatCardChanges moves whenever a card of the colour enters or leaves the
  // seat's hand or row, seatViewChanges whenever one moves where the seat can see it (a
  // move between the draw pile and another seat's hand is hidden from it). Loading a
  // state record moves every count. 0 outside the seats and colours.
  uint32_t seatCardChanges(int seat, int colour) const;
  uint32_t seatViewChanges(int seat, int colour) const;
  // Counts the card's last move (from its previous place to its place now).
  void noteCardMoved(const Card& card);

 private:
  void constructCampaign();
  void constructStandard();
  // The turn machine: one handler per phase, each given the seat in turn; a handler
  // that ends the call clears runUntilBlocked.
  void runPhase(Player* seat, bool& runUntilBlocked);
  void runIdle(Player* seat, bool& runUntilBlocked);
  void runPlayCard(Player* seat, bool& runUntilBlocked);
  void runChoosePiece(Player* seat, bool& runUntilBlocked);
  void runColorToMove(Player* seat, bool& runUntilBlocked);
  void runChoosePathToMove(Player* seat, bool& runUntilBlocked);
  void runBonusActPiece(Player* seat, bool& runUntilBlocked);
  void runCardToDraw(Player* seat, bool& runUntilBlocked);
  void runChooseNode(Player* seat, bool& runUntilBlocked);
  void runRepeatBonusActPiece(Player* seat, bool& runUntilBlocked);
  void runSkull(Player* seat, bool& runUntilBlocked);
  void runChooseToUseDiscardBonus(Player* seat, bool& runUntilBlocked);
  void runChooseDiscardBonusCard(Player* seat, bool& runUntilBlocked);
  void runCardToDrawAfterDiscardBonus(Player* seat, bool& runUntilBlocked);
  void runDiscardBonusDone(Player* seat, bool& runUntilBlocked);
  void letDruidAdvance();
  bool moveExtraPiece(Player* seat, Piece* piece);
  void campaignCleanup();
  void solitaireCleanup();
  bool finishCheck(Player* seat, bool solitaireForm, bool campaignForm);
  void addExtraCards(Player* seat, int count);
  void campaignRowStatistics(Player* seat, int colour);
  bool isSpecialSixthPathField() const;

  void noteEveryCardMoved();

  uint32_t seatCardChanges_[MaxSeats][MaxColorSlots] = {};
  uint32_t seatViewChanges_[MaxSeats][MaxColorSlots] = {};
  Bonus startCoin_{BonusCoin};        // the solitaire start and finish coins
  Bonus repeatJokerTile_{BonusNone};  // the repeat joker's tile of phase 9
};

}  // namespace xq::druvan
