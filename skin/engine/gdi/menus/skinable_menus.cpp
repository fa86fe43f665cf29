// Drawing the skinned menus: the items' sizes, the popup items, dividers and titled dividers
// drawn over their popup's background, and the items of the menu line drawn over the form's
// line picture. The popup backgrounds and their cache: skinable_menus_bg.cpp; which menus get
// these handlers: skinable_menus_switch.cpp.
#include "gdi/menus/skinable_menus.h"

#include <algorithm>
#include <cmath>

#include "classes/publish.h"
#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "rtl/os_version.h"
#include "core/skin_section_names.h"
#include "rtl/integer_math.h"

namespace qv::skin {

// Raised by MeasurePopupItem, since Windows asks for the item sizes of an owner-drawn popup before
// it draws them.
bool PopupInProgress = false;
// The button whose drop-down menu is about to show; not owned. DrawPopupItem takes it at the first
// skinned item it draws and clears it, so the later items do not tell the button again. Nil means
// that no button waits.
TControl* PendingDropDownButton = nullptr;

namespace {

constexpr const char* kDefaultExtraCaption = "Use OnGetExtraLineData event";

// A caption such as "-Recent-" counts. The single dash of a plain line fails the length test, and
// two dashes alone pass it as a divider with an empty title.
bool IsTitledDivider(const TMenuItem* item) {
  const std::string& c = item->Caption();
  return c.size() > 1 && c.front() == '-' && c.back() == '-';
}

// The part of a titled divider's caption between its dashes.
std::string TitleText(const std::string& caption) {
  // For "-Recent-" b is 1 and e is 7, which gives the six characters between. The title ends at
  // the first dash after it begins, so "-A-B-" gives "A"; a caption of dashes only gives an empty
  // text.
  size_t b = caption.find_first_not_of('-');
  if (b == std::string::npos) return {};
  size_t e = caption.find('-', b);
  return caption.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The item lies in the first column: neither it nor an item before it starts a new one.
bool InFirstColumn(TMenuItem* item) {
  TMenuItem* parent = item->ParentItem();
  if (!parent) return true;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* c = parent->Items(i);
    // The break is tested before the match, because an item with a break of its own already starts
    // the next column. Hidden items count too.
    if (c->Break() != mbNone) return false;
    if (c == item) return true;
  }
  return true;
}

// Hidden items are passed over, so a hidden item is not the first. An item without a parent counts
// as both first and last, and PaintWindowBorder then draws the top and the bottom edge for it.
bool IsFirstVisible(TMenuItem* item) {
  TMenuItem* parent = item->ParentItem();
  if (!parent) return true;
  for (int i = 0; i < parent->Count(); ++i)
    if (parent->Items(i)->Visible()) return parent->Items(i) == item;
  return false;
}

bool IsLastVisible(TMenuItem* item) {
  TMenuItem* parent = item->ParentItem();
  if (!parent) return true;
  for (int i = parent->Count() - 1; i >= 0; --i)
    if (parent->Items(i)->Visible()) return parent->Items(i) == item;
  return false;
}

// The next visible item after Item in its parent (nil at the end).
TMenuItem* NextVisible(TMenuItem* item) {
  TMenuItem* parent = item->ParentItem();
  if (!parent) return nullptr;
  for (int i = parent->IndexOf(item) + 1; i < parent->Count(); ++i)
    if (parent->Items(i)->Visible()) return parent->Items(i);
  return nullptr;
}

void BlitBitmap(HDC dst, int x, int y, int w, int h, TBitmap* src, int sx, int sy) {
  // The size test lets callers pass a computed height unchecked: the strip below the last item in
  // DrawPopupItem can come out zero or negative, and then nothing is copied.
  if (!src || w <= 0 || h <= 0) return;
  BitBlt(dst, x, y, w, h, src->Canvas()->Handle(), sx, sy, SRCCOPY);
}

// Pixel copy between two 32-bit bitmaps (clipped).
void CopyBits(TBitmap* dst, int dx, int dy, TBitmap* src, int sx, int sy, int w, int h) {
  const PixelView d = PixelViewOf(dst), s = PixelViewOf(src);
  if (d.Valid() && s.Valid()) CopyPixels(d, dx, dy, s, sx, sy, w, h);
}

// A w x h 32-bit copy of the popup background Bg from (x, y): what lies under an item; nil
// for an empty item.
std::unique_ptr<TBitmap> UnderItem(TBitmap* bg, int x, int y, int w, int h) {
  std::unique_ptr<TBitmap> b = NewBitmap32(w, h);
  if (!b || b->Empty()) return nullptr;
  CopyBits(b.get(), 0, 0, bg, x, y, w, h);
  return b;
}

}  // namespace

// The first item by position, visible or not. It stands for the whole popup: the extra line is
// requested for it, and DrawDivider takes the width of the icon column from it.
TMenuItem* FirstItemOf(TMenuItem* item) {
  TMenuItem* parent = item ? item->ParentItem() : nullptr;
  return parent && parent->Count() > 0 ? parent->Items(0) : nullptr;
}

// The menu window when WindowFromDC names one of this process (nil otherwise).
HWND OwnWindow(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  return pid == GetCurrentProcessId() ? wnd : nullptr;
}

std::unique_ptr<IacMenuEngine> NewSkinableMenus(TsSkinManager* Manager) {
  return std::unique_ptr<IacMenuEngine>(new TsSkinableMenus(Manager));
}

// ---------------------------------------------------------------- the engine

QV_BEGIN_CLASS(TsSkinableMenus, TPersistent)
  p.Enum("Alignment", AlignmentNames(), &TsSkinableMenus::Alignment, &TsSkinableMenus::SetAlignment);
  p.Int("BevelWidth", &TsSkinableMenus::BevelWidth, &TsSkinableMenus::SetBevelWidth, 0);
  p.Int("BorderWidth", &TsSkinableMenus::BorderWidth, &TsSkinableMenus::SetBorderWidth, 3);
  p.Obj("CaptionFont", &TsSkinableMenus::CaptionFont);
  p.Int("Margin", &TsSkinableMenus::Margin, &TsSkinableMenus::SetMargin, 2);
  p.Int("Spacing", &TsSkinableMenus::Spacing, &TsSkinableMenus::SetSpacing, 8);
  p.Event("OnDrawItem", &TsSkinableMenus::OnDrawItem);
QV_END_CLASS

TsSkinableMenus::TsSkinableMenus(TsSkinManager* Manager) : manager_(Manager), captionFont_(new TFont) {}

TsSkinableMenus::~TsSkinableMenus() = default;

// The drawing handlers ask this before they use manager_->Tables(), so the manager itself is
// tested first. DrawDivider and DrawTitledDivider do not ask again; they count on DrawPopupItem
// having done so.
bool TsSkinableMenus::Skinnable() const {
  return manager_ && manager_->Active() && manager_->SkinReady() && active_;
}

int TsSkinableMenus::SkinBorderWidth() {
  // A negative value means not looked up yet. The result is kept: 0 without a border image, 3 for
  // an image whose common width is not positive. A new skin's width is therefore read only after
  // the field has been made negative again.
  if (skinBorderWidth_ < 0) {
    skinBorderWidth_ = 0;
    if (manager_) {
      if (const TsMaskData* border = SectionBorderImage(manager_->Tables(), kMainMenuSection)) {
        // The image's common border width, not one of its four edge widths.
        const int w = border->BorderWidth;
        skinBorderWidth_ = w > 0 ? w : 3;
      }
    }
  }
  return skinBorderWidth_;
}

bool TsSkinableMenus::ManagerDesigning() const {
  return manager_ && manager_->Designing();
}

// ---------------------------------------------------------------- metrics

SIZE TsSkinableMenus::GlyphSize(TMenuItem* Item) const {
  if (Item && Item->HasBitmap()) return {Item->Bitmap()->Width(), Item->Bitmap()->Height()};
  // The list's size counts even for an item without an image index, so items with and without a
  // picture get the same glyph column.
  if (TCustomImageList* list = ImagesOf(Item)) return {list->Width(), list->Height()};
  return {16, 16};
}

TCustomImageList* TsSkinableMenus::ImagesOf(TMenuItem* Item) {
  if (!Item) return nullptr;
  // Images set for this one submenu win over those of the whole menu.
  if (TMenuItem* parent = Item->ParentItem(); parent && parent->SubMenuImages()) return parent->SubMenuImages();
  TMenu* m = Item->GetParentMenu();
  return m ? m->Images() : nullptr;
}

void TsSkinableMenus::PrepareFont(TCanvas* Canvas, TMenuItem* Item) const {
  if (Screen) Canvas->Font()->Assign(Screen->MenuFont());
  // The menu font in the character set of the form that owns the menu.
  if (TMenu* m = Item ? Item->GetParentMenu() : nullptr)
    if (TCustomForm* f = GetOwnerForm(m)) Canvas->Font()->SetCharset(f->Font()->Charset());
  // Bold is cleared as well as set. The style comes from the menu font, or from whatever the
  // canvas last carried when there is no Screen, and an ordinary item must not inherit bold from
  // either.
  TFontStyles style = Canvas->Font()->Style();
  if (Item && Item->Default())
    style |= fsBold;
  else
    style &= ~static_cast<TFontStyles>(fsBold);
  Canvas->Font()->SetStyle(style);
}

int TsSkinableMenus::ItemHeight(TMenuItem* Item, TCanvas* Canvas) {
  if (Item->IsLine()) return 2;
  // A text height of 13 gives 16.25, rounded to 16; with a 16-pixel glyph and a margin of 2 the
  // item becomes 20 high. Ties go to the even number, so 12.5 gives 12.
  const int text = RoundHalfEven(Canvas->TextHeight("W") * 1.25);
  if (IsTitledDivider(Item)) return text + 2 * margin_;
  return std::max<int>(text, GlyphSize(Item).cy) + 2 * margin_;
}

int TsSkinableMenus::ExtraLineWidth(const TacPopupBgEntry& Entry) const {
  TacMenuSupport* ms = manager_ ? manager_->MenuSupport() : nullptr;
  // Both the general option and the popup's own entry must want the strip. Otherwise the width is
  // 0, which callers add or subtract without a further test.
  return ms && ms->UseExtraLine() && Entry.ExtraLine ? ms->ExtraLineWidth() : 0;
}

int TsSkinableMenus::MeasureWidth(TMenuItem* Item, TCanvas* Canvas, const TacPopupBgEntry* Entry) {
  std::string text;
  if (Item->IsLine()) {
    text.clear();
  } else if (IsTitledDivider(Item)) {
    // The added dashes only widen the measured text and so leave room at both sides of the title,
    // which DrawTitledDivider draws without any dashes.
    text = "-" + Item->Caption() + "-";
  } else {
    text = Item->Caption() + ShortCutToText(Item->ShortCut());
  }
  int textWidth = 0;
  if (!text.empty()) {
    RECT r{0, 0, 1, 0};
    DrawTextA(Canvas->Handle(), text.c_str(), -1, &r, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    textWidth = RectWidth(r);
  }
  // With a glyph of 16, a text of 100, a margin of 2 and a spacing of 8 this is 32 + 100 + 6 + 8 =
  // 146. A 32-pixel extra line makes it 178, but only in the first column, the one beside the
  // strip.
  int width = 2 * GlyphSize(Item).cx + textWidth + 3 * margin_ + spacing_;
  if (Entry && Entry->ExtraLine && InFirstColumn(Item)) width += ExtraLineWidth(*Entry);
  return width;
}

void TsSkinableMenus::MeasurePopupItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || item->Destroying() || !ACanvas) return;
  PopupInProgress = true;
  TacPopupBgEntry entry;
  // Neither the window nor its size is known while measuring. When no background entry is found,
  // the first item and the answer about the extra line are filled in here, so that MeasureWidth
  // can still reserve the strip.
  if (!FindPopupBg(item, 0, 0, nullptr, entry)) {
    entry.FirstItem = FirstItemOf(item);
    // The running flag keeps a handler that causes more measuring from being asked again inside
    // its own request. Menus at design time and the popup that begins with kSkinSelectItem are not
    // asked at all.
    if (!extraLineRequestRunning_ && !ManagerDesigning() && entry.FirstItem &&
        entry.FirstItem->Name() != kSkinSelectItem) {
      RequestExtraLine(entry.FirstItem);
      entry.ExtraLine = extraVisible_;
    }
  }
  PrepareFont(ACanvas, item);
  Width = MeasureWidth(item, ACanvas, &entry);
  Height = ItemHeight(item, ACanvas);
}

