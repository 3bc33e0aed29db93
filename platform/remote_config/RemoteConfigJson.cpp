#include "platform/remote_config/RemoteConfigJson.hpp"

#include <cstddef>
#include <limits>
#include <set>

namespace zt {
namespace {

constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    RemoteConfigJsonResult Run() {
        RemoteConfigJsonResult result;
        SkipWhitespace();
        if (!ParseTopObject(result)) {
            result.ok = false;
            result.values.clear();
            result.ignored.clear();
            result.error = error_;
            return result;
        }
        SkipWhitespace();
        if (pos_ != s_.size()) {
            result = {};
            result.error = At("unexpected text after the object");
            return result;
        }
        result.ok = true;
        return result;
    }

private:
    enum class NumberKind { Integer, OutOfRange, NotInteger };

    std::string At(const std::string& what) const {
        return what + " at offset " + std::to_string(pos_);
    }
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = At(what);
        return false;
    }
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

    void SkipWhitespace() {
        while (!AtEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    bool Expect(char c, const char* what) {
        if (Peek() != c) return Fail(std::string("expected ") + what);
        ++pos_;
        return true;
    }

    bool ParseTopObject(RemoteConfigJsonResult& result) {
        if (Peek() != '{') return Fail("expected '{' (the body must be a JSON object)");
        std::set<std::string> seen;
        return ParseMembers([&](std::string& name) {
            if (!seen.insert(name).second) return Fail("duplicate name \"" + name + "\"");
            return ParseMemberValue(name, result);
        });
    }

    // The items of an array or object starting at pos_, each read by item(), up to `close`.
    template <class Item>
    bool ParseList(char close, Item item) {
        ++pos_;  // the opening bracket
        SkipWhitespace();
        if (Peek() == close) {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipWhitespace();
            if (!item()) return false;
            SkipWhitespace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            return Expect(close, close == '}' ? "',' or '}'" : "',' or ']'");
        }
    }

    // An object's members: value(name) reads each value once its name and colon are in.
    template <class Value>
    bool ParseMembers(Value value) {
        return ParseList('}', [&] {
            std::string name;
            if (!ParseString(&name)) return false;
            SkipWhitespace();
            if (!Expect(':', "':'")) return false;
            SkipWhitespace();
            return value(name);
        });
    }

    bool ParseMemberValue(const std::string& name, RemoteConfigJsonResult& result) {
        char c = Peek();
        if (c == '-' || (c >= '0' && c <= '9')) {
            int64_t value = 0;
            NumberKind kind;
            if (!ParseNumber(&value, &kind)) return false;
            switch (kind) {
                case NumberKind::Integer: result.values[name] = value; break;
                case NumberKind::OutOfRange: result.ignored.push_back(name + ": integer out of 64-bit range"); break;
                case NumberKind::NotInteger: result.ignored.push_back(name + ": not an integer"); break;
            }
            return true;
        }
        if (!SkipValue(1)) return false;
        result.ignored.push_back(name + ": not an integer");
        return true;
    }

    // JSON number grammar; reports whether it is an integer that fits int64.
    bool ParseNumber(int64_t* out, NumberKind* kind) {
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            ++pos_;
        }
        if (Peek() == '0') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] >= '0' && s_[pos_ + 1] <= '9')
                return Fail("leading zero in a number");
        } else if (!(Peek() >= '1' && Peek() <= '9')) {
            return Fail("expected a digit");
        }
        // Accumulate as a negative number so INT64_MIN fits.
        int64_t acc = 0;
        bool overflow = false;
        while (Peek() >= '0' && Peek() <= '9') {
            int digit = Peek() - '0';
            if (!overflow) {
                if (acc < (std::numeric_limits<int64_t>::min() + digit) / 10) {
                    overflow = true;
                } else {
                    acc = acc * 10 - digit;
                }
            }
            ++pos_;
        }
        bool fractional = false;
        if (Peek() == '.') {
            fractional = true;
            ++pos_;
            if (!(Peek() >= '0' && Peek() <= '9')) return Fail("expected a digit after '.'");
            while (Peek() >= '0' && Peek() <= '9') ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            fractional = true;
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!(Peek() >= '0' && Peek() <= '9')) return Fail("expected a digit in the exponent");
            while (Peek() >= '0' && Peek() <= '9') ++pos_;
        }
        if (fractional) {
            *kind = NumberKind::NotInteger;
            return true;
        }
        if (!overflow && !negative && acc == std::numeric_limits<int64_t>::min()) overflow = true;
        if (overflow) {
            *kind = NumberKind::OutOfRange;
            return true;
        }
        *out = negative ? acc : -acc;
        *kind = NumberKind::Integer;
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool ParseHex4(uint32_t* out) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = Peek();
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return Fail("bad \\u escape");
            v = v * 16 + d;
            ++pos_;
        }
        *out = v;
        return true;
    }

    // One UTF-8 sequence starting at pos_ (first byte >= 0x80), strictly validated.
    bool CopyUtf8Sequence(std::string* out) {
        auto byte = [&](size_t i) { return static_cast<unsigned char>(s_[i]); };
        unsigned char b0 = byte(pos_);
        size_t len;
        uint32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; }
        else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; }
        else return Fail("invalid UTF-8");
        if (pos_ + len > s_.size()) return Fail("invalid UTF-8");
        for (size_t i = 1; i < len; ++i) {
            unsigned char b = byte(pos_ + i);
            if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return Fail("invalid UTF-8");
        if (out) out->append(s_.substr(pos_, len));
        pos_ += len;
        return true;
    }

    bool ParseString(std::string* out) {
        if (!Expect('"', "a string")) return false;
        for (;;) {
            if (AtEnd()) return Fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return Fail("control character in a string");
            if (c >= 0x80) {
                if (!CopyUtf8Sequence(out)) return false;
                continue;
            }
            if (c != '\\') {
                if (out) *out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            ++pos_;
            char e = Peek();
            ++pos_;
            switch (e) {
                case '"': if (out) *out += '"'; break;
                case '\\': if (out) *out += '\\'; break;
                case '/': if (out) *out += '/'; break;
                case 'b': if (out) *out += '\b'; break;
                case 'f': if (out) *out += '\f'; break;
                case 'n': if (out) *out += '\n'; break;
                case 'r': if (out) *out += '\r'; break;
                case 't': if (out) *out += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!ParseHex4(&cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (Peek() != '\\') return Fail("lone high surrogate");
                        ++pos_;
                        if (Peek() != 'u') return Fail("lone high surrogate");
                        ++pos_;
                        uint32_t low;
                        if (!ParseHex4(&low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("lone high surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    if (out) AppendUtf8(*out, cp);
                    break;
                }
                default:
                    --pos_;
                    return Fail("bad escape");
            }
        }
    }

    bool MatchLiteral(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return Fail("unexpected character");
        pos_ += word.size();
        return true;
    }

    // Validates and skips any JSON value (used for members we leave out).
    bool SkipValue(int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        char c = Peek();
        if (c == '"') return ParseString(nullptr);
        if (c == 't') return MatchLiteral("true");
        if (c == 'f') return MatchLiteral("false");
        if (c == 'n') return MatchLiteral("null");
        if (c == '-' || (c >= '0' && c <= '9')) {
            int64_t ignoredValue;
            NumberKind kind;
            return ParseNumber(&ignoredValue, &kind);
        }
        if (c == '[') return ParseList(']', [&] { return SkipValue(depth + 1); });
        if (c == '{') return ParseMembers([&](std::string&) { return SkipValue(depth + 1); });
        if (AtEnd()) return Fail("unexpected end of input");
        return Fail("unexpected character");
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

RemoteConfigJsonResult ParseRemoteConfigJson(std::string_view body) {
    return Parser(body).Run();
}

}  // namespace zt
