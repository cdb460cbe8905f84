#include "engine/platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::platform {

namespace {

constexpr int FLOAT_MAX_DIGITS = 9;  // enough for every float to read back exactly
constexpr std::size_t MAX_NUMBER_TEXT = 256;

// A finite, non-zero, positive float as its shortest decimal digits and the exponent of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

bool ReadsBack(const std::string& digits, int exponent, float value) {
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    return std::strtof(text.c_str(), nullptr) == value;
}

// Adds one (or takes one) in the last place of a digit string; the exponent moves when the length does.
bool Step(std::string& digits, int& exponent, int by) {
    std::size_t i = digits.size();
    if (by > 0) {
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
        return true;
    }
    while (i > 0 && digits[i - 1] == '0') digits[--i] = '9';
    if (i == 0) return false;
    --digits[i - 1];
    if (digits[0] == '0') return false;  // 1000 - 1 has fewer digits: not a candidate of this length
    return true;
}

double Distance(const std::string& digits, int exponent, float value) {
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    return std::fabs(std::strtod(text.c_str(), nullptr) - static_cast<double>(value));
}

// The fewest digits that read back as the value; of those, the nearest to it.
Decimal Shortest(float value) {
    for (int precision = 1; precision <= FLOAT_MAX_DIGITS; ++precision) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        Decimal d;
        const char* e = std::strchr(buffer, 'e');
        for (const char* p = buffer; p != e; ++p)
            if (*p != '.') d.digits += *p;
        d.exponent = std::atoi(e + 1);
        if (ReadsBack(d.digits, d.exponent, value)) return d;
        // The nearest text of this length may fall outside the float's interval where it is uneven
        // (at a power of two); a neighbour on the other side can still be inside.
        Decimal best;
        double bestDistance = 0;
        for (int by : {1, -1}) {
            Decimal n = d;
            if (!Step(n.digits, n.exponent, by) || !ReadsBack(n.digits, n.exponent, value)) continue;
            double distance = Distance(n.digits, n.exponent, value);
            if (best.digits.empty() || distance < bestDistance) {
                best = n;
                bestDistance = distance;
            }
        }
        if (!best.digits.empty()) return best;
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*e", FLOAT_MAX_DIGITS - 1, static_cast<double>(value));
    Decimal d;
    const char* e = std::strchr(buffer, 'e');
    for (const char* p = buffer; p != e; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(e + 1);
    return d;
}

// A whole number longer than its shortest digits is written exactly ("16777216", not "16777220").
std::string FixedText(const Decimal& d, float magnitude) {
    int length = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 == length) return d.digits;
    if (d.exponent + 1 > length) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
        return buffer;
    }
    const auto point = static_cast<std::size_t>(d.exponent) + 1;
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string ScientificText(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// "inf", "infinity", "nan" or "nan(letters, digits, _)", in any case.
bool IsSpecial(std::string_view text) {
    if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity") || EqualsIgnoringCase(text, "nan"))
        return true;
    if (text.size() < 5 || !EqualsIgnoringCase(text.substr(0, 4), "nan(") || text.back() != ')') return false;
    for (char c : text.substr(4, text.size() - 5))
        if (!IsDigit(c) && c != '_' && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
    return true;
}

// Digits with at most one point (a digit on at least one side), then an optional exponent.
bool IsDecimal(std::string_view text) {
    std::size_t i = 0, digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    return exponentDigits > 0 && i == text.size();
}

bool HasNonZeroDigit(std::string_view text) {
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

// The text as a null-terminated copy when it is a number std::from_chars would read whole.
std::optional<std::string> Checked(std::string_view text, bool& special) {
    if (text.empty() || text.size() > MAX_NUMBER_TEXT) return std::nullopt;
    std::string_view body = text.front() == '-' ? text.substr(1) : text;
    special = IsSpecial(body);
    if (!special && !IsDecimal(body)) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::string NumberText::Float(float value, Format format) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0.0f) return sign + (format == Format::Scientific ? "0e+00" : "0");
    float magnitude = std::fabs(value);
    Decimal d = Shortest(magnitude);
    if (format == Format::Fixed) return sign + FixedText(d, magnitude);
    if (format == Format::Scientific) return sign + ScientificText(d);
    std::string fixed = FixedText(d, magnitude), scientific = ScientificText(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

double NumberText::ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    return std::strtod(Float(value).c_str(), nullptr);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    bool special = false;
    auto copy = Checked(text, special);
    if (!copy) return std::nullopt;
    errno = 0;
    double value = std::strtod(copy->c_str(), nullptr);
    if (!special && (std::isinf(value) || (value == 0.0 && HasNonZeroDigit(text)))) return std::nullopt;
    return value;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    bool special = false;
    auto copy = Checked(text, special);
    if (!copy) return std::nullopt;
    float value = std::strtof(copy->c_str(), nullptr);
    if (!special && (std::isinf(value) || (value == 0.0f && HasNonZeroDigit(text)))) return std::nullopt;
    return value;
}

}  // namespace engine::platform
