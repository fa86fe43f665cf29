// Sets a Boolean flag for the length of a scope and puts the old value back however the
// scope ends, an exception included.
#pragma once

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

}  // namespace qv
