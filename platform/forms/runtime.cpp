#include "runtime.h"

#include "message_box.h"
#include "stored_text.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>

#include <cstdio>
#include <cstdlib>

namespace forms {

Runtime::Runtime(int& argc, char** argv, QString programName)
    : programName_(std::move(programName)), application_(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setApplicationName(programName_);
    // Windows end the program by being unloaded, not by Qt's last-window rule.
    QApplication::setQuitOnLastWindowClosed(false);
    // Windows are laid out left to right whatever the translation says.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // The platform's own words (the message box's buttons...) in Arabic.
    translator_ = std::make_unique<QTranslator>();
    if (translator_->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator_.get());
    else
        std::fprintf(stderr, "%s: Qt's Arabic translation (qtbase_ar) is not installed; "
                             "standard buttons read in English\n", qPrintable(programName_));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // The window font that the stored layouts were made for: the platform's
    // sans-serif at 8.25 points (Qt's own default, 9 points, is wider than
    // the controls' stored sizes allow).
    QFont windowFont = QApplication::font();
    windowFont.setPointSizeF(8.25);
    QApplication::setFont(windowFont);
    pointers_ = std::make_unique<Pointers>();
    requireStoredCodePage();
}

Runtime::~Runtime() = default;

int Runtime::run(const std::function<void()>& startup)
{
    guard(startup);
    if (loaded_.empty())
        return 0;
    running_ = true;
    const int status = QApplication::exec();
    running_ = false;
    return status;
}

int Runtime::messageBox(const QString& prompt, int style, const QString& title)
{
    return showMessageBox(prompt, style, title.isEmpty() ? programName_ : title);
}

void Runtime::endProgram(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void Runtime::guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        failWith(QString::fromUtf8(error.what()));
    } catch (...) {
        failWith(QStringLiteral("an error of unknown kind"));
    }
}

void Runtime::failWith(const QString& details)
{
    std::fprintf(stderr, "%s: run-time error: %s\n", qPrintable(programName_), qPrintable(details));
    showMessageBox(QStringLiteral("خطأ في وقت التشغيل، وسينتهي البرنامج.\n\n") + details, box::Critical, programName_);
    endProgram(1);
}

void Runtime::formLoaded(Form& form) { loaded_.insert(&form); }

void Runtime::formUnloaded(Form& form)
{
    loaded_.erase(&form);
    // Only a running loop may be told to end: asked outside one, Qt would
    // make every later local loop (a message box's) return at once.
    if (loaded_.empty() && running_)
        QCoreApplication::exit(0);
}

}  // namespace forms
