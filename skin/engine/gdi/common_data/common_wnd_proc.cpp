// The standard answers of a skinned control's data to the command message (HandleAlphaCmd)
// and to the messages every skinned control shares (CommonWndProc).
#include "gdi/common_data/common_data.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/control_paint/label_colours.h"
#include "gdi/manager/skin_manager.h"
#include "gui/edits/edit.h"
#include "gui/statics/label.h"

namespace qv::skin {

// ---------------------------------------------------------------- messages

void ResetPlainLabels(TWinControl* Parent, TColor SkinColour) {
  // A null parent ends the walk. Otherwise each direct child is looked at, and windowed children
  // are searched in turn.
  if (!Parent) return;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    // Only a label whose font still has exactly the skin's colour is reset, so a label with a
    // colour of its own keeps it.
    if (auto* l = dynamic_cast<TLabel*>(c); l && l->Font()->Color() == SkinColour) {
      l->Font()->SetColor(clWindowText);
      l->Invalidate();
    }
    // Labels inside nested windowed controls are reached by this recursion, since ControlCount
    // covers one level only.
    if (auto* w = dynamic_cast<TWinControl*>(c)) ResetPlainLabels(w, SkinColour);
  }
}

// Handles one SM_ALPHACMD for the control behind SkinData. A result of false does not mean that
// nothing was done: AC_NEWSKIN, AC_REFRESH and other notifications change the data and still
// return false, while a question that was answered returns true.
bool HandleAlphaCmd(TMessage& Message, TsCommonData* SkinData) {
  if (!SkinData || Message.Msg != SM_ALPHACMD) return false;
  if (AnswerAdapterQuestion(Message)) return true;
  const uint16_t cmd = AlphaSubCommand(Message);
  TsCommonData& d = *SkinData;
  // For skin changes LParam carries the manager concerned, and it is only compared, not followed.
  // Data that belongs to another manager skips the change. A zero LParam matches data without a
  // manager, so m may be null below. In other commands LParam is a record, a flag or a DC, and own
  // has no meaning.
  const bool own = Message.LParam == reinterpret_cast<LPARAM>(d.GetSkinManager());
  const bool lowOne = LOWORD(Message.WParam) == 1;
  switch (cmd) {
    case AC_NEWSKIN:
      if (own) {
        d.UpdateIndexes();
        d.UpdateSkinState(false);
      }
      return false;
    case AC_SKINREMOVED:
      if (own) {
        // The colour the skin gave the labels, read before a manager that goes is forgotten.
        TsSkinManager* m = d.GetSkinManager();
        const TColor skinFont = m ? m->GetGlobalFontColor() : clNone;
        HideGlowWindow(d.GlowIndex);  // no glow outlives the skin that drew it
        // The manager is forgotten only when it is going away. One that merely drops its skin
        // stays attached, so its next AC_NEWSKIN still matches own.
        if (d.SkinManager() && d.SkinManager()->Destroying()) d.ForgetSkinManager();
        // An index of -1 stands for no section, which AC_QUERYPOSDEPENDENT checks before it
        // answers.
        d.SectionIndex = d.BorderMaskIndex = d.TextureIndex = d.HotTextureIndex = -1;
        d.Hold(kHoldNoSkin);
        if (d.CacheBmp) d.CacheBmp->SetSize(0, 0);  // a control may have no cache yet
        if (auto* edit = dynamic_cast<TCustomEdit*>(d.OwnerControl)) {
          // A colour or font marked as custom was not given by the skin and is left as it is.
          if (!d.CustomColor()) edit->SetColor(clWindow);
          if (!d.CustomFont()) edit->Font()->SetColor(clWindowText);
          if (edit->HandleAllocated()) RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        } else if (auto* w = dynamic_cast<TWinControl*>(d.OwnerControl); w && m) {
          ResetPlainLabels(w, skinFont);
        }
      }
      return false;
    case AC_REFRESH:
      if (own) {
        d.BgDirty = true;
        d.ReleaseHold();
        d.ApplyColours(true);
        d.UpdateSkinState(false);
      }
      return false;
    case AC_SETUPDATING:
      // A low word of 1 sets the parent's hold, any other value lifts it.
      d.SetHeld(kHoldParent, lowOne);
      return false;
    case AC_SETPAINTURGENT:
      d.PaintUrgent = lowOne;
      return false;
    case AC_QUERYPREPARING:
      // Either reason is enough for 1: the background waits to be rebuilt, or the control's
      // painting is held back.
      Message.Result = (d.BgDirty || d.HeldBack()) ? 1 : 0;
      return true;
    case AC_QUERYPARTLYCOVERED:
      Message.Result = d.PartlyCovered ? 1 : 0;
      return true;
    case AC_SETSECTION:
      if (Message.LParam) d.SetSkinSection(reinterpret_cast<TacSectionInfo*>(Message.LParam)->SectionName);
      return false;
    case AC_INVALIDATECACHE:
      d.BgDirty = true;
      return false;
    case AC_QUERYPOSDEPENDENT: {
      const TsGeneralData* s = d.Section();
      if (d.SectionIndex < 0 || !s) return false;
      LRESULT answer;
      TWinControl* parent = d.OwnerControl ? d.OwnerControl->Parent() : nullptr;
      // A fully transparent section shows its parent, so the parent's answer counts, and a parent
      // without a handle gives 0. Otherwise the section's own look decides: a gradient of 30 with
      // an image of 0 gives 1.
      if (s->Transparency == 100 && parent)
        answer = parent->HandleAllocated() && AskControl(parent, AC_QUERYPOSDEPENDENT) ? 1 : 0;
      else
        answer = (s->GradientPercent + s->ImagePercent > 0 || d.RepaintOnMove()) ? 1 : 0;
      Message.LParam = answer;
      Message.Result = answer;
      return true;
    }
    case AC_BGCHANGED: {
      // When the look does not depend on position the cache stays valid and the children are not
      // told. A cache that was already dirty stays so either way.
      const bool m = d.RepaintOnMove();
      d.BgDirty = d.BgDirty || m;
      if (auto* w = dynamic_cast<TWinControl*>(d.OwnerControl)) {
        // A low word of 1 also invalidates the window and its children. Nothing is painted inside
        // this call, as RDW_UPDATENOW is not given.
        if (lowOne && w->HandleAllocated())
          RedrawWindow(w->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_ALLCHILDREN);
        if (m)
          for (int i = 0; i < w->ControlCount(); ++i)
            if (!w->Controls(i)->Destroying()) SendAlphaCmdToControl(w->Controls(i), AC_BGCHANGED, 0);
      }
      return false;
    }
    case AC_GETBGCOLOR:
      if (!d.OwnerControl) return false;
      Message.Result = static_cast<LRESULT>(d.BgColorAnswer());
      return true;
    case AC_SETPARTLYCOVERED:
      d.PartlyCovered = true;
      return false;
    case AC_GETSKININDEX:
      // Without a record there is nothing to fill in, yet the question still counts as answered.
      if (Message.LParam) reinterpret_cast<TacSectionInfo*>(Message.LParam)->SectionIndex = d.SectionIndex;
      return true;
    case AC_GETBGINFO:
      if (Message.LParam) d.FillBgRequest(*reinterpret_cast<TacBgRequest*>(Message.LParam), 0, nullptr);
      return true;
    case AC_SKINSTATE:
      // LParam chooses the direction: 1 recomputes the state, any other value reads it into
      // Result.
      if (Message.LParam == 1)
        d.UpdateSkinState(true);
      else
        Message.Result = d.SkinState;
      return true;
    case AC_PRINTDC:
      // A non-zero LParam is the DC to print to and zero ends the printing, so the flag and
      // PrintingDC change together.
      if (Message.LParam)
        d.SkinState |= kStatePrinting;
      else
        d.SkinState &= static_cast<uint16_t>(~kStatePrinting);
      d.PrintingDC = reinterpret_cast<HDC>(Message.LParam);
      return true;
    default:
      return false;
  }
}

