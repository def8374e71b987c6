/*
 * Checks DecideEnabledCommands against tables of cases. In the first table a row gives an
 * occasion, an image, whether a port is chosen and which commands are enabled now, and states
 * which must be enabled next; StateOf turns the short Image into the EditorState the function
 * takes. The second table varies the selected key and its stored mark. Commands that an occasion
 * does not decide must keep their shown value, so the starting sets are part of each case.
 */
#include "app/enabled_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace zr5 {
namespace {

// The four values are, in order, Save, Load, the key edit and the command that the key menu turns
// on in every case, as the last test builds them.
constexpr EnabledCommands kAllOn{true, true, true, true};
constexpr EnabledCommands kAllOff{false, false, false, false};

struct Image {
    bool loaded;
    bool tagMatches;
    int advancedFlag;
};
constexpr Image kOrdinary{true, true, 0};
constexpr Image kAdvanced{true, true, 1};
// This image and the next hold the same values, so rows using them differ through the occasion and
// the commands shown before.
constexpr Image kWrongTag{false, false, 0};
constexpr Image kOpenCalledOff{false, false, 0};

EditorState StateOf(Image image) {
    EditorState state;
    state.LoadedFlag = image.loaded;
    state.TagMatchFlag = image.tagMatches;
    state.AdvancedFlag = image.advancedFlag;
    return state;
}

// Where the occasion decides them, Save wants a loaded image that is not advanced, and Load wants
// a loaded image and a port. An advanced image opened with all four on gives {false, true, true,
// true}: Save goes off and the last two stay as they were.
TEST(DecideEnabledCommands, SaveAndLoadFollowTheOccasionTheImageAndThePortMenu) {
    struct Row {
        std::string name;
        CommandOccasion occasion;
        Image image;
        bool portChosen;
        EnabledCommands shown;
        EnabledCommands expected;
    };
    const Row rows[] = {
        {"ordinary file opened",
         CommandOccasion::FileOpened,
         kOrdinary,
         true,
         kAllOff,
         {true, true, false, false}},
        {"ordinary file opened, port closed",
         CommandOccasion::FileOpened,
         kOrdinary,
         false,
         kAllOn,
         {true, false, true, true}},
        {"advanced file opened: load only",
         CommandOccasion::FileOpened,
         kAdvanced,
         true,
         kAllOn,
         {false, true, true, true}},
        {"wrong tag opened: neither",
         CommandOccasion::FileOpened,
         kWrongTag,
         true,
         kAllOn,
         {false, false, true, true}},
        {"new file",
         CommandOccasion::NewFile,
         kOrdinary,
         true,
         kAllOff,
         {true, true, false, false}},
        {"new file, port closed",
         CommandOccasion::NewFile,
         kOrdinary,
         false,
         kAllOff,
         {true, false, false, false}},
        {"port chosen with a usable image",
         CommandOccasion::PortChosen,
         kAdvanced,
         true,
         kAllOff,
         {false, true, false, false}},
        {"port chosen after a called-off open: load as it was (off)", CommandOccasion::PortChosen,
         kOpenCalledOff, true, kAllOff, kAllOff},
        {"port chosen after a called-off open: load as it was (on)", CommandOccasion::PortChosen,
         kOpenCalledOff, true, kAllOn, kAllOn},
        {"port chosen after a wrong tag",
         CommandOccasion::PortChosen,
         kWrongTag,
         true,
         {true, false, true, true},
         {true, false, true, true}},
        {"port closed",
         CommandOccasion::PortClosed,
         kOrdinary,
         false,
         kAllOn,
         {true, false, true, true}},
        {"port lost with an advanced image: load off, save untouched",
         CommandOccasion::PortLost,
         kAdvanced,
         false,
         kAllOn,
         {true, false, true, true}},
        {"file opened after the port was lost",
         CommandOccasion::FileOpened,
         kOrdinary,
         false,
         kAllOn,
         {true, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            DecideEnabledCommands(row.occasion, StateOf(row.image), row.portChosen, row.shown),
            row.expected);
    }
}

TEST(DecideEnabledCommands, KeyMenuEditsOnlyAStoredSelectedKeyButAlwaysCopiesAndPastes) {
    struct Row {
        std::string name;
        int currentKey;
        std::uint8_t inUse;
        bool keyEdit;
    };
    // The last row marks key 3 as stored too, so its false can come from the index -1 alone.
    const Row rows[] = {
        {"stored key", 3, 1, true},
        {"key never stored", 3, 0, false},
        {"no key selected", -1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditorState state = StateOf(kWrongTag);
        state.CurrentKey = row.currentKey;
        state.Table[3][offset::kInUse] = row.inUse;
        // Starting from all on and from all off shows that Save and Load pass through unchanged
        // and that the fourth command comes on either way. The image is not loaded and no port is
        // chosen, and neither matters here.
        for (const EnabledCommands& shown : {kAllOn, kAllOff}) {
            const EnabledCommands next =
                DecideEnabledCommands(CommandOccasion::KeyMenuOpened, state, false, shown);
            EXPECT_EQ(next, (EnabledCommands{shown.Save, shown.Load, row.keyEdit, true}));
        }
    }
}

}  // namespace
}  // namespace zr5
