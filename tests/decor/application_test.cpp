// The application object: global timers, the previous-instance record, the log file name,
// the theme library binding, and the start-up of the whole set.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "gui/dcr_application.h"
#include "gui/dcr_timer.h"
#include "gui/dcr_ini_ctrl.h"
#include "gui/lists/dcr_container.h"
#include "gui/dcr_system.h"
#include "gui/dcr_system_calls.h"
#include "startup/decor_startup.h"
#include "gui/hand_cursor.h"
#include "platform/gui_test_support.h"
#include "rtl/module_kind.h"
#include "rtl/sysutils.h"

namespace qv::decor {
namespace {

// Tests built on this fixture share one process-wide pointer, DCRApplication, which is aimed at
// the fixture's own object without owning it. The recorder is declared before the application, so
// it exists while the application is constructed and is destroyed after it. Keep that order when
// adding members.
struct AppFixture : ::testing::Test {
  qv_test::DialogRecorder dialogs;
  std::unique_ptr<TDCRApplication> app;
  AppFixture() {
    app.reset(new TDCRApplication());
    DCRApplication = app.get();
  }
  // The destructor body runs before the members are destroyed, so the global pointer is already
  // null while the application object is being freed. The start-up test later in the file asserts
  // that it finds null there.
  ~AppFixture() override { DCRApplication = nullptr; }
};

// Event target for the timers. Tests declare it before the timers that call it, so it is destroyed
// after them and no timer is left holding a handler on a dead object.
class Counter : public TObject {
 public:
  void Hit(TObject* sender) {
    ++hits;
    lastSender = sender;
  }
  int hits = 0;
  TObject* lastSender = nullptr;
};

TEST_F(AppFixture, StartValues) {
  EXPECT_EQ(app->Options(), 0x36);
  EXPECT_EQ(app->TimerPool()->MinInterval(), 50);
  ASSERT_NE(app->IniCtrl(), nullptr);
  EXPECT_EQ(app->LogFileNameValue(), ChangeFileExt(ParamStr(0), ".LOG"));
  EXPECT_GT(app->CheckBoxGlyphWidth(), 0);
  EXPECT_GT(app->CheckBoxGlyphHeight(), 0);
}

TEST_F(AppFixture, LogFileNameRules) {
  const std::string dir = ExtractFilePath(ParamStr(0));
  // By default the given directory is dropped in favour of the program's own, and .LOG is added
  // only to a name without an extension, so trace.txt keeps its ending. With ppFixed the given
  // directory stays.
  EXPECT_EQ(app->LogFileName("c:\\elsewhere\\events"), dir + "events.LOG");
  EXPECT_EQ(app->LogFileName("trace.txt"), dir + "trace.txt");
  app->SetLogPrefix(ppFixed);
  EXPECT_EQ(app->LogFileName("c:\\elsewhere\\events"), "c:\\elsewhere\\events.LOG");
}

TEST_F(AppFixture, GlobalTimerIntervalsAreRoundedUpToTheBaseWithoutOverflow) {
  struct Case {
    // Values go up to the next multiple of 50, so 120 becomes 150 while 150 stays. 65535 would
    // round up to 65550, which does not fit in 16 bits, so the result stops at 65500, the largest
    // multiple that fits. Zero stays zero and is not lifted to 50.
    uint16_t in, out;
  } cases[] = {{120, 150}, {150, 150}, {1, 50}, {0, 0}, {65499, 65500}, {65535, 65500}, {65500, 65500}};
  for (const Case& c : cases) EXPECT_EQ(GlobalTimerInterval(c.in), c.out) << c.in;
  Counter counter;
  TDCRTimer timer(120, true, true, TNotifyEvent(&counter, &Counter::Hit));
  ASSERT_NE(timer.Ident(), 0);
  // The constructor was given 120, but the pool item holds the rounded value, so the rounding
  // happens before the slot is set up.
  EXPECT_EQ(app->TimerItem(timer.Ident())->Interval(), 150);
  TDCRTimer longest(65535, true, true, TNotifyEvent(&counter, &Counter::Hit));
  EXPECT_EQ(app->TimerItem(longest.Ident())->Interval(), 65500);
}

// A global timer of interval 0 is below the pool's base interval: refused, and no slot is
// left taken.
TEST_F(AppFixture, AGlobalTimerOfIntervalZeroIsRefused) {
  Counter counter;
  try {
    // The constructor throws, so the destructor of this timer never runs. Whatever was taken in
    // the pool has to be given back on the failure path itself, which the checks after the catch
    // confirm.
    TDCRTimer zero(0, true, true, TNotifyEvent(&counter, &Counter::Hit));
    FAIL() << "a timer of interval 0 was made";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Interval not compatible with MinInterval property!");
  }
  EXPECT_EQ(app->TimerPool()->ItemCount(), 0);
  TDCRTimer next(50, true, true, TNotifyEvent(&counter, &Counter::Hit));
  EXPECT_EQ(next.Ident(), 0xFD01) << "the first slot is free again";
}

TEST_F(AppFixture, GlobalTimerFiresWithItselfAsSenderAndLeavesThePoolWhenFreed) {
  Counter counter;
  auto timer = std::make_unique<TDCRTimer>(50, true, true, TNotifyEvent(&counter, &Counter::Hit));
  // The identifier is kept in a local because the timer is gone by the time the pool is asked for
  // it again.
  const uint16_t ident = timer->Ident();
  EXPECT_EQ(ident, 0xFD01);
  EXPECT_TRUE(app->TimerPool()->Running());
  // The pool is ticked by hand, so the test needs neither a message loop nor a wait. At 50 ms, the
  // base interval, a single tick is enough to fire.
  app->TimerPool()->Tick();
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(counter.lastSender, timer.get());
  timer.reset();
  EXPECT_EQ(app->TimerItem(ident), nullptr);
  EXPECT_FALSE(app->TimerPool()->Running());
  // the identifier is free again
  TDCRTimer again(50, true, false, TNotifyEvent(&counter, &Counter::Hit));
  EXPECT_EQ(again.Ident(), 0xFD01);
  EXPECT_FALSE(app->TimerPool()->Running()) << "a disabled timer does not arm the pool";
}

TEST_F(AppFixture, GlobalTimerIntervalChangesKeepToTheBaseInterval) {
  Counter counter;
  TDCRTimer timer(100, true, true, TNotifyEvent(&counter, &Counter::Hit));
  timer.SetInterval(300);
  EXPECT_EQ(app->TimerItem(timer.Ident())->Interval(), 300);
  // The period is the interval counted in base ticks: 300 / 50 = 6.
  EXPECT_EQ(app->TimerItem(timer.Ident())->Period(), 6);
  // A later change is treated differently from construction: 120 passed to the constructor is
  // rounded up to 150, but 320 set here leaves the pool item at 300.
  timer.SetInterval(320);
  EXPECT_EQ(app->TimerItem(timer.Ident())->Interval(), 300) << "not a multiple of 50: ignored by the pool";
}

TEST_F(AppFixture, TwoHundredFiftyGlobalTimersThenOutOfResources) {
  Counter counter;
  std::vector<std::unique_ptr<TDCRTimer>> timers;
  for (int i = 0; i < 250; ++i)
    timers.push_back(std::make_unique<TDCRTimer>(100, true, false, TNotifyEvent(&counter, &Counter::Hit)));
  // Identifiers run upwards from 0xFD01, one per slot, so the 250th is 0xFD01 + 249 = 0xFDFA.
  EXPECT_EQ(timers.back()->Ident(), 0xFDFA);
  // A full pool is reported in two ways: AllocTimer returns 0, while the timer's constructor
  // throws EOutOfResources.
  EXPECT_EQ(app->AllocTimer(100, TNotifyEvent()), 0);
  try {
    TDCRTimer extra(100, true, true, TNotifyEvent(&counter, &Counter::Hit));
    // ADD_FAILURE records the failure and carries on, unlike FAIL, which would leave the test
    // before the slot reuse check below.
    ADD_FAILURE() << "the 251st timer must fail";
  } catch (const EOutOfResources& e) {
    EXPECT_STREQ(e.what(), "Nicht genügend Timer verfügbar");
  }
  // Index 10 holds identifier 0xFD01 + 10 = 0xFD0B, which is the value expected for the next
  // timer.
  timers[10].reset();
  TDCRTimer reused(100, true, false, TNotifyEvent(&counter, &Counter::Hit));
  EXPECT_EQ(reused.Ident(), 0xFD0B) << "the lowest free slot is taken";
}

TEST_F(AppFixture, PrivateTimerUsesItsOwnWindowTimer) {
  Counter counter;
  TDCRTimer timer(30, false, true, TNotifyEvent(&counter, &Counter::Hit));
  EXPECT_EQ(timer.Ident(), 0);
  EXPECT_EQ(app->TimerPool()->ItemCount(), 0);
  // Nothing ticks this timer by hand, so messages have to be pumped until its window timer has
  // fired. The condition accepts more than one hit because the timer keeps running.
  EXPECT_TRUE(qv_test::PumpUntil([&] { return counter.hits >= 1; }));
  EXPECT_EQ(counter.lastSender, &timer);
}

TEST_F(AppFixture, ASecondInstanceFindsTheFirstInstancesRecordUnchanged) {
  // The fixture's object is the first instance of this executable, unless another test
  // process of the same executable runs at this moment: then that one is the first.
  ASSERT_NE(app->Mapping(), nullptr);
  // Which window the record should name depends on who came first, so the expectation is fixed
  // before the second object is made. Handles are compared as 32-bit values, the width used for
  // the record's fields.
  const bool otherFirst = app->PrevInstanceFound();
  const uint32_t firstWindow = otherFirst ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(app->PrevAppWindow()))
                                          : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Application->Handle()));
  TDCRApplication second;
  EXPECT_TRUE(second.PrevInstanceFound());
  EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second.PrevAppWindow())), firstWindow);
  HANDLE m = OpenFileMappingA(FILE_MAP_READ, FALSE, TDCRApplication::PrevInstanceName().c_str());
  ASSERT_NE(m, nullptr);
  auto* rec = static_cast<const TDCRPrevInstanceRecord*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 16));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->AppWindow, firstWindow) << "the second instance must not change the record";
  // When another process wrote the record, its module address need not equal the one in this
  // process, so the field is compared only if this process was first.
  if (!otherFirst) {
    EXPECT_EQ(rec->Instance, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr))));
  }
  EXPECT_EQ(rec->MainFormWindow, 0u);
  EXPECT_EQ(rec->Reserved, 0u);
  UnmapViewOfFile(rec);
  CloseHandle(m);
}

