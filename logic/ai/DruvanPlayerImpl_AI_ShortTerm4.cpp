#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"

#include <algorithm>

#include "logic/ai/SeatHelpers.h"
#include "logic/rules/Card.h"
#include "logic/rules/Records.h"

namespace xq::druvan::AI_v0 {

namespace {

// Hand cards each other seat is taken to hold when the share of unseen cards is guessed.
constexpr int OtherHandCards = 8;
// A category-0 colour becomes worth playing once this many of its cards are in reach.
constexpr int CardsWorthAPath = 4;
// The risk of skipping a value of which a copy already lies on a discard pile.
constexpr float DiscardedValueRisk = 1.1f;

// Calls visit(card) for every deck's card of the colour whose value runs from first
// in the row direction while inRange(value) holds.
template <typename InRange, typename Visit>
void forEachValue(Match& m, int colour, int first, int direction, InRange inRange, Visit visit) {
  const int decks = std::clamp(m.deckCount(), 0, MaxDecks);
  const int step = direction == RowAscending ? 1 : -1;
  for (int v = first; v >= 0 && v < CardValues && inRange(v); v += step) {
    for (int d = 0; d < decks; ++d) visit(m.cards[d][colour][v]);
  }
}

}  // namespace

// Scores are kept in single precision, as the candidates' figures are.
float easyPlayScore(const EasyPlayCandidate& candidate) { return (1.0f - candidate.risk) * 0.75f; }

float easyDiscardScore(const EasyDiscardCandidate& candidate) {
  const float w = candidate.weight;
  return (-(candidate.loss * w) - (1.0f - w) * 0.5f) * 0.25f;
}

DruvanPlayerImpl_AI_ShortTerm4::DruvanPlayerImpl_AI_ShortTerm4(Match* m, int seatIndex)
    : Player(m, seatIndex, false) {
  if (m == nullptr) return;
  const int n = std::min(m->colorCount(), ClassicColors);
  for (int c = 0; c < n; ++c) colorPlans[c].path = &m->paths[c];
}

DruvanPlayerImpl_AI_ShortTerm4::~DruvanPlayerImpl_AI_ShortTerm4() = default;

int DruvanPlayerImpl_AI_ShortTerm4::getType() const { return playerType; }

void DruvanPlayerImpl_AI_ShortTerm4::think(Match* m, int, int newPhase) {
  if (m == nullptr || newPhase != PhasePlayCard) return;
  analyse(m);
  decide(m);
}

void DruvanPlayerImpl_AI_ShortTerm4::forgetCards() {
  for (EasyColorPlan& plan : colorPlans) plan.cache = EasyColorCache{};
}

void DruvanPlayerImpl_AI_ShortTerm4::chooseCard(Match* m) {
  if (m == nullptr) return;
  if ((decision.kind == EasyDecision::Play || decision.kind == EasyDecision::Discard) &&
      decision.card != nullptr) {
    int position = 0;
    if (hand.indexOf(decision.card, position)) {
      m->playCard(this, position, decision.kind == EasyDecision::Discard);
      return;
    }
  }
  Player::chooseCard(m);
}

void DruvanPlayerImpl_AI_ShortTerm4::drawCard(Match* m) {
  if (m == nullptr) return;
  if (drawsFromDrawPileOnly(*m, *this)) {
    m->drawCardFrom(this, nullptr);
    return;
  }
  Player::drawCard(m);
}

// Splits every colour of the hand against its row, counts what each row can still take
// and makes the play and discard candidates of this turn.
void DruvanPlayerImpl_AI_ShortTerm4::analyse(Match* m) {
  const int colours = std::min(m->colorCount(), ClassicColors);
  const int seats = std::max(1, m->numPlayers);
  const int drawCount = m->drawPile.count;
  const int unseenPool = drawCount + OtherHandCards * (seats - 1);
  // The share of the unseen cards (draw pile and the other hands) that one draw reaches.
  const float share = unseenPool > 0 ? 1.0f / static_cast<float>(unseenPool) : 0.0f;

  // Nothing moves a piece while the analysis runs: each colour's piece is looked up once.
  const Piece* onColour[ClassicColors] = {};
  piecesOnColors(onColour);
  for (int c = 0; c < ClassicColors; ++c) {
    EasyColorPlan& plan = colorPlans[c];
    EasyColorCache& cache = plan.cache;
    plan.category = -1;
    plan.hasPiece = false;
    colorStats[c] = EasyColorStats{};
    if (c >= colours) {
      plan.split.direction = RowOpen;
      plan.split.playable.clear();
      plan.split.dead.clear();
      cache = EasyColorCache{};
      continue;
    }
    plan.hasPiece = onColour[c] != nullptr;
    const uint32_t seatChanges = m->seatCardChanges(index, c);
    if (!cache.splitKnown || cache.seatChanges != seatChanges) {
      splitColorCards(rows[c], c, hand, &plan.split, -1);
      cache.splitKnown = true;
      cache.seatChanges = seatChanges;
    }
    // Every move that changes the split is one the seat sees, so counts kept at the
    // seat's view count were made from this split.
    const uint32_t viewChanges = m->seatViewChanges(index, c);
    if (cache.viewChanges != viewChanges) {
      cache.countsKnown = false;
      cache.skipsKnown = false;
      cache.viewChanges = viewChanges;
    }
  }

  turnsLeft = std::max(0, drawCount - m->drawPile.keptOut) / seats;

  for (int c = 0; c < colours; ++c) {
    const ColorCardSplit& split = colorPlans[c].split;
    EasyColorCache& cache = colorPlans[c].cache;
    EasyColorStats& stats = colorStats[c];
    if (split.direction != RowAscending && split.direction != RowDescending) continue;
    stats.valid = true;
    stats.hasPiece = colorPlans[c].hasPiece;
    if (cache.countsKnown) {
      stats.ownCards = cache.ownCards;
      stats.unseenCards = cache.unseenCards;
      continue;
    }
    const Card* first = split.playable.at(0);
    const int from = first != nullptr ? first->value : (split.direction == RowAscending ? 0 : 10);
    // Counted without branches into locals, deck by deck over the values from `from` to
    // the row's end (a count does not depend on the order): this loop runs for every
    // colour whose cards have moved since the last decision.
    const int self = index;
    int own = 0;
    int unseen = 0;
    if (from >= 0 && from < CardValues) {
      const bool ascending = split.direction == RowAscending;
      const int low = ascending ? from : 0;
      const int high = ascending ? CardValues - 1 : from;
      const int decks = std::clamp(m->deckCount(), 0, MaxDecks);
      for (int d = 0; d < decks; ++d) {
        for (int v = low; v <= high; ++v) {
          const Card& card = m->cards[d][c][v];
          const bool inHand = card.location == LocationHand;
          const bool mine = inHand && card.locationIndex == self;
          own += mine ? 1 : 0;
          unseen += (inHand && !mine) || card.location == LocationDrawPile ? 1 : 0;
        }
      }
    }
    stats.ownCards += own;
    stats.unseenCards += unseen;
    cache.countsKnown = true;
    cache.ownCards = stats.ownCards;
    cache.unseenCards = stats.unseenCards;
  }

  for (int c = 0; c < colours; ++c) {
    EasyColorPlan& plan = colorPlans[c];
    const EasyColorStats& stats = colorStats[c];
    if (!stats.valid) continue;
    if (const Piece* piece = onColour[c]; piece != nullptr) {
      plan.category = piece->step->position >= PathLastStep ? 2 : 1;
      continue;
    }
    const float expected = static_cast<float>(stats.unseenCards) * share * static_cast<float>(turnsLeft);
    const int reach = stats.ownCards + static_cast<int>(expected);
    plan.category = std::min(turnsLeft, reach) >= CardsWorthAPath ? 1 : 0;
  }

  candidates.plannedCards = 0;
  candidates.plays.clear();
  candidates.discards.clear();
  for (int c = 0; c < colours; ++c) {
    EasyColorPlan& plan = colorPlans[c];
    const ColorCardSplit& split = plan.split;
    if (plan.category == 1) {
      const int playable = split.playable.count;
      candidates.plannedCards += playable;
      Card* next = split.playable.at(0);
      if (next == nullptr) continue;
      // The values this card skips: from the row's top value (that value included, since
      // its other copies could still have been laid) up to the card's own value.
      EasyColorCache& cache = plan.cache;
      if (!cache.skipsKnown) {
        const Card* top = rows[c].top();
        const int from = top != nullptr ? top->value : (split.direction == RowAscending ? 0 : 10);
        const bool ascending = split.direction == RowAscending;
        const int target = next->value;
        int discardedCopies = 0;
        int elsewhereCopies = 0;
        forEachValue(
            *m, c, from, split.direction, [&](int v) { return ascending ? v < target : v > target; },
            [&](const Card& card) {
              if (card.location == LocationDiscardPile) {
                ++discardedCopies;
              } else if (card.location == LocationDrawPile || card.location == LocationHand) {
                ++elsewhereCopies;
              }
            });
        cache.skipsKnown = true;
        cache.skippedDiscarded = discardedCopies;
        cache.skippedElsewhere = elsewhereCopies;
      }
      const int discarded = cache.skippedDiscarded;
      const int elsewhere = cache.skippedElsewhere;
      float risk = 0.0f;
      if (discarded > 0) {
        risk = DiscardedValueRisk;
      } else if (elsewhere > 0) {
        risk = static_cast<float>(elsewhere) * share * static_cast<float>(turnsLeft - playable);
      }
      candidates.plays.push(EasyPlayCandidate{next, risk});
    } else if (plan.category == 2) {
      if (Card* dead = split.dead.at(0); dead != nullptr) {
        candidates.discards.push(EasyDiscardCandidate{dead, 0.0f, EasyFinishedColorDiscardWeight});
      }
    }
  }
}

void DruvanPlayerImpl_AI_ShortTerm4::choose(int32_t kind, int32_t index) {
  decision.kind = kind;
  decision.candidate = index;
  if (kind == EasyDecision::Play) {
    const EasyPlayCandidate* chosen = candidates.plays.at(index);
    decision.card = chosen != nullptr ? chosen->card : nullptr;
    decision.score = chosen != nullptr ? easyPlayScore(*chosen) : 0.0f;
  } else {
    const EasyDiscardCandidate* chosen = candidates.discards.at(index);
    decision.card = chosen != nullptr ? chosen->card : nullptr;
    decision.score = chosen != nullptr ? easyDiscardScore(*chosen) : 0.0f;
  }
  if (decision.card == nullptr) decision = EasyDecision{};
}

// The decision rules in order; the first that gives a card wins.
void DruvanPlayerImpl_AI_ShortTerm4::decide(Match* m) {
  decision = EasyDecision{};
  EasyList<EasyPlayCandidate>& plays = candidates.plays;
  EasyList<EasyDiscardCandidate>& discards = candidates.discards;

  // Few draws left for what is planned: lay a card now, of the double piece's colour
  // when it has one.
  if (candidates.plannedCards >= turnsLeft && plays.count > 0) {
    int32_t chosen = 0;
    const Piece* doublePiece = pieceCount() > 4 ? pieces[4] : nullptr;
    if (doublePiece != nullptr && doublePiece->step != nullptr) {
      for (int32_t i = 0; i < plays.count; ++i) {
        if (plays.data[i].card->colour == doublePiece->step->colour) {
          chosen = i;
          break;
        }
      }
    }
    choose(EasyDecision::Play, chosen);
    return;
  }

  // A card that skips nothing still in reach: best one that starts a new path.
  int32_t lastSafe = -1;
  for (int32_t i = 0; i < plays.count; ++i) {
    if (plays.data[i].risk != 0.0f) continue;
    // The analysis has just looked the colour's piece up; nothing has moved it since.
    if (!colorPlans[plays.data[i].card->colour].hasPiece) {
      choose(EasyDecision::Play, i);
      return;
    }
    lastSafe = i;
  }
  if (lastSafe >= 0) {
    choose(EasyDecision::Play, lastSafe);
    return;
  }

  for (int32_t i = 0; i < discards.count; ++i) {
    if (discards.data[i].loss == 0.0f && discards.data[i].weight >= 1.0f) {
      choose(EasyDecision::Discard, i);
      return;
    }
  }

  if (plays.count == 0 && discards.count == 0) {
    // Nothing planned: a random hand card, laid when its row takes it.
    if (hand.count <= 0) return;
    const auto position = static_cast<int>(m->random.next() % static_cast<uint32_t>(hand.count));
    Card* card = hand.at(position);
    if (card == nullptr || card->colour < 0 || card->colour >= MaxColors) return;
    CardStack& row = rows[card->colour];
    const Piece* onColour = pieceOnColor(card->colour);
    const bool discard = !m->canPlayOnRow(card, row.rowDirection(nullptr), row, false) ||
                         (onColour != nullptr && onColour->step->position == PathLastStep);
    if (discard) {
      if (discards.push(EasyDiscardCandidate{card, 0.0f, 1.0f}) != nullptr) {
        choose(EasyDecision::Discard, discards.count - 1);
      }
    } else if (plays.push(EasyPlayCandidate{card, 0.0f}) != nullptr) {
      choose(EasyDecision::Play, plays.count - 1);
    }
    return;
  }

  // Everything else by score; among equal scores the earlier candidate (colour order,
  // plays before discards) wins.
  int32_t bestKind = EasyDecision::None;
  int32_t bestIndex = -1;
  float bestScore = 0.0f;
  for (int32_t i = 0; i < plays.count; ++i) {
    const float score = easyPlayScore(plays.data[i]);
    if (bestKind == EasyDecision::None || score > bestScore) {
      bestKind = EasyDecision::Play;
      bestIndex = i;
      bestScore = score;
    }
  }
  for (int32_t i = 0; i < discards.count; ++i) {
    const float score = easyDiscardScore(discards.data[i]);
    if (bestKind == EasyDecision::None || score > bestScore) {
      bestKind = EasyDecision::Discard;
      bestIndex = i;
      bestScore = score;
    }
  }
  if (bestKind != EasyDecision::None) choose(bestKind, bestIndex);
}

}  // namespace xq::druvan::AI_v0
