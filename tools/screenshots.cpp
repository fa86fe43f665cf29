// Takes the README's screenshots of the two programs as a user sees them. Started by
// scripts/screenshots.sh under Wine on a private display; it starts QuorvelClient and
// QuorvelAdmin as their own processes in the prepared start directories, drives them with
// real window messages, and saves each window as the screen shows it (a PNG of the
// screen's pixels cropped to the window's rectangle; outside the region of a shaped window
// transparent):
//   1. compose.png:  the admin's compose form with a message typed in;
//   2. settings.png: the settings form, opened with the "Einstellungen" button;
//   3. message.png:  the client's message window showing that message after "Senden".
// Windows are found by class and caption and waited for, never placed or timed blindly; a
// window counts as drawn once three captures in a row come out the same.
//
// usage: quorvel_screenshots <QuorvelAdmin.exe> <admin start dir> <QuorvelClient.exe>
//                            <client start dir> <output dir>
#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

constexpr double kWaitSeconds = 30;
constexpr double kSettleSeconds = 20;

// The message typed into the compose form and shown by the client.
constexpr const char* kMessage =
    "Die Server werden heute um 18 Uhr neu gestartet.\r\n"
    "Bitte speichern Sie vorher Ihre Arbeit.";

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;  // bottom-up rows of 24-bit pixels (blue, green, red), each padded to 4 bytes
  // For a window with a window region (a shaped frame): per pixel, top-down, whether it lies
  // inside the region; what lies outside is left transparent. Empty for a rectangular window.
  std::vector<uint8_t> inside;
  bool operator==(const Shot& o) const { return w == o.w && h == o.h && bgr == o.bgr && inside == o.inside; }
};

// The screen's pixels under the window's rectangle.
Shot Capture(HWND h) {
  Shot s;
  RECT r;
  if (!GetWindowRect(h, &r)) return s;
  s.w = r.right - r.left;
  s.h = r.bottom - r.top;
  if (s.w <= 0 || s.h <= 0) return Shot{};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = s.w;
  bi.bmiHeader.biHeight = s.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, s.w, s.h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const size_t stride = (static_cast<size_t>(s.w) * 3 + 3) & ~size_t(3);
    const auto* p = static_cast<const uint8_t*>(bits);
    s.bgr.assign(p, p + stride * static_cast<size_t>(s.h));
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(h, region);
  if (kind == SIMPLEREGION || kind == COMPLEXREGION) {
    s.inside.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) s.inside[static_cast<size_t>(y) * s.w + x] = PtInRegion(region, x, y) ? 1 : 0;
  }
  DeleteObject(region);
  return s;
}

