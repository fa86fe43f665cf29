/*
 * Fills a popup menu from the window's own system menu, keeps its items in step with the form's
 * state and turns clicks into WM_SYSCOMMAND messages or a change of skin. BuildItems creates the
 * items and SyncItems sets what is visible and enabled, building first when the close item is
 * missing. That pointer therefore marks a finished build, and the other standard item pointers may
 * be used only while it is set. The skin list goes in front of a built menu, and the next rebuild
 * drops it with everything else.
 */
#include "forms/provider/menus/system_menu.h"

#include "forms/frame/frame_hit_test.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/skin_records.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "classes/strings.h"

namespace qv::skin {

namespace {

constexpr int kSkinsPerColumn = 20;

// A null caption becomes an empty string, since std::string must not be built from a null pointer.
std::string Caption(int id) {
  const char* c = SkinCaption(id);
  return c ? c : "";
}

// The text of a system-menu entry (by command or by position), up to 255 characters.
std::string MenuString(HMENU menu, UINT id, UINT flags) {
  char buf[256] = {};
  const int n = GetMenuStringA(menu, id, buf, sizeof buf - 1, flags);
  // A missing entry and an empty one both give an empty string, which BuildItems answers with a
  // fallback caption or by skipping the entry.
  return n > 0 ? std::string(buf, static_cast<size_t>(std::min(n, 255))) : std::string();
}

// Menu texts carry their shortcut behind a tab: "Close\tAlt+F4" splits into "Close" and "Alt+F4".
// Without a tab the whole text is the caption and the shortcut is empty.
std::string BeforeTab(const std::string& s) { return s.substr(0, s.find('\t')); }
std::string AfterTab(const std::string& s) {
  const size_t t = s.find('\t');
  return t == std::string::npos ? std::string() : s.substr(t + 1);
}

}  // namespace

QV_BEGIN_CLASS(TsSystemMenu, TsCustomSysMenu)
QV_END_CLASS

TsCustomSysMenu* NewSystemMenu(TsSkinProvider* Provider) {
  auto* menu = qv::Create<TsSystemMenu>(Provider);
  menu->SyncItems(false);
  return menu;
}

TsSystemMenu::TsSystemMenu(TsSkinProvider* Provider)
    : TsCustomSysMenu(Provider), Provider(Provider), Form(Provider ? Provider->OwnerForm() : nullptr) {
  SetName("SysMenu");
  BuildItems();
}

// Appends at the end, so the order of calls in BuildItems is the order in the menu. The tag keeps
// the command id that ExtraClick posts later.
TMenuItem* TsSystemMenu::NewItem(const std::string& Caption, const char* Name, intptr_t Command, TNotifyEvent Click) {
  auto* item = qv::Create<TMenuItem>(this);
  if (Name && *Name) item->SetName(Name);
  item->SetCaption(Caption);
  item->SetTag(Command);
  item->OnClick = Click;
  Items()->Add(item);
  return item;
}

void TsSystemMenu::ClearItems() {
  // The items under an item (the skin list) are owned by the menu too: freeing only the
  // item would leave them, named, to clash with the next list.
  while (Items()->Count() > 0) FreeMenuItemTree(Items()->Items(Items()->Count() - 1));
  // The items are gone, so the pointers must not outlive them; a null ItemClose also makes the
  // next SyncItems build again.
  ItemRestore = ItemMove = ItemSize = ItemMinimize = ItemMaximize = ItemClose = nullptr;
}

void FreeMenuItemTree(TMenuItem* Item) {
  if (!Item) return;
  while (Item->Count() > 0) FreeMenuItemTree(Item->Items(Item->Count() - 1));
  // Taken out of its parent before it is freed: the loops that call this wait for Count to fall,
  // and the parent must keep no pointer to a dead item.
  if (TMenuItem* parent = Item->ParentItem()) parent->Remove(Item);
  Free(Item);
}

void TsSystemMenu::BuildItems() {
  ClearItems();
  ExtraCount = 0;
  HMENU sys = Form && Form->HandleAllocated() ? GetSystemMenu(Form->Handle(), FALSE) : nullptr;
  // Without a window handle the menu stays empty and ItemClose null, so a later SyncItems tries
  // again.
  if (!sys) return;
  // The window's own wording wins; the built-in caption steps in only when the entry is absent or
  // has no text.
  auto standard = [&](UINT cmd, int fallback) {
    const std::string text = BeforeTab(MenuString(sys, cmd, MF_BYCOMMAND));
    return text.empty() ? Caption(fallback) : text;
  };
  ItemRestore = AddStandardItem(standard(SC_RESTORE, kCapRestore), "acIR", SC_RESTORE);
  ItemMove = AddStandardItem(standard(SC_MOVE, kCapMove), "acIM", SC_MOVE);
  ItemSize = AddStandardItem(standard(SC_SIZE, kCapSize), "acIS", SC_SIZE);
  ItemMinimize = AddStandardItem(standard(SC_MINIMIZE, kCapMinimize), "acIN", SC_MINIMIZE);
  ItemMaximize = AddStandardItem(standard(SC_MAXIMIZE, kCapMaximize), "acIX", SC_MAXIMIZE);
  NewItem("-", nullptr, 0, {});
  // The commands the application added to the window's system menu.
  const int count = GetMenuItemCount(sys);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(sys, i);
    // GetMenuItemID gives -1 for an entry that opens a submenu, and the system's own commands
    // start at 0xF000 (SC_SIZE). Separators pass this test but fall out below for having no text.
    if (id == static_cast<UINT>(-1) || id >= 0xF000) continue;
    const std::string text = MenuString(sys, static_cast<UINT>(i), MF_BYPOSITION);
    if (text.empty()) continue;
    TMenuItem* item = NewItem(BeforeTab(text), nullptr, id, {this, &TsSystemMenu::ExtraClick});
    const std::string shortcut = AfterTab(text);
    if (!shortcut.empty()) item->SetShortCut(TextToShortCut(shortcut));
    ++ExtraCount;
  }
  // Only with extra commands in between, else two separators would stand side by side.
  if (ExtraCount > 0) NewItem("-", nullptr, 0, {});
  const std::string closeText = MenuString(sys, SC_CLOSE, MF_BYCOMMAND);
  ItemClose = AddStandardItem(closeText.empty() ? Caption(kCapClose) : BeforeTab(closeText), "acIC", SC_CLOSE);
  if (!AfterTab(closeText).empty()) ItemClose->SetShortCut(TextToShortCut(AfterTab(closeText)));
}

