// The card elements over scripted matches: the draw pile's height pictures, label and
// kept-out cards, the removed-card flight of the solitaire and campaign views, the deal,
// cards leaving a hand for a row or a pile (local, computer and remote seats), cards
// arriving face down or face up, the hands of several local humans, and the campaign's
// unused hand slots.
#include <cmath>

#include "audio/AudioFileNames.h"
#include "platform/engine/hgeFont.h"
#include "presentation/DruvanMatchListener.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "test_card_support.h"

using namespace cardtest;
using xq::druvan::LocationDiscardPile;
using xq::druvan::LocationHand;
using xq::druvan::LocationRow;

namespace {

constexpr float Pi = 3.1415927f;

int countOf(const std::vector<std::string>& played, const std::string& path) {
  int n = 0;
  for (const std::string& p : played) n += p == path;
  return n;
}

// Leaves exactly that many cards in the draw pile (the rest leave the game).
void trimDrawPile(Match& m, int cards) {
  while (m.drawPile.count > cards) m.drawPile.removeAt(m.drawPile.count - 1);
}

TEST_F(CardTest, DrawPileShowsItsHeightPictureAndCountsOnlyDrawableCards) {
  struct Case {
    const char* name;
    GameMode gameMode;
    int cards;
    int keptOut;
    int shown;
    int picture;  // height picture drawn, -1 for none
    LayoutPoint pile;
    LayoutPoint label;
  };
  const Case cases[] = {
      {"9 cards: first picture", GameMode::LocalClassic, 9, 0, 9, 0, {156, 496}, {145, 438}},
      {"10 cards: second picture", GameMode::LocalClassic, 10, 0, 10, 1, {156, 496}, {145, 438}},
      {"39 cards: fourth picture", GameMode::LocalClassic, 39, 0, 39, 3, {156, 496}, {145, 438}},
      {"40 cards: fifth picture", GameMode::LocalClassic, 40, 0, 40, 4, {156, 496}, {145, 438}},
      {"75 cards: still the fifth", GameMode::LocalClassic, 75, 0, 75, 4, {156, 496}, {145, 438}},
      {"35 cards with 30 kept out show 5", GameMode::LocalClassic, 35, 30, 5, 0, {156, 496}, {145, 438}},
      {"more kept out than cards show 0 and no pile",
       GameMode::LocalClassic,
       20,
       30,
       0,
       -1,
       {156, 496},
       {145, 438}},
      {"empty pile: the label 0 alone", GameMode::LocalClassic, 0, 0, 0, -1, {156, 496}, {145, 438}},
      {"solitaire places", GameMode::Solitaire, 12, 0, 12, 1, {136, 496}, {125, 438}},
      {"campaign places", GameMode::CampaignField, 25, 0, 25, 2, {76, 619}, {66, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    ASSERT_GE(m->drawPile.count, c.cards);
    trimDrawPile(*m, c.cards);
    m->drawPile.keptOut = c.keptOut;
    TracedSet<5> heights(100);
    BoardView view;
    view.gameMode = c.gameMode;
    CardDeckPaintPiece deck(heights.pointers);
    deck.reset();
    deck.setup(m.get(), &view);
    EXPECT_EQ(deck.count, c.shown);
    EXPECT_EQ(deck.topCard, m->drawPile.top());
    EXPECT_FLOAT_EQ(deck.x, c.pile.x);
    EXPECT_FLOAT_EQ(deck.y, c.pile.y);

    texts().clear();
    drawn().clear();
    deck.render(m.get(), &view);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, std::to_string(c.shown));
    EXPECT_EQ(texts()[0].font, Fonts::Galahad28Outline);
    EXPECT_EQ(texts()[0].align, HGETEXT_CENTER);
    EXPECT_EQ(texts()[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(texts()[0].x, c.label.x);
    EXPECT_FLOAT_EQ(texts()[0].y, c.label.y);
    if (c.picture < 0) {
      EXPECT_TRUE(drawn().empty());
    } else {
      ASSERT_EQ(drawn().size(), 1u);
      EXPECT_EQ(drawn()[0].picture, 100 + c.picture);
      EXPECT_FLOAT_EQ(drawn()[0].x, c.pile.x);
    }
  }
}

TEST_F(CardTest, DrawPileRereadsOnlyAChangeAndKeepsItsPlace) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  trimDrawPile(*m, 10);
  m->drawPile.keptOut = 0;
  TracedSet<5> heights(100);
  BoardView view;
  view.gameMode = GameMode::LocalClassic;
  CardDeckPaintPiece deck(heights.pointers);
  deck.reset();
  deck.setup(m.get(), &view);
  EXPECT_EQ(deck.sprite, heights.pointers[1]);
  deck.setPosition(1, 2);
  deck.sprite = nullptr;
  deck.sync(m.get(), &view);
  EXPECT_EQ(deck.sprite, nullptr) << "nothing changed: the picture is not chosen again";
  trimDrawPile(*m, 9);
  deck.sync(m.get(), &view);
  EXPECT_EQ(deck.count, 9);
  EXPECT_EQ(deck.sprite, heights.pointers[0]);
  EXPECT_FLOAT_EQ(deck.x, 1);
  EXPECT_FLOAT_EQ(deck.y, 2);
  deck.adjustCount(-20);
  EXPECT_EQ(deck.count, 0) << "the tutorial's count never falls below 0";
}

// Three cards removed in a solitaire view fly one after another from just left of and
// below the draw pile onto the first discard pile, 0.3 s each, with card_draw at each
// start; the pile shows each card as it lands.
TEST_F(CardTest, RemovedCardsFlyOneAfterAnotherOntoTheFirstDiscardPile) {
  auto m = newMatch(xq::druvan::MatchModeSolitaire, 1);
  BoardView& view = boardFor(m.get(), GameMode::Solitaire);
  Card* removed[3];
  for (Card*& card : removed) {
    card = m->drawPile.at(0);
    moveTo(*m, card, m->discardPiles[0], LocationDiscardPile, card->colour);
  }
  m->listener->onCardsRemoved(m.get(), m->players[0], 3);
  CardDeckPaintPiece* deck = view.findCardDeck();
  DropDeckPaintPiece* pile = view.findDiscardPile(0);
  ASSERT_NE(deck, nullptr);
  ASSERT_NE(pile, nullptr);

  refreshThrough(m.get(), 13);
  ASSERT_EQ(deck->animKind, AnimationCustom);
  EXPECT_TRUE(deck->isAnimating());
  EXPECT_EQ(deck->cardsToFly, 3);
  EXPECT_EQ(deck->flyingCard, removed[0]) << "the lowest removed card flies first";
  EXPECT_EQ(deck->flyX, 136 - 5);
  EXPECT_EQ(deck->flyY, 496 + 40);
  EXPECT_EQ(deck->flyTargetX, 638);
  EXPECT_EQ(deck->flyTargetY, 488);
  EXPECT_NE(deck->flyingSprite, nullptr);
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_DRAW), 1);

  // Frames of 1/16 s: four in flight, the fifth (0.3125 s) lands the card.
  const float frame = 1.0f / 16;
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("card " + std::to_string(n));
    int16_t lastX = deck->flyX;
    for (int f = 0; f < 4; ++f) {
      view.update(frame);
      EXPECT_EQ(deck->flyingCard, removed[n]);
      EXPECT_GT(deck->flyX, lastX);
      EXPECT_LE(deck->flyX, 638);
      lastX = deck->flyX;
    }
    view.update(frame);
    EXPECT_EQ(pile->topCard, removed[n]) << "the pile shows the card that landed";
    EXPECT_EQ(pile->value, removed[n]->value);
    EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_DRAW), n < 2 ? n + 2 : 3);
  }
  EXPECT_EQ(deck->animKind, AnimationNone);
  EXPECT_EQ(deck->cardsToFly, 0);
  EXPECT_EQ(deck->flyingSprite, nullptr);
  EXPECT_FALSE(deck->isAnimating());
}

