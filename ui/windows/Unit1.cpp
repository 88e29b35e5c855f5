// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit1.h"

#include "common/Texts.h"
#include "engine/CommandSequences.h"
#include "ui/desktop/AppSetup.h"
#include "ui/desktop/MessageBox.h"
#include "ui/desktop/UncoverRepaint.h"
#include "ui/output/DiagramPicture.h"
#include "ui/windows/Accessibility.h"
#include "ui/windows/BinaryFields.h"
#include "ui/windows/BinaryText.h"
#include "ui/windows/ChartHost.h"
#include "ui/windows/MainWindowDiagram.h"
#include "ui/windows/MainWindowScroller.h"
#include "ui/windows/WindowFrame.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <limits>

// What differs between the four data commands.
struct TForm1::DataCommand {
    TMode Mode;
    // Horizontal divisions for the charts: 11 for a command of one frame, 20 for one of two
    // frames.
    int Divisions;
    QString Title;
    QString ReplacingTitle; // empty when the title stays
    QString LaneName;
    // DataCommandOf fills in 9 or 18, but RunCommand replaces it with the count taken from the
    // sequence being run.
    int BitCount;
    // Zeroed by DataCommandOf, which leaves it out of its initialisers; RunCommand fills it before
    // the command is used.
    commands::Bits Bits{};
};

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("TRAMELINE"));
    setFont(WindowFont());
    int width = 0;
    int height = 0;
    FormCanResize(width, height);
    // FormCanResize gives the outer size, 795 by 730; setFixedSize wants the client area, so the
    // size is converted first.
    setFixedSize(ClientWidth(width), ClientHeight(height));

    BuildChronogramPanel();
    BuildCommandPanel();

    Timer_SCL = new QTimer(this);
    Timer_SCL->setTimerType(Qt::PreciseTimer);
    // Only the starting value: later changes reach the clock through ClockIntervalChanged,
    // connected in ConnectHandlers.
    Timer_SCL->setInterval(display_.ClockInterval());
    timer_SDAE = new QTimer(this);
    timer_SDAE->setTimerType(Qt::PreciseTimer);
    timer_SDAE->setInterval(100);

    SetTabOrder();
    InstallAccessibleWidgets();
    NameForScreenReaders();

    fields_ = std::make_unique<BinaryFields>(State.PreviousEntryText);
    // Data fields take 8 digits and address fields 7, the same lengths that the command handlers
    // demand before a run.
    for (auto [field, maxLength] : {std::pair{octet, 8},
                                    {adresse, 7},
                                    {donnee_ecrite, 8},
                                    {adresse_ecrite, 7},
                                    {donnee_a_lire, 8},
                                    {adresse_a_lire, 7}}) {
        fields_->Add(field, maxLength);
    }
    ChartHostParts parts;
    parts.Charts = charts_;
    parts.Pause = pause;
    parts.StepButton = pas_pas;
    parts.StepCheck = pas_a_pas;
    parts.Clock = Timer_SCL;
    parts.Annotations = timer_SDAE;
    parts.Display = &display_;
    // The host reaches the window through these three callbacks, which capture this; the window
    // owns host_, so they do not outlive it.
    parts.ShowLineState = [this](const QString& text) { ShowLineState(text); };
    parts.UnlockCommands = [this] { UnlockCommands(); };
    parts.InFormPaint = [this] { return InFormPaint(); };
    host_ = std::make_unique<ChartHost>(std::move(parts));
    // The engine works on State and *host_ by way of this window. Both members are declared before
    // engine_, so the engine is destroyed first; keep that order in the class.
    engine_ = std::make_unique<Chronogram>(State, *host_);
    ConnectHandlers();
    // Must follow the creation of engine_: ShowTitle, called in there, runs processEvents, and the
    // handlers connected just above use the engine.
    FormCreate();
    InstallMainWindowSaveMenu(*this);
    InstallKeys();
    new UncoverRepaint(this, [this] { FormPaint(); }); // an uncover of the window runs FormPaint
    scroller_ =
        std::make_unique<MainWindowScroller>(*this, QList<QWidget*>{GroupBox1, GroupBox2, Button9});
}

