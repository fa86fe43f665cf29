// Method pointers: an (object, member function) pair that can be compared, saved and
// restored, as the class library's events and WindowProc need. std::function cannot be
// compared for identity, so events are built on TMethod instead.
#pragma once
#include <typeinfo>

namespace qv {

class TObject;

// The type-erased form: any member function of any TObject descendant, with the
// signature it was made from, so that a typed event can be rebuilt safely.
struct TMethod {
  using Generic = void (TObject::*)();
  TObject* Data = nullptr;
  Generic Code = nullptr;
  const std::type_info* Signature = nullptr;

  bool Assigned() const { return Data != nullptr && Code != nullptr; }
  bool operator==(const TMethod& o) const { return Data == o.Data && Code == o.Code; }
  bool operator!=(const TMethod& o) const { return !(*this == o); }
};

template <class Sig>
class TEvent;

// TEvent<void(TObject* Sender)> and so on. Empty by default; calling an empty event is a
// no-op returning a value-initialised result.
template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Member = R (TObject::*)(A...);

  TEvent() = default;
  template <class C>
  TEvent(C* object, R (C::*member)(A...))
      : data_(object), code_(static_cast<Member>(member)) {}

  // Rebuilds the event from a TMethod; an incompatible signature gives an empty event.
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    if (m.Assigned() && m.Signature && *m.Signature == typeid(R(A...))) {
      e.data_ = m.Data;
      e.code_ = reinterpret_cast<Member>(m.Code);
    }
    return e;
  }
  TMethod ToMethod() const {
    return TMethod{data_, reinterpret_cast<TMethod::Generic>(code_), &typeid(R(A...))};
  }

  bool Assigned() const { return data_ != nullptr && code_ != nullptr; }
  explicit operator bool() const { return Assigned(); }
  TObject* Data() const { return data_; }

  R operator()(A... args) const {
    if (!Assigned()) return R();
    return (data_->*code_)(args...);
  }

  bool operator==(const TEvent& o) const { return data_ == o.data_ && code_ == o.code_; }
  bool operator!=(const TEvent& o) const { return !(*this == o); }

 private:
  TObject* data_ = nullptr;
  Member code_ = nullptr;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace qv
