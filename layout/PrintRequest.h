// What printing the layout picture hands to the print module. Only that
// module links Qt's printing library, so the program loads it the first
// time the user prints rather than at every start.
#pragma once

#include <QRectF>
#include <QString>
#include <functional>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace pel {

struct TPrintRequest {
    QWidget* parent = nullptr;
    QString docName;
    bool landscape = false;
    // Chooses the printer instead of the print dialog (tests); empty: the
    // dialog asks the user.
    std::function<bool(QPrinter&)> ask;
    // Paints on the chosen printer; page is its printable area in device
    // pixels.
    std::function<void(QPaintDevice&, const QRectF&)> paint;
};

// The module's one entry point: true when printed, false when the user
// cancelled.
using PrintEntry = bool (*)(const TPrintRequest&);
inline constexpr const char* kPrintEntryName = "pel_print_layout";
inline constexpr const char* kPrintModuleFile = "pelminar-print.so";

} // namespace pel
