#pragma once

#include <cstdint>
#include <string>

#include "net/serial/IBitStream.h"

// The socket layer's endpoints and the handler interfaces through which they
// report. Every handler call is made on the main thread, from inside update,
// stop or disconnect; a stream handed to onReceive is deleted after the call.
namespace Linkwerk {

constexpr std::uint32_t kDefaultByteBudget = 524288;

struct ConnectionAddresses {
  std::string localAddress;
  std::uint16_t localPort = 0;
  std::string peerAddress;
  std::uint16_t peerPort = 0;
};

class IServerSlot;
class IServer;

class IServerEventHandler {
 public:
  virtual void onClientConnect(IServerSlot* slot) = 0;
  virtual void onClientDisconnect(IServerSlot* slot) = 0;

 protected:
  ~IServerEventHandler() = default;
};

class IServerSlotEventHandler {
 public:
  virtual void onReceive(IBitStream* stream, std::uint32_t sequence) = 0;

 protected:
  ~IServerSlotEventHandler() = default;
};

class IClientEventHandler {
 public:
  virtual void onConnect(bool connected) = 0;
  virtual void onReceive(IBitStream* stream, std::uint32_t sequence) = 0;
  virtual void onDisconnect() = 0;

 protected:
  ~IClientEventHandler() = default;
};

// One accepted connection of a server.
class IServerSlot {
 public:
  // False for a null handler; a budget of 0 means the default.
  virtual bool setEventHandler(IServerSlotEventHandler* handler, int byteBudget) = 0;
  virtual std::int64_t getConnectTime() const = 0;
  virtual IServer* getServer() const = 0;
  virtual bool send(IBitStream* stream) = 0;
  virtual bool getAddresses(ConnectionAddresses& out) const = 0;
  virtual std::uint32_t getByteBudget() const = 0;
  virtual std::uint32_t getBytesInFlight() const = 0;
  // The error (errno) that broke the connection; 0 while open and after an
  // orderly close by either side.
  virtual int getCloseError() const = 0;
  // Closes the connection; the server reports and releases the slot later.
  virtual void disconnect() = 0;
  virtual ~IServerSlot() = default;
};

// A listening TCP endpoint.
class IServer {
 public:
  virtual bool start(std::uint16_t port, IServerEventHandler* handler, int maxSlots) = 0;
  virtual int getSocket() const = 0;
  virtual bool update(float seconds) = 0;
  virtual void stop() = 0;
  virtual ~IServer() = default;
};

// A connection to a host.
class IClient {
 public:
  virtual bool connect(const char* host, std::uint16_t port, IClientEventHandler* handler,
                       int byteBudget) = 0;
  virtual void clearEventHandler() = 0;
  virtual bool send(IBitStream* stream) = 0;
  virtual bool update(float seconds) = 0;
  virtual bool getAddresses(ConnectionAddresses& out) const = 0;
  virtual std::uint32_t getByteBudget() const = 0;
  virtual std::uint32_t getBytesInFlight() const = 0;
  // The error (errno) that broke the connection; 0 while open and after an
  // orderly close by either side.
  virtual int getCloseError() const = 0;
  virtual void disconnect() = 0;
  virtual ~IClient() = default;
};

}  // namespace Linkwerk
