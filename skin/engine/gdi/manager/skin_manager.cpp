/*
 * Loads skins, keeps the current one as a set of tables, and tells the controls when it changes. A
 * new name or option leads to LoadSkin, which picks a packed file, a folder, live text or a stored
 * skin and hands the result to InstallTables. ApplySkin then broadcasts the new skin inside a
 * freeze that RefreshSkin ends, and RemoveSkin broadcasts its removal and puts empty tables in
 * place. One manager is the default and holds the application-window and window-creation hooks.
 * InitSkinManagerUnit must run before managers are made, since the constructor reads the platform
 * flag.
 */
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/control_tree.h"

#include "gdi/layered/layered_windows.h"
#include "gdi/menus/skinable_menus.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>

#include "classes/publish.h"
#include "core/live_skin_block.h"
#include "core/skin_errors.h"
#include "core/skin_utils.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/loading/skin_image_decoder.h"
#include "gdi/system/error_box.h"
#include "gdi/loading/skin_directory.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/manager/skin_change_freeze.h"
#include "gdi/messages/creation_hook.h"
#include "gdi/loading/whole_file.h"
#include "rtl/exceptions.h"
#include "rtl/flag_scope.h"
#include "rtl/os_version.h"
#include "rtl/sysutils.h"

namespace qv::skin {

// Claimed by the first manager constructed, moved by SetIsDefault, and null again once the manager
// holding it is destroyed.
TsSkinManager* DefaultManager = nullptr;
// Set by InitSkinManagerUnit; while it is false no manager hooks the application's main window.
bool IsNTPlatform = false;
// While set, a name change prefers an existing skin folder to a packed file of the same name.
bool LivePushSeen = false;

namespace {

// Shared by the managers: ComputeShadows copies the pointers, so a manager still holding one keeps
// the picture alive after DoneSkinManagerUnit.
TacSkinImagePtr g_shadowActive, g_shadowInactive;

const std::vector<std::string>& SkinningRuleNames() {
  static const std::vector<std::string> names{"srStdForms", "srStdDialogs", "srThirdParty"};
  return names;
}

std::string TextOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One state frame of an image as its own premultiplied picture. External PNG images are
// premultiplied when they are read; parts of the master bitmap are premultiplied here.
TacSkinImagePtr CutFrame(const TacSkinTables& t, const TsMaskData& m, const TacRect& frame) {
  // An image with its own bitmap is cut from that; the others are regions of the master bitmap.
  const TacSkinImage* src = m.Bmp ? m.Bmp.get() : t.MasterBitmap.get();
  if (!src) return nullptr;
  // A frame is relative to its image, so a master part needs the offset of its region. With R.Left
  // 10, frame.Left 5 and x 2 the source column is 17; in an own bitmap it is 7.
  const int ox = m.Bmp ? 0 : m.R.Left, oy = m.Bmp ? 0 : m.R.Top;
  auto img = std::make_shared<TacSkinImage>();
  img->Width = std::max(0, RectWidth(frame));
  img->Height = std::max(0, RectHeight(frame));
  img->Pixels.assign(static_cast<size_t>(img->Width) * img->Height, kNewPixel);
  for (int y = 0; y < img->Height; ++y)
    for (int x = 0; x < img->Width; ++x) {
      int sx = ox + frame.Left + x, sy = oy + frame.Top + y;
      // A frame reaching past the source leaves those pixels at kNewPixel instead of reading
      // outside the bitmap.
      if (sx >= 0 && sy >= 0 && sx < src->Width && sy < src->Height) img->At(x, y) = src->At(sx, sy);
    }
  if (!m.Bmp) PremultiplyAlpha(*img);
  return img;
}

// The tables of a packed skin from the container's bytes; the folder is the skin directory's.
std::unique_ptr<TacSkinTables> PackedTables(std::span<const uint8_t> Bytes, const std::string& Folder,
                                            const TacSkinLoadOptions& Options) {
  // The convertor is a local that files.Packed points to, so it has to live until LoadSkinTables
  // has returned.
  TacSkinConvertor conv;
  UnpackSkin(Bytes, conv);
  TacSkinFiles files;
  files.Packed = &conv;
  files.SkinFolder = Folder;
  const std::string text = conv.OptionsData ? TextOf(*conv.OptionsData) : std::string();
  return LoadSkinTables(text, files, SkinImageDecoder(), Options);
}

// A missing, empty or undecodable resource gives null, so start-up goes on without the picture.
TacSkinImagePtr LoadResourcePicture(const char* name) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(module, res);
  DWORD size = SizeofResource(module, res);
  const auto* bytes = static_cast<const uint8_t*>(data ? LockResource(data) : nullptr);
  if (!bytes || size == 0) return nullptr;
  try {
    TacDecodedImage d = DecodeSkinImage(std::string(name) + ".png", std::span<const uint8_t>(bytes, size),
                                        TacAlphaForm::Premultiplied);
    if (!d.Image) return nullptr;
    // The decoder is asked for premultiplied pixels but reports what it delivered; the conversion
    // runs only when still needed, as doing it twice would darken translucent pixels.
    if (!d.Premultiplied) PremultiplyAlpha(*d.Image);
    return d.Image;
  } catch (const std::exception&) {
    return nullptr;  // a program without usable shadows simply has none
  }
}

}  // namespace

