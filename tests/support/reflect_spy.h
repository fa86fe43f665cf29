// Sits in front of a control's WindowProc and records the reflected notifications that reach
// the control at all (a fault in a handler of another thread's send can go unnoticed by the
// sender).
#pragma once
#include <windows.h>

#include <vector>

#include "gui/controls/controls.h"
#include "gui/messages/messages.h"

namespace qv_test {

class TReflectSpy : public qv::TObject {
 public:
  explicit TReflectSpy(qv::TWinControl* Control) : control_(Control), saved_(Control->WindowProc) {
    Control->WindowProc = qv::TWndMethod(this, &TReflectSpy::Hook);
  }
  ~TReflectSpy() override { control_->WindowProc = saved_; }
  std::vector<UINT> Seen;

 private:
  void Hook(qv::TMessage& m) {
    if (m.Msg >= qv::CN_BASE && m.Msg < qv::CN_BASE + WM_USER) Seen.push_back(m.Msg);
    saved_(m);
  }
  qv::TWinControl* control_;
  qv::TWndMethod saved_;
};

}  // namespace qv_test
