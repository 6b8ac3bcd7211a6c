#pragma once

class Envelope;

// Hands the mix editor one curve per automatable parameter of a process.
class EnvelopeHandler
{
public:
    virtual ~EnvelopeHandler() = default;
    // False when there is no such parameter; else *out is the parameter's curve.
    virtual bool getEnvelope(int parameterIndex, Envelope** out) = 0;
};