// Returned by reference so that another factory can be set before a manager is made. A null
// factory is allowed: the manager then has no menu engine, and the uses of menus_ here test for
// that.
TacMenuEngineFactory& MenuEngineFactory() {
  static TacMenuEngineFactory factory = &NewSkinableMenus;
  return factory;
}

TacSkinImagePtr BuiltInShadow(bool Active) { return Active ? g_shadowActive : g_shadowInactive; }

// ---------------------------------------------------------------- the manager

QV_BEGIN_CLASS(TsSkinManager, TComponent)
  p.Obj("Effects", &TsSkinManager::Effects);
  p.Bool("ExtendedBorders", &TsSkinManager::StoredExtendedBorders, &TsSkinManager::SetExtendedBorders);
  p.Bool("SkinnedPopups", &TsSkinManager::SkinnedPopups, &TsSkinManager::SetSkinnedPopups, true);
  p.Obj("AnimEffects", &TsSkinManager::AnimEffects);
  p.Bool("IsDefault", &TsSkinManager::IsDefault, &TsSkinManager::SetIsDefault, true);
  p.Bool("Active", &TsSkinManager::Active, &TsSkinManager::SetActive, true);
  p.Obj("CommonSections", &TsSkinManager::CommonSections);
  p.Int("Saturation", &TsSkinManager::Saturation, &TsSkinManager::SetSaturation, 0);
  p.Int("HueOffset", &TsSkinManager::HueOffset, &TsSkinManager::SetHueOffset, 0);
  p.Obj("InternalSkins", &TsSkinManager::InternalSkins);
  p.Obj("MenuSupport", &TsSkinManager::MenuSupport);
  p.Str("SkinDirectory", &TsSkinManager::SkinDirectory, &TsSkinManager::SetSkinDirectory);
  p.Str("SkinName", &TsSkinManager::SkinName, &TsSkinManager::SetSkinName);
  p.Str("SkinInfo", &TsSkinManager::SkinInfo, &TsSkinManager::SetSkinInfo);
  p.Set("SkinningRules", SkinningRuleNames(), &TsSkinManager::SkinningRules, &TsSkinManager::SetSkinningRules,
        kAllSkinningRules);
  p.Obj("ThirdParty", &TsSkinManager::ThirdParty);
  p.Str("Version", &TsSkinManager::Version, &TsSkinManager::SetVersion);
  p.Event("OnAfterChange", &TsSkinManager::OnAfterChange);
  p.Event("OnBeforeChange", &TsSkinManager::OnBeforeChange);
  p.Event("OnGetMenuExtraLineData", &TsSkinManager::OnGetMenuExtraLineData);
QV_END_CLASS

