/*
 * Checks parameters as a whole: a stored normalised value joined to a value converter, a text
 * converter and change listeners. Setting a value by position, real number or display text ends in
 * one normalised value, from which the real value and texts are derived. Listeners hear of
 * changes, with rules for repeats, nested sets and exceptions. Groups hold pointers to parameters,
 * and a listener object stays connected for its own lifetime. The parameters outlive the groups
 * and listeners that refer to them.
 */
#include "foundation/parameter/BoolConverter.h"
#include "foundation/parameter/BoolStringConverter.h"
#include "foundation/parameter/EnumConverter.h"
#include "foundation/parameter/EnumStringConverter.h"
#include "foundation/parameter/EqStringConverter.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/IntegerConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/parameter/ParameterListener.h"
#include "foundation/parameter/SkewConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexolin::parameter;

namespace
{
using ProgressParameter = Parameter<LinearConverter<float>, FormattedStringConverter<float>>;
using WetDryParameter = Parameter<LinearConverter<float>, FormattedStringConverterLite<float>>;
using IterationsParameter = Parameter<IntegerConverter<int>, FormattedStringConverterLite<int>>;
using TimeParameter = Parameter<LinearConverter<int>, FormattedStringConverterLite<int>>;
using FractionParameter = Parameter<EnumConverter<double>, EnumStringConverter<double>>;
using TransFractionParameter = Parameter<EnumConverter<double>, TransEnumStringConverter<double>>;
using EqParameter = Parameter<SkewConverter<float>, EqStringConverter>;
using VolumeParameter = Parameter<SkewConverter<float>, VolumeStringConverter>;
using SwitchParameter = Parameter<BoolConverter, BoolStringConverter>;

// Keys are looked up by the enum values, so they must equal the values given to the two fraction
// converters below.
const std::map<double, std::string> fractionNames{{-3.0, "1/8"}, {-2.0, "1/4"}, {-1.0, "1/2"}};

// Every parameter type in use, built as its owners build it.
struct ParameterSet
{
    ProgressParameter progress{"Progress", {0.0f, 100.0f}, {"%.0f %%", "%f"}};
    WetDryParameter wetDry{"Wet/Dry", {0.0f, 100.0f}, {"%.0f %%", "%f"}};
    IterationsParameter iterations{"Iterations", {0, 10}, {"%d nr", "%d"}};
    TimeParameter time{"Time", {1, 3000}, {"%d ms", "%d"}};
    FractionParameter fraction{"Fraction", EnumConverter<double>({-3.0, -2.0, -1.0}), EnumStringConverter<double>(fractionNames)};
    TransFractionParameter transFraction{"Fraction", EnumConverter<double>({-3.0, -2.0, -1.0}), TransEnumStringConverter<double>(fractionNames)};
    // The range spans 112 dB and skew 1 keeps it linear, so -99 dB lies at 1/112 and +3 dB at
    // 103/112.
    EqParameter eqGain{"Gain", {-100.0f, 12.0f, 1.0}, {}};
    VolumeParameter volume{"Volume", {-100.0f, 12.0f, 5.0}, {}};
    SwitchParameter mute{"Mute", {}, {"On", "Off"}};
};

// A normalised value of one parameter, followed through its real value, its display text and its
// stored text, and the stored text read back.
struct RoundTrip
{
    // Not owned: the parameter must outlive the row.
    ParameterBase* parameter;
    // Hides the parameter's real type, which may be bool, int, float or double, so that one table
    // can hold them all.
    std::function<double()> realValue;
    double normalised;
    double real;
    const char* displayText;
    const char* storedText;
    // Differs from the starting position when the converter rounds: 0.25 of 0 to 10 is stored as
    // \"3\" and comes back as 0.3.
    double storedNormalised;
};

// The lambda captures the parameter by reference and reads it when called, so the row sees the
// value set later in the loop.
template <typename P>
RoundTrip roundTrip(P& parameter, double normalised, double real, const char* displayText, const char* storedText,
                    double storedNormalised)
{
    return {&parameter, [&parameter] { return static_cast<double>(parameter.getRealValue()); },
            normalised, real, displayText, storedText, storedNormalised};
}

struct CountingListener
{
    std::vector<double> heard;
    // Reads the value during the call, which shows that the new value is already in place when
    // listeners run.
    void operator()(ParameterBase* parameter) { heard.push_back(parameter->getNormalisedValue()); }
};
} // namespace

