// The board view's set-up, its intro and refresh sequences, the final ranking, the
// per-frame update, the hover and the draw order.
#include <cmath>
#include <set>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "platform/engine/LayerCache.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardElementFactory.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SolPunkteTafelPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"
#include "presentation/layout/LayoutData.h"

namespace {

using xq::druvan::Match;

constexpr uint32_t PulseWhite = 0x00FFFFFFu;  // a pulsing glow starts from this colour
constexpr uint32_t SteadyWhite = 0xFFFFFFFFu;
constexpr uint32_t StatePulsingGlow = StatePulseGlow | StatePulse;  // 9
constexpr uint32_t StateSteadyGlow = StatePulseGlow | StateKeep;    // 0x11
constexpr uint32_t StateHover = StateTranslucent;                   // 4
// A Moorvale board has 22 tiles more than a classic one; completeMoorvaleTiles adds them as
// indices 25 to 46.
constexpr int MoorvaleTileElements = 47;
constexpr int ClassicTileElements = 25;

// Clearing an element's state: no bits, and an opaque pulse colour.
void clearState(BasePaintPiece* element) {
  element->state = 0;
  element->pulseColor = SteadyWhite;
}

// Gives the element the state (with its pulse colour) unless it has it already.
void markState(BasePaintPiece* element, uint32_t state) {
  // The early return matters for an element that is already lit: its pulse colour is not put back
  // to the starting value.
  if (element->state == state) return;
  element->state = state;
  element->pulseColor = state == StatePulsingGlow ? PulseWhite : SteadyWhite;
}

// A move animation that carries the not-moving flag counts as still, so its element stays among
// the resting ones.
bool isMovingForDrawOrder(const BasePaintPiece* e) {
  return e->animKind == AnimationMove && (e->animFlags & AnimationFlagNotMoving) == 0;
}

// The flag counts only while some animation is set; left over after the animation has ended, it no
// longer lifts the element.
bool isInFront(const BasePaintPiece* e) {
  return e->animKind != AnimationNone && (e->animFlags & AnimationFlagInFront) != 0;
}

// The draw order: still before moving, then plain before drawn-in-front, then by type,
// then from the top of the screen down and from the left. Equal keys keep list order
// (a multiset inserts equal elements after the ones already there).
struct DrawOrder {
  // The first key that differs decides, so a moving card is drawn after every still element,
  // whatever their types. Each test compares a pair both ways round alike, which the multiset
  // needs for a consistent order.
  bool operator()(const BasePaintPiece* a, const BasePaintPiece* b) const {
    const bool movingA = isMovingForDrawOrder(a);
    const bool movingB = isMovingForDrawOrder(b);
    if (movingA != movingB) return movingB;
    const bool frontA = isInFront(a);
    const bool frontB = isInFront(b);
    if (frontA != frontB) return frontB;
    if (a->type != b->type) return a->type < b->type;
    // An element lower on the screen is drawn later and so covers the one of its type just above
    // it.
    if (a->y != b->y) return a->y < b->y;
    return a->x < b->x;
  }
};

// Without an engine the time is 0, so the view can still be updated when none is running.
float engineTime() { return theEngine != nullptr ? theEngine->Timer_GetTime() : 0.0f; }

}  // namespace

// Prepares the view for a new game. The mode is stored first because updateHover and isLanMode
// read it further down. The elements are only built and reset here; their setup calls follow in
// runIntroSequence, which starts over because introPhase is back at 0.
void BoardView::setup(PlayerSlot* slots, GameMode mode, bool timeLimit, Match* match) {
  playerSlots = slots;
  gameMode = mode;
  hasTimeLimit = timeLimit;
  shownPlayer = 0;
  introPhase = 0;
  refreshPhase = 0;
  updateHover(-1, -1);
  setHandPictureSize(isLanMode());
  deleteElements();
  buildElements(match);
  for (BasePaintPiece* element : elements) element->reset();
}

// The same steps as setup, but with the tutorial's own elements and without a match. playerSlots
// is left as it was, and the elements are then filled through the tutorial methods.
void BoardView::setupTutorial() {
  shownPlayer = 0;
  gameMode = GameMode::Tutorial;
  hasTimeLimit = false;
  introPhase = 0;
  refreshPhase = 0;
  updateHover(-1, -1);
  setHandPictureSize(false);
  deleteElements();
  buildTutorialElements();
  for (BasePaintPiece* element : elements) element->reset();
}

