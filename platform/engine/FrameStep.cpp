#include "platform/engine/FrameStep.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

constexpr size_t kCountBytes = sizeof(std::atomic<uint64_t>);
constexpr auto kStandStill = std::chrono::seconds(60);

}  // namespace

FrameStep::~FrameStep() {
  end();
  if (own_ != nullptr) ::munmap(own_, kCountBytes);
  if (other_ != nullptr) ::munmap(const_cast<std::atomic<uint64_t>*>(other_), kCountBytes);
}

bool FrameStep::open(const std::string& ownPath, const std::string& otherPath, std::string* error) {
  static_assert(std::atomic<uint64_t>::is_always_lock_free, "the count is shared between processes");
  const int fd = ::open(ownPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, kCountBytes) != 0) {
    if (fd >= 0) ::close(fd);
    *error = "cannot write the frame file '" + ownPath + "'";
    return false;
  }
  void* map = ::mmap(nullptr, kCountBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) {
    *error = "cannot map the frame file '" + ownPath + "'";
    return false;
  }
  own_ = new (map) std::atomic<uint64_t>(0);
  otherPath_ = otherPath;
  // A copy that begins beside a running one joins its time line at once, so that the
  // other waits while this one is still loading.
  const std::atomic<uint64_t>* peer = other();
  const uint64_t count = peer != nullptr ? peer->load() : 0;
  if (count != 0 && count != Ended) {
    begun_ = true;
    offset_ = count;
    own_->store(offset_);
  }
  return true;
}

const std::atomic<uint64_t>* FrameStep::other() {
  if (other_ != nullptr || otherPath_.empty()) return other_;
  const int fd = ::open(otherPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* map = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kCountBytes))
    map = ::mmap(nullptr, kCountBytes, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map != MAP_FAILED) other_ = static_cast<const std::atomic<uint64_t>*>(map);
  return other_;
}

void FrameStep::nextFrame(void (*log)(const char* what)) {
  if (own_ == nullptr) return;
  const std::atomic<uint64_t>* peer = other();
  // 0: the other copy has not begun; Ended: it has ended.
  auto running = [](uint64_t count) { return count != 0 && count != Ended; };
  if (!begun_) {
    begun_ = true;
    const uint64_t count = peer != nullptr ? peer->load() : 0;
    offset_ = running(count) ? count : 0;
  }
  const uint64_t mine = offset_ + ++frames_;
  own_->store(mine);
  if (alone_ || peer == nullptr) return;
  uint64_t seen = peer->load();
  auto since = std::chrono::steady_clock::now();
  for (int spins = 0; running(seen) && mine > seen + Lead; ++spins) {
    if (spins < 200)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    const uint64_t now = peer->load();
    if (now != seen) {
      seen = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since > kStandStill) {
      alone_ = true;
      if (log != nullptr) log("frame step: the other copy stands still; going on alone");
      return;
    }
  }
}

void FrameStep::end() {
  if (own_ != nullptr) own_->store(Ended);
}
