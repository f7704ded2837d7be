// The base of every exception the library raises, and the run-time library's own
// exceptions that several units share.
#pragma once

#include <exception>
#include <string>

namespace orv {

// Base of all the library's exceptions; Message() is the text as raised.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Raised by the elementary math routines for arguments outside their domain.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// Raised by the conversions between text and values (numbers, colours, dates) for input
// they reject.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace orv
