// The wide XML text forms of a document: streams, strings and UTF-8 files.
#include "foundation/files/ReplaceFile.h"
#include "foundation/serialization/Archives.h"
#include "foundation/serialization/CheckedXmlReading.h"
#include "mixmodel/archive/MixDocumentArchiveIdentity.h"
#include "mixmodel/document/DocumentErrorText.h"

#include <boost/archive/detail/utf8_codecvt_facet.hpp>

#include <fstream>
#include <sstream>

using boost::serialization::make_nvp;

juce::String MixDocument::writeXmlText(std::wostream& out, bool reduced, bool structured)
{
    const unsigned flags = (reduced ? archiving::reducedArchive : archiving::noArchiveFlags)
                           | (structured ? archiving::structuredEnvelopes : archiving::noArchiveFlags);
    try
    {
        auto archive = archiving::openWideXmlWriter(out, flags);
        // Stored through a pointer, so the root element carries the object's identity.
        const MixDocument* const self = this;
        archive << make_nvp("MixDocument", self);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

juce::String MixDocument::toXmlText(juce::String& text, bool reduced, bool structured)
{
    newDocument = false;
    std::wostringstream out;
    const juce::String error = writeXmlText(out, reduced, structured);
    text = juce::String(out.str().c_str());
    return error;
}

juce::String MixDocument::saveXmlTextFile(const juce::String& path, bool structured)
{
    juce::String error;
    const bool replaced = replaceFileWith(juce::File(path), [&](const juce::File& beside) {
        std::wofstream file(beside.getFullPathName().toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
        error = writeXmlText(file, false, structured);
        try
        {
            // After a failed write (a full disk), closing the wide stream can throw as well.
            file.close();
        }
        catch (const std::exception&)
        {
            file.setstate(std::ios::badbit);
        }
        if (error.isEmpty() && !file)
            error = "output stream error";
        return error.isEmpty();
    });
    if (error.isEmpty() && !replaced)
        error = "Cannot replace " + path;
    return error;
}

juce::String MixDocument::readXmlText(std::wistream& in, bool imported)
{
    try
    {
        // The archive decodes UTF-8 on the stream it reads, which is the check's, so it is set here.
        in.imbue(std::locale(in.getloc(), new boost::archive::detail::utf8_codecvt_facet));
        archiving::readCheckedXml(in, imported ? archiving::importedArchive : archiving::noArchiveFlags,
                                  [this](auto& archive) { archive >> make_nvp("MixDocument", *this); });
    }
    catch (const std::exception& error)
    {
        // Text from other computers is outside input: whatever it makes fail is reported, not thrown.
        return documentErrorText("Document load error", error);
    }
    fixUpAfterLoad();
    return {};
}

juce::String MixDocument::loadFromXmlString(const juce::String& text, bool imported)
{
    newDocument = false;
    std::wistringstream in(text.toWideCharPointer());
    return readXmlText(in, imported);
}

juce::String MixDocument::loadFromXmlFile(const juce::String& path, bool imported)
{
    std::wifstream in(path.toStdString(), std::ios::in | std::ios::binary);
    return readXmlText(in, imported);
}
