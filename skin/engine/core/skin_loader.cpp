#include "core/skin_loader.h"

#include "core/bitmap32.h"
#include "core/pixel_math.h"
#include "core/png_reader.h"
#include "core/premultiply.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

#include "core/skin_errors.h"
#include "core/skin_utils.h"
#include "core/skin_section_names.h"
#include "rtl/number_text.h"

namespace qv::skin {

namespace {

int16_t I16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

uint8_t U8(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Counts that painters divide by or step through (state frames, STATES, fade steps): a
// skin's zero or negative value reads as 1.
int16_t Count16(int64_t v) { return I16(std::max<int64_t>(v, 1)); }
int32_t Count32(int32_t v) { return std::max(v, 1); }

// Characters `from`..`to` (1-based, inclusive) of a value; past the end they read empty.
std::string_view Chars(std::string_view v, size_t from, size_t to) {
  if (from > v.size()) return {};
  return v.substr(from - 1, std::min(to, v.size()) - (from - 1));
}

int32_t CharsInt(std::string_view v, size_t from, size_t to) { return StrToInt(Chars(v, from, to)); }

// The widths of a nine-part image when the text gives none: a third of one frame.
void DefaultWidths(TsMaskData& m, int32_t w, int32_t h) {
  int64_t dx = static_cast<int64_t>(m.ImageCount) * 3;
  int64_t dy = (static_cast<int64_t>(m.MaskType) + 1) * 3;
  m.WL = m.WR = I16(dx > 0 ? w / dx : 0);
  m.WT = m.WB = I16(dy > 0 ? h / dy : 0);
}

// "^" and "#" images: widths that add up to 0 come from BorderWidth or the default rule.
void FrameWidths(TsMaskData& m) {
  if (static_cast<int32_t>(m.WL) + m.WT + m.WR + m.WB != 0) return;
  if (m.BorderWidth != 0) {
    m.WL = m.WT = m.WR = m.WB = m.BorderWidth;
  } else {
    DefaultWidths(m, RectWidth(m.R), RectHeight(m.R));
  }
}

TacRect MasterRect(std::string_view v) {
  return {CharsInt(v, 2, 5), CharsInt(v, 7, 10), CharsInt(v, 12, 15), CharsInt(v, 17, 20)};
}

bool IsGlobalInfo(std::string_view s) { return SameText(s, kGlobalInfoSection); }

// `part` (upper case, no letters first) anywhere in `s`, without regard to the case of `s`.
bool ContainsUpper(std::string_view s, std::string_view part) {
  if (part.empty()) return true;
  for (size_t i = s.find(part[0]); i != std::string_view::npos && i + part.size() <= s.size();
       i = s.find(part[0], i + 1))
    if (SameText(s.substr(i, part.size()), part)) return true;
  return false;
}

// The words of a value between "!" signs (runs of them count as one), the first kMax kept.
struct BangWords {
  static constexpr int kMax = 9;
  std::string_view Words[kMax];
  int Count = 0;
  explicit BangWords(std::string_view v) {
    const char* p = v.data();
    const char* const end = p + v.size();
    while (p < end) {
      if (*p == '!') {
        ++p;
        continue;
      }
      // The word's end in one search (a file name makes most of the value).
      const void* bang = std::memchr(p, '!', static_cast<size_t>(end - p));
      const char* stop = bang ? static_cast<const char*>(bang) : end;
      if (Count < kMax) Words[Count] = std::string_view(p, static_cast<size_t>(stop - p));
      ++Count;
      p = stop;
    }
  }
  // Word n (1-based); empty past the last.
  std::string_view operator[](int n) const { return n <= std::min(Count, kMax) ? Words[n - 1] : std::string_view(); }
};

// The words of a value between any of `delims` (runs of them count as one), the first kMax
// kept: NthWord's words, as views.
template <int kMax>
struct DelimitedWords {
  std::string_view Words[kMax];
  int Count = 0;
  DelimitedWords(std::string_view v, std::string_view delims) {
    // The delimiters (punctuation and blanks, all below 64) as bits of one word: one test
    // per character instead of a comparison with each delimiter.
    uint64_t set = 0;
    for (const char d : delims) set |= uint64_t(1) << (static_cast<unsigned char>(d) & 63);
    auto delim = [set](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u < 64 && ((set >> u) & 1) != 0;
    };
    for (size_t i = 0; i < v.size() && Count < kMax;) {
      if (delim(v[i])) {
        ++i;
        continue;
      }
      const size_t start = i;
      while (i < v.size() && !delim(v[i])) ++i;
      Words[Count++] = v.substr(start, i - start);
    }
  }
  // Word n (1-based); empty past the last kept.
  std::string_view operator[](int n) const { return n >= 1 && n <= Count ? Words[n - 1] : std::string_view(); }
};

// ".BMP" or ".PNG" (as written) anywhere in `s`.
bool NamesBmpOrPng(std::string_view s) {
  for (size_t i = s.find('.'); i != std::string_view::npos && i + 4 <= s.size(); i = s.find('.', i + 1)) {
    const std::string_view ext = s.substr(i + 1, 3);
    if (ext == "BMP" || ext == "PNG") return true;
  }
  return false;
}

// ".PNG" (as written) anywhere in `s`: one look at each ".".
bool NamesPng(std::string_view s) {
  for (size_t i = s.find('.'); i != std::string_view::npos && i + 4 <= s.size(); i = s.find('.', i + 1))
    if (s.substr(i + 1, 3) == "PNG") return true;
  return false;
}

// A (non-empty) value begun by the mark of an external, master, frame or texture image.
bool Marked(std::string_view v) { return v[0] == '!' || v[0] == '@' || v[0] == '^' || v[0] == '~'; }

// Whether a value can be an image descriptor at all: marked, or holding the "#" of a hash
// image or the "." of a file name. Most values of a text (numbers, colours, words) are not,
// and the loader skips them with this look alone, before the parser's call.
bool MayDescribeImage(std::string_view v) {
  if (v.empty()) return false;
  if (Marked(v)) return true;
  return std::memchr(v.data(), '#', v.size()) || std::memchr(v.data(), '.', v.size());
}

}  // namespace

std::optional<TacImageDescriptor> ParseImageDescriptor(std::string_view v) {
  if (v.empty()) return std::nullopt;
  // Most values of the text are no descriptor (numbers, colours, words): told apart before
  // a descriptor is made, by one look at each character of these short values for the "#"
  // and the "." that a hash image and a plain file need.
  const bool marked = Marked(v);
  bool hash = false, dot = false;
  if (!marked)
    for (const char c : v) {
      hash |= c == '#';
      dot |= c == '.';
    }
  if (!marked && (!hash || v == "#") && (!dot || !ContainsUpper(v, ".BMP"))) return std::nullopt;
  TacImageDescriptor d;
  TsMaskData& m = d.Mask;
  switch (v[0]) {
    case '!': {
      const BangWords w(v);
      d.Form = TacDescriptorForm::External;
      if (!NamesBmpOrPng(w[1])) return std::nullopt;
      d.File = w[1];
      const int fields = w.Count;
      m.ImageCount = Count16(StrToInt(w[2]));
      m.MaskType = I16(StrToInt(w[3]));
      int32_t kind = StrToInt(w[4]);
      m.ImgType = static_cast<uint8_t>(std::clamp(kind, 0, 4));  // a negative kind reads as 0
      if (fields >= 5) {
        d.OwnWidths = true;
        m.WL = I16(StrToInt(w[5]));
        m.WT = I16(StrToInt(w[6]));
        m.WR = I16(StrToInt(w[7]));
        m.WB = I16(StrToInt(w[8]));
      }
      m.DrawMode = I16(fields >= 9 ? StrToInt(w[9]) : 4);
      return d;
    }
    case '@':
      d.Form = TacDescriptorForm::Master;
      m.ImgType = 2;
      m.R = MasterRect(v);
      m.ImageCount = Count16(CharsInt(v, 22, 22));
      m.MaskType = I16(CharsInt(v, 24, 24));
      return d;
    case '^':
      d.Form = TacDescriptorForm::Frame;
      m.ImgType = 0;
      m.R = MasterRect(v);
      m.WL = I16(CharsInt(v, 22, 25));
      m.WT = I16(CharsInt(v, 27, 30));
      m.WR = I16(CharsInt(v, 32, 35));
      m.WB = I16(CharsInt(v, 37, 40));
      m.ImageCount = Count16(CharsInt(v, 42, 42));
      m.MaskType = I16(CharsInt(v, 44, 44));
      m.DrawMode = I16(CharsInt(v, 46, 46));
      m.BorderWidth = I16(CharsInt(v, 48, 48));
      FrameWidths(m);
      return d;
    case '~':
      d.Form = TacDescriptorForm::Texture;
      m.ImgType = 1;
      m.ImageCount = 1;
      m.R = MasterRect(v);
      m.DrawMode = I16(CharsInt(v, 22, 23));
      m.MaskType = v.size() < 25 ? 0 : I16(CharsInt(v, 25, 25));
      return d;
    default:
      break;
  }
  if (hash && v != "#") {
    d.Form = TacDescriptorForm::Hash;
    const DelimitedWords<3> parts(v, " ()");
    const DelimitedWords<4> rect(parts[2], " ,"), params(parts[3], " ,");
    auto num = [](const DelimitedWords<4>& words, int n, int32_t def) {
      const std::string_view w = words[n];
      return w.empty() ? def : StrToInt(w);
    };
    m.R = {num(rect, 1, 0), num(rect, 2, 0), num(rect, 3, 0), num(rect, 4, 0)};
    m.ImageCount = I16(std::max(1, num(params, 1, 1)));
    m.MaskType = I16(std::max(0, num(params, 2, 0)));
    m.BorderWidth = I16(std::max(0, num(params, 3, 0)));
    m.DrawMode = I16(num(params, 4, 1));
    m.ImgType = 0;
    FrameWidths(m);
    return d;
  }
  // Neither marked nor a hash image: a value naming ".BMP" (the look at the start let no
  // other value through).
  d.Form = TacDescriptorForm::PlainFile;
  d.File = v;
  m.ImageCount = 3;
  m.MaskType = 1;
  m.DrawMode = 0;
  return d;
}

std::vector<std::string> NormalizeCommonSections(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.empty() || l[0] == ';' ? l : RemoveChar(l, ' '));
  return out;
}

// ---------------------------------------------------------------------------------------
// Loading

namespace {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return bytes;
}

// A picture is usable when it has pixels, is not absurdly large (checked in 64 bits) and
// holds exactly width x height pixels.
bool Usable(const TacSkinImagePtr& img) {
  if (!img || img->Width <= 0 || img->Height <= 0) return false;
  int64_t n = static_cast<int64_t>(img->Width) * img->Height;
  return n <= kSkinImagePixelCap && img->Pixels.size() == static_cast<size_t>(n);
}

// Pictures without their own alpha: alpha 255 on every pixel but pure $FF00FF ones.
void MakeOpaque(TacSkinImage& img) { MakePixelsOpaque(img.Pixels.data(), img.Pixels.size()); }


// The keys a section is read with: indexes into kSectionKeys.
enum SectionKey : uint8_t {
  kColor, kReservedBoolean, kGiveOwnFont, kGlow, kGlowMargin, kFontColor, kTCLeft, kTCTop, kTCRight, kTCBottom, kTransparency, kGradientPercent, kImagePercent, kGradientData, kShowFocus, kFadingEnabled, kFadingIterations, kGCol, kGSize, kHotFontColor, kHotTCLeft, kHotTCTop, kHotTCRight, kHotTCBottom, kHGCol, kHGSize, kHotColor, kHotTransparency, kHotGradientPercent, kHotGradientData, kHotImagePercent, kStates, kParentClass,
  kSectionKeyCount
};
constexpr TacSkinIni::Key kSectionKeys[kSectionKeyCount] = {
    "COLOR", "RESERVEDBOOLEAN", "GIVEOWNFONT", "GLOW", "GLOWMARGIN", "FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM", "TRANSPARENCY", "GRADIENTPERCENT", "IMAGEPERCENT", "GRADIENTDATA", "SHOWFOCUS", "FADINGENABLED", "FADINGITERATIONS", "GCOL", "GSIZE", "HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM", "HGCOL", "HGSIZE", "HOTCOLOR", "HOTTRANSPARENCY", "HOTGRADIENTPERCENT", "HOTGRADIENTDATA", "HOTIMAGEPERCENT", "STATES", "PARENTCLASS"};

class Loader {
 public:
  Loader(std::string_view text, const TacSkinFiles& files, const TacImageDecoder& decoder,
         const TacSkinLoadOptions& opts)
      : ini_(text), files_(files), decoder_(decoder), opts_(opts), t_(std::make_unique<TacSkinTables>()) {
    // Most loads have no extra text: its reader is then left empty, without tables.
    if (!opts.CommonSections.empty()) {
      std::string common;
      for (const auto& l : opts.CommonSections) {
        common += l;
        common += '\n';
      }
      common_.SetText(common);
    }
    hasCommon_ = !common_.Sections().empty();
    pictures_.reserve(64);  // a skin's image files, without growing the list on the way
  }

