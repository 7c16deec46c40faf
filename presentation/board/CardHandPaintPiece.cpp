/*
 * Moves the cards of one hand slot between the hand, the piles and the rows, by comparing the card
 * on show (shownCard) with the slot's card in the match (modelCard). In a round, sync reads the
 * slot and sends a leaving card off, placeForShownPlayer puts the element back at its slot,
 * receiveCard flies a new card in, and commitCard makes the read card the shown one. receiveCard
 * looks through the other hand elements for their old shownCard, so it has to run for the whole
 * hand before commitCard runs for any slot. The tutorial methods play the same flights from given
 * colours and values, without a match.
 */
#include "presentation/board/CardHandPaintPiece.h"

#include <algorithm>

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardSound.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/board/PlayerStatusPaintPiece.h"

using xq::druvan::Card;
using xq::druvan::Match;
using xq::druvan::Player;

namespace {

constexpr float Pi = 3.1415927f;
constexpr float FlightSeconds = 0.6f;
constexpr float HoldSeconds = 0.6f;
// A re-sort within the hand takes 0.6 / 3 = 0.2 seconds and has no hold after it.
constexpr float SortSeconds = FlightSeconds / 3;
constexpr float DealStepSeconds = 0.05f;
constexpr float DealGlowSeconds = 0.1f;
constexpr float RemoteScale = 1.3f;
constexpr uint32_t FlightFlags = AnimationFlagHideAtEnd | AnimationFlagInFront;  // 0x22
constexpr uint32_t DealFlags = AnimationFlagGlow | AnimationFlagShowAfterWait;   // 9
constexpr uint32_t SortFlags = AnimationFlagNotMoving | AnimationFlagInFront;    // 0x30
constexpr int HandSlots = 8;
// The least alpha of a pulsing card glow: at the pulse's low point a card that may be
// laid still shows a plain rim, so it never looks like the cards beside it.
constexpr uint32_t PulseGlowFloor = 0xC0;
// A row target is capped at index 7, so further cards land on that last place.
constexpr int VisibleRowPlaces = 8;

// Where cards of other seats enter and leave: 20 pixels beyond the right edge.
float rightEdgeX() { return theLayout.screenSize.x + 20.0f; }

bool isCampaign(const Match* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign;
}

// Null for a missing match, a seat out of range or an empty seat, so callers have one null check
// to make.
Player* seatOf(Match* match, int32_t seat) {
  return match != nullptr && seat >= 0 && seat < xq::druvan::MaxSeats ? match->players[seat] : nullptr;
}

bool isLocalHuman(const BoardView* view, int32_t seat) {
  if (view == nullptr || view->playerSlots == nullptr || seat < 0 || seat >= PlayerColourCount) return false;
  const PlayerSlot& slot = view->playerSlots[seat];
  return slot.isHuman && slot.isLocal;
}

// A missing seat counts as PhaseNone, which spares the phase comparisons a null check.
int32_t phaseOf(Match* match, int32_t seat) {
  const Player* player = seatOf(match, seat);
  return player != nullptr ? player->phase : xq::druvan::PhaseNone;
}

// The shown seat's hand takes in its new cards and order at the end of its turn, after
// its discard bonus, and whenever the seat is asked for a card (a LAN client's seat may be
// asked before it has been seen idle): the hand a card is laid from shows the cards where
// they lie, the re-sorted ones moved to their places.
bool handFollowsModel(int32_t phase) {
  return phase == xq::druvan::PhaseIdle || phase == xq::druvan::PhaseDiscardBonusDone ||
         phase == xq::druvan::PhasePlayCard;
}

// The seat that sees the deal: the first local human, or seat 0 when there is none.
int32_t dealtToSeat(const BoardView* view) {
  for (int32_t seat = 0; seat < PlayerColourCount; ++seat)
    if (isLocalHuman(view, seat)) return seat;
  return 0;
}

}  // namespace

