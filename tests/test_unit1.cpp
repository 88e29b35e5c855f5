// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, start-up state, shared operations and the run start.
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QSet>
#include <QSignalSpy>
#include <functional>

namespace {

// One row of the layout table. The control and its parent are stored as functions of the form, not
// as pointers, because the table outlives the window of a single test: each test applies them to
// its own main window. The name labels failures and is also looked up in the locking test's sets,
// so it has to match the strings there.
struct ControlCase {
    const char* name;
    std::function<QWidget*(TForm1&)> control;
    std::function<QWidget*(TForm1&)> parent;
    QRect geometry;
    QString text;
    bool sizedToText = false; // caption labels take their text's size, from this position
};

// Tries one widget class after another and returns the text that class displays; QAbstractButton
// covers push buttons, check boxes and radio buttons alike. A widget of no listed class gives a
// null QString, which compares equal to the "" in its table row.
QString TextOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->text();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        return g->title();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    return QString();
}

// Expands to two initialisers, the member's name and a function returning it, which fill the first
// two fields of a ControlCase from a single spelling.
#define CONTROL(member) #member, [](TForm1 & f) -> QWidget* { return f.member; }
#define PARENT(member) [](TForm1& f) -> QWidget* { return f.member; }
// The parent of controls that lie directly on the form: the form itself, hence the address and not
// a member.
const auto Window = [](TForm1& f) -> QWidget* { return &f; };

