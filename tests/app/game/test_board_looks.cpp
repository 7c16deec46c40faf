// What a player sees of the board input on the generated pictures: the in-game screen
// runs headless frame by frame with its own update and render, and the frames are read
// back as pictures. Playable cards must stand out from the others on every colour, a
// hovered card must stay readable, the figures that may be chosen must glow, and a row of
// nine cards must stay inside its panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "platform/engine/PngWriter.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/layout/LayoutData.h"
#include "tests/app/game/GameScreenFixture.h"
#include "tests/platform/engine/PngRead.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int HandY = 556 + 100;  // the hand slots' centre line
int slotX(int slot) { return static_cast<int>(theLayout.handPanel.x + theLayout.handSlotOffsets[slot].x); }

// Where each test's mouse stands from the first frame on (none: outside the window).
const std::map<std::string, std::string>& mousePlaces() {
  static const std::map<std::string, std::string> all = {
      {"PlayableCardsGlowOnEveryColourAndAHoveredCardStaysReadable",
       std::to_string(slotX(0)) + " " + std::to_string(HandY + 10)},
      {"TheDrawingShowsTheMouseItsUpdateTook", "856 672"},  // over New
      // Over the purple row of the second seat's panel, at the top of the right column.
      {"ARowOfTenShowsItsMarkerAndItsTooltipShowsTheWholeRow", "890 122"},
  };
  return all;
}

int luminance(uint32_t c) { return (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10; }

// Mean luminance of a rectangle.
double meanLuminance(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += luminance(p.at(x, y));
  return n > 0 ? sum / n : 0;
}

// Mean luminance of the frame of pixels around a card of 32 x 44 centred at (cx, cy):
// from 1 pixel inside its edge to 3 pixels outside.
double cardFrameLuminance(const Picture& p, int cx, int cy) {
  double sum = 0;
  int n = 0;
  for (int y = cy - 25; y < cy + 25; ++y)
    for (int x = cx - 19; x < cx + 19; ++x) {
      const bool inner = x >= cx - 15 && x < cx + 15 && y >= cy - 21 && y < cy + 21;
      if (inner) continue;
      sum += luminance(p.at(x, y));
      ++n;
    }
  return sum / n;
}

class BoardLooksTest : public gametest::GameScreenTest {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scriptPath_ = std::filesystem::temp_directory_path() /
                  ("druvan-board-looks-" + std::to_string(::getpid()) + "-" + name + ".txt");
    {
      std::ofstream out(scriptPath_);
      auto place = mousePlaces().find(name);
      out << (place != mousePlaces().end() ? "1 mouse " + place->second : std::string("1 leave")) << "\n";
    }
    ::setenv("DRUVAN_INPUT_SCRIPT", scriptPath_.c_str(), 1);
    GameScreenTest::SetUp();
    ::unsetenv("DRUVAN_INPUT_SCRIPT");
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    std::filesystem::remove(scriptPath_);
  }

  // One engine frame: the screen's update, then the screen drawn (or the given drawing)
  // and read back.
  Picture frame(const std::function<void()>& draw = nullptr) {
    current_ = this;
    draw_ = draw;
    theEngine->System_SetState(HGE_FRAMEFUNC, &BoardLooksTest::frameFunc);
    theEngine->System_SetState(HGE_RENDERFUNC, &BoardLooksTest::renderFunc);
    EXPECT_TRUE(theEngine->System_Start());
    current_ = nullptr;
    EXPECT_TRUE(shot_.width > 0) << "the frame was read";
    return std::move(shot_);
  }

  // Frames until seat 0 is asked for the phase and the board is idle.
  bool runUntilAsked(int phase) {
    for (int f = 0; f < 3000; ++f) {
      xq::druvan::Player* seat = screen->match->players[0];
      if (!screen->introRunning && screen->match->currentPlayer == seat && seat->phase == phase &&
          screen->boardView->refreshPhase == RefreshPhaseIdle && !screen->boardView->isAnimating())
        return true;
      screen->update(Frame);
    }
    return false;
  }

  // Puts the cards into seat 0's hand and shows them in its slots.
  void setHand(const std::vector<xq::druvan::Card*>& cards) {
    xq::druvan::Match* m = screen->match;
    xq::druvan::Player* seat = m->players[0];
    seat->hand.clear();
    for (size_t s = 0; s < cards.size(); ++s) {
      seat->hand.push(cards[s]);
      cards[s]->location = xq::druvan::LocationHand;
      CardHandPaintPiece* shown = screen->boardView->findHandCard(0, static_cast<int>(s));
      ASSERT_NE(shown, nullptr);
      shown->shownCard = cards[s];
      shown->setCard(cards[s]->colour, cards[s]->value);
    }
  }

  // Lays cards onto seat 0's row of the colour (from the first deck).
  void layRow(int colour, const std::vector<int>& values) {
    xq::druvan::Match* m = screen->match;
    xq::druvan::CardStack& row = m->players[0]->rows[colour];
    for (int v : values) {
      xq::druvan::Card* card = &m->cards[0][colour][v];
      row.push(card);
      card->location = xq::druvan::LocationRow;
    }
  }

 private:
  static bool frameFunc() {
    current_->screen->update(Frame);
    return false;
  }
  static bool renderFunc() {
    theEngine->Gfx_BeginScene();
    if (current_->draw_) {
      current_->draw_();
    } else {
      current_->screen->render();
    }
    Picture& shot = current_->shot_;
    shot = Picture{};
    theEngine->Gfx_ReadFrame(&shot.argb, &shot.width, &shot.height);
    theEngine->Gfx_EndScene();
    // One frame per start.
    theEngine->System_SetState(HGE_FRAMEFUNC, &BoardLooksTest::stopFunc);
    return false;
  }
  static bool stopFunc() { return true; }

  static BoardLooksTest* current_;
  std::function<void()> draw_;
  std::filesystem::path scriptPath_;
  Picture shot_;
};

