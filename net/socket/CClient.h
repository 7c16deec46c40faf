#pragma once

#include <cstdint>
#include <optional>

#include "net/serial/ObjectPool.h"
#include "net/socket/CConnection.h"
#include "net/socket/Endpoints.h"
#include "platform/net/IoThread.h"

namespace Linkwerk {

// A connection to a host, with an I/O thread of its own.
class CClient : public CConnection, public IClient {
 public:
  enum class ClientState { Idle = 0, Connecting = 1, Connected = 2 };

  CClient() = default;
  ~CClient() override;

  bool connect(const char* host, std::uint16_t port, IClientEventHandler* handler, int byteBudget) override;
  void clearEventHandler() override { m_handler = nullptr; }
  bool send(IBitStream* stream) override;
  bool update(float seconds) override;
  bool getAddresses(ConnectionAddresses& out) const override { return CConnection::getAddresses(out); }
  std::uint32_t getByteBudget() const override { return byteBudget(); }
  std::uint32_t getBytesInFlight() const override { return bytesInFlight(); }
  int getCloseError() const override { return closeError(); }
  void disconnect() override;

  IoThread& getIoThread() override { return m_ioThread; }
  void onReceive(IBitStream* stream, std::uint32_t sequence) override;
  void onClosed() override;

  ClientState state() const { return m_state; }

 private:
  ClientState m_state = ClientState::Idle;
  // Ends the I/O thread (running what is queued to it).
  void stopThread();

  IoThread m_ioThread;
  std::optional<PoolUserScope> m_poolUser;  // while the I/O thread runs
  IClientEventHandler* m_handler = nullptr;
  int m_connectingSocket = -1;  // the socket while the attempt runs
  sockaddr_in m_peer{};
};

}  // namespace Linkwerk
