// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exercises/ExerciseWindow.h"

#include "exercises/AnswerKey.h"
#include "exercises/Completion.h"
#include "exercises/Mistakes.h"
#include "exercises/Prediction.h"
#include "ui/desktop/DesktopIntegration.h"
#include "ui/exercises/ExerciseLanes.h"
#include "ui/exercises/ExerciseRun.h"
#include "ui/exercises/PredictionAnswer.h"
#include "ui/exercises/ReadingAnswer.h"
#include "ui/windows/WindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// The size the window was laid out for; a smaller screen gets less, the lanes scrolling.
constexpr QSize DesignedSize(1180, 840);
constexpr int ButtonWidth = 150;
// The list's minimum only: with stretch 2 beside the answer stack's 3 it grows along with the
// window.
constexpr int RemarkListWidth = 260;
// The answer row keeps this height for the four kinds, so switching from one page to another does
// not resize the lanes, which take the rest of the window.
constexpr int AnswerHeight = 112;

// A remark's slot in its list item.
constexpr int SlotRole = Qt::UserRole;

// Slots pointed at by the check, on the data lane.
constexpr TColor WrongColor = 0x00A0A0FF;
// Given only to the slot picked in "FindMistake" once its marking is all right; slots named by
// remarks get WrongColor.
constexpr TColor RightColor = 0x00A0E0A0;

// Holds the single window without owning it: the QPointer turns null by itself once the window is
// destroyed, so the next OpenExercises builds a new one. Returned by reference so that
// OpenExercises can assign to it.
QPointer<ExerciseWindow>& Opened() {
    static QPointer<ExerciseWindow> window;
    return window;
}

