#include "app/VantrelleApplication.h"

START_JUCE_APPLICATION(VantrelleApplication)