TsSkinManager::TsSkinManager(TComponent* AOwner) : TComponent(AOwner) {
  effects_.reset(Create<TacSkinEffects>());
  effects_->SetManager(this);
  thirdParty_.reset(Create<ThirdPartyList>());
  thirdParty_->SetManager(this);
  extendedBorders_ = false;
  minimizeState_ = 0;
  shadowMargins_ = {};
  thirdLists_ = MakeThirdPartyLists();
  tables_ = std::make_unique<TacSkinTables>();
  internalSkins_.reset(new TsStoredSkins(this));
  commonSections_.reset(Create<TStringList>());
  skinnedPopups_ = true;
  hueOffset_ = 0;
  menuSupport_.reset(Create<TacMenuSupport>());
  animEffects_.reset(Create<TacAnimEffects>());
  animEffects_->SetManager(this);
  hookInstalled_ = false;
  skinningRules_ = kAllSkinningRules;
  // Later managers leave the role and its hooks alone until SetIsDefault moves them.
  if (!DefaultManager) {
    DefaultManager = this;
    if (IsNTPlatform && Application) {
      Application->HookMainWindow(TMessageHook(this, &TsSkinManager::AppWindowHook));
      appHooked_ = true;
    }
  }
  active_ = true;
  removingSkin_ = false;
  if (MenuEngineFactory()) menus_ = MenuEngineFactory()(this);
  // Gives the manager complete empty tables with computed indexes, so code can query them before
  // the first skin is loaded.
  ClearTables();
}

void TsSkinManager::AfterConstruction() {
  TComponent::AfterConstruction();
  // False keeps names that are already set: only empty categories get their defaults, and the
  // search lists are filled from the result.
  SetThirdPartyDefaults(*thirdParty_, thirdLists_, false);
  if (skinDirectory_.empty()) skinDirectory_ = kDefaultSkinDirectory;
}

TsSkinManager::~TsSkinManager() {
  // Runs first, because removing the skin still broadcasts to the controls and uses the menu
  // engine and the tables.
  SetActive(false);
  extendedBorders_ = false;
  shadowActive_.reset();
  shadowInactive_.reset();
  menus_.reset();
  if (DefaultManager == this) {
    // The hook refers to this object, so it must be gone before the object is.
    if (appHooked_ && Application) Application->UnhookMainWindow(TMessageHook(this, &TsSkinManager::AppWindowHook));
    DefaultManager = nullptr;
  }
  // A manager that installed the creation hook takes it away with it.
  if (hookInstalled_) {
    RemoveCreationHook();
    hookInstalled_ = false;
  }
  StoreThirdPartyLists(thirdLists_, *thirdParty_);
}

void TsSkinManager::Loaded() {
  TComponent::Loaded();
  if (skinDirectory_.empty()) skinDirectory_ = kDefaultSkinDirectory;
  if (menuSupport_->IcoLineSkin().empty()) menuSupport_->SetIcoLineSkin("ICOLINE");
  // Run again after the layout has been read, so that the search lists follow the stored strings
  // and the categories left empty get their defaults.
  SetThirdPartyDefaults(*thirdParty_, thirdLists_, false);
  // Applied without freeze or refresh; a manager with no skin name is left as it is.
  if (active_ && !skinName_.empty()) ApplySkin(false);
}

// ---------------------------------------------------------------- properties

bool TsSkinManager::ExtendedBorders() const { return extendedBorders_ && LayeredWindowsAvailable(); }

// Works on the stored wish, whereas ExtendedBorders also needs layered windows, so the wish
// survives on a system that lacks them.
void TsSkinManager::SetExtendedBorders(bool Value) {
  if (extendedBorders_ == Value) return;
  extendedBorders_ = Value;
  ReloadForOptionChange(!LoadingOrReading());
}

void TsSkinManager::SetSkinnedPopups(bool Value) {
  if (skinnedPopups_ == Value) return;
  skinnedPopups_ = Value;
  // Only the default manager drives the menus, and switching the option off does not call the
  // engine here.
  if (Value && IsDefault() && menus_) menus_->FollowSkinState();
}

