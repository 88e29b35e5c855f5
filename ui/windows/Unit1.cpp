// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit1.h"

#include "ui/desktop/AppSetup.h"
#include "ui/desktop/MessageBox.h"
#include "ui/desktop/UncoverRepaint.h"
#include "ui/output/DiagramPicture.h"
#include "ui/windows/BinaryText.h"
#include "ui/windows/ChartHost.h"
#include "ui/windows/GroupBox.h"
#include "ui/windows/MainWindowDiagram.h"
#include "ui/windows/WindowFrame.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>

namespace {

const QColor LaneWhite(Qt::white);
const QColor TitleBlue(0x00, 0x00, 0xFF);
const QColor StatusSilver(0xC0, 0xC0, 0xC0);

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& title, const QRect& geometry) {
    auto* box = new TGroupBox(title, parent);
    box->setGeometry(geometry);
    return box;
}

QLineEdit* MakeEntryField(QWidget* parent, const QRect& geometry) {
    auto* field = new QLineEdit(parent);
    field->setGeometry(geometry);
    field->setFrame(false);
    field->setFont(WindowFont(13, true));
    return field;
}

// A caption label takes the size of its text, as designed, so it never clips it.
QLabel* MakeSmallLabel(QWidget* parent, const QString& text, const QPoint& position) {
    auto* label = new QLabel(text, parent);
    label->move(position);
    label->adjustSize();
    return label;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* radio = new QRadioButton(text, parent);
    radio->setGeometry(geometry);
    return radio;
}

// Loads text's characters, first character first, into bits from entry first.
void LoadField(std::array<std::int32_t, BusState::BitSlots>& bits, int first, const QString& text) {
    for (int k = 0; k < text.size() && first + k < BusState::BitSlots; ++k) {
        bits[first + k] = text[k] == QLatin1Char('1') ? 1 : 0;
    }
}

} // namespace

// What differs between the four data commands.
struct TForm1::DataCommand {
    TMode Mode;
    int Divisions;
    QString Title;
    QString ReplacingTitle; // empty when the title stays
    QString LaneName;
    int BitCount;
    std::array<std::int32_t, BusState::BitSlots> Bits{};
};

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("TRAMELINE"));
    setFont(WindowFont());
    int width = 0;
    int height = 0;
    FormCanResize(width, height);
    setFixedSize(ClientWidth(width), ClientHeight(height));

    BuildChronogramPanel();
    BuildCommandPanel();

    Button9 = MakeButton(this, QStringLiteral("A propos"), {648, 662, 121, 20});
    Button9->raise(); // it lies over the lower part of the command panel

    Timer_SCL = new QTimer(this);
    Timer_SCL->setTimerType(Qt::PreciseTimer);
    Timer_SCL->setInterval(10);
    timer_SDAE = new QTimer(this);
    timer_SDAE->setTimerType(Qt::PreciseTimer);
    timer_SDAE->setInterval(100);

    SetTabOrder();

    host_ = std::make_unique<ChartHost>(*this);
    engine_ = std::make_unique<Chronogram>(State, *host_);
    ConnectHandlers();
    FormCreate();
    InstallMainWindowSaveMenu(*this);
    new UncoverRepaint(this, [this] { FormPaint(); }); // an uncover of the window runs FormPaint
}

TForm1::~TForm1() {
    Timer_SCL->stop();
    timer_SDAE->stop();
}

TGraphXY* TForm1::MakeChart(int top, int nbXDiv) {
    auto* chart = new TGraphXY(GroupBox1);
    chart->setGeometry(8, top, 609, 97);
    chart->SetBackColor(clWhite);
    chart->SetGridColor(clWhite);
    chart->SetEchelle(true);
    chart->SetStyleOscillo(false);
    chart->SetEchX(40);
    chart->SetEchY(10);
    chart->SetXMin(0);
    chart->SetYMin(0);
    chart->SetNbXDiv(nbXDiv);
    chart->SetNbYDiv(10);
    chart->SetMargeGauche(5);
    chart->SetMargeDroite(5);
    chart->SetMargeBasse(5);
    chart->SetMargeHaute(0);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 8;
    font.Color = clWhite;
    chart->SetFont(font);
    return chart;
}

