// The decorative set's process-wide application object: theme switch, the global timer
// pool (50 ms base, 250 timer identifiers $FD01 .. $FDFA), the previous-instance record in
// a named file mapping, the ini control, the default log file name and the check-box glyph
// size. Made by the set's start-up (admin program), freed by its shut-down.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "gui/dcr_component.h"
#include "gui/dcr_timer_pool.h"

namespace qv {
class TTimer;
}

namespace qv::decor {

class TDCRIniCtrl;

// The record a first instance leaves in the mapping (16 bytes, 32-bit fields; window
// handles keep their 32 significant bits).
struct TDCRPrevInstanceRecord {
  uint32_t Instance;
  uint32_t AppWindow;
  uint32_t MainFormWindow;
  uint32_t Reserved;
};
static_assert(sizeof(TDCRPrevInstanceRecord) == 16);

inline constexpr uint16_t kDCRTimerIdentBase = 0xFD00;
inline constexpr int kDCRTimerSlots = 250;
// Performed on every form and broadcast to its controls after a theme change.
inline constexpr UINT kDCRThemeChangedMessage = 0xB0D6;

class TDCRApplication : public TComponent {
  QV_CLASS(TDCRApplication)
 public:
  TDCRApplication();
  ~TDCRApplication() override;

  // Bit 0 restricts palette realization when bitmaps are drawn; start value $36.
  uint8_t Options() const { return options_; }
  void SetOptions(uint8_t v) { options_ = v; }

  TDCRIniCtrl* IniCtrl() const { return iniCtrl_; }
  TDCRTimerPool* TimerPool() const { return pool_; }

  TDCRPathPrefix LogPrefix() const { return logPrefix_; }
  void SetLogPrefix(TDCRPathPrefix v) { logPrefix_ = v; }
  const std::string& LogFileNameValue() const { return logFileName_; }
  // Sets and returns the log file name: an empty name means the executable's with ".LOG",
  // a name without extension gets ".LOG"; placed in the log prefix's directory.
  std::string LogFileName(const std::string& Name);

  // The named mapping of the previous-instance record (made at construction).
  HANDLE Mapping() const { return mapping_; }
  bool PrevInstanceFound() const { return prevInstanceFound_; }
  HWND PrevAppWindow() const { return prevAppWindow_; }
  // The mapping's name: the upper-cased file name of the executable.
  static std::string PrevInstanceName();

  int CheckBoxGlyphHeight() const { return checkHeight_; }
  int CheckBoxGlyphWidth() const { return checkWidth_; }

  bool ThemesAvailable() const;
  bool UseThemes() const { return useThemes_ && ThemesAvailable(); }
  void SetUseThemes(bool v);
  void NotifyThemeChange();

  // A timer identifier of the global pool, 0 when all 250 are taken or the pool refuses.
  uint16_t AllocTimer(uint16_t Interval, const TNotifyEvent& Handler);
  void FreeTimer(uint16_t Ident);
  TDCRTimerItem* TimerItem(uint16_t Ident) const;

 private:
  void PrevInstanceRecord();
  uint8_t options_ = 0x36;
  TDCRIniCtrl* iniCtrl_ = nullptr;
  TDCRTimerPool* pool_ = nullptr;
  TDCRPathPrefix logPrefix_ = ppProgram;
  std::string logFileName_;
  int64_t perfFrequency_ = 0;
  HANDLE mapping_ = nullptr;
  bool prevInstanceFound_ = false;
  HWND prevAppWindow_ = nullptr;
  int checkHeight_ = 0, checkWidth_ = 0;
  bool themeFlagA_ = false;
  bool useThemes_ = true;
  std::array<bool, kDCRTimerSlots> slots_{};
};

// The global application object; nil outside the set's start-up and shut-down.
extern TDCRApplication* DCRApplication;

// A timer in the global pool (interval rounded up to 50 ms) or, when not global, on a
// private TTimer.
class TDCRTimer : public TObject {
  QV_CLASS(TDCRTimer)
 public:
  // Raises EOutOfResources "Nicht genügend Timer verfügbar" when the pool has no room.
  TDCRTimer(uint16_t Interval, bool Global, bool Enabled, const TNotifyEvent& OnTimer);
  ~TDCRTimer() override;
  uint16_t Ident() const { return ident_; }
  bool Global() const { return global_; }
  uint16_t Interval() const { return interval_; }
  void SetInterval(uint16_t v);
  bool Enabled() const { return enabled_; }
  TNotifyEvent OnTimer;

 private:
  void Start();
  void Stop();
  void HandleTimer(TObject* Sender);
  uint16_t ident_ = 0;
  bool global_;
  bool enabled_;
  uint16_t interval_;
  qv::TTimer* timer_ = nullptr;
};

// The global-pool interval of a requested one: rounded up to a multiple of 50, the largest
// such multiple (65500) when rounding up would leave the 16-bit range. 0 stays 0, which the
// pool refuses as below its base interval.
uint16_t GlobalTimerInterval(uint16_t Interval);

// One theme manager per process, made on first use: follows WM_THEMECHANGED and closes the
// cached theme handles.
class TDCRXPThemeManager : public TDCRCustomComponent {
  QV_CLASS(TDCRXPThemeManager)
 public:
  explicit TDCRXPThemeManager(TComponent* AOwner);
  ~TDCRXPThemeManager() override;
  static TDCRXPThemeManager* Instance();
  static void FreeInstance();
  static bool InstanceMade();
  void CloseThemeHandles();
  HANDLE& Handle(int index) { return handles_.at(static_cast<size_t>(index)); }
  HWND Window() const { return window_; }
  bool UseThemesCopy() const { return useThemes_; }

 private:
  void WndProc(TMessage& m);
  HWND window_ = nullptr;
  bool useThemes_ = false;
  std::array<HANDLE, 25> handles_{};
  bool reapplying_ = false;
};

}  // namespace qv::decor
