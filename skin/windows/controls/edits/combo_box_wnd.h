// The adapter of a combo box the program does not draw itself (a standard COMBOBOX, or a
// combo box of another component set named in the manager's class-name lists): the frame
// and the drop-down button from the skin, the list window taken over by a list adapter
// when it is first painted, and the list's colours from the skin.
#pragma once
#include <windows.h>

#include <string>

#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin {

class TacComboListWnd;

// The text of item Index of a combo box, however long (the length is asked first); empty
// for a missing item.
std::string ComboItemText(HWND Combo, int Index);

class TacComboBoxWnd : public TacEditWnd {
 public:
  TacComboBoxWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                 bool Repaint);
  ~TacComboBoxWnd() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;

  // The drop-down button in window coordinates (empty width for a simple combo box).
  virtual void ButtonRect(RECT& R);
  // The button in its state, composed over a copy of the cache and copied to DC.
  void PaintButton(HDC DC);
  // The current item (or the window text) into the cache.
  void PaintText();
  // The cache of a simple combo box: its edit part only.
  void PrepareSimpleCache();

  // The drop-down list window, known from its first WM_CTLCOLORLISTBOX.
  HWND ListWnd = nullptr;
  // The adapter of the list window (owned).
  TacMainWnd* ListAdapter = nullptr;
  // Re-entry guard of the list colour request.
  bool OpeningList = false;

 protected:
  int ButtonWidth(bool HasButton) const;
  // The button on the window DC.
  void RepaintButton();

 private:
  bool IsSimple() const;
  bool IsDropDownList() const;
  void CtlColorListBox(TMessage& m);
  void Paint(TMessage& m);
  void Print(TMessage& m);
  void ReleaseList();
  // The list's background brush, kept while its colour stays the same.
  HBRUSH listBrush_ = nullptr;
  COLORREF listBrushColor_ = 0;
};

}  // namespace qv::skin
