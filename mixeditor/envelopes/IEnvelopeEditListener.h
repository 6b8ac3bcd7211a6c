#pragma once

class EnvelopeComponent;
class ScreenPositionConverter;

// The block that owns an envelope editor, told of every edit so that it can mark the layout busy and
// lay itself out again when the edit ends.
class IEnvelopeEditListener
{
public:
    virtual ~IEnvelopeEditListener() = default;

    // index is -1 when a point is about to be added.
    virtual void envelopeEditStarted(EnvelopeComponent* editor, int index, double position) = 0;
    virtual void envelopePointChanged(EnvelopeComponent* editor, int index, double position, double value) = 0;
    virtual void envelopeEditEnded(EnvelopeComponent* editor, int index) = 0;
    // The converter whose visible range follows a drag of a point, or null.
    virtual ScreenPositionConverter* getViewConverter(EnvelopeComponent*) { return nullptr; }
};
