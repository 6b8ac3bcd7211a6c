// Writes the first-run sample mix as an obfuscated package with the program's own exporter:
//     sample_package_writer <library.db> <package document> <mix name> <file> <seconds> [<file> <seconds> ...]
// The files become tracks of a scratch library; the mix plays them one after the other on
// alternate lanes, each overlapping the next by a 4 s crossfade. Run by scripts/make-sample-package.
#include "exchange/packages/MixPackageExport.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "musicdb/repository/MusicRepository.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr double rate = 44100.0;
constexpr double crossfadeSeconds = 4.0;

juce::int64 addTrack(MusicRepository& library, const juce::File& file)
{
    tl::TrackMd track;
    track.title = file.getFileNameWithoutExtension();
    track.location = file.getFullPathName();
    ScopedTransaction transaction(library);
    const auto id = library.insertTrack(transaction, track);
    transaction.commit();
    return id;
}

void addCrossfade(MixDocument& mix, double start, double end)
{
    auto* transition = new TransitionAudioProcess();
    transition->setEnd(end);
    transition->setStart(start, false, true, false);
    transition->prepare(64, false);
    mix.getTransitions().addProcess(transition);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || argc % 2 != 0)
    {
        std::cerr << "usage: sample_package_writer <library.db> <package document> <mix name> <file> <seconds> ...\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    MusicRepository library(argv[1], MusicRepository::libraryFlags, 2000, "Vantrelle Editor");
    MusicRepository::setCurrent(&library);
    {
        MixDocument mix("");
        mix.setDocumentName(argv[3]);
        double start = 0;
        for (int index = 4; index + 1 < argc; index += 2)
        {
            const double length = juce::String(argv[index + 1]).getDoubleValue() * rate;
            auto* clip = new AudioClip("Clip");
            clip->getLocalContext().setLibraryId(addTrack(library, juce::File(juce::String(argv[index]))));
            clip->setStoredLength(length);
            clip->setStart(start, false, false, false);
            clip->setChannel((index / 2) % 2);
            mix.getTracks().addProcess(clip);
            if (start > 0)
                addCrossfade(mix, start, start + crossfadeSeconds * rate);
            start += length - crossfadeSeconds * rate;
        }
        exportObfuscatedMixWithTracks(mix, juce::File(juce::String(argv[2])), true);
    }
    MusicRepository::setCurrent(nullptr);
    return 0;
}
