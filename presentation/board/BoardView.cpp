// The board view's picture bank and the element sets it builds.
#include "presentation/board/BoardView.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "logic/rules/Match.h"
#include "presentation/board/BoardElementFactory.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SolPunkteTafelPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegpunktePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"

namespace {

// Indexed by player colour. The words become part of the hand, panel and detail file names, so
// their order decides which picture a player gets.
const char* const PlayerColourNames[PlayerColourCount] = {"red", "orange", "blue", "cyan"};
// Indexed by card colour, in the same order as the rows of the card bank.
const char* const CardColourNames[CardColourCount] = {"red", "yellow", "pink", "green", "purple", "cyan"};
// The row markers' pictures by card colour: the sixth colour shares the fifth's.
const char* const PanelPointsNames[6] = {"red", "yellow", "pink", "green", "purple", "purple"};
// Each of these files serves as both the glow and the overlay of its sprite.
const char* const StoneGlowFiles[6] = {"data/gfx/stone_glow_braun.dds", "data/gfx/stone_glow_gelb.dds",
                                       "data/gfx/stone_glow_rosa.dds",  "data/gfx/stone_glow_gruen.dds",
                                       "data/gfx/stone_glow_lila.dds",  "data/gfx/stone_glow_neutral.dds"};

constexpr const char* HandGlow = "data/gfx/hud_hand_glow.dds";
constexpr const char* HandGlowSmall = "data/gfx/hud_hand_glow_small.dds";
constexpr const char* TileGlow = "data/gfx/wk_glow.dds";
constexpr const char* TileOver = "data/gfx/card2_over.dds";
constexpr const char* WishStoneGlow = "data/gfx/wk2_glow.dds";

// A file name built from a format with one text or number.
std::string named(const char* format, const char* text) {
  // snprintf cuts a longer name to 255 characters and still terminates it. The format must hold
  // exactly one %s, or one %d in numbered().
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, text);
  return buffer;
}

std::string numbered(const char* format, int n) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

using SpriteStore = std::vector<std::unique_ptr<PaintPieceSprite>>;

// Loads one picture of the bank into the store and hands out a pointer to it.
PaintPieceSprite* stored(SpriteStore& store, const char* main, const char* glow, const char* over,
                         int hotspot) {
  // The store holds pointers to separately allocated sprites, so a sprite's address stays the same
  // even if the vector grows. The bank fields and the elements rely on this until the store is
  // cleared.
  store.push_back(std::make_unique<PaintPieceSprite>(main, glow, over, hotspot));
  return store.back().get();
}

// Glow and overlay are plain pointers, and callers often pass the c_str() of a temporary string.
// Those texts live just until the calling statement ends, so the sprite must not keep the
// pointers.
PaintPieceSprite* centred(SpriteStore& store, const std::string& main, const char* glow = nullptr,
                          const char* over = nullptr) {
  return stored(store, main.c_str(), glow, over, HotspotCentre);
}

PaintPieceSprite* cornered(SpriteStore& store, const std::string& main, const char* glow = nullptr) {
  return stored(store, main.c_str(), glow, nullptr, HotspotCorner);
}

// A picture of only a glow and an overlay (no main picture), centred.
PaintPieceSprite* glowOnly(SpriteStore& store, const std::string& glow, const std::string& over) {
  return stored(store, nullptr, glow.c_str(), over.c_str(), HotspotCentre);
}

}  // namespace

// Only the pictures are loaded here; the element list stays empty until one of the build functions
// runs. The flag set at the end records that the bank has just been loaded with the big hand
// pictures.
BoardView::BoardView() : factory_(&BoardElementFactory::standard()) {
  loadSpriteBank();
  smallHands = false;
}

BoardView::~BoardView() {
  // Elements go first because they were given pointers to sprites that freeSpriteBank() destroys.
  deleteElements();
  freeSpriteBank();
}

void BoardView::setElementFactory(BoardElementFactory* factory) {
  // Null goes back to the standard factory, so factory_ is never null and the build functions can
  // use it unchecked. A change affects later builds; elements already in the list stay as they
  // are.
  factory_ = factory != nullptr ? factory : &BoardElementFactory::standard();
}