TEST_F(CardTest, RemovedCardFlightNeedsASolitaireOrCampaignViewAndEnoughCards) {
  struct Case {
    const char* name;
    int matchMode;
    GameMode gameMode;
    int onPile;
    int removed;
  };
  const Case cases[] = {
      {"classic view: nothing flies", xq::druvan::MatchModeClassic, GameMode::LocalClassic, 3, 3},
      {"the pile holds fewer cards than were removed", xq::druvan::MatchModeSolitaire, GameMode::Solitaire, 1,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = newMatch(c.matchMode, c.matchMode == xq::druvan::MatchModeClassic ? 2 : 1);
    BoardView& view = boardFor(m.get(), c.gameMode);
    for (int i = 0; i < c.onPile; ++i) {
      Card* card = m->drawPile.at(0);
      moveTo(*m, card, m->discardPiles[0], LocationDiscardPile, card->colour);
    }
    m->listener->onCardsRemoved(m.get(), m->players[0], c.removed);
    CardDeckPaintPiece* deck = view.findCardDeck();
    deck->startRemovedCardsFlight(m.get(), &view);
    EXPECT_EQ(deck->animKind, AnimationNone);
    EXPECT_EQ(deck->flyingSprite, nullptr);
    EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_DRAW), 0);
  }
}