  std::unique_ptr<TacSkinTables> Run() {
    t_->SkinData.SkinFolder = files_.SkinFolder;
    LoadMaster();
    LoadImages();
    LoadTextures();
    LoadGlobals();
    LoadSections();
    t_->SetTables(std::move(masks_), std::move(patterns_), std::move(sections_));
    t_->ResolveFrameImages();
    t_->ApplyHueToSkin(opts_.HueOffset);
    t_->ApplySaturationToSkin(opts_.Saturation);
    t_->ComputeCachedIndexes();
    return std::move(t_);
  }

 private:
  // Bytes of a file named by the skin text: the container entry of that name (without
  // regard to case) for a packed skin, else the file in the skin's folder (the value as a
  // path of its own when it holds a ":").
  // The bytes of a file: a container entry is lent (no copy), a file is read into `owned`.
  struct FileBytes {
    std::vector<uint8_t> owned;
    std::optional<std::span<const uint8_t>> lent;
    std::span<const uint8_t> Span() const { return lent ? *lent : std::span<const uint8_t>(owned); }
    std::vector<uint8_t> Copy() const {
      const std::span<const uint8_t> b = Span();
      return {b.begin(), b.end()};
    }
  };
  std::optional<FileBytes> Bytes(const std::string& name, bool fromContainer = true) {
    if (files_.Packed && fromContainer) {
      const TacImageItem* item = Entry(name);
      if (!item) return std::nullopt;
      FileBytes b;
      b.lent = std::span<const uint8_t>(item->Data);
      return b;
    }
    std::string path = ContainsText(name, ":") ? name : files_.SkinFolder + name;
    auto data = files_.ReadFile ? files_.ReadFile(path) : ReadWholeFile(path);
    if (!data) return std::nullopt;
    FileBytes b;
    b.owned = std::move(*data);
    return b;
  }

