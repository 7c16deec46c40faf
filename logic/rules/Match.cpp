/*
 * Builds and seats one game: the constructor lays out cards, tiles, paths and pieces for the mode,
 * start or startCampaign shuffles and places the tiles, addPlayer deals a hand, and begin fixes
 * how much of the draw pile stays out of play. Those calls belong in that order, because dealing
 * needs the hand size and tile placing needs the final mode. Cards, tiles, steps and pieces live
 * in arrays inside the match, while stacks, orders and steps hold pointers into them. The rest
 * serves the running game: ranking, card change counts, druid messages, row checks and passing
 * events on to seats and listener.
 */
#include "logic/rules/Match.h"

#include <algorithm>

#include "logic/rules/MatchListener.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "logic/rules/RowRules.h"
#include "logic/rules/Scoring.h"
#include "logic/rules/Sorting.h"

namespace xq::druvan {

namespace {

// The classic tile set in placing order before shuffling.
struct TileRun {
  int kind;
  int count;
};
// The counts must add up to ClassicTileCount (9 + 9 + 2 + 3 + 2 = 25), and the nine clovers must
// come first, since they fill slots 0 to 8 and ClassicFirstWishStone points at slot 9.
constexpr TileRun ClassicTiles[] = {
    {BonusClover, 9}, {BonusWishStone, 9}, {BonusPoints1, 2}, {BonusPoints2, 3}, {BonusPoints3, 2}};
constexpr int ClassicTileCount = 25;
constexpr int ClassicFirstWishStone = 9;

// Solitaire start levels: cards in play and start coins.
constexpr int SolitaireCardsInPlay[4] = {55, 50, 45, 40};
constexpr int SolitaireStartCoins[4] = {0, 5, 10, 15};
// Indexed by difficulty, which start clamps to 0..2, so a difficulty of 5 gives the last entry, 6
// cards.
constexpr int SolitaireHandSizes[3] = {8, 7, 6};

// Puts a card into a stack's location without the turn stamps of a seat.
void placeInPile(Match& match, Card* card, int location, int index) {
  // The old place has to be saved before it is overwritten, because noteCardMoved compares the
  // previous place with the new one to decide whose counts change.
  card->previousLocation = card->location;
  card->previousIndex = card->locationIndex;
  card->location = location;
  card->locationIndex = index;
  match.noteCardMoved(*card);
}

// Only for these two places is the location index read as a seat number; elsewhere it must not be
// compared with one.
bool isSeatPlace(int location) { return location == LocationHand || location == LocationRow; }

// Whether the seat cannot see a card at the place: the draw pile and the other seats' hands.
bool hiddenFrom(int seat, int location, int index) {
  return location == LocationDrawPile || (location == LocationHand && index != seat);
}

}  // namespace

// A negative result puts the element first: scores 40 and 25 give 25 - 40 = -15, so the 40 comes
// before the 25.
int32_t compareRankingEntries(const void* element, const void* pivot, void*) {
  const auto* a = static_cast<const RankingEntry*>(element);
  const auto* b = static_cast<const RankingEntry*>(pivot);
  return b->score - a->score;
}

// The initialisers test the parameter matchMode and not the member mode, because campaignWay and
// campaignField are declared, and therefore initialised, before mode. The random generator is
// seeded before the body runs, which the campaign set-up needs for its shuffle. The board comes
// last, when cards, paths and pieces are in place.
Match::Match(int matchMode, float seed, int way, int field)
    : campaignWay(matchMode == MatchModeCampaign ? way : -1),
      campaignField(matchMode == MatchModeCampaign ? field : -1),
      mode(matchMode),
      random(seed) {
  for (auto& seatPieces : pieces) {
    for (Piece& piece : seatPieces) piece.match = this;
  }
  if (mode == MatchModeCampaign) {
    constructCampaign();
  } else {
    constructStandard();
  }
  moorvaleBoard = new MoorvaleBoard(this);
}

// The level fixes the cards, tiles, paths and the reserve; the draw pile is shuffled here.
void Match::constructCampaign() {
  campaignLevel = new CampaignLevelHolder(campaignWay, campaignField);
  const CampaignLevel& lv = *campaignLevel->level;
  decks = std::clamp(lv.deckCount, 0, MaxDecks);
  for (int i = 0; i < MaxColorSlots; ++i) colors[i].index = colors[i].index2 = i;
  placedBonusCount = 0;
  numPlayers = 0;
  chosenPathIndex = -1;
  cardsLost = 0;

  int slot = 0;
  // Fills bonuses and bonusOrder at the same slot, so the order starts out matching the array.
  // Tiles beyond MaxBonusTiles are dropped, which keeps a large level inside both arrays.
  auto addTile = [&](int kind) {
    if (slot >= MaxBonusTiles) return;
    bonuses[slot].kind = kind;
    bonuses[slot].step = nullptr;
    bonuses[slot].taker = nullptr;
    bonuses[slot].cell = nullptr;
    bonusOrder[slot] = &bonuses[slot];
    ++slot;
  };
  for (int i = 0; i < lv.cloverCount; ++i) addTile(BonusClover);
  firstWishStoneIndex = slot;
  for (int i = 0; i < lv.wishStoneCount; ++i) addTile(BonusWishStone);
  // The level's lists hold offsets and not tile kinds; adding the base kind turns an entry into a
  // kind, so these two loops depend on the order of the kind constants.
  for (int v : lv.pointTileValues) addTile(BonusPoints10 + v);
  for (int v : lv.cardTileValues) addTile(BonusUnused + v);
  for (int i = 0; i < lv.coinCount; ++i) addTile(BonusCoin);

  const int pathRows = std::min(lv.pathCount, StepRows);
  const int length = std::min(lv.pathLength, MaxPathSteps);
  for (int p = 0; p < pathRows; ++p) {
    for (int s = 0; s < length; ++s) {
      PathStep& step = steps[p][s];
      step.colour = lv.stepColor(p, s);
      step.position = s;
      step.pathIndex = p;
      step.bonus = nullptr;
    }
    // A path is bound to the colour of its first step, the same step that campaignPathForColor
    // looks at to find the path again.
    paths[p].bind(lv.stepColor(p, 0), this);
  }

  // One normal piece per path takes the first slots of seat 0. applyCampaignStart puts its extra
  // pieces in the slots right after these.
  for (int i = 0; i < pathRows && i < MaxPieceSlots; ++i) {
    pieces[0][i].kind = PieceNormal;
    pieces[0][i].weight = 1;
    pieces[0][i].step = nullptr;
  }

  const int colourSlots = std::min(lv.colors.count, MaxColorSlots);
  const int total = decks * colourSlots * CardValues;
  drawPile.setCapacity(total);
  for (int d = 0; d < decks; ++d) {
    for (int c = 0; c < colourSlots; ++c) {
      for (int v = 0; v < CardValues; ++v) {
        Card& card = cards[d][c][v];
        card.deck = d;
        // Here c is merely a slot in the level's colour list, so the card's colour can differ from
        // its index in the cards array.
        card.colour = lv.colors.values[static_cast<size_t>(c)];
        card.value = v;
        drawPile.push(&card);
      }
    }
  }
  // Shuffling has to come before the split below, so that chance decides which cards go to the
  // reserve.
  drawPile.shuffle(10 * drawPile.capacity, random, false);
  const int inPlay = std::clamp(lv.cardsInPlay, 0, total);
  reserve.setCapacity(total - inPlay);
  for (int i = 0; i < drawPile.count; ++i) {
    if (i < inPlay) placeInPile(*this, drawPile.data[i], LocationDrawPile, 0);
  }
  // Cards from index inPlay onwards move to the reserve. The index stays the same because the pile
  // closes up after each removal: with 88 cards and 60 in play, positions 0 to 59 stay and 28
  // moves follow. The break prevents an endless loop if a move yields no card.
  while (drawPile.count > inPlay) {
    if (reserve.moveCard(inPlay, drawPile) == nullptr) break;
  }
  for (CardStack& pile : discardPiles) pile.growable = true;
}

// Classic, solitaire and Moorvale: five colours, 110 cards, the classic tile set.
void Match::constructStandard() {
  decks = 2;
  placedBonusCount = 0;
  numPlayers = 0;
  for (int i = 0; i < ClassicColors; ++i) colors[i].index = colors[i].index2 = i;
  // In Moorvale the fixed tile arrays are not filled here; bonusAt reads that mode's tiles from
  // moorvaleBonuses.
  if (mode != MatchModeMoorvale) {
    int slot = 0;
    for (const TileRun& run : ClassicTiles) {
      for (int k = 0; k < run.count; ++k) {
        bonuses[slot].kind = run.kind;
        bonusOrder[slot] = &bonuses[slot];
        ++slot;
      }
    }
    firstWishStoneIndex = ClassicFirstWishStone;
  }
  for (int c = 0; c < ClassicColors; ++c) {
    for (int k = 0; k < PathSteps; ++k) {
      steps[c][k].colour = c;
      steps[c][k].position = k;
      steps[c][k].pathIndex = c;
    }
    paths[c].bind(c, this);
  }
  for (auto& seatPieces : pieces) {
    // One piece per colour; the last slot is the double piece.
    for (int i = 0; i < ClassicColors; ++i) {
      const bool isDouble = i == ClassicColors - 1;
      seatPieces[i].kind = isDouble ? PieceDouble : PieceNormal;
      seatPieces[i].weight = isDouble ? 2 : 1;
      seatPieces[i].step = nullptr;
    }
  }
  drawPile.setCapacity(2 * ClassicColors * CardValues);
  for (int d = 0; d < 2; ++d) {
    for (int c = 0; c < ClassicColors; ++c) {
      for (int v = 0; v < CardValues; ++v) {
        Card& card = cards[d][c][v];
        card.deck = d;
        card.colour = c;
        card.value = v;
        // The place is written directly, not through placeInPile, so laying out the pile leaves
        // the card change counts at zero.
        card.location = LocationDrawPile;
        card.locationIndex = 0;
        drawPile.push(&card);
      }
    }
  }
  for (int c = 0; c < ClassicColors; ++c) discardPiles[c].growable = true;
}

// Waits for every thinking seat before anything is deleted, so no worker ever reads a
// half-destroyed match.
Match::~Match() {
  for (Player* player : players) {
    if (player != nullptr) player->waitForDecision();
  }
  delete moorvaleBoard;
  moorvaleBoard = nullptr;
  // addPlayer raises numPlayers to the highest seat index plus one, so this bound reaches every
  // seat it filled. Empty seats in between are null, and deleting null does nothing.
  for (int s = 0; s < numPlayers && s < MaxSeats; ++s) {
    delete players[s];
    players[s] = nullptr;
  }
  delete campaignLevel;
  campaignLevel = nullptr;
  for (Bonus* tile : moorvaleBonuses) delete tile;
  moorvaleBonuses.clear();
}

const CampaignLevel* Match::level() const {
  return campaignLevel != nullptr ? campaignLevel->level : nullptr;
}

// Does nothing once a seat is taken, because reshuffling or changing the hand size after a deal
// would no longer fit the hands. The mode is stored first, since the deck and tile counts below
// depend on it.
void Match::start(int matchMode, int difficulty, int level) {
  if (numPlayers != 0) return;
  jokerMove = false;
  finishedPieceCount = 0;
  mode = matchMode;
  solitaireDifficulty = difficulty;
  startLevel = level;
  if (mode == MatchModeSolitaire) {
    handSize = SolitaireHandSizes[std::clamp(difficulty, 0, 2)];
  } else {
    handSize = 8;
  }
  decks = mode == MatchModeCampaign ? deckCount() : 2;
  const int tiles = totalBonusTileCount();
  shuffleBonuses(tiles);
  placeBonuses(tiles);
  drawPile.shuffle(10 * drawPile.capacity, this, false);
}

// The draw pile is not shuffled again here: the constructor has already shuffled it and split off
// the reserve.
void Match::startCampaign() {
  mode = MatchModeCampaign;
  finishedPieceCount = 0;
  const CampaignLevel* lv = level();
  handSize = lv != nullptr ? lv->handSize : 0;
  shuffleBonuses(bonusTileCount());
  placeBonuses(bonusTileCount());
  jokerMove = false;
}

void Match::setSeed(float seed) { random.setSeed(seed); }

// Swaps pointers in bonusOrder and leaves bonuses alone, so firstWishStoneIndex stays valid as an
// index into bonuses. Two random numbers are drawn per swap even when the swap is skipped or has
// no effect, so the number of draws depends on the arguments and not on the values drawn.
void Match::shuffleBonuses(int swaps) {
  const int n = totalBonusTileCount();
  if (n <= 0) return;
  const auto modulus = static_cast<uint32_t>(n);
  for (int k = 0; k < swaps; ++k) {
    const uint32_t i = random.next() % modulus;
    const uint32_t j = random.next() % modulus;
    if (i < MaxBonusTiles && j < MaxBonusTiles) std::swap(bonusOrder[i], bonusOrder[j]);
  }
}

// The k-th tile of the order goes onto the k-th tile step in row-then-position order.
void Match::placeBonuses(int count) {
  if (mode == MatchModeMoorvale) return;
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  const int rows = std::min(lv != nullptr ? lv->pathCount : colorCount(), StepRows);
  const int length = std::min(pathLength(), MaxPathSteps);
  const std::array<bool, ClassicColors* PathSteps>& flags = classicBonusSteps();
  auto takesTile = [&](int r, int s) {
    if (steps[r][s].bonus != nullptr) return false;
    if (lv != nullptr) return lv->stepCode(r, s) == CampaignStepTile;
    return r < ClassicColors && s < PathSteps && flags[static_cast<size_t>(r * PathSteps + s)];
  };
  // This cursor carries on from one tile to the next. If row 0 takes tiles at steps 2 and 5 and
  // row 1 at step 1, tiles 0, 1 and 2 of the order land on (0,2), (0,5) and (1,1). When no step is
  // left, the remaining tiles keep no step.
  int r = 0;
  int s = 0;
  for (int k = 0; k < count && k < MaxBonusTiles && placedBonusCount < bonusTileCount(); ++k) {
    bool found = false;
    while (r < rows && !found) {
      if (s >= length) {
        s = 0;
        ++r;
        continue;
      }
      if (takesTile(r, s)) {
        found = true;
      } else {
        ++s;
      }
    }
    if (!found) break;
    Bonus* tile = bonusOrder[k];
    if (tile == nullptr) break;
    steps[r][s].bonus = tile;
    tile->step = &steps[r][s];
    ++placedBonusCount;
    ++s;
  }
  if (lv == nullptr) return;
  int skull = 0;
  for (int p = 0; p < rows; ++p) {
    for (int q = 0; q < length; ++q) {
      // Skulls come from their own array and are not added to placedBonusCount, so they take
      // nothing from the level's tile allowance. A step that already holds a tile is passed over.
      if (lv->stepCode(p, q) != CampaignStepSkull || steps[p][q].bonus != nullptr) continue;
      if (skull >= MaxSkulls) break;
      Bonus& tile = skulls[skull++];
      tile.kind = BonusSkull;
      tile.step = &steps[p][q];
      steps[p][q].bonus = &tile;
    }
  }
  // Step 9 of the sixth path carries the 250-point tile.
  PathStep& sixthEnd = steps[SixthPath][9];
  if (isSpecialSixthPathField() && sixthEnd.bonus == nullptr) {
    bonus250.kind = BonusPoints250;
    bonus250.step = &sixthEnd;
    sixthEnd.bonus = &bonus250;
  }
}

// Needs the hand size from start or startCampaign. Seats may be filled in any order: seating index
// 2 first makes numPlayers 3 with two null seats below it, which is why loops over the seats test
// for null.
bool Match::addPlayer(int seatIndex, Player* player) {
  if (player == nullptr || player->joined) return false;
  if (seatIndex < 0 || seatIndex >= MaxSeats || player->getIndex() != seatIndex) return false;
  if (players[seatIndex] != nullptr) return false;
  numPlayers = std::max(numPlayers, seatIndex + 1);
  player->joined = true;
  players[seatIndex] = player;
  player->hand.clear();
  player->hand.setCapacity(handSize);
  // Cards come off the end of the draw pile. If no card can be moved, the hand simply ends up
  // shorter.
  for (int k = 0; k < handSize; ++k) {
    Card* card = player->hand.moveCard(drawPile.count - 1, drawPile);
    if (card != nullptr) card->setLocation(this, {LocationHand, seatIndex});
  }
  player->hand.sortAscending();
  return true;
}

void Match::begin() {
  bool anyJoined = false;
  for (Player* p : players) anyJoined = anyJoined || (p != nullptr && p->joined);
  if (!anyJoined) return;
  // Campaign and solitaire replace this value below, so the 30 lasts only in the other modes.
  if (numPlayers == 2 && twoSeatReduction) drawPile.keptOut = 30;
  if (mode == MatchModeCampaign) {
    const CampaignLevel* lv = level();
    const int inPlay = lv != nullptr ? lv->cardsInPlay : 0;
    // Chosen so that the hand plus the pile beyond keptOut equals the cards in play. With 60 in
    // play, a hand of 8 and 52 left in the pile, 52 - 60 + 8 = 0 are kept out. The pile is counted
    // as it stands now, so cards added beforehand raise the result.
    drawPile.keptOut = std::max(0, drawPile.count - inPlay + handSize);
  }
  if (mode == MatchModeSolitaire) {
    const int lvl = startLevel >= 0 && startLevel < 4 ? startLevel : 0;
    // Same rule as in the campaign: level 0 with a hand of 8 and 102 cards left keeps 8 - 55 + 102
    // = 55 out, leaving 47 to draw.
    drawPile.keptOut = std::max(0, handSize - SolitaireCardsInPlay[lvl] + drawPile.count);
    Player* seat = players[0];
    if (seat != nullptr) {
      // One shared tile object stands for all start coins, so a listener has to count the events
      // and not distinct pointers.
      for (int c = 0; c < SolitaireStartCoins[lvl]; ++c) {
        startCoin_.kind = BonusCoin;
        seat->collectBonus(this, &startCoin_);
        notifyBonusCollected(this, seat, &startCoin_);
      }
    }
  }
  updateRanking();
}

void Match::applyCampaignStart(const CampaignStartRecord& record) {
  if (mode != MatchModeCampaign) return;
  campaignStart = record;
  Player* seat = players[0];
  int missing = 0;
  // Extra cards are taken from the front of the reserve. Those it cannot supply are counted for
  // the seat: 5 asked for with 3 in reserve leaves missingCards at 2.
  for (int k = 0; k < record.addcards; ++k) {
    Card* card = reserve.count > 0 ? drawPile.moveCard(0, reserve) : nullptr;
    if (card == nullptr) {
      ++missing;
      continue;
    }
    placeInPile(*this, card, LocationDrawPile, 0);
  }
  if (seat != nullptr) {
    seat->missingCards = missing;
    seat->druidPoints = record.druidpoints;
  }
  repeatJokers = record.solBonusRepeat;
  pointsJokers = record.solBonusPoints;

  const int paths = pathCount();
  const int slotLimit = std::min(3 * paths, MaxPieceSlots);
  // The slot counter is shared by both kinds, so symbol pieces follow directly after the double
  // ones. With 4 paths and 6 double pieces, slots 4 to 7 are filled, 2 stay pending and symbol
  // pieces begin at slot 8, as far as MaxPieceSlots allows.
  int slot = paths;
  // Up to one piece of the kind per path, in the next free slots; pending counts down
  // and keeps what found no slot.
  auto addPieces = [&](uint8_t& pending, int kind, int weight) {
    for (int k = 0; k < paths && pending > 0 && slot < slotLimit; ++k, ++slot) {
      Piece& piece = pieces[0][slot];
      piece.kind = kind;
      piece.weight = weight;
      piece.step = nullptr;
      piece.match = this;
      if (seat != nullptr) piece.owner = seat;
      --pending;
    }
  };
  doublePiecesPending = record.doublePieces;
  addPieces(doublePiecesPending, PieceDouble, 2);
  symbolPiecesPending = record.symbolPieces;
  addPieces(symbolPiecesPending, PieceSymbol, 1);
  // The coins are set as a total, without collectBonus or an event, so listeners hear nothing of
  // them.
  if (seat != nullptr) seat->counters[BonusCoin] = record.coins;
}

// Outside Moorvale the index is a place in the shuffled order, so firstWishStoneIndex, which
// counts in bonuses, must not be passed here.
Bonus* Match::bonusAt(int index) const {
  if (mode == MatchModeMoorvale) {
    if (index < 0 || static_cast<size_t>(index) >= moorvaleBonuses.size()) return nullptr;
    return moorvaleBonuses[static_cast<size_t>(index)];
  }
  if (index < 0 || index >= MaxBonusTiles) return nullptr;
  return bonusOrder[index];
}

uint8_t Match::countUnplacedSymbolPieces() const {
  if (mode != MatchModeCampaign || players[0] == nullptr) return 0;
  int normal = 0, twice = 0, symbol = 0;
  players[0]->countUnplacedByKind(&normal, &twice, &symbol);
  return static_cast<uint8_t>(symbol);
}

uint8_t Match::countUnplacedDoublePieces() const {
  if (mode != MatchModeCampaign || players[0] == nullptr) return 0;
  int normal = 0, twice = 0, symbol = 0;
  players[0]->countUnplacedByKind(&normal, &twice, &symbol);
  return static_cast<uint8_t>(twice);
}

// Ties keep the order the program's own quicksort leaves them in.
void Match::updateRanking() {
  bool anyJoined = false;
  for (Player* p : players) anyJoined = anyJoined || (p != nullptr && p->joined);
  if (!anyJoined) return;
  const int n = std::min(numPlayers, MaxSeats);
  for (int s = 0; s < n; ++s) {
    Player* p = players[s];
    ranking[s].player = p;
    // An empty seat below numPlayers still gets an entry with score 0 and is sorted along with the
    // others.
    ranking[s].score = p != nullptr ? p->bonusScore(mode == MatchModeCampaign) + p->pieceScore() : 0;
    ranking[s].rank = -1;
  }
  // The sort range is given in bytes, not in entries.
  sortByComparator(ranking, static_cast<int32_t>(sizeof(RankingEntry)), compareRankingEntries, 0,
                   static_cast<int32_t>(sizeof(RankingEntry)) * n, nullptr);
  int rank = 0;
  for (int s = 0; s < n; ++s) {
    // Equal scores share a rank and no rank is skipped: 50, 40, 40, 20 become ranks 0, 1, 1, 2.
    if (s > 0 && ranking[s].score != ranking[s - 1].score) ++rank;
    ranking[s].rank = rank;
    if (ranking[s].player != nullptr) ranking[s].player->rank = rank;
  }
}

uint32_t Match::seatCardChanges(int seat, int colour) const {
  if (seat < 0 || seat >= MaxSeats || colour < 0 || colour >= MaxColorSlots) return 0;
  return seatCardChanges_[seat][colour];
}

uint32_t Match::seatViewChanges(int seat, int colour) const {
  if (seat < 0 || seat >= MaxSeats || colour < 0 || colour >= MaxColorSlots) return 0;
  return seatViewChanges_[seat][colour];
}

// Call this after both the previous and the present place are set. When seat 1 draws from the
// pile, both of its counts rise and nobody else's do. When it then plays that card to its row, its
// card count rises once and the view count rises for all seats.
void Match::noteCardMoved(const Card& card) {
  const int colour = card.colour;
  if (colour < 0 || colour >= MaxColorSlots) return;
  const int from = card.previousLocation;
  const int to = card.location;
  for (int s = 0; s < MaxSeats; ++s) {
    const bool fromSeat = isSeatPlace(from) && card.previousIndex == s;
    const bool toSeat = isSeatPlace(to) && card.locationIndex == s;
    if (fromSeat || toSeat) ++seatCardChanges_[s][colour];
    if (!hiddenFrom(s, from, card.previousIndex) || !hiddenFrom(s, to, card.locationIndex))
      ++seatViewChanges_[s][colour];
  }
}

void Match::noteEveryCardMoved() {
  for (int s = 0; s < MaxSeats; ++s) {
    for (int c = 0; c < MaxColorSlots; ++c) {
      ++seatCardChanges_[s][c];
      ++seatViewChanges_[s][c];
    }
  }
}

// Posting withdraws the permission to advance, even for a message already on show. Ids must be
// positive, because an id of 0 or less marks the display as free and the next post would overwrite
// it.
void Match::postDruidMessage(int16_t a, int16_t b, int id) {
  druidMayAdvance = false;
  if (druidMessageId <= 0) {
    druidMessageId = id;
    druidShownAt = clock;
    druidValueA = a;
    druidValueB = b;
  } else {
    druidQueue.push_back(DruidMessage{a, b, id});
  }
}

// A message stays at least 5.0 seconds and until the screen allows the next one.
void Match::updateDruidMessages(float dt) {
  clock += dt;
  const bool shown = druidMessageId > 0;
  // The comparison is strict: a message shown at clock 2.0 can go at the first update past 7.0.
  // The permission flag is read but not reset here.
  if ((shown || !druidQueue.empty()) && druidMayAdvance && clock > druidShownAt + 5.0f) {
    if (!druidQueue.empty()) {
      const DruidMessage next = druidQueue.front();
      druidQueue.erase(druidQueue.begin());
      druidMessageId = next.id;
      druidValueA = next.a;
      druidValueB = next.b;
      druidShownAt = clock;
    } else {
      druidMessageId = 0;
      druidShownAt = -1.0f;
    }
  }
}

bool Match::isCampaignTurnPending() const {
  if (mode != MatchModeCampaign) return false;
  if (druidMessageId > 0) return true;
  if (currentPlayer == nullptr) return false;
  // A shown druid message has already counted as pending, whatever the phase. The listed phases
  // are not pending, except that drawing a card still is while a reached tile is set. A phase
  // added later counts as pending until it gets a case here.
  switch (currentPlayer->phase) {
    case PhasePlayCard:
    case PhaseChoosePiece:
    case PhaseColorToMove:
    case PhaseChoosePathToMove:
    case PhaseBonusActPiece:
    case 7:
    case PhaseCardToDrawAfterDiscardBonus:
      return false;
    case PhaseCardToDraw:
      return reachedBonus != nullptr || lastReachedBonus != nullptr;
    default:
      return true;
  }
}

// In the campaign this adds up from call to call, so two calls on way 2 give 80 points. In the
// other modes it resets the extra points to zero.
void Match::applySolBonusPoints(Player* player) {
  if (player == nullptr) return;
  if (mode != MatchModeCampaign) {
    player->extraPoints = 0;
    return;
  }
  player->extraPoints += solBonusPointsValue();
}

int Match::solBonusPointsValue() const {
  static const int pointsByWay[4] = {0, 30, 40, 50};
  if (mode != MatchModeCampaign || campaignWay < 0 || campaignWay >= 4) return 0;
  return pointsByWay[campaignWay];
}

// Like the count methods below, this caps the level's number at the array size, so callers can use
// it as a loop bound, and falls back to the classic number when there is no campaign level.
int Match::colorCount() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr ? std::min(lv->colors.count, MaxColorSlots) : ClassicColors;
}

