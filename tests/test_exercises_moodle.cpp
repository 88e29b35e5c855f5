// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises as a Moodle quiz, read back by a real XML parser (python3's xml.etree)
// against Moodle's documented structure: categories, embedded-answers questions whose blanks
// hold the exercises' answers, pictures embedded in base64 and referenced @@PLUGINFILE@@,
// and text escaped for XML.
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "exercises/AnswerKey.h"
#include "exercises/Exercise.h"
#include "exercises/Mistakes.h"
#include "exercises/Moodle.h"
#include "exercises/Places.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace exercises;

namespace {

// Reads a quiz as Moodle's XML format documents it, refuses what breaks it, and says what it
// found: the categories, then per question its name and idnumber, its text without the
// blanks, its pictures decoded, and its blanks with their right answers and choices.
const char* const Reader = R"PY(
import base64, html, html.parser, re, sys, xml.etree.ElementTree as ET

def fail(why):
    print("refusé\t" + why)
    sys.exit(1)

BLANK = re.compile(r"\{(\d*):(SHORTANSWER|SA|MW|SHORTANSWER_C|SAC|MWC|NUMERICAL|NM|"
                   r"MULTICHOICE|MC|MULTICHOICE_V|MCV|MULTICHOICE_H|MCH|MULTICHOICE_S|MCS|"
                   r"MULTIRESPONSE|MR):((?:\\.|[^}\\])*)\}")

def split(text, mark):
    parts, part, i = [], "", 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            part += text[i:i + 2]
            i += 2
            continue
        if text[i] == mark:
            parts.append(part)
            part = ""
        else:
            part += text[i]
        i += 1
    return parts + [part]

def plain(text):
    return html.unescape(re.sub(r"\\(.)", r"\1", text))

class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.words, self.images = [], []
    def handle_data(self, data):
        self.words.append(data)
    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.images.append(dict(attrs))

root = ET.parse(sys.argv[1]).getroot()
if root.tag != "quiz":
    fail("racine " + root.tag)
for q in root:
    if q.tag != "question":
        fail("élément " + q.tag)
    if q.get("type") == "category":
        path = q.findtext("category/text")
        if not path or not path.startswith("$course$/"):
            fail("catégorie")
        print("category\t" + path)
        continue
    if q.get("type") != "cloze":
        fail("type " + str(q.get("type")))
    name = q.findtext("name/text")
    text = q.find("questiontext")
    if not name or text is None or text.get("format") != "html" or text.find("text") is None:
        fail("questiontext")
    for tag in ("generalfeedback/text", "penalty", "hidden", "idnumber"):
        if q.find(tag) is None:
            fail(tag)
    if not 0 <= float(q.findtext("penalty")) <= 1 or q.findtext("hidden") not in ("0", "1"):
        fail("penalty, hidden")
    source = text.findtext("text")
    files = {}
    for f in text.findall("file"):
        if f.get("encoding") != "base64" or f.get("path") != "/" or not f.get("name"):
            fail("file")
        files[f.get("name")] = base64.b64decode(f.text, validate=True)
    page = Page()
    page.feed(BLANK.sub("", source))
    page.close()
    refs = []
    for image in page.images:
        if not image.get("src", "").startswith("@@PLUGINFILE@@/") or not image.get("alt"):
            fail("img")
        refs.append(image["src"][len("@@PLUGINFILE@@/"):])
    if sorted(refs) != sorted(files):
        fail("images " + str(refs) + " " + str(list(files)))
    print("question\t" + name + "\t" + q.findtext("idnumber"))
    print("text\t" + "".join(page.words))
    feedback = Page()
    feedback.feed(q.findtext("generalfeedback/text"))
    print("feedback\t" + "\n".join(feedback.words).replace("\n", " / "))
    for n, data in files.items():
        if not data.startswith(b"\x89PNG\r\n\x1a\n"):
            fail("PNG")
        print("image\t" + n + "\t" + data.hex())
    for blank in BLANK.finditer(source):
        right, choices = [], []
        for answer in split(blank.group(3), "~"):
            answer = split(answer, "#")[0]
            if answer.startswith("="):
                answer = answer[1:]
                right.append(plain(answer))
            elif answer.startswith("%100%"):
                answer = answer[5:]
                right.append(plain(answer))
            choices.append(plain(answer))
        if not right:
            fail("aucune bonne réponse : " + blank.group(0))
        if blank.group(2) == "NUMERICAL":
            for r in right:
                value, tolerance = r.split(":")
                float(value), float(tolerance)
        print("blank\t" + blank.group(2) + "\t" + "|".join(right) + "\t" + "|".join(choices))
print("fin")
)PY";

