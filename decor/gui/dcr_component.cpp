/*
 * Passes a component's changes to its OnChange handler and, for a controller, on to its registered
 * clients. An update counter holds notifications back until the outermost EndUpdate. Controller
 * and client point at each other, and RegisterClient and UnregisterClient keep both sides in step.
 * The list does not own its clients, so a client must be unregistered before it is destroyed.
 */
#include "gui/dcr_component.h"

#include <algorithm>

#include "classes/publish.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRCustomComponent, TComponent)
QV_END_CLASS

QV_BEGIN_CLASS(TDCRBaseController, TDCRCustomComponent)
  p.Str("About", &TDCRBaseController::About, &TDCRBaseController::SetAbout);
  p.Event("OnChange", static_cast<TNotifyEvent TDCRBaseController::*>(&TDCRBaseController::OnChange));
QV_END_CLASS

TDCRCustomComponent::TDCRCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

void TDCRCustomComponent::EndUpdate(bool Notify) {
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0 && Notify) Change();
}

void TDCRCustomComponent::Change() {
  if (!Updating()) OnChange(this);
}

TDCRBaseController::TDCRBaseController(TComponent* AOwner) : TDCRCustomComponent(AOwner) {
  SetComponentStyle(ComponentStyle() & ~csInheritable);
}

TDCRBaseController::~TDCRBaseController() {
  while (!clients_.empty()) UnregisterClient(clients_.back());
}

void TDCRBaseController::RegisterClient(TDCRControllerClient* Client) {
  if (!Client || std::find(clients_.begin(), clients_.end(), Client) != clients_.end()) return;
  // A client follows one controller at a time; left in the old list, it would still be told of
  // that controller's changes.
  if (Client->controller_ && Client->controller_ != this) Client->controller_->UnregisterClient(Client);
  Client->controller_ = this;
  clients_.push_back(Client);
}

void TDCRBaseController::UnregisterClient(TDCRControllerClient* Client) {
  if (!Client) return;
  Client->controller_ = nullptr;
  clients_.erase(std::remove(clients_.begin(), clients_.end(), Client), clients_.end());
}

void TDCRBaseController::Change() {
  if (Updating() || Loading()) return;
  TDCRCustomComponent::Change();
  // A client may unregister itself while it is told: walk a copy.
  std::vector<TDCRControllerClient*> clients = clients_;
  // A client removed by an earlier one is skipped, as its pointer may be dead; one added meanwhile
  // waits for the next change.
  for (TDCRControllerClient* c : clients)
    if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) c->ControllerChanged(this);
}

}  // namespace qv::decor
