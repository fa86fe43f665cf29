// Fades between a control's old and new pictures, driven by stepping the timer by hand.
#include "gdi/timers/fade_timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "skin_probes.h"

namespace qv::skin {
namespace {

using namespace probes;

// A control that fades: it rebuilds its cache in NewColour on AC_PREPARECACHE, frees its fade
// on AC_STOPANIMATION and records the centre pixel of every fade frame it is offered.
class TFadeProbe : public TSkinProbe {
  QV_CLASS(TFadeProbe)
 public:
  using TSkinProbe::TSkinProbe;
  TsFadeTimer* Fade = nullptr;
  uint32_t NewColour = 0x000000;
  std::vector<uint32_t> Frames;  // centre pixels, colour order
  int Stops = 0, Prepares = 0, Invalidates = 0;
  bool FrameFails = false;  // the fade-frame handler throws
  void Invalidate() override {
    ++Invalidates;
    TSkinProbe::Invalidate();
  }
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      switch (AlphaSubCommand(m)) {
        case AC_PREPARECACHE: {
          ++Prepares;
          PixelView v = PixelViewOf(Data->CacheBmp.get());
          for (int y = 0; y < v.Height; ++y) std::fill(v.Row(y), v.Row(y) + v.Width, 0xFF000000u | NewColour);
          Data->BgDirty = false;
          m.Result = 1;
          return;
        }
        case AC_STOPANIMATION:
          ++Stops;
          CancelFade(Fade, Data.get());
          return;
        case AC_FADEFRAME: {
          if (FrameFails) throw std::runtime_error("frame failed");
          auto* frame = reinterpret_cast<TBitmap*>(m.LParam);
          PixelView v = PixelViewOf(frame);
          Frames.push_back(v.Row(v.Height / 2)[v.Width / 2] & 0xFFFFFF);
          m.Result = 1;
          return;
        }
        default:
          break;
      }
    }
    TSkinProbe::WndProc(m);
  }
};
QV_BEGIN_CLASS(TFadeProbe, TSkinProbe)
QV_END_CLASS

class Fades : public SkinDataTest {
 protected:
  void SetUp() override {
    SkinDataTest::SetUp();
    startCount = FadeTimerCount;
    TsGeneralData s = MakeSection("BTN", clBlue);
    s.FadingEnabled = true;
    s.FadingIterations = 5;
    TsGeneralData plain = MakeSection("PLAIN", clBlue);
    plain.FadingIterations = 5;
    InstallSkin(manager, {s, plain});
    probe = Add<TFadeProbe>(form, 0, 0, 10, 10);
    probe->Data->SetSkinSection("BTN");
    probe->Data->InitCacheBmp();
    ShowOld();
  }
  void TearDown() override {
    FadesStopped = false;
    SkinDataTest::TearDown();
    EXPECT_EQ(FadeTimerCount, startCount) << "a fade timer leaked";
  }
  // The cache shows the old state: white.
  void ShowOld() {
    PixelView v = PixelViewOf(probe->Data->CacheBmp.get());
    for (int y = 0; y < v.Height; ++y) std::fill(v.Row(y), v.Row(y) + v.Width, 0xFFFFFFFFu);
    probe->Data->BgDirty = false;
  }
  // Ticks until the fade ends (at most Limit ticks).
  int RunOut(int limit = 20) {
    int ticks = 0;
    while (probe->Fade && ticks < limit) {
      probe->Fade->Tick();
      ++ticks;
    }
    return ticks;
  }
  static uint32_t Grey(uint32_t v) { return v << 16 | v << 8 | v; }
  // Old white over new black with old weight A: (255 * A + 127) shr 8 per channel.
  static uint32_t Expected(uint32_t a) { return Grey((255 * a + 127) >> 8); }

  int startCount = 0;
  TFadeProbe* probe = nullptr;
};

