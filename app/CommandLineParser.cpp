// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLineParser.h"

#include "app/TransactionSource.h"
#include "bus/Notation.h"
#include "capture/SigrokMetadata.h"

#include <QCommandLineParser>
#include <algorithm>

namespace {

// The window's six commands by their names on the command line.
const std::pair<const char*, TMode> Commands[] = {
    {"idle", ModeIdle},
    {"start", ModeStart},
    {"byte", ModeByte},
    {"address-write", ModeAddress},
    {"address-read", ModeAddress},
    {"write", ModeWrite},
    {"read", ModeRead},
};

// Kept by hand in step with Commands: it is what the refusals and the option table say is
// accepted, so a command added to the table must be added here too.
const QString CommandsExpected =
    QStringLiteral("idle, start, byte, address-write, address-read, write ou read");

// The prefix covers both address-write and address-read. A new command whose name starts with
// "address" would be made to take --address as well. CheckBits relies on this answer both to
// demand the option and to refuse it.
bool TakesAddress(const QString& command) {
    return command.startsWith(QLatin1String("address")) || command == QLatin1String("write") ||
           command == QLatin1String("read");
}

// The address commands are left out on purpose: they send the address byte alone, so CheckBits
// refuses --data with them.
bool TakesData(const QString& command) {
    return command == QLatin1String("byte") || command == QLatin1String("write") ||
           command == QLatin1String("read");
}

// The options that take a value, each with what it expects, for the help and the refusals.
struct ValueOption {
    // Its first name is the key by which Named and OptionBesides know the option.
    QCommandLineOption Option;
    // A French noun phrase without a final full stop, because it is set in the middle of
    // sentences: after "attend" in a refusal, or between brackets after "il manque --x".
    QString Expected;
};

// Giving a value name is what makes QCommandLineOption take a value. The default is what
// parser.value() returns when the option is not typed, so code that must tell "not typed" from
// "typed as the default" has to ask isSet().
QCommandLineOption Valued(const char* name, const QString& help, const char* valueName,
                          const QString& defaultValue = {}) {
    return QCommandLineOption(QString::fromLatin1(name), help, QString::fromLatin1(valueName),
                              defaultValue);
}

// Built at the first call and kept for the life of the program, so the references that Named and
// Option hand out stay valid. The order counts: the options are declared to the parser in it, and
// OptionBesides reports the first offender in it.
const std::vector<ValueOption>& ValueOptions() {
    static const std::vector<ValueOption> options = {
        {Valued("export",
                QStringLiteral("Fichier à écrire ; son extension choisit le format. - écrit sur "
                               "la sortie standard (avec --format vcd, json ou svg)."),
                "FICHIER"),
         QStringLiteral("un nom de fichier, ou - pour la sortie standard")},
        {Valued("format",
                QStringLiteral("Format du fichier : png, svg, pdf, vcd ou json (par défaut, "
                               "celui de l'extension). Avec --analyse : text (par défaut) ou "
                               "json."),
                "FORMAT"),
         QStringLiteral("png, svg, pdf, vcd ou json")},
        {Valued("command",
                QStringLiteral("Commande à dérouler : idle (Bus au repos), start (Prise de ligne), "
                               "byte (Envoyer octet), address-write et address-read (Envoyer "
                               "adresse, Ecriture ou Lecture), write (Ecrire donnée), read (Lire "
                               "donnée)."),
                "COMMANDE"),
         CommandsExpected},
        {Valued("transaction",
                QStringLiteral("Transaction quelconque à dérouler, au lieu d'une commande, "
                               "écrite comme dans les fiches techniques : "
                               "\"S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P\" (S, Sr, P ; "
                               "adresse puis W ou R ; octets ; A ou N ; ~k pour un étirement "
                               "d'horloge de k périodes). - la lit sur l'entrée standard, "
                               "@FICHIER dans un fichier. Avec --atelier, la transaction que "
                               "l'atelier déroule en s'ouvrant."),
                "TEXTE"),
         QStringLiteral("une transaction, de S à P")},
        {Valued("speed",
                QStringLiteral("Vitesse du bus pour --transaction : standard (100 kHz, par "
                               "défaut), fast (400 kHz) ou fast-plus (1 MHz). Avec --analyse, "
                               "celle à laquelle juger chaque transaction, au lieu de celle de "
                               "son horloge."),
                "VITESSE", QStringLiteral("standard")),
         QStringLiteral("standard, fast ou fast-plus")},
        {Valued("address",
                QStringLiteral("Adresse, 7 bits (address-write, address-read, write, read)."),
                "BITS"),
         QStringLiteral("7 chiffres binaires (0 ou 1)")},
        {Valued("data", QStringLiteral("Donnée, 8 bits (byte, write, read)."), "BITS"),
         QStringLiteral("8 chiffres binaires (0 ou 1)")},
        {Valued("scale",
                QStringLiteral("Taille de l'image : 1, 2 ou 3 fois celle de la fenêtre (PNG "
                               "dessiné à cette résolution ; SVG et PDF restent vectoriels). 1 "
                               "par défaut."),
                "N", QStringLiteral("1")),
         QStringLiteral("1, 2 ou 3")},
        {Valued("page",
                QStringLiteral("Met le chronogramme d'un PDF au centre d'une feuille a4, a3 ou "
                               "letter, sous son titre (une longue transaction continue sur "
                               "les feuilles suivantes). Sans elle, la page a la taille du "
                               "chronogramme. Avec --fiche, la feuille de la fiche (a4 par "
                               "défaut)."),
                "FEUILLE"),
         QStringLiteral("a4, a3 ou letter")},
        {Valued("lignes",
                QStringLiteral("Avec --export et --transaction, coupe l'image en N lignes, "
                               "l'une sous l'autre. Avec --page, le chronogramme est coupé "
                               "tout seul à la largeur de la feuille."),
                "N"),
         QStringLiteral("un nombre de lignes, de 1 à 100")},
        // Exercises for a class.
        {Valued("fiche",
                QStringLiteral("Écrit une fiche d'exercices à imprimer (PDF, A4 paysage par "
                               "défaut ; --page, --portrait) : --exercices exercices du niveau "
                               "--niveau, numéros --graine, --graine + 1, …"),
                "FICHIER"),
         QStringLiteral("un nom de fichier .pdf")},
        {Valued("corrige",
                QStringLiteral("Écrit le corrigé de la fiche (PDF) : les mêmes pages remplies, "
                               "avec la narration de chaque phase."),
                "FICHIER"),
         QStringLiteral("un nom de fichier .pdf")},
        {Valued("moodle",
                QStringLiteral("Écrit les mêmes exercices en questionnaire Moodle (XML), que "
                               "Moodle corrige lui-même. - l'écrit sur la sortie standard."),
                "FICHIER"),
         QStringLiteral("un nom de fichier .xml, ou - pour la sortie standard")},
        {Valued("exercices",
                QStringLiteral("Avec --fiche ou --moodle, nombre d'exercices, de 1 à 100 (4 par "
                               "défaut : un de chaque sorte). Seule (sans nombre), ouvre la "
                               "fenêtre des exercices (il faut un écran), sur l'exercice "
                               "--graine de niveau --niveau et de --type donnés."),
                "N", QStringLiteral("4")),
         QStringLiteral("un nombre d'exercices de 1 à 100")},
        {Valued("niveau",
                QStringLiteral("Niveau des exercices : 1 (un octet écrit), 2 (une lecture "
                               "d'adresse, un registre écrit), 3 (un registre lu avec une "
                               "condition de départ répétée), 4 (étirement d'horloge, appel "
                               "général, adresse sans réponse). 1 par défaut dans la fenêtre "
                               "des exercices ; à donner avec --fiche et --moodle."),
                "L", QStringLiteral("1")),
         QStringLiteral("un niveau de 1 à 4")},
        {Valued("graine",
                QStringLiteral("Numéro de l'exercice, de 0 à 9999 : le même numéro et le même "
                               "niveau donnent le même exercice partout. Avec --fiche et "
                               "--moodle, numéro du premier exercice : les suivants portent les "
                               "numéros suivants (après 9999 vient 0). Tiré au hasard par défaut "
                               "dans la fenêtre des exercices."),
                "S"),
         QStringLiteral("un numéro d'exercice de 0 à 9999")},
        // Recordings of a logic analyser.
        {Valued("analyse",
                QStringLiteral("Explique l'enregistrement d'un analyseur logique (session sigrok "
                               ".sr, VCD, CSV de Saleae Logic) : une ligne par transaction (son "
                               "instant, sa notation, son verdict de temps) puis un résumé, sur "
                               "la sortie standard, en texte ou en JSON (--format text ou "
                               "json). Sans fenêtre ni écran."),
                "FICHIER"),
         QStringLiteral("un enregistrement d'analyseur logique (.sr, .vcd, .csv)")},
        {Valued("capture",
                QStringLiteral("Enregistrement d'analyseur logique dont --export enregistre une "
                               "transaction, la --index-ième, avec ses lignes réelles ; avec "
                               "--atelier, que l'atelier ouvre et explique."),
                "FICHIER"),
         QStringLiteral("un enregistrement d'analyseur logique (.sr, .vcd, .csv)")},
        {Valued("index",
                QStringLiteral("Numéro de la transaction de --capture, à partir de 1, comme "
                               "--analyse les numérote."),
                "N"),
         QStringLiteral("un numéro de transaction, à partir de 1")},
        {Valued("scl",
                QStringLiteral("Canal de SCL dans l'enregistrement, par son nom ou son numéro "
                               "(à partir de 0), quand ses noms ne le disent pas."),
                "CANAL"),
         QStringLiteral("un nom ou un numéro de canal")},
        {Valued("sda",
                QStringLiteral("Canal de SDA dans l'enregistrement, par son nom ou son numéro "
                               "(à partir de 0)."),
                "CANAL"),
         QStringLiteral("un nom ou un numéro de canal")},
        // The exercise window.
        {Valued("type",
                QStringLiteral("Sorte d'exercice : lire (Lire le chronogramme, par défaut), "
                               "predire (Prédire), erreur (Trouver l'erreur) ou completer "
                               "(Compléter)."),
                "SORTE", QStringLiteral("lire")),
         QStringLiteral("lire, predire, erreur ou completer")},
        {Valued("rate",
                QStringLiteral("Fréquence d'échantillonnage de l'enregistrement, quand il n'en "
                               "donne pas ou en donne une fausse : 200000, 200kHz, 1,5MHz."),
                "FREQUENCE"),
         QStringLiteral("une fréquence d'échantillonnage (200000, 200kHz, 1,5MHz)")},
    };
    return options;
}

// The name must be in the table: the result of find_if is dereferenced without a test, so a
// misspelt name here is a programming error, not a refusal. Names typed by the user never reach
// this function.
const ValueOption& Named(const char* name) {
    const std::vector<ValueOption>& options = ValueOptions();
    return *std::find_if(options.begin(), options.end(), [name](const ValueOption& v) {
        return v.Option.names().constFirst() == QLatin1String(name);
    });
}

const QCommandLineOption& Option(const char* name) {
    return Named(name).Option;
}

QString Expected(const char* name) {
    return Named(name).Expected;
}

// Every refusal in this file is built here. RunCommandLine prints the text on standard error after
// "trameline : " and adds the line's end, so why carries neither.
ParsedCommandLine Refused(const QString& why) {
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Refuse;
    out.Text = why;
    return out;
}

// Bits as the window's fields take them: exactly count digits, each 0 or 1.
bool AreBits(const QString& text, int count) {
    // The size is compared first, so an empty or short text fails before its characters matter:
    // "1010000" passes for 7 and fails for 8.
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == '0' || c == '1'; });
}