// For the time at 0.5, the real value is 1500, shown as \"1500 ms\" and stored as \"1500\", which
// reads back as 1499/2999. Reading stored text only converts; it does not set the parameter.
TEST(Parameter, EveryTypeConvertsToRealValueDisplayTextAndStoredTextAndBack)
{
    ParameterSet set;
    const RoundTrip cases[] = {
        roundTrip(set.progress, 0.5, 50.0, "50 %", "50", 0.5),
        roundTrip(set.wetDry, 0.25, 25.0, "25 %", "25", 0.25),
        roundTrip(set.time, 0.5, 1500.0, "1500 ms", "1500", 1499.0 / 2999),
        roundTrip(set.iterations, 0.25, 3.0, "3 nr", "3", 0.3),
        roundTrip(set.fraction, 0.3, -2.0, "1/4", "-2", 0.5),
        roundTrip(set.transFraction, 0.9, -1.0, "1/2", "-1", 1.0),
        roundTrip(set.eqGain, 0.0, -100.0, "Off", "-100", 0.0),
        roundTrip(set.eqGain, 1.0 / 112, -99.0, "-99.0 dB", "-99", 1.0 / 112),
        roundTrip(set.eqGain, 103.0 / 112, 3.0, "+3.0 dB", "3", 103.0 / 112),
        roundTrip(set.volume, 1.0, 12.0, "+12.0 dB", "12", 1.0),
        roundTrip(set.mute, 0.7, 1.0, "On", "1", 1.0),
        roundTrip(set.mute, 0.2, 0.0, "Off", "0", 0.0),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.parameter->getName() << " at " << c.normalised);
        c.parameter->setNormalisedValue(c.normalised, false);
        // Positions such as 103/112 have no exact binary form and the real value may be a float,
        // hence a tolerance.
        EXPECT_NEAR(c.realValue(), c.real, 1e-4);
        EXPECT_EQ(c.parameter->getValueText(), c.displayText);
        EXPECT_EQ(c.parameter->getTextForNormalized(c.normalised), c.displayText);
        EXPECT_EQ(c.parameter->normalizedToString(c.normalised), c.storedText);
        EXPECT_NEAR(c.parameter->stringToNormalized(c.storedText), c.storedNormalised, 1e-6);
    }
}

// Typed setters apply the converter's rounding and limits before storing: -1.6 becomes the list
// value -2 at 0.5, and 250 of 100 becomes 1.
TEST(Parameter, RealValuesAndSnappingGoThroughTheConverter)
{
    ParameterSet set;
    set.time.setRealValue(1500);
    EXPECT_DOUBLE_EQ(set.time.getNormalisedValue(), 1499.0 / 2999);
    set.fraction.setRealValue(-1.6);
    EXPECT_DOUBLE_EQ(set.fraction.getNormalisedValue(), 0.5);
    set.wetDry.setRealValue(250.0f);
    EXPECT_DOUBLE_EQ(set.wetDry.getNormalisedValue(), 1.0);
    EXPECT_DOUBLE_EQ(set.iterations.snapNormalized(0.26), 0.3);
    EXPECT_DOUBLE_EQ(set.mute.realToNormalized(0.2), 1.0);
    EXPECT_TRUE(set.iterations.isDiscrete());
    EXPECT_FALSE(set.time.isDiscrete());
}

// A text that scans is still limited, so 3001 is accepted and becomes 3000. A text that does not
// scan returns false and keeps the old value. The switch refuses \"1\", its stored form, because
// only its two display texts count here.
TEST(Parameter, DisplayTextsSetTheValueOnlyWhenTheyScan)
{
    ParameterSet set;
    set.wetDry.setNormalisedValue(0.1, false);
    EXPECT_TRUE(set.wetDry.setValueFromText("40"));
    EXPECT_DOUBLE_EQ(set.wetDry.getNormalisedValue(), 0.4);
    EXPECT_FALSE(set.wetDry.setValueFromText("abc"));
    EXPECT_DOUBLE_EQ(set.wetDry.getNormalisedValue(), 0.4);

    EXPECT_TRUE(set.time.setValueFromText("3001"));
    EXPECT_EQ(set.time.getRealValue(), 3000);
    EXPECT_TRUE(set.mute.setValueFromText("On"));
    EXPECT_TRUE(set.mute.getRealValue());
    EXPECT_FALSE(set.mute.setValueFromText("1"));
    EXPECT_FALSE(set.fraction.setValueFromText("1/4"));
    EXPECT_FALSE(set.eqGain.setValueFromText("+3.0 dB"));
}

// Display texts are no substitute for stored ones: a unit, a fraction name or \"On\" throws
// instead of being skipped or scanned in part.
TEST(Parameter, StoredTextThatIsNotAWholeNumberThrows)
{
    ParameterSet set;
    EXPECT_THROW(set.time.stringToNormalized("1500 ms"), boost::bad_lexical_cast);
    EXPECT_THROW(set.iterations.stringToNormalized("2.5"), boost::bad_lexical_cast);
    EXPECT_THROW(set.wetDry.stringToNormalized(""), boost::bad_lexical_cast);
    EXPECT_THROW(set.fraction.stringToNormalized("1/4"), boost::bad_lexical_cast);
    EXPECT_THROW(set.mute.stringToNormalized("On"), boost::bad_lexical_cast);
    // Stored linear values are read back as they are, not limited.
    EXPECT_DOUBLE_EQ(set.wetDry.stringToNormalized("150"), 1.5);
}

