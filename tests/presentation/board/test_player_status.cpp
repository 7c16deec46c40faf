// The player panel over scripted matches: its slots and slides, panels that swap when the
// turn passes between local humans, rows with their overflow marker and detail view,
// the time and the overlays, the strength or rank line, counters with their sound, the
// score glow, the wish-stone notice of a completed symbol set, the Moorvale symbols and
// the discard-bonus flight.
#include <cmath>
#include <fstream>

#include "audio/AudioFileNames.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeStringTable.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "test_card_support.h"

using namespace cardtest;
using xq::druvan::LocationRow;

namespace {

constexpr float Pi = 3.1415927f;

// Every picture a panel draws, traced: card c * 11 + v has tag c * 11 + v.
struct PanelPictures {
  TracedSet<66> cards{0};
  TracedPicture panel{200};
  TracedPicture wishStone{201};
  TracedPicture coin{202};
  TracedSet<6> markers{210};
  TracedSet<4> details{220};
  TracedSet<7> symbols{230};  // as the board view hands them: kinds 21, 25, 22, 23, 24, total, none
};

class PanelTest : public CardTest {
 protected:
  // A panel of the colour over traced pictures, set up for the match in a view of the
  // game mode, standing still at the place (x, y).
  PlayerStatusPaintPiece& panelFor(Match* m, int32_t colour, GameMode gameMode, bool timeLimit = false,
                                   LayoutPoint at = {384, 556}) {
    view_ = std::make_unique<BoardView>();
    view_->playerSlots = slots_;
    view_->gameMode = gameMode;
    view_->hasTimeLimit = timeLimit;
    panel_ = std::make_unique<PlayerStatusPaintPiece>(
        colour, &pictures_.panel, pictures_.cards.pointers, &pictures_.wishStone, &pictures_.coin,
        pictures_.markers.pointers, pictures_.details.pointers, pictures_.symbols.pointers);
    panel_->reset();
    panel_->setup(m, view_.get());
    panel_->animKind = AnimationNone;
    panel_->setPosition(at.x, at.y);
    boardtest::sounds().clear();
    return *panel_;
  }

  void TearDown() override {
    panel_.reset();
    CardTest::TearDown();
  }

  // Draws the panel once; texts() and drawn() hold what it drew.
  void renderPanel(Match* m) {
    texts().clear();
    drawn().clear();
    panel_->render(m, view_.get());
  }

  // The texts drawn at the panel offset, in order.
  std::vector<BoardTextDraw> textsAt(float dx, float dy) const {
    std::vector<BoardTextDraw> out;
    for (const BoardTextDraw& t : texts())
      if (t.x == panel_->x + dx && t.y == panel_->y + dy) out.push_back(t);
    return out;
  }

