#pragma once
// The error types that the core raises for outside input and failed I/O.
#include <stdexcept>
#include <string>

namespace lingchuan {

// Base of every error the core raises on purpose.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should spell a number or a time does not.
class ConversionError : public Error {
public:
    using Error::Error;
};

// A file could not be opened, read or written. `code` is the system's error
// number when the system said why (ENOSPC, EACCES, ...), else 0.
class FileError : public Error {
public:
    using Error::Error;
    FileError(const std::string& what, int code) : Error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_ = 0;
};

// Bytes that are not valid in the expected character encoding.
class EncodingError : public Error {
public:
    using Error::Error;
};

// A setting that the settings file cannot hold (a name with ";" or "=", a
// value with ";"): the file format has no escaping.
class SettingsError : public Error {
public:
    using Error::Error;
};

}  // namespace lingchuan
