// Shared set-up for widget tests: a temporary settings folder, recorded
// message boxes, modal dialogs that do not block, and the two windows.
#pragma once

#include "app/Program.h"
#include "app/TF_main.h"
#include "base/Paths.h"
#include "details/TF_details.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

inline std::string DefaultSheetSettings();

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        pel::SetSettingsDirForTests(dir_.path().toStdString());
        pel::SetMessageRecorder(&messages);
        // By default a modal dialog is recorded and closed at once.
        pel::SetModalHook([this](QDialog& d) {
            shownDialogs.push_back(d.objectName());
            if (onModal)
                return onModal(d);
            return int(QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        if (F_main)
            pel::DestroyWindows();
        pel::SetModalHook(nullptr);
        pel::SetMessageRecorder(nullptr);
        pel::SetSettingsDirForTests("");
    }

    std::string SettingsPath() const { return pel::SettingsPath(); }

    void WriteSettings(const std::string& bytes)
    {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string ReadSettings() const
    {
        std::ifstream in(SettingsPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Creates F_main and F_details as the program does.
    void StartProgram() { pel::CreateWindows(); }

    // The default sheets, the program started and its main window active.
    void StartOnDefaultSheets()
    {
        WriteSettings(DefaultSheetSettings());
        StartProgram();
        F_main->show();
        F_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F_main));
    }

    // Runs action with the warning dialog recorded and closed; its text.
    QString WarningDuring(const std::function<void()>& action)
    {
        QString warning;
        onModal = [&](QDialog& d) {
            if (auto* label = d.findChild<QLabel*>("Label2"))
                warning = label->text();
            return int(QDialog::Rejected);
        };
        action();
        onModal = nullptr;
        return warning;
    }

    // Types the job into Edit1..Edit3 as a user would and presses Action.
    static void TypeJobAndPressAction(const QString& width, const QString& height, const QString& quantity)
    {
        const std::pair<const char*, QString> fields[] = {
            {"Edit1", width}, {"Edit2", height}, {"Edit3", quantity}};
        for (const auto& [name, text] : fields) {
            auto* e = F_main->findChild<QLineEdit*>(name);
            e->clear();
            QTest::keyClicks(e, text);
        }
        QTest::mouseClick(F_main->findChild<pel::TImage*>("Image14"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(50, 30));
    }

    std::vector<pel::MessageRecord> messages;
    std::vector<QString> shownDialogs;
    std::function<int(QDialog&)> onModal; // runs while a dialog is "shown"
    QTemporaryDir dir_;
};

// Counts the window's moves in the stack (raise() sends one).
struct RaiseCounter : QObject {
    explicit RaiseCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::ZOrderChange;
        return false;
    }
    int count = 0;
};

// The default sheets, margins and targets as the options dialog applies them
// (CP932 "菊" is 8B 65).
inline std::string DefaultSheetSettings()
{
    return "[Youshi]\r\n1=4/6\r\n2=B\r\n3=\x8B\x65\r\n4=A\r\n"
           "[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n"
           "[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n"
           "[KuwaeF]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n"
           "[KuwaeB]\r\n1=5\r\n2=5\r\n3=5\r\n4=5\r\n"
           "[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
           "[Other]\r\ntonbo=3\r\ntooshi=3000\r\n";
}
