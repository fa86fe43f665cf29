// The decorative set's theme manager: the cached theme handles and the theme change.
#pragma once
#include <windows.h>

#include <array>

#include "gui/dcr_component.h"
#include "gui/messages/messages.h"

namespace qv::decor {

// One theme manager per process, made on first use: follows WM_THEMECHANGED and closes the
// cached theme handles.
class TDCRXPThemeManager : public TDCRCustomComponent {
  QV_CLASS(TDCRXPThemeManager)
 public:
  explicit TDCRXPThemeManager(TComponent* AOwner);
  ~TDCRXPThemeManager() override;
  static TDCRXPThemeManager* Instance();
  static void FreeInstance();
  static bool InstanceMade();
  void CloseThemeHandles();
  HANDLE& Handle(int index) { return handles_.at(static_cast<size_t>(index)); }
  HWND Window() const { return window_; }
  bool UseThemesCopy() const { return useThemes_; }

 private:
  void WndProc(TMessage& m);
  HWND window_ = nullptr;
  bool useThemes_ = false;
  std::array<HANDLE, 25> handles_{};
  bool reapplying_ = false;
};

}  // namespace qv::decor