void BoardView::loadSpriteBank() {
  // The loads below add up to exactly this count, so the vector never reallocates while the bank
  // fills. A new picture should raise the constant as well.
  spriteStore_.reserve(BoardSpriteCount);
  for (int c = 0; c < PlayerColourCount; ++c) {
    figureSprites[c] =
        centred(spriteStore_, numbered("data/gfx/sf%d_x1.dds", c + 1),
                numbered("data/gfx/sf%d_x1_glow.dds", c + 1).c_str(), "data/gfx/sf_x1_over.dds");
  }
  for (int c = 0; c < PlayerColourCount; ++c) {
    doubleFigureSprites[c] =
        centred(spriteStore_, numbered("data/gfx/sf%d_x2.dds", c + 1),
                numbered("data/gfx/sf%d_x2_glow.dds", c + 1).c_str(), "data/gfx/sf_x2_over.dds");
  }
  symbolFigureSprite = centred(spriteStore_, "data/gfx/sf1_symbol.dds", "data/gfx/sf1_symbol_glow.dds",
                               "data/gfx/sf_x2_over.dds");
  // The files start at 2 because a single piece needs no number: n = 0 loads sf_2.dds and n = 3
  // loads sf_5.dds. The same file is main picture and glow.
  for (int n = 0; n < 4; ++n) {
    const std::string file = numbered("data/gfx/sf_%d.dds", n + 2);
    groupCountSprites[n] = centred(spriteStore_, file, file.c_str());
  }
  for (int c = 0; c < PlayerColourCount; ++c)
    handSprites[c] =
        cornered(spriteStore_, named("data/gfx/hud_hand_%s.dds", PlayerColourNames[c]), HandGlow);
  solitaireHandSprite = cornered(spriteStore_, "data/gfx/hud_hand_solit.dds", HandGlow);
  for (int p = 0; p < 3; ++p)
    pointTileSprites[p] = centred(spriteStore_, numbered("data/gfx/wk_%d.dds", p + 1), TileGlow);
  // The index is points / 10 - 1: p = 0 loads wk_10.dds and p = 7 loads wk_80.dds. buildElements()
  // depends on this when it picks the points joker.
  for (int p = 0; p < 8; ++p)
    campaignPointTileSprites[p] =
        centred(spriteStore_, numbered("data/gfx/wk_%d.dds", 10 * (p + 1)), TileGlow, TileOver);
  bigPointTileSprite = centred(spriteStore_, "data/gfx/wk_250.dds", TileGlow, TileOver);
  skullTileSprite = centred(spriteStore_, "data/gfx/skull_solit_on.dds", TileGlow);
  cardTileSprite = centred(spriteStore_, "data/gfx/wk_karte.dds", TileGlow);
  for (int n = 0; n < 3; ++n)
    extraCardTileSprites[n] =
        centred(spriteStore_, numbered("data/gfx/wk_extrakarten%d.dds", n + 2), TileGlow);
  cloverTileSprite = centred(spriteStore_, "data/gfx/wk_kleeblatt.dds", TileGlow, TileOver);
  wishStoneTileSprite = centred(spriteStore_, "data/gfx/wk_wunschstein.dds", TileGlow);
  for (int n = 0; n < 5; ++n)
    wishStoneSprites[n] =
        centred(spriteStore_, numbered("data/gfx/wk_wunschstein_%d.dds", n + 1), WishStoneGlow);
  // Entries 5 and 6 follow the five numbered stones and have names of their own, so they are
  // loaded outside the loop.
  wishStoneSprites[5] = centred(spriteStore_, "data/gfx/wk_wunschstein_colored.dds", WishStoneGlow);
  wishStoneSprites[6] = centred(spriteStore_, "data/gfx/wk_wunschstein_none.dds", WishStoneGlow);
  // Loads the same files as cardTileSprite but makes a second, independent sprite.
  cardTileSprite2 = centred(spriteStore_, "data/gfx/wk_karte.dds", TileGlow);
  coinSprite = centred(spriteStore_, "data/gfx/coin.dds", "data/gfx/coin_glow.dds");
  coinBackgroundSprite = centred(spriteStore_, "data/gfx/coin_solit_bg.dds", "data/gfx/coin_solit_bg.dds");
  for (int c = 0; c < CardColourCount; ++c) {
    for (int v = 0; v < CardValueCount; ++v) {
      char file[256];
      std::snprintf(file, sizeof file, "data/gfx/card_%s%d.dds", CardColourNames[c], v);
      // One block of 11 values per colour: pink is colour 2, so card_pink3.dds lands at 2 * 11 + 3
      // = 25. The last entry is 5 * 11 + 10 = 65.
      cardSprites[c * CardValueCount + v] =
          centred(spriteStore_, file, "data/gfx/card_glow.dds", "data/gfx/card_over.dds");
    }
  }
  for (int h = 0; h < 5; ++h) {
    drawPileSprites[h] = centred(spriteStore_, numbered("data/gfx/carddeck_%d.dds", h + 1),
                                 numbered("data/gfx/carddeck_glow_%d.dds", h + 1).c_str(),
                                 numbered("data/gfx/carddeck_over_%d.dds", h + 1).c_str());
  }
  for (int c = 0; c < PlayerColourCount; ++c)
    panelSprites[c] = cornered(spriteStore_, named("data/gfx/hud_norm_%s.dds", PlayerColourNames[c]),
                               "data/gfx/hud_norm_glow.dds");
  for (int c = 0; c < 6; ++c) {
    // Colours 4 and 5 both load the purple file, each into a sprite of its own.
    const std::string file = named("data/gfx/hud_detail_points_%s.dds", PanelPointsNames[c]);
    panelPointsSprites[c] = centred(spriteStore_, file, file.c_str());
  }
  for (int c = 0; c < PlayerColourCount; ++c)
    panelDetailSprites[c] = cornered(spriteStore_, named("data/gfx/hud_detail_%s.dds", PlayerColourNames[c]));
  timeOverSprite = cornered(spriteStore_, "data/gfx/time_over.dds");
  connectionLostSprite = cornered(spriteStore_, "data/gfx/connection_lost.dds");
  playerLeftSprite = cornered(spriteStore_, "data/gfx/player_left.dds");
  for (int n = 0; n < 6; ++n)
    signSprites[n] = glowOnly(spriteStore_, numbered("data/gfx/sign%d_glow.dds", n + 1),
                              numbered("data/gfx/sign%d_over.dds", n + 1));
  for (int n = 0; n < 5; ++n) {
    // The third colour's sign is the classic one.
    const bool classic = n == 2;
    // For n = 0 this loads sign1_mv_glow.dds and sign1_mv_over.dds; for n = 2 it loads
    // sign3_glow.dds and sign3_over.dds.
    moorvaleSignSprites[n] = glowOnly(
        spriteStore_, numbered(classic ? "data/gfx/sign%d_glow.dds" : "data/gfx/sign%d_mv_glow.dds", n + 1),
        numbered(classic ? "data/gfx/sign%d_over.dds" : "data/gfx/sign%d_mv_over.dds", n + 1));
  }
  for (int n = 0; n < 6; ++n)
    stoneGlowSprites[n] = glowOnly(spriteStore_, StoneGlowFiles[n], StoneGlowFiles[n]);
  solitairePanelSprite =
      cornered(spriteStore_, "data/gfx/hud_norm_solit.dds", "data/gfx/hud_norm_solit_glow.dds");
  solitairePointsSprite =
      centred(spriteStore_, "data/gfx/hud_solit_points.dds", "data/gfx/hud_solit_points.dds");
  wishStoneTableSprite = centred(spriteStore_, "data/gfx/ws_kamp_norm.dds", "data/gfx/ws_kamp_glow.dds");

  // The pictures a bonus tile on a tilted classic path can show, turned once to the
  // paths' angles, so that the tiles are copied rather than rotated every frame.
  PaintPieceSprite* const tiltedTiles[] = {pointTileSprites[0],
                                           pointTileSprites[1],
                                           pointTileSprites[2],
                                           cardTileSprite,
                                           cardTileSprite2,
                                           extraCardTileSprites[0],
                                           extraCardTileSprites[1],
                                           extraCardTileSprites[2],
                                           cloverTileSprite,
                                           wishStoneTileSprite,
                                           coinSprite};
  // This must come after the loads above, since it uses their pointers unchecked. It also reads
  // the layout's tile angles, so theLayout has to be filled in before a BoardView is constructed.
  for (PaintPieceSprite* tile : tiltedTiles)
    tile->prepareTurns(theLayout.tileRotations, xq::druvan::ClassicColors);
}

