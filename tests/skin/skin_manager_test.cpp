// The skin manager: sources in order, a damaged skin, the live push block, the broadcasts
// and the freeze seen by probe forms, the option setters and the look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <iterator>

#include "classes/publish.h"
#include "core/live_skin_block.h"
#include "core/packed_skin.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/manager/skin_change_freeze.h"
#include "gdi/messages/creation_hook.h"
#include "gui/forms/forms.h"
#include "support/temp_dir.h"
#include "skin_core/png_test_encoder.h"

namespace qv::skin {
namespace {

using qv_test::TempDir;

std::string ProjectPackedSkin() {
  std::ifstream f(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard.asz", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What the probes saw, in order: "<form>:<sub-command>".
std::vector<std::string> g_log;

class TProbeProvider;

// A form that records the command messages it gets; as a skinned form it answers
// AC_QUERYSKINNED with 1 and AC_QUERYPROVIDER with its probe provider.
class TProbeForm : public TForm {
  QV_CLASS(TProbeForm)
 public:
  using TForm::TForm;
  std::string Tag;
  bool Skinned = false;
  IacFormProvider* Provider = nullptr;
  std::vector<WPARAM> Redraw;  // WM_SETREDRAW values
  std::function<void(uint16_t)> OnCommand;  // after the command was logged
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      uint16_t cmd = AlphaSubCommand(m);
      if (cmd == AC_QUERYSKINNED) {
        m.Result = Skinned ? 1 : 0;
        return;
      }
      if (cmd == AC_QUERYPROVIDER) {
        m.Result = reinterpret_cast<LRESULT>(Provider);
        return;
      }
      g_log.push_back(Tag + ":" + std::to_string(cmd));
      if (OnCommand) OnCommand(cmd);
      return;
    }
    if (m.Msg == WM_SETREDRAW) Redraw.push_back(m.WParam);
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TProbeForm, TForm)

// A windowed control on a probe form that records the commands passed to the controls.
class TProbeControl : public TWinControl {
  QV_CLASS(TProbeControl)
 public:
  using TWinControl::TWinControl;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      uint16_t cmd = AlphaSubCommand(m);
      if (cmd == AC_QUERYSKINNED) {
        m.Result = 1;
        return;
      }
      g_log.push_back("ctl:" + std::to_string(cmd));
      return;
    }
    TWinControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TProbeControl, TWinControl)

// A windowless control that records whether a skin was being loaded when the commands came,
// and can fail on AC_NEWSKIN; it can also be marked as being destroyed.
class TProbeGraphic : public TGraphicControl {
  QV_CLASS(TProbeGraphic)
 public:
  using TGraphicControl::TGraphicControl;
  bool Throw = false;
  std::vector<bool> LoadingSeen;
  void MarkDestroying() { Destroying_(); }
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      const uint16_t cmd = AlphaSubCommand(m);
      if (cmd == AC_NEWSKIN || cmd == AC_REFRESH) LoadingSeen.push_back(SkinLoading);
      if (cmd == AC_NEWSKIN && Throw) throw std::runtime_error("control failed");
      g_log.push_back("gfx:" + std::to_string(cmd));
      return;
    }
    TGraphicControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TProbeGraphic, TGraphicControl)

class TProbeProvider : public IacFormProvider {
 public:
  TsSkinManager* Manager = nullptr;
  bool Pending = false;
  std::vector<std::string> Calls;
  TsSkinManager* SkinManager() const override { return Manager; }
  void SetAnimPending(bool v) override {
    Pending = v;
    Calls.push_back(v ? "pending" : "done");
  }
  void EndSkinChange(bool animate) override { Calls.push_back(animate ? "end-animated" : "end"); }
};

class SkinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    g_log.clear();
    Dialogs().MessageBox = [this](HWND, const std::string& text, const std::string&, UINT) {
      boxes.push_back(text);
      return IDOK;
    };
  }
  void TearDown() override {
    for (TProbeForm* f : forms) {
      RemoveSkinnedForm(f);
      Free(f);
    }
    if (manager) Free(manager);
    ResetDialogs();
    SkinnedForms().clear();
  }
  TsSkinManager* NewManager(const std::string& dir) {
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir);
    return manager;
  }
  TProbeForm* NewForm(const std::string& tag, bool skinned = false) {
    auto* f = Create<TProbeForm>(Application);
    f->Tag = tag;
    f->Skinned = skinned;
    f->SetBounds(-3000, -3000, 200, 100);
    forms.push_back(f);
    if (skinned) AddSkinnedForm(f);
    return f;
  }
  void AddStoredSkin(const std::string& name, const std::string& bytes) {
    auto* item = static_cast<TsStoredSkin*>(manager->InternalSkins()->Add());
    item->SetName(name);
    item->SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  size_t Count(const std::string& entry) const { return std::count(g_log.begin(), g_log.end(), entry); }

  TempDir dir{"skins"};
  TsSkinManager* manager = nullptr;
  std::vector<TProbeForm*> forms;
  std::vector<std::string> boxes;
};

const std::string kFolderSkin = "[GLOBALINFO]\r\nVERSION=5.5\r\nCOLOR=255\r\n[BUTTON]\r\nCOLOR=1\r\n";

