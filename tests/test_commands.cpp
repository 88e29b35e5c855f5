// SPDX-License-Identifier: GPL-3.0-or-later
// The six bus commands, end to end on the real main window.
#include "support/CommandRig.h"

namespace {

// A field is named by member pointer, so the static table below needs no window to exist; each
// test applies the pointer to its own main with (*main).*field.
struct FieldText {
    QLineEdit* TForm1::*field;
    const char* text;
};

// One data run with its expected result. The rows are filled by position, so a member added or
// moved here means changing each row too.
struct DataCommandCase {
    const char* name;
    QPushButton* TForm1::*button;
    std::vector<FieldText> fields;
    // Applied to the radio buttons for each row, but it matters to the expected bits only in the
    // two address rows. The "Lire donnée" row has false here and still expects a 1 after its
    // address.
    bool readBit; // "Lecture" selected for "Envoyer adresse"
    TMode mode;
    // Bits in the order they go on the bus, which is not the order of the fields. For "Ecrire
    // donnée", address 0110110 plus a 0 for write makes the first frame, 01101100, and data
    // 11001010 makes the second.
    std::vector<int> frameBits; // first frame's eight bits, then the second frame's
    const char* title;
    const char* laneName;
    // One-frame runs expect 11 divisions and two-frame runs 20, so the second frame widens the
    // charts by nine.
    int divisions;
};

const std::vector<DataCommandCase>& DataCommands() {
    static const std::vector<DataCommandCase> cases{
        {"Envoyer octet",
         &TForm1::envoyer_octet,
         {{&TForm1::octet, "10110001"}},
         false,
         ModeByte,
         {1, 0, 1, 1, 0, 0, 0, 1},
         "Transmission d'un octet",
         "Données",
         11},
        {"Envoyer adresse, lecture",
         &TForm1::Button4,
         {{&TForm1::adresse, "1010011"}},
         true,
         ModeAddress,
         {1, 0, 1, 0, 0, 1, 1, 1},
         "Transmission d'une adresse",
         "Adresse",
         11},
        {"Envoyer adresse, écriture",
         &TForm1::Button4,
         {{&TForm1::adresse, "0000001"}},
         false,
         ModeAddress,
         {0, 0, 0, 0, 0, 0, 1, 0},
         "Transmission d'une adresse",
         "Adresse",
         11},
        {"Ecrire donnée",
         &TForm1::Button5,
         {{&TForm1::donnee_ecrite, "11001010"}, {&TForm1::adresse_ecrite, "0110110"}},
         false,
         ModeWrite,
         {0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0},
         "Ecriture d'une donnée",
         "Adresse et données",
         20},
        {"Lire donnée",
         &TForm1::Button6,
         {{&TForm1::donnee_a_lire, "00000000"}, {&TForm1::adresse_a_lire, "1111111"}},
         false,
         ModeRead,
         {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         "Lecture d'une donnée",
         "Adresse et données",
         20},
    };
    return cases;
}

} // namespace

using Commands = CommandTest;

// The rows share one window and run back to back, so each also starts from whatever the previous
// run left on screen and in State.
TEST_F(Commands, EachDataCommandDrawsItsWholeSequence) {
    for (const DataCommandCase& c : DataCommands()) {
        SCOPED_TRACE(c.name);
        // Both address rows type into the same field, so the text of the first has to go before
        // the second is entered.
        for (const FieldText& f : c.fields) {
            ((*main).*f.field)->clear();
            Type((*main).*f.field, QString::fromUtf8(f.text));
        }
        (c.readBit ? main->lecture : main->ecriture)->setChecked(true);
        const long paintsBefore = main->FormPaintCount();

        Click((*main).*c.button);
        // These checks must come before the wait, while the run is still going. After it, the
        // field and the step control are expected enabled again and pause disabled.
        EXPECT_TRUE(main->Timer_SCL->isActive());
        EXPECT_FALSE(main->Button1->isEnabled()); // the panel is locked during the run
        EXPECT_FALSE(main->octet->isEnabled());
        EXPECT_FALSE(main->pas_a_pas->isEnabled());
        EXPECT_TRUE(main->pause->isEnabled());
        EXPECT_EQ(main->titre->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(main->Label_SDA->text(), "SDA Maitre");
        EXPECT_EQ(main->label_donnees->text(), QString::fromUtf8(c.laneName));
        for (TGraphXY* chart : main->Charts()) {
            EXPECT_EQ(chart->NbXDiv(), c.divisions);
        }

        // ASSERT leaves the whole test, so a run that never ends also skips the remaining rows
        // instead of starting them on a locked panel.
        ASSERT_TRUE(WaitForRunEnd());
        // Mode and bits come from the table and not from the window, so a wrong conversion of the
        // typed digits shows up as a difference.
        ExpectSameTracesAsTheEngine(*main, c.mode, c.frameBits);
        EXPECT_EQ(main->Label_etat_ligne->text(), "Fin de transmission - BUS au repos");
        EXPECT_TRUE(main->octet->isEnabled());
        EXPECT_TRUE(main->button7->isEnabled());
        EXPECT_TRUE(main->pas_a_pas->isEnabled());
        EXPECT_FALSE(main->pause->isEnabled());
        EXPECT_EQ(main->pause->text(), "Pause");
        EXPECT_EQ(main->Engine().MaxTickDepth(), 1);
        // The window's own paint never runs once per tick.
        EXPECT_LE(main->FormPaintCount() - paintsBefore, 5);
    }
}

// The octet run comes first to leave a status line, a caption and data bits behind. The two short
// runs are then checked against those leftovers.
TEST_F(Commands, BusIdleAndStartDrawTheirShortRunsWithoutLockingAnything) {
    Type(main->octet, "11110000");
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForRunEnd());

    Click(main->Button1);
    EXPECT_TRUE(main->Button3->isEnabled());
    EXPECT_EQ(main->titre->text(), "Bus au repos");
    EXPECT_EQ(main->Label_SDA->text(), "SDA");
    ASSERT_TRUE(WaitForClockStop());
    ExpectSameTracesAsTheEngine(*main, ModeIdle, {});
    // -1 stands for no data loaded, so the eight bits of the previous run are gone.
    EXPECT_EQ(main->State.BitCount, -1);
    // The status line and lane caption keep what the data run left there.
    EXPECT_EQ(main->Label_etat_ligne->text(), "Fin de transmission - BUS au repos");
    EXPECT_EQ(main->label_donnees->text(), "Données");
    // The octet field still holds 11110000 and the caption still reads "Données", yet a forced
    // paint must leave the lane empty because the idle run has no bits.
    main->repaint();
    EXPECT_TRUE(main->_donnees->Traces(0)->Points.empty());

    Click(main->Button3);
    EXPECT_EQ(main->titre->text(), "Prise de la ligne par le maitre");
    EXPECT_EQ(main->Label_SDA->text(), "SDA Maitre");
    ASSERT_TRUE(WaitForClockStop());
    ExpectSameTracesAsTheEngine(*main, ModeStart, {});
    // The start sequence ends at tick 22, so a change in its length fails here.
    EXPECT_EQ(main->State.Tick, 22);
}

TEST_F(Commands, AShortRunIsRestartedByAnyCommand) {
    // At 20 ms a tick, the 22 ticks of a start run take about 440 ms, which leaves time to type
    // and click after tick 5 while it is still under way.
    main->Timer_SCL->setInterval(20);
    Click(main->Button3);
    EXPECT_TRUE(WaitFor([&] { return main->State.Tick >= 5; }));
    Type(main->octet, "01010101");
    main->Timer_SCL->setInterval(1);
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForRunEnd());
    // Points left over from the interrupted start run would make this comparison fail.
    ExpectSameTracesAsTheEngine(*main, ModeByte, {0, 1, 0, 1, 0, 1, 0, 1});
}