  // The first container entry of a name, without regard to case; null when none.
  const TacImageItem* Entry(std::string_view name) {
    const auto& items = files_.Packed->Images;
    if (entrySlots_.Empty()) {
      entrySlots_.Reset(items.size());
      for (uint32_t i = 0; i < items.size(); ++i)
        entrySlots_.Add(TacSkinIni::HashName(items[i].Name), i,
                        [&](uint32_t o) { return SameName(items[o].Name, items[i].Name); });
    }
    const int at = entrySlots_.Find(TacSkinIni::HashName(name), [&](uint32_t o) { return SameName(items[o].Name, name); });
    return at < 0 ? nullptr : &items[static_cast<size_t>(at)];
  }

  TacDecodedImage Decode(const std::string& name, bool fromContainer = true,
                         TacAlphaForm alpha = TacAlphaForm::Straight) {
    auto bytes = Bytes(name, fromContainer);
    if (!bytes || !decoder_) return {};
    TacDecodedImage d = decoder_(name, bytes->Span(), alpha);
    if (!Usable(d.Image)) return {};
    return d;
  }

  // A bitmap of the skin as the master bitmap and plain images are read.
  TacSkinImagePtr ReadBitmap(const std::string& name, bool fromContainer = true) {
    TacDecodedImage d = Decode(name, fromContainer);
    if (!d.Image) return nullptr;
    if (!d.Has32Bits) MakeOpaque(*d.Image);
    return d.Image;
  }

