// The stored-layout reader: order of property assignment, nested objects, lists, binary
// data, collections, events, references, Loaded, published fields and the errors of
// broken texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classes/collection.h"
#include "classes/component.h"
#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "rtl/exceptions.h"
#include "rtl/consts.h"
#include "classes/strings.h"

namespace {

using namespace qv;

// Reads small layout texts into a test component and checks the tree that results. ParseLayout
// turns the text into a tree of stored objects, and ReadLayout applies that tree to the fixture's
// root through the names published in the QV_BEGIN_CLASS tables. Setters and Loaded append to this
// shared log, so a test can compare the order of calls as well as the final values. SetUp clears
// the log before it creates the root. The last test needs no layout text and checks the default
// values kept in a class's property table.
std::vector<std::string> gLog;

// A sub-object reached through a dotted path (Font.Height style).
class TLtSub : public TPersistent {
  QV_CLASS(TLtSub)
 public:
  int Height() const { return height_; }
  // The entry carries no owner name because the sub-object has none to give, so it reads
  // "Sub.Height=-11" whichever component holds it.
  void SetHeight(int v) {
    gLog.push_back("Sub.Height=" + std::to_string(v));
    height_ = v;
  }

 private:
  int height_ = 0;
};
QV_BEGIN_CLASS(TLtSub, TPersistent)
  p.Int("Height", &TLtSub::Height, &TLtSub::SetHeight);
QV_END_CLASS

class TLtItem : public TCollectionItem {
  QV_CLASS(TLtItem)
 public:
  using TCollectionItem::TCollectionItem;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  int Value() const { return value_; }
  void SetValue(int v) { value_ = v; }
  // Copies both fields from another TLtItem. Any other source, null included, fails the cast and
  // is left to the base class.
  void Assign(TPersistent* Source) override {
    if (auto* s = dynamic_cast<TLtItem*>(Source)) {
      caption_ = s->caption_;
      value_ = s->value_;
      return;
    }
    TCollectionItem::Assign(Source);
  }

 private:
  std::string caption_;
  int value_ = 0;
};
QV_BEGIN_CLASS(TLtItem, TCollectionItem)
  p.Str("Caption", &TLtItem::Caption, &TLtItem::SetCaption);
  p.Int("Value", &TLtItem::Value, &TLtItem::SetValue);
QV_END_CLASS

TCollectionItem* MakeLtItem(TCollection* c) { return Create<TLtItem>(c); }

// The position in the list is the stored number, so lkSecond is 2. The property table keeps the
// address of this vector, so it must live as long as the table.
const std::vector<std::string> kKindNames{"lkNone", "lkFirst", "lkSecond"};
// The position is the bit number: loBold is 1, loItalic 2 and loWide 4, which makes [loBold,
// loWide] equal to 5.
const std::vector<std::string> kOptionNames{"loBold", "loItalic", "loWide"};

// A component whose setters record their calls, with one property of every kind.
class TLtThing : public TComponent {
  QV_CLASS(TLtThing)
 public:
  // The collection gets MakeLtItem as its factory, so an "item" block in a layout produces a
  // TLtItem with Caption and Value. All three sub-objects exist before reading starts, since the
  // reader only fills them.
  explicit TLtThing(TComponent* AOwner)
      : TComponent(AOwner), sub_(new TLtSub), items_(new TStringList), entries_(new TCollection(MakeLtItem)) {}
  // Name() still works here because the base class part is destroyed after this body has run.
  ~TLtThing() override { gLog.push_back("Free " + Name()); }

