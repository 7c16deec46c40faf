#pragma once

#include <netinet/in.h>

#include <functional>
#include <string>

// Turns a host name into an IPv4 address. The default asks the system
// resolver; tests install their own so that no test sends a DNS query.
using HostResolverFunction = std::function<bool(const std::string& host, in_addr& address)>;

// Installs a resolver for every later look-up; an empty function restores the
// system resolver.
void setHostResolver(HostResolverFunction resolver);

// Looks the name up with the installed resolver; false when it has no answer.
bool resolveHost(const std::string& host, in_addr& address);
