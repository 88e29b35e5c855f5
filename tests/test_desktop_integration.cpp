// SPDX-License-Identifier: GPL-3.0-or-later
// What makes Trameline an ordinary desktop program: its icon on every window and message
// box, Qt's own texts in French, and Return clicking the focused button.
#include "support/CommandRig.h"
#include "support/Pictures.h"
#include "ui/desktop/DesktopIntegration.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWindow>

namespace {

constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The text of a menu entry as shown, without its mnemonic's '&' and its shortcut.
QString Shown(const QString& text) {
    QString shown = text.section(QLatin1Char('\t'), 0, 0);
    shown.remove(QLatin1Char('&'));
    return shown;
}

QString SourceDir() {
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

} // namespace

// --- The icon ------------------------------------------------------------------------

using Icon = MainWindowTest;

TEST_F(Icon, TheProgramsIconHasEveryRenderedSize) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QImage image(QStringLiteral(":/icons/%1x%1/org.example.trameline.png").arg(size));
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // Not a blank picture: the dark tile fills the middle.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

TEST_F(Icon, IsOnTheThreeWindowsAndOnTheMessageBoxes) {
    const qint64 programIcon = qApp->windowIcon().cacheKey();
    ASSERT_FALSE(qApp->windowIcon().isNull());
    EXPECT_EQ(qApp->windowIcon().availableSizes(), ApplicationIcon().availableSizes());
    ShowMain();
    for (QWidget* window :
         std::initializer_list<QWidget*>{main.get(), settings.get(), about.get()}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowIcon().cacheKey(), programIcon);
        EXPECT_EQ(window->windowHandle()->icon().cacheKey(), programIcon);
    }
    settings->hide();
    about->hide();

    // A message box of the program, as a wrong command shows it.
    SetMessageSink({});
    qint64 boxIcon = 0;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxIcon = box->windowIcon().cacheKey();
            box->accept();
        }
    });
    main->envoyer_octetClick(); // the field is empty
    EXPECT_EQ(boxIcon, programIcon);
}

// The committed PNG icons are the SVG icon rendered at their sizes (desktop/render-icons.sh
// makes them); a change of the SVG without them shows here.
TEST(IconFiles, ThePngIconsAreTheSvgRenderedAtTheirSizes) {
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin, installed by scripts/setup.sh) is missing";
    }
    const QString icons = SourceDir() + QStringLiteral("/desktop/icons");
    const QString svg = icons + QStringLiteral("/scalable/org.example.trameline.svg");
    ASSERT_TRUE(QFileInfo::exists(svg)) << svg.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QString rendered = dir.filePath(QStringLiteral("%1.png").arg(size));
        QProcess render;
        render.start(rsvg,
                     {QStringLiteral("--width"), QString::number(size), QStringLiteral("--height"),
                      QString::number(size), QStringLiteral("--format"), QStringLiteral("png"),
                      QStringLiteral("--output"), rendered, svg});
        ASSERT_TRUE(render.waitForFinished(30000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage expected(rendered);
        const QImage committed(icons +
                               QStringLiteral("/%1x%1/org.example.trameline.png").arg(size));
        ASSERT_EQ(committed.size(), QSize(size, size));
        ASSERT_EQ(expected.size(), committed.size());
        // Another version of librsvg may round an edge pixel differently.
        EXPECT_LE(LargestDifference(expected, committed), 8);
    }
}

// --- Qt's own texts in French ----------------------------------------------------------

using French = MainWindowTest;

// Loaded at start (PrepareApplication); loading them again changes nothing.
TEST_F(French, QtsOwnTranslationsAreLoadedAtStart) {
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Enregistrer sous");
    EXPECT_TRUE(InstallQtFrenchTranslations(*qApp));
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
}

