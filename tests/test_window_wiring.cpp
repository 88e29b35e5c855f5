// SPDX-License-Identifier: GPL-3.0-or-later
// The wiring of the windows that no other suite pins down: which check box of "Affichage"
// hides which chart, and the keyboard's tab order in the main window and in "Affichage".
#include "support/CommandRig.h"

#include <QApplication>
#include <QWindow>

namespace {

using ChartOf = TGraphXY* (*)(TForm1&);
using BoxOf = QCheckBox* (*)(TForm2&);

struct HidingCase {
    const char* name;
    BoxOf box; // the check box unticked, none for the run with everything shown
    ChartOf hidden;
};

#define CHART(member) [](TForm1& f) -> TGraphXY* { return f.member; }
#define BOX(member) [](TForm2& s) -> QCheckBox* { return s.member; }

const HidingCase HidingCases[] = {
    {"everything_shown", nullptr, nullptr},
    {"Donnees_hides_the_data_lane", BOX(affichage_donnees), CHART(_donnees)},
    {"SDA_maitre_hides_SDA_master", BOX(affichage_SDAM), CHART(SDAM)},
    {"SDA_esclave_hides_SDA_slave", BOX(affichage_SDAE), CHART(SDAE)},
    {"SDA_resultant_hides_the_resulting_SDA", BOX(affichage_SDAR), CHART(SDAR)},
};

void PrintTo(const HidingCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class CheckBoxHides : public CommandTest, public ::testing::WithParamInterface<HidingCase> {};

// With one box unticked in "Affichage", a whole "Ecrire donnée" run leaves exactly that
// box's chart empty (no point, and for the SDA charts no RW or ACK label: the chart is
// still the picture of its empty trace) and draws every other chart. SCL has no box.
TEST_P(CheckBoxHides, ExactlyItsOwnChartDuringARun) {
    const HidingCase& c = GetParam();
    for (QCheckBox* box : {settings->affichage_donnees, settings->affichage_SDAM,
                           settings->affichage_SDAE, settings->affichage_SDAR}) {
        box->setChecked(c.box == nullptr || box != c.box(*settings));
    }
    ASSERT_TRUE(WriteToTheEnd("10011001", "1110001"));

    TGraphXY* hidden = c.hidden != nullptr ? c.hidden(*main) : nullptr;
    for (TGraphXY* chart : main->Charts()) {
        SCOPED_TRACE(chart->y());
        EXPECT_EQ(chart->Traces(0)->Points.empty(), chart == hidden);
    }
    if (hidden != nullptr) {
        const QImage shown = hidden->Surface().convertToFormat(QImage::Format_RGB32);
        hidden->Paint(); // the picture of the chart's data alone
        EXPECT_EQ(hidden->Surface().convertToFormat(QImage::Format_RGB32), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Affichage, CheckBoxHides, ::testing::ValuesIn(HidingCases),
                         [](const ::testing::TestParamInfo<HidingCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

using WidgetOf = QWidget* (*)(TForm1&);
using SettingsWidgetOf = QWidget* (*)(TForm2&);
#define MAIN(member) #member, [](TForm1 & f) -> QWidget* { return f.member; }
#define SETTING(member) #member, [](TForm2 & s) -> QWidget* { return s.member; }

// The main window's tab order: in the command panel Button1, Button3, then the four small
// group boxes (each in its own order), pas_a_pas, pas_pas, button7, Button8; then
// Button9, which lies on the window itself. pause takes no focus. The two radio buttons
// are one stop, the selected one: "ecriture" here, selected as designed. (Qt makes the
// radio button that last had the focus the stop; the window starts with "lecture" out of
// the tab chain, so that Shift+Tab cannot land on it before it is chosen.)
const std::pair<const char*, WidgetOf> MainTabOrder[] = {
    {MAIN(Button1)},        {MAIN(Button3)},   {MAIN(octet)},         {MAIN(envoyer_octet)},
    {MAIN(adresse)},        {MAIN(Button4)},   {MAIN(ecriture)},      {MAIN(donnee_ecrite)},
    {MAIN(adresse_ecrite)}, {MAIN(Button5)},   {MAIN(donnee_a_lire)}, {MAIN(adresse_a_lire)},
    {MAIN(Button6)},        {MAIN(pas_a_pas)}, {MAIN(pas_pas)},       {MAIN(button7)},
    {MAIN(Button8)},        {MAIN(Button9)},
};

// The tab order of "Affichage": the four check boxes, the combo box, the track bar.
const std::pair<const char*, SettingsWidgetOf> SettingsTabOrder[] = {
    {SETTING(affichage_donnees)}, {SETTING(affichage_SDAM)}, {SETTING(affichage_SDAE)},
    {SETTING(affichage_SDAR)},    {SETTING(ComboBox1)},      {SETTING(TrackBar1)},
};

using Names = std::vector<std::pair<std::string, QWidget*>>;

std::string NameOf(QWidget* w, const Names& names) {
    for (const auto& [name, widget] : names) {
        if (widget == w || (w != nullptr && widget->isAncestorOf(w))) {
            return name;
        }
    }
    if (w == nullptr) {
        return "(none)";
    }
    const auto* button = qobject_cast<QAbstractButton*>(w);
    return std::string(w->metaObject()->className()) +
           (button != nullptr ? " " + button->text().toStdString() : std::string());
}

// Presses Tab (or Shift+Tab) steps times on the window, as a student does, and names the
// widget that has the focus after each press.
std::vector<std::string> WalkFocus(QWindow* window, bool backwards, size_t steps,
                                   const Names& names) {
    std::vector<std::string> visited;
    for (size_t i = 0; i < steps; ++i) {
        if (backwards) {
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        visited.push_back(NameOf(QApplication::focusWidget(), names));
    }
    return visited;
}

// Shift+Tab from the first control visits all the others in the reverse order and comes
// back to it; Tab from it visits them in order.
void ExpectTabOrder(QWindow* window, QWidget* first, const Names& order) {
    std::vector<std::string> expected;
    for (const auto& entry : order) {
        expected.push_back(entry.first);
    }
    std::vector<std::string> forward(expected.begin() + 1, expected.end());
    forward.push_back(expected.front());
    const std::vector<std::string> backward(expected.rbegin(), expected.rend());

    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(WalkFocus(window, true, expected.size(), order), backward);
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(WalkFocus(window, false, expected.size(), order), forward);
}

} // namespace

using TabOrder = MainWindowTest;

// In a new window, as a student finds it. pas_pas is enabled here so that it is in the
// walk (it is disabled as designed, and a disabled control is no tab stop).
TEST_F(TabOrder, OfTheMainWindowIsTheDesignedOne) {
    ShowMain();
    main->pas_pas->setEnabled(true);
    Names order;
    for (const auto& [name, widget] : MainTabOrder) {
        order.emplace_back(name, widget(*main));
    }
    ExpectTabOrder(main->windowHandle(), main->Button1, order);

    // A student selects "Lecture" with the mouse: the radio buttons' stop is "Lecture".
    QTest::mouseClick(main->lecture, Qt::LeftButton);
    ASSERT_TRUE(main->lecture->isChecked());
    for (auto& entry : order) {
        if (entry.second == main->ecriture) {
            entry = {"lecture", main->lecture};
        }
    }
    ExpectTabOrder(main->windowHandle(), main->Button1, order);

    // And back to "Ecriture" with the arrow key, from "Lecture".
    main->lecture->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(main->ecriture->isChecked());
    for (auto& entry : order) {
        if (entry.second == main->lecture) {
            entry = {"ecriture", main->ecriture};
        }
    }
    ExpectTabOrder(main->windowHandle(), main->Button1, order);
}

TEST_F(TabOrder, OfAffichageIsTheDesignedOne) {
    settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.get()));
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings.get()));
    Names order;
    for (const auto& [name, widget] : SettingsTabOrder) {
        order.emplace_back(name, widget(*settings));
    }
    ExpectTabOrder(settings->windowHandle(), settings->affichage_donnees, order);
    settings->hide();
}
