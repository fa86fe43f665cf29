/*
 * Implements the single-line edit and the memo over the system EDIT window. Creation styles come
 * from CreateParams; properties that exist only as styles rebuild the window through RecreateWnd,
 * while the others are stored and sent as messages if a window exists. InitializeWindow sends the
 * stored limit and password character again to each new window. TMemoStrings presents the memo's
 * text as a list of lines but keeps no copy, so each call asks the window and its edits move the
 * memo's selection.
 */
#include "gui/edits/edit.h"

#include <vector>

#include "classes/publish.h"
#include "rtl/string_utils.h"

namespace qv {

const std::vector<std::string>& ScrollStyleNames() {
  static const std::vector<std::string> n{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
  return n;
}

namespace {
// These two lists follow the order of TEditCharCase and TBorderStyle.
const std::vector<std::string> kCharCaseNames{"ecNormal", "ecUpperCase", "ecLowerCase"};
const std::vector<std::string> kBorderStyleNames{"bsNone", "bsSingle"};

// The lines of a memo, read from and written to its window. Lines are read with a
// 4096-byte buffer; a final empty line (text ending in a line break) is not counted.
class TMemoStrings : public TStrings {
 public:
  // Only the pointer is kept here, because the memo passes itself while it is still being
  // constructed.
  explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}

  // EM_LINELENGTH takes a character position, not a line number, hence the EM_LINEINDEX step here
  // and in the methods below. For "a", CR LF the window reports 2 lines, the last is empty, and
  // the result is 1; an empty memo gives 1 - 1 = 0.
  int Count() const override {
    HWND h = memo_->Handle();
    int n = static_cast<int>(SendMessageA(h, EM_GETLINECOUNT, 0, 0));
    LRESULT start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0);
    if (SendMessageA(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0) == 0) --n;
    return n;
  }

  std::string Get(int index) const override {
    char buf[4096];
    *reinterpret_cast<WORD*>(buf) = sizeof buf;
    // EM_GETLINE reads the buffer size from the first word of the buffer and writes no terminating
    // null, so the string is built from the returned length. A line past the end gives 0 and so an
    // empty string.
    LRESULT n = SendMessageA(memo_->Handle(), EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
    if (n < 0) n = 0;
    if (n > static_cast<LRESULT>(sizeof buf)) n = sizeof buf;
    return std::string(buf, static_cast<size_t>(n));
  }

  void Put(int index, const std::string& s) override {
    HWND h = memo_->Handle();
    LRESULT start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0) return;
    LRESULT len = SendMessageA(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // The selection covers the characters of the line but not its break, so the following line
    // stays separate.
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(start), start + len);
    SendMessageA(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }

  void Insert(int index, const std::string& s) override {
    HWND h = memo_->Handle();
    // EM_LINEINDEX takes -1 as the line with the caret, so a negative index would insert there.
    if (index < 0) return;
    LRESULT start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    std::string line;
    if (start >= 0) {
      line = s + "\r\n";
    } else {
      start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(index - 1), 0);
      if (start < 0) return;
      LRESULT len = SendMessageA(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
      // An empty last line is not counted, so an index after it lies beyond the end of the list
      // and nothing is inserted.
      if (len == 0) return;
      start += len;
      line = "\r\n" + s;
    }
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessageA(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }

  void Delete(int index) override {
    HWND h = memo_->Handle();
    LRESULT start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0) return;
    LRESULT end = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(index + 1), 0);
    if (end < 0) end = start + SendMessageA(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(start), end);
    SendMessageA(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
  }

  void Clear() override { memo_->SetText(""); }

  // The memo's text exactly as the window holds it.
  std::string Text() const override { return memo_->GetText(); }

  void SetText(const std::string& text) override {
    // Line breaks become CR LF, as the edit control needs them.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
      // LineBreakAt gives the length of the break at i, or 0 for none, so a break of several
      // characters is skipped whole and becomes a single CR LF.
      if (const size_t lineBreak = LineBreakAt(text, i)) {
        out += "\r\n";
        i += lineBreak;
      } else {
        out += text[i++];
      }
    }
    memo_->Handle();
    memo_->SetText(out);
  }

 private:
  TCustomMemo* memo_;
};
}  // namespace

// ---------------------------------------------------------------- TCustomEdit

QV_BEGIN_CLASS(TCustomEdit, TWinControl)
  p.Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect);
  p.Enum("BorderStyle", kBorderStyleNames, &TCustomEdit::BorderStyleProp, &TCustomEdit::SetBorderStyleProp);
  p.Enum("CharCase", kCharCaseNames, &TCustomEdit::CharCase, &TCustomEdit::SetCharCase);
  p.Bool("Ctl3D", &TCustomEdit::Ctl3D, &TCustomEdit::SetCtl3D, true);
  p.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
  p.Str("PasswordChar", &TCustomEdit::PasswordCharStr, &TCustomEdit::SetPasswordCharStr);
  p.Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
  p.Event("OnChange", &TCustomEdit::OnChange);
QV_END_CLASS