  void LoadMaster() {
    t_->MasterBitmap = std::make_shared<TacSkinImage>();
    auto v = ini_.Value(kGlobalInfoSection, "MASTERBITMAP");
    if (!v || v->empty()) return;
    if (auto img = ReadBitmap(std::string(*v))) t_->MasterBitmap = img;
  }

  // The picture of an image file as the images use it: a plain file as a bitmap, an
  // external one made opaque or premultiplied. A file named again (the same name as
  // written, read from the same place the same way) is not decoded again: it shares the
  // first reading, or gets a copy of it when a hue or saturation pass will change each
  // image's pixels on its own.
  TacSkinImagePtr Picture(std::string_view file, bool fromContainer, bool plain) {
    const uint32_t hash = HashName(file) ^ (fromContainer ? 1u : 0u) ^ (plain ? 2u : 0u);
    const uint32_t count = static_cast<uint32_t>(pictures_.size());
    const uint32_t at = pictureSlots_.Add(hash, count, [&](uint32_t o) {
      const FilePicture& p = pictures_[o];
      return p.FromContainer == fromContainer && p.Plain == plain && p.File == file;
    });
    if (at != count) {
      const TacSkinImagePtr& shared = pictures_[at].Pic;
      const bool colourPasses = opts_.HueOffset != 0 || opts_.Saturation != 0;
      return shared && colourPasses ? std::make_shared<TacSkinImage>(*shared) : shared;
    }
    pictures_.push_back({std::string(file), fromContainer, plain, nullptr});
    const std::string& name = pictures_.back().File;
    TacSkinImagePtr pic;
    if (plain) {
      pic = ReadBitmap(name, fromContainer);
    } else {
      // A PNG's white with alpha 0 ($00FFFFFF) becomes 0: premultiplying does it, and a
      // picture without alpha has none (alpha 0 is left only on the exact hole colour). The
      // decoder is asked to premultiply while it makes the rows.
      const bool png = NamesPng(name);
      TacDecodedImage d = Decode(name, fromContainer, png ? TacAlphaForm::Premultiplied : TacAlphaForm::Straight);
      if (!d.Image) return nullptr;
      if (!d.Has32Bits) MakeOpaque(*d.Image);
      else if (png && !d.Premultiplied) PremultiplyAlpha(*d.Image);
      pic = d.Image;
    }
    pictures_[count].Pic = pic;
    return pic;
  }