  PanelPictures pictures_;
  std::unique_ptr<PlayerStatusPaintPiece> panel_;
};

// A string table made of the lines, shown to getText while the object lives.
class StringTable {
 public:
  explicit StringTable(const std::string& lines) {
    path_ = std::filesystem::temp_directory_path() / ("panel_strings_" + std::to_string(::getpid()) + ".tbl");
    std::ofstream(path_) << lines;
    previous_ = theLayout.stringTable;
    theLayout.stringTable = new hgeStringTable(path_.c_str());
  }
  ~StringTable() {
    delete theLayout.stringTable;
    theLayout.stringTable = previous_;
    std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
  hgeStringTable* previous_;
};

int countOf(const std::vector<std::string>& played, const std::string& path) {
  int n = 0;
  for (const std::string& p : played) n += p == path;
  return n;
}

// Lays the cards of the colour with these values on the seat's row, in order.
void layRow(Match& m, int seat, int colour, const std::vector<int>& values) {
  int used[11] = {};
  for (int v : values) {
    Card* card = &m.cards[used[v]++][colour][v];
    moveTo(m, card, m.players[seat]->rows[colour], LocationRow, seat);
  }
}

TEST_F(PanelTest, PanelsTakeTheirSlotsAndSlideIn) {
  struct Panel {
    int seat;
    LayoutPoint from;
    LayoutPoint place;
  };
  struct Case {
    const char* name;
    int matchMode;
    int seats;
    int human;  // the local human seat, -1 for none
    std::vector<Panel> panels;
  };
  const Case cases[] = {
      {"two seats, the human first",
       xq::druvan::MatchModeClassic,
       2,
       0,
       {{0, {384, 768}, {384, 556}}, {1, {1024, 15}, {719, 15}}}},
      {"three seats, the human second",
       xq::druvan::MatchModeClassic,
       3,
       1,
       {{1, {384, 768}, {384, 556}}, {2, {1024, 15}, {719, 15}}, {0, {1024, 211}, {719, 211}}}},
      {"four computers: seat 0 at the bottom",
       xq::druvan::MatchModeClassic,
       4,
       -1,
       {{0, {384, 768}, {384, 556}}, {3, {1024, 407}, {719, 407}}}},
      {"campaign: one panel from below", xq::druvan::MatchModeCampaign, 1, 0, {{0, {464, 768}, {464, 556}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) slots_[i].isHuman = slots_[i].isLocal = i == c.human;
    auto m = c.matchMode == xq::druvan::MatchModeCampaign ? newCampaignField(0, 0)
                                                          : newMatch(c.matchMode, c.seats);
    view_ = std::make_unique<BoardView>();
    view_->setup(
        slots_,
        c.matchMode == xq::druvan::MatchModeCampaign ? GameMode::CampaignField : GameMode::LocalClassic,
        false, m.get());
    view_->runIntroSequence(m.get());  // up to the panels' slide-in
    for (const Panel& p : c.panels) {
      PlayerStatusPaintPiece* panel = view_->findPlayerStatus(p.seat);
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->active && panel->visible);
      EXPECT_FLOAT_EQ(panel->x, p.from.x) << "seat " << p.seat;
      EXPECT_FLOAT_EQ(panel->y, p.from.y) << "seat " << p.seat;
      EXPECT_EQ(panel->animKind, AnimationMove);
      EXPECT_FLOAT_EQ(panel->duration, 0.75f);
      EXPECT_FALSE(panel->eased);
    }
    for (int seat = c.seats; seat < 4; ++seat) {
      PlayerStatusPaintPiece* unused = view_->findPlayerStatus(seat);
      if (unused != nullptr) {
        EXPECT_FALSE(unused->active || unused->visible) << "no seat " << seat;
      }
    }
    play(0.8f);
    for (const Panel& p : c.panels) {
      PlayerStatusPaintPiece* panel = view_->findPlayerStatus(p.seat);
      EXPECT_FLOAT_EQ(panel->x, p.place.x) << "seat " << p.seat;
      EXPECT_FLOAT_EQ(panel->y, p.place.y) << "seat " << p.seat;
      EXPECT_EQ(view_->playerStatusPosition(p.seat).y, p.place.y);
    }
  }
}

// With two local humans the panels swap places when the turn passes (0.75 s slides); the
// shown seat's panel glows steadily. With one human the panels stay where they are.
TEST_F(PanelTest, PanelsFollowTheShownLocalHuman) {
  for (bool twoHumans : {true, false}) {
    SCOPED_TRACE(twoHumans ? "two local humans" : "a human and a computer");
    slots_[1].isHuman = slots_[1].isLocal = twoHumans;
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    BoardView& view = boardFor(m.get(), GameMode::LocalClassic);
    PlayerStatusPaintPiece* first = view.findPlayerStatus(0);
    PlayerStatusPaintPiece* second = view.findPlayerStatus(1);
    EXPECT_EQ(first->state, 0x11u);
    EXPECT_EQ(second->state, 0u);
    view.shownPlayer = 1;
    view.requestRefresh();
    view.runRefreshSequence(m.get());
    EXPECT_EQ(second->state, 0x11u);
    EXPECT_EQ(second->pulseColor, 0xFFFFFFFFu);
    EXPECT_EQ(first->state, 0u);
    if (twoHumans) {
      EXPECT_EQ(second->panelSlot, 0);
      EXPECT_EQ(first->panelSlot, 1);
      EXPECT_EQ(second->animKind, AnimationMove);
      EXPECT_FLOAT_EQ(second->duration, 0.75f);
      play(0.8f);
      EXPECT_FLOAT_EQ(second->x, 384);
      EXPECT_FLOAT_EQ(second->y, 556);
      EXPECT_FLOAT_EQ(first->x, 719);
      EXPECT_FLOAT_EQ(first->y, 15);
    } else {
      EXPECT_EQ(second->panelSlot, 1);
      EXPECT_EQ(second->animKind, AnimationNone);
      EXPECT_FLOAT_EQ(second->y, 15);
    }
  }
}

// A row of 11 cards shows its overflow marker and the cards 4 to 11; the detail view
// shows all 11 in two columns (8 and 3).
TEST_F(PanelTest, RowOfElevenShowsItsMarkerTheLastEightAndTheDetail) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalClassic);
  layRow(*m, 0, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  layRow(*m, 0, 4, {5, 6});
  panel.sync(m.get(), view_.get());
  EXPECT_EQ(panel.rowCardCount(2), 11);
  EXPECT_TRUE(panel.isRowOverflowing(2));
  EXPECT_FALSE(panel.isRowOverflowing(4));

  renderPanel(m.get());
  const std::vector<Drawn> marker = drawsOf(212);
  ASSERT_EQ(marker.size(), 1u);
  EXPECT_FLOAT_EQ(marker[0].x, 384 + 40 + 66);
  EXPECT_FLOAT_EQ(marker[0].y, 556 + 35);
  EXPECT_TRUE(drawsOf(214).empty()) << "a row of two has no marker";
  for (int v = 0; v < 3; ++v) EXPECT_TRUE(drawsOf(22 + v).empty()) << "card " << v + 1 << " is hidden";
  for (int v = 3; v <= 10; ++v) {
    const std::vector<Drawn> card = drawsOf(22 + v);
    ASSERT_EQ(card.size(), 1u) << "value " << v;
    EXPECT_FLOAT_EQ(card[0].x, 384 + 38 + 66);
    EXPECT_FLOAT_EQ(card[0].y, 556 + 53 + 17.0f * (v - 3));
  }
  EXPECT_FLOAT_EQ(drawsOf(44 + 6)[0].y, 556 + 53 + 17) << "short rows start at the top";

  panel.detailShown = true;
  panel.detailColor = 2;
  renderPanel(m.get());
  const std::vector<Drawn> background = drawsOf(220);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_FLOAT_EQ(background[0].x, 384 + 7);
  EXPECT_FLOAT_EQ(background[0].y, 556);
  for (int v = 0; v <= 10; ++v) {
    const std::vector<Drawn> card = drawsOf(22 + v);
    ASSERT_FALSE(card.empty());
    const Drawn& detail = card.back();
    EXPECT_FLOAT_EQ(detail.x, 384 + 38 + 25.0f * (v / 8)) << "value " << v;
    EXPECT_FLOAT_EQ(detail.y, 556 + 53 + 17.0f * (v % 8)) << "value " << v;
  }
}

// A row longer than the panel's 22 places is read up to them and no further.
// A long row's tooltip box stands outside its panel, clear of the frame, and on the
// screen: left of a panel at the right edge, level with the row's first card; above the
// bottom panel, over its row; a box too long to start at the row keeps 4 pixels above the
// screen's foot.
TEST(PanelTooltip, TheBoxStandsOutsideItsPanelAndOnTheScreen) {
  const struct {
    LayoutPoint panel;
    int cards;
    float left, top;
  } cases[] = {
      {{719, 15}, 10, 675, 46},    // the top panel of the right column
      {{719, 211}, 11, 675, 242},  // the next one down
      {{719, 211}, 30, 675, 227},  // 537 pixels tall: it rises to keep on the screen
      {{384, 556}, 10, 534, 355},  // the bottom panel: above it
      {{384, 556}, 11, 534, 338},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    const LayoutPoint rowTop = PlayerStatusPaintPiece::rowCardPlace(c.panel, 4, 0, false);
    const float height = 2.0f * (theLayout.handCardHalfSize.y + 4) + 17.0f * float(c.cards - 1);
    const PlayerStatusPaintPiece::TooltipBox box = PlayerStatusPaintPiece::tooltipBox(
        c.panel, rowTop, 2.0f * (theLayout.handCardHalfSize.x + 4), height);
    EXPECT_FLOAT_EQ(box.left, c.left);
    EXPECT_FLOAT_EQ(box.top, c.top);
    EXPECT_LE(box.top + height, 764.0f);
    const bool clearOfPanel = box.left + 40 <= c.panel.x || box.top + height <= c.panel.y;
    EXPECT_TRUE(clearOfPanel);
  }
}

TEST_F(PanelTest, OverlongRowIsCappedAtTheLastPlace) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalClassic);
  Player* seat = m->players[0];
  for (int i = 0; i < 26; ++i) {
    Card* card = &m->cards[i / 11 % 2][i / 22 + 1][i % 11];
    moveTo(*m, card, seat->rows[0], LocationRow, 0);
  }
  ASSERT_EQ(seat->rows[0].count, 26);
  panel.sync(m.get(), view_.get());
  EXPECT_EQ(panel.rowCardCount(0), 22);
  EXPECT_EQ(panel.rows[0][21], seat->rows[0].at(21)->value);
  panel.detailShown = true;
  panel.detailColor = 0;
  renderPanel(m.get());
  int cards = 0;
  for (const Drawn& d : drawn()) cards += d.picture < 66;
  EXPECT_EQ(cards, 8 + 22) << "the last eight on the panel, all 22 in the detail";
  panel.tutorialAddRowCard(0, 5);
  EXPECT_EQ(panel.rowCardCount(0), 22) << "a full row takes no tutorial card";
}

