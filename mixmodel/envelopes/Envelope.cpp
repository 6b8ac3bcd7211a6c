/*
 * Defaults for curves that take no text values and ignore edit notices.
 */
#include "mixmodel/envelopes/Envelope.h"

int Envelope::addPointFromText(double, const std::string&)
{
    return 0;
}

bool Envelope::isEnabled()
{
    return true;
}

void Envelope::pointsEdited(const int*, int) {}

void Envelope::endEdit() {}