// What the reader found in one question, gathered by ReadBack from the lines that follow its
// "question" line. Text has the blanks cut out and HTML entities resolved; Feedback has its pieces
// of text joined by " / ", so that it fits on one line of output.
struct Question {
    std::string Name, Text, Feedback;
    std::map<std::string, std::string> Images; // name, bytes in hex
    std::vector<std::string> Blanks;           // "TYPE\tright|right\tchoice|choice"
};

// The whole quiz as read back. Two questions with the same idnumber would fall into one entry,
// which the test notices by comparing the number of questions with the number of exercises.
struct Quiz {
    std::vector<std::string> Categories;
    std::map<std::string, Question> Questions; // by idnumber
    std::string Said;                          // all that the reader printed
};

// An empty last part is dropped, as getline finds nothing after the final mark: "text" followed by
// a tab gives one part, not two. Empty parts in the middle are kept.
std::vector<std::string> Split(const std::string& line, char mark) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, mark);) {
        parts.push_back(part);
    }
    return parts;
}

// Writes the XML and the Python reader to a temporary directory, runs the reader, and rebuilds a
// Quiz from the tab-separated lines it prints. The first word of each line says what the rest
// holds. It needs python3 on the path; a refusal by the reader fails the test with its output as
// the message.
Quiz ReadBack(const std::string& xml) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("trameline-moodle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary, destroyed at the end of its statement, so both files are flushed
    // and closed before python3 opens them.
    std::ofstream(dir / "quiz.xml") << xml;
    std::ofstream(dir / "reader.py") << Reader;
    const std::string command =
        "python3 " + (dir / "reader.py").string() + " " + (dir / "quiz.xml").string();
    Quiz quiz;
    FILE* out = popen(command.c_str(), "r");
    char buffer[4096];
    // A picture's line in hex can be longer than the buffer. fgets then returns it in pieces,
    // which are joined in Said and only split into lines afterwards.
    while (out && fgets(buffer, sizeof buffer, out)) {
        quiz.Said += buffer;
    }
    // pclose waits for the reader and returns its status, which is not 0 when it refused the quiz
    // or raised an exception; -1 covers a popen that failed. Waiting here also means that the
    // directory is no longer in use when it is removed.
    EXPECT_EQ(out ? pclose(out) : -1, 0) << quiz.Said;
    std::filesystem::remove_all(dir);
    // The question being filled. It points into quiz.Questions, and a std::map does not move its
    // elements when others are inserted, so it stays valid. The reader prints "question" before
    // the text, feedback, image and blank lines that use it.
    Question* question = nullptr;
    std::stringstream lines(quiz.Said);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f[0] == "category") {
            // at throws if the reader printed fewer parts than expected, which gtest reports as a
            // failure.
            quiz.Categories.push_back(f.at(1));
        } else if (f[0] == "question") {
            question = &quiz.Questions[f.at(2)];
            question->Name = f.at(1);
        } else if (f[0] == "text") {
            // A question with no words outside its blanks gives a line with one part only, see
            // Split.
            question->Text = f.size() > 1 ? f[1] : "";
        } else if (f[0] == "feedback") {
            question->Feedback = f.at(1);
        } else if (f[0] == "image") {
            question->Images[f.at(1)] = f.at(2);
        } else if (f[0] == "blank") {
            // Put back together with tabs, in the form that Menu and Short build for the
            // comparison.
            question->Blanks.push_back(f.at(1) + "\t" + f.at(2) + "\t" + f.at(3));
        }
    }
    EXPECT_NE(quiz.Said.find("fin"), std::string::npos) << quiz.Said;
    return quiz;
}

