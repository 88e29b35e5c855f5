// SPDX-License-Identifier: GPL-3.0-or-later
// Value Change Dumps from any tool: sigrok-cli and PulseView, GTKWave, simulators, this
// program. Each one-bit wire is a channel named by its reference (with its bit, "d[3]");
// vectors, reals and strings are passed over. Times are in the $timescale's unit, any of
// 1, 10 or 100 s, ms, us, ns, ps or fs.
#include "capture/Formats.h"
#include "capture/SampleScanner.h"
#include "capture/SigrokMetadata.h"
#include "capture/TextLines.h"
#include "capture/Wording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace capture {

namespace {

using bus::Level;

// The file's words one after the other, across its lines.
class Words {
public:
    // Keeps a reference: the TextLines must outlive this object.
    explicit Words(TextLines& lines) : lines_(lines) {}
    // Gives a view into the current line, so a word is valid only until the next call, which may
    // load another line. A word is never empty, which lets callers read word[0] unchecked. Blank
    // lines are skipped by the loop.
    bool Next(std::string_view& word) {
        for (;;) {
            while (at_ < line_.size() && IsSpace(line_[at_])) {
                ++at_;
            }
            if (at_ < line_.size()) {
                const std::size_t start = at_;
                while (at_ < line_.size() && !IsSpace(line_[at_])) {
                    ++at_;
                }
                word = line_.substr(start, at_ - start);
                return true;
            }
            if (!lines_.Next(line_)) {
                return false;
            }
            at_ = 0;
        }
    }
    std::uint64_t Line() const { return lines_.Number(); }

private:
    // No '\n' here: TextLines has already cut the lines there.
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }
    TextLines& lines_;
    std::string_view line_;
    std::size_t at_ = 0;
};

Level LevelOf(char value) {
    switch (value) {
    case '0':
    case 'l':
    case 'L':
        return Level::Low;
    case '1':
    case 'h':
    case 'H':
        return Level::High;
    default: // x, z, u, w, -
        return Level::Unknown;
    }
}

bool IsScalarValue(char c) {
    return std::string_view("01xXzZuUwWlLhH-").find(c) != std::string_view::npos;
}

// Digits are checked up to the end of the word, so a word that merely begins with b is not taken
// for a vector. A lone "b" is refused too.
bool IsVectorValue(std::string_view word) {
    return word.size() > 1 && (word[0] == 'b' || word[0] == 'B') &&
           std::all_of(word.begin() + 1, word.end(), IsScalarValue);
}

// Nanoseconds per unit of a $timescale ("1 ns", "10us", "100 ps"), as a multiplier or, under
// a nanosecond, a divisor; nullopt when it is not one.
struct Timescale {
    std::int64_t Multiply = 1;
    std::int64_t Divide = 1;
    double Nanoseconds() const {
        return static_cast<double>(Multiply) / static_cast<double>(Divide);
    }
};

// Expects the text without spaces: "10us" gives the magnitude 10, then the unit "us". Units are
// matched exactly, in lower case.
std::optional<Timescale> ParseTimescale(const std::string& text) {
    int magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || (magnitude != 1 && magnitude != 10 && magnitude != 100)) {
        return std::nullopt;
    }
    const std::string unit = text.substr(static_cast<std::size_t>(end - text.data()));
    const char* const units[] = {"fs", "ps", "ns", "us", "ms", "s"};
    for (int u = 0; u < 6; ++u) {
        if (unit == units[u]) {
            // 10^(3u - 6) ns per unit.
            std::int64_t power = 1;
            // The loop takes the absolute exponent; its sign then selects the multiplier or the
            // divisor. For "100us", u is 3 and power 10^3, so Multiply is 100000. For "10ps", u is
            // 1 and power again 10^3, so Divide is 100.
            for (int k = 0; k < std::abs(3 * u - 6); ++k) {
                power *= 10;
            }
            Timescale scale;
            if (3 * u - 6 >= 0) {
                scale.Multiply = magnitude * power;
            } else {
                // Exact in integers: power is at least 1000 here and magnitude at most 100, both
                // powers of ten.
                scale.Divide = power / magnitude;
            }
            return scale;
        }
    }
    return std::nullopt;
}

class VcdReader {
public:
    // The members are built in the order of their declaration: recording_ has to stay declared
    // before lines_, and text_ before words_, since the later ones are given the earlier ones.
    VcdReader(const std::string& path, const ReadOptions& options)
        : path_(path), options_(options), text_(path), words_(text_),
          lines_(recording_, options.EdgeBudget) {
        recording_.File = path;
        recording_.Format = "VCD";
    }