QV_SIMPLE_CLASS(TEdit, TCustomEdit)

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  width_ = 121;
  height_ = 21;
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "EDIT");
  p.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (readOnly_) p.Style |= ES_READONLY;
  if (charCase_ == ecUpperCase) p.Style |= ES_UPPERCASE;
  if (charCase_ == ecLowerCase) p.Style |= ES_LOWERCASE;
  if (passwordChar_) p.Style |= ES_PASSWORD;
  if (borderStyle_ == bsSingleBorder) {
    if (ctl3D_)
      p.ExStyle |= WS_EX_CLIENTEDGE;
    else
      p.Style |= WS_BORDER;
  }
  // Right-to-left alignment puts the text at the right edge.
  if (UseRightToLeftAlignment()) p.Style |= ES_RIGHT;
  // Without these class styles a change of size does not repaint the whole window.
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomEdit::InitializeWindow() {
  // What was set before the window existed (or before it was re-created). MaxLength 0 is
  // no limit: without the message the control would keep its own small default limit.
  SendMessageA(handle_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  // The cast keeps a character above 127 from being sign-extended: where char is signed, 0x95
  // would otherwise be sent as a huge value instead of 149.
  if (passwordChar_) SendMessageA(handle_, EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
}

void TCustomEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  if (HandleAllocated()) SendMessageA(handle_, EM_SETREADONLY, v, 0);
}

void TCustomEdit::SetMaxLength(int v) {
  maxLength_ = v;
  if (HandleAllocated()) SendMessageA(handle_, EM_LIMITTEXT, static_cast<WPARAM>(v), 0);
}

void TCustomEdit::SetPasswordChar(char v) {
  passwordChar_ = v;
  if (HandleAllocated()) {
    SendMessageA(handle_, EM_SETPASSWORDCHAR, static_cast<unsigned char>(v), 0);
    Invalidate();
  }
}

// The letter case is a window style set in CreateParams, so a real change builds a new window; the
// early return spares that for an equal value.
void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (v == charCase_) return;
  charCase_ = v;
  RecreateWnd();
}

void TCustomEdit::SetCtl3D(bool v) {
  if (v == ctl3D_) return;
  ctl3D_ = v;
  RecreateWnd();
}

void TCustomEdit::SetBorderStyleProp(int v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  RecreateWnd();
}

// The flag lives only in the window: without one the answer is false, and SetModified does
// nothing.
bool TCustomEdit::Modified() const {
  return handle_ && SendMessageA(handle_, EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool v) {
  if (HandleAllocated()) SendMessageA(handle_, EM_SETMODIFY, v, 0);
}

void TCustomEdit::SelectAll() {
  // The range 0 to -1 selects the whole text.
  if (HandleAllocated()) SendMessageA(handle_, EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() {
  Changed();
  OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (HIWORD(m.WParam) == EN_CHANGE) Change();
      return;
    case CM_TEXTCHANGED:
      TWinControl::Dispatch(m);
      // With a window, a single-line edit reports new text itself through EN_CHANGE, and calling
      // Change here too would fire OnChange twice. Without a window this is the only report.
      if (!handle_) Change();
      return;
  }
  TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------- TCustomMemo

QV_BEGIN_CLASS(TCustomMemo, TCustomEdit)
  p.Enum("Alignment", AlignmentNames(), &TCustomMemo::Alignment, &TCustomMemo::SetAlignment);
  p.Obj("Lines", &TCustomMemo::Lines);
  p.Enum("ScrollBars", ScrollStyleNames(), &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars);
  p.Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns);
  p.Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs);
  p.Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap);
QV_END_CLASS

QV_SIMPLE_CLASS(TMemo, TCustomMemo)

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(new TMemoStrings(this)) {
  width_ = 185;
  height_ = 89;
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  static const DWORD aligns[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  // The inherited styles are those of a single-line edit. ES_AUTOHSCROLL has to go because a
  // multiline edit wraps words only without it, and the alignment bits are cleared so that they do
  // not mix with the memo's own.
  p.Style &= ~(ES_AUTOHSCROLL | ES_RIGHT | ES_CENTER);
  // aligns is indexed by the TAlignment value, so its order must follow that enum.
  p.Style |= ES_MULTILINE | aligns[UseRightToLeftAlignment() ? MirroredAlignment(alignment_) : alignment_];
  if (!wordWrap_) p.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) p.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) p.Style |= WS_HSCROLL;
}

void TCustomMemo::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  if (v == scrollBars_) return;
  scrollBars_ = v;
  RecreateWnd();
}

// The inherited answer is fetched first and then adjusted. DLGC_WANTTAB keeps Tab in the memo. A
// multiline edit asks for all keys, so that bit is removed when Enter should be left to the dialog
// handling.
void TCustomMemo::Dispatch(TMessage& m) {
  if (m.Msg == WM_GETDLGCODE) {
    TCustomEdit::Dispatch(m);
    if (wantTabs_)
      m.Result |= DLGC_WANTTAB;
    else
      m.Result &= ~DLGC_WANTTAB;
    if (!wantReturns_) m.Result &= ~DLGC_WANTALLKEYS;
    return;
  }
  TCustomEdit::Dispatch(m);
}

}  // namespace qv
