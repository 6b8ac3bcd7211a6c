#include "mixeditor/sequencer/PlayPositionLabel.h"

#include "app/lookandfeel/Shades.h"
#include "app/widgets/ProgramLook.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/text/TimeText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Between the label's edge and its text.
constexpr int margin = 2;
// The text changes at most once a second: half a second of play places it again.
constexpr double replaceSeconds = 0.5;

juce::Font labelFont()
{
    return juce::Font(getDefaultFontHeight(), juce::Font::plain);
}
} // namespace

PlayPositionLabel::PlayPositionLabel(ExtPositionAudioProcess* streamNode)
    : PlayPositionView(streamNode), inverseSampleRate(1.0 / vexolin::audioengine::getEngineSampleRate())
{
    setInterceptsMouseClicks(false, false);
    setSize(textWidth("00:00") + margin, height);
}

void PlayPositionLabel::setLeftLimit(double limit)
{
    leftLimit = limit;
    placeAt(x);
    repaint();
}

void PlayPositionLabel::handleAsyncUpdate()
{
    if (!hasVisibleRange())
        return;
    const double next = playPositionPixel() - getWidth() / 2;
    const bool halfSecondPlayed =
        std::abs(playPosition - lastPosition) >= replaceSeconds * vexolin::audioengine::getEngineSampleRate();
    if (!movesToNewEighthPixel(next) && !halfSecondPlayed)
        return;
    lastPosition = playPosition;
    placeAt(next);
}

void PlayPositionLabel::placeAt(double left)
{
    text = formatTime(static_cast<int>(std::max(std::floor(playPosition * inverseSampleRate), 0.0)), false);
    const int width = textWidth(text);
    const double right = parentWidth() - rightMargin - width;
    x = std::clamp(left, std::min(leftLimit, right), std::max(leftLimit, right));
    setBounds(static_cast<int>(x) + margin, top, width + margin, height);
    repaint();
}

void PlayPositionLabel::resized()
{
    handleAsyncUpdate();
}

void PlayPositionLabel::parentSizeChanged()
{
    // The right limit follows the parent's width: a label placed while the parent had none would
    // otherwise stay left of its left limit until the play position moved on.
    if (hasVisibleRange())
        placeAt(playPositionPixel() - getWidth() / 2);
}

void PlayPositionLabel::paint(juce::Graphics& g)
{
    auto* look = programLookOf(*this);
    if (look == nullptr)
        return;
    g.setColour(juce::Colours::white);
    g.setFont(labelFont());
    const float fraction = static_cast<float>(x - std::floor(x));
    look->drawText(g, text, fraction, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                   juce::Justification::left, false);
}

int PlayPositionLabel::textWidth(const juce::String& line)
{
    if (auto* look = programLookOf(*this))
        return look->getTextWidth(line, labelFont());
    return labelFont().getStringWidth(line);
}
