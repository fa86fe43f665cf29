// The skin manager: the component that owns the loaded skin. The first one created is the
// process's default manager. Setting SkinName finds the skin (a packed file, a skin
// folder, a live push from the skin editor or a skin stored in the form), loads it into
// fresh tables and applies it to every window of the program through the command message.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "classes/component.h"
#include "classes/events.h"
#include "core/skin_loader.h"
#include "gdi/manager/adapter_class_lists.h"
#include "gdi/menus/menu_options.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/loading/stored_skins.h"
#include "gui/graphics/graphics.h"
#include "gui/messages/messages.h"
#include "classes/strings.h"

namespace qv {
class TMenuItem;
class TPopupMenu;
}

namespace qv::skin {

inline constexpr const char* kSkinEngineVersion = "7.05";
inline constexpr const char* kDefaultSkinDirectory = "c:\\Skins";
inline constexpr const char* kVersionMessage = "Skin engine v7.05";

// The menu engine that the manager drives (the skinned menus, skinable_menus.h). A manager
// made while the factory is nil has none and the menu paths do nothing.
class IacMenuEngine {
 public:
  virtual ~IacMenuEngine() = default;
  virtual void ForgetBorderWidth() = 0;        // the cached border width becomes -1
  virtual void FollowSkinState() = 0;          // SkinnedPopups switched on again
  // $BCB4: gives the popup menu window its region from the cached background of its menu.
  virtual void ApplyPopupRegion(HWND MenuWnd) = 0;
  // SM_DRAWMENUBORDER: the same for the popup window of the menu item in Item (checked).
  virtual void ApplyItemPopupRegion(LPARAM Item) = 0;
  // The menus among Root's components (main menus, popup menus, loose items) skinned or
  // given back to the system; main menus are owner-drawn only with MainMenuOwnerDraw.
  virtual void UpdateMenus(TComponent* Root, bool Skinned, bool MainMenuOwnerDraw) = 0;
  virtual void ClearBackgrounds() = 0;         // the cached popup backgrounds are dropped
  virtual void SetPopupSkinned(TPopupMenu* PopupMenu, bool Value) = 0;
};
class TsSkinManager;
using TacMenuEngineFactory = std::unique_ptr<IacMenuEngine> (*)(TsSkinManager* Manager);
TacMenuEngineFactory& MenuEngineFactory();

enum TacSkinningRule { srStdForms, srStdDialogs, srThirdParty };
using TacSkinningRules = uint8_t;
inline constexpr TacSkinningRules kAllSkinningRules = 7;

using TacGetExtraLineData = TEvent<void(TMenuItem* FirstItem, std::string& SkinSection, std::string& Caption,
                                        TBitmap* Glyph, bool& LineVisible)>;

// Process-wide state of the manager unit.
extern TsSkinManager* DefaultManager;
extern bool IsNTPlatform;
extern bool LivePushSeen;    // a live push has been received once (never cleared)
// The built-in shadow pictures, 32-bit premultiplied (nil when the program has none).
TacSkinImagePtr BuiltInShadow(bool Active);

class TsSkinManager : public TComponent {
  QV_CLASS(TsSkinManager)
 public:
  explicit TsSkinManager(TComponent* AOwner);
  ~TsSkinManager() override;
  void AfterConstruction() override;
  void Loaded() override;

  // ---- published properties, in declaration order
  TacSkinEffects* Effects() const { return effects_.get(); }
  bool ExtendedBorders() const;
  bool StoredExtendedBorders() const { return extendedBorders_; }
  void SetExtendedBorders(bool Value);
  bool SkinnedPopups() const { return skinnedPopups_; }
  void SetSkinnedPopups(bool Value);
  TacAnimEffects* AnimEffects() const { return animEffects_.get(); }
  bool IsDefault() const { return DefaultManager == this; }
  void SetIsDefault(bool Value);
  bool Active() const { return active_; }
  void SetActive(bool Value);
  TStringList* CommonSections() const { return commonSections_.get(); }
  // Copies the list (blanks removed from every line but comments) and reloads the skin.
  void SetCommonSections(TStrings* Value);
  int Saturation() const { return saturation_; }
  void SetSaturation(int Value);
  int HueOffset() const { return hueOffset_; }
  void SetHueOffset(int Value);
  TsStoredSkins* InternalSkins() const { return internalSkins_.get(); }
  TacMenuSupport* MenuSupport() const { return menuSupport_.get(); }
  std::string SkinDirectory() const { return skinDirectory_; }
  void SetSkinDirectory(const std::string& Value);
  std::string SkinName() const { return skinName_; }
  void SetSkinName(const std::string& Value);
  std::string SkinInfo() const;
  void SetSkinInfo(const std::string&) {}
  TacSkinningRules SkinningRules() const { return skinningRules_; }
  void SetSkinningRules(TacSkinningRules v) { skinningRules_ = static_cast<TacSkinningRules>(v & kAllSkinningRules); }
  ThirdPartyList* ThirdParty() const { return thirdParty_.get(); }
  std::string Version() const { return kSkinEngineVersion; }
  void SetVersion(const std::string&) {}