BoardLooksTest* BoardLooksTest::current_ = nullptr;

TEST_F(BoardLooksTest, PlayableCardsGlowOnEveryColourAndAHoveredCardStaysReadable) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  xq::druvan::Match* m = screen->match;
  // Every colour's row rises 2, 6: an 8 may be laid, a 3 may not. Slot 0 (under the
  // mouse) holds a red 8; slots 1 to 5 an 8 of each colour; slots 6 and 7 a red and a
  // yellow 3. The second deck provides the second red 8.
  for (int c = 0; c < 5; ++c) layRow(c, {2, 6});
  setHand({&m->cards[1][0][8], &m->cards[0][0][8], &m->cards[0][1][8], &m->cards[0][2][8], &m->cards[0][3][8],
           &m->cards[0][4][8], &m->cards[0][0][3], &m->cards[0][1][3]});

  // Over one whole pulse (about 1.28 s) the frame around each card is at its brightest.
  double brightest[8] = {0}, mean[8] = {0};
  Picture hovered;
  constexpr int Frames = 77;
  for (int f = 0; f < Frames; ++f) {
    hovered = frame();
    for (int s = 1; s < 8; ++s) {
      const double v = cardFrameLuminance(hovered, slotX(s), HandY);
      brightest[s] = std::max(brightest[s], v);
      mean[s] += v / Frames;
    }
  }
  for (int s = 1; s < 8; ++s) {
    const uint32_t expected = s <= 5 ? (StatePulseGlow | StatePulse) : 0u;
    EXPECT_EQ(screen->boardView->findHandCard(0, s)->state, expected) << "slot " << s;
  }
  // Each playable card's frame lights up far above the steady frame of a card that may
  // not be laid, whatever its colour.
  const double plain = std::max(brightest[6], brightest[7]);
  for (int s = 1; s <= 5; ++s) EXPECT_GT(brightest[s], plain + 60.0) << "slot " << s << " plain " << plain;

  // The hovered red 8 keeps its face: its value band is as bright and as red as the
  // plain red 8 beside it, and its white digits stand out of the band.
  ASSERT_EQ(screen->boardView->findHandCard(0, 0)->state, StateOverlay);
  const int band0 = HandY - 22 + 3, band1 = HandY - 22 + 15;
  auto bandOf = [&](int slot, double* red, double* green, int* contrast) {
    double r = 0, g = 0;
    int lo = 255, hi = 0, n = 0;
    for (int y = band0; y < band1; ++y)
      for (int x = slotX(slot) - 12; x < slotX(slot) + 12; ++x, ++n) {
        const uint32_t c = hovered.at(x, y);
        r += (c >> 16) & 0xFF;
        g += (c >> 8) & 0xFF;
        lo = std::min(lo, luminance(c));
        hi = std::max(hi, luminance(c));
      }
    *red = r / n;
    *green = g / n;
    *contrast = hi - lo;
  };
  double red0, green0, red1, green1;
  int contrast0, contrast1;
  bandOf(0, &red0, &green0, &contrast0);
  bandOf(1, &red1, &green1, &contrast1);
  EXPECT_GT(contrast0, 150) << "the hovered card's digits lose their contrast";
  EXPECT_GT(red0 - green0, 0.6 * (red1 - green1)) << "the hovered red card no longer looks red";
  EXPECT_LT(std::abs(meanLuminance(hovered, slotX(0) - 12, band0, slotX(0) + 12, band1) -
                     meanLuminance(hovered, slotX(1) - 12, band0, slotX(1) + 12, band1)),
            40.0);
}

