#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the serial driver and the exchanges; enable with
// QT_LOGGING_RULES="zr5.debug=true".
Q_DECLARE_LOGGING_CATEGORY(zr5Debug)
