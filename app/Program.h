// Creating and ending the two windows that live for the whole run; shared by
// the program entry and the tests.
#pragma once

namespace pel {

// Creates F_main (running its FormCreate) and then F_details, hidden.
void CreateWindows();

// The program entry's order: F_main, shown, and F_details (hidden) once the
// main window has painted, so the user sees the main window without waiting
// for a window that is needed only after a calculation.
void CreateAndShowWindows();

// Destroys F_details and F_main (running its FormDestroy).
void DestroyWindows();

// Creates F_details now if the first paint has not done so yet; the
// commands that use it call this first.
void CreateDetails();

} // namespace pel
