/*
 * Keeps the parsed events in one list sorted by frame, with next_ as the cursor into it. held()
 * looks ahead from that cursor without moving it and marks waits as finished, while play() moves
 * it past the events it copies into the frame's input. play() does nothing for a wait-file, so
 * held() has to be asked before the frame in which the wait falls due.
 */
#include "platform/engine/ScriptPlayer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/engine/KeyMap.h"
#include "platform/files/FileAccess.h"

bool ScriptPlayer::load(const std::string& path, std::string* error) {
  events_.clear();
  next_ = 0;
  if (path.empty()) return true;
  std::vector<uint8_t> data;
  if (!readRegularFile(path, kTextFileLimit, &data)) {
    *error = "cannot read the input script '" + path + "'";
    return false;
  }
  if (!parseInputScript(std::string(data.begin(), data.end()), &events_, error)) return false;
  // The sort is stable, so events of the same frame are played in the order the parser stored
  // them.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

// The frames go on while the script is held, so the program keeps answering.
bool ScriptPlayer::held(int frame, void (*log)(const char* line)) {
  // Looks one frame ahead: after frame 9, a wait-file of frame 10 already holds.
  for (size_t i = next_; i < events_.size() && events_[i].frame <= frame + 1; ++i) {
    ScriptEvent& e = events_[i];
    if (e.kind != ScriptEvent::WaitFile || e.maxFrames <= 0) continue;
    std::error_code ignored;
    if (std::filesystem::exists(e.path, ignored)) {
      // A limit of 0 marks the wait as settled, so later calls skip it while it is still ahead of
      // the cursor.
      e.maxFrames = 0;
    } else if (heldFrames_ >= e.maxFrames) {
      log(("input script: waited " + std::to_string(heldFrames_) + " frames for '" + e.path + "'; going on")
              .c_str());
      e.maxFrames = 0;
    } else {
      // With maxFrames 3 this returns true three times; the fourth call logs and goes on.
      ++heldFrames_;
      return true;
    }
    heldFrames_ = 0;
  }
  return false;
}

void ScriptPlayer::play(int frame, FrameInput* input) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Mouse:
        input->mouseX = e.x;
        input->mouseY = e.y;
        input->mouseOver = true;
        break;
      case ScriptEvent::Leave:
        input->mouseOver = false;
        break;
      case ScriptEvent::Down:
        input->down[e.button & 0xFF] = true;
        break;
      case ScriptEvent::Up:
        input->up[e.button & 0xFF] = true;
        break;
      case ScriptEvent::Key:
        // A key code of 0 marks no key as down; its character is still queued.
        if (e.key) input->down[e.key & 0xFF] = true;
        input->queueKey(e.key, e.chr ? e.chr : controlChar(e.key));
        break;
      case ScriptEvent::Wheel:
        input->wheel += e.notches;
        break;
      case ScriptEvent::WaitFile:
        break;  // done before the frame began
    }
  }
}
