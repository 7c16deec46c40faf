// Board input of a human seat decided on this machine: the hit test, the mouse
// handlers of every request and the row tooltips. Each handler marks what may be chosen, gives the element
// under the mouse the hover look and hands a click's choice to its apply operation; it
// never waits, and a click on something that may not be chosen is ignored.
#include "app/screens/game/BoardInput.h"

#include <algorithm>
#include <vector>

#include "app/MessageBoxTypes.h"
#include "app/screens/game/GameScreenLayout.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Card.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/layout/LayoutPositions.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Card;
using xq::druvan::MoorvaleCell;
using xq::druvan::Piece;
using xq::druvan::Player;

namespace {

// The looks the handlers give the board elements: state bits and pulse colour.
enum class Look { Plain, Selectable, Hover };

// A null element is accepted, so handlers pass the view's find results straight in. Each look has
// its own state bits, so the pulse colour needs writing only when the state changes. The last call
// in a frame decides the look, which is why handlers mark Selectable first and Hover afterwards.
void setLook(BasePaintPiece* element, Look look) {
  if (element == nullptr) return;
  uint32_t state = 0;
  uint32_t pulse = 0xFFFFFFFFu;
  if (look == Look::Selectable) {
    state = StatePulseGlow | StatePulse;
    pulse = 0x00FFFFFFu;
  } else if (look == Look::Hover) {
    state = StateOverlay;
  }
  if (element->state != state) {
    element->state = state;
    element->pulseColor = pulse;
  }
}

constexpr float JokerHoldSeconds = 0.6f;
constexpr int MoorvalePieces = 5;
constexpr int MoorvaleDoublePiece = 4;
// Positions count from 0, so the ninth step of a classic path has position 8.
constexpr int ClassicLastStep = 8;

bool isCampaign(const xq::druvan::Match* m) { return m->mode == xq::druvan::MatchModeCampaign; }

// Null outside a campaign; the helpers below take null as the sign to use the classic rules or to
// answer -1.
const xq::druvan::CampaignLevel* levelOf(const xq::druvan::Match* m) {
  return isCampaign(m) ? m->level() : nullptr;
}

// The piece stands on the last step of its path.
bool atEnd(const xq::druvan::Match* m, const Piece* piece) {
  if (piece == nullptr || piece->step == nullptr) return false;
  const int s = piece->step->position;
  // A path of length 7 ends at position 6. A piece off the board has no step and was already
  // answered with false.
  if (const xq::druvan::CampaignLevel* level = levelOf(m)) return s + 1 >= level->pathLength;
  return s == ClassicLastStep;
}

// Counts pieces on any step, so a piece that has reached the end of its path still takes up one of
// the places mayBringIn() allows.
int placedPieces(const Player* player) {
  int placed = 0;
  for (const Piece* piece : player->pieces)
    if (piece != nullptr && piece->step != nullptr) ++placed;
  return placed;
}

// The seat may still bring a piece onto the board.
bool mayBringIn(const xq::druvan::Match* m, const Player* player) {
  const xq::druvan::CampaignLevel* level = levelOf(m);
  // With a level of four paths a piece may come in while three or fewer are placed, and no longer
  // once four are. Without a level the limit is five.
  return placedPieces(player) < (level != nullptr ? level->pathCount : 5);
}

// The colour of the step after the piece's step on its campaign path, -1 when none.
int nextStepColour(const xq::druvan::Match* m, const Piece* piece) {
  const xq::druvan::CampaignLevel* level = levelOf(m);
  if (level == nullptr || piece == nullptr || piece->step == nullptr) return -1;
  // Callers should rule out a piece at its path's end first, as inputSolitairePath() does with
  // atEnd(), so that position + 1 is still a step of the path.
  return level->stepColor(piece->step->pathIndex, piece->step->position + 1);
}

// No piece stands on any step of the match's path.
bool pathEmpty(const xq::druvan::Match* m, int path) {
  // A path number outside the table counts as empty, so callers need not check the range before
  // asking.
  if (path < 0 || path >= xq::druvan::StepRows) return true;
  for (const xq::druvan::PathStep* step : m->paths[path].steps)
    if (step != nullptr && step->pieceCount > 0) return false;
  return true;
}

// Gives -1 without a level, which matches no card colour from 0 up.
int firstStepColour(const xq::druvan::Match* m, int path) {
  const xq::druvan::CampaignLevel* level = levelOf(m);
  return level != nullptr ? level->stepColor(path, 0) : -1;
}

// The campaign field whose board has a sixth path.
bool isSpecialField(const xq::druvan::Match* m) {
  const xq::druvan::CampaignLevel* level = levelOf(m);
  return level != nullptr && level->way == 3 && level->field == 1;
}

// Turns an index outside the slots, such as a -1 for nothing chosen, into null, so callers need
// only one null check.
Piece* pieceAt(const Player* player, int index) {
  return index >= 0 && index < xq::druvan::MaxPieceSlots ? player->pieces[index] : nullptr;
}

// Shows which of the seat's pieces may move: in a campaign any piece short of its
// path's end (one off the board while another may come in), otherwise the first six
// pieces not on the last step.
void markMovablePieces(const xq::druvan::Match* m, const Player* player, BoardView* view, int seat,
                       bool bringIn) {
  const bool campaign = isCampaign(m);
  for (int i = 0; i < HitPieces; ++i) {
    const Piece* piece = pieceAt(player, i);
    bool selectable = false;
    if (piece != nullptr) {
      if (campaign) {
        selectable = piece->step != nullptr ? !atEnd(m, piece) : bringIn;
      } else {
        selectable = i <= 5 && (piece->step == nullptr || piece->step->position != ClassicLastStep);
      }
    }
    // Plain is written as well as Selectable, so a piece that can no longer move loses its old
    // glow. In a classic match figures from index 6 on are left untouched.
    if (campaign || i <= 5) setLook(view->findFigure(seat, i), selectable ? Look::Selectable : Look::Plain);
  }
}

// The colour of the card the Moorvale player chose this turn, -1 when none.
int chosenCardColour(const xq::druvan::Match* m, const Player* player) {
  // The player's own chosen card comes first, then the match's last card, and the stored colour
  // serves only when neither card is there.
  if (player->chosenCard != nullptr) return player->chosenCard->colour;
  if (m->lastCard != nullptr) return m->lastCard->colour;
  return player->chosenCardColor;
}

}  // namespace