  int Alpha() const { return alpha_; }
  void SetAlpha(int v) { Rec("Alpha=" + std::to_string(v)); alpha_ = v; }
  std::string Title() const { return title_; }
  void SetTitle(const std::string& v) { Rec("Title=" + v); title_ = v; }
  int Kind() const { return kind_; }
  // Logs the number and not the identifier, so a stored lkSecond shows up as "Kind=2".
  void SetKind(int v) { Rec("Kind=" + std::to_string(v)); kind_ = v; }
  uint32_t Options() const { return options_; }
  void SetOptions(uint32_t v) { Rec("Options=" + std::to_string(v)); options_ = v; }
  bool Flag() const { return flag_; }
  void SetFlag(bool v) { Rec(std::string("Flag=") + (v ? "True" : "False")); flag_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { Rec("Ratio"); ratio_ = v; }
  int64_t ColorValue() const { return color_; }
  void SetColorValue(int64_t v) { Rec("Color"); color_ = v; }
  // The three sub-objects stay owned by this component. They are published with a getter only, so
  // a layout changes their contents and never replaces the object.
  TLtSub* Sub() const { return sub_.get(); }
  TStringList* Items() const { return items_.get(); }
  TCollection* Entries() const { return entries_.get(); }
  TLtThing* Buddy() const { return buddy_; }
  // Null is allowed and logged as "nil". The other component is referred to, not owned.
  void SetBuddy(TLtThing* v) {
    Rec(std::string("Buddy=") + (v ? v->Name() : "nil"));
    buddy_ = v;
  }
  const std::vector<uint8_t>& Data() const { return data_; }

  TNotifyEvent OnPing;

  // State seen when Loaded ran.
  bool LoadedSawLoading = false;
  std::string LoadedSawBuddy;
  // Starts at -1 so that a Loaded that never ran differs from one that saw the default alpha of 0.
  int LoadedSawAlpha = -1;

  // Takes its snapshot before calling the inherited Loaded, so the values are those the reader
  // left behind.
  void Loaded() override {
    LoadedSawLoading = Loading();
    LoadedSawBuddy = buddy_ ? buddy_->Name() : "nil";
    LoadedSawAlpha = alpha_;
    gLog.push_back("Loaded " + Name());
    TComponent::Loaded();
  }

  // Data is not in the published table. The reader passes its raw value to this callback, which
  // therefore has to check the kind itself. The error thrown here has no line number; the case
  // "list for binary data" expects the message to have gained one by the time it reaches the
  // caller.
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty("Data", [this](const TLayoutValue& v) {
      if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidPropertyValue);
      Rec("Data");
      data_ = v.Binary;
    });
  }

 private:
  // Uses the name at the time of the call. Entries such as "Root.Title=zuerst" therefore also show
  // that the component was named before its first property was set.
  void Rec(const std::string& s) { gLog.push_back(Name() + "." + s); }
  int alpha_ = 0;
  std::string title_;
  int kind_ = 0;
  uint32_t options_ = 0;
  bool flag_ = false;
  double ratio_ = 0;
  int64_t color_ = 0;
  std::unique_ptr<TLtSub> sub_;
  std::unique_ptr<TStringList> items_;
  std::unique_ptr<TCollection> entries_;
  TLtThing* buddy_ = nullptr;
  std::vector<uint8_t> data_;
};
// A layout can only use the names listed here, apart from those added by the base class and by
// DefineProperties.
QV_BEGIN_CLASS(TLtThing, TComponent)
  p.Int("Alpha", &TLtThing::Alpha, &TLtThing::SetAlpha);
  p.Str("Title", &TLtThing::Title, &TLtThing::SetTitle);
  p.Enum("Kind", kKindNames, &TLtThing::Kind, &TLtThing::SetKind);
  p.Set("Options", kOptionNames, &TLtThing::Options, &TLtThing::SetOptions);
  p.Bool("Flag", &TLtThing::Flag, &TLtThing::SetFlag);
  p.Float("Ratio", &TLtThing::Ratio, &TLtThing::SetRatio);
  // Accepts a plain number or an identifier registered with RegisterIntegerIdent, such as clLtRed.
  p.Int("ColorValue", &TLtThing::ColorValue, &TLtThing::SetColorValue);
  p.Obj("Sub", &TLtThing::Sub);
  p.Obj("Items", &TLtThing::Items);
  p.Obj("Entries", &TLtThing::Entries);
  // The layout stores a component name. The target may appear further down in the text, so the
  // setter can only run once that component exists.
  p.Ref("Buddy", &TLtThing::Buddy, &TLtThing::SetBuddy);
  p.Event("OnPing", &TLtThing::OnPing);
QV_END_CLASS

