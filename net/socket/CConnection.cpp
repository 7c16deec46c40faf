/*
 * Carries framed bit streams over one socket, split between the owner's thread and an I/O thread.
 * Outgoing streams are copied and queued to the I/O thread, which puts a header in front and
 * writes them as far as the socket takes them. Incoming bytes go through the frame assembler into
 * a queue that drainReceived() empties on the owner's side. A null entry in that queue marks the
 * close, so it arrives behind the frames pushed before it. A connection is reused by calling
 * resetConnection(), attachSocket() and queueStartReceive() in that order.
 */
#include "net/socket/CConnection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "net/serial/CBitStream.h"
#include "net/socket/SocketPools.h"
#include "platform/net/TcpSocket.h"

namespace Linkwerk {

namespace {

constexpr std::size_t kReadChunk = 4096;

// Size on the wire: the header plus the payload rounded up to whole bytes, so 13 bits take 2
// bytes. The sum is 64-bit so that adding 7 to a length near the 32-bit limit cannot wrap.
std::uint32_t frameBytes(const IBitStream& stream) {
  return static_cast<std::uint32_t>(FrameHeader::kSize +
                                    (static_cast<std::uint64_t>(stream.getLength()) + 7) / 8);
}

}  // namespace

// Queued calls: each runs the handler's operation and then marks the call as
// done, which is its last touch of the connection.
void apcSend(void* parameter) {
  auto* param = static_cast<APCPARAM_SEND*>(parameter);
  auto* connection = static_cast<CConnection*>(param->handler);
  IBitStream* stream = param->stream;
  // The stream now belongs to this call, which passes it on to sendFrame(); the parameter record
  // can go back to its pool.
  param->stream = nullptr;
  apcParamPool().release(param);
  connection->sendFrame(stream);
  connection->callDone();
}

void apcStartReceive(void* parameter) {
  auto* connection = static_cast<CConnection*>(static_cast<APCPARAM_BASE*>(parameter)->handler);
  connection->startReceive();
  connection->callDone();
}

void apcClose(void* parameter) {
  auto* connection = static_cast<CConnection*>(static_cast<APCPARAM_BASE*>(parameter)->handler);
  connection->close();
  connection->callDone();
}

// The close parameter is a member set up once, so asking for a close needs no allocation and
// nothing has to be released afterwards.
CConnection::CConnection() : m_assembler(*this) { m_closeParam.handler = this; }

// Clearing the token first tells callers further up the stack, who hold a copy, that the object is
// gone. No lock is taken here, so the I/O thread must have finished with this connection.
CConnection::~CConnection() {
  *m_alive = false;
  discardReceived();
  m_assembler.reset();
  for (OVERLAPPEDSEND* record : m_sendQueue) {
    onSendComplete(record, 0);
  }
  m_sendQueue.clear();
}

void CConnection::discardReceived() {
  for (std::deque<ReceivedFrame*>& queue : m_queues) {
    for (ReceivedFrame* frame : queue) {
      // A null entry is the closed marker and owns nothing.
      if (frame != nullptr) {
        delete frame->stream;
        receivedFramePool().release(frame);
      }
    }
    queue.clear();
  }
}

void CConnection::attachSocket(int fd, const sockaddr_in& peer) {
  m_peerAddress = peer;
  m_socket.store(fd);
  // A failure here does not end the connection; it only leaves the local address empty and the
  // port 0.
  if (!TcpSocket::localName(fd, m_localAddress, m_localPort)) {
    m_localAddress.clear();
    m_localPort = 0;
  }
}

// Makes the object ready for another socket. It changes the queues and the I/O state without the
// lock, so the I/O thread must be stopped first, as CClient::connect() does.
void CConnection::resetConnection() {
  discardReceived();
  m_ioQueue = &m_queues[0];
  m_mainQueue = &m_queues[1];
  m_assembler.reset();
  m_receiveState = ReceiveState::Header;
  m_receiving = false;
  m_writeBlocked = false;
  m_closedDelivered = false;
  m_nextSequence = 0;
  m_bytesInFlight.store(0);
  m_dropQueued.store(false);
  m_closeError.store(0);
  m_socket.store(-1);
}

void CConnection::setByteBudget(int budget) {
  m_byteBudget.store(budget <= 0 ? kDefaultByteBudget : static_cast<std::uint32_t>(budget));
}

bool CConnection::queueCall(IoThread::Routine routine, void* parameter) {
  // Counted before queueing, because the routine may run and mark itself done before queue()
  // returns. A refused call is taken off again.
  m_queuedCalls.fetch_add(1);
  if (!getIoThread().queue(routine, parameter)) {
    m_queuedCalls.fetch_sub(1);
    return false;
  }
  return true;
}

// Takes a copy, so the caller keeps its stream and may change it at once. True means that the
// frame was queued, not that it was sent.
bool CConnection::queueSend(IBitStream* stream) {
  if (stream == nullptr || stream->getLength() == 0 || m_socket.load() == -1) {
    return false;
  }
  if (m_dropQueued.load()) {
    return false;  // dropped for its backlog: nothing more goes out on it
  }
  std::uint32_t bytes = frameBytes(*stream);
  // With a budget of 1000 and 900 bytes in flight, a frame of 120 bytes ends the connection. The
  // sum is 64-bit so that it cannot wrap past the budget.
  if (static_cast<std::uint64_t>(m_bytesInFlight.load()) + bytes > m_byteBudget.load()) {
    // The peer does not take what we send: drop it rather than grow.
    if (!m_dropQueued.exchange(true)) {
      queueClose();
    }
    return false;
  }
  APCPARAM_SEND* param = apcParamPool().acquire();
  param->handler = this;
  param->stream = new CBitStream(*stream);
  // Added before the call is queued, since the I/O thread may subtract the same bytes right away.
  m_bytesInFlight.fetch_add(bytes);
  if (!queueCall(&apcSend, param)) {
    m_bytesInFlight.fetch_sub(bytes);
    delete param->stream;
    apcParamPool().release(param);
    return false;
  }
  return true;
}

void CConnection::queueClose() { queueCall(&apcClose, &m_closeParam); }

void CConnection::queueStartReceive() {
  m_receiveParam.handler = this;
  queueCall(&apcStartReceive, &m_receiveParam);
}

bool CConnection::drainReceived() {
  if (m_closedDelivered) {
    return false;
  }
  // The queues are swapped only once the main one is empty, which keeps the frames in order. The
  // lock is held just for the swap, so callbacks run without it and the I/O thread can go on
  // pushing.
  if (m_mainQueue->empty()) {
    std::lock_guard<std::mutex> guard(m_queueLock);
    std::swap(m_ioQueue, m_mainQueue);
  }
  std::shared_ptr<bool> alive = m_alive;
  while (!m_mainQueue->empty()) {
    ReceivedFrame* frame = m_mainQueue->front();
    m_mainQueue->pop_front();
    if (frame == nullptr) {
      m_closedDelivered = true;
      onClosed();
      return false;
    }
    // Everything the rest of the round needs is moved into locals, as the callback may destroy the
    // connection. The stream is deleted after the callback, so a receiver must not keep the
    // pointer.
    IBitStream* stream = frame->stream;
    std::uint32_t sequence = frame->sequence;
    receivedFramePool().release(frame);
    onReceive(stream, sequence);
    delete stream;
    if (!*alive) {
      return false;  // the callback destroyed this connection
    }
  }
  return !m_closedDelivered;
}

// Called once the I/O thread has stopped: the calling thread does the closing itself and then
// delivers what is queued, the closed marker included.
void CConnection::finishAfterStop() {
  std::shared_ptr<bool> alive = m_alive;
  close();
  closeNow();  // nothing when already closed; else the marker goes last
  // The marker is queued, so this ends within two rounds (or when a
  // callback destroys the connection).
  while (drainReceived() && *alive) {
  }
}

bool CConnection::getAddresses(ConnectionAddresses& out) const {
  if (m_socket.load() == -1) {
    return false;
  }
  out.localAddress = m_localAddress;
  out.localPort = m_localPort;
  out.peerAddress = TcpSocket::addressText(m_peerAddress.sin_addr);
  out.peerPort = ntohs(m_peerAddress.sin_port);
  return true;
}

void CConnection::pushReceived(ReceivedFrame* frame) {
  // drainReceived() swaps the queue pointers, so the lock covers reading m_ioQueue as well as the
  // push.
  std::lock_guard<std::mutex> guard(m_queueLock);
  m_ioQueue->push_back(frame);
}

void CConnection::sendFrame(IBitStream* stream) {
  int fd = m_socket.load();
  if (fd == -1 || m_receiveState == ReceiveState::Closed) {
    // The frame will not go out, so the amount queueSend() added is given back.
    m_bytesInFlight.fetch_sub(frameBytes(*stream));
    delete stream;
    return;
  }
  OVERLAPPEDSEND* record = sendRecordPool().acquire();
  record->owner = this;
  FrameHeader header;
  // Numbered here on the I/O side, so the numbers follow the order of sending, and a frame dropped
  // above uses none.
  header.sequence = m_nextSequence++;
  header.payloadBits = stream->getLength();
  header.encode(record->header);

  // A stream of 300 bits has 38 payload bytes in 2 blocks, sent as pieces of 32 and 6 bytes, with
  // 3 buffers counting the header.
  std::uint32_t payload = (header.payloadBits + 7) / 8;
  std::uint32_t blocks = (payload + StreamBlock::kSize - 1) / StreamBlock::kSize;
  record->bufferCount = blocks + 1;
  record->buffers = new iovec[record->bufferCount];
  // The buffers point into the record and the stream's own blocks without copying, so both must
  // stay alive until onSendComplete().
  record->buffers[0] = iovec{record->header, FrameHeader::kSize};
  const IBitStream::BlockList& list = stream->getBlocks();
  for (std::uint32_t i = 0; i < blocks; ++i) {
    std::uint32_t length = std::min<std::uint32_t>(StreamBlock::kSize, payload - i * StreamBlock::kSize);
    record->buffers[i + 1] = iovec{list[i]->bytes, length};
  }
  record->firstUnsent = 0;
  record->stream = stream;
  record->frameBytes = FrameHeader::kSize + payload;
  m_sendQueue.push_back(record);
  // While the socket is blocked the frame just waits in the queue; onWritable() sends it later.
  if (!m_writeBlocked) {
    flushSends();
  }
}

// Writes queued frames until the socket would block.
void CConnection::flushSends() {
  int fd = m_socket.load();
  while (!m_sendQueue.empty() && fd != -1) {
    OVERLAPPEDSEND* record = m_sendQueue.front();
    msghdr message{};
    message.msg_iov = record->buffers + record->firstUnsent;
    // One sendmsg call accepts at most IOV_MAX buffers; a longer frame goes out over several
    // rounds.
    message.msg_iovlen = std::min<std::size_t>(record->bufferCount - record->firstUnsent, IOV_MAX);
    // MSG_NOSIGNAL turns a broken pipe into an error return, where SIGPIPE would by default end
    // the process.
    ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        m_writeBlocked = true;
        updateWatch();
        return;
      }
      // Saved first, as the calls made by closeNow() may change errno.
      m_closeError.store(errno);
      closeNow();  // broken connection: the frames cannot arrive any more
      return;
    }
    m_bytesInFlight.fetch_sub(static_cast<std::uint32_t>(sent));
    std::size_t left = static_cast<std::size_t>(sent);
    // Steps over the buffers that went out whole. With buffers of 32, 32 and 6 bytes and 40 sent,
    // the first is skipped and the second is moved on by 8, leaving 24.
    while (record->firstUnsent < record->bufferCount &&
           left >= record->buffers[record->firstUnsent].iov_len) {
      left -= record->buffers[record->firstUnsent].iov_len;
      ++record->firstUnsent;
    }
    if (left > 0) {
      iovec& partial = record->buffers[record->firstUnsent];
      partial.iov_base = static_cast<std::uint8_t*>(partial.iov_base) + left;
      partial.iov_len -= left;
    }
    if (record->firstUnsent == record->bufferCount) {
      m_sendQueue.pop_front();
      onSendComplete(record, record->frameBytes);
    }
  }
  // With nothing left to send, the watch for writability must end, or an idle socket would keep
  // waking the I/O thread.
  if (m_writeBlocked) {
    m_writeBlocked = false;
    updateWatch();
  }
}

