/*
 * Runs queued calls and socket callbacks on one thread built around poll. Each pass of run first
 * empties the task queue, then polls the eventfd, the watched sockets and the lingering ones,
 * calls the channels that have events, and closes lingering sockets whose deadline has passed.
 * Other threads reach the loop through the task queue, the stop flag and the settle counters, and
 * each of these writes the eventfd to end a waiting poll. The watch and lingering lists carry no
 * lock, because the running thread alone changes them; stop clears the watches after the join.
 */
#include "platform/net/IoThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

IoThread::~IoThread() { stop(); }

bool IoThread::start() {
  if (m_running.load()) {
    return true;
  }
  // Non-blocking, so that a write to a full counter fails at once instead of stalling the caller.
  m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_wakeFd < 0) {
    return false;
  }
  // The flags are set before the thread exists: run tests m_stopping right after its first batch
  // of calls, and a true left by an earlier stop would end it there.
  m_stopping.store(false);
  m_running.store(true);
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    m_accepting = true;
  }
  try {
    m_thread = std::thread(&IoThread::run, this);
  } catch (...) {
    m_running.store(false);
    m_accepting = false;
    ::close(m_wakeFd);
    m_wakeFd = -1;
    return false;
  }
  return true;
}

bool IoThread::queue(Routine routine, void* parameter) {
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    // Tested under the lock that run takes to clear m_accepting, so a call accepted here is in the
    // deque before the final runQueued and is not lost.
    if (!m_accepting || m_stopping.load()) {
      return false;
    }
    m_tasks.push_back(Task{routine, parameter});
  }
  std::uint64_t one = 1;
  ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
  (void)written;  // a full counter already wakes the thread
  return true;
}

void IoThread::stop() {
  // A second stop, such as the destructor's after an explicit one, finds nothing to join and
  // returns.
  if (!m_thread.joinable()) {
    return;
  }
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    m_stopping.store(true);
  }
  std::uint64_t one = 1;
  ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
  (void)written;
  m_thread.join();
  m_running.store(false);
  ::close(m_wakeFd);
  m_wakeFd = -1;
  m_watches.clear();
}

bool IoThread::settle() {
  if (!m_running.load() || isCurrent()) {
    return false;
  }
  // Numbers this request. If 4 were asked before, round is 5 and the wait ends once m_settleServed
  // is 5 or more, so one pass can answer several callers.
  const std::uint64_t round = m_settleAsked.fetch_add(1) + 1;
  std::uint64_t one = 1;
  ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
  (void)written;
  std::unique_lock<std::mutex> lock(m_settleLock);
  return m_settled.wait_for(lock, std::chrono::seconds(1), [&] { return m_settleServed >= round; });
}

void IoThread::watch(int fd, Channel* channel, bool readable, bool writable) {
  if (!readable && !writable) {
    m_watches.erase(fd);
    return;
  }
  m_watches[fd] = Watch{channel, readable, writable};
}

void IoThread::unwatch(int fd) { m_watches.erase(fd); }

void IoThread::linger(int fd, std::vector<std::uint8_t> unsent) {
  Lingering entry{fd, std::move(unsent), 0, false, std::chrono::steady_clock::now() + kLingerTime};
  if (!isCurrent()) {
    serviceLingering(entry, POLLOUT);
    ::close(fd);
    return;
  }
  // The entry is polled on its own from now on; a watch left behind would still call the former
  // owner's channel.
  m_watches.erase(fd);
  m_lingering.push_back(std::move(entry));
}

// Runs every call queued so far, in order.
void IoThread::runQueued() {
  std::deque<Task> tasks;
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    // Swapping the deque out lets routines run without the lock, so they may queue further calls;
    // those run in a later pass.
    tasks.swap(m_tasks);
  }
  for (const Task& task : tasks) {
    task.routine(task.parameter);
  }
}

