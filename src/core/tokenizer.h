#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Hands out the tokens of a photometric file as numbers or texts. Bad content never raises: it clears `Ok` and
// keeps the message of the last error.
class Tparser {
public:
    // The tokens are views into `text`, which must outlive the tokenizer. With a skip count of 0 or more, lines 0 to
    // `skip` are dropped and the rest is split into tokens at white space and commas; with a negative count every line
    // is one token, unchanged.
    Tparser(std::string_view text, int skip);

    double ReadFloat();
    std::int32_t ReadInt();
    // Throws std::out_of_range past the last token.
    std::string ReadString();
    bool SetPos(int index);
    void Skip(int count) { Position += count; }
    void Next() { ++Position; }

    // Records a content error of the reader's own, such as a count out of range.
    void Fail(std::string_view message);

    // Tokens left from the read position on; in token mode at most that many, without counting them.
    std::int64_t Remaining() const;
    int Count();

    int Position = 0;
    bool Ok = true;
    std::string ErrorText;

private:
    bool NextNumber(double& value);
    bool AtEnd(int index);
    // The token that starts at `at`; `at` moves on to the next one.
    std::string_view ScanToken(std::size_t& at) const;
    std::string_view TokenAt(int index);

    bool lineMode_;
    int count_ = -1; // -1 until counted
    std::vector<std::string_view> lines_;
    std::string_view body_;  // the text after the skipped lines
    std::size_t first_ = 0;  // where its first token starts
    std::size_t cursor_ = 0; // where token `cursorIndex_` starts
    int cursorIndex_ = 0;
    std::string_view last_; // the token read last
};

// The locale-independent conversion of one token, with the tolerance of photometric files: leading blanks, blanks
// inside the number and trailing blanks are passed over, and a decimal comma counts as a point.
enum class TNumberStatus { Ok, NotNumber, OutOfRange };
TNumberStatus TolerantToFloat(std::string_view token, double& value);
