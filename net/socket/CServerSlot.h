/*
 * Joins CConnection to the slot interface; CServer fills in the server and connect time before
 * onClientConnect hands the slot out.
 */
#pragma once

#include <cstdint>

#include "net/socket/CConnection.h"
#include "net/socket/Endpoints.h"

namespace Linkwerk {

class CServer;

// One accepted connection; it runs on its server's I/O thread.
class CServerSlot : public CConnection, public IServerSlot {
 public:
  CServerSlot() = default;
  ~CServerSlot() override = default;

  bool setEventHandler(IServerSlotEventHandler* handler, int byteBudget) override;
  std::int64_t getConnectTime() const override { return m_connectTime; }
  IServer* getServer() const override;
  bool send(IBitStream* stream) override { return queueSend(stream); }
  bool getAddresses(ConnectionAddresses& out) const override { return CConnection::getAddresses(out); }
  std::uint32_t getByteBudget() const override { return byteBudget(); }
  std::uint32_t getBytesInFlight() const override { return bytesInFlight(); }
  int getCloseError() const override { return closeError(); }
  void disconnect() override { queueClose(); }

  IoThread& getIoThread() override;
  void onReceive(IBitStream* stream, std::uint32_t sequence) override;
  // Tells no handler, since CServer reports the disconnect itself after the drain.
  void onClosed() override { queueClose(); }

 private:
  friend class CServer;

  // A handler set inside onClientConnect misses no frame, because receiving is queued only after
  // that call.
  IServerSlotEventHandler* m_handler = nullptr;
  CServer* m_server = nullptr;
  // Unique key in the server's map: if the last was 500 and the clock has not passed it, this is
  // 501.
  std::int64_t m_connectTime = -1;
};

}  // namespace Linkwerk
