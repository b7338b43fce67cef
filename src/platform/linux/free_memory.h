#pragma once

namespace halvane {

// Gives the pages of freed memory that the C library's allocator still holds back to the
// system, from the top of the heap and from within it.
void ReturnFreeMemoryToSystem();

// Every block of 128 KiB or more gets a mapping of its own, handed back whole when it is freed.
// By default the allocator raises that bound to the size of each such block freed, up to 32 MiB;
// the arrays of a refresh's snapshot, its pairing and its new rows then come from the heap, and
// what they leave between the rows that stay cannot be handed back. Called once, at start.
void KeepLargeBlocksMapped();

// The opposite, for a short run that allocates and frees blocks of many megabytes one after the
// other (the tables as read, their rows, the list, the text): freed blocks stay in the heap and
// serve the next ones, without the kernel handing out and clearing fresh pages. Called once, at
// start.
void KeepLargeBlocksInTheHeap();

}  // namespace halvane
