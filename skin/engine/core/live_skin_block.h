// The live skin block that the skin editor pushes to a previewing form (WM_COPYDATA): the
// tag $A400, the skin name, the skin directory and the skin text, each string ending at its
// first zero byte or at the end of its field. No windows.h: the window glue passes the
// copy-data pointer and length here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qv::skin {

inline constexpr uint32_t kLiveSkinTag = 0xA400;
inline constexpr size_t kLiveSkinNameSize = 128;
inline constexpr size_t kLiveSkinDirSize = 513;
inline constexpr size_t kLiveSkinTextSize = 30001;
inline constexpr size_t kLiveSkinBlockSize = 4 + kLiveSkinNameSize + kLiveSkinDirSize + kLiveSkinTextSize;  // 30646

struct TacLiveSkinBlock {
  std::string SkinName;
  std::string SkinDirectory;
  std::string SkinText;
};

// nullopt unless `data` is not null, `size` is at least 30,646 bytes and the tag is $A400.
// Only the block's own 30,646 bytes are read: what a sender adds after them is ignored.
std::optional<TacLiveSkinBlock> ParseLiveSkinBlock(const void* data, size_t size);

}  // namespace qv::skin