// A hand of two playable cards among six that may not be laid, as a player sees it at
// normal size: through the whole pulse, even at its faintest, each playable card's rim
// stays far brighter than the frame of any other card. The faintest and the brightest
// frame are written as hand-pulse-faint.png and hand-pulse-bright.png into the folder
// DRUVAN_LOOKS_DIR names, when it is set.
TEST_F(BoardLooksTest, TwoPlayableCardsAmongSixStandOutThroughTheWholePulse) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  xq::druvan::Match* m = screen->match;
  for (int c = 0; c < 5; ++c) layRow(c, {2, 6});
  // A red and a yellow 8 may be laid on the rising rows 2, 6; the 3s may not.
  setHand({&m->cards[0][0][8], &m->cards[0][1][8], &m->cards[0][0][3], &m->cards[0][1][3], &m->cards[0][2][3],
           &m->cards[0][3][3], &m->cards[0][4][3], &m->cards[1][0][3]});
  constexpr int Frames = 77;  // one whole pulse (about 1.28 s)
  double faintest = 1e9, brightestPlain = 0;
  Picture faint, bright;
  double brightestPlayable = 0;
  for (int f = 0; f < Frames; ++f) {
    const Picture p = frame();
    const double playable =
        std::min(cardFrameLuminance(p, slotX(0), HandY), cardFrameLuminance(p, slotX(1), HandY));
    for (int s = 2; s < 8; ++s)
      brightestPlain = std::max(brightestPlain, cardFrameLuminance(p, slotX(s), HandY));
    if (playable < faintest) {
      faintest = playable;
      faint = p;
    }
    if (playable > brightestPlayable) {
      brightestPlayable = playable;
      bright = p;
    }
  }
  if (const char* dir = std::getenv("DRUVAN_LOOKS_DIR")) {
    writePng(std::string(dir) + "/hand-pulse-faint.png", faint.argb.data(), faint.width, faint.height);
    writePng(std::string(dir) + "/hand-pulse-bright.png", bright.argb.data(), bright.width, bright.height);
  }
  EXPECT_GT(faintest, brightestPlain + 50.0)
      << "plain " << brightestPlain << " brightest " << brightestPlayable;
}

// The help line names both clicks while some card fits a row; when none does, it says
// that a card must be put away with a right click.
TEST_F(BoardLooksTest, TheHelpLineSaysToPutACardAwayWhenNoCardFits) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  xq::druvan::Match* m = screen->match;
  for (int c = 0; c < 5; ++c) layRow(c, {2, 6});
  // Eight cards below 6 that no rising row 2, 6 takes; then one of them swapped for an 8.
  std::vector<xq::druvan::Card*> low = {&m->cards[0][0][3], &m->cards[0][1][3], &m->cards[0][2][3],
                                        &m->cards[0][3][3], &m->cards[0][4][3], &m->cards[0][0][1],
                                        &m->cards[0][1][1], &m->cards[0][2][4]};
  std::vector<xq::druvan::Card*> oneFits = low;
  oneFits[7] = &m->cards[0][2][8];
  struct Case {
    const char* name;
    std::vector<xq::druvan::Card*> hand;
    const char* key;
  } cases[] = {
      {"one 8 among low cards", oneFits, "PlayerInputHelptextPlayCard"},
      {"only low cards", low, "PlayerInputHelptextDiscardCard"},
  };
  for (const Case& c : cases) {
    setHand(c.hand);
    const char* key = screen->helpLineKey();
    EXPECT_STREQ(key != nullptr ? key : "none", c.key) << c.name;
  }
  // The board as the player sees it then (hand-put-away.png into DRUVAN_LOOKS_DIR).
  const Picture p = frame();
  if (const char* dir = std::getenv("DRUVAN_LOOKS_DIR"))
    writePng(std::string(dir) + "/hand-put-away.png", p.argb.data(), p.width, p.height);
}