TEST_F(SkinManagerTest, SourcesInOrder) {
  const std::string packed = ProjectPackedSkin();
  ASSERT_GT(packed.size(), 1000u);
  struct Case {
    const char* what;
    bool packedFile, folder, stored;
    bool packedNameIsAFolder;  // a folder "Skin.asz" stands where the packed file would be
    const char* storedName;
    const char* askFor;
    // expected
    bool active;
    const char* name;
    bool isPacked;
    const char* folderSuffix;  // SkinFolder after the load, relative to the skin directory
  } cases[] = {
      {"packed file wins", true, true, true, false, "Skin", "Skin", true, "Skin", true, "\\"},
      {"folder over stored", false, true, true, false, "Skin", "Skin", true, "Skin", false, "\\Skin\\"},
      {"stored skin by name", false, false, true, false, "Skin", "Skin", true, "Skin", true, ""},
      {"first stored skin", false, false, true, false, "Other", "Skin", true, "Other", true, ""},
      {"nothing", false, false, false, false, "", "Skin", false, "Skin", false, nullptr},
      {"a folder of the packed name is no packed file", false, true, false, true, "", "Skin", true, "Skin", false,
       "\\Skin\\"},
      {"a folder of the packed name, stored skin", false, false, true, true, "Skin", "Skin", true, "Skin", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d{"src"};
    if (c.packedFile) TempDir::WriteAll(d.File("Skin.asz"), packed);
    if (c.packedNameIsAFolder) CreateDirectoryA(d.File("Skin.asz").c_str(), nullptr);
    if (c.folder) {
      CreateDirectoryA(d.File("Skin").c_str(), nullptr);
      TempDir::WriteAll(d.File("Skin\\Options.dat"), kFolderSkin);
    }
    NewManager(d.Path());
    if (c.stored) AddStoredSkin(c.storedName, packed);
    TProbeForm* f = NewForm("f");
    g_log.clear();
    manager->SetSkinName(c.askFor);
    EXPECT_EQ(manager->Active(), c.active);
    EXPECT_EQ(manager->SkinName(), c.name);
    EXPECT_TRUE(boxes.empty());
    if (c.active) {
      EXPECT_TRUE(manager->SkinReady());
      EXPECT_EQ(manager->IsPacked(), c.isPacked);
      EXPECT_EQ(manager->SkinData().SkinFolder, c.folderSuffix[0] ? d.Path() + c.folderSuffix : "");
      EXPECT_GE(manager->GetSkinIndex("BUTTON"), 0);
      EXPECT_EQ(Count("f:" + std::to_string(AC_NEWSKIN)), 1u);
    } else {
      EXPECT_FALSE(manager->SkinReady());
      EXPECT_EQ(manager->GetSkinIndex("BUTTON"), -1);
      EXPECT_EQ(Count("f:" + std::to_string(AC_SKINREMOVED)), 1u);
      EXPECT_EQ(Count("f:" + std::to_string(AC_NEWSKIN)), 0u);
    }
    EXPECT_FALSE(SkinLoading);
    forms.clear();
    Free(f);
    Free(manager);
    manager = nullptr;
  }
}

TEST_F(SkinManagerTest, DamagedPackedFileRestoresTheNameAndShowsTheMessage) {
  const std::string packed = ProjectPackedSkin();
  TempDir::WriteAll(dir.File("Good.asz"), packed);
  NewManager(dir.Path());
  manager->SetSkinName("Good");
  ASSERT_TRUE(manager->SkinReady());
  const int button = manager->GetSkinIndex("BUTTON");
  ASSERT_GE(button, 0);

  TempDir::WriteAll(dir.File("Bad.asz"), "this is no packed skin at all");
  manager->SetSkinName("Bad");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], kNotPackedSkinText);
  EXPECT_EQ(manager->SkinName(), "Good");  // the old name is back
  EXPECT_TRUE(manager->Active());
  EXPECT_TRUE(manager->SkinReady());
  EXPECT_EQ(manager->GetSkinIndex("BUTTON"), button);  // the tables in use were kept
  EXPECT_FALSE(SkinLoading);

  // A damaged stream inside a good header fails the same way, with zlib's text.
  std::string broken = packed.substr(0, 40) + std::string(200, '\x55');
  TempDir::WriteAll(dir.File("Broken.asz"), broken);
  manager->SetSkinName("Broken");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(manager->SkinName(), "Good");
  EXPECT_TRUE(manager->Active());
}