void TsSkinManager::SetIsDefault(bool Value) {
  // Setting False has no effect while a default manager exists; the role moves when another
  // manager is set to True.
  if (!Value && DefaultManager) return;
  TsSkinManager* old = DefaultManager;
  DefaultManager = this;
  // The old manager's hooks are taken before the skin is applied, so ApplySkin sees hookInstalled_
  // and does not install the creation hook a second time.
  if (old && old != this) TakeOverHooksFrom(old);
  if (active_)
    ApplySkin(true);
  else
    RemoveSkin();
}

// The hooks belong to the default manager: the old one must neither keep the application
// window pointing at itself nor take the creation hook and its adopted windows away when
// it is freed later.
void TsSkinManager::TakeOverHooksFrom(TsSkinManager* Old) {
  if (Old->appHooked_) {
    if (Application) Application->UnhookMainWindow(TMessageHook(Old, &TsSkinManager::AppWindowHook));
    Old->appHooked_ = false;
  }
  if (!appHooked_ && IsNTPlatform && Application) {
    Application->HookMainWindow(TMessageHook(this, &TsSkinManager::AppWindowHook));
    appHooked_ = true;
  }
  if (Old->hookInstalled_) {
    // Only the ownership flag changes hands. The creation hook stays installed, so its adopted
    // windows are kept.
    Old->hookInstalled_ = false;
    hookInstalled_ = true;
  }
}

void TsSkinManager::SetActive(bool Value) {
  if (active_ == Value) return;
  // Stored before the branches, because SetSkinName stops after storing the name when the manager
  // is inactive.
  active_ = Value;
  if (Value) {
    SetSkinName(skinName_);
  } else {
    // While the layout is still being loaded, no removal is broadcast.
    if (!Loading()) RemoveSkin();
    tables_->ComputeCachedIndexes();
  }
}

void TsSkinManager::SetCommonSections(TStrings* Value) {
  // The lines are copied out before the list is cleared, so passing the manager's own list does
  // not lose them. A null Value empties the list.
  std::vector<std::string> lines;
  if (Value)
    for (int i = 0; i < Value->Count(); ++i) lines.push_back(Value->Get(i));
  commonSections_->Clear();
  for (const std::string& l : NormalizeCommonSections(lines)) commonSections_->Add(l);
  // Setting the same name again reloads the skin with the new sections when the manager is active.
  SetSkinName(skinName_);
}

void TsSkinManager::SetSaturation(int Value) {
  if (saturation_ == Value) return;
  saturation_ = Value;
  // During reading or a live push a ready skin is still reloaded with the new value; only the
  // refresh of the controls is held back.
  ReloadForOptionChange(!LoadingOrReading() && !livePushLoading_);
}

void TsSkinManager::SetHueOffset(int Value) {
  if (hueOffset_ == Value) return;
  hueOffset_ = Value;
  ReloadForOptionChange(!LoadingOrReading() && !livePushLoading_);
}

// Records the folder without loading anything; the next load resolves the directory again from
// skinDirectory_.
void TsSkinManager::SetSkinDirectory(const std::string& Value) {
  skinDirectory_ = Value;
  tables_->SkinData.SkinFolder = ResolveSkinDirectory(Value);
}

