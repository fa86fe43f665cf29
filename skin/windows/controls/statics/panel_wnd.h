// Panels of the class library and of other component sets, panels and transparent child
// dialogs inside system dialogs: a skinned background behind the children.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

// The section of a panel-like control without one of its own, from its published
// BevelOuter, BevelInner and BorderStyle (absent properties count as bvNone and bsNone).
std::string PanelSectionOf(TControl* Control);

// Panels: the skin's section behind the children, the caption centred on it, the border
// strips copied from the same picture.
class TacPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  virtual void PrepareCache();
  virtual void Paint(HDC DC);

 private:
  // The owner while it is a container; nil otherwise (the adapter then only passes on).
  TWinControl* Container() const;
  void CopyBorder(HDC DC);
};

// Panels inside system dialogs: a TPanel becomes a plain "CHECKBOX" area in the skin's
// global colour, anything else a "GROUPBOX"; the control paints its content inside a
// 6-pixel margin.
class TacDlgPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  void SetSkinParams() override;

  TWinControl* PanelControl = nullptr;

 private:
  void PrepareCache();
  void PaintFrame(HDC DC);
  void PaintInterior(HDC DC);
  void SetPanelColor(TColor Color);
};

// Child dialogs inside system dialogs: the parent's background around the visible children.
class TacTransPanelWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void WndProc(TMessage& Message) override;
  // The erase: between BeginPaint and EndPaint, the parent's picture around the visible
  // child windows into DC (the window DC when nil).
  virtual void Paint(HDC DC);

 private:
  void PaintBackground(HDC DC);
};

}  // namespace qv::skin