// The root: published handlers and fields, as a form class has them.
class TLtRoot : public TLtThing {
  QV_CLASS(TLtRoot)
 public:
  using TLtThing::TLtThing;
  // Filled when a child component of the same name is read, and set back to null when that
  // component is freed.
  TLtThing* First = nullptr;
  TLtThing* Second = nullptr;
  TLtRoot* WrongType = nullptr;  // a field whose class does not fit a TLtThing
  // Collects the senders in call order, which shows both that the handler ran and what it was
  // given.
  std::vector<TObject*> Pings;

  void PingHandler(TObject* Sender) { Pings.push_back(Sender); }
  // The extra int keeps it from matching TNotifyEvent. It is published all the same, so that the
  // lookup by name succeeds and the signature is what makes the read fail.
  void WrongHandler(TObject* Sender, int) {}
};
QV_BEGIN_CLASS(TLtRoot, TLtThing)
  p.Method("PingHandler", &TLtRoot::PingHandler);
  p.Method("WrongHandler", &TLtRoot::WrongHandler);
  p.Field("First", &TLtRoot::First);
  p.Field("Second", &TLtRoot::Second);
  p.Field("WrongType", &TLtRoot::WrongType);
QV_END_CLASS

class LayoutReaderTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registering the same classes and identifier again has
  // to be accepted. The root has no owner and is freed by TearDown.
  void SetUp() override {
    RegisterComponentClass(TLtThing::StaticClass());
    RegisterComponentClass(TLtRoot::StaticClass());
    RegisterIntegerIdent("clLtRed", 0x0000FF);
    gLog.clear();
    root = Create<TLtRoot>(nullptr);
  }
  void TearDown() override { Free(root); }

  // Parsing finishes before anything is applied, so a text that ParseLayout rejects leaves the
  // root untouched.
  void Read(const std::string& text) { ReadLayout(root, ParseLayout(text)); }

  TLtRoot* root = nullptr;
};

// Alpha is stored twice on purpose: both assignments must reach the setter, in their places, and
// not be merged into the last one.
TEST_F(LayoutReaderTest, PropertiesAreSetInStoredOrder) {
  Read(
      "object Root: TLtRoot\n"
      "  Title = 'zuerst'\n"
      "  Alpha = 3\n"
      "  Sub.Height = -11\n"
      "  Kind = lkSecond\n"
      "  Alpha = 4\n"
      "end\n");
  std::vector<std::string> expected{"Root.Title=zuerst", "Root.Alpha=3", "Sub.Height=-11",
                                    "Root.Kind=2", "Root.Alpha=4", "Loaded Root"};
  EXPECT_EQ(gLog, expected);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Sub()->Height(), -11);
}

TEST_F(LayoutReaderTest, ValuesOfEveryKind) {
  Read(
      "object Root: TLtRoot\n"
      "  Options = [loBold, loWide]\n"
      "  Flag = True\n"
      "  Ratio = 1.5\n"
      "  ColorValue = clLtRed\n"
      "  Alpha = $7F\n"
      "  Items.Strings = (\n"
      "    'eins'\n"
      "    'zwei, drei'\n"
      "    '')\n"
      "  Data = {\n"
      "    0A1B2C\n"
      "    ff}\n"
      "  Entries = <\n"
      "    item\n"
      "      Caption = 'Erster'\n"
      "      Value = 1\n"
      "    end\n"
      "    item\n"
      "      Caption = 'Zweiter'\n"
      "    end>\n"
      "end\n");
  // loBold is bit 0 and loWide bit 2, so the set is 1 | 4 = 5.
  EXPECT_EQ(root->Options(), 1u | 4u);
  EXPECT_TRUE(root->Flag());
  EXPECT_DOUBLE_EQ(root->Ratio(), 1.5);
  EXPECT_EQ(root->ColorValue(), 0xFF);
  EXPECT_EQ(root->Alpha(), 0x7F);
  // The comma inside the quotes does not split the second string, and the empty string at the end
  // still counts as an entry.
  ASSERT_EQ(root->Items()->Count(), 3);
  EXPECT_EQ(root->Items()->Strings(1), "zwei, drei");
  EXPECT_EQ(root->Items()->Strings(2), "");
  // The digits 0A1B2C and ff stand on two lines but form one run of four bytes. Both letter cases
  // are accepted.
  EXPECT_EQ(root->Data(), (std::vector<uint8_t>{0x0A, 0x1B, 0x2C, 0xFF}));
  ASSERT_EQ(root->Entries()->Count(), 2);
  auto* e0 = dynamic_cast<TLtItem*>(root->Entries()->Items(0));
  auto* e1 = dynamic_cast<TLtItem*>(root->Entries()->Items(1));
  ASSERT_TRUE(e0 && e1);
  EXPECT_EQ(e0->Caption(), "Erster");
  EXPECT_EQ(e0->Value(), 1);
  EXPECT_EQ(e1->Caption(), "Zweiter");
}

