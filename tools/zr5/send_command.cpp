/*
 * Sends a stored key's command over a port and reports the answers and an exit code. RunSend
 * checks the record's line settings and TX bytes before it opens the port, then drives the test
 * transmission through Press, Tick and Release. StoredKeyScreen stands in for the window: it
 * supplies the command and value step, prints what is sent and received, and records the repeat
 * interval and whether anything was answered. The loop in RunSend reads that interval and does the
 * timing, and the recorded answer decides the exit code once the port has been released.
 */
#include "send_command.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "editor/key_fields.h"
#include "exit_codes.h"
#include "key_view.h"
#include "line_options.h"
#include "port_option.h"
#include "port_session.h"
#include "serial/serial_link.h"
#include "terminal_text.h"
#include "testing/key_transmission.h"
#include "testing/transmission_command.h"

namespace zr5::tool {

const char* const kSendDetails =
    "Fires the command of stored key N at the equipment on PORT and prints its answer, as the\n"
    "window's test transmission (\"發射\") does: the port is reopened at the test's line\n"
    "settings, the command goes out (in the press frame 0A AA A0 05 0C 00 FE x FF when it is one,\n"
    "followed by the release frame 0A AA A0 05 0C 00 FC 00 FF at the end), and what came back\n"
    "within 100 ms is printed in hexadecimal; then the port is closed with the line it had\n"
    "before. A key with \"加\" or \"減\" steps the value the equipment answers\n"
    "by its read value and writes it back, as in the window.\n"
    "\n"
    "Where it differs from the window: the window sends the data boxes as they are shown,\n"
    "stored or not, at the hidden baud list's rate (9600) and the parity, data and stop bits of\n"
    "the transmission lists, and repeats as the key's send mode says while the button is held.\n"
    "This command reads the stored record: its TX bytes, option and read value, and by default\n"
    "its own line settings byte; it sends once, or with --repeat every MS milliseconds, the\n"
    "first one interval after the start as the window's repeat timer does, --count times or\n"
    "until Ctrl-C, SIGTERM or a hang-up (SIGHUP).\n"
    "\n"
    "\n"
    "A key with \"加\" or \"減\" whose answer holds no value within the window's 50 ms shows\n"
    "what came within the answer wait (too short, or too late) and writes nothing back;\n"
    "standard error says so, and says when nothing came at all.\n";

const char* const kSendExitCodes =
    "Exit codes of send:\n"
    "  0  the equipment answered\n"
    "  2  a wrong command line, a file that cannot be read, or standard output that cannot be\n"
    "     written\n"
    "  3  a port that cannot be opened or went away\n"
    "  4  the equipment answered nothing\n";

void AddSendOptions(CLI::App& command, SendRequest& request) {
    AddKeyOption(command, request.key, "the key to send, 1 to 64")->required();
    command.add_option("--port", request.port, kPortOptionHelp)->type_name("PORT")->required();
    AddLineOptions(command, request.line, "the key's own line settings");
    // Kept so that --count can be tied to it: the parser refuses --count without --repeat, as a
    // single send has nothing to count.
    CLI::Option* repeat =
        AddMillisecondsOption(command, "--repeat", request.repeatMs, "send every MS milliseconds");
    AddNumberOption(command, "--count", request.count, 1, 1'000'000, "N",
                    "with --repeat: this many sends (default: until Ctrl-C)")
        ->needs(repeat);
    AddMillisecondsOption(command, "--answer-wait", request.answerWaitMs,
                          "how long each send waits for the answer (default: 100, as the window)");
}

namespace {

// The stored key as the window shows it after selecting it in hexadecimal mode, and what the
// test transmission does with the terminal.
class StoredKeyScreen final : public TestTransmissionScreen {
public:
    explicit StoredKeyScreen(KeyFields fields) : fields_(std::move(fields)) {}