// Adds up the popup's size without its frame, for DrawPopupItem when it finds no menu window to
// measure. Each visible item is asked through its own MeasureItem, on a canvas over the screen's
// device context.
SIZE TsSkinableMenus::MenuSize(TMenuItem* Parent) {
  SIZE result{0, 0};
  if (!Parent) return result;
  HDC dc = GetDC(nullptr);
  TCanvas canvas;
  {
    // The lease ends with this block, before ReleaseDC gives the context back; the canvas must not
    // hold the handle any longer than that.
    TCanvasDCLease lease(&canvas, dc);
    int columnWidth = 0, columnHeight = 0, columns = 0;
    for (int i = 0; i < Parent->Count(); ++i) {
      TMenuItem* item = Parent->Items(i);
      if (!item->Visible()) continue;
      // A break on the first visible item opens no empty column: no column has been closed and no
      // height gathered yet, so the sum is still 0.
      if (item->Break() != mbNone && columns + columnHeight > 0) {
        result.cx += columnWidth + 4;
        result.cy = std::max<LONG>(result.cy, columnHeight);
        columnWidth = columnHeight = 0;
        ++columns;
      }
      int w = 0, h = 0;
      item->MeasureItem(&canvas, w, h);
      // A column is as wide as its widest item plus 12, and 4 pixels lie between columns: item
      // widths of 100 and 80 give 112 + 4 + 92 = 208. The height is that of the tallest column.
      columnWidth = std::max(columnWidth, w + 12);
      columnHeight += h;
    }
    result.cx += columnWidth;
    result.cy = std::max<LONG>(result.cy, columnHeight);
  }
  ReleaseDC(nullptr, dc);
  return result;
}

