// Start-up and shut-down of the class library, run from the program's entry.
#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/input/drag_drop.h"
#include "gui/edits/combo_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/forms/actions.h"
#include "gui/forms/frames.h"
#include "gui/controls/hint_window.h"
#include "gui/statics/image.h"
#include "gui/graphics/image_list.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"
#include "gui/statics/panel.h"
#include "gui/buttons/speed_button.h"
#include "gui/bars/status_bar.h"
#include "gui/messages/timer.h"
#include "gui/bars/tool_bar.h"
#include "classes/thread.h"
#include "gui/input/mouse_tracking.h"
#include "classes/strings.h"

#include <commctrl.h>

namespace qv {

// The registrations run once per process, behind a static flag, but the screen and the application
// are made again whenever their pointers are null. A second call after FinalizeClassLibrary
// therefore gives new objects without registering the classes twice. Call it on the GUI thread,
// because the synchronisation set up here takes the calling thread as that one.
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
  // The screen is made before the application and freed after it, so the application and the forms
  // it owns can use it for as long as they live.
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
  // Cleared only after the free: the destructor compares Application with itself to decide whether
  // to take the exception handler out, and forms being destroyed may still reach the application
  // through it.
  Application = nullptr;
  Free(Screen);
  Screen = nullptr;
  DoneThreadSynchronization();
}

}  // namespace qv
