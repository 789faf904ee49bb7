// Every page keeps its controls inside the page and apart from one another.
// With PEL_SHOT_DIR set, each page is also saved as a picture to look at.
#include "OptionsSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace {

// Only the direct children of each page are checked: their geometry is in page coordinates, while
// a nested widget's geometry is relative to its own parent.
TEST_F(OptionsTest, EveryPageKeepsItsControlsInsideAndApart)
{
    StartProgram();
    const QString shots = qEnvironmentVariable("PEL_SHOT_DIR");
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        for (int page = 0; page < opt.PageControl1->count(); ++page) {
            opt.PageControl1->setCurrentIndex(page);
            QWidget* sheet = opt.PageControl1->widget(page);
            SCOPED_TRACE(opt.PageControl1->tabText(page).toStdString());
            std::vector<QWidget*> controls;
            for (QWidget* w : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                EXPECT_TRUE(sheet->rect().contains(w->geometry()))
                    << w->metaObject()->className() << " " << w->objectName().toStdString() << " "
                    << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text().toStdString() : "");
                // Labels may overlap; only edits, buttons and combo boxes must keep apart.
                if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                    qobject_cast<QComboBox*>(w))
                    controls.push_back(w);
            }
            // Each pair is compared once, with j starting past i: n controls give n(n−1)/2 checks.
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                        << controls[i]->objectName().toStdString() << " / "
                        << controls[j]->objectName().toStdString();
            // Files are numbered from 1 in tab order, so page index 0 becomes options_page1.png.
            if (!shots.isEmpty())
                opt.grab().save(QStringLiteral("%1/options_page%2.png").arg(shots).arg(page + 1));
        }
    });
}

} // namespace
