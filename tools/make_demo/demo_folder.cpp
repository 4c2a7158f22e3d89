#include "tools/make_demo/demo_folder.h"

#include "core/cp932.h"
#include "core/item_table.h"

#include <array>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hayakuchi {
namespace {

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readSmallFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

fs::path soundFile(const fs::path& folder, const std::string& stem) {
    return folder / SoundFolderName / ("t" + stem + ".wav");
}

} // namespace

std::string completionMarkerText(int itemCount) {
    return "hayakuchi demo material\ncontent version " + std::to_string(DemoContentVersion) +
           "\nitems " + std::to_string(itemCount) + "\nseed " + std::to_string(DemoSeed) + "\n";
}

bool isCompleteDemo(const fs::path& folder, int itemCount) {
    std::error_code error;
    const fs::path marker = folder / CompletionMarkerName;
    if (!fs::is_regular_file(marker, error) ||
        readSmallFile(marker) != completionMarkerText(itemCount))
        return false;
    if (!fs::is_regular_file(folder / ItemListFileName, error))
        return false;
    for (const DemoItem& item : planDemoItems(itemCount))
        if (!fs::is_regular_file(soundFile(folder, item.stem), error))
            return false;
    return true;
}

std::string formatRate(double rate) {
    std::array<char, 32> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), rate, std::chars_format::fixed, 2);
    if (error != std::errc())
        throw std::runtime_error("rate cannot be written");
    return std::string(text.data(), end);
}

std::string itemListContent(std::span<const RecordedItem> items) {
    std::string utf8;
    for (const RecordedItem& recorded : items) {
        const DemoItem& item = recorded.item;
        utf8 += std::to_string(item.id) + "," + item.stem + "," + item.description + "," +
                item.answer + "," + std::to_string(recorded.level) + "," +
                formatRate(recorded.rate) + "\r\n";
    }
    return encodeCp932(utf8);
}

void finishDemoFolder(const fs::path& folder, std::span<const RecordedItem> items) {
    for (const RecordedItem& recorded : items)
        if (!fs::is_regular_file(soundFile(folder, recorded.item.stem)))
            throw std::runtime_error("sound file missing for item " +
                                     std::to_string(recorded.item.id));
    writeFile(folder / ItemListFileName, itemListContent(items));
    // The sound files and the item file reach the disk before the marker says the folder is
    // whole, so that a power cut cannot leave a marked folder with empty files.
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    writeFile(folder / CompletionMarkerName, completionMarkerText(static_cast<int>(items.size())));
}

void publishDemoFolder(const fs::path& finished, const fs::path& target) {
    if (fs::exists(target)) {
        fs::path aside = target;
        aside += ".old-" + std::to_string(::getpid());
        fs::remove_all(aside);
        fs::rename(target, aside);
        fs::rename(finished, target);
        fs::remove_all(aside);
    } else {
        fs::rename(finished, target);
    }
}

} // namespace hayakuchi
