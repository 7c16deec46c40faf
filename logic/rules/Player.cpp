/*
 * Holds what is common to the seats of a match: handing decisions to a worker thread, simple
 * default choices, and queries and scores over the seat's pieces. A phase change goes through
 * setPhase to requestDecision, which runs think at once or passes it to the worker; decisionBusy
 * stays set until the worker's answers may be read. The default choices draw from the match's
 * generator, so the number and order of those draws are part of their behaviour. The piece queries
 * skip unconfigured slots and mostly test for a null step before asking whether a piece is at its
 * path end.
 */
#include "logic/rules/Player.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/RowRules.h"
#include "logic/rules/Scoring.h"

namespace xq::druvan {

namespace {

// A piece slot that a campaign never configured (kind -1) counts as absent.
bool present(const Piece* piece) { return piece != nullptr && piece->kind >= 0; }

// In a Moorvale match a piece's place is its cell, elsewhere its step. A Moorvale piece on the
// start cell has a cell and so is not off the board.
bool offBoard(const Piece* piece, const Match* match) {
  if (match != nullptr && match->mode == MatchModeMoorvale) return piece->cell == nullptr;
  return piece->step == nullptr;
}

// The last present piece of the first n slots that is off the board or short of its
// path end, or null.
Piece* lastUnfinished(Piece* const* pieces, int n) {
  // Runs from the highest slot down, unlike the find methods, which return the lowest match.
  for (int i = n - 1; i >= 0; --i) {
    Piece* q = pieces[i];
    if (present(q) && (q->step == nullptr || !q->isAtPathEnd())) return q;
  }
  return nullptr;
}

}  // namespace

// pieceCount reads the match's mode and level, so both must be set before the seat is built, or
// the wrong number of slots is claimed. The pieces belong to the match; the seat only points at
// them and enters itself as owner. Without a match or with an index out of range, no piece is
// claimed.
Player::Player(Match* m, int seatIndex, bool isThreaded) : threaded(isThreaded), index(seatIndex), match(m) {
  for (CardStack& row : rows) row.growable = true;
  if (match == nullptr || seatIndex < 0 || seatIndex >= MaxSeats) return;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    pieces[i] = &match->pieces[seatIndex][i];
    pieces[i]->owner = this;
  }
}

// Lets a running think finish first, then ends the worker. The flag is set under the mutex so that
// the worker cannot miss it between testing its condition and going to sleep. Destroying a
// std::thread that is still joinable would terminate the program, hence the join.
Player::~Player() {
  waitForDecision();
  if (!decisionThread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(decisionMutex_);
    endDecisionThread_ = true;
  }
  requestReady_.notify_one();
  decisionThread.join();
}

