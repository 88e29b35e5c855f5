// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/BusState.h"
#include "engine/Chronogram.h"
#include "graphxy/GraphXY.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class TForm2;
class TAboutBox;

// The main window: five chronogram charts with their lane labels, the title and the status
// line on the left; the bus commands, pause, step-by-step and the other buttons on the
// right. Its handlers wire the controls to the engine and the charts.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 795;
    static constexpr int OuterHeight = 730;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows opened by "Affichage" and "A propos"; the display settings are read from
    // the first one each time the engine draws (every chart is shown while it is absent).
    void SetSettingsWindow(TForm2* settings) { settings_ = settings; }
    void SetAboutWindow(TAboutBox* about) { about_ = about; }
    TForm2* SettingsWindow() const { return settings_; }

    // Window events.
    void FormCreate();
    void FormPaint();
    bool FormCanResize(int& newWidth, int& newHeight);

    // Shared operations.
    void LockCommands();
    void UnlockCommands();
    void SetDivisions(int n);
    void ShowLineState(const QString& text);
    void ShowTitle(const QString& text);
    void SetTraceThickness(int width);

    // Engine operations, reached through the window as the handlers use them.
    void ClearBits() { engine_->ClearBits(); }
    void StartAnimation() {
        engine_->StartAnimation();
        emit RunStarted();
    }
    void DrawDataLane() { engine_->DrawDataLane(); }
    void ShowMasterAck() { engine_->ShowMasterAck(); }
    void ShowSlaveAck() { engine_->ShowSlaveAck(); }
    void ShowMasterRw() { engine_->ShowMasterRw(); }
    void ShowSlaveRw() { engine_->ShowSlaveRw(); }
    Chronogram& Engine() { return *engine_; }

    // Handlers.
    void button7Click();
    void Button9Click();
    void Button1Click();
    void Button3Click();
    void envoyer_octetClick();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void pauseMouseUp();
    void pas_pasClick();
    void Button8Click();
    void Timer_SCLTimer();
    void timer_SDAETimer();

    void octetChange();
    void adresseChange();
    void donnee_ecriteChange();
    void adresse_ecriteChange();
    void donnee_a_lireChange();
    void adresse_a_lireChange();
    void octetKeyDown(int key);
    void adresseKeyDown(int key);
    void donnee_ecriteKeyDown(int key);
    void adresse_ecriteKeyDown(int key);
    void donnee_a_lireKeyDown(int key);
    void adresse_a_lireKeyDown(int key);

    // How many times the window's own surface has been painted (FormPaint runs).
    long FormPaintCount() const { return formPaintCount_; }
    // True while FormPaint runs: a chart repainted then must not paint the screen at once.
    bool InFormPaint() const { return inFormPaint_; }
    TGraphXY* ChartOf(Chart chart) const;

    // The chronogram area that "Copie presse papiers" copies, in client coordinates, and
    // its pixels as the window shows them (nothing is redrawn for the grab).
    QRect DiagramRect() const;
    QImage GrabDiagram();

    BusState State;

    QGroupBox* GroupBox1;
    QLabel* titre;
    QLabel* Label_etat_ligne;
    QLabel* label_donnees;
    TGraphXY* _donnees;
    QLabel* Label1;
    TGraphXY* SCL;
    QLabel* Label_SDA;
    TGraphXY* SDAM;
    QLabel* Label3;
    TGraphXY* SDAE;
    QLabel* Label4;
    TGraphXY* SDAR;

    QGroupBox* GroupBox2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* pause;
    QCheckBox* pas_a_pas;
    QPushButton* pas_pas;
    QGroupBox* GroupBox3;
    QLineEdit* octet;
    QPushButton* envoyer_octet;
    QGroupBox* GroupBox4;
    QLineEdit* adresse;
    QRadioButton* ecriture;
    QRadioButton* lecture;
    QPushButton* Button4;
    QGroupBox* GroupBox5;
    QLabel* Label2;
    QLineEdit* donnee_ecrite;
    QLabel* Label5;
    QLineEdit* adresse_ecrite;
    QPushButton* Button5;
    QGroupBox* GroupBox6;
    QLabel* Label6;
    QLineEdit* donnee_a_lire;
    QLabel* Label7;
    QLineEdit* adresse_a_lire;
    QPushButton* Button6;
    QPushButton* button7;
    QPushButton* Button8;
    QPushButton* Button9;

    QTimer* Timer_SCL;
    QTimer* timer_SDAE;

signals:
    // A command has started a run (the signals of the last run can be exported from now on).
    void RunStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DataCommand;

    void BuildChronogramPanel();
    void BuildCommandPanel();
    void SetTabOrder();
    void ConnectHandlers();
    TGraphXY* MakeChart(int top, int nbXDiv);
    QLabel* MakeLaneLabel(const QString& text, int top, const QColor& background,
                          const QColor& foreground);

    void RestartPauseButton();
    void ClearAndRepaintCharts(std::initializer_list<TGraphXY*> charts);
    void StartTwoFrameCommand(TMode mode, const QString& title, const QString& data,
                              const QString& address);
    void RunDataCommand(const DataCommand& command);
    void FieldKeyDown(QLineEdit* field, int key);
    void FieldChange(QLineEdit* field, int maxLength);

    std::unique_ptr<EngineHost> host_;
    std::unique_ptr<Chronogram> engine_;
    TForm2* settings_ = nullptr;
    TAboutBox* about_ = nullptr;
    QHash<QLineEdit*, QString> acceptedText_;
    bool commandRunning_ = false;
    bool inFormPaint_ = false;
    bool grabbing_ = false;
    bool centred_ = false;
    long formPaintCount_ = 0;
};
