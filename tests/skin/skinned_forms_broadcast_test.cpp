// The broadcasts to the forms: a form whose handler of the broadcast message frees the form
// is not touched afterwards, and the others still get the message.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/freed_memory_watch.h"

namespace qv::skin {
namespace {

constexpr UINT kBroadcast = WM_APP + 0x52;

// A skinned form (listed as one) that frees itself in its handler of the broadcast when
// asked to, and counts the broadcasts it got.
class TSelfFreeingForm : public TForm {
 public:
  using TForm::TForm;
  ~TSelfFreeingForm() override { RemoveSkinnedForm(this); }
  bool FreeOnBroadcast = false;
  int* Got = nullptr;
  void WndProc(TMessage& m) override {
    if (m.Msg == kBroadcast) {
      if (Got) ++*Got;
      m.Result = 0;
      if (FreeOnBroadcast) Free(this);
      return;
    }
    TForm::WndProc(m);
  }
};
using TWatchedForm = qv_test::Watched<TSelfFreeingForm>;

TEST(SkinnedFormsBroadcast, AFormFreedByItsHandlerIsNotTouchedAfterwards) {
  InitializeClassLibrary();
  InitAlphaMessage();
  struct Case {
    const char* Name;
    bool Listed;  // among the skinned forms (else reached through the application's forms)
  } cases[] = {{"skinned form", true}, {"application's form", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    qv_test::FreedMemoryWatch watch;
    int gotFreeing = 0, gotOther = 0;
    TSelfFreeingForm* freeing = Create<TWatchedForm>(c.Listed ? nullptr : Application);
    auto* other = Create<TSelfFreeingForm>(c.Listed ? nullptr : Application);
    freeing->Got = &gotFreeing;
    other->Got = &gotOther;
    freeing->FreeOnBroadcast = true;
    freeing->HandleNeeded();
    other->HandleNeeded();
    if (c.Listed) {
      AddSkinnedForm(other);
      AddSkinnedForm(freeing);
    }
    TMessage m{kBroadcast, 0, 0, 0};
    if (c.Listed)
      BroadcastToSkinnedForms(m);
    else
      BroadcastToForms(m);
    EXPECT_EQ(gotFreeing, 1);
    EXPECT_EQ(gotOther, 1);
    EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0);
    Free(other);
    SkinnedForms().clear();
  }
}

}  // namespace
}  // namespace qv::skin
