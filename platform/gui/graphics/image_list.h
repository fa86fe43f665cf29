// Image lists over the system's HIMAGELIST: a row of equally sized images (icons or
// bitmaps with masks) that controls and menus draw by index; change links tell their users
// when the images change.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "classes/component.h"
#include "gui/graphics/graphics.h"

namespace qv {

inline constexpr const char* SReplaceImage = "Bild kann nicht ersetzt werden";
inline constexpr const char* SImageIndexError = "Ungültiger ImageList-Index";
inline constexpr const char* SInvalidImageList = "Ungültige ImageList";

enum TImageType { itImage, itMask };
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

class TCustomImageList;

// Registered with a list, it hears of every change of the list's images. Freeing either
// side unregisters the link.
class TChangeLink : public TObject {
 public:
  TChangeLink() = default;
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return sender_; }
  void SetSender(TCustomImageList* Value) { sender_ = Value; }
  // Calls OnChange with the list.
  virtual void Change();
  TNotifyEvent OnChange;
  // Called (with a nil Sender) when the list is freed; Sender() is nil by then.
  TNotifyEvent OnSenderFreed;

 private:
  TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
  QV_CLASS(TCustomImageList)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new size empties a list that has a handle. Sizes under 1 raise EInvalidOperation
  // "Ungültige Bildgröße".
  void SetWidth(int Value) { SetSize(Value, height_); }
  void SetHeight(int Value) { SetSize(width_, Value); }
  void SetSize(int AWidth, int AHeight);
  int Count() const;
  bool Masked() const { return masked_; }
  // Switching the mask on or off makes a new system list and copies the images into it.
  void SetMasked(bool Value);
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType Value);
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle Value);
  // clNone: drawn transparent through the mask; clDefault: the list's own background.
  TColor BkColor() const;
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor Value);
  // A shared system list is never destroyed by this object.
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool Value) { shareImages_ = Value; }
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int Value) { allocBy_ = Value < 1 ? 1 : Value; }

  // The system list, made on first use (32-bit colour, with a mask when Masked).
  HIMAGELIST Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Adopts a system list: its size becomes the list's size; the old list is destroyed
  // unless shared.
  void SetHandle(HIMAGELIST Value);
  // Destroys the system list (unless shared); the next use makes a new, empty one.
  void FreeHandle();

  void Clear();
  void Delete(int Index);
  // Appends the icon (a copy; the caller keeps its icon). Returns the new index, -1 when the
  // system refused it (a null icon adds nothing).
  int AddIcon(HICON Icon);
  // Raises EInvalidOperation "Bild kann nicht ersetzt werden" on failure.
  void ReplaceIcon(int Index, HICON Icon);
  // A new icon of image Index (the caller destroys it); null for an index outside the list.
  HICON GetIcon(int Index, UINT Style = ILD_NORMAL) const;
  // Image Index drawn over the background colour into Image (24-bit, the list's size);
  // false for an index outside the list.
  bool GetBitmap(int Index, TBitmap* Image);

  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);

  void BeginUpdate() { ++updateCount_; }
  // Ends an update; a change during it is reported once now.
  void EndUpdate();
  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  TNotifyEvent OnChange;

  // The ILC_* flags a new system list is made with.
  UINT CreateFlags() const { return ILC_COLOR32 | (masked_ ? ILC_MASK : 0u); }

 protected:
  // Draws one image; Style holds the ILD_* flags of the drawing style and image type.
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled);
  // Tells the change links and OnChange (once after an update when one ran during it).
  virtual void Change();
  // Makes the system list when there is none.
  void HandleNeeded() { Handle(); }

 private:
  void CreateImageList();
  int width_ = 16, height_ = 16;
  bool masked_ = true;
  TImageType imageType_ = itImage;
  TDrawingStyle drawingStyle_ = dsNormal;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  bool shareImages_ = false;
  int allocBy_ = 4;
  HIMAGELIST handle_ = nullptr;
  int updateCount_ = 0;
  bool changed_ = false;
  std::vector<TChangeLink*> clients_;
};

// The stored-layout class of image lists: every property of TCustomImageList, published.
class TImageList : public TCustomImageList {
  QV_CLASS(TImageList)
 public:
  using TCustomImageList::TCustomImageList;
};

// The system colour value of a platform colour for image lists: clNone gives CLR_NONE,
// clDefault CLR_DEFAULT, others their RGB value.
COLORREF ImageListColor(TColor Color);

// An icon from the bytes of an .ico file: the entry that best fits Width x Height (the
// exact size with the most colours, else the nearest larger, else the largest). Null for
// data that is no icon file or whose entry lies outside the data.
HICON CreateIconFromIcoData(const uint8_t* Data, size_t Size, int Width, int Height);

// Puts Value (nil: none) into List, the image list a control paints from: Link and Owner's
// free notification are taken off the list in use and put on Value. False, and nothing
// done, when Value is the list in use.
bool ReplaceImageList(TCustomImageList*& List, TCustomImageList* Value, TChangeLink* Link, TComponent* Owner);

}  // namespace qv
