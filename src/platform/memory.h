// The DOS memory pool: blocks of 16-byte paragraphs, refused when exhausted.
#pragma once
namespace platform {
class MemoryPool {
public:
    virtual ~MemoryPool() = default;
};
}  // namespace platform
