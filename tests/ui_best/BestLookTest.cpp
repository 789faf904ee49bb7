// The best layout as a user sees it: the details window's marks and the
// layout window on 最適. With PEL_SHOT_DIR set each is also saved as a PNG
// there (scripts/screenshots).
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QTest>

namespace {

// Starts the program on the default sheets at most once per test; later jobs reuse the open
// windows.
class BestLookTest : public UiFixture {
protected:
    void Calculate(const char* w, const char* h)
    {
        if (!F_main) {
            WriteSettings(DefaultSheetSettings());
            StartProgram();
            F_main->show();
        }
        // The quantity stays 3001 for every job; only width and height change.
        TypeJobAndPressAction(QString::fromLatin1(w), QString::fromLatin1(h), QStringLiteral("3001"));
        // The best-layout search runs after the result is shown, so this waits up to about one
        // second in 10 ms steps.
        for (int i = 0; i < 100 && !F_details->BestLayouts(); ++i)
            QTest::qWait(10);
    }

    static void Shot(QWidget& window, const QString& name)
    {
        // Without PEL_SHOT_DIR nothing is saved, so the checks run the same either way.
        const QString dir = qEnvironmentVariable("PEL_SHOT_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(dir, name))) << name.toStdString();
        }
    }

    static qint64 Pixels(QWidget& view, const char* colour)
    {
        const QImage image = view.grab().toImage();
        const QRgb rgb = QColor(colour).rgb();
        qint64 n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == rgb;
        return n;
    }
};

TEST_F(BestLookTest, MarksAndBestLayouts)
{
    Calculate("210", "297");
    ASSERT_TRUE(F_details->BestLayouts().has_value());
    F_details->show();
    QApplication::processEvents();
    Shot(*F_details, QStringLiteral("best_details_a4"));
    F_details->hide();

    const struct {
        const char *w, *h;
        int block;
        const char* name;
    } jobs[] = {{"210", "297", 1, "best_layout_a4_46_full"}, {"55", "91", 9, "best_layout_cards_kiku_full"}};
    for (const auto& job : jobs) {
        Calculate(job.w, job.h);
        // Each job opens its own block number, 1 for A4 and 9 for the cards.
        F_details->OpenLayout(job.block);
        TF_layout* window = F_details->findChild<TF_layout*>("F_layout");
        ASSERT_NE(window, nullptr);
        // Switches the layout window to 最適 before its view is grabbed.
        QTest::mouseClick(window->LayoutBest, Qt::LeftButton);
        QApplication::processEvents();
        // Both kinds of piece are drawn, each in its own colour.
        EXPECT_GT(Pixels(*window->LayoutView, pel::layout_colour::kPiece), 0) << job.name;
        EXPECT_GT(Pixels(*window->LayoutView, pel::layout_colour::kTurnedPiece), 0) << job.name;
        Shot(*window, QString::fromLatin1(job.name));
    }
}

} // namespace
