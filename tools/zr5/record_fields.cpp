/*
 * Holds the one table that maps a key record's bytes to named fields, and looks bytes up in it.
 * Fields inside the data area are placed from box indexes and group bounds, the others by their
 * record offsets. ByteLabel searches the same table, so a changed entry changes the labels of
 * comparisons too.
 */
#include "record_fields.h"

#include "model/key_record.h"

namespace zr5::tool {

namespace {

constexpr int DataOffset(int index) {
    return offset::kData + index;
}

// Both bounds belong to the group, hence the + 1: boxes 3 to 5 would make 3 bytes.
constexpr int GroupSize(const ByteGroup& group) {
    return group.lastBox - group.firstBox + 1;
}

}  // namespace

const std::array<RecordField, 26>& RecordFields() {
    using enum FieldForm;
    // Built on the first call and shared by later ones, so the returned reference stays valid. Two
    // entries share the label "hidden box"; their JSON names differ, and ByteLabel tells them
    // apart by the data index.
    static const std::array<RecordField, 26> fields{{
        {"inUse", "in-use mark", offset::kInUse, 1, Number},
        {"relayValue1Copy", "relay value 1 copy", offset::kRelayValue1Copy, 1, Number},
        {"keyIndex", "key index", offset::kKeyIndex, 1, Number},
        {"lineSettings", "line settings", offset::kLineSettings, 1, Number},
        {"relayAction", "relay action", offset::kRelayAction, 1, Number},
        {"sendMode", "send mode", offset::kSendMode, 1, Number},
        {"option", "option", offset::kOption, 1, Number},
        {"readValue", "read value", offset::kReadValue, 1, Number},
        {"txCount", "TX count", DataOffset(kTxGroup.countBox), 1, Number},
        {"tx", "TX data", DataOffset(kTxGroup.firstBox), GroupSize(kTxGroup), Bytes},
        {"txHidden", "hidden TX bytes", DataOffset(data::kTxHiddenFirst), data::kTxHiddenCount,
         Bytes},
        {"rx1Count", "RX 1 count", DataOffset(kRx1Group.countBox), 1, Number},
        {"rx1", "RX 1 data", DataOffset(kRx1Group.firstBox), GroupSize(kRx1Group), Bytes},
        {"data64", "hidden box", DataOffset(data::kHiddenAfterRx1), 1, Number},
        {"rx1Link", "RX 1 link", DataOffset(data::kRx1Link), 1, Number},
        {"rx2Count", "RX 2 count", DataOffset(kRx2Group.countBox), 1, Number},
        {"rx2", "RX 2 data", DataOffset(kRx2Group.firstBox), GroupSize(kRx2Group), Bytes},
        {"data82", "hidden box", DataOffset(data::kHiddenAfterRx2), 1, Number},
        {"rx2Link", "RX 2 link", DataOffset(data::kRx2Link), 1, Number},
        {"schedule", "schedule", DataOffset(data::kScheduleFirst), 2 * data::kSchedulePairs,
         Numbers},
        {"relayValue1", "relay value 1", offset::kRelayValue1, 1, Number},
        {"relayValue2", "relay value 2", offset::kRelayValue2, 1, Number},
        {"relayValue3", "relay value 3", offset::kRelayValue3, 1, Number},
        {"endMark", "end mark", offset::kEndMark, 1, Number},
        {"relayValue2Copy", "relay value 2 copy", offset::kRelayValue2Copy, 1, Number},
        {"relayValue3Copy", "relay value 3 copy", offset::kRelayValue3Copy, 1, Number},
    }};
    return fields;
}

std::string ByteLabel(int offset) {
    for (const RecordField& field : RecordFields()) {
        // A field covers its offset up to, but not including, offset + size: offset 20 with size 4
        // holds bytes 20 to 23.
        if (offset < field.offset || offset >= field.offset + field.size) {
            continue;
        }
        const std::string label(field.label);
        if (offset < offset::kData || offset >= offset::kData + kDataCount) {
            return label;
        }
        return "data byte " + std::to_string(offset - offset::kData) + " (" + label + ")";
    }
    // Reached for a byte no field covers, such as one of the name.
    return "byte " + std::to_string(offset);
}

}  // namespace zr5::tool