// A transaction that does not read as one: the whole answer refused, nothing compared.
bool Unreadable(const exercises::Marking& marking) {
    // All four conditions are needed. A wrong but readable answer may also score 0, yet its
    // remarks then differ in number, in topic or in pointing at a slot; only a lone Notation
    // remark without a slot counts as a refusal.
    return marking.Right == 0 && marking.Remarks.size() == 1 &&
           marking.Remarks.front().About == exercises::Topic::Notation &&
           marking.Remarks.front().Slot < 0;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Made without a parent: the layouts of BuildLayout hand the button to a widget of the window,
// which then owns it.
QPushButton* Button(const QString& text, const QString& tip) {
    auto* button = new QPushButton(text);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The order matters: BuildLayout places the widgets BuildControls creates, and NewExercise reads
// the boxes and drives the lanes, the run and the answer pages. NewExercise comes last so that
// exercise_ is filled before the user can reach a handler.
ExerciseWindow::ExerciseWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Exercices"));
    setWindowIcon(ApplicationIcon());
    BuildControls();
    BuildLayout();
    InstallKeys();
    resize(DesignedSize);
    ShowScore();
    NewExercise();
}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::BuildControls() {
    KindBox = new QComboBox(this);
    // The enum value travels as the item's data and Kind() reads it back from there, so the order
    // of the items in the box carries no meaning.
    for (exercises::Kind kind : exercises::Kinds) {
        KindBox->addItem(Text(exercises::KindTitle(kind)), static_cast<int>(kind));
    }
    KindBox->setAccessibleName(QStringLiteral("Sorte d'exercice"));
    LevelBox = new QSpinBox(this);
    LevelBox->setRange(exercises::FirstLevel, exercises::LastLevel);
    LevelBox->setAccessibleName(QStringLiteral("Niveau"));
    LevelBox->setToolTip(QStringLiteral("1 : un octet écrit ; 2 : une lecture d'adresse, un "
                                        "registre écrit ; 3 : un registre lu avec une condition "
                                        "de départ répétée ; 4 : étirement d'horloge, appel "
                                        "général, adresse sans réponse"));
    SeedBox = new QSpinBox(this);
    SeedBox->setRange(exercises::FirstSeed, exercises::LastSeed);
    SeedBox->setAccessibleName(QStringLiteral("Numéro de l'exercice"));
    SeedBox->setToolTip(QStringLiteral("Le même numéro et le même niveau donnent le même "
                                       "exercice sur toutes les machines."));
    NewButton = Button(QStringLiteral("Nouvel exercice"),
                       QStringLiteral("L'exercice de ce numéro et de ce niveau : Entrée"));
    RandomButton =
        Button(QStringLiteral("Au hasard"), QStringLiteral("Un numéro tiré au hasard : Ctrl+H"));

    TitleLabel = new QLabel(this);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    // Its room is what the controls before it leave.
    TitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QuestionLabel = new QLabel(this);
    QuestionLabel->setWordWrap(true);
    QuestionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Lanes = new ExerciseLanes(this);
    Lanes->setAccessibleName(QStringLiteral("Chronogrammes"));
    // The run keeps a reference to the lanes, so they have to exist before it.
    Run = new ExerciseRun(*Lanes, this);
    NarrationLabel = new QLabel(this);
    NarrationLabel->setWordWrap(true);
    // Shown only with something to say: the lanes have its room meanwhile.
    NarrationLabel->setVisible(false);

    Reading = new ReadingAnswer(this);
    Prediction = new PredictionAnswer(this);
    MistakeHint = new QLabel(this);
    MistakeHint->setWordWrap(true);
    CompletionHint = new QLabel(
        QStringLiteral("Cliquez dans chaque case grise de SDA : dans sa moitié haute pour 1, "
                       "dans sa moitié basse pour 0 (ailleurs dans la colonne, le niveau "
                       "change). Puis Vérifier."),
        this);
    CompletionHint->setWordWrap(true);
    AnswerStack = new QStackedWidget(this);
    // NewExercise selects a page by its widget, not by its index, so the order here is free; but a
    // kind's page must be added here before it can be made current.
    for (QWidget* page :
         {static_cast<QWidget*>(Reading), static_cast<QWidget*>(Prediction),
          static_cast<QWidget*>(MistakeHint), static_cast<QWidget*>(CompletionHint)}) {
        AnswerStack->addWidget(page);
    }

    CheckButton =
        Button(QStringLiteral("Vérifier"), QStringLiteral("Corrige la réponse : Ctrl+Entrée"));
    NextButton = Button(QStringLiteral("Suivant"),
                        QStringLiteral("Prédire : le temps suivant. Sinon, l'exercice de "
                                       "numéro suivant : Ctrl+N"));
    RevealButton = Button(QStringLiteral("Solution"),
                          QStringLiteral("Montre la solution (elle ne compte plus) : Ctrl+R"));
    for (QPushButton* button : {CheckButton, NextButton, RevealButton}) {
        button->setFixedWidth(ButtonWidth);
    }
    RemarkList = new QListWidget(this);
    RemarkList->setWordWrap(true);
    RemarkList->setAccessibleName(QStringLiteral("Remarques"));
    RemarkList->setToolTip(QStringLiteral("Cliquez une remarque : son temps est montré dans "
                                          "les chronogrammes."));
    ScoreLabel = new QLabel(this);
    ScoreLabel->setWordWrap(true);

    connect(NewButton, &QPushButton::clicked, this, &ExerciseWindow::NewExercise);
    connect(RandomButton, &QPushButton::clicked, this, &ExerciseWindow::RandomExercise);
    // A spin box emits editingFinished on Enter and also when it loses the focus. The focus test
    // keeps only Enter: without it, merely leaving the box would throw away the exercise under
    // way, and a click on another button would act on a fresh one.
    connect(SeedBox, &QSpinBox::editingFinished, this, [this] {
        if (SeedBox->hasFocus()) {
            NewExercise();
        }
    });
    // The signal activated comes from the user's choice only, not from setCurrentIndex, so
    // ShowExercise can set the box without making an exercise twice. The level box has no
    // connection: a new level takes effect when an exercise is next made.
    connect(KindBox, QOverload<int>::of(&QComboBox::activated), this, &ExerciseWindow::NewExercise);
    connect(CheckButton, &QPushButton::clicked, this, &ExerciseWindow::Check);
    connect(NextButton, &QPushButton::clicked, this, &ExerciseWindow::Next);
    connect(RevealButton, &QPushButton::clicked, this, &ExerciseWindow::Reveal);
    connect(Reading, &ReadingAnswer::Submitted, this, &ExerciseWindow::Check);
    connect(Lanes, &ExerciseLanes::SlotClickedAt, this, &ExerciseWindow::SlotClicked);
    // Follows the current row, so the arrow keys show a remark's slot as well as a click. Code
    // that refills the list must block its signals, as ShowMarking and Reveal do.
    connect(RemarkList, &QListWidget::currentRowChanged, this, &ExerciseWindow::RemarkPicked);
    connect(Run, &ExerciseRun::Reached, this, &ExerciseWindow::RunReached);
}

void ExerciseWindow::BuildLayout() {
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Exercice :"), this));
    choice->addWidget(KindBox);
    choice->addSpacing(12);
    choice->addWidget(new QLabel(QStringLiteral("Niveau :"), this));
    choice->addWidget(LevelBox);
    choice->addSpacing(12);
    choice->addWidget(new QLabel(QStringLiteral("Numéro :"), this));
    choice->addWidget(SeedBox);
    choice->addSpacing(12);
    choice->addWidget(NewButton);
    choice->addWidget(RandomButton);
    choice->addSpacing(12);
    choice->addWidget(TitleLabel, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CheckButton);
    buttons->addWidget(NextButton);
    buttons->addWidget(RevealButton);
    buttons->addStretch(1);

    RemarkList->setMinimumWidth(RemarkListWidth);
    auto* answer = new QHBoxLayout;
    answer->addWidget(AnswerStack, 3);
    answer->addLayout(buttons);
    answer->addWidget(RemarkList, 2);
    auto* answerBox = new QWidget(this);
    answerBox->setLayout(answer);
    answer->setContentsMargins(0, 0, 0, 0);
    answerBox->setFixedHeight(AnswerHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(choice);
    layout->addWidget(QuestionLabel);
    layout->addWidget(Lanes, 1);
    layout->addWidget(NarrationLabel);
    layout->addWidget(answerBox);
    layout->addWidget(ScoreLabel);
}

void ExerciseWindow::InstallKeys() {
    // Qt tells the main Return key from the keypad's Enter, hence two entries for Check. The
    // handlers are the same as the buttons', so a key goes through the same phase and answer tests
    // as a click.
    const std::pair<QKeySequence, void (ExerciseWindow::*)()> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Return), &ExerciseWindow::Check},
        {QKeySequence(Qt::CTRL | Qt::Key_Enter), &ExerciseWindow::Check},
        {QKeySequence(Qt::CTRL | Qt::Key_N), &ExerciseWindow::Next},
        {QKeySequence(Qt::CTRL | Qt::Key_R), &ExerciseWindow::Reveal},
        {QKeySequence(Qt::CTRL | Qt::Key_H), &ExerciseWindow::RandomExercise},
    };
    for (const auto& [sequence, handler] : keys) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    }
}