// Returns at once when no decision runs. Otherwise it sleeps until the worker clears decisionBusy,
// which it does under this same mutex, so the wake-up cannot slip in between the test and the
// wait.
void Player::waitForDecision() {
  if (!decisionBusy.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(decisionMutex_);
  decisionDone_.wait(lock, [this] { return !decisionBusy.load(std::memory_order_acquire); });
}

// The new phase is stored before the request goes out, so think already sees it in the field; the
// old one survives only as an argument.
void Player::setPhase(Match* m, int newPhase) {
  const int old = phase;
  phase = newPhase;
  requestDecision(m, old, phase);
}

int Player::getIndex() const { return index; }
int Player::takeChosenPathColor() { return 0; }
bool Player::hasChosenPathColor() const { return false; }
int Player::getType() const { return PlayerTypeBase; }

// Threaded seats think on a worker of their own; a request while one runs is dropped.
void Player::requestDecision(Match* m, int oldPhase, int newPhase) {
  // Without a worker the decision is complete by the time setPhase returns.
  if (!threaded) {
    think(m, oldPhase, newPhase);
    return;
  }
  // The test and the store below are separate steps, so requests for one seat have to come from a
  // single thread.
  if (decisionBusy.load(std::memory_order_acquire)) return;
  decisionBusy.store(true, std::memory_order_relaxed);
  auto request = std::make_unique<DecisionRequest>(DecisionRequest{this, m, oldPhase, newPhase});
  try {
    // The unique_ptr keeps the request until the handover has succeeded. The thread is started
    // before the pointer is published, so if starting it throws, no worker has seen the request
    // and it is freed here.
    startDecisionThread(request.get());
  } catch (const std::system_error&) {
    // No worker could be started: the seat thinks here instead, so that it is neither
    // left busy for ever nor without an answer.
    decisionBusy.store(false, std::memory_order_relaxed);
    think(m, oldPhase, newPhase);
    return;
  }
  request.release();  // the worker frees it
}

// The worker starts with the first request and is reused afterwards; joinable tells whether it
// exists.
void Player::startDecisionThread(DecisionRequest* request) {
  if (!decisionThread.joinable()) decisionThread = std::thread(&Player::decisionThreadMain, this);
  {
    std::lock_guard<std::mutex> lock(decisionMutex_);
    handedRequest_ = request;
  }
  requestReady_.notify_one();
}

void Player::decisionThreadMain(Player* self) {
  std::unique_lock<std::mutex> lock(self->decisionMutex_);
  for (;;) {
    // The condition covers spurious wake-ups as well as a request handed over before the worker
    // first gets here.
    self->requestReady_.wait(lock,
                             [self] { return self->handedRequest_ != nullptr || self->endDecisionThread_; });
    // Ends the worker only when nothing is handed over, so a request that is waiting is still
    // served after the end flag is set.
    if (self->handedRequest_ == nullptr) return;
    DecisionRequest* request = self->handedRequest_;
    self->handedRequest_ = nullptr;
    // think runs without the mutex, which would otherwise be held for the whole decision. The
    // request was taken out of the shared field first, so nothing else refers to it.
    lock.unlock();
    self->think(request->match, request->oldPhase, request->newPhase);
    delete request;
    // Retaken before decisionBusy is cleared, so that a thread in waitForDecision cannot test the
    // old value and then miss the notification.
    lock.lock();
    // Last touch of the seat's decision state: the main thread may act on the answers
    // from here on.
    self->decisionBusy.store(false, std::memory_order_release);
    self->decisionDone_.notify_all();
  }
}

// A card must go to the discard pile when the campaign does not allow it, when no piece could move
// on its colour in a Moorvale match, or when its row refuses it. The mode tests come first and
// hold whatever the row says.
bool Player::mustDiscardCard(Match* m, Card* card) const {
  if (m->mode == MatchModeCampaign && !m->isCardPlayableInCampaign(card)) return true;
  if (m->mode == MatchModeMoorvale) {
    std::vector<Piece*> movable;
    movablePiecesVariant(movable, card->colour);
    if (movable.empty()) return true;
  }
  // A colour without a row leaves nothing to test, and the check keeps the index into rows in
  // range.
  if (card->colour < 0 || card->colour >= MaxColors) return false;
  const CardStack& row = rows[card->colour];
  return !rowTakesCard(*card, row.rowDirection(nullptr), row);
}

// A random hand card, discarded once in 31 and whenever it cannot be laid.
void Player::chooseCard(Match* m) {
  if (m == nullptr || hand.count <= 0) return;
  const auto n = static_cast<uint32_t>(hand.count);
  // Both generator steps are taken before the card is looked at, so a choice costs two draws
  // whatever comes of it.
  const int i = static_cast<int>(m->random.next() % n);
  const uint32_t d = m->random.next();
  // For example, d = 62 forces a discard and d = 63 does not.
  bool discard = d % 31 == 0;
  Card* card = hand.at(i);
  if (card == nullptr) return;
  if (mustDiscardCard(m, card)) discard = true;
  // The piece on this colour has reached its path end, so the card could not carry it any further.
  const Piece* onColour = pieceOnColor(card->colour);
  if (onColour != nullptr && onColour->isAtPathEnd()) discard = true;
  m->playCard(this, i, discard);
}

// Prefers the piece already on the card's colour. Without one, it brings in the first piece that
// is off the board, or returns null when there is none.
Piece* Player::choosePiece(Match* m, Card* cardInPlay) {
  Piece* p = cardInPlay != nullptr ? pieceOnColor(cardInPlay->colour) : nullptr;
  const int n = pieceCount();
  if (p == nullptr) {
    for (int i = 0; i < n; ++i) {
      if (present(pieces[i]) && offBoard(pieces[i], match)) return pieces[i];
    }
    return nullptr;
  }
  if (!p->isAtPathEnd()) return p;
  // The value is dropped, but the step still advances the generator and with it the later draws of
  // the match.
  if (m != nullptr) m->random.next();
  return lastUnfinished(pieces, n);
}

// Looks for a placed, unfinished piece from the last slot down. When that fails, lastUnfinished
// can only find a piece without a step. One generator step is spent in the first case and two in
// the second; their values are not used.
Piece* Player::chooseBonusPiece(Match* m, Bonus*) {
  const int n = pieceCount();
  if (m != nullptr) m->random.next();
  for (int i = n - 1; i >= 0; --i) {
    Piece* q = pieces[i];
    if (present(q) && q->step != nullptr && !q->isAtPathEnd()) return q;
  }
  if (m != nullptr) m->random.next();
  return lastUnfinished(pieces, n);
}

// Takes the highest colour index on which the seat has no piece, or null when each colour is
// occupied. The generator step does not influence the choice. The result points into the match's
// own colour array.
Color* Player::chooseColorForPiece(Match* m, Piece*) {
  if (m == nullptr) return nullptr;
  m->random.next();
  for (int c = m->colorCount() - 1; c >= 0; --c) {
    if (pieceOnColor(c) == nullptr) return &m->colors[c];
  }
  return nullptr;
}

MoorvaleCell* Player::chooseNode() { return nullptr; }

// Picks the highest path whose first step has the card's colour. The result points at a field of
// the seat, so the next successful call overwrites it.
int* Player::choosePathToMove(Match* m, Card* card) {
  const CampaignLevel* lv = m != nullptr ? m->level() : nullptr;
  if (lv == nullptr || card == nullptr) return nullptr;
  for (int p = m->pathCount() - 1; p >= 0; --p) {
    if (lv->stepColor(p, 0) == card->colour) {
      chosenPathIndex_ = p;
      return &chosenPathIndex_;
    }
  }
  return nullptr;
}

// Works out which discard piles may be drawn from, then decides between them and the draw pile. A
// null colour passed to drawCardFrom stands for the draw pile.
void Player::drawCard(Match* m) {
  if (m == nullptr) return;
  const int colours = m->colorCount();
  bool allowed[MaxColors] = {};
  bool anyAllowed = false;
  for (int c = 0; c < colours; ++c) {
    const CardStack& pile = m->discardPiles[c];
    if (pile.count <= 0) continue;
    bool ok = m->discardAlwaysDrawable;
    if (!ok) {
      // In a Moorvale match the colour recorded as the current player's chosen card colour is
      // barred.
      const bool blockedColour = m->mode == MatchModeMoorvale && m->currentPlayer != nullptr &&
                                 m->currentPlayer->chosenCardColor == c;
      // A card that was just discarded cannot be taken straight back while it lies on top of its
      // pile.
      const bool ownDiscard = m->lastCard != nullptr && m->lastCardDiscarded && pile.top() == m->lastCard;
      ok = !blockedColour && !ownDiscard;
    }
    allowed[c] = ok;
    anyAllowed = anyAllowed || ok;
  }
  if (m->drawPile.drawableCount() > 0) {
    if (!anyAllowed) {
      m->drawCardFrom(this, nullptr);
      return;
    }
    // Five of six remainders choose the draw pile; only a remainder of 0 goes on to the discard
    // piles. This step is taken only when both sources are open.
    if (m->random.next() % 6 != 0) {
      m->drawCardFrom(this, nullptr);
      return;
    }
  } else if (!anyAllowed) {
    return;
  }
  // A colour from the cycle: the first allowed one from k mod m on, else the highest allowed.
  const auto cycle = static_cast<uint32_t>(2 * colours + 1);
  // With five colours the cycle is 11 and k runs from 5 to 15. The remainder r is then 0 for k =
  // 5, 10 and 15, and 1 to 4 for two values of k each.
  const int k = static_cast<int>(m->random.next() % cycle) + colours;
  // An allowed pile was found above, so colours is at least 1 and the division is defined.
  const int r = k % colours;
  int chosen = -1;
  // For r = 3 of five colours, 3 and then 4 are tried. If neither is allowed, the loop below
  // starts again from the top and takes the highest allowed colour. r = 0 goes straight to that
  // loop, so it does not mean colour 0.
  if (r != 0) {
    for (int c = r; c < colours && chosen < 0; ++c) {
      if (allowed[c]) chosen = c;
    }
  }
  if (chosen < 0) {
    for (int c = colours - 1; c >= 0 && chosen < 0; --c) {
      if (allowed[c]) chosen = c;
    }
  }
  if (chosen < 0) return;
  m->drawCardFrom(this, &m->colors[chosen]);
}

Card* Player::chooseDiscardBonusCard() { return chosenCard; }

// The range check protects the counter array and turns away tiles of kind BonusNone. The result
// points at the live counter, which later tiles of that kind keep raising.
int* Player::collectBonus(Match*, Bonus* bonus) {
  if (bonus == nullptr || bonus->kind < 0 || bonus->kind >= BonusKindCount) return nullptr;
  ++counters[bonus->kind];
  return &counters[bonus->kind];
}

// The acquire load pairs with the worker's release store: once this returns false, what think
// wrote is visible to the caller. An unthreaded seat has already finished thinking, so only
// isBlocked can hold it up.
bool Player::isDecisionPending() const {
  if (threaded) return decisionBusy.load(std::memory_order_acquire);
  return isBlocked();
}

bool Player::isBlocked() const { return false; }
bool Player::reservedFlag() const { return false; }
// Does nothing, so a plain seat's phase change has no effect beyond the stored phase.
void Player::think(Match*, int, int) {}
int Player::takeDiscardBonusAnswer() { return PhaseNone; }

// Campaign seats have three pieces for each path, capped at the size of the slot array; other
// modes use ClassicColors. Some slots counted here may be unconfigured, which is why callers test
// present.
int Player::pieceCount() const {
  if (match != nullptr && match->mode == MatchModeCampaign && match->level() != nullptr) {
    return std::min(3 * match->pathCount(), MaxPieceSlots);
  }
  return ClassicColors;
}

// Compares addresses over the whole slot array, not just the first pieceCount slots. Null is
// refused first so that it cannot match an empty slot.
int Player::pieceIndex(const Piece* piece) const {
  if (piece == nullptr) return -1;
  for (int i = 0; i < MaxPieceSlots; ++i) {
    if (pieces[i] == piece) return i;
  }
  return -1;
}

// Goes by the colour of the step the piece stands on, not of the one it would enter next. With
// several pieces on a colour, the lowest slot wins.
Piece* Player::pieceOnColor(int colour) const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (present(p) && p->step != nullptr && p->step->colour == colour) return p;
  }
  return nullptr;
}

