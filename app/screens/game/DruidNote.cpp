// The campaign druid's note: the current druid message's picture, points box, text and
// task icon, faded by the match's message clock.
#include "app/screens/game/DruidNote.h"

#include <cmath>

#include "app/screens/ContinueOverlay.h"
#include "app/screens/TextFormat.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "logic/rules/CampaignLevel.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

// A message's picture, the points box's offset below it, and the sound of its first showing.
struct DruidPicture {
  const char* path;
  // Added to PictureY when drawn: 300 puts the box at 80 + 300 = 380 below the screen origin.
  int boxOffset;
  const std::string* sound;  // null: silent
};

// By message id 1 to 9. The campaign's last field has a note of its own: after it the
// druid does not walk on, the journey is over.
const DruidPicture DruidPictures[9] = {
    {"data/gfx/solit_zielstein.dds", 300, nullptr},
    {"data/gfx/solit_alle_ws.dds", 300, nullptr},
    {"data/gfx/solit_kartenfolge.dds", 300, nullptr},
    {"data/gfx/solit_3_karten_einer_farbe.dds", 300, nullptr},
    {"data/gfx/solit_totenkopf_entf.dds", 300, nullptr},
    {"data/gfx/solit_ziel_erreicht.dds", 500, &SFX_GAME_WON},
    {"data/gfx/solit_weg_abgeschl.dds", 500, &SFX_GAME_WON},
    {"data/gfx/solit_ziel_nicht_erreicht.dds", 400, &SFX_GAME_LOST},
    {"data/gfx/solit_reise_vollendet.dds", 500, &SFX_GAME_WON},
};

// The card-sequence task's icon by sequence value; any other value shows the longest.
const char* taskIconPath(int value) {
  static const char* const Icons[7] = {
      "data/gfx/solit_3er.dds", "data/gfx/solit_4er.dds", "data/gfx/solit_5er.dds", "data/gfx/solit_6er.dds",
      "data/gfx/solit_7er.dds", "data/gfx/solit_8er.dds", "data/gfx/solit_9er.dds"};
  // Value 2 takes Icons[0] and 8 takes Icons[6]; the range test keeps the index inside the seven
  // entries, for negative values too.
  return value >= 2 && value <= 8 ? Icons[value - 2] : "data/gfx/solit_10er.dds";
}

constexpr int SequenceMessage = 3;
constexpr int EqualValuesMessage = 4;

// The two card notes come in each card colour: the note shows cards of the field's
// first colour, so never a colour the field has no cards of.
const char* cardNotePicture(const DruvanMatch* match, int id, const char* fallback) {
  if (id != SequenceMessage && id != EqualValuesMessage) return fallback;
  const xq::druvan::CampaignLevel* level = match->level();
  // The empty test has to come before values[0] is read; without a level or colours the table's
  // own picture is kept.
  if (level == nullptr || level->colors.values.empty()) return fallback;
  const int colour = level->colors.values[0];
  // Both tables below hold five entries, so only 0 to 4 may index them.
  if (colour < 0 || colour > 4) return fallback;
  static const char* const Runs[5] = {
      "data/gfx/solit_kartenfolge_c0.dds", "data/gfx/solit_kartenfolge_c1.dds",
      "data/gfx/solit_kartenfolge_c2.dds", "data/gfx/solit_kartenfolge_c3.dds",
      "data/gfx/solit_kartenfolge_c4.dds"};
  static const char* const Equals[5] = {
      "data/gfx/solit_3_karten_einer_farbe_c0.dds", "data/gfx/solit_3_karten_einer_farbe_c1.dds",
      "data/gfx/solit_3_karten_einer_farbe_c2.dds", "data/gfx/solit_3_karten_einer_farbe_c3.dds",
      "data/gfx/solit_3_karten_einer_farbe_c4.dds"};
  return (id == SequenceMessage ? Runs : Equals)[colour];
}
// Messages up to this id are drawn with the points box and its text; later ones show the picture
// alone.
constexpr int LastTaskMessage = 5;
constexpr float DruidFadeIn = 2.0f;
// Counted from druidShownAt with both fades included: 2 rising, 2.5 at full strength, 0.5 falling.
constexpr float DruidMessageTime = 5.0f;
constexpr float DruidFadeOut = 0.5f;
constexpr float PictureX = 200.0f, PictureY = 80.0f;
constexpr float PointsBoxX = 400.0f;
constexpr float TextX = 475.0f, TextBelowBox = 55.0f;
constexpr float IconX = 340.0f, IconY = 10.0f;

