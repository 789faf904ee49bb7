// What every window of ours shares: a borderless window of a fixed size, and
// for the secondary windows the golden title bar and the raised edge.
#pragma once

#include "platform/TitleBar.h"

#include <QDialog>
#include <functional>

namespace pel {

// Name (the window's instance name), title, borderless frame and fixed size.
void SetUpWindow(QWidget& window, const QString& name, const QString& title, QSize size, Qt::WindowType kind);

// A secondary window: the title bar with its caption and close picture, and
// the panel that fills the window with its two-pixel raised edge.
class TSecondaryWindow : public QDialog {
    Q_OBJECT
public:
    // closeRight: pixels between the close picture and the bar's right end;
    // onClose: the window's own handler of the close picture.
    TSecondaryWindow(QWidget* owner, const QString& name, const QString& caption, QSize size,
                     const QColor& captionColour, int closeRight, std::function<void()> onClose);

    TTitleBar* TitleBar;
    TImage* Image1; // title-bar picture
    TLabel* Label1; // caption
    TImage* Image2; // close picture
    TImage* Image3; // its pressed picture, under Image2

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pel
