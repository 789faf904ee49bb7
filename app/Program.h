// Creating and ending the two windows that live for the whole run; shared by
// the program entry and the tests.
#pragma once

class QLocale;
class QTranslator;

namespace pel {

// Qt's own dialogs and messages (save, print, colour) in the language of
// locale, from Qt's translations: the installed translator, owned by the
// application, or nullptr where none is installed for it.
QTranslator* LoadQtTranslations(const QLocale& locale);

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
