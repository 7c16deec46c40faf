#pragma once
// The boxes of fixed size that texts are drawn into, in the generated pictures and on the
// screens, and how each text is laid out in its box. The generator draws by these rules
// and the checker proves with them that every text fits its box.

#include <string>
#include <vector>

#include "tools/assetgen/Text.h"

// One line of a laid-out text: where its baseline starts (left or centre, by the box).
struct LaidLine {
  std::string text;
  float x;
  float y;
};

// A text painted into a picture: the picture's name and its title and body.
struct PictureText {
  std::string name;
  std::string title;
  std::string text;
};

// Rules pages: the title in SerifBold 40, centred, no wider than the parchment's 880 pixels.
constexpr int RulesTitleSize = 40;
constexpr float RulesTitleWidth = 880;
// The body is wrapped into the column left of the illustration, in Serif 21
// with 30 pixels a line and 12 more between paragraphs; it must end above the page's foot.
constexpr float RulesTextLeft = 110;
constexpr float RulesTextWidth = 500;
constexpr float RulesTextTop = 160;
constexpr float RulesTextBottom = 596;  // the lowest baseline; the page number sits at 606
constexpr int RulesTextSize = 21;
std::vector<PictureText> rulesPageTexts();
std::vector<LaidLine> layoutRulesText(TextPainter& t, const std::string& text);
// Paints only the page's illustration into a clear screen-sized canvas, so that the text's
// place can be proved free of it; false for an unknown page.
bool paintRulesIllustration(Canvas& c, TextPainter& t, const std::string& page);

// The druid's notes (500 wide): the body in Serif 18, centred, 24 pixels a line from
// baseline 82, above the note's small picture, whose top stands 124 pixels above the
// note's lower edge (150 in the taller notes that end a field).
constexpr int DruidNoteTextSize = 18;
constexpr int DruidNoteTitleSize = 26;  // SerifBold, centred on baseline 50
constexpr float DruidNoteMargin = 40;
std::vector<PictureText> druidNoteTexts();
std::vector<LaidLine> layoutDruidNote(TextPainter& t, int width, const std::string& text);
// The lowest baseline a note of this height may use: a line's letters reach 4 pixels below
// its baseline.
inline float druidNoteTextBottom(int height) { return float(height) - (height > 300 ? 150.0f : 124.0f) - 4; }

// The campaign map's panel: the briefing and field-end texts start at x 700 in Galahad28,
// centred in a box 200 high; the panel's frame ends at x 1008, and a text keeps 12 pixels
// from it.
constexpr float CampaignPanelTextLeft = 700;
constexpr float CampaignBriefingHeight = 200;
constexpr float CampaignPanelRight = 1008;
constexpr float CampaignPanelTextMargin = 12;

// The score badge of a player panel: a rounded box around the score, 78 wide and 60 high
// with corners of radius 12, and a 2-pixel gold ring; the score in Galahad42Outline is
// centred on the score point, 38 pixels from the badge's left edge and 40 from its right.
// Scores run from -99 to 199 (a solitaire game with many coins passes 100); their letters
// reach 34 pixels left and 37 right of the point. The left edge keeps 2 pixels from the
// fifth row's cards, which end at x 186, so that neither covers the other.
constexpr float ScoreBadgeLeftReach = 38;
constexpr float ScoreBadgeRightReach = 40;
constexpr float ScoreBadgeHalfHeight = 30;
constexpr float ScoreBadgeCorner = 12;
constexpr float ScoreBadgeRing = 2;
constexpr int ScoreBadgeLowest = -99;
constexpr int ScoreBadgeHighest = 199;

// The help lines: one line of Arnold18 centred on a dark bar with round ends. The game
// screen's bar, on the classic and solitaire boards, spans x 80 to 630 at y 518 to 546 with
// ends of radius 12, centred on the help line's x 355; the Moorvale board and the campaign
// field draw the same lines at the same width. The menus' bar spans x 60 to 964 at y 704
// to 738 with ends of radius 14, centred on x 512. A line keeps to the bar's straight part.
struct HelpBar {
  float left, top, right, bottom, corner;
  float usableWidth() const { return right - left - 2 * corner; }
};
constexpr HelpBar GameHelpBar{80, 518, 630, 546, 12};
constexpr HelpBar MenuHelpBar{60, 704, 964, 738, 14};
// A key names a help line when it holds "Helptext" in any case or ends with "Help"; the
// game screen's keys begin with "PlayerInput" or "InGameMenu", every other one is a menu's.
// (The checker's own table places the lines whose key does not tell where they stand.)
bool isHelpLineKey(const std::string& key);
bool onGameHelpBar(const std::string& key);