TEST_F(Fades, HoverFadeRunsFiveFramesFromOldToNewThenStops) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  ASSERT_NE(probe->Fade, nullptr);
  EXPECT_EQ(FadeTimerCount, startCount + 1);
  EXPECT_TRUE(probe->Fade->Enabled());
  EXPECT_EQ(probe->Fade->Interval(), 10u);
  EXPECT_EQ(probe->Prepares, 1);  // the new picture is ready before the first frame
  EXPECT_EQ(RunOut(), 6);         // five frames, then the end
  const std::vector<uint32_t> want{Expected(204), Expected(153), Expected(102), Expected(51), Expected(0)};
  EXPECT_EQ(probe->Frames, want);
  EXPECT_EQ(probe->Stops, 1);
  EXPECT_EQ(probe->Fade, nullptr);
  EXPECT_EQ(FadeTimerCount, startCount);
}

TEST_F(Fades, PressFadeUsesHalfTheSteps) {
  RepaintWithFade(probe->Fade, probe->Data.get(), true, true, 1);
  RunOut();
  const std::vector<uint32_t> want{Expected(127), Expected(0)};
  EXPECT_EQ(probe->Frames, want);
  EXPECT_EQ(probe->Fade, nullptr);
}

TEST_F(Fades, WeightsOfEveryStep) {
  EXPECT_EQ(FadeWeight(1, 5), 204);
  EXPECT_EQ(FadeWeight(5, 5), 0);
  EXPECT_EQ(FadeWeight(6, 5), 0);  // limited
  EXPECT_EQ(FadeWeight(0, 5), 255);
  EXPECT_EQ(FadeWeight(1, 0), 0);  // no division by zero
}

TEST_F(Fades, RestartWhileRunningBeginsAgainFromTheCurrentPicture) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  TsFadeTimer* first = probe->Fade;
  probe->Fade->Tick();
  probe->Fade->Tick();
  probe->NewColour = 0xFFFFFF;  // back to white, from the black cache
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  EXPECT_EQ(probe->Fade, first);  // the same timer is reused
  EXPECT_EQ(probe->Fade->StepIndex, 1);
  EXPECT_EQ(probe->Fade->StepCount, 5);
  probe->Frames.clear();
  RunOut();
  ASSERT_EQ(probe->Frames.size(), 5u);
  EXPECT_EQ(probe->Frames.front(), Grey((255 * 51 + 127) >> 8));  // old black at weight 204
  EXPECT_EQ(probe->Frames.back(), Grey((255 * 255 + 127) >> 8));   // the new white
}

TEST_F(Fades, NoFadeRepaintsAtOnceAndCancelsARunningOne) {
  struct Case {
    const char* Name;
    bool Allowed;
    const char* Section;
    bool DirtyCache;
  } cases[] = {
      {"not allowed", false, "BTN", false},
      {"section without fading", true, "PLAIN", false},
      {"cache already dirty", true, "BTN", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    probe->Data->SetSkinSection("BTN");
    ShowOld();
    RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
    ASSERT_NE(probe->Fade, nullptr);
    probe->Data->SetSkinSection(c.Section);
    probe->Data->BgDirty = c.DirtyCache;
    RepaintWithFade(probe->Fade, probe->Data.get(), false, c.Allowed, 1);
    EXPECT_EQ(probe->Fade, nullptr);
    EXPECT_TRUE(probe->Data->BgDirty);
    EXPECT_EQ(FadeTimerCount, startCount);
  }
}

// A frame handler that fails costs that frame only: the fade goes on with the next step.
TEST_F(Fades, FailingFrameHandlerStillAdvancesTheStep) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  ASSERT_NE(probe->Fade, nullptr);
  probe->FrameFails = true;
  EXPECT_THROW(probe->Fade->Step(), std::runtime_error);
  EXPECT_EQ(probe->Fade->StepIndex, 2);
  EXPECT_THROW(probe->Fade->Step(), std::runtime_error);
  EXPECT_EQ(probe->Fade->StepIndex, 3);
  probe->FrameFails = false;
  RunOut();
  EXPECT_EQ(probe->Frames.size(), 3u) << "the frames after the failing ones";
  EXPECT_EQ(probe->Fade, nullptr);
}

// A fade whose control was disabled is freed, not left idle: an idle fade stays counted in
// FadeTimerCount, and the end-of-session wait for that count would run out its whole time
// (the session's end held back for seconds) for a control that merely went grey.
TEST_F(Fades, DisablingTheControlEndsAndFreesTheFade) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  probe->Fade->Tick();
  probe->SetEnabled(false);
  probe->Fade->Tick();  // frees itself through the control inside this tick
  EXPECT_EQ(probe->Fade, nullptr);
  EXPECT_EQ(probe->Frames.size(), 1u);
  EXPECT_EQ(FadeTimerCount, startCount);
}

