// A click lands on the card the player saw under the pointer: after a draw the hand is
// sorted again and cards slide to other slots, and a slot takes a click only once its
// card has rested there for a short moment (the frames' seconds, not the wall clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/InputSnapshot.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/HandSettle.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "tests/app/game/GameScreenFixture.h"

namespace {

using Looks = HandSlotLook[HandSettle::Seats][HandSettle::Slots];

// Every slot of every seat shows a card at rest: colour the seat, value the slot.
void restingHand(Looks& looks) {
  for (int s = 0; s < HandSettle::Seats; ++s)
    for (int k = 0; k < HandSettle::Slots; ++k) looks[s][k] = {true, s, k, false};
}

TEST(HandSettle, ASlotTakesAClickOnceItsCardHasRestedForTheMoment) {
  constexpr float dt = 0.02f;  // 20 frames make the moment
  struct Case {
    const char* name;
    HandSlotLook changed;  // what slot 3 of seat 0 shows from the second frame on
    int movingFrames;      // frames in which it moves, from the second on
  };
  const Case cases[] = {
      {"another card slid in", {true, 2, 9, false}, 0},
      {"the same card slides back into place", {true, 0, 3, true}, 5},
      {"a card flies in and comes to rest", {true, 4, 0, true}, 30},
      {"the card left the slot", {false, -1, -1, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandSettle settle;
    EXPECT_TRUE(settle.settled(0, 3)) << "nothing seen yet";
    Looks looks;
    restingHand(looks);
    settle.update(dt, looks);
    EXPECT_TRUE(settle.settled(0, 3)) << "a hand seen at rest from the first frame";
    looks[0][3] = c.changed;
    for (int f = 0; f < std::max(c.movingFrames, 1); ++f) {
      settle.update(dt, looks);
      EXPECT_FALSE(settle.settled(0, 3)) << "frame " << f;
    }
    looks[0][3].moving = false;
    // The moment counts from the last frame the slot changed or moved.
    for (int f = 0; f < 19; ++f) {
      settle.update(dt, looks);
      EXPECT_FALSE(settle.settled(0, 3)) << f + 1 << " frames at rest";
    }
    settle.update(dt, looks);
    EXPECT_TRUE(settle.settled(0, 3)) << "twenty frames at rest";
    // The other slots and seats were never held back.
    EXPECT_TRUE(settle.settled(0, 2));
    EXPECT_TRUE(settle.settled(1, 3));
  }
}

TEST(HandSettle, AHiddenSlotIsTheSameWhateverItLastShowedAndResetForgetsEverything) {
  HandSettle settle;
  Looks looks;
  restingHand(looks);
  looks[2][5] = {false, 1, 1, false};
  settle.update(0.02f, looks);
  looks[2][5] = {false, -1, -1, false};
  settle.update(0.02f, looks);
  EXPECT_TRUE(settle.settled(2, 5)) << "an empty slot stays empty";
  looks[2][6].colour = 4;
  settle.update(0.02f, looks);
  EXPECT_FALSE(settle.settled(2, 6));
  settle.reset();
  EXPECT_TRUE(settle.settled(2, 6)) << "a new match";
  // Outside the hand nothing is held back.
  EXPECT_TRUE(settle.settled(-1, 0));
  EXPECT_TRUE(settle.settled(0, HandSettle::Slots));
}

// Solitaire on the real screen, driven frame by frame with the mouse on one hand slot: a
// card is laid, the draw pile gives a card, the hand is sorted again and cards slide to
// other slots. A click on a slot whose card has just come to rest is not taken; the same
// click a moment later lays that card.
class HandSettleScreenTest : public gametest::GameScreenTest {
 protected:
  static constexpr float dt = 1.0f / 60.0f;

  InputSnapshot pointerAt(int slot, bool click) const {
    const bool campaign = screen->match != nullptr && screen->match->mode == xq::druvan::MatchModeCampaign;
    const LayoutPoint at = CardHandPaintPiece::handSlotPosition(slot, campaign, GameMode::Solitaire);
    InputSnapshot in;
    in.mouseOver = true;
    in.x = at.x;
    in.y = at.y;
    in.leftUp = click;
    return in;
  }
  // The board still and the seat asked for a card.
  bool asked() const {
    const xq::druvan::Player* seat = screen->match->players[0];
    return screen->boardView->refreshPhase == RefreshPhaseIdle && !screen->boardView->isAnimating() &&
           seat->phase == xq::druvan::PhasePlayCard && seat->isDecisionPending();
  }
  std::vector<std::string> cardsLaid(size_t from) const {
    std::vector<std::string> laid;
    const std::vector<std::string> lines = logLines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find("setPlayCard") != std::string::npos) laid.push_back(lines[i]);
    return laid;
  }
};

TEST_F(HandSettleScreenTest, AClickOnACardThatHasJustSlidInIsNotTakenAndAMomentLaterItIs) {
  screen->setFixedSeed(0.25f);
  startMatch(GameMode::Solitaire, {{true, 0}});
  ASSERT_TRUE(finishIntro());
  for (int f = 0; f < 3000 && !asked(); ++f) screen->update(dt, pointerAt(0, false));
  for (float t = 0.0f; t < HandSettle::SettleSeconds + 0.05f; t += dt)
    screen->update(dt, pointerAt(0, false));
  ASSERT_TRUE(asked());

  // What each slot shows, and the card of slot 0 laid.
  auto shownAt = [&](int slot) {
    const CardHandPaintPiece* card = screen->boardView->findHandCard(0, slot);
    return std::make_pair(card->color, card->value);
  };
  std::pair<int, int> before[8];
  for (int k = 0; k < 8; ++k) before[k] = shownAt(k);
  size_t lines = logLines().size();
  screen->update(dt, pointerAt(0, true));
  ASSERT_EQ(cardsLaid(lines).size(), 1u);

  // Through the turn to the next question, noting when each slot last changed or moved.
  int lastChange[8] = {};
  std::pair<int, int> seen[8];
  for (int k = 0; k < 8; ++k) seen[k] = before[k];
  int frame = 0;
  for (; frame < 3000; ++frame) {
    screen->update(dt, pointerAt(7, false));
    if (frame > 0 && asked()) break;
    // The laid card's colour has no figure on its path yet: a single one goes out.
    xq::druvan::Player* seat = screen->match->players[0];
    if (seat->phase == xq::druvan::PhaseChoosePiece && seat->isDecisionPending() &&
        screen->boardView->refreshPhase == RefreshPhaseIdle)
      screen->applyChoosePiece(0, seat);
    for (int k = 0; k < 8; ++k) {
      const CardHandPaintPiece* card = screen->boardView->findHandCard(0, k);
      if (shownAt(k) != seen[k] || card->isAnimating()) lastChange[k] = frame;
      seen[k] = shownAt(k);
    }
  }
  ASSERT_TRUE(asked()) << screen->boardView->refreshPhase << " " << screen->boardView->isAnimating() << " "
                       << screen->match->players[0]->phase << " "
                       << screen->match->players[0]->isDecisionPending();
  int slid = -1;
  for (int k = 0; k < 8; ++k)
    if (seen[k] != before[k] && seen[k].first >= 0 && (slid < 0 || lastChange[k] > lastChange[slid]))
      slid = k;
  ASSERT_GE(slid, 0) << "the sorted hand shows another card somewhere";
  const float restedFor = float(frame - lastChange[slid]) * dt;
  ASSERT_LT(restedFor, HandSettle::SettleSeconds) << "the slide ended just before the question";

  // At once: not taken.
  lines = logLines().size();
  screen->update(dt, pointerAt(slid, true));
  EXPECT_TRUE(cardsLaid(lines).empty());
  EXPECT_TRUE(asked());
  // Once the card has rested for the moment: laid.
  for (float t = restedFor; t < HandSettle::SettleSeconds + 0.05f; t += dt)
    screen->update(dt, pointerAt(slid, false));
  screen->update(dt, pointerAt(slid, true));
  const std::vector<std::string> laid = cardsLaid(lines);
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_NE(laid[0].find("pos " + std::to_string(slid)), std::string::npos) << laid[0];
}

// The cards the slots of seat 0 show, and whether each shown card lies at its slot's own
// position of the hand: what a refresh leaves when the seat is asked for a card.
bool handShownAsItLies(const GameStageGame& screen) {
  const xq::druvan::Player* seat = screen.match->players[0];
  for (int k = 0; k < 8; ++k) {
    const CardHandPaintPiece* card = screen.boardView->findHandCard(0, k);
    if (card->shownCard != seat->hand.at(k)) return false;
  }
  return true;
}

// A click lays the card that the slot under the pointer shows, found at whatever position
// of the hand it now lies, and a slot showing a card the hand no longer holds lays
// nothing: the hand's new order may still be on its way to the screen.
TEST_F(HandSettleScreenTest, AClickLaysTheCardTheSlotShows) {
  enum class Change { Reversed, LastCardGone };
  const struct {
    const char* name;
    Change change;
    int slot;
    bool lays;
  } cases[] = {
      {"the hand reversed: the first slot's card lies last", Change::Reversed, 0, true},
      {"the hand reversed: the third slot's card", Change::Reversed, 2, true},
      {"the last slot's card taken from the hand", Change::LastCardGone, 7, false},
      {"a slot before it still lays its card", Change::LastCardGone, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen->setFixedSeed(0.25f);
    startMatch(GameMode::Solitaire, {{true, 0}});
    ASSERT_TRUE(finishIntro());
    for (int f = 0; f < 3000 && !asked(); ++f) screen->update(dt, pointerAt(7, false));
    for (float t = 0.0f; t < HandSettle::SettleSeconds + 0.05f; t += dt)
      screen->update(dt, pointerAt(7, false));
    ASSERT_TRUE(asked());
    ASSERT_TRUE(handShownAsItLies(*screen));
    xq::druvan::Player* seat = screen->match->players[0];
    ASSERT_EQ(seat->hand.count, 8);
    const xq::druvan::Card* shown = screen->boardView->findHandCard(0, c.slot)->shownCard;
    if (c.change == Change::Reversed) {
      xq::druvan::Card* cards[8];
      for (int k = 0; k < 8; ++k) cards[k] = seat->hand.at(k);
      seat->hand.clear();
      for (int k = 7; k >= 0; --k) seat->hand.push(cards[k]);
    } else {
      xq::druvan::Card* cards[7];
      for (int k = 0; k < 7; ++k) cards[k] = seat->hand.at(k);
      seat->hand.clear();
      for (xq::druvan::Card* card : cards) seat->hand.push(card);
    }
    int position = -1;
    seat->hand.indexOf(shown, position);
    // Playable or not, a right click discards the card under the pointer.
    InputSnapshot click = pointerAt(c.slot, false);
    click.rightUp = true;
    const size_t lines = logLines().size();
    screen->update(dt, click);
    std::vector<std::string> discarded;
    const std::vector<std::string> all = logLines();
    for (size_t i = lines; i < all.size(); ++i)
      if (all[i].find("discardCard") != std::string::npos) discarded.push_back(all[i]);
    if (!c.lays) {
      EXPECT_TRUE(discarded.empty()) << discarded[0];
      continue;
    }
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_NE(discarded[0].find("pos " + std::to_string(position) + " "), std::string::npos) << discarded[0];
  }
}

// Whenever the seat is asked for a card, its slots show the hand as it lies, in a classic
// game (a discarding player) and in the campaign (a player who lays what may be laid):
// the new order has come to the screen, the cards slid to their places, before the
// question.
TEST_F(HandSettleScreenTest, TheSlotsShowTheHandAsItLiesWhenACardIsAsked) {
  for (const bool campaign : {false, true}) {
    SCOPED_TRACE(campaign ? "a campaign field" : "a classic game");
    if (campaign) {
      startCampaignField(1, 0);
    } else {
      screen->setFixedSeed(0.25f);
      startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
    }
    ASSERT_TRUE(finishIntro());
    int questions = 0;
    for (int f = 0; f < 20000 && questions < 30 && !screen->match->isGameOver(); ++f) {
      const bool ask = asked() && screen->match->currentPlayer == screen->match->players[0];
      if (ask) {
        EXPECT_TRUE(handShownAsItLies(*screen)) << "question " << questions;
        ++questions;
        // The card rests, then the campaign's player lays the first card that may be laid
        // and the classic one discards slot 0 (as when none may be laid).
        for (float t = 0.0f; t < HandSettle::SettleSeconds + 0.05f; t += dt)
          screen->update(dt, pointerAt(7, false));
        xq::druvan::Player* seat = screen->match->players[0];
        int slot = campaign ? 0 : seat->hand.count;
        while (slot < seat->hand.count && !isHandCardPlayable(screen->match, seat, seat->hand.at(slot)))
          ++slot;
        InputSnapshot click = pointerAt(slot < seat->hand.count ? slot : 0, false);
        (slot < seat->hand.count ? click.leftUp : click.rightUp) = true;
        screen->update(dt, click);
        continue;
      }
      xq::druvan::Player* seat = screen->match->players[0];
      const bool idle = seat->isDecisionPending() && screen->boardView->refreshPhase == RefreshPhaseIdle;
      if (idle && seat->phase == xq::druvan::PhaseChoosePiece) screen->applyChoosePiece(0, seat);
      InputSnapshot in = pointerAt(7, false);
      // A right click draws from the draw pile.
      in.rightUp = idle && (seat->phase == xq::druvan::PhaseCardToDraw ||
                            seat->phase == xq::druvan::PhaseCardToDrawAfterDiscardBonus);
      screen->update(dt, in);
    }
    EXPECT_GE(questions, 6);
  }
}

}  // namespace
