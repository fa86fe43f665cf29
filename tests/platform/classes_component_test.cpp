// The component model: ownership, names, notifications, free notifications across owners,
// and collections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/collection.h"
#include "classes/component.h"
#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"
#include "gui/edits/edit.h"
#include "gui_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;

// Log shared by the fixture tests below. TCtPart appends "free X" from its destructor and "N +X"
// or "N -X" when N hears of X coming or going. Tests compare it as an exact sequence, and setup
// steps write to it too, so it is cleared just before the step under test.
std::vector<std::string> gEvents;

// Records its notifications and its end; holds one reference it asks to be told about.
class TCtPart : public TComponent {
  QV_CLASS(TCtPart)
 public:
  // The name is set during construction, so an announcement that follows completion already
  // carries it. An empty name skips SetName and leaves the part unnamed.
  explicit TCtPart(TComponent* AOwner, const std::string& AName = "") : TComponent(AOwner) {
    if (!AName.empty()) SetName(AName);
  }
  // Runs before the TComponent destructor, so the name is still readable and this entry precedes
  // those of the components freed along with it.
  ~TCtPart() override { gEvents.push_back("free " + Name()); }

  TComponent* Ref() const { return ref_; }
  // Asking for a free notification lets the target report its end even when it belongs to another
  // owner; without it ref_ could dangle. Null just drops the reference.
  void SetRef(TComponent* v) {
    ref_ = v;
    if (v) v->FreeNotification(this);
  }

  // Entries read receiver, sign, subject: "B -A" means B heard that A is going. On opRemove the
  // subject's derived destructor has already run ("free A" comes first), so rely only on its
  // TComponent part here.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    gEvents.push_back(Name() + (Operation == TOperation::opInsert ? " +" : " -") + AComponent->Name());
    // Compares addresses only, so removals of unrelated components leave the reference alone.
    if (Operation == TOperation::opRemove && AComponent == ref_) ref_ = nullptr;
  }

 private:
  TComponent* ref_ = nullptr;
};
QV_SIMPLE_CLASS(TCtPart, TComponent)

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
};

// A component made with an owner belongs to it at once but is announced to the owner and
// its components only once it is made in full: it is then known as what it is (its own
// class, its name). One whose making fails is never announced, neither coming nor going.
class TCtKnown : public TCtPart {
  QV_CLASS(TCtKnown)
 public:
  // The base constructor has already joined the owner and set the name when this body runs, which
  // is what ownedWhileMade records. With a null owner it stays false.
  explicit TCtKnown(TComponent* AOwner, bool Fail = false) : TCtPart(AOwner, Fail ? "Broken" : "Known") {
    ownedWhileMade = AOwner && Owner() == AOwner && AOwner->FindComponent(Name()) == this;
    // The TCtPart base is complete at this point, so the throw still runs ~TCtPart and logs "free
    // Broken".
    if (Fail) throw EComponentError("not made");
  }
  void AfterConstruction() override {
    TCtPart::AfterConstruction();
    gEvents.push_back("made " + Name());
  }
  bool ownedWhileMade = false;
};
QV_SIMPLE_CLASS(TCtKnown, TCtPart)

class TCtWatcher : public TCtPart {
 public:
  using TCtPart::TCtPart;
  // The cast succeeds only when the newcomer's TCtKnown part has been constructed. An announcement
  // sent from a base constructor would therefore record false.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TCtPart::Notification(AComponent, Operation);
    if (Operation == TOperation::opInsert) knownAs.push_back(dynamic_cast<TCtKnown*>(AComponent) != nullptr);
  }
  std::vector<bool> knownAs;
};

TEST_F(ComponentTest, AComponentIsAnnouncedOnceItIsMadeInFull) {
  auto* owner = Create<TCtWatcher>(nullptr, "Owner");
  auto* known = Create<TCtKnown>(owner);
  EXPECT_TRUE(known->ownedWhileMade);
  // Fixes the order as well: the owner hears of the newcomer before AfterConstruction logs its own
  // entry.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Owner +Known", "made Known"}));
  EXPECT_EQ(owner->knownAs, std::vector<bool>{true});
  gEvents.clear();
  EXPECT_THROW(Create<TCtKnown>(owner, true), EComponentError);
  EXPECT_EQ(gEvents, std::vector<std::string>{"free Broken"}) << "announced though never made";
  // The failed component has left the owner's list again, so only "Known" remains and freeing the
  // owner touches nothing stale.
  EXPECT_EQ(owner->ComponentCount(), 1);
  Free(owner);
}

