#pragma once

#include <cstdint>

#include "net/socket/Endpoints.h"

class QzMemorySerializer;

namespace Linkwerk {
class CClient;
}

// A client's handler of its one TCP connection to the host.
class QzGameClient : public Linkwerk::IClientEventHandler {
 public:
  // What the connection reports to the network game that owns it.
  class Owner {
   public:
    // The connect attempt ended.
    virtual void onConnected(bool ok) = 0;
    // A frame from the host.
    virtual void dispatchFromHost(QzMemorySerializer& reader) = 0;
    // The connection to the host closed after it had been made.
    virtual void onConnectionLost() = 0;

   protected:
    ~Owner() = default;
  };

  // Starts connecting to the host's address and port.
  QzGameClient(Owner& owner, const char* address, std::uint16_t port);
  // Drops the connection without a message to the host and without callbacks.
  virtual ~QzGameClient();
  QzGameClient(const QzGameClient&) = delete;
  QzGameClient& operator=(const QzGameClient&) = delete;

  void onConnect(bool ok) override;
  void onReceive(IBitStream* frame, std::uint32_t sequence) override;
  void onDisconnect() override;

  // Delivers the connect result, received frames and the close.
  void update();
  // Waits until the socket's thread has sent what is queued and read what has arrived.
  void settle();
  // Sends one frame to the host; false when it cannot.
  bool send(IBitStream* frame);
  // Stops every further report to the game (the connection stays until the
  // object is deleted).
  void detach();

  bool isConnected() const { return m_connected; }

 private:
  Linkwerk::CClient* m_connection = nullptr;
  bool m_connected = false;
  bool m_detached = false;
  Owner& m_owner;
};
