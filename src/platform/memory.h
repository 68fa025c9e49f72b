// The DOS memory pool: blocks of 16-byte paragraphs, refused when the pool is
// exhausted.  Accounting over the heap; the pool size can be set so tests can
// make refusals happen.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

namespace platform {

// Paragraphs a block of `bytes` takes: whole 16-byte paragraphs, rounded up.
constexpr uint32_t ParagraphsFor(uint32_t bytes) { return bytes / 16u + (bytes % 16u ? 1u : 0u); }

class MemoryPool {
public:
    explicit MemoryPool(uint32_t paragraphs = 0x9000);  // about 576 KiB
    // nullptr when fewer paragraphs are free.  The block is zero-filled.
    uint8_t* Allocate(uint32_t paragraphs);
    // 0 on success, non-zero for a pointer this pool did not give out.
    int Free(uint8_t* block);
    // A pool made smaller than what is in use has nothing free (not a wrap).
    uint32_t FreeParagraphs() const { return used_ >= size_ ? 0 : size_ - used_; }
    uint32_t UsedParagraphs() const { return used_; }
    uint32_t SizeParagraphs() const { return size_; }
    void SetSizeParagraphs(uint32_t paragraphs) { size_ = paragraphs; }
    // Every block back to the pool (tests).
    void Reset();

private:
    uint32_t size_;
    uint32_t used_ = 0;
    std::map<uint8_t*, std::pair<std::unique_ptr<uint8_t[]>, uint32_t>> blocks_;
};

}  // namespace platform