// What is wrong with the bits of the request, empty when nothing is.
QString CheckBits(const ExportRequest& r) {
    // Value is a reference to the request's own optional, so a Field must not outlive r; the table
    // is local for that reason.
    struct Field {
        const char* Name;
        const std::optional<QString>& Value;
        bool Taken;
        int Count;
    };
    // For a transaction r.Command is empty, so neither field is taken, and ReadRequest has already
    // refused --address and --data. The check then finds nothing to say.
    const Field fields[] = {{"address", r.Address, TakesAddress(r.Command), 7},
                            {"data", r.Data, TakesData(r.Command), 8}};
    for (const Field& f : fields) {
        // Three cases in turn: given to a command that has no use for it, missing where the
        // command needs it, and given but malformed. With --command start --data 10110001 the
        // first applies, so the user learns that the option is out of place rather than something
        // about its digits.
        if (f.Value && !f.Taken) {
            return QStringLiteral("la commande %1 ne prend pas --%2").arg(r.Command, f.Name);
        }
        if (!f.Value && f.Taken) {
            return QStringLiteral("la commande %1 attend --%2, %3")
                .arg(r.Command, f.Name, Expected(f.Name));
        }
        if (f.Value && !AreBits(*f.Value, f.Count)) {
            return QStringLiteral("--%1 attend %2, pas « %3 »")
                .arg(f.Name, Expected(f.Name), *f.Value);
        }
    }
    return {};
}

