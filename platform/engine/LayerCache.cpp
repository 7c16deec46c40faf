/*
 * Records a frame's drawing as a list of commands, then draws it from a kept picture plus the
 * parts that picture cannot hold. begin() points the engine's capture at commands_, mark() cuts
 * the list into parts, and finish() measures them, picks those to cache, redraws the picture if
 * needed and replays the rest. The static capturing_ lets one cache at a time record, and finish()
 * does nothing unless its own begin() succeeded. Parts are measured in drawing order because the
 * clipping carries over from one to the next.
 */
#include "platform/engine/LayerCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

LayerCache* LayerCache::capturing_ = nullptr;

namespace {

constexpr uint64_t HashStart = 1469598103934665603ull;
constexpr uint64_t HashPrime = 1099511628211ull;

// An FNV-style step that takes a whole 32-bit word. The multiplication makes the order of the
// words count as well as their values.
uint64_t mix(uint64_t h, uint32_t word) { return (h ^ word) * HashPrime; }

uint32_t bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The 64-bit finaliser of MurmurHash3: each input bit flips about half the output bits.
uint64_t fmix64(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return k;
}

}  // namespace

uint64_t LayerCache::partId(const void* owner, int part) {
  const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner));
  // Each step of fmix64 can be undone, so two different part numbers of one owner never share a
  // key. The owner serves as an address only and is not read.
  return fmix64(fmix64(address) ^ static_cast<uint32_t>(part));
}

LayerCache::LayerCache() {
  const char* setting = std::getenv("DRUVAN_LAYER_CACHE");
  enabled = setting == nullptr || std::strcmp(setting, "0") != 0;
}

LayerCache::~LayerCache() {
  // The engine would otherwise go on recording into commands_ after it is destroyed.
  if (capturing_ == this) {
    if (theEngine != nullptr) theEngine->Gfx_EndCapture();
    capturing_ = nullptr;
  }
  release();
}

void LayerCache::freePicture() {
  if (target_ != 0 && theEngine != nullptr) theEngine->Target_Free(target_);
  target_ = 0;
  built_ = false;
}

void LayerCache::release() {
  freePicture();
  // Without last frame's hashes no part counts as steady, so a picture can be built in the second
  // frame after this at the earliest.
  lastHashes_.clear();
}

bool LayerCache::begin() {
  // A scaled output would show the kept picture scaled as a whole, not each part.
  if (!enabled || theEngine == nullptr || capturing_ != nullptr || !theEngine->Gfx_IsUnscaled()) return false;
  // A picture kept from a frame that drew no pixels would hold nothing.
  if (!theEngine->Gfx_DrawsPixels()) return false;
  commands_.clear();
  parts_.clear();
  hashes_.clear();
  capturing_ = this;
  theEngine->Gfx_BeginCapture(&commands_);
  // Whatever is drawn before the first mark() falls into this part with key 0. It also means
  // parts_ is not empty during a capture, which finish() relies on.
  markPart(0);
  return true;
}

void LayerCache::mark(const void* owner, int part) {
  if (capturing_ != nullptr) capturing_->markPart(partId(owner, part));
}

void LayerCache::markPart(uint64_t id) {
  // last is one past the end: with five commands recorded, the old part ends at 5 and the new one
  // starts at 5.
  if (!parts_.empty()) parts_.back().last = commands_.size();
  Part part;
  part.id = id;
  part.first = commands_.size();
  parts_.push_back(part);
}

// The part's hash (its commands and the clipping it starts with) and the place it
// draws on, and the clipping it leaves.
void LayerCache::measure(Part& part) {
  // Saved before the loop below changes it, because replay() needs the clipping as it was at the
  // part's start.
  part.clipped = clipped_;
  std::copy(clip_, clip_ + 4, part.clip);
  uint64_t h = mix(HashStart, clipped_ ? 1u : 0u);
  if (clipped_)
    for (int v : clip_) h = mix(h, static_cast<uint32_t>(v));
  const float width = static_cast<float>(theEngine->System_GetState(HGE_SCREENWIDTH));
  const float height = static_cast<float>(theEngine->System_GetState(HGE_SCREENHEIGHT));
  // Starts inside out, so the first visible box replaces it whole. A part that shows nothing keeps
  // it and overlaps no other box.
  Box box{width, height, 0, 0};
  // Adds one drawn area to the part's box. With clipping at 100, 50 of size 200 x 80, a quad from
  // (90, 40) to (400, 100) is cut to (100, 50)-(300, 100) and widened to (99, 49)-(301, 101).
  auto cover = [&](Box b) {
    if (clipped_) {
      b.x0 = std::max(b.x0, static_cast<float>(clip_[0]));
      b.y0 = std::max(b.y0, static_cast<float>(clip_[1]));
      b.x1 = std::min(b.x1, static_cast<float>(clip_[0] + clip_[2]));
      b.y1 = std::min(b.y1, static_cast<float>(clip_[1] + clip_[3]));
    }
    // One pixel more on each side: a quad's edge pixels may be touched by filtering.
    b = {std::max(b.x0 - 1, 0.0f), std::max(b.y0 - 1, 0.0f), std::min(b.x1 + 1, width),
         std::min(b.y1 + 1, height)};
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
  };
  for (size_t i = part.first; i < part.last; ++i) {
    const hgeCommand& c = commands_[i];
    h = mix(h, c.kind);
    switch (c.kind) {
      case hgeCommand::Quad: {
        const hgeQuad& q = c.quad;
        h = mix(h, c.smooth ? 1u : 0u);
        h = mix(h, q.tex);
        h = mix(h, static_cast<uint32_t>(q.blend));
        Box b{q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y};
        for (const hgeVertex& v : q.v) {
          h = mix(mix(mix(mix(mix(h, bits(v.x)), bits(v.y)), v.col), bits(v.tx)), bits(v.ty));
          b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
        }
        cover(b);
        break;
      }
      case hgeCommand::Clip:
        for (int k = 0; k < 4; ++k) h = mix(h, static_cast<uint32_t>(c.clip[k]));
        clipped_ = true;
        std::copy(c.clip, c.clip + 4, clip_);
        break;
      case hgeCommand::ClipOff:
        clipped_ = false;
        break;
      case hgeCommand::Clear: {
        h = mix(h, c.color);
        // The clipping is put back afterwards because it still holds for the commands that follow.
        // A changing part with a clear covers the whole screen, so no visible part after it can be
        // cached.
        const bool wasClipped = clipped_;
        clipped_ = false;  // a clear ignores the clipping
        cover({0, 0, width, height});
        clipped_ = wasClipped;
        break;
      }
    }
  }
  part.hash = h;
  part.box = box;
  part.empty = part.first == part.last;
}

