/*
 * Provides a hidden control that paints nothing of its own, so that pictures drawn straight to its
 * window DC are not wiped by an erase or a frame paint. Without a parent it becomes a popup owned
 * by the application's window.
 */
#include "forms/animations/output_window.h"

#include "classes/publish.h"
#include "core/pixel_view.h"
#include "gui/app/application.h"

namespace qv::skin {

QV_SIMPLE_CLASS(TOutputWindow, TCustomControl)

TOutputWindow::TOutputWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetCaption("acOutputWindow");
  SetColor(static_cast<TColor>(kHoleColor));
  SetTag(-98);
}

void TOutputWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (!Parent() && !ParentWindow()) {
    Params.Style = WS_POPUP;
    Params.WndParent = Application ? Application->Handle() : nullptr;
    // Under a topmost owner an ordinary popup would be covered by it, so the style is taken over.
    if (auto* ow = dynamic_cast<TWinControl*>(Owner()); ow && ow->HandleAllocated() &&
                                                     (GetWindowLong(ow->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST))
      Params.ExStyle |= WS_EX_TOPMOST;
  }
}

void TOutputWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_NCPAINT) {
    Message.Result = 0;
    return;
  }
  TCustomControl::Dispatch(Message);
}

}  // namespace qv::skin