TEST_F(CardTest, CampaignDiscardPileWaitsForThePendingFlight) {
  auto m = newCampaignField(0, 0);
  BoardView& view = boardFor(m.get(), GameMode::CampaignField);
  DropDeckPaintPiece* pile = view.findDiscardPile(3);
  ASSERT_NE(pile, nullptr);
  EXPECT_FLOAT_EQ(pile->x, 65);
  EXPECT_FLOAT_EQ(pile->y, 718);
  Card* before = pile->topCard;
  Card* card = m->drawPile.at(0);
  moveTo(*m, card, m->discardPiles[0], LocationDiscardPile, card->colour);
  m->listener->onCardsRemoved(m.get(), m->players[0], 1);
  pile->sync(m.get(), &view);
  EXPECT_EQ(pile->topCard, before) << "not re-read while the flight is pending";
  m->listener->reset();
  pile->sync(m.get(), &view);
  EXPECT_EQ(pile->topCard, card) << "every campaign pile shows the one pile of colour 0";
  EXPECT_EQ(pile->value, card->value);
  EXPECT_TRUE(pile->visible);
}

TEST_F(CardTest, DiscardPileOfAnotherSeatGlowsForASecond) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
  for (bool shownIsHuman : {true, false}) {
    SCOPED_TRACE(shownIsHuman ? "shown seat a local human" : "shown seat a computer");
    view.shownPlayer = shownIsHuman ? 0 : 1;
    Card* card = m->drawPile.at(0);
    moveTo(*m, card, m->discardPiles[card->colour], LocationDiscardPile, card->colour);
    DropDeckPaintPiece* pile = view.findDiscardPile(card->colour);
    pile->sync(m.get(), &view);
    EXPECT_EQ(pile->topCard, card);
    EXPECT_EQ(pile->sprite, view.cardSprites[card->colour * 11 + card->value]);
    EXPECT_FLOAT_EQ(pile->x, 73);
    EXPECT_FLOAT_EQ(pile->y, 328 + 40.0f * card->colour);
    if (shownIsHuman) {
      EXPECT_EQ(pile->animKind, AnimationNone);
    } else {
      EXPECT_EQ(pile->animKind, AnimationHold);
      EXPECT_FLOAT_EQ(pile->duration, 1.0f);
      EXPECT_TRUE(pile->highlight);
    }
    play(1.05f);
    EXPECT_EQ(pile->animKind, AnimationNone);
  }
}

