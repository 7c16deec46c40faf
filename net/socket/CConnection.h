#pragma once

#include <netinet/in.h>
#include <sys/uio.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "net/serial/IBitStream.h"
#include "net/socket/Endpoints.h"
#include "platform/net/FrameAssembler.h"
#include "platform/net/IoThread.h"

namespace Linkwerk {

struct OVERLAPPEDSEND;

// Reports of finished socket operations (on the I/O thread).
class ICompletionHandler {
 public:
  virtual void onRecvComplete(const std::uint8_t* data, std::uint32_t bytes) = 0;
  virtual void onSendComplete(OVERLAPPEDSEND* record, std::uint32_t bytes) = 0;

 protected:
  ~ICompletionHandler() = default;
};

// The operations that queued calls run on the I/O thread.
class IApcHandler {
 public:
  virtual void sendFrame(IBitStream* stream) = 0;
  virtual void startReceive() = 0;
  virtual void close() = 0;

 protected:
  ~IApcHandler() = default;
};

// One frame on its way out: the header, the gather list (header first, then
// the stream's blocks) and the stream, which the record owns.
struct OVERLAPPEDSEND {
  ICompletionHandler* owner;
  std::uint8_t header[FrameHeader::kSize];
  iovec* buffers;
  std::uint32_t bufferCount;
  std::uint32_t firstUnsent;  // index of the first buffer not completely sent
  IBitStream* stream;
  std::uint32_t frameBytes;
};

// The parameter of a queued call.
struct APCPARAM_BASE {
  virtual ~APCPARAM_BASE() = default;
  IApcHandler* handler = nullptr;
};
struct APCPARAM_RECV : APCPARAM_BASE {};
struct APCPARAM_SEND : APCPARAM_BASE {
  IBitStream* stream = nullptr;
};

// A received frame on its way to the main thread; a null pointer in the queue
// is the closed marker.
struct ReceivedFrame {
  IBitStream* stream;
  std::uint32_t sequence;
};

// One TCP connection: frames out and in, over the I/O thread of its owner.
// The main thread queues sends and the close and drains received frames; every
// socket call of a connected socket runs on the I/O thread.
class CConnection : public ICompletionHandler,
                    public IApcHandler,
                    private IoThread::Channel,
                    private FrameBlockAllocator {
 public:
  enum class ReceiveState { Header = 0, Body = 1, Closed = 2 };

  CConnection();
  virtual ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  virtual IoThread& getIoThread() = 0;
  virtual void onReceive(IBitStream* stream, std::uint32_t sequence) = 0;
  virtual void onClosed() = 0;

  // Main thread. Queues a copy of the stream for sending; false for a null
  // or empty stream or when there is no socket. A backlog beyond the byte
  // budget drops the connection instead; every later send on it is refused.
  bool queueSend(IBitStream* stream);
  // Main thread. Delivers every frame that has arrived; false once the
  // closed marker has been delivered (after onClosed).
  bool drainReceived();
  bool getAddresses(ConnectionAddresses& out) const;
  // Main thread, once the I/O thread has ended: closes what is still open
  // and delivers the remaining frames and then the closed marker.
  void finishAfterStop();
  void queueClose();
  void queueStartReceive();

  // IApcHandler, on the I/O thread.
  void sendFrame(IBitStream* stream) override;
  void startReceive() override;
  void close() override;

  // ICompletionHandler, on the I/O thread.
  void onRecvComplete(const std::uint8_t* data, std::uint32_t bytes) override;
  void onSendComplete(OVERLAPPEDSEND* record, std::uint32_t bytes) override;

  std::uint32_t byteBudget() const { return m_byteBudget.load(); }
  std::uint32_t bytesInFlight() const { return m_bytesInFlight.load(); }
  // The errno of the failed receive or send that closed the connection; 0 for none.
  int closeError() const { return m_closeError.load(); }
  void setByteBudget(int budget);

  // True when no queued call for this connection is still to run, so that
  // nothing on the I/O thread can reach it any more.
  bool idle() const { return m_queuedCalls.load() == 0; }

 protected:
  // Main thread, before any call is queued: the connected socket.
  void attachSocket(int fd, const sockaddr_in& peer);
  // Main thread, with no call queued: forgets a previous connection.
  void resetConnection();
  int socketFd() const { return m_socket.load(); }
  // Turns false when the connection is destroyed (checked after callbacks).
  std::shared_ptr<bool> aliveToken() const { return m_alive; }
  // Frees frames left in the queues (stream and record).
  void discardReceived();

 private:
  friend void apcSend(void* parameter);
  friend void apcStartReceive(void* parameter);
  friend void apcClose(void* parameter);

  void onReadable() override;
  void onWritable() override;
  std::uint8_t* takeBlock() override;
  void giveBlock(std::uint8_t* block) override;

  bool queueCall(IoThread::Routine routine, void* parameter);
  void callDone() { m_queuedCalls.fetch_sub(1); }
  void pushReceived(ReceivedFrame* frame);
  void flushSends();
  void updateWatch();
  // Ends the connection on the I/O thread: the socket goes to linger with
  // its unsent bytes and the closed marker is queued, once.
  void closeNow();

  std::atomic<int> m_socket{-1};
  sockaddr_in m_peerAddress{};
  std::string m_localAddress;
  std::uint16_t m_localPort = 0;
  APCPARAM_BASE m_closeParam;
  APCPARAM_RECV m_receiveParam;
  FrameAssembler m_assembler;
  ReceiveState m_receiveState = ReceiveState::Header;  // I/O thread
  bool m_receiving = false;                            // I/O thread
  bool m_writeBlocked = false;                         // I/O thread
  std::deque<OVERLAPPEDSEND*> m_sendQueue;             // I/O thread
  std::mutex m_queueLock;
  std::deque<ReceivedFrame*> m_queues[2];
  std::deque<ReceivedFrame*>* m_ioQueue = &m_queues[0];
  std::deque<ReceivedFrame*>* m_mainQueue = &m_queues[1];
  bool m_closedDelivered = false;    // main thread
  std::uint32_t m_nextSequence = 0;  // I/O thread
  std::atomic<std::uint32_t> m_byteBudget{kDefaultByteBudget};
  std::atomic<std::uint32_t> m_bytesInFlight{0};
  std::atomic<int> m_queuedCalls{0};
  std::atomic<bool> m_dropQueued{false};
  std::atomic<int> m_closeError{0};
  // Cleared by the destructor, so that a drain whose callback destroyed the
  // connection stops touching it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Linkwerk