exercises::Kind ExerciseWindow::Kind() const {
    return static_cast<exercises::Kind>(KindBox->currentData().toInt());
}

// Sets the boxes first because NewExercise takes its input from them alone. The spin boxes clamp
// to their ranges, so a level above LastLevel gives LastLevel.
void ExerciseWindow::ShowExercise(exercises::Kind kind, int level, int seed) {
    KindBox->setCurrentIndex(KindBox->findData(static_cast<int>(kind)));
    LevelBox->setValue(level);
    SeedBox->setValue(seed);
    NewExercise();
}

void ExerciseWindow::RandomExercise() {
    // The upper bound of bounded is exclusive; the + 1 lets LastSeed itself be drawn.
    SeedBox->setValue(
        QRandomGenerator::global()->bounded(exercises::FirstSeed, exercises::LastSeed + 1));
    NewExercise();
}

// Resets the whole state of an exercise, then lets its kind choose the answer page and the first
// drawing. The session and counted_ are left alone: they outlive the exercise. The run is stopped
// first, so that no tick meant for the old target reaches the new exercise.
void ExerciseWindow::NewExercise() {
    Run->Stop();
    exercise_ = exercises::MakeExercise(Kind(), SeedBox->value(), LevelBox->value());
    const exercises::Exercise& x = exercise_;
    // What a teacher writes on the board; the kind is in its box beside.
    TitleLabel->setText(Text(exercises::Label(x)));
    TitleLabel->setToolTip(Text(exercises::KindTitle(x.Of) + " : " + exercises::Label(x)));
    QuestionLabel->setText(Text(x.Question));
    Lanes->SetExercise(x);
    Say(QString());
    RemarkList->clear();
    // These resets must come before the switch: for a prediction, RunToStop reads stop_ and sets
    // phase_ itself, and resetting them afterwards would lose the run's phase.
    phase_ = Phase::Idle;
    stop_ = 0;
    picked_ = -1;
    revealed_ = false;
    switch (x.Of) {
    case exercises::Kind::Reading:
        AnswerStack->setCurrentWidget(Reading);
        Reading->SetExercise(x);
        Lanes->DrawWhole();
        Reading->NotationField->setFocus();
        break;
    case exercises::Kind::Prediction:
        AnswerStack->setCurrentWidget(Prediction);
        // The page may still be disabled from a check, a solution or the end of the previous run.
        // Its choices stay off all the same until Ask receives a question.
        Prediction->setEnabled(true);
        RunToStop();
        break;
    case exercises::Kind::FindMistake:
        AnswerStack->setCurrentWidget(MistakeHint);
        MistakeHint->setText(QStringLiteral("Cliquez dans les chronogrammes sur le temps où se "
                                            "trouve l'erreur, puis Vérifier."));
        Lanes->DrawWhole();
        break;
    case exercises::Kind::Completion:
        AnswerStack->setCurrentWidget(CompletionHint);
        Lanes->DrawWhole();
        break;
    }
    Lanes->SetSdaKeptInSight(x.Of == exercises::Kind::Completion);
    // Read from its start, as it is drawn.
    Lanes->SetScrollX(0);
}