// Builds the positions anew for each hit test from the layout tables and the board view, so moved
// figures and markers are found where they are now. Values left at their defaults matter: a joker
// without a button stays at (0, 0), which the hit rules read as not shown, and a seat without a
// panel has row counts of 0.
HitScene BoardInput::collectHitScene(int seat) const {
  HitScene s;
  if (screen_.match == nullptr || screen_.boardView == nullptr) return s;
  const LayoutPoint origin = theLayout.screenOrigin;
  s.campaign = isCampaign(screen_.match);
  s.moorvale = screen_.match->mode == xq::druvan::MatchModeMoorvale;
  const LayoutPoint hand = s.campaign ? theLayout.campaignHandPanel : theLayout.handPanel;
  // LAN modes have their own table of slot offsets; the hit boxes must use the same one as the
  // drawn hand or clicks land beside the cards.
  const bool lanHand = isLanMode(screen_.mode);
  for (int i = 0; i < HitHandSlots; ++i) {
    const LayoutPoint slot = lanHand ? theLayout.handSlotOffsetsSmall[i] : theLayout.handSlotOffsets[i];
    s.handSlots[i] = {origin.x + hand.x + slot.x, origin.y + hand.y + slot.y};
  }
  s.handHalfSize = theLayout.handCardHalfSize;
  if (const BasePaintPiece* points = screen_.boardView->findBonusPointsButton())
    s.pointsJoker = {points->x, points->y};
  if (const BasePaintPiece* repeat = screen_.boardView->findBonusRepeatButton())
    s.repeatJoker = {repeat->x, repeat->y};

  // The card rows are counted on the seat's panel and placed on the first panel's spot.
  const LayoutPoint rowBase = s.campaign ? theLayout.panelSizes[1] : theLayout.panelSizes[0];
  s.cardRowOrigin = {origin.x + rowBase.x + theLayout.playerPanelPositions[0].x,
                     origin.y + rowBase.y + theLayout.playerPanelPositions[0].y};
  if (const PlayerStatusPaintPiece* panel = screen_.boardView->findPlayerStatus(seat)) {
    for (int c = 0; c < HitColours; ++c) s.rowCounts[c] = panel->rowCardCount(c);
  }

  for (int c = 0; c < HitColours; ++c) {
    LayoutPoint pile = theLayout.discardPilePositions[c];
    // In solitaire and on a campaign field all six piles share one spot, so a hit there names pile
    // 0 whatever the colour of the card lying on it.
    if (screen_.mode == GameMode::Solitaire) pile = theLayout.solitaireDiscardPile;
    if (screen_.mode == GameMode::CampaignField) pile = theLayout.campaignDiscardPile;
    s.discardPiles[c] = {origin.x + pile.x, origin.y + pile.y};
  }
  LayoutPoint draw = theLayout.drawPile;
  if (screen_.mode == GameMode::Solitaire) draw = theLayout.solitaireDrawPile;
  if (screen_.mode == GameMode::CampaignField) draw = theLayout.campaignDrawPile;
  s.drawPile = {origin.x + draw.x, origin.y + draw.y};
  s.pileRadius = theLayout.discardPilePickRadius;

  for (int i = 0; i < HitPieces; ++i) {
    s.figures[i] = screen_.boardView->figurePosition(seat, i);
    const SpielfigurPaintPiece* figure = screen_.boardView->findFigure(seat, i);
    s.figureDouble[i] = figure != nullptr && (figure->kind == 1 || figure->isDouble);
    bool isDouble = false;
    bool isSymbol = false;
    // The waiting place is kept apart from figures[i], because the piece-kind test looks only at
    // figures waiting off the paths, while the other piece tests look at where each figure stands.
    s.waitingFigures[i] = screen_.boardView->waitingFigurePosition(seat, i, &isDouble, &isSymbol);
    s.waitingDouble[i] = isDouble;
    s.waitingSymbol[i] = isSymbol;
  }

  const bool campaignNodes = screen_.mode == GameMode::CampaignField;
  for (int c = 0; c < HitColours; ++c) {
    if (s.campaign) {
      // In a campaign there are no colour labels to click, so the first stone of path c takes the
      // label's place and a colour hit carries that path's index.
      const StonePosition stone = screen_.boardView->pathStonePosition(c, 0);
      s.colourLabels[c] = {static_cast<float>(stone.x), static_cast<float>(stone.y)};
    } else {
      // The label as it is drawn: the Moorvale board has its own places.
      const LayoutPoint label =
          s.moorvale ? theLayout.moorvaleRowColorPositions[c] : theLayout.rowColorPositions[c];
      s.colourLabels[c] = {origin.x + label.x, origin.y + label.y};
    }
    for (int n = 0; n < HitNodes; ++n) {
      LayoutPoint node = theLayout.boardNodes[c][n];
      if (campaignNodes) node = {node.x + theLayout.campaignOffset.x, node.y + theLayout.campaignOffset.y};
      s.pathNodes[c][n] = node;
    }
  }
  // The classic node table is no place of the Moorvale board.
  s.nodesPerPath = s.moorvale ? 0 : (s.campaign ? 1 : HitNodes);

  // Markers are numbered by their order in the element list. inputChooseNode() collects them from
  // the same list in the same order, so NodeMarker1 + n means its markers[n]; both loops have to
  // keep that order.
  int marker = 0;
  for (const BasePaintPiece* element : screen_.boardView->elements) {
    if (element->type != PaintPieceNodeSelection || marker >= HitMarkers) continue;
    s.markers[marker] = {element->x, element->y};
    s.markerVisible[marker] = element->visible;
    ++marker;
  }
  return s;
}

