// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A student in front of the windows, doing one random thing at a time: typing or pasting
// anything into the entry fields, Backspace anywhere, clicking every button whether it is
// enabled or not (and some while the program is busy), the pause button with any mouse
// button, the step-by-step controls, every display setting, the two modal windows, and
// letting the clock run. Everything is drawn from one seeded generator, so a seed replays
// the same actions.
#include "support/RunDriver.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <random>

class RandomStudent {
public:
    // The clock's interval while the test delivers the ticks itself: it never fires.
    static constexpr int DrivenInterval = 3'600'000;

    RandomStudent(TForm1& main, TForm2& settings, TAboutBox& about, std::uint64_t seed)
        : main_(main), settings_(settings), about_(about), rng_(seed) {}

    // Does one thing; returns what, for the log of a failing run.
    QString Act() {
        using Action = QString (RandomStudent::*)();
        // How often each thing is done, against the others.
        static const std::pair<int, Action> actions[] = {
            {10, &RandomStudent::TypeIntoField},  {8, &RandomStudent::TypeAValue},
            {6, &RandomStudent::PasteWithKeys},   {4, &RandomStudent::PasteWithMouse},
            {3, &RandomStudent::ComposeText},     {8, &RandomStudent::EraseSomewhere},
            {4, &RandomStudent::EditingKeys},     {16, &RandomStudent::ClickAButton},
            {6, &RandomStudent::PlayWithPause},   {2, &RandomStudent::DoubleClickAButton},
            {6, &RandomStudent::ChangeASetting},  {2, &RandomStudent::OpenSettingsWindow},
            {2, &RandomStudent::OpenAboutWindow}, {16, &RandomStudent::LetTheClockRun},
            {5, &RandomStudent::ClickWhileBusy},  {4, &RandomStudent::KeysToTheWindow},
            {3, &RandomStudent::HandleTheWindow},
        };
        int total = 0;
        for (const auto& a : actions) {
            total += a.first;
        }
        int r = Below(total);
        Action chosen = actions[0].second;
        for (const auto& [weight, action] : actions) {
            if (r < weight) {
                chosen = action;
                break;
            }
            r -= weight;
        }
        const QString done = (this->*chosen)();
        KeepClockKind();
        return done;
    }

    // Driven: the test delivers each tick. Real: the timer fires by itself, every 1 to 3 ms.
    void SetRealClock(bool real) {
        realClock_ = real;
        realInterval_ = 1 + Below(3);
        KeepClockKind();
    }
    bool RealClock() const { return realClock_; }

    // A message box is up: like the real modal box, it keeps clicks from the main window
    // while the timers go on.
    void ShowingMessage() {
        modal_ = true;
        if (Below(3) == 0) {
            QElapsedTimer shown;
            shown.start();
            do {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } while (realClock_ && shown.elapsed() < 3);
        }
        modal_ = false;
    }

    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

private:
    template <typename T> T OneOf(std::initializer_list<T> items) {
        return *(items.begin() + Below(static_cast<int>(items.size())));
    }

    QLineEdit* AnyField() {
        return OneOf<QLineEdit*>({main_.octet, main_.adresse, main_.donnee_ecrite,
                                  main_.adresse_ecrite, main_.donnee_a_lire, main_.adresse_a_lire});
    }

    // Pieces of text a class may type: mostly binary digits, and everything else.
    QString Piece() {
        static const QStringList others{"2",       "7",
                                        "9",       "a",
                                        "F",       "x",
                                        "X",       "$",
                                        "+",       "-",
                                        " ",       "é",
                                        "€",       "😀",
                                        "ß",       "\u00A0",
                                        "１",      "0x",
                                        "$1A0",    "\t",
                                        "\n",      "١",
                                        "\u0301",  "10101010",
                                        "0000000", "1111111111111"};
        if (Below(3) != 0) {
            return Below(2) ? "0" : "1";
        }
        return others[Below(static_cast<int>(others.size()))];
    }

    QString AnyText() {
        const int length = OneOf({1, 2, 3, 4, 8}) + (Below(5) == 0 ? Below(12) : 0) +
                           (Below(25) == 0 ? 50 + Below(250) : 0);
        QString text;
        for (int i = 0; i < length; ++i) {
            text += Piece();
        }
        return text;
    }

