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

TEST(IoThreadTest, ReportsReadableSocketsWhileWatched) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  IoThread thread;
  ASSERT_TRUE(thread.start());
  CountingChannel channel;
  channel.thread = &thread;
  channel.fd = pair[0];
  WatchCall on{&thread, &channel, true};
  WatchCall off{&thread, &channel, false};
  thread.queue(&setWatch, &on);
  ASSERT_EQ(::write(pair[1], "x", 1), 1);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (channel.reads.load() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(channel.reads.load(), 1);
  thread.queue(&setWatch, &off);
  thread.stop();
  ::close(pair[0]);
  ::close(pair[1]);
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

  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  CountingChannel channel;
  channel.thread = &thread;
  channel.fd = pair[0];
  WatchCall on{&thread, &channel, true};
  WatchCall off{&thread, &channel, false};
  thread.queue(&setWatch, &on);
  ASSERT_TRUE(thread.settle());
  for (int round = 1; round <= 100; ++round) {
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    ASSERT_TRUE(thread.settle());
    ASSERT_EQ(channel.reads.load(), round);  // read by then, and only once
  }
  thread.queue(&setWatch, &off);
  thread.stop();
  EXPECT_FALSE(thread.settle());  // stopped
  ::close(pair[0]);
  ::close(pair[1]);
}

}  // namespace