TEST_F(LayoutReaderTest, StringExpressions) {
  struct Case {
    const char* stored;
    std::string expected;
  };
  // #228 gives the single byte E4, a doubled quote gives one quote, and + joins parts across line
  // breaks. The #0 case passes its length of 2, because a plain C string would end at the zero
  // byte.
  const Case cases[] = {
      {"'An Arbeitspl'#228'tze'", "An Arbeitspl\xE4tze"},
      {"#72#105", "Hi"},
      {"'Zeile 1'#13#10'Zeile 2'", "Zeile 1\r\nZeile 2"},
      {"'It''s'", "It's"},
      {"'erster Teil, ' +\n    'zweiter Teil' +\n    #33", "erster Teil, zweiter Teil!"},
      {"''", ""},
      {"#0'x'", std::string("\0x", 2)},
  };
  for (const Case& c : cases) {
    // Only the parser runs here; no component is created and no setter is called.
    TLayoutObject layout = ParseLayout(std::string("object X: TLtThing\n  Title = ") + c.stored + "\nend\n");
    ASSERT_EQ(layout.Properties.size(), 1u) << c.stored;
    EXPECT_EQ(layout.Properties[0].Value.Str, c.expected) << c.stored;
  }
}

TEST_F(LayoutReaderTest, ChildrenEventsReferencesFieldsAndLoadedOrder) {
  Read(
      "object Root: TLtRoot\n"
      "  Buddy = Second\n"         // forward reference to a component read later
      "  OnPing = PingHandler\n"
      "  object First: TLtThing\n"
      "    Alpha = 1\n"
      "    Buddy = Root\n"
      "    OnPing = PingHandler\n"
      "  end\n"
      "  object Second: TLtThing\n"
      "    Alpha = 2\n"
      "    Buddy = First\n"
      "  end\n"
      "end\n");
  ASSERT_EQ(root->ComponentCount(), 2);
  ASSERT_NE(root->First, nullptr);
  ASSERT_NE(root->Second, nullptr);
  EXPECT_EQ(root->Components(0), root->First);
  EXPECT_EQ(root->Components(1), root->Second);
  EXPECT_EQ(root->Buddy(), root->Second);
  EXPECT_EQ(root->First->Buddy(), root);
  EXPECT_EQ(root->Second->Buddy(), root->First);

  // Loaded: the root first, then the components in read order, each only after every
  // property (including the references) was set, and while still loading.
  std::vector<std::string> loaded;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  for (const std::string& s : gLog)
    if (s.rfind("Loaded ", 0) == 0) loaded.push_back(s);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loaded Root", "Loaded First", "Loaded Second"}));
  // If the entry were missing, find would return end() and the comparison below would fail, so
  // presence is checked along with order.
  auto lastSet = std::find(gLog.begin(), gLog.end(), "Second.Buddy=First");
  auto firstLoaded = std::find(gLog.begin(), gLog.end(), "Loaded Root");
  EXPECT_LT(lastSet - gLog.begin(), firstLoaded - gLog.begin());
  EXPECT_EQ(root->LoadedSawBuddy, "Second");
  EXPECT_EQ(root->First->LoadedSawAlpha, 1);
  EXPECT_EQ(root->First->LoadedSawBuddy, "Root");
  EXPECT_TRUE(root->LoadedSawLoading);
  EXPECT_TRUE(root->Second->LoadedSawLoading);
  for (TComponent* c : {static_cast<TComponent*>(root), root->Components(0), root->Components(1)})
    EXPECT_EQ(c->ComponentState() & (csLoading | csReading), 0u) << c->Name();

  // Events are bound to the root's method, whatever component carries them.
  root->OnPing(root);
  root->First->OnPing(root->First);
  // The sender is whatever the caller passes, while the handler always runs on the root.
  EXPECT_EQ(root->Pings, (std::vector<TObject*>{root, root->First}));
  EXPECT_EQ(root->First->OnPing, TNotifyEvent(root, &TLtRoot::PingHandler));
  EXPECT_FALSE(root->Second->OnPing.Assigned());

  // Freeing a component clears the root's published field that named it.
  Free(root->First);
  EXPECT_EQ(root->First, nullptr);
  EXPECT_NE(root->Second, nullptr);
}