  void AddDescribed(TacImageDescriptor& d, std::string_view section, std::string_view key, bool fromContainer) {
    // The picture first: an image whose file is missing is left out. The record is then
    // made in its place in the table, its names written once (no string moved on the way).
    TacSkinImagePtr pic;
    if (d.Form == TacDescriptorForm::External) {
      pic = Picture(d.File, fromContainer, false);
      if (!pic) return;
    } else if (d.Form == TacDescriptorForm::PlainFile) {
      pic = Picture(UpperCase(d.File), fromContainer, true);
      if (!pic) return;
    }
    TsMaskData& m = masks_.emplace_back(std::move(d.Mask));
    m.Manager = opts_.Manager;
    const bool upperNames = d.Form == TacDescriptorForm::Hash || d.Form == TacDescriptorForm::PlainFile;
    auto name = [upperNames](std::string& to, std::string_view from) {
      to.assign(from);
      if (upperNames)
        for (char& c : to) c = AsciiUpper(c);
    };
    name(m.SectionName, section);
    name(m.PropertyName, key);
    if (d.Form == TacDescriptorForm::External) {
      m.Bmp = std::move(pic);
      m.R = {0, 0, m.Bmp->Width, m.Bmp->Height};
      if (!d.OwnWidths) DefaultWidths(m, m.Bmp->Width, m.Bmp->Height);
    } else if (d.Form == TacDescriptorForm::PlainFile) {
      m.Bmp = std::move(pic);
      m.R = {0, 0, m.Bmp->Width, m.Bmp->Height};
      m.WL = m.WR = I16(m.Bmp->Width / 9);
      m.WT = m.WB = I16(m.Bmp->Height / 6);
    }
  }

  // Every key of every section (first occurrences, in text order) with the value a read
  // of that key finds.
  template <typename F>
  static void ForEachKey(const TacSkinIni& ini, F f) {
    for (size_t i = 0; i < ini.Sections().size(); ++i) {
      const int at = static_cast<int>(i);
      if (ini.FirstOccurrence(at) != at) continue;
      const std::string_view section = ini.Sections()[i].Name;
      for (const TacSkinIni::Line& line : ini.LinesOf(at)) f(section, line.Key, ini.ValueOf(line));
    }
  }

  void LoadImages() {
    // At most one image a line: the table is not moved while it fills.
    auto lineCount = [](const TacSkinIni& ini) { return ini.Sections().empty() ? 0u : ini.Sections().back().End; };
    masks_.reserve(lineCount(ini_) + lineCount(common_));
    // At most one image file a line, too (see Picture).
    pictureSlots_.Reset(lineCount(ini_) + lineCount(common_));
    ForEachKey(ini_, [&](std::string_view section, std::string_view key, std::string_view value) {
      if (!MayDescribeImage(value) || (IsGlobalInfo(section) && SameText(key, "MASTERBITMAP"))) return;
      auto d = ParseImageDescriptor(value);
      if (d) AddDescribed(*d, section, key, true);
    });
    if (!hasCommon_) return;
    ForEachKey(common_, [&](std::string_view section, std::string_view key, std::string_view value) {
      if (IsGlobalInfo(section)) return;
      const std::string upper = UpperCase(value);  // the descriptor's file is a view of it
      auto d = ParseImageDescriptor(upper);
      if (!d || (d->Form != TacDescriptorForm::PlainFile && d->Form != TacDescriptorForm::Hash)) return;
      AddDescribed(*d, section, key, false);
    });
  }

