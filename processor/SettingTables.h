#pragma once
#include "engine/settings/SettingAttribute.h"

#include <span>

// The attributes of the processor state ("SonolumeState") and of the preferences file
// ("SonolumePrefs"), each in the order in which they are written.

std::span<const SettingAttribute> stateAttributes();
std::span<const SettingAttribute> prefsAttributes();
