#pragma once
// Draws the steady parts of a screen once into a picture of the frame's size and reuses
// that picture in later frames. The screen draws as always, but inside a capture of
// the engine, split into parts by mark(); nothing is drawn until finish(). A part that
// draws exactly what it drew in the frame before is steady. Steady parts go into the
// picture in their order, unless a changing part drawn before them covers some of the
// same place; every other part is drawn over the picture, in its order. So the frame
// shows the same pixels as when every part is drawn in order, and the picture is drawn
// again only when what its parts draw changes (a tile taken, a panel lit, a screen
// entered, a picture replaced), whatever the reason for the change.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/HGE.h"

class LayerCache {
 public:
  LayerCache();
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  // Starts capturing this frame's drawing; false (and nothing captured) when the cache
  // is switched off, the output is scaled, another capture runs or there is no engine.
  // Then call finish().
  bool begin();
  // Starts a new part of the capturing cache's drawing; does nothing when none captures.
  // The owner and number name the part from frame to frame.
  static void mark(const void* owner, int part);
  // Ends the capture and draws the frame.
  void finish();
  // Frees the picture; the next frame draws every part itself again.
  void release();

  // Off when the environment sets DRUVAN_LAYER_CACHE=0 (for comparing both ways).
  bool enabled = true;
  // How often the picture was drawn, and how many parts the last frame took from it.
  int rebuilds = 0;
  int cachedParts = 0;

  // The key of a part from its owner and number: every bit of both reaches every bit of
  // the key, so owners at nearby addresses and their small numbers spread evenly.
  static uint64_t partId(const void* owner, int part);

 private:
  // Frees the target and forgets that it held a picture.
  void freePicture();
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Part {
    uint64_t id = 0;
    size_t first = 0, last = 0;  // its commands
    bool clipped = false;        // the clipping in force when it starts
    int clip[4] = {};
    uint64_t hash = 0;
    Box box{0, 0, 0, 0};
    bool empty = true;
    bool cached = false;
  };

  void markPart(uint64_t id);
  void measure(Part& part);
  void replay(const Part& part);

  static LayerCache* capturing_;
  std::vector<hgeCommand> commands_;
  std::vector<Part> parts_;
  std::unordered_map<uint64_t, uint64_t> lastHashes_, hashes_;
  HTARGET target_ = 0;
  uint64_t builtDigest_ = 0;
  bool built_ = false;
  uint32_t targetLosses_ = 0;  // the engine's count of lost targets when target_ was checked
  // The clipping at the end of the part measured last.
  bool clipped_ = false;
  int clip_[4] = {};
};
