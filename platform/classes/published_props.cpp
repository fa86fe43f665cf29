/*
 * Reads and writes published properties through the accessors stored in an object's class
 * information, so callers need only a TObject and a name. Lookups go through FindProp and
 * therefore include inherited properties and ignore case. A missing accessor is treated like a
 * missing property, which gives a neutral result or no action. Set properties are handled as bit
 * masks whose bit i belongs to entry i of the name list.
 */
#include "classes/published_props.h"

#include <cstddef>

#include "rtl/string_utils.h"

namespace qv {

bool PropertyExists(TObject* Obj, const std::string& Name) {
  return Obj && Obj->ClassType().FindProp(Name) != nullptr;
}

TObject* ObjectPropValue(TObject* Obj, const std::string& Name) {
  if (!Obj) return nullptr;
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  if (!p || !p->GetObj) return nullptr;
  return p->GetObj(Obj);
}

int64_t OrdPropValue(TObject* Obj, const std::string& Name) {
  if (!Obj) return -1;
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  if (!p || !p->GetOrd) return -1;
  return p->GetOrd(Obj);
}

std::string StrPropValue(TObject* Obj, const std::string& Name) {
  if (!Obj) return std::string();
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  // A property of a kind other than String has no GetStr and so also yields the empty text.
  return p && p->GetStr ? p->GetStr(Obj) : std::string();
}

bool MethodPropAssigned(TObject* Obj, const std::string& Name) {
  if (!Obj) return false;
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  return p && p->Kind == TPropKind::Method && p->GetMethod && p->GetMethod(Obj).Assigned();
}

void AssignOrdProp(TObject* Obj, const std::string& Name, int64_t Value) {
  if (!Obj) return;
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  // Read-only properties have no SetOrd and are skipped. Enumerations and sets are accepted too,
  // and the value is not checked against their names.
  if (p && p->SetOrd) p->SetOrd(Obj, Value);
}

bool SetPropContains(TObject* Obj, const std::string& PropName, const std::string& ElementName) {
  if (!Obj) return false;
  const TPropInfo* p = Obj->ClassType().FindProp(PropName);
  if (!p || p->Kind != TPropKind::Set || !p->Names || !p->GetOrd) return false;
  int64_t value = p->GetOrd(Obj);
  for (size_t i = 0; i < p->Names->size() && i < 32; ++i)
    if ((*p->Names)[i] == ElementName) return (value >> i) & 1;
  return false;
}

std::string SetPropText(const TPropInfo& PropInfo, int64_t Value) {
  std::string text;
  if (!PropInfo.Names) return text;
  // With the names a, b, c the value 5 has bits 0 and 2 set and gives "a,c".
  for (size_t i = 0; i < PropInfo.Names->size() && i < 32; ++i)
    if ((Value >> i) & 1) {
      if (!text.empty()) text += ",";
      text += (*PropInfo.Names)[i];
    }
  return text;
}

void ChangeSetPropElement(TObject* Obj, const std::string& PropName, const std::string& ElementName, bool Include) {
  if (!Obj) return;
  const TPropInfo* p = Obj->ClassType().FindProp(PropName);
  if (!p || p->Kind != TPropKind::Set || !p->Names || !p->GetOrd || !p->SetOrd) return;
  std::string text = SetPropText(*p, p->GetOrd(Obj));
  if (Include) {
    if (text.find(ElementName) == std::string::npos) text += (text.empty() ? "" : ",") + ElementName;
  } else {
    for (const std::string& form : {"," + ElementName, ElementName + ",", ElementName}) {
      size_t at = text.find(form);
      if (at != std::string::npos) {
        text.erase(at, form.size());
        break;
      }
    }
  }
  // Back through the text form: every name that is an element of the set.
  int64_t value = 0;
  // The mask is rebuilt from zero, so a name the property does not know adds nothing. For an empty
  // text the loop runs once with an empty name and leaves 0.
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::string name = Trim(text.substr(at, end - at));
    for (size_t i = 0; i < p->Names->size() && i < 32; ++i)
      if (!name.empty() && SameText((*p->Names)[i], name)) value |= int64_t(1) << i;
    at = end + 1;
  }
  // The setter is called even if the mask has not changed, so its side effects happen either way.
  p->SetOrd(Obj, value);
}

}  // namespace qv