// Upper or lower case is accepted ("A4", "a4"). Both --export and --fiche go through here, so they
// know the same sheets.
std::optional<QPageSize::PageSizeId> PageNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("a4")) {
        return QPageSize::A4;
    }
    if (lower == QLatin1String("a3")) {
        return QPageSize::A3;
    }
    if (lower == QLatin1String("letter")) {
        return QPageSize::Letter;
    }
    return std::nullopt;
}

// The file's format: --format's, else the extension's. Empty with the refusal when neither
// gives one, or when they disagree.
std::optional<DiagramFormat> FormatOf(const QCommandLineParser& parser, const ExportRequest& r,
                                      QString& refusal) {
    // The format the extension stands for, if it stands for one. r.File must be filled before this
    // call.
    const std::optional<DiagramFormat> named = FormatOfFile(r.File);
    // Without --format the file's name is the only guide. Standard output has no extension to go
    // by, so it needs the option.
    if (!parser.isSet(Option("format"))) {
        if (r.ToStandardOutput()) {
            refusal = QStringLiteral("--export - (la sortie standard) attend --format vcd, json "
                                     "ou svg");
        } else if (!named) {
            refusal = QStringLiteral("le nom « %1 » ne finit pas par .png, .svg, .pdf, .vcd ou "
                                     ".json (ou --format donne le format)")
                          .arg(r.File);
        }
        return named;
    }
    const QString value = parser.value(Option("format"));
    const std::optional<DiagramFormat> format = FormatNamed(value);
    // An unknown format, then one that standard output cannot take, then one the extension
    // contradicts. A name whose extension says nothing is accepted: --export trace --format vcd
    // works, while --export trace.svg --format vcd is refused.
    if (!format) {
        refusal = QStringLiteral("--format attend %1, pas « %2 »").arg(Expected("format"), value);
    } else if (r.ToStandardOutput() && !IsText(*format)) {
        refusal = QStringLiteral("la sortie standard ne reçoit que du texte : --format vcd, json "
                                 "ou svg, pas %1")
                      .arg(value);
    } else if (!r.ToStandardOutput() && named && *named != *format) {
        refusal = QStringLiteral("le nom « %1 » ne convient pas à --format %2 : son extension "
                                 "dit un autre format")
                      .arg(r.File, value);
    }
    // The refusal itself tells whether a check failed, so the caller must pass it in empty.
    return refusal.isEmpty() ? format : std::nullopt;
}

// The bus's speed; false with the refusal when it is none.
bool ReadSpeed(const QCommandLineParser& parser, bus::Speed& speed, QString& refusal) {
    // Without --speed the value is the option's default, "standard", so this succeeds. A caller
    // for whom the absence of the option means something else must ask isSet() first, as
    // ReadRecordingRequest does.
    const QString value = parser.value(Option("speed"));
    const std::optional<bus::Speed> named = bus::SpeedNamed(value.toStdString());
    if (!named) {
        refusal = QStringLiteral("--speed attend %1, pas « %2 »").arg(Expected("speed"), value);
        return false;
    }
    speed = *named;
    return true;
}

// The transaction, its text and its speed; false with the refusal when any cannot be read
// (the notation's own message names the token, its place and what was expected).
bool ReadTransaction(const QCommandLineParser& parser, ExportRequest& r, QString& refusal,
                     std::string& text) {
    // The speed comes first, so a wrong --speed is refused before the transaction's source is
    // read, which may be standard input.
    if (!ReadSpeed(parser, r.Speed, refusal)) {
        return false;
    }
    // The source turns "-" or "@FICHIER" into the text it designates and writes its own refusal
    // when it cannot.
    const std::optional<std::string> read =
        TransactionSourceText(parser.value(Option("transaction")), refusal);
    if (!read) {
        return false;
    }
    // Handed back beside the parsed form because ReadWorkshop passes the text on, while an export
    // needs r.Transaction only.
    text = *read;
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text);
    if (!parsed.Valid) {
        refusal = QString::fromStdString(parsed.Error.Message());
        return false;
    }
    r.Transaction = parsed.Transaction;
    return true;
}

// The most rows --lignes cuts a picture into.
constexpr int MostPictureRows = 100;

// A whole number from low to high; false with the refusal when the value is none.
bool ReadWhole(const QCommandLineParser& parser, const char* name, int low, int high, int& out,
               QString& refusal) {
    // The value is the typed one or else the option's default, so an option without a default
    // fails here when it is missing. toInt also reports failure for an empty text and for a number
    // too large for an int. On a refusal out keeps its old value. The range is told to the user by
    // Expected(name), whose words must agree with low and high.
    const QString value = parser.value(Option(name));
    bool isNumber = false;
    const int number = value.trimmed().toInt(&isNumber);
    if (!isNumber || number < low || number > high) {
        refusal = QStringLiteral("--%1 attend %2, pas « %3 »").arg(name, Expected(name), value);
        return false;
    }
    out = number;
    return true;
}

