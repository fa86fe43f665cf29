// What one full repaint of the skinned compose form costs in calls to the system: every
// window is painted once, and the sends, skin commands, DC and region calls stay at or below
// the numbers measured when the repaint was made lean. Under Wine each send costs tens of
// microseconds, so a repaint that asks again what it knows already becomes slow; the numbers
// guard against that (they are counts, never times).
#include <cstdio>
#include <map>
#include <string>

#include <functional>
#include <vector>

#include "admin_fixture.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "platform/gui_test_support.h"
#include "skin_forms/screen_capture.h"
#include "support/call_counter.h"

namespace {

// Measured on the lean repaint: 24 sends (22 of them skin commands: 7 parent-painted notes,
// 5 preparing, 1 partly-covered, 4 skin-index and 5 background questions; 2 button-state
// questions, one per push button), 2 DC calls (the window DCs of the form's and the edit's
// frames) and 34 region calls. Before the form kept its answers for the paint it took 51
// sends, before the buttons held their state for a paint 34; before the bit buttons kept a
// copy of their window's region, 38 region calls; before the push buttons painted through
// their paint's DC, 4 DC calls.
constexpr int kMaxSends = 26, kMaxAlpha = 24, kMaxDC = 2, kMaxRegion = 36;

void Settle(DWORD Millis) {
  const DWORD end = GetTickCount() + Millis;
  qv_test::PumpUntil([&] { return static_cast<int>(end - GetTickCount()) <= 0; }, Millis + 1000);
}

std::string ClassOf(HWND Wnd) {
  char cls[64] = "";
  if (Wnd) GetClassNameA(Wnd, cls, sizeof cls);
  return Wnd ? cls : "(memory DCs)";
}

// One line per window: its messages, paints and the calls that concern it.
void PrintByWindow(const qv_test::TCallCounter& Count) {
  std::map<HWND, int> windows;
  for (const auto& w : Count.ReceivedByWindow) windows[w.first] = 0;
  for (const auto& w : Count.CallsByWindow) windows[w.first] = 0;
  for (const auto& w : windows) {
    auto of = [](const auto& Map, HWND Wnd) {
      auto i = Map.find(Wnd);
      return i == Map.end() ? 0 : i->second;
    };
    std::string line = ClassOf(w.first) + ": messages " + std::to_string(of(Count.ReceivedByWindow, w.first)) +
                       ", paints " + std::to_string(of(Count.Paints, w.first)) + ", frame paints " +
                       std::to_string(of(Count.NcPaints, w.first)) + ", skin commands";
    auto a = Count.AlphaByWindow.find(w.first);
    if (a != Count.AlphaByWindow.end())
      for (const auto& c : a->second) line += " " + std::to_string(c.first) + ":" + std::to_string(c.second);
    line += "; calls";
    auto c = Count.CallsByWindow.find(w.first);
    if (c != Count.CallsByWindow.end())
      for (const auto& n : c->second) line += " " + n.first + " " + std::to_string(n.second);
    std::printf("  %s\n", line.c_str());
  }
}

void FullRepaint(HWND Form) {
  RedrawWindow(Form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qv_test::PumpPending();
}

TEST_F(AdminFormsTest, FullRepaintOfTheComposeFormPaintsEachWindowOnceWithFewCalls) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  qv::skin::InitSkinEngine();
  CreateForms();
  admin::Form1->SetBounds(40, 40, admin::Form1->Width(), admin::Form1->Height());
  admin::Form1->Show();
  SetForegroundWindow(admin::Form1->Handle());
  Settle(1500);  // the show effects and fades are over
  const HWND form = admin::Form1->Handle();
  FullRepaint(form);

  qv_test::TCallCounter count(qv::skin::SM_ALPHACMD);
  count.ByWindow = true;
  FullRepaint(form);
  RecordProperty("cost", count.Summary());
  std::printf("one repaint: %s\n", count.Summary().c_str());
  PrintByWindow(count);

  // Each window is painted once, the form and every child window.
  ASSERT_GT(count.ReceivedOf(WM_PAINT), 1);
  for (const auto& p : count.Paints) {
    char cls[64] = "";
    GetClassNameA(p.first, cls, sizeof cls);
    EXPECT_EQ(p.second, 1) << "WM_PAINT to a " << cls;
  }
  for (const auto& p : count.NcPaints) {
    char cls[64] = "";
    GetClassNameA(p.first, cls, sizeof cls);
    EXPECT_LE(p.second, 1) << "WM_NCPAINT to a " << cls;
  }
  // Per window, the device contexts it takes beyond its paint's and the blits into it: the
  // frames of the form and the edit are painted through a window DC, the rest through the
  // paint's DC; a push button draws its cache once (its corners go first only when its
  // window gets a new region, and the window keeps its region here).
  struct PerWindow {
    const char* Class;
    int DCs, Blits;
  };
  const PerWindow most[] = {
      {"TForm1", 1, 7},      // the frame's four strips, the client, the two labels
      {"TsEdit", 1, 4},      // its frame's strips
      {"TsBitBtn", 0, 1},    // its cache
      {"TsCheckBox", 0, 1},  // its cache
      {"TMemo", 0, 0},       // painted by the system
  };
  int windows = 0;
  for (const auto& w : count.CallsByWindow) {
    if (!w.first) continue;  // memory DCs
    const std::string cls = ClassOf(w.first);
    for (const PerWindow& m : most) {
      if (cls != m.Class) continue;
      ++windows;
      const int dcs = count.CallsOf(w.first, "GetDC") + count.CallsOf(w.first, "GetDCEx") +
                      count.CallsOf(w.first, "GetWindowDC");
      EXPECT_LE(dcs, m.DCs) << cls;
      EXPECT_LE(count.CallsOf(w.first, "BitBlt"), m.Blits) << cls;
      EXPECT_EQ(count.CallsOf(w.first, "ReleaseDC"), dcs) << cls;
    }
  }
  EXPECT_GE(windows, 7) << "the form and its child windows were seen";
  // The numbers of the lean repaint (a little room above them for the system's own sends).
  EXPECT_LE(count.Sends, kMaxSends);
  EXPECT_LE(count.AlphaTotal(), kMaxAlpha);
  EXPECT_LE(count.DCCalls, kMaxDC);
  EXPECT_LE(count.RegionCalls, kMaxRegion);
  EXPECT_TRUE(messages.empty());
}

// What the screen shows of a window, as rows of pixels.
std::vector<uint32_t> Shown(HWND Wnd) {
  std::unique_ptr<qv::TBitmap> shot = qv::skin::test_screen::ScreenShot(Wnd);
  const qv::skin::PixelView v = qv::skin::PixelViewOf(shot.get());
  std::vector<uint32_t> px;
  for (int y = 0; y < v.Height; ++y)
    for (int x = 0; x < v.Width; ++x) px.push_back(v.At(x, y) & 0xFFFFFF);
  return px;
}

// A form paint handler that fills the client area with one colour: a new form background
// that reaches the controls only through the form's picture.
class TFormFill : public qv::TObject {
 public:
  qv::TForm* Form = nullptr;
  qv::TColor Colour = qv::clRed;
  void Paint(qv::TObject*) {
    qv::TCanvas* c = Form->Canvas();
    c->Brush()->SetColor(Colour);
    RECT r{0, 0, Form->ClientWidth(), Form->ClientHeight()};
    c->FillRect(r);
  }
};

// The push buttons and check boxes keep their cache from paint to paint: a full repaint with
// nothing changed builds none of them, and each change of what a control shows is on the
// screen after the repaint that follows it, as a control built afresh shows it.
TEST_F(AdminFormsTest, ARepaintBuildsAControlsCacheOnlyWhenWhatItShowsChanged) {
  using qv::skin::TsBitBtn;
  using qv::skin::TsCheckBox;
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  qv::skin::InitSkinEngine();
  CreateForms();
  admin::Form1->SetBounds(40, 40, admin::Form1->Width(), admin::Form1->Height());
  admin::Form1->Show();
  SetForegroundWindow(admin::Form1->Handle());
  Settle(1500);
  const HWND form = admin::Form1->Handle();
  auto* send = admin::Form1->Find<TsBitBtn>("sBitBtn1");
  auto* settings = admin::Form1->Find<TsBitBtn>("sBitBtn2");
  auto* toAll = admin::Form1->Find<TsCheckBox>("sCheckBox1");
  auto* toPlaces = admin::Form1->Find<TsCheckBox>("sCheckBox2");
  auto* toUsers = admin::Form1->Find<TsCheckBox>("sCheckBox3");
  auto* provider = admin::Form1->Find<qv::skin::TsSkinProvider>("sSkinProvider1");
  ASSERT_TRUE(send && settings && toAll && toPlaces && toUsers && provider);
  FullRepaint(form);

  auto builds = [&] {
    return std::vector<int>{send->CacheBuilds(), settings->CacheBuilds(), toAll->CacheBuilds(),
                            toPlaces->CacheBuilds(), toUsers->CacheBuilds()};
  };
  const std::vector<int> before = builds();
  FullRepaint(form);
  FullRepaint(form);
  EXPECT_EQ(builds(), before) << "a repaint with nothing changed built a cache";

  TFormFill fill;
  fill.Form = admin::Form1;
  struct Change {
    const char* name;
    qv::TWinControl* control;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"caption of a check box", toAll, [&] { toAll->SetCaption("Alle zusammen"); }},
      {"caption of a button", send, [&] { send->SetCaption("Abschicken"); }},
      {"check state", toPlaces, [&] { toPlaces->SetChecked(!toPlaces->Checked()); }},
      {"hover over a button", settings,
       [&] { settings->Perform(qv::CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(settings)); }},
      {"button disabled", send, [&] { send->SetEnabled(false); }},
      {"font of a check box", toUsers,
       [&] { toUsers->Font()->SetStyle(toUsers->Font()->Style() | qv::fsBold); }},
      {"size of a button", settings, [&] { settings->SetWidth(settings->Width() - 12); }},
      {"form background", toUsers,
       [&] {
         admin::Form1->OnPaint = qv::TNotifyEvent(&fill, &TFormFill::Paint);
         provider->SkinData()->BgDirty = true;
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const HWND w = c.control->Handle();
    const std::vector<uint32_t> old = Shown(w);
    c.apply();
    Settle(600);  // a hover fades in: the picture is compared once the fade has ended
    FullRepaint(form);
    qv::skin::test_screen::PumpPaints();
    const std::vector<uint32_t> shown = Shown(w);
    EXPECT_NE(shown, old) << "the change does not show";
    // The same control built afresh: its kept picture dropped, then painted alone.
    if (auto* b = dynamic_cast<TsBitBtn*>(c.control)) b->PrepareCache();
    if (auto* b = dynamic_cast<TsCheckBox*>(c.control)) b->RebuildCache();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    qv::skin::test_screen::PumpPaints();
    EXPECT_EQ(Shown(w), shown) << "the repaint after the change showed a stale picture";
  }
  admin::Form1->OnPaint = qv::TNotifyEvent();
  EXPECT_TRUE(messages.empty());
}

}  // namespace
