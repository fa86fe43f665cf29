// Colours, fonts, brushes, pens, the canvas and the graphic classes (TGraphic, TBitmap,
// TPicture) on GDI.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/object.h"

namespace qv {

class TStream;

using TColor = int32_t;  // $00BBGGRR, or a system colour $800000xx, clNone, clDefault

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000);
constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR, clBackground = clSystemColor | COLOR_BACKGROUND,
                 clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION, clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION,
                 clMenu = clSystemColor | COLOR_MENU, clWindow = clSystemColor | COLOR_WINDOW,
                 clWindowFrame = clSystemColor | COLOR_WINDOWFRAME, clMenuText = clSystemColor | COLOR_MENUTEXT,
                 clWindowText = clSystemColor | COLOR_WINDOWTEXT, clCaptionText = clSystemColor | COLOR_CAPTIONTEXT,
                 clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER, clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER,
                 clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE, clHighlight = clSystemColor | COLOR_HIGHLIGHT,
                 clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT, clBtnFace = clSystemColor | COLOR_BTNFACE,
                 clBtnShadow = clSystemColor | COLOR_BTNSHADOW, clGrayText = clSystemColor | COLOR_GRAYTEXT,
                 clBtnText = clSystemColor | COLOR_BTNTEXT, clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT,
                 clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT, cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW,
                 cl3DLight = clSystemColor | COLOR_3DLIGHT, clInfoText = clSystemColor | COLOR_INFOTEXT,
                 clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// The RGB value of a colour: system colours through GetSysColor; clNone and clDefault
// stay as they are.
COLORREF ColorToRGB(TColor c);
// Registers the colour names (clBtnFace, ...) for stored layouts.
void RegisterColorIdents();

// TFont style bits.
enum : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint32_t;

// A font, brush or pen. OnChanging comes before its handle is released (deleted, or let go
// when not owned), so that a device context holding the handle can let go of it first: GDI
// refuses to delete an object that is still selected. OnChange comes after every change.
class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  void Changing();
  void Changed();
  // Lets the object's handle go: whoever holds it selected is told first (OnChanging), an
  // owned handle is deleted, and Handle is cleared. Nothing without a handle.
  template <class H>
  void ReleaseHandle(H& Handle, bool Owned = true) {
    if (!Handle) return;
    Changing();
    if (Owned) DeleteObject(Handle);
    Handle = nullptr;
  }
};

class TFont : public TGraphicsObject {
  QV_CLASS(TFont)
 public:
  TFont();
  ~TFont() override;

  std::string Name() const { return name_; }
  void SetName(const std::string& v);
  int Height() const { return height_; }
  void SetHeight(int v);
  int Size() const;  // points at the screen's pixels per inch
  void SetSize(int v);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles v);
  TColor Color() const { return color_; }  // kept outside the HFONT
  void SetColor(TColor v);
  int Charset() const { return charset_; }
  void SetCharset(int v);
  int Pitch() const { return pitch_; }
  void SetPitch(int v);

  // Created on first use; owned unless adopted with Own = false.
  HFONT Handle();
  // Adopts an outside font: the properties are read from it; the font is deleted with this
  // object only when Own is true (a font taken from WM_GETFONT must not be).
  void SetHandle(HFONT h, bool Own = true);
  void Assign(TPersistent* Source) override;

 private:
  void FreeHandle();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  int charset_ = DEFAULT_CHARSET;
  int pitch_ = 0;
  HFONT handle_ = nullptr;
  bool ownsHandle_ = true;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
  QV_CLASS(TBrush)
 public:
  ~TBrush() override;
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle v);
  HBRUSH Handle();
  void Assign(TPersistent* Source) override;

 private:
  void FreeHandle();
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  HBRUSH handle_ = nullptr;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

class TPen : public TGraphicsObject {
  QV_CLASS(TPen)
 public:
  ~TPen() override;
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle v);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode v);
  HPEN Handle();
  void Assign(TPersistent* Source) override;

 private:
  void FreeHandle();
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  HPEN handle_ = nullptr;
};

class TGraphic;

// A canvas on a device context: its own (memory DC of a bitmap) or a borrowed one. Font,
// brush and pen are selected into the DC when drawing needs them; the objects the DC held
// before are selected back before one of them is released and when the DC is given back,
// so that no object is ever deleted while the DC holds it.
class TCanvas : public TPersistent {
  QV_CLASS(TCanvas)
 public:
  TCanvas();
  ~TCanvas() override;

