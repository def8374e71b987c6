/*
 * Builds the sheet as one string from nested pieces of markup. Element wraps its content as given,
 * so text from the configuration is escaped once, where it becomes content or an attribute value,
 * and finished markup passes through untouched. ReportSheet sets the facts table beside the panel
 * drawing and puts the table of keys in use below them. The drawing works in picture units, with
 * key places shifted by the picture's corner; only the svg's width and height turn units into
 * millimetres.
 */
#include "report_sheet.h"

#include <algorithm>

#include "editor/byte_text.h"
#include "editor/key_selection.h"
#include "key_view.h"
#include "platform/big5_codec.h"
#include "show_text.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

// Printed, one unit of the window's picture is this many hundredths of a millimetre: the 5170
// panel comes out about 7 cm wide, and a name on a key at the size of small print.
constexpr int kHundredthsPerUnit = 38;
constexpr int kNameFontSize = 8;
constexpr int kNumberFontSize = 11;

// Goes into the style element unescaped, because character references are not decoded there and
// the quotes round the font names must stay quotes. The table-header-group rule repeats the key
// table's header on each printed page, and the break-inside rules keep a row from being split
// between two pages.
const char* const kStyle = R"(@page { size: A4; margin: 14mm 12mm; }
body { font-family: "DejaVu Sans", "AR PL UMing TW", "AR PL UMing HK", sans-serif;
       font-size: 8pt; color: #000; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 3mm; }
h2 { font-size: 11pt; margin: 5mm 0 2mm; }
.top { display: flex; gap: 8mm; align-items: flex-start; }
.top > table { flex: 1; min-width: 0; }
table { border-collapse: collapse; }
th, td { border: 0.3mm solid #777; padding: 0.8mm 1.2mm; text-align: left; vertical-align: top; }
th { background: #e4e4e4; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
.keys { width: 100%; }
.code { font-family: "DejaVu Sans Mono", monospace; }
.box { display: inline-block; min-width: 3.2mm; min-height: 3mm; margin: 0 0.4mm 0.4mm 0;
       padding: 0 0.5mm; border: 0.2mm solid #999; text-align: center; }
figure { margin: 0; flex: none; }
@media screen { body { margin: 6mm; } }
figcaption { text-align: center; margin-top: 1mm; }
)";

// Neither content nor attributes are escaped here: pass text through HtmlEscaped and attribute
// values through Attribute first, and pass nested elements as they are.
std::string Element(const std::string& tag, const std::string& content,
                    const std::string& attributes = {}) {
    return "<" + tag + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + tag +
           ">";
}

std::string Attribute(const std::string& name, const std::string& value) {
    return name + "=\"" + HtmlEscaped(value) + "\"";
}

// How wide a text is in em, near enough to tell whether it fits on a key: a Chinese
// character is as wide as its size, a Latin one a little more than half.
double WidthInEm(std::string_view utf8) {
    // Counts characters by their first UTF-8 byte; continuation bytes (0x80 to 0xBF) add nothing.
    // "A" followed by one three-byte Chinese character gives 0.6 + 1.0 = 1.6 em.
    double width = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            width += 0.6;
        } else if (byte >= 0xC0) {
            width += 1.0;
        }
    }
    return width;
}

// Draws one line of text centred on x with its baseline at y. No fill is set, so the text takes
// the colour of the group around it, or black without one.
std::string SvgText(int x, int y, int size, const std::string& text, int fitWidth,
                    const std::string& weight) {
    std::string attributes = Attribute("x", std::to_string(x)) + " " +
                             Attribute("y", std::to_string(y)) + " " +
                             Attribute("font-size", std::to_string(size)) + " " +
                             Attribute("font-weight", weight) + " text-anchor=\"middle\"";
    // A long name is squeezed onto its key rather than cut: the sheet never drops a character.
    if (WidthInEm(text) * size > fitWidth) {
        // Set only for text that is too wide, since textLength would stretch a short one as well.
        // Ten Latin letters at size 8 come to about 48 units, so they are squeezed for a fitWidth
        // of 40 and left alone for 60.
        attributes += " " + Attribute("textLength", std::to_string(fitWidth)) +
                      " lengthAdjust=\"spacingAndGlyphs\"";
    }
    return Element("text", HtmlEscaped(text), attributes);
}

std::string SvgRect(int x, int y, int width, int height, int radius, const std::string& fill) {
    return "<rect " + Attribute("x", std::to_string(x)) + " " + Attribute("y", std::to_string(y)) +
           " " + Attribute("width", std::to_string(width)) + " " +
           Attribute("height", std::to_string(height)) + " " +
           Attribute("rx", std::to_string(radius)) + " " + Attribute("fill", fill) +
           " stroke=\"#111\" stroke-width=\"1\"/>";
}

// Draws the key with the zero-based index `key`, labelled from 1. Marker places are in window
// coordinates, so the picture's corner is subtracted to get coordinates inside the svg.
std::string PanelKey(const ConfigFile& file, const PanelPicture& picture, int key) {
    const MarkerPlace place = MarkerGeometry(file.ModelNumber, key);
    const int left = place.left - picture.left;
    const int top = place.top - picture.top;
    const KeyRecord record = RecordOf(file, key);
    const bool used = IsInUse(record);
    const int centre = left + place.width / 2;
    std::string drawn =
        SvgRect(left, top, place.width, place.height, 2, used ? "#f4f4ee" : "#9ea3ab");
    // The y values are baselines: the number hangs from the key's top edge by its own font size,
    // while the name stands 3 units above the bottom edge, so both follow the key's height.
    drawn += SvgText(centre, top + kNumberFontSize + 1, kNumberFontSize, std::to_string(key + 1),
                     place.width - 2, "bold");
    if (used) {
        drawn += SvgText(centre, top + place.height - 3, kNameFontSize, ShownName(KeyName(record)),
                         place.width - 2, "normal");
    }
    return drawn;
}

// The panel's front as the window's picture shows it: the keys where the picture has them,
// each with its number and, when it is in use, its name.
std::string PanelFront(const ConfigFile& file) {
    const PanelPicture picture = PanelPictureArea(file.ModelNumber);
    const int keys = PanelKeyCount(file.ModelNumber);
    const std::string model = std::to_string(file.ModelNumber);
    // Starts at the picture's height, so any key placed higher lowers it; the result is the top
    // edge of the highest key.
    int keysTop = picture.height;
    for (int key = 0; key < keys; ++key) {
        keysTop = std::min(keysTop, MarkerGeometry(file.ModelNumber, key).top - picture.top);
    }
    // Inset by the outline's width, so that the outline is drawn whole inside the picture.
    std::string drawn = SvgRect(1, 1, picture.width - 2, picture.height - 2, 6, "#3d4452");
    // The display is 28 units high and starts 45 above the highest key, which leaves 17 between
    // them: keys starting at 100 put it at 55 to 83. The lower limit of 4 keeps it inside the
    // picture when the keys start near the top.
    const int displayTop = std::max(4, keysTop - 45);
    drawn += SvgRect(20, displayTop, picture.width - 40, 28, 2, "#a8c99a");
    drawn += SvgText(picture.width / 2, displayTop + 20, 14, "ZR5 " + model, picture.width - 44,
                     "normal");
    // SVG paints in document order, so the keys must come after the panel's body to lie on top of
    // it.
    for (int key = 0; key < keys; ++key) {
        drawn += PanelKey(file, picture, key);
    }
    drawn += "<g fill=\"#e8e8e8\">" +
             SvgText(picture.width / 2, picture.height - 10, 9, "MODEL " + model,
                     picture.width - 20, "normal") +
             "</g>";
    // Whole-number arithmetic, cut to a tenth of a millimetre: 185 units are 7030 hundredths and
    // give "70.3mm"; 101 units are 3838 and give "38.3mm".
    const auto millimetres = [](int units) {
        const int hundredths = units * kHundredthsPerUnit;
        return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
               "mm";
    };
    const std::string size = std::to_string(picture.width) + " " + std::to_string(picture.height);
    // The viewBox keeps picture units for everything drawn, so the printed size can change through
    // kHundredthsPerUnit alone.
    const std::string svg = Element(
        "svg", Element("title", "The front of the " + HtmlEscaped(model) + " panel") + drawn,
        Attribute("viewBox", "0 0 " + size) + " " + Attribute("width", millimetres(picture.width)) +
            " " + Attribute("height", millimetres(picture.height)) +
            " font-family=\"DejaVu Sans, AR PL UMing TW, sans-serif\"");
    return Element("figure",
                   svg + Element("figcaption", "Panel front, model " + HtmlEscaped(model)));
}

std::string FactRow(const std::string& label, const std::string& value) {
    return Element("tr", Element("th", HtmlEscaped(label)) + Element("td", HtmlEscaped(value)));
}

std::string Facts(const OpenedConfiguration& opened) {
    const FileWords words = DescribeFile(opened);
    std::string rows = FactRow("File", words.file) + FactRow("Model", words.model) +
                       FactRow("Tag", words.tag) + FactRow("Advanced", words.advanced) +
                       FactRow("Settings", words.settings) +
                       FactRow("Relay values", words.relayValues) +
                       FactRow("Keys in use", std::to_string(KeysInUse(opened.file).size()));
    // Each reading note gets a row of its own; a file without notes adds none.
    for (const std::string& note : ReadingNotes(opened)) {
        rows += FactRow("Note", note);
    }
    return Element("table", rows);
}

// The TX bytes the table's TX column lists, as the window shows them in key-name mode, one box
// a byte.
std::string CommandAsText(const KeyRecord& record) {
    std::string boxes;
    // Each byte is decoded on its own, so two bytes that would form one Chinese character together
    // are still shown in two boxes.
    for (const std::uint8_t byte : PresentBytes(record, kTxGroup)) {
        boxes += Element("span", HtmlEscaped(ShownName(DecodeBig5(ByteToKeyNameText(byte)))),
                         "class=\"box\"");
    }
    return boxes;
}

// The headings stand in the order in which KeyRow writes its cells; a column added, moved or
// removed here needs the same change there. They go into the header unescaped, so they must hold
// no markup characters.
const char* const kKeyColumns[] = {
    "Key",           "Name",       "Command (hexadecimal)", "Command (text)",
    "Line settings", "Send mode",  "Relay action",          "Option, read value",
    "RX 1, link",    "RX 2, link", "Schedule (time/key)",
};

std::string KeyRow(const KeyRecord& record, int index) {
    const KeyWords words = DescribeKey(record);
    const auto cell = [](const std::string& text, const std::string& attributes = {}) {
        return Element("td", HtmlEscaped(text), attributes);
    };
    const std::string code = "class=\"code\"";
    // Cells of plain text go through `cell`, which escapes them. The command boxes and the
    // schedule carry markup of their own, so they use Element directly and escape only their text
    // parts; through `cell`, their tags would be printed as text.
    return Element(
        "tr",
        cell(std::to_string(index + 1)) + cell(ShownName(KeyName(record))) + cell(words.tx, code) +
            Element("td", CommandAsText(record)) + cell(words.lineSettings) + cell(words.sendMode) +
            cell(words.relayAction) + cell(words.option) + cell(words.rx1, code) +
            cell(words.rx2, code) +
            Element("td",
                    HtmlEscaped(words.schedule) + "<br>Delayed: " + HtmlEscaped(words.delayed),
                    code));
}

std::string KeyTableOf(const ConfigFile& file) {
    const std::vector<int> keys = KeysInUse(file);
    if (keys.empty()) {
        return Element("p", "No key is in use.");
    }
    std::string header;
    for (const char* column : kKeyColumns) {
        header += Element("th", column);
    }
    std::string rows;
    for (const int index : keys) {
        // Takes the zero-based index for the lookup and passes it on, as KeyRow adds the 1 for
        // display.
        rows += KeyRow(RecordOf(file, index), index);
    }
    return Element("table", Element("thead", Element("tr", header)) + Element("tbody", rows),
                   "class=\"keys\"");
}

}  // namespace

// Goes over the input once and appends to a new string, so the ampersands it writes are not
// escaped again: "a<b" becomes "a&lt;b". Bytes of multi-byte UTF-8 characters are all above 0x7F,
// match no case and are copied unchanged.
std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string ReportSheet(const OpenedConfiguration& opened) {
    const FileWords words = DescribeFile(opened);
    // The charset comes first in the head, ahead of the title, which may already hold characters
    // outside ASCII from the file's name.
    const std::string head =
        "<meta charset=\"utf-8\">" +
        Element("title", "ZR5 configuration sheet: " + HtmlEscaped(words.file)) +
        Element("style", kStyle);
    const std::string body =
        Element("h1", "ZR5 configuration sheet") +
        Element("div", Facts(opened) + PanelFront(opened.file), "class=\"top\"") +
        Element("h2", "Keys in use") + KeyTableOf(opened.file);
    return "<!DOCTYPE html>\n" +
           Element("html", Element("head", head) + "\n" + Element("body", body) + "\n",
                   "lang=\"zh-Hant\"") +
           "\n";
}

}  // namespace zr5::tool
