/*
 * Scans XML archive text while passing it on unchanged, and throws when its nesting or its class
 * and object numbers do not fit. Each character drives a state machine that gathers one tag's name
 * and identity attributes; the end of a start tag checks them, and an end tag must match the
 * innermost open one. Class and object counts build up across tags, so one instance has to see one
 * text in order from its beginning.
 */
#include "foundation/serialization/XmlArchiveIdCheck.h"

#include <algorithm>
#include <ios>
#include <utility>

namespace
{
// Longer values are no identity a writer gives, and are cut so a crafted text cannot grow them.
constexpr std::size_t longestKeptText = 24;
// No element name a writer gives comes near this.
constexpr std::size_t longestTagName = 256;
// Cannot collide with a real class, since numberOf never returns a negative number.
constexpr std::int64_t noClass = -1;

[[noreturn]] void refuse(const char* why = "archive identities out of sequence")
{
    throw std::ios_base::failure(why);
}

// The decimal number after `prefix`; refuses anything else.
std::int64_t numberOf(const std::string& text, const char* prefix = "")
{
    // The minimum keeps substr in range when the text is shorter than the prefix. With prefix "_",
    // "_12" gives 12 and "12" is refused. Eighteen digits at most always fit in 64 bits, so stoll
    // cannot overflow.
    const std::string_view digits = std::string_view(text).substr(std::min(text.size(), std::char_traits<char>::length(prefix)));
    if (text.rfind(prefix, 0) != 0 || digits.empty() || digits.size() > 18
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        refuse();
    return std::stoll(std::string(digits));
}

template <class Char>
bool isSpace(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Cutting cannot create a match: the longest attribute name looked for has 19 characters, and a
// value cut at 24 still has too many digits for numberOf.
void keep(std::string& text, char c)
{
    if (text.size() < longestKeptText)
        text.push_back(c);
}

// Refuses instead of cutting, as two long names with the same beginning would otherwise pass as a
// matching pair.
void keepName(std::string& name, char c)
{
    if (name.size() == longestTagName)
        refuse();
    name.push_back(c);
}
} // namespace

template <class Char>
bool XmlArchiveIdCheck<Char>::filter(const Char*& sourceBegin, const Char* sourceEnd, Char*& destinationBegin,
                                     Char* destinationEnd, bool flush)
{
    // Progress lives in members, so a tag may be split between two calls at any character.
    while (sourceBegin != sourceEnd && destinationBegin != destinationEnd)
    {
        // Checked before it is copied, so a refused character never reaches the reader.
        take(*sourceBegin);
        *destinationBegin++ = *sourceBegin++;
    }
    // False means finished: the input has ended and all of it was copied. True asks for another
    // call, for instance when the destination filled up first.
    return !(flush && sourceBegin == sourceEnd);
}

template <class Char>
void XmlArchiveIdCheck<Char>::take(Char c)
{
    // Only ASCII matters to the identities; anything else counts as an ordinary name character.
    const char ascii = c >= 0 && c < 128 ? static_cast<char>(c) : 'x';
    // No XML character; boost's narrow reader turns it into wide text without ever moving past it.
    if (c == 0)
        refuse("NUL character in archive");
    switch (state)
    {
    case State::text:
        if (ascii == '<')
        {
            tagName.clear();
            selfClosing = false;
            state = State::tagName;
        }
        break;
    case State::tagName:
        // Declarations such as the XML header open no element, so they are skipped up to their
        // '>'.
        if (tagName.empty() && (ascii == '?' || ascii == '!'))
            state = State::skipTag;
        else if (tagName.empty() && ascii == '/')
            state = State::endTagName;
        else if (isSpace(c))
            state = State::betweenAttributes;
        else if (ascii == '>')
            closeStartTag();
        else if (ascii == '/')
            selfClosing = true;
        else
            keepName(tagName, ascii);
        break;
    case State::endTagName:
        if (ascii == '>')
            closeEndTag();
        else if (!isSpace(c))
            keepName(tagName, ascii);
        break;
    case State::betweenAttributes:
        if (ascii == '>')
            closeStartTag();
        else if (ascii == '/')
            selfClosing = true;
        else if (!isSpace(c))
        {
            // A slash closes the element only when no attribute follows it before the '>'.
            selfClosing = false;
            attributeName.assign(1, ascii);
            state = State::attributeName;
        }
        break;
    case State::attributeName:
        if (ascii == '=')
            state = State::beforeValue;
        else if (ascii == '>')
            closeStartTag();
        else if (!isSpace(c))
            keep(attributeName, ascii);
        break;
    case State::beforeValue:
        if (ascii == '"')
        {
            attributeValue.clear();
            state = State::value;
        }
        break;
    case State::value:
        // Inside quotes only the closing quote counts, so a '>' or '/' in a value does not end the
        // tag.
        if (ascii == '"')
            endAttribute();
        else
            keep(attributeValue, ascii);
        break;
    case State::skipTag:
        if (ascii == '>')
            state = State::text;
        break;
    }
}

template <class Char>
void XmlArchiveIdCheck<Char>::endAttribute()
{
    // Other attributes are dropped, as they carry no identity.
    if (attributeName == "class_id")
        tag.classId = attributeValue;
    else if (attributeName == "class_id_reference")
        tag.classIdReference = attributeValue;
    else if (attributeName == "object_id")
        tag.objectId = attributeValue;
    else if (attributeName == "object_id_reference")
        tag.objectIdReference = attributeValue;
    state = State::betweenAttributes;
}

template <class Char>
void XmlArchiveIdCheck<Char>::closeStartTag()
{
    // Runs for self-closing tags too; they can carry identities although they never join the open
    // tags.
    checkTag();
    if (!selfClosing)
        openTags.push_back(tagName);
}

template <class Char>
void XmlArchiveIdCheck<Char>::closeEndTag()
{
    if (openTags.empty() || openTags.back() != tagName)
        refuse();
    openTags.pop_back();
    state = State::text;
}

template <class Char>
void XmlArchiveIdCheck<Char>::checkTag()
{
    // Emptying the member here keeps one tag's identities from leaking into the next.
    const TagIdentity identity = std::exchange(tag, {});
    state = State::text;
    if (identity.classId && identity.classIdReference)
        refuse();
    std::int64_t tagClass = noClass;
    // A class_id of "-1" names no class and uses up no number.
    if (identity.classId && *identity.classId != "-1")
    {
        // New classes are numbered in order of appearance: the first must say 0, the next 1.
        if (numberOf(*identity.classId) != classCount)
            refuse();
        tagClass = classCount++;
    }
    if (identity.classIdReference)
    {
        tagClass = numberOf(*identity.classIdReference);
        // Only a class already introduced may be referred to: after two classes, 0 and 1 pass and
        // 2 is refused.
        if (tagClass >= classCount)
            refuse();
    }
    if (identity.objectId)
    {
        // Objects count up in the same way, from "_0". An object's number is its index in
        // objectClasses.
        if (numberOf(*identity.objectId, "_") != static_cast<std::int64_t>(objectClasses.size()))
            refuse();
        objectClasses.push_back(tagClass);
    }
    if (identity.objectIdReference)
    {
        // The object must already exist and have the class this tag states. If _1 was stored with
        // class 1, a tag naming class 0 and object _1 is refused; otherwise the reader could treat
        // that object as another type.
        const std::int64_t object = numberOf(*identity.objectIdReference, "_");
        if (object >= static_cast<std::int64_t>(objectClasses.size()) || tagClass == noClass
            || objectClasses[static_cast<std::size_t>(object)] != tagClass)
            refuse();
    }
}

// The member definitions are visible only here, so both character types are instantiated for other
// files to link against.
template class XmlArchiveIdCheck<char>;
template class XmlArchiveIdCheck<wchar_t>;
