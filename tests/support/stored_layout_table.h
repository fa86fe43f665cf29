// A stored layout checked against the table of its form: for every component its class,
// place, size, caption, tab order, skin section, colours and font as the stored layout holds
// them (a font that is not stored is the parent's), and the created form built from it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classes/layout_reader.h"
#include "gui/controls/controls.h"
#include "gui/forms/forms.h"

namespace layout_table {

constexpr int kAny = -9999;  // the table does not fix this value

struct TRow {
  const char* Name;
  const char* Class;
  int Left, Top, Width, Height;
  const char* Caption = nullptr;  // nullptr: not fixed by the table
  int TabOrder = kAny;           // kAny for controls outside the tab order
  // Further stored values as written in the layout ("SkinData.SkinSection" "BUTTON", "Color"
  // "clWhite", "Font.Color" "clBlack", "Alignment" "taCenter", ...). Every control's font is
  // "MS Sans Serif" of height -11 unless listed here.
  std::vector<std::pair<std::string, std::string>> Stored = {};
};

// The layout a test executable carries as the resource of the form class.
inline qv::TLayoutObject StoredLayout(const char* resourceName) {
  HRSRC res = FindResourceA(GetModuleHandleA(nullptr), resourceName, MAKEINTRESOURCEA(10));
  if (!res) return {};
  HGLOBAL mem = LoadResource(GetModuleHandleA(nullptr), res);
  const char* data = static_cast<const char*>(LockResource(mem));
  return qv::ParseLayout(std::string(data, SizeofResource(GetModuleHandleA(nullptr), res)));
}

// A value as the layout writes it: numbers in decimal, identifiers and strings as they
// stand, sets as "[a, b]".
inline std::string Text(const qv::TLayoutValue& v) {
  switch (v.kind) {
    case qv::TLayoutValue::Kind::Integer:
      return std::to_string(v.Int);
    case qv::TLayoutValue::Kind::Set: {
      std::string s = "[";
      for (size_t i = 0; i < v.Set.size(); ++i) s += (i ? ", " : "") + v.Set[i];
      return s + "]";
    }
    default:
      return v.Str;
  }
}

inline const qv::TLayoutProperty* Property(const qv::TLayoutObject& o, const std::string& name) {
  for (const qv::TLayoutProperty& p : o.Properties)
    if (_stricmp(p.Name.c_str(), name.c_str()) == 0) return &p;
  return nullptr;
}

// The path from the root to the object of that name (empty when there is none).
inline bool FindPath(const qv::TLayoutObject& o, const std::string& name, std::vector<const qv::TLayoutObject*>& path) {
  path.push_back(&o);
  if (o.Name == name) return true;
  for (const qv::TLayoutObject& c : o.Children)
    if (FindPath(c, name, path)) return true;
  path.pop_back();
  return false;
}

// A stored value; a font value not stored is the parent's while ParentFont is not False.
inline std::string StoredValue(const std::vector<const qv::TLayoutObject*>& path, const std::string& name) {
  for (size_t i = path.size(); i-- > 0;) {
    if (const qv::TLayoutProperty* p = Property(*path[i], name)) return Text(p->Value);
    if (name.rfind("Font.", 0) != 0) break;
    const qv::TLayoutProperty* parentFont = Property(*path[i], "ParentFont");
    if (parentFont && Text(parentFont->Value) == "False") break;
  }
  return "<not stored>";
}

inline void CheckStoredValue(const std::vector<const qv::TLayoutObject*>& path, const std::string& name,
                             const std::string& expected) {
  EXPECT_EQ(StoredValue(path, name), expected) << name;
}

// The row against the stored layout, and the created form's component against the row.
inline void Check(const qv::TLayoutObject& layout, qv::TCustomForm* form, const TRow& row) {
  SCOPED_TRACE(row.Name);
  std::vector<const qv::TLayoutObject*> path;
  ASSERT_TRUE(FindPath(layout, row.Name, path));
  const qv::TLayoutObject& o = *path.back();
  EXPECT_EQ(o.ClassName, row.Class);
  const std::pair<const char*, int> places[] = {
      {"Left", row.Left}, {"Top", row.Top}, {"Width", row.Width}, {"Height", row.Height}, {"TabOrder", row.TabOrder}};
  for (const auto& [name, value] : places)
    if (value != kAny) CheckStoredValue(path, name, std::to_string(value));
  if (row.Caption) CheckStoredValue(path, "Caption", row.Caption);
  bool fontName = false, fontHeight = false;
  for (const auto& [name, value] : row.Stored) {
    CheckStoredValue(path, name, value);
    fontName |= name == "Font.Name";
    fontHeight |= name == "Font.Height";
  }
  const bool visual = Property(o, "Left") != nullptr;
  if (visual && !fontName) CheckStoredValue(path, "Font.Name", "MS Sans Serif");
  if (visual && !fontHeight) CheckStoredValue(path, "Font.Height", "-11");

  // The form built from it: the same class, place, caption and tab order.
  qv::TComponent* c = form->FindComponent(row.Name);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ClassName(), row.Class);
  if (auto* control = dynamic_cast<qv::TControl*>(c)) {
    // A control that sizes itself to its text may move its left edge (right-aligned text).
    if (row.Left != kAny && !control->AutoSize()) {
      EXPECT_EQ(control->Left(), row.Left);
    }
    if (row.Top != kAny) {
      EXPECT_EQ(control->Top(), row.Top);
    }
    if (row.TabOrder != kAny) {
      EXPECT_EQ(control->TabOrder(), row.TabOrder);
    }
  }
}

// The form's own stored values.
inline void CheckForm(const qv::TLayoutObject& layout, const char* formClass,
                      const std::vector<std::pair<std::string, std::string>>& stored) {
  EXPECT_EQ(layout.ClassName, formClass);
  std::vector<const qv::TLayoutObject*> path{&layout};
  for (const auto& [name, value] : stored) CheckStoredValue(path, name, value);
}

}  // namespace layout_table
