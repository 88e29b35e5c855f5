// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionWorkshop.h"

#include "bus/Examples.h"
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "bus/Slots.h"
#include "bus/Timeline.h"
#include "ui/desktop/AppSetup.h"
#include "ui/desktop/DesktopIntegration.h"
#include "ui/desktop/MessageBox.h"
#include "ui/exercises/ExerciseWindow.h"
#include "ui/output/DiagramExport.h"
#include "ui/output/DiagramPicture.h"
#include "ui/recordings/RecordedDiagram.h"
#include "ui/recordings/RecordingOpening.h"
#include "ui/recordings/RecordingPanel.h"
#include "ui/recordings/RecordingQuestions.h"
#include "ui/windows/WindowFrame.h"
#include "ui/worksheets/WorksheetPrinting.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/WorkshopRun.h"
#include "ui/workshop/WorkshopTexts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

constexpr int PhaseListWidth = 230;
// A recording's list and verdicts, beside the lanes; the window widens by as much where the
// screen has room.
constexpr int RecordingPanelWidth = 430;
// The narrowest clock period, in pixels, whose bits show their names ("ACK" is 22 wide).
constexpr double NarrowestNarratedPeriod = 24;
// The least height of the phase narration: FitTexts starts from it and raises it when a sentence
// of the transaction wraps to more.
constexpr int NarrationHeight = 36;
// Pixels kept beside a text that a band elides or wraps, so that it never touches its edges.
constexpr int TextSlack = 8;
// The size the window was laid out for: the lanes of a stretched transaction without a
// vertical scroll bar. A smaller screen gets less, the lanes scrolling.
constexpr QSize DesignedSize(1100, 880);

// The animation's speed: 10 to 100 as the display settings' (the clock's interval 110 less
// the value, one sample a tick), then up to 200, the interval at its shortest and twice as
// many samples a tick every 20: 32 samples, most of a bit, every 10 ms at the fastest.
constexpr int AnimationFastest = 200;
// The result falls as the slider rises: 10 gives 100, 55 gives 55, 100 gives 10. Past 100 it stays
// at 10, and SamplesPerTickAt takes over the speeding up.
int IntervalAt(int value) {
    return value <= 100 ? 110 - value : 10;
}
// Doubles every 20 steps past 100 and rounds to a whole count: 120 gives 2, 140 gives 4, 200 gives
// 32. Rounding leaves short flat stretches, so 110 (about 1.41) still gives 1 and 112 (about 1.52)
// is the first to give 2.
int SamplesPerTickAt(int value) {
    return value <= 100 ? 1 : static_cast<int>(std::lround(std::exp2((value - 100) / 20.0)));
}

// The whole transaction played last, whatever has been drawn of it: worked out again only
// when another one is played.
class WorkshopDiagram : public DiagramSource {
public:
    // Keeps a reference to the window and reads it when asked, so one instance handed over in the
    // constructor follows whatever transaction is shown later. The window must outlive it.
    explicit WorkshopDiagram(TransactionWorkshop& window) : window_(window) {}

    QSize Size() const override { return Whole().Size(); }
    void Paint(QPainter& painter, double scale, bool snap) const override {
        Whole().Paint(painter, scale, snap);
    }
    QImage Picture() const override { return Whole().Picture(); }
    QString BitmapRefusal(int scale) const override { return Whole().BitmapRefusal(scale); }
    BusSignals Signals() const override { return Whole().Signals(); }
    SequenceDescription Description() const override { return Whole().Description(); }

private:
    // Builds the diagram on first use, then compares generation numbers to know whether it is
    // stale. StartRun, Replay and ShowRecorded each raise the number, so code that changes the
    // transaction or its speed must do so too, or an export would give the former diagram. The
    // reference returned holds until a call made after such a change replaces the object.
    const DiagramSource& Whole() const {
        if (!whole_ || generation_ != window_.Generation()) {
            whole_ = window_.DiagramShown();
            generation_ = window_.Generation();
        }
        return *whole_;
    }

    TransactionWorkshop& window_;
    // Mutable because the const methods of DiagramSource fill the cache on demand.
    mutable std::unique_ptr<DiagramSource> whole_;
    mutable int generation_ = -1;
};

// The accessible name may say more than the face of the button: "Lancer" is announced as "Lancer
// la transaction".
QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& accessible) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setAccessibleName(accessible);
    return button;
}

// The byte offset of a UTF-8 text as an index of the same text in a QString.
int IndexOfOffset(const QByteArray& utf8, int offset) {
    // Decodes the bytes before the offset and counts the UTF-16 units they make. In "é X" the X is
    // at byte 3, since é takes two bytes, and the prefix "é " gives index 2. A negative offset
    // counts as 0, and one past the end gives the length of the whole text.
    return QString::fromUtf8(utf8.left(std::max(offset, 0))).size();
}

// One window serves the whole program. The QPointer turns null by itself when that window is
// deleted, which is how OpenWorkshop knows it must build another.
QPointer<TransactionWorkshop>& Opened() {
    static QPointer<TransactionWorkshop> window;
    return window;
}

} // namespace

