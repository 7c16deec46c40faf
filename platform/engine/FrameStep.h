// Test mode: two copies of the program run side by side on one machine keep their frame
// counts in step. Each copy publishes its count in a small file of its own and, before a
// frame, waits while it is more than a few frames ahead of the other copy's count;
// so a network answer the other copy gives arrives within a few frames
// however busy the machine is. A copy may keep in step with several counts at once (the
// other copy's and a driver's wall clock): it waits for the one furthest behind.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

  // This copy's file (written) and the files of the counts it keeps in step with (each
  // read once it exists; several are separated by ':'); false with the reason when this
  // copy's file cannot be made. Beside a running copy, this copy's count starts at the
  // first other's count at once; each other's count is measured from where it stood
  // when this copy began.
  bool open(const std::string& ownPath, const std::string& otherPaths, std::string* error);
  bool active() const { return own_ != nullptr; }
  // The count this copy published last (0 before its first frame).
  uint64_t published() const { return own_ != nullptr ? own_->load() : 0; }
  // Publishes the next frame and waits until every other count is close enough; one
  // standing still for a minute ends the waiting for it for good (logged through the
  // callback).
  void nextFrame(void (*log)(const char* what));
  // Marks this copy ended.
  void end();
  // Stores a new count into a mapped count file and wakes the copies waiting on it (a
  // count written otherwise is seen by them only a little later).
  static void publish(std::atomic<uint64_t>* count, uint64_t value);

 private:
  struct Other {
    std::string path;
    const std::atomic<uint64_t>* count = nullptr;  // mapped once the file exists
    uint64_t offset = 0;                           // its count when this copy began: one time line for both
    bool begun = false;
    bool gone = false;  // it stopped answering: no more waiting for it
  };
  // The other's count, mapped when its file has appeared; null before.
  static const std::atomic<uint64_t>* mapped(Other& other);
  // Fixes the other's offset from its count, once.
  static void begin(Other& other);
  // Waits while this copy's frame is more than Lead ahead of the other's count.
  void waitFor(Other& other, void (*log)(const char* what));

  std::atomic<uint64_t>* own_ = nullptr;
  std::vector<Other> others_;
  uint64_t frames_ = 0;
};