  void AddTexture(std::string_view section, std::string_view key, const std::string& value, bool common) {
    TacDecodedImage pic = Decode(value, !common);
    if (!pic.Image) return;
    int64_t pixels = static_cast<int64_t>(pic.Image->Width) * pic.Image->Height;
    if (common || pixels >= kLargeTexturePixels) {
      TsPatternData p;
      p.Image = pic.Image;
      if (auto bytes = Bytes(value, !common)) p.Jpeg = std::make_shared<const std::vector<uint8_t>>(bytes->Copy());
      p.SectionName = UpperCase(section);
      p.PropertyName = UpperCase(key);
      patterns_.push_back(std::move(p));
      return;
    }
    MakeOpaque(*pic.Image);
    TsMaskData m;
    m.Bmp = pic.Image;
    m.ImgType = 1;
    m.ImageCount = 1;
    m.SectionName = UpperCase(section);
    m.PropertyName = UpperCase(key);
    m.Manager = opts_.Manager;
    masks_.push_back(std::move(m));
  }

  // ".JPG" or ".JPEG" anywhere in `v`, without regard to case: one look at each ".".
  static bool IsJpegName(std::string_view v) {
    for (size_t i = v.find('.'); i != std::string_view::npos; i = v.find('.', i + 1)) {
      const std::string_view rest = v.substr(i + 1);
      if (SameText(rest.substr(0, 3), "JPG") || SameText(rest.substr(0, 4), "JPEG")) return true;
    }
    return false;
  }

  void LoadTextures() {
    ForEachKey(ini_, [&](std::string_view section, std::string_view key, std::string_view value) {
      if (IsJpegName(value)) AddTexture(section, key, UpperCase(value), false);
    });
    if (!hasCommon_) return;
    ForEachKey(common_, [&](std::string_view section, std::string_view key, std::string_view value) {
      if (IsJpegName(value)) AddTexture(section, key, UpperCase(value), true);
    });
  }

  void LoadGlobals() {
    TsSkinData& d = t_->SkinData;
    // The section is found once for all its reads.
    const int g = ini_.FindSection(kGlobalInfoSection);
    using Key = TacSkinIni::Key;
    auto text = [&](const Key& key, std::string_view def) { return ini_.ValueAt(g, key).value_or(def); };
    auto integer = [&](const Key& key, int32_t def) { return ini_.OwnIntegerAt(g, key).value_or(def); };
    auto i16 = [&](const Key& key, int32_t def) { return I16(integer(key, def)); };
    auto text16 = [&](const Key& key, std::string_view def) { return I16(StrToInt(text(key, def))); };
    auto ver = ini_.ValueAt(g, "VERSION");
    d.Version = 0.0;  // kept when the value is no real
    if (ver) TryTextToFloat(*ver, d.Version);
    d.Author = text("AUTHOR", "");
    d.Description = text("DESCRIPTION", "");
    d.FrameBorderWidth = i16("BORDERWIDTH", 4);
    d.FrameTitleHeight = i16("TITLEHEIGHT", 30);
    d.FrameMaxTitleHeight = i16("MAXHEIGHT", 0);
    d.FrameFormOffset = i16("FORMOFFSET", 8);
    d.FrameAlignOffset = i16("ALIGNOFFSET", 0);
    d.FrameCenterOffset = i16("CENTEROFFSET", 0);
    d.FrameBorderMode = i16("BORDERMODE", 0);
    d.Shadow1Color = integer("SHADOW1COLOR", 0);
    d.Shadow1Offset = text16("SHADOW1OFFSET", "0");
    d.Shadow1Blur = text16("SHADOW1BLUR", "-1");
    d.Shadow1Transparency = text16("SHADOW1TRANSPARENCY", "0");
    d.TitleIconSpacing = i16("BISPACE", 0);
    d.TitleIconVAlign = i16("BIVALIGN", 0);
    d.TitleIconRightMargin = i16("BIRIGHT", 0);
    d.TitleIconLeftMargin = i16("BILEFT", 0);
    d.TitleIconTopMargin = i16("BITOP", 0);
    d.BorderColor = integer("BORDERCOLOR", 0);
    d.TitleIconKeepHue = i16("BIKEEPHUE", 0);
    d.CloseIconGlow = text16("BICONCLOSEGLOW", "0");
    d.CloseIconGlowMargin = text16("BICONCLOSEGLOWMARGIN", "0");
    d.MaxIconGlow = text16("BICONMAXGLOW", "0");
    d.MaxIconGlowMargin = text16("BICONMAXGLOWMARGIN", "0");
    d.MinIconGlow = text16("BICONMINGLOW", "0");
    d.MinIconGlowMargin = text16("BICONMINGLOWMARGIN", "0");
    t_->VersionWarning = d.Version > 7.99;
  }

