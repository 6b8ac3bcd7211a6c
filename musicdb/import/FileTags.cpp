/*
 * Opens a file as a container through the plug-in manager so that tags receives what is reported,
 * and returns quietly when the file cannot be opened.
 */
#include "musicdb/import/FileTags.h"

#include "audioengine/plugin_host/AudioPluginManager.h"
#include "plugins/common/ContainerHandle.h"

#include <memory>

void readFileTags(const juce::File& file, quellor::ITag& tags)
{
    std::unique_ptr<juce::FileInputStream> stream = file.createInputStream();
    if (stream == nullptr || !stream->openedOk())
        return;
    // Declared after stream, which it reads from, and so destroyed before it.
    quellor::SeekableJuceInputStream reader(stream.get(), false);
    quellor::ContainerHandle handle;
    quellor::AudioPluginManager::getInstance().openContainer(&reader, &handle, &tags, true);
    handle.release();
}
