// What the system calls of a skin switch cost alone, in a plain program without the skin
// engine: the packed file read in one open (CreateFile, GetFileSizeEx, ReadFile, CloseHandle,
// as gdi/whole_file reads it), the same read after other work of the program (a spin, heap
// blocks made and freed, bitmaps made in a memory device context), its parts, the look for a
// file, the sends of an apply to a plain form with 20 buttons (three skin commands, each with
// the form's question and a question to each of the 21 windows), and 261 heap blocks made and
// freed. Under Wine each open, first use of the file's descriptor and close is a trip to the
// Wine server; a send to a window of the same thread is not. What a switch cannot go below on
// this system. Run by hand:
//   wine build-rel/bench/bench_wine_calls.exe <path of "Snow Leopard.asz">
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double MicrosNow() {
  static const double perMicro = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / perMicro;
}

// The median and the fastest of 41 samples of one call of F, in us (after 5 to warm up).
template <class F>
void Print(const char* What, F f) {
  for (int i = 0; i < 5; ++i) f();
  std::vector<double> runs;
  for (int r = 0; r < 41; ++r) {
    const double t0 = MicrosNow();
    f();
    runs.push_back(MicrosNow() - t0);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("  %-58s %8.1f us (fastest %.1f)\n", What, runs[runs.size() / 2], runs[0]);
}

LRESULT CALLBACK PlainProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: bench_wine_calls <packed skin file>\n");
    return 1;
  }
  std::string path = argv[1];
  std::replace(path.begin(), path.end(), '/', '\\');
  std::vector<uint8_t> bytes;
  auto open = [&] {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  auto readWhole = [&] {
    HANDLE h = open();
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    bytes.resize(size_t(size.QuadPart));
    DWORD got = 0;
    ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(h);
  };
  std::printf("the file (%s):\n", path.c_str());
  Print("whole read: CreateFile, GetFileSizeEx, ReadFile, CloseHandle", readWhole);
  // The same read after other work of the program: what a decode leaves behind (blocks of the
  // heap made and freed, a 32-bit bitmap made in a memory device context and freed) and a
  // plain spin. In a switch the read follows the program's own work (the benchmark times it
  // after the yardstick's 2 to 3 ms): the Wine server has fallen asleep meanwhile.
  auto readAfter = [&](const char* What, auto Before) {
    std::vector<double> runs;
    for (int r = 0; r < 41; ++r) {
      Before();
      const double t0 = MicrosNow();
      readWhole();
      runs.push_back(MicrosNow() - t0);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("  %-58s %8.1f us (fastest %.1f)\n", What, runs[runs.size() / 2], runs[0]);
  };
  readAfter("whole read after 2.5 ms of the program's own work", [] {
    const double until = MicrosNow() + 2500;
    while (MicrosNow() < until) {
    }
  });
  readAfter("whole read after 188 heap blocks made and freed (350 KB)", [] {
    std::vector<void*> b(188);
    for (size_t i = 0; i < b.size(); ++i) b[i] = std::malloc(16 + (i * 977) % 3700);
    for (void* p : b) std::free(p);
  });
  readAfter("whole read after two bitmaps made in a DC and freed", [] {
    for (int i = 0; i < 2; ++i) {
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
      bi.bmiHeader.biWidth = 64;
      bi.bmiHeader.biHeight = -48;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      HGDIOBJ old = SelectObject(dc, bmp);
      for (int y = 0; y < 48; ++y) GdiFlush();
      SelectObject(dc, old);
      DeleteObject(bmp);
      DeleteDC(dc);
    }
  });
  Print("CreateFile and CloseHandle alone", [&] { CloseHandle(open()); });
  Print("CreateFile, GetFileSizeEx, CloseHandle (the fd asked)", [&] {
    HANDLE h = open();
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    CloseHandle(h);
  });
  {
    HANDLE h = open();
    Print("ReadFile again on an open file (from its start)", [&] {
      SetFilePointer(h, 0, nullptr, FILE_BEGIN);
      DWORD got = 0;
      ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    });
    CloseHandle(h);
  }
  Print("GetFileAttributesExA (the look for a file)", [&] {
    WIN32_FILE_ATTRIBUTE_DATA d;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d);
  });

  WNDCLASSA wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvPlainBenchWindow";
  RegisterClassA(&wc);
  HWND form = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, -3000, -3000, 400, 400, nullptr,
                              nullptr, wc.hInstance, nullptr);
  std::vector<HWND> windows{form};
  for (int i = 0; i < 20; ++i)
    windows.push_back(CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 10 + i * 18, 100, 16, form,
                                      nullptr, wc.hInstance, nullptr));
  ShowWindow(form, SW_SHOWNA);
  const UINT command = RegisterWindowMessageA("QvPlainBenchCommand");
  std::printf("sends to windows of the same thread (a form and 20 children):\n");
  Print("one SendMessage", [&] { SendMessageA(form, command, 0, 0); });
  Print("66 SendMessage (an apply to the plain form: 3 x 22)", [&] {
    for (int round = 0; round < 3; ++round) {
      SendMessageA(form, command, 1, 0);
      for (HWND w : windows) SendMessageA(w, command, 0, 0);
    }
  });

  std::printf("allocations (malloc and free, msvcrt):\n");
  std::vector<void*> blocks(261);
  Print("261 blocks of 16 B to 4 KB made, all kept, then freed", [&] {
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = std::malloc(16 + (i * 977) % 4096);
    for (void* b : blocks) std::free(b);
  });
  Print("the same on the process heap (HeapAlloc, HeapFree)", [&] {
    HANDLE heap = GetProcessHeap();
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = HeapAlloc(heap, 0, 16 + (i * 977) % 4096);
    for (void* b : blocks) HeapFree(heap, 0, b);
  });
  DestroyWindow(form);
  return 0;
}
