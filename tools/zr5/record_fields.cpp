#include "record_fields.h"

#include "editor/key_fields.h"

namespace zr5::tool {

namespace {

constexpr int DataOffset(int index) {
    return offset::kData + index;
}

constexpr int GroupSize(const ByteGroup& group) {
    return group.lastBox - group.firstBox + 1;
}

constexpr ByteGroup kTx = kByteGroups[0];
constexpr ByteGroup kRx1 = kByteGroups[1];
constexpr ByteGroup kRx2 = kByteGroups[2];

}  // namespace

const std::array<RecordField, 26>& RecordFields() {
    using enum FieldForm;
    static const std::array<RecordField, 26> fields{{
        {"inUse", "in-use mark", offset::kInUse, 1, Number},
        {"relayValue1Copy", "relay value 1 copy", offset::kRelayValue1Copy, 1, Number},
        {"keyIndex", "key index", offset::kKeyIndex, 1, Number},
        {"lineSettings", "line settings", offset::kLineSettings, 1, Number},
        {"relayAction", "relay action", offset::kRelayAction, 1, Number},
        {"sendMode", "send mode", offset::kSendMode, 1, Number},
        {"option", "option", offset::kOption, 1, Number},
        {"readValue", "read value", offset::kReadValue, 1, Number},
        {"txCount", "TX count", DataOffset(kTx.countBox), 1, Number},
        {"tx", "TX data", DataOffset(kTx.firstBox), GroupSize(kTx), Bytes},
        {"txHidden", "hidden TX bytes", DataOffset(kTx.lastBox + 1),
         kRx1.countBox - kTx.lastBox - 1, Bytes},
        {"rx1Count", "RX 1 count", DataOffset(kRx1.countBox), 1, Number},
        {"rx1", "RX 1 data", DataOffset(kRx1.firstBox), GroupSize(kRx1), Bytes},
        {"data64", "hidden box", DataOffset(kRx1.lastBox + 1), 1, Number},
        {"rx1Link", "RX 1 link", DataOffset(kRx1LinkIndex), 1, Number},
        {"rx2Count", "RX 2 count", DataOffset(kRx2.countBox), 1, Number},
        {"rx2", "RX 2 data", DataOffset(kRx2.firstBox), GroupSize(kRx2), Bytes},
        {"data82", "hidden box", DataOffset(kRx2.lastBox + 1), 1, Number},
        {"rx2Link", "RX 2 link", DataOffset(kRx2LinkIndex), 1, Number},
        {"schedule", "schedule", DataOffset(kScheduleFirstIndex), 2 * kSchedulePairs, Numbers},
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
        if (offset < field.offset || offset >= field.offset + field.size) {
            continue;
        }
        const std::string label(field.label);
        if (offset < offset::kData || offset >= offset::kData + kDataCount) {
            return label;
        }
        return "data byte " + std::to_string(offset - offset::kData) + " (" + label + ")";
    }
    return "byte " + std::to_string(offset);
}

}  // namespace zr5::tool
