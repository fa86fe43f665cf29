// The screen: the forms on it, its size and work area, the menu font and the cursors.
#pragma once
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "classes/component.h"
#include "gui/graphics/graphics.h"

namespace qv {

class TCustomForm;

class TScreen : public TComponent {
  QV_CLASS(TScreen)
 public:
  explicit TScreen(TComponent* AOwner);
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int i) const { return Forms(i); }
  TCustomForm* ActiveForm() const { return activeForm_; }
  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  RECT WorkAreaRect() const;
  TFont* MenuFont();
  HCURSOR Cursors(int index) const;
  void SetCursors(int index, HCURSOR cursor);
  // Aligning of the forms held off while they are arranged together (nesting level).
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign() {
    if (alignLevel_ > 0) --alignLevel_;
  }
  int AlignLevel() const { return alignLevel_; }

 private:
  friend class TCustomForm;
  int alignLevel_ = 0;
  std::vector<TCustomForm*> forms_;
  TCustomForm* activeForm_ = nullptr;
  std::unique_ptr<TFont> menuFont_;
  std::vector<std::pair<int, HCURSOR>> cursors_;
};

extern TScreen* Screen;

}  // namespace qv
