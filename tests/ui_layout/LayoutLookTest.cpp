// The layout window as a user sees it, for three jobs. With PEL_SHOT_DIR set
// each is also saved as a PNG there (scripts/screenshots).
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QTest>

namespace {

class LayoutLookTest : public UiFixture {
protected:
    TF_layout* Open(const char* w, const char* h, const char* quantity, bool oneCut, int block)
    {
        WriteSettings(DefaultSheetSettings());
        if (!F_main) {
            StartProgram();
            F_main->show();
        }
        const std::pair<const char*, const char*> fields[] = {
            {"Edit1", w}, {"Edit2", h}, {"Edit3", quantity}};
        for (auto [name, text] : fields) {
            auto* e = F_main->findChild<QLineEdit*>(name);
            e->clear();
            QTest::keyClicks(e, QString::fromLatin1(text));
        }
        (oneCut ? F_main->RadioButton1 : F_main->RadioButton2)->click();
        QTest::mouseClick(F_main->findChild<pel::TImage*>("Image14"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(50, 30));
        F_details->OpenLayout(block);
        auto* window = F_details->findChild<TF_layout*>("F_layout");
        if (window) // this screen is small: the window opened smaller, shown here at its own size
            window->resize(TF_layout::kOpenSize);
        return window;
    }

    static void Shot(QWidget& window, const QString& name)
    {
        const QString dir = qEnvironmentVariable("PEL_SHOT_DIR");
        if (!dir.isEmpty())
            EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(dir, name))) << name.toStdString();
    }

    // Share of the view's pixels in the piece colour.
    static double PieceShare(TF_layout& window)
    {
        const QImage image = window.LayoutView->grab().toImage();
        const QRgb piece = QColor(pel::layout_colour::kPiece).rgb();
        qint64 n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == piece;
        return double(n) / (image.width() * image.height());
    }
};

TEST_F(LayoutLookTest, ThreeJobs)
{
    const struct {
        const char *w, *h, *quantity;
        bool oneCut;
        int block;
        const char* name;
        double minShare, maxShare; // pieces' part of the view, roughly
    } jobs[] = {
        {"210", "297", "3001", false, 10, "layout_a4_kiku_half", 0.25, 0.6},
        {"91", "55", "20000", true, 5, "layout_cards_b_full", 0.25, 0.7},
        {"210", "297", "3001", false, 16, "layout_a4_a_eighth_none", 0.0, 0.0},
    };
    for (const auto& job : jobs) {
        TF_layout* window = Open(job.w, job.h, job.quantity, job.oneCut, job.block);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        const double share = PieceShare(*window);
        EXPECT_GE(share, job.minShare) << job.name;
        EXPECT_LE(share, job.maxShare) << job.name;
        Shot(*window, QString::fromLatin1(job.name));
    }
}

} // namespace
