// What one full repaint of the skinned compose form costs in calls to the system: every
// window is painted once, and the sends, skin commands, DC and region calls stay at or below
// the numbers measured when the repaint was made lean. Under Wine each send costs tens of
// microseconds, so a repaint that asks again what it knows already becomes slow; the numbers
// guard against that (they are counts, never times).
#include "admin_fixture.h"
#include "gdi/alpha_message.h"
#include "gdi/skin_engine_startup.h"
#include "platform/gui_test_support.h"
#include "support/call_counter.h"

namespace {

// Measured on the lean repaint: 24 sends (22 of them skin commands: 7 parent-painted notes,
// 5 preparing, 1 partly-covered, 4 skin-index and 5 background questions; 2 button-state
// questions, one per push button), 6 DC calls and 34 region calls. Before the form kept its
// answers for the paint it took 51 sends, before the buttons held their state for a paint 34;
// before the bit buttons kept a copy of their window's region, 38 region calls.
constexpr int kMaxSends = 26, kMaxAlpha = 24, kMaxDC = 6, kMaxRegion = 36;

void Settle(DWORD Millis) {
  const DWORD end = GetTickCount() + Millis;
  qv_test::PumpUntil([&] { return static_cast<int>(end - GetTickCount()) <= 0; }, Millis + 1000);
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
  FullRepaint(form);
  RecordProperty("cost", count.Summary());
  std::printf("one repaint: %s\n", count.Summary().c_str());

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
  // The numbers of the lean repaint (a little room above them for the system's own sends).
  EXPECT_LE(count.Sends, kMaxSends);
  EXPECT_LE(count.AlphaTotal(), kMaxAlpha);
  EXPECT_LE(count.DCCalls, kMaxDC);
  EXPECT_LE(count.RegionCalls, kMaxRegion);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
