// The control adapter of a skinned form: which controls get a window adapter, the labels'
// colours, the items' lifetime and the messages it passes on.
#include "windows/adoption/ctrl_adapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/forms/frames.h"
#include "gui/statics/label.h"
#include "gui/statics/panel.h"
#include "gui/buttons/speed_button.h"
#include "gui/bars/tool_bar.h"
#include "windows/controls/edits/edit_wnd.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"
#include "windows/adoption/listed_adapters.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin {
namespace {

constexpr UINT kProbeMessage = WM_USER + 77;

// An edit of its own class that runs a test's action when it gets the probe message.
class TProbeEdit : public TEdit {
  QV_CLASS(TProbeEdit)
 public:
  using TEdit::TEdit;
  std::function<void()> OnProbe;
  int Probes = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == kProbeMessage) {
      ++Probes;
      if (OnProbe) OnProbe();
      return;
    }
    TEdit::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TProbeEdit, TEdit)

// A memo of a class of its own that no list names.
class TDerivedMemo : public TMemo {
  QV_CLASS(TDerivedMemo)
 public:
  using TMemo::TMemo;
};
QV_SIMPLE_CLASS(TDerivedMemo, TMemo)

// A speed button of a class of its own, flat as far as the test's speed-button support says.
class TFakeSpeedButton : public TSpeedButton {
  QV_CLASS(TFakeSpeedButton)
 public:
  using TSpeedButton::TSpeedButton;
  bool FlatLook = false;
};
QV_SIMPLE_CLASS(TFakeSpeedButton, TSpeedButton)

// A panel of its own class whose handler of a new text raises, as any handler of the class
// library may.
class TRaisingPanel : public TPanel {
  QV_CLASS(TRaisingPanel)
 public:
  using TPanel::TPanel;
  bool Raise = false;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SETTEXT && Raise) {
      Raise = false;
      throw std::runtime_error("Abbruch im Panel");
    }
    TPanel::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TRaisingPanel, TPanel)

struct FakeHandler : IacSpeedButtonHandler {
  static inline int Live = 0;
  static inline std::string LastSection;
  bool Dead = false;
  FakeHandler() { ++Live; }
  ~FakeHandler() override { --Live; }
  bool Destroyed() const override { return Dead; }
};

// Answers OnSkinItem as a test wants.
class TItemFilter : public TObject {
 public:
  std::function<void(TObject*, bool&, std::string&)> Rule;
  std::vector<TObject*> Asked;
  void Ask(TObject*, TObject* Item, bool& CanBeAdded, std::string& Section) {
    Asked.push_back(Item);
    if (Rule) Rule(Item, CanBeAdded, Section);
  }
};

class CtrlAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InitWindowAdapters();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
    SetList(0, {" ", "TMemo", "TEdit", "TProbeEdit"});
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 400, 300);
    form->HandleNeeded();
    memo = Add<TMemo>(form);
    edit = Add<TEdit>(form);
    panel = Add<TPanel>(form);
    label = Create<TLabel>(form);
    label->SetParent(form);
    label->SetCaption("Beschriftung");
    label->Font()->SetColor(clRed);
    label->SetTransparent(false);
  }
  void TearDown() override {
    if (form) Free(form);
    if (manager) Free(manager);
    SkinnedForms().clear();
    SpeedButtonSupport() = TacSpeedButtonSupport{};
  }
  void SetList(int index, std::vector<std::string> names) {
    TStringList* l = manager->ThirdPartyLists()[static_cast<size_t>(index)].get();
    l->Clear();
    for (auto& n : names) l->Add(n);
  }
  template <class T>
  T* Add(TWinControl* parent, TComponent* owner = nullptr) {
    T* c = Create<T>(owner ? owner : static_cast<TComponent*>(form));
    c->SetParent(parent);
    c->SetBounds(10, 10 + 30 * parent->ControlCount(), 120, 24);
    c->HandleNeeded();
    return c;
  }
  TacCtrlAdapter* Start() {
    provider = Create<TsSkinProvider>(form);
    provider->OnSkinItem = TAddItemEvent(&filter, &TItemFilter::Ask);
    Internals(provider).StartAdapter();
    return Adapter();
  }
  TacCtrlAdapter* Adapter() const { return provider ? dynamic_cast<TacCtrlAdapter*>(provider->Adapter()) : nullptr; }
  static bool Adapted(TWinControl* c) { return GetPropA(c->Handle(), kAdapterProp) != nullptr; }
  static LRESULT QuerySkinned(TWinControl* c) {
    return SendOwnMessage(c->Handle(), SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0);
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TMemo* memo = nullptr;
  TEdit* edit = nullptr;
  TPanel* panel = nullptr;
  TLabel* label = nullptr;
  TItemFilter filter;
};