// The file's format, the picture's scale and page; the refusal, empty when they do.
QString ReadFileOptions(const QCommandLineParser& parser, ExportRequest& r) {
    // The format is settled first because the checks on --scale, --page and --lignes all depend on
    // it. For --lignes, r.Transaction must be filled as well before this is called.
    QString refusal;
    const std::optional<DiagramFormat> format = FormatOf(parser, r, refusal);
    if (!format) {
        return refusal;
    }
    r.Format = *format;

    const QString scale = parser.value(Option("scale"));
    // "--scale 4" and "--scale x" end in the same refusal: the first is out of range, the second
    // is not a number. Without the option the default "1" passes.
    bool scaleIsNumber = false;
    r.Options.Scale = scale.toInt(&scaleIsNumber);
    if (!scaleIsNumber || r.Options.Scale < 1 || r.Options.Scale > 3) {
        return QStringLiteral("--scale attend %1, pas « %2 »").arg(Expected("scale"), scale);
    }
    // A scale of 1 is let through for any format: it is the default, so it cannot be told from no
    // --scale by its value, and it changes nothing.
    if (r.Options.Scale != 1 && !IsPicture(r.Format)) {
        return QStringLiteral("--scale ne s'applique qu'aux images (.png, .svg, .pdf)");
    }
    // The sheet's name is checked first, then the format, then the clash with --scale, so only one
    // reason is given at a time. Options.Page stays empty without --page, which the test under
    // --lignes relies on.
    if (parser.isSet(Option("page"))) {
        const QString page = parser.value(Option("page"));
        r.Options.Page = PageNamed(page);
        if (!r.Options.Page) {
            return QStringLiteral("--page attend %1, pas « %2 »").arg(Expected("page"), page);
        }
        if (r.Format != DiagramFormat::Pdf) {
            return QStringLiteral("--page ne s'applique qu'aux documents PDF");
        }
        if (r.Options.Scale != 1) {
            return QStringLiteral("--page et --scale ne vont pas ensemble : la feuille donne la "
                                  "taille");
        }
    }
    if (parser.isSet(Option("lignes"))) {
        QString refusal;
        // Rows is written only when the number is in range; without --lignes it keeps the
        // request's initial value.
        if (!ReadWhole(parser, "lignes", 1, MostPictureRows, r.Rows, refusal)) {
            return refusal;
        }
        // Cutting into rows needs both a transaction and a picture: a command's picture is
        // refused, and so are the signals of a transaction.
        if (!r.Transaction || !IsPicture(r.Format)) {
            return QStringLiteral("--lignes ne s'applique qu'à l'image (.png, .svg, .pdf) d'une "
                                  "--transaction");
        }
        if (r.Options.Page) {
            return QStringLiteral("--lignes et --page ne vont pas ensemble : la feuille coupe "
                                  "le chronogramme à sa largeur");
        }
    }
    return {};
}

ParsedCommandLine Exported(const ExportRequest& r) {
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Export;
    out.Request = r;
    return out;
}

// --- Recordings of a logic analyser: --analyse, and --export with --capture.

// The first option set among names that is not one of allowed, if any.
std::optional<QString> OptionBesides(const QCommandLineParser& parser,
                                     std::initializer_list<const char*> allowed) {
    // Walks the table of options with a value only, so the flags --atelier and --portrait escape
    // it and a caller that minds them must test them itself. The name returned is the first in the
    // table's order, not the first typed.
    for (const ValueOption& v : ValueOptions()) {
        const QString name = v.Option.names().constFirst();
        const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                    [&](const char* a) { return name == QLatin1String(a); });
        if (parser.isSet(v.Option) && !ok) {
            return name;
        }
    }
    return std::nullopt;
}

// The recording of --analyse or --capture and what is said beside it (the speed to judge
// at, where the caller lets --speed go with it); false with the refusal when a value cannot
// be read. A rate outside what a recording can have is the reader's to refuse, with the
// file's name.
bool ReadRecordingRequest(const QCommandLineParser& parser, const char* fileOption,
                          RecordingRequest& request, QString& refusal) {
    request.File = parser.value(Option(fileOption));
    // Catches an empty value, as in "--analyse=". Whether the file exists is not looked at here.
    if (request.File.isEmpty()) {
        refusal = QStringLiteral("--%1 attend %2").arg(fileOption, Expected(fileOption));
        return false;
    }
    // Left unset when the option is absent. A name and a number are both kept as text: only the
    // recording can tell which channel they mean.
    if (parser.isSet(Option("scl"))) {
        request.Words.Scl = parser.value(Option("scl")).toStdString();
    }
    if (parser.isSet(Option("sda"))) {
        request.Words.Sda = parser.value(Option("sda")).toStdString();
    }
    if (parser.isSet(Option("rate"))) {
        const QString rate = parser.value(Option("rate"));
        // "1,5 MHz" as well as "1.5MHz".
        request.Words.Rate =
            capture::ParseSampleRate(QString(rate).replace(',', '.').toStdString());
        // The parse gives nothing for a text that is no rate. The refusal quotes the rate as
        // typed, with its comma, not the text changed for the parser.
        if (!request.Words.Rate) {
            refusal = QStringLiteral("--rate attend %1, pas « %2 »").arg(Expected("rate"), rate);
            return false;
        }
    }
    // isSet() matters here: --speed has "standard" as its default, so reading it unasked would
    // impose 100 kHz on each recording instead of leaving the speed to be found from the clock.
    if (parser.isSet(Option("speed"))) {
        bus::Speed speed = bus::Speed::Standard;
        if (!ReadSpeed(parser, speed, refusal)) {
            return false;
        }
        request.Words.Speed = speed;
    }
    return true;
}

