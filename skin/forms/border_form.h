// The layered window around a skinned form with the manager's extended borders: it shows
// the whole frame picture (wider border, taller title, soft shadow) with a hole over the
// form's client area, answers hit tests, sets the sizing cursors and forwards mouse input
// on the frame to the form.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classes/object.h"
#include "forms/frame_geometry.h"
#include "gdi/common_data.h"
#include "gui/forms.h"

namespace qv::skin {

class TsSkinProvider;

class TacBorderForm : public TPersistent, public IacBorderWindow {
 public:
  // Owner: the provider (the dialog frame adapter later). The creator sets SkinData.
  explicit TacBorderForm(TObject* Owner);
  ~TacBorderForm() override;

  // Places, repaints (with Repaint) and shows the border window at constant alpha Alpha.
  void UpdateBorderWindow(bool Repaint, uint8_t Alpha);
  // Hit code of the message's screen point (Result of a WM_NCHITTEST).
  int32_t HitTest(TMessage& Message);
  // The border window's region (0: none); NewWidth/NewHeight give the owner's size while
  // it is being sized (0: the current size).
  HRGN BuildRegion(int32_t NewWidth, int32_t NewHeight);
  // The skin's extended-border shadow widths (left, top, right, bottom).
  RECT ShadowMargins() const;
  // Border-window coordinates of the owner window's top-left corner.
  int32_t OwnerLeft() const;
  int32_t OwnerTop() const;

  // IacBorderWindow
  TsSkinManager* SkinManager() const override;
  HWND OwnerWnd() const override;
  int32_t OwnerCaptionHeight(bool UseExtended) const override;

  TObject* Owner = nullptr;
  TsSkinProvider* Provider = nullptr;
  bool InMouseMsg = false;
  TForm* BorderWnd = nullptr;
  TWndMethod SavedWndProc;
  bool Updating = false;
  HWND PrevParent = nullptr;
  TsCommonData* SkinData = nullptr;
};

}  // namespace qv::skin
