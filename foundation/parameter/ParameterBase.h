#pragma once

#include "foundation/serialization/ClassSchema.h"
#include "foundation/signals/Signal.h"

#include <boost/function.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

#include <string>

namespace vexolin::parameter
{
// A named value kept normalised to [0, 1] that announces every stored change. The name and label
// are not copied: they must outlive the parameter (string literals in practice).
class ParameterBase
{
public:
    explicit ParameterBase(const char* name);
    virtual ~ParameterBase() = default;

    ParameterBase(const ParameterBase&) = delete;
    ParameterBase& operator=(const ParameterBase&) = delete;

    // Limits n to [0, 1] and stores it when it differs (or when force is set), then announces it.
    // A value set from inside the parameter's own announcement is dropped.
    void setNormalisedValue(double n, bool force);
    double getNormalisedValue() const { return normalisedValue; }
    // True while the parameter announces a change: a value set now would be dropped.
    bool isNotifying() const { return notifying; }

    const char* getName() const { return name; }
    const char* getLabel() const { return label; }
    void setLabel(const char* text) { label = text; }

    lite::signals::Connection addListener(boost::function<void(ParameterBase*)> callback);

    // n taken to a real value and back, with the converter's rounding.
    virtual double snapNormalized(double n) const = 0;
    virtual std::string getValueText() const = 0;
    virtual std::string getTextForNormalized(double n) const = 0;
    // Parses a display text and sets the value; false (and nothing changed) when not accepted.
    virtual bool setValueFromText(const std::string& text) = 0;
    // Plain texts of real values, for documents; stringToNormalized throws boost::bad_lexical_cast
    // for a text that is not entirely a number of the parameter's value type.
    virtual std::string normalizedToString(double n) const = 0;
    virtual double stringToNormalized(const std::string& text) const = 0;
    virtual double realToNormalized(double v) const = 0;
    virtual bool isDiscrete() const = 0;

protected:
    // Runs after a new value is stored and before listeners hear of it.
    virtual void valueChanged() = 0;

private:
    friend class boost::serialization::access;

    // A parameter keeps no elements of its own in archives: its owner stores whatever it restores.
    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }

    lite::signals::Signal<void(ParameterBase*)> changed;
    const char* name;
    const char* label;
    // Starts outside [0, 1] so that the first value set always counts as a change.
    double normalisedValue = -0.1;
    bool notifying = false;
};
} // namespace vexolin::parameter

BOOST_SERIALIZATION_ASSUME_ABSTRACT(vexolin::parameter::ParameterBase)
BOOST_CLASS_VERSION(vexolin::parameter::ParameterBase, archiving::schema::parameterBase.version)
BOOST_CLASS_EXPORT_KEY2(vexolin::parameter::ParameterBase, archiving::schema::parameterBase.exportKey)
