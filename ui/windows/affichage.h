// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

class TForm1;

// The display settings window: which chronograms are drawn, the trace thickness and the
// animation speed. Its controls are the settings: the engine reads the check boxes each
// time it draws, and every change acts at once.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 192;
    static constexpr int OuterHeight = 248;

    explicit TForm2(TForm1* mainWindow, QWidget* parent = nullptr);

    bool FormCanResize(int& newWidth, int& newHeight);
    // Thickness chosen or typed: applied to the five charts when it names an item.
    void ComboBox1Change();
    // Speed: the clock ticks every 110 - position milliseconds.
    void TrackBar1Change();

    QGroupBox* GroupBox1;
    QCheckBox* affichage_donnees;
    QCheckBox* affichage_SDAM;
    QCheckBox* affichage_SDAE;
    QCheckBox* affichage_SDAR;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QSlider* TrackBar1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1* mainWindow_;
};