// The order matters: the layout and the handlers use the controls made by BuildControls, and the
// export, the actions and the worksheet printing are attached to Lanes, which must exist by then.
// UpdateButtons comes last because it reads Run, saveMenu_ and the shortcuts collected by
// ConnectHandlers.
TransactionWorkshop::TransactionWorkshop(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Atelier de trames"));
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());
    BuildControls();
    BuildLayout();
    ConnectHandlers();
    saveMenu_ = InstallDiagramExport(*Lanes, std::make_unique<WorkshopDiagram>(*this));
    auto* separator = new QAction(Lanes);
    separator->setSeparator(true);
    Lanes->addAction(separator);
    OpenRecordingAction = new QAction(QStringLiteral("Ouvrir une capture…"), Lanes);
    OpenRecordingAction->setShortcut(QKeySequence::Open);
    OpenRecordingAction->setShortcutContext(Qt::WindowShortcut);
    connect(OpenRecordingAction, &QAction::triggered, this, &TransactionWorkshop::ChooseRecording);
    Lanes->addAction(OpenRecordingAction);
    setAcceptDrops(true);
    // The two questions are held as callables, which OpenRecording tests before calling: an empty
    // one means the question is not asked and the recording is refused with its reason.
    AskRate = [this](const QString& why) { return AskSampleRate(this, why); };
    AskChannels = [this](const QString& why, const QStringList& channels) {
        // The leading :: is needed: inside the class the bare name finds the member being assigned
        // here, not the free function.
        return ::AskChannels(this, why, channels);
    };
    auto* exercisesItem = new QAction(QStringLiteral("Exercices…"), Lanes);
    connect(exercisesItem, &QAction::triggered, this, [] { OpenExercises(); });
    Lanes->addAction(exercisesItem);
    InstallWorksheetPrinting(*Lanes);
    UpdateButtons();
}

// Run and Lanes are children, deleted by the base class after this body. The clock is stopped
// here, while both still exist.
TransactionWorkshop::~TransactionWorkshop() {
    Run->Clock()->stop();
}

void TransactionWorkshop::BuildControls() {
    NotationField = new QLineEdit(this);
    NotationField->setFont(WindowFont(13, true));
    NotationField->setPlaceholderText(
        QStringLiteral("S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P"));
    NotationField->setAccessibleName(QStringLiteral("Transaction"));
    NotationField->setAccessibleDescription(QStringLiteral(
        "La transaction en notation : S, Sr, P, adresse et W ou R, octets, A, N, ~k"));
    PlayButton =
        MakeButton(this, QStringLiteral("Lancer"), QStringLiteral("Lancer la transaction"));

    MessageLabel = new QLabel(this);
    MessageLabel->setWordWrap(true);
    // A refused token may be anything typed or pasted: never read as rich text.
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setAccessibleName(QStringLiteral("Message"));

    ExamplesBox = new QComboBox(this);
    ExamplesBox->setPlaceholderText(QStringLiteral("Choisir un exemple…"));
    // Items go in the order of bus::Examples(), so an index in the box is also an index in that
    // list. PickExample and Play rely on it.
    for (const bus::Example& example : bus::Examples()) {
        ExamplesBox->addItem(QString::fromStdString(example.Title));
    }
    // With no current item the box shows its placeholder, and Play reads -1 as "not an example".
    ExamplesBox->setCurrentIndex(-1);
    ExamplesBox->setAccessibleName(QStringLiteral("Exemples"));

    BusSpeedBox = new QComboBox(this);
    // The speed travels as the item's data, so BusSpeed and SetBusSpeed do not depend on the order
    // of the items.
    for (bus::Speed speed : {bus::Speed::Standard, bus::Speed::Fast, bus::Speed::FastPlus}) {
        BusSpeedBox->addItem(QString::fromStdString(bus::SpeedFrenchName(speed)),
                             static_cast<int>(speed));
    }
    BusSpeedBox->setAccessibleName(QStringLiteral("Vitesse du bus"));

    AnimationSpeed = new QSlider(Qt::Horizontal, this);
    AnimationSpeed->setRange(10, AnimationFastest);
    AnimationSpeed->setTickInterval(10);
    AnimationSpeed->setTickPosition(QSlider::TicksBelow);
    AnimationSpeed->setPageStep(10);
    // The middle of the useful scale: the shortest interval with one sample a tick.
    // ConnectHandlers passes it on to the run, as no handler is connected yet.
    AnimationSpeed->setValue(100);
    AnimationSpeed->setMinimumWidth(140);
    AnimationSpeed->setAccessibleName(QStringLiteral("Vitesse de l'animation"));
    AnimationSpeed->setToolTip(QStringLiteral(
        "Vitesse de l'animation : à droite du milieu, plus vite encore, plusieurs échantillons "
        "à chaque pas"));

    TitleBand = new QLabel(QStringLiteral("Atelier de trames"), this);
    StyleTitleBand(*TitleBand);
    TitleBand->setFixedHeight(TitleBandHeight);
    // However long the transaction, the band never widens the window: its text is elided.
    TitleBand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    TitleBand->setAccessibleName(QStringLiteral("Transaction dessinée"));
    StatusLine = new QLabel(this);
    StyleStatusLine(*StatusLine);
    StatusLine->setFont(WindowFont(13, true));
    StatusLine->setWordWrap(true);
    StatusLine->setFixedHeight(NarrationHeight);
    // An ignored horizontal size hint keeps a long sentence from widening the window; the height
    // is then set by FitTexts from the width the line really gets.
    StatusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    StatusLine->setAccessibleName(QStringLiteral("Narration de la phase"));
    BitLine = new QLabel(this);
    StyleStatusLine(*BitLine);
    BitLine->setFont(WindowFont(13));
    BitLine->setFixedHeight(20);
    BitLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    BitLine->setAccessibleName(QStringLiteral("Narration du bit"));

    Lanes = new TransactionLanes(this);
    Lanes->setAccessibleName(QStringLiteral("Chronogrammes"));
    Lanes->setToolTip(QStringLiteral(
        "Ctrl+molette ou + et − pour zoomer, F pour ajuster à la transaction ; la molette ou "
        "un glisser pour se déplacer ; clic droit pour enregistrer"));
    // Made after Lanes, which it is given by reference.
    Run = new WorkshopRun(*Lanes, this);

    PhaseList = new QListWidget(this);
    PhaseList->setFixedWidth(PhaseListWidth);
    PhaseList->setAccessibleName(QStringLiteral("Phases de la transaction"));

    PauseButton = MakeButton(this, QStringLiteral("Pause"), QStringLiteral("Pause"));
    PauseButton->setCheckable(true);
    PauseButton->setToolTip(
        QStringLiteral("Met l'animation en pause ou la reprend (Pause, Ctrl+P)"));
    NextBitButton = MakeButton(this, QStringLiteral("Bit suivant"), QStringLiteral("Bit suivant"));
    NextBitButton->setToolTip(
        QStringLiteral("Dessine jusqu'à la fin du bit suivant, puis attend (F11)"));
    NextPhaseButton =
        MakeButton(this, QStringLiteral("Phase suivante"), QStringLiteral("Phase suivante"));
    NextPhaseButton->setToolTip(
        QStringLiteral("Dessine d'un coup le reste de la phase en cours, puis attend (F10)"));
    StopButton = MakeButton(this, QStringLiteral("Arrêter"), QStringLiteral("Arrêter"));
    StopButton->setToolTip(QStringLiteral("Arrête l'animation (Échap)"));

    RecordingView = new RecordingPanel(this);
    RecordingView->setFixedWidth(RecordingPanelWidth);
    // Hidden explicitly until a recording is opened; ShowRecording asks isHidden() to tell the
    // first opening from the later ones.
    RecordingView->hide();
}

