#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/IoThread.h"

namespace {

struct Recorder {
  std::mutex lock;
  std::vector<int> order;
  std::thread::id thread;
};

struct Call {
  Recorder* recorder;
  int value;
};

void record(void* parameter) {
  auto* call = static_cast<Call*>(parameter);
  std::lock_guard<std::mutex> guard(call->recorder->lock);
  call->recorder->order.push_back(call->value);
  call->recorder->thread = std::this_thread::get_id();
}

TEST(IoThreadTest, RunsQueuedCallsInOrderOnItsThreadAndStopRunsTheRest) {
  Recorder recorder;
  std::vector<Call> calls;
  for (int i = 0; i < 200; ++i) {
    calls.push_back(Call{&recorder, i});
  }
  IoThread thread;
  EXPECT_FALSE(thread.queue(&record, &calls[0]));  // not running yet
  ASSERT_TRUE(thread.start());
  for (Call& call : calls) {
    ASSERT_TRUE(thread.queue(&record, &call));
  }
  thread.stop();
  EXPECT_FALSE(thread.running());
  ASSERT_EQ(recorder.order.size(), calls.size());
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(recorder.order[i], i);
  }
  EXPECT_NE(recorder.thread, std::this_thread::get_id());
  EXPECT_FALSE(thread.queue(&record, &calls[0]));

  // A stopped thread can be started again.
  ASSERT_TRUE(thread.start());
  EXPECT_TRUE(thread.queue(&record, &calls[5]));
  thread.stop();
  EXPECT_EQ(recorder.order.back(), 5);
}

// A channel that counts readiness reports and stops watching when told.
struct CountingChannel : IoThread::Channel {
  IoThread* thread = nullptr;
  int fd = -1;
  std::atomic<int> reads{0};
  void onReadable() override {
    char buffer[16];
    ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    (void)n;
    ++reads;
  }
  void onWritable() override {}
};

struct WatchCall {
  IoThread* thread;
  CountingChannel* channel;
  bool on;
};

void setWatch(void* parameter) {
  auto* call = static_cast<WatchCall*>(parameter);
  if (call->on) {
    call->thread->watch(call->channel->fd, call->channel, true, false);
  } else {
    call->thread->unwatch(call->channel->fd);
  }
}

// A connected socket pair whose first end a counting channel watches on the thread; the
// test writes into the second end.
struct WatchedPair {
  explicit WatchedPair(IoThread& thread) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) fds[0] = fds[1] = -1;
    channel.thread = &thread;
    channel.fd = fds[0];
    on = {&thread, &channel, true};
    off = {&thread, &channel, false};
  }
  ~WatchedPair() {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
  }
  WatchedPair(const WatchedPair&) = delete;
  WatchedPair& operator=(const WatchedPair&) = delete;
  bool open() const { return fds[0] >= 0; }
  void watch() { channel.thread->queue(&setWatch, &on); }
  void unwatch() { channel.thread->queue(&setWatch, &off); }
  bool writeByte() { return ::write(fds[1], "x", 1) == 1; }

  int fds[2] = {-1, -1};
  CountingChannel channel;
  WatchCall on{};
  WatchCall off{};
};

TEST(IoThreadTest, ReportsReadableSocketsWhileWatched) {
  IoThread thread;
  ASSERT_TRUE(thread.start());
  WatchedPair pair(thread);
  ASSERT_TRUE(pair.open());
  pair.watch();
  ASSERT_TRUE(pair.writeByte());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (pair.channel.reads.load() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(pair.channel.reads.load(), 1);
  pair.unwatch();
  thread.stop();
}

void slowRecord(void* parameter) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  record(parameter);
}

// What a test run on a fixed time step relies on: once settle returns, the calls queued
// before have run and the bytes that had reached a watched socket have been read,
// however late the thread gets its turn.
TEST(IoThreadTest, SettleReturnsWhenEarlierCallsRanAndArrivedBytesWereRead) {
  IoThread thread;
  EXPECT_FALSE(thread.settle());  // not running
  ASSERT_TRUE(thread.start());
  Recorder recorder;
  Call slow{&recorder, 7};
  ASSERT_TRUE(thread.queue(&slowRecord, &slow));
  EXPECT_TRUE(thread.settle());
  {
    std::lock_guard<std::mutex> guard(recorder.lock);
    EXPECT_EQ(recorder.order, std::vector<int>{7});
  }

  WatchedPair pair(thread);
  ASSERT_TRUE(pair.open());
  pair.watch();
  ASSERT_TRUE(thread.settle());
  for (int round = 1; round <= 100; ++round) {
    ASSERT_TRUE(pair.writeByte());
    ASSERT_TRUE(thread.settle());
    ASSERT_EQ(pair.channel.reads.load(), round);  // read by then, and only once
  }
  pair.unwatch();
  thread.stop();
  EXPECT_FALSE(thread.settle());  // stopped
}

}  // namespace