TEST_F(CtrlAdapterTest, ExactlyTheListedControlsGetAnAdapter) {
  const TWndMethod memoProc = memo->WindowProc;
  TacCtrlAdapter* a = Start();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->OwnerProvider, provider);
  ASSERT_EQ(a->ItemCount(), 2);
  for (TWinControl* c : {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(edit)}) {
    SCOPED_TRACE(c->ClassName());
    EXPECT_TRUE(Adapted(c));
    EXPECT_EQ(QuerySkinned(c), 1);
    TacMainWnd* w = GetAdapter(c->Handle());
    EXPECT_TRUE(dynamic_cast<TacEditWnd*>(w));
  }
  EXPECT_FALSE(Adapted(panel));
  EXPECT_EQ(QuerySkinned(panel), 0);
  EXPECT_NE(memo->WindowProc, memoProc);
  TacAdapterItem* item = a->GetItem(0);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->SkinData->KindCode, kKindAdapterItem);
  EXPECT_EQ(item->SkinData->OwnerControl, item->Control);
  EXPECT_EQ(a->GetItem(-1), nullptr);
  EXPECT_EQ(a->GetItem(2), nullptr);
  EXPECT_EQ(a->Reserved5(), 0);
  // A second scan takes nothing twice.
  a->ScanControls(nullptr);
  EXPECT_EQ(a->ItemCount(), 2);
}

