// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Scenarios.h"

#include "bus/Narration.h"
#include "exercises/Draw.h"

#include <functional>
#include <vector>

namespace exercises {

namespace {

using bus::MasterDriver;
using bus::SlaveDriver;

// A transaction being written, element after element.
struct Writer {
    // Elements are kept in the order in which they are added, which is their order on the bus.
    // Nothing here checks that order, so each caller has to chain the calls as a valid
    // transaction.
    bus::Sequence Out;

    // The methods return the Writer itself, so a transaction reads as one chain of calls from left
    // to right.
    Writer& Start() { return Add(bus::Start()); }
    Writer& Again() { return Add(bus::RepeatedStart()); }
    Writer& Stop() { return Add(bus::Stop()); }
    // The address, and the slave's ACK (or nobody's NACK).
    Writer& Address(int address, bool read, bool answered = true) {
        Add(bus::Address(address, read));
        // The acknowledge is attributed to the slave's side even when it is a NACK, since that is
        // the side expected to answer an address.
        return Add(answered ? bus::Ack(SlaveDriver) : bus::Nack(SlaveDriver));
    }
    // A byte the master writes, acknowledged by the slave.
    Writer& Write(int value) {
        Add(bus::Byte(value, MasterDriver));
        return Add(bus::Ack(SlaveDriver));
    }
    // Bytes the slave sends: the master acknowledges all but the last.
    Writer& Read(const std::vector<int>& values) {
        // Three values give ACK, ACK, NACK. The final NACK tells the slave to stop sending and
        // leave SDA free, so that the master can make its STOP. An empty list adds nothing.
        for (std::size_t i = 0; i < values.size(); ++i) {
            Add(bus::Byte(values[i], SlaveDriver));
            const bool last = i + 1 == values.size();
            Add(last ? bus::Nack(MasterDriver) : bus::Ack(MasterDriver));
        }
        return *this;
    }
    // The stretch takes effect where it is added, so it must come between the acknowledge before
    // it and the byte it delays.
    Writer& Stretch(int periods) { return Add(bus::Stretch(periods)); }
    Writer& Add(const bus::Element& e) {
        Out.Elements.push_back(e);
        return *this;
    }
};

// The master writes bytes to the device.
bus::Sequence Written(int address, const std::vector<int>& bytes) {
    Writer w;
    w.Start().Address(address, false);
    for (const int b : bytes) {
        w.Write(b);
    }
    return w.Stop().Out;
}

// The master reads bytes from the device.
bus::Sequence ReadBack(int address, const std::vector<int>& bytes) {
    // The chain works on a temporary Writer; Out is copied into the result before that temporary
    // goes away.
    return Writer().Start().Address(address, true).Read(bytes).Stop().Out;
}

// A register read: the register's number written, a repeated START, the bytes read.
bus::Sequence RegisterRead(int address, int reg, const std::vector<int>& bytes) {
    Writer w;
    // The direction is fixed by the address byte, so going from writing to reading needs the
    // address a second time. Register 0x32 of device 0x53 gives S, 0x53 W, ACK, 0x32, ACK, Sr,
    // 0x53 R, ACK, then the bytes read.
    w.Start().Address(address, false).Write(reg).Again().Address(address, true);
    return w.Read(bytes).Stop().Out;
}

// Puts the tens in the high four bits and the units in the low four: 59 gives 5 * 16 + 9 = 89,
// which is 0x59. The value must be from 0 to 99 to fit in a byte.
int Bcd(int value) {
    return (value / 10) * 16 + value % 10;
}

std::vector<int> Bytes(std::mt19937& rng, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Draw(rng, 0, 255));
    }
    return values;
}

// One kind of exercise transaction: the device's addresses, what the master does (said twice:
// "lit l'heure d'une horloge…" and "lire l'heure de l'horloge…"), and the transaction.
struct Situation {
    // Must not be empty, since ScenarioFor picks one address from it.
    std::vector<int> Addresses;
    // Completes "Le maître ", so it starts with a verb in the third person.
    const char* Does;
    // Completes "Le maître veut ", so it starts with an infinitive.
    const char* ToDo;
    // Takes the generator as well as the address, so each situation draws its own values and may
    // consume as many numbers as it needs.
    std::function<bus::Sequence(std::mt19937&, int address)> Transaction;
};

