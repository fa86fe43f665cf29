// The MDI icons form: while the system's menu loop owns an MDI parent's menu bar (and
// paints it plainly), a small borderless form lies over the right end of the parent's menu
// line and shows the skinned MDI buttons of its maximised child, copied from the parent's
// frame cache (provider_mdi_icons.cpp). One per process; the provider it shows owns it.
#pragma once

namespace qv {
class TForm;
}  // namespace qv

namespace qv::skin {

class TsSkinProvider;

// The icons form while a menu loop runs; nil otherwise.
TForm* MDIIconsForm();
// The provider whose buttons the icons form shows; nil without the form.
TsSkinProvider* MDIIconsOwner();
// The icons form freed (nothing without one).
void FreeMDIIconsForm();

}  // namespace qv::skin