// ---------------------------------------------------------------- extra line

void TsSkinableMenus::RequestExtraLine(TMenuItem* FirstItem) {
  // Lowers the flag on every way out, also when the application's handler throws. A flag left up
  // would keep MeasurePopupItem from asking for later popups.
  struct Running {
    bool& f;
    explicit Running(bool& flag) : f(flag) { f = true; }
    ~Running() { f = false; }
  } running(extraLineRequestRunning_);
  // Everything is set afresh before the handler runs, so a handler that changes nothing leaves
  // these defaults and not the data of the popup asked before.
  extraSection_ = "EXTRALINE";
  extraCaption_ = kDefaultExtraCaption;
  extraGlyph_ = std::make_unique<TBitmap>();
  extraVisible_ = true;
  if (manager_) manager_->OnGetMenuExtraLineData(FirstItem, extraSection_, extraCaption_, extraGlyph_.get(), extraVisible_);
  extraCaption_.erase(std::remove(extraCaption_.begin(), extraCaption_.end(), '&'), extraCaption_.end());
  // A nil glyph is the sign for no picture, whether the handler hid the strip or left the bitmap
  // empty.
  if (!extraVisible_ || extraGlyph_->Empty()) extraGlyph_.reset();
}

bool TsSkinableMenus::BorderRequestPending(HWND AppWnd) const {
  MSG msg;
  // PM_NOREMOVE leaves the request in the queue. This only looks whether one is waiting, so that
  // items drawn one after another do not each post their own.
  return PeekMessageA(&msg, AppWnd, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER2, PM_NOREMOVE) != 0;
}