    Result<Recording> Read();

private:
    Failure AtLine(const std::string& reason) const {
        return InFile(path_, "ligne " + std::to_string(words_.Line()) + " : " + reason);
    }
    Failure Stopped() const;
    // The words up to $end, joined by spaces; false when the file ends before.
    bool UpTo(std::string& text);
    std::optional<Failure> Header();
    std::optional<Failure> Variable();
    std::optional<Failure> Body();
    std::optional<Failure> SetTime(std::string_view word);
    Failure TooLate(std::uint64_t t) const;
    std::optional<Failure> Rates();
    void Value(Level level, std::string_view id);

    std::string path_;
    ReadOptions options_;
    Recording recording_;
    TextLines text_;
    Words words_;
    ChannelLines lines_;
    std::vector<std::string> scopes_;
    // From a VCD identifier to its channels: several $var may share one identifier, and a change
    // then goes to each of them.
    std::unordered_map<std::string, std::vector<int>> wires_;
    std::optional<Timescale> timescale_;
    std::optional<std::string> sigrokRate_; // "12 MHz", from sigrok's comment
    // Times: the file's first and the last read (in its units), the last in nanoseconds.
    std::optional<std::uint64_t> first_;
    std::uint64_t now_ = 0;
    bus::Time nowNs_ = 0;
    // sigrok writes sample numbers at the rate of its comment: they are read back as samples
    // (samplesPerTick_ of them per unit of time), timed by the clock of the rate used.
    long double samplesPerTick_ = 0;
    std::optional<SampleClock> clock_;
};

// Tells why the words ran out, from the state of text_: a line too long, a read error, or else a
// file that ends inside a command. Call it only once Words::Next or UpTo has given false.
Failure VcdReader::Stopped() const {
    if (text_.TooLong()) {
        // The line that is too long was never given, so Number() still counts the one before it;
        // hence the + 1.
        return InFile(path_, "ligne " + std::to_string(text_.Number() + 1) + " : plus de " +
                                 Count(text_.Longest()) +
                                 " octets sans fin de ligne, ce n'est pas un fichier VCD lisible.");
    }
    if (text_.Failed()) {
        return InFile(path_, "erreur de lecture.");
    }
    return AtLine("le fichier s'arrête au milieu d'une commande (pas de $end).");
}

bool VcdReader::UpTo(std::string& text) {
    text.clear();
    std::string_view word;
    while (words_.Next(word)) {
        if (word == "$end") {
            return true;
        }
        // Bounds the memory a huge comment can take. Words past the limit are still read, so that
        // the next command starts after $end.
        if (text.size() < 4096) {
            text += (text.empty() ? "" : " ") + std::string(word);
        }
    }
    return false;
}

// Reads a declaration after its $var: type, size, identifier, reference and perhaps a bit range.
// Only the first eight words are kept, but all are consumed up to $end. A variable that is not a
// one-bit wire succeeds without a channel, and Value later ignores its identifier.
std::optional<Failure> VcdReader::Variable() {
    std::string_view word;
    std::vector<std::string> parts;
    while (words_.Next(word) && word != "$end") {
        if (parts.size() < 8) {
            parts.emplace_back(word);
        }
    }
    if (word != "$end") {
        return Stopped();
    }
    if (parts.size() < 4) {
        return AtLine("déclaration $var incomplète.");
    }
    const std::string& type = parts[0];
    if (parts[1] != "1" || type == "real" || type == "realtime" || type == "event" ||
        type == "string" || type == "parameter") {
        return std::nullopt; // not a one-bit wire
    }
    std::string name = parts[3];
    for (std::size_t i = 4; i < parts.size(); ++i) {
        name += parts[i]; // a bit of a vector: "d [3]" is d[3]
    }
    std::string path;
    // With the scopes top and i2c open, "d [3]" gets the name d[3] and the path top.i2c.d[3].
    for (const std::string& scope : scopes_) {
        path += scope + '.';
    }
    // Taken before Add, so the channels are numbered from 0 in the order of their declarations.
    const int number = lines_.Count();
    wires_[parts[2]].push_back(lines_.Add(name, path + name, number));
    return std::nullopt;
}

