// Every built module exports exactly its one entry, and that entry speaks only its own version.
#include "foundation/osal/DynamicLibrary.h"
#include "plugins/common/ModuleEntry.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>

using namespace quellor;

namespace
{
// Reads the module names and their directory from two macros and checks each module twice: nm must
// list exactly one defined dynamic symbol, the entry its name implies, and the loaded entry must
// answer its own interface version but return null for the neighbouring ones. The name prefix
// decides both which symbol is expected and which versions are tried.
juce::StringArray moduleNames()
{
    return juce::StringArray::fromTokens(VANTRELLE_CODEC_MODULES, ",", "");
}

juce::File moduleFile(const juce::String& name)
{
    return juce::File(VANTRELLE_MODULE_DIR).getChildFile(name + ".so");
}

juce::String entryOf(const juce::String& name)
{
    // Any name without the codec_ prefix is held to the container entry.
    return name.startsWith("codec_") ? decoderEntryName : containerEntryName;
}

// The dynamic symbols a module defines, as nm lists them.
juce::StringArray definedDynamicSymbols(const juce::File& module)
{
    juce::ChildProcess nm;
    // A failed start returns its text as if it were a symbol, so the comparison fails and prints
    // the reason.
    if (!nm.start(juce::StringArray{"nm", "-D", "--defined-only", "--format=just-symbols", module.getFullPathName()}))
        return {"nm did not start"};
    juce::StringArray symbols = juce::StringArray::fromLines(nm.readAllProcessOutput().trim());
    symbols.removeEmptyStrings();
    return symbols;
}

struct Unload
{
    void operator()(void* library) const { osal::unloadDynamicLibrary(library); }
};

template <typename Entry>
Entry findEntry(void* library, const char* name)
{
    return reinterpret_cast<Entry>(osal::findDynamicSymbol(library, name));
}
} // namespace

TEST(ModuleExports, EachModuleDefinesExactlyItsOneEntry)
{
    // With no names the loop below would pass without checking anything.
    ASSERT_FALSE(moduleNames().isEmpty());
    for (const juce::String& name : moduleNames())
        EXPECT_EQ(definedDynamicSymbols(moduleFile(name)), juce::StringArray(entryOf(name))) << name;
}

TEST(ModuleExports, EntriesReturnNullForAnyOtherInterfaceVersion)
{
    for (const juce::String& name : moduleNames())
    {
        // The library is unloaded at the end of each pass, so no entry may be called after that.
        const std::unique_ptr<void, Unload> library(
            osal::loadDynamicLibrary(moduleFile(name).getFullPathName().toRawUTF8()));
        ASSERT_NE(library, nullptr) << name;
        if (entryOf(name) == decoderEntryName)
        {
            auto entry = findEntry<DecoderEntry>(library.get(), decoderEntryName);
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_NE(entry(1), nullptr) << name;
            EXPECT_EQ(entry(2), nullptr) << name;
            EXPECT_EQ(entry(0), nullptr) << name;
        }
        else
        {
            auto entry = findEntry<ContainerEntry>(library.get(), containerEntryName);
            ASSERT_NE(entry, nullptr) << name;
            // Containers answer version 2, decoders version 1.
            EXPECT_NE(entry(2), nullptr) << name;
            EXPECT_EQ(entry(1), nullptr) << name;
            EXPECT_EQ(entry(3), nullptr) << name;
        }
    }
}
