#include "gdi/messages/skinned_forms.h"
#include "gdi/messages/control_tree.h"
#include <algorithm>

#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/messages/reflected_messages.h"

namespace qv::skin {

namespace {

std::vector<TCustomForm*> g_forms;
std::vector<IacAdoptedEntry*>* g_adopted = nullptr;

// The message to one form: its window, its controls, and the MDI client window. The form's
// handler may free the form: nothing of it is touched after that.
void SendToForm(TCustomForm* Form, TMessage& Message) {
  const auto alive = Form->AliveToken();
  SendOwnMessage(Form->Handle(), Message.Msg, Message.WParam, Message.LParam);
  if (!*alive) return;
  BroadcastToControls(Form, Message);
  HWND client = Form->FormStyle() == fsMDIForm ? MDIClientOf(Form) : nullptr;
  if (client) SendOwnMessage(client, Message.Msg, Message.WParam, Message.LParam);
}

}  // namespace

TacFormAnimationHooks& FormAnimationHooks() {
  static TacFormAnimationHooks hooks;
  return hooks;
}

HWND MDIClientOf(const TCustomForm* F) {
  if (!F || !F->HandleAllocated()) return nullptr;
  HWND wnd = TWinControl::HandleIfAllocated(F);
  if (F->FormStyle() == fsMDIForm)
    return F->ClientHandle() ? F->ClientHandle() : FindWindowExA(wnd, nullptr, "MDICLIENT", nullptr);
  return F->FormStyle() == fsMDIChild ? GetParent(wnd) : nullptr;
}

IacFormProvider* QueryProvider(TCustomForm* Form) {
  if (!Form || !Form->HandleAllocated()) return nullptr;
  return reinterpret_cast<IacFormProvider*>(SendAlphaCmd(Form->Handle(), AC_QUERYPROVIDER, 0));
}

// ---- the form list

std::vector<TCustomForm*>& SkinnedForms() { return g_forms; }

void AddSkinnedForm(TCustomForm* Form) { g_forms.push_back(Form); }

void RemoveSkinnedForm(TCustomForm* Form) {
  for (size_t i = 0; i < g_forms.size();) {
    if (g_forms[i] != Form) {
      ++i;
      continue;
    }
    g_forms[i] = g_forms.back();
    g_forms.pop_back();
    // the moved entry may equal Form too: look at the same slot again
  }
}

std::vector<IacAdoptedEntry*>* AdoptedProviders() { return g_adopted; }

void AddAdoptedProvider(IacAdoptedEntry* Entry) {
  if (g_adopted) g_adopted->push_back(Entry);
}

void OpenAdoptedList() {
  if (!g_adopted) g_adopted = new std::vector<IacAdoptedEntry*>;
}

void CloseAdoptedList() {
  if (g_adopted) {
    std::vector<IacAdoptedEntry*>* list = g_adopted;
    g_adopted = nullptr;  // entries freed below cannot reach the list any more
    for (IacAdoptedEntry* e : *list) delete e;
    delete list;
  }
}

// ---- broadcasts

void BroadcastToForms(TMessage& Message) {
  if (Application) {
    // From the last component to the first; when components were freed meanwhile the walk
    // stops rather than reach a form twice.
    for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
      if (i >= Application->ComponentCount()) break;
      auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
      if (!form || form->FormStyle() == fsMDIChild || form->Destroying() || form->Loading()) continue;
      // Asking creates the form's window when it has none yet.
      if (AskWindow(form->Handle(), AC_QUERYSKINNED)) continue;
      SendToForm(form, Message);
    }
  }
  BroadcastToSkinnedForms(Message);
}

void BroadcastToSkinnedForms(TMessage& Message) {
  // Handlers may add or remove forms: walk a copy and skip entries gone meanwhile.
  const std::vector<TCustomForm*> forms = g_forms;
  for (TCustomForm* form : forms) {
    if (std::find(g_forms.begin(), g_forms.end(), form) == g_forms.end()) continue;
    if (!form || form->Destroying()) continue;
    SendToForm(form, Message);
  }
  if (g_adopted) {
    const std::vector<IacAdoptedEntry*> adopted = *g_adopted;
    for (IacAdoptedEntry* e : adopted) {
      if (!g_adopted || std::find(g_adopted->begin(), g_adopted->end(), e) == g_adopted->end()) continue;
      if (e && e->Wnd() && IsWindowVisible(e->Wnd()))
        SendOwnMessage(e->Wnd(), Message.Msg, Message.WParam, Message.LParam);
    }
  }
}

void BroadcastAlphaCmd(uint16_t Cmd, LPARAM LParam) {
  TMessage m{};
  m.Msg = SM_ALPHACMD;
  m.WParam = AlphaWParam(Cmd);
  m.LParam = LParam;
  BroadcastToForms(m);
}

void DoneSkinnedFormsUnit() {
  g_forms.clear();
}

}  // namespace qv::skin