// One pass gives the same answers as a pieceOnColor call for each classic colour; a colour without
// a piece stays null.
void Player::piecesOnColors(const Piece* (&out)[ClassicColors]) const {
  for (const Piece*& piece : out) piece = nullptr;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    const Piece* p = pieces[i];
    if (!present(p) || p->step == nullptr) continue;
    const int colour = p->step->colour;
    // The first piece on a colour is the one pieceOnColor finds.
    if (colour >= 0 && colour < ClassicColors && out[colour] == nullptr) out[colour] = p;
  }
}

// In a campaign the colour is first turned into a path, and a piece anywhere on that path matches,
// whatever the colour of its own step.
Piece* Player::pieceForColorInMatch(Match* m, int colour) const {
  if (m == nullptr) return nullptr;
  if (m->mode != MatchModeCampaign) return pieceOnColor(colour);
  const int row = m->campaignPathForColor(colour);
  if (row < 0) return nullptr;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (present(p) && p->step != nullptr && p->step->pathIndex == row) return p;
  }
  return nullptr;
}

// Finds the piece that a card of this colour would move, judging by the next step: a piece at
// position 4 matches the colour of step 5. A piece at its path end has no next step and is judged
// by the one it stands on. A second match sets ambiguous, while the first is still the one
// returned.
Piece* Player::campaignPieceForColor(Match* m, int colour, bool* ambiguous) const {
  if (ambiguous != nullptr) *ambiguous = false;
  const CampaignLevel* lv = m != nullptr && m->mode == MatchModeCampaign ? m->level() : nullptr;
  if (lv == nullptr) return nullptr;
  Piece* found = nullptr;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (!present(p) || p->step == nullptr) continue;
    const int path = p->step->pathIndex;
    const int pos = p->step->position;
    const bool matches =
        p->isAtPathEnd() ? lv->stepColor(path, pos) == colour : lv->stepColor(path, pos + 1) == colour;
    if (!matches) continue;
    if (found == nullptr) {
      found = p;
    } else {
      if (ambiguous != nullptr) *ambiguous = true;
      break;
    }
  }
  return found;
}

