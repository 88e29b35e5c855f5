// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of recordings share: the floor of reading a sigrok session, its logic
// members inflated by zlib, streamed as the reader streams them, into nothing; and the
// median of their rounds.

#include "capture/ZipMember.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

namespace bench {

// Takes the bytes and does nothing with them.
class NullSink : public capture::ByteSink {
public:
    std::uint8_t* Room(std::size_t& size) override {
        size = room_.size();
        return room_.data();
    }
    bool Take(std::size_t bytes) override {
        taken += bytes;
        return true;
    }
    std::uint64_t taken = 0;

private:
    std::vector<std::uint8_t> room_ = std::vector<std::uint8_t>(1 << 18);
};

// The bytes of the session's logic data; exits the program if it cannot be read.
inline std::uint64_t InflateOnly(const std::string& path, capture::Inflate how) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::map<std::string, zip_uint64_t> logic; // "logic-1", or "logic-1-1", … (fewer than 10)
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name.rfind("logic-1", 0) == 0) {
            logic[name] = static_cast<zip_uint64_t>(i);
        }
    }
    NullSink sink;
    for (const auto& [name, index] : logic) {
        if (!capture::StreamMember(archive, index, sink, how).Ok) {
            std::fprintf(stderr, "cannot read %s\n", name.c_str());
            std::exit(1);
        }
    }
    zip_discard(archive);
    return sink.taken;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
