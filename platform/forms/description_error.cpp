/*
 * Joins source, line and message into the text what() returns, and keeps the three apart for
 * callers.
 */
#include "description_error.h"

namespace forms {

namespace {
std::string formatMessage(const QString& source, int line, const QString& message)
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(source).arg(line) : source;
    return QStringLiteral("%1: %2").arg(where, message).toStdString();
}
}  // namespace

DescriptionError::DescriptionError(const QString& source, int line, const QString& message)
    : std::runtime_error(formatMessage(source, line, message)), source_(source), line_(line), message_(message)
{
}

}  // namespace forms
