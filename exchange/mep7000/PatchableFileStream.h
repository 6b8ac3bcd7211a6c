#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace mep7000
{
// A file output stream with a buffer of its own in which seeking back stays as long as the position
// is still buffered, so patching an atom's sizes costs no write to the file. The file is emptied
// when opened.
class PatchableFileStream : public juce::OutputStream
{
public:
    PatchableFileStream(const juce::File& file, size_t bufferSize);
    ~PatchableFileStream() override;

    bool openedOk() const { return file.openedOk(); }
    // The file's state: a failed write shows here after flush.
    juce::Result getStatus() const { return failed ? juce::Result::fail("not written") : file.getStatus(); }

    void flush() override;
    juce::int64 getPosition() override { return bufferStart + static_cast<juce::int64>(cursor); }
    bool setPosition(juce::int64 position) override;
    bool write(const void* data, size_t bytes) override;

private:
    void writeBuffer();

    juce::FileOutputStream file;
    std::vector<char> buffer;
    juce::int64 bufferStart = 0; // the file offset of the buffer's first byte
    size_t used = 0;             // bytes of the buffer that hold data
    size_t cursor = 0;           // the write position in the buffer, at most used
    bool failed = false;
};
} // namespace mep7000