// Keeps hover, focus, glow and cache flags in step with the messages a control receives. Only
// SM_ALPHACMD can return true; for the rest the result is false even after work was done here.
bool CommonWndProc(TMessage& Message, TsCommonData* SkinData) {
  if (!SkinData) return false;
  TsCommonData& d = *SkinData;
  TControl* owner = d.OwnerControl;
  // Null both for a control without a window and for data without an owner control, so each use of
  // win is guarded.
  auto* win = dynamic_cast<TWinControl*>(owner);
  if (Message.Msg == SM_ALPHACMD) return HandleAlphaCmd(Message, SkinData);
  switch (Message.Msg) {
    case WM_MOVE:
      if (d.RepaintOnMove()) {
        d.BgDirty = true;
        // Provider and adapter owners have no control to tell.
        if (owner) owner->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0);
        // The glow was placed by the control's old screen rectangle and would stay behind after
        // the move.
        HideGlowWindow(d.GlowIndex);
      }
      break;
    case WM_SIZE:
      if (d.Skinned()) {
        d.BgDirty = true;
        const TsGeneralData* s = d.Section();
        // A gradient is stretched with the control, so a new size changes the background under the
        // children.
        if (win && s && s->GradientPercent > 0)
          for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* c = win->Controls(i);
            // Children anchored to the right or bottom are passed over. Anchors of 3 give 3 & 12 =
            // 0 and the child is told; anchors of 5 give 4 and it is not.
            constexpr uint32_t akRight = 4, akBottom = 8;
            if (!c->Destroying() && (c->Anchors() & (akRight | akBottom)) == 0)
              c->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0);
          }
        HideGlowWindow(d.GlowIndex);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus is tracked only for controls reachable with Tab; for others neither Focused nor the
      // cache changes.
      if (win && win->CanFocus() && win->TabStop()) {
        d.BgDirty = true;
        d.Focused = Message.Msg == WM_SETFOCUS;
        const TsGeneralData* s = d.Section();
        // Gaining the focus repaints a skinned edit with a focused state; losing it repaints
        // every visible edit, so that no focused look stays behind.
        const bool redraw = Message.Msg == WM_SETFOCUS
                                ? d.Skinned() && IsEditKind(d.KindCode) && s && s->States > 1
                                : IsEditKind(d.KindCode) && win->Visible();
        if (redraw && win->HandleAllocated()) RedrawWindow(win->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      }
      break;
    case WM_CONTEXTMENU:
      // The control's popup menu is made to follow the current skin before it opens.
      if (owner && owner->PopupMenu())
        if (TsSkinManager* m = d.GetSkinManager(); m && m->MenuEngine())
          m->MenuEngine()->SetPopupSkinned(owner->PopupMenu(), m->Active() && m->SkinReady() && m->SkinnedPopups());
      break;
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
      // Hover and focus start afresh; the next CM_MOUSEENTER or WM_SETFOCUS sets them again.
      d.MouseAbove = false;
      d.Focused = false;
      if (owner && !owner->Enabled()) HideGlowWindow(d.GlowIndex);
      break;
    case WM_PARENTNOTIFY:
      // The low word of WParam names the event, and only the creation of a child window matters
      // here.
      if (win && LOWORD(Message.WParam) == WM_CREATE) SendChildAdded(win);
      break;
    case CM_VISIBLECHANGED:
      if (d.CacheBmp) {
        if (Message.WParam == 0) {
          // A hidden control gives up its cache pixels. Showing it again marks the background
          // dirty, so the picture is rebuilt.
          d.CacheBmp->SetSize(0, 0);
        } else {
          d.ReleaseHold();
          d.BgDirty = true;
        }
      }
      break;
    case CM_MOUSEENTER:
      if (d.Skinned()) {
        if (win && DefaultManager) {
          for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* c = win->Controls(i);
            // LParam is compared with each child, and the one it names keeps its hover state.
            // Other speed buttons still marked as hovered get the leave message they missed.
            if (reinterpret_cast<LPARAM>(c) == Message.LParam) continue;
            if (auto* sc = dynamic_cast<IacSkinnedControl*>(c))
              if (TsCommonData* cd = sc->SkinData(); cd && cd->KindCode == kKindSpeedButton && cd->MouseAbove)
                c->Perform(CM_MOUSELEAVE, 0, 0);
          }
          // Must come before UpdateGlow, which hides the glow instead of showing it while
          // MouseAbove is false.
          if (!IsContainerKind(d.KindCode)) d.MouseAbove = true;
          if (win->HandleAllocated()) DefaultManager->SetHotWindow(win->Handle());
          if (GlowsOnHover(d.KindCode)) d.UpdateGlow(false, nullptr);
          const TsGeneralData* s = d.Section();
          if (IsEditKind(d.KindCode) && s && s->States > 1) {
            // Set before WM_NCPAINT is sent, so that the frame is painted from a rebuilt picture
            // with the hover state.
            d.BgDirty = true;
            if (win->HandleAllocated()) SendMessage(win->Handle(), WM_NCPAINT, 0, 0);
          }
        } else if (!IsContainerKind(d.KindCode)) {
          d.MouseAbove = true;
        }
      }
      break;
    case CM_MOUSELEAVE:
      if (d.Skinned()) {
        if (!IsContainerKind(d.KindCode)) d.MouseAbove = false;
        if (GlowsOnHover(d.KindCode)) {
          // This closes the glows of other controls too and does not touch GlowIndex, so the index
          // is reset by hand on the next line.
          HideAllGlowWindows();
          d.GlowIndex = -1;
        }
        if (win && win->Visible() && IsEditKind(d.KindCode)) {
          d.BgDirty = true;
          if (win->HandleAllocated()) SendMessage(win->Handle(), WM_NCPAINT, 0, 0);
        }
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace qv::skin