CardHandPaintPiece::CardHandPaintPiece(PaintPieceSprite** pictures, int32_t player, int32_t slot)
    : BasePaintPiece(PaintPieceCardHand, nullptr),
      cardSprites(pictures),
      playerIndex(player),
      handSlot(slot) {}

// A slot outside 0-7 gives the bare panel origin instead of reading past the offset tables.
LayoutPoint CardHandPaintPiece::handSlotPosition(int32_t slot, bool campaignMatch, GameMode gameMode) {
  const LayoutPoint origin = campaignMatch ? theLayout.campaignHandPanel : theLayout.handPanel;
  if (slot < 0 || slot >= HandSlots) return origin;
  const bool small = isLanMode(gameMode);
  const LayoutPoint offset = small ? theLayout.handSlotOffsetsSmall[slot] : theLayout.handSlotOffsets[slot];
  return LayoutPoint{origin.x + offset.x, origin.y + offset.y};
}

// The pictures lie colour by colour: colour 2, value 3 is entry 2 * CardValueCount + 3. A colour
// or value of -1, meaning no card, gives null.
PaintPieceSprite* CardHandPaintPiece::picture(int32_t colour, int32_t cardValue) const {
  if (cardSprites == nullptr || colour < 0 || colour >= CardColourCount || cardValue < 0 ||
      cardValue >= CardValueCount)
    return nullptr;
  return cardSprites[colour * CardValueCount + cardValue];
}

// With a hand size of 5, slots 0-4 take part and 5-7 are passed over by sync, placeForShownPlayer,
// receiveCard and commitCard. A match without a level limits nothing.
bool CardHandPaintPiece::slotInPlay(Match* match) const {
  if (!isCampaign(match)) return true;
  const xq::druvan::CampaignLevel* level = match->level();
  return level == nullptr || handSlot < level->handSize;
}

void CardHandPaintPiece::reset() {
  BasePaintPiece::reset();
  changed = false;
  moving = false;
  discarded = false;
  shownCard = nullptr;
  modelCard = nullptr;
  modelColor = -1;
  modelValue = -1;
  sprite = nullptr;
}

void CardHandPaintPiece::render(Match* match, BoardView* view) {
  // Both pulse bits must be set before the glow is drawn here; an overlay, a hidden element or one
  // without a picture goes to the base drawing.
  const uint32_t pulsing = StatePulseGlow | StatePulse;
  if ((state & pulsing) != pulsing || (state & StateOverlay) != 0 || !active || !visible ||
      sprite == nullptr) {
    BasePaintPiece::render(match, view);
    return;
  }
  const uint32_t alpha = pulseColor >> 24;
  // Maps the pulse alpha 0-255 onto 192-255: 0 gives 192, 128 gives 192 + 31 = 223, 255 stays 255.
  // The colour bits below the alpha are kept as they are.
  const uint32_t held = PulseGlowFloor + alpha * (0xFF - PulseGlowFloor) / 0xFF;
  sprite->RenderGlow(x, y, rotation, scale, held << 24 | (pulseColor & 0x00FFFFFFu));
}

// Takes the card straight from the hand into shownCard, so the first sync finds no change and
// starts no flight. A seat that has not joined leaves the element untouched.
void CardHandPaintPiece::setup(Match* match, BoardView* view) {
  Player* seat = seatOf(match, playerIndex);
  if (seat == nullptr || !seat->joined || view == nullptr) return;
  shownCard = seat->hand.at(handSlot);
  color = shownCard != nullptr ? shownCard->colour : -1;
  value = shownCard != nullptr ? shownCard->value : -1;
  sprite = shownCard != nullptr ? picture(color, value) : nullptr;
  changed = false;
  moving = false;
  discarded = false;
  active = true;
  // Every dealt card starts hidden. In the hand that sees the deal the timed appearance brings it
  // out; the other hands get no such animation.
  visible = false;
  const LayoutPoint place = handSlotPosition(handSlot, isCampaign(match), view->gameMode);
  setPosition(place.x, place.y);
  if (playerIndex != dealtToSeat(view) || shownCard == nullptr) return;
  // The cards of that hand appear one after another, each glowing a moment.
  startDealAppear();
}