TEST_F(CtrlAdapterTest, ClassNamesMatchExactlyAndTheLowerListWins) {
  // The speed-button list has no window adapter: a class it names first would get none.
  struct Case {
    const char* what;
    std::vector<std::string> edits, speedButtons;
    bool memoAdapted;
  };
  const Case cases[] = {
      {"listed", {"TMemo"}, {}, true},
      {"other case", {"tmemo", "TMEMO"}, {}, false},
      {"blank around", {" TMemo", "TMemo "}, {}, false},
      {"in a list without window adapter", {}, {"TMemo"}, false},
      {"in two lists", {"TMemo"}, {"TMemo"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetList(0, c.edits);
    SetList(17, c.speedButtons);
    Start();
    EXPECT_EQ(Adapted(memo), c.memoAdapted);
    EXPECT_EQ(Adapter()->ItemCount(), c.memoAdapted ? 1 : 0) << "an item without window adapter was kept";
    Free(provider);
    provider = nullptr;
    EXPECT_FALSE(Adapted(memo));
  }
  // No inheritance: a descendant of a listed class is not taken.
  SetList(0, {"TMemo"});
  auto* derived = Add<TDerivedMemo>(form);
  Start();
  EXPECT_TRUE(Adapted(memo));
  EXPECT_FALSE(Adapted(derived));
}

TEST_F(CtrlAdapterTest, RefusedControlsStayAlone) {
  edit->SetTag(-98);
  filter.Rule = [&](TObject* item, bool& canBeAdded, std::string&) { canBeAdded = item != memo; };
  auto* nested = Add<TEdit>(panel);  // below a control that is not taken: still found
  Start();
  EXPECT_FALSE(Adapted(edit));
  EXPECT_FALSE(Adapted(memo));
  EXPECT_TRUE(Adapted(nested));
  EXPECT_EQ(Adapter()->ItemCount(), 1);
  // A control with Tag -98 is not even offered to the event.
  EXPECT_EQ(std::count(filter.Asked.begin(), filter.Asked.end(), edit), 0);
}

TEST_F(CtrlAdapterTest, AScanEndedByAnExceptionDoesNotBlockTheNext) {
  filter.Rule = [&](TObject* item, bool&, std::string&) {
    if (item == memo) throw std::runtime_error("refused");
  };
  provider = Create<TsSkinProvider>(form);
  provider->OnSkinItem = TAddItemEvent(&filter, &TItemFilter::Ask);
  EXPECT_THROW(Internals(provider).StartAdapter(), std::runtime_error);
  EXPECT_FALSE(AdapterScanning);
  filter.Rule = nullptr;
  TacCtrlAdapter* a = Adapter();
  ASSERT_TRUE(a);
  a->ScanControls(nullptr);
  EXPECT_TRUE(Adapted(memo));
  EXPECT_TRUE(Adapted(edit));
}

TEST_F(CtrlAdapterTest, NothingWithoutTheThirdPartyRule) {
  manager->SetSkinningRules(kAllSkinningRules & ~(1u << srThirdParty));
  TacCtrlAdapter* a = Start();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ItemCount(), 0);
  EXPECT_FALSE(Adapted(memo));
  EXPECT_EQ(label->Font()->Color(), clRed);
}

TEST_F(CtrlAdapterTest, TheEventChoosesTheSection) {
  filter.Rule = [&](TObject* item, bool&, std::string& section) {
    if (item == memo) section = "panel_low";
  };
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->ItemCount(), 2);
  for (int i = 0; i < a->ItemCount(); ++i) {
    TacAdapterItem* item = a->GetItem(i);
    if (item->Control == memo) {
      EXPECT_EQ(item->SkinData->SkinSection(), "PANEL_LOW");
    } else {
      // Without a section the edit gets the edits' section ("UNKNOWN" would name none).
      EXPECT_EQ(item->SkinData->SkinSection(), "EDIT");
      EXPECT_GE(item->SkinData->SectionIndex, 0);
    }
  }
}

TEST_F(CtrlAdapterTest, FreedWithTheProviderTheWindowsAreGivenBack) {
  const TWndMethod memoProc = memo->WindowProc;
  Start();
  ASSERT_TRUE(Adapted(memo));
  Free(provider);
  provider = nullptr;
  EXPECT_FALSE(FreeingAdapterItems);
  for (TWinControl* c : {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(edit)}) {
    EXPECT_FALSE(Adapted(c));
    EXPECT_EQ(QuerySkinned(c), 0);
  }
  EXPECT_EQ(memo->WindowProc, memoProc);
  // The memo still works as a memo.
  memo->SetText("noch da");
  EXPECT_EQ(memo->Text(), "noch da");
}

TEST_F(CtrlAdapterTest, LabelColourFollowsTheSkinAndComesBack) {
  const TColor skinColour = manager->GetGlobalFontColor();
  ASSERT_NE(skinColour, clRed);
  auto* keep = Create<TLabel>(form);  // Tag 98, but a child of the form: coloured all the same
  keep->SetParent(form);
  keep->SetTag(98);
  Start();
  EXPECT_EQ(label->Font()->Color(), skinColour);
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(keep->Font()->Color(), skinColour);

  manager->SetActive(false);
  EXPECT_EQ(provider->Adapter(), nullptr);
  EXPECT_FALSE(Adapted(memo));
  EXPECT_EQ(label->Font()->Color(), clRed);
  EXPECT_FALSE(label->Transparent());

  // The skin comes back, and the labels and controls with it.
  manager->SetActive(true);
  ASSERT_TRUE(Adapter());
  EXPECT_TRUE(Adapted(memo));
  EXPECT_EQ(label->Font()->Color(), skinColour);
}

