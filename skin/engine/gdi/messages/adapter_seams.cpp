// The tables of the window adapters' seams (all empty until the adapters start).
#include "gdi/messages/adapter_seams.h"

namespace qv::skin {

TacForeignHooks& ForeignHooks() {
  static TacForeignHooks hooks;
  return hooks;
}

TacProviderFactories& ProviderFactories() {
  static TacProviderFactories factories;
  return factories;
}

TacComboListAdapterFactory& ComboListAdapterFactory() {
  static TacComboListAdapterFactory factory = nullptr;
  return factory;
}

TacAdapterFactory& ListAdapterFactory() {
  static TacAdapterFactory factory = nullptr;
  return factory;
}

TacSpeedButtonSupport& SpeedButtonSupport() {
  static TacSpeedButtonSupport support;
  return support;
}

}  // namespace qv::skin
