/* The socket-holdings iterator: one pass over the descriptor table of every task, in the
 * kernel, writing a socket_holding_record for each open socket file. */
#include "kernel_types.h"

#include <bpf/bpf_helpers.h>

#include "socket_holding_record.h"

#define HALVANE_S_IFMT 0170000
#define HALVANE_S_IFSOCK 0140000
#define HALVANE_AF_INET 2
#define HALVANE_AF_INET6 10
#define HALVANE_IPPROTO_TCP 6
#define HALVANE_TCP_CLOSE 7
#define HALVANE_SOCK_STREAM 1

char LICENSE[] SEC("license") = "Dual BSD/GPL";

/* The descriptors of TCP sockets that are bound but neither listen nor connect, counted during
 * a pass (the reader sets it to 0 before each): the kernel's TCP iterator does not walk them. */
__u64 bound_only_tcp_sockets = 0;

/* A thread that shares its leader's descriptor table adds nothing to what the leader gave. A
 * thread whose leader has exited (its table gone) stands for the process. */
static int SharesLeadersTable(struct task_struct* task) {
  return task->pid != task->tgid && task->files == task->group_leader->files;
}

/* Tests the socket's own state and type first, which lie beside its inode (already read), and
 * reads the kernel socket only for an unconnected stream socket, which few sockets are. */
static int IsBoundOnlyTcp(struct file* file) {
  struct socket* socket = bpf_sock_from_file(file);
  if (!socket || socket->state != HALVANE_SS_UNCONNECTED || socket->type != HALVANE_SOCK_STREAM)
    return 0;
  struct sock* sk = socket->sk;
  if (!sk)
    return 0;
  struct sock_common* common = &sk->__sk_common;
  if (common->skc_state != HALVANE_TCP_CLOSE || common->skc_num == 0)
    return 0;
  unsigned short family = common->skc_family;
  return (family == HALVANE_AF_INET || family == HALVANE_AF_INET6) &&
         sk->sk_protocol == HALVANE_IPPROTO_TCP;
}

SEC("iter/task_file")
int socket_holdings(struct bpf_iter__task_file* ctx) {
  struct task_struct* task = ctx->task;
  struct file* file = ctx->file;
  if (!task || !file || SharesLeadersTable(task))
    return 0;
  struct inode* inode = file->f_inode;
  if (!inode || (inode->i_mode & HALVANE_S_IFMT) != HALVANE_S_IFSOCK)
    return 0;
  struct socket_holding_record record = {
      .inode = inode->i_ino,
      .tgid = (__u32)task->tgid,
      .fd = ctx->fd,
  };
  bpf_seq_write(ctx->meta->seq, &record, sizeof record);
  if (IsBoundOnlyTcp(file))
    __sync_fetch_and_add(&bound_only_tcp_sockets, 1);
  return 0;
}