// ---------------------------------------------------------------- drawing

void TsSkinableMenus::PaintWindowBorder(HWND Wnd, TMenuItem* Item, RECT ARect, const TacPopupBgEntry& Entry,
                                        int Elw) {
  // The window's context and the bitmap both count from the outer corner of the frame, while ARect
  // counts from inside it; hence bw is added to its top. With a border of 3, an item from 20 to 40
  // covers rows 23 to 42 of both. The caller has made sure that the bitmap is there.
  TBitmap* bg = Entry.Bmp.get();
  HDC dc = GetWindowDC(Wnd);
  if (!dc) return;
  const int bw = borderWidth_, W = bg->Width(), H = bg->Height();
  const int h = RectHeight(ARect);
  // The items share the work on the frame: the first visible one paints the top edge, the last one
  // the bottom edge, and each one the side parts level with itself.
  if (IsFirstVisible(Item)) BlitBitmap(dc, 0, 0, W, bw, bg, 0, 0);
  if (IsLastVisible(Item)) BlitBitmap(dc, 0, H - bw, W, bw, bg, 0, H - bw);
  // Wide enough for the skin's own border where that exceeds the layout's, and including the
  // extra-line strip when the item stands beside it.
  const int left = Elw + std::max(SkinBorderWidth(), bw);
  BlitBitmap(dc, 0, bw + ARect.top, left, h, bg, 0, bw + ARect.top);
  BlitBitmap(dc, W - bw, bw + ARect.top, bw, h, bg, W - bw, bw + ARect.top);
  ReleaseDC(Wnd, dc);
}

void TsSkinableMenus::DrawDivider(TMenuItem* Item, TCanvas* ACanvas, RECT ARect, const TacPopupBgEntry& Entry,
                                  int Elw) {
  const TacSkinTables& t = manager_->Tables();
  const int w = RectWidth(ARect), h = RectHeight(ARect);
  std::unique_ptr<TBitmap> tmp = UnderItem(Entry.Bmp.get(), borderWidth_ + ARect.left, borderWidth_ + ARect.top, w, h);
  if (!tmp) return;
  const int iconColumn = margin_ + GlyphSize(FirstItemOf(Item)).cx + spacing_;
  // With a glyph of 16, a margin of 2 and a spacing of 8 the icon column is 26, so the line starts
  // at 28, where the captions start too; beside a 32-pixel strip it starts at 60.
  const int x1 = std::max(Elw + margin_ + spacing_, Elw + iconColumn + 2) - (InFirstColumn(Item) ? 0 : Elw);
  const int x2 = w - margin_;
  if (const TsMaskData* divider = SectionBorderImage(t, kMenuDividerSection)) {
    const PixelView pv = PixelViewOf(tmp.get());
    TacBgSource bg = BgSourceOf(tmp.get(), 0, 0, true, kHoleColor);
    PaintSkinImageRect(pv, {x1, 0, x2, h}, bg, t, *divider, 1, false);
  } else {
    uint32_t color = static_cast<uint32_t>(t.SkinData.BorderColor);
    // A border colour equal to kHoleColor is not used for the line; the system's shadow colour
    // takes its place. The top byte is left out of the comparison, so it cannot hide a match.
    if ((color & 0xFFFFFF) == kHoleColor) color = static_cast<uint32_t>(clBtnShadow);
    RECT line{x1, 0, x2, 1};
    PaintSolidRect(tmp->Canvas()->Handle(), line, color);
  }
  BlitBitmap(ACanvas->Handle(), ARect.left, ARect.top, w, h, tmp.get(), 0, 0);
}

void TsSkinableMenus::DrawTitledDivider(TMenuItem* Item, TCanvas* ACanvas, RECT ARect, const TacPopupBgEntry& Entry,
                                        int Elw) {
  const TacSkinTables& t = manager_->Tables();
  const int w = RectWidth(ARect), h = RectHeight(ARect);
  // What lies under the item (the extra-line strip and the frame) comes from the background.
  std::unique_ptr<TBitmap> tmp = UnderItem(Entry.Bmp.get(), borderWidth_ + ARect.left, borderWidth_ + ARect.top, w, h);
  if (!tmp) return;
  const int idx = t.GetSkinIndex(kToolBarSection);
  // Without a tool bar section the title stands on the plain popup background. With one, its
  // picture is inset by a pixel on each side and begins right of the extra-line strip.
  if (t.IsValidSkinIndex(idx)) {
    const PixelView pv = PixelViewOf(tmp.get());
    TacBgSource bg = BgSourceOf(tmp.get(), 0, 0, true, kHoleColor);
    PaintSectionItem(t, idx, kToolBarSection, bg, 0, {Elw + 1, 1, w - 1, h - 1}, {Elw + 1, 1}, pv);
  }
  TCanvas* c = tmp->Canvas();
  // The title has a font of its own, but MeasurePopupItem took the item's size from the menu font,
  // so CaptionFont has no influence on the height.
  c->Font()->Assign(captionFont_.get());
  const std::string text = TitleText(Item->Caption());
  WriteSectionText(c, text.c_str(), true, RECT{Elw, 0, w, h}, DT_HIDEPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                   idx, 0, manager_);
  BlitBitmap(ACanvas->Handle(), ARect.left, ARect.top, w, h, tmp.get(), 0, 0);
}