void TransactionWorkshop::BuildLayout() {
    auto* field = new QHBoxLayout;
    auto* fieldCaption = new QLabel(QStringLiteral("&Transaction :"), this);
    fieldCaption->setBuddy(NotationField);
    field->addWidget(fieldCaption);
    field->addWidget(NotationField, 1);
    field->addWidget(PlayButton);

    auto* choices = new QHBoxLayout;
    // Ties each caption to its control, so that the letter after & in the caption moves the focus
    // there.
    const auto caption = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    choices->addWidget(caption(QStringLiteral("&Exemple :"), ExamplesBox));
    choices->addWidget(ExamplesBox, 1);
    choices->addSpacing(12);
    choices->addWidget(caption(QStringLiteral("&Vitesse du bus :"), BusSpeedBox));
    choices->addWidget(BusSpeedBox);
    choices->addSpacing(12);
    choices->addWidget(caption(QStringLiteral("A&nimation :"), AnimationSpeed));
    choices->addWidget(AnimationSpeed);

    auto* drawing = new QVBoxLayout;
    drawing->setSpacing(0);
    drawing->addWidget(TitleBand);
    drawing->addWidget(StatusLine);
    drawing->addWidget(BitLine);
    drawing->addWidget(Lanes, 1);

    auto* phases = new QVBoxLayout;
    phases->setSpacing(2);
    phases->addWidget(caption(QStringLiteral("P&hases :"), PhaseList));
    phases->addWidget(PhaseList, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(RecordingView);
    middle->addLayout(drawing, 1);
    middle->addLayout(phases);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {PauseButton, NextBitButton, NextPhaseButton, StopButton}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(field);
    page->addWidget(MessageLabel);
    page->addLayout(choices);
    page->addLayout(middle, 1);
    page->addLayout(buttons);

    resize(DesignedSize);

    const QList<QWidget*> order{NotationField,  PlayButton,      ExamplesBox, BusSpeedBox,
                                AnimationSpeed, Lanes,           PhaseList,   PauseButton,
                                NextBitButton,  NextPhaseButton, StopButton};
    // Chains neighbours two by two, so the Tab key follows the order of the list above whatever
    // the order in which the controls were created.
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TransactionWorkshop::ConnectHandlers() {
    connect(NotationField, &QLineEdit::returnPressed, this, [this] { Play(); });
    connect(PlayButton, &QPushButton::clicked, this, [this] { Play(); });
    // An example edited is no longer that example.
    connect(NotationField, &QLineEdit::textEdited, this,
            [this] { ExamplesBox->setCurrentIndex(-1); });
    connect(ExamplesBox, QOverload<int>::of(&QComboBox::activated), this,
            &TransactionWorkshop::PickExample);
    // activated comes from a choice made by the user, not from setCurrentIndex. SetBusSpeed can
    // therefore change the box without starting a replay.
    connect(BusSpeedBox, QOverload<int>::of(&QComboBox::activated), this, [this] { Replay(); });
    const auto pace = [this](int value) {
        Run->SetInterval(IntervalAt(value));
        Run->SetSamplesPerTick(SamplesPerTickAt(value));
    };
    connect(AnimationSpeed, &QSlider::valueChanged, this, pace);
    // The slider got its value before the handler was connected, so the run is given its first
    // pace by hand.
    pace(AnimationSpeed->value());

    // The button toggles on click; its state follows the run's, whatever held it.
    connect(PauseButton, &QPushButton::clicked, this, [this] { TogglePause(); });
    connect(NextBitButton, &QPushButton::clicked, this, &TransactionWorkshop::NextBit);
    connect(NextPhaseButton, &QPushButton::clicked, this, &TransactionWorkshop::NextPhase);
    connect(StopButton, &QPushButton::clicked, this, &TransactionWorkshop::StopRun);

    connect(Run, &WorkshopRun::SlotEntered, this, &TransactionWorkshop::SlotEntered);
    connect(Run, &WorkshopRun::PhaseEntered, this, &TransactionWorkshop::PhaseEntered);
    connect(Run, &WorkshopRun::PausedChanged, this, &TransactionWorkshop::RunHeld);
    connect(Run, &WorkshopRun::Finished, this, &TransactionWorkshop::RunFinished);

    // The row shown is shown again only after a typed transaction took its place.
    connect(RecordingView, &RecordingPanel::RowChosen, this, [this](int row) {
        // ShowRecorded stops the run and redraws everything, so the row already shown is left
        // alone. The second test lets the same row come back after Play has cleared
        // showsRecorded_.
        if (row != recordedIndex_ || !showsRecorded_) {
            ShowRecorded(row);
        }
    });
    connect(RecordingView, &RecordingPanel::RowPlayed, this, [this](int row) {
        // Playing needs the row to be the transaction shown: it is shown first if it is not, then
        // played from its start.
        if (row != recordedIndex_ || !showsRecorded_) {
            ShowRecorded(row);
        }
        PlayRecorded();
    });
    connect(RecordingView, &RecordingPanel::IdealAsked, this, [this] { ReplayIdeal(); });

    // Shortcuts belong to the window, so they work wherever the focus is inside it, unless the
    // focused control claims the key for itself.
    const auto shortcut = [this](const QKeySequence& keys, void (TransactionWorkshop::*handler)()) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &TransactionWorkshop::StopRun);
    shortcut(QKeySequence(Qt::Key_Pause), &TransactionWorkshop::TogglePause);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &TransactionWorkshop::TogglePause);
    // As a debugger steps: F11 into the next bit, F10 over the rest of the phase.
    shortcut(QKeySequence(Qt::Key_F11), &TransactionWorkshop::NextBit);
    shortcut(QKeySequence(Qt::Key_F10), &TransactionWorkshop::NextPhase);
    shortcut(QKeySequence::Copy, &TransactionWorkshop::CopyPicture);
    // These two answer Ctrl+S and Ctrl+E while there is nothing to save or export. They are kept
    // in nothingToSave_ so that UpdateButtons can disable them once a transaction exists.
    for (const auto& [key, what] :
         {std::pair{Qt::Key_S, QStringLiteral("aucune image à enregistrer")},
          std::pair{Qt::Key_E, QStringLiteral("aucun signal à exporter")}}) {
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(s, &QShortcut::activated, this, [this, what = what] { SayNothingPlayed(what); });
        nothingToSave_.append(s);
    }
    // The field keeps Ctrl+C for a selected text only.
    NotationField->installEventFilter(this);
}