TEST_F(PanelTest, TimeLeftAndTheTimeOverAndConnectionLostPictures) {
  struct Case {
    const char* name;
    GameMode gameMode;
    bool timeLimit;
    float timeLeft;
    bool joined;
    bool slotActive;
    const char* time;  // nullptr: no time shown
    int overlay;       // 1 time over, 2 connection lost, 0 none
  };
  const Case cases[] = {
      {"125.9 s left", GameMode::LocalClassic, true, 125.9f, true, true, "02:05", 0},
      {"under a second", GameMode::LocalClassic, true, 0.9f, true, true, "00:00", 0},
      {"a used-up budget shows 00:00", GameMode::LocalClassic, true, -4.5f, true, true, "00:00", 0},
      {"an hour", GameMode::LocalClassic, true, 3600.0f, true, true, "60:00", 0},
      {"no time limit", GameMode::LocalClassic, false, 125.9f, true, true, nullptr, 0},
      {"out of time", GameMode::LocalClassic, true, 0.0f, false, true, nullptr, 1},
      {"LAN: out of time while connected", GameMode::LanHostClassic, true, 0.0f, false, true, nullptr, 1},
      {"LAN: connection lost in a timed game", GameMode::LanClientClassic, true, 30.0f, false, false, nullptr,
       2},
      {"LAN: connection lost", GameMode::LanHostClassic, false, 30.0f, true, false, nullptr, 2},
  };
  TracedPicture timeOver(300);
  TracedPicture connectionLost(301);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    PlayerStatusPaintPiece& panel = panelFor(m.get(), 1, c.gameMode, c.timeLimit, {719, 211});
    PaintPieceSprite* bankTimeOver = view_->timeOverSprite;
    PaintPieceSprite* bankConnectionLost = view_->connectionLostSprite;
    view_->timeOverSprite = &timeOver;
    view_->connectionLostSprite = &connectionLost;
    slots_[1].timeLeft = c.timeLeft;
    slots_[1].active = c.slotActive;
    m->players[1]->joined = c.joined;
    renderPanel(m.get());
    view_->timeOverSprite = bankTimeOver;
    view_->connectionLostSprite = bankConnectionLost;

    const std::vector<BoardTextDraw> time = textsAt(224, 40);
    if (c.time == nullptr) {
      EXPECT_TRUE(time.empty());
    } else {
      ASSERT_EQ(time.size(), 1u);
      EXPECT_EQ(time[0].text, c.time);
      EXPECT_EQ(time[0].font, Fonts::Galahad28Outline);
      EXPECT_EQ(time[0].align, HGETEXT_CENTER);
    }
    const std::vector<Drawn> over = drawsOf(300);
    const std::vector<Drawn> lost = drawsOf(301);
    EXPECT_EQ(over.size(), c.overlay == 1 ? 1u : 0u);
    EXPECT_EQ(lost.size(), c.overlay == 2 ? 1u : 0u);
    for (const Drawn& d : c.overlay == 1 ? over : lost) {
      EXPECT_FLOAT_EQ(d.x, panel.x + 17);
      EXPECT_FLOAT_EQ(d.y, panel.y + 30);
    }
  }
}