// A packed file that is there but cannot be opened (another program holds it without
// sharing) fails the load with the open error: the old skin and its name stay.
TEST_F(SkinManagerTest, LockedPackedFileRestoresTheNameAndShowsTheOpenError) {
  const std::string packed = ProjectPackedSkin();
  TempDir::WriteAll(dir.File("Good.asz"), packed);
  TempDir::WriteAll(dir.File("Locked.asz"), packed);
  CreateDirectoryA(dir.File("Locked").c_str(), nullptr);
  TempDir::WriteAll(dir.File("Locked\\Options.dat"), kFolderSkin);  // not taken instead
  NewManager(dir.Path());
  manager->SetSkinName("Good");
  ASSERT_TRUE(manager->SkinReady());
  const int button = manager->GetSkinIndex("BUTTON");

  HANDLE held = CreateFileA(dir.File("Locked.asz").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  manager->SetSkinName("Locked");
  CloseHandle(held);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Locked.asz"), std::string::npos) << boxes[0];
  EXPECT_EQ(manager->SkinName(), "Good");
  EXPECT_TRUE(manager->IsPacked());
  EXPECT_TRUE(manager->SkinReady());
  EXPECT_EQ(manager->GetSkinIndex("BUTTON"), button);
  EXPECT_FALSE(SkinLoading);

  // Released, the same name loads from the packed file.
  manager->SetSkinName("Locked");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(manager->SkinName(), "Locked");
  EXPECT_EQ(manager->SkinData().SkinFolder, dir.Path() + "\\");
}

std::string PushBlock(uint32_t tag, const std::string& name, const std::string& dirText, const std::string& text) {
  std::string b(kLiveSkinBlockSize, '\0');
  std::memcpy(&b[0], &tag, 4);
  std::memcpy(&b[4], name.data(), std::min(name.size(), kLiveSkinNameSize));
  std::memcpy(&b[4 + kLiveSkinNameSize], dirText.data(), std::min(dirText.size(), kLiveSkinDirSize));
  std::memcpy(&b[4 + kLiveSkinNameSize + kLiveSkinDirSize], text.data(), std::min(text.size(), kLiveSkinTextSize));
  return b;
}

TEST_F(SkinManagerTest, LivePushBlock) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  ASSERT_TRUE(manager->SkinReady());
  const std::string push = "[GLOBALINFO]\r\nCOLOR=77\r\n[PUSHED]\r\nCOLOR=5\r\n";
  auto send = [&](const std::string& block, DWORD size) {
    COPYDATASTRUCT cds{};
    cds.cbData = size;
    cds.lpData = const_cast<char*>(block.data());
    return LoadSkinFromCopyData(&cds, manager, 42);
  };
  // Wrong tag and short blocks: nothing changes, the answer stays as it was.
  EXPECT_EQ(send(PushBlock(0xA401, "Live", dir.Path(), push), kLiveSkinBlockSize), 42);
  std::string longer = PushBlock(kLiveSkinTag, "Live", dir.Path(), push) + "x";
  EXPECT_EQ(send(longer, kLiveSkinBlockSize - 1), 42);
  EXPECT_EQ(manager->SkinName(), "Stored");
  EXPECT_EQ(manager->GetSkinIndex("PUSHED"), -1);
  EXPECT_FALSE(LivePushSeen);

  TProbeForm* f = NewForm("f");
  g_log.clear();
  EXPECT_EQ(send(PushBlock(kLiveSkinTag, "Live", dir.Path(), push), kLiveSkinBlockSize), 1);
  EXPECT_EQ(manager->SkinName(), "Live");
  EXPECT_EQ(manager->SkinDirectory(), dir.Path());
  EXPECT_GE(manager->GetSkinIndex("PUSHED"), 0);
  EXPECT_EQ(manager->SkinData().SkinFolder, dir.Path() + "\\Live\\");  // images from the folder
  EXPECT_EQ(Count("f:" + std::to_string(AC_NEWSKIN)), 1u);  // applied once, after the load
  EXPECT_TRUE(LivePushSeen);
  EXPECT_FALSE(manager->LivePushLoading());
  EXPECT_TRUE(manager->AnimEffects()->SkinChanging()->Active());  // restored after the push
  (void)f;

  // Strings fill their whole fields without a zero byte: each ends at its field.
  std::string longName(kLiveSkinNameSize, 'N');
  EXPECT_EQ(send(PushBlock(kLiveSkinTag, longName, dir.Path(), push), kLiveSkinBlockSize), 1);
  EXPECT_EQ(manager->SkinName(), longName);
  // A longer block is taken: its known part, whatever follows it.
  std::string tail = PushBlock(kLiveSkinTag, "Live", dir.Path(), push) + std::string(64, 'x');
  EXPECT_EQ(send(tail, static_cast<DWORD>(tail.size())), 1);
  EXPECT_EQ(manager->SkinName(), "Live");
  EXPECT_GE(manager->GetSkinIndex("PUSHED"), 0);
  LivePushSeen = false;
}

// Runs a test's step when the manager is about to change its skin.
class TChangeStep : public TObject {
 public:
  std::function<void()> Step;
  void Before(TObject*) { Step(); }
  TNotifyEvent Event() { return TNotifyEvent(this, &TChangeStep::Before); }
};

