#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/download_frames.h"
#include "frame_splitter.h"
#include "model/key_table.h"
#include "panel_responder.h"
#include "pseudo_terminal.h"
#include "wake_pipe.h"

namespace zr5 {

// A ZR5 panel on the far side of a pseudo-terminal: the editor opens DevicePath() as its serial
// port. A thread of its own reads the frames the editor sends, records each one and answers
// as the behaviour says, until the panel is destroyed.
class VirtualPanel {
public:
    // With a record path, every frame received is also appended to that file (emptied first).
    // Throws std::system_error when no pseudo-terminal or record file can be had.
    explicit VirtualPanel(PanelBehaviour behaviour, const std::string& recordPath = {});
    ~VirtualPanel();
    VirtualPanel(const VirtualPanel&) = delete;
    VirtualPanel& operator=(const VirtualPanel&) = delete;

    const std::string& DevicePath() const { return terminal_.SlavePath(); }

    // Every frame received, in order.
    std::vector<Frame> Frames() const;
    // What the panel wrote back to each frame it has dealt with, in the same order; an empty
    // answer where it stayed silent. Lags Frames() while an answer waits for its delay.
    std::vector<std::vector<std::uint8_t>> Answers() const;
    // For each answer written, how long after its due moment (the frame's arrival plus the
    // answer delay) its last byte was handed to the terminal: the panel's own lateness.
    std::vector<std::chrono::nanoseconds> AnswerLateness() const;

    // Every byte received, frames and anything else (the answers of equipment that a pressed
    // key's command reached), in order.
    std::vector<std::uint8_t> Received() const;
    // Sends the command that pressing a key of this record sends (TxCommand), from any
    // thread; false when the record holds none or the terminal failed.
    bool PressKey(const KeyRecord& record);

    // The line is hung up once a frame the behaviour hangs up at has arrived; it stays so.
    // Wait until at least `count` frames have arrived, or have been answered; false on time-out.
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    // False once the panel has hung up.
    bool Answer(const Frame& frame, std::chrono::steady_clock::time_point arrival);
    bool WriteAll(const std::vector<std::uint8_t>& bytes);

    PseudoTerminal terminal_;
    PanelResponder responder_;
    FrameSplitter splitter_;
    std::ofstream record_;
    WakePipe stop_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::uint8_t> received_;
    std::vector<Frame> frames_;
    std::vector<std::vector<std::uint8_t>> answers_;
    std::vector<std::chrono::nanoseconds> lateness_;

    std::thread thread_;
};

}  // namespace zr5