TEST_F(ComponentTest, OwnerFreesWhatItOwnsLastFirst) {
  auto* owner = Create<TCtPart>(nullptr, "Owner");
  auto* a = Create<TCtPart>(owner, "A");
  Create<TCtPart>(owner, "B");
  Create<TCtPart>(a, "A1");  // owned by A: freed with A
  Create<TCtPart>(owner, "C");
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(1)->Name(), "B");
  EXPECT_EQ(owner->FindComponent("b"), owner->Components(1));  // names compare without case
  gEvents.clear();
  Free(owner);
  std::vector<std::string> frees;
  // Keeps only the destructor entries, those beginning with "free "; the removal notices in
  // between do not matter here.
  for (const std::string& e : gEvents)
    if (e.rfind("free ", 0) == 0) frees.push_back(e);
  // Each destructor logs before its owned components go: Owner first, then C, B and A from the end
  // of the list, and A1 only after A.
  EXPECT_EQ(frees, (std::vector<std::string>{"free Owner", "free C", "free B", "free A", "free A1"}));
}

TEST_F(ComponentTest, FreeingRemovesFromOwnerAndNotifiesSiblings) {
  auto* owner = Create<TCtPart>(nullptr, "Owner");
  auto* a = Create<TCtPart>(owner, "A");
  gEvents.clear();
  // Created without a name, so the logged insertions end in a bare "+". The later SetName adds no
  // entry.
  auto* b = Create<TCtPart>(owner);
  b->SetName("B");
  // The owner and its other components hear of the newcomer; the newcomer itself does not.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A +", "Owner +"}));
  EXPECT_EQ(b->Owner(), owner);
  EXPECT_EQ(b->ComponentIndex(), 1);

  gEvents.clear();
  Free(a);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_EQ(owner->FindComponent("A"), nullptr);
  // A logs its own end first, then the remaining sibling hears of it, and the owner last.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"free A", "B -A", "Owner -A"}));

  // Moving to another owner removes from the first.
  auto* other = Create<TCtPart>(nullptr, "Other");
  other->InsertComponent(b);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_EQ(b->Owner(), other);
  // Frees b with its new owner. Had the first owner kept b in its list, freeing that owner below
  // would free b twice.
  Free(other);
  EXPECT_EQ(owner->ComponentCount(), 0);
  Free(owner);
}

TEST_F(ComponentTest, FreeNotificationAcrossOwners) {
  auto* ownerA = Create<TCtPart>(nullptr, "OwnerA");
  auto* ownerB = Create<TCtPart>(nullptr, "OwnerB");
  auto* holder = Create<TCtPart>(ownerA, "Holder");
  auto* target = Create<TCtPart>(ownerB, "Target");
  // Holder and target have different owners, so no common owner passes the news on; only the
  // registration made in SetRef does.
  holder->SetRef(target);
  Free(target);
  EXPECT_EQ(holder->Ref(), nullptr);

  // Freed the other way round: the target no longer calls the freed holder.
  auto* target2 = Create<TCtPart>(ownerB, "Target2");
  holder->SetRef(target2);
  // Freeing the holder must also withdraw its registration, otherwise target2 would later notify a
  // destroyed object.
  Free(holder);
  gEvents.clear();
  Free(target2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"free Target2", "OwnerB -Target2"}));

  // RemoveFreeNotification: no call any more.
  auto* holder3 = Create<TCtPart>(ownerA, "Holder3");
  auto* target3 = Create<TCtPart>(ownerB, "Target3");
  holder3->SetRef(target3);
  target3->RemoveFreeNotification(holder3);
  Free(target3);
  // Only the address is compared; the object is gone and must not be dereferenced. Freeing ownerA
  // afterwards is fine because ~TCtPart does not touch ref_.
  EXPECT_EQ(holder3->Ref(), target3);  // stale on purpose: nobody told it
  Free(ownerA);
  Free(ownerB);
}

