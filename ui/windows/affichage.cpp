// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/affichage.h"

#include "ui/desktop/AppSetup.h"
#include "ui/windows/DisplayOptions.h"
#include "ui/windows/GroupBox.h"
#include "ui/windows/WindowFrame.h"

namespace {
// Builds the display settings dialog and keeps its controls in step with a DisplayOptions object.
// The constructor gives the controls default values, lets ShowOptions replace them with the
// current options, and only then connects the signals, so filling the controls writes nothing
// back. After that, each handler passes its value straight to options_. That pointer may be null,
// in which case the controls still work but set nothing.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(geometry);
    box->setChecked(true);
    return box;
}
} // namespace

// The conditional has the type DisplayOptions*, which picks the other constructor. The dialog
// keeps only the address, so the options must outlive it.
TForm2::TForm2(TForm1* mainWindow, QWidget* parent)
    : TForm2(mainWindow != nullptr ? &DisplayOptionsOf(*mainWindow) : nullptr, parent) {}

TForm2::TForm2(DisplayOptions* options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      options_(options) {
    setWindowTitle(QStringLiteral("Affichage"));
    setFont(WindowFont());
    int width = 0;
    int height = 0;
    // The outer 192 by 248 becomes a client area of 176 by 209, the space the fixed positions
    // below are laid out in.
    FormCanResize(width, height);
    setFixedSize(ClientWidth(width), ClientHeight(height));

    GroupBox1 = new TGroupBox(QStringLiteral(" Affichage "), this);
    GroupBox1->setGeometry(8, 8, 169, 161);
    affichage_donnees = MakeCheckBox(GroupBox1, QStringLiteral("Données"), {8, 16, 97, 17});
    affichage_SDAM = MakeCheckBox(GroupBox1, QStringLiteral("SDA maitre"), {8, 40, 105, 17});
    affichage_SDAE = MakeCheckBox(GroupBox1, QStringLiteral("SDA esclave"), {8, 64, 105, 17});
    affichage_SDAR = MakeCheckBox(GroupBox1, QStringLiteral("SDA résultant"), {8, 88, 121, 17});

    Label2 = new QLabel(QStringLiteral("Epaisseur traces"), GroupBox1);
    Label2->move(8, 112);
    Label2->adjustSize();

    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setEditable(true);
    // Without this, pressing Enter on a typed text would add it to the list, and ComboBox1Change
    // would then accept it as a thickness.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Index 2 is the item "3". It stays selected when there are no options or when their width is
    // not in the list.
    ComboBox1->setCurrentIndex(2);
    ComboBox1->setGeometry(8, 128, 65, 21);

    Label1 = new QLabel(QStringLiteral("Vitesse :"), this);
    Label1->move(8, 168);
    Label1->adjustSize();

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setGeometry(8, 184, 169, 25);
    TrackBar1->setRange(10, 100);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    TrackBar1->setValue(100);

    if (options_ != nullptr) {
        ShowOptions(*options_);
    }
    // Read by a screen reader as they are captioned (the group without its padding).
    GroupBox1->setAccessibleName(GroupBox1->title().trimmed());
    Label2->setBuddy(ComboBox1);
    ComboBox1->setAccessibleName(QStringLiteral("Epaisseur traces"));
    ComboBox1->setAccessibleDescription(QStringLiteral("En pixels, de 1 à 4"));
    Label1->setBuddy(TrackBar1);
    TrackBar1->setAccessibleName(QStringLiteral("Vitesse"));
    TrackBar1->setAccessibleDescription(QStringLiteral("De l'animation des chronogrammes"));

    setTabOrder(affichage_donnees, affichage_SDAM);
    setTabOrder(affichage_SDAM, affichage_SDAE);
    setTabOrder(affichage_SDAE, affichage_SDAR);
    setTabOrder(affichage_SDAR, ComboBox1);
    setTabOrder(ComboBox1, TrackBar1);

    // Choosing an item and typing both change the text.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm2::ComboBox1Change);
    // One choice can raise both signals, so the handler may run twice; the second run only sets
    // the same width again.
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm2::ComboBox1Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm2::TrackBar1Change);
    for (QCheckBox* box : {affichage_donnees, affichage_SDAM, affichage_SDAE, affichage_SDAR}) {
        connect(box, &QCheckBox::toggled, this, &TForm2::CheckBoxToggled);
    }
}

bool TForm2::FormCanResize(int& newWidth, int& newHeight) {
    newWidth = OuterWidth;
    newHeight = OuterHeight;
    return true;
}

// With "3" selected, typing 2 finds index 1, moves the selection there and sends width 2. Typing 7
// finds nothing, and the last width stays in force.
void TForm2::ComboBox1Change() {
    // A typed text that names an item selects it; any other text changes nothing.
    const int index = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
    if (index < 0) {
        return;
    }
    if (ComboBox1->currentIndex() != index) {
        // Keeps setCurrentIndex from calling this method again through the signals connected in
        // the constructor.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(index);
    }
    bool ok = false;
    const int width = ComboBox1->itemText(index).toInt(&ok);
    if (ok && options_ != nullptr) {
        options_->SetTraceWidth(width);
    }
}

void TForm2::TrackBar1Change() {
    if (options_ != nullptr) {
        // Turns a speed into an interval: position 100 gives 10 ms, position 30 gives 80 ms, and
        // position 10 gives 100 ms. ShowOptions uses the same 110 the other way, so the two must
        // change together.
        options_->SetClockInterval(110 - TrackBar1->value());
    }
}

// The controls as the options stand, before any of them is connected.
void TForm2::ShowOptions(const DisplayOptions& options) {
    affichage_donnees->setChecked(options.IsShown(Chart::DataLane));
    affichage_SDAM->setChecked(options.IsShown(Chart::SdaMaster));
    affichage_SDAE->setChecked(options.IsShown(Chart::SdaSlave));
    affichage_SDAR->setChecked(options.IsShown(Chart::SdaResult));
    const int index = ComboBox1->findText(QString::number(options.TraceWidth()));
    if (index >= 0) {
        ComboBox1->setCurrentIndex(index);
    }
    // QSlider clamps to its range, so an interval under 10 shows as 100 and one over 100 shows as
    // 10.
    TrackBar1->setValue(110 - options.ClockInterval());
}

// Shared by the four boxes: it doesn't look at which one changed but writes all four states,
// repeating the unchanged ones.
void TForm2::CheckBoxToggled() {
    if (options_ == nullptr) {
        return;
    }
    options_->SetShown(Chart::DataLane, affichage_donnees->isChecked());
    options_->SetShown(Chart::SdaMaster, affichage_SDAM->isChecked());
    options_->SetShown(Chart::SdaSlave, affichage_SDAE->isChecked());
    options_->SetShown(Chart::SdaResult, affichage_SDAR->isChecked());
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
