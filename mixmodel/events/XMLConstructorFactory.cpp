/*
 * Maps type names to functions that make the objects, in one instance that is filled before its
 * first caller gets it.
 */
#include "mixmodel/events/XMLConstructorFactory.h"

XMLConstructorFactory& XMLConstructorFactory::getInstance()
{
    // The factory is passed as an argument because a getInstance call in here would re-enter this
    // unfinished initialisation.
    static XMLConstructorFactory factory = [] {
        XMLConstructorFactory filled;
        registerEventCreators(filled);
        return filled;
    }();
    return factory;
}

void XMLConstructorFactory::registerConstructor(const std::string& typeName, Creator creator)
{
    creators[typeName] = std::move(creator);
}

XMLConstructorInterface* XMLConstructorFactory::create(const juce::String& typeName) const
{
    const auto found = creators.find(typeName.toStdString());
    return found == creators.end() ? nullptr : found->second();
}