// The line at the right of the name: a computer's strength, and once the match has ended
// the final rank before it through the "Ranking" text, which is used as a format only
// when it takes exactly one number.
TEST_F(PanelTest, StrengthOrRankLine) {
  struct Case {
    const char* name;
    const char* table;
    GameMode gameMode;
    bool human;
    int32_t difficulty;
    bool rankShown;
    const char* line;  // nullptr: no line
  };
  const char* strengths = "AIDifficultyEasy=Easy\nAIDifficultyNormal=Normal\nAIDifficultyHard=Hard\n";
  const Case cases[] = {
      {"computer of difficulty 2", strengths, GameMode::LocalClassic, false, 2, false, "(Hard)"},
      {"difficulty without a text", strengths, GameMode::LocalClassic, false, 3, false, nullptr},
      {"difficulty out of range", strengths, GameMode::LocalClassic, false, 7, false, nullptr},
      {"human seat", strengths, GameMode::LocalClassic, true, 2, false, nullptr},
      {"rank through its format", "Ranking=Rang %d\n", GameMode::LocalClassic, true, 0, true, "Rang 3"},
      {"rank format with a width", "Ranking=%2d.\n", GameMode::LocalClassic, true, 0, true, " 3."},
      {"rank format with a per cent sign", "Ranking=%d%%\n", GameMode::LocalClassic, true, 0, true, "3%"},
      {"rank format with a text conversion: the rank plainly", "Ranking=Rang %s\n", GameMode::LocalClassic,
       true, 0, true, "3"},
      {"rank format with two numbers: the rank plainly", "Ranking=%d von %d\n", GameMode::LocalClassic, true,
       0, true, "3"},
      {"rank text without a conversion: the rank plainly", "Ranking=Rang\n", GameMode::LocalClassic, true, 0,
       true, "3"},
      {"no rank text: no line", strengths, GameMode::LocalClassic, true, 0, true, nullptr},
      {"a computer's rank keeps its strength", "Ranking=Rank %d\nAIDifficultyHard=Hard\n",
       GameMode::LocalClassic, false, 2, true, "Rank 3 (Hard)"},
      {"no rank text: a computer's strength alone", strengths, GameMode::LocalClassic, false, 2, true,
       "(Hard)"},
      {"no rank in the solitaire view", "Ranking=Rang %d\nAIDifficultyHard=Hard\n", GameMode::Solitaire,
       false, 2, true, "(Hard)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringTable table(c.table);
    slots_[1].isHuman = c.human;
    slots_[1].aiDifficulty = c.difficulty;
    std::snprintf(slots_[1].name, sizeof slots_[1].name, "%s", "Brannoc");
    auto m = newMatch(xq::druvan::MatchModeClassic, 2);
    PlayerStatusPaintPiece& panel = panelFor(m.get(), 1, c.gameMode, false, {719, 15});
    panel.rankShown = c.rankShown;
    panel.rank = 3;
    renderPanel(m.get());
    const std::vector<BoardTextDraw> line = textsAt(256, 5);
    if (c.line == nullptr) {
      EXPECT_TRUE(line.empty());
    } else {
      ASSERT_EQ(line.size(), 1u);
      EXPECT_EQ(line[0].text, c.line);
      EXPECT_EQ(line[0].font, Fonts::Arnold18);
      EXPECT_EQ(line[0].align, HGETEXT_RIGHT);
      EXPECT_EQ(line[0].colour, 0xD0FFFFFFu);
    }
    const std::vector<BoardTextDraw> name = textsAt(16, 5);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].text, "Brannoc");
    EXPECT_EQ(name[0].align, HGETEXT_LEFT);
  }
}