void CardHandPaintPiece::startDealAppear() {
  animKind = AnimationWaitThenAppear;
  animFlags = DealFlags;
  // The wait grows with the slot: slot 0 appears at once, slot 3 after 0.15 seconds, slot 7 after
  // 0.35.
  duration = handSlot * DealStepSeconds;
  holdDuration = DealGlowSeconds;
  elapsed = 0;
  holdElapsed = 0;
  animStarted = true;
  highlight = false;
  // One sound serves the whole deal, so slot 0 alone plays it.
  if (handSlot == 0) playBoardSound(SFX_CARD_FAST);
}

// Reads the slot and, when its card has left the hand, starts the flight to wherever the card now
// lies. It leaves changed set for receiveCard, which does nothing without it.
void CardHandPaintPiece::sync(Match* match, BoardView* view) {
  if (!active || !slotInPlay(match)) return;
  Player* seat = seatOf(match, playerIndex);
  modelCard = seat != nullptr ? seat->hand.at(handSlot) : nullptr;
  modelColor = modelCard != nullptr ? modelCard->colour : -1;
  modelValue = modelCard != nullptr ? modelCard->value : -1;

  if (modelCard != shownCard) {
    // The shown card was discarded and is back in the same slot. The pointers are equal again, so
    // the change has to be forced, or receiveCard would not bring the card back from its pile.
    changed = true;
  } else if (discarded) {
    moving = false;
    changed = true;
  } else {
    changed = false;
  }
  // moving keeps later syncs from starting the same flight over again before commitCard clears it.
  // An empty slot has no card to send off.
  if (!changed || moving || shownCard == nullptr) return;

  // Remembered because the card's location changes again if it is taken back from the pile.
  if (shownCard->location == xq::druvan::LocationDiscardPile) discarded = true;
  shownCard->flag = 0;
  const LayoutPoint target = cardTargetPosition(shownCard, match, view);
  // The card is still in the hand and merely changed its slot; the element of the new slot slides
  // it over in receiveCard.
  if (shownCard->location == xq::druvan::LocationHand) return;

  // A local human's card leaves from where it lies and makes one full turn, from -2 pi to 0.
  if (isLocalHuman(view, playerIndex)) {
    rotation = -2 * Pi;
  } else {
    // The card of another seat enters face up at the right edge, turning and shrinking.
    sprite = picture(color, value);
    setPosition(rightEdgeX(), target.y);
    scale = RemoteScale;
    rotation = Pi;
  }
  visible = true;
  // The card travels 0.6 seconds, rests at its target for another 0.6 and is then hidden.
  startMoveAndHold(target.x, target.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, FlightFlags);
  moving = true;
  playBoardSound(SFX_CARD_SINGLE);
}

// Uses the element's color, so it must be called while that still names the leaving card. The
// count of cards in the row is the index of the next free place: 3 cards give index 3, 9 cards
// give 7. Without a status panel the first place of panel 0 is used.
LayoutPoint CardHandPaintPiece::rowTarget(BoardView* view, bool campaignMatch) const {
  const PlayerStatusPaintPiece* status = view != nullptr ? view->findPlayerStatus(playerIndex) : nullptr;
  const int32_t slot = status != nullptr ? status->panelSlot : 0;
  const int32_t n = status != nullptr ? std::min(status->rowCardCount(color), VisibleRowPlaces - 1) : 0;
  const LayoutPoint panel = PlayerStatusPaintPiece::panelPlace(slot, campaignMatch);
  return PlayerStatusPaintPiece::rowCardPlace(panel, color, n, campaignMatch);
}

float CardHandPaintPiece::rightEdgeY(BoardView* view) const {
  const float panelY = view != nullptr ? view->playerStatusPosition(playerIndex).y : 0.0f;
  return panelY + 100.0f;
}