int BoardInput::hitTestAt(int hitMode, int seat, float x, float y) const {
  return resolveHit(collectHitScene(seat), hitMode, x, y);
}

int BoardInput::hitTest(int hitMode, int seat) const {
  const InputSnapshot in = screen_.frameInput();
  // When the mouse is not over the window its coordinates are ignored, so nothing hovers and no
  // click counts.
  if (!in.mouseOver) return HitElement::None;
  return hitTestAt(hitMode, seat, in.x, in.y);
}

// Gives the hand position of the card a slot is showing, or -1 when the slot is missing, hidden or
// empty, or when its card has already left the hand.
int BoardInput::shownHandPosition(const Player* player, int seat, int slot) const {
  const CardHandPaintPiece* element = screen_.boardView->findHandCard(seat, slot);
  int position = -1;
  if (element == nullptr || !element->visible || element->shownCard == nullptr ||
      !player->hand.indexOf(element->shownCard, position))
    return -1;
  return position;
}

// Runs while the seat has to lay or put away a card. It marks the playable cards, then handles the
// slot under the mouse, then the two joker buttons where the board has them. A left click lays a
// playable card, perhaps after a question, and a right click puts one away. An action that changes
// the turn returns at once where the rest of the method would work on outdated state.
void BoardInput::inputPlayCard(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  const bool campaign = isCampaign(screen_.match);
  const bool moorvale = screen_.match->mode == xq::druvan::MatchModeMoorvale;
  // Each slot stands for the card it shows: while the hand's new order is still on its
  // way to the screen, that may lie at another position of the hand.
  int positions[HitHandSlots];
  for (int slot = 0; slot < HitHandSlots; ++slot) {
    positions[slot] = shownHandPosition(player, seat, slot);
    Card* card = positions[slot] >= 0 ? player->hand.at(positions[slot]) : nullptr;
    setLook(
        screen_.boardView->findHandCard(seat, slot),
        card != nullptr && isHandCardPlayable(screen_.match, player, card) ? Look::Selectable : Look::Plain);
  }

  // A slot whose card has only just slid in is not yet the card the player aimed at.
  const int hit = settledHandHit(hitTest(HitMode::Hand, seat), seat);
  if (hit >= HitElement::HandSlot0 && hit < HitElement::HandSlot0 + HitHandSlots) {
    const int slot = hit - HitElement::HandSlot0;
    // From here on h is a position in the hand and slot is a place on the screen. If slot 2 shows
    // the card at position 1, the rules and the apply operation get 1, while the look goes to slot
    // 2.
    const int h = positions[slot];
    Card* card = h >= 0 ? player->hand.at(h) : nullptr;
    if (in.leftUp) {
      if (card != nullptr && isHandCardPlayable(screen_.match, player, card)) {
        refusedCard_ = nullptr;
        if (screen_.cardPlayWarning(player, h)) {
          // The message box answers later, so the player and the hand position are kept for
          // closeCardPlayWarning() and nothing is laid yet.
          warningPlayer_ = player;
          warningHandIndex_ = h;
          gamescreen::showSmallMessageBox(MessageBoxTag::CardPlayError, &screen_,
                                          getText("MessageBoxTitleCardPlayError"), MessageBoxType::NoYes);
        } else {
          screen_.applyPlayCard(h, player, moorvale ? card : nullptr, false);
          if (campaign) {
            // The joker buttons may still glow from the last frame, and this return skips the code
            // below that sets their looks.
            setLook(screen_.boardView->findBonusPointsButton(), Look::Plain);
            setLook(screen_.boardView->findBonusRepeatButton(), Look::Plain);
          }
          return;
        }
      } else if (card != nullptr) {
        // The card stays in the hand; the help line says why it may not be laid.
        refusedCard_ = card;
      }
    } else if (in.rightUp) {
      // Any hand card may be discarded.
      if (card != nullptr) {
        refusedCard_ = nullptr;
        screen_.applyPlayCard(h, player, nullptr, true);
      }
    } else {
      // This comes after the marking loop, which has just set the slot to Selectable or Plain, and
      // so replaces that look while the mouse stays there. Cards that may not be laid get the
      // hover look too.
      setLook(screen_.boardView->findHandCard(seat, slot), Look::Hover);
    }
  }

  if (SolBonusRepeatButtonPaintPiece* repeat = screen_.boardView->findBonusRepeatButton()) {
    // The raw hit is enough here, because settledHandHit() holds back hand slots only and lets
    // joker codes through.
    if (hitTest(HitMode::Hand, seat) == HitElement::RepeatJoker && screen_.match->repeatJokers > 0) {
      setLook(repeat, Look::Hover);
      if (in.leftUp) {
        repeat->duration = JokerHoldSeconds;
        repeat->animKind = AnimationHold;
        repeat->animFlags = AnimationFlagGlow;
        repeat->elapsed = 0.0f;
        repeat->animStarted = true;
        repeat->highlight = true;
        repeat->highlightColor = 0x00FFFFFFu;
        if (screen_.match->repeatJokers > 0) --screen_.match->repeatJokers;
        screen_.boardView->requestRefresh();
        // The old phase is read before it is overwritten, because both the decision request and
        // the phase notice below need it.
        const int old = player->phase;
        player->phase = xq::druvan::PhaseRepeatBonusActPiece;
        player->requestDecision(screen_.match, old, xq::druvan::PhaseRepeatBonusActPiece);
        screen_.match->notifyPhaseChanged(screen_.match, player, old, xq::druvan::PhaseRepeatBonusActPiece);
        // The seat is now in another phase, so the points joker must not be handled in the same
        // pass.
        return;
      }
    } else if (repeat->count > 0) {
      setLook(repeat, Look::Selectable);
    }
  }

  if (SolBonusPointsButtonPaintPiece* points = screen_.boardView->findBonusPointsButton()) {
    if (hitTest(HitMode::Hand, seat) == HitElement::PointsJoker && screen_.match->pointsJokers > 0) {
      setLook(points, Look::Hover);
      if (in.leftUp) {
        points->startCustomAnimation(true);
        // The points joker takes effect on the spot and leaves the phase as it is, whereas the
        // repeat joker first switches to a phase in which a piece is chosen.
        screen_.match->applySolBonusPoints(player);
        if (screen_.match->pointsJokers > 0) --screen_.match->pointsJokers;
        screen_.boardView->requestRefresh();
        return;
      }
    } else if (points->count > 0) {
      setLook(points, Look::Selectable);
    }
  }
}

