// The adapter of list views: the edit adapter's frame, bars and colours, the list's own
// colours from the skin, thumb tracking by scrolling the list itself, and in report view
// the column header (its hook and painting: list_view_header.cpp).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/lists/list_view_header.h"

namespace qv::skin {

// The list's view as the adapter tells it apart.
enum class TacListViewStyle { Icon, SmallIcon, List, Report };

class TacListViewWnd : public TacEditWnd {
 public:
  TacListViewWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                 bool Repaint);
  ~TacListViewWnd() override;
  void AfterConstruction() override;
  // A list view is not made opaque: its owner keeps drawing what lies behind its items.
  bool MakesOwnerOpaque() const override { return false; }
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  // The header's messages (through TacHeaderHook).
  void HeaderWndProc(TMessage& Message);
  // Paints every header item and the empty rest right of them into DC (the header's own
  // DC when nil). Report view only.
  void PaintHeader(HDC DC);
  // Paints one header item (Index -2: the empty rest) at R of the header into DC.
  void PaintHeaderItem(const RECT& R, int Index, HDC DC);
  TacListViewStyle ViewStyle() const;
  // The column (display order) under a screen point; -2 for none.
  int ColumnAt(POINT Screen) const;
  // Hooks Header (giving back a header hooked before); nil unhooks.
  void HookHeader(HWND Header);
  WNDPROC HeaderOldProc() const { return headerHook_ ? headerHook_->SavedWndProc : nullptr; }

  HWND HeaderWnd = nullptr;
  int32_t DownColumn = -1;
  int32_t HotColumn = -1;
  int32_t HeaderHeight = 0;
  COLORREF StdTextBkColor = 0;

 private:
  void RepaintHeader();
  TacHeaderHook* headerHook_ = nullptr;
  // Hooks given back; freed with the adapter (one may be on the stack of its own procedure).
  std::vector<TacHeaderHook*> retired_;
};

}  // namespace qv::skin