// A label the skin does not colour keeps its own colour when the skin goes, also on a
// skinned container whose adapter hears of the removal (the tool bar's and page control's
// adapters pass it to the container's skin data).
TEST_F(CtrlAdapterTest, LabelLeftUncolouredKeepsItsColourOnASkinnedContainerWhenTheSkinGoes) {
  SetList(kListToolBar, {"TToolBar"});
  auto* bar = Add<TToolBar>(form);
  auto* mine = Create<TLabel>(form);
  mine->SetParent(bar);
  mine->SetTag(-98);  // never skinned
  mine->Font()->SetColor(clRed);
  auto* plain = Create<TLabel>(form);  // coloured by the skin, given back
  plain->SetParent(bar);
  plain->Font()->SetColor(clBlue);
  Start();
  ASSERT_TRUE(Adapted(bar));
  ASSERT_EQ(mine->Font()->Color(), clRed);
  ASSERT_EQ(plain->Font()->Color(), manager->GetGlobalFontColor());
  manager->SetActive(false);
  EXPECT_EQ(mine->Font()->Color(), clRed) << "the label's own colour was lost";
  EXPECT_EQ(plain->Font()->Color(), clBlue);
}

// The panel's adapter passes a new text on with the panel's drawing switched off; drawing
// comes back however the panel's own handler ends.
TEST_F(CtrlAdapterTest, PanelGetsItsDrawingBackWhenItsTextHandlerRaises) {
  SetList(kListPanel, {"TRaisingPanel"});
  auto* raising = Add<TRaisingPanel>(form);
  form->Show();
  Start();
  ASSERT_TRUE(Adapted(raising));
  ASSERT_TRUE(IsWindowVisible(raising->Handle()));
  raising->Raise = true;
  EXPECT_THROW(raising->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Neu")), std::runtime_error);
  EXPECT_TRUE(IsWindowVisible(raising->Handle())) << "drawing stays off";
  raising->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Neu"));
  EXPECT_TRUE(IsWindowVisible(raising->Handle()));
}

TEST_F(CtrlAdapterTest, LabelFreedWhileColouredIsForgotten) {
  auto* other = Create<TLabel>(form);
  other->SetParent(form);
  other->Font()->SetColor(clBlue);
  TacCtrlAdapter* a = Start();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->ColouredLabelCount(), 2);
  ASSERT_NE(label->Font()->Color(), clRed);
  Free(label);
  label = nullptr;
  EXPECT_EQ(a->ColouredLabelCount(), 1) << "the freed label is no longer kept";
  // The skin's removal gives the living label its colour back and reaches nothing freed.
  manager->SetActive(false);
  EXPECT_EQ(provider->Adapter(), nullptr);
  EXPECT_EQ(other->Font()->Color(), clBlue);
}

TEST_F(CtrlAdapterTest, ControlsAddedLaterAreAttached) {
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->ItemCount(), 2);
  // Inserted into the form with its window made already.
  auto* inserted = Create<TEdit>(nullptr);
  inserted->SetParent(form);
  inserted->HandleNeeded();
  form->InsertComponent(inserted);
  EXPECT_TRUE(Adapted(inserted));
  // Made on the form without a window at first: announced once it has one.
  auto* later = Create<TMemo>(form);
  later->SetParent(panel);
  later->HandleNeeded();
  EXPECT_FALSE(Adapted(later));
  form->Perform(SM_ALPHACMD, AlphaWParam(AC_CHILDADDED), 0);
  EXPECT_TRUE(Adapted(later));
  EXPECT_EQ(a->ItemCount(), 4);
}

TEST_F(CtrlAdapterTest, ControlsWhoseWindowsComeWithTheShowingAreAttached) {
  auto* hidden = Create<TMemo>(form);
  hidden->SetParent(panel);
  TacCtrlAdapter* a = Start();
  ASSERT_FALSE(hidden->HandleAllocated());
  EXPECT_EQ(a->ItemCount(), 2);
  form->Show();
  ASSERT_TRUE(hidden->HandleAllocated());
  EXPECT_TRUE(Adapted(hidden));
  EXPECT_EQ(a->ItemCount(), 3);
  form->Hide();
}

