/* The socket-table iterators: one pass over the kernel's TCP table (listening, established,
 * time-wait and request sockets) and one over its UDP table, each writing a
 * socket_table_record for every IPv4 and IPv6 socket of the reader's network namespace. */
#include "kernel_types.h"

#include <bpf/bpf_core_read.h>
#include <bpf/bpf_helpers.h>

#include "socket_table_record.h"

#define HALVANE_AF_INET 2
#define HALVANE_AF_INET6 10
#define HALVANE_TCP_LISTEN 10

char LICENSE[] SEC("license") = "Dual BSD/GPL";

static int IsInetFamily(unsigned short family) {
  return family == HALVANE_AF_INET || family == HALVANE_AF_INET6;
}

/* The inode number of the file that stands for the socket, 0 when none does: the socket's own
 * copy where the kernel keeps one (6.18 on), else from the inode allocated with the socket. */
static __u64 InodeOf(struct sock* sk) {
  if (bpf_core_field_exists(sk->sk_ino))
    return sk->sk_ino;
  struct socket* socket = sk->sk_socket;
  if (!socket)
    return 0;
  struct socket_alloc* holder = (struct socket_alloc*)socket; /* `socket` is its first field */
  unsigned long ino = 0;
  bpf_core_read(&ino, sizeof ino, &holder->vfs_inode.i_ino);
  return ino;
}

/* The fields every socket kind has, from its common part. */
static void FillCommon(struct socket_table_record* record, struct sock_common* common) {
  record->family = (__u8)common->skc_family;
  record->state = common->skc_state;
  record->local_port = common->skc_num;
  record->remote_port = (__u16)((common->skc_dport >> 8) | ((common->skc_dport & 0xff) << 8));
  record->bound_if = (__u32)common->skc_bound_dev_if;
  if (record->family == HALVANE_AF_INET) {
    __builtin_memcpy(record->local_addr, &common->skc_rcv_saddr, 4);
    __builtin_memcpy(record->remote_addr, &common->skc_daddr, 4);
  } else {
    __builtin_memcpy(record->local_addr, &common->skc_v6_rcv_saddr, 16);
    __builtin_memcpy(record->remote_addr, &common->skc_v6_daddr, 16);
  }
}

/* What a full socket adds: its file, owner and whether it is IPv6-only. */
static void FillFull(struct socket_table_record* record, struct sock* sk, __u32 uid) {
  record->flags |= SOCKET_TABLE_FULL;
  if (BPF_CORE_READ_BITFIELD(&sk->__sk_common, skc_ipv6only))
    record->flags |= SOCKET_TABLE_V6ONLY;
  record->inode = InodeOf(sk);
  record->uid = uid;
}

SEC("iter/tcp")
int tcp_table(struct bpf_iter__tcp* ctx) {
  struct sock_common* common = ctx->sk_common;
  if (!common || !IsInetFamily(common->skc_family))
    return 0;
  struct socket_table_record record = {};
  FillCommon(&record, common);
  struct tcp_sock* tp = bpf_skc_to_tcp_sock(common);
  if (tp) {
    FillFull(&record, &tp->inet_conn.icsk_inet.sk, ctx->uid);
    record.flags |= SOCKET_TABLE_HAS_BYTES;
    /* A listener counts nothing: its tcp_info leaves both counts 0. */
    if (record.state != HALVANE_TCP_LISTEN) {
      record.bytes_acked = tp->bytes_acked;
      record.bytes_received = tp->bytes_received;
    }
  } else {
    /* A time-wait socket keeps the state it entered time-wait from (FIN_WAIT2 or TIME_WAIT). */
    struct tcp_timewait_sock* tw = bpf_skc_to_tcp_timewait_sock(common);
    if (tw)
      record.state = tw->tw_sk.tw_substate;
  }
  bpf_seq_write(ctx->meta->seq, &record, sizeof record);
  return 0;
}

SEC("iter/udp")
int udp_table(struct bpf_iter__udp* ctx) {
  struct udp_sock* udp = ctx->udp_sk;
  if (!udp)
    return 0;
  struct sock* sk = &udp->inet.sk;
  if (!IsInetFamily(sk->__sk_common.skc_family))
    return 0;
  struct socket_table_record record = {};
  FillCommon(&record, &sk->__sk_common);
  FillFull(&record, sk, ctx->uid);
  bpf_seq_write(ctx->meta->seq, &record, sizeof record);
  return 0;
}
