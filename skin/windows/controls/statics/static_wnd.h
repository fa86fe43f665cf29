// Statics of system dialogs: text, icon and bitmap statics, statics with an edge, links
// and the size grip, painted from the adapter's cache bitmap.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

// A text static: the parent's background, the section and the window text in the section's
// font colour. Statics with WS_TABSTOP or WS_EX_STATICEDGE are left to the base procedure.
class TacStaticWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void WndProc(TMessage& Message) override;
  // Paints the window into the DC in the message's WParam, or into the window DC when it
  // is 0.
  virtual void Paint(TMessage& Message);
  // Draws the content into the cache bitmap (which holds background and section already).
  virtual void PaintContent();

 protected:
  // The adapter paints: a skin is there and the window is not one left to the base.
  bool Paints() const;
  // Rebuilds the cache (window size, parent background, section, content). False when the
  // window has no area or no cache could be made.
  bool BuildCache();
  // Rebuilds the cache and copies it into the DC in the message's WParam (the window DC when
  // it is 0): the whole picture, or with FrameOnly the two-pixel frame alone.
  void PaintCache(TMessage& Message, bool FrameOnly);
  // Writes the text into the cache: Format plus DT_RIGHT / DT_CENTER by the window's
  // alignment.
  void WriteText(const std::string& Text, RECT R, UINT Format);
  // What a painted static and a link answer alike: a move repaints the window at once from a
  // fresh background, the window draws no frame of its own, a print gets the adapter's
  // picture. False, and nothing done, for any other message.
  bool AnswerSharedMessage(TMessage& Message);
  // The message passed on to the base procedure, then the window repainted at once from a
  // fresh background.
  void RepaintOnFreshBackground(TMessage& Message);
};

// A static with an edge: the window paints its own client area; the adapter replaces only
// the two-pixel frame around it with the section's.
class TacEdgeWnd : public TacStaticWnd {
 public:
  using TacStaticWnd::TacStaticWnd;
  void WndProc(TMessage& Message) override;
  void Paint(TMessage& Message) override;
};

// An icon or bitmap static: the image at the top-left over the skinned background. The
// image stays the window's: the adapter never deletes it.
class TacIconWnd : public TacStaticWnd {
 public:
  TacIconWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  ~TacIconWnd() override;
  // Forgets the bitmap when the window is given a new image.
  void WndProc(TMessage& Message) override;
  void PaintContent() override;
  // A bitmap static (any static that is not SS_ICON).
  bool IsBitmap = false;
  // The window's bitmap, asked for on the first paint after construction or after a new
  // image (the window's, never deleted here).
  HBITMAP StaticBitmap = nullptr;
};

// A link window ("SysLink"): drawn on WM_ERASEBKGND, underlined in the message font, the
// anchor tags taken out of its text.
class TacLinkWnd : public TacStaticWnd {
 public:
  using TacStaticWnd::TacStaticWnd;
  ~TacLinkWnd() override;
  void WndProc(TMessage& Message) override;
  void PaintContent() override;

 private:
  HFONT linkFont_ = nullptr;  // made once, freed with the adapter
  bool fontTried_ = false;
};

// The size grip of a dialog (a "scrollbar" with SBS_SIZEGRIP): the skin's grip image in the
// bottom-right corner over the parent's background; it answers HTBOTTOMRIGHT.
class TacSizerWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void WndProc(TMessage& Message) override;

 private:
  void Paint(HDC Target);
};

// The text of a link window without its anchor tags: "<a>", "<a href=...>" and "</a>" in
// any case are removed; anything else stays as it is.
std::string StripLinkTags(const std::string& Text);

}  // namespace qv::skin
