#include "tools/assetcheck/TextBoxes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/screens/credits/GameStageCredits.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/DdsReader.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeStringTable.h"
#include "presentation/layout/LayoutData.h"
#include "tools/assetgen/AssetList.h"
#include "tools/assetgen/TextBoxes.h"

namespace {

std::string number(float v) { return std::to_string(int(std::lround(v))); }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The box the letters of one line cover when the line starts at pen x 0 on top y 0:
// [x0, x1) x [y0, y1); empty for a line without ink.
struct InkBox {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int advance = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

InkBox inkOf(const std::vector<GlyphInk>& ink, const std::string& text) {
  InkBox box;
  bool any = false;
  int pen = 0;
  for (unsigned char c : text) {
    const GlyphInk& g = ink[c];
    if (!g.present) continue;
    if (g.w > 0 && g.h > 0) {
      const int x0 = pen + g.xoff, x1 = x0 + g.w, y0 = g.yoff, y1 = g.yoff + g.h;
      box.x0 = any ? std::min(box.x0, x0) : x0;
      box.x1 = any ? std::max(box.x1, x1) : x1;
      box.y0 = any ? std::min(box.y0, y0) : y0;
      box.y1 = any ? std::max(box.y1, y1) : y1;
      any = true;
    }
    pen += g.advance;
  }
  box.advance = pen;
  return box;
}

// The campaign map's panel texts: each line, left-aligned at the panel's text column, ends
// inside the panel's frame, and all lines fit the text box's height.
void checkCampaignPanelTexts(const CheckResult& result) {
  hgeStringTable table("data/Text/strings.tbl");
  hgeFont font("data/Fonts/Galahad28.fnt");
  if (!font.IsLoaded()) return;
  const float right = CampaignPanelRight - CampaignPanelTextMargin;
  // The field-end text names a count of cards kept in one byte; the widest such number.
  std::string widest = "0";
  for (int n = 0; n <= 255; ++n)
    if (font.GetStringWidth(std::to_string(n).c_str()) > font.GetStringWidth(widest.c_str()))
      widest = std::to_string(n);
  for (const TextKey& k : textKeys()) {
    if (k.key.rfind("SolitaireBriefing", 0) != 0 && k.key.rfind("SolitaireFieldEnd", 0) != 0 &&
        k.key != "SolitaireWon")
      continue;
    const char* raw = table.GetString(k.key.c_str());
    if (raw == nullptr) continue;
    std::string text = raw;
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d"))
      text.replace(at, 2, widest);
    std::string tooWide;
    for (const std::string& line : linesOf(text))
      if (tooWide.empty() && CampaignPanelTextLeft + font.GetStringWidth(line.c_str()) > right)
        tooWide = line;
    result(tooWide.empty(), k.key + " fit",
           "\"" + tooWide + "\" runs to x " +
               number(CampaignPanelTextLeft + font.GetStringWidth(tooWide.c_str())) +
               ", past the panel's text edge at " + number(right));
    const float height = float(linesOf(text).size()) * font.GetHeight();
    result(height <= CampaignBriefingHeight, k.key + " height",
           number(height) + " pixels of lines, the box holds " + number(CampaignBriefingHeight));
  }
}

// The way-end panel's labels (the end bonus, the carried points) stand in their rows at x 714, and the rows'
// amounts at x 840: a label ends at least 8 pixels before its amount.
void checkWayEndLabel(const CheckResult& result) {
  hgeStringTable table("data/Text/strings.tbl");
  hgeFont font("data/Fonts/Galahad28.fnt");
  if (!font.IsLoaded()) return;
  // The end bonus's label and the label of the points carried from the fields.
  for (const char* key : {"SolitaireEndbonusText", "SolitaireWayEndCarriedText"}) {
    const char* label = table.GetString(key);
    if (label == nullptr) continue;
    const float end = 714 + font.GetStringWidth(label);
    result(end <= 840 - 8, std::string(key) + " fit",
           std::string("\"") + label + "\" runs to x " + number(end) + ", into its amount at x 840");
  }
}

// The places of the texts whose key does not tell where they stand, and the arguments
// whose range is known.
struct Placement {
  const char* key;
  std::vector<TextPlace> places;
  std::vector<TextArgument> arguments;  // empty: by the text's conversions
};

const std::vector<Placement>& placements() {
  const TextArgument name{true, 0, 0};
  // A silence is named from its fifth second until the peer is dropped.
  const TextArgument seconds{false, 0, int(NetworkSettings::kDefaultTimeoutSeconds)};
  const TextArgument seat{false, 1, NetworkGame::kSlots};
  const TextArgument colour{true, 0, 0, "orange"};
  const TextArgument count{false, 0, 255}, each{false, 0, 999}, points{false, 0, 99999};
  const TextArgument few{false, 0, 8}, cards{false, 0, 110}, cardValue{false, 0, 10};
  const TextArgument cardColour{true, 0, 0, "yellow"};
  static const std::vector<Placement> table = {
      // The silence lines stand on the board's help line and on the lobby's.
      {"LanNoAnswerFrom", {TextPlace::GameHelpLine, TextPlace::MenuHelpLine}, {name, seconds}},
      {"LanNoContactWithHost", {TextPlace::GameHelpLine, TextPlace::MenuHelpLine}, {seconds}},
      // The panel clock's line stands on the board's help line.
      {"PlayerPanelClockHelptext", {TextPlace::GameHelpLine}, {}},
      // The board's notices of what the rules did by themselves stand on its help line:
      // cards of a hand of at most 8, of a pile and reserve of at most 110, a seat with its
      // colour and a card colour's name.
      {"BoardNoticeCardsPutAway", {TextPlace::GameHelpLine}, {few, few, cards, cards}},
      {"BoardNoticeCardsPutAwayNoHand", {TextPlace::GameHelpLine}, {cards, cards}},
      {"BoardNoticeRowCardPutAway", {TextPlace::GameHelpLine}, {name, colour, cardColour, cardValue}},
      {"BoardNoticeDrawnForYou", {TextPlace::GameHelpLine}, {}},
      // A Moorvale cell's stack holds five colour symbols.
      {"PlayerInputHelptextSymbolStack", {TextPlace::GameHelpLine}, {few}},
      // The tutorial's Exit names itself on the board's help line.
      {"TutorialExitHelptext", {TextPlace::GameHelpLine}, {}},
      // The lobby's Start box says why the game cannot start yet.
      {"NetworkLobbyNoStartSeatOpen", {TextPlace::SmallMessageBox}, {seat}},
      {"NetworkLobbyNoStartNotReady", {TextPlace::SmallMessageBox}, {name}},
      {"NetworkLobbyNoStartSilent", {TextPlace::SmallMessageBox}, {name, seconds}},
      // The games list's Join without a game says what it needs.
      {"NoGameChosenMessage", {TextPlace::SmallMessageBox}, {}},
      // The winners box's second line names the seats by their colours.
      {"ShowWinnerSeats1", {TextPlace::SmallMessageBox}, {colour}},
      {"ShowWinnerSeats2", {TextPlace::SmallMessageBox}, {colour, colour}},
      {"ShowWinnerSeats3", {TextPlace::SmallMessageBox}, {colour, colour, colour}},
      {"ShowWinnerSeats4", {TextPlace::SmallMessageBox}, {colour, colour, colour, colour}},
      // The way-end panel's rows: counts kept in a byte, points up to five digits.
      {"SolitaireMenuWayEndDoubleHelptext", {TextPlace::MenuHelpLine}, {count, each, points}},
      {"SolitaireMenuWayEndSymbolHelptext", {TextPlace::MenuHelpLine}, {count, each, points}},
      {"SolitaireMenuWayEndCloverHelptext", {TextPlace::MenuHelpLine}, {count, each, points}},
      {"SolitaireMenuWayEndPointsJokerHelptext", {TextPlace::MenuHelpLine}, {count, each, points}},
      {"SolitaireMenuWayEndCardsHelptext", {TextPlace::MenuHelpLine}, {count, each, points}},
      {"SolitaireMenuWayEndCoinsHelptext", {TextPlace::MenuHelpLine}, {count, points, name}},
      {"SolitaireMenuWayEndBonusHelptext", {TextPlace::MenuHelpLine}, {points, name}},
      {"SolitaireMenuWayEndPointsHelptext", {TextPlace::MenuHelpLine}, {points, points, points}},
      {"SolitaireMenuWayEndCarriedHelptext", {TextPlace::MenuHelpLine}, {points, name}},
      {"SolitaireMenuWayEndRewardsHelptext", {TextPlace::MenuHelpLine}, {points, points}},
      {"SolitaireMenuWayEndRewardsTopHelptext", {TextPlace::MenuHelpLine}, {points}},
  };
  return table;
}

// The widest of the numbers from lowest to highest in the font.
std::string widestNumber(hgeFont& font, int lowest, int highest) {
  std::string widest = std::to_string(lowest);
  for (int n = lowest; n <= highest; ++n)
    if (font.GetStringWidth(std::to_string(n).c_str()) > font.GetStringWidth(widest.c_str()))
      widest = std::to_string(n);
  return widest;
}

// The text with its %d and %s conversions replaced, in order, by the arguments' widest forms.
std::string withWidestArguments(const std::string& format, const std::vector<TextArgument>& arguments,
                                hgeFont& font) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const bool conversion =
        format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's');
    if (!conversion) {
      out += format[i];
      continue;
    }
    if (next < arguments.size()) {
      const TextArgument& a = arguments[next];
      out += a.widest != nullptr ? std::string(a.widest)
             : a.name            ? std::string("WWWWWWWW")
                                 : widestNumber(font, a.lowest, a.highest);
    }
    ++next;
    ++i;
  }
  return out;
}

