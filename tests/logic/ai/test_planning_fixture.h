#pragma once
// A classic match filled by hand for the planning tests: seats without
// dealing, cards put where a case wants them, pieces and tiles placed
// directly on the steps.

#include <memory>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan::testing {

class PlanningTable {
 public:
  explicit PlanningTable(int seats) : match(MatchModeClassic, 0.25f, -1, -1) {
    for (int i = 0; i < seats; ++i) {
      auto* player = new Player(&match, i, false);
      player->joined = true;
      player->hand.setCapacity(16);
      match.players[i] = player;
    }
    match.numPlayers = seats;
  }

  Player& seat(int i) { return *match.players[i]; }
  Card& card(int deck, int colour, int value) { return match.cards[deck][colour][value]; }

  // Moves the card from wherever it lies to the place (location, index),
  // keeping the stacks and the card's location in step.
  void put(Card& c, int location, int index) {
    if (CardStack* from = stackFor(c.location, c.locationIndex, c.colour)) {
      int at = 0;
      if (from->indexOf(&c, at)) from->removeAt(at);
    }
    CardStack* to = stackFor(location, index, c.colour);
    if (to != nullptr) to->push(&c);
    c.location = location;
    c.locationIndex = index;
  }
  void toHand(int seatIndex, int deck, int colour, int value) {
    put(card(deck, colour, value), LocationHand, seatIndex);
  }
  void toRow(int seatIndex, int deck, int colour, int value) {
    put(card(deck, colour, value), LocationRow, seatIndex);
  }
  void toDiscard(int deck, int colour, int value) {
    put(card(deck, colour, value), LocationDiscardPile, colour);
  }

  // Stands the seat's piece slot on a position of a colour's path.
  void placePiece(int seatIndex, int pieceSlot, int colour, int position) {
    Piece* piece = seat(seatIndex).pieces[pieceSlot];
    PathStep* step = &match.steps[colour][position];
    step->addPiece(piece);
    piece->step = step;
  }

  // Lays a tile of the kind on a step; the table owns the tile.
  void placeTile(int colour, int position, int kind) {
    tiles.push_back(std::make_unique<Bonus>(kind));
    tiles.back()->step = &match.steps[colour][position];
    match.steps[colour][position].bonus = tiles.back().get();
  }

  std::vector<std::unique_ptr<Bonus>> tiles;  // outlives the match's steps
  Match match;

 private:
  CardStack* stackFor(int location, int index, int colour) {
    switch (location) {
      case LocationDrawPile:
        return &match.drawPile;
      case LocationDiscardPile:
        return &match.discardPiles[index];
      case LocationHand:
        return &seat(index).hand;
      case LocationRow:
        return &seat(index).rows[colour];
      default:
        return nullptr;
    }
  }
};

}  // namespace xq::druvan::testing