TEST_F(ComponentTest, ReferencesOfLibraryClassesAreClearedWhenTheTargetGoes) {
  qv_test::DialogRecorder dialogs;
  auto* formOwner = Create<TCtPart>(nullptr, "FormOwner");
  auto* menuOwner = Create<TCtPart>(nullptr, "MenuOwner");
  auto* label = Create<TLabel>(formOwner);
  auto* edit = Create<TEdit>(menuOwner);
  auto* menu = Create<TPopupMenu>(menuOwner);
  // The label belongs to one owner, the menu and the edit to another, so clearing these references
  // cannot depend on a shared owner.
  label->SetPopupMenu(menu);
  label->SetFocusControl(edit);
  Free(menu);
  EXPECT_EQ(label->PopupMenu(), nullptr);
  Free(edit);
  EXPECT_EQ(label->FocusControl(), nullptr);
  Free(formOwner);
  Free(menuOwner);
}

TEST_F(ComponentTest, FormForgetsItsFreedActiveControl) {
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TForm>(nullptr);
  auto* edit = Create<TEdit>(form);
  edit->SetParent(form);
  form->SetActiveControl(edit);
  Free(edit);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  Free(form);
}

TEST_F(ComponentTest, NamesAreCheckedWithGermanTexts) {
  auto* owner = Create<TCtPart>(nullptr, "Owner");
  auto* a = Create<TCtPart>(owner, "Button1");
  auto* b = Create<TCtPart>(owner);
  struct Case {
    std::string name;
    std::string error;  // empty: accepted
  };
  // The cases run in order on the same component b. "button1" clashes with a's "Button1" because
  // case is ignored, yet the message repeats the spelling that was asked for.
  const Case cases[] = {
      {"button1", "Eine Komponente mit der Bezeichnung button1 existiert bereits"},
      {"1Button", "'1Button' ist kein gültiger Komponentenname"},
      {"Mein Knopf", "'Mein Knopf' ist kein gültiger Komponentenname"},
      {"Knopf-2", "'Knopf-2' ist kein gültiger Komponentenname"},
      {"_Knopf2", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    try {
      b->SetName(c.name);
      // Reached only if the name was accepted, so a case that expects an error fails here; an
      // unexpected error fails in the handler instead.
      EXPECT_EQ(c.error, "") << c.name;
      EXPECT_EQ(b->Name(), c.name);
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), c.error) << c.name;
    }
  }
  // A component cannot join an owner that has a component of its name.
  auto* other = Create<TCtPart>(nullptr, "Other");
  // Names need to be unique only within one owner, so this is legal until the move is tried. The
  // refused move must leave dup with its old owner, as checked below.
  auto* dup = Create<TCtPart>(other, "BUTTON1");
  EXPECT_THROW(owner->InsertComponent(dup), EComponentError);
  EXPECT_EQ(dup->Owner(), other);
  EXPECT_EQ(a->Name(), "Button1");
  Free(other);
  Free(owner);
}

