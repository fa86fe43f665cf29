// The outline of a sizing drag: which edges follow the mouse for each sizing hit code, and the
// smallest size that keeps each moved edge away from its opposite one.
#include <gtest/gtest.h>

#include <vector>

#include "forms/provider/mouse/outline_drag.h"

namespace qv::skin {
namespace {

TEST(SizedOutline, EachEdgeFollowsTheMouseOnlyForItsOwnCodes) {
  // The window at (100, 50)-(400, 250); the mouse moved by (+20, -10); smallest 120 x 80.
  const TacRect window{100, 50, 400, 250};
  struct Case {
    const char* What;
    int32_t Kind;
    TacRect Want;
  };
  const std::vector<Case> cases = {
      {"left", HTLEFT, {120, 50, 400, 250}},
      {"right", HTRIGHT, {100, 50, 420, 250}},
      {"top", HTTOP, {100, 40, 400, 250}},
      {"bottom", HTBOTTOM, {100, 50, 400, 240}},
      {"top left", HTTOPLEFT, {120, 40, 400, 250}},
      {"top right", HTTOPRIGHT, {100, 40, 420, 250}},
      {"bottom left", HTBOTTOMLEFT, {120, 50, 400, 240}},
      {"bottom right", HTBOTTOMRIGHT, {100, 50, 420, 240}},
      {"no edge: the bottom right", 0, {100, 50, 420, 240}},
      {"not a sizing code: nothing moves", HTCAPTION, {100, 50, 400, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(SizedOutline(window, window, c.Kind, 20, -10, 120, 80), c.Want);
  }
}

TEST(SizedOutline, MovedEdgesStopAtTheSmallestSize) {
  const TacRect window{100, 50, 400, 250};
  struct Case {
    const char* What;
    int32_t Kind;
    int32_t Dx, Dy;
    TacRect Want;
  };
  // Every edge dragged far past its opposite one.
  const std::vector<Case> cases = {
      {"left past the right", HTLEFT, 1000, 0, {280, 50, 400, 250}},
      {"right past the left", HTRIGHT, -1000, 0, {100, 50, 220, 250}},
      {"top past the bottom", HTTOP, 0, 1000, {100, 170, 400, 250}},
      {"bottom past the top", HTBOTTOM, 0, -1000, {100, 50, 400, 130}},
      {"top left past the bottom right", HTTOPLEFT, 1000, 1000, {280, 170, 400, 250}},
      {"bottom right past the top left", HTBOTTOMRIGHT, -1000, -1000, {100, 50, 220, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(SizedOutline(window, window, c.Kind, c.Dx, c.Dy, 120, 80), c.Want);
  }
}

TEST(SizedOutline, EdgesCountFromTheWindowAndKeepTheOutlinesOthers) {
  // The mouse's offset counts from the window's edge, not from the outline's last place; the
  // edges the code does not name stay where the outline had them.
  const TacRect window{100, 50, 400, 250};
  const TacRect outline{90, 45, 430, 260};
  EXPECT_EQ(SizedOutline(outline, window, HTRIGHT, 20, 0, 120, 80), (TacRect{90, 45, 420, 260}));
  EXPECT_EQ(SizedOutline(outline, window, HTTOP, 0, 15, 120, 80), (TacRect{90, 65, 430, 260}));
  // The top edge keeps its distance from the outline's bottom, which may differ from the window's.
  EXPECT_EQ(SizedOutline(outline, window, HTTOP, 0, 1000, 120, 80), (TacRect{90, 180, 430, 260}));
}

}  // namespace
}  // namespace qv::skin