// The human's cards appear one after another, 0.05 s apart, each glowing 0.1 s; one
// card_fast starts the deal; the other seats' cards stay hidden.
TEST_F(CardTest, DealShowsTheHumanHandOneCardAfterAnother) {
  for (GameMode gameMode : {GameMode::LocalClassic, GameMode::LanHostClassic}) {
    SCOPED_TRACE("game mode " + std::to_string(gameModeNumber(gameMode)));
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    view_ = std::make_unique<BoardView>();
    view_->setup(slots_, gameMode, false, m.get());
    boardtest::sounds().clear();
    for (int guard = 0; guard < 10000 && view_->introPhase < IntroPhaseDone; ++guard) {
      view_->runIntroSequence(m.get());
      if (view_->introPhase < IntroPhaseDone) view_->update(0.05f);
    }
    EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_FAST), 1);
    const float handY = 556 + (gameMode == GameMode::LanHostClassic ? 38.0f : 100.0f);
    const float slotX[8] = {45, 79, 113, 147, 180, 214, 248, 282};
    for (int s = 0; s < 8; ++s) {
      CardHandPaintPiece* mine = view_->findHandCard(0, s);
      CardHandPaintPiece* theirs = view_->findHandCard(1, s);
      ASSERT_NE(mine, nullptr);
      EXPECT_EQ(mine->shownCard, m->players[0]->hand.at(s));
      EXPECT_FLOAT_EQ(mine->x, 45 + slotX[s]);
      EXPECT_FLOAT_EQ(mine->y, handY);
      EXPECT_EQ(mine->animKind, AnimationWaitThenAppear);
      EXPECT_EQ(mine->animFlags, 9u);
      EXPECT_NEAR(mine->duration, 0.05f * s, 1e-6f);
      EXPECT_FLOAT_EQ(mine->holdDuration, 0.1f);
      EXPECT_FALSE(mine->visible);
      EXPECT_TRUE(theirs->active);
      EXPECT_FALSE(theirs->visible);
      EXPECT_EQ(theirs->animKind, AnimationNone);
    }
    // In frames of 0.01 s each card shows at its turn and glows its 0.1 s.
    float shownAt[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (int f = 1; f <= 60; ++f) {
      view_->update(0.01f);
      for (int s = 0; s < 8; ++s)
        if (shownAt[s] < 0 && view_->findHandCard(0, s)->visible) shownAt[s] = f * 0.01f;
    }
    for (int s = 0; s < 8; ++s) {
      EXPECT_NEAR(shownAt[s], std::max(0.01f, 0.05f * s), 0.0101f) << "slot " << s;
      EXPECT_EQ(view_->findHandCard(0, s)->animKind, AnimationNone);
      EXPECT_FALSE(view_->findHandCard(1, s)->visible);
    }
  }
}