// Reads command after command up to the $end of $enddefinitions, leaving words_ at the first word
// of the body, even on the same line. Commands it has no use for, such as $date or $version, are
// consumed by UpTo and dropped.
std::optional<Failure> VcdReader::Header() {
    std::string_view word;
    std::string text;
    // Set once a command has been seen: before that, a wrong word means the file is not a VCD at
    // all; after it, that the header is malformed.
    bool any = false;
    while (words_.Next(word)) {
        if (word.empty() || word[0] != '$') {
            return any ? AtLine(Quoted(std::string(word)) + " inattendu dans l'en-tête.")
                       : InFile(path_, "ce n'est pas un fichier VCD.");
        }
        any = true;
        if (word == "$enddefinitions") {
            return UpTo(text) ? std::nullopt : std::optional<Failure>(Stopped());
        }
        if (word == "$var") {
            if (auto failure = Variable()) {
                return failure;
            }
            continue;
        }
        if (!UpTo(text)) {
            return Stopped();
        }
        if (word == "$scope") {
            const auto space = text.find(' ');
            // The text is the kind of scope, then its name: "module top" gives top. With a single
            // word, that word is the name.
            scopes_.push_back(space == std::string::npos ? text : text.substr(space + 1));
        } else if (word == "$upscope") {
            // An $upscope too many is ignored.
            if (!scopes_.empty()) {
                scopes_.pop_back();
            }
        } else if (word == "$timescale") {
            std::string joined;
            for (char c : text) {
                if (c != ' ') {
                    joined += c;
                }
            }
            timescale_ = ParseTimescale(joined);
            if (!timescale_) {
                return AtLine("$timescale illisible (" + Quoted(text) + ").");
            }
        } else if (word == "$comment") {
            // sigrok and PulseView say their sample rate: "Acquisition with 8/8 channels at 12
            // MHz".
            const auto at = text.find(" channels at ");
            if (text.rfind("Acquisition with ", 0) == 0 && at != std::string::npos) {
                // 13 is the length of " channels at ", so the rate is all that follows it: "12
                // MHz".
                sigrokRate_ = text.substr(at + 13);
            }
        }
    }
    if (text_.TooLong() || text_.Failed()) {
        return Stopped();
    }
    return any ? AtLine("son en-tête ne se termine pas ($enddefinitions manque).")
               : InFile(path_, "ce n'est pas un fichier VCD.");
}

// Runs between Header and Body: SetTime dereferences timescale_ and picks its conversion by
// whether clock_ is set.
std::optional<Failure> VcdReader::Rates() {
    if (!timescale_) {
        timescale_ = Timescale{};
        recording_.Notes.push_back("sans $timescale, son unité de temps est prise égale à 1 ns.");
    }
    if (sigrokRate_ || options_.Rate) {
        const Result<double> rate = RateToUse(recording_, options_, sigrokRate_, "son commentaire");
        if (!rate) {
            return rate.Why();
        }
        recording_.SampleRate = *rate;
        const std::optional<double> written =
            sigrokRate_ ? ParseSampleRate(*sigrokRate_) : std::nullopt;
        if (written) {
            // Nanoseconds per tick times samples per nanosecond. With a unit of 1 ns and 12 MHz
            // written, it is 0.012: #83 gives 0.996, rounded to sample 1, and #167 gives 2.004,
            // sample 2.
            samplesPerTick_ = static_cast<long double>(timescale_->Multiply) / timescale_->Divide *
                              *written / 1e9L;
            // The tick is converted with the rate the file states, but the sample is timed with
            // the rate in use, so a different rate in the options stretches or shrinks the times.
            // When only the options give a rate, there is no clock and the times keep the
            // timescale.
            clock_.emplace(*rate);
        }
    } else {
        // Without a stated rate, one unit of time counts as one sample: 10 ns gives 100 MHz.
        recording_.SampleRate = 1e9 / timescale_->Nanoseconds();
    }
    recording_.Channels.SamplePeriod = 1e9 / recording_.SampleRate;
    return std::nullopt;
}

// Turns "#1234" into nowNs_, counted from the file's first time. The same time may come twice, but
// an earlier one is an error. A "#" without digits, or with anything after them, is refused.
std::optional<Failure> VcdReader::SetTime(std::string_view word) {
    std::uint64_t t = 0;
    const auto [end, error] = std::from_chars(word.data() + 1, word.data() + word.size(), t);
    if (error != std::errc() || end != word.data() + word.size()) {
        return AtLine("temps illisible " + Quoted(std::string(word)) + '.');
    }
    if (!first_) {
        first_ = t;
        if (t != 0) {
            recording_.Notes.push_back("ses temps commencent à #" + std::to_string(t) +
                                       " : ils sont comptés depuis ce début.");
        }
    } else if (t < now_) {
        return AtLine("le temps recule (#" + std::to_string(t) + " après #" + std::to_string(now_) +
                      ").");
    }
    now_ = t;
    // Cannot wrap: the times never decrease, so t is at least *first_. With a first time of #500,
    // #750 is 250 ticks.
    const std::uint64_t ticks = t - *first_;
    const Timescale& scale = *timescale_;
    if (clock_) {
        // Rounding recovers the whole sample number from a time that the writer had to round to
        // its unit.
        const long double sample = std::round(ticks * samplesPerTick_);
        if (sample > static_cast<long double>(clock_->LastSample())) {
            return TooLate(t);
        }
        nowNs_ = clock_->At(static_cast<std::uint64_t>(sample));
    } else if (scale.Divide == 1) {
        // Compared by division before multiplying, since the product itself could overflow.
        if (ticks >
            static_cast<std::uint64_t>(std::numeric_limits<bus::Time>::max() / scale.Multiply)) {
            return TooLate(t);
        }
        nowNs_ = static_cast<bus::Time>(ticks) * scale.Multiply;
    } else {
        // Under a nanosecond a unit: to the nearest nanosecond.
        const auto divide = static_cast<std::uint64_t>(scale.Divide);
        // With a unit of 1 ps, divide is 1000: 1499 ticks give 1 ns and 1500 give 2. The divisor
        // is at least 10, so the quotient stays within a tenth of the unsigned 64-bit range and
        // needs no limit check.
        nowNs_ = static_cast<bus::Time>(ticks / divide + (ticks % divide >= divide / 2 ? 1 : 0));
    }
    return std::nullopt;
}

