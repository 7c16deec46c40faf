#pragma once
// A small Moorvale table for the computer player's tests: a built board whose tiles are
// all taken (so only the tiles a test lays matter), seat 0 a Moorvale computer player and
// the other seats base players, with helpers to set hands, rows, pieces and the pile.

#include <initializer_list>
#include <memory>
#include <utility>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan::AI_MV::mvtest {

struct CardSpec {
  int colour;
  int value;
};

class MoorvaleTable {
 public:
  std::unique_ptr<Match> match;
  DruvanMoorvaleAI* ai = nullptr;

  explicit MoorvaleTable(int seats = 2, int level = 2, float seed = 0.25f) {
    match = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
    match->setSeed(seed);
    match->moorvaleBoard->buildLayout();
    match->start(MatchModeMoorvale, 0, 0);
    ai = new DruvanMoorvaleAI(match.get(), 0, level);
    match->addPlayer(0, ai);
    for (int s = 1; s < seats; ++s) match->addPlayer(s, new Player(match.get(), s, false));
    match->begin();
    match->currentPlayer = ai;
    for (Bonus* tile : match->moorvaleBonuses) tile->taker = match->players[1];
    for (int s = 0; s < seats; ++s) {
      setHand(s, {});
      for (int c = 0; c < 5; ++c) match->players[s]->rows[c].clear();
    }
    setDrawsLeft(60);
  }

  Player* seat(int s) const { return match->players[s]; }
  MoorvaleCell* cell(int row, int column) const { return match->moorvaleBoard->cellAt(row, column); }

  // A card object of that colour and value: the two decks' copies in turn, so a test may
  // hold up to two of one colour and value.
  Card* card(int colour, int value) {
    const int deck = used_[colour][value]++ % 2;
    return &match->cards[deck][colour][value];
  }

  void setHand(int s, std::initializer_list<CardSpec> cards) {
    CardStack& hand = seat(s)->hand;
    hand.clear();
    hand.setCapacity(16);
    for (const CardSpec& c : cards) hand.push(card(c.colour, c.value));
    hand.sortAscending();
  }
  void setRow(int s, int colour, std::initializer_list<int> values) {
    CardStack& row = seat(s)->rows[colour];
    row.clear();
    for (int v : values) row.push(card(colour, v));
  }
  // Puts a discard pile's top card.
  void setPileTop(int colour, int value) {
    match->discardPiles[colour].clear();
    match->discardPiles[colour].push(card(colour, value));
  }
  void place(int s, int piece, int row, int column) {
    match->placeMoorvalePiece(seat(s)->pieces[piece], row, column);
  }
  // Draw pile with exactly n drawable cards.
  void setDrawsLeft(int n) {
    match->drawPile.keptOut = 0;
    match->drawPile.count = n;
  }
  // Lays one free tile of the kind on a single-tile cell.
  void putTile(int row, int column, int kind) {
    MoorvaleCell* c = cell(row, column);
    if (c == nullptr || c->bonuses.empty()) return;
    Bonus* tile = c->bonuses.front();
    tile->kind = kind;
    tile->taker = nullptr;
  }

 private:
  int used_[5][11] = {};
};

}  // namespace xq::druvan::AI_MV::mvtest
