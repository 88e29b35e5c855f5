// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's French texts that more than one layer shows: the main window's lane names,
// written as the window shows them (without accents where it has none), which the signal
// files take over so that a file reads as the window does. UTF-8, no Qt.
namespace Texts {

// The lane captions above the charts.
constexpr const char LaneScl[] = "SCL";
constexpr const char LaneSda[] = "SDA"; // before a command says who drives it
// SCL as the slave holds it, shown only where it stretches the clock.
constexpr const char LaneSclSlave[] = "SCL Esclave";
constexpr const char LaneSdaMaster[] = "SDA Maitre";
constexpr const char LaneSdaSlave[] = "SDA Esclave";
constexpr const char LaneSdaResult[] = "SDA Résultant";

// The data lane's caption, after what the command sends.
constexpr const char LaneByte[] = "Données";
constexpr const char LaneAddress[] = "Adresse";
constexpr const char LaneAddressAndData[] = "Adresse et données";

// The first phase of every command, in the title or in the status line.
constexpr const char MasterTakesTheLine[] = "Prise de la ligne par le maitre";

} // namespace Texts