// Frees the pointer array but not what it points at: those bytes belong to the record and the
// stream.
void CConnection::onSendComplete(OVERLAPPEDSEND* record, std::uint32_t bytes) {
  (void)bytes;  // the in-flight count follows the bytes as they are written
  delete[] record->buffers;
  delete record->stream;
  sendRecordPool().release(record);
}

void CConnection::updateWatch() {
  int fd = m_socket.load();
  if (fd == -1) {
    return;
  }
  // Both flags are passed each time, so a change to one keeps the other as it was.
  getIoThread().watch(fd, this, m_receiving, m_writeBlocked);
}

void CConnection::startReceive() {
  if (m_socket.load() == -1 || m_receiveState == ReceiveState::Closed) {
    return;
  }
  m_receiving = true;
  updateWatch();
}

void CConnection::close() {
  int fd = m_socket.load();
  if (fd == -1) {
    return;
  }
  // Take in what has already arrived, so that a close delivers every frame
  // that reached this machine before it.
  if (m_receiving) {
    std::uint8_t buffer[kReadChunk];
    std::size_t taken = 0;
    // The cap on the bytes taken keeps a peer that sends without pause from holding up the close.
    // The state is tested too, since onRecvComplete() may itself close the connection.
    while (m_receiveState != ReceiveState::Closed && taken < FrameAssembler::kMaxPayloadBytes) {
      ssize_t received = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (received <= 0) {
        break;
      }
      taken += static_cast<std::size_t>(received);
      onRecvComplete(buffer, static_cast<std::uint32_t>(received));
    }
  }
  closeNow();
}

