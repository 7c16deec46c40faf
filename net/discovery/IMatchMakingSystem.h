#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/discovery/IGenericUrl.h"

// Receives what the LAN discovery hears.
class IMatchMakingSystemEventSink {
 public:
  // A reply was accepted. sender is the replying host's dotted address; the
  // dictionary goes back to the pool after the call, so copy what you keep.
  virtual void onReply(const std::string& sender, IGenericUrl* reply, float latencySeconds) = 0;
  // A query arrived. Append zero or more replies taken from genericUrlPool();
  // the discovery sends them (last appended first) and releases them.
  virtual void onQuery(const std::string& sender, IGenericUrl* query, std::vector<IGenericUrl*>& replies) = 0;
  virtual ~IMatchMakingSystemEventSink() = default;
};

// Finds games on the local network by UDP broadcast and answers such searches.
class IMatchMakingSystem {
 public:
  virtual bool start(uint16_t port, IMatchMakingSystemEventSink* sink, bool acceptAnyReply) = 0;
  // The native UDP socket, -1 when there is none.
  virtual int getSocket() = 0;
  virtual void stop() = 0;
  // Sends the query to the address, or broadcasts it when address is empty.
  virtual bool send(uint16_t port, IGenericUrl* query, const std::string& address, bool keepQueryId) = 0;
  // Handles at most one waiting datagram; never blocks.
  virtual bool update() = 0;
  // Does not close the socket: the owner calls stop first.
  virtual ~IMatchMakingSystem() = default;
};