std::string TsSkinManager::SkinInfo() const {
  if (!SkinReady()) return "N/A";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", tables_->SkinData.Version);
  std::string text = buf;
  // The decimal sign of snprintf follows the C locale, so a version printed as "5,2" becomes
  // "5.2".
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

std::string TsSkinManager::PackedFileName() const {
  // No separator is added between folder and name, so this relies on NormalizeFolderPath ending
  // the folder with one: "C:\Skins\" and "Blue" give "C:\Skins\Blue.asz".
  return NormalizeFolderPath(skinDirectory_) + skinName_ + ".asz";
}

// ---------------------------------------------------------------- loading

void TsSkinManager::ReloadForOptionChange(bool RefreshAllowed) {
  if (!SkinReady()) return;  // stored only: the next load applies it
  // Every load rebuilds the shadow pictures too.
  LoadSkin({});
  // LoadSkinFromFolder clears active_ when it finds neither a folder nor a stored skin.
  if (!active_) {
    // The source has gone meanwhile: the old skin is removed, not kept as if it were ready.
    RemoveSkin();
    return;
  }
  // InstallTables put a new tables object in place, and this path does not go through ApplySkin,
  // which would otherwise mark it ready.
  tables_->SkinData.SkinReady = true;
  // The glows show pictures of the skin as it was.
  HideAllGlowWindows();
  if (RefreshAllowed) RefreshSkin(true);
}

void TsSkinManager::SetSkinName(const std::string& Value) {
  // A copy, since skinName_ changes on the next line and LoadSkin needs the old name to restore it
  // after an error.
  const std::string oldName = skinName_;
  skinName_ = Value;
  // An inactive manager only remembers the name: nothing is loaded and neither change event fires.
  // SetActive(true) later loads the remembered name.
  if (!active_) return;
  OnBeforeChange(this);
  // The snapshot has to come before LoadSkin, while the forms still show the old skin. The
  // conditions are tested from left to right, so nothing is captured during a live push or with
  // the animation off.
  const bool snapshot =
      ExtendedBorders() && !livePushLoading_ && animEffects_->SkinChanging()->Active() && SnapshotForSkinChange(this);
  LoadSkin({.NotReadyWhileLoading = true, .FolderFirstAfterLivePush = true, .NameOnError = &oldName,
            .ApplyWhileLoading = true});
  // No apply thaws the forms: the snapshots must not hold them back for good.
  if (!active_ && snapshot) DropSkinChangeSnapshot(this);
  OnAfterChange(this);
}

// Chooses the source, installs the tables and, if asked, applies them. Exceptions from the load
// are shown as a message and end here; since InstallTables runs only after a complete load, a load
// that fails leaves the previous tables in place.
void TsSkinManager::LoadSkin(const TacSkinLoadRequest& Request) {
  // Restored when the function is left by any way, including an exception from the apply.
  FlagScope loading(SkinLoading, true);
  if (Request.NotReadyWhileLoading) tables_->SkinData.SkinReady = false;
  // The directory is looked up only when both flags hold, which spares ordinary loads the extra
  // file access.
  const bool folderFirst = Request.FolderFirstAfterLivePush && LivePushSeen &&
                           DirectoryExists(NormalizeFolderPath(ResolveSkinDirectory(skinDirectory_)) + skinName_);
  // The packed file is looked for by reading it: one open, not a look and then an open (each
  // a trip to the Wine server). Only an open that failed for another reason than a missing
  // file asks whether the file is there (a folder of that name is none; a locked file is,
  // and fails the load below).
  TacUnsetBytes packed;
  DWORD error = ERROR_SUCCESS;
  const bool read = !folderFirst && active_ && ReadWholeFile(PackedFileName(), packed, error);
  // A file locked by another program fails the read but still counts as packed, so LoadPackedSkin
  // reports it instead of the folder being tried. When no read was attempted because the manager
  // is inactive, error is still ERROR_SUCCESS and FileExists decides.
  isPacked_ = read || (!folderFirst && !IsNoSuchFileError(error) && FileExists(PackedFileName()));
  try {
    if (read)
      InstallPackedSkin(packed);
    else if (isPacked_)
      LoadPackedSkin();
    else
      LoadSkinFromFolder();
  } catch (const std::exception& e) {
    // Put back before the message appears, so the name already matches the tables still in use
    // while the box is open.
    if (Request.NameOnError) skinName_ = *Request.NameOnError;
    ShowErrorMessage(e.what());
  }
  if (!Request.ApplyWhileLoading) return;
  // The apply still counts as loading. The controls read the flag while the new skin is
  // applied: a push button cuts its window region anew only while a skin is loading, and a
  // border window repaints its whole frame only then. Were the flag cleared before the
  // apply, a button would keep the old skin's shape and a border window would show part of
  // its frame in the old skin. Fades are given up meanwhile as well.
  if (active_) {
    // During a live push the tables are installed but not applied here.
    if (!livePushLoading_) ApplySkin(true);
  } else {
    RemoveSkin();
  }
}

void TsSkinManager::InstallTables(std::unique_ptr<TacSkinTables> Tables, bool Packed) {
  // Read before the move, which leaves Tables null.
  const bool warn = Tables->VersionWarning;
  tables_ = std::move(Tables);
  isPacked_ = Packed;
  // Follows the change of tables_, because the shadows are cut from the new skin's images.
  ComputeShadows();
  // The warning comes last, so a paint that happens while the message is open finds the new tables
  // and shadows complete.
  if (warn) ShowErrorMessage(kSkinVersionWarning);
}

void TsSkinManager::ComputeShadows() {
  shadowActive_.reset();
  shadowInactive_.reset();
  shadowMargins_ = {};
  // Without extended borders the pictures stay null and the margins zero, as just reset.
  if (!active_ || !ExtendedBorders()) return;
  TacShadowInfo s = ComputeShadowInfo(*tables_, true, false);
  shadowMargins_ = {s.Left, s.Top, s.Right, s.Bottom};
  // A skin that asks for the built-in shadow shares the two resource pictures; otherwise both
  // frames are cut from its own border image, and an invalid index leaves them null.
  if (s.UseBuiltIn) {
    shadowActive_ = g_shadowActive;
    shadowInactive_ = g_shadowInactive;
  } else if (const TsMaskData* m = tables_->MaskOrNull(s.ExBorderIndex)) {
    shadowInactive_ = CutFrame(*tables_, *m, s.InactiveFrame);
    shadowActive_ = CutFrame(*tables_, *m, s.ActiveFrame);
  }
}

bool TsSkinManager::SelectStoredSkin(int& Index) {
  Index = internalSkins_->IndexOf(skinName_);
  // An unknown name falls back to the first stored skin and takes over its name: with "Blue" and
  // "Red" stored, asking for "Green" gives index 0 and skinName_ "Blue". With nothing stored the
  // result is false and the name is unchanged.
  if (Index < 0 && internalSkins_->Count() > 0) {
    Index = 0;
    skinName_ = internalSkins_->Items(0)->Name();
  }
  return Index >= 0;
}

TacSkinLoadOptions TsSkinManager::LoadOptions() {
  TacSkinLoadOptions opts;
  opts.Manager = this;
  opts.HueOffset = hueOffset_;
  opts.Saturation = saturation_;
  for (int i = 0; i < commonSections_->Count(); ++i) opts.CommonSections.push_back(commonSections_->Get(i));
  opts.CommonSections = NormalizeCommonSections(opts.CommonSections);
  return opts;
}

// Tries live text first, then Options.dat in the skin's folder, then the stored skins. The first
// source present is used: if it fails to load, the exception goes to LoadSkin and the later
// sources are not tried.
void TsSkinManager::LoadSkinFromFolder() {
  if (!active_) return;
  TacSkinLoadOptions opts = LoadOptions();

  TacSkinFiles files;
  files.SkinFolder = ResolveSkinDirectory(skinDirectory_) + "\\" + skinName_ + "\\";
  const std::string textFile = files.SkinFolder + "Options.dat";
  // Live text replaces only the options text; files still names the skin's folder, so its other
  // files can be found there.
  if (hasLiveText_) {
    std::string text;
    for (const std::string& l : liveText_) text += l + "\r\n";
    InstallTables(LoadSkinTables(text, files, SkinImageDecoder(), opts), false);
    return;
  }
  if (FileExists(textFile)) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(textFile, bytes)) throw EFOpenError(Format(SFOpenError, {textFile}));
    InstallTables(LoadSkinTables(TextOf(bytes), files, SkinImageDecoder(), opts), false);
    return;
  }
  // From here on the skin does not come from a folder, so the path tried above must not be passed
  // on.
  files.SkinFolder.clear();
  int index = -1;
  if (!SelectStoredSkin(index)) {
    // Tells the callers that no source was found: LoadSkin and ReloadForOptionChange test active_
    // afterwards and remove the skin.
    active_ = false;
    return;
  }
  const TsStoredSkin* item = internalSkins_->Items(index);
  // A stored skin without bytes has nothing to unpack and is loaded from an empty options text.
  if (item->Data().empty()) {
    InstallTables(LoadSkinTables("", files, SkinImageDecoder(), opts), false);
    return;
  }
  TacSkinConvertor conv;
  UnpackStoredSkin(*item, conv);
  files.Packed = &conv;
  std::string text = conv.OptionsData ? TextOf(*conv.OptionsData) : std::string();
  // Marked as packed although no file was involved, because the content came out of a container.
  InstallTables(LoadSkinTables(text, files, SkinImageDecoder(), opts), true);
}