// Before a shortcut fires, Qt offers its key to the focused control as a ShortcutOverride, and a
// line edit accepts Ctrl+C even with nothing selected. Ignoring the event and returning true keeps
// the field from seeing it, so the key reaches CopyPicture. With a selection the event passes on
// and the field copies its text.
bool TransactionWorkshop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NotationField && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) && !NotationField->hasSelectedText()) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TransactionWorkshop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    NotationField->setFocus();
    // Runs after the base class has handled the event; fitted_ carries the state of the fitting
    // from one showing to the next.
    FitToScreenOnShow(this, DesignedSize, fitted_);
}

void TransactionWorkshop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitTexts();
}

// The free function of the same name does the work; without the leading :: the call would look up
// this method.
void TransactionWorkshop::FitToRoom(const QRect& room) {
    ::FitToRoom(this, DesignedSize, room);
}

// The full text is kept in title_ and in the tool tip, because the band may hold a shortened one.
// Set transaction_ before calling this: FitTexts also measures the sentences of the current
// transaction.
void TransactionWorkshop::SetTitle(const QString& text) {
    title_ = text;
    TitleBand->setToolTip(text);
    FitTexts();
}

// Called on each resize and each new title. It elides from title_, not from the text on the band,
// so widening the window brings back the words cut earlier.
void TransactionWorkshop::FitTexts() {
    const int width = TitleBand->contentsRect().width() - TextSlack;
    TitleBand->setText(TitleBand->fontMetrics().elidedText(title_, Qt::ElideMiddle, width));
    // The narration keeps one height through a run, the one its longest sentence needs.
    const int lineWidth = StatusLine->contentsRect().width() - TextSlack;
    // Starts from the least height and takes the largest one needed by any phase, so the lanes
    // below do not jump as the run goes from one sentence to the next. Before the first
    // transaction, or while the line has no width, the least height stands.
    int height = NarrationHeight;
    if (hasTransaction_ && lineWidth > 0) {
        for (int element = 0; element < static_cast<int>(transaction_.Elements.size()); ++element) {
            const QString sentence =
                QString::fromStdString(bus::PhaseSentence(transaction_, element));
            // Measures the sentence wrapped to the line's width, in a rectangle tall enough not to
            // limit it, and adds 4 pixels. With a text height of 44 the line becomes 48; with 22
            // the sum is 26 and the line keeps 36.
            height = std::max(height, StatusLine->fontMetrics()
                                              .boundingRect(QRect(0, 0, lineWidth, 10000),
                                                            Qt::TextWordWrap, sentence)
                                              .height() +
                                          TextSlack / 2);
        }
    }
    // A fixed height is also the maximum height, so this compares with the height set last.
    // Skipping an equal one spares a new layout during a resize.
    if (StatusLine->maximumHeight() != height) {
        StatusLine->setFixedHeight(height);
    }
}

