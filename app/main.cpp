// The program's entry point: the command line is not read.
#include "app/Shell.h"
#include "app/testmode/TestModes.h"

namespace {

// The program's start-up; the test modes the environment asks for install themselves after it.
void startProgram() {
  initGame();
  installTestModes();
}

}  // namespace

int main() { return runShell(startProgram); }
