#pragma once

// What an envelope editor may ask while a node is dragged: a value to snap to at a position of the
// edited envelope.
class EnvelopeValueSnapSource
{
public:
    virtual ~EnvelopeValueSnapSource() = default;

    // True with *value set when there is a value to snap to at the position.
    virtual bool getSnapValue(double position, double* value) = 0;
};
