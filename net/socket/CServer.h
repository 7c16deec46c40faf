#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/serial/ObjectPool.h"
#include "net/socket/Endpoints.h"
#include "platform/net/IoThread.h"

namespace Linkwerk {

class CServerSlot;

// A listening TCP endpoint; all its accepted connections share one I/O thread.
class CServer : public IServer {
 public:
  CServer();
  ~CServer() override;
  CServer(const CServer&) = delete;
  CServer& operator=(const CServer&) = delete;

  // The local address to listen on (dotted decimal; every address by
  // default). False for a text that is not an address.
  bool setBindAddress(const std::string& address);

  bool start(std::uint16_t port, IServerEventHandler* handler, int maxSlots) override;
  int getSocket() const override { return m_listenSocket; }
  // Delivers what the connections sent and reports those that closed, then takes in every
  // connection waiting in the listen queue (kMaxAcceptsPerUpdate at most; none while no
  // descriptor is left). False when accept fails or a callback destroyed the server.
  bool update(float seconds) override;
  void stop() override;

  // Connections taken from the listen queue in one update at most; more wait for the
  // next (the queue holds a few thousand).
  static constexpr int kMaxAcceptsPerUpdate = 256;

  IoThread& ioThread() { return m_ioThread; }
  bool isStarted() const { return m_started; }
  // The errno of the last start that failed (EADDRINUSE: the port is taken;
  // EADDRNOTAVAIL: the address is not this machine's); 0 after a start that worked.
  int startError() const { return m_startError; }

 private:
  enum class AcceptResult { Taken, None, Failed, Stopped, Destroyed };
  // Accepts one waiting connection: Taken (also one that went away before it could be
  // taken), None when none waits (or no descriptor is left for now), Failed when accept
  // fails, Stopped or Destroyed when the handler stopped or destroyed the server.
  AcceptResult acceptOne();
  // Drains one slot; reports and retires it when its connection has closed.
  // False when a callback destroyed the server.
  bool drainSlot(std::int64_t key);
  void releaseIdleSlots(bool all);
  std::int64_t nextConnectTime();

  IoThread m_ioThread;
  std::optional<PoolUserScope> m_poolUser;  // while the I/O thread runs
  int m_listenSocket = -1;
  std::map<std::int64_t, CServerSlot*> m_slots;
  std::vector<CServerSlot*> m_retired;  // reported closed, released once idle
  int m_maxSlots = 0;
  IServerEventHandler* m_handler = nullptr;
  bool m_started = false;
  int m_startError = 0;
  in_addr m_bindAddress{};
  std::int64_t m_lastConnectTime = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Linkwerk