// A right click in an entry field opens Qt's own menu, in French.
TEST_F(French, AFieldsContextMenuSpeaksFrench) {
    ShowMain();
    main->octet->setFocus();
    QTest::keyClicks(main->octet, "101");
    QStringList entries;
    QTimer look; // the menu is read as soon as it shows, whether its opening blocks or not
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << Shown(action->text());
                }
            }
            menu->close();
            look.stop();
        }
    });
    look.start();
    // Through the window, as the mouse does: Qt turns the right click into a context menu
    // request for the field under it.
    const QPoint inField = main->octet->mapTo(main.get(), QPoint(10, 10));
    QTest::mouseClick(main->windowHandle(), Qt::RightButton, Qt::NoModifier, inField);
    ASSERT_TRUE(WaitFor([&] { return !entries.isEmpty(); }, 5000));
    EXPECT_EQ(entries, QStringList({"Annuler", "Rétablir", "Couper", "Copier", "Coller",
                                    "Supprimer", "Tout sélectionner"}));
    EXPECT_EQ(main->octet->text(), "101"); // the menu changed nothing
}

// A wrong command's message box: the application's title, the program's own text exactly,
// and one button, Qt's standard OK in French ("OK" in French too).
TEST_F(French, AMessageBoxHasTheProgramsTextAndQtsFrenchOkButton) {
    ShowMain();
    SetMessageSink({});
    QString title;
    QString text;
    QStringList buttons;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
            box->accept();
        }
    });
    main->Button4Click(); // the address field is empty
    EXPECT_EQ(title, ApplicationTitle());
    EXPECT_EQ(text, "La valeur de l'adresse n'est pas valide !...");
    EXPECT_EQ(buttons, QStringList({QCoreApplication::translate("QPlatformTheme", "OK")}));
    EXPECT_EQ(buttons, QStringList({"OK"}));
}

// --- Return and Enter on a focused push button ----------------------------------------

class ReturnKey;