// A card leaving a hand: a local human's card spins (-2 pi) from its slot; the card of
// any other seat enters face up at x 1044, turned by pi and scaled 1.3, and settles on
// its row or pile with rotation 0 and scale 1 before it hides.
TEST_F(CardTest, LeavingCardsFlyToTheirRowOrPile) {
  struct Case {
    const char* name;
    GameMode gameMode;
    int seat;
    bool remoteHuman;
    bool discard;
  };
  const Case cases[] = {
      {"remote seat lays on its row", GameMode::LanHostClassic, 1, true, false},
      {"computer seat discards", GameMode::LocalClassic, 1, false, true},
      {"local human lays on its row", GameMode::LocalClassic, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots_[1].isHuman = c.remoteHuman;
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    BoardView& view = boardFor(m.get(), c.gameMode);
    Player* seat = m->players[c.seat];
    Card* card = seat->hand.at(0);
    card->flag = 1;
    const int colour = card->colour;
    if (c.discard)
      moveTo(*m, card, m->discardPiles[colour], LocationDiscardPile, colour);
    else
      moveTo(*m, card, seat->rows[colour], LocationRow, c.seat);

    refreshThrough(m.get(), 5);
    CardHandPaintPiece* e = view.findHandCard(c.seat, 0);
    const LayoutPoint panel = c.seat == 0 ? LayoutPoint{384, 556} : LayoutPoint{719, 15};
    const LayoutPoint target = c.discard ? LayoutPoint{73, 328 + 40.0f * colour}
                                         : LayoutPoint{panel.x + 38 + 33.0f * colour, panel.y + 53};
    EXPECT_EQ(card->flag, 0) << "the leaving card's flag is cleared";
    EXPECT_TRUE(e->moving);
    EXPECT_EQ(e->discarded, c.discard);
    EXPECT_TRUE(e->visible);
    EXPECT_EQ(e->animKind, AnimationMoveAndHold);
    EXPECT_EQ(e->animFlags, 0x22u);
    EXPECT_FLOAT_EQ(e->targetX, target.x);
    EXPECT_FLOAT_EQ(e->targetY, target.y);
    EXPECT_FLOAT_EQ(e->duration, 0.6f);
    EXPECT_FLOAT_EQ(e->holdDuration, 0.6f);
    if (c.seat == 0) {
      EXPECT_FLOAT_EQ(e->x, 90);
      EXPECT_FLOAT_EQ(e->rotation, -2 * Pi);
      EXPECT_FLOAT_EQ(e->scale, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(e->x, 1044);
      EXPECT_FLOAT_EQ(e->y, target.y);
      EXPECT_FLOAT_EQ(e->rotation, Pi);
      EXPECT_FLOAT_EQ(e->scale, 1.3f);
      EXPECT_EQ(e->sprite, view.cardSprites[colour * 11 + card->value]) << "face up";
    }
    EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_SINGLE), 1);
    // Only the slot whose card left flies; the cards behind it only moved up.
    for (int s = 1; s < 8; ++s) EXPECT_FALSE(view.findHandCard(c.seat, s)->moving) << "slot " << s;

    play(1.25f);
    EXPECT_EQ(e->animKind, AnimationNone);
    EXPECT_FLOAT_EQ(e->x, target.x);
    EXPECT_FLOAT_EQ(e->y, target.y);
    EXPECT_FLOAT_EQ(e->rotation, 0.0f);
    EXPECT_FLOAT_EQ(e->scale, 1.0f);
    EXPECT_FALSE(e->visible);
  }
}

// Runs a requested refresh to its end (and the view back to idle).
void finishRefresh(BoardView& view, Match* m) {
  for (int guard = 0; guard < 10000 && view.refreshPhase != RefreshPhaseIdle; ++guard) {
    view.runRefreshSequence(m);
    view.update(0.05f);
  }
}

// A computer's draw from the draw pile leaves face down towards the right edge at its
// panel's height plus 100; a draw off a discard pile flies face up.
TEST_F(CardTest, CardsDrawnByAnotherSeatLeaveAtTheRightEdge) {
  for (bool fromDeck : {true, false}) {
    SCOPED_TRACE(fromDeck ? "from the draw pile" : "from a discard pile");
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
    Player* seat = m->players[1];
    // The seat lays a card, the board shows it; then it draws its eighth card.
    moveTo(*m, seat->hand.at(0), seat->rows[seat->hand.at(0)->colour], LocationRow, 1);
    Card* drawnCard = fromDeck ? m->drawPile.top() : m->drawPile.at(m->drawPile.count - 2);
    if (!fromDeck)
      moveTo(*m, drawnCard, m->discardPiles[drawnCard->colour], LocationDiscardPile, drawnCard->colour);
    view.requestRefresh();
    finishRefresh(view, m.get());
    moveTo(*m, drawnCard, seat->hand, LocationHand, 1);
    boardtest::sounds().clear();

    refreshThrough(m.get(), 14);
    CardHandPaintPiece* e = view.findHandCard(1, 7);
    ASSERT_EQ(e->modelCard, drawnCard);
    EXPECT_EQ(e->animKind, AnimationMove);
    EXPECT_EQ(e->animFlags, 0x22u);
    EXPECT_FLOAT_EQ(e->duration, 0.6f);
    EXPECT_FALSE(e->eased);
    EXPECT_TRUE(e->visible);
    EXPECT_FLOAT_EQ(e->targetX, 1044);
    EXPECT_FLOAT_EQ(e->targetY, 15 + 100);
    EXPECT_FLOAT_EQ(e->rotation, -2 * Pi);
    if (fromDeck) {
      EXPECT_EQ(e->sprite, view.drawPileSprites[0]) << "face down";
      EXPECT_FLOAT_EQ(e->x, 156);
      EXPECT_FLOAT_EQ(e->y, 496);
    } else {
      EXPECT_EQ(e->sprite, view.cardSprites[drawnCard->colour * 11 + drawnCard->value]) << "face up";
      EXPECT_FLOAT_EQ(e->x, 73);
      EXPECT_FLOAT_EQ(e->y, 328 + 40.0f * drawnCard->colour);
    }
    EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_SINGLE), 1);
    finishRefresh(view, m.get());
    EXPECT_EQ(e->shownCard, drawnCard);
    EXPECT_FALSE(e->visible);
  }
}