// Chooses the target by where the match has already put the card, so the move must be made in the
// match first. No card, or a location without a case here, gives the draw pile.
LayoutPoint CardHandPaintPiece::cardTargetPosition(Card* card, Match* match, BoardView* view) {
  const GameMode mode = view != nullptr ? view->gameMode : GameMode::Tutorial;
  if (card == nullptr) return CardDeckPaintPiece::drawPilePlace(mode);
  switch (card->location) {
    case xq::druvan::LocationDiscardPile:
      return DropDeckPaintPiece::discardPilePlace(mode, card->locationIndex);
    case xq::druvan::LocationHand: {
      const Player* seat = seatOf(match, playerIndex);
      int index = 0;
      // A card not found in the hand, or one beyond the slots on show, falls back to slot 0.
      if (seat == nullptr || !seat->hand.indexOf(card, index) || index >= HandSlots) index = 0;
      return handSlotPosition(index, isCampaign(match), mode);
    }
    case xq::druvan::LocationRow:
      return rowTarget(view, isCampaign(match));
    default:
      return CardDeckPaintPiece::drawPilePlace(mode);
  }
}

// Switches the hand on show. The element is put back at its slot, which also undoes the position
// an earlier flight left it at.
void CardHandPaintPiece::placeForShownPlayer(Match* match, BoardView* view) {
  if (!active || view == nullptr) return;
  const int32_t shown = view->shownPlayer;
  // Depends on the order of the phase values: from PhaseChoosePiece on, the shown seat's cards
  // stay where they are.
  if (playerIndex == shown && phaseOf(match, shown) >= xq::druvan::PhaseChoosePiece) return;
  if (!slotInPlay(match)) return;
  const LayoutPoint place = handSlotPosition(handSlot, isCampaign(match), view->gameMode);
  setPosition(place.x, place.y);
  const bool shownIsLocalHuman = isLocalHuman(view, shown);
  if (playerIndex == shown) {
    // A slot without a card has color -1 and is not made visible.
    if (color >= 0 && value >= 0 && shownIsLocalHuman) visible = true;
  } else if (shownIsLocalHuman) {
    // Other hands are hidden when a local human's turn is shown. During the turn of any other seat
    // this branch is skipped, so a hand already on show stays there.
    visible = false;
  }
}

