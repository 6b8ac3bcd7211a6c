#include "app/native/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace native
{
juce::String arialFontFile()
{
    // A configuration of our own, released here: fontconfig's global one is never freed.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (config == nullptr)
        return {};
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("Arial")), &FcPatternDestroy);
    if (pattern == nullptr)
        return {};
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(config.get(), pattern.get(), &result),
                                                                  &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (match == nullptr || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return {};
    return juce::String::fromUTF8(reinterpret_cast<const char*>(file));
}
} // namespace native