bus::Speed TransactionWorkshop::BusSpeed() const {
    return static_cast<bus::Speed>(BusSpeedBox->currentData().toInt());
}

// Leaves the transaction drawn as it is: the new speed counts at the next StartRun. Callers that
// also play a text set the speed first.
void TransactionWorkshop::SetBusSpeed(bus::Speed speed) {
    BusSpeedBox->setCurrentIndex(BusSpeedBox->findData(static_cast<int>(speed)));
}

bool TransactionWorkshop::PlayText(const QString& text) {
    // setText does not emit textEdited, so the example chosen in the box stays chosen and Play can
    // find its sentence.
    NotationField->setText(text);
    return Play();
}

void TransactionWorkshop::PickExample(int index) {
    const auto& examples = bus::Examples();
    if (index < 0 || index >= static_cast<int>(examples.size())) {
        return;
    }
    // Changes nothing after a choice by hand, but keeps the box in step when the method is called
    // with an index from code.
    ExamplesBox->setCurrentIndex(index);
    PlayText(QString::fromStdString(examples[index].Text));
}

// Parses the field and starts a run. A refused text returns false before any member changes, so
// the transaction shown, and its run if one is going on, stay as they were.
bool TransactionWorkshop::Play() {
    const QByteArray text = NotationField->text().toUtf8();
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text.toStdString());
    if (!parsed.Valid) {
        const bus::NotationError& error = parsed.Error;
        // The parser counts in UTF-8 bytes and the field in QString units. Both ends are converted
        // and subtracted, since converting the length alone would be wrong after or within
        // accented text.
        const int from = IndexOfOffset(text, error.Offset);
        ShowError(QString::fromStdString(error.Message()), from,
                  IndexOfOffset(text, error.Offset + error.Length) - from);
        return false;
    }
    transaction_ = parsed.Transaction;
    hasTransaction_ = true;
    // Cleared before StartRun, as DiagramShown, SlotEntered and the replay tests choose between
    // the written and the recorded transaction by this flag.
    showsRecorded_ = false;
    // An example played again, as it was picked, still says when it happens.
    const int example = ExamplesBox->currentIndex();
    ShowMessage(example >= 0 ? QString::fromStdString(bus::Examples()[example].Sentence)
                             : QString());
    StartRun();
    return true;
}

// Plays transaction_ from its start at the speed in the box. Both Play, for a new text, and
// Replay, for a new speed during a run, come through here.
void TransactionWorkshop::StartRun() {
    // The former run ends before the timeline it draws from is replaced.
    Run->Stop();
    // The speed drawn is kept apart from the one in the box: Replay compares the two to see
    // whether anything changed, and DiagramShown exports at the speed drawn.
    transactionSpeed_ = BusSpeed();
    ++generation_;
    Lanes->SetTimeline(bus::Play(transaction_, transactionSpeed_));
    SetTitle(TitleOf(transaction_, transactionSpeed_));
    StatusLine->clear();
    BitLine->clear();
    // One row for each element, in order, so that PhaseEntered can use the element's index as the
    // row.
    PhaseList->clear();
    for (int element = 0; element < static_cast<int>(transaction_.Elements.size()); ++element) {
        PhaseList->addItem(QString::fromStdString(bus::PhaseTitle(transaction_, element)));
    }
    saveMenu_->SetAvailable(true, true);
    Run->Start();
    // After Start, so that Running() is already true and the pause and stop buttons are enabled.
    UpdateButtons();
}

// Another bus speed changes the times of the transaction shown: drawn again at once, or
// played again if it was being played.
void TransactionWorkshop::Replay() {
    // A recorded transaction keeps its recorded times.
    if (!hasTransaction_ || showsRecorded_ || BusSpeed() == transactionSpeed_) {
        return;
    }
    // StartRun takes the new speed itself and begins again from the first sample. Without a run,
    // the code below redraws the whole transaction and leaves the phase list alone, as the phases
    // do not depend on the speed.
    if (Run->Running()) {
        StartRun();
        return;
    }
    transactionSpeed_ = BusSpeed();
    ++generation_;
    Lanes->SetTimeline(bus::Play(transaction_, transactionSpeed_));
    Lanes->DrawWhole();
    SetTitle(TitleOf(transaction_, transactionSpeed_));
}

