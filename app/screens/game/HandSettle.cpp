/*
 * Times, frame by frame, how long each hand slot has shown one card at rest, which settled() then
 * compares with the required moment.
 */
#include "app/screens/game/HandSettle.h"

namespace {

bool sameCard(const HandSlotLook& a, const HandSlotLook& b) {
  // Two slots showing nothing match, whatever colour and value they carry.
  return a.shown == b.shown && (!a.shown || (a.colour == b.colour && a.value == b.value));
}

}  // namespace

void HandSettle::reset() {
  known_ = false;
  for (auto& seat : still_)
    for (float& seconds : seat) seconds = SettleSeconds;
}

void HandSettle::update(float dt, const HandSlotLook (&looks)[Seats][Slots]) {
  if (!known_) reset();
  for (int s = 0; s < Seats; ++s)
    for (int k = 0; k < Slots; ++k) {
      const HandSlotLook& look = looks[s][k];
      float& still = still_[s][k];
      // The frame of a change adds no time: at 0.1 s a frame, the slot settles four frames later.
      if (look.moving || (known_ && !sameCard(look, last_[s][k]))) {
        still = 0.0f;
      } else if (still < SettleSeconds) {
        still += dt;
      }
      last_[s][k] = look;
    }
  known_ = true;
}

bool HandSettle::settled(int seat, int slot) const {
  if (seat < 0 || seat >= Seats || slot < 0 || slot >= Slots) return true;
  // A little short of the moment, so that frames of seconds adding up to it are enough.
  return !known_ || still_[seat][slot] >= SettleSeconds - 1e-4f;
}
