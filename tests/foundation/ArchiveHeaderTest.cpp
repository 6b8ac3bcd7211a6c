/*
 * Writes small XML archives to a temporary file and checks the raw text: Boost's header at the
 * very start, well-formedness as judged by xmllint, and the UTF-8 bytes of the title. The narrow
 * writer gets text that is already UTF-8, the wide one gets characters that have to be encoded.
 * Each writer must be destroyed before the file is examined, because the closing tag is written
 * then.
 */
#include "foundation/serialization/Archives.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <fstream>
#include <string>

namespace
{
class ArchiveHeaderTest : public ::testing::Test
{
protected:
    juce::TemporaryFile file{".xml"};

    std::string path() const { return file.getFile().getFullPathName().toStdString(); }
    std::string written() const { return file.getFile().loadFileAsString().toStdString(); }

    // xmllint's verdict on the written file: empty when it is well-formed.
    juce::String xmllintComplaints() const
    {
        juce::ChildProcess xmllint;
        if (!xmllint.start(juce::StringArray{"xmllint", "--noout", file.getFile().getFullPathName()}))
            return "xmllint did not start";
        // The output is read to its end before the exit code is asked for, so the process has
        // finished writing by then.
        const auto output = xmllint.readAllProcessOutput();
        return xmllint.getExitCode() == 0 ? juce::String() : output;
    }

    void expectBoostHeader(const std::string& text) const
    {
        // Taken from the Boost library in use, so the expectation follows a library update.
        const std::string version = std::to_string(boost::archive::BOOST_ARCHIVE_VERSION());
        // rfind with position 0 can match only at the start of the text, so a result of 0 means
        // "begins with".
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                             "<!DOCTYPE boost_serialization>\n"
                             "<boost_serialization signature=\"serialization::archive\" version=\"" +
                                 version + "\">",
                             0),
                  0u)
            << text;
        EXPECT_EQ(xmllintComplaints(), juce::String());
    }
};
} // namespace

TEST_F(ArchiveHeaderTest, NarrowXmlCarriesBoostHeaderAndStoresTextBytesAsTheyAre)
{
    {
        std::ofstream out(path(), std::ios::binary);
        std::string title = "Caf\xC3\xA9";
        // Declared after the stream and so destroyed before it, while the closing tag can still be
        // written.
        auto writer = archiving::openNarrowXmlWriter(out, 0);
        writer << boost::serialization::make_nvp("Title", title);
    }
    expectBoostHeader(written());
    EXPECT_NE(written().find("<Title>Caf\xC3\xA9</Title>"), std::string::npos);
}

TEST_F(ArchiveHeaderTest, WideXmlCarriesBoostHeaderAndIsEncodedAsUtf8)
{
    {
        std::wofstream out(path(), std::ios::binary);
        // U+00E9 must become the bytes C3 A9, and U+4E2D the bytes E4 B8 AD.
        std::wstring title = L"Caf\u00E9 \u4E2D";
        auto writer = archiving::openWideXmlWriter(out, 0);
        writer << boost::serialization::make_nvp("Title", title);
    }
    expectBoostHeader(written());
    EXPECT_NE(written().find("<Title>Caf\xC3\xA9 \xE4\xB8\xAD</Title>"), std::string::npos);

    std::wifstream in(path(), std::ios::binary);
    std::wstring title;
    auto reader = archiving::openWideXmlReader(in, 0);
    reader >> boost::serialization::make_nvp("Title", title);
    EXPECT_EQ(title, L"Caf\u00E9 \u4E2D");
}
