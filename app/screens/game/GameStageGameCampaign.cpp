// The campaign display: the druid's messages with their pictures and the wish-stone
// notice of a completed set of symbols.
#include <cmath>

#include "app/MessageBoxTypes.h"
#include "app/screens/ContinueOverlay.h"
#include "app/screens/TextFormat.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

// A message's picture, the points box's offset below it, and the sound of its first showing.
struct DruidPicture {
  const char* path;
  int boxOffset;
  const std::string* sound;  // null: silent
};

// By message id 1 to 9.
const DruidPicture DruidPictures[9] = {
    {"data/gfx/solit_zielstein.dds", 300, nullptr},
    {"data/gfx/solit_alle_ws.dds", 300, nullptr},
    {"data/gfx/solit_kartenfolge.dds", 300, nullptr},
    {"data/gfx/solit_3_karten_einer_farbe.dds", 300, nullptr},
    {"data/gfx/solit_totenkopf_entf.dds", 300, nullptr},
    {"data/gfx/solit_ziel_erreicht.dds", 500, &SFX_GAME_WON},
    {"data/gfx/solit_weg_abgeschl.dds", 500, &SFX_GAME_WON},
    {"data/gfx/solit_ziel_nicht_erreicht.dds", 400, &SFX_GAME_LOST},
    {"data/gfx/solit_ziel_erreicht.dds", 500, &SFX_GAME_WON},
};

// The card-sequence task's icon by sequence value; any other value shows the longest.
const char* taskIconPath(int value) {
  static const char* const Icons[7] = {
      "data/gfx/solit_3er.dds", "data/gfx/solit_4er.dds", "data/gfx/solit_5er.dds", "data/gfx/solit_6er.dds",
      "data/gfx/solit_7er.dds", "data/gfx/solit_8er.dds", "data/gfx/solit_9er.dds"};
  return value >= 2 && value <= 8 ? Icons[value - 2] : "data/gfx/solit_10er.dds";
}

constexpr int SequenceMessage = 3;
constexpr int LastTaskMessage = 5;
constexpr float DruidFadeIn = 2.0f;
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

bool isCampaign(const DruvanMatch* match) {
  return match != nullptr && match->mode == xq::druvan::MatchModeCampaign;
}

}  // namespace

uint32_t colorWithAlpha(uint32_t colour, float alpha) {
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  const auto a = static_cast<uint32_t>(std::trunc(static_cast<double>(alpha) * 4278190080.0));
  return (a & 0xFF000000u) + (colour & 0x00FFFFFFu);
}

void GameStageGame::freeDruidPicture() {
  continueoverlay::freePicture(druidSprite, druidTexture);
  druidPictureId = 0;
}

void GameStageGame::updateDruidMessage() {
  if (!isCampaign(match)) return;
  druidAlpha = 0.0f;
  if (match->druidMessageId > 0 && match->druidMayAdvance) {
    const int points = static_cast<uint16_t>(match->druidValueA);
    formatChecked(druidText, sizeof druidText, getText("SolitaireDruidMessagePoints"), "d", points);
    if (druidSprite != nullptr) {
      const float elapsed = match->clock - match->druidShownAt;
      float alpha;
      if (elapsed < DruidFadeIn) {
        alpha = elapsed / DruidFadeIn;
      } else {
        const float remaining = match->druidShownAt + DruidMessageTime - match->clock;
        alpha = remaining >= DruidFadeOut ? 1.0f : remaining / DruidFadeOut;
      }
      if (alpha < 0.0f) alpha = 0.0f;
      if (alpha > 1.0f) alpha = 1.0f;
      druidAlpha = alpha;
    }
  } else {
    druidText[0] = '\0';
  }
}

void GameStageGame::loadDruidPicture() {
  if (!isCampaign(match) || !match->druidMayAdvance || match->druidMessageId < 1) return;
  const int id = match->druidMessageId;
  if (druidPictureId != id) {
    freeDruidPicture();
    if (id > 9) return;
    const DruidPicture& picture = DruidPictures[id - 1];
    druidTexture = theEngine->Texture_Load(picture.path);
    druidBoxOffset = picture.boxOffset;
    druidSprite = wholeSprite(druidTexture);
    druidSprite->SetColor(0x00FFFFFFu);
    druidPictureId = id;
    if (picture.sound != nullptr) vox::util::singleton<vox::samplemanager>::instance().play(*picture.sound);
  }
  const int sequence = static_cast<uint16_t>(match->druidValueB);
  if (id == SequenceMessage && taskIconValue != sequence) {
    continueoverlay::freePicture(taskIconSprite, taskIconTexture);
    taskIconTexture = theEngine->Texture_Load(taskIconPath(sequence));
    taskIconSprite = wholeSprite(taskIconTexture);
    taskIconValue = sequence;
  }
}

void GameStageGame::renderDruidMessage() {
  if (!isCampaign(match) || !match->druidMayAdvance || match->druidMessageId < 1) return;
  const int id = match->druidMessageId;
  // The pictures are loaded by the update; a message without one shows nothing.
  if (druidPictureId != id || druidSprite == nullptr) return;

  const float ox = theLayout.screenOrigin.x;
  const float oy = theLayout.screenOrigin.y;
  const uint32_t tint = colorWithAlpha(0xFFFFFFFFu, druidAlpha);
  druidSprite->SetColor(tint);
  druidSprite->Render(ox + PictureX, oy + PictureY);
  if (id <= LastTaskMessage) {
    const float boxY = PictureY + static_cast<float>(druidBoxOffset);
    if (pointsBoxSprite != nullptr) {
      pointsBoxSprite->SetColor(tint);
      pointsBoxSprite->Render(ox + PointsBoxX, oy + boxY);
    }
    hgeFont* font = theLayout.fonts[Fonts::Galahad42Highlight];
    if (font != nullptr) {
      font->SetColor(colorWithAlpha(theLayout.textColor, druidAlpha));
      font->Render(ox + TextX, oy + boxY + TextBelowBox, HGETEXT_CENTER, druidText);
    }
  }
  if (id == SequenceMessage && taskIconSprite != nullptr) {
    taskIconSprite->SetColor(tint);
    taskIconSprite->Render(ox + IconX, oy + IconY);
  }
}

void GameStageGame::showWishstoneNotice() {
  gamescreen::showSmallMessageBox(MessageBoxTag::WishStones, this, "", MessageBoxType::TimedPicture);
  vox::util::singleton<vox::samplemanager>::instance().play(SFX_WISHSTONE_SET);
}
