// Page controls: a tab control whose tabs are the captions of its sheets; the sheet of the
// selected tab fills the control's display area, the others are hidden.
#pragma once
#include <memory>
#include <vector>

#include "gui/controls/controls.h"

namespace qv {

class TTabSheet;
class TCustomImageList;
class TChangeLink;

class TPageControl : public TWinControl {
  QV_CLASS(TPageControl)
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Index);
  // The area of the sheets (client coordinates).
  RECT DisplayRect();
  // The images of the tabs (each sheet's ImageIndex); nil: tabs without images.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);

  TNotifyEvent OnChange;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;
  void Resize() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void UpdateTabs();
  void LayoutSheets();
  void ImageListChange(TObject* Sender);
  void ApplyImages();
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
  TCustomImageList* images_ = nullptr;
  std::unique_ptr<TChangeLink> imageLink_;
};

class TTabSheet : public TWinControl {
  QV_CLASS(TTabSheet)
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return pageControl_; }
  // Puts the sheet on a page control (its parent) as the last page; nil takes it off.
  void SetPageControl(TPageControl* Value);
  int PageIndex() const;
  // The image of the sheet's tab in its page control's Images (0 by default; -1 none).
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int Value);
  // A frame of this width inside the sheet's bounds, in the sheet's colour; the client area
  // (and so the children) lies inside it. 0 by default.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Value);
  RECT ClientRect() override;
  void SetParent(TWinControl* AParent) override;
  void Dispatch(TMessage& Message) override;

 private:
  friend class TPageControl;
  void PaintBorder(HDC DC);
  TPageControl* pageControl_ = nullptr;
  int imageIndex_ = 0;
  int borderWidth_ = 0;
};

}  // namespace qv
