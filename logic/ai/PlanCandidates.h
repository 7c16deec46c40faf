#pragma once
// The candidate listing both plan searches share: the cards to lay now on every line
// they can start, the rows to wait on, and the discards that keep a row's plan. Each
// search weighs the candidates with its own evaluation.

#include "logic/ai/LineRecords.h"
#include "logic/ai/PlanningContext.h"
#include "logic/rules/Card.h"
#include "logic/rules/CardStack.h"
#include "logic/rules/Records.h"

namespace xq::druvan {

// Evaluation is what the search supplies:
//   bool evaluate(const LineOption*, bool playNow, bool discard, PositionTuple& targets,
//                 PositionTuple& ends)  -- whether the line is feasible, with its tuples;
//   std::int16_t points(const PositionTuple& ends)  -- the plan value of the end positions;
//   void complete(Candidate&, const LineOption*, bool playNow)  -- the search's own figures
//                 of a line's candidate, after its points;
//   int keptDirection(const LineOption* kept)  -- the direction whose cards a kept line
//                 may discard, or -1 for none;
//   bool listsDiscards()  -- whether discards that keep a row's plan are listed;
//   std::int16_t discardRisk(Card*);
//   int add(const Candidate&)  -- the new candidate's index, or -1;
//   void addDiscardCopy(int from, Card*)  -- a discard of the card keeping candidate from's plan.
template <typename Candidate, typename Evaluation>
void listPlanCandidates(const CardStack& hand, ColorLineRecord (&records)[ClassicColors], Evaluation& eval) {
  PositionTuple targets{};
  PositionTuple ends{};
  // A listed candidate of the line with the tuples of its last evaluation.
  auto lineCandidate = [&](Card* card, LineOption* line, bool discard) {
    Candidate candidate;
    candidate.card = card;
    candidate.discard = discard;
    candidate.listed = true;
    candidate.line = line;
    candidate.endPositions = ends;
    candidate.targets = targets;
    candidate.points = eval.points(ends);
    return candidate;
  };
  // Cards to lay now, on every line they can start.
  for (int i = 0; i < hand.count; ++i) {
    Card* card = hand.at(i);
    if (card == nullptr || card->colour < 0 || card->colour >= ClassicColors) continue;
    const ColorLineRecord& record = records[card->colour];
    for (LineOption* option = nextStartOption(record, card, nullptr); option != nullptr;
         option = nextStartOption(record, card, option)) {
      if (!eval.evaluate(option, true, false, targets, ends)) continue;
      Candidate candidate = lineCandidate(card, option, false);
      eval.complete(candidate, option, true);
      eval.add(candidate);
    }
  }

  // Rows to wait on, and the discards that keep a row's plan.
  for (int c = 0; c < ClassicColors; ++c) {
    ColorLineRecord& record = records[c];
    int waiting[2] = {-1, -1};
    for (int o = 0; o < record.options.count; ++o) {
      LineOption* option = record.options[o];
      if (option->state == LineContinuesRow && eval.evaluate(option, false, false, targets, ends)) {
        Candidate candidate = lineCandidate(nullptr, option, false);
        eval.complete(candidate, option, false);
        const int index = eval.add(candidate);
        if (option->direction == RowAscending || option->direction == RowDescending)
          waiting[option->direction] = index;
      }
      if (!eval.listsDiscards()) continue;
      for (int o2 = 0; o2 < record.options.count; ++o2) {
        LineOption* kept = record.options[o2];
        if (kept->state != LineContinuesRow) continue;
        const int d = eval.keptDirection(kept);
        if (d < 0) continue;
        const DirectionCards& cards = record.directions[d];
        // The plan of a discard does not depend on which card goes.
        const bool keptFeasible =
            cards.split.playable.count > 0 && eval.evaluate(kept, false, true, targets, ends);
        for (int k = 0; keptFeasible && k < cards.split.playable.count; ++k) {
          Card* card = cards.split.playable.at(k);
          Candidate candidate = lineCandidate(card, kept, true);
          candidate.discardRisk = eval.discardRisk(card);
          eval.add(candidate);
        }
        const bool directed = kept->direction == RowAscending || kept->direction == RowDescending;
        if (directed && waiting[kept->direction] >= 0)
          for (int k = 0; k < cards.split.dead.count; ++k)
            eval.addDiscardCopy(waiting[kept->direction], cards.split.dead.at(k));
      }
    }
  }
}

}  // namespace xq::druvan
