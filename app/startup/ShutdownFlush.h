#pragma once

// Writes back the computer library's changes at shut-down, when its repository is open. A failure
// does not stop the shut-down: "Warning: failed to flush out DB changes!" goes to stderr and, as the
// library changes are lost, to the log as an error.
void flushComputerRepositoryAtShutdown();