TEST_F(CardTest, LocalHumanCardsSlideUpAndDrawIntoTheirSlot) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
  Player* seat = m->players[0];
  seat->phase = xq::druvan::PhaseIdle;  // the shown seat's cards arrive once its turn is over
  moveTo(*m, seat->hand.at(0), seat->rows[seat->hand.at(0)->colour], LocationRow, 0);
  refreshThrough(m.get(), 14);
  // The cards behind the laid one moved up a slot: each slides over in 0.2 s.
  CardHandPaintPiece* moved = view.findHandCard(0, 0);
  EXPECT_EQ(moved->modelCard, seat->hand.at(0));
  EXPECT_EQ(moved->animKind, AnimationMove);
  EXPECT_FLOAT_EQ(moved->duration, 0.2f);
  EXPECT_EQ(moved->animFlags, 0x30u);
  EXPECT_FLOAT_EQ(moved->x, 45 + 79) << "starts at the slot it came from";
  EXPECT_FLOAT_EQ(moved->targetX, 45 + 45);
  EXPECT_FALSE(view.findHandCard(0, 7)->visible) << "the last slot is empty now";
  finishRefresh(view, m.get());

  Card* drawnCard = m->drawPile.top();
  moveTo(*m, drawnCard, seat->hand, LocationHand, 0);
  boardtest::sounds().clear();
  refreshThrough(m.get(), 14);
  CardHandPaintPiece* e = view.findHandCard(0, 7);
  EXPECT_EQ(e->animKind, AnimationMoveAndHold);
  EXPECT_EQ(e->animFlags, 0x20u);
  EXPECT_FLOAT_EQ(e->x, 156);
  EXPECT_FLOAT_EQ(e->y, 496);
  EXPECT_FLOAT_EQ(e->rotation, -2 * Pi);
  EXPECT_FLOAT_EQ(e->targetX, 45 + 282);
  EXPECT_FLOAT_EQ(e->targetY, 656);
  EXPECT_TRUE(e->visible);
  EXPECT_EQ(e->sprite, view.cardSprites[drawnCard->colour * 11 + drawnCard->value]);
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_SINGLE), 1);
  finishRefresh(view, m.get());
  EXPECT_TRUE(e->visible) << "a local human's card stays in the hand";
  EXPECT_FLOAT_EQ(e->x, 45 + 282);
}

