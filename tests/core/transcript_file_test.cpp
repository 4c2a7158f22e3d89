/*
 * Exercises the transcript file from writing to use. transcriptFileContent writes one line per
 * item, the stem, a tab and the sentence with its readings in 《》, and readTranscript turns such
 * text into lines plus a list of problems. loadTranscript finds the file in a material folder and
 * gives either a Transcript to look up by stem or the reason there is none. The tests go through
 * the round trip, handwritten input, each kind of problem, and loading.
 */
#include "core/material_layout.h"
#include "core/transcript.h"
#include "core/transcript_file.h"
#include "tests/support/scratch_folder.h"
#include "tools/plumbing/whole_file.h"

#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

using Runs = std::vector<RubyRun>;

TEST(TranscriptFile, WhatTheMakersWriteReadsBackTheSame) {
    // No two runs without a reading stand side by side here: the notation marks only readings, so
    // they would read back as a single run.
    const std::vector<TranscriptLine> lines = {
        {"0001",
         {{"部屋", "へや"},
          {"の", ""},
          {"番号", "ばんごう"},
          {"は、", ""},
          {"356", "さんびゃくごじゅうろく"},
          {"号室", "ごうしつ"},
          {"です", ""}}},
        // The notation's own marks in the sentence, under a reading too.
        {"0002", {{"《注》｜", ""}, {"文《", "ぶん"}, {"》", ""}}},
        {"0003", {{"ばすのりば", ""}}},
    };
    const std::string content = transcriptFileContent(lines);
    // ｜ stands before the text of each reading, even where kanji alone would do, so that the start
    // of 号室 after 》 is explicit too.
    EXPECT_EQ(content.substr(0, content.find('\n')),
              "0001\t｜部屋《へや》の｜番号《ばんごう》は、｜356《さんびゃくごじゅうろく》"
              "｜号室《ごうしつ》です");
    const ReadTranscript read = readTranscript(content);
    EXPECT_EQ(read.problems, std::vector<TranscriptProblem>{});
    ASSERT_EQ(read.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(read.lines[i].stem, lines[i].stem);
        EXPECT_EQ(read.lines[i].runs, lines[i].runs);
        EXPECT_EQ(read.lines[i].lineNumber, static_cast<int>(i) + 1);
    }

    // A line break in a spreadsheet's cell becomes a blank; a reading loses what is not read.
    EXPECT_EQ(transcriptFileContent(std::vector<TranscriptLine>{
                  {"7", {{"二行\r\nの", ""}, {"文", "《ぶ\tん》"}, {"字", "｜"}}}}),
              "7\t二行  の｜文《ぶん》字\n");
    // None of these stems could be read back: an empty one is a problem to the reader, a tab would
    // end the stem early, and a byte order mark at the start of the file is skipped.
    for (const TranscriptLine& unwritable : std::vector<TranscriptLine>{{"", {{"文", ""}}},
                                                                        {"a\tb", {{"文", ""}}},
                                                                        {"\xEF\xBB\xBF"
                                                                         "1",
                                                                         {{"文", ""}}}})
        EXPECT_THROW(transcriptFileContent(std::vector<TranscriptLine>{unwritable}),
                     std::invalid_argument)
            << unwritable.stem;
}

