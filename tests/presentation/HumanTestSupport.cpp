/*
 * Sets up matches for tests of human seats and plays the user's part in them. LogFixture gives
 * each test its own directory and engine, and the match builders seat a mix of human and other
 * players and begin the match. The card helpers then arrange hands, rows and piles directly,
 * without asking the rules. ScriptedUser::answer looks at a seat's phase, collects the choices
 * open to it, picks one and hands it to the seat through the setter for that phase.
 */
#include "tests/presentation/HumanTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "logic/rules/MoorvaleBoard.h"
#include "platform/engine/HGE.h"

namespace humantest {

void LogFixture::SetUp() {
  previousDir_ = std::filesystem::current_path();
  // mkdtemp replaces the X characters in place, so it needs a writable string, and the path is
  // taken from that string afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "druvan-human-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  workDir_ = pattern;
  // The directory changes before the engine is created because the log is set by a relative name,
  // while logLines reads it from workDir_.
  std::filesystem::current_path(workDir_);
  ASSERT_NE(hgeCreate(HGE_VERSION), nullptr);
  theEngine->System_SetState(HGE_LOGFILE, "logfile.txt");
}

void LogFixture::TearDown() {
  // TearDown also runs after a fatal failure in SetUp, when there may be no engine. The directory
  // is left before it is deleted, and the error_code overload keeps a failed removal from
  // throwing.
  if (theEngine != nullptr) theEngine->Release();
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  std::filesystem::remove_all(workDir_, ignored);
}

// A missing file gives an empty list, and a last line without a newline still counts.
std::vector<std::string> LogFixture::logLines() const {
  std::vector<std::string> lines;
  std::ifstream in(workDir_ / "logfile.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

void LogFixture::clearLog() { theEngine->System_SetState(HGE_LOGFILE, "logfile.txt"); }

namespace {

// Bit s of humans decides seat s: with 3 seats, the mask 5 (binary 101) puts humans on seats 0 and
// 2. A player that addPlayer turns down still belongs to this function and is deleted here.
void seat(DruvanMatch& m, int seats, unsigned humans) {
  for (int s = 0; s < seats; ++s) {
    Player* p = (humans >> s) & 1u ? static_cast<Player*>(new HumanPlayer(&m, s)) : new Player(&m, s, false);
    if (!m.addPlayer(s, p)) delete p;
  }
}

}  // namespace

std::unique_ptr<DruvanMatch> classicMatch(int seats, unsigned humans, float seed) {
  auto m = std::make_unique<DruvanMatch>(MatchModeClassic, nullptr, seed, -1, -1);
  m->setSeed(seed);
  m->start(MatchModeClassic, 0, 0);
  seat(*m, seats, humans);
  m->begin();
  return m;
}

// Follows the order of classicMatch, with the board layout built after the seed is set and before
// the match starts.
std::unique_ptr<DruvanMatch> moorvaleMatch(int seats, unsigned humans, float seed) {
  auto m = std::make_unique<DruvanMatch>(MatchModeMoorvale, nullptr, 0.0f, -1, -1);
  m->setSeed(seed);
  m->moorvaleBoard->buildLayout();
  m->start(MatchModeMoorvale, 0, 0);
  seat(*m, seats, humans);
  m->begin();
  return m;
}

// Gives null when another kind of player sits there. The seat index is not checked.
HumanPlayer* human(Match& m, int s) { return dynamic_cast<HumanPlayer*>(m.players[s]); }

void giveCard(Match& m, Player& s, Card* card) {
  takeOut(m, card);
  // A full hand grows by one place, so a test can give a seat more cards than it normally holds.
  if (s.hand.count >= s.hand.capacity) s.hand.setCapacity(s.hand.capacity + 1);
  s.hand.push(card);
  card->setLocation(&m, {LocationHand, s.getIndex()});
}

// The row follows from the card's colour. canPlayCard is not asked, so a test can build rows that
// play would not allow.
void layOnRow(Match& m, Player& s, Card* card) {
  takeOut(m, card);
  s.rows[card->colour].push(card);
  card->setLocation(&m, {LocationRow, s.getIndex()});
}

Card* cardOf(Match& m, int colour, int value) { return &m.cards[0][colour][value]; }

void emptyPiles(Match& m) {
  m.drawPile.clear();
  for (CardStack& pile : m.discardPiles) pile.clear();
}

// A piece on a path can move until it reaches the path's end. For one off the board the answer
// depends on the seat and not on the piece: a colour must be free and some unplaced piece must
// exist.
bool canMoveInCampaign(const Player& s, const Piece* piece) {
  if (piece == nullptr || piece->kind < 0) return false;
  if (piece->step != nullptr) return !piece->isAtPathEnd();
  return s.countFreeColors() > 0 && s.findUnplacedPieceOfKinds(true, true, true) != nullptr;
}

// ---- ScriptedUser ----

bool ScriptedUser::answer(Match& m, HumanPlayer& s) {
  // A true result means that a handler ran, not that the seat got an answer: choosePath,
  // chooseNode and chooseDiscardBonusCard return without setting anything when they find no
  // option, and answers still goes up. Phases not listed give false and are not counted.
  switch (s.phase) {
    case PhasePlayCard:
      playCard(m, s);
      break;
    case PhaseChoosePiece:
      if (m.mode == MatchModeMoorvale) {
        chooseMovingPiece(m, s, false);
      } else if (m.isOverflowChoice(&s)) {
        // Asked before the campaign test, so an overflow choice in a campaign goes to a piece that
        // can move and not to the choice of a kind.
        chooseMovingPiece(m, s, true);
      } else if (m.mode == MatchModeCampaign) {
        choosePieceKind(m, s);
      } else {
        choosePiece(m, s);
      }
      break;
    case PhaseChoosePathToMove:
      choosePath(m, s);
      break;
    case PhaseColorToMove:
      chooseColor(m, s);
      break;
    case PhaseBonusActPiece:
    case PhaseRepeatBonusActPiece:
      chooseMovingPiece(m, s, false);
      break;
    case PhaseCardToDraw:
    case PhaseCardToDrawAfterDiscardBonus:
      chooseDrawSource(m, s);
      break;
    case PhaseChooseNode:
      chooseNode(m, s);
      break;
    // An empty hand goes on to the draw without calling pick, so it uses up no roll.
    case PhaseChooseToUseDiscardBonus:
      // The screen's question box: use the bonus, or end the turn.
      m.setPhase(&s, s.hand.count > 0 && pick(3) != 0 ? PhaseChooseDiscardBonusCard : PhaseCardToDraw);
      break;
    case PhaseChooseDiscardBonusCard:
      chooseDiscardBonusCard(m, s);
      break;
    default:
      return false;
  }
  ++answers;
  return true;
}

// Mostly a card its row takes; now and then a discard, or a play the row refuses (which
// the seat turns into a discard).
void ScriptedUser::playCard(Match& m, HumanPlayer& s) {
  std::vector<int> playable;
  for (int i = 0; i < s.hand.count; ++i) {
    Card* card = s.hand.at(i);
    if (card != nullptr && m.canPlayCard(card, s.rows[card->colour])) playable.push_back(i);
  }
  // Roll 0 discards a card from anywhere in the hand. Roll 1 plays such a card without checking
  // it, which is how refused plays come about. Rolls 2 to 9 take a playable card, or fall back to
  // the unchecked position when there is none.
  const int roll = pick(10);
  int position = pick(s.hand.count);
  bool discard = roll == 0;
  if (roll > 1 && !playable.empty()) position = playable[pick(static_cast<int>(playable.size()))];
  s.setPlayCard(position, discard, s.hand.at(position));
}

void ScriptedUser::choosePiece(Match&, HumanPlayer& s) {
  int single = 0;
  int twice = 0;
  s.countUnplacedByWeight(&single, &twice);
  // True asks for a piece that counts twice. The coin is tossed only when both sorts are left;
  // otherwise the sort that remains is taken.
  s.setChoosePiece(twice > 0 && (single == 0 || pick(2) == 0));
}

void ScriptedUser::choosePieceKind(Match&, HumanPlayer& s) {
  std::vector<int> kinds;
  for (int kind = 0; kind <= 2; ++kind) {
    // Exactly one flag is set in each round, so kind 1 asks with (false, true, false). If no kind
    // is left, the answer is -1.
    if (s.findUnplacedPieceOfKinds(kind == 0, kind == 1, kind == 2) != nullptr) kinds.push_back(kind);
  }
  s.setChoosePieceKind(kinds.empty() ? -1 : kinds[pick(static_cast<int>(kinds.size()))]);
}

// Campaign: a piece whose next field takes the card's colour, or a waiting piece that
// enters on a free path starting with that colour (with that path's colour).
void ScriptedUser::choosePath(Match& m, HumanPlayer& s) {
  const CampaignLevel* lv = m.level();
  const Card* card = m.cardInPlay;
  if (lv == nullptr || card == nullptr) return;
  std::vector<std::pair<int, int>> options;  // piece slot, path colour or -1
  for (int i = 0; i < s.pieceCount(); ++i) {
    const Piece* p = s.pieces[i];
    if (p == nullptr || p->kind < 0 || p->step == nullptr || p->isAtPathEnd()) continue;
    // A piece on position 4 is judged by the colour of field 5. Pieces at the path's end were
    // skipped above, so there is a next field to ask about.
    if (lv->stepColor(p->step->pathIndex, p->step->position + 1) == card->colour) options.emplace_back(i, -1);
  }
  if (Piece* spare = s.findUnplacedPieceOfKinds(true, true, true)) {
    for (int p = 0; p < m.pathCount(); ++p) {
      if (lv->stepColor(p, 0) != card->colour) continue;
      // In this one case the path's own index serves as the colour instead of the card's. A colour
      // that already has a piece of this seat is not offered.
      const int colour = m.campaignWay == 3 && m.campaignField == 1 ? p : card->colour;
      if (s.pieceForColorInMatch(&m, colour) == nullptr) options.emplace_back(s.pieceIndex(spare), colour);
    }
  }
  if (options.empty()) return;
  const auto [slot, colour] = options[pick(static_cast<int>(options.size()))];
  // The colour goes in before the slot, so it is already there when the choice is made. Pieces
  // already on a path carry -1 and leave it untouched.
  if (colour >= 0) s.setChosenPathColor(colour);
  s.setChoosePathToMoveSolitaire(slot);
}

void ScriptedUser::chooseColor(Match& m, HumanPlayer& s) {
  std::vector<int> free;
  if (m.mode == MatchModeCampaign) {
    for (int c = 0; c < MaxColors; ++c) {
      if (m.campaignPathForColor(c) >= 0 && s.pieceForColorInMatch(&m, c) == nullptr) free.push_back(c);
    }
    // If no colour with a path is free, the seat's first free colour is the last resort before the
    // general fallback to colour 0 below.
    if (free.empty() && s.firstFreeColor() != nullptr) free.push_back(s.firstFreeColor()->index);
  }
  for (int c = 0; c < m.colorCount() && m.mode != MatchModeCampaign; ++c) {
    if (s.pieceOnColor(c) == nullptr) free.push_back(c);
  }
  const int c = free.empty() ? 0 : free[pick(static_cast<int>(free.size()))];
  s.setBonusActPieceOnColor(&m.colors[c]);
}

// A piece that can still move: on the grid one with a way on (for a card, one the card's
// colour moves), on the paths one off the board or short of its path end.
void ScriptedUser::chooseMovingPiece(Match& m, HumanPlayer& s, bool overflow) {
  std::vector<int> candidates;
  if (m.mode == MatchModeMoorvale) {
    std::vector<Piece*> movable;
    // After a card only pieces that its colour moves count, with -1 standing for no card. In the
    // bonus phases a cell with at least one successor is enough.
    if (s.phase == PhaseChoosePiece) {
      s.movablePiecesVariant(movable, m.lastCard != nullptr ? m.lastCard->colour : -1);
    } else {
      for (int i = 0; i < s.pieceCount(); ++i) {
        Piece* p = s.pieces[i];
        if (p != nullptr && p->cell != nullptr && !p->cell->successors.empty()) movable.push_back(p);
      }
    }
    for (Piece* p : movable) candidates.push_back(s.pieceIndex(p));
  } else if (m.mode == MatchModeCampaign) {
    for (int i = 0; i < s.pieceCount(); ++i) {
      if (canMoveInCampaign(s, s.pieces[i])) candidates.push_back(i);
    }
  } else {
    for (int i = 0; i < s.pieceCount(); ++i) {
      const Piece* p = s.pieces[i];
      if (p != nullptr && (p->step == nullptr || !p->isAtPathEnd())) candidates.push_back(i);
    }
  }
  // With no candidate the seat is still answered, with slot 0, so the setter has to cope with a
  // piece that cannot move.
  const int i = candidates.empty() ? 0 : candidates[pick(static_cast<int>(candidates.size()))];
  if (m.mode == MatchModeMoorvale && s.phase == PhaseChoosePiece) {
    s.setChoosePieceOnNode(i);
  } else if (overflow) {
    s.setChooseOverflowPiece(i);
  } else {
    s.setBonusActPiece(i);
  }
}

// The draw pile or a discard pile the rules let the seat take from, as the screen offers.
void ScriptedUser::chooseDrawSource(Match& m, HumanPlayer& s) {
  std::vector<int> sources;
  // The campaign and solitaire screens answer with the draw pile at once.
  if (m.mode == MatchModeCampaign || m.mode == MatchModeSolitaire) {
    s.setCardToDraw(-1);
    return;
  }
  // The value -1 stands for the draw pile and 0 or more for the discard pile of that colour. If
  // neither can be drawn from, -1 is sent all the same.
  if (m.drawPile.drawableCount() > 0) sources.push_back(-1);
  for (int c = 0; c < m.colorCount(); ++c) {
    if (m.discardPiles[c].count > 0 && m.canDrawFromDiscardPile(c)) sources.push_back(c);
  }
  s.setCardToDraw(sources.empty() ? -1 : sources[pick(static_cast<int>(sources.size()))]);
}

void ScriptedUser::chooseNode(Match& m, HumanPlayer& s) {
  if (s.chosenPiece < 0 || s.chosenPiece >= s.pieceCount()) return;
  Piece* piece = s.pieces[s.chosenPiece];
  std::vector<MoorvaleCell*> targets;
  // A piece that is waiting for its colour may go only to the direct successors of its cell;
  // otherwise the seat works out the cells within reach.
  if (m.pieceAwaitingColor == piece && piece->cell != nullptr) {
    targets = piece->cell->successors;
  } else {
    s.reachableCells(targets, -1);
  }
  if (targets.empty()) return;
  s.setChooseNode(targets[pick(static_cast<int>(targets.size()))]);
}

// A hand card (by its hand position) or the top card of a row (by the row's colour).
void ScriptedUser::chooseDiscardBonusCard(Match& m, HumanPlayer& s) {
  // The number alone is ambiguous, since 2 can be the third hand card or the row of colour 2. The
  // card goes along with it to tell the two apart.
  std::vector<std::pair<int, Card*>> choices;
  for (int i = 0; i < s.hand.count; ++i) choices.emplace_back(i, s.hand.at(i));
  for (int c = 0; c < m.colorCount(); ++c) {
    if (Card* top = s.rows[c].top()) choices.emplace_back(c, top);
  }
  if (choices.empty()) return;
  const auto& [position, card] = choices[pick(static_cast<int>(choices.size()))];
  s.setPlayCard(position, false, card);
}

}  // namespace humantest
