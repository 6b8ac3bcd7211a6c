#include "app/native/SystemFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

namespace native
{
namespace
{
// The file fontconfig matches for a font name; empty when it finds none.
juce::String fontFileFor(const char* name)
{
    // A configuration of our own, released here: fontconfig's global one is never freed.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (config == nullptr)
        return {};
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name)), &FcPatternDestroy);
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

// (ascender - descender) / units per em of face 0 of the file, the metrics JUCE sizes fonts by.
double readHeightPerEm(const juce::String& file)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 1.0;
    double ratio = 1.0;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.toRawUTF8(), 0, &face) == 0)
    {
        if (face->units_per_EM > 0)
            ratio = static_cast<double>(face->ascender - face->descender) / face->units_per_EM;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ratio;
}
} // namespace

juce::String arialFontFile()
{
    return fontFileFor("Arial");
}

juce::String arialFaceName()
{
    return "Liberation Sans";
}

juce::String stockGuiFaceName()
{
    return "Liberation Sans";
}

juce::String menuFaceName()
{
    return "DejaVu Sans";
}

double heightPerEm(const juce::String& faceName)
{
    // Message thread only, like all text drawing.
    static std::map<juce::String, double> ratios;
    const auto found = ratios.find(faceName);
    if (found != ratios.end())
        return found->second;
    const auto file = fontFileFor(faceName.toRawUTF8());
    return ratios[faceName] = file.isEmpty() ? 1.0 : readHeightPerEm(file);
}
} // namespace native
