/* The few kernel types the BPF iterators read, with only the fields they use. They
 * carry preserve_access_index, so libbpf moves every field access to where the running kernel's
 * BTF puts it (CO-RE): the build needs no kernel headers and no BTF of the build machine. */
#ifndef HALVANE_BPF_KERNEL_TYPES_H
#define HALVANE_BPF_KERNEL_TYPES_H

typedef unsigned char __u8;
typedef unsigned short __u16;
typedef unsigned int __u32;
typedef unsigned long long __u64;
typedef signed int __s32;
typedef signed long long __s64;
typedef __u16 __be16;
typedef __u32 __be32;
typedef __u32 __wsum;

#define HALVANE_CO_RE __attribute__((preserve_access_index))

struct seq_file;
struct files_struct;

struct inode {
  unsigned short i_mode;
  unsigned long i_ino;
} HALVANE_CO_RE;

struct file {
  struct inode* f_inode;
} HALVANE_CO_RE;

struct task_struct {
  int pid;
  int tgid;
  struct task_struct* group_leader;
  struct files_struct* files;
} HALVANE_CO_RE;

struct in6_addr {
  __u8 u6_addr8[16];
} HALVANE_CO_RE;

struct sock_common {
  __be32 skc_daddr;
  __be32 skc_rcv_saddr;
  __be16 skc_dport;
  __u16 skc_num;
  unsigned short skc_family;
  volatile unsigned char skc_state;
  unsigned char skc_ipv6only : 1;
  int skc_bound_dev_if;
  struct in6_addr skc_v6_daddr;
  struct in6_addr skc_v6_rcv_saddr;
} HALVANE_CO_RE;

struct socket;

struct sock {
  struct sock_common __sk_common;
  struct socket* sk_socket;
  __u16 sk_protocol;
  unsigned long sk_ino; /* kernels from 6.18 only */
} HALVANE_CO_RE;

/* The kernel's socket_state, as an enumeration: CO-RE fits an enumeration field to an
 * enumeration only. */
enum halvane_socket_state {
  HALVANE_SS_FREE = 0,
  HALVANE_SS_UNCONNECTED = 1,
};

struct socket {
  enum halvane_socket_state state;
  short type;
  struct sock* sk;
} HALVANE_CO_RE;

/* A socket and the inode of the file that stands for it, allocated together. */
struct socket_alloc {
  struct socket socket;
  struct inode vfs_inode;
} HALVANE_CO_RE;

struct inet_sock {
  struct sock sk;
} HALVANE_CO_RE;

struct inet_connection_sock {
  struct inet_sock icsk_inet;
} HALVANE_CO_RE;

struct tcp_sock {
  struct inet_connection_sock inet_conn;
  __u64 bytes_received;
  __u64 bytes_acked;
} HALVANE_CO_RE;

struct inet_timewait_sock {
  unsigned char tw_substate;
} HALVANE_CO_RE;

struct tcp_timewait_sock {
  struct inet_timewait_sock tw_sk;
} HALVANE_CO_RE;

struct tcp_request_sock;

struct udp_sock {
  struct inet_sock inet;
} HALVANE_CO_RE;

struct bpf_iter_meta {
  struct seq_file* seq;
  __u64 session_id;
  __u64 seq_num;
} HALVANE_CO_RE;

/* The context of an iter/task_file program: one open file of one task. */
struct bpf_iter__task_file {
  struct bpf_iter_meta* meta;
  struct task_struct* task;
  __u32 fd;
  struct file* file;
} HALVANE_CO_RE;

/* The context of an iter/tcp program: one socket of the TCP table, full, time-wait or request,
 * and the account that owns it (0 for time-wait and request sockets). */
struct bpf_iter__tcp {
  struct bpf_iter_meta* meta;
  struct sock_common* sk_common;
  __u32 uid;
} HALVANE_CO_RE;

/* The context of an iter/udp program: one socket of the UDP table and its owner. */
struct bpf_iter__udp {
  struct bpf_iter_meta* meta;
  struct udp_sock* udp_sk;
  __u32 uid;
} HALVANE_CO_RE;

#endif
