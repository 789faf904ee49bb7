// The layout picture from the main window: the context menu of the result
// fields.
#pragma once

#include <QPoint>

class QWidget;

namespace pel {

// After a Calculate, offers "配置図" and opens the layout window of the
// selected block; before one, or with no block selected, does nothing.
void ResultFieldsMenu(QWidget& field, const QPoint& pos);

// The menu's "配置図" without the menu (the access key): the layout window of
// the selected block while the fields show a result; else nothing.
void OpenSelectedLayout();

} // namespace pel
