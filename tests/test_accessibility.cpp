// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of every control of the three windows: its name and its
// role, as Qt's accessibility interfaces give them to AT-SPI.
#include "support/MainWindowFixture.h"

#include <QAccessible>

namespace {

struct Spoken {
    const char* control;
    QWidget* widget;
    QAccessible::Role role;
    QString name;
};

QString NameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("(none)");
}

QAccessible::Role RoleOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->role() : QAccessible::NoRole;
}

void ExpectSpoken(const std::vector<Spoken>& table) {
    for (const Spoken& c : table) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(NameOf(c.widget).toStdString(), c.name.toStdString());
        EXPECT_EQ(RoleOf(c.widget), c.role);
    }
}

} // namespace

using ScreenReader = MainWindowTest;

#define AT(member) #member, main->member
TEST_F(ScreenReader, NamesEveryControlOfTheMainWindow) {
    using R = QAccessible::Role;
    const std::vector<Spoken> table{
        {AT(GroupBox1), R::Grouping, "Chronogrammes"},
        {AT(titre), R::StaticText, "Trameline"},
        {AT(Label_etat_ligne), R::StaticText, "Etat de la ligne"}, // until a phase is shown
        {AT(label_donnees), R::StaticText, "Données"},
        {AT(_donnees), R::Chart, "Données"},
        {AT(Label1), R::StaticText, "SCL"},
        {AT(SCL), R::Chart, "SCL"},
        {AT(Label_SDA), R::StaticText, "SDA"},
        {AT(SDAM), R::Chart, "SDA Maitre"},
        {AT(Label3), R::StaticText, "SDA Esclave"},
        {AT(SDAE), R::Chart, "SDA Esclave"},
        {AT(Label4), R::StaticText, "SDA Résultant"},
        {AT(SDAR), R::Chart, "SDA Résultant"},
        {AT(GroupBox2), R::Grouping, "Commandes"},
        {AT(Button1), R::PushButton, "Bus au repos"},
        {AT(Button3), R::PushButton, "Prise de ligne"},
        {AT(pause), R::CheckBox, "Pause"}, // a button that stays down: Qt's toggle
        {AT(pas_a_pas), R::CheckBox, "Pas à pas"},
        {AT(pas_pas), R::PushButton, "Pas à pas"},
        {AT(GroupBox3), R::Grouping, "Octet"},
        {AT(octet), R::EditableText, "Octet"},
        {AT(envoyer_octet), R::PushButton, "Envoyer octet"},
        {AT(GroupBox4), R::Grouping, "Adresse"},
        {AT(adresse), R::EditableText, "Adresse"},
        {AT(ecriture), R::RadioButton, "Ecriture"},
        {AT(lecture), R::RadioButton, "Lecture"},
        {AT(Button4), R::PushButton, "Envoyer adresse"},
        {AT(GroupBox5), R::Grouping, "Ecrire une donnée"},
        {AT(Label2), R::StaticText, "Donnée :"},
        {AT(donnee_ecrite), R::EditableText, "Donnée"},
        {AT(Label5), R::StaticText, "Adresse :"},
        {AT(adresse_ecrite), R::EditableText, "Adresse"},
        {AT(Button5), R::PushButton, "Ecrire donnée"},
        {AT(GroupBox6), R::Grouping, "Lire une donnée"},
        {AT(Label6), R::StaticText, "Donnée :"},
        {AT(donnee_a_lire), R::EditableText, "Donnée"},
        {AT(Label7), R::StaticText, "Adresse :"},
        {AT(adresse_a_lire), R::EditableText, "Adresse"},
        {AT(Button6), R::PushButton, "Lire donnée"},
        {AT(button7), R::PushButton, "Affichage"},
        {AT(Button8), R::PushButton, "Copie presse papiers"},
        {AT(Button9), R::PushButton, "A propos"},
    };
    ExpectSpoken(table);

    // Every control of the window is in the table: none is left unnamed by oversight.
    int named = 0;
    for (QWidget* child : main->findChildren<QWidget*>()) {
        if (child->metaObject()->className() != QByteArray("QWidget")) {
            const bool inTable = std::any_of(table.begin(), table.end(),
                                             [&](const Spoken& c) { return c.widget == child; });
            EXPECT_TRUE(inTable) << child->metaObject()->className() << " "
                                 << NameOf(child).toStdString();
            named += inTable;
        }
    }
    EXPECT_EQ(named, static_cast<int>(table.size()));
}
#undef AT

