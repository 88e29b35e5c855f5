// SPDX-License-Identifier: GPL-3.0-or-later
// The six binary entry fields: what typing, pasting and Backspace leave in them.
#include "support/MainWindowFixture.h"
#include "ui/windows/BinaryText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Sends key presses, pastes and direct insertions to the entry fields of a shown main window and
// checks the text and caret they leave. Two tables drive the typing test, one of fields with their
// lengths and one of typed texts, and every field is tried with every text. Typing is filtered key
// by key, whereas a paste is judged as a whole. The later tests cover what a refusal must leave
// alone: the other fields, the caret and the undo history.
struct FieldCase {
    const char* name;
    // A pointer to member names the field without needing a window, so the table can be constant
    // while each test applies it to its own main.
    QLineEdit* TForm1::*field;
    int maxLength;
};

const FieldCase Fields[] = {
    {"octet", &TForm1::octet, 8},
    {"adresse", &TForm1::adresse, 7},
    {"donnee_ecrite", &TForm1::donnee_ecrite, 8},
    {"adresse_ecrite", &TForm1::adresse_ecrite, 7},
    {"donnee_a_lire", &TForm1::donnee_a_lire, 8},
    {"adresse_a_lire", &TForm1::adresse_a_lire, 7},
};

// What a field holds after typing `typed` into it, starting empty.
struct TypingCase {
    const char* typed;
    const char* expected;
};

const TypingCase Typing[] = {
    {"101", "101"},
    {"1012", "101"}, // a digit above 1 is refused
    {"101a", "101"}, // a letter is refused
    {"1210", "110"}, // wherever it is typed
    {"-", ""},       // signs, spaces, hexadecimal prefixes are not binary digits
    {"$", ""},
    {" 1", "1"},
    {"+1", "1"},
    {"$1A0", "10"},
    {"x1", "1"},
    {"0110é", "0110"},
    {"000000001111", nullptr}, // nullptr: the first maxLength digits
};

class EntryFields : public MainWindowTest {
protected:
    // The base SetUp runs first, and the window is then shown because a hidden field can't take
    // the keyboard focus the key events rely on.
    void SetUp() override {
        MainWindowTest::SetUp();
        ShowMain();
    }

    // Types text key by key; characters beyond ASCII arrive as the text of a key event.
    static void TypeText(QLineEdit* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            // keyClick takes a plain char, which suits ASCII only. A letter such as é is sent as
            // text with an unknown key code, so it still reaches the field as typed input.
            if (c.unicode() < 128) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    void Paste(QLineEdit* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keySequence(field, QKeySequence::Paste);
    }
};

} // namespace

TEST_F(EntryFields, TypingKeepsOnlyBinaryDigitsUpToTheFieldsLength) {
    for (const FieldCase& f : Fields) {
        for (const TypingCase& t : Typing) {
            SCOPED_TRACE(std::string(f.name) + " typing \"" + t.typed + "\"");
            QLineEdit* field = (*main).*f.field;
            // The same field serves for every text of the table, so it is emptied before each one.
            field->clear();
            TypeText(field, QString::fromUtf8(t.typed));
            // The long text starts with eight zeros, so the cut leaves 00000000 in an eight-digit
            // field and 0000000 in a seven-digit one.
            const QString expected = t.expected != nullptr
                                         ? QString::fromUtf8(t.expected)
                                         : QString("00000000111").left(f.maxLength);
            EXPECT_EQ(field->text(), expected);
        }
    }
}

TEST_F(EntryFields, BackspaceEmptiesAOneCharacterFieldWhereverTheCaretStands) {
    for (const FieldCase& f : Fields) {
        SCOPED_TRACE(f.name);
        QLineEdit* field = (*main).*f.field;
        field->setFocus();
        QTest::keyClicks(field, "1");
        // With the caret at the start, Backspace has nothing to its left and an ordinary line edit
        // would keep the digit. A field holding a single character is emptied all the same.
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "");

        QTest::keyClicks(field, "10");
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Backspace); // nothing before the caret
        EXPECT_EQ(field->text(), "10");
        field->setCursorPosition(2);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "1");
        field->clear();
    }
}

TEST_F(EntryFields, APasteIsTakenWholeOrRefusedWhole) {
    struct PasteCase {
        const char* pasted;
        const char* expected; // the field held "10" before
    };
    // The paste lands after the 10, so 011 gives 10011. Ten ones would make twelve digits in a
    // field of eight: the paste is refused, not cut to fit as typing is. In $1A0 the valid digits
    // are not picked out either.
    const PasteCase cases[] = {
        {"011", "10011"}, {"$1A0", "10"},       {"-1", "10"}, {" 1", "10"},
        {"12", "10"},     {"1111111111", "10"}, {"", "10"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.pasted);
        // setText leaves the caret at the end, which is where the paste goes in.
        main->octet->setText("10");
        Paste(main->octet, QString::fromUtf8(c.pasted));
        EXPECT_EQ(main->octet->text(), c.expected);
    }
}

TEST_F(EntryFields, ARefusedChangePutsBackThisFieldsOwnText) {
    main->octet->setFocus();
    QTest::keyClicks(main->octet, "10");
    main->adresse->setFocus();
    QTest::keyClicks(main->adresse, "111");
    // A paste with the mouse: no key goes down in octet first.
    main->octet->insert("abc");
    // The last keys went to adresse, which holds 111. If the text to restore were shared between
    // fields, octet would now show 111.
    EXPECT_EQ(main->octet->text(), "10");
    EXPECT_EQ(main->adresse->text(), "111");
}

TEST_F(EntryFields, TheCaretStaysWhereItWasWhenAKeyIsRefused) {
    main->octet->setFocus();
    QTest::keyClicks(main->octet, "1010");
    main->octet->setCursorPosition(2);
    QTest::keyClicks(main->octet, "7");
    EXPECT_EQ(main->octet->text(), "1010");
    EXPECT_EQ(main->octet->cursorPosition(), 2);
    QTest::keyClicks(main->octet, "1");
    // The accepted digit goes in at position 2, between 10 and 10, which confirms that the refused
    // key did not move the caret.
    EXPECT_EQ(main->octet->text(), "10110");
}

TEST_F(EntryFields, UndoCannotBringBackARefusedText) {
    main->octet->setFocus();
    QTest::keyClicks(main->octet, "101");
    QTest::keyClicks(main->octet, "9");
    QTest::keySequence(main->octet, QKeySequence::Undo);
    QTest::keySequence(main->octet, QKeySequence::Undo);
    // Only the form of the text is checked, since the number of digits each undo step takes back
    // is not what matters here.
    EXPECT_TRUE(IsBinaryText(main->octet->text(), 8)) << main->octet->text().toStdString();
}
