// profileread: a fresh process that reads the profile in the current directory
// ("Druvan.ini" and "scores.dat") and prints what it holds, one "key=value" line each, so
// that a test can see what a later run of the program will find.
#include <cstdio>

#include "platform/engine/HGE.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

int main() {
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_INIFILE, "Druvan.ini");
  engine->System_SetState(HGE_LOGFILE, "profileread.log");
  if (!engine->System_Initiate()) return 1;
  loadResources();
  {
    GameSettings profile;
    std::printf("musicOn=%d\ngameSpeed=%d\nsolitaireDifficulty=%d\n", profile.musicOn ? 1 : 0,
                profile.gameSpeed, profile.solitaireDifficulty);
    for (int d = 0; d < SolitaireDifficulties; ++d)
      std::printf("unlocked.%d=%d\n", d, profile.unlockedStartLevel[d]);
    for (int d = 0; d < SolitaireDifficulties; ++d)
      for (int l = 0; l < SolitaireStartLevels; ++l)
        for (int r = 0; r < HighscoreRanks; ++r) {
          const HighscoreEntry& e = profile.solitaireHighscores[d][l][r];
          std::printf("solitaire.%d.%d.%d=%s %d\n", d, l, r, e.name, e.value);
        }
    for (int id = 0; id < AchievementCount; ++id)
      std::printf("achievement.%d=%s %d\n", id, profile.achievements[id].name,
                  profile.achievements[id].value);
    std::printf("campaign=%d %d\n", profile.campaignStart.way, profile.campaignStart.field);
    for (int w = 0; w < CampaignWays; ++w)
      for (int f = 0; f < 6; ++f) {
        const GamefieldEntry* e = profile.getGamefieldEntry(static_cast<int8_t>(w), static_cast<int8_t>(f));
        if (e != nullptr)
          std::printf("field.%d.%d=%d %d %d\n", w, f, e->enabled ? 1 : 0, e->addcards, e->druidpoints);
      }
  }
  freeResources();
  engine->System_Shutdown();
  engine->Release();
  return 0;
}
