// The in-game screen's menu (New, Exit), the Esc and F1 keys, the row tooltips, the
// drawing of the screen with its help line and solitaire info, and the results of the
// boxes it opened.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/TextFormat.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/GameScreenLayout.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "audio/AudioFileNames.h"
#include "audio/musicmanager.h"
#include "audio/singleton.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/SolPunkteTafelPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegpunktePaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Player;

namespace {

constexpr uint32_t MenuTextColour = 0xFFD7E884u;
constexpr uint32_t MenuHighlightColour = 0xFFFFFFFFu;
constexpr uint32_t SolitaireInfoColour = 0xFFD7E8C0u;
constexpr int SolitaireHandSizes[3] = {8, 7, 6};
// The end line of a solitaire game that ran out of cards counts the figures short of
// their last step: one key for one figure, one for several.
constexpr const char* SolitaireOneFigureShortKey = "InGameMenuNewHelptextSolitaireDrawPileEmpty";
constexpr const char* SolitaireFiguresShortKey = "InGameMenuNewHelptextSolitaireDrawPileEmptyFigures";

hgeFont* font(int which) { return theLayout.fonts[which]; }

LayoutPoint onScreen(LayoutPoint p) {
  return {theLayout.screenOrigin.x + p.x, theLayout.screenOrigin.y + p.y};
}

LayoutPoint menuItemPoint(int item) {
  return onScreen({theLayout.inGameMenuPosition.x + theLayout.inGameMenuItemOffsets[item].x,
                   theLayout.inGameMenuPosition.y + theLayout.inGameMenuItemOffsets[item].y});
}

bool overMenuItem(int item, float x, float y) { return inGameMenuItemAt(x, y) == item; }

void drawMenuItem(int item, bool highlighted) {
  hgeFont* f = font(highlighted ? Fonts::Galahad28Highlight : Fonts::Galahad28);
  const char* text = getText(item == 0 ? "InGameMenuNew" : "InGameMenuExit");
  if (f == nullptr || text == nullptr) return;
  const LayoutPoint at = onScreen({theLayout.inGameMenuPosition.x + theLayout.inGameMenuItemOffsets[item].x,
                                   theLayout.inGameMenuPosition.y + theLayout.inGameMenuItemOffsets[item].y});
  f->Render(at.x, at.y, HGETEXT_CENTER, text);
}

// A string-table text that takes one int, formatted into the buffer; a text whose
// conversions do not fit is shown as it stands.
void formatOneInt(char (&buffer)[256], const char* key, int value) {
  const char* text = getText(key);
  if (text == nullptr) {
    buffer[0] = '\0';
  } else if (formatMatches(text, "d")) {
    std::snprintf(buffer, sizeof buffer, text, value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%s", text);
  }
}

// The help line of a card request: lay a card, or put one away when none fits a row.
const char* playCardKey(xq::druvan::Match* match, xq::druvan::Player* player) {
  return handHasPlayableCard(match, player) ? "PlayerInputHelptextPlayCard"
                                            : "PlayerInputHelptextDiscardCard";
}

}  // namespace

const char* startFigureHelpKey(int normal, int twice, int symbol) {
  struct Offer {
    bool twice, symbol, single;
    const char* key;
  };
  static const Offer offers[] = {
      {true, false, true, "PlayerInputHelptextChooseDoubleOrSingle"},
      {true, true, true, "PlayerInputHelptextChooseDoubleSymbolOrSingle"},
      {false, true, true, "PlayerInputHelptextChooseSymbolOrSingle"},
      {true, true, false, "PlayerInputHelptextChooseDoubleOrSymbol"},
  };
  for (const Offer& offer : offers)
    if (offer.twice == (twice > 0) && offer.symbol == (symbol > 0) && offer.single == (normal > 0))
      return offer.key;
  // One kind waits (the match takes it by itself): any figure the board marks.
  return "PlayerInputHelptextChoosePiece";
}

const char* noJokerHelpKey(int way, xq::druvan::CampaignJoker kind) {
  using xq::druvan::JokerSource;
  const bool points = kind == xq::druvan::CampaignJoker::Points;
  switch (xq::druvan::campaignJokerSource(way, kind)) {
    case JokerSource::ThisWay:
      return points ? "PlayerInputHelptextPointsJokerNone" : "PlayerInputHelptextRepeatJokerNone";
    case JokerSource::LaterWay:
      return points ? "PlayerInputHelptextPointsJokerNoneLaterWay"
                    : "PlayerInputHelptextRepeatJokerNoneLaterWay";
    case JokerSource::None:
      break;
  }
  return points ? "PlayerInputHelptextPointsJokerNoneLastWay" : "PlayerInputHelptextRepeatJokerNoneLastWay";
}

int inGameMenuItemAt(float x, float y) {
  hgeFont* f = font(Fonts::Galahad28);
  if (f == nullptr) return -1;
  const float exitTop = menuItemPoint(1).y;
  for (int item = 0; item < 2; ++item) {
    const char* text = getText(item == 0 ? "InGameMenuNew" : "InGameMenuExit");
    if (text == nullptr) continue;
    const LayoutPoint at = menuItemPoint(item);
    const float halfWidth = f->GetStringWidth(text) / 2.0f;
    float bottom = at.y + f->GetHeight() - 1.0f;
    if (item == 0 && bottom > exitTop - 1.0f) bottom = exitTop - 1.0f;
    if (x >= at.x - halfWidth && x <= at.x + halfWidth && y >= at.y && y <= bottom) return item;
  }
  return -1;
}

int rowTooltipAreaAt(float panelX, float panelY, bool campaign, float x, float y) {
  const float top = panelY + (campaign ? 26.0f : 27.0f);
  if (y < top || y >= top + 165.0f) return -1;
  for (int row = 0; row < PanelRowColours; ++row) {
    const float left = panelX + (campaign ? 23.0f : 24.0f) + 33.0f * static_cast<float>(row);
    if (x >= left && x < left + 30.0f) return row;
  }
  return -1;
}

bool panelClockAt(float panelX, float panelY, float x, float y) {
  // "00:00" in the clock's font is some 60 pixels wide and 28 high.
  constexpr float HalfWidth = 36.0f, Height = 30.0f;
  const LayoutPoint at = theLayout.playerPanelOffsets[8];
  const float cx = panelX + at.x, top = panelY + at.y;
  return x >= cx - HalfWidth && x <= cx + HalfWidth && y >= top && y < top + Height;
}

bool GameStageGame::handleMenuAndHotkeys(float dt) {
  const InputSnapshot in = frameInput();
  // A key that closed an overlay in this frame (Esc on the rules pages) was the
  // overlay's: it neither asks to leave nor opens the rules again.
  const int key = gamescreen::inputBlocked() ? 0 : in.key;
  if (key == HGEK_ESCAPE && !chat_.editing()) {
    askToLeave();
    return false;
  }
  if (key == HGEK_F1) {
    const ModeTraits t = traits();
    gamescreen::openRules(t.solitaire, t.campaign, t.moorvale);
    return false;
  }
  if (!in.mouseOver) return false;
  const float mx = in.x;
  const float my = in.y;
  if (!endSequence_.running()) boardView->updateHover(mx, my);

  boardInput_.updateRowTooltips(dt, mx, my);
  if (in.leftUp && clickMenuItem(mx, my)) return false;

  // A click on the panel starts editing the chat line; the panel then takes the frame.
  if (isNetworkMode()) handleChatInput();
  return false;
}

// A released click at (mx, my) on the menu's New or Exit; true when it hit one.
bool GameStageGame::clickMenuItem(float mx, float my) {
  if (overMenuItem(0, mx, my)) {
    // New is neither drawn nor taken where the mode or a finished level rules it out.
    if (!showsNewItem()) return true;
    playGuiSound(SFX_CLICK_POS);
    if (endSequence_.running()) {
      notify(MessageBoxTag::NewGame, MessageBoxButton::OkRight, nullptr);
    } else {
      gamescreen::showSmallMessageBox(MessageBoxTag::NewGame, this, getText("MessageBoxTitleNewGame"),
                                      MessageBoxType::CancelOk);
    }
    return true;
  }
  if (overMenuItem(1, mx, my)) {
    playGuiSound(SFX_CLICK_POS);
    askToLeave();
    return true;
  }
  return false;
}

// Asks whether the player means to leave the match; once the match is over there is
// nothing left to lose, and the screen leaves without asking.
void GameStageGame::askToLeave() {
  if (match != nullptr && match->isGameOver()) {
    notify(MessageBoxTag::ExitGame, MessageBoxButton::OkRight, nullptr);
    return;
  }
  gamescreen::showSmallMessageBox(MessageBoxTag::ExitGame, this, getText("MessageBoxTitleExitGame"),
                                  MessageBoxType::CancelOk);
}

// The drawing is split into parts so that the steady ones (background, menu panel,
// path tiles, the panels' frames, ...) are drawn once and reused while they stay alike.
void GameStageGame::render() {
  const bool layered = layers.begin();
  if (backgroundSprite != nullptr)
    backgroundSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
  if (match != nullptr) {
    LayerCache::mark(this, 1);
    renderHelpText();
    LayerCache::mark(this, 2);
    renderMenu();
    LayerCache::mark(this, 6);
    if (traits().solitaire) renderSolitaireInfo();
    boardView->render(match);
    LayerCache::mark(this, 7);
    if (endSequence_.running()) renderEndPicture();
    LayerCache::mark(this, 8);
    renderDruidMessage();
    LayerCache::mark(this, 9);
    // The mouse is the one the frame's update took.
    if (frameInput_.mouseOver && gamescreen::isCurrentStage(this) && theLayout.gameCursor != nullptr)
      theLayout.gameCursor->Render(frameInput_.x, frameInput_.y);
  }
  if (layered) layers.finish();
}

bool GameStageGame::showsNewItem() const {
  return traits().offersNew && !(endSequence_.running() && isSolitaireLevelComplete());
}

const char* GameStageGame::endOfMatchKey() const {
  // A solitaire game that ends here did not pass its level (a passed level goes on to the
  // next); a match that ran out of cards says so.
  const bool pileEmpty = match->drawPile.drawableCount() == 0;
  if (match->mode == xq::druvan::MatchModeSolitaire) {
    if (!pileEmpty) return "InGameMenuNewHelptextLevelNotPassed";
    return endSequence_.solitaireFiguresShort() == 1 ? SolitaireOneFigureShortKey : SolitaireFiguresShortKey;
  }
  // A LAN client offers no New: the next game is the host's to start.
  if (traits().client)
    return pileEmpty ? "InGameMenuNewHelptextLanClientDrawPileEmpty" : "InGameMenuNewHelptextLanClient";
  return pileEmpty ? "InGameMenuNewHelptextDrawPileEmpty" : "InGameMenuNewHelptext";
}

const char* GameStageGame::helpLineText(const char* key, char (&line)[256]) const {
  if (key == nullptr) return nullptr;
  const char* text = getText(key);
  if (std::strcmp(key, SolitaireOneFigureShortKey) != 0 && std::strcmp(key, SolitaireFiguresShortKey) != 0)
    return text;
  formatChecked(line, sizeof line, text, "d", endSequence_.solitaireFiguresShort());
  return line;
}

const char* GameStageGame::helpLineKey() const {
  if (match == nullptr) return nullptr;
  // A clock says nothing of itself: the line names it while the mouse is over one.
  if (boardView->hasTimeLimit && frameInput_.mouseOver) {
    for (int s = 0; s < playerCount && s < 4; ++s) {
      const Player* player = seatPlayer(s);
      const LayoutPoint panel = boardView->playerStatusPosition(s);
      if (player != nullptr && player->joined && panelClockAt(panel.x, panel.y, frameInput_.x, frameInput_.y))
        return "PlayerPanelClockHelptext";
    }
  }
  // While the board moves no seat is asked, except that the seat that begins keeps its
  // first question on the line from the deal until its first card.
  if (introRunning || boardView->isAnimating()) return openingHelpLineKey();
  if (match->isGameOver()) {
    // The finished board tells the player how to go on: by New, or on a LAN client by
    // the host's next game.
    if (endSequence_.step() != EndFinished || (!showsNewItem() && !traits().client)) return nullptr;
    return endOfMatchKey();
  }
  if (currentPlayer < 0 || currentPlayer >= 4 || !players[currentPlayer].isHuman ||
      !players[currentPlayer].isLocal)
    return nullptr;
  Player* player = seatPlayer(currentPlayer);
  if (player == nullptr || player->getType() != xq::druvan::PlayerTypeHuman) return nullptr;
  // A LAN client's own seat is asked by the host's request, which this machine answers;
  // its copy of the match is never stepped into the decision itself.
  const bool client = traits().client;
  if (client ? !clientRequest_.isOut() : !player->isDecisionPending()) return nullptr;
  const int request = client ? clientRequest_.remoteRequest() : player->phase;
  switch (request) {
    case xq::druvan::PhasePlayCard:
      // A refused click says why; with no card that fits a row, the only move left is to
      // put one away.
      if (const char* refused = boardInput_.refusedCardKey(player)) return refused;
      return playCardKey(match, player);
    case xq::druvan::PhaseChoosePiece: {
      if (match->mode == xq::druvan::MatchModeMoorvale || match->isOverflowChoice(player))
        return "PlayerInputHelptextChoosePiece";
      int normal = 0, twice = 0, symbol = 0;
      player->countUnplacedByKind(&normal, &twice, &symbol);
      return startFigureHelpKey(normal, twice, symbol);
    }
    case xq::druvan::PhaseColorToMove:
    case xq::druvan::PhaseChooseNode:
      // In Moorvale the choice is one of the two marked cells of a fork.
      return match->mode == xq::druvan::MatchModeMoorvale ? "PlayerInputHelptextChooseCell"
                                                          : "PlayerInputHelptextChooseColor";
    case xq::druvan::PhaseBonusActPiece:
    case RequestChooseOverflowPiece:
      return "PlayerInputHelptextChoosePiece";
    case xq::druvan::PhaseChooseDiscardBonusCard:
      // The hand cards and the rows' top cards glow: any of them may go.
      return "PlayerInputHelptextDiscardBonusCard";
    case xq::druvan::PhaseCardToDraw:
    case xq::druvan::PhaseCardToDrawAfterDiscardBonus:
      if (match->mode == xq::druvan::MatchModeCampaign) return nullptr;
      for (int c = 0; c < xq::druvan::MaxColorSlots; ++c)
        if (match->canDrawFromDiscardPile(c)) return "PlayerInputHelptextDrawCard";
      return nullptr;
    default:
      return nullptr;
  }
}

// While the opening deal of a local game runs, and the board settles after it, no seat is
// asked yet; the seat that begins reads what its first turn will ask of it (a card) from
// the start until it has laid or put away its first card, when it is a player at this
// machine.
const char* GameStageGame::openingHelpLineKey() const {
  if (mode != GameMode::LocalClassic && mode != GameMode::LocalMoorvale) return nullptr;
  for (int s = 0; s < 4; ++s) {
    Player* player = seatPlayer(s);
    if (player == nullptr || !player->joined) continue;
    if (!players[s].isHuman || !players[s].isLocal || player->getType() != xq::druvan::PlayerTypeHuman ||
        players[s].cardsPlayed > 0)
      return nullptr;
    return playCardKey(match, player);
  }
  return nullptr;
}

bool GameStageGame::jokerHelpLine(char (&line)[256]) const {
  if (match == nullptr || !traits().campaign || match->isGameOver() || !frameInput_.mouseOver) return false;
  const int hit = boardInput_.hitTestAt(HitMode::Hand, 0, frameInput_.x, frameInput_.y);
  const bool points = hit == HitElement::PointsJoker;
  if (!points && hit != HitElement::RepeatJoker) return false;
  // A button without jokers is drawn greyed; its line says where new ones can still come from.
  const int left = points ? match->pointsJokers : match->repeatJokers;
  if (left <= 0) {
    const auto kind = points ? xq::druvan::CampaignJoker::Points : xq::druvan::CampaignJoker::Clover;
    formatChecked(line, sizeof line, getText(noJokerHelpKey(match->campaignWay, kind)), "");
  } else if (points) {
    formatChecked(line, sizeof line, getText("PlayerInputHelptextPointsJoker"), "dd", left,
                  match->solBonusPointsValue());
  } else {
    formatChecked(line, sizeof line, getText("PlayerInputHelptextRepeatJoker"), "d", left);
  }
  return line[0] != '\0';
}

bool GameStageGame::campaignBoardHelpLine(char (&line)[256]) const {
  line[0] = '\0';
  if (match == nullptr || !traits().campaign || match->isGameOver() || !frameInput_.mouseOver ||
      boardView == nullptr)
    return false;
  const xq::druvan::CampaignLevel* level = match->level();
  Player* seat = match->players[0];
  if (level == nullptr || seat == nullptr) return false;
  const float x = frameInput_.x - theLayout.screenOrigin.x, y = frameInput_.y - theLayout.screenOrigin.y;
  // The step values right of the paths, each right-aligned at its point.
  for (int step = 0; step < level->pathLength; ++step) {
    float right = 0, top = 0;
    int points = 0;
    if (!WegpunktePaintPiece::labelOf(*level, step, right, top, points)) continue;
    if (x >= right - 90 && x < right + 20 && y >= top && y < top + 32) {
      formatChecked(line, sizeof line, getText("PlayerInputHelptextStepPoints"), "d", points);
      return line[0] != '\0';
    }
  }
  // A row of the wish-stone table.
  const WunschsteinTabellePaintPiece* table = boardView->findWishStoneTable();
  const int row = table != nullptr && table->visible ? table->rowAt(x, y) : -1;
  if (row >= 0) {
    formatChecked(line, sizeof line, getText("PlayerInputHelptextWishStoneRow"), "ddd", row,
                  level->wishStonePoints(row), seat->counters[xq::druvan::BonusWishStone]);
    return line[0] != '\0';
  }
  // The coin pile with its count below it (shown from the granite way on).
  const CoinStackPaintPiece* coins = boardView->findCoinStack();
  if (coins != nullptr && coins->visible && x >= 828 && x < 938 && y >= 5 && y < 165) {
    formatChecked(line, sizeof line, getText("PlayerInputHelptextCoinPile"), "dd", coins->coins,
                  level->wayEndCoinPoints(coins->coins));
    return line[0] != '\0';
  }
  // The score board: field points, target and total.
  const SolPunkteTafelPaintPiece* board = boardView->findScoreBoard();
  if (board != nullptr && board->visible && x >= 715 && x < 1020 && y >= 558 && y < 650) {
    formatChecked(line, sizeof line, getText("PlayerInputHelptextScoreBoard"), "");
    return line[0] != '\0';
  }
  return false;
}

bool GameStageGame::moorvaleBoardHelpLine(char (&line)[256]) const {
  line[0] = '\0';
  if (match == nullptr || match->mode != xq::druvan::MatchModeMoorvale || match->isGameOver() ||
      !frameInput_.mouseOver || boardView == nullptr)
    return false;
  const float x = frameInput_.x - theLayout.screenOrigin.x, y = frameInput_.y - theLayout.screenOrigin.y;
  const int tiles = static_cast<int>(match->moorvaleBonuses.size());
  for (int i = 0; i < tiles; ++i) {
    const xq::druvan::Bonus* bonus = match->moorvaleBonuses[static_cast<size_t>(i)];
    if (bonus == nullptr || bonus->taker != nullptr || bonus->cell == nullptr ||
        bonus->kind < xq::druvan::BonusSymbol21 || bonus->kind > xq::druvan::BonusSymbol25)
      continue;
    const WegkartePaintPiece* tile = boardView->findBonusTile(i);
    // The tile and the count at its corner.
    if (tile == nullptr || !tile->active || !tile->visible || std::fabs(x - tile->x) > 32 ||
        std::fabs(y - tile->y) > 32)
      continue;
    formatChecked(line, sizeof line, getText("PlayerInputHelptextSymbolStack"), "d",
                  bonus->cell->countFreeBonuses());
    return line[0] != '\0';
  }
  return false;
}

void GameStageGame::renderHelpText() {
  // A silent peer freezes the board: the line says whom the game waits for. The host's
  // own question stands first (its answer needs no peer); a client's answers cannot
  // reach a silent host, so there the silence stands first.
  char line[256];
  const char* key = helpLineKey();
  const bool silence = !outageLine_.empty() && (traits().client || key == nullptr);
  // A notice of what the rules did by themselves stands over the question for its while,
  // also over the finished match's line (a last turn's put-away is seen at the end);
  // what the mouse points at still has its own line.
  const bool notice = !boardNotice_.empty();
  const char* text = silence                       ? outageLine_.c_str()
                     : jokerHelpLine(line)         ? line
                     : campaignBoardHelpLine(line) ? line
                     : moorvaleBoardHelpLine(line) ? line
                     : notice                      ? boardNotice_.c_str()
                                                   : helpLineText(key, line);
  hgeFont* f = font(Fonts::Arnold18);
  if (text == nullptr || f == nullptr) return;
  const LayoutPoint at = onScreen(theLayout.helpTextPositions[traits().campaign ? 1 : 0]);
  f->Render(at.x, at.y, HGETEXT_CENTER, text);
}

void GameStageGame::renderMenu() {
  if (!traits().campaign && menuSprite != nullptr) {
    const LayoutPoint at = onScreen(theLayout.inGameMenuPosition);
    menuSprite->Render(at.x, at.y);
  }
  LayerCache::mark(this, 3);
  if (isNetworkMode() && chat_.hasPanel()) chat_.render(frameInput_, gamescreen::isCurrentStage(this));
  LayerCache::mark(this, 4);
  if (font(Fonts::Galahad28) != nullptr) font(Fonts::Galahad28)->SetColor(MenuTextColour);
  if (font(Fonts::Galahad28Highlight) != nullptr)
    font(Fonts::Galahad28Highlight)->SetColor(MenuHighlightColour);
  const float mx = frameInput_.x;
  const float my = frameInput_.y;
  const bool mayHighlight = gamescreen::isCurrentStage(this) && endSequence_.step() != EndHold;
  if (showsNewItem()) drawMenuItem(0, mayHighlight && overMenuItem(0, mx, my));
  LayerCache::mark(this, 5);
  drawMenuItem(1, mayHighlight && overMenuItem(1, mx, my));
}

void GameStageGame::renderSolitaireInfo() {
  hgeFont* f = font(Fonts::Galahad28);
  if (f == nullptr) return;
  f->SetColor(SolitaireInfoColour);
  int difficulty = theSettings != nullptr ? theSettings->solitaireDifficulty : 0;
  if (difficulty < 0 || difficulty > 2) difficulty = 0;
  static const char* const DifficultyKeys[3] = {"SolitaireDifficultyNormal", "SolitaireDifficultyHard",
                                                "SolitaireDifficultyVeryHard"};
  char line[256];
  formatOneInt(line, "SolitaireLevel", soloLevel + 1);
  LayoutPoint at = onScreen(theLayout.solitairePanelLines[0]);
  f->Render(at.x, at.y, HGETEXT_CENTER, line);
  const char* name = getText(DifficultyKeys[difficulty]);
  std::snprintf(line, sizeof line, "%s", name != nullptr ? name : "");
  at = onScreen(theLayout.solitairePanelLines[1]);
  f->Render(at.x, at.y, HGETEXT_CENTER, line);
  formatOneInt(line, "SolitaireHandcards", SolitaireHandSizes[difficulty]);
  at = onScreen(theLayout.solitairePanelLines[2]);
  f->Render(at.x, at.y, HGETEXT_CENTER, line);
  // The menu items are drawn in the menu colour again.
  f->SetColor(MenuTextColour);
}

void GameStageGame::notify(int tag, int button, const char* text) {
  (void)text;
  switch (tag) {
    case MessageBoxTag::ConnectionLost:
      leaveNetworkGame();
      gamescreen::changeStage(Stage::NetworkgameMenu);
      return;
    case MessageBoxTag::NewGame:
      if (button != MessageBoxButton::OkRight) return;
      retireMatch();
      resetMatch();
      return;
    case MessageBoxTag::ExitGame: {
      if (button != MessageBoxButton::OkRight) return;
      vox::util::singleton<vox::musicmanager>::instance().play(MUSIC_TRACK_01, 1);
      StageId next = Stage::MainMenu;
      switch (mode) {
        case GameMode::Solitaire:
          next = Stage::SolitairePCMenu;
          break;
        case GameMode::CampaignField:
          next = Stage::SolitaireMenu;
          break;
        case GameMode::LocalClassic:
        case GameMode::LocalMoorvale:
          next = Stage::LocalgameMenu;
          break;
        case GameMode::LanHostClassic:
        case GameMode::LanHostMoorvale:
          next = Stage::NetworkServerMenu;
          break;
        case GameMode::LanClientClassic:
        case GameMode::LanClientMoorvale:
          next = Stage::NetworkClientMenu;
          break;
        default:
          break;
      }
      gamescreen::changeStage(next);
      return;
    }
    case MessageBoxTag::CardPlayError:
      if (!boardInput_.closeCardPlayWarning(button == MessageBoxButton::Yes)) return;
      if (!traits().client && match != nullptr) {
        match->update(false);
        boardView->requestRefresh();
        if (traits().host) broadcastMatchData();
      }
      return;
    case MessageBoxTag::DiscardCardBonus: {
      Player* player = seatPlayer(currentPlayer);
      if (match != nullptr && player != nullptr) {
        if (button == MessageBoxButton::DiscardCard) {
          match->setPhase(player, xq::druvan::PhaseChooseDiscardBonusCard);
        } else {
          match->setPhase(player, xq::druvan::PhaseCardToDraw);
          discardBonusBoxOpen = false;
        }
      }
      const ModeTraits t = traits();
      if (t.host && t.moorvale) broadcastMatchData();
      if (t.client && t.moorvale) {
        sendDiscardBonusChoice(button == MessageBoxButton::DiscardCard);
        clientRequest_.dropRemoteRequest();
      }
      return;
    }
    default:
      return;
  }
}