// Reached when the first read failed although the file is there. The second attempt either
// succeeds, if the obstacle has gone, or raises the error that LoadSkin shows.
void TsSkinManager::LoadPackedSkin() {
  if (!active_) return;
  TacUnsetBytes bytes;
  DWORD error = ERROR_SUCCESS;
  if (!ReadWholeFile(PackedFileName(), bytes, error)) throw EFOpenError(Format(SFOpenError, {PackedFileName()}));
  InstallPackedSkin(bytes);
}

void TsSkinManager::InstallPackedSkin(std::span<const uint8_t> Bytes) {
  // The folder passed is the skin directory itself, without the skin's name, unlike the path built
  // in LoadSkinFromFolder.
  InstallTables(PackedTables(Bytes, ResolveSkinDirectory(skinDirectory_) + "\\", LoadOptions()), true);
}

// Only stores the lines; the next load from the folder path uses them. The separate flag lets an
// empty text count as live text too.
void TsSkinManager::SetLiveSkinText(std::vector<std::string> Lines) {
  liveText_ = std::move(Lines);
  hasLiveText_ = true;
}

void TsSkinManager::ClearLiveSkinText() {
  liveText_.clear();
  hasLiveText_ = false;
}

void TsSkinManager::ClearTables() {
  auto empty = std::make_unique<TacSkinTables>();
  // The folder is carried over, since SetSkinDirectory may have set it before any skin was loaded.
  // The constructor's first call also passes here.
  empty->SkinData.SkinFolder = tables_ ? tables_->SkinData.SkinFolder : std::string();
  empty->MasterBitmap = std::make_shared<TacSkinImage>();
  empty->SetTables({}, {}, {});
  empty->ComputeCachedIndexes();
  tables_ = std::move(empty);
  shadowActive_.reset();
  shadowInactive_.reset();
  shadowMargins_ = {};
}