// After the Moorvale discard bonus is chosen, the hand cards and the rows' top cards glow
// and the help line says what to click, as for every other question of the seat.
TEST_F(BoardLooksTest, TheDiscardBonusCardQuestionHasItsHelpLine) {
  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  xq::druvan::Player* seat = screen->match->players[0];
  seat->setPhase(screen->match, xq::druvan::PhaseChooseDiscardBonusCard);
  ASSERT_TRUE(seat->isDecisionPending());
  const Picture p = frame();
  const char* key = screen->helpLineKey();
  EXPECT_STREQ(key != nullptr ? key : "none", "PlayerInputHelptextDiscardBonusCard");
  // The line's light text, centred on (355, 526) above the hand.
  int light = 0;
  for (int y = 520; y < 545; ++y)
    for (int x = 205; x < 505; ++x) {
      const uint32_t c = p.at(x, y);
      light += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 ? 1 : 0;
    }
  EXPECT_GT(light, 150);
  if (const char* dir = std::getenv("DRUVAN_LOOKS_DIR"))
    writePng(std::string(dir) + "/discard-bonus-card.png", p.argb.data(), p.width, p.height);
}

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
// The bounding box of the pixels that are not black.
Box inkBox(const Picture& p) {
  Box b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((p.at(x, y) & 0xFFFFFF) != 0) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// The bounding box of the pixels brighter than the luminance given.
Box brightBox(const Picture& p, int above) {
  Box b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (luminance(p.at(x, y)) > above) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST_F(BoardLooksTest, RowsOfNineCardsStayInsideTheirPanel) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  PlayerStatusPaintPiece* panel = screen->boardView->findPlayerStatus(0);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->x, theLayout.playerPanelPositions[0].x);
  ASSERT_EQ(panel->y, theLayout.playerPanelPositions[0].y);
  auto drawPanel = [&] {
    theEngine->Gfx_Clear(0);
    panel->render(screen->match, screen->boardView);
  };
  for (int c = 0; c < 6; ++c)
    for (int i = 0; i < PanelRowPlaces; ++i) panel->rows[c][i] = -1;
  const Picture empty = frame(drawPanel);
  // Nine cards in every row of the classic colours: the last eight show, the oldest on top.
  for (int c = 0; c < 5; ++c)
    for (int i = 0; i < 9; ++i) panel->rows[c][i] = i;
  const Picture full = frame(drawPanel);

  const Box bare = inkBox(empty), laid = inkBox(full);
  EXPECT_EQ(laid.x0, bare.x0);
  EXPECT_EQ(laid.x1, bare.x1);
  EXPECT_EQ(laid.y0, bare.y0);
  EXPECT_EQ(laid.y1, bare.y1) << "the last card runs over the panel's lower edge";
  // The cards keep below the name strip and above the panel's frame at the bottom.
  const int top = static_cast<int>(panel->y);
  int firstChanged = -1, lastChanged = -1;
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x)
      if (!near(full.at(x, y), empty.at(x, y), 8)) {
        if (firstChanged < 0) firstChanged = y;
        lastChanged = y;
      }
  EXPECT_GE(firstChanged, top + 24) << "a card reaches into the name strip";
  EXPECT_LE(lastChanged, bare.y1 - 1);
  // The frame's gold ring at the bottom lies below the eighth card: scanning up from the
  // panel's lower edge at the first column's centre, the ring ends above no card pixel.
  const int laneX = static_cast<int>(panel->x) + 38;
  const uint32_t shownState = panel->state;
  panel->state = 0;  // without the shown player's glow over the frame
  const Picture unlit = frame(drawPanel);
  panel->state = shownState;
  int footRingTop = -1;
  for (int y = bare.y1; y > bare.y1 - 12; --y) {
    const uint32_t c = unlit.at(laneX, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (std::abs(r - 0xE2) < 40 && std::abs(g - 0xC1) < 40 && std::abs(b - 0x6B) < 50) footRingTop = y;
  }
  ASSERT_GE(footRingTop, 0) << "no gold ring at the panel's foot";
  EXPECT_LT(lastChanged, footRingTop) << "the eighth card runs over the panel's bottom border";

  // The score, three characters wide, stands inside its golden ring: from the number's
  // middle, the ring is met on every side before the number's white pixels end.
  for (int c = 0; c < 6; ++c)
    for (int i = 0; i < PanelRowPlaces; ++i) panel->rows[c][i] = -1;
  panel->pieceScore = -25;
  panel->bonusScore = 0;
  panel->state = 0;  // without the glow of the shown player's panel around its frame
  const Picture scored = frame(drawPanel);
  const int left = static_cast<int>(panel->x);
  auto isGold = [&](int x, int y) {
    const uint32_t c = scored.at(x, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return std::abs(r - 0xE2) < 24 && std::abs(g - 0xC1) < 24 && std::abs(b - 0x6B) < 30;
  };
  Box digits;
  for (int y = top + 100; y < top + 196; ++y)
    for (int x = left + 180; x < left + 272; ++x) {
      const uint32_t c = scored.at(x, y);
      if (((c >> 16) & 0xFF) < 236 || ((c >> 8) & 0xFF) < 236 || (c & 0xFF) < 236) continue;
      digits.x0 = std::min(digits.x0, x);
      digits.y0 = std::min(digits.y0, y);
      digits.x1 = std::max(digits.x1, x);
      digits.y1 = std::max(digits.y1, y);
    }
  ASSERT_GE(digits.x1, 0) << "the score is drawn";
  const int mx = (digits.x0 + digits.x1) / 2, my = (digits.y0 + digits.y1) / 2;
  // The nearest ring pixel from the middle in each direction (-1: none within the panel).
  auto firstGold = [&](int dx, int dy) {
    for (int x = mx, y = my; x > left && x < left + 300 && y > top && y < top + 196; x += dx, y += dy)
      if (isGold(x, y)) return dx != 0 ? x : y;
    return -1;
  };
  const int ringLeft = firstGold(-1, 0), ringRight = firstGold(1, 0);
  const int ringTop = firstGold(0, -1), ringBottom = firstGold(0, 1);
  EXPECT_LT(ringLeft, digits.x0);
  EXPECT_GT(ringRight, digits.x1);
  EXPECT_LT(ringTop, digits.y0);
  EXPECT_GT(ringBottom, digits.y1) << "the score sits on the bottom of its ring";
}

TEST_F(BoardLooksTest, TheFiguresThatMayMoveGlowWhenTheColoursFigureStandsAtTheEnd) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  // The red figure stands on the last step, the yellow one on step 3; a red card is laid.
  m->placePieceOnPath(seat->pieces[0], 0, 8);
  m->placePieceOnPath(seat->pieces[1], 1, 3);
  screen->boardView->requestRefresh();
  setHand({&m->cards[0][0][5]});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  screen->applyPlayCard(0, seat, nullptr, false);
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhaseChoosePiece));
  ASSERT_TRUE(m->isOverflowChoice(seat));
  // The figures that may move glow; the red one at the end does not.
  SpielfigurPaintPiece* end = screen->boardView->findFigure(0, 0);
  SpielfigurPaintPiece* onPath = screen->boardView->findFigure(0, 1);
  SpielfigurPaintPiece* waiting = screen->boardView->findFigure(0, 2);
  SpielfigurPaintPiece* twin = screen->boardView->findFigure(0, 4);
  ASSERT_TRUE(end != nullptr && onPath != nullptr && waiting != nullptr && twin != nullptr);
  frame();
  EXPECT_EQ(end->state, 0u);
  for (SpielfigurPaintPiece* fig : {onPath, waiting, twin})
    EXPECT_EQ(fig->state, StatePulseGlow | StatePulse);

  // On screen: around each glowing figure many pixels turn bright at the pulse's height,
  // compared with the same board where the figure is plain.
  auto boxAround = [](const SpielfigurPaintPiece* fig) {
    return std::vector<int>{static_cast<int>(fig->x) - 24, static_cast<int>(fig->y) - 28,
                            static_cast<int>(fig->x) + 24, static_cast<int>(fig->y) + 28};
  };
  std::vector<Picture> pulse;
  for (int f = 0; f < 77; ++f) pulse.push_back(frame());
  const uint32_t saved = onPath->state, savedWaiting = waiting->state, savedTwin = twin->state;
  const Picture plain = frame([&] {
    onPath->state = waiting->state = twin->state = 0;
    screen->render();
    onPath->state = saved;
    waiting->state = savedWaiting;
    twin->state = savedTwin;
  });
  for (const SpielfigurPaintPiece* fig : {onPath, waiting, twin}) {
    const std::vector<int> b = boxAround(fig);
    size_t most = 0;
    for (const Picture& p : pulse) {
      size_t lit = 0;
      for (int y = b[1]; y < b[3]; ++y)
        for (int x = b[0]; x < b[2]; ++x) lit += luminance(p.at(x, y)) > luminance(plain.at(x, y)) + 60;
      most = std::max(most, lit);
    }
    EXPECT_GT(most, 200u) << "figure " << fig->pieceIndex << " at " << fig->x << "," << fig->y;
  }
}

