#include "presentation/board/PlayerStatusPaintPiece.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "platform/engine/LayerCache.h"
#include "platform/engine/hgeFont.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/BoardText.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Match;
using xq::druvan::Player;

namespace {

constexpr float Pi = 3.1415927f;
constexpr float SlideSeconds = 0.75f;
constexpr float BonusDiscardSeconds = 0.6f;
constexpr uint32_t TextColour = 0xD0FFFFFFu;  // name and strength line
constexpr float NameGap = 8.0f;               // between a name and the strength on its line
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t HighlightWhite = 0x00FFFFFFu;
constexpr uint32_t GlowWhiteRgb = 0x00FFFFFFu;
constexpr uint32_t ShownPanelState = StatePulseGlow | StateKeep;  // 0x11
constexpr int VisibleRowPlaces = 8;
constexpr uint32_t TooltipBoxColour = 0xD0101010u;  // the dark, slightly see-through tooltip box
constexpr int SymbolKinds = 5;
constexpr int PanelSlots = 4;

// The symbol counters in the order the panel keeps them, and where each symbol stands.
const int32_t SymbolCounterKinds[SymbolKinds] = {xq::druvan::BonusSymbol25, xq::druvan::BonusSymbol23,
                                                 xq::druvan::BonusSymbol21, xq::druvan::BonusSymbol24,
                                                 xq::druvan::BonusSymbol22};
const LayoutPoint SymbolPlaces[SymbolKinds] = {{210, 46}, {242, 46}, {226, 78}, {210, 110}, {242, 110}};
constexpr LayoutPoint SymbolTotalPlace{226, 78};
constexpr LayoutPoint OverlayPlace{17, 30};
const char* const DifficultyKeys[4] = {"AIDifficultyEasy", "AIDifficultyNormal", "AIDifficultyHard",
                                       "AIDifficultyVeryHard"};

PlayerStatusPaintPiece::WishStoneNotice wishStoneNotice = nullptr;

float engineTime() { return theEngine != nullptr ? theEngine->Timer_GetTime() : 0.0f; }

bool isCampaign(const Match* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign;
}

bool isLocalHuman(const PlayerSlot* slot) { return slot != nullptr && slot->isHuman && slot->isLocal; }

const PlayerSlot* slotAt(const BoardView* view, int32_t seat) {
  if (view == nullptr || view->playerSlots == nullptr || seat < 0 || seat >= PlayerColourCount)
    return nullptr;
  return &view->playerSlots[seat];
}

// True when the text holds exactly one conversion and that one takes an int: %d or %i,
// with flags, a width and a precision given as digits ("%%" is a plain per cent sign).
bool takesOneInt(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    if (*p != 'd' && *p != 'i') return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string numberText(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return text;
}

// Seconds left as minutes and seconds; a used-up (negative) budget shows 00:00.
std::string timeText(float secondsLeft) {
  int32_t s = 0;
  if (secondsLeft > 0) s = secondsLeft < 1.0e9f ? static_cast<int32_t>(secondsLeft) : 1000000000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  return text;
}

}  // namespace

PlayerStatusPaintPiece::PlayerStatusPaintPiece(int32_t colour, PaintPieceSprite* panelSprite,
                                               PaintPieceSprite** cards, PaintPieceSprite* wishStone,
                                               PaintPieceSprite* coin, PaintPieceSprite** rowMarkers,
                                               PaintPieceSprite** details,
                                               PaintPieceSprite* const symbolPictures[PanelSymbolPictures])
    : BasePaintPiece(PaintPiecePlayerStatus, panelSprite),
      cardSprites(cards),
      wishStoneSprite(wishStone),
      coinSprite(coin),
      rowMarkerSprites(rowMarkers),
      detailSprites(details),
      colorIndex(colour) {
  for (auto& row : rows)
    for (int32_t& place : row) place = -1;
  tooltipVisible = false;
  tooltipRow = -1;
  // The board view hands the symbols as the pictures of kinds 21, 25, 22, 23, 24; the
  // panel keeps them in the order of its counters: 25, 23, 21, 24, 22.
  if (symbolPictures != nullptr) {
    symbolSprites[0] = symbolPictures[1];
    symbolSprites[1] = symbolPictures[3];
    symbolSprites[2] = symbolPictures[0];
    symbolSprites[3] = symbolPictures[4];
    symbolSprites[4] = symbolPictures[2];
    symbolSumSprite = symbolPictures[5];
    noSymbolSprite = symbolPictures[6];
  }
}

LayoutPoint PlayerStatusPaintPiece::panelPlace(int32_t slot, bool campaignMatch) {
  if (campaignMatch) return theLayout.firstPanelAlternative;
  return theLayout.playerPanelPositions[slot >= 0 && slot < PanelSlots ? slot : 0];
}

LayoutPoint PlayerStatusPaintPiece::rowCardPlace(LayoutPoint panel, int32_t colour, int32_t place,
                                                 bool campaignMatch) {
  const LayoutPoint first = campaignMatch ? theLayout.panelSizes[1] : theLayout.panelSizes[0];
  const LayoutPoint step = theLayout.panelSizes[2];
  return LayoutPoint{panel.x + first.x + step.x * colour, panel.y + first.y + step.y * place};
}

void PlayerStatusPaintPiece::setWishStoneNotice(WishStoneNotice notice) { wishStoneNotice = notice; }

Player* PlayerStatusPaintPiece::seat(Match* match) const {
  if (match == nullptr || playerIndex < 0 || playerIndex >= xq::druvan::MaxSeats) return nullptr;
  return match->players[playerIndex];
}

const PlayerSlot* PlayerStatusPaintPiece::slotOf(const BoardView* view) const {
  return slotAt(view, playerIndex);
}

void PlayerStatusPaintPiece::reset() {
  BasePaintPiece::reset();
  for (int i = 0; i < PanelCounterCount; ++i) {
    shownCounts[i] = 0;
    newCounts[i] = 0;
  }
  shownCoinPoints = 0;
  newCoinPoints = 0;
  pieceScore = 0;
  bonusScore = -4;
  panelSlot = 0;
  for (auto& row : rows)
    for (int32_t& place : row) place = -1;
  detailShown = false;
  rankShown = false;
  tutorialScoreGlow = false;
  blinkLastCards = false;
  blinkStart = engineTime();
  hoverRow = -1;
}

void PlayerStatusPaintPiece::readCounters(Match* match, int32_t counts[PanelCounterCount]) const {
  const Player* player = seat(match);
  counts[0] = player != nullptr ? player->counters[xq::druvan::BonusWishStone] : 0;
  for (int k = 0; k < SymbolKinds; ++k)
    counts[k + 1] = match->countCollectedBonuses(playerIndex, SymbolCounterKinds[k]);
}

void PlayerStatusPaintPiece::startScoreGlow() {
  animKind = AnimationHoldStepped;
  duration = theLayout.panelTime;
  elapsed = 0;
  animFlags = AnimationFlagGlow;
  highlight = true;
  highlightColor = HighlightWhite;
  animStarted = true;
}

void PlayerStatusPaintPiece::slideIn(bool campaignMatch) {
  const LayoutPoint place = panelPlace(panelSlot, campaignMatch);
  // The bottom place comes up from below the screen, the column in from the right.
  if (campaignMatch || panelSlot == 0)
    setPosition(place.x, theLayout.screenSize.y);
  else
    setPosition(theLayout.screenSize.x, place.y);
  startMove(place.x, place.y, 0.0f, 1.0f, SlideSeconds, 0, false);
}

void PlayerStatusPaintPiece::setup(Match* match, BoardView* view) {
  if (view == nullptr || view->playerSlots == nullptr) return;
  for (int32_t i = 0; i < PlayerColourCount; ++i) {
    if (view->playerSlots[i].colorIndex == colorIndex) {
      playerIndex = i;
      break;
    }
  }
  Player* player = seat(match);
  if (player == nullptr || !player->joined) return;

  const bool campaign = isCampaign(match);
  campaignPanel_ = campaign;
  active = true;
  visible = true;
  readCounters(match, shownCounts);
  if (view->gameMode == GameMode::Solitaire) shownCoinPoints = 2 * player->counters[xq::druvan::BonusCoin];
  pieceScore = player->pieceScore();
  bonusScore = player->bonusScore(campaign);

  int32_t firstHuman = 0;
  for (int32_t i = 0; i < PlayerColourCount; ++i) {
    if (isLocalHuman(&view->playerSlots[i])) {
      firstHuman = i;
      break;
    }
  }
  panelSlot = playerIndex - firstHuman;
  if (panelSlot < 0) panelSlot += match->numPlayers;
  if (panelSlot < 0 || panelSlot >= PanelSlots) panelSlot = 0;
  slideIn(campaign);
}

void PlayerStatusPaintPiece::sync(Match* match, BoardView* view) {
  if (!active) return;
  const Player* player = seat(match);
  if (player == nullptr) return;
  readCounters(match, newCounts);
  if (view != nullptr && isSolitaireLikeMode(view->gameMode))
    newCoinPoints = 2 * player->counters[xq::druvan::BonusCoin];
  // A row holds at most the panel's places; cards beyond them are not read.
  for (int c = 0; c < PanelRowColours; ++c) {
    const xq::druvan::CardStack& row = player->rows[c];
    for (int i = 0; i < PanelRowPlaces; ++i) {
      const xq::druvan::Card* card = i < row.count ? row.at(i) : nullptr;
      rows[c][i] = card != nullptr ? card->value : -1;
    }
  }
}

bool PlayerStatusPaintPiece::isAnimating() const {
  return bonusDiscardRunning || BasePaintPiece::isAnimating();
}

void PlayerStatusPaintPiece::refreshPieceScore(Match* match, BoardView*) {
  if (!active) return;
  const Player* player = seat(match);
  if (player == nullptr) return;
  const int32_t score = player->pieceScore();
  if (score == pieceScore) return;
  pieceScore = score;
  startScoreGlow();
}

void PlayerStatusPaintPiece::refreshBonusScore(Match* match, BoardView* view) {
  if (!active) return;
  Player* player = seat(match);
  if (player == nullptr) return;
  const int32_t score = player->bonusScore(isCampaign(match));
  // Each completed symbol set of a local human is announced once.
  if (isLocalHuman(slotOf(view))) {
    for (int k = 0; k < SymbolKinds; ++k) {
      if (player->noticeShown[k] || player->colorSymbolBonus(k) == 0) continue;
      player->noticeShown[k] = true;
      if (wishStoneNotice != nullptr) wishStoneNotice(match);
    }
  }
  if (score == bonusScore) return;
  bonusScore = score;
  startScoreGlow();
}

void PlayerStatusPaintPiece::readUnplacedPieces(Match* match, BoardView*) {
  const Player* player = seat(match);
  if (player == nullptr) return;
  int normal = 0;
  int twice = 0;
  int symbol = 0;
  player->countUnplacedByKind(&normal, &twice, &symbol);
}

void PlayerStatusPaintPiece::followShownPlayer(Match* match, BoardView* view) {
  if (!active || view == nullptr) return;
  const int32_t shown = view->shownPlayer;
  const int32_t seats = match != nullptr ? match->numPlayers : 0;
  if (isLocalHuman(slotAt(view, shown)) && seats > 0) {
    int32_t slot = playerIndex - shown;
    if (slot < 0) slot += seats;
    if (slot >= 0 && slot < PanelSlots && slot != panelSlot) {
      panelSlot = slot;
      const LayoutPoint place = panelPlace(slot, isCampaign(match));
      startMove(place.x, place.y, 0.0f, 1.0f, SlideSeconds, 0, false);
    }
  }
  const uint32_t wanted = playerIndex == shown ? ShownPanelState : 0;
  if (state != wanted) {
    state = wanted;
    pulseColor = White;
  }
}

void PlayerStatusPaintPiece::commitCounters() {
  if (!active) return;
  bool differs = newCoinPoints != shownCoinPoints;
  for (int i = 0; i < PanelCounterCount; ++i) differs = differs || newCounts[i] != shownCounts[i];
  if (differs) playBoardSound(SFX_COUNT_POINTS);
  for (int i = 0; i < PanelCounterCount; ++i) shownCounts[i] = newCounts[i];
  shownCoinPoints = newCoinPoints;
}

void PlayerStatusPaintPiece::drawPicture(PaintPieceSprite* picture, float px, float py) const {
  if (picture != nullptr) picture->Render(px, py, 0.0f, 1.0f, false);
}

// The score in white, then its glow pass: in the pulse colour for the winner and the
// tutorial, in the blinking highlight while the 0.6 s score glow runs. Both are drawn
// twice, which deepens the outline.
void PlayerStatusPaintPiece::drawScore() {
  const std::string text = numberText(pieceScore + bonusScore);
  const LayoutPoint at{x + theLayout.playerPanelOffsets[7].x, y + theLayout.playerPanelOffsets[7].y};
  const bool pulse = (rankShown && rank == 1) || tutorialScoreGlow;
  const bool glowing = animKind == AnimationHoldStepped && animStarted;
  for (int pass = 0; pass < 2; ++pass) {
    drawBoardText(Fonts::Galahad42Outline, at.x, at.y, HGETEXT_CENTER, White, text.c_str());
    if (pulse)
      drawBoardText(Fonts::Galahad42Glow, at.x, at.y, HGETEXT_CENTER, pulseColor, text.c_str());
    else if (glowing)
      drawBoardText(Fonts::Galahad42Glow, at.x, at.y, HGETEXT_CENTER, highlightColor, text.c_str());
  }
}

// The last eight cards of each row, the oldest on top. Unless plain, the row's last card
// glows under the mouse or blinks during the discard-bonus choice, and the flying card
// of the discard bonus takes its place.
void PlayerStatusPaintPiece::drawRows(bool campaignMatch, bool plain) {
  const LayoutPoint panel{x, y};
  for (int32_t c = 0; c < PanelRowColours; ++c) {
    const int32_t n = rowCardCount(c);
    const int32_t last = n - 1;
    const int32_t first = std::max(0, n - VisibleRowPlaces);
    const bool flying = !plain && (bonusDiscardRunning || bonusDiscardLanded) && c == bonusDiscardColor;
    for (int32_t i = first; i < PanelRowPlaces; ++i) {
      const int32_t v = rows[c][i];
      if (v < 0 || v >= CardValueCount || cardSprites == nullptr) continue;
      PaintPieceSprite* picture = cardSprites[c * CardValueCount + v];
      if (picture == nullptr) continue;
      const LayoutPoint at = rowCardPlace(panel, c, i - first, campaignMatch);
      if (flying && i == last) {
        // The flying card: on its pile once landed, still in its row before its first step.
        if (bonusDiscardLanded) {
          const LayoutPoint pile = DropDeckPaintPiece::discardPilePlace(GameMode::LocalClassic, c);
          drawPicture(picture, pile.x, pile.y);
        } else if (bonusDiscardStartX == -1.0f) {
          picture->Render(at.x, at.y, bonusDiscardRotation, 1.0f, false);
        } else {
          picture->Render(bonusDiscardX, bonusDiscardY, bonusDiscardRotation, 1.0f, false);
        }
      } else if (!plain && i == last && hoverRow == c) {
        picture->RenderGlow(at.x, at.y, 0.0f, 1.0f, White);
      } else if (!plain && i == last && blinkLastCards) {
        const int phase = static_cast<int>((engineTime() - blinkStart) * theLayout.pulseSpeed + 255.0f);
        const uint32_t alpha = static_cast<uint32_t>(std::abs(phase % 511 - 255));
        picture->RenderGlow(at.x, at.y, 0.0f, 1.0f, alpha << 24 | GlowWhiteRgb);
      } else {
        picture->Render(at.x, at.y, 0.0f, 1.0f, false);
      }
    }
  }
}

// The "..." tab over each row that holds more cards than the panel shows. The markers
// come after the rows: the marker place lies on the row's first card, and the marker's
// picture stands above that card's value, over its top edge.
void PlayerStatusPaintPiece::drawOverflowMarkers(bool campaignMatch) {
  if (rowMarkerSprites == nullptr) return;
  const LayoutPoint marker = campaignMatch ? theLayout.panelSizes[5] : theLayout.panelSizes[4];
  for (int32_t c = 0; c < PanelRowColours; ++c)
    if (isRowOverflowing(c))
      drawPicture(rowMarkerSprites[c], x + marker.x + theLayout.panelSizes[2].x * c, y + marker.y);
}

// Every card of one row in laid order, in columns of eight over the detail background.
void PlayerStatusPaintPiece::drawDetail() {
  if (detailSprites != nullptr && colorIndex >= 0 && colorIndex < PlayerColourCount)
    drawPicture(detailSprites[colorIndex], x + theLayout.panelTextOffsets[0].x,
                y + theLayout.panelTextOffsets[0].y);
  if (detailColor < 0 || detailColor >= PanelRowColours || cardSprites == nullptr) return;
  const LayoutPoint first = theLayout.panelTextOffsets[1];
  const LayoutPoint step = theLayout.panelTextOffsets[2];
  int32_t k = 0;
  for (int32_t v : rows[detailColor]) {
    if (v < 0) continue;
    if (v < CardValueCount) {
      drawPicture(cardSprites[detailColor * CardValueCount + v],
                  x + first.x + step.x * (k / VisibleRowPlaces),
                  y + first.y + step.y * (k % VisibleRowPlaces));
    }
    ++k;
  }
}

void PlayerStatusPaintPiece::render(Match* match, BoardView* view) {
  BasePaintPiece::render(match, view);
  // The texts and rows change more often than the panel's picture under them.
  LayerCache::mark(this, 1);
  if (!active || !visible) return;
  if (match == nullptr) {
    renderTutorial(view);
    return;
  }
  const bool campaign = isCampaign(match);
  const PlayerSlot* slot = slotOf(view);
  const Player* player = seat(match);
  const GameMode mode = view != nullptr ? view->gameMode : GameMode::Tutorial;
  const bool timeLimit = view != nullptr && view->hasTimeLimit;
  const LayoutPoint* offsets = theLayout.playerPanelOffsets;

  // The strength of a computer seat; once the match has ended the final rank before it,
  // so that a computer seat's panel still says how strong it played.
  std::string line;
  if (slot != nullptr && !slot->isHuman && slot->aiDifficulty >= 0 && slot->aiDifficulty < 4) {
    if (const char* strength = getText(DifficultyKeys[slot->aiDifficulty]))
      line = "(" + std::string(strength) + ")";
  }
  if (rankShown && !isSolitaireLikeMode(mode)) {
    std::string rankText;
    if (const char* format = getText("Ranking")) {
      if (takesOneInt(format)) {
        char text[256];
        std::snprintf(text, sizeof text, format, rank);
        rankText = text;
      } else {
        rankText = numberText(rank);
      }
    }
    line = rankText.empty() || line.empty() ? rankText + line : rankText + " " + line;
  }
  drawBoardText(Fonts::Arnold18, x + offsets[10].x, y + offsets[10].y, HGETEXT_RIGHT, TextColour,
                line.c_str());
  if (!campaign && slot != nullptr) {
    // The name keeps to the panel, left of the strength or rank on its line.
    const hgeFont* font = theLayout.fonts[Fonts::Arnold18];
    const float lineWidth =
        font != nullptr && !line.empty() ? font->GetStringWidth(line.c_str()) + NameGap : 0.0f;
    const std::string name =
        fitName(slot->name, sizeof slot->name, font, offsets[10].x - offsets[9].x - lineWidth);
    drawBoardText(Fonts::Arnold18, x + offsets[9].x, y + offsets[9].y, HGETEXT_LEFT, TextColour,
                  name.c_str());
  }

  if (timeLimit && player != nullptr && player->joined && slot != nullptr) {
    drawBoardText(Fonts::Galahad28Outline, x + offsets[8].x, y + offsets[8].y, HGETEXT_CENTER, White,
                  timeText(slot->timeLeft).c_str());
  }

  if (!campaign && shownCounts[0] > 0) {
    const LayoutPoint at = mode == GameMode::Solitaire || timeLimit ? offsets[0] : theLayout.counterOffset;
    drawPicture(wishStoneSprite, x + at.x, y + at.y);
    drawBoardText(Fonts::Galahad28Outline, x + at.x + offsets[1].x, y + at.y + offsets[1].y, HGETEXT_LEFT,
                  White, numberText(shownCounts[0]).c_str());
  }

  if (match->mode == xq::druvan::MatchModeMoorvale) {
    bool detailed = false;
    if (view != nullptr && view->isLanMode()) {
      detailed = isLocalHuman(slot);
    } else if (slot != nullptr && slot->isHuman) {
      detailed = !slot->isLocal || (view != nullptr && playerIndex == view->shownPlayer);
      bool otherHuman = false;
      for (int32_t i = 0; i < xq::druvan::MaxSeats; ++i) {
        const PlayerSlot* other = slotAt(view, i);
        if (i != playerIndex && match->players[i] != nullptr && other != nullptr && other->isHuman)
          otherHuman = true;
      }
      if (!otherHuman) detailed = true;
    }
    // A count stands beside its tile on the right, as the wish stones' count does, where
    // the panel has room there (the sum, the middle and the right column); the left
    // column's right neighbours leave it none, so its counts keep to their tiles' upper
    // right corner.
    const LayoutPoint inside = offsets[3], beside = offsets[1];
    auto drawCount = [&](LayoutPoint at, bool roomBeside, int32_t n) {
      if (roomBeside)
        drawBoardText(Fonts::Galahad28Outline, at.x + beside.x, at.y + beside.y, HGETEXT_LEFT, White,
                      numberText(n).c_str());
      else
        drawBoardText(Fonts::Galahad28Outline, at.x + inside.x, at.y + inside.y, HGETEXT_RIGHT, White,
                      numberText(n).c_str());
    };
    if (detailed) {
      for (int k = 0; k < SymbolKinds; ++k) {
        const int32_t n = shownCounts[k + 1];
        if (n <= 0) continue;
        const LayoutPoint at{x + SymbolPlaces[k].x, y + SymbolPlaces[k].y};
        drawPicture(symbolSprites[k], at.x, at.y);
        if (n > 1) drawCount(at, SymbolPlaces[k].x > SymbolPlaces[0].x, n);
      }
    } else {
      int32_t sum = 0;
      for (int k = 0; k < SymbolKinds; ++k) sum += shownCounts[k + 1];
      const LayoutPoint at{x + SymbolTotalPlace.x, y + SymbolTotalPlace.y};
      if (sum > 0) drawPicture(symbolSumSprite, at.x, at.y);
      if (sum > 1) drawCount(at, true, sum);
    }
  }

  if (!campaign) {
    if (shownCoinPoints > 0) {
      const LayoutPoint at{x + offsets[5].x, y + offsets[5].y};
      drawPicture(coinSprite, at.x, at.y);
      drawBoardText(Fonts::Galahad28Outline, at.x + offsets[6].x, at.y + offsets[6].y, HGETEXT_LEFT, White,
                    numberText(shownCoinPoints).c_str());
    }
    drawScore();
  }

  drawRows(campaign, false);
  drawOverflowMarkers(campaign);
  if (detailShown) drawDetail();

  if (view != nullptr && slot != nullptr) {
    const bool lan = view->isLanMode();
    const bool outOfTime = timeLimit && player != nullptr && !player->joined && (!lan || slot->active);
    if (outOfTime)
      drawPicture(view->timeOverSprite, x + OverlayPlace.x, y + OverlayPlace.y);
    else if (lan && !slot->active)
      drawPicture(slot->leftGame ? view->playerLeftSprite : view->connectionLostSprite, x + OverlayPlace.x,
                  y + OverlayPlace.y);
  }
}

// Where a row's tooltip box stands: a row that needs one holds more cards than the panel
// shows, so the box is taller than the panel's frame and stands outside it, clear of its
// border: left of a panel at the screen's right edge, with its top at the row's first
// card, and above any other panel, over the row. Either way it keeps on the screen with a
// small gap to its edges; a box taller than the screen (no row gets so long) starts at
// the top.
PlayerStatusPaintPiece::TooltipBox PlayerStatusPaintPiece::tooltipBox(LayoutPoint panel, LayoutPoint rowTop,
                                                                      float width, float height) {
  constexpr float PanelWidth = 300.0f, Gap = 4.0f;
  const float screenLeft = theLayout.screenOrigin.x, screenTop = theLayout.screenOrigin.y;
  const float screenRight = screenLeft + theLayout.screenSize.x;
  const float screenBottom = screenTop + theLayout.screenSize.y;
  const bool atRightEdge = panel.x + PanelWidth >= screenRight - 1.0f;
  const bool roomAbove = panel.y - Gap - height >= screenTop + Gap;
  TooltipBox box{};
  if (atRightEdge || !roomAbove) {
    box.left = panel.x - Gap - width;
    box.top = rowTop.y - theLayout.handCardHalfSize.y - Gap;
  } else {
    box.left = rowTop.x - width / 2.0f;
    box.top = panel.y - Gap - height;
  }
  box.left = std::clamp(box.left, screenLeft + Gap, screenRight - Gap - width);
  box.top = std::min(box.top, screenBottom - Gap - height);
  box.top = std::max(box.top, screenTop + (height + 2.0f * Gap <= screenBottom - screenTop ? Gap : 0.0f));
  return box;
}

// The panel shows only the last eight cards of a row; the tooltip lists all of them,
// oldest on top, in a column outside the panel that stays on the screen.
void PlayerStatusPaintPiece::renderTooltip() {
  if (!tooltipVisible || !active || !visible) return;
  if (tooltipRow < 0 || tooltipRow >= PanelRowColours || cardSprites == nullptr) return;
  const bool campaignMatch = campaignPanel_;
  const int32_t n = rowCardCount(tooltipRow);
  if (n <= 0) return;
  const LayoutPoint step = theLayout.panelSizes[2];
  const LayoutPoint half = theLayout.handCardHalfSize;
  const LayoutPoint rowTop = rowCardPlace(LayoutPoint{x, y}, tooltipRow, 0, campaignMatch);
  const float margin = 4.0f;
  const float width = 2.0f * (half.x + margin);
  const float height = 2.0f * (half.y + margin) + step.y * static_cast<float>(n - 1);
  const TooltipBox placed = tooltipBox(LayoutPoint{x, y}, rowTop, width, height);
  const float centreX = placed.left + width / 2.0f;
  const float top = placed.top;

  hgeQuad box{};
  const float left = centreX - width / 2.0f;
  const float corners[4][2] = {
      {left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
  for (int k = 0; k < 4; ++k) {
    box.v[k].x = corners[k][0];
    box.v[k].y = corners[k][1];
    box.v[k].col = TooltipBoxColour;
  }
  box.tex = 0;
  box.blend = BLEND_DEFAULT;
  theEngine->Gfx_RenderQuad(&box);

  int32_t shown = 0;
  for (int32_t i = 0; i < PanelRowPlaces; ++i) {
    const int32_t v = rows[tooltipRow][i];
    if (v < 0 || v >= CardValueCount) continue;
    PaintPieceSprite* picture = cardSprites[tooltipRow * CardValueCount + v];
    if (picture != nullptr)
      picture->Render(centreX, top + margin + half.y + step.y * static_cast<float>(shown), 0.0f, 1.0f, false);
    ++shown;
  }
}

void PlayerStatusPaintPiece::renderTutorial(BoardView*) {
  const LayoutPoint* offsets = theLayout.playerPanelOffsets;
  drawBoardText(Fonts::Arnold18, x + offsets[9].x, y + offsets[9].y, HGETEXT_LEFT, TextColour,
                getText(playerIndex == 0 ? "TutorialPlayer1Name" : "TutorialPlayer2Name"));
  const LayoutPoint at{x + theLayout.counterOffset.x, y + theLayout.counterOffset.y};
  drawPicture(wishStoneSprite, at.x, at.y);
  drawBoardText(Fonts::Galahad28Outline, at.x + offsets[1].x, at.y + offsets[1].y, HGETEXT_LEFT, White,
                numberText(shownCounts[0]).c_str());
  drawScore();
  drawRows(false, true);
  drawOverflowMarkers(false);
  if (detailShown) drawDetail();
}

void PlayerStatusPaintPiece::unusedRefresh(Match*, BoardView*) {}

void PlayerStatusPaintPiece::unusedSetting(int32_t) {}

void PlayerStatusPaintPiece::tutorialShow() {
  if (colorIndex != 0 && colorIndex != 1) return;
  playerIndex = colorIndex;
  panelSlot = colorIndex;
  campaignPanel_ = false;
  active = true;
  visible = true;
  detailShown = false;
  slideIn(false);
}

void PlayerStatusPaintPiece::tutorialAddRowCard(int32_t colour, int32_t cardValue) {
  if (!active || colour < 0 || colour >= PanelRowColours) return;
  for (int32_t& place : rows[colour]) {
    if (place >= 0) continue;
    place = cardValue;
    return;
  }
}

void PlayerStatusPaintPiece::tutorialAddPieceScore(int32_t points) {
  if (!active) return;
  pieceScore += points;
  startScoreGlow();
}

void PlayerStatusPaintPiece::tutorialAddBonusScore(int32_t points) {
  if (!active) return;
  bonusScore += points;
  startScoreGlow();
}

void PlayerStatusPaintPiece::tutorialAddWishStone() {
  if (active) shownCounts[0] += 1;
}

bool PlayerStatusPaintPiece::isRowOverflowing(int32_t colour) const { return rowCardCount(colour) > 8; }

int32_t PlayerStatusPaintPiece::rowCardCount(int32_t colour) const {
  if (colour < 0 || colour >= PanelRowColours) return 0;
  int32_t n = 0;
  for (int32_t place : rows[colour])
    if (place >= 0) ++n;
  return n;
}

void PlayerStatusPaintPiece::startBonusDiscardAnimation(int32_t colour) {
  // The colour may come from the network: a flight of no row could never end.
  if (colour < 0 || colour >= PanelRowColours) return;
  bonusDiscardElapsed = 0;
  bonusDiscardRotation = -2 * Pi;
  bonusDiscardColor = colour;
  bonusDiscardRunning = true;
  bonusDiscardLanded = false;
  bonusDiscardX = -1.0f;
  bonusDiscardY = -1.0f;
  bonusDiscardStartX = -1.0f;
  bonusDiscardStartY = -1.0f;
  playBoardSound(SFX_CARD_SINGLE);
}

// The card spins one full turn back to rest while it flies from its row to the classic
// discard pile of its colour.
void PlayerStatusPaintPiece::stepBonusDiscard(float dt) {
  bonusDiscardLanded = false;
  // The flight moves while its panel is shown, as it is drawn.
  if (!bonusDiscardRunning || !active || !visible) return;
  const int32_t c = bonusDiscardColor;
  const int32_t n = rowCardCount(c);
  // A flight whose row holds no card (or of no row) has nothing to show and ends.
  if (c < 0 || c >= PanelRowColours || n == 0) {
    bonusDiscardRunning = false;
    return;
  }
  if (bonusDiscardStartX == -1.0f) {
    const int32_t place = (n - 1) - std::max(0, n - VisibleRowPlaces);
    const LayoutPoint from = rowCardPlace(LayoutPoint{x, y}, c, std::max(0, place), campaignPanel_);
    bonusDiscardStartX = bonusDiscardX = from.x;
    bonusDiscardStartY = bonusDiscardY = from.y;
  }
  bonusDiscardElapsed += dt * getGameSpeedFactor();
  const LayoutPoint target = DropDeckPaintPiece::discardPilePlace(GameMode::LocalClassic, c);
  if (bonusDiscardElapsed >= BonusDiscardSeconds) {
    bonusDiscardLanded = true;
    bonusDiscardRotation = 0;
    bonusDiscardRunning = false;
    bonusDiscardStartX = -1.0f;
    bonusDiscardStartY = -1.0f;
    return;
  }
  const float t = std::fmin(1.0f, dt / (BonusDiscardSeconds - bonusDiscardElapsed));
  bonusDiscardX += (target.x - bonusDiscardX) * t;
  bonusDiscardY += (target.y - bonusDiscardY) * t;
  bonusDiscardRotation += (0.0f - bonusDiscardRotation) * t;
}
