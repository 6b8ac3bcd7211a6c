#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Boost's XML reader trusts the numbering of the class and object identities it reads: a class id
// out of sequence makes it write outside its tables, and an object reference can hand out an object
// of another class. XML archives that come from other computers therefore pass through this check
// on their way to the reader. It lets the text through unchanged and, at the ">" of a start tag
// whose identities break the numbering a writer gives them, throws std::ios_base::failure before the
// reader has seen the tag whole:
// - "class_id" numbers new classes 0, 1, 2, ... in order ("-1" is a null pointer);
// - "class_id_reference" names a class numbered before;
// - "object_id" numbers objects "_0", "_1", ... in order;
// - "object_id_reference" names an object numbered before whose tag gave the same class.
// It also throws at an end tag that does not close the innermost open element: the readers rely on
// that in place of boost's own comparison of end-tag names (CheckedXmlReading.h). And it throws at a NUL character, which is no XML character: boost's narrow reader, turning an
// element's text into a wide string, appends a NUL for it forever without moving on.
//
// A SymmetricFilter: use it through boost::iostreams::symmetric_filter, e.g.
//     in.push(boost::iostreams::symmetric_filter<XmlArchiveIdCheck<char>>(4096));
template <class Char>
class XmlArchiveIdCheck
{
public:
    using char_type = Char;

    // Copies as many characters as both ranges allow, checking each; false once flushing has
    // consumed all input.
    bool filter(const Char*& sourceBegin, const Char* sourceEnd, Char*& destinationBegin, Char* destinationEnd,
                bool flush);
    void close() {}

private:
    enum class State
    {
        text,
        tagName,
        endTagName,
        betweenAttributes,
        attributeName,
        beforeValue,
        value,
        skipTag
    };

    // One start tag's identity attributes, as written.
    struct TagIdentity
    {
        std::optional<std::string> classId;
        std::optional<std::string> classIdReference;
        std::optional<std::string> objectId;
        std::optional<std::string> objectIdReference;
    };

    void take(Char character);
    void endAttribute();
    void checkTag();
    void closeStartTag();
    void closeEndTag();

    State state = State::text;
    std::string tagName;
    bool selfClosing = false;
    std::vector<std::string> openTags;
    std::string attributeName;
    std::string attributeValue;
    TagIdentity tag;
    std::int64_t classCount = 0;
    // The class each object's tag gave, or -1 where the tag gave none.
    std::vector<std::int64_t> objectClasses;
};