DisplayOptions& DisplayOptionsOf(TForm1& window) {
    return window.Display();
}

TForm1::~TForm1() {
    // The timers are children of the window, so QWidget's destructor deletes them after engine_
    // and host_ are already gone. Stopped here, they cannot tick in between.
    Timer_SCL->stop();
    timer_SDAE->stop();
}

void TForm1::ConnectHandlers() {
    connect(button7, &QPushButton::clicked, this, &TForm1::button7Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(envoyer_octet, &QPushButton::clicked, this, &TForm1::envoyer_octetClick);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    // Only a completed click toggles the button, so its state, caption and the clock
    // always change together.
    connect(pause, &QPushButton::clicked, this, &TForm1::pauseMouseUp);
    connect(pas_pas, &QPushButton::clicked, this, &TForm1::pas_pasClick);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Timer_SCL, &QTimer::timeout, this, &TForm1::Timer_SCLTimer);
    connect(timer_SDAE, &QTimer::timeout, this, &TForm1::timer_SDAETimer);
    connect(&display_, &DisplayOptions::TraceWidthChanged, this, &TForm1::SetTraceThickness);
    // An active QTimer restarts with its new interval, so a change takes effect in the middle of a
    // run too. The overload has to be named because setInterval also accepts a std::chrono
    // duration.
    connect(&display_, &DisplayOptions::ClockIntervalChanged, Timer_SCL,
            qOverload<int>(&QTimer::setInterval));

    // textChanged also fires when code sets the text, so such a change goes through fields_ just
    // as typing does.
    connect(octet, &QLineEdit::textChanged, this, &TForm1::octetChange);
    connect(adresse, &QLineEdit::textChanged, this, &TForm1::adresseChange);
    connect(donnee_ecrite, &QLineEdit::textChanged, this, &TForm1::donnee_ecriteChange);
    connect(adresse_ecrite, &QLineEdit::textChanged, this, &TForm1::adresse_ecriteChange);
    connect(donnee_a_lire, &QLineEdit::textChanged, this, &TForm1::donnee_a_lireChange);
    connect(adresse_a_lire, &QLineEdit::textChanged, this, &TForm1::adresse_a_lireChange);
    for (QLineEdit* field :
         {octet, adresse, donnee_ecrite, adresse_ecrite, donnee_a_lire, adresse_a_lire}) {
        // The filter sees a key press before the field handles it, while the field still holds its
        // old text.
        field->installEventFilter(this);
    }
}

// --- Window events -------------------------------------------------------------------

void TForm1::FormCreate() {
    State.DataLaneColor = clGreen;
    State.SclColor = clRed;
    State.SdaMasterColor = clBlue;
    State.SdaSlaveColor = clBlue;
    State.SdaResultColor = clBlack;
    // Trace 0 is the trace that this window uses on each chart: colour, thickness and clearing all
    // address it.
    _donnees->SetTraceColor(0, State.DataLaneColor);
    SCL->SetTraceColor(0, State.SclColor);
    SDAE->SetTraceColor(0, State.SdaSlaveColor);
    SDAM->SetTraceColor(0, State.SdaMasterColor);
    SDAR->SetTraceColor(0, State.SdaResultColor);

    // Both periods are read once, from the charts as the layout built them; SetDivisions does not
    // refresh them when a command changes the divisions.
    State.BitPeriod = SCL->EchX();
    State.DataBitPeriod = _donnees->EchX();
    State.HighLevel = 90;

    SetTraceThickness(DisplayOptions::InitialTraceWidth);
    State.Bits.fill(0);
    for (TGraphXY* chart : charts_) {
        chart->SetStyleGraphique(true);
    }
    pause->setText(QStringLiteral("Pause"));
    pause->setEnabled(false);
    ShowTitle(QStringLiteral("Trameline"));
    Label_SDA->setText(QString::fromUtf8(Texts::LaneSda));
    SetDivisions(11);
    // No sequence is loaded yet, so FormPaint leaves the data lane alone.
    State.BitCount = -1;
}