// Gives an empty text for a slot outside the played ones, -1 included, instead of indexing past
// the list.
QString ExerciseWindow::SlotName(int slot) const {
    const auto& played = exercise_.Played.Slots;
    return slot >= 0 && slot < static_cast<int>(played.size()) ? Text(played[slot].Name)
                                                               : QString();
}

void ExerciseWindow::RunToStop() {
    const exercises::Exercise& x = exercise_;
    // An empty question clears and disables the choices while the lanes are moving; RunReached
    // puts the real question.
    Prediction->Ask(QString());
    if (stop_ < static_cast<int>(x.Stops.size())) {
        phase_ = Phase::ToStop;
        // The run halts one sample before the stop's time, so the level to predict is not drawn
        // yet. If the stop's first sample is 40, the target is 39; if it is 0, max keeps the
        // target at 0 rather than -1.
        const long at = Lanes->Content().SampleAtOrAfter(exercises::StopTime(x, stop_));
        // phase_ is set before RunTo here and in the other branch, because RunReached decides by
        // the phase what the end of the run means.
        Run->RunTo(std::max(0L, at - 1));
    } else {
        phase_ = Phase::ToEnd;
        Run->RunTo(Lanes->Samples() - 1);
    }
}

// Moves the prediction on when a run reaches its target: ToStop becomes AtStop and asks,
// ThroughSlot becomes Answered and waits for Next, ToEnd becomes Done. In the other phases the
// signal changes nothing.
void ExerciseWindow::RunReached() {
    switch (phase_) {
    case Phase::ToStop: {
        phase_ = Phase::AtStop;
        const exercises::Stop& stop = exercise_.Stops[stop_];
        // Check disabled the page after the previous stop's answer. stop_ counts from 0 and the
        // text from 1: with stop_ at 0 and three stops it reads "Arrêt 1 sur 3".
        Prediction->setEnabled(true);
        Prediction->Ask(QStringLiteral("Arrêt %1 sur %2 : %3")
                            .arg(stop_ + 1)
                            .arg(exercise_.Stops.size())
                            .arg(Text(stop.Question)));
        Lanes->Highlight(stop.Slot);
        break;
    }
    case Phase::ThroughSlot:
        phase_ = Phase::Answered;
        break;
    case Phase::ToEnd:
        phase_ = Phase::Done;
        Prediction->Ask(QStringLiteral("Fin de la transaction : Suivant donne l'exercice de "
                                       "numéro suivant."));
        Prediction->setEnabled(false);
        break;
    default:
        break;
    }
}

