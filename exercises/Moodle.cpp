// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Moodle.h"

#include "bus/Narration.h"
#include "exercises/AnswerKey.h"
#include "exercises/Fields.h"
#include "exercises/Mistakes.h"
#include "exercises/Places.h"

namespace exercises {

namespace {

// Text for XML's character data and attributes; characters XML 1.0 does not allow are left
// out.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Bytes of accented letters in UTF-8 are 0x80 or more and would be negative in a signed
        // char; read as unsigned, they pass the test below instead of being dropped as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                out += c;
            }
        }
    }
    return out;
}

// Text in the question's HTML, which is then written as XML text.
std::string Html(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // This is the first of two layers: "<" becomes "&lt;" here, then "&amp;lt;" in the XML, so
        // the importer gets back HTML that shows a plain "<".
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

// Standard Base64 with padding, on one line without breaks.
std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each group of three bytes, rounded up: 4 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned long group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Bytes missing from the last group count as zero, so the shifts below stay the same
            // for a short group.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 digits and the rest is padding: the single byte "M", 0x4D, gives
            // "TQ==".
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// An answer in a cloze blank: Moodle reads }, #, ~, /, " and \ as its own unless escaped.
std::string ClozeEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '}' || c == '#' || c == '~' || c == '/' || c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return Html(out);
}

// A blank whose right answers are all those given, the case of letters ignored.
std::string ShortAnswer(const std::vector<std::string>& right) {
    std::string blank = "{1:SHORTANSWER:";
    for (std::size_t i = 0; i < right.size(); ++i) {
        // The tilde separates the answers and the equals sign marks each as right: 0x50 and
        // 1010000 give {1:SHORTANSWER:=0x50~=1010000}.
        blank += (i ? "~=" : "=") + ClozeEscaped(right[i]);
    }
    return blank + "}";
}

// A menu of choices, in the order given, one of them right.
std::string Menu(const std::vector<std::string>& choices, const std::string& right) {
    std::string blank = "{1:MULTICHOICE:";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        blank +=
            (i ? "~" : "") + std::string(choices[i] == right ? "=" : "") + ClozeEscaped(choices[i]);
    }
    return blank + "}";
}

// Inserts its argument as it is, so plain text must go through Html first.
std::string Paragraph(const std::string& html) {
    return "<p>" + html + "</p>";
}

std::string ReadingBlanks(const Exercise& exercise) {
    std::string html;
    for (const Field& f : exercise.Fields) {
        std::string blank;
        switch (f.Kind) {
        case FieldKind::Condition:
            blank = Menu({"S", "Sr", "P"}, f.Answer);
            break;
        case FieldKind::Address:
        case FieldKind::Byte: {
            // Skips the "0x" and reads the rest as hexadecimal, so the answer must be in the
            // canonical form: "0x50" gives 80.
            const int value = std::stoi(f.Answer.substr(2), nullptr, 16);
            // The width keeps the leading zeros in the binary answer: 0x08 is 0001000 as an
            // address and 00001000 as a byte.
            const int digits = IsTenBit(f) ? 10 : f.Kind == FieldKind::Address ? 7 : 8;
            blank = ShortAnswer({f.Answer, bus::Binary(value, digits)});
            break;
        }
        case FieldKind::Direction:
            blank = Menu({"W", "R"}, f.Answer);
            break;
        case FieldKind::Acknowledge:
            // The key uses the notation's "A", the menu the full words; an answer other than "A"
            // counts as NACK.
            blank = Menu({"ACK", "NACK"}, f.Answer == "A" ? "ACK" : "NACK");
            break;
        case FieldKind::Stretch:
            // Drops the tilde, so "~3" becomes 3; the final 0 is the tolerance, which accepts only
            // that number.
            blank = "{1:NUMERICAL:=" + f.Answer.substr(1) + ":0}";
            break;
        }
        html += Paragraph(Html(f.Label) + " : " + blank);
    }
    return Paragraph("Adresses et octets en hexadécimal (0x50) ou en binaire (1010000) ; "
                     "l'étirement en périodes d'horloge.") +
           html;
}

// Each stop gives two separate blanks, the level and the driver, so one can be right without the
// other.
std::string PredictionBlanks(const Exercise& exercise) {
    std::string html;
    for (std::size_t i = 0; i < exercise.Stops.size(); ++i) {
        const Stop& stop = exercise.Stops[i];
        html += Paragraph(std::to_string(i + 1) + ". " + Html(stop.Question) +
                          " Niveau : " + Menu({"0", "1"}, Bit(stop.Level)) + " ; piloté par : " +
                          Menu({WhoWord(Who::Master), WhoWord(Who::Slave), WhoWord(Who::Nobody)},
                               WhoWord(stop.Driver)));
    }
    return html;
}

