// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three windows of the program, created as the program creates them, with the message
// box replaced by a recorder so that nothing blocks.
#include "ui/desktop/AppSetup.h"
#include "ui/desktop/MessageBox.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool prepared = false;
        if (!prepared) {
            PrepareApplication(*qApp);
            prepared = true;
        }
    }

    void SetUp() override {
        previousSink_ = SetMessageSink([this](const QString& text) { messages.append(text); });
        main = std::make_unique<TForm1>();
        settings = std::make_unique<TForm2>(main.get());
        about = std::make_unique<TAboutBox>();
        main->SetSettingsWindow(settings.get());
        main->SetAboutWindow(about.get());
    }

    void TearDown() override {
        main->SetSettingsWindow(nullptr);
        main->SetAboutWindow(nullptr);
        about.reset();
        settings.reset();
        main.reset();
        SetMessageSink(previousSink_);
    }

    // Shows the main window, active as a window manager leaves a new window (on an X
    // display without one, nothing else would give it the keyboard), and lets it paint.
    void ShowMain() {
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QCoreApplication::processEvents();
    }

    // Runs the event loop until pred holds or timeoutMs passes; returns pred's last value.
    template <typename Pred> bool WaitFor(Pred pred, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!pred()) {
            if (clock.elapsed() > timeoutMs) {
                return pred();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> settings;
    std::unique_ptr<TAboutBox> about;
    QStringList messages;

private:
    MessageSink previousSink_;
};
