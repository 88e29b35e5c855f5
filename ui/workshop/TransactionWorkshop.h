// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "bus/Timing.h"

#include <QWidget>

class DiagramSaveMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QShortcut;
class QSlider;
class TransactionLanes;
class WorkshopRun;

// The transaction workshop ("Atelier de trames"): any transaction, typed in the notation or
// picked among worked examples, drawn sample by sample on the main window's lanes and
// narrated phase by phase, with pause and steps by bit and by phase. The window only wires
// its controls to the transaction's model, the lanes and the animation clock.
class TransactionWorkshop : public QWidget {
    Q_OBJECT
public:
    explicit TransactionWorkshop(QWidget* parent = nullptr);
    ~TransactionWorkshop() override;

    // Plays the text in the notation field (a run going on stops first). A text that is
    // not a transaction starts nothing: its message shows under the field and the wrong
    // token is selected. Returns whether a run started.
    bool Play();
    // Puts the text in the field and plays it.
    bool PlayText(const QString& text);
    // Fills the field with the example's text, shows when it happens, and plays it.
    void PickExample(int index);
    bus::Speed BusSpeed() const;
    void SetBusSpeed(bus::Speed speed);

    // The transaction played last, at the speed it was played at.
    bool HasTransaction() const { return hasTransaction_; }
    const bus::Sequence& Transaction() const { return transaction_; }
    bus::Speed TransactionSpeed() const { return transactionSpeed_; }
    // Counts the transactions played, so that what is worked out from one is redone.
    int Generation() const { return generation_; }

    // The buttons' and the keys' handlers.
    void TogglePause();
    void NextBit();
    void NextPhase();
    void StopRun();
    void CopyPicture();

    // Sizes the window, with its frame, to the room a screen leaves (its available area),
    // up to the size it was laid out for, and places it there.
    void FitToRoom(const QRect& room);
    // The title band's whole text (the band shows it elided to its width).
    QString Title() const { return title_; }

    QLineEdit* NotationField = nullptr;
    QPushButton* PlayButton = nullptr;
    QLabel* MessageLabel = nullptr;
    QComboBox* ExamplesBox = nullptr;
    QComboBox* BusSpeedBox = nullptr;
    QSlider* AnimationSpeed = nullptr;
    QLabel* TitleBand = nullptr;
    QLabel* StatusLine = nullptr;
    QLabel* BitLine = nullptr;
    QScrollArea* LanesArea = nullptr;
    TransactionLanes* Lanes = nullptr;
    QListWidget* PhaseList = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* NextBitButton = nullptr;
    QPushButton* NextPhaseButton = nullptr;
    QPushButton* StopButton = nullptr;
    WorkshopRun* Run = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void ConnectHandlers();
    void ShowError(const QString& text, int from, int length);
    void ShowMessage(const QString& text);
    // Why Ctrl+S, Ctrl+E or Ctrl+C does nothing before a transaction is played.
    void SayNothingPlayed(const QString& what);
    void SetTitle(const QString& text);
    // The title elided to the band's width, the narration as tall as its longest sentence.
    void FitTexts();
    // Plays the transaction read last at the bus speed chosen now.
    void StartRun();
    void Replay();
    void FollowDrawing(long sample);
    void SlotEntered(int slot);
    void PhaseEntered(int element);
    void RunHeld(bool paused);
    void RunFinished();
    void UpdateButtons();

    bus::Sequence transaction_;
    bus::Speed transactionSpeed_ = bus::Speed::Standard;
    bool hasTransaction_ = false;
    int generation_ = 0;
    QString title_;
    bool fitted_ = false;
    DiagramSaveMenu* saveMenu_ = nullptr;
    // Ctrl+S and Ctrl+E while there is nothing to save (the menu's own are disabled then).
    QList<QShortcut*> nothingToSave_;
};

// Opens the workshop, the one already open if there is one (shown and raised); with a text,
// puts it in the field and plays it at speed.
void OpenWorkshop(const QString& text = {}, bus::Speed speed = bus::Speed::Standard);
// The workshop open now, or null.
TransactionWorkshop* OpenedWorkshop();
