// Creating and ending the two windows that live for the whole run; shared by
// the program entry and the tests.
#pragma once

namespace pel {

// Creates F_main (running its FormCreate) and then F_details, hidden.
void CreateWindows();

// Destroys F_details and F_main (running its FormDestroy).
void DestroyWindows();

}  // namespace pel