// Does its work once per connection: the state is set first, and later calls return at the top, so
// only one closed marker is queued.
void CConnection::closeNow() {
  if (m_receiveState == ReceiveState::Closed) {
    return;
  }
  m_receiveState = ReceiveState::Closed;
  m_assembler.close();
  // From here on queueSend() finds no socket and refuses new frames.
  int fd = m_socket.exchange(-1);
  // The unsent bytes are copied out because the records are freed here. A partly sent buffer was
  // already moved forward by flushSends(), so no byte is repeated.
  std::vector<std::uint8_t> unsent;
  for (OVERLAPPEDSEND* record : m_sendQueue) {
    for (std::uint32_t i = record->firstUnsent; i < record->bufferCount; ++i) {
      const auto* bytes = static_cast<const std::uint8_t*>(record->buffers[i].iov_base);
      unsent.insert(unsent.end(), bytes, bytes + record->buffers[i].iov_len);
    }
    onSendComplete(record, 0);
  }
  m_sendQueue.clear();
  // Only the unsent bytes are given back; flushSends() has already subtracted the written ones.
  m_bytesInFlight.fetch_sub(static_cast<std::uint32_t>(unsent.size()));
  if (fd != -1) {
    getIoThread().linger(fd, std::move(unsent));
  }
  pushReceived(nullptr);
}

