#pragma once

#include <functional>

// Runs the JUCE message loop on the calling thread (the message thread) in short turns until done()
// holds or timeoutMs passed; returns done(). A test that only lets queued messages run passes a
// done() that never holds.
bool runMessagesUntil(const std::function<bool()>& done, int timeoutMs);