    std::optional<std::vector<std::uint8_t>> Command() const override {
        // Rebuilt from the fields at each call; the length limit depends on the key's two options.
        return BuildTestCommand(fields_.DataBoxes, kHexMode,
                                CommandLengthLimit(fields_.Option1, fields_.Option2));
    }
    int AsciiMode() const override { return kHexMode; }
    ValueStepChoice ReadValueStep() const override {
        // A step is chosen by either option, and `add` gives its direction, so subtract alone
        // means chosen with add false. A negative read value becomes a step of 0.
        return {.chosen = fields_.OptionAdd || fields_.OptionSubtract,
                .add = fields_.OptionAdd,
                .step = std::max(fields_.ReadValue, 0)};
    }
    // Only notes the interval and starts no timer. RunSend's loop sends while the noted value is
    // above 0, so StopRepeat ends the loop through the same field.
    void StartRepeat(int intervalMs) override { repeatMs_ = intervalMs; }
    void StopRepeat() override { repeatMs_ = 0; }
    void ClearResult() override {}
    // What the port holds is everything since the press; each send prints only what is new.
    void ShowAnswer(std::span<const std::uint8_t> received) override {
        // With 5 bytes already shown and 8 held now, only the last 3 are printed. The minimum
        // keeps the offset within the data when the port holds fewer bytes than were shown before,
        // as subspan must not start past the end.
        const std::span<const std::uint8_t> fresh =
            received.subspan(std::min(shown_, received.size()));
        shown_ = received.size();
        // Stays true once set, so one answer among many repeated sends is enough for a successful
        // exit.
        answered_ = answered_ || !fresh.empty();
        PrintOut("answer " + (fresh.empty() ? std::string("none") : HexBytes(fresh)) + "\n");
    }
    void ShowValue(int value) override {
        // A shown value counts as an answer, and it also tells TakeValueMissing that this step
        // succeeded.
        answered_ = true;
        valueShown_ = true;
        PrintOut("value " + std::to_string(value) + "\n");
    }
    void Sent(std::span<const std::uint8_t> bytes) override {
        PrintOut("sent " + HexBytes(bytes) + "\n");
    }

    int RepeatMs() const { return repeatMs_; }
    bool Answered() const { return answered_; }

    // Whether the last send was a value step whose answer held no value, which shows nothing
    // in the window; asking starts the next send afresh.
    bool TakeValueMissing() { return ReadValueStep().chosen && !std::exchange(valueShown_, false); }

