// The window's Calculate as the estimator waits for it: from the Calculate
// command to the result fields and the details window's marks updated (that
// window is modal, so it is closed during a Calculate) and the best
// layouts' step run, painted by the offscreen platform. Each kind
// of settings file is timed in turn, round after round, so all share the
// machine's load; the figures are the medians of every command timed.
//
//   calculate_window [ROUNDS]   (QT_QPA_PLATFORM=offscreen is set if unset)
#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QuoteSettings.h"
#include "app/Program.h"
#include "app/TF_main.h"
#include "base/Paths.h"

namespace {

constexpr int kCommandsPerRound = 40;

void Settle()
{
    // The best layouts' step is a zero timer; the repaints are posted.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The microseconds of each Calculate of one round on one settings file.
std::vector<double> Round(int64_t kind, const QTemporaryDir& dir)
{
    pel::SetSettingsDirForTests(dir.path().toStdString());
    std::ofstream(pel::SettingsPath(), std::ios::binary | std::ios::trunc)
        << pel::bench::QuoteSettingsText(kind);
    pel::CreateWindows();
    F_main->show();
    F_main->Edit1->setText(QStringLiteral("210"));
    F_main->Edit2->setText(QStringLiteral("297"));
    F_main->Edit3->setText(QStringLiteral("3001"));
    Settle();
    std::vector<double> times;
    for (int i = 0; i < kCommandsPerRound + 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        F_main->BitBtn4Click();
        Settle();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (i >= 5) // the first ones build the details window and warm the caches
            times.push_back(took.count());
    }
    pel::DestroyWindows();
    return times;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform's notes (it cannot raise a window) are not figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const std::vector<int64_t> kinds = {-1, 0, 1, 2};
    std::map<int64_t, std::vector<double>> times;
    for (int r = 0; r < rounds; ++r)
        for (int64_t kind : kinds) {
            const std::vector<double> t = Round(kind, dir);
            times[kind].insert(times[kind].end(), t.begin(), t.end());
        }
    const double base = Median(times[-1]);
    const char* names[] = {"no quote sections", "quote:0 (paper only)", "quote:1 (presses, cuts)",
                           "quote:2 (4/4, turn weighed)"};
    std::printf("%-28s %12s %10s\n", "settings", "median us", "vs none");
    for (int64_t kind : kinds)
        std::printf("%-28s %12.1f %9.1f%%\n", names[kind + 1], Median(times[kind]),
                    100.0 * (Median(times[kind]) - base) / base);
    return 0;
}
