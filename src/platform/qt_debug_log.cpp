/*
 * Defines the logging category that zr5Debug messages are filtered by.
 */
#include "platform/qt_debug_log.h"

Q_LOGGING_CATEGORY(zr5Debug, "zr5.debug")