// Lets the seat put away one card, either from the hand or from the end of one of its rows. The
// third argument of the apply operation depends on the source: the row's colour for a row card,
// the hand position for a hand card. Left and right clicks do the same here.
void BoardInput::inputDiscardBonusCard(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  for (int slot = 0; slot < HitHandSlots; ++slot)
    setLook(screen_.boardView->findHandCard(seat, slot), Look::Selectable);
  // The last cards of the panel's rows blink: they may be put away as well.
  PlayerStatusPaintPiece* panel = screen_.boardView->findPlayerStatus(seat);
  if (panel != nullptr) panel->blinkLastCards = true;

  const int h = settledHandHit(hitTest(HitMode::DiscardBonus, seat), seat);
  const bool click = in.leftUp || in.rightUp;
  // Accepts rows 0 to 4 only. A hit on the sixth row fails this test and the hand slot test below,
  // so it is ignored.
  if (h >= HitElement::CardRow0 && h < HitElement::CardRow0 + HitColours - 1) {
    const int c = h - HitElement::CardRow0;
    if (click) {
      Card* card = player->rows[c].top();
      // The hit box of a row exists even when the row is empty, so a click there can find no card.
      if (card == nullptr) return;
      screen_.applyDiscardBonusCard(card, player, c);
      card->flag = 1;
      if (isLanHostMode(screen_.mode)) screen_.queueBonusDiscardAnimation(seat, c);
      if (panel != nullptr) panel->startBonusDiscardAnimation(c);
      return;
    }
    if (panel != nullptr) panel->hoverRow = c;
    return;
  }
  if (h < HitElement::HandSlot0 || h >= HitElement::HandSlot0 + HitHandSlots) return;

  // While a card is being put away the slots shown and the hand positions differ by
  // one gap: the first slot that shows no card lying in the hand.
  int gap = -1;
  // Stops at the first slot without a hand card. With a shorter hand and nothing on its way out,
  // that is the empty slot after the last card, and no position shifts.
  for (int slot = 0; slot < HitHandSlots && gap < 0; ++slot) {
    const CardHandPaintPiece* shown = screen_.boardView->findHandCard(seat, slot);
    const bool inHand = shown != nullptr && shown->shownCard != nullptr &&
                        shown->shownCard->location == xq::druvan::LocationHand;
    if (!inHand) gap = slot;
  }
  if (h == gap) return;
  // With the card of slot 2 leaving, slots 0 and 1 keep their positions, a hit on slot 4 means
  // position 3, and slot 2 itself was ignored above.
  const int position = gap >= 0 && h > gap ? h - 1 : h;
  if (click) {
    // The hand can be shorter than the row of slots, so the position is checked before the card is
    // fetched.
    Card* card = position < player->hand.count ? player->hand.at(position) : nullptr;
    if (card == nullptr) return;
    screen_.applyDiscardBonusCard(card, player, position);
    card->flag = 1;
    return;
  }
  setLook(screen_.boardView->findHandCard(seat, h), Look::Hover);
}

// Lets the seat choose where its next card comes from. The piles on offer and the draw pile are
// marked, then a left click takes from the one under the mouse. applyCardToDraw() gets the pile's
// colour, or -1 for the draw pile.
void BoardInput::inputCardToDraw(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  auto pileOffered = [&](int c) {
    return screen_.match->discardPiles[c].count > 0 && screen_.match->canDrawFromDiscardPile(c);
  };
  bool anyPile = false;
  // In solitaire-like modes no discard pile is offered, so anyPile stays false and the draw pile's
  // card is taken below without waiting for a click.
  if (!isSolitaireLikeMode(screen_.mode)) {
    for (int c = 0; c < HitColours; ++c) {
      if (!pileOffered(c)) continue;
      setLook(screen_.boardView->findDiscardPile(c), Look::Selectable);
      anyPile = true;
    }
  }
  const bool deckHasCards = screen_.match->drawPile.count > 0;
  if (deckHasCards) setLook(screen_.boardView->findCardDeck(), Look::Selectable);
  // A right click is the short way to the draw pile, even while discard piles are on offer.
  if (!anyPile || in.rightUp) {
    // Cards lie on discard piles, yet none may be taken now: the draw pile's card comes
    // without a click, and the line says why.
    bool closedPile = false;
    // The loop does not run while a pile is on offer, so a right click made by choice brings no
    // notice. The notice also needs a card in the draw pile, since otherwise nothing is drawn for
    // the player.
    for (int c = 0; c < HitColours && !anyPile && !isSolitaireLikeMode(screen_.mode); ++c)
      closedPile = closedPile || screen_.match->discardPiles[c].count > 0;
    if (closedPile && deckHasCards) screen_.showBoardNotice(getText("BoardNoticeDrawnForYou"));
    screen_.applyCardToDraw(-1, player);
    return;
  }
  const int h = hitTest(HitMode::DrawSource, seat);
  if (h >= HitElement::DiscardPile0 && h < HitElement::DiscardPile0 + HitColours) {
    const int c = h - HitElement::DiscardPile0;
    // The hit test knows positions only and also names empty or closed piles, so the rule is asked
    // again before a click or hover counts.
    if (!pileOffered(c)) return;
    if (in.leftUp) {
      screen_.applyCardToDraw(c, player);
    } else {
      setLook(screen_.boardView->findDiscardPile(c), Look::Hover);
    }
  } else if (h == HitElement::DrawPile && deckHasCards) {
    if (in.leftUp) {
      screen_.applyCardToDraw(-1, player);
    } else {
      setLook(screen_.boardView->findCardDeck(), Look::Hover);
    }
  }
}

