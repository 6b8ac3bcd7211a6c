/*
 * Follows a property list's nesting with three stacks: the open element names, and one stack of
 * callbacks each for dicts and arrays. Character data gathers in text; the end of a key element
 * stores it as the current key, and the end of a value element delivers it under that key. Each
 * event runs through guarded, so the first exception is kept instead of leaving the handler, and
 * whoever drives the parse must call rethrowStoredError to learn of it.
 */
#include "exchange/itunes/CFDictionaryParser.h"

#include "exchange/itunes/PlistValues.h"
#include "foundation/text/BoundedXml.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/import/IImport.h"

#include <algorithm>
#include <exception>

namespace tl
{
namespace
{
// Changes ASCII letters only, independent of the locale: 'D' (68) becomes 'd' (100), and bytes of
// multi-byte characters stay as they are.
std::string lowerCased(const char* name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// A nesting no property list needs; kept so that a hostile file cannot grow the stacks without end.
class NestedTooDeeply : public std::exception
{
};

class ArrayInsidePlist : public std::exception
{
};
} // namespace

CFDictionaryParser::CFDictionaryParser(ICFDictionaryPlistCallback& plist) : plist(plist)
{
    // Starting capacities that spare reallocations, not limits.
    path.reserve(16);
    text.reserve(10000);
}

template <typename Action>
void CFDictionaryParser::guarded(Action&& action)
{
    // After the first failure nothing else runs, so the stacks stay as they were and a later error
    // cannot hide the first.
    if (storedError != StoredError::none)
        return;
    try
    {
        action();
    }
    catch (const ImportCancelException&)
    {
        storedError = StoredError::cancel;
    }
    catch (const DbErrorException& error)
    {
        storedError = StoredError::database;
        // The result code is all that is kept of a database error; rethrowStoredError builds a new
        // exception from it.
        storedDbCode = error.getResultCode();
    }
    catch (const std::exception&)
    {
        storedError = StoredError::standard;
    }
    catch (...)
    {
        storedError = StoredError::other;
    }
}

void CFDictionaryParser::startElement(const char* name, const char**)
{
    guarded([&] { openElement(lowerCased(name)); });
}

void CFDictionaryParser::endElement(const char* name)
{
    guarded([&] { closeElement(lowerCased(name)); });
}

void CFDictionaryParser::characters(const char* bytes, int length)
{
    guarded([&] { text.append(bytes, static_cast<std::size_t>(length)); });
}

void CFDictionaryParser::rethrowStoredError()
{
    switch (storedError)
    {
    case StoredError::none:
        return;
    case StoredError::cancel:
        throw ImportCancelException();
    case StoredError::database:
        throw DbErrorException(storedDbCode);
    case StoredError::standard:
    case StoredError::other:
        throw std::exception();
    }
}

void CFDictionaryParser::openElement(const std::string& name)
{
    // Checked before the push, so path never holds more than maxXmlNesting names.
    if (static_cast<int>(path.size()) >= text::maxXmlNesting)
        throw NestedTooDeeply();
    const std::string parent = path.empty() ? std::string() : path.back();
    path.push_back(name);
    if (name == "dict")
        openDict(parent);
    else if (name == "array")
        openArray(parent);
    // Drops the white space between elements: in a key followed by a line break and a string, the
    // break is gone before the string's own text arrives.
    text.clear();
}

void CFDictionaryParser::closeElement(const std::string& name)
{
    if (path.empty())
        return;
    // Popped first, so that the back of path is the parent of the element that ends.
    path.pop_back();
    const std::string parent = path.empty() ? std::string() : path.back();
    if (name == "dict")
        closeDict(parent);
    else if (name == "array")
        closeArray(parent);
    else if (name == "key")
        key = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
    else if (name != "plist")
        deliverValue(name);
}

// Every open dict and array has its entry, null when nobody reads it, so that the ends match.
void CFDictionaryParser::openDict(const std::string& parent)
{
    // Stays null when the enclosing container is itself unread, because withEnclosing then calls
    // nothing. A whole subtree is passed over this way once its outermost callback is null.
    ICFDictionaryDictCallback* callback = nullptr;
    if (parent == "plist")
        callback = plist.onRootDict();
    else
        withEnclosing(parent, [&](auto& container, const juce::String& name) { callback = container.onDict(name); });
    dicts.push_back(callback);
}

void CFDictionaryParser::openArray(const std::string& parent)
{
    if (parent == "plist")
        throw ArrayInsidePlist();
    ICFDictionaryArrayCallback* callback = nullptr;
    withEnclosing(parent, [&](auto& container, const juce::String& name) { callback = container.onArray(name); });
    arrays.push_back(callback);
}

void CFDictionaryParser::closeDict(const std::string& parent)
{
    if (dicts.empty())
        return;
    ICFDictionaryDictCallback* closed = dicts.back();
    // Removed before withEnclosing looks at the stack; otherwise a dict inside a dict would be
    // reported to itself instead of to its encloser.
    dicts.pop_back();
    if (closed == nullptr)
        return;
    if (parent == "plist")
        plist.onRootDictEnd(closed);
    else
        withEnclosing(parent, [&](auto& container, const juce::String&) { container.onDictEnd(closed); });
}

void CFDictionaryParser::closeArray(const std::string& parent)
{
    if (arrays.empty())
        return;
    ICFDictionaryArrayCallback* closed = arrays.back();
    arrays.pop_back();
    if (closed != nullptr)
        withEnclosing(parent, [&](auto& container, const juce::String&) { container.onArrayEnd(closed); });
}

template <typename Action>
void CFDictionaryParser::withEnclosing(const std::string& parent, Action&& action)
{
    // The parent is the innermost open element, so the last entry of the stack for its kind is the
    // parent's own.
    if (parent == "dict" && !dicts.empty() && dicts.back() != nullptr)
        action(*dicts.back(), key);
    else if (parent == "array" && !arrays.empty() && arrays.back() != nullptr)
        action(*arrays.back(), juce::String());
}

void CFDictionaryParser::deliverValue(const std::string& name)
{
    // The innermost open dict receives the value even from within an array, and the key is then
    // still the array's: key K with an array of strings a and b gives onString(K, a) and
    // onString(K, b).
    if (dicts.empty() || dicts.back() == nullptr)
        return;
    ICFDictionaryDictCallback& target = *dicts.back();
    // Points into text, which the next element start clears: a callback that wants the value later
    // must copy it.
    const char* raw = text.c_str();
    if (name == "string")
        target.onString(key, raw);
    else if (name == "integer")
        target.onInteger(key, plist::parseInteger(raw));
    else if (name == "date")
        target.onDate(key, plist::parseDate(raw));
    else if (name == "true" || name == "false")
        target.onBool(key, name == "true");
    else if (name == "real")
        target.onReal(key, plist::parseReal(raw));
    else if (name == "data")
        target.onData(key, plist::parseData(raw));
    else
        return;
    target.onValueText(key, raw, text.size());
}
} // namespace tl