int Match::deckCount() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr ? std::clamp(lv->deckCount, 0, MaxDecks) : 2;
}

int Match::pathCount() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr ? std::min(lv->pathCount, StepRows) : ClassicColors;
}

int Match::pathLength() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr ? std::min(lv->pathLength, MaxPathSteps) : PathSteps;
}

int Match::bonusTileCount() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr ? std::min(lv->bonusTileCount, MaxBonusTiles) : ClassicTileCount;
}

// bonusTileCount returns the classic 25 in Moorvale too, so code that runs in all modes has to ask
// this method.
int Match::totalBonusTileCount() const {
  if (mode == MatchModeMoorvale) return MoorvaleTileCount;
  return bonusTileCount();
}

bool Match::isSpecialSixthPathField() const {
  const CampaignLevel* lv = mode == MatchModeCampaign ? level() : nullptr;
  return lv != nullptr && lv->hasSixthPath();
}

// On the special field a colour is its own row number. Otherwise the first path whose first step
// has the colour wins: with paths starting in 3, 0 and 4, colour 4 gives 2 and colour 1 gives -1.
int Match::campaignPathForColor(int colour) const {
  const CampaignLevel* lv = level();
  if (mode != MatchModeCampaign || lv == nullptr) return -1;
  if (isSpecialSixthPathField()) return colour >= 0 && colour < pathCount() ? colour : -1;
  for (int p = 0; p < pathCount(); ++p) {
    if (lv->stepColor(p, 0) == colour) return p;
  }
  return -1;
}

