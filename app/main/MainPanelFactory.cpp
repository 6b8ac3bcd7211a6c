/*
 * Keeps one process-wide factory slot, filled by an install or, when a request finds it empty,
 * with the placeholder panels.
 */
#include "app/main/MainPanelFactory.h"

#include "app/main/PlaceholderPanels.h"

namespace
{
std::unique_ptr<MainPanelFactory>& installedFactory()
{
    static std::unique_ptr<MainPanelFactory> factory;
    return factory;
}
} // namespace

MainPanelFactory& getMainPanelFactory()
{
    auto& factory = installedFactory();
    if (factory == nullptr)
        factory = std::make_unique<PlaceholderPanelFactory>();
    return *factory;
}

void installMainPanelFactory(std::unique_ptr<MainPanelFactory> factory)
{
    // Destroys the factory held before, which ends references handed out earlier.
    installedFactory() = std::move(factory);
}
