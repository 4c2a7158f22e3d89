/*
 * Builds CSV rows: csvRow joins its fields as given, so free text must have gone through
 * csvTextField first.
 */
#include "core/csv_field.h"

namespace hayakuchi {

std::string csvTextField(std::string_view text) {
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field = "'";
    // The apostrophe ends up inside the quotes: =a,b becomes "'=a,b".
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string csvRow(std::initializer_list<std::string> fields) {
    std::string row;
    for (const std::string& field : fields) {
        // Compares addresses, not contents, so equal fields still get their commas.
        if (&field != fields.begin())
            row += ',';
        row += field;
    }
    return row + "\r\n";
}

} // namespace hayakuchi