// --analyse FILE [--scl --sda --rate --speed --format text|json].
ParsedCommandLine ReadAnalysis(const QCommandLineParser& parser, bool workshop) {
    // --format is allowed but is read below and not by FormatOf, because the values differ here:
    // text or json.
    const std::optional<QString> other =
        OptionBesides(parser, {"analyse", "scl", "sda", "rate", "speed", "format"});
    // --atelier is a flag that OptionBesides cannot see, so it arrives as workshop. When it is the
    // only intruder, other is empty and value_or supplies its name for the message.
    if (other || workshop) {
        return Refused(QStringLiteral("--analyse ne va qu'avec --scl, --sda, --rate, --speed et "
                                      "--format, pas --%1")
                           .arg(other.value_or(QStringLiteral("atelier"))));
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Analyse;
    RecordingRequest request;
    QString refusal;
    if (!ReadRecordingRequest(parser, "analyse", request, refusal)) {
        return Refused(refusal);
    }
    // Lower case for the comparison, so "JSON" is accepted; the refusal below quotes the value as
    // it was typed.
    const QString format = parser.value(Option("format")).toLower();
    if (parser.isSet(Option("format")) && format != QLatin1String("text") &&
        format != QLatin1String("json")) {
        return Refused(QStringLiteral("--analyse écrit en text ou en json : --format attend "
                                      "text ou json, pas « %1 »")
                           .arg(parser.value(Option("format"))));
    }
    // Without --format the value is empty, which makes the output text.
    out.Json = format == QLatin1String("json");
    out.Recording = request;
    return out;
}

// --export OUT --capture FILE --index N [--scl --sda --rate --format].
ParsedCommandLine ReadCaptureExport(const QCommandLineParser& parser) {
    // --scale and --page are let through so that ReadFileOptions judges them and gives its more
    // exact reason. --speed is not in the list, so it is refused.
    const std::optional<QString> other = OptionBesides(
        parser, {"export", "capture", "index", "scl", "sda", "rate", "format", "scale", "page"});
    if (other) {
        return Refused(QStringLiteral("--%1 ne va pas avec --capture, qui enregistre une "
                                      "transaction de l'enregistrement telle qu'elle est")
                           .arg(*other));
    }
    // --capture itself is known to be set, since ReadRequest tests it before coming here. These
    // two have no default to fall back on.
    for (const char* needed : {"export", "index"}) {
        if (!parser.isSet(Option(needed))) {
            return Refused(QStringLiteral("il manque --%1 (%2)").arg(needed, Expected(needed)));
        }
    }
    ExportRequest r;
    r.File = parser.value(Option("export"));
    RecordingRequest capture;
    QString refusal;
    if (!ReadRecordingRequest(parser, "capture", capture, refusal)) {
        return Refused(refusal);
    }
    r.Capture = capture;
    const QString index = parser.value(Option("index"));
    bool isNumber = false;
    // Only the lower bound can be checked: how many transactions there are is known once the
    // recording has been read.
    r.Index = index.toInt(&isNumber);
    if (!isNumber || r.Index < 1) {
        return Refused(
            QStringLiteral("--index attend %1, pas « %2 »").arg(Expected("index"), index));
    }
    refusal = ReadFileOptions(parser, r);
    if (!refusal.isEmpty()) {
        return Refused(refusal);
    }
    // Comes after ReadFileOptions because the format may come from the extension: "--export t.png"
    // is refused here although --format was never typed. VCD and JSON go on.
    if (IsPicture(r.Format)) {
        return Refused(QStringLiteral("l'image d'une transaction enregistrée ne s'enregistre "
                                      "pas encore : ses signaux, oui (.vcd, .json)"));
    }
    return Exported(r);
}

// Reads the request from the parsed options; Refuse with the reason when it cannot be run.
ParsedCommandLine ReadRequest(const QCommandLineParser& parser) {
    // An export from a recording has rules and options of its own, so it leaves before the checks
    // on --command and --transaction, which would demand one of them.
    if (parser.isSet(Option("capture"))) {
        return ReadCaptureExport(parser);
    }
    const bool transaction = parser.isSet(Option("transaction"));
    // Contradictions are refused before missing options, so the user is not asked to add --export
    // to a request that could not run anyway.
    if (transaction && parser.isSet(Option("command"))) {
        return Refused(QStringLiteral("--transaction et --command ne vont pas ensemble : l'une "
                                      "ou l'autre dit ce qui se déroule"));
    }
    if (!transaction && parser.isSet(Option("speed"))) {
        // The commands are the window's, which runs them at 100 kHz only: a speed asked for
        // them would be silently lost.
        return Refused(QStringLiteral("--speed ne s'applique qu'à --transaction : les "
                                      "commandes de la fenêtre se déroulent à 100 kHz"));
    }
    if (!parser.isSet(Option("export"))) {
        return Refused(QStringLiteral("il manque --export (%1)").arg(Expected("export")));
    }
    // Past this point exactly one of --transaction and --command is set.
    if (!transaction && !parser.isSet(Option("command"))) {
        return Refused(QStringLiteral("il manque --command (%1) ou --transaction (%2)")
                           .arg(Expected("command"), Expected("transaction")));
    }
    ExportRequest r;
    r.File = parser.value(Option("export"));
    if (transaction) {
        // Refused here and not left to CheckBits, whose message names the command: a transaction
        // has none, and the sentence would have a hole in it.
        for (const char* name : {"address", "data"}) {
            if (parser.isSet(Option(name))) {
                return Refused(QStringLiteral("--%1 va avec --command ; une transaction écrit "
                                              "ses adresses et ses octets elle-même")
                                   .arg(name));
            }
        }
        QString refusal;
        // Required by ReadTransaction but not used afterwards: an export works from r.Transaction.
        std::string text;
        if (!ReadTransaction(parser, r, refusal, text)) {
            return Refused(refusal);
        }
    } else {
        r.Command = parser.value(Option("command"));
        // The name must match exactly, capitals included.
        const auto named = std::find_if(std::begin(Commands), std::end(Commands),
                                        [&](const auto& c) { return r.Command == c.first; });
        if (named == std::end(Commands)) {
            return Refused(
                QStringLiteral("--command attend %1, pas « %2 »").arg(CommandsExpected, r.Command));
        }
        // address-write and address-read share one mode, so r.Command has to stay in the request:
        // it alone still says which of the two was asked for.
        r.Mode = named->second;
    }
    // Set only when typed, so that CheckBits can tell an option left out from one given an empty
    // value.
    if (parser.isSet(Option("address"))) {
        r.Address = parser.value(Option("address"));
    }
    if (parser.isSet(Option("data"))) {
        r.Data = parser.value(Option("data"));
    }
    QString refusal = CheckBits(r);
    if (!refusal.isEmpty()) {
        return Refused(refusal);
    }
    // Must follow ReadTransaction, since --lignes is accepted only when r.Transaction is filled.
    refusal = ReadFileOptions(parser, r);
    if (!refusal.isEmpty()) {
        return Refused(refusal);
    }
    return Exported(r);
}

// --atelier --capture FILE [--scl --sda --rate --speed]: the workshop on a recording.
ParsedCommandLine ReadWorkshopCapture(const QCommandLineParser& parser) {
    // --index is not in the list: the workshop opens the whole recording, so a transaction's
    // number is refused along with the export options.
    const std::optional<QString> other =
        OptionBesides(parser, {"capture", "scl", "sda", "rate", "speed"});
    if (other) {
        return Refused(QStringLiteral("--atelier --capture ne va qu'avec --scl, --sda, --rate et "
                                      "--speed, pas --%1")
                           .arg(*other));
    }
    RecordingRequest request;
    QString refusal;
    if (!ReadRecordingRequest(parser, "capture", request, refusal)) {
        return Refused(refusal);
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::OpenWorkshop;
    // The speed travels in Recording.Words and not in out.Speed, which keeps its initial value,
    // and Text stays empty because no transaction was typed.
    out.Recording = request;
    return out;
}

// --fiche SHEET [--corrige KEY] [--moodle QUIZ] --exercices N --niveau L --graine S
// [--page PAPER] [--portrait].
ParsedCommandLine ReadWorksheet(const QCommandLineParser& parser, bool portrait, bool workshop) {
    // --portrait is allowed, so the caller passes it on instead of having it refused; --atelier is
    // refused. Neither flag can be seen by OptionBesides.
    const std::optional<QString> other = OptionBesides(
        parser, {"fiche", "corrige", "moodle", "exercices", "niveau", "graine", "page"});
    if (other || workshop) {
        return Refused(QStringLiteral("--%1 ne va pas avec --fiche ni --moodle, qui écrivent des "
                                      "exercices")
                           .arg(other.value_or(QStringLiteral("atelier"))));
    }
    const bool sheet = parser.isSet(Option("fiche"));
    const bool moodle = parser.isSet(Option("moodle"));
    // ParseCommandLine calls this only when one of --fiche, --corrige and --moodle is set, so with
    // neither sheet nor quiz it is --corrige that stands alone.
    if (!sheet && !moodle) {
        const char* alone = parser.isSet(Option("corrige")) ? "corrige" : nullptr;
        return Refused(alone != nullptr
                           ? QStringLiteral("--corrige va avec --fiche : c'est le corrigé de la "
                                            "fiche")
                           : QStringLiteral("il manque --fiche (%1) ou --moodle (%2)")
                                 .arg(Expected("fiche"), Expected("moodle")));
    }
    // Paper means something for the sheet only; a quiz has none. When both options are there
    // --portrait is the one named.
    if (!sheet && (portrait || parser.isSet(Option("page")))) {
        return Refused(QStringLiteral("--%1 va avec --fiche : elle dit la feuille où l'imprimer")
                           .arg(portrait ? "portrait" : "page"));
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::Worksheet;
    WorksheetRequest& r = out.Sheets;
    // Each option beside the field it fills. The pointers lead into out, which is why it is
    // declared before the table. A field whose option is absent stays empty, and so means that
    // this file is not wanted.
    const std::pair<const char*, QString*> files[] = {
        {"fiche", &r.Sheet}, {"corrige", &r.AnswerKey}, {"moodle", &r.Moodle}};
    for (const auto& [name, file] : files) {
        if (!parser.isSet(Option(name))) {
            continue;
        }
        *file = parser.value(Option(name));
        // The quiz is XML and may go to standard output as "-". The sheet and its key are PDF, so
        // "--fiche -" falls through to the extension test and is refused. The test ignores case:
        // "Fiche.PDF" passes.
        const bool quiz = QLatin1String(name) == QLatin1String("moodle");
        if (quiz && *file == QLatin1String("-")) {
            continue;
        }
        if (!file->endsWith(quiz ? QLatin1String(".xml") : QLatin1String(".pdf"),
                            Qt::CaseInsensitive)) {
            return Refused(
                QStringLiteral("--%1 attend %2, pas « %3 »").arg(name, Expected(name), *file));
        }
    }
    // The key's name is empty without --corrige, and two empty names must not count as the same
    // file; hence the first test.
    if (!r.AnswerKey.isEmpty() && r.AnswerKey == r.Sheet) {
        return Refused(QStringLiteral("--fiche et --corrige nomment le même fichier « %1 » : le "
                                      "corrigé effacerait la fiche")
                           .arg(r.Sheet));
    }
    // --niveau has a default, meant for the exercise window, so reading its value would not show
    // that it is missing. A sheet must be told its level and its first number.
    for (const char* needed : {"niveau", "graine"}) {
        if (!parser.isSet(Option(needed))) {
            return Refused(QStringLiteral("il manque --%1 (%2)").arg(needed, Expected(needed)));
        }
    }
    QString refusal;
    // The || stops at the first value that fails, so refusal holds one reason. Without --exercices
    // its default of 4 is read. Typed without a number it has been turned into an empty value by
    // ParseCommandLine, which ReadWhole refuses.
    if (!ReadWhole(parser, "exercices", 1, MostWorksheetExercises, r.Count, refusal) ||
        !ReadWhole(parser, "niveau", exercises::FirstLevel, exercises::LastLevel, r.Level,
                   refusal) ||
        !ReadWhole(parser, "graine", exercises::FirstSeed, exercises::LastSeed, r.Seed, refusal)) {
        return Refused(refusal);
    }
    if (parser.isSet(Option("page"))) {
        const QString page = parser.value(Option("page"));
        const std::optional<QPageSize::PageSizeId> named = PageNamed(page);
        if (!named) {
            return Refused(
                QStringLiteral("--page attend %1, pas « %2 »").arg(Expected("page"), page));
        }
        // Without --page the size keeps the request's initial value.
        r.Paper.Size = *named;
    }
    r.Paper.Orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    return out;
}

// --atelier [--transaction TEXT] [--speed SPEED]: the workshop's start.
ParsedCommandLine ReadWorkshop(const QCommandLineParser& parser) {
    // A recording and a typed transaction are two ways of starting the workshop, with different
    // options beside them, so they part before the check below, which would refuse --capture.
    if (parser.isSet(Option("capture"))) {
        return ReadWorkshopCapture(parser);
    }
    for (const ValueOption& v : ValueOptions()) {
        const QString name = v.Option.names().constFirst();
        if (parser.isSet(v.Option) && name != QLatin1String("transaction") &&
            name != QLatin1String("speed")) {
            return Refused(QStringLiteral("--atelier ne va qu'avec --transaction et --speed, "
                                          "pas --%1")
                               .arg(name));
        }
    }
    ExportRequest r;
    QString refusal;
    std::string text;
    // ReadTransaction reads the speed itself, so the two branches both fill r.Speed. Without a
    // transaction text stays empty.
    const bool read = parser.isSet(Option("transaction"))
                          ? ReadTransaction(parser, r, refusal, text)
                          : ReadSpeed(parser, r.Speed, refusal);
    if (!read) {
        return Refused(refusal);
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::OpenWorkshop;
    // The text the source gave, not the option's value: for "@FICHIER" it is the file's content.
    // It has already been parsed once, so a notation that cannot be read is refused on the command
    // line and not in the window.
    out.Text = QString::fromStdString(text);
    out.Speed = r.Speed;
    return out;
}

// --exercices [--niveau L] [--graine S] [--type SORTE]: the exercise window's start.
ParsedCommandLine ReadExercises(const QCommandLineParser& parser) {
    // The paper and file options are absent from the list; those of a worksheet have been sent to
    // ReadWorksheet before this is reached.
    const std::optional<QString> other =
        OptionBesides(parser, {"exercices", "niveau", "graine", "type"});
    if (other) {
        return Refused(QStringLiteral("--exercices ne va qu'avec --niveau, --graine et --type, "
                                      "pas --%1")
                           .arg(*other));
    }
    // ParseCommandLine has given a bare --exercices an empty value, so anything left here was
    // typed after it: "--exercices 3" is refused, since a count belongs to a worksheet.
    if (!parser.value(Option("exercices")).isEmpty()) {
        return Refused(QStringLiteral("--exercices seule ouvre la fenêtre des exercices : pas de "
                                      "nombre « %1 » après elle")
                           .arg(parser.value(Option("exercices"))));
    }
    ParsedCommandLine out;
    out.What = ParsedCommandLine::OpenExercises;
    // A number within its range, or the refusal.
    auto number = [&](const char* name, int first, int last, int& value) {
        // On failure the lambda replaces the whole of out by the refusal, so its caller must
        // return out at once and must not go on filling it.
        const QString text = parser.value(Option(name));
        bool ok = false;
        value = text.toInt(&ok);
        if (!ok || value < first || value > last) {
            out = Refused(
                QStringLiteral("--%1 attend %2, pas « %3 »").arg(name, Expected(name), text));
            return false;
        }
        return true;
    };
    ExerciseChoice choice;
    // Without --niveau its default of 1 is read and passes.
    if (!number("niveau", exercises::FirstLevel, exercises::LastLevel, choice.Level)) {
        return out;
    }
    // --graine has no default, so its absence must be tested: read anyway, the empty value would
    // be refused. Seed then stays empty, which leaves the choice of a number to the window.
    if (parser.isSet(Option("graine"))) {
        int seed = 0;
        if (!number("graine", exercises::FirstSeed, exercises::LastSeed, seed)) {
            return out;
        }
        choice.Seed = seed;
    }
    const QString type = parser.value(Option("type"));
    // The accepted words are the slugs of exercises::Kinds, so a kind added there is accepted here
    // at once, but the words in the option table have to be brought up to date by hand. Without
    // --type the default is "lire".
    const auto kind = std::find_if(
        std::begin(exercises::Kinds), std::end(exercises::Kinds),
        [&](exercises::Kind k) { return type == QString::fromStdString(exercises::KindSlug(k)); });
    if (kind == std::end(exercises::Kinds)) {
        return Refused(QStringLiteral("--type attend %1, pas « %2 »").arg(Expected("type"), type));
    }
    choice.Kind = *kind;
    out.Exercise = choice;
    return out;
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& typed) {
    // "--exercices" alone (the last argument, or another option after it) opens the exercise
    // window: it is read as given an empty value.
    QStringList arguments = typed;
    // Starts at 1 because the first argument is the program's name. "--exercices --niveau 2"
    // becomes "--exercices= --niveau 2"; left alone, the parser would take "--niveau" as the
    // number of exercises. "--exercices 5" is not touched.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--exercices") &&
            (i + 1 == arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-')))) {
            arguments[i] = QStringLiteral("--exercices=");
        }
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Trameline : chronogrammes animés du bus I2C.\n"
        "Sans argument, ouvre la fenêtre. Avec --export, déroule une commande (--command)\n"
        "ou une transaction (--transaction) sans fenêtre et enregistre l'image du\n"
        "chronogramme (.png, .svg, .pdf) ou ses signaux (.vcd pour un analyseur logique,\n"
        ".json pour WaveDrom). Avec --atelier, ouvre l'atelier de trames. Avec --analyse,\n"
        "explique l'enregistrement d'un analyseur logique, transaction par transaction.\n"
        "Avec --fiche, --corrige ou --moodle, écrit des exercices pour une classe : une\n"
        "fiche à imprimer, son corrigé ou un questionnaire Moodle."));
    // Declared by hand as a plain option: its effect is decided below, where help can be refused
    // beside other arguments. The long name comes last because the messages use constLast() to
    // name an option.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version."));
    const QCommandLineOption atelier(
        QStringLiteral("atelier"),
        QStringLiteral("Ouvre l'atelier de trames (il faut un écran), sur --transaction si elle "
                       "est donnée, à la vitesse --speed."));
    const QCommandLineOption portrait(
        QStringLiteral("portrait"),
        QStringLiteral("Imprime la fiche (--fiche) en portrait plutôt qu'en paysage."));
    // Flags and options with a value together: the parser is given this list, and the check for
    // options given twice runs through it, so an option missing from it would be unknown.
    QList<QCommandLineOption> all = {help, version, atelier, portrait};
    for (const ValueOption& v : ValueOptions()) {
        all.append(v.Option);
    }
    parser.addOptions(all);

    // parse() reports an error and returns, where process() would print it and end the program
    // itself. That leaves the wording and the exit status to this code.
    if (!parser.parse(arguments)) {
        // The dash shown follows the name's length: "-x" for one letter, "--truc" for a longer
        // name.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            return Refused(QStringLiteral("option inconnue « %1%2 » (voir trameline --help)")
                               .arg(name.size() == 1 ? "-" : "--", name));
        }
        // An option that lacks its value can only be the last argument, since otherwise the parser
        // takes the next argument as the value. So looking at the last one is enough to name it.
        for (const ValueOption& v : ValueOptions()) {
            const QString name = v.Option.names().constFirst();
            if (arguments.constLast() == QLatin1String("--") + name) {
                return Refused(
                    QStringLiteral("il manque la valeur de --%1 (%2)").arg(name, v.Expected));
            }
        }
        // What is left, such as a value given to a flag ("--atelier=1"), is told in Qt's own
        // words.
        return Refused(parser.errorText());
    }
    // Each option once: a second value would silently win over the first.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption& option : all) {
        // optionNames() lists a name as many times as it was typed. Looking it up among all the
        // option's names makes "-h --help" count as twice the same one.
        const auto times = std::count_if(given.begin(), given.end(), [&](const QString& name) {
            return option.names().contains(name);
        });
        if (times > 1) {
            return Refused(QStringLiteral("--%1 est donnée %2 fois : une seule est attendue")
                               .arg(option.names().constLast())
                               .arg(times));
        }
    }
    for (const QCommandLineOption* alone : {&help, &version}) {
        // Two arguments are the program's name and the option itself; a third is one too many.
        if (parser.isSet(*alone) && arguments.size() > 2) {
            return Refused(QStringLiteral("--%1 s'emploie seule, sans autre argument")
                               .arg(alone->names().constLast()));
        }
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
        // TRAMELINE_VERSION must be a string literal: the compiler joins it to its neighbours, and
        // a number or a variable would not compile here.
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
    // No request takes a bare word, so one usually means that an option's name was forgotten
    // before it.
    if (!parser.positionalArguments().isEmpty()) {
        return Refused(QStringLiteral("argument inattendu « %1 » : chaque valeur suit son option "
                                      "(--data 10110001)")
                           .arg(parser.positionalArguments().constFirst()));
    }
    // From here the order of the tests decides who reads the request. Each reader refuses the
    // options that do not go with it, so the first that matches must be the one whose message
    // helps most.
    if (parser.isSet(Option("analyse"))) {
        return ReadAnalysis(parser, parser.isSet(atelier));
    }
    // With --capture these options are in their place, and whichever reader takes the request
    // checks them. --analyse has already left, with its own list.
    if (!parser.isSet(Option("capture"))) {
        // The options that say something of a recording, and what they go with.
        const std::pair<const char*, const char*> aboutRecordings[] = {
            {"scl", "--analyse ou --capture"},
            {"sda", "--analyse ou --capture"},
            {"rate", "--analyse ou --capture"},
            {"index", "--capture"},
        };
        for (const auto& [name, with] : aboutRecordings) {
            if (parser.isSet(Option(name))) {
                return Refused(QStringLiteral("--%1 va avec %2 : elle dit quelque chose d'un "
                                              "enregistrement")
                                   .arg(name, with));
            }
        }
    }
    // Before the tests on --portrait, --exercices, --niveau and --graine, because a worksheet
    // takes all four. Later they would be refused, or would open the exercise window.
    if (parser.isSet(Option("fiche")) || parser.isSet(Option("corrige")) ||
        parser.isSet(Option("moodle"))) {
        return ReadWorksheet(parser, parser.isSet(portrait), parser.isSet(atelier));
    }
    // A worksheet has already gone its way, so --portrait has nothing left to apply to.
    if (parser.isSet(portrait)) {
        return Refused(QStringLiteral("--portrait va avec --fiche : elle dit la feuille où "
                                      "imprimer la fiche"));
    }
    if (parser.isSet(Option("exercices"))) {
        // Tested here because --atelier is a flag, which the OptionBesides call in ReadExercises
        // would let pass unnoticed.
        if (parser.isSet(atelier)) {
            return Refused(QStringLiteral("--exercices et --atelier ne vont pas ensemble : "
                                          "chacune ouvre sa fenêtre"));
        }
        return ReadExercises(parser);
    }
    // Both users of these options have returned by now, so one that is still set would have no
    // effect. It is refused instead of being ignored.
    for (const char* name : {"niveau", "graine", "type"}) {
        if (parser.isSet(Option(name))) {
            return Refused(
                QStringLiteral("--%1 va avec --exercices (la fenêtre), --fiche ou --moodle")
                    .arg(name));
        }
    }
    if (parser.isSet(atelier)) {
        return ReadWorkshop(parser);
    }
    // All that remains is an export, including one with --capture. ReadRequest also answers a
    // request with nothing to do, by naming the option that is missing.
    return ReadRequest(parser);
}
