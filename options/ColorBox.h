// A drop-down list of named colours with a custom entry that opens the
// colour dialog. Holds colour numbers, system colours included.
#pragma once

#include <QComboBox>
#include <cstdint>

namespace pel {

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent, const QString& name);

    int32_t Selected() const;
    // A named colour selects its entry; any other colour becomes the
    // custom entry's colour.
    void SetSelected(int32_t number);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void Activated(int index);
    void SetCustom(int32_t number);

    int previous_ = 0;
    bool wheeling_ = false; // a wheel passing over the custom entry asks nothing
};

} // namespace pel
