// A screen that writes every call it receives into a shared journal, so that tests can
// read the order in which the stage manager and the boxes call the screens.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "presentation/gui/GameStage.h"

inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class FakeStage : public GameStage {
 public:
  explicit FakeStage(std::string name) : name_(std::move(name)) {}
  ~FakeStage() override { journal().push_back(name_ + " deleted"); }
  void enter() override { journal().push_back(name_ + " enter"); }
  void leave() override { journal().push_back(name_ + " leave"); }
  bool update(float seconds) override {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    journal().push_back(name_ + " update " + text);
    return false;
  }
  void notify(int tag, int button, const char* text) override {
    journal().push_back(name_ + " notify " + std::to_string(tag) + " " + std::to_string(button) + " " +
                        (text != nullptr ? std::string("'") + text + "'" : "null"));
  }

 private:
  std::string name_;
};