bool TsSystemMenu::Iconic() const {
  return Form && (Form->WindowState() == wsMinimized || (Form->HandleAllocated() && IsIconic(Form->Handle())));
}

TacSysMenuRules TsSystemMenu::Rules() {
  if (!Form) return {};
  const bool maximised =
      Form->WindowState() == wsMaximized || (Form->HandleAllocated() && IsZoomed(Form->Handle()));
  return SysMenuRulesFor(Form->BorderStyle(), Form->BorderIcons(), Iconic(), maximised, MDIChild(),
                         Provider && Provider->SysMenuStyleRemoved());
}

void TsSystemMenu::SyncItems(bool Rebuild) {
  if (Rebuild || !ItemClose) BuildItems();
  if (!Form || !ItemClose) return;
  const TFormBorderStyle bs = Form->BorderStyle();
  const bool mdi = MDIChild();
  const bool maximised =
      Form->WindowState() == wsMaximized || (Form->HandleAllocated() && IsZoomed(Form->Handle()));
  const TacSysMenuRules r = Rules();
  ItemRestore->SetVisible(r.VisibleClose && (mdi || bs == bsSingle || bs == bsSizeable));
  ItemRestore->SetEnabled(r.EnabledRestore);
  ItemMove->SetVisible(true);
  ItemMove->SetEnabled(!maximised);
  ItemSize->SetVisible(mdi || !(bs == bsNone || bs == bsDialog || bs == bsToolWindow));
  // A bsSingle form shows Size greyed, while the styles excluded above hide it unless the form is
  // an MDI child.
  ItemSize->SetEnabled(bs != bsSingle && !Iconic());
  ItemMinimize->SetVisible(r.VisibleMin);
  ItemMinimize->SetEnabled(r.EnabledMin);
  ItemMaximize->SetVisible(r.VisibleMax);
  ItemMaximize->SetEnabled(r.EnabledMax);
  ItemClose->SetVisible(r.VisibleClose);
  ItemClose->SetEnabled(true);
}

