#pragma once
// The Easy computer player of the classic game. It looks one card ahead: at each
// card decision it rates the next card it could lay on every colour row and plays the
// one that skips the fewest values still in reach, with a few fixed preferences. Every
// other question (pieces, colours, where to draw) gets the base player's random answer,
// except that a seat left alone draws from the draw pile only.

#include <cstdint>
#include <cstdlib>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/RowRules.h"

namespace xq::druvan::AI_v0 {

// The weight a discard candidate carries. Such candidates are only made of dead cards
// of a colour whose piece has reached its path end: they can never move anything, so
// they carry the full weight and are discarded at once.
constexpr float EasyFinishedColorDiscardWeight = 1.0f;

// A growable array of plain records that keeps its storage when cleared, so the
// lists of one turn reuse what the turns before allocated.
template <typename T>
class EasyList {
 public:
  int32_t count = 0;
  int32_t capacity = 0;
  T* data = nullptr;

  EasyList() = default;
  ~EasyList() { std::free(data); }
  EasyList(const EasyList&) = delete;
  EasyList& operator=(const EasyList&) = delete;

  // Empties the list; the storage stays.
  void clear() { count = 0; }
  // Adds a record at the end and returns it; null (and no change) when no memory is left.
  T* push(const T& value) {
    if (count == capacity) {
      const int32_t grown = capacity > 0 ? capacity * 2 : 8;
      void* more = std::realloc(static_cast<void*>(data), static_cast<size_t>(grown) * sizeof(T));
      if (more == nullptr) return nullptr;
      data = static_cast<T*>(more);
      capacity = grown;
    }
    data[count] = value;
    return &data[count++];
  }
  T* at(int32_t i) { return i >= 0 && i < count ? &data[i] : nullptr; }
  const T* at(int32_t i) const { return i >= 0 && i < count ? &data[i] : nullptr; }
};

// What the analyses worked out from one colour's cards, kept while the match's change
// counts show that nothing they read has moved: the split while the seat's hand and row
// of the colour stay as they were, the counts while no card of the colour has moved
// where the seat can see it (the counts never tell the draw pile from another hand).
struct EasyColorCache {
  bool splitKnown = false;
  uint32_t seatChanges = 0;  // the seat's change count the split was made at
  bool countsKnown = false;
  uint32_t viewChanges = 0;  // the seat's view count the counts below were made at
  int32_t ownCards = 0;      // as in EasyColorStats
  int32_t unseenCards = 0;
  bool skipsKnown = false;  // the next card's skipped values, counted
  int32_t skippedDiscarded = 0;
  int32_t skippedElsewhere = 0;
};

// One colour as the last analysis saw it.
struct EasyColorPlan {
  Path* path = nullptr;  // the match's path of this colour (not owned)
  // -1 no row direction; 0 not worth playing now; 1 play its next card; 2 its piece has
  // finished, so its dead cards may go.
  int32_t category = -1;
  bool hasPiece = false;
  ColorCardSplit split;
  EasyColorCache cache;
};

// What the colour's row can still take, counted over every deck.
struct EasyColorStats {
  bool valid = false;  // the split has a direction (ascending or descending)
  bool hasPiece = false;
  int32_t ownCards = 0;     // own hand cards from the first playable value to the row's end
  int32_t unseenCards = 0;  // cards of that range in the draw pile or another seat's hand
};

struct EasyPlayCandidate {
  Card* card = nullptr;  // not owned
  float risk = 0.0f;
};

struct EasyDiscardCandidate {
  Card* card = nullptr;  // not owned
  float loss = 0.0f;
  float weight = 0.0f;
};

struct EasyCandidates {
  int32_t plannedCards = 0;                 // playable cards of the colours worth playing
  EasyList<EasyPlayCandidate> plays;        // in colour order
  EasyList<EasyDiscardCandidate> discards;  // in colour order
};

// The card chosen by the last analysis.
struct EasyDecision {
  static constexpr int32_t None = -1;
  static constexpr int32_t Play = 0;
  static constexpr int32_t Discard = 1;

  int32_t kind = None;
  int32_t candidate = -1;  // index into the list of its kind
  Card* card = nullptr;    // the chosen candidate's card
  float score = 0.0f;
};

class DruvanPlayerImpl_AI_ShortTerm4 : public Player {
 public:
  int32_t playerType = PlayerTypeEasy;
  int32_t turnsLeft = 0;
  EasyColorPlan colorPlans[ClassicColors];
  EasyColorStats colorStats[ClassicColors];
  EasyCandidates candidates;
  EasyDecision decision;

  DruvanPlayerImpl_AI_ShortTerm4(Match* match, int seatIndex);
  ~DruvanPlayerImpl_AI_ShortTerm4() override;

  int getType() const override;
  // Lays or discards the card the last analysis chose while it is still in the hand;
  // otherwise the base player's random card.
  void chooseCard(Match* match) override;
  // The base player's random draw, but a seat left alone draws from the draw pile only.
  void drawCard(Match* match) override;
  // Analyses the hand and decides when the seat is asked for a card; nothing otherwise.
  void think(Match* match, int oldPhase, int newPhase) override;
  // Drops what the analyses kept, so that the next one works everything out afresh.
  void forgetCards();

 private:
  void analyse(Match* m);
  void decide(Match* m);
  void choose(int32_t kind, int32_t index);
};

// The score by which the last decision rule orders candidates, highest first.
float easyPlayScore(const EasyPlayCandidate& candidate);
float easyDiscardScore(const EasyDiscardCandidate& candidate);

}  // namespace xq::druvan::AI_v0
