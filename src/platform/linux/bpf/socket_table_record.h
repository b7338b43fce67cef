/* One record of the socket-table iterators' output: one TCP or UDP socket of either address
 * family. Shared by the BPF programs and the decoder that reads their output; both see the same
 * layout (72 bytes, no padding). Addresses are in network order, ports in host order. */
#ifndef HALVANE_BPF_SOCKET_TABLE_RECORD_H
#define HALVANE_BPF_SOCKET_TABLE_RECORD_H

/* The socket is a full socket (not a time-wait or request socket): its byte counts and its
 * IPv6-only flag were read. */
#define SOCKET_TABLE_FULL 0x1
/* An AF_INET6 socket that takes no IPv4 traffic (IPV6_V6ONLY). */
#define SOCKET_TABLE_V6ONLY 0x2
/* A TCP socket whose byte counts were read. */
#define SOCKET_TABLE_HAS_BYTES 0x4

struct socket_table_record {
  __u8 local_addr[16]; /* an AF_INET socket's address in the first four bytes */
  __u8 remote_addr[16];
  __u64 inode; /* 0 when no file stands for the socket */
  __u64 bytes_acked;
  __u64 bytes_received;
  __u32 uid;
  __u32 bound_if; /* the interface the socket is bound to, 0 when none */
  __u16 local_port;
  __u16 remote_port;
  __u8 family; /* AF_INET (2) or AF_INET6 (10) */
  __u8 state;  /* the kernel's TCP state number */
  __u8 flags;  /* SOCKET_TABLE_* */
  __u8 unused;
};

#endif
