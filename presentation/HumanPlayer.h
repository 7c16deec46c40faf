#pragma once
// The seat whose decisions come from the user. The in-game screen hands every answer to
// it through the setters below (each writes its decision to the engine log); the turn
// machine then asks the seat through the Player decision operations and gets the stored
// answer. think answers by itself where the rules leave only one choice and otherwise
// marks the seat as waiting for the user.
//
// The setters' values come from the mouse on this machine, but from a peer's message on
// a LAN host: a hand position, pile, colour, cell or piece index that this seat or match
// does not have is refused (logged as refused, nothing stored, the wait not ended).

#include <cstdint>
#include <optional>

#include "logic/rules/Player.h"

namespace xq::druvan {

class HumanPlayer : public Player {
 public:
  bool waitingForUser = false;              // the seat waits for the user
  int32_t playerType = PlayerTypeHuman;     // -1
  std::optional<int32_t> playCardPosition;  // hand position of the card to play or discard
  std::optional<bool> playCardDiscard;      // the card is to go to its discard pile
  std::optional<bool> doublePieceAnswer;    // true the double piece, false a single piece
  std::optional<int32_t> pieceKindAnswer;   // -1 none, 0 normal, 1 double, 2 symbol (campaign)
  Bonus* lastBonus = nullptr;               // the last bonus this seat collected; not owned
  Piece* bonusActPiece = nullptr;           // the piece to make a bonus move; not owned
  Piece* overflowPiece = nullptr;           // the piece moving instead of one at its path end; not owned
  Piece* lastHandedPiece = nullptr;         // the last bonus or overflow piece handed to the match
  Color* colorToMove = nullptr;             // the path a piece from off the board enters; not owned
  std::optional<int32_t> cardToDraw;        // -1 the draw pile, else the colour of a discard pile
  std::optional<int32_t> pathToMove;        // campaign: the piece slot that advances
  bool hasPathColor = false;                // campaign: a colour chosen for the special sixth path
  int32_t pathColor = 0;

  HumanPlayer(Match* match, int seatIndex);
  ~HumanPlayer() override;

  // Setters, called by the in-game screen (or a LAN host's handlers) for this seat.
  // Plays (or discards) the hand card at the position; for the discard bonus also a row
  // card, whose position is its row's colour. The card may be null.
  void setPlayCard(int position, bool discard, Card* card);
  // A waiting piece enters: the double one or a single one.
  void setChoosePiece(bool twice);
  // Moorvale: the piece of that index moves.
  void setChoosePieceOnNode(int pieceIndex);
  // Campaign: the kind of the waiting piece that enters (-1 none, 0 normal, 1 double, 2 symbol).
  void setChoosePieceKind(int kind);
  // The piece of that index makes the bonus move.
  void setBonusActPiece(int pieceIndex);
  // The piece of that index moves instead of the one at its path end.
  void setChooseOverflowPiece(int pieceIndex);
  // The path (one of this match's colours) on which a piece from off the board enters.
  void setBonusActPieceOnColor(Color* colour);
  // The pile to draw from: -1 the draw pile, else the colour of a discard pile.
  void setCardToDraw(int pile);
  // Moorvale: the cell the chosen piece moves to.
  void setChooseNode(MoorvaleCell* cell);
  // Campaign: the piece slot that advances when several paths could take the card.
  void setChoosePathToMoveSolitaire(int path);
  // Campaign: the colour chosen for the special sixth path (no log line); ends the wait
  // in any phase.
  void setChosenPathColor(int colour);

  // Decision and query operations the match calls.
  int takeChosenPathColor() override;
  bool hasChosenPathColor() const override;
  int getType() const override;
  void chooseCard(Match* match) override;
  Piece* chooseBonusPiece(Match* match, Bonus* bonus) override;
  Piece* choosePiece(Match* match, Card* cardInPlay) override;
  Color* chooseColorForPiece(Match* match, Piece* piece) override;
  int* choosePathToMove(Match* match, Card* card) override;
  void drawCard(Match* match) override;
  int* collectBonus(Match* match, Bonus* bonus) override;
  bool isDecisionPending() const override;
  void think(Match* match, int oldPhase, int newPhase) override;

  // The stored pile to draw from, or -1 when none is stored.
  virtual int chosenCardToDraw() const;

 private:
  void clearAnswers();
  void thinkChoosePiece(Match* m);
  void thinkOverflowPiece(Match* m);
  void thinkColorToMove(Match* m);
  void thinkBonusActPiece();
  void thinkRepeatBonusActPiece(Match* m);
  void thinkCardToDraw(Match* m);
  int piecesNotAtEnd() const;
  bool forcedByCounts(Match* m) const;
  Piece* pieceAt(int pieceIndex) const;
  bool validPieceIndex(int pieceIndex) const;
  void logRefused(const char* setter, int value) const;

  int32_t handedPath_ = -1;  // the path answer choosePathToMove hands out by pointer
};

}  // namespace xq::druvan