TEST_F(Commands, WrongFieldsAreReportedAndChangeNothing) {
    struct MessageCase {
        const char* name;
        QPushButton* TForm1::*button;
        std::vector<FieldText> fields;
        // Compared as a whole list, so number and order count: with two wrong fields both are
        // reported, data before address.
        QStringList messages;
    };
    const QString byteMessage = "La valeur de l'octet n'est pas valide !...";
    const QString addressMessage = "La valeur de l'adresse n'est pas valide !...";
    const QString data = "Donnée non valide !...";
    const QString address = "Adresse non valide !...";
    // An octet needs eight digits and an address seven. "1011000" is therefore too short as an
    // octet, though its length would suit an address.
    const std::vector<MessageCase> cases{
        {"octet empty", &TForm1::envoyer_octet, {{&TForm1::octet, ""}}, {byteMessage}},
        {"octet short", &TForm1::envoyer_octet, {{&TForm1::octet, "1011000"}}, {byteMessage}},
        {"adresse empty", &TForm1::Button4, {{&TForm1::adresse, ""}}, {addressMessage}},
        {"adresse short", &TForm1::Button4, {{&TForm1::adresse, "101"}}, {addressMessage}},
        {"write, both",
         &TForm1::Button5,
         {{&TForm1::donnee_ecrite, ""}, {&TForm1::adresse_ecrite, ""}},
         {data, address}},
        {"write, address only",
         &TForm1::Button5,
         {{&TForm1::donnee_ecrite, "11110000"}, {&TForm1::adresse_ecrite, "101"}},
         {address}},
        {"write, data only",
         &TForm1::Button5,
         {{&TForm1::donnee_ecrite, "1111000"}, {&TForm1::adresse_ecrite, "1010101"}},
         {data}},
        {"read, both",
         &TForm1::Button6,
         {{&TForm1::donnee_a_lire, "1"}, {&TForm1::adresse_a_lire, ""}},
         {data, address}},
        {"read, address only",
         &TForm1::Button6,
         {{&TForm1::donnee_a_lire, "00000000"}, {&TForm1::adresse_a_lire, "000000"}},
         {address}},
    };

    // Something on screen that a wrong command must leave alone.
    Type(main->octet, "10000001");
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForRunEnd());

    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const FieldText& f : c.fields) {
            ((*main).*f.field)->clear();
            Type((*main).*f.field, QString::fromUtf8(f.text));
        }
        // State is copied and the paints are counted after the typing, so only effects of the
        // click itself can show as a difference.
        const BusState before = main->State;
        std::vector<long> paints;
        for (TGraphXY* chart : main->Charts()) {
            paints.push_back(chart->PaintCount());
        }
        messages.clear();

        Click((*main).*c.button);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(main->State.Mode, before.Mode);
        EXPECT_EQ(main->State.BitCount, before.BitCount);
        EXPECT_EQ(main->State.Bits, before.Bits);
        EXPECT_EQ(main->State.Tick, before.Tick);
        EXPECT_FALSE(main->Timer_SCL->isActive());
        EXPECT_TRUE(main->pas_a_pas->isEnabled());
        EXPECT_TRUE(main->Button1->isEnabled());
        EXPECT_EQ(main->titre->text(), "Transmission d'un octet");
        EXPECT_EQ(main->label_donnees->text(), "Données");
        // Counts are matched to charts by index, which relies on Charts() keeping the same order
        // between calls.
        for (size_t i = 0; i < paints.size(); ++i) {
            EXPECT_EQ(main->Charts()[i]->PaintCount(), paints[i]);
        }
    }
}

