// Status bars with their panels from the skin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "gui/bars/status_bar.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacStatusBarWnd : public TacMainWnd {
 public:
  TacStatusBarWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                  bool Repaint);
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;

  // The bar into DC (the window's DC when nil; ClientDC: DC starts at the client origin),
  // its cache rebuilt first.
  void PaintAll(HDC DC, bool ClientDC = false);
  void PrepareCache();
  void PaintPanel(int Index, const RECT& R);
  void CopyBorder(HDC DC);

  TStatusBar* OwnerBar = nullptr;
};

}  // namespace qv::skin