QLabel* TForm1::MakeLaneLabel(const QString& text, int top, const QColor& background,
                              const QColor& foreground) {
    auto* label = new QLabel(text, GroupBox1);
    label->setGeometry(8, top, 609, 25);
    label->setFont(WindowFont(16, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, foreground);
    label->setPalette(palette);
    return label;
}

void TForm1::BuildChronogramPanel() {
    GroupBox1 = MakeGroupBox(this, QStringLiteral(" Chronogrammes "), {8, 8, 625, 681});
    // The labels first: where a label and a chart overlap, the chart lies on top.
    titre = MakeLaneLabel(QString(), 16, TitleBlue, Qt::white);
    Label_etat_ligne = MakeLaneLabel(QString(), 40, StatusSilver, Qt::black);
    label_donnees = MakeLaneLabel(QStringLiteral("Données"), 64, LaneWhite, Qt::black);
    Label1 = MakeLaneLabel(QStringLiteral("SCL"), 184, LaneWhite, Qt::black);
    Label_SDA = MakeLaneLabel(QStringLiteral("SDA"), 303, LaneWhite, Qt::black);
    Label3 = MakeLaneLabel(QStringLiteral("SDA Esclave"), 424, LaneWhite, Qt::black);
    Label4 = MakeLaneLabel(QStringLiteral("SDA Résultant"), 544, LaneWhite, Qt::black);
    _donnees = MakeChart(88, 10);
    SCL = MakeChart(208, 12);
    SDAM = MakeChart(328, 12);
    SDAE = MakeChart(448, 12);
    SDAR = MakeChart(568, 12);
}

void TForm1::BuildCommandPanel() {
    GroupBox2 = MakeGroupBox(this, QStringLiteral(" Commandes "), {640, 8, 137, 681});
    Button1 = MakeButton(GroupBox2, QStringLiteral("Bus au repos"), {8, 16, 113, 20});
    Button3 = MakeButton(GroupBox2, QStringLiteral("Prise de ligne"), {8, 40, 113, 20});
    pause = MakeButton(GroupBox2, QString(), {8, 64, 113, 20});
    pause->setCheckable(true);
    pause->setFocusPolicy(Qt::NoFocus);
    pas_a_pas = new QCheckBox(QStringLiteral("Pas à pas"), GroupBox2);
    pas_a_pas->setGeometry(8, 88, 113, 17);
    pas_pas = MakeButton(GroupBox2, QStringLiteral("Pas à pas"), {8, 112, 113, 20});
    pas_pas->setEnabled(false);

    GroupBox3 = MakeGroupBox(GroupBox2, QStringLiteral(" Octet "), {8, 136, 121, 71});
    octet = MakeEntryField(GroupBox3, {8, 15, 105, 22});
    envoyer_octet = MakeButton(GroupBox3, QStringLiteral("Envoyer octet"), {8, 44, 105, 20});

    GroupBox4 = MakeGroupBox(GroupBox2, QStringLiteral(" Adresse "), {8, 212, 121, 106});
    adresse = MakeEntryField(GroupBox4, {8, 15, 105, 22});
    ecriture = MakeRadio(GroupBox4, QStringLiteral("Ecriture"), {8, 40, 105, 17});
    ecriture->setChecked(true);
    lecture = MakeRadio(GroupBox4, QStringLiteral("Lecture"), {8, 58, 105, 17});
    // Only the selected radio button is a tab stop; Qt moves the stop to the one that
    // takes the focus (clicked or reached with the arrows), which selects it.
    lecture->setFocusPolicy(Qt::ClickFocus);
    Button4 = MakeButton(GroupBox4, QStringLiteral("Envoyer adresse"), {8, 78, 105, 20});

    GroupBox5 = MakeGroupBox(GroupBox2, QStringLiteral(" Ecrire une donnée "), {8, 324, 121, 132});
    Label2 = MakeSmallLabel(GroupBox5, QStringLiteral("Donnée :"), {8, 16});
    donnee_ecrite = MakeEntryField(GroupBox5, {8, 32, 105, 22});
    Label5 = MakeSmallLabel(GroupBox5, QStringLiteral("Adresse :"), {8, 57});
    adresse_ecrite = MakeEntryField(GroupBox5, {8, 73, 105, 22});
    Button5 = MakeButton(GroupBox5, QStringLiteral("Ecrire donnée"), {8, 103, 105, 20});

    GroupBox6 = MakeGroupBox(GroupBox2, QStringLiteral(" Lire une donnée "), {8, 462, 121, 135});
    Label6 = MakeSmallLabel(GroupBox6, QStringLiteral("Donnée :"), {8, 16});
    donnee_a_lire = MakeEntryField(GroupBox6, {8, 32, 105, 22});
    Label7 = MakeSmallLabel(GroupBox6, QStringLiteral("Adresse :"), {8, 60});
    adresse_a_lire = MakeEntryField(GroupBox6, {8, 76, 105, 22});
    Button6 = MakeButton(GroupBox6, QStringLiteral("Lire donnée"), {8, 106, 105, 20});

    button7 = MakeButton(GroupBox2, QStringLiteral("Affichage"), {8, 602, 121, 20});
    Button8 = MakeButton(GroupBox2, QStringLiteral("Copie presse papiers"), {8, 628, 121, 20});
}

void TForm1::SetTabOrder() {
    const QList<QWidget*> order{Button1,        Button3,        octet,     envoyer_octet,
                                adresse,        Button4,        ecriture,  lecture,
                                donnee_ecrite,  adresse_ecrite, Button5,   donnee_a_lire,
                                adresse_a_lire, Button6,        pas_a_pas, pas_pas,
                                button7,        Button8,        Button9};
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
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

    connect(octet, &QLineEdit::textChanged, this, &TForm1::octetChange);
    connect(adresse, &QLineEdit::textChanged, this, &TForm1::adresseChange);
    connect(donnee_ecrite, &QLineEdit::textChanged, this, &TForm1::donnee_ecriteChange);
    connect(adresse_ecrite, &QLineEdit::textChanged, this, &TForm1::adresse_ecriteChange);
    connect(donnee_a_lire, &QLineEdit::textChanged, this, &TForm1::donnee_a_lireChange);
    connect(adresse_a_lire, &QLineEdit::textChanged, this, &TForm1::adresse_a_lireChange);
    for (QLineEdit* field :
         {octet, adresse, donnee_ecrite, adresse_ecrite, donnee_a_lire, adresse_a_lire}) {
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
    _donnees->SetTraceColor(0, State.DataLaneColor);
    SCL->SetTraceColor(0, State.SclColor);
    SDAE->SetTraceColor(0, State.SdaSlaveColor);
    SDAM->SetTraceColor(0, State.SdaMasterColor);
    SDAR->SetTraceColor(0, State.SdaResultColor);

    State.BitPeriod = SCL->EchX();
    State.DataBitPeriod = _donnees->EchX();
    State.HighLevel = 90;

    SetTraceThickness(3);
    State.Bits.fill(0);
    for (TGraphXY* chart : {SCL, SDAM, SDAE, SDAR, _donnees}) {
        chart->SetStyleGraphique(true);
    }
    pause->setText(QStringLiteral("Pause"));
    pause->setEnabled(false);
    ShowTitle(QStringLiteral("Trameline"));
    Label_SDA->setText(QStringLiteral("SDA"));
    SetDivisions(11);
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
    if (State.BitCount > 0) {
        DrawDataLane();
    }
    inFormPaint_ = false;
    if (!timer_SDAE->isActive()) {
        timer_SDAE->start();
    }
}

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
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(this);
    }
}

