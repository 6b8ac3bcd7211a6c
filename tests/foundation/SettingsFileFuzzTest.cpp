// Mutants of a settings file the program wrote, opened as at start-up: each either loads as it is or
// is kept aside byte for byte with a warning, and the defaults are used; nothing crashes or hangs.
#include "foundation/logging/Logger.h"
#include "tests/foundation/support/WrittenSettings.h"
#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// One random change of the kinds a damaged disk or a hand edit makes.
void mutate(Bytes& bytes, std::mt19937& random)
{
    const auto at = [&](size_t size) { return size == 0 ? size_t(0) : size_t(random() % size); };
    switch (random() % 6)
    {
        case 0: // a flipped bit
            if (!bytes.empty())
                bytes[at(bytes.size())] ^= std::uint8_t(1u << (random() % 8));
            break;
        case 1: // a cut: bytes lost from the middle or the end
        {
            const size_t from = at(bytes.size());
            bytes.erase(bytes.begin() + long(from), bytes.begin() + long(std::min(bytes.size(), from + 1 + random() % 64)));
            break;
        }
        case 2: // a stretch written twice
        {
            const size_t from = at(bytes.size());
            const Bytes copy(bytes.begin() + long(from), bytes.begin() + long(std::min(bytes.size(), from + random() % 200)));
            bytes.insert(bytes.begin() + long(at(bytes.size())), copy.begin(), copy.end());
            break;
        }
        case 3: // a markup character where text was
        {
            static const char marks[] = "<>/\"'&=!?";
            if (!bytes.empty())
                bytes[at(bytes.size())] = std::uint8_t(marks[random() % (sizeof marks - 1)]);
            break;
        }
        case 4: // deep nesting inserted
        {
            Bytes nested;
            for (int i = int(random() % 400); i > 0; --i)
                nested.insert(nested.end(), {'<', 'a', '>'});
            bytes.insert(bytes.begin() + long(at(bytes.size())), nested.begin(), nested.end());
            break;
        }
        default: // random bytes
            for (int i = int(1 + random() % 8); i > 0; --i)
                bytes.insert(bytes.begin() + long(at(bytes.size())), std::uint8_t(random()));
    }
}
} // namespace

TEST(SettingsFileFuzz, MutantsLoadOrAreKeptAsideWithAWarning)
{
    setLogLevel(0);
    const auto file = settings::userSettingsFile();
    const Bytes written = writeProgramSettings();
    std::mt19937 random(85);
    int keptAside = 0;
    constexpr int mutants = 3000;
    for (int i = 0; i < mutants; ++i)
    {
        Bytes mutant = written;
        for (int changes = int(1 + random() % 3); changes > 0; --changes)
            mutate(mutant, random);
        file.replaceWithData(mutant.data(), mutant.size());

        CapturingLogger logger;
        juce::Logger::setCurrentLogger(&logger);
        settings::getUserSettings().getValue(settings::keys::language);
        settings::closeUserSettings();
        juce::Logger::setCurrentLogger(nullptr);

        const auto kept = damagedSettingsFiles();
        if (kept.isEmpty())
        {
            ASSERT_EQ(fileBytes(file), mutant) << "mutant " << i << " was changed although it loaded";
            ASSERT_TRUE(logger.lines.isEmpty()) << "mutant " << i;
            continue;
        }
        ++keptAside;
        ASSERT_EQ(kept.size(), 1) << "mutant " << i;
        ASSERT_EQ(fileBytes(kept[0]), mutant) << "mutant " << i;
        ASSERT_EQ(logger.lines.size(), 1) << "mutant " << i;
        ASSERT_TRUE(logger.lines[0].startsWith("WRN ** ")) << logger.lines[0];
        kept[0].deleteFile();
    }
    // Both outcomes are exercised.
    EXPECT_GT(keptAside, mutants / 10);
    EXPECT_LT(keptAside, mutants);
}