// Asks which kind of waiting piece shall come in, not which single piece. All waiting figures in
// range glow, but the click is turned into a kind: 0 normal, 1 double, 2 symbol.
void BoardInput::inputChoosePiece(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  int normal = 0;
  int twice = 0;
  int symbol = 0;
  player->countUnplacedByKind(&normal, &twice, &symbol);
  // With a single kind waiting the match takes it by itself.
  if ((normal > 0) + (twice > 0) + (symbol > 0) < 2) return;

  const bool campaign = isCampaign(screen_.match);
  const xq::druvan::CampaignLevel* level = levelOf(screen_.match);
  // A campaign seat uses three piece slots for each path, so five paths give indices 0 to 14.
  // Otherwise indices 0 to 5 are looked at.
  const int last = campaign && level != nullptr ? 3 * level->pathCount - 1 : 5;
  for (int i = 0; i <= last && i < HitPieces; ++i) {
    const Piece* piece = pieceAt(player, i);
    if (piece != nullptr && (piece->step == nullptr || piece->step->colour == -1))
      setLook(screen_.boardView->findFigure(seat, i), Look::Selectable);
  }

  const int h = hitTest(HitMode::PieceKind, seat);
  if (h < HitElement::WaitingNormal || h > HitElement::WaitingSymbol) return;
  const int kind = h - HitElement::WaitingNormal;
  if (in.leftUp) {
    screen_.applyChoosePiece(kind, player);
  } else if (kind < 2 || campaign) {
    setLook(screen_.boardView->findWaitingFigure(seat, kind), Look::Hover);
  }
}

// Asks which Moorvale piece moves with the chosen card. The movable pieces are gathered and marked
// first, and where the choice makes no difference the first one is taken without a click.
void BoardInput::inputChoosePieceOnNode(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  std::vector<Piece*> movable;
  player->movablePiecesVariant(movable, chosenCardColour(screen_.match, player));
  bool marked[MoorvalePieces] = {};
  int first = -1;
  bool anyDouble = false;
  // Remembers the cell of the first movable piece; oneCell turns false as soon as another piece
  // stands on a different row or column.
  const MoorvaleCell* cell = nullptr;
  bool oneCell = true;
  for (Piece* piece : movable) {
    const int i = player->pieceIndex(piece);
    if (i < 0 || i >= MoorvalePieces) continue;
    setLook(screen_.boardView->findFigure(seat, i), Look::Selectable);
    marked[i] = true;
    if (first < 0) first = i;
    anyDouble = anyDouble || piece->kind == 1;
    if (cell == nullptr) {
      cell = piece->cell;
    } else if (piece->cell == nullptr || piece->cell->row != cell->row ||
               piece->cell->column != cell->column) {
      oneCell = false;
    }
  }
  if (first < 0) return;
  // Two normal pieces on the same cell are interchangeable, so the first goes at once. With a
  // double among them, or with pieces on two cells, the player has to choose.
  if (movable.size() == 1 || (!anyDouble && oneCell)) {
    screen_.applyChoosePieceOnNode(first, player);
    return;
  }
  const int h = hitTest(HitMode::PieceKind, seat);
  if (h < HitElement::MoorvalePiece0 || h > HitElement::MoorvaleDouble) return;
  // Codes 49 to 52 become pieces 0 to 3 and the double's own code becomes piece 4, matching the
  // indices of marked.
  const int k = h == HitElement::MoorvaleDouble ? MoorvaleDoublePiece : h - HitElement::MoorvalePiece0;
  // The hit test finds pieces that cannot move as well; only those marked above may be chosen.
  if (!marked[k]) return;
  if (in.leftUp) {
    screen_.applyChoosePieceOnNode(k, player);
  } else {
    setLook(screen_.boardView->findFigure(seat, k), Look::Hover);
  }
}

