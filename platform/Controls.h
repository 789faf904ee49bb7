// Small stand-ins for the platform's picture and label controls: both report
// press, move, release and click so handlers can act on them.
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPainter;

namespace pel {

// The pointer's screen position as the last mouse event on a picture or label
// saw it (the position a window move starts from).
QPoint LastPointerPosition();

// A field named for the tests that find it, at its place.
QLineEdit* NamedField(QWidget* parent, const QString& name, const QRect& rect);

// The Japanese proportional Gothic face every window uses, asked for by name.
QFont GothicFont(int pixels, bool bold = false);

// The width a line edit gives its text: inside its frame and its margins.
int TextRoom(const QLineEdit& field);

// Keeps every character of field's text in view: the Gothic face at
// largestPixels where the text fits, else the largest smaller face in which
// it does, down to a face still readable.
void KeepTextInView(QLineEdit* field, int largestPixels);

// A label that reports clicks and mouse events (labels act as larger click
// targets and as drag handles).
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(const QString& text, QWidget* parent = nullptr, const QString& name = QString());

signals:
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    // A left press and release inside the control.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture that paints its pixmap stretched to its own size; an empty
// picture paints nothing, so whatever lies below shows through. It reports
// the mouse as a label does.
class TImage : public TLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr, const QString& name = QString());

    void SetPicture(const QPixmap& pixmap);
    void ClearPicture();
    // A picture drawn each time it is painted (area in the control's own
    // coordinates) rather than kept; a picture set later replaces it.
    void SetDrawing(std::function<void(QPainter&, const QRect&)> draw);
    bool IsEmpty() const { return pixmap_.isNull() && !draw_; }
    const QPixmap& Picture() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    std::function<void(QPainter&, const QRect&)> draw_;
};

} // namespace pel