void TForm1::paintEvent(QPaintEvent*) {
    // A grab for the clipboard renders the window as it stands: nothing is redrawn.
    if (!grabbing_) {
        FormPaint();
    }
}

void TForm1::FormPaint() {
    ++formPaintCount_;
    inFormPaint_ = true;
    // BitCount is -1 with the bus at rest, 0 after a START alone and positive once a data command
    // has loaded its bits, so only a data command has a lane to redraw.
    if (State.BitCount > 0) {
        DrawDataLane();
    }
    inFormPaint_ = false;
    // The first paint starts the label timer. An active one is left alone, because start() would
    // begin its 100 ms again and closely spaced paints would keep putting the tick off.
    if (!timer_SDAE->isActive()) {
        timer_SDAE->start();
    }
}

// Ignores the values passed in and writes the fixed outer size over them; the constructor relies
// on this to get its dimensions.
bool TForm1::FormCanResize(int& newWidth, int& newHeight) {
    newWidth = OuterWidth;
    newHeight = OuterHeight;
    return true;
}

// The window keeps its size: a request to maximise it or fill the screen is undone.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // This raises another WindowStateChange, but that second pass finds neither flag set and
        // ends there. Minimising is untouched.
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Offscreen, no one looks at a screen: the window keeps its size whatever it is.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        FitToScreen();
    }
    if (!centred_) {
        // Only the first show centres the window, so hiding it and showing it again leaves it
        // where the user put it. The flag also keeps the screenChanged connection below from being
        // made twice.
        centred_ = true;
        CentreOnScreen(this);
        // Moved to another screen, the window fits that one.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            // windowHandle() is null until the native window exists, which is why this connection
            // waits for the first show instead of being made in the constructor.
            connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FitToScreen);
        }
    }
}

void TForm1::FitToScreen() {
    if (screen() != nullptr) {
        // The available geometry leaves out taskbars and docks, so a window that fits the whole
        // screen may still have to scroll.
        FitToRoom(screen()->availableGeometry().size());
    }
}

bool TForm1::Scrolls() const {
    return scroller_->Scrolls();
}

void TForm1::FitToRoom(const QSize& room) {
    scroller_->Fit(room);
}

// --- Shared operations ---------------------------------------------------------------

void TForm1::LockCommands() {
    // Disabling a group box disables the fields and button inside it. pause and pas_pas are left
    // out so that a run can still be held or stepped. UnlockCommands must list the same controls,
    // or one would stay disabled after a run.
    for (QWidget* control :
         std::initializer_list<QWidget*>{GroupBox3, GroupBox4, GroupBox5, GroupBox6, Button1,
                                         Button3, button7, Button8, Button9}) {
        control->setEnabled(false);
    }
}

void TForm1::UnlockCommands() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{GroupBox3, GroupBox4, GroupBox5, GroupBox6, Button1,
                                         Button3, button7, Button8, Button9}) {
        control->setEnabled(true);
    }
    // Has to come after the loop, since a disabled control cannot take the focus.
    GiveFocusBackAfterRun();
}

void TForm1::SetDivisions(int n) {
    // The charts change together so that their time axes stay lined up from lane to lane.
    for (TGraphXY* chart : charts_) {
        chart->SetNbXDiv(n);
    }
}

void TForm1::ShowLineState(const QString& text) {
    Label_etat_ligne->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_etat_ligne->setText(text);
    Label_etat_ligne->setAccessibleName(text);
    // Painted at once instead of at the next pass of the event loop, so the text shows even while
    // a command is still being set up.
    Label_etat_ligne->repaint();
    // Delivers whatever is waiting, clicks and timer ticks included, so any handler can run inside
    // this call. The commandRunning_ guard and the early StopRun calls exist for that reason.
    QCoreApplication::processEvents();
}

