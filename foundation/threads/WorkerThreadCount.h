#pragma once

// The number of worker threads: the processor count unless the "-c" command-line option lowered it.
// The application sets the limit while reading its command line, before any worker pool starts.

// The stored count, set to the processor count on first use when no limit was set.
int getWorkerThreadCount();

// Stores the smaller of the processor count and limit; a limit of 0 stores 1.
void setWorkerThreadLimit(unsigned limit);
