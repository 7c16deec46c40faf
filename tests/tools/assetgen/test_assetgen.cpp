/*
 * Checks the asset generator's text handling, DDS writing, synthesized sounds and picture list,
 * mostly on small inputs with known results. Text goes through parseStringSource, which yields
 * entries and errors, and then through checkStringSource, which leaves its findings about keys and
 * conversions in the same object's errors. Two tests read the real source text from
 * ASSETGEN_STRINGS. The last one compares that text and the rules pages with figures worked out by
 * the rules classes. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>

#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Match.h"
#include "logic/rules/Scoring.h"
#include "platform/engine/DdsReader.h"
#include "tools/assetgen/AssetList.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/StringSource.h"
#include "tools/assetgen/TextBoxes.h"

// The result has one letter per argument, in order. Flags, widths and zero padding drop out, so
// "%-5s|%+d" gives "sd", and "%i" counts as "d". "%%" takes no argument and adds nothing. A
// conversion such as "%f", or a lone % at the end, becomes "?".
TEST(AssetGen, FormatConversions) {
  struct Case {
    const char* text;
    const char* conversions;
  } cases[] = {
      {"plain", ""}, {"%d points", "d"}, {"%s and %s", "ss"}, {"100%% sure", ""}, {"%02d:%02d", "dd"},
      {"%i", "d"},   {"%f", "?"},        {"ends in %", "?"},  {"%-5s|%+d", "sd"}, {"%x", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatConversions(c.text), c.conversions) << c.text;
}

TEST(AssetGen, DdsRoundTripsThroughTheEngineReader) {
  Canvas c(3, 2);
  c.fill(roundRectMask(3, 2, 0, 0, 3, 2, 0), Color{1, 0, 0, 1});
  // Pixels are stored row by row, so (1, 1) in a picture 3 wide is index 1 * 3 + 1 = 4, the one
  // looked at below.
  c.set(1, 1, Color{0, 0, 1, 0.5f});
  std::vector<uint32_t> argb = c.argb();
  std::vector<uint8_t> bytes = encodeDds(argb, 3, 2);
  DdsImage img;
  ASSERT_EQ(decodeDds(bytes.data(), bytes.size(), &img), DdsResult::Ok);
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.argb, argb);
  EXPECT_EQ(img.argb[0], 0xFFFF0000u);
  // Half alpha is 0.5 * 255 = 127.5, which rounds up to 128, or 0x80.
  EXPECT_EQ(img.argb[4] >> 24, 0x80u);
}

TEST(AssetGen, StringSourceErrors) {
  struct Case {
    const char* text;
    const char* error;  // a part of the expected error, or "" for none
  } cases[] = {
      {"A=one\nB=two\n", ""},
      {"# comment\n\nA=x\n", ""},
      {"A=one\nA=two\n", "repeated"},
      {"no equals sign\n", "no '='"},
      {"A=\xE2\x82\xAC ok\n", ""},             // the euro sign has a cp1252 byte
      {"A=\xE4\xB8\xAD\n", "code page 1252"},  // a CJK letter has none
  };
  for (const Case& c : cases) {
    StringSource s = parseStringSource(c.text);
    if (*c.error == 0) {
      EXPECT_TRUE(s.errors.empty()) << c.text;
    } else {
      // Stops the test here when the list is empty, as errors[0] on the next line needs an entry.
      ASSERT_FALSE(s.errors.empty()) << c.text;
      EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
    }
  }
  // The two UTF-8 bytes of this letter become the single code page 1252 byte, so raw holds
  // converted text.
  EXPECT_EQ(parseStringSource("K=\xC3\xA4\n").entries.at(0).raw, "\xE4");
}

// Outer quotes are stripped so that a text can keep spaces at its ends, while escaped quotes stay
// as characters. An unknown escape such as \x keeps its backslash.
TEST(AssetGen, Unescape) {
  EXPECT_EQ(unescapeText("a\\nb"), "a\nb");
  EXPECT_EQ(unescapeText("\" padded \""), " padded ");
  EXPECT_EQ(unescapeText("say \\\"hi\\\" \\\\ \\x"), "say \"hi\" \\ \\x");
}

TEST(AssetGen, TheSourceTextHasEveryKeyWithTheRightConversions) {
  std::ifstream in(ASSETGEN_STRINGS, std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  StringSource s = parseStringSource(ss.str());
  checkStringSource(s);
  // Each error is its own failure, so one run lists them all.
  for (const std::string& e : s.errors) ADD_FAILURE() << e;
  // A key added or removed on purpose needs this count changed too.
  EXPECT_EQ(textKeys().size(), 523u);
}

TEST(AssetGen, MissingKeysAndWrongConversionsAreFound) {
  StringSource s =
      parseStringSource("Ranking=%s\nNetworkClientMenuPasswordYes=o\nNetworkClientMenuPasswordNo=no\n");
  checkStringSource(s);
  // The errors are joined so that the checks depend neither on their order nor on how many other
  // keys are reported missing.
  std::string all;
  for (const std::string& e : s.errors) all += e + "\n";
  EXPECT_NE(all.find("key Ranking has conversions \"s\""), std::string::npos);
  EXPECT_NE(all.find("missing key SolitaireLevel"), std::string::npos);
  EXPECT_NE(all.find("NetworkClientMenuPasswordYes must be"), std::string::npos);
}

TEST(AssetGen, EveryEffectIsShortAndNotSilent) {
  for (const std::string& path : soundAssets()) {
    std::vector<int16_t> pcm = synthesizeEffect(path, 22050);
    ASSERT_FALSE(pcm.empty()) << path;
    double seconds = double(pcm.size()) / 22050;
    // Effects with "game_" in their path may last three seconds, the others one.
    EXPECT_LE(seconds, path.find("game_") != std::string::npos ? 3.0 : 1.0) << path;
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 10000) << path;
  }
  // 2205 samples at 22050 per second are a tenth of a second.
  EXPECT_LE(synthesizeEffect("data/sfx/count_points.wav", 22050).size(), 2205u);
}

TEST(AssetGen, PictureListMatchesTheDirectories) {
  int gfx = 0, ui = 0;
  for (const PictureAsset& p : pictureAssets()) {
    // Counting goes by the path on disk, where "data/Gfx" becomes "data/gfx" but "data/UI" keeps
    // its capitals.
    std::string d = diskPath(p.path);
    if (d.rfind("data/gfx/", 0) == 0) ++gfx;
    if (d.rfind("data/UI/", 0) == 0) ++ui;
  }
  EXPECT_EQ(gfx, 338);
  EXPECT_EQ(ui, 61);
  EXPECT_EQ(diskPath("data/Gfx/chat.dds"), "data/gfx/chat.dds");
  EXPECT_EQ(diskPath("data/UI/box.dds"), "data/UI/box.dds");
}

// The campaign's figures that the rules pages and the tutorial name are the rules model's:
// a changed table shows up here and not as a page that tells the player something else.
TEST(AssetGen, TheCampaignFiguresTheTextsNameAreTheRulesModels) {
  using namespace xq::druvan;
  std::map<std::string, std::string> texts;
  {
    std::ifstream in(ASSETGEN_STRINGS, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const StringEntry& e : parseStringSource(ss.str()).entries) texts[e.key] = e.raw;
  }
  // Pages share the map with the strings, so a page named like a key would replace that key's
  // text.
  for (const PictureText& page : rulesPageTexts()) texts[page.name] = page.text;

  auto level = [](int way, int field) {
    return CampaignLevel(way, field, CampaignLevelDescription::forField(way, field));
  };
  auto n = [](int v) { return std::to_string(v); };
  // Skulls pay on the diamond way, twice for a symbol figure.
  const int skull = level(3, 0).scoreValue(5);
  // The campaign's point tiles, and the one big tile of the sixth path; skulls lie on the
  // diamond way alone, coin tiles from the granite way on.
  int lowest = INT_MAX, highest = 0, sixthPaths = 0;
  for (int way = 0; way < CampaignWayCount; ++way) {
    int skulls = 0, coins = 0;
    for (int field = 0; field < campaignFieldCount(way); ++field) {
      const CampaignLevel lv = level(way, field);
      for (int v : lv.pointTileValues) {
        // Tile values count from 1: a value of 1 gives BonusPoints10 itself, 2 the kind after it.
        const int points = bonusPoints(nullptr, BonusPoints10 + v - 1, 1, true);
        lowest = std::min(lowest, points);
        highest = std::max(highest, points);
      }
      sixthPaths += lv.hasSixthPath() ? 1 : 0;
      skulls += lv.skullCount;
      coins += lv.coinCount;
    }
    EXPECT_EQ(skulls > 0, way == 3) << "way " << way;
    EXPECT_EQ(coins > 0, way > 0) << "way " << way;
  }
  EXPECT_EQ(sixthPaths, 1) << "one tile brings the big points";
  // A points joker's value on each way.
  auto jokerValue = [](int way) { return Match(MatchModeCampaign, 1.0f, way, 0).solBonusPointsValue(); };
  // The sandstone way's rewards at two totals trade points jokers for double figures.
  const CampaignLevel sandstone = level(0, 0);
  // The text names only points jokers and double figures at these totals, so the other two rewards
  // must be zero for it to be complete.
  for (int total : {1950, 2000})
    EXPECT_EQ(sandstone.rewardSolBonusRepeat(total) + sandstone.rewardSymbolPieces(total), 0) << total;
  EXPECT_GT(sandstone.rewardSolBonusPoints(1950), sandstone.rewardSolBonusPoints(2000));
  EXPECT_LT(sandstone.rewardDoublePieces(1950), sandstone.rewardDoublePieces(2000));

  // Each phrase is built from computed numbers and must occur word for word in the text. Were a
  // skull worth 10, the first would read "10 points for each skull, 20 when a symbol figure".
  // Rewording a text therefore means changing its phrase here.
  const struct {
    const char* key;
    std::string says;
  } facts[] = {
      {"rules_kamp_04", n(skull) + " points for each skull, " + n(2 * skull) + " when a symbol figure"},
      {"TutorialTextStep07009",
       "pays " + n(skull) + " points for it, " + n(2 * skull) + " when it meets a symbol"},
      {"TutorialTextStep07003", n(lowest) + " to " + n(highest) + " in the campaign"},
      {"TutorialTextStep07003", "one tile brings " + n(bonusPoints(nullptr, BonusPoints250 - 1, 1, true))},
      {"rules_kamp_03", "adds " + n(jokerValue(1)) + " points, on the moonstone way " + n(jokerValue(2)) +
                            " and on the diamond way " + n(jokerValue(3))},
      {"rules_kamp_03", "1950 points bring " + n(sandstone.rewardSolBonusPoints(1950)) +
                            " points jokers and " + n(sandstone.rewardDoublePieces(1950)) +
                            " double figure, 2000 points " + n(sandstone.rewardSolBonusPoints(2000)) +
                            " and " + n(sandstone.rewardDoublePieces(2000))},
  };
  // A key that is not in the map yields an empty text, which fails the search.
  for (const auto& f : facts)
    EXPECT_NE(texts[f.key].find(f.says), std::string::npos) << f.key << " should say \"" << f.says << "\"";
}
