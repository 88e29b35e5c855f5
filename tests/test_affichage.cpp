// SPDX-License-Identifier: GPL-3.0-or-later
// The display settings window: its controls, and what each setting changes at once.
#include "support/MainWindowFixture.h"

using DisplaySettings = MainWindowTest;

TEST_F(DisplaySettings, StartsLaidOutAndInStepWithTheMainWindow) {
    EXPECT_EQ(settings->windowTitle(), "Affichage");
    EXPECT_EQ(settings->size(), QSize(176, 209));
    struct Case {
        QWidget* control;
        QWidget* parent;
        QRect geometry;
    };
    // Geometries are relative to the parent, so the four check boxes are placed inside GroupBox1
    // and not in the window.
    const std::vector<Case> layout{
        {settings->GroupBox1, settings.get(), {8, 8, 169, 161}},
        {settings->affichage_donnees, settings->GroupBox1, {8, 16, 97, 17}},
        {settings->affichage_SDAM, settings->GroupBox1, {8, 40, 105, 17}},
        {settings->affichage_SDAE, settings->GroupBox1, {8, 64, 105, 17}},
        {settings->affichage_SDAR, settings->GroupBox1, {8, 88, 121, 17}},
        {settings->TrackBar1, settings.get(), {8, 184, 169, 25}},
    };
    for (const Case& c : layout) {
        SCOPED_TRACE(c.control->metaObject()->className());
        EXPECT_EQ(c.control->parentWidget(), c.parent);
        EXPECT_EQ(c.control->geometry(), c.geometry);
    }
    EXPECT_EQ(settings->Label2->pos(), QPoint(8, 112));
    EXPECT_EQ(settings->ComboBox1->pos(), QPoint(8, 128));
    EXPECT_EQ(settings->ComboBox1->width(), 65);
    EXPECT_EQ(settings->Label1->pos(), QPoint(8, 168));
    EXPECT_EQ(settings->Label1->text(), "Vitesse :");
    EXPECT_EQ(settings->Label2->text(), "Epaisseur traces");

    EXPECT_EQ(settings->affichage_donnees->text(), "Données");
    EXPECT_EQ(settings->affichage_SDAM->text(), "SDA maitre");
    EXPECT_EQ(settings->affichage_SDAE->text(), "SDA esclave");
    EXPECT_EQ(settings->affichage_SDAR->text(), "SDA résultant");
    EXPECT_EQ(settings->ComboBox1->count(), 4);
    EXPECT_EQ(settings->TrackBar1->minimum(), 10);
    EXPECT_EQ(settings->TrackBar1->maximum(), 100);
    EXPECT_EQ(settings->TrackBar1->tickInterval(), 10);
    EXPECT_EQ(settings->TrackBar1->tickPosition(), QSlider::TicksBelow);

    // The window starts as the main window does: every chart drawn, at the thickness its
    // box shows, at the speed its slider shows (the slider at full speed).
    const std::pair<QCheckBox*, Chart> boxes[] = {{settings->affichage_donnees, Chart::DataLane},
                                                  {settings->affichage_SDAM, Chart::SdaMaster},
                                                  {settings->affichage_SDAE, Chart::SdaSlave},
                                                  {settings->affichage_SDAR, Chart::SdaResult}};
    // Four boxes for five charts: SCL has no box, so it is checked for thickness only.
    for (const auto& [box, chart] : boxes) {
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(main->Display().IsShown(chart));
    }
    for (TGraphXY* chart : main->Charts()) {
        EXPECT_EQ(QString::number(chart->TraceWidths(0)), settings->ComboBox1->currentText());
    }
    EXPECT_EQ(settings->TrackBar1->value(), settings->TrackBar1->maximum());
    // The interval is 110 minus the slider's position: 110 - 100 = 10 ms at full speed.
    EXPECT_EQ(main->Timer_SCL->interval(), 110 - settings->TrackBar1->value());
}