// The manager is loading a live push only while the pushed folder and name load: a push
// that arrives meanwhile is refused, and the mark goes however the load ends.
TEST_F(SkinManagerTest, LivePushLoadingLastsForThePushedLoadOnly) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  ASSERT_TRUE(manager->SkinReady());
  const std::string text = "[GLOBALINFO]\r\nCOLOR=77\r\n[PUSHED]\r\nCOLOR=5\r\n";
  auto send = [&](const std::string& name) {
    const std::string block = PushBlock(kLiveSkinTag, name, dir.Path(), text);
    COPYDATASTRUCT cds{};
    cds.cbData = kLiveSkinBlockSize;
    cds.lpData = const_cast<char*>(block.data());
    return LoadSkinFromCopyData(&cds, manager, 42);
  };
  TChangeStep step;
  manager->OnBeforeChange = step.Event();

  // A push that arrives while a pushed skin loads is refused; the first one goes on.
  std::vector<bool> loadingSeen;
  LRESULT nested = 0;
  step.Step = [&] {
    loadingSeen.push_back(manager->LivePushLoading());
    if (loadingSeen.size() == 1) nested = send("Nested");
  };
  EXPECT_EQ(send("Live"), 1);
  EXPECT_EQ(nested, 42);
  EXPECT_EQ(loadingSeen, std::vector<bool>{true});
  EXPECT_EQ(manager->SkinName(), "Live");
  EXPECT_FALSE(manager->LivePushLoading());

  // A name set outside a push is no pushed load.
  loadingSeen.clear();
  step.Step = [&] { loadingSeen.push_back(manager->LivePushLoading()); };
  manager->SetSkinName("Stored");
  EXPECT_EQ(loadingSeen, std::vector<bool>{false});

  // A load that throws leaves no mark behind: the next push is taken and applied.
  step.Step = [] { throw std::runtime_error("change refused"); };
  EXPECT_THROW(send("Thrown"), std::runtime_error);
  EXPECT_FALSE(manager->LivePushLoading());
  step.Step = [] {};
  TProbeForm* f = NewForm("f");
  g_log.clear();
  EXPECT_EQ(send("Live"), 1);
  EXPECT_EQ(Count("f:" + std::to_string(AC_NEWSKIN)), 1u);
  (void)f;
  manager->OnBeforeChange = TNotifyEvent();
  LivePushSeen = false;
}

TEST_F(SkinManagerTest, BroadcastOrderThroughFormsAndControls) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  NewForm("plain");
  TProbeForm* skinned = NewForm("skinned", true);
  auto* ctl = Create<TProbeControl>(skinned);
  ctl->SetParent(skinned);
  ctl->SetBounds(0, 0, 20, 20);
  ctl->HandleNeeded();
  g_log.clear();
  manager->SetSkinName("Stored");
  const std::string n = std::to_string(AC_NEWSKIN), s = std::to_string(AC_STOPANIMATION),
                    r = std::to_string(AC_REFRESH);
  // Each command reaches the unskinned forms first, then the skinned forms and their
  // controls; a skinned form gets it once.
  std::vector<std::string> expected = {"plain:" + n, "skinned:" + n, "ctl:" + n, "plain:" + s, "skinned:" + s,
                                       "ctl:" + s,   "plain:" + r,   "skinned:" + r, "ctl:" + r};
  EXPECT_EQ(g_log, expected);

  g_log.clear();
  manager->SetActive(false);
  const std::string x = std::to_string(AC_SKINREMOVED);
  EXPECT_EQ(g_log, (std::vector<std::string>{"plain:" + x, "skinned:" + x, "ctl:" + x}));
  EXPECT_FALSE(manager->SkinReady());
}

TEST_F(SkinManagerTest, FormNotYetShownGetsItsWindowFromTheQuestion) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  TProbeForm* f = NewForm("late");
  ASSERT_FALSE(f->HandleAllocated());
  manager->SetSkinName("Stored");
  EXPECT_TRUE(f->HandleAllocated());
  EXPECT_EQ(Count("late:" + std::to_string(AC_NEWSKIN)), 1u);
}

TEST_F(SkinManagerTest, FreezeAndThawAroundTheChange) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  TProbeForm* f = NewForm("shown", true);
  TProbeProvider provider;
  provider.Manager = manager;
  f->Provider = &provider;
  f->Show();
  TProbeForm* other = NewForm("other", true);
  TProbeProvider foreign;  // uses another manager: not frozen
  other->Provider = &foreign;
  other->Show();
  f->Redraw.clear();
  manager->SetSkinName("Stored");
  EXPECT_EQ(f->Redraw, (std::vector<WPARAM>{0, 1}));
  EXPECT_EQ(provider.Calls, (std::vector<std::string>{"pending", "end-animated", "done"}));
  EXPECT_FALSE(provider.Pending);
  EXPECT_TRUE(other->Redraw.empty());
  EXPECT_TRUE(foreign.Calls.empty());
  EXPECT_FALSE(AnimationInProgress);

  // A minimised application: no freeze, and the flag stays as it was.
  auto saved = AppMinimizedSource();
  AppMinimizedSource() = [] { return true; };
  provider.Calls.clear();
  AnimationInProgress = false;
  manager->ReapplySkin(true);
  EXPECT_TRUE(provider.Calls.empty());
  EXPECT_FALSE(AnimationInProgress);
  AppMinimizedSource() = saved;
  f->Hide();
  other->Hide();
}

TEST_F(SkinManagerTest, SkinnedFormListRemoval) {
  auto& list = SkinnedForms();
  list.clear();
  TProbeForm* a = NewForm("a");
  TProbeForm* b = NewForm("b");
  TProbeForm* c = NewForm("c");
  for (TProbeForm* f : {a, b, a, c}) AddSkinnedForm(f);
  RemoveSkinnedForm(b);
  EXPECT_EQ(list, (std::vector<TCustomForm*>{a, c, a}));  // the last entry moved into the gap
  RemoveSkinnedForm(a);
  EXPECT_EQ(list, (std::vector<TCustomForm*>{c}));  // every entry of the form goes
  RemoveSkinnedForm(a);
  EXPECT_EQ(list.size(), 1u);
  list.clear();
}