// Counters shown lag a step: sync reads, commit shows, with one count_points when
// anything changed. A score change makes the panel and its score glow for 0.6 s.
TEST_F(PanelTest, CountersCommitWithOneSoundAndScoreChangesGlow) {
  auto m = newMatch(xq::druvan::MatchModeClassic, 2);
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalClassic);
  Player* seat = m->players[0];
  panel.sync(m.get(), view_.get());
  panel.commitCounters();
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_COUNT_POINTS), 0) << "nothing changed";

  seat->counters[xq::druvan::BonusWishStone] = 2;
  panel.sync(m.get(), view_.get());
  renderPanel(m.get());
  EXPECT_TRUE(drawsOf(201).empty()) << "not shown before the commit";
  panel.commitCounters();
  panel.commitCounters();
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_COUNT_POINTS), 1);
  renderPanel(m.get());
  const std::vector<Drawn> stone = drawsOf(201);
  ASSERT_EQ(stone.size(), 1u);
  EXPECT_FLOAT_EQ(stone[0].x, 384 + 226);
  EXPECT_FLOAT_EQ(stone[0].y, 556 + 68);
  // The count stands beside the stone's tile, to its right.
  const std::vector<BoardTextDraw> count = textsAt(226 + 21, 68 - 12);
  ASSERT_EQ(count.size(), 1u);
  EXPECT_EQ(count[0].text, "2");
  EXPECT_EQ(count[0].align, HGETEXT_LEFT);

  const int before = seat->bonusScore(false);
  seat->extraPoints += 5;
  ASSERT_NE(seat->bonusScore(false), before);
  panel.refreshPieceScore(m.get(), view_.get());
  EXPECT_EQ(panel.animKind, AnimationNone) << "the piece score did not change";
  panel.refreshBonusScore(m.get(), view_.get());
  EXPECT_EQ(panel.animKind, AnimationHoldStepped);
  EXPECT_FLOAT_EQ(panel.duration, 0.6f);
  EXPECT_TRUE(panel.highlight);
  EXPECT_TRUE(panel.isAnimating());
  panel.update(0.3f);
  renderPanel(m.get());
  const std::string score = std::to_string(panel.pieceScore + panel.bonusScore);
  EXPECT_EQ(textsIn(Fonts::Galahad42Outline), (std::vector<std::string>{score, score}));
  EXPECT_EQ(textsIn(Fonts::Galahad42Glow), (std::vector<std::string>{score, score})) << "glow pass, twice";
  for (const BoardTextDraw& t : texts()) {
    if (t.font == Fonts::Galahad42Glow) {
      EXPECT_EQ(t.colour, panel.highlightColor);
    }
  }
  panel.update(0.31f);
  EXPECT_EQ(panel.animKind, AnimationNone);
  renderPanel(m.get());
  EXPECT_TRUE(textsIn(Fonts::Galahad42Glow).empty()) << "the glow ends after 0.6 s";
  panel.refreshBonusScore(m.get(), view_.get());
  EXPECT_EQ(panel.animKind, AnimationNone) << "no change, no glow";

  panel.rankShown = true;
  panel.rank = 1;
  panel.pulseColor = 0x80FFFFFF;
  renderPanel(m.get());
  const std::vector<std::string> glow = textsIn(Fonts::Galahad42Glow);
  ASSERT_EQ(glow.size(), 2u) << "the winner's score glows in the pulse colour";
  EXPECT_EQ(texts().back().colour, 0x80FFFFFFu);
}

