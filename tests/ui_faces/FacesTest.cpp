// The window answers the shared table of jobs (web/tests/fixtures/jobs.json,
// which the page's browser test runs too) exactly as pelminar-calc does on
// the same settings file: the faults, the message or error, the result, the
// table's counts and the pictures' order lines, the grid's and the best's,
// and the whole answer's JSON.
#include "UiFixture.h"

#include "calc/grid/LayoutTable.h"
#include "layout/TF_layout.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

const QString kFixtures = QStringLiteral(PEL_TEST_FIXTURES "/../../web/tests/fixtures/");

struct Job {
    QString settings, width, height, quantity, trim, series, grain;
};

std::vector<Job> SharedJobs()
{
    QFile file(kFixtures + "jobs.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<Job> jobs;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        jobs.push_back({o["settings"].toString(), o["width"].toString(), o["height"].toString(),
                        o["quantity"].toString(), o["trim"].toString(), o["series"].toString(),
                        o["grain"].toString()});
    }
    return jobs;
}

QByteArray RunCalc(const QStringList& args)
{
    QProcess calc;
    calc.start(PEL_CALC_EXE, args);
    EXPECT_TRUE(calc.waitForFinished(60000));
    return calc.readAllStandardOutput();
}

QStringList JobArgs(const std::string& settings, const Job& job)
{
    QStringList series;
    for (QChar c : job.series)
        series << c;
    return {"--settings", QString::fromStdString(settings),
            "--trim",     job.trim,
            "--series",   series.join(','),
            "--grain",    job.grain,
            "--",         job.width,
            job.height,   job.quantity};
}

// The last figure line of pelminar-calc's picture of the selected block.
QString CalcOrderLine(const std::string& settings, const Job& job, bool best)
{
    QStringList args = {"--svg", "-"};
    if (best)
        args << "--best";
    const QString svg = QString::fromUtf8(RunCalc(args + JobArgs(settings, job)));
    QString last;
    static const QRegularExpression figure(QStringLiteral("<text class=\"figure\"[^>]*>([^<]*)</text>"));
    for (auto it = figure.globalMatch(svg); it.hasNext();)
        last = it.next().captured(1);
    QTextDocument unescape;
    unescape.setHtml(last);
    return unescape.toPlainText();
}

QStringList Lines(QString text)
{
    text.replace('\r', '\n');
    return text.split('\n', Qt::SkipEmptyParts);
}

class Faces : public UiFixture {
protected:
    void SetJob(const Job& job)
    {
        QTest::mouseClick(job.trim == "one" ? F_main->RadioButton1 : F_main->RadioButton2, Qt::LeftButton);
        // The window's boxes of series 2 and 3 are CheckBox3 and CheckBox2.
        QCheckBox* const boxes[4] = {F_main->CheckBox1, F_main->CheckBox3, F_main->CheckBox2,
                                     F_main->CheckBox4};
        for (int series = 1; series <= 4; ++series)
            boxes[series - 1]->setChecked(job.series.contains(QChar('0' + series)));
        auto* grain = F_main->findChild<QComboBox*>("GrainJobBox");
        grain->setCurrentIndex(job.grain == "height" ? 1 : job.grain == "width" ? 2 : 0);
    }

    TF_layout* Layout() const { return F_details->findChild<TF_layout*>("F_layout"); }
};

