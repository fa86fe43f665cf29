// The provider's published properties: their class information for stored layouts, and
// the setters that bring the form's frame up to date.
#include "forms/provider/skin_provider.h"

#include "classes/publish.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_theme.h"

namespace qv::skin {

namespace {

const std::vector<std::string> kGripNames{"gmNone", "gmRightBottom"};
const std::vector<std::string> kResizeNames{"rmStandard", "rmBorder"};

}  // namespace

QV_BEGIN_CLASS(TsSkinProvider, TComponent)
  p.Obj("AddedTitle", &TsSkinProvider::AddedTitle);
  p.Bool("AllowExtBorders", &TsSkinProvider::AllowExtBorders, &TsSkinProvider::SetAllowExtBorders, true);
  p.Bool("AllowBlendOnMoving", &TsSkinProvider::AllowBlendOnMoving, &TsSkinProvider::SetAllowBlendOnMoving, true);
  p.Enum("CaptionAlignment", AlignmentNames(), &TsSkinProvider::CaptionAlignment, &TsSkinProvider::SetCaptionAlignment,
         0);
  p.Bool("DrawNonClientArea", &TsSkinProvider::DrawNonClientArea, &TsSkinProvider::SetDrawNonClientArea, true);
  p.Obj("SkinData", &TsSkinProvider::SkinData);
  p.Enum("GripMode", kGripNames, &TsSkinProvider::GripMode, &TsSkinProvider::SetGripMode, 0);
  p.Bool("MakeSkinMenu", &TsSkinProvider::MakeSkinMenu, &TsSkinProvider::SetMakeSkinMenu, false);
  p.Str("MenuLineSkin", &TsSkinProvider::MenuLineSkin, &TsSkinProvider::SetMenuLineSkin);
  p.Enum("ResizeMode", kResizeNames, &TsSkinProvider::ResizeMode, &TsSkinProvider::SetResizeMode, 0);
  p.Bool("ScreenSnap", &TsSkinProvider::ScreenSnap, &TsSkinProvider::SetScreenSnap, false);
  p.Int("SnapBuffer", &TsSkinProvider::SnapBuffer, &TsSkinProvider::SetSnapBuffer, 10);
  p.Bool("ShowAppIcon", &TsSkinProvider::ShowAppIcon, &TsSkinProvider::SetShowAppIcon, true);
  p.Obj("TitleButtons", &TsSkinProvider::TitleButtons);
  p.Obj("TitleIcon", &TsSkinProvider::TitleIcon);
  p.Str("TitleSkin", &TsSkinProvider::TitleSkin, &TsSkinProvider::SetTitleSkin);
  p.Bool("UseGlobalColor", &TsSkinProvider::UseGlobalColor, &TsSkinProvider::SetUseGlobalColor, true);
  p.Event("OnAfterAnimation", &TsSkinProvider::OnAfterAnimation);
  p.Event("OnExtHitTest", &TsSkinProvider::OnExtHitTest);
  p.Event("OnSkinItem", &TsSkinProvider::OnSkinItem);
QV_END_CLASS

void TsSkinProvider::SetAllowExtBorders(bool Value) {
  if (Value == allowExtBorders_) return;
  allowExtBorders_ = Value;
  if (Loading()) return;
  SyncBorderWindowToSkin();
  RepaintNonClient();
}

void TsSkinProvider::SetCaptionAlignment(TAlignment Value) {
  if (Value == captionAlignment_) return;
  captionAlignment_ = Value;
  if (Skinned()) RepaintNonClient();
}

void TsSkinProvider::SetShowAppIcon(bool Value) {
  if (Value == showAppIcon_) return;
  showAppIcon_ = Value;
  RepaintNonClient();
}

void TsSkinProvider::SetTitleSkin(const std::string& Value) {
  if (Value == titleSkin_) return;
  titleSkin_ = Value;
  titleSkinIndex_ = -1;
  RepaintNonClient();
}

void TsSkinProvider::SetMenuLineSkin(const std::string& Value) {
  if (Value == menuLineSkin_) return;
  menuLineSkin_ = Value;
  // The designer shows the new line at once; at run time the next frame render takes it.
  if (Designing() && skinData_) skinData_->Invalidate();
}

void TsSkinProvider::SetUseGlobalColor(bool Value) {
  useGlobalColor_ = Value;
  // Read from a stored layout: the form's own stored colour stays; the skin set-up gives the
  // global colour when the switch is on.
  if (!ownerForm_ || Loading()) return;
  TsSkinManager* m = SkinManager();
  if (Skinned() && m && Value && !skinData_->CustomColor())
    ownerForm_->SetColor(m->GetGlobalColor());
  else
    ownerForm_->SetColor(clBtnFace);
}

void TsSkinProvider::SetDrawNonClientArea(bool Value) {
  if (Value == drawNonClientArea_) return;
  drawNonClientArea_ = Value;
  if (Value) {
    // The frame was the system's meanwhile (its region taken off, the caption or size may
    // have changed): shape and picture are made anew at the next frame paint.
    RegionDirty = true;
    skinData_->BgDirty = true;
    SyncSysMenuStyle(true);
    if (ownerForm_ && ownerForm_->Showing() && Skinned()) {
      FrameDirty = true;
      UpdateMenus(true);  // the main menu drawn by the menu engine again
      SyncBorderWindowToSkin();
      RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
      CheckScrollAdapter();
    }
  } else {
    borderForm_.reset();
    UpdateMenus(Skinned());  // the main menu's owner drawing goes with the frame
    // The window's visual style back, where the theme library is there.
    if (TSetWindowThemeProc setTheme = SetWindowThemeProc(); setTheme && ownerForm_ && ownerForm_->HandleAllocated())
      setTheme(ownerForm_->Handle(), nullptr, nullptr);
    FreeScrollAdapter();
    SyncSysMenuStyle(false);
    if (ownerForm_ && ownerForm_->Showing()) SetWindowRgn(ownerForm_->Handle(), nullptr, TRUE);
  }
}

}  // namespace qv::skin