void BoardView::freeSpriteBank() {
  // The cast limits the assignment to the base part: all bank fields become null while elements,
  // phases and factory keep their values. Elements hold their own copies of the pointers, so they
  // have to be deleted before the pictures are freed.
  static_cast<BoardSpriteBank&>(*this) = BoardSpriteBank{};
  spriteStore_.clear();
}

// Changes the pictures inside the existing sprites instead of making new ones, so hand elements
// already built keep valid pointers. An unchanged size returns at once and loads nothing. The
// solitaire hand has one size and is left alone.
void BoardView::setHandPictureSize(bool small) {
  if (small == smallHands) return;
  smallHands = small;
  for (int c = 0; c < PlayerColourCount; ++c) {
    // The bank fields are null after freeSpriteBank().
    if (handSprites[c] == nullptr) continue;
    const char* format = small ? "data/gfx/hud_hand_%s_small.dds" : "data/gfx/hud_hand_%s.dds";
    handSprites[c]->replaceMainPicture(named(format, PlayerColourNames[c]).c_str());
    handSprites[c]->replaceGlowPicture(small ? HandGlowSmall : HandGlow);
  }
}

void BoardView::deleteElements() {
  // Deleting through the base pointer runs the right destructor only if BasePaintPiece declares
  // its destructor virtual.
  for (BasePaintPiece* element : elements) delete element;
  elements.clear();
  // The hand index would otherwise still point at deleted elements.
  handIndexValid_ = false;
}

