// Start-up and shut-down of the class library, run from the program's entry.
#include "gui/bitbtn.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/drag_drop.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/forms.h"
#include "gui/actions.h"
#include "gui/frames.h"
#include "gui/hint_window.h"
#include "gui/image.h"
#include "gui/image_list.h"
#include "gui/label.h"
#include "gui/menus.h"
#include "gui/panel.h"
#include "gui/speed_button.h"
#include "gui/status_bar.h"
#include "gui/timer.h"
#include "gui/tool_bar.h"
#include "classes/thread.h"
#include "gui/mouse_tracking.h"
#include "classes/strings.h"

#include <commctrl.h>

namespace qv {

void InitializeClassLibrary() {
  static bool done = false;
  if (!done) {
    done = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterColorIdents();
    RegisterCursorIdents();
    RegisterControlClasses();
    for (const TClassInfo* c :
         {&TButton::StaticClass(), &TBitBtn::StaticClass(), &TCheckBox::StaticClass(), &TLabel::StaticClass(),
          &TEdit::StaticClass(), &TMemo::StaticClass(), &TComboBox::StaticClass(), &TPanel::StaticClass(),
          &TImage::StaticClass(), &TTimer::StaticClass(), &TMenuItem::StaticClass(), &TPopupMenu::StaticClass(),
          &TMainMenu::StaticClass(), &TForm::StaticClass(), &TFont::StaticClass(),
          &TImageList::StaticClass(), &TSpeedButton::StaticClass(), &TToolBar::StaticClass(),
          &TToolButton::StaticClass(), &TStatusBar::StaticClass(), &TActionList::StaticClass(),
          &TAction::StaticClass(), &TFrame::StaticClass()})
      RegisterComponentClass(*c);
  }
  if (!Screen) Screen = new TScreen(nullptr);
  if (!Application) Application = new TApplication(nullptr);
  // Synchronise calls of worker threads run on this thread, and are dropped once the
  // application is terminating.
  InitThreadSynchronization([] { return Application && Application->Terminated(); });
  StartMouseTracking();
}

void FinalizeClassLibrary() {
  StopMouseTracking();
  ReleaseHintWindow();
  // Forms are owned by the application and go with it.
  Free(Application);
  Application = nullptr;
  Free(Screen);
  Screen = nullptr;
  DoneThreadSynchronization();
}

}  // namespace qv
