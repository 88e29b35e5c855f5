// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text file read once, line by line, through a buffer of fixed size: a line longer than
// the limit stops the reading (a file of junk does not fill the memory).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

class TextLines {
public:
    explicit TextLines(const std::string& path, std::size_t longest = 1 << 20);

    bool Opened() const { return file_ != nullptr; }
    // The next line, without its end ("\n" or "\r\n"), valid until the next call; false at
    // the end of the file, on a line longer than the limit or on a read error.
    bool Next(std::string_view& line);
    // The number of the line last given, from 1.
    std::uint64_t Number() const { return number_; }
    bool TooLong() const { return tooLong_; }
    bool Failed() const { return failed_; }
    std::size_t Longest() const { return longest_; }

private:
    bool Fill();

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::size_t longest_;
    std::vector<char> buffer_;
    std::size_t start_ = 0; // the first byte not yet given
    std::size_t end_ = 0;   // one past the last byte read
    bool ended_ = false;
    bool tooLong_ = false;
    bool failed_ = false;
    std::uint64_t number_ = 0;
};

} // namespace capture
