// What the demo draws, the same in every frame.
#pragma once

#include <string>

// Writes the demo's picture and fonts into dir and loads them; false on failure.
bool loadDemoScene(const std::string& dir);
void renderDemoScene();
void freeDemoScene();