// Builds the item in a bitmap of its own, from the background under it up to the caption and the
// shortcut, and copies it to the menu in one step, so that no half-drawn state shows. Plain lines
// and titled dividers branch off to their own methods once the frame is dealt with.
void TsSkinableMenus::DrawPopupItem(TObject* Sender, TCanvas* ACanvas, RECT ARect, UINT State) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ACanvas) return;
  if (!Skinnable()) {
    // Not skinned (the skin went away while the menu was open): the system's look.
    TAdvancedMenuDrawItemEvent saved = item->OnAdvancedDrawItem;
    // The item's handler is taken off while it draws itself, since a handler that leads here would
    // start the same drawing over again. It is put back afterwards, so the item can be skinned
    // again later.
    item->OnAdvancedDrawItem = {};
    item->AdvancedDrawItem(ACanvas, ARect, State);
    item->OnAdvancedDrawItem = saved;
    return;
  }
  if (TControl* button = PendingDropDownButton) {
    // The menu's loop takes the release of the press that opened it: hints come back here.
    RestoreSuspendedHints();
    // Cleared before the message goes out, so that a drawing caused by the message does not
    // announce the menu a second time.
    PendingDropDownButton = nullptr;
    SendAlphaCmdToControl(button, AC_DROPDOWNMENUSHOWN, 0);
  }
  const TacSkinTables& t = manager_->Tables();
  HDC dc = ACanvas->Handle();
  // WindowFromDC gives nothing for a memory context. Without a window the size comes from MenuSize
  // plus the frame on both sides: items 200 wide with a border of 3 make a popup 206 wide.
  HWND wnd = IsNTPlatform ? OwnWindow(WindowFromDC(dc)) : nullptr;
  int menuW, menuH;
  if (wnd) {
    RECT wr{};
    GetWindowRect(wnd, &wr);
    menuW = RectWidth(wr);
    menuH = RectHeight(wr);
  } else {
    const SIZE s = MenuSize(item->ParentItem());
    menuW = s.cx + 2 * borderWidth_;
    menuH = s.cy + 2 * borderWidth_;
  }
  TacPopupBgEntry entry;
  FindPopupBg(item, menuW, menuH, wnd, entry);
  if (!entry.Bmp || entry.Bmp->Empty()) return;
  // elwAll is the strip's width for the popup, elw the part by which this item moves right: the
  // same in the first column, 0 in later ones.
  const int elwAll = ExtraLineWidth(entry);
  const int elw = InFirstColumn(item) ? elwAll : 0;

  if (wnd) {
    PaintWindowBorder(wnd, item, ARect, entry, elw);
  } else if (Application && Application->Handle() && !BorderRequestPending(Application->Handle())) {
    // Without the window the frame is out of reach here, so the application's window is asked for
    // it. The message is posted and not sent, which puts the work off until this drawing has
    // returned to a message loop.
    PostMessageA(Application->Handle(), SM_DRAWMENUBORDER, 0, reinterpret_cast<LPARAM>(item));
  }

  if (item->IsLine()) {
    DrawDivider(item, ACanvas, ARect, entry, elw);
    return;
  }
  if (IsTitledDivider(item)) {
    DrawTitledDivider(item, ACanvas, ARect, entry, elw);
    return;
  }
  TBitmap* bg = entry.Bmp.get();
  // The copies below take the bitmap 3 pixels further in than the menu, and the limit leaves out 3
  // rows at both ends. In a bitmap 206 high the limit is 200; a last item ending at 150 has the 50
  // rows below it filled from row 153 on.
  const int bgLimit = bg->Height() - 6;
  // The strip under the last item of a column and the gap before a new column.
  TMenuItem* next = NextVisible(item);
  if ((next && next->Break() != mbNone) || (!next && ARect.bottom < bgLimit))
    BlitBitmap(dc, ARect.left, ARect.bottom, RectWidth(ARect), bgLimit - ARect.bottom, bg,
               ARect.left + 3, ARect.bottom + 3);
  // This gap is the 4 pixels that MenuSize puts between two columns. It belongs to no item's
  // rectangle, so the first item of the new column fills it.
  if (item->Break() != mbNone) BlitBitmap(dc, ARect.left - 4, ARect.top, 4, RectHeight(ARect), bg,
                                          ARect.left - 4 + 3, ARect.top + 3);

  const int w = std::max<int>(RectWidth(ARect) - elw, 0), h = RectHeight(ARect);
  // The item's place in the background bitmap. A border of 3, a strip of 32 and an item at 0, 20
  // give 35, 23. The disabled fade at the end uses the same point.
  const PixPoint at{borderWidth_ + elw + ARect.left, borderWidth_ + ARect.top};
  std::unique_ptr<TBitmap> ib = UnderItem(bg, at.X, at.Y, w, h);
  if (!ib) return;
  const PixelView iv = PixelViewOf(ib.get());
  const bool enabled = item->Enabled();
  const bool selected = (State & ODS_SELECTED) != 0;
  // The keyboard can select a disabled item, which must still look normal. The hot light alone
  // changes only the text state; the item's picture and the check mark need a real selection.
  const bool hot = enabled && (selected || (State & ODS_HOTLIGHT));
  const int itemIdx = t.GetSkinIndex(kMenuItemSection);
  const TacBgSource bgSrc = BgSourceOf(bg, 0, 0, true, kHoleColor);
  // Without a menu item section the copied background stays as the item's face, and the picture
  // and the text are still drawn on it.
  if (t.IsValidSkinIndex(itemIdx))
    PaintSectionItem(t, itemIdx, kMenuItemSection, bgSrc, enabled && selected ? 1 : 0, iv.Bounds(), at, iv);

  TCanvas* c = ib->Canvas();
  SIZE glyph{0, 0};
  TMenu* menu = item->GetParentMenu();
  // Mirrored: the glyph column at the right, the caption right-aligned before it.
  const bool rtl = menu && menu->IsRightToLeft();
  TCustomImageList* images = ImagesOf(item);
  const bool hasImage = images && item->ImageIndex() >= 0;
  const bool hasBitmap = item->HasBitmap();
  // The check mark of a checked item without its own picture.
  if ((State & ODS_CHECKED) && !hasImage && !hasBitmap) {
    // A radio item looks for its own mark first; other items, and skins without that mark, go on
    // to CHECK and then BOXCHECKED. When none is found the item shows no mark.
    int mask = -1;
    if (item->RadioItem()) mask = t.GetOwnMaskIndex(kGlobalInfoSection, "RADIOCHECKED");
    if (!t.IsValidImgIndex(mask)) mask = t.GetOwnMaskIndex(kGlobalInfoSection, "CHECK");
    if (!t.IsValidImgIndex(mask)) mask = t.GetOwnMaskIndex(kGlobalInfoSection, "BOXCHECKED");
    if (const TsMaskData* check = t.MaskOrNull(mask)) {
      const TsMaskData& m = *check;
      const int x = rtl ? w - margin_ - MaskFrameWidth(m) : margin_;
      PaintSkinImageAt(iv, {x, (h - MaskFrameHeight(m)) / 2}, selected && enabled ? 1 : 0, 1, t, m,
                       BgSourceOf(ib.get(), 0, 0, true, kHoleColor));
    }
  }
  // An item with its own picture gets no check mark, so its checked state is shown by a speed
  // button's frame, one pixel larger than the picture on each side. It has to be called before the
  // picture is drawn, or it would cover it.
  auto pressedFrame = [&](const RECT& g) {
    const int sb = t.GetSkinIndex(kSmallSpeedButtonSection);
    if (t.IsValidSkinIndex(sb) && (State & ODS_CHECKED))
      PaintSectionItem(t, sb, kSmallSpeedButtonSection, BgSourceOf(ib.get(), 0, 0, true, kHoleColor), 2,
                       {g.left - 1, g.top - 1, g.right + 1, g.bottom + 1}, {g.left - 1, g.top - 1}, iv);
  };
  // The glyph's square place at the start of the item, or at its end when mirrored.
  auto glyphRect = [&](SIZE size) {
    // The gap beside the glyph equals the gap above it. For a 16-pixel glyph in an item 20 high
    // and 200 wide both are 2, so left is 2, or 200 - 2 - 16 = 182 when mirrored.
    const int top = (h - size.cy) / 2;
    const int left = rtl ? w - top - size.cx : top;
    return RECT{left, top, left + size.cx, top + size.cy};
  };
  if (hasImage) {
    glyph = {images->Width(), images->Height()};
    const RECT g = glyphRect(glyph);
    pressedFrame(g);
    images->Draw(c, g.left, g.top, item->ImageIndex(), enabled);
  } else if (hasBitmap) {
    TBitmap* b = item->Bitmap();
    glyph = {b->Width(), b->Height()};
    const RECT g = glyphRect(glyph);
    pressedFrame(g);
    if (b->PixelFormat() == pf32bit)
      DrawAlphaBitmap(g, RECT{0, 0, glyph.cx, glyph.cy}, ib.get(), b, BgSourceOf(ib.get(), 0, 0, true, kHoleColor),
                      false);
    else
      c->Draw(g.left, g.top, b);
  } else if (menu && menu->Name() == "SysMenu") {
    const char* sign = nullptr;
    // The tag is compared with the system commands; an item with another tag gets no sign. In the
    // Webdings font set below, these characters look like the buttons of a window's caption.
    switch (item->Tag()) {
      case SC_MINIMIZE: sign = "0"; break;
      case SC_MAXIMIZE: sign = "1"; break;
      case SC_CLOSE: sign = "r"; break;
      case SC_RESTORE: sign = "2"; break;
      default: break;
    }
    if (sign) {
      c->Font()->SetName("Webdings");
      c->Font()->SetSize(10);
      c->Font()->SetCharset(SYMBOL_CHARSET);
      c->Font()->SetStyle(0);
      const int th = c->TextHeight(sign);
      const int top = (h - th) / 2;
      const int left = rtl ? w - top - 16 : 4;
      WriteSectionText(c, sign, enabled, RECT{left, top, left + th + 10, top + th}, DT_SINGLELINE | DT_CENTER, itemIdx,
                       hot ? 1 : 0, manager_);
    }
  }

  // Has to come after the pictures: the system menu's branch leaves Webdings on this canvas, and
  // the caption needs the menu font back.
  PrepareFont(c, item);
  if (State & ODS_DEFAULT) c->Font()->SetStyle(c->Font()->Style() | fsBold);
  std::string caption = item->Caption();
  UINT align = AlignmentTextFlag(alignment_);
  if (!caption.empty() && caption[0] == '\b') {
    // A leading backspace asks for a caption at the right. The mark itself is removed, and the six
    // spaces keep the text away from the edge.
    caption = caption.substr(1) + "      ";
    align = DT_RIGHT;
  }
  UINT flags = align | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
  if (rtl) flags |= DT_RIGHT;
  // Windows asks with ODS_NOACCEL for hidden accelerator underlines. DT_HIDEPREFIX leaves out the
  // underline but still treats the ampersand as a mark and does not print it.
  if (State & ODS_NOACCEL) flags |= DT_HIDEPREFIX;
  // The caption starts after the glyph column, whose width is the glyph size (16 without a
  // picture), so that all captions line up; mirrored, it ends before it.
  if (glyph.cx == 0) glyph = GlyphSize(item);
  // With a glyph of 16, a margin of 2 and a spacing of 8 the column is 28 wide. In an item 200
  // wide the caption starts at 28, or ends at 172 when mirrored.
  const int column = glyph.cx + 2 * margin_ + spacing_;
  const RECT textRect = rtl ? RECT{0, 0, w - column, h} : RECT{column, 0, w, h};
  WriteSectionText(c, caption.c_str(), enabled, textRect, flags, itemIdx, hot ? 1 : 0, manager_);
  const std::string sc = ShortCutToText(item->ShortCut());
  if (!sc.empty()) {
    RECT m{0, 0, 0, 0};
    DrawTextA(c->Handle(), sc.c_str(), -1, &m, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    // At the far end from the caption: the right edge, or 6 pixels from the left mirrored.
    const int x = rtl ? 6 : RectWidth(ARect) - RectWidth(m) - 8 - elw;
    // The x counts in the item's bitmap, which lacks the strip, so elw was taken off. For an item
    // 232 wide, a strip of 32 and a text of 40, x is 152, and the text ends 8 short of the
    // bitmap's 200.
    WriteSectionText(c, sc.c_str(), enabled, RECT{x, 0, w, h}, DT_SINGLELINE | DT_VCENTER, itemIdx, hot ? 1 : 0,
                     manager_);
  }
  // The handler draws into the bitmap before the fade and the copy, so its work is dimmed together
  // with the rest of a disabled item.
  OnDrawItem(item, c, RECT{0, 0, w, h}, kPopupItemType, State);
  // The flush comes first because GDI may still hold back the text just drawn, while the blend
  // reads the pixels directly.
  if (!enabled) {
    // 40 % of the item over 60 % of the menu's background.
    GdiFlush();
    // The right and bottom edges are inclusive: from 35, 23 an item of 100 by 20 reaches to 134,
    // 42.
    const PixRect src{at.X, at.Y, at.X + w - 1, at.Y + h - 1};
    BlendKeyedBitmap(iv, 0, 0, PixelViewOf(bg), src, 0.4, kHoleColor);
  }
  BlitBitmap(dc, elw + ARect.left, ARect.top, w, h, ib.get(), 0, 0);
  // The extra-line strip beside the first item; Windows 2000 and XP draw it without help.
  const TOSVersion os = OSVersionSource()();
  const bool oldNT = os.Platform == kPlatformWin32NT && os.Major <= 5;
  // One item draws the strip for the whole height of the popup, not just for its own rows.
  if (elwAll > 0 && FirstItemOf(item) == item && elw > 0 && !oldNT)
    BlitBitmap(dc, 0, 0, elwAll, bg->Height() - 6, bg, 3, 3);
  // Unlike the engine's OnDrawItem above, the item's own event gets the menu's canvas after the
  // copy, so it draws over the finished item.
  item->OnDrawItem(item, ACanvas, ARect, selected);
}

