// Whole matches in which scripted users play human seats through the setters: a classic
// match beside Easy computer players, and a Moorvale match beside the Moorvale test seats.
#include <cstring>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "tests/presentation/HumanTestSupport.h"
#include "tools/rules_soak/CampaignSoakSeat.h"
#include "tools/rules_soak/MatchInvariants.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"

namespace humantest {
namespace {

constexpr int MaxUpdates = 20000;
constexpr int SeedsPerCase = 10;

struct Case {
  int seats;
  unsigned humans;  // bit s: seat s is a human seat
  float seed;
};

// Each case with SeedsPerCase seeds spread over [0, 1) from its own.
std::vector<Case> withSeeds(std::initializer_list<Case> cases) {
  std::vector<Case> all;
  for (const Case& c : cases) {
    for (int k = 0; k < SeedsPerCase; ++k) {
      const float x = c.seed + 0.0917f * static_cast<float>(k);
      all.push_back({c.seats, c.humans, x - static_cast<float>(static_cast<int>(x))});
    }
  }
  return all;
}

// A line of a human decision that a legal answer writes (the exact texts are the setter
// tests' business): a seat, then one of the decisions, never a refusal.
bool isDecisionLine(const std::string& line) {
  static const char* const decisions[] = {
      "setPlayCard: pos ",  "discardCard: pos ",         "setChoosePiece: ", "setChooseOverflowPiece: ",
      "setBonusActPiece: ", "setBonusActPieceOnColor: ", "setCardToDraw: ",  "setChooseNode: x: ",
  };
  if (line.size() < 4 || line[0] != 'P' || line[1] < '0' || line[1] > '3' || line[2] != ' ') return false;
  if (line.find("refused") != std::string::npos || line.find("unexpected") != std::string::npos) return false;
  for (const char* d : decisions) {
    if (line.compare(3, std::strlen(d), d) == 0) return true;
  }
  return false;
}

// The campaign's decisions add the piece kinds and the path answers.
bool isCampaignDecisionLine(const std::string& line) {
  if (isDecisionLine(line)) return true;
  return line.rfind("P0 setChoosePathToMoveSolitaire: ", 0) == 0;
}

struct MatchRun {
  bool over = false;
  int updates = 0;
  int answers = 0;
  std::string fault;
};

// Steps the match as the in-game screen does: the user answers a waiting human seat,
// the screen answers the Moorvale discard-bonus question for the test seats, and the
// match steps once per frame. The match is checked after every step.
MatchRun play(DruvanMatch& m, unsigned userSeed) {
  ScriptedUser user(userSeed);
  MatchRun run;
  m.update(true);
  for (; run.updates < MaxUpdates && run.fault.empty(); ++run.updates) {
    if (m.isGameOver()) {
      run.over = true;
      break;
    }
    if (m.mode == MatchModeCampaign) {
      // The campaign screen's share: druid messages pass, jokers when the hand is empty.
      m.updateDruidMessages(1.0f);
      m.druidMayAdvance = true;
      if (soak::useCampaignJoker(m)) continue;
    }
    Player* seat = m.currentPlayer;
    if (auto* h = dynamic_cast<HumanPlayer*>(seat); h != nullptr && h->isDecisionPending()) {
      user.answer(m, *h);
    } else if (seat != nullptr && m.mode == MatchModeMoorvale) {
      soak::MoorvaleSoakSeat::answerDiscardBonus(m);
    }
    m.listener->reset();
    m.update(false);
    run.fault = soak::checkInvariants(m);
  }
  run.answers = user.answers;
  return run;
}

using HumanMatchTest = LogFixture;

TEST_F(HumanMatchTest, ClassicMatchWithHumansBesideEasyPlayers) {
  for (const Case& c :
       withSeeds({{4, 0b0101, 0.1234f}, {2, 0b01, 0.5f}, {3, 0b011, 0.875f}, {4, 0b1000, 0.3f}})) {
    const float seed = c.seed;
    SCOPED_TRACE(testing::Message() << c.seats << " seats, humans " << c.humans << ", seed " << seed);
    clearLog();
    auto m = std::make_unique<DruvanMatch>(MatchModeClassic, nullptr, seed, -1, -1);
    m->setSeed(seed);
    m->start(MatchModeClassic, 0, 0);
    for (int s = 0; s < c.seats; ++s) {
      Player* p = (c.humans >> s) & 1u ? static_cast<Player*>(new HumanPlayer(m.get(), s))
                                       : new AI_v0::DruvanPlayerImpl_AI_ShortTerm4(m.get(), s);
      ASSERT_TRUE(m->addPlayer(s, p));
    }
    m->begin();
    const MatchRun run = play(*m, static_cast<unsigned>(seed * 1e6f));
    EXPECT_EQ(run.fault, "");
    EXPECT_TRUE(run.over) << "no end within " << MaxUpdates << " updates";
    EXPECT_GT(run.answers, 10);
    const std::vector<std::string> lines = logLines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      EXPECT_TRUE(isDecisionLine(line)) << line;
      EXPECT_TRUE((c.humans >> (line[1] - '0')) & 1u) << "a line for a computer seat: " << line;
    }
    for (int s = 0; s < c.seats; ++s) EXPECT_GT(m->players[s]->turns, 0) << "seat " << s;
  }
}

TEST_F(HumanMatchTest, MoorvaleMatchWithHumansBesideTestSeats) {
  for (const Case& c : withSeeds({{2, 0b01, 0.25f}, {4, 0b0110, 0.6f}, {3, 0b111, 0.4375f}})) {
    const float seed = c.seed;
    SCOPED_TRACE(testing::Message() << c.seats << " seats, humans " << c.humans << ", seed " << seed);
    clearLog();
    auto m = std::make_unique<DruvanMatch>(MatchModeMoorvale, nullptr, 0.0f, -1, -1);
    m->setSeed(seed);
    m->moorvaleBoard->buildLayout();
    m->start(MatchModeMoorvale, 0, 0);
    for (int s = 0; s < c.seats; ++s) {
      Player* p = (c.humans >> s) & 1u ? static_cast<Player*>(new HumanPlayer(m.get(), s))
                                       : new soak::MoorvaleSoakSeat(m.get(), s);
      ASSERT_TRUE(m->addPlayer(s, p));
    }
    m->begin();
    const MatchRun run = play(*m, static_cast<unsigned>(seed * 1e6f) + 7u);
    EXPECT_EQ(run.fault, "");
    EXPECT_TRUE(run.over) << "no end within " << MaxUpdates << " updates";
    EXPECT_GT(run.answers, 10);
    bool sawNode = false;
    for (const std::string& line : logLines()) {
      EXPECT_TRUE(isDecisionLine(line)) << line;
      EXPECT_TRUE((c.humans >> (line[1] - '0')) & 1u) << "a line for a test seat: " << line;
      sawNode = sawNode || line.find("Node: ") != std::string::npos;
    }
    EXPECT_TRUE(sawNode);
  }
}

// Solitaire at every start level and difficulty.
TEST_F(HumanMatchTest, SolitaireWithAHumanSeat) {
  for (int i = 0; i < 24; ++i) {
    const float seed = static_cast<float>(((i + 1) * 2654435761u) >> 8) / 16777216.0f;
    SCOPED_TRACE(testing::Message() << "difficulty " << (i / 4) % 3 << " level " << i % 4);
    clearLog();
    auto m = std::make_unique<DruvanMatch>(MatchModeClassic, nullptr, seed, -1, -1);
    m->setSeed(seed);
    m->start(MatchModeSolitaire, (i / 4) % 3, i % 4);
    ASSERT_TRUE(m->addPlayer(0, new HumanPlayer(m.get(), 0)));
    m->begin();
    const MatchRun run = play(*m, static_cast<unsigned>(i) + 5u);
    EXPECT_EQ(run.fault, "");
    EXPECT_TRUE(run.over) << "no end within " << MaxUpdates << " updates";
    EXPECT_GT(run.answers, 5);
    for (const std::string& line : logLines()) EXPECT_TRUE(isDecisionLine(line)) << line;
  }
}

// Every campaign field, with a start record that hands over jokers and double and symbol
// pieces now and then.
TEST_F(HumanMatchTest, CampaignFieldsWithAHumanSeat) {
  for (int i = 0; i < 40; ++i) {
    int field = i % 20;
    int way = 0;
    while (field >= campaignFieldCount(way)) field -= campaignFieldCount(way++);
    const float seed = static_cast<float>((i * 2654435761u) >> 8) / 16777216.0f;
    SCOPED_TRACE(testing::Message() << "way " << way << " field " << field << ", seed " << seed);
    clearLog();
    auto m = std::make_unique<DruvanMatch>(MatchModeCampaign, nullptr, seed, way, field);
    m->startCampaign();
    ASSERT_TRUE(m->addPlayer(0, new HumanPlayer(m.get(), 0)));
    m->begin();
    CampaignStartRecord record;
    record.solBonusRepeat = static_cast<uint8_t>(i / 20);
    record.solBonusPoints = static_cast<uint8_t>(i % 2);
    record.doublePieces = static_cast<uint8_t>(i / 20 + i % 3);
    record.symbolPieces = static_cast<uint8_t>(i % 3);
    record.way = static_cast<uint8_t>(way);
    record.field = static_cast<uint8_t>(field);
    m->applyCampaignStart(record);
    const MatchRun run = play(*m, static_cast<unsigned>(i) + 99u);
    EXPECT_EQ(run.fault, "");
    EXPECT_TRUE(run.over) << "no end within " << MaxUpdates << " updates; phase " << m->players[0]->phase;
    EXPECT_GT(run.answers, 5);
    for (const std::string& line : logLines()) {
      EXPECT_TRUE(isCampaignDecisionLine(line)) << line;
    }
  }
}

// A last card that finishes the last piece leaves the seat idle with an empty hand; the
// field still comes to its end, with and without the target reached.
TEST_F(HumanMatchTest, CampaignFieldEndsWhenTheLastCardFinishesTheLastPiece) {
  for (const bool targetReached : {true, false}) {
    SCOPED_TRACE(testing::Message() << "target reached " << targetReached);
    auto m = std::make_unique<DruvanMatch>(MatchModeCampaign, nullptr, 0.5f, 0, 0);
    m->startCampaign();
    ASSERT_TRUE(m->addPlayer(0, new HumanPlayer(m.get(), 0)));
    m->begin();
    Player& seat = *m->players[0];
    for (int i = 0; i < seat.pieceCount(); ++i) {
      Piece* piece = seat.pieces[i];
      if (piece != nullptr && piece->kind >= 0) {
        placePiece(*piece, m->steps[i % m->pathCount()][m->pathLength() - 1]);
      }
    }
    while (seat.hand.count > 0) takeOut(*m, seat.hand.at(0));
    seat.extraPoints = targetReached ? m->level()->targetPoints : 0;
    m->currentPlayer = &seat;
    m->setPhase(&seat, PhaseIdle);
    ASSERT_FALSE(seat.hasUnfinishedPiece());
    ASSERT_FALSE(seat.isDecisionPending());
    bool over = false;
    // Stepped as the game screen steps it: only while the field is not over.
    for (int u = 0; u < 20 && !over; ++u) {
      over = m->isGameOver() && !m->isCampaignTurnPending();
      if (!over) m->update(false);
    }
    EXPECT_TRUE(over) << "phase " << seat.phase;
  }
}

}  // namespace
}  // namespace humantest
