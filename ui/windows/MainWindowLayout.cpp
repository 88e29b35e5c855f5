// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: where each stands, its caption, the tab order, and the names
// a screen reader gives them.
#include "common/Texts.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/GroupBox.h"
#include "ui/windows/Unit1.h"

namespace {

// Creates the main window's controls at fixed pixel positions, chains their tab order and gives
// them accessible names. The file's helpers each make or name one control, and the TForm1 methods
// call them with coordinates relative to the parent and keep the pointers in members. Both panels
// must be built before SetTabOrder and NameForScreenReaders, which use those pointers. Each widget
// gets a parent, which deletes it, so nothing here is freed by hand.
const QColor LaneWhite(Qt::white);
const QColor TitleBlue(0x00, 0x00, 0xFF);
const QColor StatusSilver(0xC0, 0xC0, 0xC0);

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    // In a dialog, Enter pressed in a field can click an auto-default button; with this off, it
    // does not start a command that way.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& title, const QRect& geometry) {
    // The object is a TGroupBox, so its own paintEvent draws the frame and the caption.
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
    // The size is computed once, from the current text and font; changing either later needs
    // another adjustSize().
    label->adjustSize();
    return label;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* radio = new QRadioButton(text, parent);
    radio->setGeometry(geometry);
    return radio;
}

// A field is named after its label, without the colon; the description says what to type.
void NameField(QLineEdit* field, QLabel* label, const QString& name, const QString& what) {
    // octet and adresse have no label of their own, only their group's caption, and pass null
    // here.
    if (label != nullptr) {
        label->setBuddy(field);
    }
    field->setAccessibleName(name);
    field->setAccessibleDescription(what);
}

} // namespace