// Weight 2 is counted apart and any other weight as single. Both outputs may be null when the
// caller needs only the sum.
int Player::countUnplacedByWeight(int* single, int* twice) const {
  int ones = 0;
  int twos = 0;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    const Piece* p = pieces[i];
    if (!present(p) || !offBoard(p, match)) continue;
    if (p->weight == 2) {
      ++twos;
    } else {
      ++ones;
    }
  }
  if (single != nullptr) *single = ones;
  if (twice != nullptr) *twice = twos;
  return ones + twos;
}

namespace {

// Skipping kinds above 2, together with present refusing negative ones, keeps p->kind a valid
// index into counts.
int countByKind(const Player& player, bool atEnd, int* normal, int* twice, int* symbol) {
  int counts[3] = {0, 0, 0};
  const int n = player.pieceCount();
  for (int i = 0; i < n; ++i) {
    const Piece* p = player.pieces[i];
    if (!present(p) || p->kind > 2) continue;
    const bool counted = atEnd ? p->isAtPathEnd() : offBoard(p, player.match);
    if (counted) ++counts[p->kind];
  }
  if (normal != nullptr) *normal = counts[0];
  if (twice != nullptr) *twice = counts[1];
  if (symbol != nullptr) *symbol = counts[2];
  return counts[0] + counts[1] + counts[2];
}

bool weightAllowed(const Piece* p, bool single, bool twice) { return p->weight == 2 ? twice : single; }

bool kindAllowed(const Piece* p, bool normal, bool twice, bool symbol) {
  switch (p->kind) {
    case 0:
      return normal;
    case 1:
      return twice;
    case 2:
      return symbol;
    default:
      return false;
  }
}

}  // namespace

