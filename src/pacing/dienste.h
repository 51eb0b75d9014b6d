// The platform services as the program uses them.
#pragma once

#include "platform/events/events.h"

namespace Dienste {
using events::Delay;
using events::HideMouse;
using events::KeyPressed;
using events::MouseButtons;
using events::MouseEvents;
using events::MouseWhere;
using events::NoSound;
using events::Random;
using events::Randomize;
using events::ReadKey;
using events::ShowMouse;
using events::Sound;
}  // namespace Dienste