// ---------------------------------------------------------------- applying

void TsSkinManager::ApplySkin(bool Repaint) {
  // Nothing is broadcast while the manager's layout is being read; Loaded calls this again for an
  // active manager with a skin name.
  if (LoadingOrReading()) return;
  HideAllGlowWindows();
  if (Repaint) FreezeForSkinChange(this);
  try {
    if (menus_) menus_->ForgetBorderWidth();
    // The cached indexes came with the tables: the loader and ClearTables compute them
    // after the tables' last change, and nothing changes the tables after that.
    tables_->SkinData.SkinReady = false;
    // Sent with the ready flag off, so a control that checks it during the broadcast does not take
    // the skin for finished; the flag is set as soon as all have been told.
    BroadcastAlphaCmd(AC_NEWSKIN, reinterpret_cast<LPARAM>(this));
    tables_->SkinData.SkinReady = true;
    // Must follow the ready flag, since the menu engine is asked to match the current skin state.
    if (menus_ && IsDefault()) menus_->FollowSkinState();
    if (IsDefault() && !hookInstalled_) HookWindowCreation();
  } catch (...) {
    // A frozen form paints nothing: a control that fails during the broadcast must not
    // leave the forms frozen.
    if (Repaint) ThawAfterSkinChange(this);
    throw;
  }
  // False because the freeze was already started above; RefreshSkin thaws the forms in either
  // case.
  if (Repaint) RefreshSkin(false);  // ends the freeze
}

