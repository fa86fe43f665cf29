// Packed skins: the "ASzf" container that holds "Options.dat" and the images of a skin,
// each entry compressed with zlib. The reader checks every header field against the bytes
// that are left; the writer serves the skin packer tool. No windows.h.
//
// Layout (integers 32-bit little-endian):
//   "ASzf", entry count N, then N entries of
//   name length L, name (L bytes, no terminator), unpacked size S, zlib stream of S bytes.
// The compressed length is not stored: the next entry starts right after the zlib stream.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/graphic_error.h"  // kStreamReadErrorText
#include "rtl/unset_allocator.h"

namespace qv::skin {

inline constexpr char kPackedSkinMagic[4] = {'A', 'S', 'z', 'f'};
inline constexpr const char* kNotPackedSkinText = "Loaded data is not a packed skin file";
// Bounds of one entry: a name of at most 4 KB, at most 256 MB unpacked.
inline constexpr uint32_t kPackedNameCap = 4096;
inline constexpr uint32_t kPackedEntryCap = 256u << 20;

struct TacImageItem {
  std::string Name;            // as stored
  bool IsBitmap = false;       // the upper-cased extension is ".BMP"
  // Unpacked bytes; sized to the stored size and inflated over whole, so not zeroed first.
  std::vector<uint8_t, UnsetAllocator<uint8_t>> Data;
};

class TacSkinConvertor {
 public:
  int32_t ImageCount = 0;                        // entries less the one text entry
  std::vector<TacImageItem> Images;              // in container order
  std::optional<std::vector<uint8_t>> OptionsData;  // the skin text, when present

  void Clear();
  // The first image entry whose upper-cased name equals `name` upper-cased.
  const TacImageItem* FindImage(std::string_view name) const;
};

// Unpacks `source` into `conv` (emptied first). The source is only read, never owned, so
// a stored skin's bytes stay with their owner whatever happens. Raises EacSkinError
// (kNotPackedSkinText for a wrong magic, kStreamReadErrorText when bytes run out or a
// length exceeds what is left or the caps above) or EZDecompressionError (zlib's text for
// damaged data, a stream that asks for a dictionary, or inflate making no progress). On
// any error `conv` is left empty.
void UnpackSkin(std::span<const uint8_t> source, TacSkinConvertor& conv);

// Reads a whole packed file and unpacks it. False (conv untouched) when the file does not
// exist or cannot be opened; errors as UnpackSkin.
bool LoadPackedFile(const std::string& fileName, std::unique_ptr<TacSkinConvertor>& conv);

// One entry for the writer.
struct TacPackEntry {
  std::string Name;
  std::vector<uint8_t> Data;
};
// Builds a container of the entries in the given order (zlib level 9, so the same input
// gives the same bytes with the same zlib).
std::vector<uint8_t> WritePackedSkin(const std::vector<TacPackEntry>& entries);

}  // namespace qv::skin