#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

// Small helpers over POSIX TCP sockets (IPv4). Every function works on a plain
// descriptor; -1 stands for no socket.
namespace TcpSocket {

constexpr int kInvalid = -1;

// A new IPv4 stream socket (close-on-exec), or -1.
int create();
// Closes the descriptor when it is valid.
void closeSocket(int fd);

bool setNonBlocking(int fd, bool on);
bool setNoDelay(int fd);
bool setKeepAlive(int fd);
bool setReuseAddress(int fd);
// Lets a connection ride out a network outage (a pulled cable, or this machine's own
// interface down) of up to kOutageSeconds: the retransmission timer backs off to at
// most 4 s where the kernel lets it be set (Linux 6.15 on), so the stream moves again
// within seconds after the link is back instead of after up to as long again as the
// outage lasted; and the kernel gives up on unacknowledged data only after
// kOutageSeconds, and on data that cannot leave this machine after about 50 s, both
// later than the game's own no-contact limit. False when the time-out could not be set.
bool setOutageLimit(int fd);
constexpr int kOutageSeconds = 60;

// Dotted-decimal text to an address; false for anything else.
bool parseAddress(const std::string& text, in_addr& address);
// An address as dotted-decimal text.
std::string addressText(const in_addr& address);

// Binds to the address and port and listens with the largest backlog.
// Returns 0 or the name of the call that failed ("bind", "listen"); "bind" also
// when the loopback guard forbids the address.
const char* bindAndListen(int fd, const in_addr& address, std::uint16_t port);

// Starts a non-blocking connect. True when it has connected or is under way;
// false when it failed or the loopback guard forbids the peer.
bool startConnect(int fd, const sockaddr_in& peer);

// The pending error of the socket (SO_ERROR), 0 for none; errno when the
// query itself fails.
int pendingError(int fd);

// The socket's own address and port (port in host order).
bool localName(int fd, std::string& address, std::uint16_t& port);

// Polls one descriptor with a zero time-out. Returns the returned events, 0
// when nothing is ready, -1 when poll fails.
int pollNow(int fd, short events);

}  // namespace TcpSocket