// The shown seat's hand takes its new order when its turn is over, after its discard
// bonus, and when it is asked for a card (a LAN client's seat is asked before it is ever
// seen idle): the card behind a laid one slides up. In the middle of its turn the hand
// waits.
TEST_F(CardTest, TheShownHandTakesItsNewOrderWhenItsTurnEndsOrACardIsAsked) {
  const struct {
    int phase;
    bool follows;
  } cases[] = {
      {xq::druvan::PhaseIdle, true},        {xq::druvan::PhaseDiscardBonusDone, true},
      {xq::druvan::PhasePlayCard, true},    {xq::druvan::PhaseChoosePiece, false},
      {xq::druvan::PhaseCardToDraw, false}, {xq::druvan::PhaseChooseDiscardBonusCard, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("phase " + std::to_string(c.phase));
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
    Player* seat = m->players[0];
    seat->phase = c.phase;
    Card* second = seat->hand.at(1);
    moveTo(*m, seat->hand.at(0), seat->rows[seat->hand.at(0)->colour], LocationRow, 0);
    refreshThrough(m.get(), 14);
    CardHandPaintPiece* first = view.findHandCard(0, 0);
    EXPECT_EQ(first->animKind == AnimationMove, c.follows);
    finishRefresh(view, m.get());
    EXPECT_EQ(first->shownCard == second, c.follows) << "slot 0 shows the card that lies there";
  }
}

// With two local humans at one machine, after a refresh only the hand of the seat whose
// turn is shown is visible.
TEST_F(CardTest, OnlyTheShownLocalHumanHandIsVisible) {
  slots_[1].isHuman = true;
  slots_[1].isLocal = true;
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
  for (int shown : {1, 0}) {
    SCOPED_TRACE("shown seat " + std::to_string(shown));
    view.shownPlayer = shown;
    view.requestRefresh();
    finishRefresh(view, m.get());
    for (int s = 0; s < 8; ++s) {
      EXPECT_EQ(view.findHandCard(shown, s)->visible, true) << "slot " << s;
      EXPECT_EQ(view.findHandCard(1 - shown, s)->visible, false) << "slot " << s;
    }
  }
}

// The hand slots at or beyond a campaign level's hand size never change.
TEST_F(CardTest, CampaignSlotsBeyondTheHandSizeNeverChange) {
  std::unique_ptr<DruvanMatch> m;
  const int fields[4] = {4, 5, 5, 6};
  for (int way = 0; way < 4 && m == nullptr; ++way) {
    for (int field = 0; field < fields[way] && m == nullptr; ++field) {
      auto candidate = newCampaignField(way, field);
      if (candidate->level() != nullptr && candidate->level()->handSize < 8) m = std::move(candidate);
    }
  }
  ASSERT_NE(m, nullptr) << "some field has a hand of fewer than 8 cards";
  const int handSize = m->level()->handSize;
  BoardView& view = boardFor(m.get(), GameMode::CampaignField);
  Player* seat = m->players[0];
  // Cards beyond the hand size (from anywhere but the hand; the hand holds only the
  // level's hand size, so it is widened for the test).
  seat->hand.setCapacity(8);
  for (auto& colour : m->cards[0]) {
    for (Card& card : colour) {
      if (seat->hand.count > handSize) break;
      if (card.location != LocationHand) moveTo(*m, &card, seat->hand, LocationHand, 0);
    }
  }
  ASSERT_GT(seat->hand.count, handSize);
  view.requestRefresh();
  finishRefresh(view, m.get());
  CardHandPaintPiece* beyond = view.findHandCard(0, handSize);
  EXPECT_EQ(beyond->shownCard, nullptr);
  EXPECT_EQ(beyond->modelCard, nullptr);
  EXPECT_FALSE(beyond->visible);
  // The slots in play stand at the campaign hand.
  CardHandPaintPiece* first = view.findHandCard(0, 0);
  EXPECT_FLOAT_EQ(first->x, 116 + 45);
  EXPECT_FLOAT_EQ(first->y, 553 + 100);
  EXPECT_EQ(first->shownCard, seat->hand.at(0));
}

}  // namespace

