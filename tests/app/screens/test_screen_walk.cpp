// The real program, headless and scripted, as a player walks through the screens that
// the main menu leads to: each is shown and left again, and the program ends cleanly.
#include <gtest/gtest.h>

#include <set>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

// A checksum of a screenshot, to tell the pictures of two screens apart.
uint64_t digest(const Picture& p) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t v : p.argb) h = (h ^ v) * 1099511628211ull;
  return h;
}

void clickAt(Walk& w, At at, int frames) { w.click(at.x, at.y, frames); }

// Pages through one rule set from the help menu entry, with a screenshot of each page,
// and goes back to the help menu.
void pageThroughRules(Walk& w, At entry, const std::string& name, int pages) {
  clickAt(w, entry, kMenuStep);
  for (int p = 1; p <= pages; ++p) {
    w.shot(name + "-" + std::to_string(p));
    if (p < pages) clickAt(w, rules::next, 5);
  }
  clickAt(w, rules::back, 40);
}

TEST(ScreenWalk, EveryScreenFromTheMainMenuOpensAndLeadsBack) {
  Walk w;
  w.start().shot("main");
  // Options, left with Cancel.
  clickAt(w, mainMenu::options(), kMenuStep);
  w.shot("options");
  clickAt(w, options::cancel, kMenuStep);
  // Highscores: the solitaire tables (one step of each selector) and the campaign table.
  clickAt(w, mainMenu::highscores(), kMenuStep);
  w.shot("highscores");
  clickAt(w, menuItem(1, 5), kMenuStep);
  w.shot("solitaire-table");
  clickAt(w, tables::difficulty, 10);
  clickAt(w, tables::startLevel, 10);
  w.shot("solitaire-table-hard-2");
  clickAt(w, tables::back, kMenuStep);
  clickAt(w, menuItem(2, 5), kMenuStep);
  w.shot("campaign-table");
  clickAt(w, tables::back, kMenuStep);
  clickAt(w, menuItem(4, 5), kMenuStep);
  // Help and each rule set, page by page.
  clickAt(w, mainMenu::help(), kMenuStep);
  w.shot("help");
  pageThroughRules(w, menuItem(0, 6), "classic", 8);
  pageThroughRules(w, menuItem(1, 6), "solitaire", 5);
  pageThroughRules(w, menuItem(2, 6), "campaign", 4);
  pageThroughRules(w, menuItem(3, 6), "moorvale", 4);
  clickAt(w, menuItem(5, 6), kMenuStep);
  // Credits, left with a key.
  clickAt(w, mainMenu::credits(), 40);
  w.wait(100).shot("credits");
  w.key(0x20, 0x20, 40);
  // Play, Local game, Solitaire: the solitaire set-up, left with Back three times.
  clickAt(w, mainMenu::play(), kMenuStep);
  clickAt(w, menuItem(0, 3), kMenuStep);
  clickAt(w, menuItem(1, 5), kMenuStep);
  w.shot("solitaire-setup");
  clickAt(w, solitaire::back, kMenuStep);
  clickAt(w, menuItem(4, 5), kMenuStep);
  clickAt(w, menuItem(2, 3), 1);
  w.leaveWindow().wait(kMenuStep).shot("main-again");
  clickAt(w, mainMenu::exit(), kMenuStep);

  ProgramRun run;
  // The program ends by itself through Exit, well before the frame limit.
  EXPECT_EQ(run.run(w, 200), 0);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});

  // Every screen looks different from the others; the menu looks the same each time.
  std::set<uint64_t> seen;
  for (const Walk::Shot& s : w.shots()) {
    if (s.name == "main-again") continue;
    EXPECT_TRUE(seen.insert(digest(run.shot(s.name))).second) << s.name << " looks like an earlier screen";
  }
  EXPECT_EQ(digest(run.shot("main")), digest(run.shot("main-again")));
}

}  // namespace
}  // namespace programtest
