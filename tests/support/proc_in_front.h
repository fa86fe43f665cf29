// Another party that puts its own procedure in front of a control's WindowProc after the
// code under test hooked it, as a second library or a later subclass would: it counts what
// reaches it (every message, or one message only) and passes everything on to the procedure
// it found in front.
#pragma once
#include "classes/object.h"
#include "gui/controls/controls.h"

namespace qv_test {

class ProcInFront : public qv::TObject {
 public:
  // Counts only Msg when it is not 0.
  explicit ProcInFront(unsigned Msg = 0) : counted_(Msg) {}

  qv::TWndMethod Next;
  int Seen = 0;

  qv::TWndMethod Method() { return qv::TWndMethod(this, &ProcInFront::Proc); }
  // Puts this procedure in front of Control's.
  void PutInFront(qv::TControl* Control) {
    Next = Control->WindowProc;
    Control->WindowProc = Method();
  }
  void Proc(qv::TMessage& m) {
    if (counted_ == 0 || m.Msg == counted_) ++Seen;
    Next(m);
  }

 private:
  unsigned counted_;
};

}  // namespace qv_test