  TNotifyEvent OnAfterChange;
  TNotifyEvent OnBeforeChange;
  TacGetExtraLineData OnGetMenuExtraLineData;

  // ---- loading and activation
  void ApplySkin(bool Repaint);
  void RemoveSkin();
  void RefreshSkin(bool WithFreeze);
  void ReapplySkin(bool Repaint) {
    if (active_) ApplySkin(Repaint);
  }
  // Read the skin of the name from its folder (or a stored skin) or its packed file into
  // fresh tables (nothing while the manager is inactive). SetSkinName and the option
  // setters load through LoadSkin, which chooses between them and sets SkinLoading.
  void LoadSkinFromFolder();
  void LoadPackedSkin();
  // The packed file that SetSkinName tries first.
  std::string PackedFileName() const;
  // The live push's skin text, read in place of the folder's "Options.dat" until it is
  // cleared.
  void SetLiveSkinText(std::vector<std::string> Lines);
  void ClearLiveSkinText();
  // The folder and name of a live push, set as one load that applies nothing (the push
  // applies the skin afterwards); LivePushLoading holds meanwhile, however the load ends.
  void LoadPushedSkin(const std::string& Directory, const std::string& Name);
  bool LivePushLoading() const { return livePushLoading_; }

  // ---- the loaded skin
  TacSkinTables& Tables() { return *tables_; }
  const TacSkinTables& Tables() const { return *tables_; }
  TsSkinData& SkinData() { return tables_->SkinData; }
  bool SkinReady() const { return tables_->SkinData.SkinReady; }
  bool IsPacked() const { return isPacked_; }
  bool RemovingSkin() const { return removingSkin_; }
  bool HookInstalled() const { return hookInstalled_; }
  // 2 after a minimise command, 1 after a restore command, 0 after any other.
  int MinimizeState() const { return minimizeState_; }
  IacMenuEngine* MenuEngine() const { return menus_.get(); }
  const TacThirdPartyLists& ThirdPartyLists() const { return thirdLists_; }
  // The extended-border shadow: pictures (32-bit premultiplied) and margins; all 0 while
  // ExtendedBorders is off or the manager inactive.
  TacSkinImagePtr ShadowActive() const { return shadowActive_; }
  TacSkinImagePtr ShadowInactive() const { return shadowInactive_; }
  TacRect ShadowMargins() const { return shadowMargins_; }

  // ---- look-ups (plain reads of the tables; -1 or a system colour when missing)
  int GetSkinIndex(std::string_view SectionName) const { return tables_->GetSkinIndex(SectionName); }
  int GetMaskIndex(int SkinIndex, std::string_view SectionName, std::string_view PropertyName) const {
    return tables_->GetMaskIndex(SkinIndex, SectionName, PropertyName);
  }
  int GetOwnMaskIndex(std::string_view SectionName, std::string_view PropertyName) const {
    return tables_->GetOwnMaskIndex(SectionName, PropertyName);
  }
  int GetTextureMaskIndex(int SkinIndex, std::string_view SectionName, std::string_view PropertyName) const {
    return tables_->GetTextureMaskIndex(SkinIndex, SectionName, PropertyName);
  }
  int GetTextureIndex(int SkinIndex, std::string_view SectionName, std::string_view PropertyName) const {
    return tables_->GetTextureIndex(SkinIndex, SectionName, PropertyName);
  }
  int MaskWidthLeft(int Index) { return tables_->MaskWidthLeft(Index); }
  int MaskWidthTop(int Index) const { return tables_->MaskWidthTop(Index); }
  int MaskWidthRight(int Index) const { return tables_->MaskWidthRight(Index); }
  int MaskWidthBottom(int Index) const { return tables_->MaskWidthBottom(Index); }
  TColor GetGlobalColor() const { return tables_->GetGlobalColor(); }
  TColor GetGlobalFontColor() const { return tables_->GetGlobalFontColor(); }
  TColor GetGlobalHotColor() const { return tables_->GetGlobalHotColor(); }
  TColor GetEditFontColor() const { return tables_->GetEditFontColor(); }
  TColor GetHighLightColor(bool Focused) const { return tables_->GetHighLightColor(Focused); }
  TColor GetHighLightFontColor(bool Focused) const { return tables_->GetHighLightFontColor(Focused); }

