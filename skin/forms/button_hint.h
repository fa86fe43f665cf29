// The small hint window shown under the cursor while a title button is hovered.
#pragma once
#include <windows.h>

#include <string>

#include "classes/component.h"

namespace qv::skin {

class TacButtonHint : public TObject {
 public:
  // Shows Text at the cursor + (8, 16), kept inside the work area, topmost and without
  // taking the activation; owned by the application window.
  TacButtonHint(const std::string& Text, POINT Cursor);
  ~TacButtonHint() override;
  HWND Handle() const { return wnd_; }
  const std::string& Text() const { return text_; }

 private:
  HWND wnd_ = nullptr;
  std::string text_;
};

}  // namespace qv::skin
