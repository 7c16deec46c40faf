/*
 * Audits a match without changing it and gathers the violations found into one text, which is
 * empty when there are none. A first pass over the stacks records where each card lies; a second
 * pass over the cards compares that record with what each card says of itself, so the order of the
 * two matters. The board is then checked in both directions, from steps to pieces and from pieces
 * to steps, and last the ranking.
 */
#include "tools/rules_soak/MatchInvariants.h"

#include <sstream>

#include "logic/rules/Player.h"

namespace xq::druvan::soak {

namespace {

// A null stack means the card was not found. The index is a discard pile or a seat, depending on
// the location.
struct Place {
  const CardStack* stack;
  int location;  // what a card in this stack should say
  int index;
};

}  // namespace

std::string checkInvariants(const Match& m) {
  std::ostringstream why;
  // Where each card of the match was found, by its place in the match's card array.
  constexpr int CardSlots = MaxDecks * MaxColorSlots * CardValues;
  Place where[CardSlots] = {};
  const Card* const firstCard = &m.cards[0][0][0];
  // Turns a card pointer into its place in the array: cards[d][c][v] gives (d * MaxColorSlots + c)
  // * CardValues + v. The array and CardSlots must therefore keep the same dimensions. A pointer
  // outside gives -1.
  auto slotOf = [&](const Card* card) -> int {
    const std::ptrdiff_t k = card - firstCard;
    return k >= 0 && k < CardSlots ? static_cast<int>(k) : -1;
  };
  auto scan = [&](const CardStack& stack, int location, int index, const char* name) {
    // A count out of range ends the scan before the data is read, since the loop would run past
    // the array. The cards of that stack stay unrecorded and can be reported again as lying in no
    // stack.
    if (stack.count < 0 || stack.count > stack.capacity) {
      why << name << " count " << stack.count << " outside capacity " << stack.capacity << "; ";
      return;
    }
    for (int i = 0; i < stack.count; ++i) {
      const Card* card = stack.data[i];
      if (card == nullptr) {
        why << name << " holds null at " << i << "; ";
        continue;
      }
      const int slot = slotOf(card);
      if (slot < 0) {
        why << name << " holds a card that is not the match's; ";
        continue;
      }
      // The first place found is kept. This also catches a card listed twice in the same stack.
      if (where[slot].stack != nullptr) {
        why << "card " << card->colour << "/" << card->value << " in two stacks; ";
        continue;
      }
      where[slot] = Place{&stack, location, index};
    }
  };
  scan(m.drawPile, LocationDrawPile, 0, "draw pile");
  // The reserve is recorded with no location, and for it the card's index is not compared later.
  scan(m.reserve, LocationNone, -1, "reserve");
  for (int c = 0; c < MaxColorSlots; ++c) scan(m.discardPiles[c], LocationDiscardPile, c, "discard pile");
  for (int s = 0; s < m.numPlayers; ++s) {
    const Player* p = m.players[s];
    if (p == nullptr) continue;
    scan(p->hand, LocationHand, s, "hand");
    for (int c = 0; c < MaxColors; ++c) {
      scan(p->rows[c], LocationRow, s, "row");
      if (p->rows[c].rowDirection(nullptr) == 2) why << "seat " << s << " row " << c << " broken; ";
      for (int i = 0; i < p->rows[c].count; ++i) {
        const Card* card = p->rows[c].data[i];
        if (card != nullptr && card->colour != c)
          why << "row " << c << " holds colour " << card->colour << "; ";
      }
    }
    if (p->hand.count > m.handSize) why << "seat " << s << " hand over size; ";
  }

  const bool pileZeroTakesAll = m.mode == MatchModeSolitaire || m.mode == MatchModeCampaign;
  // Only the decks and colours in use are checked here, while the scan above covers all discard
  // piles.
  for (int d = 0; d < m.deckCount(); ++d) {
    for (int c = 0; c < m.colorCount(); ++c) {
      for (int v = 0; v < CardValues; ++v) {
        const Card& card = m.cards[d][c][v];
        const Place& place = where[slotOf(&card)];
        if (place.stack == nullptr) {
          // Out of every stack: left the game (solitaire), or put away by the campaign's
          // clean-up (location discard pile), or dropped from the reserve.
          const bool gone = card.location == LocationNone ||
                            (m.mode == MatchModeCampaign && card.location == LocationDiscardPile);
          if (!gone) why << "card " << d << "/" << c << "/" << v << " in no stack; ";
          continue;
        }
        bool agrees = card.location == place.location &&
                      (place.location == LocationNone || card.locationIndex == place.index);
        // A card of colour 3 on pile 0 was recorded with index 0 but says 3, so the plain
        // comparison fails; in these modes it is accepted when its index equals its colour.
        if (!agrees && place.stack == &m.discardPiles[0] && pileZeroTakesAll) {
          // Solitaire and campaign discards of every colour lie on pile 0.
          agrees = card.location == LocationDiscardPile && card.locationIndex == card.colour;
        }
        if (!agrees) {
          why << "card " << d << "/" << c << "/" << v << " says " << card.location << "/"
              << card.locationIndex << " but lies elsewhere; ";
        }
      }
    }
  }

  for (int r = 0; r < StepRows; ++r) {
    for (int k = 0; k < MaxPathSteps; ++k) {
      const PathStep& step = m.steps[r][k];
      int used = 0;
      // Walks all entries instead of trusting pieceCount, since null gaps are allowed and the
      // stored count is itself under test.
      for (const Piece* piece : step.pieces) {
        if (piece == nullptr) continue;
        ++used;
        if (piece->step != &step) why << "piece listed on a step it does not name; ";
      }
      if (used != step.pieceCount || used > MaxPiecesPerStep) why << "step count wrong; ";
    }
  }
  // The reverse direction finds a piece that names a step which has dropped it; the loop above
  // sees only listed pieces. A null step means the piece is off the board.
  for (int s = 0; s < MaxSeats; ++s) {
    for (const Piece& piece : m.pieces[s]) {
      if (piece.step == nullptr) continue;
      bool listed = false;
      for (const Piece* q : piece.step->pieces) listed = listed || q == &piece;
      if (!listed) why << "piece names a step that does not list it; ";
    }
  }

  bool anyJoined = false;
  for (const Player* p : m.players) anyJoined = anyJoined || (p != nullptr && p->joined);
  // The ranking is checked only once some player has joined.
  if (anyJoined) {
    for (int s = 0; s < m.numPlayers; ++s) {
      const RankingEntry& e = m.ranking[s];
      if (s == 0 && e.rank != 0) why << "ranking does not start at 0; ";
      if (s > 0) {
        const RankingEntry& prev = m.ranking[s - 1];
        if (e.score > prev.score) why << "ranking not sorted; ";
        // Equal scores share a rank and the next lower score adds one: 50, 50, 30 must give 0, 0,
        // 1, not 0, 0, 2.
        const int expected = prev.rank + (e.score != prev.score ? 1 : 0);
        if (e.rank != expected) why << "ranking not dense; ";
      }
    }
  }
  return why.str();
}

}  // namespace xq::druvan::soak
