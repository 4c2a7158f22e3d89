#pragma once

#include "tools/speech/recording.h"
#include "tools/speech/spoken_length.h"

#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string_view>

namespace hayakuchi {

// A recording whose spoken length cannot be had; the text names it and says why: "sox cannot
// read NAME: …" or "cannot measure NAME: …".
class UnusableRecording : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A recording as decoded, and the speech measured in it.
struct MeasuredRecording {
    Recording recording;
    SpeechMeasurement speech;
};

// The one step by which both makers take a recording's spoken length: decoded by sox, its
// speech measured by measureSpeech. `named` names the recording in the reasons ("the recording
// a.wav"). Throws UnusableRecording when sox cannot read the file (sox's complaint as shownText
// shows it) or when unmeasurableReason gives a reason; WorkStopped when `stop` is asked for.
MeasuredRecording measuredRecording(const std::filesystem::path& file, std::string_view named,
                                    std::stop_token stop = {});

} // namespace hayakuchi
