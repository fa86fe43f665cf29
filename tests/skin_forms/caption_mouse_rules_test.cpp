// The caption's mouse rules that forms and dialogs share: the blend on moving of a caption
// drag, the double click's command and the caption of a maximised window.
#include <gtest/gtest.h>

#include "forms/frame/caption_mouse_rules.h"

namespace qv::skin {
namespace {

// Active is needed throughout, and a minimised, maximised or MDI child window does not blend.
// After that, either an allowed level below 255 or a border window without composition is enough,
// so a border window blends even at 255 or when not allowed.
TEST(CaptionMouseRules, WhenACaptionDragBlends) {
  struct Case {
    const char* what;
    // Members that a row leaves out keep their defaults; the first row blends without naming
    // Allowed, so that one has to default to true.
    TacCaptionDragBlend in;
    bool blends;
  };
  const Case cases[] = {
      {"a fade", {.Active = true, .Value = 170}, true},
      {"blend off", {.Active = false, .Value = 170}, false},
      {"opaque level", {.Active = true, .Value = 255}, false},
      {"not allowed by the window", {.Active = true, .Value = 170, .Allowed = false}, false},
      {"minimised", {.Active = true, .Value = 170, .Minimized = true}, false},
      {"maximised", {.Active = true, .Value = 170, .Maximized = true}, false},
      {"MDI child", {.Active = true, .Value = 170, .MdiChild = true}, false},
      // The border window carries the drag even when nothing fades...
      {"border window, opaque", {.Active = true, .Value = 255, .BorderWindow = true}, true},
      {"border window, not allowed", {.Active = true, .Value = 170, .Allowed = false, .BorderWindow = true}, true},
      // ... unless the desktop composes the windows.
      {"composed, opaque",
       {.Active = true, .Value = 255, .BorderWindow = true, .Composition = true},
       false},
      {"composed, a fade", {.Active = true, .Value = 170, .BorderWindow = true, .Composition = true}, true},
      {"border window, maximised", {.Active = true, .Value = 170, .Maximized = true, .BorderWindow = true}, false},
      {"border window, blend off", {.Active = false, .Value = 170, .BorderWindow = true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CaptionDragBlends(c.in), c.blends) << c.what;
}

// The minimised state outranks the missing maximise box: with can false, a minimised window still
// gets SC_RESTORE, while a normal one gets nothing.
TEST(CaptionMouseRules, DoubleClickCommand) {
  struct Case {
    const char* what;
    bool can, minimized, maximized;
    // Zero stands for no command at all.
    WPARAM command;
  };
  const Case cases[] = {
      {"normal window maximises", true, false, false, SC_MAXIMIZE},
      {"maximised window restores", true, false, true, SC_RESTORE},
      {"minimised window restores", true, true, false, SC_RESTORE},
      {"nothing to maximise", false, false, false, 0},
      {"minimised without a maximise box still restores", false, true, false, SC_RESTORE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionDoubleClickCommand(c.can, c.minimized, c.maximized), c.command) << c.what;
}

// The top row counts and the bottom one does not: for 0 to 20, row 19 is the last hit. Since the
// top is 0 in each call, these cases hold whether the third argument is a bottom or a height.
TEST(CaptionMouseRules, MaximisedCaptionEndsBeforeItsBottom) {
  EXPECT_TRUE(OnMaximizedCaption(0, 0, 20));
  EXPECT_TRUE(OnMaximizedCaption(19, 0, 20));
  EXPECT_FALSE(OnMaximizedCaption(20, 0, 20));
  EXPECT_FALSE(OnMaximizedCaption(-1, 0, 20));
}

}  // namespace
}  // namespace qv::skin