// Meant to be called again and again: each call runs phases until one starts an animation, and a
// later call goes on once the board is still. If nothing animates, a single call runs through to
// the end.
void BoardView::runIntroSequence(Match* match) {
  while (!isAnimating() && introPhase < IntroPhaseDone) {
    completeMoorvaleTiles(match);
    runIntroPhase(match);
    // Setup calls receive this view; should one have put the phase to done already, the count must
    // not step past it, or the comparison with IntroPhaseDone would no longer match.
    if (introPhase != IntroPhaseDone) ++introPhase;
  }
}

// Runs before each intro phase but adds tiles only once: it acts on exactly 25 tiles, and
// afterwards there are 47.
void BoardView::completeMoorvaleTiles(Match* match) {
  if (match == nullptr || match->mode != xq::druvan::MatchModeMoorvale) return;
  size_t lastTile = elements.size();
  int tiles = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i]->type == PaintPieceWegkarte) {
      ++tiles;
      lastTile = i;
    }
  }
  // This test also makes lastTile a real index, since with 25 tiles the loop has set it. Inserting
  // at lastTile + 1 is therefore within the list or at its end.
  if (tiles != ClassicTileElements) return;
  std::vector<BasePaintPiece*> added;
  for (int index = ClassicTileElements; index < MoorvaleTileElements; ++index)
    added.push_back(factory_->makeWegkarte(index, nullptr, false, false));
  // The new tiles go straight behind the last old one, which keeps the tiles together in the list.
  // That order matters to the lookups and to elements with equal drawing keys.
  elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(lastTile + 1), added.begin(), added.end());
  // The hand index was built from the list before the insertion, so it is marked for rebuilding.
  handIndexValid_ = false;
}

// Sets up the elements whose type belongs to the current phase. The caller waits for animations
// between phases, so the fixed board parts come first, then the piles, tiles, figures and hand
// cards in turn. A phase without a case, such as 0, touches nothing and is just counted on.
void BoardView::runIntroPhase(Match* match) {
  for (BasePaintPiece* element : elements) {
    const int32_t type = element->type;
    bool setUp = false;
    switch (introPhase) {
      case 1:
        setUp = type == PaintPieceWunschsteinTabelle || type == PaintPieceCoinStack ||
                type == PaintPieceWegstein || type == PaintPieceWegpunkte || type == PaintPieceRowColor ||
                type == PaintPieceNodeSelection || type == PaintPieceSpielerhand ||
                type == PaintPiecePlayerStatus || type == PaintPieceSolPunkteTafel ||
                type == PaintPieceSolBonusRepeatButton || type == PaintPieceSolBonusPointsButton;
        break;
      case 2:
        setUp = type == PaintPieceCardDeck || type == PaintPieceDropDeck;
        break;
      case 3:
        setUp = type == PaintPieceWegkarte;
        break;
      case 4:
        setUp = type == PaintPieceSpielfigur;
        break;
      case 5:
        setUp = type == PaintPieceCardHand;
        break;
      default:
        break;
    }
    if (!setUp) continue;
    element->setup(match, this);
    // The tile's picture is chosen after its setup, so that the bonus in the match has the last
    // word on the sprite.
    if (auto* tile = elementAs<WegkartePaintPiece>(element, PaintPieceWegkarte))
      chooseTilePicture(tile, match);
  }
}