// Every control of the main window: parent, position and size in the parent, text after
// start-up.
const std::vector<ControlCase>& ControlTable() {
    // Built at the first call and shared by the tests after that. Positions count from the parent,
    // not from the window: Button1 at (8, 16) in GroupBox2 at (640, 8) stands at (648, 24) in the
    // window. Button9 appears inside GroupBox2's area but is a child of the window, so its row
    // holds window coordinates.
    static const std::vector<ControlCase> table{
        {CONTROL(GroupBox1), Window, {8, 8, 625, 681}, " Chronogrammes "},
        {CONTROL(titre), PARENT(GroupBox1), {8, 16, 609, 25}, "Trameline"},
        {CONTROL(Label_etat_ligne), PARENT(GroupBox1), {8, 40, 609, 25}, ""},
        {CONTROL(label_donnees), PARENT(GroupBox1), {8, 64, 609, 25}, "Données"},
        {CONTROL(_donnees), PARENT(GroupBox1), {8, 88, 609, 97}, ""},
        {CONTROL(Label1), PARENT(GroupBox1), {8, 184, 609, 25}, "SCL"},
        {CONTROL(SCL), PARENT(GroupBox1), {8, 208, 609, 97}, ""},
        {CONTROL(Label_SDA), PARENT(GroupBox1), {8, 303, 609, 25}, "SDA"},
        {CONTROL(SDAM), PARENT(GroupBox1), {8, 328, 609, 97}, ""},
        {CONTROL(Label3), PARENT(GroupBox1), {8, 424, 609, 25}, "SDA Esclave"},
        {CONTROL(SDAE), PARENT(GroupBox1), {8, 448, 609, 97}, ""},
        {CONTROL(Label4), PARENT(GroupBox1), {8, 544, 609, 25}, "SDA Résultant"},
        {CONTROL(SDAR), PARENT(GroupBox1), {8, 568, 609, 97}, ""},
        {CONTROL(GroupBox2), Window, {640, 8, 137, 681}, " Commandes "},
        {CONTROL(Button1), PARENT(GroupBox2), {8, 16, 113, 20}, "Bus au repos"},
        {CONTROL(Button3), PARENT(GroupBox2), {8, 40, 113, 20}, "Prise de ligne"},
        {CONTROL(pause), PARENT(GroupBox2), {8, 64, 113, 20}, "Pause"},
        {CONTROL(pas_a_pas), PARENT(GroupBox2), {8, 88, 113, 17}, "Pas à pas"},
        {CONTROL(pas_pas), PARENT(GroupBox2), {8, 112, 113, 20}, "Pas à pas"},
        {CONTROL(GroupBox3), PARENT(GroupBox2), {8, 136, 121, 71}, " Octet "},
        {CONTROL(GroupBox4), PARENT(GroupBox2), {8, 212, 121, 106}, " Adresse "},
        {CONTROL(GroupBox5), PARENT(GroupBox2), {8, 324, 121, 132}, " Ecrire une donnée "},
        {CONTROL(GroupBox6), PARENT(GroupBox2), {8, 462, 121, 135}, " Lire une donnée "},
        {CONTROL(button7), PARENT(GroupBox2), {8, 602, 121, 20}, "Affichage"},
        {CONTROL(Button8), PARENT(GroupBox2), {8, 628, 121, 20}, "Copie presse papiers"},
        {CONTROL(octet), PARENT(GroupBox3), {8, 15, 105, 22}, ""},
        {CONTROL(envoyer_octet), PARENT(GroupBox3), {8, 44, 105, 20}, "Envoyer octet"},
        {CONTROL(adresse), PARENT(GroupBox4), {8, 15, 105, 22}, ""},
        {CONTROL(ecriture), PARENT(GroupBox4), {8, 40, 105, 17}, "Ecriture"},
        {CONTROL(lecture), PARENT(GroupBox4), {8, 58, 105, 17}, "Lecture"},
        {CONTROL(Button4), PARENT(GroupBox4), {8, 78, 105, 20}, "Envoyer adresse"},
        {CONTROL(Label2), PARENT(GroupBox5), {8, 16, 44, 13}, "Donnée :", true},
        {CONTROL(donnee_ecrite), PARENT(GroupBox5), {8, 32, 105, 22}, ""},
        {CONTROL(Label5), PARENT(GroupBox5), {8, 57, 44, 13}, "Adresse :", true},
        {CONTROL(adresse_ecrite), PARENT(GroupBox5), {8, 73, 105, 22}, ""},
        {CONTROL(Button5), PARENT(GroupBox5), {8, 103, 105, 20}, "Ecrire donnée"},
        {CONTROL(Label6), PARENT(GroupBox6), {8, 16, 44, 13}, "Donnée :", true},
        {CONTROL(donnee_a_lire), PARENT(GroupBox6), {8, 32, 105, 22}, ""},
        {CONTROL(Label7), PARENT(GroupBox6), {8, 60, 44, 13}, "Adresse :", true},
        {CONTROL(adresse_a_lire), PARENT(GroupBox6), {8, 76, 105, 22}, ""},
        {CONTROL(Button6), PARENT(GroupBox6), {8, 106, 105, 20}, "Lire donnée"},
        {CONTROL(Button9), Window, {648, 662, 121, 20}, "A propos"},
    };
    return table;
}

} // namespace

using MainWindow = MainWindowTest;

TEST_F(MainWindow, EveryControlStandsWhereTheLayoutPutsIt) {
    for (const ControlCase& c : ControlTable()) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(*main);
        // Stops the test at a missing control, since the lines below dereference it.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), c.parent(*main));
        // The width of a caption depends on the font in use, so only its position is exact; its
        // width just has to hold the text. The width and height in such a row are not compared.
        if (c.sizedToText) {
            EXPECT_EQ(control->pos(), c.geometry.topLeft());
            EXPECT_GE(control->width(), control->fontMetrics().horizontalAdvance(c.text));
        } else {
            EXPECT_EQ(control->geometry(), c.geometry);
        }
        EXPECT_EQ(TextOf(control), c.text);
    }
    EXPECT_EQ(main->windowTitle(), "TRAMELINE");
    // The panels end two pixels short of this size: GroupBox2 reaches 640 + 137 = 777 across and 8
    // + 681 = 689 down.
    EXPECT_EQ(main->size(), QSize(779, 691));
}

