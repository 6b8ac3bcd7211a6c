// Documents from other computers are outside input: whatever they hold loads with an error text or
// loads, and never crashes or exhausts memory.
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/mixmodel/support/MixFileForm.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
juce::String sampleText()
{
    MixDocument document("origin");
    fillSampleMix(document, "Crafted");
    juce::String text;
    document.toXmlText(text, false, false);
    return text;
}

// The sample mix saved in its file form at `file`; returns the file's bytes.
juce::MemoryBlock savedSampleFile(const juce::File& file)
{
    MixDocument document("origin");
    fillSampleMix(document, "Crafted");
    // saveToFile returns an error text, empty on success. EXPECT is used because the ASSERT macros
    // of GoogleTest cannot stand in a function that returns a value.
    EXPECT_EQ(document.saveToFile(file.getFullPathName()), "");
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

// Each caller passes a name of its own, so tests that run side by side do not overwrite one
// another's file.
juce::File homeFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

std::string sampleNarrowXml()
{
    MixDocument document("origin");
    fillSampleMix(document, "Crafted");
    return narrowXmlOf(document);
}

// The pattern is a regular expression, and a dollar sign in the replacement refers to a group.
// Without a match the text comes back unchanged, so a caller has to make sure that its damage took
// effect.
std::string replacedOnce(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
}
} // namespace

TEST(CraftedDocuments, CountsFarBeyondTheirDataLoadWithAnErrorText)
{
    const std::string text = sampleText().toStdString();
    // 5000000 is far above the real counts, 4294967295 is the largest unsigned 32-bit number and
    // 18446744073709551615 the largest unsigned 64-bit one.
    for (const std::string& count : {"5000000", "4294967295", "18446744073709551615"})
    {
        // One count is raised at a time. A pattern without a match would leave the sample intact,
        // which then loads and fails the check below.
        const std::vector<std::string> crafted{
            replacedOnce(text, "<count>3</count>", "<count>" + count + "</count>"),
            replacedOnce(text, "<count>1</count>", "<count>" + count + "</count>"),
        };
        for (const std::string& document : crafted)
        {
            // The braces matter: with round brackets this would declare a function that returns a
            // MixDocument.
            MixDocument loaded{juce::String()};
            EXPECT_TRUE(loaded.loadFromXmlString(document, true).startsWith("Document load error ('")) << count;
        }
    }
}

TEST(CraftedDocuments, TruncatedTextAndFilesLoadWithAnErrorText)
{
    const juce::String text = sampleText();
    // Starts with an empty text and stops early enough that at least 31 characters are missing,
    // more than the 22 of the closing root tag.
    for (int length = 0; length < text.length() - 30; length += 41)
    {
        MixDocument loaded{juce::String()};
        EXPECT_NE(loaded.loadFromXmlString(text.substring(0, length), true), "") << length;
    }

    const juce::File file = homeFile("cut.vrk");
    const juce::MemoryBlock bytes = savedSampleFile(file);
    // Cuts the stored bytes at 0, 13, 26 and so on, so the cuts are spread over the whole file.
    for (size_t length = 0; length < bytes.getSize(); length += 13)
    {
        file.replaceWithData(bytes.getData(), length);
        MixDocument loaded{juce::String()};
        EXPECT_NE(loaded.loadFromFile(file.getFullPathName()), "") << length;
    }
}

