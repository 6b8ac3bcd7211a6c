/*
 * Checks the conversions a parameter is built from, each without a parameter around it. Value
 * converters map a normalised position to a real value and back, and snap positions to those they
 * can represent. Text converters turn real values into display text and, where they support it,
 * scan them back. Stored text is a separate, stricter form that carries plain numbers without
 * units.
 */
#include "foundation/parameter/BoolConverter.h"
#include "foundation/parameter/BoolStringConverter.h"
#include "foundation/parameter/EnumConverter.h"
#include "foundation/parameter/EnumStringConverter.h"
#include "foundation/parameter/EqStringConverter.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/IntegerConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/SkewConverter.h"
#include "foundation/parameter/StoredText.h"

#include <gtest/gtest.h>

using namespace vexolin::parameter;

namespace
{
// One row per (converter, normalised value): the real value it gives and the normalised value the
// converter snaps it to.
template <typename Converter>
struct RealCase
{
    double normalised;
    typename Converter::value_type real;
    // The position of the real value after rounding, which differs from the input when the
    // converter cannot represent it exactly.
    double snapped;
};

// Converter is deduced from the first argument alone, so the rows can be plain braces. Real values
// must match exactly, while snapped positions may differ by the few last-place units
// EXPECT_DOUBLE_EQ allows.
template <typename Converter>
void expectRealValues(const Converter& converter, std::initializer_list<RealCase<Converter>> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "n = " << c.normalised);
        EXPECT_EQ(converter.realValue(c.normalised), c.real);
        EXPECT_DOUBLE_EQ(converter.snapNormalized(c.normalised), c.snapped);
    }
}

// One row per real value: the normalised value it maps to, limited to [0, 1].
void expectNormalised(const auto& converter, std::initializer_list<std::pair<double, double>> cases)
{
    for (const auto& [real, normalised] : cases)
    {
        SCOPED_TRACE(testing::Message() << "v = " << real);
        EXPECT_DOUBLE_EQ(converter.realToNormalized(real), normalised);
    }
}
} // namespace

// A real value maps to its share of the range, 40 of 100 giving 0.4, and values beyond either end
// land on 0 or 1.
TEST(ParameterConverter, LinearFloatScalesTheRangeAndLimitsRealValues)
{
    const LinearConverter<float> wetDry(0.0f, 100.0f);
    expectRealValues(wetDry, {{0.0, 0.0f, 0.0}, {0.25, 25.0f, 0.25}, {1.0, 100.0f, 1.0}});
    expectNormalised(wetDry, {{40.0, 0.4}, {-5.0, 0.0}, {250.0, 1.0}});
    EXPECT_FALSE(wetDry.isDiscrete());
}

// At 0.5 the value is 1 + 0.5 * 2999 = 1500.5, cut to 1500, which snaps back to 1499/2999 rather
// than 0.5. The real value 1500.9 is cut the same way. Whole-number results do not make this
// converter discrete.
TEST(ParameterConverter, LinearIntTruncatesTowardZero)
{
    const LinearConverter<int> time(1, 3000);
    expectRealValues(time, {{0.5, 1500, 1499.0 / 2999}, {0.0, 1, 0.0}, {1.0, 3000, 1.0}, {0.9999, 2999, 2998.0 / 2999}});
    expectNormalised(time, {{1500.9, 1499.0 / 2999}, {3001.0, 1.0}, {0.0, 0.0}});
    EXPECT_FALSE(time.isDiscrete());
}

// Rounding applies only from the normalised side: 0.25 * 10 = 2.5 becomes 3, but the real value
// 4.9 is cut to 4 and gives 0.4.
TEST(ParameterConverter, IntegerRoundsHalvesUpAndIsStepped)
{
    const IntegerConverter<int> iterations(0, 10);
    expectRealValues(iterations, {{0.25, 3, 0.3}, {0.24, 2, 0.2}, {1.0, 10, 1.0}});
    expectNormalised(iterations, {{4.9, 0.4}, {11.0, 1.0}, {-1.0, 0.0}});
    EXPECT_TRUE(iterations.isDiscrete());
}

// With skew 2 the position is the square of the range share: 0.25 gives the share 0.5 and so 50,
// and 50 gives 0.25 again. Skew 1 is a straight line, -10 + 0.75 * 20 = 5. Both directions limit
// their input.
TEST(ParameterConverter, SkewFollowsTheCurveBothWays)
{
    const SkewConverter<float> gain(0.0f, 100.0f, 2.0);
    expectRealValues(gain, {{0.25, 50.0f, 0.25}, {0.0, 0.0f, 0.0}, {-1.0, 0.0f, 0.0}, {4.0, 100.0f, 1.0}});
    expectNormalised(gain, {{50.0, 0.25}, {200.0, 1.0}, {-10.0, 0.0}});

    const SkewConverter<float> straight(-10.0f, 10.0f, 1.0);
    expectRealValues(straight, {{0.75, 5.0f, 0.75}});
    EXPECT_FALSE(gain.isDiscrete());
}

TEST(ParameterConverter, EnumPicksTheNearestListValueFirstOnTies)
{
    const EnumConverter<double> fraction({-3.0, -2.0, -1.0});
    expectRealValues(fraction, {{0.3, -2.0, 0.5}, {0.0, -3.0, 0.0}, {1.7, -1.0, 1.0}, {-0.2, -3.0, 0.0}});
    expectNormalised(fraction, {{-1.6, 0.5}, {-2.5, 0.0}, {7.0, 1.0}});
    EXPECT_TRUE(fraction.isDiscrete());
}

