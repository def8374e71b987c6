#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/key_table.h"
#include "model/list_items.h"

// The main window's editable fields as one value. The window copies this value into its
// widgets and back; showing and storing a key are functions of it, so every rule about
// them lives here and not in widget code. Texts are Big5 byte strings.
namespace zr5 {

// Members carry the roles of the fields; one table in the window maps them to its widgets. A
// list's member is its item index, -1 when the list has no selection. The defaults are what the
// window shows after start-up.
struct KeyFields {
    std::array<std::string, kKeyCount> KeyNameBoxes;  // name box of record i at i
    std::array<std::string, kDataCount> DataBoxes;    // box of data byte j at j
    std::string LineSettingsByte;                     // line settings byte, two hex digits
    std::string LineSettingsText;                     // line settings as "baud,parity,data,stop"

    bool OptionRxUp = false;      // "RX / UP", option 3
    bool Option1 = false;         // option 1
    bool Option2 = false;         // option 2
    bool OptionAdd = false;       // "加", option 4
    bool OptionSubtract = false;  // "減", option 5

    int RelayAction = kStartUpRelayActionIndex;  // relay action
    int SendMode = kStartUpSendModeIndex;        // send mode
    int ReadValue = kStartUpReadValueIndex;      // read value, items "0" to "255"
    int Parity = kStartUpParityIndex;            // parity: None, Odd, Even
    int DataBits = kStartUpDataBitsIndex;        // data bits: "8 bits", "7 bits"
    int StopBits = kStartUpStopBitsIndex;        // stop bits: "2 bits", "1 bit"
    int Baud = kStartUpBaudIndex;                // baud, "1200" to "38400"

    std::string RelayValue1;  // relay value 1, decimal
    std::string RelayValue2;  // relay value 2, decimal
    std::string RelayValue3;  // relay value 3, decimal

    std::string KeyNumber;  // the key number, in the key's caption and by the TX field
    std::string TxKeyNumber;

    bool operator==(const KeyFields&) const = default;
};

// AsciiMode values: how the data boxes show bytes.
inline constexpr int kHexMode = 0;
inline constexpr int kKeyNameMode = 1;

// The fields that show record `currentKey` of `table`, starting from what the window shows
// now (`fields`). Name boxes 0 to 62 always follow the records (box 63 is never touched) and
// the data boxes and Edit167 are emptied; with no current key (-1) nothing else changes.
// Writes nothing into the table.
KeyFields ShowKey(const KeyTable& table, int currentKey, int asciiMode, KeyFields fields);

enum class StoreStatus {
    Stored,
    NoCurrentKey,      // the Store button does nothing
    TxCountTooLarge,   // box 0 above 45
    Rx1CountTooLarge,  // box 48 above 15
    Rx2CountTooLarge,  // box 66 above 15
};

struct StoreResult {
    StoreStatus status;
    KeyTable table;  // the new table when stored, else the table unchanged

    bool Stored() const { return status == StoreStatus::Stored; }
    bool CountError() const {
        return status != StoreStatus::Stored && status != StoreStatus::NoCurrentKey;
    }
};

// Shown with a single OK button when a count is too large (UTF-8, for the window).
inline constexpr std::string_view kCountErrorText = "總位元組數錯誤，請輸入正確的數值";
inline constexpr std::string_view kErrorCaption = "錯誤";

// Writes `fields` into record `currentKey`: checks the three counts (TX, RX group 1, RX
// group 2, only the first failure is reported and nothing is written), then marks the key in
// use, names it "OK", writes its settings and data bytes, and writes the relay values into
// all 64 records. When the result is Stored the caller sets ModifiedFlag, takes the table
// and then runs ShowKey on it so the window shows what was stored.
StoreResult StoreKey(const KeyTable& table, int currentKey, int asciiMode, const KeyFields& fields);

// New file and the display-mode switch: empties the 64 name boxes and the 100 data boxes
// and zeroes the whole image; the caller runs ShowKey afterwards.
void ResetAllFields(KeyTable& table, KeyFields& fields);

}  // namespace zr5