void TForm1::ShowTitle(const QString& text) {
    titre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titre->setText(text);
    titre->repaint();
    QCoreApplication::processEvents();
}

void TForm1::SetTraceThickness(int width) {
    for (TGraphXY* chart : charts_) {
        chart->SetTraceWidth(0, width);
    }
}

// --- Windows opened from the panel ---------------------------------------------------

void TForm1::button7Click() {
    // Null until SetSettingsWindow has been called; a click before that does nothing.
    if (settings_ != nullptr) {
        settings_->exec();
    }
}

void TForm1::Button9Click() {
    if (about_ != nullptr) {
        about_->exec();
    }
}

// --- Timers --------------------------------------------------------------------------

void TForm1::Timer_SCLTimer() {
    // RunToEnd also calls this handler directly, in place of the timer.
    engine_->ClockTick();
}

void TForm1::timer_SDAETimer() {
    engine_->RedrawAnnotations();
}

// --- Bus commands --------------------------------------------------------------------

void TForm1::ClearAndRepaintCharts() {
    for (TGraphXY* chart : charts_) {
        chart->ClearTrace(0);
        chart->Repaint();
    }
}

// A new run never starts with the pause button still down from an earlier click.
void TForm1::RestartPauseButton() {
    pause->setChecked(false);
    pause->setText(QStringLiteral("Pause"));
}

void TForm1::Button1Click() {
    // ShowTitle delivers pending events, so a second click can arrive while a command is still
    // being set up. It is dropped, not queued.
    if (commandRunning_) {
        return;
    }
    commandRunning_ = true;
    // The sequence drawn so far is replaced: its ticks stop here, not inside this command,
    // and nothing clicked meanwhile can resume it.
    engine_->StopRun();
    State.Mode = ModeIdle;
    SetDivisions(11);
    ShowTitle(QStringLiteral("Bus au repos"));
    Label_SDA->setText(QString::fromUtf8(Texts::LaneSda));
    ClearAndRepaintCharts();
    State.BitCount = -1;
    RestartPauseButton();
    // Also emits RunStarted, as it does for the other commands.
    StartAnimation();
    commandRunning_ = false;
}

void TForm1::Button3Click() {
    if (commandRunning_) {
        return;
    }
    commandRunning_ = true;
    engine_->StopRun();
    State.Mode = ModeStart;
    ShowTitle(QString::fromUtf8(Texts::MasterTakesTheLine));
    SetDivisions(11);
    ClearAndRepaintCharts();
    Label_SDA->setText(QString::fromUtf8(Texts::LaneSdaMaster));
    // Zero stands for a START with no bits after it: nothing for FormPaint to draw in the data
    // lane, yet distinct from the -1 of the bus at rest.
    State.BitCount = 0;
    RestartPauseButton();
    StartAnimation();
    commandRunning_ = false;
}

void TForm1::envoyer_octetClick() {
    if (commandRunning_) {
        return;
    }
    const QString byte = octet->text();
    // A field may hold fewer digits while it is being filled, so the full length is checked here:
    // "1011" brings up the message and leaves the current run untouched.
    if (!IsBinaryOfLength(byte, 8)) {
        ShowMessage(QStringLiteral("La valeur de l'octet n'est pas valide !..."), this);
        return;
    }
    // The arguments after the mode are address, data and read flag; a lone byte travels as data
    // with an empty address.
    RunCommand(ModeByte, commands::SequenceOfFields(ModeByte, {}, byte.toStdString(), false));
}

void TForm1::Button4Click() {
    if (commandRunning_) {
        return;
    }
    const QString address = adresse->text();
    if (!IsBinaryOfLength(address, 7)) {
        ShowMessage(QStringLiteral("La valeur de l'adresse n'est pas valide !..."), this);
        return;
    }
    // This command alone takes its direction from a radio button; the other data commands pass
    // false, ModeRead included.
    RunCommand(ModeAddress, commands::SequenceOfFields(ModeAddress, address.toStdString(), {},
                                                       lecture->isChecked()));
}

