#pragma once
// The PNG row filters (filter method 0: None, Sub, Up, Average, Paeth) undone in place, by
// vector where the processor has one for the pixel size, else one byte at a time. Portable.
#include <cstddef>
#include <cstdint>

namespace qv::skin {

// The Paeth predictor: ties go to Left, then Above, then UpperLeft.
uint8_t PaethPredict(uint8_t left, uint8_t above, uint8_t upperLeft);

// Reverses the filter `type` of a row of `count` bytes in place; bpp is the bytes of one pixel
// (at least 1), previous the row above, already unfiltered. Bytes left of the row start and
// above the first row count as 0 (the caller passes a zeroed previous row). Unknown types
// change nothing.
void UndoPngFilter(uint8_t type, uint8_t* row, size_t count, size_t bpp, const uint8_t* previous);
// The same one byte at a time: the rule itself, which the vector paths must match.
void UndoPngFilterBytes(uint8_t type, uint8_t* row, size_t count, size_t bpp, const uint8_t* previous);

} // namespace qv::skin
