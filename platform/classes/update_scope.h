// One update of a list around steps that may fail: the update ends (and the list tells its
// listeners once) whether the steps finish or raise; an exception goes on.
#pragma once

namespace qv {

template <class Target, class Steps>
void WithinUpdate(Target& target, Steps&& steps) {
  target.BeginUpdate();
  try {
    steps();
  } catch (...) {
    target.EndUpdate();
    throw;
  }
  target.EndUpdate();
}

}  // namespace qv