TEST_F(CtrlAdapterTest, ChildAddedNamingNoControlOfTheFormIsIgnored) {
  TacCtrlAdapter* a = Start();
  auto* stranger = Create<TForm>(Application);
  stranger->HandleNeeded();
  auto* strangersMemo = Add<TMemo>(stranger, stranger);
  a->ScanControls(stranger);
  EXPECT_FALSE(Adapted(strangersMemo));
  // A value that is no control at all is compared, never read.
  alignas(8) char junk[64] = {};
  a->ScanControls(reinterpret_cast<TWinControl*>(junk));
  Free(stranger);
  EXPECT_EQ(a->ItemCount(), 2);
}

TEST_F(CtrlAdapterTest, DeadItemsAreSkippedAndCleanedUp) {
  TacCtrlAdapter* a = Start();
  Free(edit);
  edit = nullptr;
  ASSERT_EQ(a->ItemCount(), 2);
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_REPAINTNOW), 0, 0};
  a->BroadcastMessage(m);
  a->ScanControls(nullptr);
  ASSERT_EQ(a->ItemCount(), 1);
  EXPECT_EQ(a->GetItem(0)->Control, memo);
}

TEST_F(CtrlAdapterTest, RebuiltWindowIsAdaptedAgain) {
  TacCtrlAdapter* a = Start();
  memo->RecreateWnd();
  memo->HandleNeeded();
  // The provider scans again when the form is told of the new child window; a scan of
  // its own finds the item in place and adds none.
  a->ScanControls(nullptr);
  EXPECT_TRUE(Adapted(memo));
  EXPECT_EQ(a->ItemCount(), 2);
}

TEST_F(CtrlAdapterTest, RemoveItemFreesOneAndMovesTheLastIntoItsPlace) {
  auto* third = Add<TEdit>(form);
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->ItemCount(), 3);
  TWinControl* first = a->GetItem(0)->Control;
  TWinControl* last = a->GetItem(2)->Control;
  a->RemoveItem(3);
  a->RemoveItem(-1);
  EXPECT_EQ(a->ItemCount(), 3);
  a->RemoveItem(0);
  ASSERT_EQ(a->ItemCount(), 2);
  EXPECT_FALSE(Adapted(first));
  EXPECT_EQ(a->GetItem(0)->Control, last);
  EXPECT_TRUE(Adapted(third));
}

TEST_F(CtrlAdapterTest, BroadcastSurvivesAnswersThatChangeTheItems) {
  auto* probe = Add<TProbeEdit>(form);
  auto* probe2 = Add<TProbeEdit>(form);
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->ItemCount(), 4);
  // The first probe to answer frees another hooked control and rescans, which drops its
  // item while the broadcast runs.
  TProbeEdit* victim = nullptr;
  auto action = [&] {
    if (!victim) return;
    TWinControl* v = victim;
    victim = nullptr;
    Free(v);
    a->ScanControls(nullptr);
  };
  probe->OnProbe = action;
  probe2->OnProbe = action;
  victim = probe2;
  bool probeFirst = false;
  for (int i = 0; i < a->ItemCount(); ++i)
    if (a->GetItem(i)->Control == probe) {
      probeFirst = true;
      break;
    } else if (a->GetItem(i)->Control == probe2) {
      break;
    }
  if (!probeFirst) {
    victim = probe;
    probe = probe2;
  }
  TMessage m{kProbeMessage, 0, 0, 0};
  a->BroadcastMessage(m);
  EXPECT_EQ(probe->Probes, 1);
  EXPECT_EQ(a->ItemCount(), 3);
}

// ---- speed buttons, through the seam their unit fills

IacSpeedButtonHandler* MakeFakeHandler(TControl*, bool, const std::string& Section, TsSkinManager*, TsCommonData*) {
  FakeHandler::LastSection = Section;
  return new FakeHandler;
}

