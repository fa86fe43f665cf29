// The decorative set's process-wide application object: theme switch, the global timer
// pool (50 ms base, 250 timer identifiers $FD01 .. $FDFA), the previous-instance record in
// a named file mapping, the ini control, the default log file name and the check-box glyph
// size. Made by the set's start-up (admin program), freed by its shut-down. The timers on
// the pool are in dcr_timer.h, the theme manager in dcr_theme_manager.h.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "gui/dcr_component.h"
#include "gui/dcr_path_prefix.h"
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

}  // namespace qv::decor