  // The keys one state of a section is read with, and how its values are kept: the normal
  // state's COLOR is turned into RGB when read, the hot state's HOTCOLOR is kept as written
  // (its users turn it); a missing GRADIENTDATA reads as " ", a missing HOTGRADIENTDATA as "".
  struct StateKeys {
    SectionKey Color, FontColor, TCLeft, TCTop, TCRight, TCBottom, GlowColor, GlowSize, Transparency,
        GradientPercent, GradientData, ImagePercent;
    bool ColorToRgb;
    std::string_view NoGradient;
  };
  static constexpr StateKeys kNormalState{
      kColor, kFontColor, kTCLeft, kTCTop, kTCRight, kTCBottom, kGCol, kGSize,
      kTransparency, kGradientPercent, kGradientData, kImagePercent, true, " "};
  static constexpr StateKeys kHotState{
      kHotColor, kHotFontColor, kHotTCLeft, kHotTCTop, kHotTCRight, kHotTCBottom, kHGCol, kHGSize,
      kHotTransparency, kHotGradientPercent, kHotGradientData, kHotImagePercent, false, ""};

  // Fills one state of a section from its keys.
  template <typename IntRead, typename StrRead>
  static void ReadState(TsGenState& st, const StateKeys& k, IntRead ri, StrRead rs) {
    const int32_t color = ri(k.Color, 0xFFFFFF);
    st.Color = k.ColorToRgb ? SkinColorToRGB(color) : color;
    st.FontColor = ri(k.FontColor, 0);
    st.TCLeft = ri(k.TCLeft, -1);
    st.TCTop = ri(k.TCTop, -1);
    st.TCRight = ri(k.TCRight, -1);
    st.TCBottom = ri(k.TCBottom, -1);
    st.GlowColor = SkinColorToRGB(ri(k.GlowColor, 0xFFFFFF));
    st.GlowSize = U8(ri(k.GlowSize, 0));
    st.Transparency = ri(k.Transparency, 0);
    st.GradientPercent = ri(k.GradientPercent, 0);
    st.GradientData = rs(k.GradientData, k.NoGradient);
    if (st.GradientData.size() < 2) st.GradientPercent = 0;
    else ParseGradientData(st.GradientData, st.GradientArray);
    st.ImagePercent = ri(k.ImagePercent, 0);
  }

  // The section's own copies of a state's values (the normal ones, or the Hot... ones), in
  // the order of StateValues.
  static auto SectionCopy(TsGeneralData& s, bool hot) {
    if (hot)
      return std::tie(s.HotColor, s.HotFontColor, s.HotTCLeft, s.HotTCTop, s.HotTCRight, s.HotTCBottom,
                      s.HotGlowColor, s.HotGlowSize, s.HotTransparency, s.HotGradientPercent, s.HotGradientData,
                      s.HotGradientArray, s.HotImagePercent);
    return std::tie(s.Color, s.FontColor, s.TCLeft, s.TCTop, s.TCRight, s.TCBottom, s.GlowColor, s.GlowSize,
                    s.Transparency, s.GradientPercent, s.GradientData, s.GradientArray, s.ImagePercent);
  }
  static auto StateValues(const TsGenState& st) {
    return std::tie(st.Color, st.FontColor, st.TCLeft, st.TCTop, st.TCRight, st.TCBottom, st.GlowColor,
                    st.GlowSize, st.Transparency, st.GradientPercent, st.GradientData, st.GradientArray,
                    st.ImagePercent);
  }