// A sprite over the whole texture; a file that cannot be read leaves it over an empty one.
hgeSprite* wholeSprite(HTEXTURE texture) {
  const float w = texture != 0 ? static_cast<float>(theEngine->Texture_GetWidth(texture)) : 0.0f;
  const float h = texture != 0 ? static_cast<float>(theEngine->Texture_GetHeight(texture)) : 0.0f;
  return new hgeSprite(texture, 0, 0, w, h);
}

// Accepts null, so the methods below call it before they read anything from the match.
bool isCampaign(const DruvanMatch* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign;
}

}  // namespace

// Gives the table's picture, not the coloured variant that cardNotePicture may choose; ids outside
// 1 to 9 give null.
const char* druidNotePicture(int messageId) {
  return messageId >= 1 && messageId <= 9 ? DruidPictures[messageId - 1].path : nullptr;
}

// Replaces the colour's own alpha and keeps its RGB: 0xFFFFFFFF at 0.5 becomes 0x7FFFFFFF.
uint32_t colorWithAlpha(uint32_t colour, float alpha) {
  // Written as a negation so that NaN also ends at 0; the conversion to an unsigned integer below
  // needs a value in range.
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  // 4278190080 is 0xFF000000, so alpha is scaled straight into the top byte. At 0.5 this gives
  // 0x7F800000, and the mask drops the lower bits, which would otherwise spill into the RGB.
  const auto a = static_cast<uint32_t>(std::trunc(static_cast<double>(alpha) * 4278190080.0));
  return (a & 0xFF000000u) + (colour & 0x00FFFFFFu);
}

DruidNote::~DruidNote() { freePictures(); }

void DruidNote::loadPointsBox() {
  pointsBoxSprite_ = continueoverlay::loadPicture("data/gfx/solit_points_bg.dds", pointsBoxTexture_, nullptr);
}

// The points box comes back only through loadPointsBox; loadPicture reloads just the note's
// picture and the task icon.
void DruidNote::freePictures() {
  freePicture();
  continueoverlay::freePicture(taskIconSprite_, taskIconTexture_);
  taskIconValue_ = 0;
  continueoverlay::freePicture(pointsBoxSprite_, pointsBoxTexture_);
}

void DruidNote::freePicture() {
  continueoverlay::freePicture(sprite_, texture_);
  // No message has id 0 in loadPicture, so the next message loads its picture afresh.
  pictureId_ = 0;
  picturePath_ = nullptr;
}

// Works out the text and alpha_ that render uses. Alpha stays 0 until loadPicture has made a
// sprite, so a note without a picture is never faded in.
void DruidNote::update(const DruvanMatch* match) {
  if (!isCampaign(match)) return;
  alpha_ = 0.0f;
  if (match->druidMessageId > 0 && match->druidMayAdvance) {
    // Takes the low 16 bits as unsigned, so the points shown are never negative.
    const int points = static_cast<uint16_t>(match->druidValueA);
    formatChecked(text_, sizeof text_, getText("SolitaireDruidMessagePoints"), "d", points);
    if (sprite_ != nullptr) {
      const float elapsed = match->clock - match->druidShownAt;
      float alpha;
      // An elapsed time of 1 gives 1 / 2 = 0.5. At 3 there are 2 left, which is full strength; at
      // 4.75 there are 0.25 left, giving 0.5 again. Past 5 the value turns negative and is clamped
      // to 0.
      if (elapsed < DruidFadeIn) {
        alpha = elapsed / DruidFadeIn;
      } else {
        const float remaining = match->druidShownAt + DruidMessageTime - match->clock;
        alpha = remaining >= DruidFadeOut ? 1.0f : remaining / DruidFadeOut;
      }
      if (alpha < 0.0f) alpha = 0.0f;
      if (alpha > 1.0f) alpha = 1.0f;
      alpha_ = alpha;
    }
  } else {
    text_[0] = '\0';
  }
}