TEST_F(CtrlAdapterTest, SpeedButtonsGetAHandlerWithTheirSection) {
  SpeedButtonSupport().IsFlat = [](TControl* c) { return static_cast<TFakeSpeedButton*>(c)->FlatLook; };
  SpeedButtonSupport().CreateHandler = &MakeFakeHandler;
  SetList(17, {"TFakeSpeedButton"});
  auto* flat = Create<TFakeSpeedButton>(form);
  flat->SetParent(panel);
  flat->FlatLook = true;
  filter.Rule = [](TObject*, bool&, std::string& section) { section = "BUTTON"; };
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->GraphicItemCount(), 1);
  EXPECT_EQ(FakeHandler::Live, 1);
  // The event's section is not used for a speed button.
  EXPECT_EQ(FakeHandler::LastSection, "SPEEDBUTTON_SMALL");
  EXPECT_EQ(a->GetGraphicItem(0)->SkinData->SkinSection(), "SPEEDBUTTON_SMALL");

  // A handler whose button went away is made again by the next scan.
  static_cast<FakeHandler*>(a->GetGraphicItem(0)->Handler.get())->Dead = true;
  flat->FlatLook = false;
  a->AttachGraphControl(flat);
  EXPECT_EQ(FakeHandler::Live, 1);
  EXPECT_EQ(FakeHandler::LastSection, "SPEEDBUTTON");

  manager->SetActive(false);
  EXPECT_EQ(FakeHandler::Live, 0);
}

// Of the windowless controls (labels aside) only speed buttons are hooked: one whose class
// any list names, unless the event refuses it. A listed windowless control of another kind
// is left alone.
TEST_F(CtrlAdapterTest, ASpeedButtonOfAnyListedClassGetsAHandlerUnlessRefused) {
  SpeedButtonSupport().CreateHandler = &MakeFakeHandler;
  auto* button = Create<TFakeSpeedButton>(form);
  button->SetParent(form);
  // A windowless control of another kind, not a speed button at all.
  auto* image = Create<TGraphicControl>(form);
  image->SetParent(form);
  // Accepted by the event, but no list names the classes.
  SetList(17, {});
  TacCtrlAdapter* a = Start();
  EXPECT_EQ(a->GraphicItemCount(), 0);
  // Listed, both, in a list that is not the speed buttons': refused by the event first.
  SetList(0, {"TFakeSpeedButton", "TGraphicControl"});
  filter.Rule = [&](TObject* item, bool& canBeAdded, std::string&) { canBeAdded = item != button; };
  a->ScanControls(nullptr);
  EXPECT_EQ(a->GraphicItemCount(), 0);
  // Accepted: the speed button gets its handler, the other control none.
  filter.Rule = nullptr;
  a->ScanControls(nullptr);
  ASSERT_EQ(a->GraphicItemCount(), 1);
  EXPECT_EQ(a->GetGraphicItem(0)->Control, button);
  EXPECT_EQ(FakeHandler::Live, 1);
  manager->SetActive(false);
  EXPECT_EQ(FakeHandler::Live, 0);
  SetList(0, {});
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// A frame is offered to OnSkinItem but never taken itself; its children are adapted as the
// form's are, also when the frame owns them.
TEST_F(CtrlAdapterTest, AFrameIsAskedAboutButOnlyItsChildrenAreAdapted) {
  auto* frame = Add<TFrame>(form);
  frame->SetBounds(150, 10, 200, 120);
  auto* inner = Add<TEdit>(frame, frame);
  TacCtrlAdapter* a = Start();
  ASSERT_TRUE(a);
  EXPECT_GE(std::count(filter.Asked.begin(), filter.Asked.end(), frame), 1);
  EXPECT_FALSE(Adapted(frame));
  EXPECT_TRUE(Adapted(inner));
  for (int i = 0; i < a->ItemCount(); ++i) EXPECT_NE(a->GetItem(i)->Control, frame);
}

}  // namespace
}  // namespace qv::skin
