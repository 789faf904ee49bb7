// Error kinds shared by every layer. Each carries the exact text the
// standard error box shows (UTF-8). Qt-free so the core can raise them.
#pragma once

#include <stdexcept>
#include <string>

namespace pel {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// A text that is not a 32-bit integer.
class EConvertError : public Error {
public:
    explicit EConvertError(const std::string& offending) : Error("'" + offending + "' は整数ではありません")
    {
    }
};

// A job's size or quantity beyond the 32-bit range the calculation counts
// in; the text names the largest value.
class ETooLarge : public Error {
public:
    explicit ETooLarge(const std::string& text) : Error(text) {}
};

// Integer division with a zero divisor, detected before dividing.
class EDivByZero : public Error {
public:
    EDivByZero() : Error("ゼロによる除算") {}
};

// Floating-point style division by zero (the passes of a selection).
class EZeroDivide : public Error {
public:
    EZeroDivide() : Error("0 による浮動小数点数除算") {}
};

// A 32-bit operation whose result cannot be represented (INT_MIN div -1).
class EIntOverflow : public Error {
public:
    EIntOverflow() : Error("整数オーバーフロー") {}
};

// The settings file could not be written; names the file.
class EIniFileError : public Error {
public:
    explicit EIniFileError(const std::string& path) : Error("'" + path + "' に書き込めません") {}
};

// A text the settings file (CP932) cannot hold exactly; names the character
// as ShownCharacter gives it.
class ENotCp932 : public Error {
public:
    explicit ENotCp932(const std::string& shownCharacter)
        : Error(shownCharacter + " は設定ファイル (Shift-JIS) に保存できない文字です")
    {
    }
};

// A file could not be created or closed.
class EInOutError : public Error {
public:
    explicit EInOutError(int code) : Error("I/O エラー " + std::to_string(code)), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// A picture file that exists but cannot be loaded.
class EInvalidGraphic : public Error {
public:
    explicit EInvalidGraphic(const std::string& path) : Error("画像を読み込めません: " + path) {}
};

} // namespace pel
