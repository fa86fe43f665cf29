// What the client window of a skinned MDI parent relies on of the parent form's provider:
// the provider implements it (skin_provider.h), the client window's adapter and the MDI
// support (skin/windows/mdi) hold it. The client's background lies in the provider's frame
// cache, and tiling, cascading or a new window menu change the parent's frame and menu line.
#pragma once
#include <windows.h>

namespace qv {
class TCustomForm;
}  // namespace qv

namespace qv::skin {

class TsCommonData;
class TsSkinManager;
class IacMDISupport;

class IacMDIClientOwner {
 public:
  virtual ~IacMDIClientOwner() = default;
  virtual TCustomForm* OwnerForm() const = 0;
  virtual TsCommonData* SkinData() const = 0;
  virtual TsSkinManager* SkinManager() const = 0;
  // The MDI support the provider made for its MDI parent (nil for other forms).
  virtual IacMDISupport* MDIForm() const = 0;

  // geometry: the colour the client shows without a skinned background, and where the
  // client window lies in the frame cache (empty without one)
  virtual COLORREF BackgroundColor() const = 0;
  virtual RECT MDIClientCacheRect() const = 0;

  // painting
  // The frame cache rendered when it is dirty; the frame painted again on the window.
  virtual void PaintAll() = 0;
  virtual void RepaintNonClient() = 0;
  // An animation covers the form: its frame (and the client's background) waits.
  virtual bool FrameWaitsForAnimation() const = 0;
  // A border window draws the form's frame (the client then prints nothing of its own).
  virtual bool HasBorderWindow() const = 0;
  // The menu band may have changed: measured again at the next paint (WithFrame: the whole
  // frame rendered again); RefreshMenuLine also paints it again at once.
  virtual void MenuBandChanged(bool WithFrame) = 0;
  virtual void RefreshMenuLine() = 0;

  // commands: the skinned system menu's items follow the form's state (Rebuild: made again).
  virtual void SyncSystemMenu(bool Rebuild) = 0;
};

}  // namespace qv::skin