namespace {

struct ReturnCase {
    const char* name;
    QPushButton* TForm1::*button;
    // Brings the window where the button's command can start (fields typed, a run held).
    std::function<void(ReturnKey&)> prepare;
    // Whether the command started, checked right after the key.
    std::function<bool(TForm1&)> started;
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const KeyCase Keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                        {"Enter", Qt::Key_Enter, Qt::KeypadModifier}};

void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class ReturnKey : public CommandTest,
                  public ::testing::WithParamInterface<std::tuple<ReturnCase, KeyCase>> {
public:
    // What a case's preparation reaches through the fixture.
    TForm1& Window() { return *main; }
    TForm2* Settings() { return settings.get(); }
    TAboutBox* About() { return about.get(); }
    void TypeInto(QLineEdit* field, const QString& text) { Type(field, text); }
    bool ClockStops() { return WaitForClockStop(); }
};

namespace {

// The windows that two of the buttons open are modal: closed as soon as they show.
bool dialogSeen = false;

void ExpectDialogWhenClicked(QDialog* window) {
    dialogSeen = false;
    QTimer::singleShot(50, [window] {
        dialogSeen = window->isVisible() && QApplication::activeModalWidget() == window;
        window->close();
    });
}

const ReturnCase ReturnCases[] = {
    {"Bus_au_repos", &TForm1::Button1, [](ReturnKey&) {},
     [](TForm1& f) { return f.titre->text() == "Bus au repos"; }},
    {"Prise_de_ligne", &TForm1::Button3, [](ReturnKey&) {},
     [](TForm1& f) { return f.titre->text() == "Prise de la ligne par le maitre"; }},
    {"Envoyer_octet", &TForm1::envoyer_octet,
     [](ReturnKey& t) { t.TypeInto(t.Window().octet, "10100101"); },
     [](TForm1& f) {
         return f.titre->text() == "Transmission d'un octet" && f.State.Mode == ModeByte;
     }},
    {"Envoyer_adresse", &TForm1::Button4,
     [](ReturnKey& t) { t.TypeInto(t.Window().adresse, "1010101"); },
     [](TForm1& f) {
         return f.titre->text() == "Transmission d'une adresse" && f.State.Mode == ModeAddress;
     }},
    {"Ecrire_donnee", &TForm1::Button5,
     [](ReturnKey& t) {
         t.TypeInto(t.Window().donnee_ecrite, "11001100");
         t.TypeInto(t.Window().adresse_ecrite, "0110011");
     },
     [](TForm1& f) {
         return f.titre->text() == "Ecriture d'une donnée" && f.State.Mode == ModeWrite;
     }},
    {"Lire_donnee", &TForm1::Button6,
     [](ReturnKey& t) {
         t.TypeInto(t.Window().donnee_a_lire, "00110011");
         t.TypeInto(t.Window().adresse_a_lire, "1001100");
     },
     [](TForm1& f) {
         return f.titre->text() == "Lecture d'une donnée" && f.State.Mode == ModeRead;
     }},
    // Step by step: a run held after its START condition moves on by one bit slot.
    {"Pas_a_pas", &TForm1::pas_pas,
     [](ReturnKey& t) {
         t.Window().pas_a_pas->setChecked(true);
         t.TypeInto(t.Window().octet, "10100101");
         QTest::mouseClick(t.Window().envoyer_octet, Qt::LeftButton);
         ASSERT_TRUE(t.ClockStops());
     },
     [](TForm1& f) { return f.Timer_SCL->isActive(); }},
    {"Affichage", &TForm1::button7, [](ReturnKey& t) { ExpectDialogWhenClicked(t.Settings()); },
     [](TForm1&) { return dialogSeen; }},
    {"Copie_presse_papiers", &TForm1::Button8,
     [](ReturnKey&) { QGuiApplication::clipboard()->setText("something else"); },
     [](TForm1&) { return QGuiApplication::clipboard()->image().size() == QSize(608, 650); }},
    {"A_propos", &TForm1::Button9, [](ReturnKey& t) { ExpectDialogWhenClicked(t.About()); },
     [](TForm1&) { return dialogSeen; }},
};

} // namespace

// Return (or Enter of the keypad) on each focused command button starts its command,
// with one click.
TEST_P(ReturnKey, OnAFocusedCommandButtonStartsItsCommand) {
    const auto& [c, key] = GetParam();
    QPushButton* button = (*main).*c.button;
    main->titre->setText(QString());
    c.prepare(*this);
    ASSERT_TRUE(button->isEnabled());
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::keyClick(main->windowHandle(), key.key, key.modifiers);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(c.started(*main));
}

INSTANTIATE_TEST_SUITE_P(CommandButtons, ReturnKey,
                         ::testing::Combine(::testing::ValuesIn(ReturnCases),
                                            ::testing::ValuesIn(Keys)),
                         [](const ::testing::TestParamInfo<std::tuple<ReturnCase, KeyCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

using OtherKeys = CommandTest;

// Space still clicks on its release; Return held down clicks once; Return with Shift or
// Ctrl clicks nothing (left to shortcuts).
TEST_F(OtherKeys, SpaceStillClicksAndAHeldOrModifiedReturnClicksOnce) {
    main->Button3->setFocus(Qt::TabFocusReason);
    int clicks = 0;
    QObject::connect(main->Button3, &QPushButton::clicked, [&] { ++clicks; });
    QTest::keyClick(main->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(clicks, 1);

    QTest::keyPress(main->windowHandle(), Qt::Key_Return);
    QTest::simulateEvent(main->windowHandle(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QTest::simulateEvent(main->windowHandle(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QTest::keyRelease(main->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(clicks, 2);

    QTest::keyClick(main->windowHandle(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(main->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
}

// Return in an entry field does what it did: nothing is started and the text stays.
TEST_F(OtherKeys, ReturnInAnEntryFieldStartsNothing) {
    Type(main->octet, "10100101");
    const QString title = main->titre->text();
    QTest::keyClick(main->windowHandle(), Qt::Key_Return);
    QTest::keyClick(main->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(main->octet->text(), "10100101");
    EXPECT_EQ(main->titre->text(), title);
    EXPECT_FALSE(main->Timer_SCL->isActive());
}

// A button that Qt already clicks on Return (a message box's default button) is clicked
// once, not twice.
TEST_F(OtherKeys, ReturnOnADefaultButtonClicksItOnce) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), QStringLiteral("x"), QMessageBox::Ok);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    int clicks = 0;
    QObject::connect(ok, &QAbstractButton::clicked, [&] { ++clicks; });
    QTimer::singleShot(50, [&] {
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        if (box.isVisible()) {
            box.reject();
        }
    });
    box.exec();
    EXPECT_EQ(clicks, 1);
}
