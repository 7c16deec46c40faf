// The program's match subclass and the listener that marks changes for the in-game screen.
#include <functional>

#include "tests/presentation/HumanTestSupport.h"

// Checks how a DruvanMatch and its listener are wired, who deletes them and the seated players,
// and which flags the listener holds after events. Two tests build the match directly and look at
// construction and destruction. The others take one from classicMatch, clear its listener with
// reset(), then either call the callbacks by hand or let update() trigger them. Flags carry over
// from one event to the next, so each expected value counts from the latest reset().
class GameStageGame;

namespace humantest {
namespace {

// Initialisers are positional, so member order matters: {true, false, true, 5, 0} means changed,
// no discard, drawn from the deck, five removed, no extra.
struct Flags {
  bool changed;
  bool cardDiscarded;
  bool drawnFromDeck;
  int removedCards;
  int extraCards;
};

Flags flagsOf(const DruvanMatchListener& l) {
  return {l.changed, l.cardDiscarded, l.drawnFromDeck, l.removedCards, l.extraCards};
}

// EXPECT rather than ASSERT, so one wrong flag does not hide the others. Failures point into this
// helper, which is why the looping callers add SCOPED_TRACE.
void expectFlags(const DruvanMatchListener& l, const Flags& f) {
  EXPECT_EQ(l.changed, f.changed);
  EXPECT_EQ(l.cardDiscarded, f.cardDiscarded);
  EXPECT_EQ(l.drawnFromDeck, f.drawnFromDeck);
  EXPECT_EQ(l.removedCards, f.removedCards);
  EXPECT_EQ(l.extraCards, f.extraCards);
}

// drawnFromDeck rests at true, so a cleared listener is not all false.
constexpr Flags ResetFlags{false, false, true, 0, 0};

TEST(DruvanMatchTest, HoldsOwnerModeAndItsInstalledListener) {
  // A non-null value lets the owner checks tell a stored pointer from a null one.
  auto* screen = reinterpret_cast<GameStageGame*>(0x1000);  // never dereferenced
  for (int mode : {MatchModeClassic, MatchModeSolitaire, MatchModeMoorvale}) {
    SCOPED_TRACE(mode);
    auto m = std::make_unique<DruvanMatch>(mode, screen, 0.5f, -1, -1);
    EXPECT_EQ(m->owner, screen);
    EXPECT_EQ(m->moorvaleMode, mode == MatchModeMoorvale);
    ASSERT_NE(m->listener, nullptr);
    // The base class has a listener pointer of its own, and both must name the same object.
    EXPECT_EQ(static_cast<Match&>(*m).listener, m->listener);
    EXPECT_EQ(m->listener->owner, screen);
    expectFlags(*m->listener, ResetFlags);
  }
}

// Deleting the match through its base deletes the listener and the seated players, each
// once (the sanitizer builds also report anything left behind).
TEST(DruvanMatchTest, DeletedThroughTheBaseWithItsSeats) {
  // The counters live in the test, because the counted objects no longer exist when the totals are
  // read.
  struct CountedListener : DruvanMatchListener {
    explicit CountedListener(int* gone) : DruvanMatchListener(nullptr), gone(gone) {}
    ~CountedListener() override { ++*gone; }
    int* gone;
  };
  struct CountedHuman : HumanPlayer {
    CountedHuman(Match* m, int seat, int* gone) : HumanPlayer(m, seat), gone(gone) {}
    ~CountedHuman() override { ++*gone; }
    int* gone;
  };
  struct CountedSeat : Player {
    CountedSeat(Match* m, int seat, int* gone) : Player(m, seat, false), gone(gone) {}
    ~CountedSeat() override { ++*gone; }
    int* gone;
  };
  int listenersGone = 0;
  int playersGone = 0;
  auto m = std::make_unique<DruvanMatch>(MatchModeClassic, nullptr, 0.5f, -1, -1);
  // The listener installed at construction is deleted by hand, as its pointer is about to be
  // overwritten. Both pointers must then be replaced, or the base one would dangle.
  delete m->listener;
  m->listener = new CountedListener(&listenersGone);
  static_cast<Match&>(*m).listener = m->listener;
  m->setSeed(0.5f);
  m->start(MatchModeClassic, 0, 0);
  ASSERT_TRUE(m->addPlayer(0, new CountedHuman(m.get(), 0, &playersGone)));
  ASSERT_TRUE(m->addPlayer(1, new CountedSeat(m.get(), 1, &playersGone)));
  ASSERT_TRUE(m->addPlayer(2, new CountedHuman(m.get(), 2, &playersGone)));
  m->begin();
  m->update(true);

  // Ownership moves to a pointer of the base type, so reset() deletes through Match before the
  // counts are compared.
  std::unique_ptr<Match> base(m.release());
  base.reset();
  EXPECT_EQ(listenersGone, 1);
  EXPECT_EQ(playersGone, 3);
}

// The flags after a sequence of events, from a freshly reset listener.
TEST(DruvanMatchListenerTest, FlagsAfterEventSequences) {
  using Event = std::function<void(DruvanMatchListener&, Match&)>;
  const Event played = [](DruvanMatchListener& l, Match& m) {
    l.onCardPlayed(&m, m.players[0], nullptr, false);
  };
  const Event discarded = [](DruvanMatchListener& l, Match& m) {
    l.onCardPlayed(&m, m.players[0], nullptr, true);
  };
  // The two draw events differ only in the pile they pass, here the match's own drawPile.
  const Event fromDeck = [](DruvanMatchListener& l, Match& m) {
    l.onCardDrawn(&m, m.players[0], &m.drawPile, nullptr);
  };
  const Event fromPile = [](DruvanMatchListener& l, Match& m) {
    l.onCardDrawn(&m, m.players[0], &m.discardPiles[2], nullptr);
  };
  // The count is captured by value, since the returned event outlives this call.
  const auto removed = [](int n) {
    return Event([n](DruvanMatchListener& l, Match& m) { l.onCardsRemoved(&m, m.players[0], n); });
  };
  const auto extra = [](int n) {
    return Event([n](DruvanMatchListener& l, Match& m) { l.onExtraCardsAdded(&m, m.players[0], n); });
  };
  const Event quiet = [](DruvanMatchListener& l, Match& m) {
    l.onPhaseChanged(&m, m.players[0], 0, 1);
    l.onColorChosen(&m, m.players[0], nullptr, 2);
    l.onPathChosen(&m, m.players[0], nullptr, nullptr);
  };
  const Event current = [](DruvanMatchListener& l, Match& m) { l.onCurrentPlayerChanged(&m, m.players[1]); };
  const Event piece = [](DruvanMatchListener& l, Match& m) {
    l.onPieceChosen(&m, m.players[0], nullptr, nullptr);
  };
  const Event bonus = [](DruvanMatchListener& l, Match& m) { l.onBonusCollected(&m, m.players[0], nullptr); };
  const Event bonusPiece = [](DruvanMatchListener& l, Match& m) {
    l.onBonusPieceChosen(&m, m.players[0], nullptr, nullptr);
  };
  const Event reset = [](DruvanMatchListener& l, Match&) { l.reset(); };

  struct Case {
    const char* name;
    std::vector<Event> events;
    Flags after;
  };
  // Counts combine differently: removed(2), removed(3) gives 5, but extra(4), extra(2) gives 2. In
  // the last case the 7 is dropped by the reset, leaving 1.
  const Case cases[] = {
      {"phase, colour and path events change nothing", {quiet}, ResetFlags},
      {"a new current seat", {current}, {true, false, true, 0, 0}},
      {"a chosen piece", {piece}, {true, false, true, 0, 0}},
      {"a collected bonus", {bonus}, {true, false, true, 0, 0}},
      {"a bonus piece", {bonusPiece}, {true, false, true, 0, 0}},
      {"a played card", {played}, {true, false, true, 0, 0}},
      {"a discard stays marked after a play", {discarded, played}, {true, true, true, 0, 0}},
      {"a draw from a discard pile", {fromPile}, {true, false, false, 0, 0}},
      {"the last draw counts", {fromPile, fromDeck}, {true, false, true, 0, 0}},
      {"the last draw counts, the other way", {fromDeck, fromPile}, {true, false, false, 0, 0}},
      {"removed cards add up", {removed(2), removed(3)}, {true, false, true, 5, 0}},
      {"extra cards keep the last count", {extra(4), extra(2)}, {true, false, true, 0, 2}},
      {"reset clears every mark", {discarded, fromPile, removed(2), extra(3), reset}, ResetFlags},
      {"marks after a reset are new", {removed(7), reset, removed(1), discarded}, {true, true, true, 1, 0}},
  };
  auto m = classicMatch(2, 0b01);
  DruvanMatchListener& l = *m->listener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one listener, so marks from the previous case must go first.
    l.reset();
    for (const Event& e : c.events) e(l, *m);
    expectFlags(l, c.after);
  }
}

// The match itself tells its listener: a discard by the human seat, then its draw from a
// discard pile.
TEST(DruvanMatchListenerTest, HearsTheMatch) {
  auto m = classicMatch(2, 0b01);
  m->update(true);
  HumanPlayer& h = *human(*m, 0);
  // Clears whatever the opening update marked, so only the discard is measured.
  m->listener->reset();
  h.setPlayCard(0, true, h.hand.at(0));
  m->update(false);
  expectFlags(*m->listener, {true, true, true, 0, 0});
  ASSERT_EQ(h.phase, PhaseCardToDraw);
  ASSERT_TRUE(h.isDecisionPending());  // the deck and the discard pile hold cards
  // Read before the draw: the colour of the card just discarded is the index of the pile to draw
  // from.
  const int pile = m->lastCard->colour;
  m->listener->reset();
  h.setCardToDraw(pile);
  m->update(false);
  const Flags after = flagsOf(*m->listener);
  EXPECT_TRUE(after.changed);
  EXPECT_FALSE(after.drawnFromDeck);
  // lastCard still names the discarded card, so finding it in a hand shows that this same card was
  // taken back.
  EXPECT_EQ(m->lastCard->location, LocationHand);
}

}  // namespace
}  // namespace humantest
