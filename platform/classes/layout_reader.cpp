// Applies a parsed layout to a root component.
#include "classes/layout_reader.h"

#include <map>

#include <windows.h>

#include "classes/collection.h"
#include "classes/component.h"
#include "rtl/sysutils.h"

namespace qv {
namespace {

// Builds the components of a parsed layout under a root and sets their properties through the
// published class information. Reading goes depth first with the components in the loading state;
// references to other components are queued, resolved once the whole tree exists, and only then
// does Loaded run. Symbolic integer constants come from one map shared by the program, so they
// must be registered before a layout that uses them is read. Layouts stored as resources are
// fetched and parsed first, then take the same path.
std::map<std::string, int64_t>& IntegerIdents() {
  // Made on first use, so registrations that run during static initialisation elsewhere find the
  // map ready.
  static std::map<std::string, int64_t> idents;
  return idents;
}

[[noreturn]] void LineError(const std::string& what, int line) {
  throw EReadError(Format(SParseError, {what, line}));
}

[[noreturn]] void ValueError(const TLayoutProperty& prop) {
  throw EReadError(Format(SParseError, {std::string(SInvalidPropertyValue) + " (" + prop.Name + ")",
                                        prop.Value.Line}));
}

// A component reference still to be set. Instance is the object that holds the property, which for
// a dotted name or a collection item is not the component being read.
struct Fixup {
  TObject* Instance;
  const TPropInfo* Prop;
  std::string Target;
  int Line;
};

class Reader {
 public:
  explicit Reader(TComponent* root) : root_(root) {}

  void ReadRoot(const TLayoutObject& layout) {
    root_->SetLoadingState(true);
    loaded_.push_back(root_);
    try {
      if (!layout.Name.empty()) root_->SetName(layout.Name);
      ReadBody(root_, layout);
      ResolveFixups();
    } catch (...) {
      // A broken layout must not leave the root and what was read stuck in loading.
      for (TComponent* c : loaded_) c->SetLoadingState(false);
      throw;
    }
    // Loaded runs on the root first, then on each component in the order it was read.
    for (TComponent* c : loaded_) c->Loaded();
  }

  void SetProperty(TObject* instance, const TLayoutProperty& prop) {
    // Walk the dotted path down to the object that owns the last name.
    std::string path = prop.Name;
    TObject* target = instance;
    size_t dot;
    while ((dot = path.find('.')) != std::string::npos) {
      // "Font.Height" gives the head "Font" and the path "Height"; target moves on to the font
      // object, and the last name is looked up there.
      std::string head = path.substr(0, dot);
      path = path.substr(dot + 1);
      const TPropInfo* pi = target->ClassType().FindProp(head);
      if (!pi || pi->Kind != TPropKind::Object || !pi->GetObj)
        LineError(Format(SUnknownProperty, {head}), prop.Value.Line);
      target = pi->GetObj(target);
      if (!target) LineError(Format(SUnknownProperty, {head}), prop.Value.Line);
    }
    const TPropInfo* pi = target->ClassType().FindProp(path);
    if (!pi) {
      // Not a published property: maybe data the object streams itself (string lists,
      // binary blocks).
      if (auto* per = dynamic_cast<TPersistent*>(target)) {
        TFiler filer;
        per->DefineProperties(filer);
        if (const TFiler::Reader* r = filer.Find(path)) {
          // A message that already names a line is passed on unchanged, so that the position is
          // not added twice.
          try {
            (*r)(prop.Value);
          } catch (const EReadError& e) {
            // The object's own reader knows what is wrong but not where.
            if (e.Message().find(" in Zeile ") != std::string::npos) throw;
            LineError(e.Message() + " (" + prop.Name + ")", prop.Value.Line);
          }
          return;
        }
      }
      LineError(Format(SUnknownProperty, {prop.Name}), prop.Value.Line);
    }
    Assign(target, *pi, prop);
  }

 private:
  void ReadBody(TComponent* instance, const TLayoutObject& layout) {
    for (const TLayoutProperty& p : layout.Properties) SetProperty(instance, p);
    for (const TLayoutObject& child : layout.Children) ReadChild(instance, child);
  }