// A second settings window for the same main window shows the settings as they stand.
TEST_F(DisplaySettings, AnotherSettingsWindowShowsTheSettingsAsTheyStand) {
    // Each value differs from the starting one, so a second window that showed defaults would be
    // caught.
    settings->affichage_SDAE->setChecked(false);
    settings->ComboBox1->setCurrentIndex(0);
    settings->TrackBar1->setValue(60);
    EXPECT_FALSE(main->Display().IsShown(Chart::SdaSlave));
    TForm2 another(main.get());
    EXPECT_FALSE(another.affichage_SDAE->isChecked());
    EXPECT_TRUE(another.affichage_SDAM->isChecked());
    EXPECT_EQ(another.ComboBox1->currentText(), "1");
    EXPECT_EQ(another.TrackBar1->value(), 60);
    // Still 110 - 60 = 50: filling the controls of the second window must not write other values
    // back to the main window.
    EXPECT_EQ(main->Timer_SCL->interval(), 50);
}

TEST_F(DisplaySettings, ChoosingAThicknessRepaintsTheFiveChartsAtOnce) {
    const auto& charts = main->Charts();
    std::vector<long> paints;
    for (TGraphXY* chart : charts) {
        paints.push_back(chart->PaintCount());
    }
    settings->ComboBox1->setCurrentIndex(0); // "1"
    for (size_t i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(charts[i]->TraceWidths(0), 1);
        // No event is processed between the choice and this check, so the chart must paint within
        // the change itself; a paint left pending would not be counted yet. Exactly one more also
        // rules out painting twice.
        EXPECT_EQ(charts[i]->PaintCount(), paints[i] + 1);
    }
}

TEST_F(DisplaySettings, ATypedThicknessActsOnlyWhenItNamesAnItem) {
    // Typing the text of an item selects it: "4" is the fourth item, index 3.
    settings->ComboBox1->setEditText("4");
    EXPECT_EQ(main->SCL->TraceWidths(0), 4);
    EXPECT_EQ(settings->ComboBox1->currentIndex(), 3);
    // None of these is an item's text, "44" included although it begins with one, so the thickness
    // stays at the 4 typed above. The empty text is what the box holds while a user retypes.
    for (const char* text : {"", "9", "x", "-1", "44"}) {
        SCOPED_TRACE(text);
        settings->ComboBox1->setEditText(text);
        EXPECT_EQ(main->SCL->TraceWidths(0), 4);
    }
}

TEST_F(DisplaySettings, TheTrackBarSetsTheClockInterval) {
    // Interval = 110 - position, so further along is faster: 73 gives 37 ms. QSlider signals a
    // value only when it changes; each position here differs from the one before, starting from
    // the slider's maximum of 100.
    const std::vector<std::pair<int, int>> cases{{55, 55}, {10, 100}, {100, 10}, {73, 37}};
    for (auto [position, interval] : cases) {
        settings->TrackBar1->setValue(position);
        EXPECT_EQ(main->Timer_SCL->interval(), interval);
    }
}

TEST_F(DisplaySettings, SettingsPersistFromOneOpeningToTheNext) {
    auto openAndChange = [&] {
        // The timer is set before the click because button7Click() keeps its caller waiting until
        // the window is closed. The changes are therefore made from within that wait, and close()
        // ends it.
        QTimer::singleShot(30, [&] {
            settings->affichage_SDAR->setChecked(false);
            settings->ComboBox1->setCurrentIndex(1);
            settings->TrackBar1->setValue(40);
            settings->close();
        });
        main->button7Click();
    };
    openAndChange();
    bool sameOnReopen = false;
    QTimer::singleShot(30, [&] {
        // Read while the window is open for the second time, then judged after it has closed. The
        // flag starts false, so a callback that did not run also fails the test.
        sameOnReopen = !settings->affichage_SDAR->isChecked() &&
                       settings->ComboBox1->currentText() == "2" &&
                       settings->TrackBar1->value() == 40;
        settings->close();
    });
    main->button7Click();
    EXPECT_TRUE(sameOnReopen);
    // The main window keeps the settings once the window is closed: 110 - 40 = 70 ms.
    EXPECT_EQ(main->Timer_SCL->interval(), 70);
    EXPECT_EQ(main->SDAM->TraceWidths(0), 2);
}