// ---------------------------------------------------------------- the menu line

void TsSkinableMenus::MeasureMenuLineItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ACanvas) return;
  PrepareFont(ACanvas, item);
  std::string caption = item->Caption();
  // The ampersands mark accelerators and take no room when drawn, so they must not be measured.
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  int glyph = 0;
  TMenu* menu = item->GetParentMenu();
  if (menu && menu->Images() && item->ImageIndex() >= 0)
    glyph = menu->Images()->Width() + 6;
  else if (item->HasBitmap())
    glyph = item->Bitmap()->Width() + 6;
  Height = GetSystemMetrics(SM_CYMENU) - 1;
  // A 16-pixel picture adds 22 to the width of the text. DrawMenuLineItem places the picture 3
  // pixels from the end of the item.
  Width = ACanvas->TextWidth(caption) + glyph;
}

// Draws the item on a copy of the form's line picture, then copies it back in one step. Without a
// skin or a line picture it leaves the canvas as it is; there is no system look to fall back on as
// in DrawPopupItem.
void TsSkinableMenus::DrawMenuLineItem(TObject* Sender, TCanvas* ACanvas, RECT ARect, UINT State) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ACanvas || !Skinnable()) return;
  const TacSkinTables& t = manager_->Tables();
  const int w = RectWidth(ARect), h = RectHeight(ARect);
  std::unique_ptr<TBitmap> ib = NewBitmap32(w, h);
  if (!ib || ib->Empty()) return;
  const PixelView iv = PixelViewOf(ib.get());
  const int lineIdx = t.GetSkinIndex(kMenuLineSection);
  // The item lies over the form's menu line, which its provider keeps; an item of a form
  // without one (or without a line picture yet) is not drawn.
  TBitmap* source = nullptr;
  POINT origin{};
  TMenu* menu = item->GetParentMenu();
  TCustomForm* form = menu ? GetOwnerForm(menu) : nullptr;
  // An MDI child's items are shown merged into its parent's line: the parent's line is theirs.
  if (form && form->FormStyle() == fsMDIChild && form->HandleAllocated())
    if (HWND client = GetParent(form->Handle()))
      if (auto* parent = dynamic_cast<TCustomForm*>(TWinControl::FindControl(GetParent(client)))) form = parent;
  if (form)
    if (IacFormProvider* provider = QueryProvider(form))
      if (!provider->MenuLineSource(ACanvas->Handle(), ARect, source, origin)) source = nullptr;
  if (!source || source->Empty()) return;
  // Any GDI drawing still pending on the line picture must be finished before its pixels are read
  // directly.
  GdiFlush();
  CopyPixels(iv, 0, 0, PixelViewOf(source), origin.x, origin.y, w, h);
  // An untouched copy of the line under the item. It serves as the background for the item's
  // section and again for the disabled fade, when ib has long been painted over.
  std::unique_ptr<TBitmap> line = NewBitmap32(w, h);
  CopyBits(line.get(), 0, 0, ib.get(), 0, 0, w, h);
  const bool enabled = item->Enabled();
  // Here a selection and the hot light count the same, unlike in a popup.
  const bool hot = enabled && (State & (ODS_SELECTED | ODS_HOTLIGHT));
  // Only the item that is remembered as hot clears the memory when it is drawn cold. The drawing
  // of a cold neighbour therefore does not wipe out an item that has just become hot.
  if (hot) {
    hotLineItem_ = item;
    hotLineRect_ = ARect;
  } else if (hotLineItem_ == item) {
    hotLineItem_ = nullptr;
  }
  const int itemIdx = t.GetSkinIndex(kMenuItemSection);
  if (t.IsValidSkinIndex(itemIdx))
    PaintSectionItem(t, itemIdx, kMenuItemSection, BgSourceOf(line.get(), 0, 0, true, kHoleColor), hot ? 1 : 0,
                     iv.Bounds(), {0, 0}, iv);
  TCanvas* c = ib->Canvas();
  // Mirrored: the glyph at the right end, the caption before it.
  const bool rtl = menu && menu->IsRightToLeft();
  // The room the picture takes from the caption. A 16-pixel picture makes it 19; in an item 100
  // wide with a margin of 2 the caption then runs from 21 to 98, or from 2 to 79 when mirrored.
  int glyphW = 0;
  if (item->HasBitmap()) {
    TBitmap* b = item->Bitmap();
    glyphW = b->Width() + 3;
    const int x = rtl ? w - b->Width() - 3 : 3;
    if (enabled)
      c->Draw(x, (h - b->Height()) / 2, b);
    else
      c->Draw(x, 1, b);
  } else if (menu && menu->Images() && item->ImageIndex() >= 0) {
    TCustomImageList* list = menu->Images();
    glyphW = list->Width() + 3;
    // The picture is drawn as enabled even for a disabled item, since the blend at the end fades
    // the whole item.
    list->Draw(c, rtl ? w - list->Width() - 3 : 3, (h - list->Height()) / 2, item->ImageIndex(), true);
  }
  PrepareFont(c, item);
  if (State & ODS_DEFAULT) c->Font()->SetStyle(c->Font()->Style() | fsBold);
  UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP;
  flags |= AlignmentTextFlag(alignment_);
  if (State & ODS_NOACCEL) flags |= DT_HIDEPREFIX;
  // The item less the margins and the glyph, moved so that its left edge lies at 2.
  const RECT textRect = rtl ? RECT{2, 0, w - 2 * margin_ - glyphW + 2, h} : RECT{glyphW + 2, 0, w - 2 * margin_ + 2, h};
  // Over a layered border window the line is shown with its alpha: the text keeps it.
  TCustomForm* ownerForm = menu ? GetOwnerForm(menu) : nullptr;
  IacFormProvider* formProvider = ownerForm ? QueryProvider(ownerForm) : nullptr;
  if (formProvider && formProvider->HasBorderWindow())
    DrawSkinTextContour(ib.get(), item->Caption().c_str(), true, textRect, flags, lineIdx, hot, manager_);
  else
    DrawSectionText(c, item->Caption().c_str(), enabled, textRect, flags, lineIdx, hot ? 1 : 0, manager_);
  // As in a popup, the handler works on the bitmap before the fade and the copy to the screen.
  OnDrawItem(item, c, RECT{0, 0, w, h}, kMenuLineItemType, State);
  if (!enabled) {
    GdiFlush();
    BlendBitmapPart(iv, PixelViewOf(line.get()), 102, {0, 0, w, h}, {0, 0});
  }
  BlitBitmap(ACanvas->Handle(), ARect.left, ARect.top, w, h, ib.get(), 0, 0);
}

}  // namespace qv::skin
