// One update of a list or a list item around steps that may fail: when a step raises, the
// update ends without a notification and the exception goes on; otherwise it ends with
// Notify.
#pragma once

namespace qv::decor {

template <class Target, class Steps>
void WithinUpdate(Target& target, bool Notify, Steps&& steps) {
  target.BeginUpdate();
  try {
    steps();
  } catch (...) {
    target.EndUpdate(false);
    throw;
  }
  target.EndUpdate(Notify);
}

}  // namespace qv::decor