bool Match::canPlayOnRow(const Card* card, int direction, const CardStack& row,
                         bool ignoreCampaignRule) const {
  if (card == nullptr) return false;
  if (mode == MatchModeCampaign && !ignoreCampaignRule && !isCardPlayableInCampaign(card)) {
    return false;
  }
  // Moorvale also needs a piece that the card's colour can move. The current player is asked,
  // whoever owns the row, so the answer holds for the seat whose turn it is.
  if (mode == MatchModeMoorvale) {
    if (currentPlayer == nullptr) return false;
    std::vector<Piece*> movable;
    currentPlayer->movablePiecesVariant(movable, card->colour);
    if (movable.empty()) return false;
  }
  return rowTakesCard(*card, direction, row);
}

bool Match::canPlayCard(const Card* card, const CardStack& row) const {
  return canPlayOnRow(card, row.rowDirection(nullptr), row, false);
}

namespace {

// Fan-out: the seats below numPlayers in index order, then the match's own listener.
template <typename Method, typename... Args>
void fanOut(Match& m, Method event, Args... args) {
  // The seats can be called through a MatchListener method pointer because Player derives from
  // that class. The listener comes last and hears an event after all seats have handled it.
  for (int s = 0; s < m.numPlayers && s < MaxSeats; ++s) {
    if (m.players[s] != nullptr) (m.players[s]->*event)(args...);
  }
  if (m.listener != nullptr) (m.listener->*event)(args...);
}

}  // namespace

