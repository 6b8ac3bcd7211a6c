#pragma once

#include "foundation/parameter/ParameterBase.h"
#include "foundation/parameter/StoredText.h"

namespace vexolin::parameter
{
// A parameter whose real value and texts come from a value converter (LinearConverter,
// IntegerConverter, SkewConverter, EnumConverter, BoolConverter) and a string converter.
template <typename ValueConverter, typename StringConverter>
class Parameter : public ParameterBase
{
public:
    using value_type = typename ValueConverter::value_type;

    Parameter(const char* name, const ValueConverter& converter, const StringConverter& stringConverter)
        : ParameterBase(name), converter(converter), stringConverter(stringConverter)
    {
    }

    void setRealValue(value_type v) { setNormalisedValue(realToNormalized(v), false); }

    // The real value of the current normalised value, recomputed only after a change.
    virtual value_type getRealValue() const
    {
        if (stale)
        {
            realValue = converter.realValue(getNormalisedValue());
            stale = false;
        }
        return realValue;
    }

    double snapNormalized(double n) const override { return converter.snapNormalized(n); }
    std::string getValueText() const override { return stringConverter.toText(getRealValue()); }
    std::string getTextForNormalized(double n) const override { return stringConverter.toText(converter.realValue(n)); }

    bool setValueFromText(const std::string& text) override
    {
        value_type v{};
        if (!stringConverter.fromText(text, v))
            return false;
        setRealValue(v);
        return true;
    }

    std::string normalizedToString(double n) const override { return toStoredText(converter.realValue(n)); }

    double stringToNormalized(const std::string& text) const override
    {
        return converter.storedToNormalized(fromStoredText<value_type>(text));
    }

    double realToNormalized(double v) const override { return converter.realToNormalized(v); }
    bool isDiscrete() const override { return converter.isDiscrete(); }

    // Replaces the value converter after construction (a volume's skew); the normalised value stays.
    void setConverter(const ValueConverter& replacement)
    {
        converter = replacement;
        stale = true;
    }

protected:
    void valueChanged() override { stale = true; }

private:
    ValueConverter converter;
    StringConverter stringConverter;
    mutable value_type realValue{};
    mutable bool stale = true;
};
} // namespace vexolin::parameter