TEST_F(MainWindow, TextsFitTheirControls) {
    ShowMain();
    for (const ControlCase& c : ControlTable()) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(*main);
        const QString text = TextOf(control).trimmed();
        // An empty text has nothing to measure, and a group box writes its title on its frame, so
        // the box's own height says nothing about the fit.
        if (text.isEmpty() || qobject_cast<QGroupBox*>(control) != nullptr) {
            continue;
        }
        int room = control->width(); // a label draws its text from its very edge
        // Push buttons are tested first because they are abstract buttons too and would otherwise
        // lose 20 pixels instead of 4. At a width of 105, a push button keeps 101 for its text and
        // a radio button 85.
        if (qobject_cast<QPushButton*>(control) != nullptr) {
            room -= 4;
        } else if (qobject_cast<QAbstractButton*>(control) != nullptr) {
            room -= 20; // check box or radio: the box comes first
        }
        EXPECT_LE(control->fontMetrics().horizontalAdvance(text), room);
        EXPECT_LE(control->fontMetrics().height(), control->height());
    }
}

TEST_F(MainWindow, StartsWithItsDesignedState) {
    EXPECT_EQ(main->titre->text(), "Trameline");
    // Alignment is a set of flags: only the horizontal bit is tested, whatever the vertical one
    // is.
    EXPECT_TRUE(main->titre->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(main->titre->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(main->titre->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(main->Label_etat_ligne->text(), "");
    EXPECT_EQ(main->Label_etat_ligne->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(main->Label_SDA->text(), "SDA");
    EXPECT_EQ(main->pause->text(), "Pause");
    EXPECT_FALSE(main->pause->isEnabled());
    EXPECT_FALSE(main->pause->isChecked());
    EXPECT_EQ(main->pause->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(main->pas_pas->isEnabled());
    EXPECT_TRUE(main->pas_a_pas->isEnabled());
    EXPECT_FALSE(main->pas_a_pas->isChecked());
    EXPECT_TRUE(main->ecriture->isChecked());
    // Both timers have their interval from the start but do not run yet; this test never shows the
    // window, and the next one expects timer_SDAE to be armed by showing it.
    EXPECT_FALSE(main->Timer_SCL->isActive());
    EXPECT_FALSE(main->timer_SDAE->isActive());
    EXPECT_EQ(main->Timer_SCL->interval(), 10);
    EXPECT_EQ(main->timer_SDAE->interval(), 100);

    // One colour per chart, in the order of Charts(). The loop below runs over the charts and
    // indexes this list, so a new chart needs an entry here.
    const std::vector<TColor> colours{clGreen, clRed, clBlue, clBlue, clBlack};
    const auto& charts = main->Charts();
    for (size_t i = 0; i < charts.size(); ++i) {
        SCOPED_TRACE(i);
        TGraphXY* chart = charts[i];
        EXPECT_EQ(chart->NbXDiv(), 11);
        EXPECT_TRUE(chart->StyleGraphique());
        EXPECT_EQ(chart->TraceColors(0), colours[i]);
        EXPECT_EQ(chart->TraceWidths(0), 3);
        EXPECT_EQ(chart->BackColor(), clWhite);
        EXPECT_EQ(chart->EchX(), 40);
        EXPECT_EQ(chart->EchY(), 10);
        EXPECT_EQ(chart->MargeGauche(), 5);
        EXPECT_EQ(chart->MargeHaute(), 0);
        EXPECT_TRUE(chart->Traces(0)->Points.empty());
    }

    EXPECT_EQ(main->State.BitCount, -1);
    EXPECT_EQ(main->State.Mode, ModeIdle);
    EXPECT_EQ(main->State.BitPeriod, 40);
    EXPECT_EQ(main->State.DataBitPeriod, 40);
    EXPECT_EQ(main->State.HighLevel, 90);
    for (int bit : main->State.Bits) {
        EXPECT_EQ(bit, 0);
    }
}

TEST_F(MainWindow, FirstPaintDrawsNoDataLaneAndArmsTheLabelTimer) {
    // Attached before the window is shown, so that a timeout during ShowMain is counted as well.
    QSignalSpy fired(main->timer_SDAE, &QTimer::timeout);
    ShowMain();
    // A lower bound, since the platform may ask for more than one paint.
    EXPECT_GE(main->FormPaintCount(), 1);
    EXPECT_TRUE(main->_donnees->Traces(0)->Points.empty());
    // Armed, or already run out when showing the window took longer than its 100 ms.
    EXPECT_TRUE(main->timer_SDAE->isActive() || fired.count() > 0);
}

// The window sets up its charts property after property; each composes its picture once,
// when the window is first shown, not once per property.
TEST_F(MainWindow, ChartsComposeTheirPictureOnceWhenFirstShown) {
    for (TGraphXY* chart : main->Charts()) {
        // Proves that the set-up did ask for paints, more than five per chart; without it, a
        // rebuild count of 0 could simply mean that nothing was requested.
        EXPECT_GT(chart->PaintCount(), 5);
        EXPECT_EQ(chart->RebuildCount(), 0);
    }
    ShowMain();
    for (TGraphXY* chart : main->Charts()) {
        EXPECT_EQ(chart->RebuildCount(), 1);
    }
}

TEST_F(MainWindow, LockingTouchesExactlyTheNineCommandControls) {
    // GroupBox2 is not in this set: disabling it would disable its children too, among them pause,
    // pas_a_pas and pas_pas, which have to stay usable while the commands are locked.
    const QSet<QString> locked{"GroupBox3", "GroupBox4", "GroupBox5", "GroupBox6", "Button1",
                               "Button3",   "button7",   "Button8",   "Button9"};
    // Controls inside the four small group boxes follow their box.
    const QSet<QString> inside{"octet",         "envoyer_octet",  "adresse",        "ecriture",
                               "lecture",       "Button4",        "Label2",         "donnee_ecrite",
                               "Label5",        "adresse_ecrite", "Button5",        "Label6",
                               "donnee_a_lire", "Label7",         "adresse_a_lire", "Button6"};
    // These two start disabled. Enabled first, they show that locking leaves them alone; otherwise
    // the loop below would find them off and fail.
    main->pas_pas->setEnabled(true);
    main->pause->setEnabled(true);

    main->LockCommands();
    for (const ControlCase& c : ControlTable()) {
        SCOPED_TRACE(c.name);
        // Qt reports a child of a disabled parent as disabled, so Label2 is expected off through
        // GroupBox5, while SCL, in neither set, is expected on.
        const bool off = locked.contains(c.name) || inside.contains(c.name);
        EXPECT_EQ(c.control(*main)->isEnabled(), !off);
    }

    main->UnlockCommands();
    for (const ControlCase& c : ControlTable()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.control(*main)->isEnabled());
    }
}

TEST_F(MainWindow, SharedOperationsReachAllFiveCharts) {
    // Both values differ from the start-up ones, 11 divisions and a thickness of 3, so a chart
    // that was passed over shows up.
    main->SetDivisions(20);
    main->SetTraceThickness(2);
    for (TGraphXY* chart : main->Charts()) {
        EXPECT_EQ(chart->NbXDiv(), 20);
        EXPECT_EQ(chart->TraceWidths(0), 2);
    }
    main->ShowLineState("Prise de la ligne par le maitre");
    EXPECT_EQ(main->Label_etat_ligne->text(), "Prise de la ligne par le maitre");
    EXPECT_TRUE(main->Label_etat_ligne->alignment() & Qt::AlignHCenter);
}

TEST_F(MainWindow, ResizeAttemptsLeaveEveryWindowAtItsSize) {
    ShowMain();
    main->resize(1000, 900);
    main->showMaximized();
    // Lets the pending resize and maximise events be handled before the size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(main->size(), QSize(779, 691));

    settings->show();
    settings->resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings->size(), QSize(176, 209));
    settings->hide();

    about->show();
    about->resize(10, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(about->size(), QSize(231, 155));
    about->hide();

    // Each window answers a resize with its outer size: its client area and the frame.
    const std::pair<QWidget*, std::function<bool(int&, int&)>> answers[] = {
        {main.get(), [&](int& w, int& h) { return main->FormCanResize(w, h); }},
        {settings.get(), [&](int& w, int& h) { return settings->FormCanResize(w, h); }},
        {about.get(), [&](int& w, int& h) { return about->FormCanResize(w, h); }}};
    for (const auto& [window, answer] : answers) {
        // Starting from zero, the expected size can only come from what the call writes through
        // its references.
        int w = 0;
        int h = 0;
        EXPECT_TRUE(answer(w, h));
        // For the main window: 779 + 16 = 795 wide and 691 + 39 = 730 high.
        EXPECT_EQ(QSize(w, h), window->size() + QSize(16, 39));
    }
}

TEST_F(MainWindow, StartAnimationTwiceEmptiesTheSignalTracesButNotTheLane) {
    // A single point in the data lane, which must survive both starts; the four signal charts get
    // one each that must not.
    main->_donnees->AddPoint(0, 29, 90);
    for (TGraphXY* chart : {main->SCL, main->SDAM, main->SDAE, main->SDAR}) {
        chart->AddPoint(0, 1, 2);
    }
    // Values other than zero, so that the reset by StartAnimation can be seen.
    main->State.Tick = 57;
    main->State.BitIndex = 3;
    main->State.SclHigh = 1;
    main->StartAnimation();
    main->StartAnimation();
    // The test does not return to the event loop after the second start, so no timeout of the 10
    // ms timer comes between it and these checks.
    EXPECT_EQ(main->State.Tick, 0);
    EXPECT_EQ(main->State.BitIndex, 0);
    EXPECT_EQ(main->State.SclHigh, 0);
    EXPECT_TRUE(main->Timer_SCL->isActive());
    for (TGraphXY* chart : {main->SCL, main->SDAM, main->SDAE, main->SDAR}) {
        EXPECT_TRUE(chart->Traces(0)->Points.empty());
    }
    EXPECT_EQ(main->_donnees->Traces(0)->Points.size(), 1u);
    main->Timer_SCL->stop();
}

TEST_F(MainWindow, OpensItsTwoWindowsModally) {
    for (QDialog* window : std::initializer_list<QDialog*>{settings.get(), about.get()}) {
        bool wasModal = false;
        // Scheduled before the click because a modal window keeps the click from returning until
        // it is closed. The callback runs inside the window's own event loop, notes its state
        // while it is open, then closes it so that the test can go on.
        QTimer::singleShot(50, [&] {
            wasModal = window->isVisible() && QApplication::activeModalWidget() == window;
            window->close();
        });
        if (window == settings.get()) {
            main->button7Click();
        } else {
            main->Button9Click();
        }
        // Stays false if the callback has not run by the time the click returns, so a window
        // opened without blocking fails here.
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(ApplicationTitle, IsTheProgramNameUpToItsFirstDotCapitalisedOnce) {
    // The first letter keeps its case and the rest becomes lower case: "TRAMELINE" gives
    // "Trameline".
    EXPECT_EQ(ApplicationTitleFor("TRAMELINE.EXE"), "Trameline");
    EXPECT_EQ(ApplicationTitleFor("Trameline"), "Trameline");
    // Cut at the first dot, not the last, which would leave "trameline.bin"; the small first
    // letter is not raised.
    EXPECT_EQ(ApplicationTitleFor("trameline.bin.old"), "trameline");
    EXPECT_EQ(ApplicationTitleFor(""), "");
}