void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG of the capture (RGBA when the window has a region), without dates or
// other ancillary chunks, so the same pixels always give the same file.
bool SavePng(const Shot& s, const std::string& file) {
  const size_t stride = (static_cast<size_t>(s.w) * 3 + 3) & ~size_t(3);
  const bool alpha = !s.inside.empty();
  std::string raw;
  raw.reserve((static_cast<size_t>(s.w) * (alpha ? 4 : 3) + 1) * static_cast<size_t>(s.h));
  for (int y = 0; y < s.h; ++y) {
    raw += '\0';  // no filter
    const uint8_t* row = &s.bgr[stride * static_cast<size_t>(s.h - 1 - y)];
    for (int x = 0; x < s.w; ++x) {
      const bool in = !alpha || s.inside[static_cast<size_t>(y) * s.w + x];
      raw += static_cast<char>(in ? row[3 * x + 2] : 0);
      raw += static_cast<char>(in ? row[3 * x + 1] : 0);
      raw += static_cast<char>(in ? row[3 * x] : 0);
      if (alpha) raw += static_cast<char>(in ? 0xFF : 0);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string header;
  Put32(header, static_cast<uint32_t>(s.w));
  Put32(header, static_cast<uint32_t>(s.h));
  // 8 bits, RGB or RGBA, deflate, no filter, no interlace
  header += std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", std::string());
  e2e::WriteFile(file, png);
  return e2e::ReadFile(file) == png;
}

// Lets the window's thread handle what is queued (paints included); false when it does not
// answer within a few seconds.
bool Answers(HWND h) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// Waits until the window is visible and drawn (show effects and fades over: three captures
// about 150 ms apart agree), then saves it. A window that keeps changing (something on it
// animates without end) is saved as it last looked, with a warning. False when the window
// never showed or the picture cannot be written.
bool ShootWhenSettled(HWND h, const std::string& file) {
  std::vector<Shot> last;
  bool settled = e2e::WaitUntil(
      [&] {
        if (!IsWindowVisible(h) || !Answers(h)) return false;
        Sleep(100);
        last.push_back(Capture(h));
        if (last.size() > 3) last.erase(last.begin());
        return last.size() == 3 && last[0].w > 0 && last[0] == last[1] && last[1] == last[2];
      },
      kSettleSeconds);
  if (!settled) {
    if (last.empty() || last.back().w == 0 || !IsWindowVisible(h)) {
      std::fprintf(stderr, "screenshots: the window for %s did not show\n", file.c_str());
      return false;
    }
    std::fprintf(stderr, "screenshots: warning: the window for %s kept changing for %.0f s; saved as it last looked\n",
                 file.c_str(), kSettleSeconds);
  }
  RECT r;
  GetWindowRect(h, &r);
  if (!SavePng(last.back(), file)) {
    std::fprintf(stderr, "screenshots: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("screenshots: %s (%ldx%ld at %ld,%ld)\n", file.c_str(), r.right - r.left, r.bottom - r.top, r.left,
              r.top);
  return true;
}

// A visible top-level window of the process with the class and caption, waited for.
HWND WaitVisible(const e2e::Process& p, const char* cls, const char* caption) {
  HWND h = nullptr;
  e2e::WaitUntil([&] { return (h = e2e::FindTopWindowOf(p.Id(), cls, caption, true)) != nullptr; }, kWaitSeconds);
  return h;
}

// The child window (any class: plain or skinned control) that shows Text.
struct ChildByText {
  const char* text;
  HWND found;
};
BOOL CALLBACK MatchChildText(HWND h, LPARAM lp) {
  auto* c = reinterpret_cast<ChildByText*>(lp);
  if (e2e::WindowText(h) == c->text) {
    c->found = h;
    return FALSE;
  }
  return TRUE;
}
HWND ChildWithText(HWND parent, const char* text) {
  ChildByText c{text, nullptr};
  EnumChildWindows(parent, MatchChildText, reinterpret_cast<LPARAM>(&c));
  return c.found;
}

// Says why a program did not get on: an error box it shows, or that it ended.
void Explain(const e2e::Process& p, const char* name) {
  if (!p.Running()) {
    std::fprintf(stderr, "screenshots: %s has ended\n", name);
    return;
  }
  if (HWND box = e2e::FindTopWindowOf(p.Id(), e2e::kDialogClass, std::string(), true))
    std::fprintf(stderr, "screenshots: %s shows \"%s\"\n", name, e2e::DialogText(box).c_str());
}

int Fail(const char* what, const e2e::Process* a, const e2e::Process* c) {
  std::fprintf(stderr, "screenshots: %s\n", what);
  if (a) Explain(*a, "QuorvelAdmin");
  if (c) Explain(*c, "QuorvelClient");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: quorvel_screenshots <QuorvelAdmin.exe> <admin start dir> <QuorvelClient.exe> "
                 "<client start dir> <output dir>\n");
    return 2;
  }
  const std::string adminExe = argv[1], adminDir = argv[2], clientExe = argv[3], clientDir = argv[4];
  const std::string out = argv[5];

  // Everything this helper starts ends with it, also when it is killed.
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
  limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);

  // The pointer in a corner of the screen, away from every window: no hover effects.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

  try {
    // The client first: it takes a message already waiting at its start as seen.
    e2e::Process client(clientExe, clientDir);
    e2e::Process admin(adminExe, adminDir);
    if (job) {
      AssignProcessToJobObject(job, OpenProcess(PROCESS_ALL_ACCESS, FALSE, client.Id()));
      AssignProcessToJobObject(job, OpenProcess(PROCESS_ALL_ACCESS, FALSE, admin.Id()));
    }
    // The client's form exists (hidden) once it polls.
    if (!e2e::WaitUntil([&] { return e2e::FindTopWindowOf(client.Id(), "TForm1", "Netzwerknachricht"); },
                        kWaitSeconds))
      return Fail("the client's form was not created", nullptr, &client);

    HWND compose = WaitVisible(admin, "TForm1", "Netzwerknachricht");
    if (!compose) return Fail("the compose form did not appear", &admin, nullptr);
    HWND memo = e2e::FindChild(compose, "TMemo");
    HWND send = ChildWithText(compose, "Senden");
    HWND settingsButton = ChildWithText(compose, "Einstellungen");
    if (!memo || !send || !settingsButton) return Fail("the compose form lacks its memo or buttons", &admin, nullptr);

    // The message typed into the memo key by key.
    e2e::Type(memo, kMessage);
    if (!e2e::WaitUntil([&] { return e2e::WindowText(memo) == kMessage; }, kWaitSeconds))
      return Fail("the message did not arrive in the memo", &admin, nullptr);
    if (!ShootWhenSettled(compose, out + "\\compose.png")) return Fail("no picture of the compose form", &admin, nullptr);

    // "Einstellungen" as a click delivers it.
    e2e::Click(settingsButton);
    HWND settings = WaitVisible(admin, "TForm2", "Einstellungen");
    if (!settings) return Fail("the settings form did not appear", &admin, nullptr);
    if (!ShootWhenSettled(settings, out + "\\settings.png")) return Fail("no picture of the settings form", &admin, nullptr);

    // "Senden"; the client polls every second and shows the message.
    e2e::Click(send);
    HWND message = WaitVisible(client, "TForm1", "Netzwerknachricht");
    if (!message) return Fail("the client did not show the message", &admin, &client);
    HWND shown = e2e::FindChild(message, "TMemo");
    if (!shown || !e2e::WaitUntil([&] { return e2e::WindowText(shown) == kMessage; }, kWaitSeconds))
      return Fail("the client's window does not show the message", &admin, &client);
    if (!ShootWhenSettled(message, out + "\\message.png")) return Fail("no picture of the message window", &admin, &client);

    // Both programs end as a user ends them; whatever stays is ended with the job.
    PostMessageA(message, WM_CLOSE, 0, 0);
    PostMessageA(compose, WM_CLOSE, 0, 0);
    client.WaitExit(10);
    admin.WaitExit(10);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshots: %s\n", e.what());
    return 1;
  }
  if (job) CloseHandle(job);
  return 0;
}
