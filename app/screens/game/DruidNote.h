#pragma once
// The campaign druid's note on the in-game screen: the picture of the current druid
// message, for the task messages a points box with its text, and for the card-sequence
// task an icon with the sequence length, all fading in and out with the message. The
// match queues the messages and keeps their clock; the note follows the current one.
// The screen loads, updates, draws and frees it through its own operations.

#include <cstdint>

#include "platform/engine/HGE.h"

class DruvanMatch;
class hgeSprite;

constexpr int DruidTextSize = 1024;

class DruidNote {
 public:
  DruidNote() = default;
  ~DruidNote();
  DruidNote(const DruidNote&) = delete;
  DruidNote& operator=(const DruidNote&) = delete;

  // Loads the points box picture that every task message shows (no message when it fails).
  void loadPointsBox();
  // Frees every picture of the note (the screen goes).
  void freePictures();
  // The text and the alpha of the match's current message; nothing outside a campaign match.
  void update(const DruvanMatch* match);
  // Loads the current message's picture (and plays its sound) and the task icon it shows.
  void loadPicture(const DruvanMatch* match);
  // Draws the current message as the update left it; loads nothing.
  void render(const DruvanMatch* match) const;
  // Lets go of the message's picture; the next message loads its own.
  void freePicture();

  const char* text() const { return text_; }
  float alpha() const { return alpha_; }
  // The message whose picture is loaded, 0 none, and the file it came from (null none).
  int32_t pictureId() const { return pictureId_; }
  const char* picturePath() const { return picturePath_; }
  bool hasPicture() const { return sprite_ != nullptr; }
  // The sequence length whose icon is loaded, 0 none.
  int32_t taskIconValue() const { return taskIconValue_; }
  bool hasTaskIcon() const { return taskIconSprite_ != nullptr; }
  // The vertical offset of the points box below the picture.
  int32_t boxOffset() const { return boxOffset_; }

 private:
  char text_[DruidTextSize] = {};  // the points text of the task messages
  HTEXTURE texture_ = 0;           // picture of the current message
  hgeSprite* sprite_ = nullptr;
  int32_t pictureId_ = 0;              // message whose picture is loaded, 0 none
  const char* picturePath_ = nullptr;  // its file, a literal of the note table
  HTEXTURE taskIconTexture_ = 0;       // task icon of the card-sequence task
  hgeSprite* taskIconSprite_ = nullptr;
  int32_t taskIconValue_ = 0;      // sequence length whose icon is loaded, 0 none
  HTEXTURE pointsBoxTexture_ = 0;  // "data/gfx/solit_points_bg.dds"
  hgeSprite* pointsBoxSprite_ = nullptr;
  int32_t boxOffset_ = 0;  // vertical offset of the points box below the picture
  float alpha_ = 1.0f;     // alpha 0-1 of the note
};

// The picture of druid message 1 to 9; none for any other id.
const char* druidNotePicture(int messageId);

// The colour with the alpha (clamped to 0..1) as its alpha byte.
uint32_t colorWithAlpha(uint32_t colour, float alpha);