// Asks on which path a piece shall go. A classic or Moorvale match offers the colours on which the
// player has no piece and is finished within the first block; a campaign match goes on with the
// first stones of its paths and has an extra rule for the special field.
void BoardInput::inputChooseColor(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  if (!isCampaign(screen_.match)) {
    // Only the match's own colours have a path; the sixth label stands unused at the
    // screen's corner.
    const int colours = screen_.match->colorCount();
    for (int c = 0; c < HitColours && c < colours; ++c)
      if (player->pieceOnColor(c) == nullptr) setLook(screen_.boardView->findRowColor(c), Look::Selectable);
    const int h = hitTest(HitMode::Colour, seat);
    // Also drops hits on labels past the match's own colours: with five colours only Colour0 to
    // Colour0 + 4 pass.
    if (h < HitElement::Colour0 || h >= HitElement::Colour0 + colours) return;
    const int c = h - HitElement::Colour0;
    if (player->pieceOnColor(c) != nullptr) return;
    if (in.leftUp) {
      screen_.applyColorToMove(c, player);
    } else {
      setLook(screen_.boardView->findRowColor(c), Look::Hover);
    }
    return;
  }

  const xq::druvan::CampaignLevel* level = levelOf(screen_.match);
  const int pathCount = level != nullptr ? level->pathCount : 0;
  // A colour is on offer when the player has no piece for it in this match and the level contains
  // it.
  auto offered = [&](int c) {
    return player->pieceForColorInMatch(screen_.match, c) == nullptr &&
           screen_.match->campaignLevel != nullptr && screen_.match->campaignLevel->contains(c);
  };
  // The special field's sixth path may be entered while no piece stands on it.
  const bool sixthOpen = isSpecialField(screen_.match) && pathEmpty(screen_.match, 5);
  for (int c = 0; c < HitColours; ++c)
    if (offered(c)) setLook(screen_.boardView->findPathStart(c), Look::Selectable);
  if (sixthOpen) setLook(screen_.boardView->findPathStart(5), Look::Selectable);

  const int h = hitTest(HitMode::Colour, seat);
  if (h < HitElement::Colour0 || h >= HitElement::Colour0 + HitColours) return;
  const int c = h - HitElement::Colour0;
  const bool special = sixthOpen && c == 5;
  // The hit alone is not enough: it must equal the first-step colour of one of the level's paths
  // or be the open sixth path. Without a level pathCount is 0 and every hit is dropped.
  bool firstStepOfSomePath = false;
  for (int p = 0; p < pathCount; ++p)
    firstStepOfSomePath = firstStepOfSomePath || firstStepColour(screen_.match, p) == c;
  if (!special && !firstStepOfSomePath) return;
  if (offered(c)) {
    if (in.leftUp) {
      screen_.applyColorToMove(c, player);
    } else {
      setLook(screen_.boardView->findPathStart(c), Look::Hover);
    }
  } else if (special) {
    // Reached only for path 5 when its colour is not offered in the normal way, which is why the
    // number is written out here.
    if (in.leftUp) {
      screen_.applyColorToMove(5, player);
    } else {
      setLook(screen_.boardView->findPathStart(5), Look::Hover);
    }
  }
}

namespace {

// Whether a piece off the board may enter with the card of colour c, and whether
// choosing one leaves the seat waiting for the path question.
struct OffBoardRule {
  bool allowed = false;
  bool keepsWaiting = false;
};

// The rule for the solitaire seat's pieces off the board. On the special field with
// several free paths of the colour, entering also needs a special piece or a path in
// use that the card continues; with neither, the first normal piece goes at once.
OffBoardRule offBoardRule(GameStageGame& g, Player* player, int c) {
  // Works from a few facts: free paths that start with the colour, special pieces still waiting,
  // and pieces on the board that the card could move on. Besides giving the rule, it may itself
  // send a piece onto the path, so a call is not a mere question.
  DruvanMatch* match = g.match;
  const xq::druvan::CampaignLevel* level = levelOf(match);
  const int pathCount = level != nullptr ? level->pathCount : 0;
  int freePaths = 0;
  for (int p = 0; p < pathCount; ++p)
    if (firstStepColour(match, p) == c && pathEmpty(match, p)) ++freePaths;
  const bool a = freePaths > 0;
  const bool t = freePaths >= 2;
  // Paths 0 and 5 are treated as the two ways in for colour 0; only when both are empty is there a
  // path left to ask about.
  const bool bothColourZeroEmpty = pathEmpty(match, 0) && pathEmpty(match, 5);

  OffBoardRule rule;
  rule.allowed = a;
  // With fewer than two free paths, or away from the special field, one free path is all an
  // entering piece needs.
  if (!t || !isSpecialField(match)) return rule;
  const bool d = match->countUnplacedDoublePieces() > 0 || match->countUnplacedSymbolPieces() > 0;
  bool f = false;
  for (int p = 0; p < HitColours; ++p) {
    // Path 5 counts for colour 0 only, whatever its first step says.
    if (p == 5 && c != 0) continue;
    if ((firstStepColour(match, p) == c || (p == 5 && c == 0)) && pathEmpty(match, p)) f = true;
  }
  bool cc = false;
  for (int r = 0; r < HitColours && level != nullptr; ++r) {
    for (int s = 0; s + 1 < level->pathLength; ++s) {
      const xq::druvan::PathStep* step = match->paths[r].steps[s];
      if (step == nullptr || step->pieceCount == 0) continue;
      cc = cc || level->stepColor(r, s + 1) == c;
      // Only the first occupied step of each path is looked at. With pieces on steps 2 and 5, the
      // colour of step 3 is compared and step 6 is not.
      break;
    }
  }
  const bool b = f && d;
  // In this case the result below is not allowed, since b needs d and the other half needs cc. The
  // caller therefore offers no further piece off the board after this one has gone.
  if (!cc && !d) {
    // Nothing to choose: the first normal piece off the board goes.
    Piece* piece = player->findUnplacedPieceOfKinds(true, false, false);
    const int index = piece != nullptr ? player->pieceIndex(piece) : -1;
    g.applySolitairePath(player, index, bothColourZeroEmpty);
  }
  // A waiting special piece together with a free path is enough. Without one, a piece may enter
  // only if the card could also move a piece on the board, so that there is a real choice.
  rule.allowed = b || (cc && a);
  // Keeps the seat waiting only for colour 0 with both of its paths empty; the path question in
  // inputSolitairePath() then follows.
  rule.keepsWaiting = b && c == 0 && bothColourZeroEmpty;
  return rule;
}

}  // namespace

