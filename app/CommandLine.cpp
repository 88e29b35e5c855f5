// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/ExportRun.h"
#include "ui/desktop/DesktopIntegration.h"
#include "ui/output/DiagramFiles.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

const QStringList Commands = {
    QStringLiteral("idle"),          QStringLiteral("start"),        QStringLiteral("byte"),
    QStringLiteral("address-write"), QStringLiteral("address-read"), QStringLiteral("write"),
    QStringLiteral("read"),
};

bool TakesAddress(const QString& command) {
    return command.startsWith(QLatin1String("address")) || command == QLatin1String("write") ||
           command == QLatin1String("read");
}

bool TakesData(const QString& command) {
    return command == QLatin1String("byte") || command == QLatin1String("write") ||
           command == QLatin1String("read");
}

ParsedCommandLine Refused(const QString& why) {
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Refuse;
    out.Text = why;
    return out;
}

// Whatever the command line does not take, and why, in the user's words; empty when the
// request can be run.
QString Check(const ExportRequest& r) {
    if (!Commands.contains(r.Command)) {
        return QStringLiteral("commande inconnue « %1 » (idle, start, byte, address-write, "
                              "address-read, write ou read)")
            .arg(r.Command);
    }
    if (r.Address && !TakesAddress(r.Command)) {
        return QStringLiteral("la commande %1 ne prend pas --address").arg(r.Command);
    }
    if (r.Data && !TakesData(r.Command)) {
        return QStringLiteral("la commande %1 ne prend pas --data").arg(r.Command);
    }
    const std::optional<DiagramFormat> format = FormatOfFile(r.File);
    if (!format) {
        return QStringLiteral("le nom « %1 » ne finit pas par .png, .svg, .pdf, .vcd ou .json")
            .arg(r.File);
    }
    if (r.Scale != 1 && !IsPicture(*format)) {
        return QStringLiteral("--scale ne s'applique qu'aux images (.png, .svg, .pdf)");
    }
    return {};
}

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Trameline : chronogrammes animés du bus I2C.\n"
                       "Sans argument, ouvre la fenêtre. Avec --export, déroule une commande sans "
                       "fenêtre\net enregistre l'image du chronogramme (.png, .svg, .pdf) ou ses "
                       "signaux\n(.vcd pour un analyseur logique, .json pour WaveDrom)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version."));
    const QCommandLineOption file(
        QStringLiteral("export"),
        QStringLiteral("Fichier à écrire ; son extension choisit le format."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption command(
        QStringLiteral("command"),
        QStringLiteral("Commande à dérouler : idle (Bus au repos), start (Prise de ligne), byte "
                       "(Envoyer octet), address-write et address-read (Envoyer adresse, "
                       "Ecriture ou Lecture), write (Ecrire donnée), read (Lire donnée)."),
        QStringLiteral("COMMANDE"));
    const QCommandLineOption address(
        QStringLiteral("address"),
        QStringLiteral("Adresse, 7 bits (address-write, address-read, write, read)."),
        QStringLiteral("BITS"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Donnée, 8 bits (byte, write, read)."),
                                  QStringLiteral("BITS"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Taille de l'image : 1, 2 ou 3 fois celle de la fenêtre (PNG dessiné à "
                       "cette résolution ; SVG et PDF restent vectoriels). 1 par défaut."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({help, version, file, command, address, data, scale});

    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            return Refused(QStringLiteral("option inconnue « %1 »")
                               .arg(parser.unknownOptionNames().constFirst()));
        }
        for (const QCommandLineOption& option : {file, command, address, data, scale}) {
            if (arguments.constLast() == QLatin1String("--") + option.names().constFirst()) {
                return Refused(
                    QStringLiteral("il manque la valeur de %1").arg(arguments.constLast()));
            }
        }
        return Refused(parser.errorText());
    }
    if (parser.isSet(help)) {
        ParsedCommandLine out;
        out.What = ParsedCommandLine::ShowHelp;
        out.Text = parser.helpText();
        return out;
    }
    if (parser.isSet(version)) {
        ParsedCommandLine out;
        out.What = ParsedCommandLine::ShowVersion;
        out.Text = QStringLiteral(
            "trameline " TRAMELINE_VERSION "\n"
            "Copyright © 2026 les auteurs de Trameline\n"
            "Licence GPLv3+ : GNU GPL version 3 ou ultérieure "
            "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
            "Trameline est un logiciel libre : vous pouvez le copier sur autant de machines "
            "que vous le voulez,\nle modifier et le redistribuer. Il est fourni SANS AUCUNE "
            "GARANTIE, dans les limites\npermises par la loi.\n");
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refused(QStringLiteral("argument inattendu « %1 »")
                           .arg(parser.positionalArguments().constFirst()));
    }
    if (!parser.isSet(file)) {
        return Refused(QStringLiteral("il manque --export FICHIER"));
    }
    if (!parser.isSet(command)) {
        return Refused(QStringLiteral("il manque --command COMMANDE"));
    }
    ExportRequest request;
    request.File = parser.value(file);
    request.Command = parser.value(command);
    if (parser.isSet(address)) {
        request.Address = parser.value(address);
    }
    if (parser.isSet(data)) {
        request.Data = parser.value(data);
    }
    bool scaleIsNumber = false;
    request.Scale = parser.value(scale).toInt(&scaleIsNumber);
    if (!scaleIsNumber || request.Scale < 1 || request.Scale > 3) {
        return Refused(
            QStringLiteral("--scale vaut 1, 2 ou 3, pas « %1 »").arg(parser.value(scale)));
    }
    const QString refusal = Check(request);
    if (!refusal.isEmpty()) {
        return Refused(refusal);
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Export;
    out.Request = request;
    return out;
}

int RunCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    {
        // Enough to read the arguments: nothing needs a display before an export. Qt's own
        // words in the help ("Usage", "Options") are in French too.
        QCoreApplication reader(argc, argv);
        InstallQtFrenchTranslations(reader);
        parsed = ParseCommandLine(QCoreApplication::arguments());
    }
    switch (parsed.What) {
    case ParsedCommandLine::ShowHelp:
    case ParsedCommandLine::ShowVersion:
        Print(stdout, parsed.Text);
        return ExitSuccess;
    case ParsedCommandLine::Refuse:
        Print(stderr,
              QStringLiteral("trameline : %1\nVoir « trameline --help ».\n").arg(parsed.Text));
        return ExitBadArguments;
    case ParsedCommandLine::Export:
        break;
    }
    // The export draws on Qt's offscreen platform unless another one is chosen, at the
    // scale --scale asks for whatever the desktop's own scaling: a file's picture does not
    // depend on the screen it was made beside.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    return RunExport(parsed.Request);
}