TEST(PrevInstance, MappingIsNamedAfterTheUpperCasedExecutable) {
  // The file name of this test program as the system knows it, extension included, upper-cased.
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
  std::string want(path);
  // If the path had no separator, find_last_of would return npos, and npos + 1 wraps to 0, which
  // keeps the whole string.
  want = want.substr(want.find_last_of("\\/") + 1);
  // The cast to unsigned char is required because toupper has undefined behaviour for negative
  // values, which a plain char can hold for non-ASCII letters.
  for (char& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_EQ(want.substr(want.size() - 4), ".EXE");
  EXPECT_EQ(TDCRApplication::PrevInstanceName(), want);
}

TEST_F(AppFixture, ThemesCannotBeSwitchedOnWhenUnavailable) {
  if (app->ThemesAvailable()) GTEST_SKIP() << "a theme is active on this machine";
  EXPECT_FALSE(app->UseThemes());
  app->SetUseThemes(true);
  EXPECT_FALSE(app->UseThemes());
}

struct VersionCase {
  DWORD platform, major, minor;
  bool loads;
};
// FakeVersion takes no arguments, so the version it reports is passed through this variable. Set
// it before BindThemeLibrary is called.
VersionCase currentCase;
TOSVersion FakeVersion() { return {currentCase.platform, currentCase.major, currentCase.minor}; }

TEST(ThemeLibrary, BoundOnlyFromWindowsXPOn) {
  // 5.0 and 5.1 mark the boundary. 4.9 shows that a high minor number does not make up for a low
  // major one, and 6.1 on the other platform shows that the number alone is not enough.
  const VersionCase cases[] = {{VER_PLATFORM_WIN32_NT, 5, 0, false},
                               {VER_PLATFORM_WIN32_WINDOWS, 6, 1, false},
                               {VER_PLATFORM_WIN32_NT, 4, 9, false},
                               {VER_PLATFORM_WIN32_NT, 5, 1, true},
                               {VER_PLATFORM_WIN32_NT, 6, 1, true}};
  // OSVersionSource gives access to a replaceable hook. The copy taken here is put back after the
  // loop so that later tests see the real version again.
  auto saved = OSVersionSource();
  for (const VersionCase& c : cases) {
    currentCase = c;
    OSVersionSource() = FakeVersion;
    BindThemeLibrary();
    EXPECT_EQ(ThemeLibraryBound(), c.loads) << c.major << "." << c.minor;
    EXPECT_EQ(ThemeEntry(teSetWindowTheme) != nullptr, c.loads);
    // Each bind is paired with an unbind, so the next case starts unbound and is decided by its
    // own version.
    UnbindThemeLibrary();
    EXPECT_FALSE(ThemeLibraryBound());
    EXPECT_EQ(ThemeEntry(teIsThemeActive), nullptr);
  }
  OSVersionSource() = saved;
}

TEST(ThemeLibrary, UseCountKeepsItBoundUntilTheLastUser) {
  BindThemeLibrary();
  BindThemeLibrary();
  // The state is remembered rather than assumed true, so the test also holds where the library
  // could not be bound. The first unbind must leave it as it was, and the second must clear it.
  const bool bound = ThemeLibraryBound();
  UnbindThemeLibrary();
  EXPECT_EQ(ThemeLibraryBound(), bound);
  UnbindThemeLibrary();
  EXPECT_FALSE(ThemeLibraryBound());
}

std::vector<std::string> debugLines;
void CaptureDebug(const std::string& Text) { debugLines.push_back(Text); }
HMODULE freedModule = nullptr;
// The module is really freed before the exception is thrown, so the simulated failure does not
// leave the library loaded.
void FreeAndFail(HMODULE Module) {
  freedModule = Module;
  FreeLibrary(Module);
  throw Exception("Zugriffsverletzung");
}

TEST(ThemeLibrary, AnExceptionAtShutDownIsReportedToTheDebugOutputAndNotPassedOn) {
  auto savedVersion = OSVersionSource();
  currentCase = {VER_PLATFORM_WIN32_NT, 6, 1, true};
  OSVersionSource() = FakeVersion;
  DecorSystem().FreeThemeLibrary = FreeAndFail;
  DecorSystem().DebugOutput = CaptureDebug;
  debugLines.clear();
  freedModule = nullptr;
  BindThemeLibrary();
  const bool bound = ThemeLibraryBound();
  EXPECT_NO_THROW(UnbindThemeLibrary());
  // Both hooks are restored before the first check that can leave the test, since GTEST_SKIP and a
  // failed ASSERT return at once and would leave the fakes in place for later tests.
  ResetDecorSystem();
  OSVersionSource() = savedVersion;
  if (!bound) GTEST_SKIP() << "no theme library on this machine";
  EXPECT_NE(freedModule, nullptr) << "the library is freed through the seam";
  ASSERT_EQ(debugLines.size(), 1u);
  EXPECT_EQ(debugLines[0], "ERROR finalization DCRUxTheme: Zugriffsverletzung");
  // Although freeing threw, the binding must still end up cleared, with no entry point left that
  // leads into the unloaded module.
  EXPECT_FALSE(ThemeLibraryBound());
  EXPECT_EQ(ThemeEntry(teIsThemeActive), nullptr);
}

bool FakeLibrary() { return true; }

TEST(PrevInstance, ALibraryLeavesNoRecordAndLooksForNone) {
  auto saved = IsLibrarySource();
  IsLibrarySource() = FakeLibrary;
  TDCRApplication inLibrary;
  // The hook is restored straight after the construction, so that the second object below is made
  // as an executable's.
  IsLibrarySource() = saved;
  EXPECT_EQ(inLibrary.Mapping(), nullptr);
  EXPECT_FALSE(inLibrary.PrevInstanceFound());
  // An executable's object makes the record, and a library's does not count as a first one.
  TDCRApplication program;
  EXPECT_NE(program.Mapping(), nullptr);
}

TEST(PrevInstance, TheTestProgramIsNoLibrary) { EXPECT_FALSE(RealIsLibrary()); }

TEST(DecorStartup, MakesAndFreesTheProcessWideObjects) {
  qv_test::DialogRecorder dialogs;
  // No fixture is used, because InitDecorComponents makes the global object itself. The pointer
  // must be null beforehand.
  ASSERT_EQ(DCRApplication, nullptr);
  InitDecorComponents();
  ASSERT_NE(DCRApplication, nullptr);
  EXPECT_TRUE(OSIsNT);
  EXPECT_GE(DisplayColorDepth, 8);
  EXPECT_NE(FindClass("TDCRTimerPool"), nullptr);
  EXPECT_NE(OptionalAlphaBlend(), nullptr);
  ASSERT_NE(DCRContainer, nullptr);
  EXPECT_EQ(DCRContainer->BitmapList()->Count(), 0);
  EXPECT_NE(FindClass("TDCRStringListItem"), nullptr);
  DoneDecorComponents();
  EXPECT_EQ(DCRContainer, nullptr);
  EXPECT_EQ(DCRApplication, nullptr);
  EXPECT_EQ(OptionalAlphaBlend(), nullptr);
  // This holds only if the binds and unbinds of the earlier tests balance, because the use count
  // is shared by the whole process.
  EXPECT_FALSE(ThemeLibraryBound());
}

TEST(HandCursor, WithoutTheResourceNothingIsRegistered) {
  qv_test::DialogRecorder dialogs;
  // The test program carries no cursor resource; the programs do (their e2e tests).
  HCURSOR before = Screen->Cursors(crDCRHandPoint);
  RegisterHandCursor();
  // Comparing with the earlier value avoids assuming what the screen returns for a cursor number
  // that was never registered.
  EXPECT_EQ(Screen->Cursors(crDCRHandPoint), before);
  EXPECT_TRUE(dialogs.Captions.empty()) << "nothing is reported";
}

TEST(HandCursor, TheProgramsCursorBecomesScreenCursor99) {
  const std::string path = std::string(QUORVEL_BINARY_DIR) + "/bin/QuorvelClient.exe";
  // Loading as a data file maps the program for reading its resources without running any of its
  // code. The program must have been built into bin beforehand.
  HMODULE m = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(m, nullptr) << path;
  const HCURSOR before = Screen->Cursors(crDCRHandPoint);
  RegisterHandCursor(m);
  const HCURSOR hand = Screen->Cursors(crDCRHandPoint);
  EXPECT_NE(hand, nullptr);
  EXPECT_NE(hand, before);
  EXPECT_NE(hand, LoadCursorA(nullptr, IDC_ARROW));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon) << "a cursor, not an icon";
  // GetIconInfo hands out new bitmaps that the caller must delete. The colour bitmap is null for a
  // monochrome cursor, hence the checks.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  // The earlier cursor is put back so that other tests in this process do not see the registered
  // one.
  Screen->SetCursors(crDCRHandPoint, before);
  FreeLibrary(m);
}

}  // namespace
}  // namespace qv::decor

namespace qv::decor {
namespace {

// RegisterHandCursor stays silent when the resource is missing, so a program built without it
// would raise no error by itself. Looking in the finished executables catches that.
TEST(HandCursor, BothProgramsCarryTheCursorResource) {
  for (const char* exe : {"QuorvelAdmin.exe", "QuorvelClient.exe"}) {
    const std::string path = std::string(QUORVEL_BINARY_DIR) + "/bin/" + exe;
    HMODULE m = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr) << path;
    EXPECT_NE(FindResourceA(m, "VRCURSORHANDPOINT", MAKEINTRESOURCEA(12) /* RT_GROUP_CURSOR */), nullptr) << exe;
    FreeLibrary(m);
  }
}

}  // namespace
}  // namespace qv::decor