// Handles the solitaire seat's choice of a piece for the card in play, in up to two questions.
// First a piece is chosen, on or off the board; if it enters on the special field with both
// colour-0 paths free, the next calls take the first block and ask for the path.
void BoardInput::inputSolitairePath(Player* player, int /*seat*/) {
  const InputSnapshot in = screen_.frameInput();
  constexpr int seat = 0;  // the solitaire seat
  // Without a card in play the colour is -1.
  const int c = screen_.match->cardInPlay != nullptr ? screen_.match->cardInPlay->colour : -1;
  const bool special = isSpecialField(screen_.match);

  // The special field's second question: which of the two colour-0 paths. It follows
  // once the entering piece is chosen and the seat still waits.
  const auto* human = dynamic_cast<const xq::druvan::HumanPlayer*>(player);
  // A value in pathToMove is the sign that the first question has been answered.
  const bool pieceChosen = human != nullptr && human->pathToMove.has_value();
  if (pieceChosen && special && c == 0) {
    setLook(screen_.boardView->findPathStart(0), Look::Selectable);
    setLook(screen_.boardView->findPathStart(5), Look::Selectable);
    const int h = hitTest(HitMode::Colour, seat);
    if (h < HitElement::Colour0 || h >= HitElement::Colour0 + HitColours) return;
    const int p = h - HitElement::Colour0;
    const int first = firstStepColour(screen_.match, p);
    // The colour test can name any path, so only those whose first step has colour 0 or 5 are let
    // through.
    if (first != 0 && first != 5) return;
    if (in.leftUp) {
      // The path's index is handed to the human player object directly, not through one of the
      // screen's apply operations.
      if (auto* human = dynamic_cast<xq::druvan::HumanPlayer*>(player)) human->setChosenPathColor(p);
    } else {
      setLook(screen_.boardView->findPathStart(p), Look::Hover);
    }
    return;
  }

  // Whether a piece on the board may advance with the card.
  auto boardPieceAllowed = [&](const Piece* piece) {
    // atEnd() is asked first, so the step after the piece exists when its colour is compared with
    // the card's.
    return !atEnd(screen_.match, piece) && nextStepColour(screen_.match, piece) == c;
  };
  // Worked out once, before the marking, and used for both the looks and the click, so a piece
  // that glows is also one that can be taken.
  const OffBoardRule rule = offBoardRule(screen_, player, c);
  const bool offBoardAllowed = rule.allowed;
  const bool offBoardKeepsWaiting = rule.keepsWaiting;

  for (int i = 0; i < HitPieces; ++i) {
    const Piece* piece = pieceAt(player, i);
    if (piece == nullptr) continue;
    const bool selectable = piece->step == nullptr ? offBoardAllowed : boardPieceAllowed(piece);
    setLook(screen_.boardView->findFigure(seat, i), selectable ? Look::Selectable : Look::Plain);
  }
  const int h = hitTest(HitMode::OverflowPiece, seat);
  if (h < HitElement::Piece0 || h >= HitElement::Piece0 + HitPieces) return;
  const int i = h - HitElement::Piece0;
  const Piece* piece = pieceAt(player, i);
  if (piece == nullptr) return;
  // Asked again for the piece that was hit, because the hit test also names pieces that did not
  // get the glow.
  const bool allowed = piece->step == nullptr ? offBoardAllowed : boardPieceAllowed(piece);
  if (!allowed) return;
  if (in.leftUp) {
    // The waiting flag goes along only for a piece off the board; a piece already on a path has no
    // path left to choose.
    screen_.applySolitairePath(player, i, piece->step == nullptr && offBoardKeepsWaiting);
  } else {
    setLook(screen_.boardView->findFigure(seat, i), Look::Hover);
  }
}

void BoardInput::inputChooseOverflowPiece(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  const bool campaign = isCampaign(screen_.match);
  const bool bringIn = mayBringIn(screen_.match, player);
  markMovablePieces(screen_.match, player, screen_.boardView, seat, bringIn);
  const int h = hitTest(HitMode::OverflowPiece, seat);
  if (h < HitElement::Piece0 || h >= HitElement::Piece0 + HitPieces) return;
  const int i = h - HitElement::Piece0;
  const Piece* piece = pieceAt(player, i);
  if (piece == nullptr || atEnd(screen_.match, piece)) return;
  // Only a campaign seat is held to the limit here; in other matches a piece off the board can be
  // clicked even when mayBringIn() says no.
  if (campaign && piece->step == nullptr && !bringIn) return;
  if (in.leftUp) {
    screen_.applyChooseOverflowPiece(i, player);
  } else {
    setLook(screen_.boardView->findFigure(seat, i), Look::Hover);
  }
}

// Lets the seat move one piece as a bonus. Marking and hit test work as for the overflow piece,
// but here the limit on incoming pieces applies in every match.
void BoardInput::inputBonusActPiece(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  const bool campaign = isCampaign(screen_.match);
  // A campaign match that is over marks nothing and takes no further bonus move.
  if (campaign && screen_.match->isGameOver()) return;
  const bool bringIn = mayBringIn(screen_.match, player);
  markMovablePieces(screen_.match, player, screen_.boardView, seat, bringIn);
  const int h = hitTest(HitMode::BonusPiece, seat);
  if (h < HitElement::Piece0 || h >= HitElement::Piece0 + HitPieces) return;
  const int i = h - HitElement::Piece0;
  const Piece* piece = pieceAt(player, i);
  // A piece off the board glows, but takes no click once no further piece may come in.
  if (piece == nullptr || atEnd(screen_.match, piece) || (piece->step == nullptr && !bringIn)) return;
  if (in.leftUp) {
    screen_.applyBonusActPiece(i, player);
  } else {
    setLook(screen_.boardView->findFigure(seat, i), Look::Hover);
  }
}

void BoardInput::inputBonusActPieceVariant(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  // A Moorvale piece can take the bonus move only while it stands on a cell short of the last
  // column; the same test serves the marking and the click.
  auto movable = [&](const Piece* piece) {
    return piece != nullptr && piece->cell != nullptr &&
           piece->cell->column != xq::druvan::MoorvaleLastColumn;
  };
  for (int k = 0; k < MoorvalePieces; ++k)
    if (movable(pieceAt(player, k))) setLook(screen_.boardView->findFigure(seat, k), Look::Selectable);
  const int h = hitTest(HitMode::BonusPiece, seat);
  if (h < HitElement::MoorvalePiece0 || h > HitElement::MoorvaleDouble) return;
  // Works for the double as well, because its code follows directly on the four normal ones: 49 to
  // 53 become 0 to 4.
  const int k = h - HitElement::MoorvalePiece0;
  if (!movable(pieceAt(player, k))) return;
  if (in.leftUp) {
    screen_.applyBonusActPiece(k, player);
  } else {
    setLook(screen_.boardView->findFigure(seat, k), Look::Hover);
  }
}