// The five charts differ only in their vertical place and their number of X divisions; every other
// setting is shared, so a change here reaches all of them.
TGraphXY* TForm1::MakeChart(int top, int nbXDiv) {
    auto* chart = new TGraphXY(GroupBox1);
    chart->setGeometry(8, top, 609, 97);
    chart->SetBackColor(clWhite);
    // White like the background, so a grid in this colour does not stand out, nor does text in the
    // white font set below.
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

// Lane labels share the charts' left edge and width (8 and 609). Unlike MakeSmallLabel, the size
// is fixed, so a text too long for it is clipped.
QLabel* TForm1::MakeLaneLabel(const QString& text, int top, const QColor& background,
                              const QColor& foreground) {
    auto* label = new QLabel(text, GroupBox1);
    label->setGeometry(8, top, 609, 25);
    label->setFont(WindowFont(16, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A plain QLabel paints no background, so without this the Window colour set below would not
    // show.
    label->setAutoFillBackground(true);
    // This is a copy: the label keeps its other colours, and nothing changes until setPalette()
    // puts the copy back.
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
    // The top three labels are 24 pixels apart but 25 high, so each covers the last row of the one
    // above.
    Label_etat_ligne = MakeLaneLabel(QString(), 40, StatusSilver, Qt::black);
    label_donnees = MakeLaneLabel(QString::fromUtf8(Texts::LaneByte), 64, LaneWhite, Qt::black);
    Label1 = MakeLaneLabel(QString::fromUtf8(Texts::LaneScl), 184, LaneWhite, Qt::black);
    Label_SDA = MakeLaneLabel(QString::fromUtf8(Texts::LaneSda), 303, LaneWhite, Qt::black);
    Label3 = MakeLaneLabel(QString::fromUtf8(Texts::LaneSdaSlave), 424, LaneWhite, Qt::black);
    Label4 = MakeLaneLabel(QString::fromUtf8(Texts::LaneSdaResult), 544, LaneWhite, Qt::black);
    // Charts are 97 high and share rows with the labels around them. SCL covers y = 208 to 304,
    // while Label1 ends at 208 and Label_SDA starts at 303. Moving a lane means moving its label
    // and its chart together.
    _donnees = MakeChart(88, 10);
    SCL = MakeChart(208, 12);
    SDAM = MakeChart(328, 12);
    SDAE = MakeChart(448, 12);
    SDAR = MakeChart(568, 12);
    // Top to bottom as placed; code that picks a chart by index depends on this order.
    charts_ = {_donnees, SCL, SDAM, SDAE, SDAR};
}

// The boxes are stacked by hand: GroupBox3 ends at 136 + 71 = 207 and GroupBox4 starts at 212.
// Making one taller means moving down all that stands below it, Button9 included, while the
// controls inside a moved box follow it.
void TForm1::BuildCommandPanel() {
    GroupBox2 = MakeGroupBox(this, QStringLiteral(" Commandes "), {640, 8, 137, 681});
    Button1 = MakeButton(GroupBox2, QStringLiteral("Bus au repos"), {8, 16, 113, 20});
    Button3 = MakeButton(GroupBox2, QStringLiteral("Prise de ligne"), {8, 40, 113, 20});
    pause = MakeButton(GroupBox2, QString(), {8, 64, 113, 20});
    // A checkable button stays down after a click and comes up at the next one, so its checked
    // state holds pause or resume.
    pause->setCheckable(true);
    // Clicking it leaves the focus where it was, and Tab skips it. That is why SetTabOrder leaves
    // it out and InstallKeys gives it shortcuts.
    pause->setFocusPolicy(Qt::NoFocus);
    pas_a_pas = new QCheckBox(QStringLiteral("Pas à pas"), GroupBox2);
    pas_a_pas->setGeometry(8, 88, 113, 17);
    pas_pas = MakeButton(GroupBox2, QStringLiteral("Pas à pas"), {8, 112, 113, 20});
    // It starts disabled, unlike the check box with the same caption.
    pas_pas->setEnabled(false);

    GroupBox3 = MakeGroupBox(GroupBox2, QStringLiteral(" Octet "), {8, 136, 121, 71});
    octet = MakeEntryField(GroupBox3, {8, 15, 105, 22});
    envoyer_octet = MakeButton(GroupBox3, QStringLiteral("Envoyer octet"), {8, 44, 105, 20});

    GroupBox4 = MakeGroupBox(GroupBox2, QStringLiteral(" Adresse "), {8, 212, 121, 106});
    adresse = MakeEntryField(GroupBox4, {8, 15, 105, 22});
    ecriture = MakeRadio(GroupBox4, QStringLiteral("Ecriture"), {8, 40, 105, 17});
    // Radio buttons with the same parent exclude each other, so checking one here means a
    // direction is selected from the start.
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

    // Its parent is the window, not GroupBox2, so the position is in window coordinates: (648,
    // 662) is (8, 654) within the panel at (640, 8), just below Button8, which ends at 648.
    Button9 = MakeButton(this, QStringLiteral("A propos"), {648, 662, 121, 20});
    Button9->raise(); // it lies over the lower part of the command panel
}

// The order follows the use of the controls rather than their places: Button4 comes before the two
// radio buttons, and the step controls come after the four entry groups although they stand above
// them.
void TForm1::SetTabOrder() {
    const QList<QWidget*> order{Button1,        Button3,        octet,     envoyer_octet,
                                adresse,        Button4,        ecriture,  lecture,
                                donnee_ecrite,  adresse_ecrite, Button5,   donnee_a_lire,
                                adresse_a_lire, Button6,        pas_a_pas, pas_pas,
                                button7,        Button8,        Button9};
    // Each call puts the second widget right after the first, so the pairs must run from front to
    // back to form one chain: Button3 after Button1, then octet after Button3. Starting at 1 keeps
    // order[i - 1] in range.
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Buttons, check boxes and lane captions are read by their texts; groups by their captions
// without the padding spaces that place them on the frame; fields by their labels; charts by
// their lanes, with what they draw.
void TForm1::NameForScreenReaders() {
    for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6}) {
        group->setAccessibleName(group->title().trimmed());
    }
    // These counts match what DescribeRun reads from the state: 8 digits for a byte, 7 for an
    // address, whose R/W bit comes from the radio buttons.
    const QString byte = QStringLiteral("8 chiffres binaires, le bit de poids fort en premier");
    const QString address = QStringLiteral("7 chiffres binaires, le bit de poids fort en premier");
    NameField(octet, nullptr, QStringLiteral("Octet"), QStringLiteral("Octet à envoyer : ") + byte);
    NameField(adresse, nullptr, QStringLiteral("Adresse"),
              QStringLiteral("Adresse à envoyer : ") + address);
    // The write and read groups both have fields named "Donnée" and "Adresse", so the description
    // has to tell them apart.
    NameField(donnee_ecrite, Label2, QStringLiteral("Donnée"),
              QStringLiteral("Donnée à écrire : ") + byte);
    NameField(adresse_ecrite, Label5, QStringLiteral("Adresse"),
              QStringLiteral("Adresse de l'esclave où écrire : ") + address);
    NameField(donnee_a_lire, Label6, QStringLiteral("Donnée"),
              QStringLiteral("Donnée que l'esclave renvoie : ") + byte);
    NameField(adresse_a_lire, Label7, QStringLiteral("Adresse"),
              QStringLiteral("Adresse de l'esclave à lire : ") + address);

    // Only a description is set, so the title's changing text remains its name.
    titre->setAccessibleDescription(QStringLiteral("Commande en cours"));
    // The status line is read by its text, each phase as it is shown (see ShowLineState).
    Label_etat_ligne->setAccessibleName(QStringLiteral("Etat de la ligne"));
    Label_etat_ligne->setAccessibleDescription(QStringLiteral("Phase de la transmission"));
    const std::pair<TGraphXY*, const char*> charts[] = {
        {_donnees, "Les bits de la trame, un par période d'horloge"},
        {SCL, "L'horloge, pilotée par le maître"},
        {SDAM, "La ligne SDA telle que le maître la pilote"},
        {SDAE, "La ligne SDA telle que l'esclave la pilote : acquittements et données lues"},
        {SDAR, "La ligne SDA du bus : le ET câblé du maître et de l'esclave"},
    };
    // Paired with charts by index, while the loop is bounded by charts alone: an entry added to
    // one must be added to the other at the same place, or the loop reads past the end or misnames
    // a lane.
    const char* const lanes[] = {Texts::LaneByte, Texts::LaneScl, Texts::LaneSdaMaster,
                                 Texts::LaneSdaSlave, Texts::LaneSdaResult};
    for (std::size_t i = 0; i < std::size(charts); ++i) {
        charts[i].first->setAccessibleName(QString::fromUtf8(lanes[i]));
        // The texts hold accented letters, so they are decoded as UTF-8.
        charts[i].first->setAccessibleDescription(QString::fromUtf8(charts[i].second));
    }
    // The check box and the button have the same caption, so these descriptions are what tells
    // them apart.
    pas_a_pas->setAccessibleDescription(QStringLiteral("La transmission s'arrête à chaque étape"));
    pas_pas->setAccessibleDescription(QStringLiteral("Étape suivante"));
}
