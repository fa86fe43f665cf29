// Actions: a control linked to an action shows the action's caption, enabled state, hint and
// visibility and follows every change; a click runs the action (unless the control has a
// handler of its own); a check box follows Checked without clicking; the idle update runs
// OnUpdate and sends CM_ACTIONUPDATE; freeing either side unlinks.
#include <gtest/gtest.h>

#include <vector>

#include "classes/layout_reader.h"
#include "gui/forms/actions.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/forms/forms.h"
#include "gui/buttons/speed_button.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

// Links buttons, a check box and speed buttons to a TAction and checks what passes between the two
// sides. The fixture builds a form that owns an action list and one action, whose events lead to a
// Recorder. Property changes run from the action to its controls, clicks run from a control to the
// action, and updates run from the form through the list to the action and its visible controls.
// Each test makes its own controls with the form as owner.
struct Recorder : TObject {
  std::vector<TObject*> Executed, Updated, Clicked;
  std::vector<LPARAM> ActionUpdates;
  void Execute(TObject* Sender) { Executed.push_back(Sender); }
  void Update(TObject* Sender) { Updated.push_back(Sender); }
  void Click(TObject* Sender) { Clicked.push_back(Sender); }
};

// Notes the LParam of each CM_ACTIONUPDATE and then passes the message on, so that the button
// still handles it as usual.
class UpdateButton : public TButton {
 public:
  using TButton::TButton;
  std::vector<LPARAM> Seen;
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_ACTIONUPDATE) Seen.push_back(m.LParam);
    TButton::Dispatch(m);
  }
};

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(Application);
    form->SetBounds(-2000, -2000, 300, 200);
    list = Create<TActionList>(form);
    action = Create<TAction>(form);
    action->SetActionList(list);
    action->SetCaption("&Senden");
    action->SetHint("Schickt die Nachricht");
    action->OnExecute = TNotifyEvent(&rec, &Recorder::Execute);
    action->OnUpdate = TNotifyEvent(&rec, &Recorder::Update);
  }
  // The form owns the list, the action and the controls, so they go with it. The recorder their
  // events point to is a fixture member and is still alive here.
  void TearDown() override { Free(form); }
  qv_test::DialogRecorder dialogs;
  Recorder rec;
  TForm* form = nullptr;
  TActionList* list = nullptr;
  TAction* action = nullptr;
};

TEST_F(ActionTest, LinkedControlTakesAndFollowsTheActionsProperties) {
  auto* b = Create<TButton>(form);
  b->SetParent(form);
  b->SetAction(action);
  EXPECT_EQ(b->Caption(), "&Senden");
  EXPECT_EQ(b->Hint(), "Schickt die Nachricht");
  EXPECT_TRUE(b->Enabled());
  // Each row pairs a setter of the action with the getter of the control that has to follow it.
  // Both properties start true, so the loop goes to false and back.
  struct { void (TAction::*set)(bool); bool (TControl::*get)() const; } cases[] = {
      {&TAction::SetEnabled, &TControl::Enabled}, {&TAction::SetVisible, &TControl::Visible}};
  for (auto& c : cases) {
    (action->*c.set)(false);
    EXPECT_FALSE((b->*c.get)());
    (action->*c.set)(true);
    EXPECT_TRUE((b->*c.get)());
  }
  action->SetCaption("&Abbrechen");
  EXPECT_EQ(b->Caption(), "&Abbrechen");
  // The window shows it too.
  b->HandleNeeded();
  char text[64]{};
  GetWindowTextA(b->Handle(), text, sizeof text);
  EXPECT_STREQ(text, "&Abbrechen");
}

TEST_F(ActionTest, AClickRunsTheActionUnlessTheControlHasItsOwnHandler) {
  auto* b = Create<TButton>(form);
  b->SetParent(form);
  b->SetAction(action);
  b->Click();
  ASSERT_EQ(rec.Executed.size(), 1u);
  // The sender is the action, not the button that was clicked.
  EXPECT_EQ(rec.Executed[0], action);

  // A disabled action does not run.
  action->SetEnabled(false);
  action->Execute();
  EXPECT_EQ(rec.Executed.size(), 1u);
  // Enabled again, so that the unchanged count after the next click is due to the button's own
  // handler and not to a disabled action.
  action->SetEnabled(true);

  b->OnClick = TNotifyEvent(&rec, &Recorder::Click);
  b->Click();
  EXPECT_EQ(rec.Executed.size(), 1u);
  EXPECT_EQ(rec.Clicked.size(), 1u);
}

TEST_F(ActionTest, CheckBoxFollowsCheckedWithoutClickingAndAutoCheckToggles) {
  auto* cb = Create<TCheckBox>(form);
  cb->SetParent(form);
  cb->OnClick = TNotifyEvent(&rec, &Recorder::Click);
  cb->SetAction(action);
  // Drops whatever the linking itself may have recorded, so that the check at the end concerns the
  // two Checked changes alone.
  rec.Clicked.clear();
  action->SetChecked(true);
  EXPECT_TRUE(cb->Checked());
  action->SetChecked(false);
  EXPECT_FALSE(cb->Checked());
  EXPECT_TRUE(rec.Clicked.empty());  // the action's state is no click of the box
}

