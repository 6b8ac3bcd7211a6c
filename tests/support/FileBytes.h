/*
 * Loads a whole file into a byte vector, which is empty if the file does not exist.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return {data, data + block.getSize()};
}
