#include "document_opener.h"

#include "shell32.h"

#include <codepage/ansi_code_page.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstring>

namespace shell32 {

namespace {

constexpr std::int32_t kStarted = 42;

QString fromAnsi(const char* text)
{
    return QString::fromStdU16String(codepage::AnsiCodePage::system().decode(text));
}

// No verb, or "", is the default verb, which for an address is "open".
bool isOpen(const char* operation)
{
    return !operation || !*operation || QString::fromLatin1(operation).compare(u"open", Qt::CaseInsensitive) == 0;
}

}  // namespace

std::int32_t openDocument(const char* operation, const char* file, const char* directory)
{
    if (!isOpen(operation))
        return SE_ERR_NOASSOC;
    if (!file || !*file)
        return ERROR_FILE_NOT_FOUND;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    const QString workingDirectory = directory ? fromAnsi(directory) : QString();
    // Returns once the opener runs; the browser it starts is its own affair.
    if (!QProcess::startDetached(opener, {fromAnsi(file)}, workingDirectory))
        return SE_ERR_ACCESSDENIED;
    return kStarted;
}

}  // namespace shell32
