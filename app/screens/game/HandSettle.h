#pragma once
// Which hand slots show their card long enough for a click to mean it. After a draw the
// hand is sorted again and cards slide to other slots: a click that was aimed at the
// card the player saw under the pointer would land on the one that slid in. A slot takes
// a click only once it has shown the same card, at rest, for a short moment, timed by
// the frames' seconds.

#include <cstdint>

// What one hand slot showed in a frame.
struct HandSlotLook {
  bool shown = false;
  int32_t colour = -1;
  int32_t value = -1;
  bool moving = false;  // the card slides, flies or is dealt
};

class HandSettle {
 public:
  static constexpr int Seats = 4;
  static constexpr int Slots = 8;
  // The moment a slot must show the same card at rest before a click on it counts.
  static constexpr float SettleSeconds = 0.4f;

  // Nothing seen yet: every slot takes a click.
  void reset();
  // One frame of dt seconds in which each seat's slots showed these looks.
  void update(float dt, const HandSlotLook (&looks)[Seats][Slots]);
  // The slot has shown its card at rest for the moment: a click on it means that card.
  bool settled(int seat, int slot) const;

 private:
  bool known_ = false;  // last_ holds a frame's looks
  HandSlotLook last_[Seats][Slots];
  float still_[Seats][Slots] = {};  // seconds since the slot last changed or moved
};