// The position and the length are in QString units, as Play converts them. The refused token is
// selected so that typing replaces it; an error without a length, such as something lacking at the
// end, only places the cursor.
void TransactionWorkshop::ShowError(const QString& text, int from, int length) {
    MessageLabel->setStyleSheet(QStringLiteral("color: #B00000;"));
    MessageLabel->setText(text);
    NotationField->setFocus();
    if (length > 0) {
        NotationField->setSelection(from, length);
    } else {
        NotationField->setCursorPosition(from);
    }
}

void TransactionWorkshop::ShowMessage(const QString& text) {
    // Clears the red left by ShowError, which would otherwise colour the next ordinary message.
    MessageLabel->setStyleSheet(QString());
    MessageLabel->setText(text);
}

void TransactionWorkshop::SlotEntered(int slot) {
    // A recorded transaction is drawn from lane content, not from a played timeline, so its slots
    // come from the list worked out by ShowRecorded.
    const auto& slotList = showsRecorded_ ? recordedSlots_ : Lanes->Timeline().Slots;
    // An index outside the list leaves the former sentence in place.
    if (slot >= 0 && slot < static_cast<int>(slotList.size())) {
        BitLine->setText(QString::fromStdString(bus::SlotSentence(transaction_, slotList[slot])));
    }
}

void TransactionWorkshop::PhaseEntered(int element) {
    StatusLine->setText(QString::fromStdString(bus::PhaseSentence(transaction_, element)));
    PhaseList->setCurrentRow(element);
}

// Follows the state reported by the run, whether the hold came from the button or from a shortcut:
// the button is checked and offers "Continuer" while the run is held.
void TransactionWorkshop::RunHeld(bool paused) {
    PauseButton->setChecked(paused);
    PauseButton->setText(paused ? QStringLiteral("Continuer") : QStringLiteral("Pause"));
}

// Gives the focus back to the field, ready for another transaction.
void TransactionWorkshop::RunFinished() {
    UpdateButtons();
    NotationField->setFocus();
}

// Call it after each change of the run or of hasTransaction_. The step buttons are left enabled,
// because without a run they start one.
void TransactionWorkshop::UpdateButtons() {
    const bool running = Run->Running();
    PauseButton->setEnabled(running);
    StopButton->setEnabled(running);
    // The saving menu is turned off here and turned on by StartRun and ShowRecorded.
    if (!hasTransaction_) {
        saveMenu_->SetAvailable(false, false);
    }
    for (QShortcut* s : nothingToSave_) {
        s->setEnabled(!hasTransaction_);
    }
}

void TransactionWorkshop::SayNothingPlayed(const QString& what) {
    ShowMessage(what + QStringLiteral(" : aucune transaction n'a encore été jouée. Tapez-en une "
                                      "et appuyez sur Entrée, ou choisissez un exemple."));
}

void TransactionWorkshop::TogglePause() {
    if (Run->Running()) {
        Run->TogglePause();
    } else {
        // A click has already toggled the checkable button, so with no run to hold it is put back
        // to its resting state.
        RunHeld(false);
    }
}

// Without a run going on, a step plays the field's transaction from its start.
void TransactionWorkshop::NextBit() {
    // PlayShown starts the run that the step then advances. If the field's text is refused it
    // returns false and no step is made, the error staying on show.
    if (Run->Running() || PlayShown()) {
        Run->StepSlot();
    }
}

void TransactionWorkshop::NextPhase() {
    if (Run->Running() || PlayShown()) {
        Run->StepPhase();
    }
}

// Does nothing without a run, so Escape does not replace the current message.
void TransactionWorkshop::StopRun() {
    if (!Run->Running()) {
        return;
    }
    const QListWidgetItem* phase = PhaseList->currentItem();
    Run->Stop();
    // Names the phase when the list has a current row; stopped before the first phase is entered,
    // the message goes without it. The advice differs because Enter in the field would play the
    // field's text, not the recorded transaction.
    ShowMessage(QStringLiteral("Animation arrêtée") +
                (phase ? QStringLiteral(" pendant « %1 »").arg(phase->text()) : QString()) +
                (showsRecorded_
                     ? QStringLiteral(" : Bit suivant, ou Entrée dans la liste, la "
                                      "rejoue depuis le début.")
                     : QStringLiteral(" : Entrée ou Lancer la rejoue depuis le début.")));
}

// Copies the whole transaction, even in the middle of a run, since the picture comes from
// DiagramShown and not from the lanes.
void TransactionWorkshop::CopyPicture() {
    if (!hasTransaction_) {
        SayNothingPlayed(QStringLiteral("aucune image à copier"));
        return;
    }
    const WorkshopDiagram diagram(*this);
    // Asked before anything is drawn: the answer is empty when the bitmap can be made, and
    // otherwise the reason, which goes into the message.
    const QString tooLarge = diagram.BitmapRefusal(1);
    if (!tooLarge.isEmpty()) {
        ShowMessage(QStringLiteral("aucune image copiée : %1. Enregistrez-la en SVG ou en PDF "
                                   "(clic droit sur les chronogrammes).")
                        .arg(tooLarge));
        return;
    }
    CopyDiagram(diagram);
}

// Starts whatever the lanes show: the recorded transaction if there is one on show, otherwise the
// text of the field. Returns whether a run could start, which the step methods need to know.
bool TransactionWorkshop::PlayShown() {
    if (showsRecorded_) {
        PlayRecorded();
        return true;
    }
    return Play();
}

