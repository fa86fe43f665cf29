// Loading a skin text with its images into fresh tables (the tables and their look-ups are
// in skin_tables.h). No windows.h: images come through a decoder function that the
// GDI glue supplies (PNG, JPEG and BMP readers); file and container access is plain C++.
//
// A load never touches the tables in use: LoadSkinTables builds a new TacSkinTables and
// either returns it complete or raises, so the caller swaps only on success.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/packed_skin.h"
#include "core/skin_ini.h"
#include "core/skin_records.h"
#include "core/skin_tables.h"

namespace qv::skin {

// The alpha a loader asks a decoder for: straight, or premultiplied (premultiply.h) when
// the picture is to be premultiplied anyway, so that a decoder able to do it premultiplies
// each row as it makes it instead of the loader passing over the whole picture again.
enum class TacAlphaForm : uint8_t { Straight, Premultiplied };

// What a decoder returns: the picture in pixel order, and whether the file itself had 32
// bits per pixel (a PNG with alpha, a 32-bit BMP). Pictures of other depths get alpha 255
// on every pixel but pure $FF00FF ones (which become exact holes). Alpha is straight unless
// Premultiplied says that the decoder premultiplied it as asked.
struct TacDecodedImage {
  TacSkinImagePtr Image;
  bool Has32Bits = false;
  bool Premultiplied = false;
};
// Decodes one file; `name` is the file name as the skin text gives it (its extension says
// the format). Raises on unreadable data (the load then fails); a null Image counts as a
// missing picture. Made of a function of (name, bytes, alpha form) or of (name, bytes): the
// latter always gives straight alpha.
class TacImageDecoder {
 public:
  using Function = std::function<TacDecodedImage(const std::string& name, std::span<const uint8_t> bytes, TacAlphaForm alpha)>;

  TacImageDecoder() = default;
  TacImageDecoder(std::nullptr_t) {}
  template <typename F>
    requires std::is_invocable_r_v<TacDecodedImage, F&, const std::string&, std::span<const uint8_t>, TacAlphaForm>
  TacImageDecoder(F f) : f_(std::move(f)) {}
  template <typename F>
    requires(!std::is_invocable_r_v<TacDecodedImage, F&, const std::string&, std::span<const uint8_t>, TacAlphaForm> &&
             std::is_invocable_r_v<TacDecodedImage, F&, const std::string&, std::span<const uint8_t>>)
  TacImageDecoder(F f)
      : f_([g = std::move(f)](const std::string& name, std::span<const uint8_t> bytes, TacAlphaForm) mutable {
          return g(name, bytes);
        }) {}

  TacDecodedImage operator()(const std::string& name, std::span<const uint8_t> bytes,
                             TacAlphaForm alpha = TacAlphaForm::Straight) const {
    return f_(name, bytes, alpha);
  }
  explicit operator bool() const { return static_cast<bool>(f_); }

 private:
  Function f_;
};

// Where the files of a skin come from.
struct TacSkinFiles {
  const TacSkinConvertor* Packed = nullptr;  // packed or stored skin: its entries
  std::string SkinFolder;                    // the skin's folder, with its separator (becomes
                                             // TsSkinData.SkinFolder; CommonSections files)
  // Reads a whole file; nullopt when it does not exist. Default: std::ifstream.
  std::function<std::optional<std::vector<uint8_t>>(const std::string& path)> ReadFile;
};

struct TacSkinLoadOptions {
  TsSkinManager* Manager = nullptr;         // recorded in every image
  int HueOffset = 0;
  int Saturation = 0;
  std::vector<std::string> CommonSections;  // extra skin text, one line per entry
};

// Pictures larger than this many pixels are treated as missing (width x height in 64 bits).
inline constexpr int64_t kSkinImagePixelCap = int64_t(1) << 25;
// JPEG textures of this many pixels or more stay in the texture table.
inline constexpr int64_t kLargeTexturePixels = 900000;
inline constexpr const char* kSkinVersionWarning =
    "This version of the skin have not complete support by used skin engine release.\r\n"
    "Components must be updated up to latest version for using this skin.";

// A parsed image descriptor of the skin text (before its picture is read).
enum class TacDescriptorForm { External, Master, Frame, Texture, Hash, PlainFile };
struct TacImageDescriptor {
  TacDescriptorForm Form = TacDescriptorForm::Master;
  std::string_view File;     // External and PlainFile: a view into the parsed value
  bool OwnWidths = false;    // External with its four widths given
  TsMaskData Mask;           // every field known from the text
};
// Parses one value; nullopt when it is no image descriptor (or an external image that
// names neither ".BMP" nor ".PNG"). Malformed numbers raise EacSkinConvertError.
std::optional<TacImageDescriptor> ParseImageDescriptor(std::string_view value);

// Reads a skin text and its images into fresh tables: images, textures, sections (with the
// global values), border indexes, hue and saturation, cached indexes; the CommonSections
// text adds to each step. Raises EacSkinError on malformed numbers and whatever the
// decoder raises; nothing is shared with earlier tables.
std::unique_ptr<TacSkinTables> LoadSkinTables(std::string_view text, const TacSkinFiles& files,
                                              const TacImageDecoder& decoder,
                                              const TacSkinLoadOptions& options = {});

// The CommonSections property keeps its lines with every blank removed, except empty
// lines and comments.
std::vector<std::string> NormalizeCommonSections(const std::vector<std::string>& lines);



}  // namespace qv::skin