TEST_F(SkinManagerTest, OptionSettersWhileNoSkinIsReadyOnlyStore) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  NewForm("f");
  g_log.clear();
  manager->SetHueOffset(90);
  manager->SetSaturation(150);
  EXPECT_EQ(manager->HueOffset(), 90);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(manager->SkinReady());
  manager->SetSkinName("Stored");  // the next load applies them
  const int global = manager->GetSkinIndex("GLOBALINFO");
  ASSERT_GE(global, 0);

  // With a skin ready a change reloads from the stored colours (not twice shifted) and
  // refreshes the forms.
  TsStoredSkins* skins = manager->InternalSkins();
  (void)skins;
  const TColor shifted = manager->Tables().Sections()[static_cast<size_t>(global)].Color;
  g_log.clear();
  manager->SetHueOffset(0);
  manager->SetSaturation(0);
  EXPECT_NE(manager->Tables().Sections()[static_cast<size_t>(global)].Color, shifted);
  manager->SetHueOffset(90);
  manager->SetSaturation(150);
  EXPECT_EQ(manager->Tables().Sections()[static_cast<size_t>(global)].Color, shifted);
  EXPECT_GE(Count("f:" + std::to_string(AC_REFRESH)), 1u);
  EXPECT_TRUE(manager->SkinReady());
}

TEST_F(SkinManagerTest, CreationDefaultsAndTheDefaultManager) {
  NewManager(dir.Path());
  EXPECT_EQ(DefaultManager, manager);
  EXPECT_TRUE(manager->IsDefault());
  EXPECT_TRUE(manager->Active());
  EXPECT_TRUE(manager->SkinnedPopups());
  EXPECT_EQ(manager->Version(), "7.05");
  EXPECT_EQ(manager->SkinInfo(), "N/A");
  EXPECT_EQ(manager->SkinningRules(), kAllSkinningRules);
  EXPECT_EQ(manager->ThirdParty()->GetByIndex(1), "TButton");
  auto* second = Create<TsSkinManager>(nullptr);
  EXPECT_FALSE(second->IsDefault());
  second->SetIsDefault(false);  // changes nothing
  EXPECT_EQ(DefaultManager, manager);
  Free(second);
  EXPECT_EQ(DefaultManager, manager);
  Free(manager);
  manager = nullptr;
  EXPECT_EQ(DefaultManager, nullptr);
  auto* fresh = Create<TsSkinManager>(nullptr);
  EXPECT_EQ(fresh->SkinDirectory(), kDefaultSkinDirectory);
  Free(fresh);
}

TEST_F(SkinManagerTest, CreationHookFollowsTheDefaultManagersSkin) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  static int adopted = 0;
  adopted = 0;
  ForeignHooks().HookNotify = [](int Code, WPARAM, LPARAM) {
    if (Code == HCBT_CREATEWND) ++adopted;
  };
  EXPECT_EQ(WindowCreationHook(), nullptr);
  manager->SetSkinName("Stored");
  EXPECT_NE(WindowCreationHook(), nullptr);
  EXPECT_NE(AdoptedProviders(), nullptr);
  HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(w);
  EXPECT_GE(adopted, 1);
  manager->SetActive(false);
  EXPECT_EQ(WindowCreationHook(), nullptr);
  EXPECT_EQ(AdoptedProviders(), nullptr);
  ForeignHooks().HookNotify = nullptr;
}

TEST_F(SkinManagerTest, ApplicationWindowHook) {
  NewManager(dir.Path());
  struct Case {
    UINT msg;
    WPARAM wparam;
    bool popups;
    bool handled;
  } cases[] = {
      {WM_THEMECHANGED, 0, true, true},
      {SM_DRAWMENUBORDER, 0, false, false},
      {SM_DRAWMENUBORDER, 0, true, true},
      {SM_DRAWMENUBORDER2, 0, false, false},
      {WM_SYSCOMMAND, SC_MINIMIZE, true, false},
  };
  for (const auto& c : cases) {
    manager->SetSkinnedPopups(c.popups);
    TMessage m{};
    m.Msg = c.msg;
    m.WParam = c.wparam;
    EXPECT_EQ(manager->AppWindowHook(m), c.handled) << std::hex << c.msg;
  }
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  for (auto [cmd, state] : {std::pair{SC_MINIMIZE, 2}, {SC_RESTORE, 1}, {SC_MOVE, 0}}) {
    TMessage m{};
    m.Msg = WM_SYSCOMMAND;
    m.WParam = cmd;
    manager->AppWindowHook(m);
    EXPECT_EQ(manager->MinimizeState(), state);
  }
}

TEST_F(SkinManagerTest, HotWindowSendsLeaveThenEnter) {
  NewManager(dir.Path());
  TProbeForm* a = NewForm("a");
  TProbeForm* b = NewForm("b");
  g_log.clear();
  manager->SetHotWindow(a->Handle());
  manager->SetHotWindow(a->Handle());  // unchanged: nothing sent
  manager->SetHotWindow(b->Handle());
  manager->SetHotWindow(nullptr);
  const std::string enter = std::to_string(AC_MOUSEENTER), leave = std::to_string(AC_MOUSELEAVE);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:" + enter, "a:" + leave, "b:" + enter, "b:" + leave}));
}