void BoardView::addElement(BasePaintPiece* element) {
  // The list takes ownership here. A factory may return null to leave an element out, and the list
  // then has no gap.
  if (element != nullptr) elements.push_back(element);
  handIndexValid_ = false;
}

// Appends the set for the match's mode and removes nothing, so an earlier set has to be deleted
// first. The order of the calls is the order of the list, and the lookups return the first match
// in it. A null match adds nothing.
void BoardView::buildElements(xq::druvan::Match* match) {
  if (match == nullptr) return;
  const bool campaign = match->mode == xq::druvan::MatchModeCampaign;
  const bool moorvale = match->mode == xq::druvan::MatchModeMoorvale;
  // The level is asked for in a campaign alone and may still be null there, so the uses below test
  // the pointer and not just the mode.
  const xq::druvan::CampaignLevel* level = campaign ? match->level() : nullptr;
  BoardElementFactory& make = *factory_;

  // Colour signs. The Moorvale board has no sign of its own for the sixth colour: it
  // takes the first stone glow, which has no main picture and so shows nothing plain.
  for (int c = 0; c < CardColourCount; ++c) {
    PaintPieceSprite* sign =
        moorvale ? (c < xq::druvan::ClassicColors ? moorvaleSignSprites[c] : stoneGlowSprites[0])
                 : signSprites[c];
    addElement(make.makeRowColor(sign, c));
  }
  // In a campaign the four hand elements share one solitaire picture.
  for (int c = 0; c < PlayerColourCount; ++c)
    addElement(make.makeSpielerhand(campaign ? solitaireHandSprite : handSprites[c], c));

  // The panels get the wish-stone pictures 2, 1, 3, 5, 4, the coloured and the empty one.
  PaintPieceSprite* symbols[PanelSymbolPictures] = {
      wishStoneSprites[1], wishStoneSprites[0], wishStoneSprites[2], wishStoneSprites[4],
      wishStoneSprites[3], wishStoneSprites[5], wishStoneSprites[6]};
  // An array of the same length filled with nulls, so that a panel can index it just like the
  // normal one. Both arrays are locals of this function, so a panel must copy the entries it needs
  // and not keep the array's address.
  PaintPieceSprite* noSymbols[PanelSymbolPictures] = {};
  for (int c = 0; c < PlayerColourCount; ++c) {
    addElement(make.makePlayerStatus(c, campaign ? solitairePanelSprite : panelSprites[c], cardSprites,
                                     wishStoneTileSprite, coinSprite, panelPointsSprites, panelDetailSprites,
                                     campaign ? noSymbols : symbols));
  }
  addElement(make.makeCardDeck(drawPileSprites));
  for (int c = 0; c < CardColourCount; ++c) addElement(make.makeDropDeck(cardSprites, c));

  const int tiles = match->bonusTileCount();
  // Ordinary tiles start without a picture; chooseTilePicture() is the member that sets it by
  // bonus kind.
  for (int i = 0; i < tiles; ++i) addElement(make.makeWegkarte(i, nullptr, false, false));
  if (level != nullptr) {
    // Skull tiles count from 0 again, so their indexes overlap those of the ordinary tiles and the
    // flag tells them apart.
    for (int i = 0; i < level->skullCount; ++i)
      addElement(make.makeWegkarte(i, skullTileSprite, true, false));
    if (level->hasSixthPath()) addElement(make.makeWegkarte(0, bigPointTileSprite, false, true));
  }

  const int pathCount = match->pathCount();
  if (campaign) {
    // A campaign has one set of pieces, three per path, all in the first colour: 5 paths give 15
    // pieces numbered 0 to 14. The other modes give each of the four colours one piece per path,
    // so 5 paths make 20.
    for (int i = 0; i < 3 * pathCount; ++i) {
      addElement(make.makeSpielfigur(figureSprites[0], 0, doubleFigureSprites[0], symbolFigureSprite,
                                     groupCountSprites, i));
    }
  } else {
    for (int c = 0; c < PlayerColourCount; ++c) {
      for (int i = 0; i < pathCount; ++i) {
        addElement(make.makeSpielfigur(figureSprites[c], c, doubleFigureSprites[c], symbolFigureSprite,
                                       groupCountSprites, i));
      }
    }
  }

  if (campaign) {
    addElement(make.makeWunschsteinTabelle(wishStoneTableSprite));
    addElement(make.makeCoinStack(coinBackgroundSprite));
  }

  const int pathLength = match->pathLength();
  // A campaign gets stones for six paths even when its level has no sixth one, so this can differ
  // from pathCount.
  const int stonePaths = campaign ? 6 : 5;
  // Builds path by path, with the steps of one path next to each other in the list.
  for (int p = 0; p < stonePaths; ++p)
    for (int s = 0; s < pathLength; ++s) addElement(make.makeWegstein(p, s, figureSprites[0]));

  if (campaign) {
    for (int s = 0; s < pathLength; ++s) addElement(make.makeWegpunkte(s));
    addElement(make.makeSolPunkteTafel(solitairePointsSprite));
    addElement(make.makeSolBonusRepeatButton(cloverTileSprite));
    // The points joker shows the 30-point tile on ways 0 and 1, 40 on way 2, 50 on way 3.
    const int way = level != nullptr ? level->way : -1;
    // Index 2 is the 30-point tile because the bank starts at 10. With no level the way is -1,
    // which falls through to null.
    PaintPieceSprite* joker = way == 0 || way == 1 ? campaignPointTileSprites[2]
                              : way == 2           ? campaignPointTileSprites[3]
                              : way == 3           ? campaignPointTileSprites[4]
                                                   : nullptr;
    // Without a joker picture no button is built, so findBonusPointsButton() can return null even
    // in a campaign.
    if (joker != nullptr) addElement(make.makeSolBonusPointsButton(joker));
  }

  for (int seat = 0; seat < PlayerColourCount; ++seat)
    for (int slot = 0; slot < 8; ++slot) addElement(make.makeCardHand(cardSprites, seat, slot));

  if (moorvale)
    for (int n = 0; n < 4; ++n) addElement(make.makeNodeSelection(stoneGlowSprites));
}

