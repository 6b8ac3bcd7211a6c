/*
 * Turns a copy's result into at most one message box. The first three codes must match the whole
 * value, while the last two are tested as bits and may be combined with others. The order decides
 * what is reported: 0x30 holds both bits but shows only the unsupported files. A result of 0 shows
 * nothing.
 */
#include "libraryviews/tracks/DeviceTrackCopy.h"

#include "foundation/dialogs/MessageBoxService.h"

namespace
{
constexpr int tooLarge = 64;
constexpr int alreadyOnDevice = 8;
constexpr int unanalysed = 1;
constexpr int unsupportedType = 0x10;
constexpr int fileNotFound = 0x20;

void showBox(const juce::String& titleKey, const juce::String& message)
{
    showMessageBox(juce::translate(titleKey), message);
}

// The count followed by the singular or plural text.
juce::String countText(int count, const juce::String& singleKey, const juce::String& multiKey)
{
    // The number and the text are joined directly, so any space between them has to come from the
    // translation. Zero takes the plural text.
    return juce::String(count) + juce::translate(count == 1 ? singleKey : multiKey);
}
} // namespace

void reportDeviceCopyResult(int result, int unsupportedCount, int missingCount)
{
    if (result == tooLarge)
        showBox("tracks_size_to_big_title", juce::translate("tracks_size_to_big_message"));
    else if (result == alreadyOnDevice)
        showBox("tracks_exist_on_device_title", juce::translate("tracks_exist_on_device_message"));
    else if (result == unanalysed)
        showBox("cant_copy_unanalysed_tracks_title", juce::translate("cant_copy_unanalysed_tracks_message"));
    else if ((result & unsupportedType) != 0)
        showBox("copy_file_type_not_supported_title",
                countText(unsupportedCount, "single_copy_file_type_not_supported_text",
                          "multi_copy_file_type_not_supported_text"));
    else if ((result & fileNotFound) != 0)
        showBox("copy_file_not_found_title",
                countText(missingCount, "single_copy_file_not_found_text", "multi_copy_file_not_found_text"));
}