TEST_F(SkinManagerTest, SkinNamesByKind) {
  NewManager(dir.Path());
  AddStoredSkin("Zeta (internal)", "");
  CreateDirectoryA(dir.File("Folder").c_str(), nullptr);
  TempDir::WriteAll(dir.File("Folder\\Options.dat"), kFolderSkin);
  CreateDirectoryA(dir.File("Empty").c_str(), nullptr);
  TempDir::WriteAll(dir.File("Alpha.v2.asz"), "x");
  TempDir::WriteAll(dir.File("Other.zip"), "x");
  TempDir::WriteAll(dir.File(".hidden.asz"), "x");
  struct Case {
    int kind;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"Folder", "Zeta (internal)"}},
      {1, {"Alpha", "Zeta (internal)"}},
      {2, {"Alpha", "Folder", "Zeta (internal)"}},
      {3, {"Zeta (internal)"}},
  };
  auto* list = Create<TStringList>();
  for (const auto& c : cases) {
    std::string first = "x";
    manager->GetSkinNames(list, c.kind, first);
    std::vector<std::string> got;
    for (int i = 0; i < list->Count(); ++i) got.push_back(list->Get(i));
    EXPECT_EQ(got, c.names) << c.kind;
    EXPECT_EQ(first, "Zeta (internal)");
  }
  Free(list);
}

TEST_F(SkinManagerTest, VersionSwitchIsCaseBlind) {
  EXPECT_TRUE(CommandLineAsksVersion({"/ACVER"}));
  EXPECT_TRUE(CommandLineAsksVersion({"x", "/AcVer"}));
  EXPECT_FALSE(CommandLineAsksVersion({"/acver2", "acver"}));
}

// The extended-border shadow from the skin's EXBORDER image: margins from its widths less
// FORMOFFSET, the two state frames as 32-bit premultiplied pictures; nothing while
// extended borders are off.
TEST_F(SkinManagerTest, ShadowPicturesFromTheSkinArePremultiplied) {
  pngtest::Image img;
  img.width = 8;
  img.height = 4;
  img.colorType = 6;
  img.depth = 8;
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x)
      for (uint16_t v : {uint16_t(x < 4 ? 200 : 100), uint16_t(100), uint16_t(50), uint16_t(128)}) img.samples.push_back(v);
  auto png = pngtest::Encode(img);
  CreateDirectoryA(dir.File("Ex").c_str(), nullptr);
  TempDir::WriteAll(dir.File("Ex\\EX.PNG"), std::string(png.begin(), png.end()));
  TempDir::WriteAll(dir.File("Ex\\Options.dat"),
                    "[GLOBALINFO]\r\nFORMOFFSET=3\r\nEXBORDER=!EX.PNG!2!0!0!10!11!12!13\r\n");
  NewManager(dir.Path());
  auto saved = LayeredWindowsSource();
  LayeredWindowsSource() = [] { return true; };
  manager->SetSkinName("Ex");
  EXPECT_EQ(manager->ShadowActive(), nullptr);  // extended borders off
  EXPECT_EQ(manager->ShadowMargins(), TacRect{});
  manager->SetExtendedBorders(true);
  ASSERT_NE(manager->ShadowActive(), nullptr);
  ASSERT_NE(manager->ShadowInactive(), nullptr);
  EXPECT_EQ(manager->ShadowMargins(), (TacRect{7, 8, 9, 10}));
  auto* inactive = manager->ShadowInactive().get();
  auto* active = manager->ShadowActive().get();
  EXPECT_EQ(inactive->Width, 4);
  EXPECT_EQ(inactive->Height, 4);
  // straight (R 200, G 100, B 50, A 128) premultiplied once: 100, 50, 25
  EXPECT_EQ(inactive->At(0, 0), 0x80643219u);
  EXPECT_EQ(active->At(0, 0), 0x80323219u);  // the second frame (R 100)
  manager->SetExtendedBorders(false);
  EXPECT_EQ(manager->ShadowActive(), nullptr);
  LayeredWindowsSource() = saved;
}

// Writing IsDefault True makes a second manager the default one and applies its skin.
TEST_F(SkinManagerTest, IsDefaultTakesOverAndApplies) {
  NewManager(dir.Path());
  auto* second = Create<TsSkinManager>(nullptr);
  second->SetSkinDirectory(dir.Path());
  auto* item = static_cast<TsStoredSkin*>(second->InternalSkins()->Add());
  item->SetName("Second");
  const std::string packed = ProjectPackedSkin();
  item->SetData(std::vector<uint8_t>(packed.begin(), packed.end()));
  second->SetActive(false);
  second->SetActive(true);  // loads the stored skin, but is not the default
  NewForm("f");
  g_log.clear();
  second->SetIsDefault(true);
  EXPECT_EQ(DefaultManager, second);
  EXPECT_EQ(Count("f:" + std::to_string(AC_NEWSKIN)), 1u);
  Free(second);
  EXPECT_NE(DefaultManager, second);
  DefaultManager = manager;  // the test's manager cleans up as the default one
}

