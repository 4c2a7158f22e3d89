#include "core/item_table.h"

#include "core/cp932.h"
#include "core/drill_error.h"
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace hayakuchi {

std::string_view ItemTable::cell(int column, int row) const {
    if (column < 0 || column >= ColumnCount || row < 0 || row >= lineCount())
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

namespace {

constexpr bool isBlank(unsigned char c) {
    return c >= 1 && c <= 32;
}

class RowFiller {
public:
    void place(std::string field) {
        if (next_ >= ColumnCount)
            return; // fields past the sixth are dropped
        if (field.empty())
            field = " "; // an empty field still takes its cell
        row_[static_cast<std::size_t>(next_++)] = std::move(field);
    }
    ItemTable::Row take() { return std::move(row_); }

private:
    ItemTable::Row row_;
    int next_ = 0;
};

} // namespace

ItemTable::Row splitItemLine(std::string_view line) {
    RowFiller row;
    const std::size_t n = line.size();
    std::size_t pos = 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    // A lead byte takes its trail byte with it, so only a character's first byte is tested.
    auto charLength = [&](std::size_t i) -> std::size_t {
        return isLeadByte(at(i)) && i + 1 < n ? 2 : 1;
    };
    auto skipBlanks = [&] {
        while (pos < n && isBlank(at(pos)))
            ++pos;
    };

    skipBlanks();
    while (pos < n) {
        std::string field;
        if (at(pos) == '"') {
            ++pos;
            while (pos < n) {
                if (at(pos) == '"') {
                    if (pos + 1 < n && at(pos + 1) == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos; // closing quote
                    break;
                }
                std::size_t len = charLength(pos);
                field.append(line.substr(pos, len));
                pos += len;
            }
        } else {
            std::size_t start = pos;
            while (pos < n && !isBlank(at(pos)) && at(pos) != ',')
                pos += charLength(pos);
            field.assign(line.substr(start, pos - start));
        }
        row.place(std::move(field));
        skipBlanks();
        if (pos < n && at(pos) == ',') {
            if (pos == n - 1)
                row.place({});
            ++pos;
            skipBlanks();
        }
    }
    return row.take();
}

void ItemListReader::feed(std::string_view chunk) {
    std::size_t i = 0;
    while (i < chunk.size() && !finished_) {
        const char c = chunk[i];
        if (c == '\0') {
            // A NUL ends the content: its line ends there and nothing after it counts.
            if (!line_.empty())
                endLine();
            finished_ = true;
            break;
        }
        if (c == '\n' && lastWasCR_) {
            lastWasCR_ = false; // the LF of a CR LF pair
            ++i;
            continue;
        }
        lastWasCR_ = c == '\r';
        if (c == '\r' || c == '\n') {
            endLine();
            ++i;
            continue;
        }
        // Take the run up to the next line end or NUL in one piece.
        std::size_t end = i;
        while (end < chunk.size() && chunk[end] != '\r' && chunk[end] != '\n' && chunk[end] != '\0')
            ++end;
        line_.append(chunk.substr(i, end - i));
        i = end;
    }
}

void ItemListReader::endLine() {
    table_.rows_.push_back(splitItemLine(line_));
    line_.clear();
    if (table_.lineCount() >= ItemCount)
        finished_ = true;
}

ItemTable ItemListReader::finish() {
    if (!finished_ && !line_.empty())
        endLine(); // the last line needs no line end
    finished_ = true;
    return std::move(table_);
}

ItemTable ItemTable::fromContent(std::string_view content) {
    ItemListReader reader;
    reader.feed(content);
    return reader.finish();
}

namespace {

// The system's message for an error number, without trailing blanks or full stops.
std::string systemMessage(int error) {
    std::string message = std::strerror(error);
    while (!message.empty() &&
           (isBlank(static_cast<unsigned char>(message.back())) || message.back() == '.'))
        message.pop_back();
    return message;
}

[[noreturn]] void raiseCannotOpen(const std::filesystem::path& file, int error) {
    throw DrillError("ファイル " + file.string() + " は開けません。 " + systemMessage(error) + " ");
}

} // namespace

ItemTable ItemTable::load(const std::filesystem::path& file,
                          const std::function<void(std::string_view)>& seeBytes) {
    // The full name is for the message only; when the current directory has been removed there
    // is none, and the name as given is shown instead.
    std::error_code noCurrentDirectory;
    std::filesystem::path full = std::filesystem::absolute(file, noCurrentDirectory);
    if (noCurrentDirectory)
        full = file;
    // Only a plain file, opened without blocking: a FIFO without a writer would hold up the
    // window, and a socket or device may never end.
    RegularFile opened;
    try {
        opened = openRegularFile(file);
    } catch (const std::system_error& error) {
        raiseCannotOpen(full, error.code().value());
    }
    const FileDescriptor& fd = opened.fd;

    ItemListReader reader;
    std::string buffer(64 * 1024, '\0');
    while (reader.wantsMore()) {
        ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            raiseCannotOpen(full, errno); // e.g. a directory: nothing is filled
        }
        if (got == 0)
            break;
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        if (seeBytes)
            seeBytes(piece);
        reader.feed(piece);
    }
    return reader.finish();
}

ItemTable ItemTable::loadFromCurrentDirectory() {
    return load(ItemListFileName);
}

} // namespace hayakuchi
