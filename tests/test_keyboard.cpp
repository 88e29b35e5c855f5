// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard: Pause's keys, the focus around a run, and Ctrl+T for
// the transaction workshop.
#include "support/CommandRig.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QToolTip>

namespace {

struct PauseKeys {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const PauseKeys PauseKeyCases[] = {
    {"Pause", Qt::Key_Pause, Qt::NoModifier},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier},
};

} // namespace

class Keyboard : public CommandTest {
protected:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(main->windowHandle(), key, modifiers);
    }
    void StartWriteRun() {
        Type(main->donnee_ecrite, "10011001");
        Type(main->adresse_ecrite, "1110001");
        main->Timer_SCL->setInterval(24 * 3600 * 1000); // the test drives the ticks
        main->Button5->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return);
    }
};

// Either key holds the run as a click on the button does, and lets it go on; the button
// still takes no focus, and says which keys it has.
TEST_F(Keyboard, PauseAndCtrlPHoldAndResumeARun) {
    EXPECT_EQ(main->pause->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(main->pause->toolTip().contains("Pause"));
    EXPECT_TRUE(main->pause->toolTip().contains("Ctrl+P"));
    for (const PauseKeys& c : PauseKeyCases) {
        SCOPED_TRACE(c.name);
        // Without a run the button is disabled, and so are its keys.
        Press(c.key, c.modifiers);
        EXPECT_FALSE(main->pause->isChecked());

        StartWriteRun();
        ASSERT_TRUE(main->Timer_SCL->isActive());
        EXPECT_EQ(run::DeliverTicks(*main, 100), 100);
        Press(c.key, c.modifiers);
        EXPECT_TRUE(main->pause->isChecked());
        EXPECT_EQ(main->pause->text(), "Continuer");
        EXPECT_FALSE(main->Timer_SCL->isActive());
        const int held = main->State.Tick;

        Press(c.key, c.modifiers);
        EXPECT_FALSE(main->pause->isChecked());
        EXPECT_EQ(main->pause->text(), "Pause");
        ASSERT_TRUE(main->Timer_SCL->isActive());
        EXPECT_EQ(main->State.Tick, held);
        ASSERT_EQ(run::FinishRun(*main), "");
    }
}

// The button that started a run with Return has the focus back at its end, and Tab goes on
// from there; step by step, "Pas à pas" has the focus during the run and Return steps.
TEST_F(Keyboard, TheFocusComesBackToTheButtonThatStartedTheRun) {
    StartWriteRun();
    ASSERT_TRUE(main->Timer_SCL->isActive());
    EXPECT_FALSE(main->Button5->isEnabled());
    Press(Qt::Key_Tab); // every control that takes the focus is locked: Tab finds none
    ASSERT_EQ(run::FinishRun(*main), "");
    EXPECT_EQ(QApplication::focusWidget(), main->Button5);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->donnee_a_lire);

    main->pas_a_pas->setChecked(true);
    StartWriteRun();
    EXPECT_EQ(QApplication::focusWidget(), main->pas_pas);
    const int before = main->State.Tick;
    run::DeliverTicks(*main, 1000); // to the first step point
    ASSERT_FALSE(main->Timer_SCL->isActive());
    Press(Qt::Key_Return);
    EXPECT_TRUE(main->Timer_SCL->isActive());
    EXPECT_GT(main->State.Tick, before);
    Press(Qt::Key_Tab); // nothing else takes the focus during the run: it stays
    EXPECT_EQ(QApplication::focusWidget(), main->pas_pas);
    ASSERT_EQ(run::FinishRun(*main), "");
    EXPECT_EQ(QApplication::focusWidget(), main->Button5);
}