// CommonSections: blanks go from every line but comments, and the skin is reloaded with it.
TEST_F(SkinManagerTest, CommonSectionsAddToTheSkin) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  EXPECT_EQ(manager->GetSkinIndex("MYPANEL"), -1);
  auto* lines = Create<TStringList>();
  lines->Add("[MY PANEL]");
  lines->Add("; a comment keeps its blanks");
  lines->Add("COLOR = 255");
  manager->SetCommonSections(lines);
  Free(lines);
  EXPECT_EQ(manager->CommonSections()->Get(0), "[MYPANEL]");
  EXPECT_EQ(manager->CommonSections()->Get(1), "; a comment keeps its blanks");
  const int added = manager->GetSkinIndex("MYPANEL");
  ASSERT_GE(added, 0);
  EXPECT_EQ(manager->Tables().Sections()[static_cast<size_t>(added)].Color, 255);
  EXPECT_TRUE(manager->SkinReady());
}

// The application's activation repaints every form of the screen.
TEST_F(SkinManagerTest, ActivationRepaintsEveryForm) {
  NewManager(dir.Path());
  TProbeForm* a = NewForm("a");
  TProbeForm* b = NewForm("b");
  TProbeForm* c = NewForm("c");  // made, never shown: no window yet
  a->HandleNeeded();
  b->HandleNeeded();
  ASSERT_FALSE(c->HandleAllocated());
  g_log.clear();
  TMessage m{};
  m.Msg = CM_ACTIVATE;
  EXPECT_FALSE(manager->AppWindowHook(m));
  EXPECT_EQ(Count("a:" + std::to_string(AC_REPAINTNOW)), 1u);
  EXPECT_EQ(Count("b:" + std::to_string(AC_REPAINTNOW)), 1u);
  EXPECT_EQ(Count("c:" + std::to_string(AC_REPAINTNOW)), 1u) << "a form without a window gets it too";
  EXPECT_FALSE(c->HandleAllocated()) << "without a window made for it";
  // From the last form of the screen to the first.
  std::vector<std::string> order;
  for (const std::string& e : g_log)
    if (e.size() > 2 && e.substr(1) == ":" + std::to_string(AC_REPAINTNOW)) order.push_back(e.substr(0, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

// A control that fails during the new-skin broadcast leaves no form frozen.
TEST_F(SkinManagerTest, FailingControlDuringApplyLeavesNoFormFrozen) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  TProbeForm* f = NewForm("shown", true);
  TProbeProvider provider;
  provider.Manager = manager;
  f->Provider = &provider;
  auto* ctl = Create<TProbeGraphic>(f);
  ctl->SetParent(f);
  ctl->SetBounds(0, 0, 10, 10);
  f->Show();
  manager->SetSkinName("Stored");
  ctl->Throw = true;
  f->Redraw.clear();
  provider.Calls.clear();
  EXPECT_THROW(manager->ReapplySkin(true), std::runtime_error);
  EXPECT_EQ(f->Redraw, (std::vector<WPARAM>{0, 1}));
  EXPECT_FALSE(provider.Pending);
  EXPECT_FALSE(AnimationInProgress);
  ctl->Throw = false;
  f->Hide();
}

// SkinLoading spans a skin change up to the end of its apply (the controls see it during
// the broadcast and the refresh); a reload for an option refreshes after it.
TEST_F(SkinManagerTest, SkinLoadingSpansTheApplyOfANewSkin) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  TProbeForm* f = NewForm("f", true);
  auto* ctl = Create<TProbeGraphic>(f);
  ctl->SetParent(f);
  ctl->SetBounds(0, 0, 10, 10);
  manager->SetSkinName("Stored");
  ASSERT_GE(ctl->LoadingSeen.size(), 2u);  // AC_NEWSKIN and AC_REFRESH
  for (bool seen : ctl->LoadingSeen) EXPECT_TRUE(seen);
  EXPECT_FALSE(SkinLoading);
  ctl->LoadingSeen.clear();
  manager->SetHueOffset(40);  // a reload for an option
  ASSERT_FALSE(ctl->LoadingSeen.empty());
  for (bool seen : ctl->LoadingSeen) EXPECT_FALSE(seen);
  EXPECT_FALSE(SkinLoading);
}

// A reload for an option that finds no source any more removes the skin instead of calling
// the old tables ready.
TEST_F(SkinManagerTest, OptionReloadWithoutSourceRemovesTheSkin) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  NewForm("f");
  manager->SetSkinName("Stored");
  ASSERT_TRUE(manager->SkinReady());
  manager->InternalSkins()->Clear();
  g_log.clear();
  manager->SetSaturation(20);
  EXPECT_FALSE(manager->Active());
  EXPECT_FALSE(manager->SkinReady());
  EXPECT_EQ(Count("f:" + std::to_string(AC_SKINREMOVED)), 1u);
  EXPECT_EQ(Count("f:" + std::to_string(AC_REFRESH)), 0u);
  EXPECT_EQ(manager->GetSkinIndex("GLOBALINFO"), -1);
}

HHOOK WINAPI RefuseHook(int, HOOKPROC, HINSTANCE, DWORD) { return nullptr; }