// Same form as Python's bytes.hex(): lowercase, two digits per byte, no separator.
std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (const char c : bytes) {
        // Without the cast, a byte such as 0x89 could be a negative char, widened to ffffff89 and
        // cut down to "ff" by the buffer.
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

// A picture of a length that differs from one exercise to the next (base64's three
// endings), every byte value in it; none for the first level.
std::string Picture(const Exercise& x) {
    if (x.Level == 1) {
        return "";
    }
    // Starts with the PNG signature, which the reader demands; nothing after it needs to be a real
    // image, as only the bytes are compared.
    std::string png = "\x89PNG\r\n\x1a\n" + QuestionId(x);
    // The kind's number adds to the length. From 256 on, the cast wraps round to 0 again. Zero
    // bytes are included, so the picture must be handled by its size, not as a C string.
    for (int b = 0; b < 256 + static_cast<int>(x.Of); ++b) {
        png += static_cast<char>(b);
    }
    return png;
}

// A drop-down blank as ReadBack stores it: the right choice, then all the choices in order,
// separated by "|".
std::string Menu(const std::string& right, const std::string& choices) {
    return "MULTICHOICE\t" + right + "\t" + choices;
}

// A typed blank with a single accepted answer. The reader lists right answers among the choices as
// well, hence the repetition.
std::string Short(const std::string& right) {
    return "SHORTANSWER\t" + right + "\t" + right;
}

// Builds a quiz from six exercises, reads it back, then checks what is common to them all (name,
// feedback, picture) before the blanks of each kind. The indices into exercises used further down
// depend on the order in which they are pushed here.
TEST(Moodle, TheQuizReadsBackAsMoodleDocumentsItWithTheExercisesAnswersInItsBlanks) {
    std::vector<Exercise> exercises;
    for (const Kind kind : Kinds) {
        exercises.push_back(MakeExercise(kind, 4217, 3));
    }
    // Looks for the first seed whose level 4 transaction has a clock stretch, written with "~", so
    // that the quiz is sure to have a numerical blank without tying the test to a given seed.
    int stretched = 0;
    while (bus::TransactionText(ScenarioFor(stretched, 4).Transaction).find('~') ==
           std::string::npos) {
        ++stretched;
    }
    exercises.push_back(MakeExercise(Kind::Reading, stretched, 4));
    // The level 1 exercise is the one for which Picture returns nothing, so its question must come
    // without a file.
    exercises.push_back(MakeExercise(Kind::Completion, 4217, 1));
    // Markup, an ampersand, both kinds of quotes and "]]>", which would close a CDATA section,
    // must all come back as plain text. The character 1 is not allowed in XML 1.0 even when
    // escaped, so it has to be left out.
    exercises[0].Question = "Lisez <b>ceci</b> & « cela » \"dit\" 'ici'\x01 ]]> fin";

    const Quiz quiz = ReadBack(MoodleQuiz(exercises, Picture));
    // One category per level, in the order in which the levels first appear among the exercises,
    // not sorted.
    EXPECT_EQ(quiz.Categories, (std::vector<std::string>{"$course$/top/Trameline/Niveau 3",
                                                         "$course$/top/Trameline/Niveau 4",
                                                         "$course$/top/Trameline/Niveau 1"}));
    ASSERT_EQ(quiz.Questions.size(), exercises.size()) << quiz.Said;
    for (const Exercise& x : exercises) {
        const std::string id = QuestionId(x);
        // Fatal, since at below would throw on a missing id.
        ASSERT_EQ(quiz.Questions.count(id), 1u) << id << "\n" << quiz.Said;
        const Question& q = quiz.Questions.at(id);
        EXPECT_EQ(q.Name, "Exercice " + std::to_string(x.Seed) + ", niveau " +
                              std::to_string(x.Level) + " : " + KindTitle(x.Of));
        // The answer key and the narration, as the general feedback.
        for (const std::string& line : Answers(x)) {
            // A line is searched for in the joined feedback, so it must come through whole, inside
            // a single piece of text.
            EXPECT_NE(q.Feedback.find(line), std::string::npos) << line;
        }
        EXPECT_NE(q.Feedback.find(PhaseSentences(x).back()), std::string::npos);
        const std::string png = Picture(x);
        if (png.empty()) {
            EXPECT_TRUE(q.Images.empty()) << id;
        } else {
            // Exactly one picture, named after the question's id, with its bytes unchanged after
            // base64.
            EXPECT_EQ(q.Images, (std::map<std::string, std::string>{{id + ".png", Hex(png)}}));
        }
    }
    // The text as written, after XML's and HTML's escapes, without what XML cannot hold.
    EXPECT_NE(quiz.Questions.at("trameline-4217-3-lire")
                  .Text.find("Lisez <b>ceci</b> & « cela » \"dit\" 'ici' ]]> fin"),
              std::string::npos)
        << quiz.Questions.at("trameline-4217-3-lire").Text;

    // S 0x56 W A 0x73 A Sr 0x56 R A 0x3F A 0x16 A 0xBC N P, field by field.
    const std::string ack = Menu("ACK", "ACK|NACK");
    // One blank per field. Addresses and bytes accept hexadecimal or binary: 0x56 is 1010110 on
    // seven digits, 0x73 is 01110011 on eight. Both forms are right, so the list of right answers
    // and the list of choices are the same.
    EXPECT_EQ(quiz.Questions.at("trameline-4217-3-lire").Blanks,
              (std::vector<std::string>{
                  Menu("S", "S|Sr|P"), "SHORTANSWER\t0x56|1010110\t0x56|1010110", Menu("W", "W|R"),
                  ack, "SHORTANSWER\t0x73|01110011\t0x73|01110011", ack, Menu("Sr", "S|Sr|P"),
                  "SHORTANSWER\t0x56|1010110\t0x56|1010110", Menu("R", "W|R"), ack,
                  "SHORTANSWER\t0x3F|00111111\t0x3F|00111111", ack,
                  "SHORTANSWER\t0x16|00010110\t0x16|00010110", ack,
                  "SHORTANSWER\t0xBC|10111100\t0xBC|10111100", Menu("NACK", "ACK|NACK"),
                  Menu("P", "S|Sr|P")}));
    // The stretch's periods, a number.
    const Exercise& measured = exercises[4];
    const auto stretch = std::find_if(measured.Fields.begin(), measured.Fields.end(),
                                      [](const Field& f) { return f.Kind == FieldKind::Stretch; });
    // Must stop here if there is no stretch, as the iterator is dereferenced just below.
    ASSERT_NE(stretch, measured.Fields.end());
    // The field's answer carries the tilde and the numerical blank does not; ":0" is the
    // tolerance, so "~3" becomes "3:0", accepted only when exact.
    const std::string periods = stretch->Answer.substr(1) + ":0";
    // With one blank per field, the field's position is also the blank's.
    EXPECT_EQ(quiz.Questions.at(QuestionId(measured)).Blanks[stretch - measured.Fields.begin()],
              "NUMERICAL\t" + periods + "\t" + periods);

    // Two menus per stop, the level and then who drives the line, so the blanks of stop i are at
    // 2i and 2i + 1.
    std::vector<std::string> stops;
    for (const Stop& s : exercises[1].Stops) {
        stops.push_back(Menu(Bit(s.Level), "0|1"));
        stops.push_back(Menu(WhoWord(s.Driver), "maître|esclave|personne"));
    }
    EXPECT_EQ(quiz.Questions.at("trameline-4217-3-predire").Blanks, stops);

    const Exercise& mistake = exercises[2];
    // The first menu offers the title of each mistake in MistakeKinds, the second the phases of
    // the transaction as shown, mistake included.
    std::string kinds, phases, phase;
    for (const MistakeKind kind : MistakeKinds) {
        kinds += (kinds.empty() ? "" : "|") + MistakeTitle(kind);
    }
    for (int i = 0; i < static_cast<int>(mistake.Shown.Elements.size()); ++i) {
        // Numbered from 1, which keeps the choices distinct even where two phases have the same
        // title.
        const std::string title = std::to_string(i + 1) + ". " + bus::PhaseTitle(mistake.Shown, i);
        phases += (phases.empty() ? "" : "|") + title;
        // A slot belongs to one element of the transaction; the right phase is the element that
        // holds the mistake's slot.
        if (i == mistake.Played.Slots[mistake.Error.Slot].Element) {
            phase = title;
        }
    }
    EXPECT_EQ(quiz.Questions.at("trameline-4217-3-erreur").Blanks,
              (std::vector<std::string>{Menu(MistakeTitle(mistake.Error.Kind), kinds),
                                        Menu(phase, phases)}));

    // S 0x4E W A 0x00 A P, bit by bit.
    EXPECT_EQ(
        quiz.Questions.at("trameline-4217-1-completer").Blanks,
        (std::vector<std::string>{Short("10011100"), Short("0"), Short("00000000"), Short("0")}));
}

} // namespace
