#pragma once
// A user at the screen who answers every question of a waiting human seat through the
// seat's setters, as the in-game screen's input would: the first sensible choice each
// time, so that a run repeats exactly. Classic, solitaire and campaign questions.

namespace xq::druvan {
class HumanPlayer;
class Match;
}  // namespace xq::druvan

namespace scripteduser {

// Answers the seat's current question; false when its phase asks nothing.
bool answerHuman(xq::druvan::Match& m, xq::druvan::HumanPlayer& seat);

}  // namespace scripteduser
