#pragma once

#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"

// The menus and commands follow what the info tables select and focus; nothing to do before the main
// component is registered.
inline void refreshMainMenus()
{
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}