  void ReadChild(TComponent* parent, const TLayoutObject& layout) {
    const TClassInfo& cls = GetClass(layout.ClassName);
    if (!cls.Create) throw EReadError(Format(SClassNotFound, {layout.ClassName}));
    // root_ is passed as the owner however deep the nesting, which is expressed by
    // SetParentComponent instead. Names must therefore be unique across the whole layout, and
    // ResolveFixups can look them up on the root.
    TComponent* c = cls.Create(root_);
    c->SetLoadingState(true);
    // Listed at once, so that when a later step fails ReadRoot still takes this component out of
    // the loading state.
    loaded_.push_back(c);
    if (!layout.Name.empty()) {
      try {
        c->SetName(layout.Name);
      } catch (const EComponentError& e) {
        LineError(e.Message(), layout.Line);  // a name used twice in one layout
      }
      if (const TPublishedField* f = root_->ClassType().FindField(layout.Name)) {
        if (!f->Set(root_, c))
          LineError(std::string(SInvalidPropertyValue) + " (" + layout.Name + ")", layout.Line);
      }
    }
    // Comes before ReadBody, so that property setters run on a component that has been given its
    // parent.
    c->SetParentComponent(parent);
    ReadBody(c, layout);
  }

  int64_t OrdinalValue(const TPropInfo& pi, const TLayoutProperty& prop) {
    const TLayoutValue& v = prop.Value;
    switch (pi.Kind) {
      case TPropKind::Ordinal:
        if (v.kind == TLayoutValue::Kind::Integer) return v.Int;
        if (v.kind == TLayoutValue::Kind::Ident) {
          int64_t i;
          if (IdentToInt(v.Str, i)) return i;
        }
        ValueError(prop);
      case TPropKind::Enum:
        // The value is the position of the name in the list, compared without case: the third name
        // gives 2. A plain number is taken as it stands.
        if (v.kind == TLayoutValue::Kind::Ident && pi.Names) {
          for (size_t i = 0; i < pi.Names->size(); ++i)
            if (SameText((*pi.Names)[i], v.Str)) return static_cast<int64_t>(i);
        }
        if (v.kind == TLayoutValue::Kind::Integer) return v.Int;
        ValueError(prop);
      case TPropKind::Set: {
        if (v.kind != TLayoutValue::Kind::Set || !pi.Names) ValueError(prop);
        int64_t mask = 0;
        for (const std::string& e : v.Set) {
          bool found = false;
          for (size_t i = 0; i < pi.Names->size(); ++i)
            if (SameText((*pi.Names)[i], e)) {
              // Names at positions 0 and 2 give 1 | 4 = 5. The 64-bit one keeps the shift valid
              // for positions above 31.
              mask |= int64_t(1) << i;
              found = true;
            }
          if (!found) ValueError(prop);
        }
        return mask;
      }
      default:
        ValueError(prop);
    }
  }