// The controls are told while the old tables still exist, and the tables are emptied last, so a
// control handling the message can still look up what it used. removingSkin_ is set for the whole
// of it.
void TsSkinManager::RemoveSkin() {
  FlagScope removing(removingSkin_, true);
  HideAllGlowWindows();
  UnhookWindowCreation();
  tables_->SkinData.SkinReady = false;
  BroadcastAlphaCmd(AC_SKINREMOVED, reinterpret_cast<LPARAM>(this));
  if (menus_ && IsDefault()) menus_->FollowSkinState();  // the menus go back to the system
  ClearTables();
}

void TsSkinManager::RefreshSkin(bool WithFreeze) {
  // While loading, the forms are neither frozen nor thawed; the two messages are sent alone.
  if (Loading()) {
    BroadcastAlphaCmd(AC_STOPANIMATION, reinterpret_cast<LPARAM>(this));
    BroadcastAlphaCmd(AC_REFRESH, reinterpret_cast<LPARAM>(this));
  } else {
    // The freeze ends on every way out, also the freeze that ApplySkin started.
    try {
      BroadcastAlphaCmd(AC_STOPANIMATION, reinterpret_cast<LPARAM>(this));
      // Running animations are stopped first, so that none goes on in a form that is being frozen.
      if (WithFreeze) FreezeForSkinChange(this);
      BroadcastAlphaCmd(AC_REFRESH, reinterpret_cast<LPARAM>(this));
    } catch (...) {
      ThawAfterSkinChange(this);
      throw;
    }
    ThawAfterSkinChange(this);
  }
  if (std::vector<IacAdoptedEntry*>* adopted = AdoptedProviders()) {
    // The loop walks a copy, so it does not depend on the list staying unchanged while the windows
    // are redrawn.
    const std::vector<IacAdoptedEntry*> copy = *adopted;
    for (IacAdoptedEntry* e : copy)
      if (e && e->Wnd() && IsWindowVisible(e->Wnd()))
        RedrawWindow(e->Wnd(), nullptr, nullptr,
                     kRedrawAll);
  }
}

// A null manager counts as having no valid index, so callers need no test of their own.
bool IsValidSkinIndex(const TsSkinManager* Manager, int Index) {
  return Manager && Manager->Tables().IsValidSkinIndex(Index);
}

bool IsValidImgIndex(const TsSkinManager* Manager, int Index) {
  return Manager && Manager->Tables().IsValidImgIndex(Index);
}

// ---------------------------------------------------------------- unit start-up

bool CommandLineAsksVersion(const std::vector<std::string>& Params) {
  // The whole parameter must match, in any letter case: "/ACVER" counts, "-acver" and "/acver2" do
  // not.
  for (const std::string& p : Params)
    if (LowerCase(p) == "/acver") return true;
  return false;
}

void InitSkinManagerUnit() {
  IsNTPlatform = OSVersionSource()().Platform == kPlatformWin32NT;
  // Loaded only when absent, so a repeated start-up keeps the pictures it has. The PNG format must
  // be registered before this.
  if (!g_shadowActive) g_shadowActive = LoadResourcePicture("ACSHDA");
  if (!g_shadowInactive) g_shadowInactive = LoadResourcePicture("ACSHDI");
  // Static, so the version box appears at most once per process even if start-up runs again.
  static bool versionShown = false;
  if (!versionShown) {
    std::vector<std::string> params;
    // Starts at 1 because parameter 0 is the program itself.
    for (int i = 1; i <= ParamCount(); ++i) params.push_back(ParamStr(i));
    if (CommandLineAsksVersion(params)) {
      versionShown = true;
      Dialogs().MessageBox(nullptr, kVersionMessage, Application ? Application->Title() : std::string(), MB_OK);
    }
  }
}

void DoneSkinManagerUnit() {
  g_shadowActive.reset();
  g_shadowInactive.reset();
}

}  // namespace qv::skin
