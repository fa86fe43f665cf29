#pragma once
// The CRC-32 of PNG chunks (ISO 3309, the same as zlib's crc32). Portable.
#include <cstddef>
#include <cstdint>

namespace qv::skin {

// The CRC continued from crc over size bytes; nil data gives 0. The same value as zlib's
// crc32, by carry-less multiplication where the processor has it (x86-64), else by zlib's.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t size);
// The same by zlib's crc32 alone: the rule the quick way must match.
uint32_t UpdateCrcByTable(uint32_t crc, const uint8_t* data, size_t size);

} // namespace qv::skin
