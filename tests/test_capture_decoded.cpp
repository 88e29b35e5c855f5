// SPDX-License-Identifier: GPL-3.0-or-later
// Every recording of tests/captures/ read, decoded, narrated and judged, and its conditions,
// addresses, bytes and acknowledges compared in order with sigrok-cli's I2C decoder on the
// same file, transaction by transaction. Where the two differ, tests/captures/DIFFERENCES.md
// says why, and the test lists where.
#include "bus/Decoder.h"
#include "bus/Narration.h"
#include "bus/Verdicts.h"
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

std::string Hex2(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// A transaction as sigrok's decoder names what it sees: S (Sr after a transaction cut
// short by a START), Sr, P, "AW 50", "DR CA", ACK, NACK.
Tokens TokensOf(const bus::DecodedTransaction& t, bool afterCut) {
    Tokens tokens;
    bool reading = false;
    for (const bus::Element& e : t.Transaction.Elements) {
        switch (e.Kind) {
        case bus::ElementKind::Start:
            tokens.push_back(afterCut ? "Sr" : "S");
            break;
        case bus::ElementKind::RepeatedStart:
            tokens.push_back("Sr");
            break;
        case bus::ElementKind::Stop:
            tokens.push_back("P");
            break;
        case bus::ElementKind::Address:
            reading = e.Read;
            tokens.push_back((reading ? "AR " : "AW ") + Hex2(e.Value));
            break;
        case bus::ElementKind::TenBitAddress:
            reading = e.Read;
            tokens.push_back((reading ? "AR " : "AW ") + Hex2(0x78 | e.Value >> 8));
            break;
        case bus::ElementKind::TenBitAddressLow:
            tokens.push_back("DW " + Hex2(e.Value));
            break;
        case bus::ElementKind::Byte:
            tokens.push_back((reading ? "DR " : "DW ") + Hex2(e.Value));
            break;
        case bus::ElementKind::Acknowledge:
            tokens.push_back(e.Acknowledged ? "ACK" : "NACK");
            break;
        case bus::ElementKind::Idle:
        case bus::ElementKind::Stretch:
            break;
        }
    }
    return tokens;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct Annotation {
    bus::Time At = 0;
    std::string Token;
};

// What sigrok-cli's I2C decoder finds in the file, with SCL and SDA as given, in time order:
// each condition, address, byte and acknowledge at the sample where it begins.
std::vector<Annotation> SigrokAnnotations(const std::string& file, const std::string& scl,
                                          const std::string& sda, double samplePeriod) {
    const std::string command =
        "sigrok-cli -i " + Quoted(file) + " -P " + Quoted("i2c:scl=" + scl + ":sda=" + sda) +
        " --protocol-decoder-samplenum -A i2c=start:repeat-start:stop:ack:nack:address-read:"
        "address-write:data-read:data-write 2>/dev/null";
    const std::map<std::string, std::string> named = {
        {"Start", "S"},          {"Start repeat", "Sr"}, {"Stop", "P"},
        {"ACK", "ACK"},          {"NACK", "NACK"},       {"Address read", "AR"},
        {"Address write", "AW"}, {"Data read", "DR"},    {"Data write", "DW"}};
    std::vector<Annotation> annotations;
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    if (!out) {
        ADD_FAILURE() << "sigrok-cli does not start";
        return annotations;
    }
    char line[256];
    while (std::fgets(line, sizeof line, out.get())) {
        // "16551992-16552053 i2c-1: ACK", "16360240-16551931 i2c-1: Address write: 00"
        std::string text = line;
        const long long sample = std::atoll(text.c_str());
        text.erase(0, text.find(": ") + 2);
        text.erase(text.find_last_not_of("\r\n") + 1);
        const std::size_t colon = text.find(": ");
        const auto token = named.find(text.substr(0, colon));
        if (token == named.end()) {
            continue; // "Read", "Write"
        }
        annotations.push_back(
            {static_cast<bus::Time>(static_cast<double>(sample) * samplePeriod + 0.5),
             token->second + (colon == std::string::npos ? "" : " " + text.substr(colon + 2))});
    }
    std::stable_sort(annotations.begin(), annotations.end(),
                     [](const Annotation& a, const Annotation& b) { return a.At < b.At; });
    return annotations;
}

std::string Joined(const Tokens& tokens) {
    std::string text;
    for (const std::string& t : tokens) {
        text += (text.empty() ? "" : " ") + t;
    }
    return text.size() > 160 ? text.substr(0, 160) + "…" : text;
}

// Where sigrok's decoder and ours differ: the START (µs) of each of our transactions whose
// tokens are not the ones sigrok finds over the same time, and the time of each token sigrok
// finds outside all of ours. Each comes with the two readings, to be written down.
std::vector<std::pair<long, std::string>> Differences(const bus::Decoded& decoded,
                                                      const std::vector<Annotation>& sigrok) {
    const std::vector<bus::DecodedTransaction>& ours = decoded.Transactions;
    std::vector<Tokens> theirs(ours.size());
    std::vector<std::pair<long, std::string>> differences;
    std::size_t t = 0;
    for (const Annotation& a : sigrok) {
        // The last transaction begun by then (one ends where the next begins).
        while (t + 1 < ours.size() && ours[t + 1].Begin <= a.At) {
            ++t;
        }
        if (ours.empty() || a.At < ours[t].Begin || a.At > ours[t].End) {
            differences.push_back({a.At / 1000, "sigrok alone: " + a.Token});
        } else {
            theirs[t].push_back(a.Token);
        }
    }
    bool afterCut = false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Tokens tokens = TokensOf(ours[i], afterCut);
        if (tokens != theirs[i]) {
            differences.push_back({ours[i].Slots[0].Condition / 1000,
                                   "ours: " + Joined(tokens) + " / sigrok: " + Joined(theirs[i])});
        }
        afterCut = ours[i].Transaction.Elements.back().Kind != bus::ElementKind::Stop;
    }
    std::sort(differences.begin(), differences.end());
    return differences;
}

struct Recorded {
    const char* File;
    double Rate = 0; // where the file has none, or a wrong one (its README gives it)
    // What it shows beyond bytes, checked on the decoding.
    std::function<void(const bus::Decoded&)> Shows = [](const bus::Decoded&) {};
    // The STARTs (µs) of the transactions that sigrok reads otherwise (DIFFERENCES.md).
    std::vector<long> Differ = {};
};

int Count(const bus::Decoded& d, bus::EventKind kind) {
    return static_cast<int>(std::count_if(d.Events.begin(), d.Events.end(),
                                          [kind](const bus::Event& e) { return e.Kind == kind; }));
}

} // namespace

