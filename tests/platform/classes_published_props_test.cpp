// Published properties read and written by name.
#include "classes/published_props.h"

#include <gtest/gtest.h>

#include "gui/buttons/check_box.h"
#include "gui/forms/forms.h"

namespace {

using namespace qv;

// Reads and changes published properties of a check box and a form through their names. The
// helpers take the object and a property name, and the tests compare each result with the object's
// own getters. A null object, an unknown name or a property of the wrong kind gives a neutral
// result and no exception. Each test initialises the class library before it creates a component.
TEST(PublishedProps, ReadAndWrittenByName) {
  InitializeClassLibrary();
  auto* box = Create<TCheckBox>(nullptr);
  EXPECT_TRUE(PropertyExists(box, "Checked"));
  EXPECT_TRUE(PropertyExists(box, "checked"));
  EXPECT_FALSE(PropertyExists(box, "NoSuchThing"));
  EXPECT_FALSE(PropertyExists(nullptr, "Checked"));
  EXPECT_EQ(OrdPropValue(box, "Checked"), 0);
  AssignOrdProp(box, "Checked", 1);
  EXPECT_TRUE(box->Checked());
  // Here -1 means that the property was not found.
  EXPECT_EQ(OrdPropValue(box, "Missing"), -1);
  AssignOrdProp(box, "Missing", 5);  // harmless
  EXPECT_EQ(ObjectPropValue(box, "Font"), box->Font());
  EXPECT_EQ(ObjectPropValue(box, "Checked"), nullptr);
  box->SetCaption("Ton");
  EXPECT_EQ(StrPropValue(box, "Caption"), "Ton");
  EXPECT_EQ(StrPropValue(box, "Checked"), "");  // no string property
  EXPECT_EQ(StrPropValue(nullptr, "Caption"), "");
  // The handler's object lives on the stack, and the box is freed before it goes out of scope.
  struct Sink : TObject {
    void Click(TObject*) {}
  } sink;
  EXPECT_FALSE(MethodPropAssigned(box, "OnClick"));
  box->OnClick = TNotifyEvent(&sink, &Sink::Click);
  EXPECT_TRUE(MethodPropAssigned(box, "OnClick"));
  EXPECT_FALSE(MethodPropAssigned(box, "Caption"));  // not an event
  EXPECT_FALSE(MethodPropAssigned(nullptr, "OnClick"));
  Free(box);
}

TEST(PublishedProps, SetsThroughTheirTextForm) {
  InitializeClassLibrary();
  auto* form = Create<TForm>(nullptr);
  form->SetBorderIcons(biSystemMenu | biMaximize);
  const TPropInfo* p = form->ClassType().FindProp("BorderIcons");
  ASSERT_TRUE(p);
  // The text form separates the elements with a bare comma and has no brackets.
  EXPECT_EQ(SetPropText(*p, form->BorderIcons()), "biSystemMenu,biMaximize");
  EXPECT_TRUE(SetPropContains(form, "BorderIcons", "biMaximize"));
  EXPECT_FALSE(SetPropContains(form, "BorderIcons", "bimaximize"));  // case-sensitive
  EXPECT_FALSE(SetPropContains(form, "BorderIcons", "biMinimize"));
  ChangeSetPropElement(form, "BorderIcons", "biMinimize", true);
  EXPECT_EQ(form->BorderIcons(), uint32_t(biSystemMenu | biMinimize | biMaximize));
  ChangeSetPropElement(form, "BorderIcons", "biMinimize", true);  // already there
  EXPECT_EQ(form->BorderIcons(), uint32_t(biSystemMenu | biMinimize | biMaximize));
  struct Case {
    const char* element;
    uint32_t expected;
  } removals[] = {{"biSystemMenu", biMinimize | biMaximize},
                  {"biMaximize", biMinimize},
                  {"biMinimize", 0},  // the last element leaves the empty set
                  {"biHelp", 0}};
  // The removals build on each other, so their order matters. biHelp is not in the set by then,
  // and removing it changes nothing.
  for (const Case& c : removals) {
    ChangeSetPropElement(form, "BorderIcons", c.element, false);
    EXPECT_EQ(form->BorderIcons(), c.expected) << c.element;
  }
  ChangeSetPropElement(form, "NoSuchSet", "x", true);  // harmless
  Free(form);
}

}  // namespace
