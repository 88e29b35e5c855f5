// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WorkshopStart.h"

// Reads the arguments in one pass, only once "--atelier" is found somewhere among them. An empty
// result with an empty refusal means the workshop was not asked for; with a text in refusal, it
// was asked for wrongly. The first argument that cannot be read ends the pass, and options left
// out keep their defaults.
std::optional<WorkshopStart> WorkshopStartOf(const QStringList& arguments, QString& refusal) {
    refusal.clear();
    if (!arguments.contains(QStringLiteral("--atelier"))) {
        return std::nullopt;
    }
    WorkshopStart start;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--atelier")) {
            continue;
        }
        const bool valued =
            argument == QLatin1String("--transaction") || argument == QLatin1String("--speed");
        if (!valued) {
            refusal = QStringLiteral("--atelier ne va qu'avec --transaction et --speed, pas « %1 »")
                          .arg(argument);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            refusal = QStringLiteral("%1 attend une valeur").arg(argument);
            return std::nullopt;
        }
        // Advancing the index consumes the value, so it is not examined as an option:
        // "--transaction --speed" makes "--speed" the transaction. When an option is repeated, its
        // last value wins.
        const QString value = arguments[++i];
        if (argument == QLatin1String("--transaction")) {
            start.Transaction = value;
            continue;
        }
        const std::optional<bus::Speed> speed = bus::SpeedNamed(value.toStdString());
        if (!speed) {
            refusal =
                QStringLiteral("--speed attend standard, fast ou fast-plus, pas « %1 »").arg(value);
            return std::nullopt;
        }
        start.Speed = *speed;
    }
    return start;
}
