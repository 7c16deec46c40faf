// The program's entry point: the command line is not read.
#include "app/Shell.h"
#include "app/testmode/CampaignTestSeat.h"

namespace {

// The program's start-up; a test mode the environment asks for installs itself after it.
void startProgram() {
  initGame();
  installCampaignTestSeat();
}

}  // namespace

int main() { return runShell(startProgram); }
