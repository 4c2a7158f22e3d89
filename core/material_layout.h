#pragma once

#include <string>
#include <string_view>

namespace hayakuchi {

// Where the drill finds its material, relative to the folder it is started in. Every program
// that reads or writes a material folder takes the names from here.
inline constexpr std::string_view ItemListFileName = "kopa0605t_src.txt";
inline constexpr std::string_view SoundFolderName = "kopa0605";

// The name of an item's recording inside the sound folder: "t0456.wav" for the stem 0456.
inline std::string recordingFileName(std::string_view stem) {
    return "t" + std::string(stem) + ".wav";
}

// The recording's path relative to the material folder, with "/" as the separator:
// "kopa0605/t0456.wav" for the stem 0456.
inline std::string recordingPath(std::string_view stem) {
    return std::string(SoundFolderName) + "/" + recordingFileName(stem);
}

// The transcript file (transcript_file.h), beside the recordings: "kopa0605/transcript.txt".
// Material without it is drilled as before.
inline constexpr std::string_view TranscriptFileName = "transcript.txt";

inline std::string transcriptPath() {
    return std::string(SoundFolderName) + "/" + std::string(TranscriptFileName);
}

} // namespace hayakuchi