// Moves a lingering socket on: last bytes, then shutdown, then end of stream.
void IoThread::serviceLingering(Lingering& entry, short revents) {
  if (!entry.shutDown && (revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
    // A partial send resumes at sent: of 1000 bytes with 600 taken, the next POLLOUT starts at
    // byte 600. A full socket buffer leaves the entry as it is.
    while (entry.sent < entry.unsent.size()) {
      ssize_t n = ::send(entry.fd, entry.unsent.data() + entry.sent, entry.unsent.size() - entry.sent,
                         MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        entry.sent += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
      } else {
        entry.deadline = std::chrono::steady_clock::now();  // broken: close at once
        return;
      }
    }
    ::shutdown(entry.fd, SHUT_WR);
    entry.shutDown = true;
  }
  if (entry.shutDown && (revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
    std::uint8_t discard[512];
    // Takes at most 512 bytes a pass; if more is waiting, the next poll reports the socket
    // readable again.
    ssize_t n = ::recv(entry.fd, discard, sizeof(discard), MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      entry.deadline = std::chrono::steady_clock::now();
    }
  }
}

// Closes every lingering socket; first tries once more to send what is left,
// and takes in what the peer sent, so that the close does not reset the
// connection under data the peer has yet to read.
void IoThread::closeLingering() {
  for (Lingering& entry : m_lingering) {
    if (!entry.shutDown) {
      serviceLingering(entry, POLLOUT);
      if (!entry.shutDown) {
        ::shutdown(entry.fd, SHUT_WR);
      }
    }
    std::uint8_t discard[512];
    while (::recv(entry.fd, discard, sizeof(discard), MSG_DONTWAIT) > 0) {
    }
    ::close(entry.fd);
  }
  m_lingering.clear();
}

void IoThread::run() {
  m_threadId.store(std::this_thread::get_id());
  std::vector<pollfd> fds;
  std::vector<Channel*> channels;
  auto serveSettle = [this](std::uint64_t round) {
    std::lock_guard<std::mutex> guard(m_settleLock);
    if (round > m_settleServed) {
      m_settleServed = round;
      m_settled.notify_all();
    }
  };
  for (;;) {
    // Read before the queued calls run: every call queued before this round was
    // asked for runs now.
    const std::uint64_t settleRound = m_settleAsked.load();
    runQueued();
    if (m_stopping.load()) {
      break;
    }
    fds.clear();
    channels.clear();
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    channels.push_back(nullptr);
    for (const auto& [fd, w] : m_watches) {
      short events = static_cast<short>((w.readable ? POLLIN : 0) | (w.writable ? POLLOUT : 0));
      fds.push_back(pollfd{fd, events, 0});
      channels.push_back(w.channel);
    }
    // Slot 0 is the eventfd, then come the watches, then the lingering sockets. With 3 watches
    // lingerStart is 4, and fds[5] belongs to m_lingering[1].
    std::size_t lingerStart = fds.size();
    auto now = std::chrono::steady_clock::now();
    int timeout = -1;
    for (const Lingering& entry : m_lingering) {
      fds.push_back(pollfd{entry.fd, static_cast<short>(entry.shutDown ? POLLIN : POLLOUT), 0});
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(entry.deadline - now).count();
      int wait = static_cast<int>(std::max<long long>(0, left));
      // -1 waits without limit; otherwise the nearest deadline wins, so 1500 ms and 300 ms left
      // give 300.
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    {
      std::lock_guard<std::mutex> guard(m_settleLock);
      if (settleRound > m_settleServed) {
        timeout = 0;  // a settle waits: serve what is ready, do not wait for more
      }
    }
    int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      // One read resets the whole count, however many wake-ups were written. Left unread, the
      // eventfd would make every later poll return at once.
      ssize_t n = ::read(m_wakeFd, &count, sizeof(count));
      (void)n;
    }
    for (std::size_t i = 1; i < lingerStart; ++i) {
      short revents = fds[i].revents;
      if (revents == 0) {
        continue;
      }
      // A channel may have stopped watching (or closed) in an earlier
      // callback of this round.
      auto it = m_watches.find(fds[i].fd);
      // The channel is compared too, since a callback may have closed the socket and another
      // channel may now watch the same number.
      if (it == m_watches.end() || it->second.channel != channels[i]) {
        continue;
      }
      if ((revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0 && it->second.readable) {
        channels[i]->onReadable();
        // onReadable may have erased the entry, which would leave the old iterator invalid, so it
        // is looked up again.
        it = m_watches.find(fds[i].fd);
        if (it == m_watches.end() || it->second.channel != channels[i]) {
          continue;
        }
      }
      if ((revents & (POLLOUT | POLLERR | POLLHUP)) != 0 && it->second.writable) {
        channels[i]->onWritable();
      }
    }
    // Sockets that callbacks handed to linger in this pass were appended behind the polled ones,
    // so the indexes still match; the new ones are polled in the next pass.
    for (std::size_t i = lingerStart; i < fds.size(); ++i) {
      Lingering& entry = m_lingering[i - lingerStart];
      serviceLingering(entry, fds[i].revents);
    }
    // The clock is read again so that a deadline serviceLingering has just set to the present
    // counts as passed here.
    now = std::chrono::steady_clock::now();
    auto done = std::remove_if(m_lingering.begin(), m_lingering.end(), [&now](const Lingering& entry) {
      if (entry.deadline <= now) {
        ::close(entry.fd);
        return true;
      }
      return false;
    });
    m_lingering.erase(done, m_lingering.end());
    serveSettle(settleRound);
  }
  // From here on no call is taken; run the ones queued before.
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    m_accepting = false;
  }
  runQueued();
  closeLingering();
  // Answers requests made during the last pass as well, so their callers need not wait out the
  // full second.
  serveSettle(m_settleAsked.load());
  // With the id cleared, isCurrent is false everywhere, and a later linger sends once and closes
  // directly.
  m_threadId.store(std::thread::id());
}