    // What came back for a value step that showed no value, and why it showed none.
    void SayWhatCame(std::span<const std::uint8_t> received) {
        if (received.empty()) {
            PrintOut("answer none\n");
            return;
        }
        // Bytes that are no use for the step still prove that the equipment answered, so the exit
        // code is not the one for silence.
        answered_ = true;
        const std::string answer = "answer " + HexBytes(received);
        // Fewer bytes than one frame are reported as too short; a full frame can only be here
        // because it missed the value step's own, shorter wait.
        const std::string reason = received.size() < kTestFrameSize
                                       ? " is too short for a value step, which needs " +
                                             std::to_string(kTestFrameSize) + " bytes"
                                       : " came after the " +
                                             std::to_string(TestTransmission::kValueAnswerMs) +
                                             " ms a value step waits for it";
        PrintOut(answer + reason + "\n");
        PrintError("zr5: send: the " + answer + reason + "; nothing written back");
    }

private:
    KeyFields fields_;
    int repeatMs_ = 0;
    std::size_t shown_ = 0;
    bool answered_ = false;
    bool valueShown_ = false;
};

int Trouble(const std::string& reason) {
    PrintError("zr5: send: " + TerminalSafe(reason));
    return kExitTrouble;
}

}  // namespace

int RunSend(const OpenedConfiguration& opened, const SendRequest& request) {
    // Must be set, which the required key option sees to. It counts from 1, so the table is read
    // at key - 1.
    const int key = *request.key;
    const std::optional<int>& repeatMs = request.repeatMs;
    const std::optional<int>& count = request.count;
    const std::optional<int>& answerMs = request.answerWaitMs;
    KeyTable table;
    table.setImage(opened.file.Image);
    // Refers into `table`, which therefore has to stay alive and unchanged to the end of the
    // function.
    const KeyRecord& record = table[key - 1];
    const LineSettingsChoice lists =
        ChooseLine(request.line, ChoiceFromLineSettings(record[offset::kLineSettings]));
    const std::optional<SerialSettings> settings = SerialSettingsFromChoice(lists);
    // Checked before the port is opened, like the empty command below, so a key that cannot be
    // sent leaves the port untouched.
    if (!settings) {
        return Trouble("key " + std::to_string(key) + "'s line settings byte " +
                       HexBytes(std::span(&record[offset::kLineSettings], 1)) +
                       " names no baud rate; give one with --baud");
    }
    StoredKeyScreen screen(ShowKey(table, key - 1, kHexMode, KeyFields{}));
    if (screen.Command()->empty()) {
        return Trouble("key " + std::to_string(key) + " has no TX bytes to send");
    }

    PortSession session;
    // The port stands at the editor's settings before the press, as in the window.
    if (const auto failure = session.Open(request.port, kEditorPortSettings)) {
        PrintError("zr5: send: " + TerminalSafe(failure->reason));
        return failure->exitCode;
    }
    SerialPort& port = session.Port();
    PrintOut("key " + std::to_string(key) + " " + QuotedName(KeyName(record)) + " on " +
             PortDescription(port) + ", " + SerialSettingsText(*settings) + "\n");

    SystemClock clock;
    SerialLink link(port);
    TestTransmission transmission(link, link, screen, clock);
    // Without the option the transmission keeps its own default wait.
    if (answerMs) {
        transmission.SetAnswerWait(*answerMs);
    }
    // A value step waits only as long as the window does; what comes within the answer wait
    // is still worth saying.
    const auto sayWhatCame = [&] {
        // Asking also resets the mark, so this has to run once after each send; a skipped call
        // would let an earlier value hide a missing one.
        if (screen.TakeValueMissing()) {
            // Returns to the caller's work as soon as a whole frame is there, or when the answer
            // wait is over.
            port.WaitForCount(
                static_cast<int>(kTestFrameSize),
                std::chrono::milliseconds(answerMs.value_or(TestTransmission::kAnswerMs)));
            screen.SayWhatCame(port.ReceivedBytes());
        }
    };
    transmission.Press(*settings, repeatMs ? SendMode{SendMode::Kind::Repeat, *repeatMs}
                                           : SendMode{SendMode::Kind::OneShot, 0});
    sayWhatCame();
    const auto start = std::chrono::steady_clock::now();
    // The loop is skipped unless Press has asked for a repeat. Ticks count from 1, so --repeat 500
    // --count 3 sends at 500, 1000 and 1500 ms after the start.
    for (int tick = 1;
         screen.RepeatMs() > 0 && port.IsOpen() && !port.Lost() && (!count || tick <= *count);
         ++tick) {
        // Each deadline is reckoned from `start` and not from the last send, so the time spent on
        // sending and waiting does not add up. A false result means a lost port or a stop; both
        // leave the loop but still go through Release below.
        if (!session.WaitUntil(start + tick * std::chrono::milliseconds(*repeatMs))) {
            break;
        }
        transmission.Tick();
        sayWhatCame();
    }
    // State and reason are taken before Release, which works on the port again and could change
    // both.
    const bool portFailed = !port.IsOpen() || port.Lost();
    const std::string failure =
        port.Lost() ? "the port went away"
                    : "cannot open " + PortDescription(port) + ": " + port.OpenFailureReason();
    // Giving a vanished port back to the editor's settings fails again, and says nothing new.
    session.Reporter().SetMuted(portFailed);
    transmission.Release();
    // A failed port outranks a missing answer: silence on a port that went away says nothing about
    // the equipment.
    if (portFailed) {
        PrintError("zr5: send: " + TerminalSafe(failure));
        return kExitPortError;
    }
    if (!screen.Answered()) {
        PrintError("zr5: send: the equipment answered nothing");
        return kExitNoAnswer;
    }
    return kExitSuccess;
}

}  // namespace zr5::tool
