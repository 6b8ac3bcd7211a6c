/*
 * Roots the process graph: structure changes arriving from below become a signal, and processes
 * can be looked up by path.
 */
#include "audioengine/graph/AudioEngine.h"

#include <string_view>

namespace vexolin::audioengine
{
namespace
{
AudioProcess* findChild(AudioProcessContainer& container, std::string_view name)
{
    AudioProcess* child = nullptr;
    for (int i = 0; container.getProcess(i, &child); ++i)
        if (name == child->getName())
            return child;
    return nullptr;
}
} // namespace

AudioEngine::AudioEngine() : StreamedAudioProcess("Main") {}

void AudioEngine::structureChanged()
{
    structureChangedSignal.emit();
}

AudioProcess* AudioEngine::findProcess(const std::string& path, AudioProcessContainer* start)
{
    AudioProcessContainer* container = start != nullptr ? start : this;
    AudioProcess* found = nullptr;
    std::string_view rest = path;
    while (container != nullptr)
    {
        const auto slash = rest.find('/');
        // For "A/B" the first pass looks up "A" and the second "B"; without a slash, substr takes
        // all that remains.
        found = findChild(*container, rest.substr(0, slash));
        if (found == nullptr || slash == std::string_view::npos)
            return found;
        rest.remove_prefix(slash + 1);
        // A child that is no container gives null here, so a path that goes on beneath it ends in
        // null.
        container = dynamic_cast<AudioProcessContainer*>(found);
    }
    return nullptr;
}
} // namespace vexolin::audioengine
