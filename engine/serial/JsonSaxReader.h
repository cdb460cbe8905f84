#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::serial {

// A strict reader of JSON text that hands what it reads to an nlohmann SAX handler, the events in the
// order and with the values nlohmann::json::sax_parse gives, without that parser's bookkeeping of every
// character (several times faster on a large file). As strict as nlohmann's parser: one value, the four
// whitespace characters around tokens, no comments or trailing commas, strings of valid UTF-8 without
// control characters, the grammar's escapes (\u surrogates in pairs), a leading UTF-8 byte order mark
// skipped, and (a quirk kept) a NUL byte after the value ending the text. Integers come as
// number_unsigned (no sign) or number_integer (a sign), as a float when they do not fit 64 bits; a float a
// double cannot hold (beyond its range, or below its least) is refused. Containers nest at most MAX_DEPTH
// deep. The sizes given to start_object / start_array are unknown (std::size_t(-1)); parse_error is never
// called: Parse returns false.
class JsonSaxReader {
public:
    static constexpr std::size_t MAX_DEPTH = 64;

    // True when the text is JSON and the handler accepted every event; false on the first fault or the
    // first event the handler refused (what the handler throws passes through).
    static bool Parse(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax);
};

}  // namespace engine::serial
