#pragma once

// Turning endpoints into the system's socket addresses and back, and the error texts of the socket
// calls. Only the socket files of this module include it.

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <string_view>

#include "engine/net/endpoint.h"

namespace net_detail {

socklen_t ToSockaddr(const NetEndpoint& endpoint, sockaddr_storage& storage);
NetEndpoint FromSockaddr(const sockaddr_storage& storage);
// The address and port a bound socket ended up with.
NetEndpoint LocalEndpoint(int handle);
// "cannot bind 127.0.0.1:7777: the port is already in use" and the like, from errno.
std::string SystemError(std::string_view what, const NetEndpoint& endpoint, int error);
// Opens a non-blocking socket of the endpoint's family, bound to it.
int OpenBound(int type, const NetEndpoint& local, std::string& error);

}  // namespace net_detail
