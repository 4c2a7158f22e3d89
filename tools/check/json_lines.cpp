#include "tools/check/json_lines.h"

namespace hayakuchi {

std::string jsonString(std::string_view utf8) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (byte < 0x20) {
                text += "\\u00";
                text += hexDigits[byte >> 4];
                text += hexDigits[byte & 0xF];
            } else {
                text += c;
            }
        }
    }
    text += '"';
    return text;
}

namespace {

void addKey(std::string& line, std::string_view key) {
    line += ",\"";
    line += key;
    line += "\":";
}

void addText(std::string& line, std::string_view key, const std::optional<std::string>& text) {
    if (!text)
        return;
    addKey(line, key);
    line += jsonString(*text);
}

} // namespace

std::string jsonLine(const PositionCheck& check) {
    std::string line = "{\"position\":" + std::to_string(check.position);
    addKey(line, "cells");
    line += '[';
    for (std::size_t i = 0; i < check.cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += jsonString(check.cells[i]);
    }
    line += ']';
    addText(line, "level_line", check.levelLine);
    addText(line, "sound_path", check.soundPath);
    if (check.soundPath) {
        addKey(line, "sound_found");
        line += check.soundFound ? "true" : "false";
    }
    addText(line, "answer_line", check.answerLine);
    addText(line, "rate_line", check.rateLine);
    addText(line, "error", check.error);
    line += '}';
    return line;
}

} // namespace hayakuchi