TGraphXY* TForm1::ChartOf(Chart chart) const {
    switch (chart) {
    case Chart::DataLane:
        return _donnees;
    case Chart::Scl:
        return SCL;
    case Chart::SdaMaster:
        return SDAM;
    case Chart::SdaSlave:
        return SDAE;
    case Chart::SdaResult:
        return SDAR;
    }
    return SCL;
}

// --- Shared operations ---------------------------------------------------------------

void TForm1::LockCommands() {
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
}

void TForm1::SetDivisions(int n) {
    for (TGraphXY* chart : {SCL, _donnees, SDAM, SDAE, SDAR}) {
        chart->SetNbXDiv(n);
    }
}

void TForm1::ShowLineState(const QString& text) {
    Label_etat_ligne->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_etat_ligne->setText(text);
    Label_etat_ligne->repaint();
    QCoreApplication::processEvents();
}

void TForm1::ShowTitle(const QString& text) {
    titre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titre->setText(text);
    titre->repaint();
    QCoreApplication::processEvents();
}

void TForm1::SetTraceThickness(int width) {
    for (TGraphXY* chart : {_donnees, SCL, SDAE, SDAM, SDAR}) {
        chart->SetTraceWidth(0, width);
    }
}

// --- Windows opened from the panel ---------------------------------------------------