Failure VcdReader::TooLate(std::uint64_t t) const {
    return AtLine("le temps #" + std::to_string(t) +
                  " dépasse ce que le programme compte (292 ans).");
}

// Gives a level to each channel of the identifier; identifiers without a channel, those of vectors
// or reals, are ignored.
void VcdReader::Value(Level level, std::string_view id) {
    const auto wire = wires_.find(std::string(id));
    if (wire == wires_.end()) {
        return;
    }
    for (int channel : wire->second) {
        // Values before any time, or while the time is still 0 ns, are starting levels and not
        // edges. This includes later ticks that round to 0: #400 after #0 with a unit of 1 ps.
        if (!first_ || nowNs_ == 0) {
            lines_.Start(channel, level);
        } else {
            lines_.Change(channel, nowNs_, level);
        }
    }
}

// Sorts the words by their first character. The values inside $dumpvars and its like need no
// special case: the $ words are passed over and what lies between them is read as ordinary values.
std::optional<Failure> VcdReader::Body() {
    std::string_view word;
    std::string text;
    while (words_.Next(word)) {
        const char c = word[0];
        if (c == '#') {
            if (auto failure = SetTime(word)) {
                return failure;
            }
        } else if (IsScalarValue(c) && word.size() > 1) {
            // "1!" is High for the identifier "!": a scalar value and its identifier form one
            // word.
            Value(LevelOf(c), word.substr(1));
        } else if (IsVectorValue(word) || c == 'r' || c == 'R' || c == 's' || c == 'S') {
            // A vector, a real or a string, then the identifier it is the value of.
            if (!words_.Next(word)) {
                return text_.TooLong() || text_.Failed()
                           ? Stopped()
                           : AtLine("la valeur finale n'a pas d'identifiant.");
            }
        } else if (word == "$comment") {
            // The words of a comment are skipped up to $end, as they could look like values or
            // times.
            if (!UpTo(text)) {
                return Stopped();
            }
        } else if (c != '$') { // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end
            return AtLine(Quoted(std::string(word)) + " n'est pas une valeur VCD.");
        }
    }
    if (text_.TooLong() || text_.Failed()) {
        return Stopped();
    }
    return std::nullopt;
}

Result<Recording> VcdReader::Read() {
    if (!text_.Opened()) {
        return InFile(path_, "impossible de l'ouvrir.");
    }
    if (auto failure = Header()) {
        return *failure;
    }
    // Checked before the body, so a file without a usable channel fails without its changes being
    // read.
    if (lines_.Count() == 0) {
        return InFile(path_, "aucun signal d'un bit (seulement des vecteurs ou des réels) : "
                             "rien qui puisse être SCL ou SDA.");
    }
    if (auto failure = Rates()) {
        return *failure;
    }
    ChooseEarly(recording_, lines_, options_);
    if (auto failure = Body()) {
        return *failure;
    }
    if (!first_) {
        return InFile(path_, "l'enregistrement est vide : aucun temps après son en-tête.");
    }
    recording_.Channels.Begin = 0;
    // The last time read closes the recording, even when no value follows it.
    recording_.Channels.End = nowNs_;
    // Both ends count, hence the + 1: an End of 1000 ns with a period of 10 ns is 101 samples.
    recording_.Samples =
        static_cast<std::uint64_t>(std::llround(nowNs_ / recording_.Channels.SamplePeriod)) + 1;
    // A member is not moved implicitly on return; without std::move the whole recording would be
    // copied. It leaves recording_ emptied, so Read is good for one call.
    return std::move(recording_);
}

} // namespace

Result<Recording> ReadVcd(const std::string& path, const ReadOptions& options) {
    return VcdReader(path, options).Read();
}

} // namespace capture
