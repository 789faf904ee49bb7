// The job as the main window's controls hold it, and its fault text.
#pragma once

#include "calc/job/Job.h"

#include <string>

class TF_main;

// Reads the job from the controls as they stand (no tidying, no conversion).
pel::TJobInput JobInputOf(const TF_main& window);

// The fault lines of the window's job, each preceded by "\r"; empty when it
// can be calculated. Changes nothing and never raises.
std::string InputFaults(const TF_main& window);