// Collections.
class TCtItem : public TCollectionItem {
  QV_CLASS(TCtItem)
 public:
  using TCollectionItem::TCollectionItem;
  std::string Text;
  // Copies the text from another TCtItem. Any other source, null included, goes to the base class.
  void Assign(TPersistent* Source) override {
    if (auto* s = dynamic_cast<TCtItem*>(Source)) {
      Text = s->Text;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};
QV_SIMPLE_CLASS(TCtItem, TCollectionItem)

class TCtCollection : public TCollection {
 public:
  // The factory supplies the items that Add creates, each constructed with its collection.
  TCtCollection() : TCollection([](TCollection* c) -> TCollectionItem* { return Create<TCtItem>(c); }) {}
  int Updates = 0;
  void Update(TCollectionItem*) override { ++Updates; }
  // The unchecked cast relies on the collection holding nothing but TCtItem objects.
  TCtItem* At(int i) const { return static_cast<TCtItem*>(Items(i)); }
};

TEST(CollectionTest, AddDeleteAssign) {
  TCtCollection src;
  for (const char* t : {"a", "b", "c"}) static_cast<TCtItem*>(src.Add())->Text = t;
  ASSERT_EQ(src.Count(), 3);
  EXPECT_EQ(src.At(2)->Index(), 2);
  EXPECT_EQ(src.At(0)->Collection(), &src);
  EXPECT_NE(src.At(0)->ID(), src.At(1)->ID());

  src.Delete(1);
  ASSERT_EQ(src.Count(), 2);
  EXPECT_EQ(src.At(1)->Text, "c");
  // Indexes close up after a deletion: "c" moves from 2 to 1, and 2 is then out of range.
  EXPECT_EQ(src.At(1)->Index(), 1);
  EXPECT_THROW(src.Items(2), EListError);
  EXPECT_THROW(src.Delete(-1), EListError);

  TCtCollection dst;
  // Gives the target an item of its own, so a count of 2 rather than 3 after Assign proves
  // replacement, not appending.
  dst.Add();
  // Discards updates caused by the Add above, so that only those of the assignment are counted.
  dst.Updates = 0;
  dst.Assign(&src);
  ASSERT_EQ(dst.Count(), 2);
  EXPECT_EQ(dst.At(0)->Text, "a");
  EXPECT_EQ(dst.At(1)->Text, "c");
  EXPECT_EQ(dst.Updates, 1);  // one update for the whole assignment

  // Freeing an item takes it out of its collection.
  delete dst.At(0);
  ASSERT_EQ(dst.Count(), 1);
  EXPECT_EQ(dst.At(0)->Text, "c");

  // Moving an item between collections.
  TCtItem* moved = src.At(0);
  moved->SetCollection(&dst);
  EXPECT_EQ(src.Count(), 1);
  EXPECT_EQ(dst.Count(), 2);
  // dst held only "c" at index 0, so the moved "a" is appended at 1.
  EXPECT_EQ(moved->Index(), 1);

  TStringList notACollection;
  try {
    dst.Assign(&notACollection);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "TStringList kann nicht zu TCollection zugewiesen werden");
  }
  dst.Clear();
  EXPECT_EQ(dst.Count(), 0);
}

}  // namespace

namespace {

using namespace qv;

// Frees its victim when it hears of a newcomer.
class TCtCutter : public TComponent {
 public:
  using TComponent::TComponent;
  // Not owned by this pointer; set by the test and used for one free at most.
  TComponent* victim = nullptr;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opInsert && victim) {
      TComponent* v = victim;
      // Cleared before Free, since freeing sends further notifications while this handler is still
      // running, and a later newcomer must not free the same component again.
      victim = nullptr;
      Free(v);
    }
  }
};

TEST_F(ComponentTest, AComponentFreedDuringANotificationIsNotToldAnyMore) {
  auto* owner = Create<TCtPart>(nullptr, "Owner");
  auto* cutter = new TCtCutter(owner);
  cutter->victim = Create<TCtPart>(owner, "Later");
  Create<TCtPart>(owner, "After");
  gEvents.clear();
  Create<TCtPart>(owner, "");  // the cutter frees "Later" before its turn
  // Searching backwards from position 0 matches only at the start, so this looks for entries where
  // "Later" is the receiver, not the subject.
  for (const std::string& e : gEvents) EXPECT_NE(e.rfind("Later +", 0), 0u) << e;
  EXPECT_EQ(owner->FindComponent("Later"), nullptr);
  Free(owner);
}

TEST_F(ComponentTest, DesigningReachesOwnedComponentsAndStylesStartInheritable) {
  auto* owner = Create<TCtPart>(nullptr, "Owner");
  auto* part = Create<TCtPart>(owner, "Teil");
  EXPECT_EQ(owner->ComponentStyle(), csInheritable | csCheckPropAvail);
  // Set on the owner alone; the part must follow in both directions, on and off.
  owner->SetDesigning(true);
  EXPECT_TRUE(part->ComponentState() & csDesigning);
  owner->SetDesigning(false);
  EXPECT_FALSE(part->ComponentState() & csDesigning);
  Free(owner);
}

}  // namespace
