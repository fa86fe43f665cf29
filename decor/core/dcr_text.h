// The decorative set's small string routines and its value coding: blank test, trailing
// backslashes, substring match at a position, the 16-bit-key scramble and the printable
// six-bit text form. Strings are byte strings. No windows.h.
#pragma once
#include <cstdint>
#include <string>

namespace qv::decor {

// True for an empty string or one of blanks (character 32) only.
bool IsBlank(const std::string& S);
// True when 1 <= Pos <= length of S and S from Pos (1-based) begins with Sub (exact bytes).
bool MatchAt(const std::string& S, int Pos, const std::string& Sub);

// Scramble with a running 16-bit key: r := s xor (k shr 8), k := (k + r) x 52845 + 22719.
std::string ScrambleText(const std::string& S, uint16_t Key);
// The inverse: the input byte is fed back into the key.
std::string UnscrambleText(const std::string& S, uint16_t Key);

// "<length>: " then four characters "0" .. "o" per group of three bytes (the text padded
// with blanks to whole groups).
std::string SixBitEncode(const std::string& S);
// The inverse. False (Result empty) for a text without "<length>: ", a character outside
// "0" .. "o", or a length that is negative or larger than the groups hold; a short final
// group counts its missing characters as "0".
bool TrySixBitDecode(const std::string& S, std::string& Result);
// TrySixBitDecode, giving the empty string for a damaged text.
std::string SixBitDecode(const std::string& S);

}  // namespace qv::decor
