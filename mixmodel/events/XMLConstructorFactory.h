#pragma once

#include "mixmodel/events/XMLConstructorInterface.h"

#include <functional>
#include <map>
#include <string>

// The process-wide creators of the mix's objects by type name, for undo steps and paste. Every
// creator the mix model knows is registered when the factory is first used (registerEventCreators),
// so no registration can be lost to the linker; afterwards it is only read.
class XMLConstructorFactory
{
public:
    using Creator = std::function<XMLConstructorInterface*()>;

    static XMLConstructorFactory& getInstance();

    // Stores or replaces the creator under the name.
    void registerConstructor(const std::string& typeName, Creator creator);
    // A new object owned by the caller, or null when no creator has the name.
    XMLConstructorInterface* create(const juce::String& typeName) const;

private:
    XMLConstructorFactory() = default;

    std::map<std::string, Creator> creators;
};

// Registers the creator of every re-creatable kind of event (defined beside the list of kinds).
void registerEventCreators(XMLConstructorFactory& factory);