int notices = 0;
void countNotice(Match*) { ++notices; }

// A local human who completes three Moorvale symbols of one colour is told once per
// colour; a fourth symbol gives no second notice; a computer seat is never told.
TEST_F(PanelTest, CompletedSymbolSetIsAnnouncedOncePerColour) {
  PlayerStatusPaintPiece::setWishStoneNotice(&countNotice);
  notices = 0;
  auto m = newMatch(xq::druvan::MatchModeMoorvale, 2);
  Player* human = m->players[0];
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalMoorvale);
  struct Step {
    int colour;
    int symbols;
    int notices;
  };
  const Step steps[] = {{0, 2, 0}, {0, 3, 1}, {0, 4, 1}, {3, 3, 2}, {3, 3, 2}};
  for (const Step& s : steps) {
    human->counters[xq::druvan::moorvaleSymbolKind(s.colour)] = s.symbols;
    panel.refreshBonusScore(m.get(), view_.get());
    EXPECT_EQ(notices, s.notices) << "colour " << s.colour << ", " << s.symbols << " symbols";
  }
  EXPECT_TRUE(human->noticeShown[0] && human->noticeShown[3]);

  Player* computer = m->players[1];
  PlayerStatusPaintPiece& other = panelFor(m.get(), 1, GameMode::LocalMoorvale);
  computer->counters[xq::druvan::moorvaleSymbolKind(1)] = 3;
  other.refreshBonusScore(m.get(), view_.get());
  EXPECT_EQ(notices, 2);
  EXPECT_FALSE(computer->noticeShown[1]);
  PlayerStatusPaintPiece::setWishStoneNotice(nullptr);
}

