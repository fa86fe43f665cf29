// What one skin switch of the shown compose form costs per window in calls to the system:
// the three broadcasts reach every skinned window once each, and around them a window
// paints once, after the thaw, and asks nothing twice. Under Wine each send costs tens of
// microseconds, so work that one window repeats during a switch becomes slow; the numbers
// guard against that (they are counts, never times).
#include <cstdio>
#include <string>

#include "admin_fixture.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "platform/gui_test_support.h"
#include "support/call_counter.h"

namespace {

using qv::skin::TsSkinManager;

// Measured when the skin-change animation stopped updating the form it still holds (the held
// form and the check boxes that wait for its background painted nothing there and again after
// the thaw): 137 sends (146 before), 120 skin commands (129), 33 DC calls and 36 region calls.
// Each control gets the three broadcasts once, asked first whether it is skinned (the fourth
// question is the animation's picture of the form).
constexpr int kMaxSends = 140, kMaxAlpha = 123, kMaxDC = 34, kMaxRegion = 38;

void Settle(DWORD Millis) {
  const DWORD end = GetTickCount() + Millis;
  qv_test::PumpUntil([&] { return static_cast<int>(end - GetTickCount()) <= 0; }, Millis + 1000);
}

std::string ClassOf(HWND Wnd) {
  char cls[64] = "";
  GetClassNameA(Wnd, cls, sizeof cls);
  return cls;
}

TEST_F(AdminFormsTest, SkinSwitchOfTheComposeFormDoesEachWindowsWorkOnce) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  qv::skin::InitSkinEngine();
  CreateForms();
  auto* manager = admin::Form1->Find<TsSkinManager>("sSkinManager1");
  ASSERT_NE(manager, nullptr);
  admin::Form1->SetBounds(40, 40, admin::Form1->Width(), admin::Form1->Height());
  admin::Form1->Show();
  SetForegroundWindow(admin::Form1->Handle());
  Settle(1500);  // the show effects and fades are over
  manager->SetSkinName(manager->SkinName());
  Settle(1500);

  qv_test::TCallCounter count(qv::skin::SM_ALPHACMD);
  manager->SetSkinName(manager->SkinName());
  qv_test::PumpPending();
  RecordProperty("cost", count.Summary());
  std::printf("one skin switch: %s\n", count.Summary().c_str());
  for (const auto& w : count.ReceivedByWindow) {
    std::string line = ClassOf(w.first) + ": messages " + std::to_string(w.second);
    auto p = count.Paints.find(w.first);
    line += ", paints " + std::to_string(p == count.Paints.end() ? 0 : p->second);
    auto n = count.NcPaints.find(w.first);
    line += ", frame paints " + std::to_string(n == count.NcPaints.end() ? 0 : n->second);
    line += ", skin commands";
    auto a = count.AlphaByWindow.find(w.first);
    if (a != count.AlphaByWindow.end())
      for (const auto& c : a->second) line += " " + std::to_string(c.first) + ":" + std::to_string(c.second);
    std::printf("  %s\n", line.c_str());
  }
  const HWND form = admin::Form1->Handle();
  for (const auto& w : count.AlphaByWindow) {
    const std::string cls = ClassOf(w.first);
    auto of = [&](int cmd) {
      auto i = w.second.find(cmd);
      return i == w.second.end() ? 0 : i->second;
    };
    if (cls == "TMemo") continue;  // not skinned: asked only
    EXPECT_EQ(of(qv::skin::AC_NEWSKIN), 1) << cls;
    EXPECT_EQ(of(qv::skin::AC_STOPANIMATION), 1) << cls;
    EXPECT_EQ(of(qv::skin::AC_REFRESH), 1) << cls;
    EXPECT_LE(of(qv::skin::AC_QUERYSKINNED), 4) << cls;
  }
  ASSERT_GT(count.NcPaints.size(), 1u);
  // The form's frame paint that sets the new skin's region ends there and asks for one more.
  for (const auto& p : count.NcPaints)
    EXPECT_LE(p.second, p.first == form ? 2 : 1) << "WM_NCPAINT to a " << ClassOf(p.first);
  // Nothing paints while the animation still holds the form: the form and each control
  // (check boxes, which wait for the form's background, included) paint once after the thaw.
  for (const auto& p : count.Paints) EXPECT_EQ(p.second, 1) << "WM_PAINT to a " << ClassOf(p.first);
  EXPECT_LE(count.Sends, kMaxSends);
  EXPECT_LE(count.AlphaTotal(), kMaxAlpha);
  EXPECT_LE(count.DCCalls, kMaxDC);
  EXPECT_LE(count.RegionCalls, kMaxRegion);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
