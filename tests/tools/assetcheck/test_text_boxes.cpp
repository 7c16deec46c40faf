#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/DdsReader.h"
#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"
#include "tools/assetcheck/TextBoxes.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Style.h"

namespace {

const std::string ScoreFont = std::string(DRUVAN_DATA_ROOT) + "/data/Fonts/Galahad42Outline.fnt";

struct Report {
  int failed = 0;
  std::string why;
};

Report checkBadge(const std::vector<uint32_t>& argb, int width, int height) {
  Report report;
  checkScoreBadge(argb, width, height, ScoreFont, "panel",
                  [&](bool ok, const std::string&, const std::string& why) {
                    if (!ok) {
                      ++report.failed;
                      report.why = why;
                    }
                  });
  return report;
}

}  // namespace

// The panels' former round badge, 60 pixels across, let every two-digit negative score and
// every score above 99 spill over its ring; the generated panels hold them all.
TEST(TextBoxes, ScoreBadgeHoldsEveryScoreOfThePanel) {
  const int W = 300, H = 196;
  const LayoutPoint score = theLayout.playerPanelOffsets[7];
  Canvas round(W, H);
  round.fill(roundRectMask(W, H, 2, 2, W - 2, H, 12), rgb(0x3A2A30, 0.9f));
  round.fill(circleMask(W, H, score.x, score.y + 19, 30), withAlpha(rgb(0x0C1016), 0.75f));
  round.fill(circleRing(W, H, score.x, score.y + 19, 30, 2), kGold);
  const Report old = checkBadge(round.argb(), W, H);
  EXPECT_EQ(old.failed, 1);
  EXPECT_NE(old.why.find("the scores -99 to -10, 100 to 199 run past it"), std::string::npos) << old.why;

  std::ifstream in(std::string(DRUVAN_DATA_ROOT) + "/data/gfx/hud_norm_red.dds", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DdsImage panel;
  ASSERT_EQ(decodeDds(bytes.data(), bytes.size(), &panel), DdsResult::Ok);
  const Report now = checkBadge(panel.argb, panel.width, panel.height);
  EXPECT_EQ(now.failed, 0) << now.why;
}

// The places a text is measured at: the key's bar where the name tells it, the table's
// places where the screens draw a text the name does not place.
TEST(TextBoxes, EachTextIsMeasuredWhereTheScreensDrawIt) {
  using P = TextPlace;
  const struct {
    const char* key;
    std::vector<TextPlace> places;  // empty: not measured as a placed text
  } cases[] = {
      {"LanNoAnswerFrom", {P::GameHelpLine, P::MenuHelpLine}},  // the board's and the lobby's line
      {"LanNoContactWithHost", {P::GameHelpLine, P::MenuHelpLine}},
      {"PlayerPanelClockHelptext", {P::GameHelpLine}},  // over a panel's clock on the board
      {"NetworkLobbyNoStartSeatOpen", {P::SmallMessageBox}},
      {"NetworkLobbyNoStartNotReady", {P::SmallMessageBox}},
      {"NetworkLobbyNoStartSilent", {P::SmallMessageBox}},
      {"PlayerInputHelptextChooseDoubleSymbolOrSingle", {P::GameHelpLine}},
      {"NetworkLobbyNoStartHelptext", {P::MenuHelpLine}},
      {"Ranking", {}},
  };
  const std::vector<PlacedText> placed = placedTexts();
  for (const auto& c : cases) {
    const auto it =
        std::find_if(placed.begin(), placed.end(), [&](const PlacedText& p) { return p.key == c.key; });
    EXPECT_EQ(it != placed.end() ? it->places : std::vector<TextPlace>{}, c.places) << c.key;
  }
}

// A text is measured at every place with the widest form of its arguments: the silence's
// seconds as the widest count up to the network's timeout, a name as eight Ws.
TEST(TextBoxes, APlacedTextFitsEachPlaceWithItsWidestArguments) {
  hgeFont arnold((std::string(DRUVAN_DATA_ROOT) + "/data/Fonts/Arnold18.fnt").c_str());
  hgeFont galahad((std::string(DRUVAN_DATA_ROOT) + "/data/Fonts/Galahad28.fnt").c_str());
  ASSERT_TRUE(arnold.IsLoaded() && galahad.IsLoaded());
  const TextArgument name{true, 0, 0}, seconds{false, 0, 40};
  // 60 letters fit the menus' bar but not the board's.
  const std::string wide = "No answer from %s for %d seconds: the game waits until they answer";
  const struct {
    const char* what;
    PlacedText placed;
    std::string text;
    std::vector<std::string> failures;
  } cases[] = {
      {"short silence line",
       {"Silence", {TextPlace::GameHelpLine, TextPlace::MenuHelpLine}, {name, seconds}},
       "No answer from %s for %d s",
       {}},
      {"long line on both bars",
       {"Silence", {TextPlace::GameHelpLine, TextPlace::MenuHelpLine}, {name, seconds}},
       wide,
       {"Silence fit on the board's help line"}},
      {"long line on the menus' bar only", {"Silence", {TextPlace::MenuHelpLine}, {name, seconds}}, wide, {}},
      {"five lines in the small box", {"Box", {TextPlace::SmallMessageBox}, {name}}, "%s\na\nb\nc\nd", {}},
      {"six lines in the small box",
       {"Box", {TextPlace::SmallMessageBox}, {name}},
       "%s\na\nb\nc\nd\ne",
       {"Box height in the small box"}},
      {"four names too wide for the small box",
       {"Box", {TextPlace::SmallMessageBox}, {name, name, name, name}},
       "%s, %s, %s and %s have not said ready",
       {"Box fit in the small box"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> failures;
    checkPlacedText(c.placed, c.text, {arnold, galahad},
                    [&](bool ok, const std::string& what, const std::string&) {
                      if (!ok) failures.push_back(what);
                    });
    EXPECT_EQ(failures, c.failures) << c.what;
  }
}
