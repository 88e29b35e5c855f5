// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A member of a ZIP archive streamed once, in pieces, into whoever reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <zip.h>

namespace capture {

// Where the bytes go: the reader lends room for the next piece, then takes what was written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Room for the next bytes: its start, and its size in size (at least 1).
    virtual std::uint8_t* Room(std::size_t& size) = 0;
    // bytes were written at the start of the room; false stops the reading there.
    virtual bool Take(std::size_t bytes) = 0;
};

// How a deflated member is inflated. libzip's own reading also checks the member's CRC-32,
// which costs almost as much as inflating a recording's very repetitive samples (see
// bench_capture); zlib on the member's raw data, with the sizes checked and not the CRC,
// keeps the whole reading within a third above zlib's own time.
enum class Inflate { Zlib, ZlibAndCrc, Libzip };

struct MemberRead {
    bool Ok = false;
    bool Stopped = false;    // the sink stopped it
    std::string Reason;      // when not Ok nor Stopped: "est tronqué : …", in French
    std::uint64_t Bytes = 0; // given to the sink
};

MemberRead StreamMember(zip_t* archive, zip_uint64_t index, ByteSink& sink,
                        Inflate how = Inflate::Zlib);

} // namespace capture