// Broken texts: each gives an EReadError that names the line of the fault.
TEST_F(LayoutReaderTest, BrokenTextsNameTheLine) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "object Root: TLtRoot\n  Alpha = 1\n";  // lines 1 and 2
  const Case cases[] = {
      {"unterminated string", head + "  Title = 'offen\nend\n", 3},
      {"missing end", head + "  object First: TLtThing\n    Alpha = 2", 4},
      {"unknown property", head + "  Beta = 2\nend\n", 3},
      {"unknown nested property", head + "  Sub.Width = 2\nend\n", 3},
      {"unknown sub-object", head + "\n  Nope.Height = 2\nend\n", 4},
      {"odd binary digits", head + "  Data = {\n    0A1}\nend\n", 4},
      {"bad binary digit", head + "  Data = {0G}\nend\n", 3},
      {"unknown set element", head + "  Options = [loBold, loUnderline]\nend\n", 3},
      {"unknown enum value", head + "  Kind = lkThird\nend\n", 3},
      {"string for an integer", head + "  Alpha = 'drei'\nend\n", 3},
      {"integer for a set", head + "  Options = 3\nend\n", 3},
      {"set for a string", head + "  Title = [loBold]\nend\n", 3},
      {"list for binary data", head + "  Data = ('x')\nend\n", 3},
      {"value for a string list", head + "  Items.Strings = 'x'\nend\n", 3},
      {"unknown integer identifier", head + "  ColorValue = clNoSuchColour\nend\n", 3},
      {"missing method", head + "  OnPing = NoSuchHandler\nend\n", 3},
      {"method of another signature", head + "  OnPing = WrongHandler\nend\n", 3},
      {"missing reference", head + "  Buddy = Nobody\nend\n", 3},
      {"field of another class", head + "  object WrongType: TLtThing\n  end\nend\n", 3},
      {"name used twice", head + "  object Twin: TLtThing\n  end\n  object Twin: TLtThing\n  end\nend\n", 5},
      {"character code out of range", head + "  Title = #256\nend\n", 3},
      {"missing equals sign", head + "  Alpha 1\nend\n", 3},
      {"text after the end", head + "end\nobject\n", 4},
      {"collection without item", head + "  Entries = <\n    Caption = 'x'\n  >\nend\n", 4},
  };
  for (const Case& c : cases) {
    // A fresh root for each case, so that values and children from the case before cannot affect
    // the next.
    Free(root);
    root = Create<TLtRoot>(nullptr);
    try {
      Read(c.text);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      // A failed read must also take back the loading state, on the root and on the children
      // created so far.
      EXPECT_EQ(root->ComponentState() & (csLoading | csReading), 0u) << c.what;
      for (int i = 0; i < root->ComponentCount(); ++i)
        EXPECT_FALSE(root->Components(i)->Loading()) << c.what;
      std::string msg = e.Message();
      std::string suffix = " in Zeile " + std::to_string(c.line);
      // The size must be greater than the suffix, so a message made of the line number alone does
      // not pass.
      EXPECT_TRUE(msg.size() > suffix.size() && msg.compare(msg.size() - suffix.size(), suffix.size(), suffix) == 0)
          << c.what << ": " << msg;
    } catch (const std::exception& e) {
      // Recorded without leaving the loop, so one run reports every case that goes wrong.
      ADD_FAILURE() << c.what << ": wrong exception: " << e.what();
    }
  }
}

