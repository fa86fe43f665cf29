/*
 * Keeps the state that the decorative controls share in one process. Construction settles the log
 * file name, looks for an earlier instance through a named mapping, and makes the timer pool and
 * the ini control. After that, timers are handed out by identifier from a fixed set of slots, and
 * a change of the theme switch is passed on to the forms on the screen and the controls on them.
 */
#include "gui/dcr_application.h"

#include "classes/publish.h"
#include "gui/dcr_ini_ctrl.h"
#include "gui/dcr_path_prefix.h"
#include "gui/dcr_system.h"
#include "gui/dcr_theme_manager.h"
#include "gui/forms/forms.h"
#include "gui/messages/timer.h"
#include "gui/messages/utility_window.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/module_kind.h"
#include "rtl/sysutils.h"

namespace qv::decor {

TDCRApplication* DCRApplication = nullptr;

namespace {
constexpr int kOBMCheckBoxes = 32759;  // OBM_CHECKBOXES: the system's check-box glyphs
}

QV_SIMPLE_CLASS(TDCRApplication, TComponent)

// ---- TDCRApplication ----

TDCRApplication::TDCRApplication() : TComponent(nullptr) {
  LogFileName("");
  // A library shares its process with another program, and a designer is no instance of the
  // program: neither leaves a record.
  if (!Designing() && !IsLibrary()) PrevInstanceRecord();
  pool_ = new TDCRTimerPool(nullptr, 50);
  iniCtrl_ = new TDCRIniCtrl(nullptr);
  LARGE_INTEGER f{};
  if (QueryPerformanceFrequency(&f)) perfFrequency_ = f.QuadPart;
  if (HBITMAP bmp = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kOBMCheckBoxes))) {
    BITMAP bm{};
    if (GetObjectA(bmp, sizeof bm, &bm)) {
      // The bitmap is a grid of 4 columns and 3 rows, so one of 52 by 39 pixels gives glyphs of 13
      // by 13. Both sizes stay 0 when it cannot be loaded.
      checkHeight_ = bm.bmHeight / 3;
      checkWidth_ = bm.bmWidth / 4;
    }
    DeleteObject(bmp);
  }
}

TDCRApplication::~TDCRApplication() {
  FreeAndNil(iniCtrl_);
  FreeAndNil(pool_);
  if (mapping_) CloseHandle(mapping_);  // only an executable makes one
  mapping_ = nullptr;
}

// Mapping names are case-sensitive, so upper-casing lets differently typed starts meet. The
// directory is dropped: copies of the same file name in two directories share one record.
std::string TDCRApplication::PrevInstanceName() { return ExtractFileName(UpperCase(ParamStr(0))); }

void TDCRApplication::PrevInstanceRecord() {
  const std::string name = PrevInstanceName();
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                sizeof(TDCRPrevInstanceRecord), name.c_str());
  // Read at once, because a later system call may overwrite it. It is the only sign that the
  // mapping existed before, since the handle is valid either way.
  const DWORD created = GetLastError();
  if (!mapping_) return;  // nothing is reported: no previous instance is assumed
  auto* rec = static_cast<TDCRPrevInstanceRecord*>(
      MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TDCRPrevInstanceRecord)));
  if (!rec) return;
  if (created == ERROR_ALREADY_EXISTS) {
    prevInstanceFound_ = true;
    // The stored 32 bits are sign-extended to pointer size: 0xFFFF8000 becomes 0xFFFFFFFFFFFF8000
    // in a 64-bit process.
    prevAppWindow_ = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(rec->AppWindow)));
  } else {
    rec->Instance = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
    rec->AppWindow = Application ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Application->Handle())) : 0;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    rec->MainFormWindow = main ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(main->Handle())) : 0;
    rec->Reserved = 0;
  }
  // Only the view goes; the open handle in mapping_ keeps the record alive for later instances.
  UnmapViewOfFile(rec);
}

std::string TDCRApplication::LogFileName(const std::string& Name) {
  std::string name = Name.empty() ? ChangeFileExt(ParamStr(0), ".LOG") : Name;
  if (ExtractFileExt(name).empty()) name += ".LOG";
  // With ppFixed the name keeps its own path. Otherwise only its last part is used: "C:\Logs\run"
  // becomes "run.LOG" in the prefix's directory.
  logFileName_ = logPrefix_ == ppFixed ? name : PathOfPrefix(logPrefix_, true) + ExtractFileName(name);
  return logFileName_;
}

bool TDCRApplication::ThemesAvailable() const { return ThemeLibraryBound() && ThemeIsActive(); }

void TDCRApplication::SetUseThemes(bool v) {
  if (v == useThemes_ || (v && !ThemesAvailable())) return;
  useThemes_ = v;
  if (Designing() || !ThemeLibraryBound()) return;
  if (Application) SendMessageA(Application->Handle(), WM_THEMECHANGED, 0, 0);
  if (!themeFlagA_) ThemeSetAppProperties(v ? 3 : 0);
  NotifyThemeChange();
}

namespace {
void PerformThemeChangedBelow(TWinControl* parent) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!w || !w->HandleAllocated()) continue;
    // Children are told before their parent. A window without a handle is skipped together with
    // everything below it.
    PerformThemeChangedBelow(w);
    w->Perform(WM_THEMECHANGED, 0, 0);
  }
}
}  // namespace

void TDCRApplication::NotifyThemeChange() {
  // Old theme handles are closed before any form hears of the change. InstanceMade keeps this from
  // creating a manager just to close nothing.
  if (TDCRXPThemeManager::InstanceMade()) TDCRXPThemeManager::Instance()->CloseThemeHandles();
  if (!Screen) return;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    form->Perform(kDCRThemeChangedMessage, 0, 0);
    if (!form->Visible()) continue;
    TMessage m{kDCRThemeChangedMessage, 0, 0, 0};
    form->Broadcast(m);
    PerformThemeChangedBelow(form);
    if (!themeFlagA_) form->Perform(WM_THEMECHANGED, 0, 0);
  }
}

uint16_t TDCRApplication::AllocTimer(uint16_t Interval, const TNotifyEvent& Handler) {
  for (int s = 0; s < kDCRTimerSlots; ++s) {
    if (slots_[s]) continue;
    // Slot 0 gives 0xFD01 and slot 249 gives 0xFDFA. The slot is marked only after the pool has
    // accepted the timer, so a refusal leaves it free.
    const uint16_t ident = static_cast<uint16_t>(kDCRTimerIdentBase + s + 1);
    if (pool_->AddItem(ident, Interval, Handler) < 0) return 0;
    slots_[s] = true;
    return ident;
  }
  return 0;
}

void TDCRApplication::FreeTimer(uint16_t Ident) {
  // Also lets through the 0 of a failed AllocTimer without effect.
  if (Ident <= kDCRTimerIdentBase) return;
  pool_->RemoveItem(Ident);
  const int s = Ident - kDCRTimerIdentBase - 1;
  if (s < kDCRTimerSlots) slots_[s] = false;
}

TDCRTimerItem* TDCRApplication::TimerItem(uint16_t Ident) const { return pool_->ItemOf(Ident); }

}  // namespace qv::decor
