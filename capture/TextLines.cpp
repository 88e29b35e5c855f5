// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/TextLines.h"

#include <cstring>

namespace capture {

// The 64 KiB beyond longest guarantee Fill some room: Next calls it with at most longest bytes
// pending, so a read of zero bytes means the end or an error, not a full buffer.
TextLines::TextLines(const std::string& path, std::size_t longest)
    : file_(std::fopen(path.c_str(), "rb"), &std::fclose), longest_(longest),
      buffer_(longest + (1 << 16)) {}

bool TextLines::Fill() {
    // Moving the pending bytes to the front overwrites the line given before, which is why a view
    // lasts only until the next call.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    const std::size_t got =
        std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
    if (got == 0) {
        failed_ = std::ferror(file_.get()) != 0;
        ended_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool TextLines::Next(std::string_view& line) {
    if (!file_ || tooLong_ || failed_) {
        return false;
    }
    std::size_t searched = start_;
    for (;;) {
        const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (found != nullptr) {
            const std::size_t at =
                static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            line = std::string_view(buffer_.data() + start_, at - start_);
            start_ = at + 1;
            break;
        }
        if (end_ - start_ > longest_) {
            tooLong_ = true;
            return false;
        }
        // Fill leaves the pending bytes at offset 0, so their count is the offset of the new ones,
        // and the part already searched is not scanned again.
        searched = end_ - start_;
        if (ended_ || !Fill()) {
            // After a read error the unfinished line is dropped, not given as a last line.
            if (failed_ || end_ == start_) {
                return false;
            }
            // The last line, without an end.
            line = std::string_view(buffer_.data() + start_, end_ - start_);
            start_ = end_;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    ++number_;
    return true;
}

} // namespace capture
