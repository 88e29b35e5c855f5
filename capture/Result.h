// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A value, or the French sentence that says why there is none.

#include <optional>
#include <string>
#include <utility>

namespace capture {

// What the user can give to get past a failure: the window asks for it, the command line
// names its option.
enum class Remedy { None, GiveRate, GiveChannels };

struct Failure {
    std::string Message; // names the file and the reason, in French
    Remedy Fix = Remedy::None;
};

template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

    const std::string& Error() const { return failure_.Message; }
    Remedy Fix() const { return failure_.Fix; }
    const Failure& Why() const { return failure_; }

private:
    std::optional<T> value_;
    Failure failure_;
};

} // namespace capture