// The drawing shows the mouse of the input its frame's update took, not the engine's
// mouse at the time of drawing: with the engine's mouse over New, a frame whose update
// took the mouse over the board draws neither the lit New nor the cursor there, and a
// frame whose update took the mouse over New draws both.
TEST_F(BoardLooksTest, TheDrawingShowsTheMouseItsUpdateTook) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  InputSnapshot away;
  away.mouseOver = true;
  away.x = 300.0f;
  away.y = 300.0f;
  const auto drawnAfter = [&](const InputSnapshot* taken) {
    return frame([&] {
      screen->update(0.0f, taken != nullptr ? *taken : InputSnapshot::read());
      screen->render();
    });
  };
  const Picture overNew = drawnAfter(nullptr);
  const Picture overBoard = drawnAfter(&away);
  const Picture overNewAgain = drawnAfter(nullptr);
  // New's item and the cursor's tip beside it.
  const double lit = meanLuminance(overNew, 800, 655, 920, 700);
  EXPECT_GT(lit - meanLuminance(overBoard, 800, 655, 920, 700), 2.0)
      << "New is lit only by the update's mouse";
  EXPECT_NEAR(meanLuminance(overNewAgain, 800, 655, 920, 700), lit, 0.01);
}

}  // namespace

namespace {

// Writes the picture as NAME.png into DRUVAN_LOOKS_DIR when that is set, to look at.
void keepLook(const Picture& p, const std::string& name) {
  if (const char* dir = std::getenv("DRUVAN_LOOKS_DIR"))
    writePng(std::string(dir) + "/" + name + ".png", p.argb.data(), p.width, p.height);
}

// Fills one row of a panel with the values, oldest first, and empties the others.
void setPanelRows(PlayerStatusPaintPiece* panel, int colour, const std::vector<int>& values) {
  for (int c = 0; c < PanelRowColours; ++c)
    for (int i = 0; i < PanelRowPlaces; ++i) panel->rows[c][i] = -1;
  for (size_t i = 0; i < values.size(); ++i) panel->rows[colour][i] = values[i];
}

// The box of pixels in which two pictures differ (empty: x1 < 0).
Box changedBox(const Picture& a, const Picture& b) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!near(a.at(x, y), b.at(x, y), 8)) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
      }
  return box;
}