void TForm1::Button5Click() {
    StartTwoFrameCommand(ModeWrite, donnee_ecrite->text(), adresse_ecrite->text());
}

void TForm1::Button6Click() {
    StartTwoFrameCommand(ModeRead, donnee_a_lire->text(), adresse_a_lire->text());
}

// "Ecrire donnée" and "Lire donnée": the data field is checked first, then the address, and
// each wrong one is reported before the command gives up.
void TForm1::StartTwoFrameCommand(TMode mode, const QString& data, const QString& address) {
    if (commandRunning_) {
        return;
    }
    // The result is kept instead of returning at once, so that a wrong address is still reported
    // after a wrong data field.
    const bool dataValid = IsBinaryOfLength(data, 8);
    if (!dataValid) {
        ShowMessage(QStringLiteral("Donnée non valide !..."), this);
    }
    const bool addressValid = IsBinaryOfLength(address, 7);
    if (!addressValid) {
        ShowMessage(QStringLiteral("Adresse non valide !..."), this);
    }
    if (!dataValid || !addressValid) {
        return;
    }
    RunCommand(mode,
               commands::SequenceOfFields(mode, address.toStdString(), data.toStdString(), false));
}

// The titles, divisions and lane of each data command.
TForm1::DataCommand TForm1::DataCommandOf(TMode mode) {
    switch (mode) {
    case ModeByte:
        // One frame is eight bits and their acknowledge, 9 slots; the commands that send an
        // address and then a data byte have two frames, 18 slots.
        return {ModeByte,
                11,
                QStringLiteral("Envoyer un octet"),
                QStringLiteral("Transmission d'un octet"),
                QString::fromUtf8(Texts::LaneByte),
                9};
    case ModeAddress:
        return {ModeAddress,
                11,
                QStringLiteral("Envoyer une adresse"),
                QStringLiteral("Transmission d'une adresse"),
                QString::fromUtf8(Texts::LaneAddress),
                9};
    case ModeWrite:
        return {ModeWrite,
                20,
                QStringLiteral("Ecriture d'une donnée"),
                QString(),
                QString::fromUtf8(Texts::LaneAddressAndData),
                18};
    case ModeRead:
    // RunCommand sends ModeIdle and ModeStart elsewhere before asking for a description, so in
    // practice only ModeRead gets here. Sharing the final return gives every path a value.
    case ModeIdle:
    case ModeStart:
        break;
    }
    return {ModeRead,
            20,
            QStringLiteral("Lecture d'une donnée"),
            QString(),
            QString::fromUtf8(Texts::LaneAddressAndData),
            18};
}

void TForm1::RunCommand(TMode mode, const bus::Sequence& sequence) {
    // The two commands without data ignore the sequence: their button handlers do the whole job
    // and have their own guard against re-entry.
    if (mode == ModeIdle) {
        Button1Click();
        return;
    }
    if (mode == ModeStart) {
        Button3Click();
        return;
    }
    if (commandRunning_) {
        return;
    }
    // Titles, divisions and lane name depend on the mode alone; the bits and their count come from
    // the sequence.
    DataCommand command = DataCommandOf(mode);
    // The window loads what the description says the master puts on SDA, slot by slot.
    command.Bits = commands::BitsOf(sequence);
    command.BitCount = commands::BitCountOf(sequence);
    RunDataCommand(command);
}

void TForm1::RunToEnd(TMode mode, const bus::Sequence& sequence) {
    // The ticks are delivered here, one after the other: the clock itself never fires.
    const int interval = Timer_SCL->interval();
    // The largest int is about 24.8 days in milliseconds. The clock can thus be started as usual,
    // and isActive() still tells whether the run goes on, without the timer firing by itself.
    Timer_SCL->setInterval(std::numeric_limits<int>::max());
    RunCommand(mode, sequence);
    // Every run ends by itself; the bound only guards the loop.
    for (int ticks = 0; Timer_SCL->isActive() && ticks < 100000; ++ticks) {
        // A tick that stops the clock ends the loop, because the condition is checked before each
        // further tick.
        Timer_SCLTimer();
    }
    // Put back only after the loop: with the normal interval, an event loop run during a tick
    // could deliver extra ones.
    Timer_SCL->setInterval(interval);
    // What a paint of the window does after a run: the lane and its names, then the ACK and
    // RW labels.
    FormPaint();
    timer_SDAETimer();
}

