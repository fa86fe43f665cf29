#include "gui/messages/reflected_messages.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "gui/messages/messages.h"

namespace qv {

namespace {

thread_local HHOOK guardHook = nullptr;

LRESULT CALLBACK GuardProc(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && LParam) {
    auto* msg = reinterpret_cast<MSG*>(LParam);
    if (IsPointerMessage(msg->message, msg->wParam)) {
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(guardHook, Code, WParam, LParam);
}

// The sends of this thread in progress, innermost first: each record lives on the stack of
// its SendOwnMessage and links to the one around it.
struct TOwnSend {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  const TOwnSend* Outer;
};
thread_local const TOwnSend* innermostSend = nullptr;

// Read by every window procedure on every message: a few slots filled once, read without a
// lock.
constexpr int kMaxPointerTests = 8;
std::atomic<TPointerMessageTest> pointerTests[kMaxPointerTests];
std::atomic<int> pointerTestCount{0};
std::mutex addLock;

}  // namespace

bool IsReflectedMessage(UINT Msg) {
  if (Msg < CN_BASE || Msg >= CN_BASE + WM_USER) return false;
  switch (Msg) {
    case CN_CHARTOITEM: case CN_COMMAND: case CN_COMPAREITEM: case CN_CTLCOLORBTN: case CN_CTLCOLORDLG:
    case CN_CTLCOLOREDIT: case CN_CTLCOLORLISTBOX: case CN_CTLCOLORMSGBOX: case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: case CN_DELETEITEM: case CN_DRAWITEM: case CN_HSCROLL: case CN_MEASUREITEM:
    case CN_PARENTNOTIFY: case CN_VKEYTOITEM: case CN_VSCROLL: case CN_KEYDOWN: case CN_KEYUP: case CN_CHAR:
    case CN_SYSKEYDOWN: case CN_SYSCHAR: case CN_NOTIFY:
      return true;
    default:
      return false;
  }
}

void AddPointerMessages(TPointerMessageTest Test) {
  if (!Test) return;
  std::lock_guard<std::mutex> g(addLock);
  const int n = pointerTestCount.load();
  for (int i = 0; i < n; ++i)
    if (pointerTests[i].load() == Test) return;
  if (n == kMaxPointerTests) throw std::logic_error("AddPointerMessages: too many tests");
  pointerTests[n].store(Test);
  pointerTestCount.store(n + 1);
}

bool IsPointerMessage(UINT Msg, WPARAM WParam) {
  if (IsReflectedMessage(Msg)) return true;
  const int n = pointerTestCount.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i)
    if (pointerTests[i].load(std::memory_order_relaxed)(Msg, WParam)) return true;
  return false;
}

LRESULT SendOwnMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  struct TScope {
    TOwnSend record;
    explicit TScope(const TOwnSend& r) : record(r) { innermostSend = &record; }
    ~TScope() { innermostSend = record.Outer; }
  } scope(TOwnSend{Msg, WParam, LParam, innermostSend});
  return SendMessageA(Wnd, Msg, WParam, LParam);
}

// Only the innermost send counts: a message of another thread or process that arrives while
// an own send is in progress (its handler waits for something and serves sent messages
// meanwhile) is that other sender's, whatever the own sends around it. Should it carry the
// very values of the send in progress, its pointer is that send's, still valid.
bool MessageSentByThisThread(UINT Msg, WPARAM WParam, LPARAM LParam) {
  const TOwnSend* s = innermostSend;
  return s && s->Msg == Msg && s->WParam == WParam && s->LParam == LParam;
}

bool PointerMessageFromOutside(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return IsPointerMessage(Msg, WParam) && !MessageSentByThisThread(Msg, WParam, LParam);
}

bool GuardPointerMessages() {
  if (!guardHook) guardHook = SetWindowsHookExA(WH_GETMESSAGE, GuardProc, nullptr, GetCurrentThreadId());
  return guardHook != nullptr;
}

void RemovePointerMessageGuard() {
  if (guardHook) UnhookWindowsHookEx(guardHook);
  guardHook = nullptr;
}

bool PointerMessageGuardActive() { return guardHook != nullptr; }

}  // namespace qv
