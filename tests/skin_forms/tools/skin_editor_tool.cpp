// A stand-in for the skin editor, run by the tests as a process of its own: a top-level
// window titled "Skin Editor" that answers the preview handshake and, on the test's request,
// pushes live skin blocks to a previewing form.
//
//   skin_editor_tool <accept|refuse> <skin directory>
//
// Messages the test sends to the tool's window:
//   $A400 (WParam 3, LParam form)  the handshake: counted; answered 1 (accept) or 0 (refuse)
//   WM_APP + 0                     answers the number of handshake messages seen
//   WM_APP + 1                     answers the form window announced last
//   WM_APP + 2 (WParam kind, LParam target or 0 for the announced form)
//                                  sends block `kind` by WM_COPYDATA and answers its result
//                                  (-1 when the send failed)
//   WM_APP + 3                     ends the tool
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kPreviewCmd = 0xA400;
constexpr size_t kName = 128, kDir = 513, kText = 30001;
constexpr size_t kBlock = 4 + kName + kDir + kText;  // 30646

bool g_accept = true;
std::string g_dir;
LONG g_handshakes = 0;
HWND g_announced = nullptr;

// Kinds: 1 valid, 2 wrong tag, 3 one byte short, 4 one byte long, 5 a name that fills its
// field without a zero byte, 6 a skin text that fills the last field without a zero byte,
// 7 the complete skin "Full" whose text the tool reads from <skin directory>\Full\Options.dat.
std::string MakeBlock(WPARAM kind) {
  std::string b(kBlock, '\0');
  const unsigned tag = kind == 2 ? 0xA401u : 0xA400u;
  std::memcpy(&b[0], &tag, 4);
  std::string name = kind == 5 ? std::string(kName, 'N') : kind == 6 ? "Live6" : kind == 7 ? "Full" : "Live";
  std::memcpy(&b[4], name.data(), name.size());
  std::memcpy(&b[4 + kName], g_dir.data(), g_dir.size() < kDir ? g_dir.size() : kDir - 1);
  // A FORM section keeps the previewed form skinned, so that it takes the next push.
  std::string text = "[GLOBALINFO]\r\nCOLOR=77\r\n[FORM]\r\nCOLOR=8421504\r\n[PUSHED]\r\nCOLOR=5\r\n";
  if (kind == 7) {
    text.clear();
    if (FILE* f = std::fopen((g_dir + "\\Full\\Options.dat").c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    if (text.size() >= kText) text.resize(kText - 1);
  }
  std::memcpy(&b[4 + kName + kDir], text.data(), text.size());
  if (kind == 6)
    for (size_t i = 4 + kName + kDir + text.size(); i < kBlock; ++i) b[i] = '\n';
  if (kind == 3) b.resize(kBlock - 1);
  if (kind == 4) b.push_back('x');
  return b;
}

LRESULT CALLBACK EditorProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kPreviewCmd:
      if (wp == 3) {
        ++g_handshakes;
        g_announced = reinterpret_cast<HWND>(lp);
        return g_accept ? 1 : 0;
      }
      return 0;
    case WM_APP + 0:
      return g_handshakes;
    case WM_APP + 1:
      return reinterpret_cast<LRESULT>(g_announced);
    case WM_APP + 2: {
      HWND target = lp ? reinterpret_cast<HWND>(lp) : g_announced;
      std::string block = MakeBlock(wp);
      COPYDATASTRUCT cds{};
      cds.dwData = 0;
      cds.cbData = static_cast<DWORD>(block.size());
      cds.lpData = block.data();
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(wnd), reinterpret_cast<LPARAM>(&cds),
                               SMTO_NORMAL, 20000, &result))
        return -1;
      return static_cast<LRESULT>(result);
    }
    case WM_APP + 3:
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(wnd, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_accept = argc < 2 || std::strcmp(argv[1], "refuse") != 0;
  if (argc >= 3) g_dir = argv[2];
  WNDCLASSA wc{};
  wc.lpfnWndProc = EditorProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QuorvelSkinEditorStandIn";
  if (!RegisterClassA(&wc)) return 2;
  HWND wnd = CreateWindowExA(0, wc.lpszClassName, "Skin Editor", WS_OVERLAPPEDWINDOW, -3000, -3000, 200, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
  if (!wnd) return 3;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