// Asks to which neighbouring cell the chosen Moorvale piece moves. It works out the target cells,
// puts the node markers on them and only then tests for a hit, so the piece must have been chosen
// before this is called.
void BoardInput::inputChooseNode(Player* player, int seat) {
  const InputSnapshot in = screen_.frameInput();
  const Piece* piece = pieceAt(player, player->chosenPiece);
  if (piece == nullptr || piece->cell == nullptr) return;
  const std::vector<MoorvaleCell*>& neighbours = piece->cell->successors;
  std::vector<MoorvaleCell*> targets;
  // With one or two successors all of them are offered. With more, only the cells reachable with
  // the card's colour are, unless the player has an extra move, which opens them all.
  if (neighbours.size() > 2) {
    if (player->extraMove) {
      targets = neighbours;
    } else {
      player->reachableCells(targets, chosenCardColour(screen_.match, player));
    }
  } else {
    targets.assign(neighbours.begin(), neighbours.end());
  }

  std::vector<NodeSelectionPaintPiece*> markers;
  for (BasePaintPiece* element : screen_.boardView->elements)
    if (auto* marker = elementAs<NodeSelectionPaintPiece>(element, PaintPieceNodeSelection))
      markers.push_back(marker);
  // Markers 1 and 2 show the first two targets; 3 and 4 appear only with four targets.
  const size_t shownTargets = targets.size() == 4 ? 4 : std::min<size_t>(targets.size(), 2);
  for (size_t n = 0; n < shownTargets && n < markers.size(); ++n) {
    const MoorvaleCell* cell = targets[n];
    NodeSelectionPaintPiece* marker = markers[n];
    if (cell == nullptr || cell->row < 0 || cell->row >= BoardPathRows || cell->column < 0 ||
        cell->column >= MoorvaleColumns)
      continue;
    // The marker carries its cell's row and column, and the click below reads them back from it,
    // so they must be set together with the position.
    marker->row = cell->row;
    marker->column = cell->column;
    const LayoutPoint at = theLayout.moorvaleNodes[cell->row][cell->column];
    marker->setPosition(at.x, at.y);
    marker->color = cell->anyColor ? -1 : cell->color;
    marker->visible = true;
    marker->active = true;
    marker->sync(screen_.match, screen_.boardView);
  }

  // The hit test reads the markers' positions and visibility from the board view, so it has to
  // come after the loop that places them.
  const int h = hitTest(HitMode::Node, seat);
  if (h < HitElement::NodeMarker1 || h >= HitElement::NodeMarker1 + HitMarkers) return;
  const size_t n = static_cast<size_t>(h - HitElement::NodeMarker1);
  if (n >= markers.size()) return;
  if (in.leftUp) {
    screen_.applyChooseNode(markers[n]->row, markers[n]->column, player);
  } else {
    setLook(markers[n], Look::Hover);
  }
}

bool BoardInput::closeCardPlayWarning(bool play) {
  xq::druvan::Player* player = warningPlayer_;
  // Cleared before anything else, so one answer can lay the card at most once. The result is true
  // only when the card was laid.
  warningPlayer_ = nullptr;
  if (!play || player == nullptr) return false;
  screen_.applyPlayCard(warningHandIndex_, player, nullptr, false);
  return true;
}

// Hands the present look of every hand slot to the settling watch, whose answer settledHandHit()
// uses to hold back clicks on cards that have just arrived. A slot with no active element keeps
// the default look.
void BoardInput::watchHand(float dt) {
  HandSlotLook looks[HandSettle::Seats][HandSettle::Slots];
  for (int seat = 0; seat < HandSettle::Seats; ++seat)
    for (int slot = 0; slot < HandSettle::Slots; ++slot) {
      const CardHandPaintPiece* card = screen_.boardView->findHandCard(seat, slot);
      if (card == nullptr || !card->active) continue;
      HandSlotLook& look = looks[seat][slot];
      // A visible element with a negative colour or value has no card on it and does not count as
      // shown.
      look.shown = card->visible && card->color >= 0 && card->value >= 0;
      look.colour = card->color;
      look.value = card->value;
      look.moving = card->isAnimating();
    }
  handSettle_.update(dt, looks);
}

int BoardInput::settledHandHit(int hit, int seat) const {
  const bool handSlot = hit >= HitElement::HandSlot0 && hit < HitElement::HandSlot0 + HitHandSlots;
  // Only hand slots are held back. Card rows, jokers and None pass unchanged, so callers can wrap
  // any hit in this.
  return handSlot && !handSettle_.settled(seat, hit - HitElement::HandSlot0) ? HitElement::None : hit;
}

void BoardInput::updateRowTooltips(float dt, float mx, float my) {
  rowTooltips_.update(*screen_.boardView, screen_.playerCount, screen_.traits().campaign, dt, mx, my);
}

const char* BoardInput::refusedCardKey(const Player* player) const {
  if (player == nullptr || refusedCard_ == nullptr) return nullptr;
  // The pointer is only compared until it is found in this player's hand, and the card is read
  // only after that. Once the card has left the hand, or when another player is asked about, there
  // is no line.
  for (int i = 0; i < player->hand.count; ++i)
    if (player->hand.at(i) == refusedCard_) return ::refusedCardKey(player, refusedCard_);
  return nullptr;
}

// Drops the kept card and player pointers along with the tooltip and settling state, so nothing
// held from one match is used in the next.
void BoardInput::reset() {
  refusedCard_ = nullptr;
  warningPlayer_ = nullptr;
  rowTooltips_.reset();
  handSettle_.reset();
}
