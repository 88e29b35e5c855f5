// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercises/Exercise.h"
#include "exercises/Marking.h"
#include "exercises/Session.h"
#include "ui/exercises/ExerciseChoice.h"

#include <QWidget>
#include <optional>
#include <set>
#include <tuple>

class ExerciseLanes;
class ExerciseRun;
class PredictionAnswer;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class ReadingAnswer;

// The exercise window ("Exercices"): an exercise made from its kind, level and number, its
// question, its lanes as the exercise shows them, the student's answer, the check that
// explains each mistake at its slot, the solution, and the session's score. The window only
// wires its controls to the exercises' model and the lanes.
class ExerciseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExerciseWindow(QWidget* parent = nullptr);
    ~ExerciseWindow() override;

    // Makes the exercise the kind, level and number boxes say, and shows it.
    void NewExercise();
    // The same with the boxes set first.
    void ShowExercise(exercises::Kind kind, int level, int seed);
    // Another number drawn at random, same kind and level.
    void RandomExercise();
    // The buttons' and keys' handlers.
    void Check();
    void Next();
    void Reveal();

    const exercises::Exercise& Current() const { return exercise_; }
    const exercises::Session& Progress() const { return session_; }
    exercises::Kind Kind() const;
    // "Prédire": the stop the run is at or was last held at, and whether its answer is due.
    int StopIndex() const { return stop_; }
    bool AwaitingPrediction() const { return phase_ == Phase::AtStop; }
    // "Trouver l'erreur": the slot the student has pointed at, -1 for none.
    int Picked() const { return picked_; }

    // Sizes the window, with its frame, to the room a screen leaves, up to the size it was
    // laid out for, and places it there.
    void FitToRoom(const QRect& room);

    QComboBox* KindBox = nullptr;
    QSpinBox* LevelBox = nullptr;
    QSpinBox* SeedBox = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* RandomButton = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* QuestionLabel = nullptr;
    ExerciseLanes* Lanes = nullptr;
    QLabel* NarrationLabel = nullptr;
    QStackedWidget* AnswerStack = nullptr;
    ReadingAnswer* Reading = nullptr;
    PredictionAnswer* Prediction = nullptr;
    QLabel* MistakeHint = nullptr;
    QLabel* CompletionHint = nullptr;
    QPushButton* CheckButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* RevealButton = nullptr;
    QListWidget* RemarkList = nullptr;
    QLabel* ScoreLabel = nullptr;
    ExerciseRun* Run = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Phase { Idle, ToStop, AtStop, ThroughSlot, Answered, ToEnd, Done };

    void BuildControls();
    void BuildLayout();
    void InstallKeys();
    void SlotClicked(int slot, int y);
    void RemarkPicked();
    void ShowMarking(const exercises::Marking& marking);
    void Say(const QString& text);
    // Counts a marking in the session once per question, never after the solution.
    void Record(const exercises::Marking& marking, int question);
    void ShowScore();
    // "Prédire": on to the next stop, or to the end when none is left.
    void RunToStop();
    void RunReached();
    QString SlotName(int slot) const;

    exercises::Exercise exercise_;
    exercises::Session session_;
    std::set<std::tuple<int, int, int, int>> counted_;
    Phase phase_ = Phase::Idle;
    int stop_ = 0;
    int picked_ = -1;
    bool revealed_ = false;
    bool fitted_ = false;
};

// Opens the exercise window, the one already open if there is one (shown and raised); with
// a choice, on that exercise.
void OpenExercises(const std::optional<ExerciseChoice>& choice = std::nullopt);
// The exercise window open now, or null.
ExerciseWindow* OpenedExercises();
