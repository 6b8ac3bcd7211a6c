#pragma once

#include "exchange/itunes/CFDictionaryCallbacks.h"
#include "exchange/itunes/SAXEvtHandler.h"

#include <string>
#include <vector>

namespace tl
{
// Turns the XML events of a property list into calls on the callbacks of its dictionaries and
// arrays (CFDictionaryCallbacks.h). Holds only the open elements, the current text and key and one
// callback per open container, so memory does not grow with the document.
//
// An exception from a callback is kept (later events are ignored) and thrown again by
// rethrowStoredError: tl::ImportCancelException and tl::DbErrorException as themselves, anything
// else as std::exception. An "array" directly inside "plist" and elements nested deeper than
// text::maxXmlNesting fail the same way with std::exception.
class CFDictionaryParser : public SAXEvtHandler
{
public:
    explicit CFDictionaryParser(ICFDictionaryPlistCallback& plist);

    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;
    void characters(const char* bytes, int length) override;
    void rethrowStoredError() override;

private:
    enum class StoredError { none, cancel, database, standard, other };

    template <typename Action>
    void guarded(Action&& action);
    void openElement(const std::string& name);
    void closeElement(const std::string& name);
    void openDict(const std::string& parent);
    void openArray(const std::string& parent);
    void closeDict(const std::string& parent);
    void closeArray(const std::string& parent);
    // Calls action(callback, key) with the callback of the dict or array that the element lies in,
    // when somebody reads that container; inside an array the key is empty.
    template <typename Action>
    void withEnclosing(const std::string& parent, Action&& action);
    void deliverValue(const std::string& name);

    ICFDictionaryPlistCallback& plist;
    StoredError storedError = StoredError::none;
    int storedDbCode = 0;
    std::vector<ICFDictionaryDictCallback*> dicts;   // entries may be null: that container is not read
    std::vector<ICFDictionaryArrayCallback*> arrays; // likewise
    std::vector<std::string> path;                   // the open elements' names, lower-cased
    std::string text;                                // character data since the last element start
    juce::String key;                                // the text of the last "key" element
};
} // namespace tl
