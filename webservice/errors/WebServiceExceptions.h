#pragma once

#include "foundation/errors/ConnectionErrorException.h"
#include "foundation/errors/RelleException.h"

// The failures of the web-service client and its jobs. Each records where it was thrown; message
// texts from outside are stored literally, as format("%s", text).

// A sign-in reply without the expected content: the given text.
RELLE_DECLARE_EXCEPTION(SignInErrorException, RelleException)
// The sign-in reply "serviceCurrentlyDisabled": the failure reason text.
RELLE_DECLARE_EXCEPTION(ServiceDisabledException, RelleException)
// The sign-in reply "unsupportedClientVersion": no text.
RELLE_DECLARE_EXCEPTION(UnsupportedClientVersionException, RelleException)
// The upload reply "failedStreamPublicationRules": no text.
RELLE_DECLARE_EXCEPTION(NonValidMixException, RelleException)
// The upload reply "mixNameOccupied": no text.
RELLE_DECLARE_EXCEPTION(MixNameOccupied, RelleException)
// A publication that failed without a usable reply, or locally: the given text.
RELLE_DECLARE_EXCEPTION(PublishErrorException, RelleException)
// An upload that failed: the given text.
RELLE_DECLARE_EXCEPTION(CouldNotUploadFileErrorException, RelleException)