// Which seats show each Moorvale symbol and which only their total.
TEST_F(PanelTest, MoorvaleSymbolsInDetailOrAsTheirTotal) {
  struct Case {
    const char* name;
    GameMode gameMode;
    int seat;
    bool secondHuman;
    bool secondLocal;
    int shown;
    bool detailed;
  };
  const Case cases[] = {
      {"the shown local human", GameMode::LocalMoorvale, 0, false, true, 0, true},
      {"a computer seat", GameMode::LocalMoorvale, 1, false, true, 0, false},
      {"the only human, not shown", GameMode::LocalMoorvale, 0, false, true, 1, true},
      {"a local human not shown, with another human", GameMode::LocalMoorvale, 0, true, true, 1, false},
      {"a remote human", GameMode::LocalMoorvale, 1, true, false, 0, true},
      {"LAN: a remote human shows the total", GameMode::LanHostMoorvale, 1, true, false, 0, false},
      {"LAN: the local human in detail, also when not shown", GameMode::LanClientMoorvale, 0, true, false, 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots_[1].isHuman = c.secondHuman;
    slots_[1].isLocal = c.secondLocal;
    auto m = newMatch(xq::druvan::MatchModeMoorvale, 2);
    PlayerStatusPaintPiece& panel = panelFor(m.get(), c.seat, c.gameMode, false, {719, 15});
    view_->shownPlayer = c.shown;
    panel.shownCounts[1] = 2;  // kind 25
    panel.shownCounts[3] = 1;  // kind 21
    panel.shownCounts[2] = 2;  // kind 23, in the right column
    renderPanel(m.get());
    const std::vector<Drawn> kind25 = drawsOf(231);
    const std::vector<Drawn> kind21 = drawsOf(230);
    const std::vector<Drawn> total = drawsOf(235);
    if (c.detailed) {
      ASSERT_EQ(kind25.size(), 1u);
      EXPECT_FLOAT_EQ(kind25[0].x, 719 + 210);
      EXPECT_FLOAT_EQ(kind25[0].y, 15 + 46);
      ASSERT_EQ(kind21.size(), 1u);
      EXPECT_FLOAT_EQ(kind21[0].x, 719 + 226);
      EXPECT_FLOAT_EQ(kind21[0].y, 15 + 78);
      EXPECT_TRUE(total.empty());
      ASSERT_EQ(textsAt(210 + 9, 46 - 17).size(), 1u);
      EXPECT_EQ(textsAt(210 + 9, 46 - 17)[0].text, "2") << "the left column's count keeps to its tile";
      ASSERT_EQ(textsAt(242 + 21, 46 - 12).size(), 1u) << "the right column's count stands beside its tile";
      EXPECT_EQ(textsAt(242 + 21, 46 - 12)[0].text, "2");
      EXPECT_TRUE(textsAt(226 + 21, 78 - 12).empty()) << "a single symbol has no count";
    } else {
      EXPECT_TRUE(kind25.empty() && kind21.empty());
      ASSERT_EQ(total.size(), 1u);
      EXPECT_FLOAT_EQ(total[0].x, 719 + 226);
      // The sum's count stands beside its tile, on the right.
      ASSERT_EQ(textsAt(226 + 21, 78 - 12).size(), 1u);
      EXPECT_EQ(textsAt(226 + 21, 78 - 12)[0].text, "5");
    }
  }
}

// The card put away for the discard bonus spins one full turn back to rest while it
// flies from the end of its row to the classic discard pile of its colour in 0.6 s.
TEST_F(PanelTest, DiscardBonusFlightSpinsTheLastCardOntoItsPile) {
  auto m = newMatch(xq::druvan::MatchModeMoorvale, 2);
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalMoorvale);
  layRow(*m, 0, 1, {2, 5, 9});
  panel.sync(m.get(), view_.get());
  panel.startBonusDiscardAnimation(1);
  EXPECT_TRUE(panel.bonusDiscardRunning);
  EXPECT_TRUE(panel.isAnimating());
  EXPECT_FLOAT_EQ(panel.bonusDiscardRotation, -2 * Pi);
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_SINGLE), 1);

  // Before its first step the card stands at its row place, turned by -2 pi; drawing
  // moves nothing.
  for (int pass = 0; pass < 2; ++pass) {
    drawn().clear();
    renderPanel(m.get());
    const std::vector<Drawn> atRest = drawsOf(11 + 9);
    ASSERT_EQ(atRest.size(), 1u);
    EXPECT_FLOAT_EQ(atRest[0].x, 384 + 38 + 33);
    EXPECT_FLOAT_EQ(atRest[0].y, 556 + 53 + 34);
    EXPECT_FLOAT_EQ(atRest[0].rotation, -2 * Pi);
  }

  // Each step moves it on, and the drawing shows it where the step left it, in place
  // of the row's last card.
  const LayoutPoint pile{73, 368};
  float lastDistance = std::hypot(pile.x - (384 + 38 + 33), pile.y - (556 + 53 + 34));
  float lastRotation = -2 * Pi;
  for (int frame = 1; frame <= 4; ++frame) {
    panel.stepBonusDiscard(0.125f);
    drawn().clear();
    renderPanel(m.get());
    const std::vector<Drawn> flying = drawsOf(11 + 9);
    ASSERT_EQ(flying.size(), 1u);
    const float distance = std::hypot(pile.x - flying[0].x, pile.y - flying[0].y);
    EXPECT_LT(distance, lastDistance) << "frame " << frame;
    EXPECT_GT(flying[0].rotation, lastRotation) << "frame " << frame;
    lastDistance = distance;
    lastRotation = flying[0].rotation;
    EXPECT_TRUE(panel.bonusDiscardRunning);
  }
  // The last step lands it: drawn on the pile in that frame, the board no longer waits.
  panel.stepBonusDiscard(0.125f);
  EXPECT_FALSE(panel.bonusDiscardRunning);
  EXPECT_FLOAT_EQ(panel.bonusDiscardStartX, -1.0f);
  EXPECT_FALSE(panel.isAnimating());
  drawn().clear();
  renderPanel(m.get());
  const std::vector<Drawn> landed = drawsOf(11 + 9);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_FLOAT_EQ(landed[0].x, pile.x);
  EXPECT_FLOAT_EQ(landed[0].y, pile.y);
  EXPECT_FLOAT_EQ(landed[0].rotation, 0.0f);
  // In the next frame the card is back in its row until the row is read again.
  panel.stepBonusDiscard(0.125f);
  drawn().clear();
  renderPanel(m.get());
  const std::vector<Drawn> after = drawsOf(11 + 9);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_FLOAT_EQ(after[0].x, 384 + 38 + 33);
}

