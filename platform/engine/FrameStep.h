// Test mode: two copies of the program run side by side on one machine keep their frame
// counts in step. Each copy publishes its count in a small file of its own and, before a
// frame, waits while it is more than a few frames ahead of the other copy's count;
// so a network answer the other copy gives arrives within a few frames
// however busy the machine is.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

class FrameStep {
 public:
  // The count a copy writes when it has ended: the other copy no longer waits for it.
  static constexpr uint64_t Ended = ~uint64_t(0);
  // Frames a copy may be ahead of the other.
  static constexpr uint64_t Lead = 8;

  FrameStep() = default;
  ~FrameStep();
  FrameStep(const FrameStep&) = delete;
  FrameStep& operator=(const FrameStep&) = delete;

  // This copy's file (written) and the other copy's (read once it exists); false with
  // the reason when this copy's file cannot be made. Beside a running copy, this copy's
  // count starts at the other's at once.
  bool open(const std::string& ownPath, const std::string& otherPath, std::string* error);
  bool active() const { return own_ != nullptr; }
  // The count this copy published last (0 before its first frame).
  uint64_t published() const { return own_ != nullptr ? own_->load() : 0; }
  // Publishes the next frame and waits until the other copy is close enough; the other
  // copy's count standing still for a minute ends the waiting for good (logged through
  // the callback).
  void nextFrame(void (*log)(const char* what));
  // Marks this copy ended.
  void end();

 private:
  const std::atomic<uint64_t>* other();

  std::atomic<uint64_t>* own_ = nullptr;
  const std::atomic<uint64_t>* other_ = nullptr;
  std::string otherPath_;
  uint64_t frames_ = 0;
  uint64_t offset_ = 0;  // the other copy's count when this copy began: one time line for both
  bool begun_ = false;
  bool alone_ = false;  // the other copy stopped answering: no more waiting
};
