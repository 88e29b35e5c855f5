// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

class DisplayOptions;
class TForm1;

// The display settings window: which chronograms are drawn, the trace thickness and the
// animation speed. Every change of its controls is written at once to the display options
// that the main window and its engine follow.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 192;
    static constexpr int OuterHeight = 248;

    // Sets the display of this main window (or of nothing when it is null).
    explicit TForm2(TForm1* mainWindow, QWidget* parent = nullptr);
    explicit TForm2(DisplayOptions* options, QWidget* parent = nullptr);

    bool FormCanResize(int& newWidth, int& newHeight);
    // Thickness chosen or typed: applied to the five charts when it names an item.
    void ComboBox1Change();
    // Speed: the clock ticks every 110 - position milliseconds.
    void TrackBar1Change();

    QGroupBox* GroupBox1;         // " Affichage "
    QCheckBox* affichage_donnees; // "Données": the data lane
    QCheckBox* affichage_SDAM;    // "SDA maitre"
    QCheckBox* affichage_SDAE;    // "SDA esclave"
    QCheckBox* affichage_SDAR;    // "SDA résultant"
    QLabel* Label2;               // "Epaisseur traces"
    QComboBox* ComboBox1;         // the thickness, 1 to 4
    QLabel* Label1;               // "Vitesse :"
    QSlider* TrackBar1;           // the speed, 10 to 100

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowOptions(const DisplayOptions& options);
    void CheckBoxToggled();

    DisplayOptions* options_;
};