namespace {

// The tutorial's own moves: the full pile, the deal of seat 0, a seat-1 discard entering
// at the right edge, a card sorted in, a face-down draw of seat 1, and the piles' values.
TEST_F(CardTest, TutorialShowsThePileDealsAndMovesCards) {
  view_ = std::make_unique<BoardView>();
  BoardView& view = *view_;
  view.setupTutorial();
  view.tutorialShowPlayerStatus();
  play(0.8f);

  view.tutorialShowCardDeck();
  CardDeckPaintPiece* deck = view.findCardDeck();
  EXPECT_EQ(deck->count, 80);
  EXPECT_EQ(deck->sprite, view.drawPileSprites[4]);
  EXPECT_FLOAT_EQ(deck->x, 156);
  EXPECT_EQ(deck->animKind, AnimationHold);
  EXPECT_FLOAT_EQ(deck->duration, 1.0f);
  EXPECT_TRUE(deck->highlight);

  boardtest::sounds().clear();
  view.tutorialDealHandCard(0, 2, 7);
  view.tutorialDealHandCard(3, 1, 4);
  CardHandPaintPiece* first = view.findHandCard(0, 0);
  EXPECT_EQ(first->sprite, view.cardSprites[2 * 11 + 7]);
  EXPECT_FLOAT_EQ(first->x, 90);
  EXPECT_FLOAT_EQ(first->y, 656);
  EXPECT_EQ(first->animKind, AnimationWaitThenAppear);
  EXPECT_NEAR(view.findHandCard(0, 3)->duration, 0.15f, 1e-6f);
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_FAST), 1) << "only slot 0 starts the deal's sound";

  CardHandPaintPiece* theirs = view.findHandCard(1, 0);
  theirs->tutorialDeal(&view, 1, 3);
  EXPECT_TRUE(theirs->active);
  EXPECT_FALSE(theirs->visible);
  theirs->tutorialDiscard();
  EXPECT_TRUE(theirs->visible);
  EXPECT_FLOAT_EQ(theirs->x, 1044);
  EXPECT_FLOAT_EQ(theirs->y, 368);
  EXPECT_FLOAT_EQ(theirs->rotation, Pi);
  EXPECT_FLOAT_EQ(theirs->scale, 1.3f);
  EXPECT_EQ(theirs->animKind, AnimationMoveAndHold);
  EXPECT_FLOAT_EQ(theirs->targetX, 73);

  CardHandPaintPiece* sorted = view.findHandCard(0, 1);
  sorted->tutorialDeal(&view, 0, 0);
  sorted->tutorialSortIn(&view, 3, 4, 5);
  EXPECT_EQ(sorted->sprite, view.cardSprites[4 * 11 + 5]);
  EXPECT_FLOAT_EQ(sorted->x, 45 + 147) << "from slot 3";
  EXPECT_FLOAT_EQ(sorted->targetX, 45 + 79);
  EXPECT_FLOAT_EQ(sorted->duration, 0.2f);
  EXPECT_EQ(sorted->animFlags, 0x10u);

  CardHandPaintPiece* drawer = view.findHandCard(1, 1);
  drawer->tutorialDeal(&view, 0, 0);
  drawer->tutorialDrawFromDeck(&view, 3, 6);
  EXPECT_EQ(drawer->sprite, view.drawPileSprites[0]) << "seat 1 draws face down";
  EXPECT_FLOAT_EQ(drawer->x, 156);
  EXPECT_FLOAT_EQ(drawer->targetX, 1044);
  EXPECT_FLOAT_EQ(drawer->targetY, view.playerStatusPosition(1).y + 100);
  EXPECT_EQ(drawer->animFlags, 2u);

  drawer->setCard(-1, 3);
  EXPECT_FALSE(drawer->visible);
  EXPECT_EQ(drawer->sprite, nullptr);

  DropDeckPaintPiece* pile = view.findDiscardPile(2);
  pile->setValue(4);
  EXPECT_FALSE(pile->visible) << "an inactive pile takes no value";
  pile->tutorialShow();
  EXPECT_FLOAT_EQ(pile->y, 408);
  pile->setValue(4);
  EXPECT_TRUE(pile->visible);
  EXPECT_EQ(pile->sprite, view.cardSprites[2 * 11 + 4]);
  pile->setValue(-1);
  EXPECT_FALSE(pile->visible);
  EXPECT_EQ(pile->sprite, nullptr);
}

}  // namespace