// The help lines stand on one line of Arnold18 centred on their bar's straight part.
void checkOnHelpBar(const std::string& key, const std::string& text, const HelpBar& bar, hgeFont& font,
                    const char* where, const CheckResult& result) {
  std::string tooWide;
  for (const std::string& line : linesOf(text))
    if (tooWide.empty() && font.GetStringWidth(line.c_str()) > bar.usableWidth()) tooWide = line;
  result(tooWide.empty(), key + " fit" + where,
         "\"" + tooWide + "\" is " + number(font.GetStringWidth(tooWide.c_str())) + " pixels wide, its " +
             "help-line bar holds " + number(bar.usableWidth()));
}

// The small box's text, in Galahad28 at 0.8 line spacing, centred under its top at y 320:
// each line inside the panel (x 232 to 792) with 20 pixels to spare, and the last line
// above the buttons at y 440.
void checkInSmallBox(const std::string& key, const std::string& text, hgeFont& font,
                     const CheckResult& result) {
  const float width = 520, height = 440 - 320 - 10;
  std::string tooWide;
  for (const std::string& line : linesOf(text))
    if (tooWide.empty() && font.GetStringWidth(line.c_str()) > width) tooWide = line;
  result(tooWide.empty(), key + " fit in the small box",
         "\"" + tooWide + "\" is " + number(font.GetStringWidth(tooWide.c_str())) + " pixels wide, the box " +
             "holds " + number(width));
  const float lines = float(linesOf(text).size()) * font.GetHeight() * 0.8f;
  result(lines <= height, key + " height in the small box",
         number(lines) + " pixels of lines, the box holds " + number(height) + " above its buttons");
}

