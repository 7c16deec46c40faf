/*
 * Turns a mouse point into a board element code and answers whether a hand card may be laid, why
 * it is refused and whether laying it needs a question first. resolveHit picks one helper by the
 * hit mode; the helpers only compare the point with the positions in the HitScene and keep no
 * state. The card functions read the match and the player and change neither by their own code.
 * Codes overlap between modes: 30 is the draw pile for DrawSource but piece 6 for BonusPiece, so a
 * result means something only together with its mode.
 */
#include "app/screens/game/BoardHitRules.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/RowRules.h"

using xq::druvan::Card;
using xq::druvan::CardStack;
using xq::druvan::Match;
using xq::druvan::Player;

namespace {

float distance(LayoutPoint p, float x, float y) { return std::hypot(p.x - x, p.y - y); }

// One positive coordinate is enough, so (-3, 40) still counts as shown and only a point with both
// at 0 or below is hidden.
bool shown(LayoutPoint p) { return p.x > 0.0f || p.y > 0.0f; }

// Rectangles include their borders.
bool inside(float x, float y, float left, float top, float right, float bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// The nearest of several candidates within a radius: the running best starts at the
// radius and only a strictly smaller distance replaces it, so of equal distances the
// first offered wins.
struct Nearest {
  float best;
  int found = -1;
  explicit Nearest(float radius) : best(radius) {}
  bool offer(int id, LayoutPoint p, float x, float y) {
    const float d = distance(p, x, y);
    // A distance equal to the radius is no hit. With radius 30, offers at 12, 12 and 9 take the
    // first, refuse the second and take the third.
    if (d >= best) return false;
    best = d;
    found = id;
    return true;
  }
};

// Returns the first slot whose rectangle holds the point, so where two slots overlap the lower
// index wins.
int handSlotAt(const HitScene& s, float x, float y) {
  for (int i = 0; i < HitHandSlots; ++i) {
    const LayoutPoint c = s.handSlots[i];
    if (inside(x, y, c.x - s.handHalfSize.x, c.y - s.handHalfSize.y, c.x + s.handHalfSize.x,
               c.y + s.handHalfSize.y))
      return HitElement::HandSlot0 + i;
  }
  return HitElement::None;
}

int handOrJokers(const HitScene& s, float x, float y) {
  const int slot = handSlotAt(s, x, y);
  // A hand slot wins over a joker button under the same point, and outside a campaign the jokers
  // are not looked at.
  if (slot != HitElement::None || !s.campaign) return slot;
  if (shown(s.pointsJoker) && distance(s.pointsJoker, x, y) < HitPickRadius) return HitElement::PointsJoker;
  if (shown(s.repeatJoker) && distance(s.repeatJoker, x, y) < HitPickRadius) return HitElement::RepeatJoker;
  return HitElement::None;
}

int handOrRows(const HitScene& s, float x, float y) {
  const int slot = handSlotAt(s, x, y);
  if (slot != HitElement::None) return slot;
  for (int c = 0; c < HitColours; ++c) {
    int n = s.rowCounts[c];
    // A row of more than eight cards shows its newest cards in a second column.
    if (n > 8) n -= 8;
    const float cx = s.cardRowOrigin.x + 33.0f * c;
    // The box follows the row's newest card. Ten cards give n = 2, so cy lies 34 below the origin
    // and the box reaches from 2 above the origin to 52 below it. An empty row still has a box, so
    // callers must expect a hit without a card.
    const float cy = s.cardRowOrigin.y + 17.0f * n;
    if (inside(x, y, cx - 16.0f, cy - 36.0f, cx + 16.0f, cy + 18.0f)) return HitElement::CardRow0 + c;
  }
  return HitElement::None;
}

int drawSource(const HitScene& s, float x, float y) {
  Nearest pile(s.pileRadius);
  for (int c = 0; c < HitColours; ++c) pile.offer(c, s.discardPiles[c], x, y);
  // pile.best is still the full radius when no discard pile was near; otherwise it is that pile's
  // distance. The draw pile therefore has to be strictly nearer than the best discard pile, and a
  // tie goes to the discard pile.
  if (distance(s.drawPile, x, y) < pile.best) return HitElement::DrawPile;
  return pile.found >= 0 ? HitElement::DiscardPile0 + pile.found : HitElement::None;
}

int waitingKind(const HitScene& s, float x, float y) {
  Nearest near(HitPickRadius);
  for (int i = 0; i < HitPieces; ++i)
    if (shown(s.waitingFigures[i])) near.offer(i, s.waitingFigures[i], x, y);
  if (near.found < 0) return HitElement::None;
  // The double flag is asked first, so a figure with both flags counts as a double.
  if (s.waitingDouble[near.found]) return HitElement::WaitingDouble;
  if (s.waitingSymbol[near.found]) return HitElement::WaitingSymbol;
  return HitElement::WaitingNormal;
}

// Moorvale pieces 0 to 4; pieces sharing a cell stand on one spot, and the hit names
// the highest of them (the one drawn on top).
int moorvalePiece(const HitScene& s, float x, float y) {
  constexpr int MoorvalePieces = 5;
  Nearest near(HitPickRadius);
  for (int i = 0; i < MoorvalePieces; ++i)
    if (shown(s.figures[i])) near.offer(i, s.figures[i], x, y);
  if (near.found < 0) return HitElement::None;
  if (s.figureDouble[near.found]) return HitElement::MoorvaleDouble;
  const LayoutPoint at = s.figures[near.found];
  // offer() keeps the first of equal distances, so pieces 1 and 3 on one spot give 1 here, and the
  // loop below then raises k to 3.
  int k = near.found;
  for (int i = 0; i < MoorvalePieces; ++i)
    if (s.figures[i].x == at.x && s.figures[i].y == at.y) k = i;
  return k < 4 ? HitElement::MoorvalePiece0 + k : HitElement::None;
}

int anyPiece(const HitScene& s, float x, float y) {
  Nearest near(HitPickRadius);
  for (int i = 0; i < HitPieces; ++i) near.offer(i, s.figures[i], x, y);
  return near.found >= 0 ? HitElement::Piece0 + near.found : HitElement::None;
}

int colourChoice(const HitScene& s, float x, float y) {
  // Labels reach up to 50 but nodes only up to 30, and both share one running best. A label at 40
  // loses to another colour's node at 25, while a node at 35 is not offered at all.
  Nearest near(HitColourStartDistance);
  for (int c = 0; c < HitColours; ++c) {
    near.offer(c, s.colourLabels[c], x, y);
    for (int n = 0; n < s.nodesPerPath && n < HitNodes; ++n) {
      if (distance(s.pathNodes[c][n], x, y) < HitPickRadius) near.offer(c, s.pathNodes[c][n], x, y);
    }
  }
  return near.found >= 0 ? HitElement::Colour0 + near.found : HitElement::None;
}

int nodeMarker(const HitScene& s, float x, float y) {
  for (int n = 0; n < HitMarkers; ++n) {
    // The first two markers are always offered; the third and fourth only while shown.
    if (n >= 2 && !s.markerVisible[n]) continue;
    // The first marker in reach wins here, not the nearest.
    if (distance(s.markers[n], x, y) < HitPickRadius) return HitElement::NodeMarker1 + n;
  }
  return HitElement::None;
}

}  // namespace

int resolveHit(const HitScene& scene, int hitMode, float x, float y) {
  switch (hitMode) {
    case HitMode::Hand:
      return handOrJokers(scene, x, y);
    case HitMode::DiscardBonus:
      return handOrRows(scene, x, y);
    case HitMode::DrawSource:
      return drawSource(scene, x, y);
    case HitMode::PieceKind:
      return scene.moorvale ? moorvalePiece(scene, x, y) : waitingKind(scene, x, y);
    case HitMode::BonusPiece:
    case HitMode::OverflowPiece:
      return scene.moorvale ? moorvalePiece(scene, x, y) : anyPiece(scene, x, y);
    case HitMode::Colour:
      return colourChoice(scene, x, y);
    case HitMode::Node:
      return nodeMarker(scene, x, y);
    default:
      return HitElement::None;
  }
}

bool isHandCardPlayable(Match* match, Player* player, Card* card) {
  if (match == nullptr || player == nullptr || card == nullptr) return false;
  const int colour = card->colour;
  // This keeps the colour inside the rows array that the next line indexes.
  if (colour < 0 || colour >= xq::druvan::MaxColors) return false;
  const CardStack& row = player->rows[colour];
  // The rules model asks the match's current player for a Moorvale piece that can move
  // and refuses every card while there is none; the hand's own player answers then.
  if (match->mode == xq::druvan::MatchModeMoorvale && match->currentPlayer == nullptr) {
    std::vector<xq::druvan::Piece*> movable;
    player->movablePiecesVariant(movable, colour);
    return !movable.empty() && xq::druvan::rowTakesCard(*card, row.rowDirection(nullptr), row);
  }
  return match->canPlayCard(card, row);
}

bool handHasPlayableCard(Match* match, Player* player) {
  if (player == nullptr) return false;
  for (int i = 0; i < player->hand.count; ++i)
    if (isHandCardPlayable(match, player, player->hand.at(i))) return true;
  return false;
}

const char* refusedCardKey(const Player* player, const Card* card) {
  // Meant for a card already refused: if its row would take it, the cause must lie with the
  // figures.
  if (player == nullptr || card == nullptr || card->colour < 0 || card->colour >= xq::druvan::MaxColors)
    return nullptr;
  const CardStack& row = player->rows[card->colour];
  return xq::druvan::rowTakesCard(*card, row.rowDirection(nullptr), row)
             ? "PlayerInputHelptextCardRefusedFigure"
             : "PlayerInputHelptextCardRefusedRow";
}

bool cardPlayNeedsWarning(Match* match, Player* player, int handIndex) {
  if (match == nullptr || player == nullptr) return false;
  if (handIndex < 0 || handIndex >= player->hand.count) return false;
  Card* chosen = player->hand.at(handIndex);
  if (chosen == nullptr || chosen->colour < 0 || chosen->colour >= xq::druvan::MaxColors) return false;
  const int v = chosen->value;
  CardStack& row = player->rows[chosen->colour];

  // With 3, 5 and 8 of one colour in the hand, choosing 5 asks first, while choosing 3 or 8 does
  // not. A second card of the same value counts for neither side.
  if (row.count == 0) {
    // On an empty row only cards on both sides of the chosen one count.
    bool above = false;
    bool below = false;
    for (int i = 0; i < player->hand.count; ++i) {
      const Card* other = player->hand.at(i);
      if (i == handIndex || other == nullptr || other->colour != chosen->colour) continue;
      above = above || other->value > v;
      below = below || other->value < v;
    }
    return above && below;
  }

  const Card* top = row.top();
  if (top == nullptr) return false;
  const int d = top->value - v;
  for (int i = 0; i < player->hand.count; ++i) {
    Card* other = player->hand.at(i);
    if (i == handIndex || other == nullptr || other->colour != chosen->colour) continue;
    if (!match->canPlayCard(other, row)) continue;
    const int e = top->value - other->value;
    // The sign test keeps to cards on the same side of the top card as the chosen one. With 4 on
    // top and 8 chosen, d is -4: a playable 6 gives e = -2 and warns, while a 2 gives e = 2 and is
    // passed over.
    if (e * d >= 0 && std::abs(e) < std::abs(d)) return true;
  }
  return false;
}
