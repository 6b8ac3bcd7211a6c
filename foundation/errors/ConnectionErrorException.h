#pragma once

#include "foundation/errors/RelleException.h"

// No usable answer from the other side of a link: the web service or the device. The message is
// the text given at the throw site, passed as format("%s", text).
RELLE_DECLARE_EXCEPTION(ConnectionErrorException, RelleException)
