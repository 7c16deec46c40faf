/*
 * Writes a small picture and two baked fonts to disk, loads them back through the engine and draws
 * them as one fixed scene. The file-level handles carry the result from loading to drawing and
 * freeing. Drawing dereferences them unchecked, so it needs a successful load first, while freeing
 * also copes with a load that stopped halfway.
 */
#include "tools/enginedemo/DemoScene.h"

#include <cmath>
#include <vector>

#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "tools/enginedemo/FontBaker.h"

namespace {

HTEXTURE twoColour = 0;
hgeSprite* quad = nullptr;
hgeSprite* turned = nullptr;
hgeFont* sans = nullptr;
hgeFont* serif = nullptr;

const char* kParagraph =
    "Lay cards of one colour in a rising or a falling row to move your pieces along the paths. "
    "Tiles give wish stones, extra moves, cards and points.\nA new line starts here.";

// A 64 x 64 picture: blue on the left half, yellow on the right, as a DDS file.
bool writeTwoColourDds(const std::string& path) {
  const int n = 64;
  std::vector<uint32_t> argb(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) argb[size_t(y * n + x)] = x < n / 2 ? 0xFF0000FF : 0xFFFFFF00;
  return writeDds(path, argb, n, n);
}

}  // namespace

bool loadDemoScene(const std::string& dir) {
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
  // The chain stops at the first failure, before any handle is set, so freeDemoScene then finds
  // only nulls.
  if (!writeTwoColourDds(dir + "/twocolour.dds") ||
      !bakeFont(fonts + "DejaVuSans.ttf", 24, dir + "/sans24") ||
      !bakeFont(fonts + "DejaVuSerif-Bold.ttf", 18, dir + "/serif18"))
    return false;
  twoColour = theEngine->Texture_Load((dir + "/TwoColour.DDS").c_str());  // found regardless of case
  if (!twoColour) return false;
  quad = new hgeSprite(0, 0, 0, 200, 100);
  quad->SetColor(0xFF00C000);
  turned = new hgeSprite(twoColour, 0, 0, 64, 64);
  // With the hot spot at the picture's centre, drawing at (300, 200) doubled covers x 236-364 and
  // y 136-264, which overlaps the quad's lower right corner.
  turned->SetHotSpot(32, 32);
  turned->SetColor(0x80FF80FF);
  sans = new hgeFont((dir + "/sans24.fnt").c_str());
  serif = new hgeFont((dir + "/serif18.fnt").c_str());
  return sans->IsLoaded() && serif->IsLoaded();
}

void renderDemoScene() {
  // An untextured quad, then the picture tinted at half alpha, turned a
  // quarter clockwise about its centre and doubled, partly over the quad.
  quad->Render(100, 100);
  turned->RenderEx(300, 200, float(M_PI / 2), 2.0f);

  sans->SetColor(0xFFFFFFFF);
  // The escapes are the UTF-8 bytes of the six umlauts and the sharp s, the letters bakeFont adds
  // to ASCII.
  sans->Render(40, 500, HGETEXT_LEFT, "Left \xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F");
  sans->Render(984, 540, HGETEXT_RIGHT, "Right aligned");
  sans->SetColor(0xFF80FF80);
  sans->Render(512, 580, HGETEXT_CENTER, "Centred");
  serif->SetColor(0xFFFFD040);
  serif->RenderBox(40, 620, 400, 140, HGETEXT_LEFT, kParagraph);
  serif->SetColor(0xFFFFFFFF);
  serif->SetSpacing(1.5f);
  serif->Render(984, 640, HGETEXT_RIGHT, "two lines\nwide spacing");
  // The font object outlives the frame, so without this reset the next frame's paragraph would be
  // set with wide spacing.
  serif->SetSpacing(1.0f);
}

void freeDemoScene() {
  delete quad;
  delete turned;
  delete sans;
  delete serif;
  if (twoColour) theEngine->Texture_Free(twoColour);
  // Clearing the handles makes a repeated call do nothing.
  quad = turned = nullptr;
  sans = serif = nullptr;
  twoColour = 0;
}
