// Sets a Boolean flag for the length of a scope and puts the old value back however the
// scope ends, an exception included; ScopeExit runs any undo step the same way.
#pragma once

#include <utility>

namespace qv {

class FlagScope {
 public:
  FlagScope(bool& Flag, bool Value) : flag_(Flag), old_(Flag) { flag_ = Value; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Runs Undo when the scope ends, however it ends. Undo must not throw: it may run while an
// exception unwinds.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F Undo) : undo_(std::move(Undo)) {}
  ~ScopeExit() { undo_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F undo_;
};

}  // namespace qv