// The pixels of a rectangle [x0, x1) x [y0, y1) that differ between two pictures by more
// than the tolerance in a channel, as a count and as a share of the rectangle.
long differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance) {
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += near(a.at(x, y), b.at(x, y), tolerance) ? 0 : 1;
  return n;
}
double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance) {
  return double(differing(a, b, x0, y0, x1, y1, tolerance)) / (double(x1 - x0) * double(y1 - y0));
}

}  // namespace

// A purple row of ten cards in the panel of a computer seat at the top of the right column,
// above the next seat's panel: the panel shows the last eight and a marker above the column
// that no card hides and that stays out of the name strip; after the mouse rests on the row
// for half a second, the tooltip lists all ten cards outside the panel, clear of its
// frame.
TEST_F(BoardLooksTest, ARowOfTenShowsItsMarkerAndItsTooltipShowsTheWholeRow) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}, {false, 0}});
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  PlayerStatusPaintPiece* panel = screen->boardView->findPlayerStatus(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->x, theLayout.playerPanelPositions[1].x);
  ASSERT_EQ(panel->y, theLayout.playerPanelPositions[1].y);
  const int top = static_cast<int>(panel->y);
  const int purple = 4;
  auto drawPanel = [&] {
    theEngine->Gfx_Clear(0);
    panel->render(screen->match, screen->boardView);
  };
  setPanelRows(panel, purple, {6, 6, 5, 3, 2, 2, 1, 0});
  const Picture eight = frame(drawPanel);
  setPanelRows(panel, purple, {9, 8, 6, 6, 5, 3, 2, 2, 1, 0});
  const Picture ten = frame(drawPanel);
  keepLook(ten, "row-of-ten-marker");
  // The same eight cards show; what differs is the marker, above the purple column and
  // below the name strip, and its pixels are not the row's.
  const LayoutPoint firstCard = PlayerStatusPaintPiece::rowCardPlace({panel->x, panel->y}, purple, 0, false);
  const Box marker = changedBox(eight, ten);
  ASSERT_GE(marker.x1, 0) << "no overflow marker is seen";
  EXPECT_GE(marker.y0, top + 25) << "the marker reaches into the name strip";
  EXPECT_LE(marker.y1, static_cast<int>(firstCard.y) - 18) << "the marker covers the first card's value";
  EXPECT_GE(marker.x0, static_cast<int>(firstCard.x) - 16);
  EXPECT_LE(marker.x1, static_cast<int>(firstCard.x) + 15);
  EXPECT_GT(differing(eight, ten, marker.x0, marker.y0, marker.x1 + 1, marker.y1 + 1, 8), 100);
  // An empty row shows nothing at its marker place: the panel draws no dot there.
  setPanelRows(panel, purple, {});
  const Picture bare = frame(drawPanel);
  for (int c = 0; c < 5; ++c) {
    const LayoutPoint at = PlayerStatusPaintPiece::rowCardPlace({panel->x, panel->y}, c, 0, false);
    EXPECT_TRUE(
        near(bare.at(static_cast<int>(at.x), top + 36), bare.at(static_cast<int>(at.x), top + 28), 16))
        << "something stands at the marker place of the empty row " << c;
  }

  // The tooltip, on the real screen, after the mouse rested on the row (from the first
  // frame) for more than half a second.
  setPanelRows(panel, purple, {9, 8, 6, 6, 5, 3, 2, 2, 1, 0});
  const Picture before = frame();
  EXPECT_FALSE(panel->tooltipVisible);
  for (int f = 0; f < 40; ++f) screen->update(Frame);
  ASSERT_TRUE(panel->tooltipVisible);
  const Picture shown = frame();
  keepLook(shown, "row-of-ten-tooltip");
  // Ten cards in a column left of the panel (at the screen's right edge), clear of its
  // frame, 17 pixels apart, the box 4 pixels round them and 4 from the panel, its top at
  // the row's first card.
  const int boxTop = static_cast<int>(firstCard.y) - 22;
  const int boxBottom = boxTop + 44 + 8 + 17 * 9;
  const int cx = static_cast<int>(panel->x) - 4 - 20;
  for (int k = 0; k < 10; ++k) {
    const int cardTop = boxTop + 4 + 17 * k;
    EXPECT_GT(differingShare(before, shown, cx - 12, cardTop + 2, cx + 12, cardTop + 15, 16), 0.5)
        << "card " << k << " of the tooltip is not seen";
  }
  EXPECT_GT(differingShare(before, shown, cx - 12, boxBottom - 20, cx + 12, boxBottom - 6, 16), 0.5)
      << "the last card's foot is covered";
}