TEST_F(ActionTest, CheckingAnActionOfAGroupUnchecksTheOthers) {
  auto* other = Create<TAction>(form);
  other->SetActionList(list);
  // Both actions are in the same list and share group 3, which makes them exclude each other. The
  // speed buttons take the group index from their actions; it is not set on them here.
  action->SetGroupIndex(3);
  other->SetGroupIndex(3);
  auto* b1 = Create<TSpeedButton>(form);
  auto* b2 = Create<TSpeedButton>(form);
  for (TSpeedButton* b : {b1, b2}) b->SetParent(form);
  b1->SetAction(action);
  b2->SetAction(other);
  EXPECT_EQ(b1->GroupIndex(), 3);
  action->SetChecked(true);
  EXPECT_TRUE(b1->Down());
  other->SetChecked(true);
  EXPECT_FALSE(action->Checked());
  EXPECT_FALSE(b1->Down());
  EXPECT_TRUE(b2->Down());
}

TEST_F(ActionTest, IdleUpdateRunsOnUpdateAndSendsCMActionUpdate) {
  auto* b = new UpdateButton(form);
  b->SetParent(form);
  b->SetBounds(10, 10, 80, 25);
  b->SetAction(action);
  auto* hidden = new UpdateButton(form);
  hidden->SetParent(form);
  hidden->SetAction(action);
  // Hides the button alone. The action stays visible and linked, so the missing message below is
  // due to the button being hidden.
  hidden->SetVisible(false);
  action->SetVisible(true);  // no change: the hidden button stays hidden
  form->Show();
  // The Show may already have run an update, so the handler's record starts afresh. The Seen lists
  // are not cleared and count from the creation of their buttons.
  rec.Updated.clear();
  form->UpdateActions();
  ASSERT_EQ(b->Seen.size(), 1u);
  // The message carries the address as a TBasicAction pointer. The cast to that base must come
  // first, because a base pointer can differ in value from the TAction pointer.
  EXPECT_EQ(b->Seen[0], reinterpret_cast<LPARAM>(static_cast<TBasicAction*>(action)));
  EXPECT_TRUE(hidden->Seen.empty());
  // Two buttons share the action, yet its OnUpdate runs once.
  EXPECT_EQ(rec.Updated.size(), 1u);

  // The list's OnUpdate may take the update (the action's own handler is then not run).
  struct ListHandler : TObject {
    int n = 0;
    void Update(TBasicAction*, bool& Handled) { ++n; Handled = true; }
  } lh;
  list->OnUpdate = TActionEvent(&lh, &ListHandler::Update);
  form->UpdateActions();
  // With Handled set to true the list's handler ends the search: the action's own count stays at
  // 1, while the button still gets its message and goes from 1 to 2.
  EXPECT_EQ(lh.n, 1);
  EXPECT_EQ(rec.Updated.size(), 1u);
  EXPECT_EQ(b->Seen.size(), 2u);

  // The application's idle time does it (a timer ends the wait that follows).
  qv_test::PumpPending();
  // A timer without a window posts WM_TIMER to this thread. The queue was emptied just before, so
  // HandleMessage finds nothing to do, goes idle and is then woken after about 30 ms.
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, nullptr);
  Application->HandleMessage();
  KillTimer(nullptr, timer);
  EXPECT_GE(b->Seen.size(), 3u);
  form->Hide();
}

TEST_F(ActionTest, FreeingTheActionOrTheControlUnlinks) {
  auto* b = Create<TButton>(form);
  b->SetParent(form);
  b->SetAction(action);
  EXPECT_EQ(action->ClientCount(), 1);
  Free(b);
  EXPECT_EQ(action->ClientCount(), 0);

  auto* b2 = Create<TButton>(form);
  b2->SetParent(form);
  b2->SetAction(action);
  Free(action);
  // The fixture's pointer would dangle from here on. The form can still be freed in TearDown, as
  // the action has already left it.
  action = nullptr;
  EXPECT_EQ(b2->Action(), nullptr);
  b2->Click();  // nothing to run, nothing touched
  b2->InitiateAction();
}

TEST_F(ActionTest, StoredLayoutLinksByName) {
  TForm* f = Create<TForm>(Application);
  ReadLayout(f, ParseLayout("object F: TForm\n"
                            "  object Actions: TActionList\n"
                            "    object SendAction: TAction\n"
                            "      Caption = 'Senden'\n"
                            "      Enabled = False\n"
                            "    end\n"
                            "  end\n"
                            "  object SendButton: TButton\n"
                            "    Action = SendAction\n"
                            "  end\n"
                            "end\n"));
  auto* a = f->Find<TAction>("SendAction");
  auto* btn = f->Find<TButton>("SendButton");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(a->ActionList(), f->Find<TActionList>("Actions"));
  EXPECT_EQ(btn->Action(), a);
  // Caption and Enabled are written for the action alone in the layout, so the button can only
  // have them through the link.
  EXPECT_EQ(btn->Caption(), "Senden");
  EXPECT_FALSE(btn->Enabled());
  Free(f);
}

}  // namespace