// The steps shared by the four data commands, once their fields have been checked. The
// bits were taken from the fields at the check, so an edit made while the new texts are
// painted cannot change what is loaded.
void TForm1::RunDataCommand(const DataCommand& command) {
    commandRunning_ = true;
    // Comes before anything that delivers events, so the old clock cannot tick while State is
    // being replaced.
    engine_->StopRun();
    // A step-by-step run has the push button and no pause; a continuous run gets its pause button
    // further down, once the sequence is loaded.
    if (pas_a_pas->isChecked()) {
        pas_pas->setEnabled(true);
        pause->setEnabled(false);
    }
    // Locks the choice between step by step and continuous for this run, so the later tests of the
    // check box agree with the one above.
    pas_a_pas->setEnabled(false);
    ClearBits();
    State.Mode = command.Mode;
    SetDivisions(command.Divisions);
    ShowLineState(QString::fromUtf8(Texts::MasterTakesTheLine));
    ShowTitle(command.Title);
    Label_SDA->setText(QString::fromUtf8(Texts::LaneSdaMaster));
    label_donnees->setText(command.LaneName);
    _donnees->setAccessibleName(command.LaneName);
    // ShowTitle has already painted the first title; the second appears when processEvents runs
    // below. For a byte, "Envoyer un octet" gives way to "Transmission d'un octet", while write
    // and read keep their only title.
    if (!command.ReplacingTitle.isEmpty()) {
        titre->setText(command.ReplacingTitle);
    }
    QCoreApplication::processEvents();
    // Loaded after the last processEvents of the set-up, with BitCount right behind, so no paint
    // event is delivered between the two and the lane is not drawn from new bits with an old
    // count.
    State.Bits = command.Bits;
    State.BitCount = command.BitCount;
    ClearAndRepaintCharts();
    // Clearing the charts empties the data lane as well, so the lane is drawn after it, and after
    // Bits and BitCount, which it shows.
    DrawDataLane();
    RestartPauseButton();
    if (!pas_a_pas->isChecked()) {
        pause->setEnabled(true);
    }
    // Noted before LockCommands, because disabling the focused button takes its focus away.
    // UnlockCommands hands it back at the end through GiveFocusBackAfterRun.
    runStarter_ = focusWidget();
    LockCommands();
    // Step by step, the focus that the lock took goes to "Pas à pas": Return steps on.
    if (focusWidget() == nullptr && pas_pas->isEnabled()) {
        pas_pas->setFocus(Qt::OtherFocusReason);
    }
    StartAnimation();
    // The flag covers the set-up only. While the run itself goes on, the controls disabled by
    // LockCommands keep a new command from being clicked.
    commandRunning_ = false;
}

// --- Pause and step-by-step ----------------------------------------------------------

void TForm1::pauseMouseUp() {
    // Runs after the click has toggled the button: down now means the run is to be held.
    if (pause->isChecked()) {
        pause->setText(QStringLiteral("Continuer"));
        // Only the clock is stopped; StopRun is not called, so the run can resume where it stood.
        Timer_SCL->stop();
    } else {
        pause->setText(QStringLiteral("Pause"));
        // Only a run that is going on resumes; an ended one has nothing more to draw.
        if (engine_->RunGoingOn()) {
            Timer_SCL->start();
        }
    }
}

void TForm1::pas_pasClick() {
    // A step simply restarts the clock. The click counts only in step-by-step mode, with a run
    // still going on and the clock at rest; while the clock is already heading for the next step
    // it does nothing.
    if (pas_a_pas->isChecked() && engine_->RunGoingOn() && !Timer_SCL->isActive()) {
        Timer_SCL->start();
    }
}

