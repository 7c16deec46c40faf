#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// One socket I/O thread. Other threads queue calls to it, which it runs one
// after another in the order queued (woken through an eventfd); between calls
// it polls the sockets that its channels watch and tells each channel when its
// socket is readable or writable. Everything a channel does with its socket
// happens on this thread.
class IoThread {
 public:
  using Routine = void (*)(void* parameter);

  // A socket user on this thread.
  class Channel {
   public:
    virtual ~Channel() = default;
    // Data, end of stream or an error is waiting.
    virtual void onReadable() = 0;
    // The socket takes more bytes.
    virtual void onWritable() = 0;
  };

  // How long a closed socket may still send its last bytes and wait for the
  // peer's end of stream before it is closed outright.
  static constexpr std::chrono::milliseconds kLingerTime{2000};

  IoThread() = default;
  ~IoThread();
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;

  // Starts the thread; false when it cannot (no eventfd or no thread).
  bool start();
  bool running() const { return m_running.load(); }

  // Queues a call; false (and nothing queued) when the thread is not running.
  bool queue(Routine routine, void* parameter);

  // Runs the calls already queued, closes lingering sockets and ends the
  // thread, waiting for it. Not for use on the thread itself.
  void stop();

  // Not on the thread itself: waits until the thread has run every call queued
  // before and then served its sockets once without waiting, so that what was queued
  // for sending has gone to the sockets and what had arrived at them has been read.
  // A test run on a fixed time step settles every frame, so that a message crosses
  // in frames rather than in however much time the machine gives the thread. False
  // when the thread is not running or did not answer within a second.
  bool settle();

  // Only on the I/O thread: which events a channel's socket is watched for;
  // neither removes it.
  void watch(int fd, Channel* channel, bool readable, bool writable);
  void unwatch(int fd);

  // Takes over a socket that its owner has closed. On the I/O thread it
  // sends the remaining bytes, shuts down the sending direction, waits for
  // the peer's end of stream (discarding what arrives) and closes it, within
  // kLingerTime; anywhere else (the thread has ended) it makes one attempt
  // to send them and closes the socket at once.
  void linger(int fd, std::vector<std::uint8_t> unsent);

  // True on the I/O thread itself.
  bool isCurrent() const { return std::this_thread::get_id() == m_threadId.load(); }

 private:
  struct Task {
    Routine routine;
    void* parameter;
  };
  struct Watch {
    Channel* channel;
    bool readable;
    bool writable;
  };
  struct Lingering {
    int fd;
    std::vector<std::uint8_t> unsent;
    std::size_t sent;
    bool shutDown;
    std::chrono::steady_clock::time_point deadline;
  };

  void run();
  void runQueued();
  void serviceLingering(Lingering& entry, short revents);
  void closeLingering();

  std::thread m_thread;
  std::atomic<std::thread::id> m_threadId{};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stopping{false};
  bool m_accepting = false;  // guarded by m_taskLock: queue() takes calls
  int m_wakeFd = -1;
  std::mutex m_taskLock;
  std::deque<Task> m_tasks;
  // settle(): the rounds asked for and the last one served.
  std::mutex m_settleLock;
  std::condition_variable m_settled;
  std::atomic<std::uint64_t> m_settleAsked{0};
  std::uint64_t m_settleServed = 0;  // guarded by m_settleLock
  // Owned by the I/O thread.
  std::map<int, Watch> m_watches;
  std::vector<Lingering> m_lingering;
};
