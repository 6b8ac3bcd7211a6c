#pragma once

#include "foundation/errors/RelleException.h"

// The device or the web service cannot be reached. Thrown by the device link and the web-service
// client alike.
RELLE_DECLARE_EXCEPTION(ConnectionErrorException, RelleException)
