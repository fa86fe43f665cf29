// TGraphic, the base of the graphic classes, and TPicture, which holds one graphic, stores
// it in layouts and keeps the register of graphic classes by file extension (declared in
// gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include <cstring>

#include "classes/layout_reader.h"
#include "classes/layout_value.h"
#include "classes/publish.h"
#include "classes/streams.h"
#include "rtl/sysutils.h"

namespace qv {

// ---- TGraphic

QV_SIMPLE_CLASS(TGraphic, TPersistent)

void TGraphic::Changed() { OnChange(this); }
void TGraphic::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Changed();
}
void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream s(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(s);
}

// ---- TPicture

QV_SIMPLE_CLASS(TPicture, TPersistent)

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() { OnChange(this); }

namespace {
struct TFileFormat {
  std::string Extension, Description, ClassName;
  TGraphicFactory Create;
};
std::vector<TFileFormat>& FileFormats() {
  static std::vector<TFileFormat> formats;
  return formats;
}
// A new graphic of the class registered under the name, else a TBitmap.
std::unique_ptr<TGraphic> NewGraphicOfClass(const std::string& ClassName) {
  if (TGraphicFactory f = TPicture::FactoryForClass(ClassName)) return std::unique_ptr<TGraphic>(f());
  return std::make_unique<TBitmap>();
}
}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  const std::string& ClassName, TGraphicFactory Create) {
  auto& formats = FileFormats();
  for (auto& f : formats)
    if (SameText(f.Extension, Extension)) {
      f = {Extension, Description, ClassName, Create};
      return;
    }
  formats.push_back({Extension, Description, ClassName, Create});
}

void TPicture::UnregisterGraphicClass(const std::string& ClassName) {
  auto& formats = FileFormats();
  std::erase_if(formats, [&](const TFileFormat& f) { return SameText(f.ClassName, ClassName); });
}

TGraphicFactory TPicture::FactoryForExtension(const std::string& Extension) {
  for (const auto& f : FileFormats())
    if (SameText(f.Extension, Extension)) return f.Create;
  return nullptr;
}

TGraphicFactory TPicture::FactoryForClass(const std::string& ClassName) {
  for (const auto& f : FileFormats())
    if (SameText(f.ClassName, ClassName)) return f.Create;
  return nullptr;
}

void TPicture::SetGraphic(TGraphic* g) {
  if (!g) {
    graphic_.reset();
  } else {
    // A copy of the same class when that class is registered, else a bitmap copy.
    std::unique_ptr<TGraphic> copy = NewGraphicOfClass(g->ClassName());
    copy->Assign(g);
    graphic_ = std::move(copy);
  }
  Changed();
}

TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(graphic_.get());
  if (!b) {
    b = new TBitmap;
    graphic_.reset(b);
  }
  return b;
}

void TPicture::LoadFromFile(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("\\/");
  std::string ext;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = fileName.substr(dot + 1);
  TGraphicFactory f = ext.empty() ? nullptr : FactoryForExtension(ext);
  std::unique_ptr<TGraphic> b(f ? f() : new TBitmap);
  b->LoadFromFile(fileName);
  graphic_ = std::move(b);
  Changed();
}

void TPicture::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(p->graphic_.get());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(Source);
}

// "Data": one length-prefixed class name, then the graphic's own stream; a TBitmap's
// stream is its 32-bit size followed by a BMP file.
void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Data", [this](const TLayoutValue& v) {
    const auto& d = v.Binary;
    if (v.kind != TLayoutValue::Kind::Binary || d.empty() || d[0] + 1u > d.size())
      throw EReadError(SInvalidBinary);
    std::string cls(reinterpret_cast<const char*>(d.data() + 1), d[0]);
    if (!SameText(cls, "TBitmap") && !FactoryForClass(cls)) throw EInvalidGraphic(SInvalidGraphic);
    size_t at = 1u + d[0];
    if (d.size() < at + 4) throw EReadError(SInvalidBinary);
    uint32_t size;
    std::memcpy(&size, d.data() + at, 4);
    at += 4;
    if (size > d.size() - at) throw EReadError(SInvalidBinary);
    TMemoryStream ms;
    ms.WriteBuffer(d.data() + at, size);
    ms.SetPosition(0);
    std::unique_ptr<TGraphic> b = NewGraphicOfClass(cls);
    b->LoadFromStream(ms);
    graphic_ = std::move(b);
    Changed();
  });
}

}  // namespace qv