// A seat that ran out of time shows the time-up plate over its rows; its score, which still
// ranks the match, stays as it was.
TEST_F(BoardLooksTest, TheTimeUpPlateLeavesTheScoreReadable) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}}, 60.0f);
  ASSERT_TRUE(runUntilAsked(xq::druvan::PhasePlayCard));
  PlayerStatusPaintPiece* panel = screen->boardView->findPlayerStatus(1);
  ASSERT_NE(panel, nullptr);
  xq::druvan::Player* seat = screen->match->players[1];
  panel->pieceScore = 125;
  panel->bonusScore = 0;
  setPanelRows(panel, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  auto drawPanel = [&] {
    theEngine->Gfx_Clear(0);
    panel->render(screen->match, screen->boardView);
  };
  const Picture playing = frame(drawPanel);
  seat->joined = false;
  const Picture out = frame(drawPanel);
  seat->joined = true;
  keepLook(out, "time-up-plate");
  const int left = static_cast<int>(panel->x), top = static_cast<int>(panel->y);
  const LayoutPoint score = theLayout.playerPanelOffsets[7];
  // The plate is drawn over the rows ...
  EXPECT_GT(differingShare(playing, out, left + 30, top + 60, left + 150, top + 160, 16), 0.5);
  // ... and the score with its badge keeps every pixel.
  EXPECT_EQ(
      differing(playing, out, left + static_cast<int>(score.x) - 40, top + static_cast<int>(score.y) - 12,
                left + static_cast<int>(score.x) + 41, top + static_cast<int>(score.y) + 50, 0),
      0);
}

