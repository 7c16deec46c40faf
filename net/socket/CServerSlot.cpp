/*
 * Passes drained frames to the slot's handler and lends the connection its server's I/O thread.
 */
#include "net/socket/CServerSlot.h"

#include "net/socket/CServer.h"

namespace Linkwerk {

bool CServerSlot::setEventHandler(IServerSlotEventHandler* handler, int byteBudget) {
  if (handler == nullptr) {
    return false;
  }
  m_handler = handler;
  setByteBudget(byteBudget);
  return true;
}

IServer* CServerSlot::getServer() const { return m_server; }

IoThread& CServerSlot::getIoThread() { return m_server->ioThread(); }

// Without a handler the frame is dropped; ~CServer clears m_handler so that closing slots reports
// nothing.
void CServerSlot::onReceive(IBitStream* stream, std::uint32_t sequence) {
  if (m_handler != nullptr) {
    m_handler->onReceive(stream, sequence);
  }
}

}  // namespace Linkwerk