// The starting value -0.1 lies outside the range, so even a first value of 0 counts as a change.
// Then 1.5 is limited to 1 and heard, the plain repeat of 1 is silent, the forced repeat is heard,
// and -3 is limited to 0 and heard.
TEST(Parameter, FirstValueAlwaysNotifiesAndRepeatsNeedForce)
{
    WetDryParameter wetDry("Wet/Dry", {0.0f, 100.0f}, {"%.0f %%", "%f"});
    EXPECT_DOUBLE_EQ(wetDry.getNormalisedValue(), -0.1);
    CountingListener listener;
    // Passed by reference, since a copied listener would record into its own vector and leave this
    // one empty.
    auto connection = wetDry.addListener(boost::ref(listener));

    wetDry.setNormalisedValue(0.0, false);
    wetDry.setNormalisedValue(1.5, false);
    wetDry.setNormalisedValue(1.0, false);
    wetDry.setNormalisedValue(1.0, true);
    wetDry.setNormalisedValue(-3.0, false);
    EXPECT_EQ(listener.heard, (std::vector<double>{0.0, 1.0, 1.0, 0.0}));
}

// Both nested sets are ignored, even the forced one, which keeps a listener that writes back from
// recursing. The outer 0.5 stays, and its real value is 1500.
TEST(Parameter, ValueSetDuringItsOwnNotificationIsDropped)
{
    TimeParameter time("Time", {1, 3000}, {"%d ms", "%d"});
    int notifications = 0;
    auto connection = time.addListener([&](ParameterBase* changed) {
        ++notifications;
        changed->setNormalisedValue(0.9, true);
        time.setRealValue(2);
    });
    time.setNormalisedValue(0.5, false);
    EXPECT_EQ(notifications, 1);
    EXPECT_DOUBLE_EQ(time.getNormalisedValue(), 0.5);
    EXPECT_EQ(time.getRealValue(), 1500);
}

// The block on nested sets must be lifted when an exception leaves the notification. Otherwise the
// second set would be dropped and the switch would still read true.
TEST(Parameter, ListenerThatThrowsDoesNotBlockLaterValues)
{
    SwitchParameter mute("Mute", {}, {"On", "Off"});
    bool fail = true;
    auto connection = mute.addListener([&](ParameterBase*) {
        if (fail)
            throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(mute.setNormalisedValue(1.0, false), std::runtime_error);
    // The lambda holds this flag by reference, so the same listener now returns normally.
    fail = false;
    mute.setNormalisedValue(0.0, false);
    EXPECT_FALSE(mute.getRealValue());
}

// The label is separate from the name, so replacing it leaves the name usable as before.
TEST(Parameter, LabelStartsAsTheNameAndCanBeReplaced)
{
    EqParameter gain("Gain", {-100.0f, 12.0f, 1.0}, {});
    EXPECT_STREQ(gain.getLabel(), "Gain");
    gain.setLabel("Peaking EQ");
    EXPECT_STREQ(gain.getLabel(), "Peaking EQ");
    EXPECT_STREQ(gain.getName(), "Gain");
}

// Indexes run from 0 to the count minus 1; both -1 and 2 give null here. The parameters are
// members of the set, so the group must not delete them.
TEST(ParameterGroup, KeepsInsertionOrderAndAnswersNullOutsideIt)
{
    ParameterSet set;
    ParameterGroup group;
    group.addParameter(&set.time);
    group.addParameter(&set.mute);
    ASSERT_EQ(group.getNumParameters(), 2);
    EXPECT_EQ(group.getParameter(0), &set.time);
    EXPECT_EQ(group.getParameter(1), &set.mute);
    EXPECT_EQ(group.getParameter(-1), nullptr);
    EXPECT_EQ(group.getParameter(2), nullptr);
}

namespace
{
// Writes into a vector owned by the test, so the record can be read after the control is
// destroyed.
class RecordingControl : public ParameterListener<SwitchParameter>
{
public:
    RecordingControl(SwitchParameter* parameter, std::vector<ParameterBase*>& heard)
        : ParameterListener(parameter), heard(heard)
    {
    }
    void parameterChanged(ParameterBase* changed) override { heard.push_back(changed); }

private:
    std::vector<ParameterBase*>& heard;
};
} // namespace

TEST(ParameterListener, HearsChangesOnlyWhileItLives)
{
    SwitchParameter mute("Mute", {}, {"On", "Off"});
    std::vector<ParameterBase*> heard;
    {
        // The inner scope ends the control before the second change, so exactly one entry is
        // expected.
        RecordingControl control(&mute, heard);
        mute.setNormalisedValue(1.0, false);
    }
    mute.setNormalisedValue(0.0, false);
    EXPECT_EQ(heard, std::vector<ParameterBase*>{&mute});
}
