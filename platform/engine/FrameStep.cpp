#include "platform/engine/FrameStep.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/engine/StopRequest.h"

namespace {

constexpr size_t kCountBytes = sizeof(std::atomic<uint64_t>);
constexpr auto kStandStill = std::chrono::seconds(60);

// A waiting copy sleeps until the count changes; a writer that does not wake it (a copy
// marked ended from outside) is seen after this long at the latest.
constexpr long kWakeAtLeastEveryNanos = 20'000'000;

// 0: the other has not begun; Ended: it has ended.
bool running(uint64_t count) { return count != 0 && count != FrameStep::Ended; }

// The count's low half, the word the kernel can wait on: every new count changes it.
const uint32_t* lowHalf(const std::atomic<uint64_t>* count) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
  const uint32_t* half = reinterpret_cast<const uint32_t*>(count);
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? half : half + 1;
}

// Sleeps while the count still stands at seen (woken by the writer, or after the time above).
// The futex is the shared kind: the count lives in a file mapped by both copies.
void sleepWhileAt(const std::atomic<uint64_t>* count, uint64_t seen) {
  const timespec most{0, kWakeAtLeastEveryNanos};
  ::syscall(SYS_futex, lowHalf(count), FUTEX_WAIT, static_cast<uint32_t>(seen), &most, nullptr, 0);
}

}  // namespace

void FrameStep::publish(std::atomic<uint64_t>* count, uint64_t value) {
  count->store(value);
  ::syscall(SYS_futex, lowHalf(count), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

FrameStep::~FrameStep() {
  end();
  if (own_ != nullptr) ::munmap(own_, kCountBytes);
  for (Other& o : others_)
    if (o.count != nullptr) ::munmap(const_cast<std::atomic<uint64_t>*>(o.count), kCountBytes);
}

bool FrameStep::open(const std::string& ownPath, const std::string& otherPaths, std::string* error) {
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
  for (size_t from = 0; from <= otherPaths.size();) {
    const size_t to = std::min(otherPaths.find(':', from), otherPaths.size());
    if (to > from) {
      Other o;
      o.path = otherPaths.substr(from, to - from);
      others_.push_back(o);
    }
    from = to + 1;
  }
  // A copy that begins beside a running one joins its time line at once, so that the
  // other waits while this one is still loading.
  for (Other& o : others_) {
    const std::atomic<uint64_t>* count = mapped(o);
    const uint64_t seen = count != nullptr ? count->load() : 0;
    if (running(seen)) begin(o);
  }
  if (!others_.empty() && others_.front().begun) own_->store(others_.front().offset);
  return true;
}

const std::atomic<uint64_t>* FrameStep::mapped(Other& other) {
  if (other.count != nullptr) return other.count;
  const int fd = ::open(other.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* map = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kCountBytes))
    map = ::mmap(nullptr, kCountBytes, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map != MAP_FAILED) other.count = static_cast<const std::atomic<uint64_t>*>(map);
  return other.count;
}

void FrameStep::begin(Other& other) {
  if (other.begun) return;
  other.begun = true;
  const uint64_t seen = other.count != nullptr ? other.count->load() : 0;
  other.offset = running(seen) ? seen : 0;
}

void FrameStep::nextFrame(void (*log)(const char* what)) {
  if (own_ == nullptr) return;
  for (Other& o : others_) {
    mapped(o);
    begin(o);
  }
  ++frames_;
  publish(own_, (others_.empty() ? 0 : others_.front().offset) + frames_);
  for (Other& o : others_) waitFor(o, log);
}

void FrameStep::waitFor(Other& other, void (*log)(const char* what)) {
  if (other.gone || other.count == nullptr) return;
  const uint64_t mine = other.offset + frames_;
  uint64_t seen = other.count->load();
  auto since = std::chrono::steady_clock::now();
  // A copy asked to end goes on to its end at once.
  while (running(seen) && mine > seen + Lead && !stopRequested()) {
    sleepWhileAt(other.count, seen);
    const uint64_t now = other.count->load();
    if (now != seen) {
      seen = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since > kStandStill) {
      other.gone = true;
      if (log != nullptr) log("frame step: the other copy stands still; going on alone");
      return;
    }
  }
}

void FrameStep::end() {
  if (own_ != nullptr) publish(own_, Ended);
}
