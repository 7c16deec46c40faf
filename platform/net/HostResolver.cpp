/*
 * Looks up IPv4 addresses through a replaceable function and falls back to getaddrinfo when none
 * is installed.
 */
#include "platform/net/HostResolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <mutex>

namespace {

std::mutex resolverLock;
HostResolverFunction installedResolver;

// The first IPv4 address that the system resolver knows for the name.
bool systemResolve(const std::string& host, in_addr& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) {
    return false;
  }
  // The cast holds because the hints ask for AF_INET results only.
  address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
  freeaddrinfo(result);
  return true;
}

}  // namespace

void setHostResolver(HostResolverFunction resolver) {
  std::lock_guard<std::mutex> guard(resolverLock);
  installedResolver = std::move(resolver);
}

bool resolveHost(const std::string& host, in_addr& address) {
  HostResolverFunction resolver;
  {
    // Copies the function under the lock and calls it after release, so a slow look-up does not
    // hold up setHostResolver.
    std::lock_guard<std::mutex> guard(resolverLock);
    resolver = installedResolver;
  }
  if (resolver) {
    return resolver(host, address);
  }
  return systemResolve(host, address);
}