TEST_F(Faces, TheWindowAnswersTheSharedJobsAsPelminarCalcDoes)
{
    const std::vector<Job> jobs = SharedJobs();
    ASSERT_FALSE(jobs.empty());
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        SCOPED_TRACE("job " + std::to_string(i) + ": " + job.width.toStdString() + " x " +
                     job.height.toStdString() + " x " + job.quantity.toStdString());
        if (F_main)
            pel::DestroyWindows();
        QFile::remove(QString::fromStdString(SettingsPath()));
        if (!job.settings.isEmpty())
            ASSERT_TRUE(QFile::copy(kFixtures + job.settings, QString::fromStdString(SettingsPath())));
        StartProgram(); // a first start writes its settings: the tool reads the same file
        F_main->show();
        SetJob(job);
        messages.clear();
        const QString warning =
            WarningDuring([&] { TypeJobAndPressAction(job.width, job.height, job.quantity); });

        const QJsonObject calc =
            QJsonDocument::fromJson(RunCalc(QStringList{"--json"} + JobArgs(SettingsPath(), job))).object();
        ASSERT_FALSE(calc.isEmpty());
        if (calc.contains("faults")) {
            QStringList faults;
            for (const QJsonValue& line : calc["faults"].toArray())
                faults << line.toString();
            EXPECT_EQ(Lines(warning), faults);
            continue;
        }
        EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        // The message or the error the standard box shows, as the tool words it.
        QStringList shown;
        for (const pel::MessageRecord& m : messages)
            shown << Lines(m.text).join(' ');
        QStringList expected;
        if (calc.contains("message"))
            expected << Lines(calc["message"].toString()).join(' ');
        if (calc.contains("error")) {
            QString error = calc["error"].toString();
            if (!error.isEmpty() && error.back() > QChar('.'))
                error += '.';
            expected << error;
        }
        EXPECT_EQ(shown, expected);

        // The whole answer, best layouts and quotes included, is the tool's
        // byte for byte: the window's job writes the same JSON.
        if (!calc.contains("error")) {
            for (int w = 0; w < 500 && !F_details->BestLayouts(); ++w)
                QTest::qWait(10);
            ASSERT_TRUE(F_details->BestLayouts().has_value());
        }
        const QByteArray tool =
            RunCalc(QStringList{"--json", "--best", "--quote"} + JobArgs(SettingsPath(), job));
        EXPECT_EQ(QByteArray::fromStdString(F_main->Job.Json({true, 0, std::nullopt})), tool)
            << job.width.toStdString() << " x " << job.height.toStdString();

        const pel::TLayoutTable& table = F_details->Table();
        for (const QJsonValue& v : calc["table"].toArray()) {
            const QJsonObject b = v.toObject();
            const int block = b["block"].toInt();
            EXPECT_EQ(table.Text(block, pel::TCell::CountA), b["CountA"].toString().toStdString()) << block;
            EXPECT_EQ(table.Text(block, pel::TCell::CountB), b["CountB"].toString().toStdString()) << block;
        }
        if (calc.contains("error"))
            continue;
        const QJsonObject result = calc["result"].toObject();
        if (result["block"].isNull()) {
            EXPECT_TRUE(F_main->Edit6->text().isEmpty() || F_main->Edit6->text() == "-");
            continue;
        }
        // The sheet's name may differ by the window's own captions; the rest not.
        EXPECT_EQ(F_main->Edit5->text(), result["cut"].toString());
        EXPECT_EQ(F_main->Edit6->text(), result["numberUp"].toString());
        EXPECT_EQ(F_main->Edit7->text(), result["passes"].toString());

        // Both pictures of the selected block end with the tool's order lines.
        const int block = result["block"].toInt();
        for (int w = 0; w < 500 && !F_details->BestLayouts(); ++w)
            QTest::qWait(10);
        ASSERT_TRUE(F_details->BestLayouts().has_value());
        F_details->OpenLayout(block);
        ASSERT_NE(Layout(), nullptr);
        const QString gridOrder = CalcOrderLine(SettingsPath(), job, false);
        Layout()->LayoutStandardClick();
        ASSERT_FALSE(Layout()->Drawing().figures.empty());
        EXPECT_EQ(QString::fromStdString(Layout()->Drawing().figures.back()), gridOrder);
        const QString bestOrder = CalcOrderLine(SettingsPath(), job, true);
        Layout()->LayoutBestClick();
        ASSERT_FALSE(Layout()->Drawing().figures.empty());
        EXPECT_EQ(QString::fromStdString(Layout()->Drawing().figures.back()), bestOrder);
    }
}

} // namespace
