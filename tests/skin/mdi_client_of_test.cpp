// The MDI client window of a form, as the skin change and the form providers find it.
#include <gtest/gtest.h>

#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"

namespace qv::skin {
namespace {

TEST(MDIClientOf, ParentChildAndOtherForms) {
  InitializeClassLibrary();
  auto* parent = Create<TForm>(nullptr);
  parent->SetFormStyle(fsMDIForm);
  parent->HandleNeeded();
  ASSERT_TRUE(parent->ClientHandle());
  auto* child = Create<TForm>(nullptr);
  child->SetFormStyle(fsMDIChild);
  child->HandleNeeded();
  ASSERT_EQ(GetParent(child->Handle()), parent->ClientHandle());
  auto* plain = Create<TForm>(nullptr);
  plain->HandleNeeded();
  auto* unmade = Create<TForm>(nullptr);
  unmade->SetFormStyle(fsMDIForm);

  struct Case {
    const char* Name;
    const TCustomForm* Form;
    HWND Expected;
  } cases[] = {
      {"MDI parent", parent, parent->ClientHandle()},
      {"MDI child", child, parent->ClientHandle()},
      {"plain form", plain, nullptr},
      {"MDI parent without a window", unmade, nullptr},
      {"no form", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MDIClientOf(c.Form), c.Expected);
  }
  Free(child);
  Free(parent);
  Free(plain);
  Free(unmade);
}

// An MDI parent that asks for its client window when the system announces the new child
// window, before the form has noted the client's handle.
class TAskingParent : public TForm {
 public:
  using TForm::TForm;
  HWND Created = nullptr, Found = nullptr;
  bool Asked = false;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_PARENTNOTIFY && LOWORD(m.WParam) == WM_CREATE && !ClientHandle()) {
      Asked = true;
      Created = reinterpret_cast<HWND>(m.LParam);
      Found = MDIClientOf(this);
    }
    TForm::WndProc(m);
  }
};

TEST(MDIClientOf, FoundWhileTheFormHasNotNotedItsClientYet) {
  InitializeClassLibrary();
  auto* parent = Create<TAskingParent>(nullptr);
  parent->SetFormStyle(fsMDIForm);
  parent->HandleNeeded();
  ASSERT_TRUE(parent->Asked);
  EXPECT_EQ(parent->Found, parent->Created);
  EXPECT_EQ(parent->Found, parent->ClientHandle());
  Free(parent);
}

}  // namespace
}  // namespace qv::skin
