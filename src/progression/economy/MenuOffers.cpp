/*
 * Finds the menu-offer hooks through the current device's extensions.
 */
#include "progression/economy/MenuOffers.h"

#include "engine/base/Device.h"

MenuOffers& MenuOffers::Current() { return Device::Current().Extension<MenuOffers>(); }
