// The layout picture from the main window: the context menu of the result
// fields.
#pragma once

#include <QPoint>

class QWidget;

namespace pel {

// After a Calculate, offers "配置図" and opens the layout window of the
// selected block; before one, or with no block selected, does nothing.
void ResultFieldsMenu(QWidget& field, const QPoint& pos);

} // namespace pel
