// Loading a mix written on another computer, with its clips pointed at this library.
#include "foundation/logging/Logger.h"
#include "foundation/text/BoundedXml.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/document/TrackRemapping.h"
#include "mixmodel/document/XmlElementText.h"

namespace
{
// The written tree begins at its root element, so the declaration and document type are put back
// in front of it before loading.
const char* const remappedTextPrefix = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                                       "<!DOCTYPE boost_serialization>\n";
} // namespace

juce::String MixDocument::importRemappingTracks(const juce::String& text, bool imported)
{
    juce::String parseError;
    const std::unique_ptr<juce::XmlElement> root = text::parseBoundedXml(text, parseError);
    if (root == nullptr)
    {
        // The parser's detail goes to the log, while the caller gets a fixed text.
        logWarning("Mix import: " + parseError);
        return "Failed to load XML";
    }
    // Only the tree has changed so far, so an error here leaves the document as it was.
    if (const juce::String error = remapLibraryIds(*root); error.isNotEmpty())
        return error;
    return loadFromXmlString(remappedTextPrefix + writeElementText(*root), imported);
}
