/*
 * Builds the origin text in two layers: the overload without arguments gathers the running version
 * and an adapter address, and the other only formats what it is given, so equal inputs yield equal
 * text.
 */
#include "foundation/holders/OriginString.h"

#include <juce_events/juce_events.h>

namespace
{
juce::String runningApplicationVersion()
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    return application != nullptr ? application->getApplicationVersion() : juce::String();
}

juce::MACAddress firstAdapterAddress()
{
    juce::Array<juce::MACAddress> addresses;
    juce::MACAddress::findAllAddresses(addresses);
    return addresses.isEmpty() ? juce::MACAddress() : addresses.getFirst();
}
} // namespace

juce::String makeOriginString()
{
    return makeOriginString(runningApplicationVersion(), firstAdapterAddress());
}

juce::String makeOriginString(const juce::String& applicationVersion, const juce::MACAddress& adapter)
{
    return "Zembra;Editor;" + applicationVersion + ";" + juce::String(hardwareAddressNumber(adapter));
}

std::int64_t hardwareAddressNumber(const juce::MACAddress& adapter)
{
    std::uint64_t number = 0;
    // Byte i is shifted left by 16 + 8 * i bits, so 01:00:00:00:00:00 gives 65536; a last byte of
    // 0x80 or more sets bit 63 and makes the signed result negative.
    for (int i = 0; i < 6; ++i)
        number |= static_cast<std::uint64_t>(adapter.getBytes()[i]) << (16 + 8 * i);
    return static_cast<std::int64_t>(number);
}
