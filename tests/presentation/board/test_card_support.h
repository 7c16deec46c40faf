#pragma once
// Shared ground of the card-element and panel tests: a headless engine with the board's
// sounds and texts caught, pictures that note where they are drawn, and matches built
// the way the in-game screen builds them (the program's match with its own listener).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardText.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/PlayerSlot.h"
#include "support/BoardTestSupport.h"

namespace cardtest {

using xq::druvan::Card;
using xq::druvan::Match;
using xq::druvan::Player;

// One drawing call of a TracedPicture.
struct Drawn {
  int picture;  // the picture's tag
  float x;
  float y;
  float rotation;
  float scale;
  uint32_t glow;  // 0 for a plain draw
};

inline std::vector<Drawn>& drawn() {
  static std::vector<Drawn> calls;
  return calls;
}

// A picture that loads nothing and notes each draw with its tag and place.
class TracedPicture : public PaintPieceSprite {
 public:
  explicit TracedPicture(int pictureTag)
      : PaintPieceSprite(nullptr, nullptr, nullptr, HotspotCentre), tag(pictureTag) {}
  void Render(float x, float y, float rotation, float scale, bool) override {
    drawn().push_back({tag, x, y, rotation, scale, 0});
  }
  void RenderGlow(float x, float y, float rotation, float scale, uint32_t colour) override {
    drawn().push_back({tag, x, y, rotation, scale, colour});
  }
  void RenderOver(float x, float y, float rotation, float scale) override {
    drawn().push_back({tag, x, y, rotation, scale, 0});
  }
  int tag;
};

// A set of traced pictures tagged from a first number on.
template <int N>
struct TracedSet {
  explicit TracedSet(int firstTag) {
    for (int i = 0; i < N; ++i) {
      owned[i] = std::make_unique<TracedPicture>(firstTag + i);
      pointers[i] = owned[i].get();
    }
  }
  std::unique_ptr<TracedPicture> owned[N];
  PaintPieceSprite* pointers[N];
};

inline std::vector<BoardTextDraw>& texts() {
  static std::vector<BoardTextDraw> caught;
  return caught;
}

inline void catchText(const BoardTextDraw& draw) { texts().push_back(draw); }

// The texts drawn in the font, in order.
inline std::vector<std::string> textsIn(int32_t font) {
  std::vector<std::string> out;
  for (const BoardTextDraw& t : texts())
    if (t.font == font) out.push_back(t.text);
  return out;
}

inline std::vector<Drawn> drawsOf(int tag) {
  std::vector<Drawn> out;
  for (const Drawn& d : drawn())
    if (d.picture == tag) out.push_back(d);
  return out;
}

// A match built like the in-game screen's: seats are base players that the tests move
// by hand, so every change is one the test chose.
inline std::unique_ptr<DruvanMatch> newMatch(int mode, int seats, float seed = 0.5f) {
  auto m = std::make_unique<DruvanMatch>(mode, nullptr, seed, -1, -1);
  m->start(mode, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new Player(m.get(), s, false));
  m->begin();
  return m;
}

inline std::unique_ptr<DruvanMatch> newCampaignField(int way, int field, float seed = 0.5f) {
  auto m = std::make_unique<DruvanMatch>(xq::druvan::MatchModeCampaign, nullptr, seed, way, field);
  m->startCampaign();
  m->addPlayer(0, new Player(m.get(), 0, false));
  m->begin();
  return m;
}

// The card leaves wherever it lies and goes on top of the stack at the location.
inline void moveTo(Match& m, Card* card, xq::druvan::CardStack& to, int location, int index) {
  auto takeFrom = [card](xq::druvan::CardStack& s) {
    int i = 0;
    if (s.indexOf(card, i)) s.removeAt(i);
  };
  takeFrom(m.drawPile);
  for (auto& pile : m.discardPiles) takeFrom(pile);
  for (Player* p : m.players) {
    if (p == nullptr) continue;
    takeFrom(p->hand);
    for (auto& row : p->rows) takeFrom(row);
  }
  to.push(card);
  card->setLocation(&m, {location, index});
}

// The fixture: headless engine, caught sounds and texts, game speed 1, four seat records
// with colours 0-3 (the first a local human, the others computers), and the working
// directory at the data root so that the board's pictures load when they are there.
class CardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(DRUVAN_DATA_ROOT);
    for (int i = 0; i < 4; ++i) {
      slots_[i] = PlayerSlot{};
      slots_[i].colorIndex = i;
      slots_[i].active = true;
      slots_[i].aiDifficulty = 1;
    }
    slots_[0].isHuman = true;
    slots_[0].isLocal = true;
    setBoardTextSink(&catchText);
    texts().clear();
    drawn().clear();
    boardtest::sounds().clear();
  }

  void TearDown() override {
    view_.reset();
    setBoardTextSink(nullptr);
    std::filesystem::current_path(previousDir_);
  }

  // A board view set up for the match with the real elements, its intro run through
  // (every animation of the intro played to its end).
  BoardView& boardFor(Match* m, GameMode gameMode, bool timeLimit = false) {
    view_ = std::make_unique<BoardView>();
    view_->setup(slots_, gameMode, timeLimit, m);
    for (int guard = 0; guard < 10000 && (view_->introPhase < IntroPhaseDone || view_->isAnimating());
         ++guard) {
      view_->runIntroSequence(m);
      view_->update(0.05f);
    }
    view_->runRefreshSequence(m);  // phases 0 to 2: to idle
    boardtest::sounds().clear();
    return *view_;
  }

  // Requests a refresh and runs it until the phase has been run (the view then stands
  // before the next phase, the animations the phase started not yet stepped).
  void refreshThrough(Match* m, int32_t phase) {
    view_->requestRefresh();
    for (int guard = 0; guard < 10000 && view_->refreshPhase <= phase; ++guard) {
      view_->runRefreshSequence(m);
      if (view_->refreshPhase <= phase) view_->update(0.05f);
    }
  }

  // Steps every element for the seconds in frames of dt.
  void play(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) view_->update(dt);
  }

  boardtest::BoardEngine engine_;
  PlayerSlot slots_[4];
  std::unique_ptr<BoardView> view_;

 private:
  std::filesystem::path previousDir_;
};

}  // namespace cardtest