// Clicks mean something for two kinds only: one picks the slot to be checked, the other sets a
// level. After the solution they are ignored, so the revealed state stays as shown.
void ExerciseWindow::SlotClicked(int slot, int y) {
    if (revealed_) {
        return;
    }
    switch (exercise_.Of) {
    case exercises::Kind::FindMistake:
        picked_ = slot;
        Lanes->Highlight(slot);
        MistakeHint->setText(QStringLiteral("Temps choisi : %1. Vérifier corrige ; un autre clic "
                                            "change de temps.")
                                 .arg(SlotName(slot)));
        break;
    case exercises::Kind::Completion:
        // Only a blank slot takes a level; a click on a slot the exercise already shows is
        // dropped. The height y of the click within the slot decides the level.
        if (Lanes->IsBlank(slot)) {
            Lanes->SetLevel(slot, Lanes->LevelAtY(slot, y));
        }
        break;
    default:
        break;
    }
}

// Each kind either builds a marking or returns early with a hint when there is nothing to mark.
// Only the cases that break out of the switch reach Record and ShowMarking, so an early return
// costs no score.
void ExerciseWindow::Check() {
    const exercises::Exercise& x = exercise_;
    exercises::Marking marking;
    int question = 0;
    switch (x.Of) {
    case exercises::Kind::Reading:
        marking = Reading->Check(x);
        if (Unreadable(marking)) {
            // Not an answer yet: neither marked nor counted, and the solution kept back.
            marking.Why.clear();
            // ShowMarking puts its heading at row 0, and the next statement replaces that text;
            // the call must therefore come first. The reader's remark stays below it.
            ShowMarking(marking);
            RemarkList->item(0)->setText(QStringLiteral("Réponse illisible, pas encore notée : "
                                                        "corrigez-la puis Vérifier."));
            return;
        }
        break;
    case exercises::Kind::Prediction: {
        // Only AtStop has a question open. This also refuses a second check of the same stop,
        // since the first one leaves AtStop for ThroughSlot.
        if (phase_ != Phase::AtStop) {
            Say(QStringLiteral("Le déroulement n'est arrêté sur aucune question : Suivant le "
                               "mène à la prochaine."));
            return;
        }
        if (!Prediction->Answered()) {
            Say(QStringLiteral("Choisissez le niveau de la ligne et qui la pilote, puis "
                               "Vérifier."));
            return;
        }
        // Level and driver are read before the page is disabled and the run goes on. stop_ is not
        // advanced here but in Next, so the marked stop and its slot stay the current ones;
        // question makes each stop count separately in Record.
        marking = exercises::CheckPrediction(x, stop_, Prediction->Level(), Prediction->Driver());
        question = stop_;
        // The slot is drawn, and the answer stays shown beside it.
        phase_ = Phase::ThroughSlot;
        Prediction->setEnabled(false);
        Run->RunTo(Lanes->SlotEndSample(x.Stops[stop_].Slot));
        break;
    }
    case exercises::Kind::FindMistake:
        if (picked_ < 0) {
            Say(QStringLiteral("Cliquez d'abord dans les chronogrammes sur le temps de "
                               "l'erreur."));
            return;
        }
        marking = exercises::CheckMistake(x, picked_);
        break;
    case exercises::Kind::Completion:
        marking = exercises::CheckCompletion(x, Lanes->LevelsSet());
        break;
    }
    Record(marking, question);
    ShowMarking(marking);
}

