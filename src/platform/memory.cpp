#include "platform/memory.h"

namespace platform {

MemoryPool::MemoryPool(uint32_t paragraphs) : size_(paragraphs) {}

uint8_t* MemoryPool::Allocate(uint32_t paragraphs) {
    // DOS hands out no empty blocks to this program; a zero request is a
    // caller's mistake and gets a refusal rather than a pointer to nothing.
    if (paragraphs == 0 || paragraphs > FreeParagraphs()) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(paragraphs) * 16u;
    auto block = std::make_unique<uint8_t[]>(bytes);  // zero-filled
    uint8_t* p = block.get();
    blocks_.emplace(p, std::make_pair(std::move(block), paragraphs));
    used_ += paragraphs;
    return p;
}

int MemoryPool::Free(uint8_t* block) {
    auto it = blocks_.find(block);
    if (it == blocks_.end()) return 9;  // DOS: invalid memory block address
    used_ -= it->second.second;
    blocks_.erase(it);
    return 0;
}

void MemoryPool::Reset() {
    blocks_.clear();
    used_ = 0;
}

}  // namespace platform
