// Single-line edits and memos on the system EDIT class.
#pragma once
#include <memory>

#include "gui/controls/controls.h"
#include "classes/strings.h"

namespace qv {

// The values index the border style names in edit.cpp, which are spelled differently: bsNoBorder
// is stored as "bsNone".
enum TBorderStyle { bsNoBorder, bsSingleBorder };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// Shared by memos and grids; the order must stay that of ScrollStyleNames.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// The stored names, in order.
const std::vector<std::string>& ScrollStyleNames();

// The setters can be called before a window exists: the fields hold the values, and CreateParams
// and InitializeWindow apply them when the window is made.
class TCustomEdit : public TWinControl {
  QV_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* AOwner);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  // The null character stands for no masking and reads as an empty string.
  std::string PasswordCharStr() const { return passwordChar_ ? std::string(1, passwordChar_) : std::string(); }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char v);
  // Only the first character counts, so "*#" gives '*', and an empty string turns masking off.
  void SetPasswordCharStr(const std::string& v) { SetPasswordChar(v.empty() ? '\0' : v[0]); }
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase v);
  int BorderStyleProp() const { return borderStyle_; }
  void SetBorderStyleProp(int v);
  // The single border's look: sunken 3D (two pixels) or a flat line (one pixel).
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }
  bool Modified() const;
  void SetModified(bool v);
  void SelectAll();
  void Clear() { SetText(""); }
  void Dispatch(TMessage& Message) override;

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;
  virtual void Change();

  bool readOnly_ = false;
  int maxLength_ = 0;
  char passwordChar_ = '\0';
  TEditCharCase charCase_ = ecNormal;
  // Declared as int but compared with the TBorderStyle values; CreateParams draws a border only
  // for bsSingleBorder.
  int borderStyle_ = bsSingleBorder;
  // Has a visible effect only together with the single border.
  bool ctl3D_ = true;
  bool autoSelect_ = true;
};

class TEdit : public TCustomEdit {
  QV_CLASS(TEdit)
 public:
  using TCustomEdit::TCustomEdit;
};

// Adds several lines, wrapping, alignment and scroll bars to the edit. Those are creation styles,
// so their setters rebuild the window when the value changes.
class TCustomMemo : public TCustomEdit {
  QV_CLASS(TCustomMemo)
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // The lines as the memo shows them (with word wrap, a paragraph can be several lines).
  TStrings* Lines() const { return lines_.get(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);
  bool WantReturns() const { return wantReturns_; }
  // Storing the value is enough, here and in SetWantTabs, because Dispatch reads both fields at
  // each WM_GETDLGCODE.
  void SetWantReturns(bool v) { wantReturns_ = v; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool v) { wantTabs_ = v; }
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  // Owned by the memo and pointing back to it, so a pointer taken from Lines must not be used
  // after the memo is gone.
  std::unique_ptr<TStrings> lines_;
  TAlignment alignment_ = taLeftJustify;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
};

class TMemo : public TCustomMemo {
  QV_CLASS(TMemo)
 public:
  using TCustomMemo::TCustomMemo;
};

}  // namespace qv
