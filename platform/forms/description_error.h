#pragma once
// A window description that cannot be read: what is wrong and where, so that
// the window is refused as a whole rather than built in part.

#include <QString>

#include <stdexcept>

namespace forms {

class DescriptionError : public std::runtime_error {
public:
    // `source` names the description (e.g. "Form1.frm"), `line` is 1-based,
    // 0 when the fault is not on one line.
    DescriptionError(const QString& source, int line, const QString& message);

    const QString& source() const { return source_; }
    int line() const { return line_; }
    const QString& message() const { return message_; }

private:
    QString source_;
    int line_;
    QString message_;
};

}  // namespace forms
