/* The few kernel types the socket-holdings iterator reads, with only the fields it uses. They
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

#endif
