#pragma once
#include <QString>

// The open error's text for a full path and the system's description of the reason, as
// strerror gives it in the locale's encoding (null when the system has none).
QString OpenErrorMessage(const QString &fullPath, const char *systemReason);