  void Assign(TObject* target, const TPropInfo& pi, const TLayoutProperty& prop) {
    const TLayoutValue& v = prop.Value;
    switch (pi.Kind) {
      case TPropKind::Ordinal:
      case TPropKind::Enum:
      case TPropKind::Set:
        if (!pi.SetOrd) ValueError(prop);
        pi.SetOrd(target, OrdinalValue(pi, prop));
        return;
      case TPropKind::String:
        if (!pi.SetStr) ValueError(prop);
        // Text may also be written as a bare word or a number. A number is rebuilt from its value,
        // so $0C arrives as "12".
        if (v.kind == TLayoutValue::Kind::String || v.kind == TLayoutValue::Kind::Ident)
          pi.SetStr(target, v.Str);
        else if (v.kind == TLayoutValue::Kind::Integer)
          pi.SetStr(target, IntToStr(v.Int));
        else
          ValueError(prop);
        return;
      case TPropKind::Float:
        // A whole number such as "2" was parsed as an Integer, so both kinds are accepted.
        if (v.kind == TLayoutValue::Kind::Float)
          pi.SetFloat(target, v.Float);
        else if (v.kind == TLayoutValue::Kind::Integer)
          pi.SetFloat(target, static_cast<double>(v.Int));
        else
          ValueError(prop);
        return;
      case TPropKind::Object: {
        TObject* obj = pi.GetObj ? pi.GetObj(target) : nullptr;
        // Only a collection takes a value directly; other objects are reached through dotted
        // names. The cast of a null pointer gives null, so a property without an object ends in
        // the same error.
        auto* coll = dynamic_cast<TCollection*>(obj);
        if (!coll || v.kind != TLayoutValue::Kind::Collection) ValueError(prop);
        coll->BeginUpdate();
        try {
          // The items of the layout replace those already there, and an empty "<>" leaves none.
          coll->Clear();
          for (const auto& item : v.Items) {
            TCollectionItem* ci = coll->Add();
            for (const TLayoutProperty& ip : item) SetProperty(ci, ip);
          }
        } catch (...) {
          // Balances BeginUpdate before the error travels on.
          coll->EndUpdate();
          throw;
        }
        coll->EndUpdate();
        return;
      }
      case TPropKind::Component:
        if (v.kind != TLayoutValue::Kind::Ident) ValueError(prop);
        // The named component may come later in the layout, so the reference is only noted here.
        fixups_.push_back({target, &pi, v.Str, v.Line});
        return;
      case TPropKind::Method: {
        if (v.kind != TLayoutValue::Kind::Ident) ValueError(prop);
        const TPublishedMethod* m = root_->ClassType().FindMethod(v.Str);
        if (!m) throw EReadError(Format(SParseError, {"Methode " + v.Str + " nicht gefunden", v.Line}));
        TMethod bound = m->Bind(root_);
        // TEvent::FromMethod turns a wrong signature into an empty event, so a mismatch is
        // reported here instead of leaving a handler that silently does not run.
        if (!bound.Signature || !pi.MethodSignature || *bound.Signature != *pi.MethodSignature)
          throw EReadError(Format(SParseError, {"Methode " + v.Str + " passt nicht zu " + prop.Name, v.Line}));
        pi.SetMethod(target, bound);
        return;
      }
    }
  }

  void ResolveFixups() {
    for (const Fixup& f : fixups_) {
      // The root is compared separately because it is not one of the components it owns.
      TComponent* c = SameText(f.Target, root_->Name()) ? root_ : root_->FindComponent(f.Target);
      if (!c) throw EReadError(Format(SParseError, {"Komponente " + f.Target + " nicht gefunden", f.Line}));
      f.Prop->SetObj(f.Instance, c);
    }
    fixups_.clear();
  }

  TComponent* root_;
  std::vector<TComponent*> loaded_;
  std::vector<Fixup> fixups_;
};

}  // namespace

void RegisterIntegerIdent(const std::string& ident, int64_t value) {
  // IdentToInt converts its argument to upper case too, which makes the lookup independent of
  // case. Registering a name again replaces its value.
  IntegerIdents()[UpperCase(ident)] = value;
}

bool IdentToInt(const std::string& ident, int64_t& value) {
  auto& m = IntegerIdents();
  auto it = m.find(UpperCase(ident));
  if (it == m.end()) return false;
  value = it->second;
  return true;
}

void ReadLayout(TComponent* Root, const TLayoutObject& layout) { Reader(Root).ReadRoot(layout); }

void SetLayoutProperty(TObject* Instance, const TLayoutProperty& prop, TComponent* Root) {
  Reader(Root).SetProperty(Instance, prop);
}

bool LoadLayoutResource(const std::string& ResourceName, std::string& Text) {
  // A null name gives the module of the running program, so a resource held in a DLL is not found.
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, ResourceName.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!res) return false;
  HGLOBAL mem = LoadResource(module, res);
  const char* data = mem ? static_cast<const char*>(LockResource(mem)) : nullptr;
  if (!data) return false;
  // Resource data need not end in a zero, so the length comes from SizeofResource. Text is left
  // untouched when the function returns false.
  Text.assign(data, SizeofResource(module, res));
  return true;
}

bool ReadLayoutResource(TComponent* Root, const std::string& ResourceName) {
  std::string text;
  if (!LoadLayoutResource(ResourceName, text)) return false;
  // Parsing is complete before Root is touched, so a syntax error leaves it unchanged. Errors in
  // the layout are thrown; false is returned only when its text could not be loaded.
  ReadLayout(Root, ParseLayout(text));
  return true;
}

}  // namespace qv
