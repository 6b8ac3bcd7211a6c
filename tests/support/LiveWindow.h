#pragma once

#include "tests/support/ModalUser.h"

#include <stdexcept>
#include <string>

// ModalUser::waitForWindow, passing over a window of that name that this process has already deleted:
// the display may list it a moment longer, when the next window of the same name is on its way. From
// the user's thread.
inline std::string waitForLiveWindow(const std::string& name)
{
    for (int tries = 0; tries < 100; ++tries)
    {
        const auto window = ModalUser::waitForWindow(name);
        bool live = false;
        ModalUser::onMessageThread([&] { live = ModalUser::componentOf(window) != nullptr; });
        if (live)
            return window;
        ModalUser::pause(100);
    }
    throw std::runtime_error("no live window named " + name);
}