int Player::countUnplacedByKind(int* normal, int* twice, int* symbol) const {
  return countByKind(*this, false, normal, twice, symbol);
}

int Player::countAtEndByKind(int* normal, int* twice, int* symbol) const {
  return countByKind(*this, true, normal, twice, symbol);
}

Piece* Player::findUnplacedPiece(bool single, bool twice) const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (present(p) && offBoard(p, match) && weightAllowed(p, single, twice)) return p;
  }
  return nullptr;
}

// In a campaign the seat may have no more pieces on the board than there are paths. Pieces at
// their path end still have a step and count towards that limit, so the result can be null
// although unplaced pieces remain.
Piece* Player::findUnplacedPieceOfKinds(bool normal, bool twice, bool symbol) const {
  const int n = pieceCount();
  if (match != nullptr && match->mode == MatchModeCampaign) {
    int onBoard = 0;
    for (int i = 0; i < n; ++i) {
      if (present(pieces[i]) && pieces[i]->step != nullptr) ++onBoard;
    }
    if (onBoard >= match->pathCount()) return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (present(p) && offBoard(p, match) && kindAllowed(p, normal, twice, symbol)) return p;
  }
  return nullptr;
}

// A piece without a step counts as movable, so the result may still have to be brought onto the
// board.
Piece* Player::findMovablePiece(bool single, bool twice) const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (!present(p) || !weightAllowed(p, single, twice)) continue;
    if (p->step == nullptr || !p->isAtPathEnd()) return p;
  }
  return nullptr;
}

// Like findMovablePiece without the weight test, but limited to kinds 0 to 2.
Piece* Player::firstPieceNotAtEnd() const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (!present(p) || p->kind > 2) continue;
    if (p->step == nullptr || !p->isAtPathEnd()) return p;
  }
  return nullptr;
}

Piece* Player::firstPlacedPieceNotAtEnd() const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    Piece* p = pieces[i];
    if (present(p) && p->step != nullptr && !p->isAtPathEnd()) return p;
  }
  return nullptr;
}

namespace {

// Calls visit(colourIndex) for every colour on which the seat has no piece, in order,
// until visit returns true.
template <typename Visit>
void forEachFreeColor(const Player& player, Visit visit) {
  Match* m = player.match;
  if (m == nullptr) return;
  const CampaignLevel* lv = m->mode == MatchModeCampaign ? m->level() : nullptr;
  if (lv == nullptr) {
    for (int c = 0; c < ClassicColors; ++c) {
      if (player.pieceForColorInMatch(m, c) == nullptr && visit(c)) return;
    }
    return;
  }
  // With a sixth path, the other paths are numbered like their colours, so p serves as the colour.
  // Without one, a path takes the colour of its first step.
  const bool sixthPath = lv->hasSixthPath();
  for (int p = 0; p < m->pathCount(); ++p) {
    if (sixthPath && p == SixthPath) {
      // This path is checked by its path index instead of by colour, and the visitor receives
      // SixthPath itself.
      bool occupied = false;
      for (int i = 0; i < player.pieceCount(); ++i) {
        const Piece* q = player.pieces[i];
        if (present(q) && q->step != nullptr && q->step->pathIndex == SixthPath) occupied = true;
      }
      if (!occupied && visit(SixthPath)) return;
      continue;
    }
    const int colour = sixthPath ? p : lv->stepColor(p, 0);
    if (colour >= 0 && player.pieceForColorInMatch(m, colour) == nullptr && visit(colour)) return;
  }
}

}  // namespace

