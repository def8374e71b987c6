#pragma once

#include <QJsonObject>
#include <QString>

#include "configuration.h"

// What `zr5 show` prints: the file's trailer and settings, then every key in use, as text for
// people or as JSON for programs (docs/zr5-json.md).
namespace zr5::tool {

QString ShowText(const OpenedConfiguration& opened);
QJsonObject ShowJson(const OpenedConfiguration& opened);

// One key (index 0 to 63) with every byte of its record.
QString ShowKeyText(const ConfigFile& file, int index);
QJsonObject ShowKeyJson(const ConfigFile& file, int index);

}  // namespace zr5::tool