TEST(CraftedDocuments, GarbledNumbersAndBytesNeverCrash)
{
    // Numbers steer the reader most: counts, versions, class and object ids and references.
    const juce::String text = sampleText();
    std::vector<int> digitPositions;
    for (int i = 0; i < text.length(); ++i)
        if (juce::CharacterFunctions::isDigit(text[i]))
            digitPositions.push_back(i);
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    juce::Random random(7);
    for (int round = 0; round < 1000; ++round)
    {
        std::wstring garbled = text.toWideCharPointer();
        // Two draws can hit the same position or put back the digit that was there, so a round may
        // leave the text intact. That is one reason why an empty error is accepted below.
        for (int changes = 0; changes < 2; ++changes)
            garbled[static_cast<std::size_t>(digitPositions[static_cast<std::size_t>(
                random.nextInt(static_cast<int>(digitPositions.size())))])] = static_cast<wchar_t>('0' + random.nextInt(10));
        MixDocument loaded{juce::String()};
        const juce::String error = loaded.loadFromXmlString(juce::String(garbled.c_str()), true);
        EXPECT_TRUE(error.isEmpty() || error.startsWith("Document load error ('")) << error;
    }

    const juce::File file = homeFile("garbled.vrk");
    const juce::MemoryBlock original = savedSampleFile(file);
    for (int round = 0; round < 100; ++round)
    {
        juce::MemoryBlock garbled(original);
        // The mask runs from 1 to 255 and is never 0, so the byte does change: 0x41 with mask 1
        // becomes 0x40.
        garbled[random.nextInt(static_cast<int>(garbled.getSize()))] ^= static_cast<char>(1 + random.nextInt(255));
        file.replaceWithData(garbled.getData(), garbled.getSize());
        // A change in the zlib trailer, which the reader never reaches, still loads.
        MixDocument loaded{juce::String()};
        const juce::String error = loaded.loadFromFile(file.getFullPathName());
        EXPECT_TRUE(error.isNotEmpty() || loaded.getTracks().getProcessCount() == 3) << round;
    }
}

TEST(CraftedDocuments, LoopsStillReferToTheirParentsButNoProcessIsListedTwice)
{
    MixDocument document("origin");
    addLoopChain(document);
    addTransition(document, 0, 1000);
    addTransition(document, 2000, 3000);
    juce::String text;
    ASSERT_EQ(document.toXmlText(text, false, false), "");

    MixDocument loaded{juce::String()};
    ASSERT_EQ(loaded.loadFromXmlString(text, true), "");
    vexolin::audioengine::AudioProcess* loadedChain = nullptr;
    vexolin::audioengine::AudioProcess* loadedOuter = nullptr;
    vexolin::audioengine::AudioProcess* loadedInner = nullptr;
    loaded.getTracks().getProcess(0, &loadedChain);
    auto& chainContainer = dynamic_cast<vexolin::audioengine::StreamedAudioProcess&>(*loadedChain);
    chainContainer.getProcess(0, &loadedOuter);
    chainContainer.getProcess(1, &loadedInner);
    // Pointers are compared, so the parent has to be the loop listed in the chain and not a second
    // copy of it.
    EXPECT_EQ(dynamic_cast<LoopAudioProcess&>(*loadedInner).getParentLoop(), loadedOuter);

    // The second transition replaced by a reference to the first: both would own one object.
    std::smatch first;
    const std::string stored = text.toStdString();
    // Takes the object id of the first stored transition. The first object of a class carries
    // class_name; a later one names its class by class_id_reference, which the next pattern relies
    // on.
    ASSERT_TRUE(std::regex_search(stored, first, std::regex("class_name=\"Transition\"[^>]*object_id=\"_(\\d+)\"")));
    const std::size_t transitions = stored.find("<Transitions");
    // Works on the part from the transitions onward, so similar items among the tracks stay
    // untouched. The item that ends the process list keeps its class reference, but its content
    // gives way to a reference to the first transition's object id.
    const std::string twice = stored.substr(0, transitions) + std::regex_replace(
        stored.substr(transitions), std::regex("<item class_id_reference=\"(\\d+)\" object_id=\"_\\d+\">[\\s\\S]*?</item>(\\s*</Processes>)"),
        "<item class_id_reference=\"$1\" object_id_reference=\"_" + first[1].str() + "\"></item>$2");
    // Guards against a pattern that found nothing, which would leave two separate transitions.
    ASSERT_NE(twice, stored);
    MixDocument listedTwice{juce::String()};
    const juce::String error = listedTwice.loadFromXmlString(twice, true);
    EXPECT_TRUE(error.startsWith("Document load error ('")) << error;
    // The first transition is kept although the load failed; the repeated one is not added beside
    // it.
    EXPECT_EQ(listedTwice.getTransitions().getProcessCount(), 1);
}

