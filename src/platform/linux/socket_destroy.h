#pragma once
#include "platform/linux/helper_protocol.h"

namespace halvane::helper {

// Closes one TCP connection through sock_diag: looks the socket up by its two ends, checks that
// it is the one the user saw (the same inode) and in a state of an open connection
// (established, connecting, or closing but not yet in time-wait), then asks the kernel to
// destroy it by its cookie (SOCK_DESTROY), so a socket that took the same ends meanwhile is
// never hit. The kernel then sends the peer a reset where the state calls for one. Needs
// CAP_NET_ADMIN and a kernel built with CONFIG_INET_DIAG_DESTROY. Only for values that
// IsValidCloseConnection accepts.
CloseConnectionResult DestroyTcpConnection(const CloseConnectionRequest& request);

}  // namespace halvane::helper
