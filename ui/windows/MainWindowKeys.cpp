// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys beyond its controls' own: Pause, the copy, the workshop, and the
// focus around a data run.
#include "bus/Notation.h"
#include "engine/CommandSequences.h"
#include "ui/windows/Unit1.h"

#include <QAction>
#include <QShortcut>

namespace {

// The diagram's tooltip: what its context menu holds, with the keys.
const char* const DiagramMenuTip =
    "Clic droit : Enregistrer l'image… (Ctrl+S), Exporter les signaux… (Ctrl+E)";
const char* const WorkshopTip = ", Atelier de trames… (Ctrl+T)";

} // namespace

// Pause has keys of its own (the button takes no focus), so has the copy; the workshop is
// opened by Ctrl+T and from the diagram's context menu, once there is a workshop to open.
void TForm1::InstallKeys() {
    pause->setToolTip(QStringLiteral("Pause ou reprise : touche Pause ou Ctrl+P"));
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::Key_P)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &TForm1::ToggleRunPause);
    }
    // Ctrl+C copies the diagram as the button does; an entry field keeps it for its bits.
    Button8->setToolTip(QStringLiteral("Copie l'image des chronogrammes : Ctrl+C"));
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, [this] {
        if (Button8->isEnabled()) {
            Button8Click();
        }
    });
    workshopItem_ = new QAction(QStringLiteral("Atelier de trames…"), this);
    workshopItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    workshopItem_->setVisible(false);
    connect(workshopItem_, &QAction::triggered, this, [this] {
        if (openWorkshop_) {
            openWorkshop_(PlayedTransaction(), !commandHandedOver_);
            commandHandedOver_ = true;
        }
    });
    connect(this, &TForm1::RunStarted, this, [this] { commandHandedOver_ = false; });
    GroupBox1->addAction(workshopItem_);
    exercisesItem_ = new QAction(QStringLiteral("Exercices…"), this);
    exercisesItem_->setVisible(false);
    GroupBox1->addAction(exercisesItem_);
    GroupBox1->setToolTip(QString::fromUtf8(DiagramMenuTip));
}

void TForm1::SetWorkshopOpener(WorkshopOpener open) {
    openWorkshop_ = std::move(open);
    workshopItem_->setVisible(static_cast<bool>(openWorkshop_));
    GroupBox1->setToolTip(QString::fromUtf8(DiagramMenuTip) +
                          (openWorkshop_ ? QString::fromUtf8(WorkshopTip) : QString()));
}

void TForm1::SetExercisesOpener(std::function<void()> open) {
    exercisesItem_->disconnect();
    exercisesItem_->setVisible(static_cast<bool>(open));
    if (open) {
        connect(exercisesItem_, &QAction::triggered, this, std::move(open));
    }
}

QString TForm1::PlayedTransaction() const {
    // The first byte after a START is, on the bus, an address and its R/W bit: the notation
    // writes "Envoyer octet" so. A START alone, or an address read that no byte follows, is
    // no whole transaction.
    const TMode mode = State.Mode == ModeByte ? ModeAddress : State.Mode;
    const std::string text = bus::TransactionText(commands::SequenceOf(mode, State.Bits));
    return bus::ParseTransaction(text).Valid ? QString::fromStdString(text) : QString();
}

// As a click on the button: only while it can be clicked.
void TForm1::ToggleRunPause() {
    if (pause->isEnabled()) {
        pause->click();
    }
}

// A data run disables the control that started it, and its focus goes with it: the
// control has it back at the end, unless another one has taken it meanwhile.
void TForm1::GiveFocusBackAfterRun() {
    QWidget* starter = runStarter_;
    runStarter_ = nullptr;
    if (starter != nullptr && starter->isEnabled() &&
        (focusWidget() == nullptr || !focusWidget()->isEnabled())) {
        starter->setFocus(Qt::OtherFocusReason);
    }
}
