/*
 * Stores RecText in two ways. A text of up to 15 bytes sits in `bytes_`, with its length coded in
 * the last byte. A longer one goes to a heap block that holds an atomic reference count, the size
 * and then the bytes with a 0 after them. The block's address is kept in the first bytes of
 * `bytes_`, so a copy adds one reference instead of copying the text, and the last release frees
 * the block.
 */
#include "snapshot/rec_text.h"

#include <atomic>
#include <cstring>
#include <new>

namespace halvane {

struct RecText::Block {
  std::atomic<std::uint32_t> refs;
  std::size_t size;
  // The text sits right after the header, in the same allocation.
  char* Text() noexcept { return reinterpret_cast<char*>(this + 1); }
};

RecText::Block* RecText::SharedBlock() const noexcept {
  Block* block = nullptr;
  // The pointer is copied out of the char array because `bytes_` holds no pointer object.
  std::memcpy(&block, bytes_, sizeof block);
  return block;
}

void RecText::SetInline(std::string_view text) noexcept {
  std::memset(bytes_, 0, sizeof bytes_);
  if (!text.empty())
    std::memcpy(bytes_, text.data(), text.size());
  // The last byte is 15 minus the length: "tcp" gives 12, an empty text gives 15, which matches
  // SetEmpty. It never reaches 0xFF, the shared tag.
  bytes_[kInlineCapacity] = static_cast<char>(kInlineCapacity - text.size());
}

void RecText::SetShared(Block* block) noexcept {
  std::memset(bytes_, 0, sizeof bytes_);
  std::memcpy(bytes_, &block, sizeof block);
  bytes_[kInlineCapacity] = static_cast<char>(kSharedTag);
}

void RecText::Assign(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    SetInline(text);
    return;
  }
  // The block holds the text and a 0 byte after it.
  void* memory = ::operator new(sizeof(Block) + text.size() + 1);
  // The count starts at 1 for this value alone.
  Block* block = new (memory) Block{{1}, text.size()};
  std::memcpy(block->Text(), text.data(), text.size());
  block->Text()[text.size()] = '\0';
  SetShared(block);
}

void RecText::ReleaseShared() noexcept {
  Block* block = SharedBlock();
  // Only the release that takes the count from 1 to 0 frees the block. acq_rel makes the other
  // threads' earlier use of the block finish before it is freed.
  if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~Block();
    ::operator delete(block);
  }
}

void RecText::AddReference() const noexcept {
  // Relaxed is enough because the value being copied already holds a reference, so the block
  // cannot be freed meanwhile.
  SharedBlock()->refs.fetch_add(1, std::memory_order_relaxed);
}

RecText& RecText::operator=(std::string_view text) {
  // The text may point into this very value, so the new one is made before the old one goes.
  RecText fresh(text);
  return *this = std::move(fresh);
}

std::string_view RecText::SharedView() const noexcept {
  Block* block = SharedBlock();
  return {block->Text(), block->size};
}

bool RecText::SharesStorageWith(const RecText& other) const noexcept {
  // Texts kept in place never count as sharing, even when their bytes are equal.
  return IsShared() && other.IsShared() && SharedBlock() == other.SharedBlock();
}

}  // namespace halvane
