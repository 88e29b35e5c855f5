// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ZipMember.h"

#include "capture/Wording.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <zlib.h>

namespace capture {

namespace {

// Closes the member on each way out of StreamMember, once the reading function has returned.
struct CloseMember {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using MemberFile = std::unique_ptr<zip_file_t, CloseMember>;

struct EndInflate {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

std::string Truncated(std::uint64_t got, std::uint64_t expected) {
    return "est tronqué : " + Count(got) + " octets au lieu de " + Count(expected);
}

// The member's raw deflate data inflated with zlib, its CRC-32 checked if asked.
MemberRead ZlibRead(zip_file_t* file, const zip_stat_t& stat, ByteSink& sink, bool crc) {
    MemberRead read;
    z_stream stream{};
    // Negative window bits tell zlib that the data is raw deflate, without zlib's header and
    // checksum, as a ZIP archive stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        read.Reason = "ne peut pas être décompressé (mémoire)";
        return read;
    }
    // Created only after inflateInit2 has succeeded; from here on each return frees zlib's state.
    const std::unique_ptr<z_stream, EndInflate> end(&stream);
    std::vector<std::uint8_t> input(1 << 16);
    uLong sum = crc32(0, nullptr, 0);
    int status = Z_OK;
    bool inputEnded = false;
    while (status != Z_STREAM_END) {
        // Input is refilled only once inflate has used it all, since next_in points into this same
        // buffer.
        if (stream.avail_in == 0 && !inputEnded) {
            const zip_int64_t got = zip_fread(file, input.data(), input.size());
            if (got < 0) {
                read.Reason = "a des données compressées illisibles";
                return read;
            }
            // Zero bytes is the end of the compressed data, yet the loop goes on: inflate may
            // still hold output that did not fit in the last room.
            inputEnded = got == 0;
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        std::size_t room = 0;
        std::uint8_t* out = sink.Room(room);
        stream.next_out = out;
        // avail_out is a uInt, narrower than size_t on 64-bit platforms: a larger room is used one
        // part at a time.
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = static_cast<std::size_t>(stream.next_out - out);
        if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_NEED_DICT) {
            read.Reason = "a des données compressées altérées";
            return read;
        }
        // Z_BUF_ERROR means that inflate could not progress. Before the end of the input it is no
        // failure, as the next turn brings more bytes; after it, the stream has been cut short.
        if (status == Z_BUF_ERROR && inputEnded) {
            read.Reason = Truncated(read.Bytes + produced, stat.size);
            return read;
        }
        // Tested before Take, so the sink is never told of bytes beyond the announced size,
        // however far the data would inflate.
        if (read.Bytes + produced > stat.size) {
            read.Reason =
                "contient plus d'octets que l'archive n'en annonce (" + Count(stat.size) + ")";
            return read;
        }
        if (crc) {
            sum = crc32_z(sum, out, produced);
        }
        // Counted before Take, so Bytes includes the piece at which the sink stopped.
        read.Bytes += produced;
        if (produced > 0 && !sink.Take(produced)) {
            read.Stopped = true;
            return read;
        }
    }
    // Only fewer bytes are possible here, as an excess has already returned: the stream ended
    // properly but short of the announced size.
    if (read.Bytes != stat.size) {
        read.Reason = Truncated(read.Bytes, stat.size);
        return read;
    }
    // Needs the whole member, so a reading stopped by the sink is never checked. An archive that
    // gives no CRC passes.
    if (crc && (stat.valid & ZIP_STAT_CRC) && sum != stat.crc) {
        read.Reason = "a des données altérées (somme de contrôle CRC fausse)";
        return read;
    }
    read.Ok = true;
    return read;
}

// libzip's own reading: any method it knows, CRC-32 checked.
MemberRead LibzipRead(zip_file_t* file, const zip_stat_t& stat, ByteSink& sink) {
    MemberRead read;
    // Reads on until zip_fread gives 0: libzip compares the CRC-32 at the end of the data, so a
    // wrong sum shows up as a failed read after the bytes have gone to the sink.
    for (;;) {
        std::size_t room = 0;
        std::uint8_t* out = sink.Room(room);
        const zip_int64_t got = zip_fread(file, out, room);
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file));
            read.Reason = code == ZIP_ER_CRC ? "a des données altérées (somme de contrôle CRC "
                                               "fausse)"
                                             : "a des données illisibles ou tronquées";
            return read;
        }
        if (got == 0) {
            break;
        }
        read.Bytes += static_cast<std::uint64_t>(got);
        if (!sink.Take(static_cast<std::size_t>(got))) {
            read.Stopped = true;
            return read;
        }
    }
    // Unlike ZlibRead, this may run on a member whose size the archive does not give; the size is
    // then not compared.
    if ((stat.valid & ZIP_STAT_SIZE) && read.Bytes != stat.size) {
        read.Reason = Truncated(read.Bytes, stat.size);
        return read;
    }
    read.Ok = true;
    return read;
}

} // namespace

// Chooses the reader: ZlibRead for a deflated member of known size, unless how is Libzip, and
// LibzipRead for the rest, such as a stored member, whatever how says. Reasons are French
// predicates, for the caller to put a subject before.
MemberRead StreamMember(zip_t* archive, zip_uint64_t index, ByteSink& sink, Inflate how) {
    MemberRead read;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        read.Reason = "n'est pas décrit par l'archive";
        return read;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        read.Reason = "est chiffré";
        return read;
    }
    // The size must be known because ZlibRead compares with stat.size without testing its valid
    // bit.
    const bool deflated = (stat.valid & ZIP_STAT_COMP_METHOD) &&
                          stat.comp_method == ZIP_CM_DEFLATE && (stat.valid & ZIP_STAT_SIZE);
    const bool raw = deflated && how != Inflate::Libzip;
    // ZIP_FL_COMPRESSED makes zip_fread give the bytes as stored, which ZlibRead inflates itself;
    // with 0, libzip decompresses them. The flag and the reader chosen below must agree.
    const MemberFile file(zip_fopen_index(archive, index, raw ? ZIP_FL_COMPRESSED : 0));
    if (!file) {
        read.Reason = "ne peut pas être ouvert (méthode de compression inconnue ou archive "
                      "endommagée)";
        return read;
    }
    return raw ? ZlibRead(file.get(), stat, sink, how == Inflate::ZlibAndCrc)
               : LibzipRead(file.get(), stat, sink);
}

} // namespace capture
