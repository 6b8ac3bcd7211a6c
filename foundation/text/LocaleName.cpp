/*
 * Keeps one process-wide provider that the getter calls anew on each request, so a changed
 * language shows without installing it again.
 */
#include "foundation/text/LocaleName.h"

namespace localisation
{
namespace
{
std::function<juce::String()>& installedProvider()
{
    static std::function<juce::String()> provider;
    return provider;
}
} // namespace

juce::String getCurrentLocaleName()
{
    const auto& provider = installedProvider();
    return provider ? provider() : juce::String("en_US");
}

void setLocaleNameProvider(std::function<juce::String()> provider)
{
    installedProvider() = std::move(provider);
}
} // namespace localisation