// Translates the bonus at the tile's index into a picture. Without a match or a bonus entry the
// tile keeps what it shows, whereas BonusNone takes the picture away.
void BoardView::chooseTilePicture(WegkartePaintPiece* tile, Match* match) {
  if (match == nullptr) return;
  const xq::druvan::Bonus* bonus = match->bonusAt(tile->tileIndex);
  if (bonus == nullptr) return;
  // Ranges of kinds become array indices by subtracting the first kind, so the kinds within a
  // range must stay consecutive and in the order of their pictures. The symbols take one step
  // more: the third has offset 2, SymbolPictures[2] is 4, and so it shows the fifth wish-stone
  // picture.
  const int kind = bonus->kind;
  // The Moorvale symbols 21 to 25 show the wish-stone pictures 2, 3, 5, 4, 1.
  static const int SymbolPictures[5] = {1, 2, 4, 3, 0};
  if (kind == xq::druvan::BonusNone)
    tile->sprite = nullptr;
  else if (kind == xq::druvan::BonusClover)
    tile->sprite = cloverTileSprite;
  else if (kind >= xq::druvan::BonusPoints1 && kind <= xq::druvan::BonusPoints3)
    tile->sprite = pointTileSprites[kind - xq::druvan::BonusPoints1];
  else if (kind >= xq::druvan::BonusPoints10 && kind <= xq::druvan::BonusPoints80)
    tile->sprite = campaignPointTileSprites[kind - xq::druvan::BonusPoints10];
  else if (kind == xq::druvan::BonusPoints250)
    tile->sprite = bigPointTileSprite;
  else if (kind == xq::druvan::BonusWishStone)
    tile->sprite = wishStoneTileSprite;
  else if (kind == xq::druvan::BonusCoin)
    tile->sprite = coinSprite;
  else if (kind == xq::druvan::BonusUnused)
    tile->sprite = cardTileSprite;
  else if (kind >= xq::druvan::BonusTwoCards && kind <= xq::druvan::BonusFourCards)
    tile->sprite = extraCardTileSprites[kind - xq::druvan::BonusTwoCards];
  else if (kind == xq::druvan::BonusSkull)
    tile->sprite = skullTileSprite;
  else if (kind == xq::druvan::BonusDiscardCard)
    tile->sprite = cardTileSprite2;
  else if (kind >= xq::druvan::BonusSymbol21 && kind <= xq::druvan::BonusSymbol25)
    tile->sprite = wishStoneSprites[SymbolPictures[kind - xq::druvan::BonusSymbol21]];
  // Any other kind keeps the picture.
}

// Driven by repeated calls like the intro. A finished refresh stays at RefreshPhaseFinished until
// the next call here puts it back to idle, and only then does requestRefresh accept a new one.
void BoardView::runRefreshSequence(Match* match) {
  if (refreshPhase == RefreshPhaseFinished) refreshPhase = 0;
  for (;;) {
    // Every phase waits until the board is still, except RefreshPhaseDeckSync, which runs while
    // other elements are still animating.
    if (refreshPhase != RefreshPhaseDeckSync && isAnimating()) return;
    if (refreshPhase == RefreshPhaseIdle || refreshPhase >= RefreshPhaseFinished) return;
    runRefreshPhase(match);
    ++refreshPhase;
  }
}

// Brings the shown board up to the match, one group of elements per phase. The order is what the
// player sees: figures sync in phase 7 before the piece scores in 8, and tiles in 9 before the
// bonus scores in 10. Phases without a case, such as 3, 11 and 12, do nothing themselves but still
// wait for running animations.
void BoardView::runRefreshPhase(Match* match) {
  for (BasePaintPiece* element : elements) {
    const int32_t type = element->type;
    switch (refreshPhase) {
      case 1:
        if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus))
          panel->followShownPlayer(match, this);
        else if (auto* figure = elementAs<SpielfigurPaintPiece>(element, PaintPieceSpielfigur))
          figure->followShownPlayer(match, this);
        break;
      case 2:
        if (type == PaintPieceSpielerhand)
          element->sync(match, this);
        else if (auto* card = elementAs<CardHandPaintPiece>(element, PaintPieceCardHand))
          card->placeForShownPlayer(match, this);
        break;
      case 4:
        if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus))
          panel->followShownPlayer(match, this);
        else if (type == PaintPieceSolBonusRepeatButton || type == PaintPieceSolBonusPointsButton)
          element->sync(match, this);
        break;
      case 5:
        if (type == PaintPieceCardHand) element->sync(match, this);
        break;
      case 6:
        if (type == PaintPieceDropDeck || type == PaintPiecePlayerStatus) element->sync(match, this);
        break;
      case 7:
        if (type == PaintPieceSpielfigur) element->sync(match, this);
        break;
      case 8:
        // Only the piece score is refreshed here. The score board's total is refreshed now and
        // again in phase 10, so it follows each part in turn.
        if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus)) {
          panel->refreshPieceScore(match, this);
        } else if (auto* board = elementAs<SolPunkteTafelPaintPiece>(element, PaintPieceSolPunkteTafel)) {
          board->refreshPieceScore(match, this);
          board->refreshTotal(match, this);
        } else if (type == PaintPieceRowColor) {
          element->sync(match, this);
        }
        break;
      case 9:
        if (type == PaintPieceWegkarte) element->sync(match, this);
        break;
      case 10:
        if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus)) {
          panel->refreshBonusScore(match, this);
          // The counters are committed once per refresh, after the piece score of phase 8 and the
          // bonus score just above; committing earlier would leave out the bonus part.
          panel->commitCounters();
        } else if (auto* board = elementAs<SolPunkteTafelPaintPiece>(element, PaintPieceSolPunkteTafel)) {
          board->refreshBonusScore(match, this);
          board->refreshTotal(match, this);
        } else if (type == PaintPieceWunschsteinTabelle || type == PaintPieceCoinStack) {
          element->sync(match, this);
        }
        break;
      case 13:
        // The removed cards set off before the hand cards receive theirs in phase 14, and the deck
        // compares its count with the match only in phase 15.
        if (auto* deck = elementAs<CardDeckPaintPiece>(element, PaintPieceCardDeck))
          deck->startRemovedCardsFlight(match, this);
        break;
      case 14:
        if (auto* card = elementAs<CardHandPaintPiece>(element, PaintPieceCardHand))
          card->receiveCard(match, this);
        break;
      case 15:
        if (type == PaintPieceCardDeck) element->sync(match, this);
        break;
      case 16:
        if (auto* card = elementAs<CardHandPaintPiece>(element, PaintPieceCardHand))
          card->commitCard(match, this);
        break;
      default:
        break;
    }
  }
}

