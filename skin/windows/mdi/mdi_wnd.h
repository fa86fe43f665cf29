// The client window of a skinned MDI parent form: its background comes from the form's
// frame cache (where the provider paints the "MDIAREA" section) or is the form's colour,
// its sunken edge and its scroll bars are skinned, and tiling, cascading or a new window
// menu keep the parent's frame and menu line up to date.
#pragma once
#include <windows.h>

#include "classes/component.h"
#include "forms/provider/mdi/mdi_client_owner.h"
#include "gdi/messages/adapter_seams.h"
#include "windows/scroll/client_drawn_scroll_wnd.h"

namespace qv::skin {

class TacMDIWnd;

// Both must be set for the client adapter to paint the MDI client's background and edge;
// the skin engine never clears them.
extern bool MDIClientBackground;
extern bool MDIClientEdge;

// The MDI support a provider makes for its MDI parent form.
class TsMDIForm : public TPersistent, public IacMDISupport {
  QV_CLASS(TsMDIForm)
 public:
  explicit TsMDIForm(IacMDIClientOwner* Provider);
  ~TsMDIForm() override;

  void ConnectToClient() override;
  void RefreshFrame() override;
  // A new client adapter while the provider is skinned; none otherwise.
  void UpdateAdapter();
  void FreeAdapter();

  TCustomForm* Form = nullptr;
  TacMDIWnd* ClientAdapter = nullptr;
  IacMDIClientOwner* Provider = nullptr;  // the MDI parent's provider
};

class TacMDIWnd : public TacBaseWnd {
 public:
  using TacBaseWnd::TacBaseWnd;
  ~TacMDIWnd() override;
  void WndProc(TMessage& Message) override;

  // The client window's rectangle at (0, 0) and its place in the provider's frame cache.
  RECT MDIClientRect() const;
  RECT MDIClientCacheRect() const;
  void PaintClientBg(HDC DC, bool WholeWindow);
  void PaintClientEdge(HDC DC);

  TCustomForm* Form = nullptr;
  TsCommonData* ProviderData = nullptr;
  IacMDIClientOwner* Provider = nullptr;  // the MDI parent's provider

 private:
  bool PaintingAllowed() const;
  bool MaximizedChildExists() const;
  bool SkinnedBackground() const;
};

}  // namespace qv::skin
