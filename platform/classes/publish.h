// Helpers that fill a class's TClassInfo with its published properties, methods and fields.
//
//   QV_BEGIN_CLASS(TButton, TWinControl)
//     p.Str("Caption", &TButton::Caption, &TButton::SetCaption);
//     p.Event("OnClick", &TButton::OnClick);
//   QV_END_CLASS
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "classes/object.h"

namespace qv {

namespace detail {
template <class S>
struct SetterArg;
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using type = std::decay_t<A>;
};
}  // namespace detail

template <class C>
class TPublish {
 public:
  explicit TPublish(TClassInfo& ci) : ci_(ci) {}
  TClassInfo& Info() { return ci_; }

  // Getter: any member function returning an integral or enum value (const or not);
  // setter: a member function taking one such value, or nullptr for read-only.
  template <class G, class S>
  TPropInfo& Int(const char* name, G get, S set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Ordinal;
    p.GetOrd = [get](TObject* o) { return static_cast<int64_t>((static_cast<C*>(o)->*get)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using V = typename detail::SetterArg<S>::type;
      p.SetOrd = [set](TObject* o, int64_t v) { (static_cast<C*>(o)->*set)(static_cast<V>(v)); };
    }
    return ci_.AddProp(std::move(p));
  }
  // Each ordinal kind also takes the default value: the layout writer leaves the property out
  // while it holds that value.
  template <class G, class S>
  TPropInfo& Int(const char* name, G get, S set, int64_t def) {
    return WithDefault(Int(name, get, set), def);
  }
  // Booleans are enumerations with the names False and True.
  template <class G, class S>
  TPropInfo& Bool(const char* name, G get, S set) {
    static const std::vector<std::string> names{"False", "True"};
    return Named(name, TPropKind::Enum, names, get, set);
  }
  template <class G, class S>
  TPropInfo& Bool(const char* name, G get, S set, bool def) {
    return WithDefault(Bool(name, get, set), def ? 1 : 0);
  }
  template <class G, class S>
  TPropInfo& Enum(const char* name, const std::vector<std::string>& names, G get, S set) {
    return Named(name, TPropKind::Enum, names, get, set);
  }
  template <class G, class S>
  TPropInfo& Enum(const char* name, const std::vector<std::string>& names, G get, S set, int64_t def) {
    return WithDefault(Enum(name, names, get, set), def);
  }
  // Sets are bit masks: element i of names is bit i.
  template <class G, class S>
  TPropInfo& Set(const char* name, const std::vector<std::string>& names, G get, S set) {
    return Named(name, TPropKind::Set, names, get, set);
  }
  template <class G, class S>
  TPropInfo& Set(const char* name, const std::vector<std::string>& names, G get, S set, int64_t def) {
    return WithDefault(Set(name, names, get, set), def);
  }
  template <class G, class S>
  TPropInfo& Str(const char* name, G get, S set) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::String;
    p.GetStr = [get](TObject* o) { return std::string((static_cast<C*>(o)->*get)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
      p.SetStr = [set](TObject* o, const std::string& v) { (static_cast<C*>(o)->*set)(v); };
    return ci_.AddProp(std::move(p));
  }
  TPropInfo& Float(const char* name, double (C::*get)() const, void (C::*set)(double)) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Float;
    p.GetFloat = [get](TObject* o) { return (static_cast<C*>(o)->*get)(); };
    p.SetFloat = [set](TObject* o, double v) { (static_cast<C*>(o)->*set)(v); };
    return ci_.AddProp(std::move(p));
  }
  // A sub-object owned by the object (Font, Items, Constraints): the reader descends into it.
  template <class T>
  TPropInfo& Obj(const char* name, T* (C::*get)() const) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Object;
    p.GetObj = [get](TObject* o) -> TObject* { return (static_cast<C*>(o)->*get)(); };
    return ci_.AddProp(std::move(p));
  }
  // A reference to another component, resolved by name after the layout is read.
  template <class T>
  TPropInfo& Ref(const char* name, T* (C::*get)() const, void (C::*set)(T*)) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Component;
    p.GetObj = [get](TObject* o) -> TObject* { return (static_cast<C*>(o)->*get)(); };
    p.SetObj = [set](TObject* o, TObject* v) {
      T* t = v ? dynamic_cast<T*>(v) : nullptr;
      (static_cast<C*>(o)->*set)(t);
    };
    return ci_.AddProp(std::move(p));
  }
  template <class Sig>
  TPropInfo& Event(const char* name, TEvent<Sig> C::*field) {
    TPropInfo p;
    p.Name = name;
    p.Kind = TPropKind::Method;
    p.MethodSignature = &typeid(Sig);
    p.GetMethod = [field](TObject* o) { return (static_cast<C*>(o)->*field).ToMethod(); };
    p.SetMethod = [field](TObject* o, const TMethod& m) {
      static_cast<C*>(o)->*field = TEvent<Sig>::FromMethod(m);
    };
    return ci_.AddProp(std::move(p));
  }
  template <class R, class... A>
  void Method(const char* name, R (C::*member)(A...)) {
    ci_.Methods.push_back({name, [member](TObject* o) {
                             return TEvent<R(A...)>(static_cast<C*>(o), member).ToMethod();
                           }});
  }
  template <class T>
  void Field(const char* name, T* C::*field) {
    ci_.Fields.push_back({name, [field](TObject* o, TComponent* v) {
                            T* t = dynamic_cast<T*>(v);
                            if (v && !t) return false;
                            static_cast<C*>(o)->*field = t;
                            return true;
                          }});
  }

 private:
  // An ordinal property whose values have names: an enumeration or a set.
  template <class G, class S>
  TPropInfo& Named(const char* name, TPropKind kind, const std::vector<std::string>& names, G get, S set) {
    TPropInfo& p = Int(name, get, set);
    p.Kind = kind;
    p.Names = &names;
    return p;
  }

  static TPropInfo& WithDefault(TPropInfo& p, int64_t def) {
    p.HasDefault = true;
    p.Default = def;
    return p;
  }

  TClassInfo& ci_;
};

namespace detail {
template <class C, class P, class Fill>
TClassInfo MakeClass(const char* name, Fill fill) {
  TClassInfo ci;
  ci.Name = name;
  ci.Parent = &P::StaticClass();
  if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>)
    ci.Create = [](TComponent* owner) -> TComponent* { return ::qv::Create<C>(owner); };
  TPublish<C> p(ci);
  fill(p);
  return ci;
}
}  // namespace detail

#define QV_BEGIN_CLASS(Name, ParentName)                                          \
  const ::qv::TClassInfo& Name::StaticClass() {                                   \
    static const ::qv::TClassInfo ci = ::qv::detail::MakeClass<Name, ParentName>( \
        #Name, [](::qv::TPublish<Name>& p) {                                      \
          (void)p;
#define QV_END_CLASS \
  });                \
  return ci;         \
  }

#define QV_SIMPLE_CLASS(Name, ParentName) QV_BEGIN_CLASS(Name, ParentName) QV_END_CLASS

}  // namespace qv