TEST(TranscriptFile, ReadsWhatATeacherMayWriteByHand) {
    // A doubled mark stands for the mark itself, so ｜｜と《《》》 is the plain text ｜と《》. Without ｜ the
    // reading covers only the kanji just before it, 茶 but not お; 々 counts as kanji, while ＣＤ needs
    // the ｜. Readings keep the kana they were written in, and blanks around the sentence stay.
    const struct {
        const char* line;
        Runs runs;
    } cases[] = {
        // ｜ may be left out before kanji: the reading goes over the kanji just before it.
        {"1\t部屋《へや》の番号《ばんごう》", {{"部屋", "へや"}, {"の", ""}, {"番号", "ばんごう"}}},
        {"1\tお茶《ちゃ》", {{"お", ""}, {"茶", "ちゃ"}}},
        {"1\t｜ＣＤ《シーディー》を", {{"ＣＤ", "シーディー"}, {"を", ""}}},
        {"1\t｜｜と《《》》", {{"｜と《》", ""}}},
        {"1\tかなだけ", {{"かなだけ", ""}}},
        {"1\t々《のま》", {{"々", "のま"}}},
        {"1\t 前後に空白 ", {{" 前後に空白 ", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ReadTranscript read = readTranscript(c.line);
        ASSERT_EQ(read.problems, std::vector<TranscriptProblem>{});
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_EQ(read.lines[0].runs, c.runs);
    }

    // A byte order mark, CR LF and blank lines, as editors save them.
    const ReadTranscript saved = readTranscript("\xEF\xBB\xBF"
                                                "1\t文《ぶん》\r\n\r\n  \n2\t二\r\n");
    EXPECT_EQ(saved.problems, std::vector<TranscriptProblem>{});
    ASSERT_EQ(saved.lines.size(), 2u);
    EXPECT_EQ(saved.lines[0].stem, "1");
    EXPECT_EQ(saved.lines[1].stem, "2");
    EXPECT_EQ(saved.lines[1].lineNumber, 4);
}

TEST(TranscriptFile, EachProblemIsReportedAtItsLineAndColumnAndTheRestIsRead) {
    const struct {
        std::string line;
        // Counted from 1 in characters, not bytes: in "0001", tab, 部屋《へや the tab is column 5, 部 6,
        // 屋 7 and the unclosed 《 8.
        int column;
        // Only a part of the message, which is searched for it.
        const char* reason;
    } cases[] = {
        {"0001 部屋", 1, "no tab between the item's stem and its sentence"},
        {"\t部屋", 1, "no stem before the tab"},
        {"0001\t", 6, "no sentence after the tab"},
        {"0001\t部屋\tへや", 8, "a control character (U+0009)"},
        {"00\xEF\xBB\xBF"
         "01\t部屋",
         3, "an invisible (U+FEFF) in the stem"},
        {"0001\t部屋\xff", 8, "byte 0xFF is not UTF-8"},
        {"0001\tの《の》", 7, "《 follows no kanji"},
        {"0001\t部屋《へや", 8, "《 is not closed with 》"},
        {"0001\t部屋《》", 8, "no reading between 《 and 》"},
        {"0001\t部屋》", 8, "》 without 《 before it"},
        {"0001\tお｜部屋", 7, "｜ is not followed by a reading in 《》"},
        {"0001\t｜《へや》", 6, "｜ is followed by 《 with no text between them"},
        {"0001\t｜部｜屋《へや》", 8, "｜ inside the text"},
        {"0001\t部屋《へ｜や》", 8, "《 is not closed with 》 before the next ｜"},
        {"0001\t部屋《へや\r》", 11, "a control character (U+000D) in a reading"},
        {"0001\t" + std::string(501, 'a'), 6, "the sentence is longer than 500 characters"},
        {"0001\t部屋《" + std::string(501, 'a') + "》", 9, "the reading is longer than 500"},
        {"0001\t" + std::string(LongestTranscriptLineBytes, 'a'), 1, "longer than 16 KiB"},
    };
    // A good line comes first, so case i stands on line i + 2 and the repeated 0002 on the number
    // of cases plus 3.
    std::string content = "0002\t二\n";
    for (const auto& c : cases)
        content += c.line + "\n";
    content += "0003\t三\n0002\t二度目\n";
    const ReadTranscript read = readTranscript(content);

    // Exactly one problem for each bad line, and one for the repeated stem. Many bad lines share
    // the stem 0001 without being reported as repeats, so a line with a problem does not claim its
    // stem.
    ASSERT_EQ(read.problems.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line.substr(0, 40));
        EXPECT_EQ(read.problems[i].line, static_cast<int>(i) + 2);
        EXPECT_EQ(read.problems[i].column, cases[i].column);
        EXPECT_NE(read.problems[i].reason.find(cases[i].reason), std::string::npos)
            << read.problems[i].reason;
    }
    const TranscriptProblem& again = read.problems.back();
    EXPECT_EQ(again.line, static_cast<int>(std::size(cases)) + 3);
    EXPECT_EQ(again.reason, "the stem 0002 has a sentence already, on line 1");
    // Only the good lines around the cases are kept; the second 0002 adds no entry.
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[1].stem, "0003");

    const ReadTranscript tooLarge = readTranscript(std::string(LargestTranscriptBytes + 1, '\n'));
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    EXPECT_EQ(tooLarge.problems[0].line, 0);
    EXPECT_EQ(tooLarge.problems[0].reason, "the file is larger than 4 MiB");
}

TEST(Transcript, TheDrillUsesAFileOnlyWhenItHasNoProblem) {
    using Trouble = TranscriptUnavailable::Trouble;
    testsupport::ScratchFolder folder;
    // Loads anew at each call, so each check sees the folder as it is at that moment.
    const auto trouble = [&] {
        auto loaded = loadTranscript(folder.path());
        return std::holds_alternative<TranscriptUnavailable>(loaded)
                   ? std::get<TranscriptUnavailable>(loaded)
                   : TranscriptUnavailable{};
    };
    // No sound folder, then no file in it: material as before.
    EXPECT_EQ(trouble().trouble, Trouble::Missing);
    std::filesystem::create_directory(folder.path() / SoundFolderName);
    EXPECT_EQ(trouble().trouble, Trouble::Missing);

    const std::filesystem::path file = folder.path() / transcriptPath();
    EXPECT_EQ(transcriptPath(), "kopa0605/transcript.txt");
    // A directory in the file's place cannot be read as a file even by root, whom permission bits
    // would not stop.
    std::filesystem::create_directory(file);
    EXPECT_EQ(trouble().trouble, Trouble::Unreadable);
    EXPECT_FALSE(trouble().reason.empty());
    // The path has to be free again before a real file is written there.
    std::filesystem::remove(file);

    writeWholeFile(file, "0001\t部屋《へや》\n0002\t二《に\n");
    EXPECT_EQ(trouble().trouble, Trouble::Damaged);
    EXPECT_EQ(trouble().problem.line, 2);
    EXPECT_EQ(trouble().problem.column, 7);

    writeWholeFile(file, "0001\t部屋《へや》\n0002\t二\n");
    const auto loaded = loadTranscript(folder.path());
    ASSERT_TRUE(std::holds_alternative<Transcript>(loaded));
    const Transcript& transcript = std::get<Transcript>(loaded);
    // A stem without a sentence gives null, so this has to hold before the pointer is followed
    // below.
    ASSERT_NE(transcript.find("0001"), nullptr);
    EXPECT_EQ(*transcript.find("0001"), (Runs{{"部屋", "へや"}}));
    EXPECT_EQ(*transcript.find("0002"), (Runs{{"二", ""}}));
    EXPECT_EQ(transcript.find("0003"), nullptr);
}

} // namespace
} // namespace hayakuchi