TEST(CapturesDecoded, AsSigrokDecodesThemNarratedAndJudged) {
    using K = bus::EventKind;
    const Recorded recordings[] = {
        {"edid/samsung_syncmaster203b.sr"},
        {"eeprom_24xx/attiny13_i2c/braintechnology_usb_lps_powerup.sr"},
        {"eeprom_24xx/microchip_24aa025uid/24aa025uid_bytewrite5_6ms_delay.sr"},
        {"eeprom_24xx/microchip_24aa025uid/24aa025uid_seqrndread8_pagewrite8_seqrndread8.sr"},
        {"eeprom_24xx/microchip_24aa16/microsoft-wireless-optical-mouse-init.sr",
         0,
         [](const bus::Decoded& d) {
             // The lines settle at power-up: SDA pulses while SCL is high.
             EXPECT_EQ(Count(d, K::EmptyMessage), 5);
         },
         {548, 552, 556, 562, 565, 67185}},
        {"eeprom_24xx/microchip_24lc64/sainsmart_dds120_powerup_scl_analog.sr"},
        {"ltc2607/ltc2607_write_dac.sr", 500e3},
        {"melexis_mlx90614/melexis_mlx90614_5s_24deg.sr"},
        {"melexis_mlx90614/melexis_mlx90614_3600s_24deg.sr",
         0,
         [](const bus::Decoded& d) {
             // SCL held low for seconds between a START and a STOP, seven times.
             EXPECT_EQ(Count(d, K::EmptyMessage), 7);
         },
         {14084371, 16551477, 35944969, 46501067, 65894567, 75741207, 95134585, 117361313,
          136754687, 352410289, 371803661, 477023739, 496417065, 661642710}},
        {"microchip_mcp23017/mcp23017_counter_init_ab_write_read.sr"},
        {"nxp_pca9571/pca9571_warning.sr"},
        {"potentiometer/analog_devices_ad5258/ad5258_write_eeprom_63_readback_nack.sr", 0,
         [](const bus::Decoded& d) {
             // The potentiometer writes its EEPROM and does not answer meanwhile.
             EXPECT_EQ(Count(d, K::AcknowledgePolling), 2);
         }},
        {"rtc_dallas_ds1307/rtc_ds1307_200khz_no_samplerate.sr", 200e3},
        {"rtc_dallas_ds1307/rtc_ds1307_500khz_sqw32khz_mode12h_pm.sr"},
        {"rtc_dallas_ds3231/ds3231_ex1.sr", 0,
         [](const bus::Decoded& d) {
             EXPECT_EQ(Count(d, K::EndsInsideTransaction), 1);
             EXPECT_FALSE(d.Transactions.back().Complete);
         }},
        {"rtc_epson_8564je/8564je_nacks.sr", 0,
         [](const bus::Decoded& d) { EXPECT_EQ(Count(d, K::CutShortByStart), 4); }},
        {"sensirion_sht2x/i2c-sht21-100khz-read-serial-hold.sr", 0,
         [](const bus::Decoded& d) {
             // The sensor holds SCL low while it measures, tens of milliseconds.
             EXPECT_EQ(Count(d, K::ClockStretch), 2);
             for (const bus::Event& e : d.Events) {
                 if (e.Kind == K::ClockStretch) {
                     EXPECT_GT(e.Length, 20000000);
                     EXPECT_EQ(e.Value, bus::LongestWrittenStretch);
                 }
             }
         }},
        {"wii_nunchuk/wii_nunchuk_init.sr"},
    };
    for (const Recorded& r : recordings) {
        const std::string file = std::string(TRAMELINE_CAPTURES) + "/" + r.File;
        capture::ReadOptions options;
        if (r.Rate > 0) {
            options.Rate = r.Rate;
        }
        const auto recording = capture::ReadRecording(file, options);
        ASSERT_TRUE(recording) << recording.Error();
        const auto choice = capture::ChooseChannels(*recording, std::nullopt, std::nullopt);
        ASSERT_TRUE(choice) << choice.Error();
        const bus::Decoded decoded = bus::Decode(capture::BusTraceOf(*recording, *choice));
        ASSERT_FALSE(decoded.Transactions.empty()) << r.File;

        const std::string& scl = recording->Channels.Lines[choice->Scl].Name;
        const std::string& sda = recording->Channels.Lines[choice->Sda].Name;
        const auto differences =
            Differences(decoded, SigrokAnnotations(file, scl, sda, 1e9 / recording->SampleRate));
        std::vector<long> at;
        std::string said;
        for (const auto& [time, what] : differences) {
            at.push_back(time);
            said += "\n  " + std::to_string(time) + " µs: " + what;
        }
        EXPECT_EQ(at, r.Differ) << r.File << said;
        r.Shows(decoded);

        for (const bus::DecodedTransaction& t : decoded.Transactions) {
            for (std::size_t e = 0; e < t.Transaction.Elements.size(); ++e) {
                EXPECT_FALSE(bus::PhaseSentence(t.Transaction, static_cast<int>(e)).empty());
            }
            const bus::Verdicts v = bus::Judge(t, decoded.SamplePeriod);
            for (const bus::Measure& m : v.Measures) {
                EXPECT_FALSE(bus::MeasureSentence(m).empty());
            }
        }
    }
}