    // Clicks a field at a random place, which focuses it and moves the caret there.
    void ClickInto(QLineEdit* field) {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                          QPoint(1 + Below(field->width() - 2), field->height() / 2));
        if (Below(4) == 0) {
            const int size = static_cast<int>(field->text().size());
            field->setSelection(Below(size + 1), Below(size + 1) - size / 2);
        }
    }

    // Where the keys go: the field once clicked, if it takes the click; else the widget
    // that has the keyboard focus.
    QWidget* KeyTarget(QLineEdit* field) {
        if (field->isEnabled()) {
            ClickInto(field);
            return field;
        }
        return QApplication::focusWidget();
    }

    static void TypeKeys(QWidget* target, const QString& text) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                QTest::keyClick(target, c == QLatin1Char('\t') ? Qt::Key_Tab : Qt::Key_Return);
            } else if (c.unicode() < 128) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                // A surrogate pair is one key.
                const int length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length),
                                    Qt::NoModifier);
                i += length - 1;
            }
        }
    }

    QString TypeIntoField() {
        QLineEdit* field = AnyField();
        const QString text = AnyText().left(60);
        if (QWidget* target = KeyTarget(field)) {
            TypeKeys(target, text);
        }
        return QStringLiteral("type \"%1\" into a field").arg(text);
    }

    // What the class mostly does: select the field's text and type a whole value over it.
    QString TypeAValue() {
        QLineEdit* field = AnyField();
        const int length =
            (field == main_.octet || field == main_.donnee_ecrite || field == main_.donnee_a_lire)
                ? 8
                : 7;
        QString value;
        for (int i = 0; i < length; ++i) {
            value += Below(2) ? '1' : '0';
        }
        if (QWidget* target = KeyTarget(field)) {
            QTest::keySequence(target, QKeySequence::SelectAll);
            TypeKeys(target, value);
        }
        return QStringLiteral("type the value %1").arg(value);
    }

    QString PasteWithKeys() {
        QLineEdit* field = AnyField();
        const QString text = AnyText();
        QGuiApplication::clipboard()->setText(text);
        if (QWidget* target = KeyTarget(field)) {
            QTest::keySequence(target, QKeySequence::Paste);
        }
        return QStringLiteral("paste \"%1\" with the keys").arg(text);
    }

    // The context menu's paste, or the middle button where the system has a selection.
    QString PasteWithMouse() {
        QLineEdit* field = AnyField();
        const QString text = AnyText();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && Below(2) == 0) {
            clipboard->setText(text, QClipboard::Selection);
            QTest::mouseClick(field, Qt::MiddleButton);
        } else if (field->isEnabled()) {
            clipboard->setText(text);
            field->paste();
        }
        return QStringLiteral("paste \"%1\" with the mouse").arg(text);
    }

    // Text from an input method (a compose key, a dead key): no key press reaches the field.
    QString ComposeText() {
        QLineEdit* field = AnyField();
        const QString text = OneOf<QString>({"é", "1", "0", "ê", "€", "10", "2"});
        if (field->isEnabled()) {
            ClickInto(field);
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(field, &event);
        }
        return QStringLiteral("compose \"%1\"").arg(text);
    }

    QString EraseSomewhere() {
        QLineEdit* field = AnyField();
        const Qt::Key key = OneOf({Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete});
        const Qt::KeyboardModifiers modifiers =
            Below(5) == 0 ? Qt::ControlModifier : Qt::NoModifier;
        const int times = 1 + (Below(3) == 0 ? Below(10) : 0);
        if (QWidget* target = KeyTarget(field)) {
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(target, key, modifiers);
            }
        }
        return QStringLiteral("erase %1 times").arg(times);
    }

    QString EditingKeys() {
        QLineEdit* field = AnyField();
        const QKeySequence::StandardKey key =
            OneOf({QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                   QKeySequence::SelectAll, QKeySequence::MoveToStartOfLine,
                   QKeySequence::MoveToEndOfLine, QKeySequence::DeleteEndOfLine});
        if (QWidget* target = KeyTarget(field)) {
            QTest::keySequence(target, key);
        }
        return QStringLiteral("editing key %1").arg(static_cast<int>(key));
    }

    QAbstractButton* AnyButton() {
        return OneOf<QAbstractButton*>({main_.Button1, main_.Button3, main_.envoyer_octet,
                                        main_.Button4, main_.Button5, main_.Button6, main_.pause,
                                        main_.pas_a_pas, main_.pas_pas, main_.Button8,
                                        main_.ecriture, main_.lecture});
    }

    static QPoint Inside(QWidget* w, int x) {
        return QPoint(1 + x % (w->width() - 2), w->height() / 2);
    }

    QString ClickAButton() {
        // A held run draws the eye to the button that moves it on.
        QAbstractButton* button = AnyButton();
        if (Below(3) != 0) {
            if (main_.pas_pas->isEnabled()) {
                button = main_.pas_pas;
            } else if (main_.pause->isChecked()) {
                button = main_.pause;
            }
        }
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, Inside(button, Below(200)));
        return QStringLiteral("click \"%1\"").arg(button->text());
    }

    QString DoubleClickAButton() {
        QAbstractButton* button = AnyButton();
        QTest::mouseDClick(button, Qt::LeftButton);
        return QStringLiteral("double-click \"%1\"").arg(button->text());
    }

    QString PlayWithPause() {
        QPushButton* pause = main_.pause;
        switch (Below(4)) {
        case 0:
            QTest::mouseClick(pause, Qt::LeftButton);
            return "click pause";
        case 1:
            QTest::mouseClick(pause, OneOf({Qt::RightButton, Qt::MiddleButton}));
            return "click pause with another button";
        case 2:
            QTest::mousePress(pause, Qt::LeftButton);
            QTest::mouseRelease(pause, Qt::LeftButton, {}, QPoint(-15, 40));
            return "press pause and release outside";
        default:
            QTest::mousePress(pause, Qt::LeftButton);
            LetTheClockRun();
            QTest::mouseRelease(pause, Qt::LeftButton);
            return "hold pause down a while";
        }
    }

    QString ChangeASetting() {
        TForm2& s = settings_;
        switch (Below(5)) {
        case 0: {
            QCheckBox* box =
                OneOf({s.affichage_donnees, s.affichage_SDAM, s.affichage_SDAE, s.affichage_SDAR});
            box->click();
            return QStringLiteral("toggle \"%1\"").arg(box->text());
        }
        case 1: {
            const int index = Below(4);
            s.ComboBox1->setCurrentIndex(index);
            return QStringLiteral("choose thickness %1").arg(index + 1);
        }
        case 2: {
            const QString text = AnyText().left(6);
            QLineEdit* edit = s.ComboBox1->lineEdit();
            if (Below(2) == 0) {
                edit->selectAll();
            }
            TypeKeys(edit, text);
            return QStringLiteral("type thickness \"%1\"").arg(text);
        }
        case 3: {
            const int position = 10 + Below(91);
            s.TrackBar1->setValue(position);
            return QStringLiteral("speed %1").arg(position);
        }
        default:
            QTest::keyClick(s.TrackBar1, OneOf({Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}));
            return "speed key";
        }
    }

    // Closes a modal window once it is up, as the student does after a look at it.
    void CloseWhenShown(QDialog* window, int afterMs, std::function<void()> meanwhile,
                        int attempts = 200) {
        QTimer::singleShot(afterMs, window, [=] {
            if (!window->isVisible()) {
                if (attempts > 0) {
                    CloseWhenShown(window, 1, meanwhile, attempts - 1);
                }
                return;
            }
            meanwhile();
            window->close();
        });
    }

    QString OpenSettingsWindow() {
        if (main_.button7->isEnabled()) {
            const int changes = Below(4);
            CloseWhenShown(&settings_, 5 + Below(20), [this, changes] {
                for (int n = 0; n < changes; ++n) {
                    ChangeASetting();
                }
            });
        }
        QTest::mouseClick(main_.button7, Qt::LeftButton);
        return "open the display settings";
    }

    QString OpenAboutWindow() {
        if (main_.Button9->isEnabled()) {
            CloseWhenShown(&about_, 5 + Below(60), [] {});
        }
        QTest::mouseClick(main_.Button9, Qt::LeftButton);
        return "open the about window";
    }

    QString LetTheClockRun() {
        if (realClock_) {
            const int ms = 2 + Below(40);
            QTest::qWait(ms);
            return QStringLiteral("wait %1 ms").arg(ms);
        }
        const int ticks = Below(4) == 0 ? Below(800) : 1 + Below(80);
        run::DeliverTicks(main_, ticks);
        return QStringLiteral("%1 ticks").arg(ticks);
    }

    // Clicks and keys that arrive while the program is busy in a command or a tick: they
    // are handled by the next event processing, wherever it happens.
    QString ClickWhileBusy() {
        const int count = 1 + Below(3);
        for (int i = 0; i < count; ++i) {
            QAbstractButton* button = AnyButton();
            QLineEdit* field = AnyField();
            const bool typing = Below(4) == 0;
            const char digit = Below(2) ? '1' : '0';
            // With the driven clock they all come at the next event processing, so that a
            // seed replays them at the same place.
            const int delay = realClock_ ? Below(3) : 0;
            QTimer::singleShot(delay, &main_, [this, button, field, typing, digit] {
                if (modal_ || QApplication::activeModalWidget() != nullptr) {
                    return;
                }
                if (typing) {
                    if (field->isEnabled()) {
                        QTest::keyClick(field, digit);
                    }
                } else {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            });
        }
        // What is usually clicked next: a command, or letting the clock run.
        return QStringLiteral("%1 clicks pending; then %2")
            .arg(count)
            .arg(Below(2) == 0 ? ClickAButton() : LetTheClockRun());
    }

    QString KeysToTheWindow() {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = &main_;
        }
        const Qt::Key key = OneOf({Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                                   Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down});
        QTest::keyClick(target, key);
        return QStringLiteral("key %1 to the focus").arg(key, 0, 16);
    }

    QString HandleTheWindow() {
        switch (Below(4)) {
        case 0:
            main_.repaint();
            return "repaint the window";
        case 1:
            main_.update();
            QCoreApplication::processEvents();
            return "uncover the window";
        case 2:
            main_.showMaximized();
            QCoreApplication::processEvents();
            return "maximise the window";
        default:
            main_.resize(400 + Below(800), 300 + Below(800));
            return "resize the window";
        }
    }

    void KeepClockKind() {
        const int interval = realClock_ ? realInterval_ : DrivenInterval;
        if (main_.Timer_SCL->interval() != interval) {
            main_.Timer_SCL->setInterval(interval);
        }
    }

    TForm1& main_;
    TForm2& settings_;
    TAboutBox& about_;
    std::mt19937_64 rng_;
    bool realClock_ = false;
    int realInterval_ = 1;
    bool modal_ = false;
};