// Makes a new diagram at each call, from the recorded row or from the transaction and the speed it
// was drawn at. WorkshopDiagram keeps the result for as long as the generation does not change.
std::unique_ptr<DiagramSource> TransactionWorkshop::DiagramShown() const {
    if (showsRecorded_ && recording_) {
        return RecordedDiagramOf(recording_, static_cast<std::size_t>(recordedIndex_));
    }
    return TransactionDiagramOf(transaction_, transactionSpeed_);
}

void TransactionWorkshop::ChooseRecording() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Ouvrir une capture"), QString(),
        QStringLiteral("Enregistrements d'analyseur logique (*.sr *.vcd *.csv);;Tous les "
                       "fichiers (*)"));
    if (!path.isEmpty()) {
        OpenRecording(path);
    }
}

// While a recording is read, the window waits for it: closed then, it would be gone when
// the reading ends.
void TransactionWorkshop::closeEvent(QCloseEvent* event) {
    // OpenRecording sets opening_ while it reads and asks its questions, and clears it before it
    // shows the result or the refusal.
    if (opening_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Accepts the drag when its first address is a local file; Qt delivers the drop only to a widget
// that accepted the drag.
void TransactionWorkshop::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TransactionWorkshop::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Several files may be dropped together: the first one decides and is the one opened.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.constFirst().toLocalFile();
    // Not inside the drop: the file manager waits for it to end.
    QTimer::singleShot(0, this, [this, path] { OpenRecording(path); });
}

// Reads the file, then shows it or reports why not; returns whether it is shown. The words are
// taken by value because the answers of the user are added to them between two readings. A second
// call during a reading returns false at once.
bool TransactionWorkshop::OpenRecording(const QString& path, RecordingWords words) {
    if (opening_) {
        return false;
    }
    opening_ = true;
    // The text and the colour are both kept, so that after a refusal an earlier red error comes
    // back red.
    const QString before = MessageLabel->text();
    const QString beforeStyle = MessageLabel->styleSheet();
    ShowMessage(QStringLiteral("Lecture de « %1 »…").arg(path));
    // At most one question of each kind: what the user answers either opens the file or is
    // refused with the reason.
    bool rateAsked = false;
    bool channelsAsked = false;
    // Each pass reads the file afresh. A file lacking both its rate and its channels takes three
    // at most: the first asks for the rate, the second for the channels, the third opens it or is
    // refused.
    for (;;) {
        OpenedRecording opened = OpenWhileWaiting(path, words);
        if (opened.Analysis) {
            opening_ = false;
            ShowRecording(std::make_shared<const RecordingAnalysis>(std::move(*opened.Analysis)),
                          words);
            return true;
        }
        const QString why = QString::fromStdString(opened.Analysis.Error());
        const capture::Remedy fix = opened.Analysis.Fix();
        // An answer leads to another reading; a question closed without one falls through to the
        // refusal below.
        if (fix == capture::Remedy::GiveRate && !rateAsked && AskRate) {
            rateAsked = true;
            if (const std::optional<double> rate = AskRate(why)) {
                words.Rate = rate;
                continue;
            }
        } else if (fix == capture::Remedy::GiveChannels && !channelsAsked && AskChannels &&
                   opened.Channels.size() >= 2) {
            channelsAsked = true;
            if (const auto chosen = AskChannels(why, opened.Channels)) {
                // The answer is a pair of positions in the list of channels offered. The matching
                // entry of ChannelWords is what the next reading is given, first for SCL, then for
                // SDA.
                words.Scl = opened.ChannelWords.at(static_cast<std::size_t>(chosen->first));
                words.Sda = opened.ChannelWords.at(static_cast<std::size_t>(chosen->second));
                continue;
            }
        }
        // The window stays as it was: only the message says what happened.
        opening_ = false;
        MessageLabel->setText(before);
        MessageLabel->setStyleSheet(beforeStyle);
        ::ShowMessage(why, this);
        return false;
    }
}

// Takes over a recording just read: fills the panel, makes room for it and shows the first
// transaction. The analysis is shared as const, so nothing done here changes it.
void TransactionWorkshop::ShowRecording(std::shared_ptr<const RecordingAnalysis> analysis,
                                        const RecordingWords& words) {
    // Read before show(), so that the window widens at the first recording and not again at each
    // later one.
    const bool wasHidden = RecordingView->isHidden();
    recording_ = std::move(analysis);
    RecordingView->SetAnalysis(recording_);
    RecordingView->ChoiceLine->setText(ChoiceLineOf(*recording_, words));
    RecordingView->show();
    // Room for the list beside the lanes, where the screen has it.
    if (wasHidden && isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const QRect room = screen()->availableGeometry();
        // Adds 430 pixels up to what the screen holds, and never narrows the window: from 1100 it
        // goes to 1530 on a wide screen, while on one 1366 wide it stops at 1366 less the two
        // frame sides. The inner max keeps a window already wider than that at its width.
        resize(std::min(width() + RecordingPanelWidth,
                        std::max(room.width() - 2 * FrameSide, width())),
               height());
        // Wider, the window stays on its screen.
        const int overflow = x() + width() + 2 * FrameSide - (room.x() + room.width());
        // Moves left by the part that sticks out on the right, but not beyond the left edge of the
        // screen.
        if (overflow > 0) {
            move(std::max(room.x(), x() - overflow), y());
        }
    }
    ShowMessage(QString::fromStdString(
        VerdictsSentence(CountsOf(*recording_), recording_->Decoded.Transactions.size())));
    ShowRecorded(0);
}

// Makes a row of the recording the current transaction and draws it whole, without playing it. An
// index outside the recording, or no recording, returns before anything changes.
void TransactionWorkshop::ShowRecorded(int index) {
    if (!recording_ || index < 0 ||
        index >= static_cast<int>(recording_->Decoded.Transactions.size())) {
        return;
    }
    // As in StartRun, the run is stopped before the content it draws from is replaced.
    Run->Stop();
    const auto row = static_cast<std::size_t>(index);
    const bus::DecodedTransaction& t = recording_->Decoded.Transactions[row];
    // The transaction is set before SetTitle, which measures its sentences, and before the phase
    // list is filled from it.
    transaction_ = t.Transaction;
    // The speed the transaction was judged at, not the one in the box, which keeps the user's
    // choice.
    transactionSpeed_ = recording_->Judged[row].JudgedAt;
    hasTransaction_ = true;
    showsRecorded_ = true;
    recordedIndex_ = index;
    // Worked out once here for SlotEntered, which is called as the run moves from bit to bit.
    recordedSlots_ = bus::SlotsOf(transaction_);
    ++generation_;
    Lanes->SetContent(RecordedLaneContent(*recording_, row));
    Lanes->FitTransaction();
    Lanes->DrawWhole();
    SetTitle(RecordedTitle(*recording_, row));
    PhaseList->clear();
    for (int element = 0; element < static_cast<int>(transaction_.Elements.size()); ++element) {
        PhaseList->addItem(QString::fromStdString(bus::PhaseTitle(transaction_, element)));
    }
    StatusLine->setText(
        QStringLiteral("Transaction %1 sur %2, telle qu'enregistrée ; SDA Maitre et SDA Esclave "
                       "sont déduits du protocole. Double-clic ou Entrée dans la liste, Bit "
                       "suivant (F11) ou Phase suivante (F10) la déroulent phase par phase.")
            .arg(index + 1)
            .arg(recording_->Decoded.Transactions.size()));
    BitLine->clear();
    // The row may come from the list itself, where it is already chosen, or from code, where the
    // list must follow. recordedIndex_ and showsRecorded_ are set by now, so if the choice is
    // reported back through RowChosen, its handler finds the same row and does not show it again.
    if (RecordingView->Chosen() != index) {
        RecordingView->Choose(index);
    }
    saveMenu_->SetAvailable(true, true);
    UpdateButtons();
}

// Plays the row that ShowRecorded has already put in the lanes and in the phase list, so only the
// narration is cleared. Returns without doing anything when a typed transaction is shown.
void TransactionWorkshop::PlayRecorded() {
    if (!showsRecorded_) {
        return;
    }
    Run->Stop();
    StatusLine->clear();
    BitLine->clear();
    // A long transaction fitted in the view has bits too narrow to carry their names:
    // narrated, it is followed at the usual zoom.
    if (Lanes->PixelsPerPeriod() < NarrowestNarratedPeriod) {
        Lanes->ZoomNormal();
    }
    Run->Start();
    UpdateButtons();
}

// Writes the recorded transaction in the notation, puts it in the field and plays it like a typed
// one, with the times of the timeline instead of the recorded ones. recordedIndex_ is kept, so it
// can be asked again while the ideal version is shown.
bool TransactionWorkshop::ReplayIdeal() {
    if (!recording_ || recordedIndex_ < 0) {
        return false;
    }
    const auto row = static_cast<std::size_t>(recordedIndex_);
    const WrittenTransaction written = WrittenOf(recording_->Decoded.Transactions[row]);
    // An empty text means the notation cannot express the transaction. The refusal becomes the
    // message, and the field and the lanes keep what they had.
    if (written.Text.empty()) {
        ShowMessage(QStringLiteral("Rejouer idéal : la notation n'écrit pas cette transaction : "
                                   "%1.")
                        .arg(QString::fromStdString(written.Refusal)));
        return false;
    }
    // Otherwise Play would show the sentence of the example chosen earlier under this transaction.
    ExamplesBox->setCurrentIndex(-1);
    // A device polled until it answers writes thousands of tokens: more than a field holds
    // by default, which would cut the text short.
    NotationField->setMaxLength(
        std::max(NotationField->maxLength(), static_cast<int>(written.Text.size())));
    // Before PlayText, because StartRun reads the speed from the box.
    SetBusSpeed(recording_->Judged[row].JudgedAt);
    return PlayText(QString::fromStdString(written.Text));
}

// Opens the window, or brings forward the one already open. An empty text leaves its transaction
// and its speed as they are.
void OpenWorkshop(const QString& text, bus::Speed speed) {
    QPointer<TransactionWorkshop>& window = Opened();
    if (!window) {
        window = new TransactionWorkshop;
        // Closing deletes the window, which empties the QPointer; the next call then builds a new
        // one. Its connection to aboutToQuit goes with it, the window being the context object, so
        // reopening does not pile up handlers.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window left open when the program quits goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [] { delete Opened(); });
    }
    if (!text.isEmpty()) {
        // The speed first, as playing the text reads it from the box.
        window->SetBusSpeed(speed);
        window->PlayText(text);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

// Null when no window has been opened, or when the last one has been closed and deleted.
TransactionWorkshop* OpenedWorkshop() {
    return Opened();
}