// Each text has the right length, eight characters for octet and seven for adresse, so a length
// check alone would let them all through.
TEST_F(Commands, TextThatSlippedPastTheFieldFilterIsStillRefused) {
    // Whatever puts a text in a field, a command loads only exact binary digits.
    const std::pair<QLineEdit * TForm1::*, const char*> texts[] = {{&TForm1::octet, "1011000a"},
                                                                   {&TForm1::octet, "10110002"},
                                                                   {&TForm1::octet, " 1011000"},
                                                                   {&TForm1::adresse, "$1A0101"}};
    for (const auto& [field, text] : texts) {
        SCOPED_TRACE(text);
        {
            // With its signals blocked, the field cannot notify a handler that might correct the
            // text. The inner scope ends the blocking before the click.
            const QSignalBlocker unfiltered((*main).*field);
            ((*main).*field)->setText(text);
        }
        messages.clear();
        Click(field == &TForm1::octet ? main->envoyer_octet : main->Button4);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_FALSE(main->Timer_SCL->isActive());
        EXPECT_TRUE(main->pas_a_pas->isEnabled());
        // No run has taken place in this window, so -1 also shows that the valid digits of a
        // refused text were not partly loaded.
        EXPECT_EQ(main->State.BitCount, -1);
    }
}

TEST_F(Commands, ARepaintAfterARunRedrawsTheLaneFromTheRunsOwnBits) {
    Type(main->octet, "10110001");
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForRunEnd());
    const std::vector<XY> lane = PointsOf(main->_donnees);
    // The field must now differ from what was sent, or a lane redrawn from the field would look
    // the same as one redrawn from State.
    main->octet->clear(); // edited after the run
    Type(main->octet, "01");
    main->repaint();
    EXPECT_EQ(PointsOf(main->_donnees), lane);
    // The first bit sent was the 1 of 10110001, while the field now begins with 0.
    EXPECT_EQ(main->State.Bits[0], 1);
}

// Qt never re-enters a timer whose handler is still running: the event that falls due
// meanwhile is delivered after it returns.
TEST(QtTimers, ATimerHandlerIsNeverReenteredByItsOwnTimer) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++depth;
        ++calls;
        deepest = std::max(deepest, depth);
        QElapsedTimer busy;
        busy.start();
        // Staying busy for 3 ms on a 1 ms timer makes it fall due again inside the handler, and
        // processEvents gives Qt the chance to deliver it there. Without that call, depth could
        // not exceed 1 and the test would prove nothing.
        while (busy.elapsed() < 3) {
            QCoreApplication::processEvents();
        }
        --depth;
        if (calls == 20) {
            timer.stop();
        }
    });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    // Twenty calls of 3 ms need about 60 ms. The ten-second limit turns a stalled timer into a
    // failed count below instead of a hang.
    while (timer.isActive() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(deepest, 1);
}
