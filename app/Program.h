// Creating and ending the two windows that live for the whole run; shared by
// the program entry and the tests.
#pragma once

namespace pel {

// Creates F_main (running its FormCreate) and then F_details, hidden.
void CreateWindows();

// The program entry: F_main, shown. F_details is built when a command first
// needs it (Calculate, Details): its two hundred controls would otherwise
// cost a start that only shows the main window some 1.5 MiB.
void CreateAndShowWindows();

// Destroys F_details and F_main (running its FormDestroy).
void DestroyWindows();

// Creates F_details now if the first paint has not done so yet; the
// commands that use it call this first.
void CreateDetails();

} // namespace pel