// The two fields of a group are told apart by their labels, which are their buddies, and
// described by what they take; the same label in another group names that group's field.
TEST_F(ScreenReader, TellsTheFieldsOfAGroupApartAndWhatTheyTake) {
    const std::pair<QLabel*, QLineEdit*> buddies[] = {{main->Label2, main->donnee_ecrite},
                                                      {main->Label5, main->adresse_ecrite},
                                                      {main->Label6, main->donnee_a_lire},
                                                      {main->Label7, main->adresse_a_lire}};
    for (const auto& [label, field] : buddies) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->buddy(), field);
        const QString description =
            QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
        EXPECT_TRUE(description.contains(field->accessibleName().startsWith("D") ? "8 chiffres"
                                                                                 : "7 chiffres"))
            << description.toStdString();
    }
    for (TGraphXY* chart : main->Charts()) {
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description).isEmpty());
    }
    // The data lane is named after what the command sends, as its caption reads.
    main->adresse->setText("1010011");
    main->Button4Click();
    EXPECT_EQ(NameOf(main->_donnees), "Adresse");
    main->Engine().StopRun();
    // The status line speaks each phase: it is read by its text.
    main->ShowLineState("Prise de la ligne par le maitre");
    EXPECT_EQ(NameOf(main->Label_etat_ligne), "Prise de la ligne par le maitre");
}

TEST_F(ScreenReader, NamesTheControlsOfAffichageAndReadsTheAboutText) {
    using R = QAccessible::Role;
    ExpectSpoken({
        {"GroupBox1", settings->GroupBox1, R::Grouping, "Affichage"},
        {"affichage_donnees", settings->affichage_donnees, R::CheckBox, "Données"},
        {"affichage_SDAM", settings->affichage_SDAM, R::CheckBox, "SDA maitre"},
        {"affichage_SDAE", settings->affichage_SDAE, R::CheckBox, "SDA esclave"},
        {"affichage_SDAR", settings->affichage_SDAR, R::CheckBox, "SDA résultant"},
        {"Label2", settings->Label2, R::StaticText, "Epaisseur traces"},
        {"ComboBox1", settings->ComboBox1, R::ComboBox, "3"}, // labelled by Label2, below
        {"Label1", settings->Label1, R::StaticText, "Vitesse :"},
        {"TrackBar1", settings->TrackBar1, R::Slider, "Vitesse"},
    });
    // On Linux a combo box is named by its text, and labelled by its buddy (and its group).
    for (auto [label, control] :
         {std::pair<QLabel*, QWidget*>{settings->Label2, settings->ComboBox1},
          {settings->Label1, settings->TrackBar1}}) {
        EXPECT_EQ(label->buddy(), control);
        QStringList labels;
        for (const auto& [face, relation] :
             QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label)) {
            labels << face->text(QAccessible::Name);
        }
        EXPECT_TRUE(labels.contains(label->text())) << labels.join(", ").toStdString();
    }

    // The whole text, whatever line is in view.
    QWidget* text = about->SecretPanel1;
    EXPECT_EQ(RoleOf(text), QAccessible::StaticText);
    const QString spoken = NameOf(text);
    for (const QString& line : about->SecretPanel1->Lines()) {
        EXPECT_TRUE(spoken.contains(line)) << line.toStdString();
    }
    EXPECT_FALSE(spoken.contains("\n\n"));
}