// The rules pages: the wrapped body stays in its column and above the page's foot, and the
// illustration leaves every line's letters clear.
void checkRulesPages(TextPainter& painter, const CheckResult& result) {
  for (const PictureText& page : rulesPageTexts()) {
    const std::string what = "rules page " + page.name;
    const std::vector<LaidLine> lines = layoutRulesText(painter, page.text);
    result(painter.width(Face::SerifBold, RulesTitleSize, page.title) <= RulesTitleWidth, what + " title",
           "wider than the parchment");
    Canvas art(1024, 768);
    paintRulesIllustration(art, painter, page.name);
    const Mask& alpha = art.alpha();
    std::string problem;
    for (const LaidLine& line : lines) {
      const float w = painter.width(Face::Serif, RulesTextSize, line.text);
      if (w > RulesTextWidth) problem = "\"" + line.text + "\" is wider than the text column";
      if (line.y > RulesTextBottom)
        problem = "the text runs to baseline " + number(line.y) + ", below " + number(RulesTextBottom);
      // A line's letters reach 17 pixels above its baseline and 6 below.
      for (int y = int(line.y) - 17; y <= int(line.y) + 6 && problem.empty(); ++y)
        for (int x = int(line.x); x <= int(line.x + w) && problem.empty(); ++x)
          if (alpha.at(x, y) > 0.25f) problem = "the illustration covers \"" + line.text + "\"";
      if (!problem.empty()) break;
    }
    result(problem.empty(), what + " fit", problem);
  }
}