// In solitaire the fifth row's cards and the score badge share the panel: between the
// seventh card and the badge's gold ring a gap of the panel shows.
TEST_F(BoardLooksTest, SolitaireRowCardsAndTheScoreBadgeKeepApart) {
  startMatch(GameMode::Solitaire, {{true, 0}});
  ASSERT_TRUE(finishIntro());
  PlayerStatusPaintPiece* panel = screen->boardView->findPlayerStatus(0);
  ASSERT_NE(panel, nullptr);
  panel->state = 0;
  panel->pieceScore = 188;
  panel->bonusScore = 0;
  auto drawPanel = [&] {
    theEngine->Gfx_Clear(0);
    panel->render(screen->match, screen->boardView);
  };
  setPanelRows(panel, 4, {});
  const Picture bare = frame(drawPanel);
  setPanelRows(panel, 4, {9, 8, 7, 6, 5, 4, 3, 2});
  const Picture laid = frame(drawPanel);
  keepLook(laid, "solitaire-row-and-score");
  const int left = static_cast<int>(panel->x), top = static_cast<int>(panel->y);
  const LayoutPoint seventh = PlayerStatusPaintPiece::rowCardPlace({panel->x, panel->y}, 4, 6, false);
  const int cardRight = static_cast<int>(seventh.x) + 16;  // the first column right of the card
  auto isGold = [&](const Picture& p, int x, int y) {
    const uint32_t c = p.at(x, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return std::abs(r - 0xE2) < 40 && std::abs(g - 0xC1) < 40 && std::abs(b - 0x6B) < 50;
  };
  for (int y = static_cast<int>(seventh.y) - 10; y <= static_cast<int>(seventh.y) + 10; ++y) {
    EXPECT_FALSE(isGold(laid, cardRight, y)) << "the badge's ring touches the card at y " << y - top;
    EXPECT_TRUE(near(laid.at(cardRight, y), bare.at(cardRight, y), 8)) << "the card reaches the badge";
  }
  // The score's badge keeps every pixel with the cards laid.
  const LayoutPoint score = theLayout.playerPanelOffsets[7];
  EXPECT_EQ(differing(bare, laid, cardRight + 1, top + static_cast<int>(score.y) - 12, left + 300,
                      top + static_cast<int>(score.y) + 50, 0),
            0);
}

// The campaign's joker buttons below the hand, each drawn alone on black as the board
// draws it: the hand's frame and glow end above both tiles, each count stands left of its
// tile and below the hand, and a button with no joker left is drawn, greyed. The coin
// stack's count stands under its box, clear of the box's frame.
TEST_F(BoardLooksTest, TheJokerButtonsStandClearOfTheHandWithTheirCountsBeside) {
  startCampaignField(1, 0);
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  BoardView* view = screen->boardView;
  BasePaintPiece* hand = nullptr;
  for (BasePaintPiece* e : view->elements)
    if (e->type == PaintPieceSpielerhand && e->visible) hand = e;
  SolBonusRepeatButtonPaintPiece* repeat = view->findBonusRepeatButton();
  SolBonusPointsButtonPaintPiece* points = view->findBonusPointsButton();
  CoinStackPaintPiece* coins = view->findCoinStack();
  ASSERT_TRUE(hand && repeat && points && coins);
  m->repeatJokers = 2;
  repeat->sync(m, view);
  m->pointsJokers = 0;
  points->sync(m, view);

  // Draws one element alone, in its plain look unless it keeps its own.
  auto alone = [&](BasePaintPiece* e, bool ownLook = false) {
    return frame([&, e, ownLook] {
      theEngine->Gfx_Clear(0);
      if (!ownLook) e->state = 0;
      e->render(m, view);
    });
  };
  // The hand as it is shown, with its glow; its frame's dark shadow does not count.
  const Box handBox = brightBox(alone(hand, true), 40);
  ASSERT_GE(handBox.x1, 0);
  for (SolBonusButtonPaintPiece* button :
       {static_cast<SolBonusButtonPaintPiece*>(repeat), static_cast<SolBonusButtonPaintPiece*>(points)}) {
    SCOPED_TRACE(button == repeat ? "repeat joker" : "points joker");
    const Picture withCount = alone(button);
    const std::string count = button->text;
    button->text[0] = '\0';
    const Picture tileOnly = alone(button);
    std::snprintf(button->text, sizeof button->text, "%s", count.c_str());
    const Box tile = inkBox(tileOnly);
    ASSERT_GE(tile.x1, 0) << "the button is drawn, with or without jokers";
    EXPECT_LT(handBox.y1, tile.y0) << "the hand's frame ends above the button";
    if (button->count == 0) continue;
    const Box countBox = changedBox(withCount, tileOnly);
    ASSERT_GE(countBox.x1, 0);
    EXPECT_LT(countBox.x1, tile.x0) << "the count stands left of its tile";
    EXPECT_LT(handBox.y1, countBox.y0) << "the count stands below the hand";
  }
  // Greyed: the points joker with none left is darker than with one.
  const Picture none = alone(points);
  m->pointsJokers = 1;
  points->sync(m, view);
  points->text[0] = '\0';
  const Picture one = alone(points);
  const Box tile = inkBox(one);
  EXPECT_LT(meanLuminance(none, tile.x0, tile.y0, tile.x1, tile.y1),
            0.7 * meanLuminance(one, tile.x0, tile.y0, tile.x1, tile.y1));

  const Picture withText = alone(coins);
  coins->text[0] = '\0';
  const Picture box = alone(coins);
  const Box textBox = changedBox(withText, box);
  ASSERT_GE(textBox.x1, 0);
  EXPECT_LT(inkBox(box).y1, textBox.y0) << "the coin count stands under the box";
  keepLook(withText, "campaign-counters");
}

// The wish-stone count of a classic panel stands right of its tile, inside the panel,
// however many digits it has.
TEST_F(BoardLooksTest, TheWishStoneCountStandsBesideItsTile) {
  startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  PlayerStatusPaintPiece* panel = screen->boardView->findPlayerStatus(0);
  ASSERT_NE(panel, nullptr);
  auto withStones = [&](int n) {
    return frame([&, n] {
      theEngine->Gfx_Clear(0);
      panel->shownCounts[0] = n;
      panel->render(screen->match, screen->boardView);
    });
  };
  const Picture ten = withStones(10);
  const Box digits = changedBox(ten, withStones(7));
  ASSERT_GE(digits.x1, 0);
  const int tileRight = static_cast<int>(panel->x + theLayout.counterOffset.x + 18);
  EXPECT_GT(digits.x0, tileRight) << "the count covers nothing of the tile";
  EXPECT_LT(digits.x1, static_cast<int>(panel->x) + 300) << "and stays inside the panel";
  keepLook(ten, "wish-stone-count");
}