  // The sorted names of the skins that can be chosen: the stored skins, then with Kind 0
  // or 2 the folders of the skin directory that hold "Options.dat", with Kind 1 or 2 its
  // ".asz" files (by the name up to the first "."). Kind above 2: stored skins only.
  void GetSkinNames(TStrings* List, int Kind, std::string& FirstName) const;
  // Remembers the window under the mouse: the previous one gets AC_MOUSELEAVE, the new one
  // AC_MOUSEENTER.
  void SetHotWindow(HWND Wnd);
  HWND HotWindow() const { return hotWindow_; }

  // ---- hooks
  // The window-creation hook (skin_manager_creation_hook.cpp).
  void HookWindowCreation();
  void UnhookWindowCreation();
  // The application's hidden main window (skin_manager_app_window_hook.cpp); True = handled.
  bool AppWindowHook(TMessage& Message);

 private:
  void InstallTables(std::unique_ptr<TacSkinTables> Tables, bool Packed);
  // The tables of a packed skin's bytes, its images named relative to the skins' folder.
  void InstallPackedSkin(std::span<const uint8_t> Bytes);
  void ComputeShadows();
  void ClearTables();
  void ReloadForOptionChange(bool RefreshAllowed);
  // What a load of a new name does beyond an option change's reload.
  struct TacSkinLoadRequest {
    // The tables count as not ready while the skin loads.
    bool NotReadyWhileLoading = false;
    // After a live push a skin folder of the name wins over a packed file of it.
    bool FolderFirstAfterLivePush = false;
    // The name to go back to when the load fails (nil: the name stays).
    const std::string* NameOnError = nullptr;
    // The new skin is applied (or, with the source gone, removed) while SkinLoading still
    // stands.
    bool ApplyWhileLoading = false;
  };
  // The one load: chooses the source (packed file or folder), loads it, reports a failure
  // and, as Request says, applies the skin, all with SkinLoading set.
  void LoadSkin(const TacSkinLoadRequest& Request);
  // Moves the application-window hook and the creation hook from the old default manager.
  void TakeOverHooksFrom(TsSkinManager* Old);
  bool SelectStoredSkin(int& Index);
  // The options every skin load passes: this manager, hue, saturation and the common sections.
  TacSkinLoadOptions LoadOptions();

  std::unique_ptr<TacSkinEffects> effects_;
  std::unique_ptr<ThirdPartyList> thirdParty_;
  bool extendedBorders_ = false;
  int minimizeState_ = 0;
  TacRect shadowMargins_;
  TacThirdPartyLists thirdLists_;
  std::unique_ptr<TacSkinTables> tables_;
  std::unique_ptr<TsStoredSkins> internalSkins_;
  std::unique_ptr<TStringList> commonSections_;
  bool skinnedPopups_ = true;
  int hueOffset_ = 0;
  int saturation_ = 0;
  std::unique_ptr<TacMenuSupport> menuSupport_;
  std::unique_ptr<TacAnimEffects> animEffects_;
  bool hookInstalled_ = false;
  TacSkinningRules skinningRules_ = kAllSkinningRules;
  bool active_ = true;
  bool removingSkin_ = false;
  bool appHooked_ = false;
  std::unique_ptr<IacMenuEngine> menus_;
  std::string skinDirectory_ = kDefaultSkinDirectory;
  std::string skinName_;
  bool isPacked_ = false;
  HWND hotWindow_ = nullptr;
  TacSkinImagePtr shadowActive_, shadowInactive_;
  std::vector<std::string> liveText_;  // the live push's skin text while it is applied
  bool hasLiveText_ = false;
  bool livePushLoading_ = false;
};

// Index is a section (an image) of Manager's skin; false without a manager.
bool IsValidSkinIndex(const TsSkinManager* Manager, int Index);
bool IsValidImgIndex(const TsSkinManager* Manager, int Index);

// The live skin push: Data is the WM_COPYDATA record that reached the form that did the
// preview handshake. A block that is not exactly 30,646 bytes or whose tag is not $A400
// changes nothing and returns Result unchanged; else the manager loads the pushed skin,
// applies it and the result is 1.
LRESULT LoadSkinFromCopyData(const COPYDATASTRUCT* Data, TsSkinManager* Manager, LRESULT Result);

// Start-up of the unit (from InitSkinEngine): IsNTPlatform, the built-in shadow pictures
// from the program's RCDATA resources "ACSHDA" and "ACSHDI", and "/acver" on the command
// line shows kVersionMessage once. Shut-down frees the pictures.
void InitSkinManagerUnit();
void DoneSkinManagerUnit();
// The "/acver" test on a command line's parameters (lower-cased comparison).
bool CommandLineAsksVersion(const std::vector<std::string>& Params);

}  // namespace qv::skin