// Can be called repeatedly: the picture is loaded and its sound played only when the message id
// changes, and the icon only when the sequence value changes.
void DruidNote::loadPicture(const DruvanMatch* match) {
  if (!isCampaign(match) || !match->druidMayAdvance || match->druidMessageId < 1) return;
  const int id = match->druidMessageId;
  if (pictureId_ != id) {
    freePicture();
    // Such an id has no table entry. The old picture is already freed and pictureId_ is 0, so
    // render draws nothing for it.
    if (id > 9) return;
    const DruidPicture& picture = DruidPictures[id - 1];
    picturePath_ = cardNotePicture(match, id, picture.path);
    texture_ = theEngine->Texture_Load(picturePath_);
    boxOffset_ = picture.boxOffset;
    sprite_ = wholeSprite(texture_);
    // Fully transparent until render applies the alpha worked out by update.
    sprite_->SetColor(0x00FFFFFFu);
    // Set even if the texture could not be read, as wholeSprite still returns a sprite; a missing
    // file is therefore not loaded again, nor its sound repeated, on the next call.
    pictureId_ = id;
    if (picture.sound != nullptr) vox::util::singleton<vox::samplemanager>::instance().play(*picture.sound);
  }
  const int sequence = static_cast<uint16_t>(match->druidValueB);
  // Checked apart from the picture, so a new sequence value under the same message id still
  // changes the icon.
  if (id == SequenceMessage && taskIconValue_ != sequence) {
    continueoverlay::freePicture(taskIconSprite_, taskIconTexture_);
    taskIconTexture_ = theEngine->Texture_Load(taskIconPath(sequence));
    taskIconSprite_ = wholeSprite(taskIconTexture_);
    taskIconValue_ = sequence;
  }
}

void DruidNote::render(const DruvanMatch* match) const {
  if (!isCampaign(match) || !match->druidMayAdvance || match->druidMessageId < 1) return;
  const int id = match->druidMessageId;
  // The pictures are loaded by the update; a message without one shows nothing.
  if (pictureId_ != id || sprite_ == nullptr) return;

  const float ox = theLayout.screenOrigin.x;
  const float oy = theLayout.screenOrigin.y;
  // One tint serves the picture, points box and icon, so they fade together; the text takes the
  // same alpha with its own colour.
  const uint32_t tint = colorWithAlpha(0xFFFFFFFFu, alpha_);
  sprite_->SetColor(tint);
  sprite_->Render(ox + PictureX, oy + PictureY);
  if (id <= LastTaskMessage) {
    // For messages 1 to 5 the offset is 300, so the box is at 380 and the text at 380 + 55 = 435,
    // both from the screen origin.
    const float boxY = PictureY + static_cast<float>(boxOffset_);
    if (pointsBoxSprite_ != nullptr) {
      pointsBoxSprite_->SetColor(tint);
      pointsBoxSprite_->Render(ox + PointsBoxX, oy + boxY);
    }
    hgeFont* font = theLayout.fonts[Fonts::Galahad42Highlight];
    if (font != nullptr) {
      font->SetColor(colorWithAlpha(theLayout.textColor, alpha_));
      font->Render(ox + TextX, oy + boxY + TextBelowBox, HGETEXT_CENTER, text_);
    }
  }
  // The icon stays loaded after its message has passed, so the id must be tested as well as the
  // sprite.
  if (id == SequenceMessage && taskIconSprite_ != nullptr) {
    taskIconSprite_->SetColor(tint);
    taskIconSprite_->Render(ox + IconX, oy + IconY);
  }
}
