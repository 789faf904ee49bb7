// The print module: the printer, its dialog and the page, around the
// program's own painting of the layout picture.
#include "layout/PrintRequest.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

extern "C" __attribute__((visibility("default"))) bool pel_print_layout(const pel::TPrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    // The document name is what a print to a file proposes as the file name.
    printer.setDocName(request.docName);
    if (request.landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    bool chosen = false;
    if (request.ask) {
        chosen = request.ask(printer);
    } else {
        QPrintDialog dialog(&printer, request.parent);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen)
        return false;
    request.paint(printer, printer.pageRect(QPrinter::DevicePixel));
    return true;
}
