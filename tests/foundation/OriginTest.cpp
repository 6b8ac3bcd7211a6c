/*
 * Checks how a hardware address becomes a signed number and how that number ends the
 * semicolon-separated origin string. Fixed addresses give exact results; the last test compares
 * the call without arguments against the one with explicit arguments.
 */
#include "foundation/holders/OriginString.h"

#include <juce_events/juce_events.h>

#include "tests/support/StubApplication.h"

#include <gtest/gtest.h>

namespace
{
juce::MACAddress address(std::initializer_list<juce::uint8> bytes)
{
    // The JUCE constructor copies six bytes from this pointer without seeing a length, so the list
    // must hold at least six.
    return juce::MACAddress(std::data(bytes));
}

} // namespace

// The low 16 bits stay zero: 00 1A 2B 3C 4D 5E gives 0x5E4D3C2B1A000000, with the last byte on
// top.
TEST(OriginString, HardwareAddressBytesFillTheNumberFromItsThirdByteOn)
{
    const struct
    {
        juce::MACAddress adapter;
        std::int64_t expected;
    } cases[] = {
        {address({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), 0x5E4D3C2B1A000000},
        {address({0x01, 0x02, 0x03, 0x04, 0x05, 0xF6}), -719164154530693120}, // top bit set: negative
        {juce::MACAddress(), 0},                                              // no adapter
    };
    for (const auto& c : cases)
        EXPECT_EQ(hardwareAddressNumber(c.adapter), c.expected) << c.adapter.toString();
}

TEST(OriginString, JoinsMakerProductVersionAndAddressNumber)
{
    EXPECT_EQ(makeOriginString("2.0.2.14170", address({0x01, 0x02, 0x03, 0x04, 0x05, 0xF6})),
              "Zembra;Editor;2.0.2.14170;-719164154530693120");
}

TEST(OriginString, UsesTheRunningApplicationsVersionAndTheFirstAdapter)
{
    juce::Array<juce::MACAddress> adapters;
    juce::MACAddress::findAllAddresses(adapters);
    const juce::MACAddress first = adapters.isEmpty() ? juce::MACAddress() : adapters.getFirst();

    EXPECT_EQ(makeOriginString(), makeOriginString("", first)) << "without an application object";
    // Created only after the comparison above, which needs no application to exist.
    StubApplication application("2.0.2.14170");
    EXPECT_EQ(makeOriginString(), makeOriginString("2.0.2.14170", first));
}
