// The program's entry point: the command line is not read.
#include "app/Shell.h"

int main() { return runShell(); }