void TForm1::button7Click() {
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
    engine_->ClockTick();
}

void TForm1::timer_SDAETimer() {
    engine_->RedrawAnnotations();
}

// --- Bus commands --------------------------------------------------------------------

void TForm1::ClearAndRepaintCharts(std::initializer_list<TGraphXY*> charts) {
    for (TGraphXY* chart : charts) {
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
    Label_SDA->setText(QStringLiteral("SDA"));
    ClearAndRepaintCharts({_donnees, SCL, SDAE, SDAM, SDAR});
    State.BitCount = -1;
    RestartPauseButton();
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
    ShowTitle(QStringLiteral("Prise de la ligne par le maitre"));
    SetDivisions(11);
    ClearAndRepaintCharts({_donnees, SCL, SDAE, SDAM, SDAR});
    Label_SDA->setText(QStringLiteral("SDA Maitre"));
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
    if (!IsBinaryOfLength(byte, 8)) {
        ShowMessage(QStringLiteral("La valeur de l'octet n'est pas valide !..."), this);
        return;
    }
    DataCommand command{ModeByte,
                        11,
                        QStringLiteral("Envoyer un octet"),
                        QStringLiteral("Transmission d'un octet"),
                        QStringLiteral("Données"),
                        9};
    LoadField(command.Bits, 0, byte);
    command.Bits[8] = 1;
    RunDataCommand(command);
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
    DataCommand command{ModeAddress,
                        11,
                        QStringLiteral("Envoyer une adresse"),
                        QStringLiteral("Transmission d'une adresse"),
                        QStringLiteral("Adresse"),
                        9};
    LoadField(command.Bits, 0, address);
    if (ecriture->isChecked()) {
        command.Bits[7] = 0;
    }
    if (lecture->isChecked()) {
        command.Bits[7] = 1;
    }
    command.Bits[8] = 1;
    RunDataCommand(command);
}

void TForm1::Button5Click() {
    StartTwoFrameCommand(ModeWrite, QStringLiteral("Ecriture d'une donnée"), donnee_ecrite->text(),
                         adresse_ecrite->text());
}

void TForm1::Button6Click() {
    StartTwoFrameCommand(ModeRead, QStringLiteral("Lecture d'une donnée"), donnee_a_lire->text(),
                         adresse_a_lire->text());
}

// "Ecrire donnée" and "Lire donnée": the data field is checked first, then the address, and
// each wrong one is reported before the command gives up.
void TForm1::StartTwoFrameCommand(TMode mode, const QString& title, const QString& data,
                                  const QString& address) {
    if (commandRunning_) {
        return;
    }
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
    DataCommand command{mode, 20, title, QString(), QStringLiteral("Adresse et données"), 18};
    LoadField(command.Bits, 0, address);
    command.Bits[7] = mode == ModeRead ? 1 : 0;
    command.Bits[8] = 1;
    LoadField(command.Bits, 9, data);
    command.Bits[17] = 1;
    RunDataCommand(command);
}

// The steps shared by the four data commands, once their fields have been checked. The
// bits were taken from the fields at the check, so an edit made while the new texts are
// painted cannot change what is loaded.
void TForm1::RunDataCommand(const DataCommand& command) {
    commandRunning_ = true;
    engine_->StopRun();
    if (pas_a_pas->isChecked()) {
        pas_pas->setEnabled(true);
        pause->setEnabled(false);
    }
    pas_a_pas->setEnabled(false);
    ClearBits();
    State.Mode = command.Mode;
    SetDivisions(command.Divisions);
    ShowLineState(QStringLiteral("Prise de la ligne par le maitre"));
    ShowTitle(command.Title);
    Label_SDA->setText(QStringLiteral("SDA Maitre"));
    label_donnees->setText(command.LaneName);
    if (!command.ReplacingTitle.isEmpty()) {
        titre->setText(command.ReplacingTitle);
    }
    QCoreApplication::processEvents();
    State.Bits = command.Bits;
    State.BitCount = command.BitCount;
    ClearAndRepaintCharts({_donnees, SCL, SDAM, SDAE, SDAR});
    DrawDataLane();
    RestartPauseButton();
    if (!pas_a_pas->isChecked()) {
        pause->setEnabled(true);
    }
    LockCommands();
    StartAnimation();
    commandRunning_ = false;
}

// --- Pause and step-by-step ----------------------------------------------------------

void TForm1::pauseMouseUp() {
    // Runs after the click has toggled the button: down now means the run is to be held.
    if (pause->isChecked()) {
        pause->setText(QStringLiteral("Continuer"));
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
    if (pas_a_pas->isChecked() && engine_->RunGoingOn() && !Timer_SCL->isActive()) {
        Timer_SCL->start();
    }
}

// --- Copy to the clipboard -----------------------------------------------------------

QRect TForm1::DiagramRect() const {
    const int pictureWidth = SCL->width() - 1;
    int pictureHeight = -10;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             titre, Label_etat_ligne, label_donnees, _donnees, Label1, SCL, Label_SDA, SDAM, Label3,
             SDAE, Label4, SDAR}) {
        pictureHeight += control->height();
    }
    return QRect(GroupBox1->x() + _donnees->x(), GroupBox1->y() + titre->y(), pictureWidth,
                 pictureHeight);
}