// Starts a refresh only from idle; a request made while one is running or not yet put back to idle
// is dropped, not queued.
void BoardView::requestRefresh() {
  if (refreshPhase != RefreshPhaseIdle) return;
  refreshPhase = RefreshPhaseFirst;
  for (BasePaintPiece* element : elements) {
    // Elements with StateKeep hold their look through a refresh: the steady glow 0x11 stays, while
    // the pulsing glow 9 and the hover are cleared.
    if ((element->state & StateKeep) == 0 && element->state != 0) clearState(element);
    if (element->type == PaintPieceNodeSelection) element->visible = false;
  }
  if (PlayerStatusPaintPiece* panel = findPlayerStatus(shownPlayer)) {
    panel->blinkLastCards = false;
    panel->hoverRow = -1;
  }
}

// Goes further than requestRefresh by clearing the kept states too, such as the steady glow of the
// final ranking. The refresh phase and the node markers are not touched.
void BoardView::clearHighlights() {
  for (BasePaintPiece* element : elements)
    if (element->state != 0) clearState(element);
  if (PlayerStatusPaintPiece* panel = findPlayerStatus(shownPlayer)) {
    panel->blinkLastCards = false;
    panel->hoverRow = -1;
  }
}

// Lights up the winners and puts the ranks on the panels, then tells whether a human player is
// among the first. Without a match the ranks are simply 1 to 4 by seat and the answer is false.
bool BoardView::showFinalRanking(Match* match) {
  // Ranks by seat; 0 for a seat without a player.
  int32_t ranks[PlayerColourCount] = {1, 2, 3, 4};
  if (match != nullptr) {
    const bool campaign = match->mode == xq::druvan::MatchModeCampaign;
    int32_t scores[PlayerColourCount] = {};
    bool seated[PlayerColourCount] = {};
    for (int seat = 0; seat < PlayerColourCount; ++seat) {
      const xq::druvan::Player* player = match->players[seat];
      seated[seat] = player != nullptr;
      if (seated[seat]) scores[seat] = player->bonusScore(campaign) + player->pieceScore();
    }
    for (int seat = 0; seat < PlayerColourCount; ++seat) {
      ranks[seat] = 0;
      if (!seated[seat]) continue;
      // A rank is one more than the number of better scores, so ties share a rank and the next one
      // is skipped: scores 40, 55, 55 and 30 give the ranks 3, 1, 1 and 4.
      ranks[seat] = 1;
      for (int other = 0; other < PlayerColourCount; ++other)
        if (other != seat && seated[other] && scores[other] > scores[seat]) ++ranks[seat];
    }
  }
  // Elements may carry a seat outside the array; they get rank 0, which is never a winner's.
  auto rankOf = [&ranks](int32_t seat) { return seat >= 0 && seat < PlayerColourCount ? ranks[seat] : 0; };

  // Only the signs the board shows light up: one at the top of each classic path. The
  // Moorvale board and a campaign field show none of them, and the sixth sign has no
  // place on the classic board.
  const bool campaignField = gameMode == GameMode::CampaignField ||
                             (match != nullptr && match->mode == xq::druvan::MatchModeCampaign);
  const bool signsShown = !isMoorvaleMode() && !campaignField;
  for (BasePaintPiece* element : elements) {
    if (auto* figure = elementAs<SpielfigurPaintPiece>(element, PaintPieceSpielfigur)) {
      // The winner's figures get the steady glow, which a refresh leaves alone; panels and hands
      // get the pulsing one, which a refresh clears.
      if (figure->active && rankOf(figure->playerIndex) == 1) markState(figure, StateSteadyGlow);
    } else if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus)) {
      if (!panel->active) continue;
      panel->rankShown = true;
      panel->rank = rankOf(panel->playerIndex);
      if (panel->rank == 1) markState(panel, StatePulsingGlow);
    } else if (auto* hand = elementAs<SpielerhandPaintPiece>(element, PaintPieceSpielerhand)) {
      if (hand->active && hand->visible && rankOf(hand->playerIndex) == 1) markState(hand, StatePulsingGlow);
    } else if (auto* sign = elementAs<RowColorPaintPiece>(element, PaintPieceRowColor)) {
      if (signsShown && sign->colorIndex >= 0 && sign->colorIndex < xq::druvan::ClassicColors)
        markState(sign, StateSteadyGlow);
    }
  }

  if (match == nullptr || playerSlots == nullptr) return false;
  // With a shared first place one human among the winners is enough.
  for (int seat = 0; seat < PlayerColourCount; ++seat)
    if (ranks[seat] == 1 && playerSlots[seat].isHuman) return true;
  return false;
}

