/* The socket-holdings iterator: one pass over the descriptor table of every task, in the
 * kernel, writing a socket_holding_record for each open socket file. */
#include "kernel_types.h"

#include <bpf/bpf_helpers.h>

#include "socket_holding_record.h"

#define HALVANE_S_IFMT 0170000
#define HALVANE_S_IFSOCK 0140000

char LICENSE[] SEC("license") = "Dual BSD/GPL";

/* A thread that shares its leader's descriptor table adds nothing to what the leader gave. A
 * thread whose leader has exited (its table gone) stands for the process. */
static int SharesLeadersTable(struct task_struct* task) {
  return task->pid != task->tgid && task->files == task->group_leader->files;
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
  return 0;
}