  // Reads one section into its new record `s` through two readers (integers and strings)
  // that know where the values come from; `states` is the section's STATES value. A section
  // of fewer than two states takes its normal state as its hot one (its Hot... copies keep
  // their defaults).
  template <typename IntRead, typename StrRead>
  void ReadSection(TsGeneralData& s, std::string_view name, IntRead ri, StrRead rs, int32_t states) {
    s.SectionName = name;
    s.ReservedBoolean = BoolText(rs(kReservedBoolean, "0"));
    s.GiveOwnFont = BoolText(rs(kGiveOwnFont, "0"));
    s.Glow = ri(kGlow, 0);
    s.GlowMargin = ri(kGlowMargin, 0);
    s.ShowFocus = BoolText(rs(kShowFocus, "0"));
    s.FadingEnabled = BoolText(rs(kFadingEnabled, "0"));
    s.FadingIterations = Count32(ri(kFadingIterations, 5));
    s.States = Count32(states);
    ReadState(s.Props[0], kNormalState, ri, rs);
    SectionCopy(s, false) = StateValues(s.Props[0]);
    if (s.States < 2) {
      s.Props[1] = s.Props[0];
      return;
    }
    ReadState(s.Props[1], kHotState, ri, rs);
    SectionCopy(s, true) = StateValues(s.Props[1]);
  }

  static bool BoolText(std::string_view v) { return v == "1" || SameText(v, "TRUE"); }

  void LoadSections() {
    sections_.clear();
    sections_.reserve(ini_.Sections().size() + common_.Sections().size());
    ini_.IndexKeys(kSectionKeys);
    for (size_t i = 0; i < ini_.Sections().size(); ++i) {
      const std::string_view name = ini_.Sections()[i].Name;
      const int at = static_cast<int>(i);
      auto ri = [&](SectionKey k, int32_t def) { return ini_.ReadInheritedIntegerIndexed(at, k, def); };
      auto rs = [&](SectionKey k, std::string_view def) { return ini_.ReadInheritedStringIndexed(at, k, def); };
      TsGeneralData& s = sections_.emplace_back();
      ReadSection(s, name, ri, rs, ri(kStates, 4));
      s.ParentClass = ini_.ValueIndexed(at, kParentClass).value_or(std::string_view());
    }
    if (!hasCommon_) return;
    for (size_t i = 0; i < common_.Sections().size(); ++i) {
      if (common_.FirstOccurrence(static_cast<int>(i)) != static_cast<int>(i)) continue;
      const std::string_view name = common_.Sections()[i].Name;
      bool known = std::any_of(sections_.begin(), sections_.end(),
                               [&](const TsGeneralData& s) { return s.SectionName == name; });
      if (known) continue;  // a skin section of the same name keeps its own values
      std::string parent = UpperCase(common_.ReadString(name, "PARENTCLASS", "-1"));
      const int parentAt = ini_.FindSection(parent);
      auto ri = [&](SectionKey k, int32_t def) {
        if (auto v = common_.OwnInteger(name, kSectionKeys[k])) return *v;
        if (parentAt >= 0) return ini_.ReadInheritedIntegerIndexed(parentAt, k, def);
        return def;
      };
      auto rs = [&](SectionKey k, std::string_view def) -> std::string_view {
        auto v = common_.Value(name, kSectionKeys[k]);
        if (v && *v != "?") return *v;
        if (parentAt >= 0) return ini_.ReadInheritedStringIndexed(parentAt, k, def);
        return def;
      };
      TsGeneralData& s = sections_.emplace_back();
      ReadSection(s, name, ri, rs, ini_.ReadInheritedInteger(name, "STATES", 4));
      s.ParentClass = parent;
    }
  }

  TacSkinIni ini_;
  TacSkinIni common_;
  // The image files read so far (see Picture), found through their names.
  struct FilePicture {
    std::string File;
    bool FromContainer = true, Plain = false;
    TacSkinImagePtr Pic;  // null: the file is missing or unreadable
  };
  std::vector<FilePicture> pictures_;
  NameSlots pictureSlots_;
  NameSlots entrySlots_;  // the container's names, without regard to case
  bool hasCommon_ = false;
  const TacSkinFiles& files_;
  const TacImageDecoder& decoder_;
  const TacSkinLoadOptions& opts_;
  std::unique_ptr<TacSkinTables> t_;
  TsMaskArray masks_;  // the tables while they are read; handed over complete
  TsPatternArray patterns_;
  TsGeneralDataArray sections_;
};

}  // namespace

std::unique_ptr<TacSkinTables> LoadSkinTables(std::string_view text, const TacSkinFiles& files,
                                              const TacImageDecoder& decoder, const TacSkinLoadOptions& options) {
  return Loader(text, files, decoder, options).Run();
}

}  // namespace qv::skin