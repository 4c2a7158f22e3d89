#include "core/drill_error.h"
#include "core/drill_steps.h"
#include "core/item_table.h"
#include "tests/fuzz/exercise_item_table.h"
#include "tests/support/scratch_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hayakuchi;
namespace fs = std::filesystem;

namespace {

// Whatever the item-list path holds, loading either fills the table or raises the open-failure
// text at once: it never hangs, crashes or reads without bound.
class HostileItemListFile : public testing::Test {
protected:
    void SetUp() override { file_ = dir_ / std::string(ItemListFileName); }
    std::string failureOfLoad() {
        try {
            ItemTable::load(file_);
        } catch (const DrillError& e) {
            return e.what();
        }
        return "(no failure)";
    }
    std::string cannotOpen(const std::string& reason) const {
        return "ファイル " + file_.string() + " は開けません。 " + reason + " ";
    }
    // Runs `work` in a child process and returns the text it gave.
    static std::string inChild(const std::function<std::string()>& work) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return "(no pipe)";
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            const std::string text = work();
            const bool written =
                write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            _exit(written ? 0 : 4);
        }
        close(pipeFds[1]);
        std::string text;
        char buffer[512];
        for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            text += " (child ended with status " + std::to_string(status) + ")";
        return text;
    }
    testsupport::ScratchFolder scratch_;
    const fs::path& dir_ = scratch_.path();
    fs::path file_;
};

TEST_F(HostileItemListFile, PathsThatAreNoPlainFileRaiseTheOpenFailure) {
    fs::create_directory(file_);
    EXPECT_EQ(failureOfLoad(), cannotOpen("Is a directory"));
    fs::remove(file_);

    ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0); // no writer: a blocking open would never return
    EXPECT_EQ(failureOfLoad(), cannotOpen("Invalid argument"));
    fs::remove(file_);

    fs::create_symlink(dir_ / "gone.txt", file_);
    EXPECT_EQ(failureOfLoad(), cannotOpen("No such file or directory"));
}

TEST_F(HostileItemListFile, UnreadableFileRaisesTheOpenFailure) {
    std::ofstream(file_) << "1,0001,a,1,1,1\n";
    // Anyone may enter the folder, so that only the file's own mode refuses.
    fs::permissions(dir_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(file_, fs::perms::owner_write);
    // Root reads everything, so the load runs in a child that has given up its privileges.
    const std::string message = inChild([this]() -> std::string {
        if (getuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                setresuid(uid, uid, uid) != 0)
                return "(privileges not dropped)";
        }
        return failureOfLoad();
    });
    EXPECT_EQ(message, cannotOpen("Permission denied"));
}

TEST_F(HostileItemListFile, RemovedCurrentDirectoryRaisesTheOpenFailureWithTheGivenName) {
    const fs::path gone = dir_ / "gone";
    fs::create_directory(gone);
    // In a child, so that the test program keeps its own current directory.
    const std::string message = inChild([&gone]() -> std::string {
        if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
            return "(could not remove the current directory)";
        try {
            ItemTable::loadFromCurrentDirectory();
        } catch (const DrillError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("(other failure) ") + e.what();
        }
        return "(no failure)";
    });
    EXPECT_EQ(message, "ファイル " + std::string(ItemListFileName) +
                           " は開けません。 No such file or directory ");
}

// Bytes this process has read so far, by any means (rchar in /proc/self/io).
long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

TEST_F(HostileItemListFile, HugeFileIsReadOnlyUpToItsLastReachableLine) {
    {
        std::ofstream out(file_, std::ios::binary);
        for (int i = 1; i <= ItemCount + 1; ++i)
            out << i << ",0001,a,1,1,1\r\n";
    }
    // 1 GiB after the reachable lines, as a hole that costs no disk; it reads as NULs, which a
    // reader that went on past the last reachable line would still have to read.
    fs::resize_file(file_, std::uintmax_t{1} << 30);

    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0) << "no rchar in /proc/self/io";
    const ItemTable table = ItemTable::load(file_);
    const long long read = bytesReadSoFar() - before;
    EXPECT_EQ(table.lineCount(), ItemCount);
    EXPECT_EQ(table.cell(ItemCell::Id, ItemCount - 1), "400");
    // The reachable lines take about 6 KiB; one read buffer beyond them is all that may go.
    EXPECT_LT(read, 1 << 20) << "bytes read";
}

TEST_F(HostileItemListFile, RandomBytesAndVeryLongLinesLoadAndDrill) {
    std::mt19937 random(20261216);
    std::string randomBytes(1 << 20, '\0');
    for (char& byte : randomBytes)
        byte = static_cast<char>(random() % 255 + 1); // NUL would end the content early
    std::string longLines;
    for (int i = 0; i < 10000; ++i)
        longLines += std::to_string(i) + "," + std::string(10000, 'a' + i % 26) + ",x,1,1,1\n";

    for (const std::string* content : {&randomBytes, &longLines}) {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << *content;
        const ItemTable table = ItemTable::load(file_);
        EXPECT_EQ(table.lineCount(),
                  std::min(ItemCount, ItemTable::fromContent(*content).lineCount()));
        // Both steps at every position: drill failures only, nothing else.
        const std::string head = content->substr(0, 1 << 16);
        exerciseItemTable({reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
    }
}

} // namespace
