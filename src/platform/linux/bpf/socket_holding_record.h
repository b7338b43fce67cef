/* One record of the socket-holdings iterator's output: process `tgid` holds socket `inode` at
 * descriptor `fd`. Shared by the BPF program and the program that reads its output; both see
 * the same layout (16 bytes, no padding). */
#ifndef HALVANE_BPF_SOCKET_HOLDING_RECORD_H
#define HALVANE_BPF_SOCKET_HOLDING_RECORD_H

struct socket_holding_record {
  __u64 inode;
  __u32 tgid;
  __u32 fd;
};

#endif
