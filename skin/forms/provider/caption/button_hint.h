// The small hint window shown under the cursor while a title button is hovered: the class
// library's hint window, owned by the application.
#pragma once
#include <windows.h>

#include <string>

#include "classes/component.h"
#include "gui/controls/hint_window.h"

namespace qv::skin {

class TacButtonHint : public TObject {
 public:
  // Shows Text at the cursor + (8, 16), kept inside the work area, 4 pixels taller than
  // the text needs, topmost and without taking the activation; owned by the application
  // window.
  TacButtonHint(const std::string& Text, POINT Cursor);
  ~TacButtonHint() override;
  HWND Handle() const;
  const std::string& Text() const { return text_; }
  THintWindow* Window() const { return window_; }

 private:
  THintWindow* window_ = nullptr;
  std::string text_;
};

}  // namespace qv::skin
