/*
 * Asks the system for the work area at each call, but builds the menu font once and keeps it;
 * cursors are looked up by number in a list of pairs.
 */
#include "gui/app/screen.h"

#include "classes/publish.h"
#include "gui/forms/nonclient_metrics.h"

namespace qv {

TScreen* Screen = nullptr;

// ---------------------------------------------------------------- TScreen

QV_SIMPLE_CLASS(TScreen, TComponent)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

RECT TScreen::WorkAreaRect() const {
  RECT r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TFont* TScreen::MenuFont() {
  // If the metrics can't be read, the font stays as constructed and later calls don't try again.
  if (!menuFont_) {
    menuFont_ = std::make_unique<TFont>();
    NONCLIENTMETRICSA ncm{};
    if (ReadNonClientMetrics(ncm)) {
      HFONT f = CreateFontIndirectA(&ncm.lfMenuFont);
      menuFont_->SetHandle(f, true);
    }
  }
  return menuFont_.get();
}

HCURSOR TScreen::Cursors(int index) const {
  for (const auto& c : cursors_)
    if (c.first == index) return c.second;
  // An index that was never set gives the standard arrow.
  return LoadCursorA(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(int index, HCURSOR cursor) {
  for (auto& c : cursors_)
    if (c.first == index) {
      c.second = cursor;
      return;
    }
  cursors_.emplace_back(index, cursor);
}

}  // namespace qv