QImage TForm1::GrabDiagram() {
    grabbing_ = true;
    const QImage picture = grab(DiagramRect()).toImage().convertToFormat(QImage::Format_RGB32);
    grabbing_ = false;
    return picture;
}

void TForm1::Button8Click() {
    CopyDiagram(MainWindowDiagram(*this));
}

// --- Binary entry fields -------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == octet) {
            octetKeyDown(key);
        } else if (watched == adresse) {
            adresseKeyDown(key);
        } else if (watched == donnee_ecrite) {
            donnee_ecriteKeyDown(key);
        } else if (watched == adresse_ecrite) {
            adresse_ecriteKeyDown(key);
        } else if (watched == donnee_a_lire) {
            donnee_a_lireKeyDown(key);
        } else if (watched == adresse_a_lire) {
            adresse_a_lireKeyDown(key);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FieldKeyDown(QLineEdit* field, int key) {
    State.PreviousEntryText = field->text().toStdString();
    // Backspace empties a one-character field wherever the caret stands.
    if (key == Qt::Key_Backspace && field->text().size() == 1) {
        field->setText(QString());
        State.PreviousEntryText.clear();
    }
}

// A change stands only when the whole text is binary and short enough; anything else
// puts back this field's own last accepted text, with the caret where it was.
void TForm1::FieldChange(QLineEdit* field, int maxLength) {
    const QString text = field->text();
    if (IsBinaryText(text, maxLength)) {
        acceptedText_[field] = text;
        return;
    }
    const QString previous = acceptedText_.value(field);
    const int caret = field->cursorPosition() - (text.size() - previous.size());
    field->setText(previous);
    field->setCursorPosition(qBound(0, caret, static_cast<int>(previous.size())));
}

void TForm1::octetChange() {
    FieldChange(octet, 8);
}
void TForm1::adresseChange() {
    FieldChange(adresse, 7);
}
void TForm1::donnee_ecriteChange() {
    FieldChange(donnee_ecrite, 8);
}
void TForm1::adresse_ecriteChange() {
    FieldChange(adresse_ecrite, 7);
}
void TForm1::donnee_a_lireChange() {
    FieldChange(donnee_a_lire, 8);
}
void TForm1::adresse_a_lireChange() {
    FieldChange(adresse_a_lire, 7);
}
void TForm1::octetKeyDown(int key) {
    FieldKeyDown(octet, key);
}
void TForm1::adresseKeyDown(int key) {
    FieldKeyDown(adresse, key);
}
void TForm1::donnee_ecriteKeyDown(int key) {
    FieldKeyDown(donnee_ecrite, key);
}
void TForm1::adresse_ecriteKeyDown(int key) {
    FieldKeyDown(adresse_ecrite, key);
}
void TForm1::donnee_a_lireKeyDown(int key) {
    FieldKeyDown(donnee_a_lire, key);
}
void TForm1::adresse_a_lireKeyDown(int key) {
    FieldKeyDown(adresse_a_lire, key);
}
