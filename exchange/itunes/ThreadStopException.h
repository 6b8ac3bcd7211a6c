#pragma once

// Thrown from inside a background job when its thread has been asked to stop; the job's outermost
// frame catches it and ends quietly.
class ThreadStopException
{
};
