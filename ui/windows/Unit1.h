// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "engine/BusState.h"
#include "engine/Chronogram.h"
#include "graphxy/GraphXY.h"
#include "ui/windows/DisplayOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class BinaryFields;
class QAction;
class MainWindowScroller;
class TForm2;
class TAboutBox;

// The main window: five chronogram charts with their lane labels, the title and the status
// line on the left; the bus commands, pause, step-by-step and the other buttons on the
// right. Its handlers wire the controls to the engine and the charts. The controls keep the
// window's published names; the comment beside each gives its caption. The layout is built
// in MainWindowLayout.cpp, its keys in MainWindowKeys.cpp.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 795;
    static constexpr int OuterHeight = 730;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows opened by "Affichage" and "A propos".
    void SetSettingsWindow(TForm2* settings) { settings_ = settings; }
    void SetAboutWindow(TAboutBox* about) { about_ = about; }
    TForm2* SettingsWindow() const { return settings_; }
    // The transaction workshop, opened by Ctrl+T and by the diagram's context menu, on the
    // command played last written in the notation (empty when none is a transaction the
    // workshop plays); newCommand says whether that command has been played since the
    // window last opened the workshop.
    using WorkshopOpener = std::function<void(const QString& command, bool newCommand)>;
    void SetWorkshopOpener(WorkshopOpener open);
    // The exercise window, opened from the diagram's context menu once there is one to open.
    void SetExercisesOpener(std::function<void()> open);
    QString PlayedTransaction() const;

    // What "Affichage" sets: the charts shown, the traces' thickness, the clock's interval.
    DisplayOptions& Display() { return display_; }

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

    // Handlers of the buttons and timers.
    void button7Click();       // "Affichage": the display settings
    void Button9Click();       // "A propos"
    void Button1Click();       // "Bus au repos"
    void Button3Click();       // "Prise de ligne": START
    void envoyer_octetClick(); // "Envoyer octet"
    void Button4Click();       // "Envoyer adresse"
    void Button5Click();       // "Ecrire donnée"
    void Button6Click();       // "Lire donnée"
    // The command line's way in, which types in no field: one of the six commands on the
    // sequence that describes it, run to its end at once, its clock driven tick by tick, and
    // the window left as a paint leaves it after a run (the lane's names, the labels).
    void RunToEnd(TMode mode, const bus::Sequence& sequence);
    void pauseMouseUp();    // "Pause"/"Continuer", also the Pause key and Ctrl+P
    void pas_pasClick();    // "Pas à pas", the push button: one more step
    void Button8Click();    // "Copie presse papiers"
    void Timer_SCLTimer();  // the clock: one tick
    void timer_SDAETimer(); // the ACK and R/W labels written again

    // Handlers of the six binary entry fields: a change stands only while the text is binary
    // and short enough; a key press notes the text before it.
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
    // The five charts, in the order of Chart: data lane, SCL, SDA master, slave, result.
    const std::array<TGraphXY*, 5>& Charts() const { return charts_; }
    TGraphXY* ChartOf(Chart chart) const { return charts_[static_cast<std::size_t>(chart)]; }

    // The chronogram area that "Copie presse papiers" copies, in the coordinates of the
    // window's content (the client area, unless the screen is too small and it scrolls),
    // and its pixels as the window shows them (nothing is redrawn for the grab).
    QRect DiagramRect() const;
    QImage GrabDiagram();
    // Whether the window scrolls its content, on a screen too small to show it whole.
    bool Scrolls() const;
    // Sets the window up for a screen that leaves it this room, frame included: as designed
    // where it fits, else as large as the room with its content scrolling.
    void FitToRoom(const QSize& room);
    // The same for the available area of the window's screen: each time the window is
    // shown and when it moves to another screen (not on the offscreen platform).
    void FitToScreen();

    BusState State;

    // The chronogram panel.
    QGroupBox* GroupBox1;     // " Chronogrammes "
    QLabel* titre;            // the title of the command, white on blue
    QLabel* Label_etat_ligne; // the status line: the phase, black on silver
    QLabel* label_donnees;    // "Données", "Adresse" or "Adresse et données"
    TGraphXY* _donnees;       // the data lane
    QLabel* Label1;           // "SCL"
    TGraphXY* SCL;            // the clock line
    QLabel* Label_SDA;        // "SDA", then "SDA Maitre"
    TGraphXY* SDAM;           // SDA as the master drives it
    QLabel* Label3;           // "SDA Esclave"
    TGraphXY* SDAE;           // SDA as the slave drives it
    QLabel* Label4;           // "SDA Résultant"
    TGraphXY* SDAR;           // the resulting SDA line

    // The command panel.
    QGroupBox* GroupBox2;       // " Commandes "
    QPushButton* Button1;       // "Bus au repos"
    QPushButton* Button3;       // "Prise de ligne"
    QPushButton* pause;         // "Pause"/"Continuer" (takes no focus)
    QCheckBox* pas_a_pas;       // "Pas à pas", the check box: runs stop at each step
    QPushButton* pas_pas;       // "Pas à pas", the push button: next step
    QGroupBox* GroupBox3;       // " Octet "
    QLineEdit* octet;           //   the byte, 8 binary digits
    QPushButton* envoyer_octet; //  "Envoyer octet"
    QGroupBox* GroupBox4;       // " Adresse "
    QLineEdit* adresse;         //   the address, 7 binary digits
    QRadioButton* ecriture;     //   "Ecriture"
    QRadioButton* lecture;      //   "Lecture"
    QPushButton* Button4;       //   "Envoyer adresse"
    QGroupBox* GroupBox5;       // " Ecrire une donnée "
    QLabel* Label2;             //   "Donnée :"
    QLineEdit* donnee_ecrite;   //   the data to write
    QLabel* Label5;             //   "Adresse :"
    QLineEdit* adresse_ecrite;  //   the address written to
    QPushButton* Button5;       //   "Ecrire donnée"
    QGroupBox* GroupBox6;       // " Lire une donnée "
    QLabel* Label6;             //   "Donnée :"
    QLineEdit* donnee_a_lire;   //   the data the slave answers
    QLabel* Label7;             //   "Adresse :"
    QLineEdit* adresse_a_lire;  //   the address read from
    QPushButton* Button6;       //   "Lire donnée"
    QPushButton* button7;       // "Affichage"
    QPushButton* Button8;       // "Copie presse papiers"
    QPushButton* Button9;       // "A propos", on the window itself over the command panel

    QTimer* Timer_SCL;  // the clock, one tick a period
    QTimer* timer_SDAE; // writes the ACK and R/W labels again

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

    // MainWindowLayout.cpp
    void BuildChronogramPanel();
    void BuildCommandPanel();
    void SetTabOrder();
    void NameForScreenReaders();
    TGraphXY* MakeChart(int top, int nbXDiv);
    QLabel* MakeLaneLabel(const QString& text, int top, const QColor& background,
                          const QColor& foreground);

    // MainWindowKeys.cpp
    void InstallKeys();
    void ToggleRunPause();
    void GiveFocusBackAfterRun();

    void ConnectHandlers();
    void RestartPauseButton();
    // One of the six commands on the sequence that describes it, as its button runs it once
    // its fields have been checked.
    void RunCommand(TMode mode, const bus::Sequence& sequence);
    void ClearAndRepaintCharts();
    void StartTwoFrameCommand(TMode mode, const QString& data, const QString& address);
    static DataCommand DataCommandOf(TMode mode);
    void RunDataCommand(const DataCommand& command);

    std::array<TGraphXY*, 5> charts_{};
    DisplayOptions display_;
    std::unique_ptr<BinaryFields> fields_;
    std::unique_ptr<EngineHost> host_;
    std::unique_ptr<Chronogram> engine_;
    std::unique_ptr<MainWindowScroller> scroller_;
    TForm2* settings_ = nullptr;
    TAboutBox* about_ = nullptr;
    WorkshopOpener openWorkshop_;
    QAction* workshopItem_ = nullptr;
    QAction* exercisesItem_ = nullptr;
    // The command played last has been handed to the workshop.
    bool commandHandedOver_ = false;
    // The control that had the focus when the data run started, given it back at the end.
    QPointer<QWidget> runStarter_;
    bool commandRunning_ = false;
    bool inFormPaint_ = false;
    bool grabbing_ = false;
    bool centred_ = false;
    long formPaintCount_ = 0;
};