void CConnection::onReadable() {
  int fd = m_socket.load();
  if (fd == -1) {
    return;
  }
  std::uint8_t buffer[kReadChunk];
  ssize_t received = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
  // Nothing to read yet or an interrupted call is no failure; the socket stays watched.
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    return;
  }
  if (received < 0) {
    m_closeError.store(errno);
  }
  onRecvComplete(buffer, received > 0 ? static_cast<std::uint32_t>(received) : 0);
}

void CConnection::onRecvComplete(const std::uint8_t* data, std::uint32_t bytes) {
  if (bytes == 0) {
    closeNow();  // end of stream or a failed receive
    return;
  }
  // The callback turns a completed frame into a queued ReceivedFrame. One receive may hold several
  // frames, or only part of one.
  bool open = m_assembler.feed(data, bytes, [this](const FrameAssembler::Frame& frame) {
    IBitStream::BlockList blocks;
    blocks.reserve(frame.blocks.size());
    for (std::uint8_t* block : frame.blocks) {
      blocks.push_back(reinterpret_cast<StreamBlock*>(block));
    }
    ReceivedFrame* received = receivedFramePool().acquire();
    // The constructor copies the blocks, so the queued stream does not depend on the assembler's
    // storage.
    received->stream = new CBitStream(blocks, frame.payloadBits);
    received->sequence = frame.sequence;
    pushReceived(received);
  });
  // Has to come before closeNow(), as it would otherwise overwrite the Closed state.
  m_receiveState =
      m_assembler.state() == FrameAssembler::State::Body ? ReceiveState::Body : ReceiveState::Header;
  if (!open) {
    closeNow();  // a frame beyond the cap: close instead of growing
  }
}

void CConnection::onWritable() { flushSends(); }

std::uint8_t* CConnection::takeBlock() { return blockPool().acquire()->bytes; }

void CConnection::giveBlock(std::uint8_t* block) {
  // The byte array is the sole member of StreamBlock, so its address is that of the block, and the
  // pool recognises it as the one takeBlock() acquired.
  blockPool().release(reinterpret_cast<StreamBlock*>(block));
}

}  // namespace Linkwerk