// Damage that once crashed the readers or held them for minutes, in the file form and in the text
// form where it applies: each loads with an error text, or loads.
TEST(CraftedDocuments, RepeatedElementsOpenRootsNulAndHugeMapCountsLoadWithAnErrorText)
{
    const std::string xml = sampleNarrowXml();
    const std::string document = xml.substr(xml.find("<MixDocument"), xml.find("</boost_serialization>") - xml.find("<MixDocument"));
    const std::string nameElement = "<DocumentName>Crafted</DocumentName>";
    struct Damage
    {
        const char* what;
        std::string xml;
    };
    // The explicit length 18 keeps the NUL: 7 characters of tag, 5 of music, the NUL and 5 of
    // DnsId. A string built without a length would stop at the NUL and lose the rest.
    const std::vector<Damage> damages{
        // Boost compared "Genre" with the longer name, reading past "Genre".
        {"name written twice", replacedOnce(xml, nameElement, nameElement + nameElement)},
        {"root left open", replacedOnce(xml, "</boost_serialization>", "")},
        {"document twice", replacedOnce(xml, "</boost_serialization>", document + "</boost_serialization>")},
        // Boost's wide-text conversion appended the NUL forever.
        {"NUL in a map key", replacedOnce(xml, "<first>musicDnsId", std::string("<first>music\0DnsId", 18))},
        {"NUL under a huge map count", replacedOnce(replacedOnce(xml, "<count>2</count>", "<count>5000000</count>"),
                                                    "<first>musicDnsId", std::string("<first>music\0DnsId", 18))},
        {"huge map count", replacedOnce(xml, "<count>2</count>", "<count>5000000</count>")},
    };
    const juce::File file = homeFile("damaged.vrk");
    for (const Damage& damage : damages)
    {
        // Without this check, a pattern that found nothing would show up below as damage that the
        // reader accepted.
        ASSERT_NE(damage.xml, xml) << damage.what;
        writeMixFileForm(file, damage.xml);
        MixDocument loaded{juce::String()};
        EXPECT_NE(loaded.loadFromFile(file.getFullPathName()), "") << damage.what;
    }

    const juce::String text = sampleText();
    const juce::String wideName = "<DocumentName>Crafted</DocumentName>";
    for (const juce::String& damaged : {text.replaceFirstOccurrenceOf(wideName, wideName + wideName),
                                        text.replaceFirstOccurrenceOf("</boost_serialization>", "")})
    {
        MixDocument loaded{juce::String()};
        EXPECT_TRUE(loaded.loadFromXmlString(damaged, true).startsWith("Document load error ('"));
    }
}

// Names are compared by their nesting, not by boost against the expected name: an element renamed
// consistently, even to a longer name, still loads.
TEST(CraftedDocuments, ConsistentlyRenamedElementLoads)
{
    // The inner call renames the opening tag and the outer one the closing tag. Changing just one
    // would break the nesting.
    const std::string renamed = replacedOnce(replacedOnce(sampleNarrowXml(), "<Genre>", "<GenreOfTheWholeMix>"),
                                             "</Genre>", "</GenreOfTheWholeMix>");
    const juce::File file = homeFile("renamed.vrk");
    writeMixFileForm(file, renamed);
    MixDocument loaded{juce::String()};
    EXPECT_EQ(loaded.loadFromFile(file.getFullPathName()), "");
    EXPECT_EQ(loaded.getDocumentName(), "Crafted");
    EXPECT_EQ(loaded.getTracks().getProcessCount(), 3);
}

