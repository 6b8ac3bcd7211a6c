#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace tl
{
class ICFDictionaryArrayCallback;

// Receives the contents of one property-list dictionary. Every value operation gets the current
// key (the text of the last "key" element); onValueText follows each typed operation with the
// value's raw text. onArray and onDict answer the callback for the nested container, or null to
// let it pass unread; the matching End operation gets that callback back.
class ICFDictionaryDictCallback
{
public:
    virtual ~ICFDictionaryDictCallback() = default;
    virtual void onDate(const juce::String& key, juce::int64 millisecondsUtc) {}
    virtual void onData(const juce::String& key, const juce::MemoryBlock& bytes) {}
    virtual void onBool(const juce::String& key, bool value) {}
    virtual void onString(const juce::String& key, const char* utf8) {}
    virtual void onReal(const juce::String& key, double value) {}
    virtual void onInteger(const juce::String& key, std::int64_t value) {}
    virtual void onValueText(const juce::String& key, const char* utf8, std::size_t length) {}
    virtual ICFDictionaryArrayCallback* onArray(const juce::String& key) { return nullptr; }
    virtual void onArrayEnd(ICFDictionaryArrayCallback* array) {}
    virtual ICFDictionaryDictCallback* onDict(const juce::String& key) { return nullptr; }
    virtual void onDictEnd(ICFDictionaryDictCallback* dict) {}
};

// Receives the containers of one array: onArray and onDict are called with an empty key. Values
// inside an array go to the dictionary that encloses it.
class ICFDictionaryArrayCallback : public ICFDictionaryDictCallback
{
};

// Receives the document's top-level dictionary.
class ICFDictionaryPlistCallback
{
public:
    virtual ~ICFDictionaryPlistCallback() = default;
    virtual ICFDictionaryDictCallback* onRootDict() = 0;
    virtual void onRootDictEnd(ICFDictionaryDictCallback* dict) = 0;
};
} // namespace tl