  HDC Handle();  // raises EInvalidOperation SNoCanvasHandle when none can be had
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return dc_ != nullptr; }
  TFont* Font() const { return font_.get(); }
  TBrush* Brush() const { return brush_.get(); }
  TPen* Pen() const { return pen_.get(); }
  POINT PenPos() const { return penPos_; }
  void SetPenPos(POINT p);
  DWORD CopyMode = SRCCOPY;

  void Lock() { ++lockCount_; }
  void Unlock() { --lockCount_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FillRect(const RECT& r);
  void FrameRect(const RECT& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void DrawFocusRect(const RECT& r);
  void TextOut(int x, int y, const std::string& text);
  void TextRect(const RECT& r, int x, int y, const std::string& text);
  SIZE TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const RECT& r, TGraphic* graphic);
  void CopyRect(const RECT& dest, TCanvas* source, const RECT& src);
  COLORREF Pixel(int x, int y);
  void SetPixel(int x, int y, TColor c);

  TNotifyEvent OnChange;

 protected:
  // Lets TControlCanvas and bitmap canvases make a DC on demand.
  virtual void CreateHandle() {}
  void RequiredFont();
  void RequiredBrush();
  void RequiredPen();
  void DeselectHandles();

 private:
  void ObjectChanging(TObject* Sender);
  // Selects the DC's earlier object (or the stock one) back when the DC holds Own.
  void LetGo(uint32_t Bit, UINT Type, HGDIOBJ Own, HGDIOBJ Before, int Stock);
  HDC dc_ = nullptr;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TPen> pen_;
  POINT penPos_{0, 0};
  int lockCount_ = 0;
  uint32_t selected_ = 0;  // bits: 1 font, 2 brush, 4 pen
  HGDIOBJ oldFont_ = nullptr, oldBrush_ = nullptr, oldPen_ = nullptr;
};

// Lends a device context to a canvas for the length of one paint; the canvas gives it back
// on every way out, also when the paint raises.
class TCanvasDCLease {
 public:
  TCanvasDCLease(TCanvas* Canvas, HDC DC) : canvas_(Canvas) {
    canvas_->Lock();
    canvas_->SetHandle(DC);
  }
  ~TCanvasDCLease() {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
  }
  TCanvasDCLease(const TCanvasDCLease&) = delete;
  TCanvasDCLease& operator=(const TCanvasDCLease&) = delete;

 private:
  TCanvas* canvas_;
};

class TGraphic : public TPersistent {
  QV_CLASS(TGraphic)
 public:
  virtual void Draw(TCanvas* canvas, const RECT& r) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int) {}
  virtual void SetHeight(int) {}
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) {}
  void LoadFromFile(const std::string& fileName);
  bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool v);
  TNotifyEvent OnChange;

 protected:
  void Changed();
  bool transparent_ = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A device-independent bitmap (DIB section). New pixels are white; 24 to 32 bits gives
// alpha 0. A handle it does not own is never deleted.
class TBitmap : public TGraphic {
  QV_CLASS(TBitmap)
 public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int v) override { SetSize(v, height_); }
  void SetHeight(int v) override { SetSize(width_, v); }
  void SetSize(int w, int h);
  TPixelFormat PixelFormat() const { return format_; }
  void SetPixelFormat(TPixelFormat pf);
  // First byte of row y (top row 0); flushes GDI first.
  void* ScanLine(int y);
  int RowStep() const;  // bytes from one row to the next, going down
  HBITMAP Handle();
  void SetHandle(HBITMAP h, bool Own = true);
  HBITMAP ReleaseHandle();
  TCanvas* Canvas();
  TColor TransparentColor() const;  // clDefault -> the bottom-left pixel
  void SetTransparentColor(TColor c) { transparentColor_ = c; }
  // A palette of the image's colour table, owned by the bitmap (made on first use, freed
  // with the image); null for an image without a colour table (more than 8 bits a pixel).
  HPALETTE Palette();

  void Draw(TCanvas* canvas, const RECT& r) override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void Assign(TPersistent* Source) override;
  void Dormant() {}

 private:
  void FreeImage();
  void CreateDIB(int w, int h, int bits, const RGBQUAD* palette, int paletteCount);
  HDC CanvasDC();
  int width_ = 0, height_ = 0;
  TPixelFormat format_ = pf24bit;
  HBITMAP handle_ = nullptr;
  bool owns_ = true;
  void* bits_ = nullptr;
  int bitCount_ = 24;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
  HDC memDC_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HPALETTE palette_ = nullptr;
  friend class TBitmapCanvas;
};

// Makes an empty graphic of one registered class.
using TGraphicFactory = TGraphic* (*)();

// Holds one graphic; stored in layouts as "Picture.Data" = { class name, graphic data }.
// Graphic classes other than TBitmap are registered by file extension and class name;
// TBitmap is always known and is the default for unregistered extensions.
class TPicture : public TPersistent {
  QV_CLASS(TPicture)
 public:
  // Extension without the dot ("png"), compared without regard to case. A class registered
  // again replaces its earlier entry.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                 const std::string& ClassName, TGraphicFactory Create);
  static void UnregisterGraphicClass(const std::string& ClassName);
  // Null when nothing is registered for it (TBitmap is never registered).
  static TGraphicFactory FactoryForExtension(const std::string& Extension);
  static TGraphicFactory FactoryForClass(const std::string& ClassName);

  TPicture();
  ~TPicture() override;
  TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(TGraphic* g);  // copies
  TBitmap* Bitmap();             // makes one if the picture holds none
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  void LoadFromFile(const std::string& fileName);
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& filer) override;
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace qv