TEST_F(PanelTest, DiscardBonusFlightThatCannotShowNeverHoldsTheBoard) {
  auto m = newMatch(xq::druvan::MatchModeMoorvale, 2);
  PlayerStatusPaintPiece& panel = panelFor(m.get(), 0, GameMode::LocalMoorvale);
  for (int colour : {-1, 6, 1000}) {
    panel.startBonusDiscardAnimation(colour);
    EXPECT_FALSE(panel.bonusDiscardRunning) << "colour " << colour;
  }
  EXPECT_EQ(countOf(boardtest::sounds(), SFX_CARD_SINGLE), 0);
  panel.startBonusDiscardAnimation(3);  // a row without cards
  EXPECT_TRUE(panel.isAnimating());
  panel.stepBonusDiscard(0.02f);
  EXPECT_FALSE(panel.isAnimating()) << "nothing to fly: the flight ends";
}

}  // namespace

namespace {

// The tutorial's panels: only colours 0 and 1 show; names come from the string table;
// rows, scores and wish stones grow by the tutorial's calls.
TEST_F(PanelTest, TutorialPanels) {
  StringTable table("TutorialPlayer1Name=Lyra\nTutorialPlayer2Name=Odo\n");
  view_ = std::make_unique<BoardView>();
  view_->setupTutorial();
  view_->tutorialShowPlayerStatus();
  int shown = 0;
  for (BasePaintPiece* e : view_->elements) {
    auto* panel = dynamic_cast<PlayerStatusPaintPiece*>(e);
    if (panel == nullptr) continue;
    EXPECT_EQ(panel->active, panel->colorIndex < 2) << "colour " << panel->colorIndex;
    shown += panel->active;
  }
  EXPECT_EQ(shown, 2);
  play(0.8f);
  PlayerStatusPaintPiece* second = view_->findPlayerStatus(1);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->x, 719);
  EXPECT_FLOAT_EQ(second->y, 15);

  second->tutorialAddRowCard(3, 6);
  second->tutorialAddRowCard(3, 8);
  EXPECT_EQ(second->rowCardCount(3), 2);
  EXPECT_EQ(second->rows[3][1], 8);
  second->tutorialAddWishStone();
  EXPECT_EQ(second->shownCounts[0], 1);
  second->tutorialAddPieceScore(5);
  EXPECT_EQ(second->animKind, AnimationHoldStepped);
  second->tutorialScoreGlow = true;

  texts().clear();
  second->render(nullptr, view_.get());
  std::vector<std::string> names;
  for (const BoardTextDraw& t : texts())
    if (t.font == Fonts::Arnold18) names.push_back(t.text);
  EXPECT_EQ(names, std::vector<std::string>{"Odo"});
  const std::string score = std::to_string(second->pieceScore + second->bonusScore);
  EXPECT_EQ(textsIn(Fonts::Galahad42Glow), (std::vector<std::string>{score, score}));
  EXPECT_EQ(textsIn(Fonts::Galahad28Outline), std::vector<std::string>{"1"}) << "the wish stones";

  texts().clear();
  view_->findPlayerStatus(0)->render(nullptr, view_.get());
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts()[0].text, "Lyra");
}

}  // namespace