// Finds out where the new card came from by elimination: another slot of the hand, then the top of
// the draw pile, else a discard pile. The order matters, since the last case has no test of its
// own.
void CardHandPaintPiece::receiveCard(Match* match, BoardView* view) {
  if (!active || view == nullptr) return;
  if (playerIndex == view->shownPlayer && !handFollowsModel(phaseOf(match, playerIndex))) return;
  if (!slotInPlay(match) || !changed) return;

  // Cleared first, so one change starts one arrival even if this is called again before the next
  // sync.
  changed = false;
  color = modelColor;
  value = modelValue;
  // The slot is empty now, as at the end of a hand that got shorter.
  if (modelCard == nullptr) {
    sprite = nullptr;
    visible = false;
    return;
  }
  const bool local = isLocalHuman(view, playerIndex);
  const bool campaign = isCampaign(match);
  const LayoutPoint home = handSlotPosition(handSlot, campaign, view->gameMode);
  sprite = picture(color, value);
  if (local) visible = true;

  // The same card went to a discard pile and came back to this slot, so neither search applies and
  // the flight starts at the pile.
  if (!(discarded && modelCard == shownCard)) {
    // The card moved to another slot of the hand.
    for (BasePaintPiece* element : view->elements) {
      const auto* other = elementAs<CardHandPaintPiece>(element, PaintPieceCardHand);
      if (other == nullptr || other == this || other->shownCard != modelCard) continue;
      if (local) {
        const LayoutPoint from = handSlotPosition(other->handSlot, campaign, view->gameMode);
        setPosition(from.x, from.y);
        startMove(home.x, home.y, 0.0f, 1.0f, SortSeconds, SortFlags, false);
      }
      return;
    }
    // The card was drawn from the draw pile.
    const CardDeckPaintPiece* deck = view->findCardDeck();
    // topCard must still be the pile's top from before the draw. Once the deck has read the next
    // card this test fails, and the card would come in from a discard pile.
    if (deck != nullptr && deck->topCard == modelCard) {
      const LayoutPoint pile = CardDeckPaintPiece::drawPilePlace(view->gameMode);
      setPosition(pile.x, pile.y);
      rotation = -2 * Pi;
      playBoardSound(SFX_CARD_SINGLE);
      if (local) {
        startMoveAndHold(home.x, home.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, AnimationFlagInFront);
      } else {
        // Face down out at the right edge.
        visible = true;
        // Replaces the card's own picture with one of the draw pile, so another seat's draw is not
        // revealed.
        sprite = view->drawPileSprites[0];
        startMove(rightEdgeX(), rightEdgeY(view), 0.0f, 1.0f, FlightSeconds, FlightFlags, false);
      }
      return;
    }
  }
  // The card came from a discard pile.
  const LayoutPoint pile = view->gameMode == GameMode::Solitaire ? theLayout.solitaireDrawPile
                           : view->gameMode == GameMode::CampaignField
                               ? theLayout.campaignDiscardPile
                               : DropDeckPaintPiece::discardPilePlace(GameMode::Tutorial, color);
  setPosition(pile.x, pile.y);
  rotation = -2 * Pi;
  playBoardSound(SFX_CARD_SINGLE);
  if (local) {
    if (campaign) {
      // In a campaign match a local human's card starts at the draw pile element, overriding the
      // discard pile place set above.
      if (const CardDeckPaintPiece* deck = view->findCardDeck()) setPosition(deck->x, deck->y);
    }
    startMoveAndHold(home.x, home.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, AnimationFlagInFront);
  } else {
    // Face up out at the right edge.
    visible = true;
    startMove(rightEdgeX(), rightEdgeY(view), 0.0f, 1.0f, FlightSeconds, FlightFlags, false);
  }
}

// Ends the round under the same conditions as receiveCard. If this went ahead while receiveCard
// held back, the next sync would see no change and the new card would not fly in.
void CardHandPaintPiece::commitCard(Match* match, BoardView* view) {
  if (!active || view == nullptr) return;
  if (playerIndex == view->shownPlayer && !handFollowsModel(phaseOf(match, playerIndex))) return;
  if (!slotInPlay(match)) return;
  shownCard = modelCard;
  moving = false;
  discarded = false;
}

// Changes the picture at once, without a flight, and leaves shownCard and the position alone.
void CardHandPaintPiece::setCard(int32_t colour, int32_t cardValue) {
  color = colour;
  value = cardValue;
  if (colour >= 0 && cardValue >= 0) {
    visible = true;
    sprite = picture(colour, cardValue);
  } else {
    visible = false;
    sprite = nullptr;
  }
}

// Makes the element active for any seat, but places and deals the cards of seat 0 alone; the
// others stay hidden until a later step shows them.
void CardHandPaintPiece::tutorialDeal(BoardView* view, int32_t colour, int32_t cardValue) {
  color = colour;
  value = cardValue;
  sprite = picture(colour, cardValue);
  changed = false;
  moving = false;
  discarded = false;
  active = true;
  visible = false;
  if (playerIndex != 0) return;
  const LayoutPoint place =
      handSlotPosition(handSlot, false, view != nullptr ? view->gameMode : GameMode::Tutorial);
  setPosition(place.x, place.y);
  startDealAppear();
}

void CardHandPaintPiece::tutorialLayOnRow(BoardView* view) {
  if (!active) return;
  // Read before color is cleared below, since the row place depends on it.
  const LayoutPoint target = rowTarget(view, false);
  if (playerIndex == 1) visible = true;
  rotation = -2 * Pi;
  startMoveAndHold(target.x, target.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, AnimationFlagHideAtEnd);
  playBoardSound(SFX_CARD_SINGLE);
  // The slot counts as empty from now on, while sprite keeps its picture for the flight.
  color = -1;
  value = -1;
}

