#pragma once
// The core's text (UTF-8) as Qt shows it.

#include <QString>
#include <string>

namespace tarnwick {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace tarnwick