TEST_F(Fades, EndOfSessionEndsEveryFadeAndStartsNoNewOne) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  FadesStopped = true;
  probe->Fade->Tick();
  EXPECT_EQ(probe->Fade, nullptr);
  EXPECT_TRUE(probe->Frames.empty());
  ShowOld();
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  EXPECT_EQ(probe->Fade, nullptr);
  EXPECT_EQ(FadeTimerCount, startCount);
}

TEST_F(Fades, DestroyingTheControlFreesItsFade) {
  RepaintWithFade(probe->Fade, probe->Data.get(), false, true, 1);
  probe->Fade->Tick();
  Free(probe);
  EXPECT_EQ(FadeTimerCount, startCount);
}

TEST_F(Fades, UnskinnedControlsNeitherFadeNorRepaint) {
  // The witness: a skinned control told not to fade repaints at once.
  RepaintWithFade(probe->Fade, probe->Data.get(), false, false, 1);
  ASSERT_GT(probe->Invalidates, 0);
  // Without a section the same call does nothing at all.
  probe->Data->SetSkinSection("");
  probe->Data->SectionIndex = -1;
  ASSERT_FALSE(probe->Data->Skinned());
  probe->Invalidates = 0;
  probe->Data->BgDirty = false;
  for (bool allowed : {true, false}) {
    RepaintWithFade(probe->Fade, probe->Data.get(), false, allowed, 1);
    EXPECT_EQ(probe->Fade, nullptr);
    EXPECT_EQ(FadeTimerCount, startCount);
    EXPECT_EQ(probe->Prepares, 0) << "no new picture is asked for";
    EXPECT_EQ(probe->Invalidates, 0) << "no repaint";
    EXPECT_FALSE(probe->Data->BgDirty) << "the cache is not marked for a rebuild";
    EXPECT_TRUE(probe->Frames.empty());
  }
}

TEST_F(Fades, WhichMouseEventsFade) {
  TacBtnEffects* buttons = manager->AnimEffects()->Buttons();
  buttons->SetEvents(1u << beMouseUp);
  struct Case {
    TacAnimatEvent Event;
    TacAnimatEvents Events;
    bool Want;
  } cases[] = {
      {aeMouseUp, 1u << aeGlobalDef, true},      // the manager's button events decide
      {aeMouseDown, 1u << aeGlobalDef, false},
      {aeGlobalDef, 1u << aeGlobalDef, true},    // maps to mouse up
      {aeMouseDown, 1u << aeMouseDown, true},    // the control's own events first
      {aeMouseUp, 0, false},
      {aeMouseEnter, 1u << aeMouseLeave, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Event << " in " << int(c.Events));
    EXPECT_EQ(IsAnimEventEnabled(c.Event, c.Events, manager), c.Want);
  }
  buttons->SetEvents(TacBtnEffects::kAllEvents);
}

TEST_F(Fades, AnimTimerComputesFramesForTheControlToPaint) {
  auto* t = Create<TsAnimTimer>(probe);
  EXPECT_EQ(FadeTimerCount, startCount + 1);
  t->Prepare(probe->Data.get());
  EXPECT_EQ(t->StepCount, 5);
  t->OldImage = NewBitmap32(10, 10);  // white
  PixelView v = PixelViewOf(probe->Data->CacheBmp.get());
  for (int y = 0; y < v.Height; ++y) std::fill(v.Row(y), v.Row(y) + v.Width, 0xFF000000u);
  t->StepIndex = 1;
  t->Tick();
  ASSERT_TRUE(t->Frame);
  EXPECT_EQ(PixelViewOf(t->Frame.get()).Row(5)[5] & 0xFFFFFF, Expected(204));
  EXPECT_EQ(t->StepIndex, 2);
  EXPECT_FALSE(t->Busy);
  Free(t);
  EXPECT_EQ(FadeTimerCount, startCount);
}

}  // namespace
}  // namespace qv::skin