void CardHandPaintPiece::tutorialDrawFromDeck(BoardView* view, int32_t colour, int32_t cardValue) {
  if (!active) return;
  changed = false;
  color = colour;
  value = cardValue;
  // No card to draw: the values are stored, and the picture and position stay as they were.
  if (colour < 0 || cardValue < 0) return;
  sprite = picture(colour, cardValue);
  visible = true;
  setPosition(theLayout.drawPile.x, theLayout.drawPile.y);
  rotation = -2 * Pi;
  playBoardSound(SFX_CARD_SINGLE);
  if (playerIndex == 0) {
    const LayoutPoint home =
        handSlotPosition(handSlot, false, view != nullptr ? view->gameMode : GameMode::Tutorial);
    // No flags, so the card is still there when the flight ends; the flight of the other seat
    // below hides it.
    startMoveAndHold(home.x, home.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, 0);
    return;
  }
  if (view != nullptr) sprite = view->drawPileSprites[0];  // face down
  startMove(rightEdgeX(), rightEdgeY(view), 0.0f, 1.0f, FlightSeconds, AnimationFlagHideAtEnd, false);
}

// Like the draw from the deck, but the start is the pile of the card's colour, and the card of
// another seat keeps its face up on the way out.
void CardHandPaintPiece::tutorialDrawFromDiscard(BoardView* view, int32_t colour, int32_t cardValue) {
  if (!active) return;
  changed = false;
  color = colour;
  value = cardValue;
  if (colour < 0 || cardValue < 0) return;
  sprite = picture(colour, cardValue);
  visible = true;
  const LayoutPoint pile = DropDeckPaintPiece::discardPilePlace(GameMode::Tutorial, colour);
  setPosition(pile.x, pile.y);
  rotation = -2 * Pi;
  playBoardSound(SFX_CARD_SINGLE);
  if (playerIndex == 0) {
    const LayoutPoint home =
        handSlotPosition(handSlot, false, view != nullptr ? view->gameMode : GameMode::Tutorial);
    startMoveAndHold(home.x, home.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, 0);
    return;
  }
  startMove(rightEdgeX(), rightEdgeY(view), 0.0f, 1.0f, FlightSeconds, AnimationFlagHideAtEnd, false);
}

// Needs color and value still set, as they choose the pile and the picture. Seat 0's card leaves
// from its place; another seat's comes in from the right edge, shrinking from 1.3 to 1.
void CardHandPaintPiece::tutorialDiscard() {
  if (!active) return;
  const LayoutPoint target = DropDeckPaintPiece::discardPilePlace(GameMode::Tutorial, color);
  if (playerIndex == 0) {
    rotation = -2 * Pi;
  } else {
    visible = true;
    sprite = picture(color, value);
    scale = RemoteScale;
    rotation = Pi;
    setPosition(rightEdgeX(), target.y);
  }
  startMoveAndHold(target.x, target.y, 0.0f, 1.0f, FlightSeconds, HoldSeconds, AnimationFlagHideAtEnd);
  playBoardSound(SFX_CARD_SINGLE);
}

// Plays one step of a re-sort: this slot takes over the given card, which slides in from fromSlot
// in 0.2 seconds. An empty card clears the slot instead.
void CardHandPaintPiece::tutorialSortIn(BoardView* view, int32_t fromSlot, int32_t colour,
                                        int32_t cardValue) {
  if (playerIndex != 0 || !active) return;
  color = colour;
  value = cardValue;
  if (colour < 0 || cardValue < 0) {
    visible = false;
    sprite = nullptr;
    return;
  }
  visible = true;
  sprite = picture(colour, cardValue);
  const GameMode mode = view != nullptr ? view->gameMode : GameMode::Tutorial;
  const LayoutPoint from = handSlotPosition(fromSlot, false, mode);
  const LayoutPoint home = handSlotPosition(handSlot, false, mode);
  setPosition(from.x, from.y);
  startMove(home.x, home.y, 0.0f, 1.0f, SortSeconds, AnimationFlagNotMoving, false);
}
