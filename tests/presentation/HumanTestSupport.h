#pragma once
// Shared pieces of the human player tests: a fixture that runs each test in a temporary
// working directory with the engine writing "logfile.txt" there, builders for matches
// with human seats, small board helpers, and a scripted user that answers a waiting
// human seat through its setters.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "tests/logic/rules/support/RulesFixtures.h"

namespace humantest {

using namespace xq::druvan;

// Each test gets its own working directory and a fresh engine log in it.
class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The lines of "logfile.txt" as the engine wrote them so far.
  std::vector<std::string> logLines() const;
  // Starts a new, empty log.
  void clearLog();

 private:
  std::filesystem::path previousDir_;
  std::filesystem::path workDir_;
};

// A started and begun classic match; seat s is a human player when humans has bit s,
// else a base player.
std::unique_ptr<DruvanMatch> classicMatch(int seats, unsigned humans, float seed = 0.5f);
// A Moorvale match built in the game screen's order; seats as above.
std::unique_ptr<DruvanMatch> moorvaleMatch(int seats, unsigned humans, float seed = 0.25f);

// The seat's human player, or null.
HumanPlayer* human(Match& m, int seat);

// Moves the piece onto the step (taking it off its old one).
using rulestest::placePiece;
// Takes the card out of every stack of the match.
using rulestest::takeOut;
// Puts the card into the seat's hand (taking it from wherever it lies).
void giveCard(Match& m, Player& seat, Card* card);
// Appends the card to the seat's row of its colour.
void layOnRow(Match& m, Player& seat, Card* card);
// Deck 0's card of that colour and value.
Card* cardOf(Match& m, int colour, int value);
// Empties the draw pile and every discard pile (the cards leave the game).
void emptyPiles(Match& m);
// A campaign piece that can still make a move: on the board short of its path end, or
// off the board while a path has room for it.
bool canMoveInCampaign(const Player& seat, const Piece* piece);

// A user who answers every question of a waiting human seat with a random legal choice
// through the seat's setters, as the in-game screen would hand them over. Its own
// generator leaves the match's untouched.
class ScriptedUser {
 public:
  explicit ScriptedUser(unsigned seed) : random_(seed) {}
  // Answers the seat's current question; false when its phase asks nothing.
  bool answer(Match& m, HumanPlayer& seat);
  int answers = 0;

 private:
  int pick(int n) { return n > 0 ? static_cast<int>(random_() % static_cast<unsigned>(n)) : 0; }
  void playCard(Match& m, HumanPlayer& seat);
  void choosePiece(Match& m, HumanPlayer& seat);
  void chooseColor(Match& m, HumanPlayer& seat);
  void chooseMovingPiece(Match& m, HumanPlayer& seat, bool overflow);
  void chooseDrawSource(Match& m, HumanPlayer& seat);
  void chooseNode(Match& m, HumanPlayer& seat);
  void chooseDiscardBonusCard(Match& m, HumanPlayer& seat);
  void choosePieceKind(Match& m, HumanPlayer& seat);
  void choosePath(Match& m, HumanPlayer& seat);
  std::mt19937 random_;
};

}  // namespace humantest
