/*
 * Helpers for the serial set-up: reading a baud rate from text, the message for a bad one, and
 * choosing the port to open from a name or a list index.
 */
#include "core/laser/serial_line.h"

#include "core/base/number_format.h"

namespace tarnwick {

std::optional<int> baudFromText(std::string_view text) {
    auto v = parseInt(text);
    // Zero and negative rates are refused along with text that does not parse.
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

std::string baudTextError(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid baud rate: type a whole number.";
}

std::optional<std::string> chosenPort(const std::vector<std::string>& ports, const std::string& name, int index) {
    // A name wins over the index; an index outside the list, a negative one included, gives
    // nothing.
    if (!name.empty()) return name;
    if (index < 0 || static_cast<size_t>(index) >= ports.size()) return std::nullopt;
    return ports[static_cast<size_t>(index)];
}

}  // namespace tarnwick