// Replaces the marks, the remark list and the narration with those of this marking. Each list item
// carries its slot in SlotRole, -1 for none, which is how RemarkPicked finds what to highlight.
void ExerciseWindow::ShowMarking(const exercises::Marking& marking) {
    Lanes->ClearMarks();
    // Clearing and filling the list can change its current row, which would call RemarkPicked and
    // move the highlight halfway through.
    RemarkList->blockSignals(true);
    RemarkList->clear();
    auto* head = new QListWidgetItem(
        marking.AllRight()
            ? QStringLiteral("Juste : %1 sur %2.").arg(marking.Right).arg(marking.OutOf)
            : QStringLiteral("%1 sur %2. Cliquez une remarque pour voir son temps.")
                  .arg(marking.Right)
                  .arg(marking.OutOf));
    head->setData(SlotRole, -1);
    head->setForeground(marking.AllRight() ? QColor(0, 120, 0) : QColor(176, 0, 0));
    RemarkList->addItem(head);
    for (const exercises::Remark& remark : marking.Remarks) {
        auto* item = new QListWidgetItem(Text(remark.Text));
        item->setData(SlotRole, remark.Slot);
        RemarkList->addItem(item);
        if (remark.Slot >= 0) {
            Lanes->MarkSlot(remark.Slot, WrongColor);
        }
    }
    RemarkList->blockSignals(false);
    // A right pick is marked at picked_, since the marking itself need not name a slot. Other
    // kinds get no such mark.
    if (exercise_.Of == exercises::Kind::FindMistake && marking.AllRight()) {
        Lanes->MarkSlot(picked_, RightColor);
    }
    Say(Text(marking.Why));
    // Points at the first remark's slot at once, without waiting for a click; -1 leaves nothing
    // highlighted.
    Lanes->Highlight(marking.Remarks.empty() ? -1 : marking.Remarks.front().Slot);
}

void ExerciseWindow::RemarkPicked() {
    const QListWidgetItem* item = RemarkList->currentItem();
    if (item != nullptr) {
        Lanes->Highlight(item->data(SlotRole).toInt());
    }
}

void ExerciseWindow::Say(const QString& text) {
    NarrationLabel->setText(text);
    NarrationLabel->setVisible(!text.isEmpty());
}

void ExerciseWindow::Record(const exercises::Marking& marking, int question) {
    if (revealed_) {
        return;
    }
    // The question is 0 except in a prediction, where it is the stop's index: three stops give
    // three keys. counted_ is never cleared, so coming back to the same kind, number and level
    // does not count a second time.
    const auto key =
        std::make_tuple(static_cast<int>(exercise_.Of), exercise_.Seed, exercise_.Level, question);
    // insert tells in second whether the key was new, so testing and remembering are one step.
    if (counted_.insert(key).second) {
        session_.Record(marking);
        ShowScore();
    }
}

void ExerciseWindow::ShowScore() {
    ScoreLabel->setText(session_.Answers() == 0
                            ? QStringLiteral("Score : aucune réponse vérifiée pour l'instant. "
                                             "Seule la première vérification de chaque "
                                             "question compte.")
                            : Text(session_.Summary()));
}