void BoardView::update(float dt) {
  for (BasePaintPiece* element : elements) element->update(dt);
  // While anything pulses, all start times are left alone, as a new one would make the running
  // pulse jump. A steady glow does not count, because StateKeep is set in it.
  for (const BasePaintPiece* element : elements)
    if ((element->state & StatePulseGlow) != 0 && (element->state & StateKeep) == 0) return;
  // Nothing pulses now: pulses that start later all begin in step.
  const float now = engineTime();
  for (BasePaintPiece* element : elements) element->pulseStart = now;
}

void BoardView::stepCardFlights(float dt) {
  for (BasePaintPiece* element : elements)
    if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus))
      panel->stepBonusDiscard(dt);
}

// One animating element is enough to hold back both the intro and the refresh sequence.
bool BoardView::isAnimating() const {
  for (const BasePaintPiece* element : elements)
    if (element->isAnimating()) return true;
  return false;
}

// The order is built anew at each call, since positions and animations change in between. It has
// to be a multiset: a set would drop elements whose keys are equal. Tooltips come in a second pass
// over the panels, so they lie on top of everything else.
void BoardView::render(Match* match) {
  std::multiset<BasePaintPiece*, DrawOrder> order;
  for (BasePaintPiece* element : elements) order.insert(element);
  for (BasePaintPiece* element : order) {
    LayerCache::mark(element, 0);
    element->render(match, this);
  }
  LayerCache::mark(this, 1);
  for (BasePaintPiece* element : elements)
    if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus))
      panel->renderTooltip();
}

void BoardView::updateHover(float mouseX, float mouseY) {
  if (gameMode == GameMode::CampaignField) return;  // a campaign field has no hover
  const bool moorvaleBoard = isMoorvaleMode();
  const int columns = moorvaleBoard ? MoorvaleColumns : BoardPathSteps;
  int nodeRow = -1;
  int nodeColumn = -1;
  // The search starts with the radius as its best distance, so only nodes nearer than that count.
  // With a radius of 30, nodes at 25 and then 12 leave the second one chosen, and a node at
  // exactly 30 is ignored. Of two equally near nodes the earlier row and column wins.
  float best = theLayout.hoverRadius;
  for (int row = 0; row < BoardPathRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const LayoutPoint node =
          moorvaleBoard ? theLayout.moorvaleNodes[row][column] : theLayout.boardNodes[row][column];
      const float distance = std::hypot(node.x - mouseX, node.y - mouseY);
      if (distance < best) {
        best = distance;
        nodeRow = row;
        nodeColumn = column;
      }
    }
  }
  for (BasePaintPiece* element : elements) {
    auto* figure = elementAs<SpielfigurPaintPiece>(element, PaintPieceSpielfigur);
    if (figure == nullptr || !figure->active) continue;
    // The old hover is taken away first and given again below if the figure is still under the
    // mouse. Figures in any other state are left alone, so a glow is never replaced by the hover.
    if (figure->state == StateHover) clearState(figure);
    // With no node near, nodeRow is -1, the same value as the path of a waiting figure; the first
    // test keeps those from matching.
    if (nodeRow >= 0 && figure->path == nodeRow && figure->step == nodeColumn && figure->state == 0)
      figure->state = StateHover;
  }
}
