// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "bus/Slots.h"
#include "bus/Timing.h"
#include "ui/recordings/RecordingAnalysis.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class DiagramSaveMenu;
class DiagramSource;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QSlider;
class RecordingPanel;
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

    // A logic analyser's recording, read and decoded: its transactions listed beside the
    // lanes, the first shown. A file that cannot be read leaves the window as it was, with a
    // message that names it and says why; where the file lacks its sample rate or its
    // channels cannot be told apart, the window asks (AskRate, AskChannels). Ctrl+O, a file
    // dropped on the window and --atelier --capture come here.
    bool OpenRecording(const QString& path, RecordingWords words = {});
    // Asks for a file to open ("Ouvrir une capture…").
    void ChooseRecording();
    // Shows the recording's transaction (from 0) in the lanes at its recorded times, whole,
    // with its phases, its verdicts and whether the notation writes it.
    void ShowRecorded(int index);
    // Plays the transaction shown from the recording, as a typed one plays.
    void PlayRecorded();
    // Puts the recorded transaction's notation in the field and plays it at ideal timing.
    bool ReplayIdeal();
    const RecordingAnalysis* Recording() const { return recording_.get(); }
    bool ShowsRecorded() const { return showsRecorded_; }
    int RecordedIndex() const { return recordedIndex_; }
    // What Ctrl+S, Ctrl+E and Ctrl+C save or copy: the transaction shown, typed or recorded.
    std::unique_ptr<DiagramSource> DiagramShown() const;

    // The questions the window asks while it opens a recording; tests answer them at once.
    std::function<std::optional<double>(const QString& why)> AskRate;
    std::function<std::optional<std::pair<int, int>>(const QString& why,
                                                     const QStringList& channels)>
        AskChannels;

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
    // The lanes, which scroll and zoom; their context menu saves the picture and the
    // signals.
    TransactionLanes* Lanes = nullptr;
    QListWidget* PhaseList = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* NextBitButton = nullptr;
    QPushButton* NextPhaseButton = nullptr;
    QPushButton* StopButton = nullptr;
    WorkshopRun* Run = nullptr;
    // Beside the lanes while a recording is open: how it was read, its transactions, the
    // verdicts of the one shown.
    RecordingPanel* RecordingView = nullptr;
    QAction* OpenRecordingAction = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    // Lists the recording and shows its first transaction.
    void ShowRecording(std::shared_ptr<const RecordingAnalysis> analysis,
                       const RecordingWords& words);
    // Plays the transaction shown: the recorded one, or else the field's.
    bool PlayShown();

    std::shared_ptr<const RecordingAnalysis> recording_;
    bool showsRecorded_ = false;
    int recordedIndex_ = -1;
    std::vector<bus::Slot> recordedSlots_;
    bool opening_ = false;
    // Ctrl+S and Ctrl+E while there is nothing to save (the menu's own are disabled then).
    QList<QShortcut*> nothingToSave_;
};

// Opens the workshop, the one already open if there is one (shown and raised); with a text,
// puts it in the field and plays it at speed.
void OpenWorkshop(const QString& text = {}, bus::Speed speed = bus::Speed::Standard);
// The workshop open now, or null.
TransactionWorkshop* OpenedWorkshop();
