/*
 * Feeds a list of panels, or one simple text, to the system status bar. The setters store a value
 * and, if it changed, lead to UpdatePanels, which resends parts, texts and looks as a whole
 * instead of patching single panels. Until a window exists UpdatePanels does nothing;
 * InitializeWindow calls it once the window is there. Owner-drawn panels come back as CN_DRAWITEM
 * and are painted by OnDrawPanel on the shared canvas.
 */
#include "gui/bars/status_bar.h"
#include "gui/forms/nonclient_metrics.h"

#include <commctrl.h>

#include <vector>

#include "classes/publish.h"

namespace qv {

// The names stand in the order of the enum values in the header, and so do the bevel names below.
static const std::vector<std::string> kPanelStyleNames{"psText", "psOwnerDraw"};
static const std::vector<std::string> kPanelBevelNames{"pbNone", "pbLowered", "pbRaised"};

QV_BEGIN_CLASS(TStatusPanel, TCollectionItem)
  p.Enum("Alignment", AlignmentNames(), &TStatusPanel::Alignment, &TStatusPanel::SetAlignment);
  p.Enum("Bevel", kPanelBevelNames, &TStatusPanel::Bevel, &TStatusPanel::SetBevel);
  p.Enum("Style", kPanelStyleNames, &TStatusPanel::Style, &TStatusPanel::SetStyle);
  p.Str("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
  p.Int("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 50);
QV_END_CLASS

QV_SIMPLE_CLASS(TStatusPanels, TCollection)

QV_BEGIN_CLASS(TStatusBar, TWinControl)
  p.Int("BorderWidth", &TStatusBar::BorderWidth, &TStatusBar::SetBorderWidth, 0);
  p.Obj("Panels", &TStatusBar::Panels);
  p.Bool("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel);
  p.Str("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  p.Bool("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip);
  p.Event("OnDrawPanel", &TStatusBar::OnDrawPanel);
QV_END_CLASS

// ---------------------------------------------------------------------------------------
// Panels

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

void TStatusPanel::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  Changed(false);
}

void TStatusPanel::SetWidth(int v) {
  // Widths are added up into right edges, so a negative one would put an edge to the left of the
  // one before it.
  if (v < 0) v = 0;
  if (v == width_) return;
  width_ = v;
  Changed(true);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  if (v == bevel_) return;
  bevel_ = v;
  Changed(false);
}

static TCollectionItem* NewStatusPanel(TCollection* c) { return Create<TStatusPanel>(c); }

TStatusPanels::TStatusPanels(TStatusBar* Bar) : TCollection(&NewStatusPanel, Bar), bar_(Bar) {}

// The item is ignored: whichever panel changed, the whole bar is sent again, since one width moves
// the edges of the panels after it.
void TStatusPanels::Update(TCollectionItem*) {
  if (bar_) bar_->UpdatePanels();
}

// ---------------------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
  panels_ = std::make_unique<TStatusPanels>(this);
  canvas_ = std::make_unique<TCanvas>();
  width_ = 150;
  height_ = 19;
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, STATUSCLASSNAMEA);
  // These styles stop the control from placing and sizing itself, which would compete with the
  // alBottom alignment set in the constructor.
  p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;
  if (sizeGrip_) p.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::InitializeWindow() { UpdatePanels(); }

void TStatusBar::UpdatePanels() {
  if (!HandleAllocated()) return;
  SendMessageA(handle_, SB_SIMPLE, simplePanel_ ? TRUE : FALSE, 0);
  if (simplePanel_) {
    // In simple mode the text belongs to part 255, apart from the numbered panels, so their texts
    // are not overwritten.
    SendMessageA(handle_, SB_SETTEXTA, 255 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(simpleText_.c_str()));
    return;
  }
  const int n = panels_->Count();
  if (n == 0) {
    // Without panels the bar is one part that shows SimpleText.
    int right = -1;
    SendMessageA(handle_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
    SendMessageA(handle_, SB_SETTEXTA, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(simpleText_.c_str()));
    return;
  }
  // Right edges from the widths; the last panel reaches the end of the bar.
  std::vector<int> rights(static_cast<size_t>(n));
  int x = 0;
  for (int i = 0; i < n; ++i) {
    x += panels_->Items(i)->Width();
    rights[static_cast<size_t>(i)] = i == n - 1 ? -1 : x;
  }
  // The parts must exist before the texts are sent to them.
  SendMessageA(handle_, SB_SETPARTS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(rights.data()));
  for (int i = 0; i < n; ++i) {
    TStatusPanel* p = panels_->Items(i);
    // The low byte holds the part number and the drawing flags are added above it. pbLowered adds
    // none, because a sunken border is the control's default.
    WPARAM flags = static_cast<WPARAM>(i);
    if (p->Bevel() == pbNone) flags |= SBT_NOBORDERS;
    if (p->Bevel() == pbRaised) flags |= SBT_POPOUT;
    if (p->Style() == psOwnerDraw) {
      // For an owner-drawn part the last argument is plain data, not text, so the panel's Text is
      // not shown by the control.
      SendMessageA(handle_, SB_SETTEXTA, flags | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(p));
      continue;
    }
    // The control centres text after one tab and right-aligns it after two.
    std::string text = p->Alignment() == taCenter ? "\t" + p->Text()
                       : p->Alignment() == taRightJustify ? "\t\t" + p->Text()
                                                          : p->Text();
    SendMessageA(handle_, SB_SETTEXTA, flags, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void TStatusBar::SetSimplePanel(bool v) {
  if (v == simplePanel_) return;
  simplePanel_ = v;
  UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::string& v) {
  if (v == simpleText_) return;
  simpleText_ = v;
  // Also needed outside simple mode, since a bar without panels shows this text too.
  UpdatePanels();
}

void TStatusBar::SetSizeGrip(bool v) {
  if (v == sizeGrip_) return;
  sizeGrip_ = v;
  // The grip is a style given in CreateParams, so an existing window has to be made anew.
  if (HandleAllocated()) RecreateWnd();
}

void TStatusBar::SetBorderWidth(int v) {
  if (v < 0) v = 0;
  if (v == borderWidth_) return;
  borderWidth_ = v;
  if (HandleAllocated()) FrameChanged(handle_);
}

void TStatusBar::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_NCCALCSIZE: {
      DefaultHandler(m);
      ShrinkNonClientRect(*NCCalcSizeRect(m.WParam, m.LParam), borderWidth_);
      return;
    }
    case WM_PAINT:
    case WM_ERASEBKGND:
      DefaultHandler(m);
      return;
    case WM_SIZE:
      TWinControl::Dispatch(m);
      // The last panel ends at the bar's right edge, so a new width changes its look and not just
      // the uncovered strip.
      InvalidateRect(handle_, nullptr, TRUE);
      return;
    case CN_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
      const int i = static_cast<int>(d->itemID);
      // The index is checked against the current panels, and an itemID of all ones becomes -1 and
      // fails the first test. The message still counts as handled when nothing is drawn.
      if (i >= 0 && i < panels_->Count() && OnDrawPanel) {
        TCanvasDCLease lease(canvas_.get(), d->hDC);
        canvas_->Font()->Assign(Font());
        OnDrawPanel(this, panels_->Items(i), d->rcItem);
      }
      m.Result = TRUE;
      return;
    }
    default:
      TWinControl::Dispatch(m);
      return;
  }
}

}  // namespace qv