// The tables are static, built on the first call and then shared, which keeps the returned
// reference valid. Difficulty grows with the level: single-byte writes, then plain reads and
// two-byte writes, then register reads through a repeated START, and at last stretches, the
// general call and unanswered addresses.
const std::vector<Situation>& SituationsOf(int level) {
    static const std::vector<Situation> one = {
        {{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27},
         "règle les huit sorties d'une extension d'entrées-sorties PCF8574",
         "régler les huit sorties de l'extension d'entrées-sorties PCF8574",
         [](std::mt19937& rng, int a) { return Written(a, {Draw(rng, 0, 255)}); }},
        {{0x23, 0x5C},
         "envoie une commande à un capteur de lumière BH1750",
         "envoyer une commande au capteur de lumière BH1750",
         [](std::mt19937& rng, int a) {
             const int command = Pick(rng, std::vector<int>{0x01, 0x07, 0x10, 0x11, 0x13, 0x20});
             return Written(a, {command});
         }},
        {{0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F},
         "choisit le registre à lire d'un capteur de température LM75",
         "choisir le registre à lire du capteur de température LM75",
         [](std::mt19937& rng, int a) { return Written(a, {Draw(rng, 0, 3)}); }},
    };
    static const std::vector<Situation> two = {
        {{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27},
         "lit l'état des huit entrées d'une extension d'entrées-sorties PCF8574",
         "lire l'état des huit entrées de l'extension d'entrées-sorties PCF8574",
         [](std::mt19937& rng, int a) { return ReadBack(a, {Draw(rng, 0, 255)}); }},
        {{0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F},
         "lit l'octet de poids fort de la température d'un capteur LM75",
         "lire l'octet de poids fort de la température du capteur LM75",
         [](std::mt19937& rng, int a) { return ReadBack(a, {Draw(rng, 15, 35)}); }},
        {{0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57},
         "écrit un octet dans une case de la mémoire d'une EEPROM 24C02",
         "écrire un octet dans une case de la mémoire de l'EEPROM 24C02",
         [](std::mt19937& rng, int a) {
             // The cell's address, then its value.
             return Written(a, {Draw(rng, 0, 255), Draw(rng, 0, 255)});
         }},
        {{0x68},
         "règle les minutes d'une horloge temps réel DS1307",
         "régler les minutes de l'horloge temps réel DS1307",
         [](std::mt19937& rng, int a) {
             // The clock keeps its time in BCD, so 42 minutes is sent as 0x42 and not as 0x2A.
             return Written(a, {0x01, Bcd(Draw(rng, 0, 59))});
         }},
    };
    static const std::vector<Situation> three = {
        {{0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57},
         "lit plusieurs octets à la suite dans la mémoire d'une EEPROM 24C02",
         "lire plusieurs octets à la suite dans la mémoire de l'EEPROM 24C02",
         [](std::mt19937& rng, int a) {
             // The cell and the count are drawn in statements of their own. C++ leaves the order
             // of evaluation of function arguments open, so drawing them inside the call could
             // give different transactions for the same seed from one compiler to another.
             const int cell = Draw(rng, 0, 255);
             const int count = Draw(rng, 2, 4);
             return RegisterRead(a, cell, Bytes(rng, count));
         }},
        {{0x68},
         "lit l'heure d'une horloge temps réel DS1307 (secondes, minutes, heures)",
         "lire l'heure de l'horloge temps réel DS1307 (secondes, minutes, heures)",
         [](std::mt19937& rng, int a) {
             // Each part is drawn within its real range before conversion, so the bytes always
             // show a possible time: 23:59:07 is read as 0x07, 0x59, 0x23, seconds first.
             const int seconds = Bcd(Draw(rng, 0, 59));
             const int minutes = Bcd(Draw(rng, 0, 59));
             const int hours = Bcd(Draw(rng, 0, 23));
             return RegisterRead(a, 0x00, {seconds, minutes, hours});
         }},
        {{0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F},
         "lit la température d'un capteur LM75 (deux octets)",
         "lire la température du capteur LM75 (deux octets)",
         [](std::mt19937& rng, int a) {
             const int degrees = Draw(rng, 15, 35);
             // The second byte carries the half degree in its top bit: 21 followed by 0x80 is 21.5
             // °C, and 21 followed by 0x00 is 21 °C.
             const int half = Draw(rng, 0, 1) * 0x80;
             return RegisterRead(a, 0x00, {degrees, half});
         }},
        {{0x53, 0x1D},
         "lit l'accélération sur l'axe X d'un accéléromètre ADXL345 (deux octets)",
         "lire l'accélération sur l'axe X de l'accéléromètre ADXL345 (deux octets)",
         [](std::mt19937& rng, int a) { return RegisterRead(a, 0x32, Bytes(rng, 2)); }},
    };
    static const std::vector<Situation> four = {
        {{0x40},
         "demande une mesure à un capteur d'humidité HTU21D et lit le résultat",
         "demander une mesure au capteur d'humidité HTU21D et lire le résultat",
         [](std::mt19937& rng, int a) {
             // Measuring, the sensor holds the clock low before it answers.
             const int command = Pick(rng, std::vector<int>{0xE3, 0xE5});
             const int periods = Draw(rng, 2, 6);
             Writer w;
             w.Start().Address(a, false).Write(command).Again().Address(a, true);
             // The stretch comes after the ACK of the read address and before the first byte, so
             // the clock is held between the slave's answer and its data.
             return w.Stretch(periods).Read(Bytes(rng, 2)).Stop().Out;
         }},
        {{0x00},
         "s'adresse à tous les esclaves à la fois",
         "s'adresser à tous les esclaves à la fois par un appel général",
         [](std::mt19937& rng, int a) {
             // 0x06: reset and take the programmable part of the address; 0x04: take it only.
             const int command = Pick(rng, std::vector<int>{0x06, 0x04});
             return Written(a, {command});
         }},
        {{0x20, 0x21, 0x48, 0x49, 0x50, 0x51, 0x68},
         "interroge un esclave",
         "interroger un esclave",
         [](std::mt19937& rng, int a) {
             // The address is not acknowledged, so no byte follows in either direction and the
             // master goes straight to STOP. The story does not say so, which leaves the NACK to
             // be found on the lines.
             return Writer().Start().Address(a, Draw(rng, 0, 1) == 1, false).Stop().Out;
         }},
        {{0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57},
         "attend qu'une EEPROM 24C02 ait fini d'écrire, puis lui écrit l'octet suivant",
         "attendre que l'EEPROM 24C02 ait fini d'écrire, puis lui écrire l'octet suivant",
         [](std::mt19937& rng, int a) {
             // Acknowledge polling: while it writes, the EEPROM answers its address with NACK.
             Writer w;
             // With two tries, S, address W, NACK, P appears twice before the write that succeeds.
             const int tries = Draw(rng, 1, 2);
             for (int i = 0; i < tries; ++i) {
                 // Each try is a complete transaction with its own STOP, so the next one begins
                 // with a START and not a repeated one.
                 w.Start().Address(a, false, false).Stop();
             }
             const int cell = Draw(rng, 0, 255);
             return w.Start().Address(a, false).Write(cell).Write(Draw(rng, 0, 255)).Stop().Out;
         }},
    };
    // Any level other than 1, 2 or 3 gets the last table.
    switch (level) {
    case 1:
        return one;
    case 2:
        return two;
    case 3:
        return three;
    default:
        return four;
    }
}

} // namespace

Scenario ScenarioFor(int seed, int level) {
    // The seed and the level are the only inputs, and all the draws share this one generator:
    // situation first, then address, then the transaction's values. Adding, removing or reordering
    // a draw changes the exercise that an existing seed produces.
    std::mt19937 rng = Generator(seed, level, 0);
    const Situation& situation = Pick(rng, SituationsOf(level));
    // The same address goes to the transaction and to the intent, so the text and the lines agree.
    const int address = Pick(rng, situation.Addresses);
    Scenario scenario;
    scenario.Transaction = situation.Transaction(rng, address);
    scenario.Story = std::string("Le maître ") + situation.Does + ".";
    // The intent gives the device's address, which the story leaves out.
    scenario.Intent =
        std::string("Le maître veut ") + situation.ToDo + " (adresse " + bus::Hex(address) + ").";
    return scenario;
}

} // namespace exercises