// --- Copy to the clipboard -----------------------------------------------------------

QRect TForm1::DiagramRect() const {
    const int pictureWidth = SCL->width() - 1;
    // The height is the sum of the twelve stacked controls below less 10: 500 pixels of controls
    // give a picture 490 high. A lane added to the panel must join this list, or the bottom of the
    // picture would be cut off.
    int pictureHeight = -10;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             titre, Label_etat_ligne, label_donnees, _donnees, Label1, SCL, Label_SDA, SDAM, Label3,
             SDAE, Label4, SDAR}) {
        pictureHeight += control->height();
    }
    // The controls' positions are relative to the group box, so its own position is added to get
    // content coordinates.
    return QRect(GroupBox1->x() + _donnees->x(), GroupBox1->y() + titre->y(), pictureWidth,
                 pictureHeight);
}

QImage TForm1::GrabDiagram() {
    // grab() paints the widgets again, which can bring in paintEvent; the flag keeps that from
    // running FormPaint and restarting the label timer.
    grabbing_ = true;
    // From the content's widget: the window itself, unless its content scrolls.
    QWidget* content = GroupBox1->parentWidget();
    // DiagramRect is expressed in this parent's coordinates, so both must refer to the same
    // widget. RGB32 gives the picture opaque pixels.
    const QImage picture =
        content->grab(DiagramRect()).toImage().convertToFormat(QImage::Format_RGB32);
    grabbing_ = false;
    return picture;
}

void TForm1::Button8Click() {
    CopyDiagram(MainWindowDiagram(*this));
}

// --- Binary entry fields -------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Pairs each entry field with its handler; a field missing here would have its key presses
        // go unnoted even with the filter installed on it.
        const std::pair<QObject*, void (TForm1::*)(int)> handlers[] = {
            {octet, &TForm1::octetKeyDown},
            {adresse, &TForm1::adresseKeyDown},
            {donnee_ecrite, &TForm1::donnee_ecriteKeyDown},
            {adresse_ecrite, &TForm1::adresse_ecriteKeyDown},
            {donnee_a_lire, &TForm1::donnee_a_lireKeyDown},
            {adresse_a_lire, &TForm1::adresse_a_lireKeyDown}};
        for (const auto& [field, handler] : handlers) {
            if (watched == field) {
                (this->*handler)(static_cast<QKeyEvent*>(event)->key());
            }
        }
    }
    // The base class returns false, so the key still goes on to the field, which then changes its
    // text.
    return QWidget::eventFilter(watched, event);
}

void TForm1::octetChange() {
    // The change handlers only name their field; fields_ applies the rule with the length
    // registered in the constructor. A ninth digit in octet, for example, is one too many.
    fields_->Change(octet);
}
void TForm1::adresseChange() {
    fields_->Change(adresse);
}
void TForm1::donnee_ecriteChange() {
    fields_->Change(donnee_ecrite);
}
void TForm1::adresse_ecriteChange() {
    fields_->Change(adresse_ecrite);
}
void TForm1::donnee_a_lireChange() {
    fields_->Change(donnee_a_lire);
}
void TForm1::adresse_a_lireChange() {
    fields_->Change(adresse_a_lire);
}
void TForm1::octetKeyDown(int key) {
    // Reached through eventFilter before the field takes the key, so for a typed digit this call
    // precedes octetChange and fields_ can note the text to go back to.
    fields_->KeyDown(octet, key);
}
void TForm1::adresseKeyDown(int key) {
    fields_->KeyDown(adresse, key);
}
void TForm1::donnee_ecriteKeyDown(int key) {
    fields_->KeyDown(donnee_ecrite, key);
}
void TForm1::adresse_ecriteKeyDown(int key) {
    fields_->KeyDown(adresse_ecrite, key);
}
void TForm1::donnee_a_lireKeyDown(int key) {
    fields_->KeyDown(donnee_a_lire, key);
}
void TForm1::adresse_a_lireKeyDown(int key) {
    fields_->KeyDown(adresse_a_lire, key);
}