void LayerCache::replay(const Part& part) {
  // Set anew for each part, since the parts before it may have been skipped or drawn elsewhere.
  if (part.clipped)
    theEngine->Gfx_SetClipping(part.clip[0], part.clip[1], part.clip[2], part.clip[3]);
  else
    theEngine->Gfx_SetClipping();
  theEngine->Gfx_Replay(commands_.data() + part.first, part.last - part.first);
}

void LayerCache::finish() {
  if (capturing_ != this) return;
  theEngine->Gfx_EndCapture();
  capturing_ = nullptr;
  // No mark() follows the last part to close it.
  parts_.back().last = commands_.size();

  // Which parts are steady, and which of them the picture may hold.
  clipped_ = false;
  std::vector<Box> changing;
  uint64_t digest = HashStart;
  cachedParts = 0;
  for (Part& part : parts_) {
    measure(part);
    if (part.empty) continue;
    // When two parts of a frame share a key, the first one's hash is kept and the later one counts
    // as changing.
    const bool repeated = !hashes_.emplace(part.id, part.hash).second;
    const auto before = lastHashes_.find(part.id);
    const bool steady = !repeated && before != lastHashes_.end() && before->second == part.hash;
    const auto overlaps = [&part](const Box& b) {
      // Boxes that only touch, such as 0 to 100 and 100 to 200, do not overlap.
      return part.box.x0 < b.x1 && b.x0 < part.box.x1 && part.box.y0 < b.y1 && b.y0 < part.box.y1;
    };
    part.cached = steady && std::none_of(changing.begin(), changing.end(), overlaps);
    if (part.cached) {
      // Only cached parts enter the digest, so a changing part does not force a redraw of the
      // picture. mix() takes 32 bits, hence the two halves.
      digest = mix(mix(digest, static_cast<uint32_t>(part.hash)), static_cast<uint32_t>(part.hash >> 32));
      ++cachedParts;
    } else {
      // A steady part kept out by an overlap is added too, because it is now drawn over the
      // picture. If A changes, steady B overlaps A and steady C overlaps B, then B and C are both
      // replayed.
      changing.push_back(part.box);
    }
  }
  const bool endClipped = clipped_;
  int endClip[4];
  std::copy(clip_, clip_ + 4, endClip);
  // Must follow the loop, which still compares with the old hashes. Frame 1 stores them, frame 2
  // can find them equal and build the picture, and frame 3 can reuse it.
  lastHashes_.swap(hashes_);

  // A reset of the renderer's targets took the picture's pixels: it is drawn anew in a
  // target of its own again.
  const uint32_t losses = theEngine->Target_LostCount();
  if (losses != targetLosses_) {
    targetLosses_ = losses;
    freePicture();
  }
  // Stays false if the target cannot be made or its scene cannot begin; every part that is not
  // empty is then replayed, so the frame is still complete.
  bool pictureReady = false;
  if (cachedParts > 0) {
    if (target_ == 0)
      target_ = theEngine->Target_Create(theEngine->System_GetState(HGE_SCREENWIDTH),
                                         theEngine->System_GetState(HGE_SCREENHEIGHT), false);
    if (target_ != 0 && built_ && digest == builtDigest_) {
      pictureReady = true;
    } else if (target_ != 0 && theEngine->Gfx_BeginScene(target_)) {
      for (const Part& part : parts_)
        if (part.cached) replay(part);
      theEngine->Gfx_EndScene();
      built_ = true;
      builtDigest_ = digest;
      ++rebuilds;
      pictureReady = true;
    }
  }
  if (pictureReady) {
    // The last replay may have left clipping on, which would cut the picture.
    theEngine->Gfx_SetClipping();
    hgeQuad q{};
    const float w = static_cast<float>(theEngine->System_GetState(HGE_SCREENWIDTH));
    const float h = static_cast<float>(theEngine->System_GetState(HGE_SCREENHEIGHT));
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    for (int i = 0; i < 4; ++i)
      q.v[i] = {corners[i][0], corners[i][1], 0xFFFFFFFFu, corners[i][2], corners[i][3]};
    q.tex = theEngine->Target_GetTexture(target_);
    q.blend = BLEND_DEFAULT;
    theEngine->Gfx_RenderQuad(&q);
  } else {
    cachedParts = 0;
  }
  for (const Part& part : parts_)
    if (!part.empty && !(pictureReady && part.cached)) replay(part);
  // Leaves the clipping as the captured drawing left it, for whatever is drawn next.
  if (endClipped)
    theEngine->Gfx_SetClipping(endClip[0], endClip[1], endClip[2], endClip[3]);
  else
    theEngine->Gfx_SetClipping();
}
