#pragma once

#include "libraryviews/frames/FramePaneStandIn.h"

// The mix info window's place in the mix list window while the program has none: it keeps the
// publishing state it is told, for the window's publish button to come. Message thread.
class MixInfoWindowStandIn : public FramePaneStandIn
{
public:
    void setPublishing(bool publishing) { this->publishing = publishing; }
    bool isPublishing() const { return publishing; }
    void languageChanged() {}

private:
    bool publishing = false;
};