TEST_F(LayoutReaderTest, ErrorTextsSayWhatIsWrong) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"object Root: TLtRoot\n  Beta = 2\nend\n", "Eigenschaft Beta existiert nicht in Zeile 2"},
      {"object Root: TLtRoot\n  OnPing = Gone\nend\n", "Methode Gone nicht gefunden in Zeile 2"},
      {"object Root: TLtRoot\n  Buddy = Nobody\nend\n", "Komponente Nobody nicht gefunden in Zeile 2"},
      {"object Root: TLtRoot\n  Title = 'x\nend\n", "Ungültige String-Konstante in Zeile 2"},
  };
  for (const Case& c : cases) {
    Free(root);
    root = Create<TLtRoot>(nullptr);
    try {
      Read(c.text);
      ADD_FAILURE() << c.expected << ": no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.expected);
    }
  }
}

TEST_F(LayoutReaderTest, UnknownClassIsNamed) {
  try {
    Read("object Root: TLtRoot\n  object X: TNoSuchThing\n  end\nend\n");
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    // The exact comparison also shows that this message, unlike the others, ends without a line
    // number.
    EXPECT_EQ(e.Message(), "Klasse TNoSuchThing nicht gefunden");
  }
}

TEST_F(LayoutReaderTest, SetLayoutPropertyByName) {
  TLayoutProperty prop{"Sub.Height", {}};
  // The value is built by hand without the parser, so the kind has to be set to match the field
  // that is filled.
  prop.Value.kind = TLayoutValue::Kind::Integer;
  prop.Value.Int = 42;
  SetLayoutProperty(root, prop, root);
  EXPECT_EQ(root->Sub()->Height(), 42);
}

// Every ordinal kind takes the value that the layout writer leaves out; False and 0 are
// defaults as well, and a property published without one has none.
TEST(PublishedDefaults, EveryOrdinalKindTakesItsDefault) {
  // Publishing goes into a local table, which leaves the real one of TLtThing unchanged and lets
  // one getter and setter serve three names.
  TClassInfo ci;
  TPublish<TLtThing> p(ci);
  p.Bool("FlagOn", &TLtThing::Flag, &TLtThing::SetFlag, true);
  p.Bool("FlagOff", &TLtThing::Flag, &TLtThing::SetFlag, false);
  p.Bool("FlagNone", &TLtThing::Flag, &TLtThing::SetFlag);
  p.Enum("Kind", kKindNames, &TLtThing::Kind, &TLtThing::SetKind, 2);
  p.Set("Options", kOptionNames, &TLtThing::Options, &TLtThing::SetOptions, 5);
  p.Int("Alpha", &TLtThing::Alpha, &TLtThing::SetAlpha, 7);
  // FlagOff and FlagNone both hold 0, and only HasDefault tells a default of False from no
  // default. Bool properties are listed as Enum. The 5 for Options stands for loBold and loWide.
  const struct {
    const char* name;
    TPropKind kind;
    bool has;
    int64_t def;
  } cases[] = {
      {"FlagOn", TPropKind::Enum, true, 1}, {"FlagOff", TPropKind::Enum, true, 0},
      {"FlagNone", TPropKind::Enum, false, 0}, {"Kind", TPropKind::Enum, true, 2},
      {"Options", TPropKind::Set, true, 5}, {"Alpha", TPropKind::Ordinal, true, 7},
  };
  for (const auto& c : cases) {
    const TPropInfo* info = ci.FindProp(c.name);
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->Kind, c.kind) << c.name;
    EXPECT_EQ(info->HasDefault, c.has) << c.name;
    EXPECT_EQ(info->Default, c.def) << c.name;
  }
  // Compares addresses: the entry refers to the caller's list and holds no copy.
  EXPECT_EQ(ci.FindProp("Kind")->Names, &kKindNames);
}

}  // namespace