// Any earlier list must be freed first, because the submenu and its items take the same fixed
// names under the same owner.
void TsSystemMenu::AddSkinListItems() {
  TsSkinManager* m = Provider ? Provider->SkinManager() : nullptr;
  if (!m) return;
  auto* names = Create<TStringList>();
  std::string first;
  m->GetSkinNames(names, 2, first);
  if (names->Count() > 0) {
    auto* list = qv::Create<TMenuItem>(this);
    list->SetName(kSkinSelectItem);
    list->SetCaption(Caption(kCapAvailableSkins));
    Items()->Insert(0, list);
    auto* separator = qv::Create<TMenuItem>(this);
    separator->SetCaption("-");
    Items()->Insert(1, separator);
    for (int i = 0; i < names->Count(); ++i) {
      auto* item = qv::Create<TMenuItem>(this);
      item->SetName(kSkinSelectItem + std::to_string(i));
      item->SetCaption(names->Strings(i));
      item->SetRadioItem(true);
      item->SetChecked(names->Strings(i) == m->SkinName());
      // With 45 skins the breaks fall at i = 20 and i = 40, giving columns of 20, 20 and 5.
      if (i > 0 && i % kSkinsPerColumn == 0) item->SetBreak(mbBreak);
      item->OnClick = {this, &TsSystemMenu::SkinClick};
      list->Add(item);
    }
  }
  Free(names);
}

// ---------------------------------------------------------------- clicks

void TsSystemMenu::SendCommand(WPARAM Command) {
  if (!Form || !Form->HandleAllocated()) return;
  // A minimise from the menu is no hide: the provider's hide effect stays out of it.
  struct HideEffectScope {
    TsSkinProvider* P;
    bool Saved;
    ~HideEffectScope() {
      if (P) P->InHideEffect = Saved;
    }
  } scope{Command == SC_MINIMIZE ? Provider : nullptr, Provider && Provider->InHideEffect};
  if (scope.P) scope.P->InHideEffect = true;
  // Sent, not posted: the call returns after the command has been handled, so the flag covers the
  // whole minimise before the scope puts the saved value back.
  SendMessageA(Form->Handle(), WM_SYSCOMMAND, Command, 0);
}

void TsSystemMenu::AfterCommand(WPARAM Command) {
  // No rebuild here: the existing items stay alive and only their state changes.
  if (Command == SC_RESTORE || Command == SC_MINIMIZE || Command == SC_MAXIMIZE) SyncItems(false);
}

void TsSystemMenu::ExtraClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (item && Form && Form->HandleAllocated())
    PostMessageA(Form->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(item->Tag()), 0);
}

void TsSystemMenu::SkinClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  TsSkinManager* m = Provider ? Provider->SkinManager() : nullptr;
  if (!item || !m) return;
  std::string name = item->Caption();
  name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
  const std::string internal = Caption(kCapInternal);
  // Text after the kCapInternal mark is cut and the mark itself kept: found at 5 and 10 characters
  // long, it leaves a name of 15.
  if (const size_t p = name.find(internal); p != std::string::npos) name.resize(p + internal.size());
  m->SetSkinName(name);
}

}  // namespace qv::skin
