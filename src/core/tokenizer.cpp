#include "core/tokenizer.h"

#include "core/char_scan.h"
#include "core/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Where the line after `skip + 1` lines starts; lines end at CR, LF or CR LF.
std::size_t OffsetAfterLines(std::string_view text, int lines) {
    std::size_t position = 0;
    for (int line = 0; line < lines && position < text.size(); ++line) {
        const std::size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) {
            return text.size();
        }
        position = NextLineStart(text, end);
    }
    return std::min(position, text.size());
}

std::string Quoted(std::string_view token) {
    return "\"" + std::string(token) + "\"";
}

enum class TStop { None, At, Range };

// One plain conversion: optional sign, digits, point, fraction, exponent. `stop` is the index of the first character
// that does not belong to the number.
TStop ConvertOnce(std::string_view text, double& value, std::size_t& stop) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    // from_chars takes a minus sign but no plus sign.
    const std::size_t first = start < text.size() && text[start] == '+' ? start + 1 : start;
    const std::size_t body = first < text.size() && text[first] == '-' && first == start ? first + 1 : first;
    // Only a digit or a point opens a number: no "inf", "nan" or a second sign.
    if (body >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[body])) || text[body] == '.')) {
        stop = body;
        return TStop::At;
    }
    const char* const begin = text.data() + first;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    stop = static_cast<std::size_t>(end - text.data());
    if (error == std::errc::result_out_of_range) {
        // A tiny value is 0; a huge one does not fit.
        const std::string_view number(begin, static_cast<std::size_t>(end - begin));
        const std::size_t exponent = number.find_first_of("eE");
        if (exponent == std::string_view::npos || exponent + 1 >= number.size() || number[exponent + 1] != '-') {
            return TStop::Range;
        }
        value = 0;
    } else if (error != std::errc()) {
        stop = body;
        return TStop::At;
    }
    return stop == text.size() ? TStop::None : TStop::At;
}

} // namespace

TNumberStatus TolerantToFloat(std::string_view token, double& value) {
    // Nearly every token is a plain number.
    if (!token.empty() && static_cast<unsigned char>(token[0] - '0') < 10) {
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error == std::errc() && end == token.data() + token.size()) {
            return TNumberStatus::Ok;
        }
    }
    while (!token.empty() && IsBlankOrControl(token.back())) {
        token.remove_suffix(1);
    }
    while (!token.empty() && IsBlankOrControl(token.front())) {
        token.remove_prefix(1);
    }
    value = 0;
    std::size_t stop = 0;
    TStop result = ConvertOnce(token, value, stop);
    if (result == TStop::None) {
        return TNumberStatus::Ok;
    }
    // The slow road: blanks inside the number are dropped and a decimal comma becomes a point, one at a time.
    std::string text(token);
    while (result == TStop::At && stop + 1 < text.size() && (text[stop] == ' ' || text[stop] == ',')) {
        if (text[stop] == ' ') {
            text.erase(stop, 1);
        } else {
            text[stop] = '.';
        }
        result = ConvertOnce(text, value, stop);
    }
    if (result == TStop::None) {
        return TNumberStatus::Ok;
    }
    value = 0;
    return result == TStop::Range ? TNumberStatus::OutOfRange : TNumberStatus::NotNumber;
}

Tparser::Tparser(std::string_view text, int skip) : lineMode_(skip < 0) {
    std::size_t tokens = 0;
    if (lineMode_) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            lines_.push_back(text.substr(start, end - start));
            start = NextLineStart(text, end);
        }
        tokens = lines_.size();
    } else {
        // Tokens are handed out as they are read, so that a large file costs no list of them. Their number is
        // counted only when asked for.
        body_ = text.substr(OffsetAfterLines(text, skip + 1));
        while (first_ < body_.size() && IsBlankOrControl(body_[first_])) {
            ++first_;
        }
        cursor_ = first_;
        return;
    }
    count_ = static_cast<int>(std::min<std::size_t>(tokens, std::numeric_limits<int>::max()));
}

int Tparser::Count() {
    if (count_ < 0) {
        std::size_t tokens = 0;
        for (std::size_t at = first_; at < body_.size(); ++tokens) {
            ScanToken(at);
        }
        count_ = static_cast<int>(std::min<std::size_t>(tokens, std::numeric_limits<int>::max()));
    }
    return count_;
}

std::int64_t Tparser::Remaining() const {
    if (count_ >= 0) {
        return static_cast<std::int64_t>(count_) - Position;
    }
    // A token takes a character and a separator, the last one none: this bounds what is left without counting.
    const std::int64_t bytesLeft = static_cast<std::int64_t>(body_.size() - std::min(cursor_, body_.size()));
    return (bytesLeft + 1) / 2 - (static_cast<std::int64_t>(Position) - cursorIndex_);
}

bool Tparser::AtEnd(int index) {
    if (count_ >= 0) {
        return index < 0 || index >= count_;
    }
    if (index < 0) {
        return true;
    }
    if (index == cursorIndex_) {
        return cursor_ >= body_.size();
    }
    return index >= Count();
}

std::string_view Tparser::ScanToken(std::size_t& at) const {
    const std::size_t start = at;
    while (at < body_.size() && !IsBlankOrControl(body_[at]) && body_[at] != ',') {
        ++at;
    }
    const std::string_view token = body_.substr(start, at - start);
    while (at < body_.size() && IsBlankOrControl(body_[at])) {
        ++at;
    }
    if (at < body_.size() && body_[at] == ',') {
        ++at;
        while (at < body_.size() && IsBlankOrControl(body_[at])) {
            ++at;
        }
    }
    return token;
}

std::string_view Tparser::TokenAt(int index) {
    if (lineMode_) {
        return lines_[static_cast<std::size_t>(index)];
    }
    if (index < cursorIndex_) {
        cursor_ = first_;
        cursorIndex_ = 0;
    }
    while (cursorIndex_ < index) {
        ScanToken(cursor_);
        ++cursorIndex_;
    }
    ++cursorIndex_;
    return ScanToken(cursor_);
}

void Tparser::Fail(std::string_view message) {
    ErrorText = "Unable to parse. " + std::string(message);
    Ok = false;
}

bool Tparser::NextNumber(double& value) {
    value = 0;
    if (AtEnd(Position)) {
        ++Position;
        Fail("Unexpected end of the file");
        return false;
    }
    const std::string_view token = last_ = TokenAt(Position++);
    switch (TolerantToFloat(token, value)) {
    case TNumberStatus::Ok:
        return true;
    case TNumberStatus::OutOfRange:
        Fail("Unexpected value or exceeds the limits " + Quoted(token));
        return false;
    case TNumberStatus::NotNumber:
        Fail("Value " + Quoted(token) + " is not number");
        return false;
    }
    return false;
}

double Tparser::ReadFloat() {
    double value = 0;
    NextNumber(value);
    return value;
}

std::int32_t Tparser::ReadInt() {
    double value = 0;
    if (!NextNumber(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        Fail("Unexpected value or exceeds the limits " + Quoted(last_));
        return 0;
    }
    return static_cast<std::int32_t>(rounded);
}

std::string Tparser::ReadString() {
    if (AtEnd(Position)) {
        ++Position;
        throw std::out_of_range("Unexpected end of the file");
    }
    return std::string(TokenAt(Position++));
}

bool Tparser::SetPos(int index) {
    if (index < 0 || index >= Count()) {
        Fail("Setpos: List index out of bounds");
        return false;
    }
    Position = index;
    return Ok;
}