std::string MistakeBlanks(const Exercise& exercise) {
    std::vector<std::string> kinds;
    for (MistakeKind kind : MistakeKinds) {
        kinds.push_back(MistakeTitle(kind));
    }
    // The phases, numbered so that two alike stay apart.
    std::vector<std::string> phases;
    // The slot recorded by PutMistake leads to its element, which is the phase to find. For a
    // missing repeated START, that is the byte sent in its place.
    const int element =
        exercise.Played.Slots[static_cast<std::size_t>(exercise.Error.Slot)].Element;
    std::string right;
    for (int i = 0; i < static_cast<int>(exercise.Shown.Elements.size()); ++i) {
        phases.push_back(std::to_string(i + 1) + ". " + bus::PhaseTitle(exercise.Shown, i));
        if (i == element) {
            right = phases.back();
        }
    }
    return Paragraph("Quelle est l'erreur ? " + Menu(kinds, MistakeTitle(exercise.Error.Kind))) +
           Paragraph("Dans quelle phase se trouve-t-elle ? " + Menu(phases, right));
}

std::string CompletionBlanks(const Exercise& exercise) {
    std::string html = Paragraph("Niveaux de SDA, un chiffre par bit (0 ou 1), dans l'ordre :");
    for (const ElementBits& e : BitsOf(exercise)) {
        // One blank holds all the bits of an element, so they are marked together and not one by
        // one.
        html += Paragraph(Html(bus::PhaseTitle(exercise.Shown, e.Element)) + " : " +
                          ShortAnswer({e.Bits}));
    }
    return html;
}

std::string Blanks(const Exercise& exercise) {
    switch (exercise.Of) {
    case Kind::Reading:
        return ReadingBlanks(exercise);
    case Kind::Prediction:
        return PredictionBlanks(exercise);
    case Kind::FindMistake:
        return MistakeBlanks(exercise);
    case Kind::Completion:
        // Completion leaves the switch for the return below.
        break;
    }
    return CompletionBlanks(exercise);
}

// Gives the answers first, then a list that tells the transaction phase by phase.
std::string Feedback(const Exercise& exercise) {
    std::string html;
    for (const std::string& line : Answers(exercise)) {
        html += Paragraph(Html(line));
    }
    html += "<ul>";
    for (const std::string& line : PhaseSentences(exercise)) {
        html += "<li>" + Html(line) + "</li>";
    }
    return html + "</ul>";
}

std::string Text(const std::string& indent, const std::string& text) {
    // Adds the XML layer of escaping, so callers pass HTML or plain text not yet escaped for XML.
    return indent + "<text>" + XmlEscaped(text) + "</text>\n";
}

std::string Question(const Exercise& exercise, const PictureSource& picture) {
    const std::string id = QuestionId(exercise);
    // Without a picture source, or when it returns nothing, the question is written with no image
    // and no file.
    const std::string png = picture ? picture(exercise) : std::string();
    std::string html = Paragraph(Html(exercise.Question));
    if (!png.empty()) {
        // Moodle replaces @@PLUGINFILE@@ with the place of the question's own files, so this name
        // must equal that of the file element written below.
        html += Paragraph("<img src=\"@@PLUGINFILE@@/" + id + ".png\" alt=\"" +
                          Html("Chronogramme de l'" + Label(exercise)) + "\" />");
    }
    html += Blanks(exercise);
    std::string q = "  <question type=\"cloze\">\n    <name>\n";
    q += Text("      ", "Exercice " + std::to_string(exercise.Seed) + ", niveau " +
                            std::to_string(exercise.Level) + " : " + KindTitle(exercise.Of));
    q += "    </name>\n    <questiontext format=\"html\">\n" + Text("      ", html);
    if (!png.empty()) {
        // The picture travels inside the question's text element, encoded, so the quiz is a single
        // document.
        q += "      <file name=\"" + XmlEscaped(id) + ".png\" path=\"/\" encoding=\"base64\">" +
             Base64(png) + "</file>\n";
    }
    q += "    </questiontext>\n    <generalfeedback format=\"html\">\n" +
         Text("      ", Feedback(exercise)) + "    </generalfeedback>\n";
    q += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
    q += "    <idnumber>" + XmlEscaped(id) + "</idnumber>\n  </question>\n";
    return q;
}

// A pseudo-question that holds no exercise: on import, Moodle files the questions after it under
// this path.
std::string Category(int level) {
    return "  <question type=\"category\">\n    <category>\n" +
           Text("      ", "$course$/top/Trameline/Niveau " + std::to_string(level)) +
           "    </category>\n  </question>\n";
}

} // namespace

// Built from the seed, level and kind alone, so the same exercise gets the same identifier each
// time. It also names the picture.
std::string QuestionId(const Exercise& exercise) {
    return "trameline-" + std::to_string(exercise.Seed) + "-" + std::to_string(exercise.Level) +
           "-" + KindSlug(exercise.Of);
}

std::string MoodleQuiz(const std::vector<Exercise>& exercises, const PictureSource& picture) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    int level = 0;
    for (const Exercise& exercise : exercises) {
        // A category is written whenever the level differs from the previous exercise's. Exercises
        // should come grouped by level: 1, 1, 2 writes two categories, while 1, 2, 1 writes three.
        if (exercise.Level != level) {
            level = exercise.Level;
            xml += Category(level);
        }
        xml += Question(exercise, picture);
    }
    return xml + "</quiz>\n";
}

} // namespace exercises