// As in the other notify methods, the seats and listener of this match are the ones called; m is
// merely handed on as an argument.
void Match::notifyPhaseChanged(Match* m, Player* p, int oldPhase, int newPhase) {
  fanOut(*this, &MatchListener::onPhaseChanged, m, p, oldPhase, newPhase);
}
void Match::notifyCurrentPlayerChanged(Match* m, Player* p) {
  fanOut(*this, &MatchListener::onCurrentPlayerChanged, m, p);
}
void Match::notifyCardPlayed(Match* m, Player* p, Card* card, bool discarded) {
  fanOut(*this, &MatchListener::onCardPlayed, m, p, card, discarded);
}
void Match::notifyCardDrawn(Match* m, Player* p, CardStack* source, Card* card) {
  fanOut(*this, &MatchListener::onCardDrawn, m, p, source, card);
}
void Match::notifyPieceChosen(Match* m, Player* p, Card* cardInPlay, Piece* piece) {
  fanOut(*this, &MatchListener::onPieceChosen, m, p, cardInPlay, piece);
}
void Match::notifyBonusCollected(Match* m, Player* p, Bonus* bonus) {
  fanOut(*this, &MatchListener::onBonusCollected, m, p, bonus);
}
void Match::notifyBonusPieceChosen(Match* m, Player* p, Bonus* bonus, Piece* piece) {
  fanOut(*this, &MatchListener::onBonusPieceChosen, m, p, bonus, piece);
}
// The listeners hear the index of the chosen colour.
void Match::notifyColorChosen(Match* m, Player* p, Piece* piece, Color* colour) {
  const int index = colour != nullptr ? colour->index : -1;
  fanOut(*this, &MatchListener::onColorChosen, m, p, piece, index);
}
void Match::notifyPathChosen(Match* m, Player* p, Card* cardInPlay, int* pieceIndex) {
  // Everyone receives the same pieceIndex pointer, so a value written through it by one seat is
  // seen by those called after it.
  fanOut(*this, &MatchListener::onPathChosen, m, p, cardInPlay, pieceIndex);
}

}  // namespace xq::druvan
