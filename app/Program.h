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