// Ctrl+T and the context menu's item open the workshop once there is one; before, neither
// is there. The diagram's tooltip names the menu and its keys.
TEST_F(Keyboard, CtrlTAndTheMenuItemOpenTheWorkshop) {
    auto item = [&]() -> QAction* {
        for (QAction* action : main->GroupBox1->actions()) {
            if (action->text() == QStringLiteral("Atelier de trames…")) {
                return action;
            }
        }
        return nullptr;
    };
    ASSERT_NE(item(), nullptr);
    EXPECT_FALSE(item()->isVisible());
    EXPECT_FALSE(main->GroupBox1->toolTip().contains("Ctrl+T"));
    Press(Qt::Key_T, Qt::ControlModifier); // nothing to open: nothing happens

    int opened = 0;
    main->SetWorkshopOpener([&](const QString&, bool) { ++opened; });
    EXPECT_TRUE(item()->isVisible());
    EXPECT_EQ(item()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    for (const char* words : {"Clic droit", "Ctrl+S", "Ctrl+E", "Atelier de trames", "Ctrl+T"}) {
        EXPECT_TRUE(main->GroupBox1->toolTip().contains(QString::fromUtf8(words))) << words;
    }
    // Over a chart, the tooltip is the diagram's.
    QHelpEvent hover(QEvent::ToolTip, QPoint(20, 20), main->SDAM->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(main->SDAM, &hover);
    EXPECT_EQ(QToolTip::text(), main->GroupBox1->toolTip());
    QToolTip::hideText();

    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    main->octet->setFocus(); // an entry field leaves the key to the window
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(opened, 2);
    item()->trigger();
    EXPECT_EQ(opened, 3);

    main->SetWorkshopOpener({});
    EXPECT_FALSE(item()->isVisible());
    EXPECT_FALSE(main->GroupBox1->toolTip().contains("Ctrl+T"));
}

// The workshop opens on the command just played, in the notation, once per run: a second
// Ctrl+T leaves what the workshop shows; a command that is no whole transaction gives none.
TEST_F(Keyboard, CtrlTHandsTheCommandJustPlayedToTheWorkshop) {
    std::vector<std::pair<QString, bool>> given;
    main->SetWorkshopOpener([&](const QString& command, bool newCommand) {
        given.push_back({command, newCommand});
    });
    const auto play = [&](QAbstractButton* button) {
        main->Timer_SCL->setInterval(24 * 3600 * 1000);
        Click(button);
        ASSERT_EQ(run::FinishRun(*main), "");
    };
    const auto ctrlT = [&] {
        given.clear();
        Press(Qt::Key_T, Qt::ControlModifier);
        Press(Qt::Key_T, Qt::ControlModifier);
        return given;
    };
    using Given = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(ctrlT(), (Given{{"", true}, {"", false}}));

    Type(main->donnee_a_lire, "00111100");
    Type(main->adresse_a_lire, "1101001");
    play(main->Button6);
    EXPECT_EQ(ctrlT(), (Given{{"S 0x69 R A 0x3C N P", true}, {"S 0x69 R A 0x3C N P", false}}));

    // A byte after START is an address and its R/W bit to the bus, and to the notation.
    Type(main->octet, "10100100");
    play(main->envoyer_octet);
    EXPECT_EQ(ctrlT().front(), (std::pair<QString, bool>{"S 0x52 W A P", true}));
    Type(main->adresse, "1010000");
    play(main->Button4);
    EXPECT_EQ(ctrlT().front(), (std::pair<QString, bool>{"S 0x50 W A P", true}));
    // A START alone, and an address read that no byte follows, are no whole transaction.
    play(main->Button3);
    EXPECT_EQ(ctrlT().front(), (std::pair<QString, bool>{"", true}));
    Click(main->lecture);
    play(main->Button4);
    EXPECT_EQ(ctrlT().front(), (std::pair<QString, bool>{"", true}));
}

// Ctrl+C copies the diagram as "Copie presse papiers" does, except in an entry field, where
// it copies the field's selected bits; nor while the button is locked by a run.
TEST_F(Keyboard, CtrlCCopiesTheDiagramOutsideTheEntryFields) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    main->Button1->setFocus(Qt::TabFocusReason);
    clipboard->setText("something else");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->image().size(), QSize(608, 650));

    Type(main->octet, "101");
    main->octet->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "101");

    StartWriteRun();
    clipboard->setText("during the run");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "during the run");
    ASSERT_EQ(run::FinishRun(*main), "");
}