// A re-loop listed before its loop stores that loop whole in its "Parent". Texts where no list takes
// such a parent, or that fail after it or inside it, load or report an error, and every loop they
// built is freed (the leak check of the sanitized run tells).
TEST(CraftedDocuments, LoopParentStoredWholeIsFreedWhenNoListTakesIt)
{
    MixDocument document("origin");
    addLoopChain(document, true);
    juce::String saved;
    ASSERT_EQ(document.toXmlText(saved, false, false), "");
    const std::string text = saved.toStdString();
    std::smatch listed;
    // Finds the list entry that merely refers to an object stored earlier: the loop's own place in
    // the chain, after it was written whole as a parent.
    ASSERT_TRUE(std::regex_search(text, listed, std::regex(R"(<item class_id_reference="\d+" object_id_reference="_\d+"></item>)")));
    const auto reference = static_cast<std::size_t>(listed.position(0));
    // Searches backward from that entry for the closest count of 2, so an equal count further up
    // in the text is not taken.
    const std::size_t count = text.rfind("<count>2</count>", reference);
    ASSERT_NE(count, std::string::npos);
    // Lowers the count to 1 and cuts the entry out, so the loop exists as a parent but in no list.
    // 16 is the length of the count element; its replacement is equally long, which keeps offsets
    // up to the entry valid.
    const std::string unlisted = text.substr(0, count) + "<count>1</count>" +
                                 text.substr(count + 16, reference - count - 16) +
                                 text.substr(reference + listed.length(0));
    // Needs no check of its own: if nothing is found, the next search starts at npos and fails
    // too, and the assert after it catches both.
    const std::size_t parentStart = text.find("<Parent class_id");
    const std::size_t parentIterations = text.find("<Iterations>", parentStart);
    ASSERT_NE(parentIterations, std::string::npos);
    std::string damagedParent = text;
    // 12 is the length of the opening tag, so the letter lands right before the number and loading
    // fails inside the parent.
    damagedParent.insert(parentIterations + 12, "x");

    {
        MixDocument loaded{juce::String()};
        ASSERT_EQ(loaded.loadFromXmlString(saved, true), "");
        vexolin::audioengine::AudioProcess* chain = nullptr;
        vexolin::audioengine::AudioProcess* inner = nullptr;
        vexolin::audioengine::AudioProcess* outer = nullptr;
        loaded.getTracks().getProcess(loaded.getTracks().getProcessCount() - 1, &chain);
        auto& chainContainer = dynamic_cast<vexolin::audioengine::StreamedAudioProcess&>(*chain);
        chainContainer.getProcess(0, &inner);
        chainContainer.getProcess(1, &outer);
        // In the intact text the entry at index 1 resolves to the very object that was read as the
        // parent of index 0.
        EXPECT_EQ(dynamic_cast<LoopAudioProcess&>(*inner).getParentLoop(), outer);
    }
    {
        MixDocument loaded{juce::String()};
        ASSERT_EQ(loaded.loadFromXmlString(unlisted, true), "");
        vexolin::audioengine::AudioProcess* chain = nullptr;
        vexolin::audioengine::AudioProcess* inner = nullptr;
        loaded.getTracks().getProcess(loaded.getTracks().getProcessCount() - 1, &chain);
        auto& chainContainer = dynamic_cast<vexolin::audioengine::StreamedAudioProcess&>(*chain);
        ASSERT_EQ(chainContainer.getProcessCount(), 1);
        chainContainer.getProcess(0, &inner);
        // The chain lists one process, so the test reaches this parent through the inner loop
        // alone.
        EXPECT_NE(dynamic_cast<LoopAudioProcess&>(*inner).getParentLoop(), nullptr);
    }
    // The first text ends where the entry was cut out, so it fails after the parent was read; the
    // second fails while the parent is being read.
    for (const std::string& failing : {unlisted.substr(0, reference), damagedParent})
    {
        MixDocument loaded{juce::String()};
        EXPECT_TRUE(loaded.loadFromXmlString(juce::String(failing), true).startsWith("Document load error ('"));
    }
}