// Builds the non-campaign set with the classic signs. No match is passed in, so the counts that
// buildElements() asks the match for are fixed numbers here. Like that function it appends, in the
// same order of kinds.
void BoardView::buildTutorialElements() {
  BoardElementFactory& make = *factory_;
  for (int c = 0; c < CardColourCount; ++c) addElement(make.makeRowColor(signSprites[c], c));
  for (int c = 0; c < PlayerColourCount; ++c) addElement(make.makeSpielerhand(handSprites[c], c));
  // The same picture order as in buildElements(); a change there has to be repeated here.
  PaintPieceSprite* symbols[PanelSymbolPictures] = {
      wishStoneSprites[1], wishStoneSprites[0], wishStoneSprites[2], wishStoneSprites[4],
      wishStoneSprites[3], wishStoneSprites[5], wishStoneSprites[6]};
  for (int c = 0; c < PlayerColourCount; ++c) {
    addElement(make.makePlayerStatus(c, panelSprites[c], cardSprites, wishStoneTileSprite, coinSprite,
                                     panelPointsSprites, panelDetailSprites, symbols));
  }
  addElement(make.makeCardDeck(drawPileSprites));
  for (int c = 0; c < CardColourCount; ++c) addElement(make.makeDropDeck(cardSprites, c));
  // 25 ordinary tiles, again without a picture at first.
  for (int i = 0; i < 25; ++i) addElement(make.makeWegkarte(i, nullptr, false, false));
  for (int c = 0; c < PlayerColourCount; ++c) {
    // Five pieces for each of the four colours, 20 in all, with pieceIndex starting at 0 for each
    // colour.
    for (int i = 0; i < 5; ++i) {
      addElement(make.makeSpielfigur(figureSprites[c], c, doubleFigureSprites[c], symbolFigureSprite,
                                     groupCountSprites, i));
    }
  }
  // Five steps on each classic path, with the first player's figure as placeholder.
  for (int p = 0; p < xq::druvan::ClassicColors; ++p)
    for (int s = 0; s < 5; ++s) addElement(make.makeWegstein(p, s, figureSprites[0]));
  for (int seat = 0; seat < PlayerColourCount; ++seat)
    for (int slot = 0; slot < 8; ++slot) addElement(make.makeCardHand(cardSprites, seat, slot));
}