// The visitor returns false each time, so the walk runs to its end and counts each free colour.
int Player::countFreeColors() const {
  int n = 0;
  forEachFreeColor(*this, [&](int) {
    ++n;
    return false;
  });
  return n;
}

// Stops at the first free colour. match needs no test inside the visitor, because the walk returns
// before calling it when there is no match. An index outside the colour array leaves the result
// null.
Color* Player::firstFreeColor() const {
  Color* found = nullptr;
  forEachFreeColor(*this, [&](int c) {
    if (c >= 0 && c < MaxColors) found = &match->colors[c];
    return true;
  });
  return found;
}

// Has no limit on the kind, so it can be true where firstPieceNotAtEnd returns null because the
// only unfinished pieces are of a kind above 2.
bool Player::hasUnfinishedPiece() const {
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    const Piece* p = pieces[i];
    if (present(p) && (p->step == nullptr || !p->isAtPathEnd())) return true;
  }
  return false;
}

int Player::pieceScore() const {
  int score = 0;
  const int n = pieceCount();
  const bool moorvale = match != nullptr && match->mode == MatchModeMoorvale;
  for (int i = 0; i < n; ++i) {
    const Piece* p = pieces[i];
    if (!present(p)) continue;
    if (moorvale) {
      if (p->cell == nullptr) continue;
      const int column = p->cell->column;
      // The start cell has column -1, so pieces still waiting there score 0.
      const int points = column >= 0 && column < 10 ? MoorvaleColumnPoints[column] : 0;
      score += points * p->weight;
    } else if (p->step != nullptr) {
      score += positionScore(match, p->step->position) * p->weight;
    }
  }
  return score;
}

// A Moorvale match scores the number of different symbol kinds held, two kinds of point tiles and
// 10 for each symbol kind held at least three times. Holding four tiles of one symbol and one of
// another gives colours = 2 and sets = 10. Other modes go through kinds 1 to 20, and kind 0 adds
// nothing. The bonusPoints tables are addressed with kind - 1.
int Player::bonusScore(bool campaignTable) const {
  if (match != nullptr && match->mode == MatchModeMoorvale) {
    int colours = 0;
    int sets = 0;
    for (int kind = BonusSymbol21; kind <= BonusSymbol25; ++kind) {
      if (counters[kind] > 0) ++colours;
      if (counters[kind] >= 3) sets += 10;
    }
    return bonusPoints(match, BonusSymbol21 - 1, colours, campaignTable) +
           bonusPoints(match, BonusPoints2 - 1, counters[BonusPoints2], campaignTable) +
           bonusPoints(match, BonusPoints3 - 1, counters[BonusPoints3], campaignTable) + sets + extraPoints;
  }
  int score = 0;
  for (int kind = 1; kind <= 20; ++kind) {
    // Kinds other than the wish stone count nothing for no tiles.
    if (counters[kind] == 0 && kind != BonusWishStone) continue;
    score += bonusPoints(match, kind - 1, counters[kind], campaignTable);
  }
  return score + extraPoints;
}

// Only pieces at their path end earn points here, at the level's rate. The other terms are totals
// kept in fields of the seat and are merely added up.
int Player::campaignScore() const {
  const CampaignLevel* lv = match != nullptr && match->mode == MatchModeCampaign ? match->level() : nullptr;
  if (lv == nullptr) return 0;
  int atEnd = 0;
  const int n = pieceCount();
  for (int i = 0; i < n; ++i) {
    if (present(pieces[i]) && pieces[i]->isAtPathEnd()) ++atEnd;
  }
  int score = lv->scoreValue(0) * atEnd;
  for (int c = 0; c < MaxColors; ++c) score += runPoints[c] + equalValuePoints[c];
  return score + wishStoneSetPoints + skullPoints + druidPoints;
}

// Gives 10 from three tiles of the colour's symbol on, however many more there are. A colour of -1
// adds up the classic colours by calling itself once for each, and a colour without a symbol kind
// gives 0.
int Player::colorSymbolBonus(int colour) const {
  if (colour == -1) {
    int sum = 0;
    for (int c = 0; c < ClassicColors; ++c) sum += colorSymbolBonus(c);
    return sum;
  }
  const int kind = moorvaleSymbolKind(colour);
  if (kind < 0) return 0;
  return counters[kind] > 2 ? 10 : 0;
}

}  // namespace xq::druvan