// The width of the dark ink in one line's band of a picture (0 when there is none): from the
// leftmost to the rightmost dark, opaque pixel whose letters stand on that baseline.
int inkWidthOnLine(const std::vector<uint32_t>& argb, int width, int height, float baseline, int size) {
  int x0 = width, x1 = -1;
  for (int y = std::max(0, int(baseline) - size); y <= int(baseline) + 4 && y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
      const int sum = int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
      if ((c >> 24) > 0xA0 && sum < 330) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
  return x1 >= x0 ? x1 - x0 + 1 : 0;
}

// A note's picture carries its title and every line of its text: each line's band holds
// dark ink about as wide as the line (a picture painted as something else shows none).
void checkNoteShowsItsText(TextPainter& painter, const PictureText& note, const std::string& path,
                           const CheckResult& result) {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  if (!readPixels(path, width, height, argb)) return;  // the picture check names it
  struct Line {
    std::string text;
    float baseline;
    Face face;
    int size;
  };
  std::vector<Line> lines = {{note.title, 50, Face::SerifBold, DruidNoteTitleSize}};
  for (const LaidLine& line : layoutDruidNote(painter, width, note.text))
    lines.push_back({line.text, line.y, Face::Serif, DruidNoteTextSize});
  std::string missing;
  for (const Line& line : lines) {
    const float expected = painter.width(line.face, line.size, line.text);
    if (missing.empty() &&
        float(inkWidthOnLine(argb, width, height, line.baseline, line.size)) < expected * 0.8f)
      missing = line.text;
  }
  result(missing.empty(), path + " shows its text", "the picture does not show \"" + missing + "\"");
}

// The druid's notes: the title and each body line within the note's margins, the body
// above the note's picture.
void checkDruidNotes(TextPainter& painter, const CheckResult& result) {
  for (const PictureText& note : druidNoteTexts()) {
    const std::string path = "data/gfx/" + note.name + ".dds";
    int width = 0, height = 0;
    for (const PictureAsset& p : pictureAssets())
      if (p.path == path) {
        width = p.width;
        height = p.height;
      }
    if (width == 0) {
      result(false, path, "a druid's note the picture list does not name");
      continue;
    }
    const float column = float(width) - 2 * DruidNoteMargin;
    std::string problem;
    if (painter.width(Face::SerifBold, DruidNoteTitleSize, note.title) > column)
      problem = "the title is wider than the note";
    for (const LaidLine& line : layoutDruidNote(painter, width, note.text)) {
      if (painter.width(Face::Serif, DruidNoteTextSize, line.text) > column)
        problem = "\"" + line.text + "\" is wider than the note";
      if (line.y > druidNoteTextBottom(height)) problem = "\"" + line.text + "\" reaches the note's picture";
    }
    result(problem.empty(), path + " text fit", problem);
    checkNoteShowsItsText(painter, note, path, result);
  }
}

// "-99 to -10, 100 to 199" from a sorted list of numbers.
std::string ranges(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size();) {
    size_t j = i;
    while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(values[i]);
    if (j > i) out += " to " + std::to_string(values[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace

FontGlyphs readFontGlyphs(const std::string& path) {
  FontGlyphs font;
  font.glyphs.resize(256);
  std::ifstream in(path);
  std::string word;
  while (in >> word) {
    if (word == "height") {
      in >> font.height;
    } else if (word == "glyph") {
      std::string byte;
      GlyphInk g;
      int x = 0, y = 0;
      in >> byte >> x >> y >> g.w >> g.h >> g.xoff >> g.yoff >> g.advance;
      g.present = true;
      const long b = std::strtol(byte.c_str(), nullptr, 0);
      if (b > 0 && b < 256) font.glyphs[size_t(b)] = g;
    } else if (word == "char") {
      std::string code;
      GlyphInk g;
      int x = 0, y = 0;
      in >> code >> x >> y >> g.w >> g.h >> g.xoff >> g.yoff >> g.advance;
      g.present = true;
      font.chars[std::strtol(code.c_str(), nullptr, 0)] = g;
    } else {
      std::string rest;
      std::getline(in, rest);
    }
  }
  return font;
}

bool readPixels(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb) {
  std::ifstream in(theEngine->Resource_MakePath(path.c_str()), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DdsImage image;
  if (decodeDds(bytes.data(), bytes.size(), &image) != DdsResult::Ok) return false;
  width = image.width;
  height = image.height;
  argb = std::move(image.argb);
  return true;
}

void checkScoreBadge(const std::vector<uint32_t>& argb, int width, int height, const std::string& fontPath,
                     const std::string& what, const CheckResult& result) {
  const std::vector<GlyphInk> ink = readFontGlyphs(fontPath).glyphs;
  const LayoutPoint score = theLayout.playerPanelOffsets[7];
  // The badge's inside is dark; its gold ring and the panel around it are not.
  auto dark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return (p >> 24) > 0x80 && std::max({r, g, b}) < 0x40;
  };
  const int cx = int(score.x), top = int(score.y);
  std::vector<int> outside;
  for (int v = ScoreBadgeLowest; v <= ScoreBadgeHighest; ++v) {
    const InkBox box = inkOf(ink, std::to_string(v));
    if (box.empty()) continue;
    // Centred as the engine centres: the pen starts half the advances left of the point.
    const int pen = cx - box.advance / 2;
    bool fits = true;
    for (int y = top + box.y0; y < top + box.y1 && fits; ++y)
      for (int x = pen + box.x0; x < pen + box.x1 && fits; ++x) fits = dark(x, y);
    if (!fits) outside.push_back(v);
  }
  result(outside.empty(), what + " score badge",
         "the scores " + ranges(outside) + " run past it in " + fontPath);
}

std::vector<PlacedText> placedTexts() {
  std::vector<PlacedText> out;
  for (const TextKey& k : textKeys()) {
    PlacedText placed{k.key, {}, {}};
    const auto named = std::find_if(placements().begin(), placements().end(),
                                    [&](const Placement& p) { return k.key == p.key; });
    if (named != placements().end()) {
      placed.places = named->places;
      placed.arguments = named->arguments;
    } else if (isHelpLineKey(k.key)) {
      placed.places = {onGameHelpBar(k.key) ? TextPlace::GameHelpLine : TextPlace::MenuHelpLine};
    } else {
      continue;
    }
    if (placed.arguments.empty())
      for (char c : k.conversions)
        placed.arguments.push_back(c == 's' ? TextArgument{true, 0, 0} : TextArgument{false, -999, 999});
    out.push_back(placed);
  }
  return out;
}

void checkPlacedText(const PlacedText& placed, const std::string& text, const PlaceFonts& fonts,
                     const CheckResult& result) {
  for (TextPlace place : placed.places) {
    switch (place) {
      case TextPlace::GameHelpLine:
        checkOnHelpBar(placed.key, withWidestArguments(text, placed.arguments, fonts.helpLine), GameHelpBar,
                       fonts.helpLine, " on the board's help line", result);
        break;
      case TextPlace::MenuHelpLine:
        checkOnHelpBar(placed.key, withWidestArguments(text, placed.arguments, fonts.helpLine), MenuHelpBar,
                       fonts.helpLine, "", result);
        break;
      case TextPlace::SmallMessageBox:
        checkInSmallBox(placed.key, withWidestArguments(text, placed.arguments, fonts.box), fonts.box,
                        result);
        break;
    }
  }
}

namespace {

// The credits' lines, centred on the screen, each inside the text window they scroll through
// (the first in the big font, the others in the small one).
void checkCreditsLines(const CheckResult& result) {
  hgeStringTable table("data/Text/strings.tbl");
  hgeFont big("data/Fonts/Galahad42Highlight.fnt"), small("data/Fonts/Galahad28.fnt");
  if (!big.IsLoaded() || !small.IsLoaded()) return;
  const LayoutRect& window = theLayout.textWindow;
  const float half =
      std::min(theLayout.screenSize.x * 0.5f - window.left, window.right - theLayout.screenSize.x * 0.5f);
  for (int i = 0; i < CreditsLineCount; ++i) {
    const std::string key = (i < 10 ? "Credits0" : "Credits") + std::to_string(i);
    const char* text = table.GetString(key.c_str());
    if (text == nullptr) continue;
    const float width = (i == 0 ? big : small).GetStringWidth(text);
    result(width / 2 <= half, key + " fit",
           "\"" + std::string(text) + "\" is " + number(width) + " pixels wide, the credits' window holds " +
               number(2 * half));
  }
}

}  // namespace

void checkTextBoxes(const CheckResult& result) {
  checkCampaignPanelTexts(result);
  checkCreditsLines(result);
  checkWayEndLabel(result);
  {
    hgeStringTable table("data/Text/strings.tbl");
    hgeFont helpLine("data/Fonts/Arnold18.fnt"), box("data/Fonts/Galahad28.fnt");
    if (helpLine.IsLoaded() && box.IsLoaded())
      for (const PlacedText& placed : placedTexts())
        if (const char* text = table.GetString(placed.key.c_str()))
          checkPlacedText(placed, text, {helpLine, box}, result);
  }
  TextPainter painter;
  checkRulesPages(painter, result);
  checkDruidNotes(painter, result);
  for (const PictureAsset& p : pictureAssets()) {
    if (p.path.rfind("data/gfx/hud_norm_", 0) != 0 || p.path.find("_glow") != std::string::npos ||
        p.path.find("_solit") != std::string::npos)
      continue;
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    if (!readPixels(p.path, width, height, argb)) {
      result(false, p.path, "cannot be read to find its score badge");
      continue;
    }
    checkScoreBadge(argb, width, height, "data/Fonts/Galahad42Outline.fnt", p.path, result);
  }
}
