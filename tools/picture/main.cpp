// Draws the program picture and writes it as a single-image 24-bit icon
// file, and optionally as a PNG (for the installed program's menu entry).
//   navoreth_picture_generator <out.ico> [<out.png>]

#include "ico_file.h"
#include "program_picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: %s <out.ico> [<out.png>]\n", argv[0]);
        return 2;
    }
    const QImage image = picture::drawProgramPicture();
    if (!writeFile(arguments[1], picture::encodeIco24(image))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    if (arguments.size() == 3 && !image.save(arguments[2], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
