#pragma once
// Small helpers shared by the rules tests: seats that record what they hear, and
// builders for the common kinds of match.

#include <memory>
#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/Player.h"

namespace xq::druvan::rulestest {

// A list of "who:event" entries shared by recording seats and listeners.
using EventLog = std::vector<std::string>;

// A listener that writes every event under its name into a shared log.
class RecordingListener : public MatchListener {
 public:
  RecordingListener(std::string name, EventLog* log) : name_(std::move(name)), log_(log) {}
  void onPhaseChanged(Match*, Player*, int, int newPhase) override;
  void onCurrentPlayerChanged(Match*, Player*) override { add("current"); }
  void onCardPlayed(Match*, Player*, Card*, bool discarded) override;
  void onCardDrawn(Match*, Player*, CardStack*, Card* card) override;
  void onPieceChosen(Match*, Player*, Card*, Piece*) override { add("piece"); }
  void onBonusCollected(Match*, Player*, Bonus* b) override;
  void onBonusPieceChosen(Match*, Player*, Bonus*, Piece*) override { add("bonuspiece"); }
  void onColorChosen(Match*, Player*, Piece*, int colour) override;
  void onPathChosen(Match*, Player*, Card*, int*) override { add("path"); }
  void onCardsRemoved(Match*, Player*, int count) override;
  void onExtraCardsAdded(Match*, Player*, int count) override;

 private:
  void add(const std::string& what);
  std::string name_;
  EventLog* log_;
};

// A base seat that records its events as "seatN:...".
class RecordingSeat : public Player {
 public:
  RecordingSeat(Match* m, int seat, EventLog* log, bool threaded = false);
  void onPhaseChanged(Match* m, Player* p, int o, int n) override { rec_.onPhaseChanged(m, p, o, n); }
  void onCurrentPlayerChanged(Match* m, Player* p) override { rec_.onCurrentPlayerChanged(m, p); }
  void onCardPlayed(Match* m, Player* p, Card* c, bool d) override { rec_.onCardPlayed(m, p, c, d); }
  void onCardDrawn(Match* m, Player* p, CardStack* s, Card* c) override { rec_.onCardDrawn(m, p, s, c); }
  void onPieceChosen(Match* m, Player* p, Card* c, Piece* q) override { rec_.onPieceChosen(m, p, c, q); }
  void onBonusCollected(Match* m, Player* p, Bonus* b) override { rec_.onBonusCollected(m, p, b); }
  void onBonusPieceChosen(Match* m, Player* p, Bonus* b, Piece* q) override {
    rec_.onBonusPieceChosen(m, p, b, q);
  }
  void onColorChosen(Match* m, Player* p, Piece* q, int c) override { rec_.onColorChosen(m, p, q, c); }
  void onPathChosen(Match* m, Player* p, Card* c, int* i) override { rec_.onPathChosen(m, p, c, i); }
  void onCardsRemoved(Match* m, Player* p, int n) override { rec_.onCardsRemoved(m, p, n); }
  void onExtraCardsAdded(Match* m, Player* p, int n) override { rec_.onExtraCardsAdded(m, p, n); }

 private:
  RecordingListener rec_;
};

// A classic match started and begun with base seats.
std::unique_ptr<Match> classicMatch(int seats, float seed = 0.5f);

// A campaign match of the field, started and begun with one base seat; no start record.
std::unique_ptr<Match> campaignMatch(int way, int field, float seed = 0.5f);

// Moves the piece onto the step (taking it off its old one).
void placePiece(Piece& piece, PathStep& step);

// The first card of the match with that colour and value (deck 0).
Card* cardOf(Match& m, int colour, int value);

// Puts the card into the seat's hand (taking it from wherever it lies).
void giveCard(Match& m, Player& seat, Card* card);

// Takes the card out of every stack of the match.
void takeOut(Match& m, Card* card);

}  // namespace xq::druvan::rulestest
