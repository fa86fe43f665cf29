// An adapter on a foreign window: the class library's reflected notifications sent from
// another thread go to the window's own procedure, as they would without the adapter, and
// never reach the adapter; this thread's own sends still do.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gui/messages/messages.h"
#include "gui/messages/reflected_messages.h"
#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {
namespace {

class TReflectRecorder : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  std::vector<UINT> Seen;
  void WndProc(TMessage& m) override {
    if (IsReflectedMessage(m.Msg)) Seen.push_back(m.Msg);
    TacMainWnd::WndProc(m);
  }
};

TEST_F(AdapterTest, ReflectedNotificationsFromAnotherThreadPassTheAdapterBy) {
  HWND w = PlainChild();
  ASSERT_TRUE(w);
  TacMainWnd* adapter = Create<TReflectRecorder>(w, nullptr, nullptr, "EDIT", false);
  auto* recorder = static_cast<TReflectRecorder*>(adapter);
  for (UINT msg : {CN_NOTIFY, CN_DRAWITEM, CN_MEASUREITEM}) {
    SCOPED_TRACE(msg);
    std::atomic<bool> done{false};
    bool delivered = false;
    std::thread sender([&] {
      DWORD_PTR answer = 0;
      delivered = SendMessageTimeoutA(w, msg, 0, 0x10, SMTO_NORMAL, 5000, &answer) != 0;
      done = true;
    });
    const DWORD start = GetTickCount();
    while (!done && GetTickCount() - start < 10000) Pump(5);
    sender.join();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(OriginalCount(msg), 1) << "the window's own procedure gets it";
  }
  EXPECT_TRUE(recorder->Seen.empty());
  // This thread's own send reaches the adapter.
  SendOwnMessage(w, CN_NOTIFY, 0, 0);
  EXPECT_EQ(recorder->Seen, (std::vector<UINT>{CN_NOTIFY}));
  UnsubclassWnd(w, true, false, adapter);
  DestroyWindow(w);
}

}  // namespace
}  // namespace qv::skin::test
