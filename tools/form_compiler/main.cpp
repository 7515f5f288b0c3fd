// form_compiler: turns an editable window description into its stored form.
//   form_compiler [--resources DIR] [--depfile FILE] SOURCE OUT.frm OUT.frx

#include "compile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failure leaves an
// earlier output as it was.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray escapedForDepfile(const QString& path)
{
    QByteArray out;
    for (char c : path.toUtf8()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString resources = QStringLiteral(".");
    QString depfile;
    // Options come first and take a value each. An unknown one ends the loop and stays among the
    // arguments counted below.
    while (args.size() >= 2 && args[0].startsWith(QStringLiteral("--"))) {
        if (args[0] == QStringLiteral("--resources"))
            resources = args[1];
        else if (args[0] == QStringLiteral("--depfile"))
            depfile = args[1];
        else
            break;
        args = args.mid(2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: form_compiler [--resources DIR] [--depfile FILE] SOURCE OUT.frm OUT.frx\n");
        return 2;
    }
    const QString& source = args[0];
    try {
        QFile input(source);
        if (!input.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + source.toStdString());
        // Bare file names are passed, so messages and the stored header do not depend on the
        // folder.
        const auto compiled = form_compiler::compile(input.readAll(), QFileInfo(source).fileName(), resources,
                                                     QFileInfo(args[2]).fileName());
        writeFile(args[1], compiled.frm);
        writeFile(args[2], compiled.frx);
        // Written last, once both outputs are in place. The rule makes the .frm depend on the
        // source and on the files it named.
        if (!depfile.isEmpty()) {
            QByteArray rule = escapedForDepfile(QFileInfo(args[1]).absoluteFilePath()) + ": " +
                              escapedForDepfile(QFileInfo(source).absoluteFilePath());
            for (const QString& path : compiled.filesRead)
                rule += ' ' + escapedForDepfile(QFileInfo(path).absoluteFilePath());
            writeFile(depfile, rule + '\n');
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
