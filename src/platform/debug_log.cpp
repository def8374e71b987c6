/*
 * Defines the zr5Debug logging category, filtered under the name "zr5.debug".
 */
#include "platform/debug_log.h"

Q_LOGGING_CATEGORY(zr5Debug, "zr5.debug")