// For a prediction not yet revealed, the phase decides: finish the drawing, insist on an answer,
// or go to the next stop. Otherwise, and once the run is Idle or Done, it makes the exercise of
// the following number.
void ExerciseWindow::Next() {
    if (exercise_.Of == exercises::Kind::Prediction && !revealed_) {
        switch (phase_) {
        case Phase::ToStop:
        case Phase::ToEnd:
            Run->Finish();
            return;
        case Phase::AtStop:
            Say(QStringLiteral("Répondez d'abord (puis Vérifier), ou demandez la Solution."));
            return;
        case Phase::ThroughSlot:
        case Phase::Answered:
            // Completes the answered slot first if it is still being drawn. stop_ must advance
            // before RunToStop, which uses it to choose the next stop or, past the last one, the
            // end.
            Run->Finish();
            ++stop_;
            Lanes->Highlight(-1);
            RunToStop();
            return;
        case Phase::Idle:
        case Phase::Done:
            break;
        }
    }
    // Wraps from the last number to the first. Adding 1 there would be clamped by the spin box,
    // and Next would keep giving the same exercise.
    SeedBox->setValue(SeedBox->value() == exercises::LastSeed ? exercises::FirstSeed
                                                              : SeedBox->value() + 1);
    NewExercise();
}

// Sets revealed_ first: from then on Record counts nothing, SlotClicked ignores clicks and Next
// goes straight to another exercise, until NewExercise resets it.
void ExerciseWindow::Reveal() {
    const exercises::Exercise& x = exercise_;
    revealed_ = true;
    // The run is stopped before the lanes are drawn whole, so that no later tick works towards its
    // old target.
    Run->Stop();
    Lanes->DrawWhole();
    Lanes->SetBlanksRevealed(true);
    Prediction->setEnabled(false);
    // Done closes the open question: Check then finds no stop to mark and AwaitingPrediction turns
    // false.
    if (x.Of == exercises::Kind::Prediction) {
        phase_ = Phase::Done;
    }
    if (x.Of == exercises::Kind::Reading) {
        Lanes->SetLaneHidden(Lane::Data, false);
    }
    RemarkList->blockSignals(true);
    RemarkList->clear();
    auto* head = new QListWidgetItem(QStringLiteral("Solution (elle ne compte pas au score) :"));
    head->setData(SlotRole, -1);
    RemarkList->addItem(head);
    for (const std::string& line : exercises::Answers(x)) {
        auto* item = new QListWidgetItem(Text(line));
        // The lines of the solution point at no slot, so picking one highlights nothing.
        item->setData(SlotRole, -1);
        RemarkList->addItem(item);
    }
    RemarkList->blockSignals(false);
    if (x.Of == exercises::Kind::FindMistake) {
        // Marks left by an earlier check would mix with the true error's slot.
        Lanes->ClearMarks();
        Lanes->MarkSlot(x.Error.Slot, WrongColor);
        Lanes->Highlight(x.Error.Slot);
        Say(Text(x.Error.Why));
    } else {
        Say(QString());
    }
}

void ExerciseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitToScreenOnShow(this, DesignedSize, fitted_);
}

void ExerciseWindow::FitToRoom(const QRect& room) {
    ::FitToRoom(this, DesignedSize, room);
}

// Reuses the open window or builds one. Without a choice, an open window keeps its exercise and a
// new one shows the exercise its constructor made.
void OpenExercises(const std::optional<ExerciseChoice>& choice) {
    QPointer<ExerciseWindow>& window = Opened();
    if (!window) {
        window = new ExerciseWindow;
        // Closing destroys the window rather than hiding it, so the session's score goes with it
        // and Opened() becomes null.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window left open when the program quits goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [] { delete Opened(); });
    }
    if (choice) {
        // A choice without a number gets one at random, drawn over the same range as
        // RandomExercise.
        window->ShowExercise(choice->Kind, choice->Level,
                             choice->Seed.value_or(QRandomGenerator::global()->bounded(
                                 exercises::FirstSeed, exercises::LastSeed + 1)));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

ExerciseWindow* OpenedExercises() {
    return Opened();
}