// A creation hook the system refuses is not taken for installed: the next skin load tries
// again and then hooks the windows.
TEST_F(SkinManagerTest, RefusedCreationHookIsTriedAgainAtTheNextLoad) {
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  AddStoredSkin("Other", ProjectPackedSkin());
  auto restore = CreationHookInstaller();
  CreationHookInstaller() = &RefuseHook;
  manager->SetSkinName("Stored");
  CreationHookInstaller() = restore;
  ASSERT_TRUE(manager->SkinReady());
  EXPECT_EQ(WindowCreationHook(), nullptr);
  EXPECT_FALSE(manager->HookInstalled());
  manager->SetSkinName("Other");
  EXPECT_NE(WindowCreationHook(), nullptr);
  EXPECT_TRUE(manager->HookInstalled());
}

// A manager made the default one takes the hooks over: freeing the old default leaves the
// creation hook and the application-window hook working for the new one.
TEST_F(SkinManagerTest, NewDefaultKeepsTheHooksWhenTheOldOneIsFreed) {
  if (!IsNTPlatform) GTEST_SKIP() << "the application window is hooked on the NT family only";
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  ASSERT_NE(WindowCreationHook(), nullptr);
  auto* second = Create<TsSkinManager>(nullptr);
  second->SetSkinDirectory(dir.Path());
  auto* item = static_cast<TsStoredSkin*>(second->InternalSkins()->Add());
  item->SetName("Second");
  const std::string packed = ProjectPackedSkin();
  item->SetData(std::vector<uint8_t>(packed.begin(), packed.end()));
  second->SetSkinName("Second");
  second->SetIsDefault(true);
  Free(manager);
  manager = second;  // cleaned up by the fixture
  EXPECT_EQ(DefaultManager, second);
  EXPECT_NE(WindowCreationHook(), nullptr);
  EXPECT_NE(AdoptedProviders(), nullptr);
  EXPECT_TRUE(second->HookInstalled());
  // The application window reaches the new default: a system command it does not know
  // resets the minimise state that the new manager holds.
  TMessage m{};
  m.Msg = WM_SYSCOMMAND;
  m.WParam = SC_MINIMIZE;
  second->AppWindowHook(m);
  ASSERT_EQ(second->MinimizeState(), 2);
  ASSERT_TRUE(Application && Application->Handle());
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, 0xFFF0, 0);
  EXPECT_EQ(second->MinimizeState(), 0);
  second->SetActive(false);
  EXPECT_EQ(WindowCreationHook(), nullptr);
}

TEST_F(SkinManagerTest, IndexChecksOfAManager) {
  EXPECT_FALSE(IsValidSkinIndex(nullptr, 0));
  EXPECT_FALSE(IsValidImgIndex(nullptr, 0));
  NewManager(dir.Path());
  AddStoredSkin("Stored", ProjectPackedSkin());
  manager->SetSkinName("Stored");
  const int sections = int(manager->Tables().Sections().size()), images = int(manager->Tables().Masks().size());
  ASSERT_GT(sections, 0);
  ASSERT_GT(images, 0);
  EXPECT_TRUE(IsValidSkinIndex(manager, sections - 1));
  EXPECT_FALSE(IsValidSkinIndex(manager, sections));
  EXPECT_FALSE(IsValidSkinIndex(manager, -1));
  EXPECT_TRUE(IsValidImgIndex(manager, images - 1));
  EXPECT_FALSE(IsValidImgIndex(manager, images));
}

// A child being destroyed ends the whole broadcast, not only its own level.
TEST_F(SkinManagerTest, DestroyedChildEndsTheWholeControlBroadcast) {
  TProbeForm* f = NewForm("f");
  auto* panel = Create<TWinControl>(f);  // no skin: the broadcast goes down into it
  panel->SetParent(f);
  panel->SetBounds(0, 0, 50, 50);
  auto* dying = Create<TProbeGraphic>(panel);
  dying->SetParent(panel);
  dying->SetBounds(0, 0, 10, 10);
  auto* after = Create<TProbeControl>(f);
  after->SetParent(f);
  after->SetBounds(60, 0, 10, 10);
  f->HandleNeeded();
  panel->HandleNeeded();
  after->HandleNeeded();
  dying->MarkDestroying();
  g_log.clear();
  TMessage m{};
  m.Msg = SM_ALPHACMD;
  m.WParam = AlphaWParam(AC_REFRESH);
  BroadcastToControls(f, m);
  EXPECT_TRUE(g_log.empty());
}

// Forms freed by a form's answer stop the walk over the application's components: no form
// is reached twice and none after the walk lost its place.
TEST_F(SkinManagerTest, FormsFreedDuringTheBroadcastStopTheWalk) {
  TProbeForm* keep = NewForm("keep");
  TProbeForm* a = NewForm("a");
  TProbeForm* b = NewForm("b");
  TProbeForm* last = NewForm("last");
  bool freed = false;
  last->OnCommand = [&](uint16_t) {
    if (freed) return;
    freed = true;
    for (TProbeForm* gone : {a, b}) {
      forms.erase(std::find(forms.begin(), forms.end(), gone));
      Free(gone);
    }
  };
  for (TProbeForm* f : {keep, last}) f->HandleNeeded();
  g_log.clear();
  BroadcastAlphaCmd(AC_REFRESH, 0);
  const std::string r = std::to_string(AC_REFRESH);
  EXPECT_EQ(Count("last:" + r), 1u);
  EXPECT_EQ(Count("keep:" + r), 0u);
  last->OnCommand = nullptr;
}

}  // namespace
}  // namespace qv::skin