// The two directions use different rules: a normalised 0.2 is below the middle and means false,
// but a real 0.2 is non-zero and so means true, as does -3.
TEST(ParameterConverter, BoolSwitchesAtTheMiddle)
{
    const BoolConverter mute;
    expectRealValues(mute, {{0.5, true, 1.0}, {0.49, false, 0.0}, {0.7, true, 1.0}});
    expectNormalised(mute, {{0.0, 0.0}, {0.2, 1.0}, {-3.0, 1.0}});
    EXPECT_TRUE(mute.isDiscrete());
}

TEST(ParameterStringConverter, FormattedTextsPrintAndScanOneValue)
{
    const FormattedStringConverterLite<float> percent("%.0f %%", "%f");
    EXPECT_EQ(percent.toText(25.0f), "25 %");
    float scanned = -1.0f;
    EXPECT_TRUE(percent.fromText("40", scanned));
    EXPECT_EQ(scanned, 40.0f);
    // A failed scan must leave the output as it was, so the 40 from the scan before is still
    // there.
    EXPECT_FALSE(percent.fromText("abc", scanned));
    EXPECT_EQ(scanned, 40.0f);

    const FormattedStringConverterLite<int> milliseconds("%d ms", "%d");
    EXPECT_EQ(milliseconds.toText(1500), "1500 ms");

    const FormattedStringConverter<float> progress("%.0f %%", "%f");
    EXPECT_EQ(progress.toText(99.6f), "100 %");
}

// The full text would have 36 characters. The cut keeps \"12345.\" and 25 of the 30 decimals, 6 +
// 25 = 31.
TEST(ParameterStringConverter, DisplayTextsHoldAtMost31Characters)
{
    const FormattedStringConverter<float> longFormat("%.30f", "%f");
    EXPECT_EQ(longFormat.toText(12345.0f), "12345." + std::string(25, '0'));
}

// The limit itself still prints as a number; only values below -99 read \"Off\". Zero carries a
// plus sign, and these texts cannot be scanned back.
TEST(ParameterStringConverter, EqTextsShowOffBelowMinus99AndASignedGain)
{
    const EqStringConverter eq;
    const VolumeStringConverter volume;
    for (const auto& [decibels, text] : std::initializer_list<std::pair<float, const char*>>{
             {-100.0f, "Off"}, {-99.0f, "-99.0 dB"}, {3.0f, "+3.0 dB"}, {0.0f, "+0.0 dB"}})
    {
        EXPECT_EQ(eq.toText(decibels), text);
        EXPECT_EQ(volume.toText(decibels), text);
    }
    float scanned = 0.0f;
    EXPECT_FALSE(eq.fromText("+3.0 dB", scanned));
}

// A value missing from the map and one mapped to an empty text give the same question mark.
// Scanning is refused even for a text that is in the map.
TEST(ParameterStringConverter, EnumTextsShowAQuestionMarkForUnnamedValues)
{
    const EnumStringConverter<double> names({{0.25, "1/4"}, {0.5, ""}});
    EXPECT_EQ(names.toText(0.25), "1/4");
    EXPECT_EQ(names.toText(0.5), "?");
    EXPECT_EQ(names.toText(1.0), "?");
    const TransEnumStringConverter<double> transNames(names.texts);
    EXPECT_EQ(transNames.toText(0.25), "1/4");
    double scanned = 0.0;
    EXPECT_FALSE(names.fromText("1/4", scanned));
}

// The match is case-sensitive, and the flag is checked after each accepted text to show that both
// results are written.
TEST(ParameterStringConverter, BoolAcceptsExactlyItsTwoTexts)
{
    const BoolStringConverter onOff("On", "Off");
    EXPECT_EQ(onOff.toText(true), "On");
    EXPECT_EQ(onOff.toText(false), "Off");
    bool value = false;
    EXPECT_TRUE(onOff.fromText("On", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(onOff.fromText("Off", value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(onOff.fromText("on", value));
}

// A third keeps 7 digits as a float and 16 as a double. At this precision 0.1f prints as 0.1,
// without the digits of its binary rounding error.
TEST(ParameterStoredText, NumbersAreWrittenWithTheirTypesPrecision)
{
    EXPECT_EQ(toStoredText(1500), "1500");
    EXPECT_EQ(toStoredText(0.1f), "0.1");
    EXPECT_EQ(toStoredText(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(toStoredText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(toStoredText(-0.125), "-0.125");
    EXPECT_EQ(toStoredText(true), "1");
    EXPECT_EQ(toStoredText(false), "0");
}

// The whole text must be consumed by the target type: \"1.5\" fails as an int because of what
// follows the 1. A bool takes just 0 and 1, not words.
TEST(ParameterStoredText, TextsThatAreNotWholeNumbersThrow)
{
    EXPECT_EQ(fromStoredText<int>("-12"), -12);
    EXPECT_EQ(fromStoredText<float>("0.3333333"), 0.3333333f);
    EXPECT_FALSE(fromStoredText<bool>("0"));
    EXPECT_THROW(fromStoredText<int>("12x"), boost::bad_lexical_cast);
    EXPECT_THROW(fromStoredText<int>("1.5"), boost::bad_lexical_cast);
    EXPECT_THROW(fromStoredText<float>(""), boost::bad_lexical_cast);
    EXPECT_THROW(fromStoredText<double>("abc"), boost::bad_lexical_cast);
    EXPECT_THROW(fromStoredText<bool>("true"), boost::bad_lexical_cast);
    EXPECT_THROW(fromStoredText<bool>("2"), boost::bad_lexical_cast);
}
